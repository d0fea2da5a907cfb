// One sheet kind of a layout: its pages in order.
#pragma once

#include "document/layout/layouttypes.h"

#include <memory>
#include <vector>

class TLayoutBasis;
class TLayoutBasisSeite;
class TLayoutBereich;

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
    // The page at an index, nil outside.
    TLayoutBasisSeite* Seite(int Index) const;
    // The area of that type on page 0, nil when there is none.
    TLayoutBereich* GetBereich(int Bereich) const;

protected:
    int FSortIdx = 0;

private:
    TBlattArt FBlattArt;
    std::vector<std::unique_ptr<TLayoutBasisSeite>> FSeiten;
};
