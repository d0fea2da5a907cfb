// One sheet kind of a layout: its pages in order.
#pragma once

#include "document/layout/layouttypes.h"

#include <memory>
#include <vector>

class TLayoutBasis;
class TLayoutBasisSeite;
class TLayoutBereich;
class TLayer;
class TReader;
class TWriter;

class TLayoutBlatt {
public:
    // The layout is not stored.
    TLayoutBlatt(TLayoutBasis* Layout, TBlattArt BlattArt);
    virtual ~TLayoutBlatt();
    TLayoutBlatt(const TLayoutBlatt&) = delete;
    TLayoutBlatt& operator=(const TLayoutBlatt&) = delete;

    TBlattArt BlattArt() const { return FBlattArt; }
    int SortIdx() const { return FSortIdx; }

    // Appends the page; the sheet owns it from now on.
    void AddSeite(std::unique_ptr<TLayoutBasisSeite> Seite);
    int SeitenCount() const { return int(FSeiten.size()); }
    // The page at an index; an index outside the pages raises EListError.
    TLayoutBasisSeite* Seite(int Index) const;
    // The area of that type on page 0, nil when there is none.
    TLayoutBereich* GetBereich(int Bereich) const;
    // Takes the page out without freeing it; the pages behind it move up and are renumbered. Nothing for nil
    // or a page not on the sheet.
    void DelSeite(TLayoutBasisSeite* Seite);
    // Frees the pages from FromIdx on (their fields deleted first, or moved to CopyToLayer when one is given).
    void ClearSeiten(int FromIdx = 0, TLayer* CopyToLayer = nullptr);
    int AnzAlleLayer() const;

    // Forwarded to every page in order.
    virtual void Reset();
    void ReadLayer(TReader& Reader);
    void WriteLayer(TWriter& Writer);
    // The sheet's pages in order; reading reports the position to the progress line and returns True.
    bool _Read(TReader& Reader);
    bool _ReadPrint(TReader& Reader);
    void _Write(TWriter& Writer);
    void _WritePrint(TWriter& Writer);
    void RemoveImagePathInfos();
    void SetDefaultValues();

protected:
    // The page record of each page; nothing for files up to version 27, whose layout read the pages itself.
    virtual void ReadSeiten(TReader& Reader);
    virtual void WriteSeiten(TWriter& Writer);

    int FSortIdx = 0;

private:
    TBlattArt FBlattArt;
    std::vector<std::unique_ptr<TLayoutBasisSeite>> FSeiten;
};
