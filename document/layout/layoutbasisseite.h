// A page of a layout: its areas, bleed sides and trim values.
#pragma once

#include "document/layout/layouttypes.h"
#include "foundation/objpool.h"
#include "foundation/pointerlist.h"
#include "platform/gdiplus/gptypes.h"

#include <QString>

#include <memory>

class TFillInfo;
class TFontInfo;
class TLayer;
class TLayoutBasis;
class TMyGraphics;
class TReader;
class TWriter;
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
    void SetName(const QString& Value) { FName = Value; }
    // The layout's sheet size; a card page keeps its own size besides.
    virtual float GetBreite() const;
    virtual float GetHoehe() const;
    float DruckBreite() const;
    float DruckHoehe() const;
    int SeitenID() const { return FSeitenID; }
    void SetSeitenID(int Value) { FSeitenID = Value; }

    // Takes ownership; the areas stay sorted by type, so the area of type n stands at index n.
    void AddBereich(TLayoutBereich* Bereich);
    int AnzahlBereiche() const { return FBereiche.Count(); }
    // The area at that index, nil when the index is not below the count.
    TLayoutBereich* GetBereiche(int Bereich) const;
    // Replaces the area at an existing index (the old one freed); nothing for other indices or nil.
    void SetBereiche(int Bereich, TLayoutBereich* Value);
    // Deletes and frees the area at that index when there is one.
    void DelBereich(int Bereich);
    // The first area whose paint rectangle holds the point (edges included); area 0 when none does.
    TLayoutBereich* GetBereich(float X, float Y) const;
    // Clears the list and adds every area with its name.
    virtual void FillBereiche(TStringObjects<TLayoutBereich>& Strings) const;

    TAnschnSeiten AnschnSeiten() const { return FAnschnSeiten; }
    void SetAnschnSeiten(TAnschnSeiten Value) { FAnschnSeiten = Value; }
    // The page is printed turned by half a turn: the bleed of each of its sides is that of the sheet's opposite
    // side, where the side lies on paper.
    bool AufBlattGedreht() const { return FAufBlattGedreht; }
    void SetAufBlattGedreht(bool Value) { FAufBlattGedreht = Value; }
    // The sheet's sides the page's bleed sides lie on.
    TAnschnSeiten BlattSeiten() const { return FAufBlattGedreht ? GedrehteSeiten(FAnschnSeiten) : FAnschnSeiten; }
    // Trim values per side, which the areas report for their bleed sides.
    int BeschnittL() const { return FBeschnittL; }
    int BeschnittO() const { return FBeschnittO; }
    int BeschnittR() const { return FBeschnittR; }
    int BeschnittU() const { return FBeschnittU; }
    void SetBeschnitt(int L, int O, int R, int U);

    // The layout's bleed arithmetic.
    void InsetAnschnitt(TGPRectF& Rect, TAnschnSeiten Seiten, bool Gedreht) const;
    float AddAnschnittBreite(float X, TAnschnSeiten Seiten) const;
    float AddAnschnittHoehe(float Y, TAnschnSeiten Seiten) const;
    void AdjustOuterRect(TGPRectF& Rect, TAnschnSeiten Seiten) const;

    // Fill off (a vertical blend from cyan to blue behind it), the layout's font, Arial 10 black; every area too.
    void SetDefaultValues();
    void RemoveImagePathInfos();

    // The page fill over FFillRect and then every area's background; nothing at all in draft view.
    virtual void PaintHintergrund(TMyGraphics& Graphics);
    // The page fill into a rectangle, also in draft view.
    void PaintHintergrund(TMyGraphics& Graphics, const TGPRectF& FillRect);
    // The page fill under one area, in that area's coordinates.
    void PaintHintergrund(TMyGraphics& Graphics, const TLayoutBereich* Bereich);
    // Every area's margin lines at its paint rectangle.
    void PaintInnereMarkierungen(TMyGraphics& Graphics);
    virtual void PaintObjekt(TMyGraphics& Graphics, bool DoClip, const TGPRectF& OutRect) {}

    // The page record: fill, font, whether the layout's font is used, then every area's record. The record holds
    // no area count: the page must already have the areas it was written with.
    virtual void _Read(TReader& Reader);
    virtual void _Write(TWriter& Writer);
    // The page values (fill, font, font choice, rectangles); not the areas.
    virtual void Assign(const TLayoutBasisSeite& Source);
    // A copy of the page values on a bare page of the same class; nil here, the editing page makes one.
    virtual std::unique_ptr<TLayoutBasisSeite> Clone() const { return nullptr; }
    // Layers and fields belong to the editing page; the base page has none.
    virtual int AnzLayer() const { return 0; }
    virtual void DelFelder() {}
    virtual void MoveFelderTo(TLayer* Layer) {}
    virtual void EmptyLayer() {}
    virtual void ReadLayer(TReader& Reader) {}
    virtual void WriteLayer(TWriter& Writer) {}

    TFillInfo* Fuellung() const { return FFuellung.get(); }
    // Takes ownership of a new fill and releases the previous one; nil is ignored.
    void SetFuellung(std::unique_ptr<TFillInfo> Value);
    TFontInfo* FontInfo() const { return FFontInfo.get(); }
    void SetFontInfo(const TFontInfo* Value);
    // The layout's font when the page uses it, else the page's own.
    TFontInfo* GetCurrentFontInfo() const;
    TFontInfo* GetParentFontInfo() const;
    bool UseParentFont() const { return FUseParentFont; }
    void SetUseParentFont(bool Value) { FUseParentFont = Value; }
    const TGPRectF& FullRect() const { return FFullRect; }
    void SetFullRect(const TGPRectF& Value) { FFullRect = Value; }
    const TGPRectF& FillRect() const { return FFillRect; }
    // The rectangle the page background fills: (0, 0, Breite, Hoehe).
    void ChangeSize(float Breite, float Hoehe) { FFillRect = TGPRectF(0, 0, Breite, Hoehe); }

private:
    TLayoutBasis* FLayout;
    TLayoutBlatt* FBlatt;
    int FIndex;
    QString FName;
    std::unique_ptr<TFillInfo> FFuellung;
    std::unique_ptr<TFontInfo> FFontInfo;
    bool FUseParentFont = false;
    TObjPool<TLayoutBereich> FBereiche;
    TAnschnSeiten FAnschnSeiten;
    bool FAufBlattGedreht = false;
    TGPRectF FFullRect;
    TGPRectF FFillRect;
    int FSeitenID = 0;
    int FBeschnittL = 0;
    int FBeschnittO = 0;
    int FBeschnittR = 0;
    int FBeschnittU = 0;
};
