// A page of a layout: its areas, bleed sides and trim values.
#pragma once

#include "document/layout/layouttypes.h"
#include "foundation/objpool.h"
#include "platform/gdiplus/gptypes.h"

#include <QString>

class TLayoutBasis;
class TLayoutBlatt;
class TLayoutBereich;

class TLayoutBasisSeite {
public:
    // Does not add itself to the sheet; the creator does.
    TLayoutBasisSeite(TLayoutBasis* Layout, TLayoutBlatt* Blatt, int Index, const QString& Name);
    virtual ~TLayoutBasisSeite();
    TLayoutBasisSeite(const TLayoutBasisSeite&) = delete;
    TLayoutBasisSeite& operator=(const TLayoutBasisSeite&) = delete;

    TLayoutBasis* Layout() const { return FLayout; }
    TLayoutBlatt* Blatt() const { return FBlatt; }
    // The kind of the page's sheet (0 without sheet).
    TBlattArt BlattArt() const;
    int Index() const { return FIndex; }
    void SetIndex(int Value) { FIndex = Value; }
    const QString& Name() const { return FName; }
    int SeitenID() const { return FSeitenID; }
    void SetSeitenID(int Value) { FSeitenID = Value; }

    // Takes ownership; the areas stay sorted by type, so the area of type n stands at index n.
    void AddBereich(TLayoutBereich* Bereich);
    int AnzahlBereiche() const { return FBereiche.Count(); }
    // The area at that index, nil when the index is not below the count.
    TLayoutBereich* GetBereiche(int Bereich) const;
    // The first area whose paint rectangle holds the point (edges included); area 0 when none does.
    TLayoutBereich* GetBereich(float X, float Y) const;

    TAnschnSeiten AnschnSeiten() const { return FAnschnSeiten; }
    void SetAnschnSeiten(TAnschnSeiten Value) { FAnschnSeiten = Value; }
    // Trim values per side, which the areas report for their bleed sides.
    int BeschnittL() const { return FBeschnittL; }
    int BeschnittO() const { return FBeschnittO; }
    int BeschnittR() const { return FBeschnittR; }
    int BeschnittU() const { return FBeschnittU; }
    void SetBeschnitt(int L, int O, int R, int U);

    void InsetAnschnitt(TGPRectF& Rect, TAnschnSeiten Seiten, bool Gedreht) const;

private:
    TLayoutBasis* FLayout;
    TLayoutBlatt* FBlatt;
    int FIndex;
    QString FName;
    TObjPool<TLayoutBereich> FBereiche;
    TAnschnSeiten FAnschnSeiten;
    int FSeitenID = 0;
    int FBeschnittL = 0;
    int FBeschnittO = 0;
    int FBeschnittR = 0;
    int FBeschnittU = 0;
};
