// The layout document: sheet kinds, sheet size and the bleed arithmetic every area rests on.
#pragma once

#include "document/layout/layouttypes.h"
#include "foundation/objpool.h"
#include "platform/gdiplus/gptypes.h"

class TLayoutBlatt;
class TLayoutBasisSeite;
class TLayoutBereich;

class TLayoutBasis {
public:
    TLayoutBasis();
    virtual ~TLayoutBasis();
    TLayoutBasis(const TLayoutBasis&) = delete;
    TLayoutBasis& operator=(const TLayoutBasis&) = delete;

    // Turns an area's paint rectangle into its outer rectangle; nothing here.
    virtual void AdjustOuterRect(TGPRectF& Rect, TAnschnSeiten Seiten) const;
    virtual TLayoutBlatt* CreateBlatt(TBlattArt BlattArt);
    // The area of that type on a page of a sheet kind; nil when the sheet, page or area does not exist. The
    // arguments may come from a file, so every one of them is checked.
    virtual TLayoutBereich* GetBereich(int Bereich) const;
    virtual TLayoutBereich* GetBereich(int SeitenIdx, int Bereich) const;
    virtual TLayoutBereich* GetBereich(int BlattArt, int SeitenIdx, int Bereich) const;
    // The area of an old layout's area number (files up to version 12); the card layout knows the numbering.
    virtual TLayoutBereich* GetBereichAlt(int Bereich) const = 0;
    // True while no sheet is chosen (width or height 0).
    virtual bool IsDefault() const;
    virtual void SetDefault();

    TLayoutBlatt* AddBlattArt(TBlattArt BlattArt);
    // The first sheet of that kind, nil when none.
    TLayoutBlatt* GetBlatt(int BlattArt) const;
    // A page of a sheet kind, nil outside the sheet's pages.
    TLayoutBasisSeite* GetSeite(int SeitenIdx) const { return GetSeite(0, SeitenIdx); }
    TLayoutBasisSeite* GetSeite(int BlattArt, int SeitenIdx) const;
    int BlattCount() const { return FBlattArten.Count(); }

    float Breite() const { return FBreite; }
    void SetBreite(float Value) { FBreite = Value; }
    float Hoehe() const { return FHoehe; }
    void SetHoehe(float Value) { FHoehe = Value; }
    bool Anschnitte() const { return FAnschnitte; }
    void SetAnschnitte(bool Value) { FAnschnitte = Value; }
    bool AddAnschnitte() const { return FAddAnschnitte; }
    void SetAddAnschnitte(bool Value) { FAddAnschnitte = Value; }
    // The bleed at each sheet edge as set, in layout units.
    void SetAnschnitt(float Links, float Oben, float Rechts, float Unten);

    // Bleed arithmetic (see the layout dialog): widths and heights with the bleed of the given sides added, and
    // rectangles with it removed; Gedreht swaps the sides of an area turned by 180 degrees.
    float AddAnschnittBreite(float X, TAnschnSeiten Seiten) const;
    float AddAnschnittHoehe(float Y, TAnschnSeiten Seiten) const;
    void InsetAnschnitt(TGPRectF& Rect, TAnschnSeiten Seiten, bool Gedreht) const;
    bool AktAddAnschnitte() const { return FAnschnitte && FAddAnschnitte; }
    float DruckBreite() const;
    float DruckHoehe() const;
    float GetAnschnittLinks() const { return FAnschnitte ? FAnschnLinks : 0; }
    float GetAnschnittRechts() const { return FAnschnitte ? FAnschnRechts : 0; }
    float GetAnschnittOben() const { return FAnschnitte ? FAnschnOben : 0; }
    float GetAnschnittUnten() const { return FAnschnitte ? FAnschnUnten : 0; }

private:
    float FBreite = 0;
    float FHoehe = 0;
    bool FAnschnitte = false;
    float FAnschnLinks = 0;
    float FAnschnRechts = 0;
    float FAnschnOben = 0;
    float FAnschnUnten = 0;
    bool FAddAnschnitte = true;
    TObjPool<TLayoutBlatt> FBlattArten;
};
