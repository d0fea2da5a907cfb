// An area of a page: a rectangle with its own size, position on the page, margins, bleed sides and flip flags.
#pragma once

#include "document/layout/layouttypes.h"
#include "platform/gdiplus/gptypes.h"

#include <QString>

#include <functional>
#include <memory>

class TFillInfo;
class TFontInfo;
class TLayoutBasisSeite;
class TMyGraphics;
class TReader;
class TWriter;

class TLayoutBereich {
public:
    TLayoutBereich(TBereichTyp BereichTyp, TLayoutBasisSeite* Seite, int ImageIdx, const QString& IconName,
                   const QString& Name);
    virtual ~TLayoutBereich();
    TLayoutBereich(const TLayoutBereich&) = delete;
    TLayoutBereich& operator=(const TLayoutBereich&) = delete;

    TBereichTyp BereichTyp() const { return FBereichTyp; }
    TLayoutBasisSeite* Seite() const { return FSeite; }
    const QString& Name() const { return FName; }
    virtual int ImageIdx() const { return FImageIdx; }

    float Breite() const { return FBreite; }
    float Hoehe() const { return FHoehe; }
    float OffsetX() const { return FOffsetX; }
    float OffsetY() const { return FOffsetY; }
    // The area's rectangle in its own coordinates.
    const TGPRectF& BereichRect() const { return FBereichRect; }
    // Where painting and hit tests put the area: the area rectangle, or moved to the offset on its page.
    const TGPRectF& PaintRect() const { return FPaintRect; }
    void SetOffsetX(float X);
    void SetOffsetY(float Y);
    // Size (and offset); both rectangles follow.
    void ChangeSize(float Breite, float Hoehe);
    void SetValues(float Breite, float Hoehe, float OffsetX, float OffsetY);
    void MoveToOffset();
    void MoveBack();

    bool FlipShow() const { return FFlipShow; }
    void SetFlipShow(bool Value) { FFlipShow = Value; }
    bool FlipPrint() const { return FFlipPrint; }
    void SetFlipPrint(bool Value) { FFlipPrint = Value; }

    float RandLinks() const { return FRndLinks; }
    float RandRechts() const { return FRndRechts; }
    float RandOben() const { return FRndOben; }
    float RandUnten() const { return FRndUnten; }
    void SetRaender(float Links, float Oben, float Rechts, float Unten);
    // The margins in effect at top and bottom.
    virtual float AktRandOben() const { return FRndOben; }
    virtual float AktRandUnten() const { return FRndUnten; }
    TAnschnSeiten AnschnSeiten() const { return FAnschnSeiten; }
    void SetAnschnSeiten(TAnschnSeiten Value) { FAnschnSeiten = Value; }

    // The page's trim value on a side when the side is one of the area's bleed sides, else 0.
    int BeschnittL() const;
    int BeschnittO() const;
    int BeschnittR() const;
    int BeschnittU() const;

    // The paint rectangle less the bleed on the area's bleed sides and less the margins; fields place
    // themselves in it.
    TGPRectF GetInnerRect() const;
    TGPRectF GetOuterRect() const;
    // The rectangle the area's snap grid is laid on: the paint rectangle less the bleed, sides swapped when the area
    // is shown flipped.
    TGPRectF GetGitterRect() const;

    // Moves a field rectangle right and down so that it does not start before the outer rectangle.
    virtual void CorrectFieldPos(TGPRectF& WinRect) const;
    // True when Bereich is this area.
    virtual bool InBereich(const TLayoutBereich* Bereich) const;
    // The paint rectangle holds the point, all edges included.
    bool PtIsInBereichRect(const TGPPointF& Point) const;
    // A page-relative point from one relative to the area.
    void UpdateMousePos(float& X, float& Y) const;
    // Runs PaintProc turned by 180 degrees about the area when the area is shown flipped, so that it appears
    // upside down in the whole-page view; directly while an area is shown alone (AktBereich).
    void PaintFliped(TMyGraphics& Graphics, const std::function<void(TMyGraphics&)>& PaintProc) const;

    virtual void SetDefaultValues();

    // The area record of the current file forms: own values, margins, font choice, fill, font.
    void _Read(TReader& Reader);
    void _Write(TWriter& Writer);
    // Size, two unused values and the two flags; the card area stores none of them.
    virtual void ReadValues(TReader& Reader);
    virtual void WriteValues(TWriter& Writer);

    TFillInfo* Fuellung() const { return FFuellung.get(); }
    TFontInfo* DefinedFontInfo() const { return FFontInfo.get(); }
    bool UseParentFont() const { return FUseParentFont; }
    bool Gedreht() const { return FGedreht; }
    bool Rueckseite() const { return FRueckseite; }

private:
    TBereichTyp FBereichTyp;
    TLayoutBasisSeite* FSeite;
    QString FName;
    float FBreite = 0;
    float FHoehe = 0;
    float FOffsetX = 0;
    float FOffsetY = 0;
    TGPRectF FBereichRect;
    TGPRectF FPaintRect;
    bool FFlipShow = false;
    bool FFlipPrint = false;
    float FRndLinks = 0;
    float FRndRechts = 0;
    float FRndOben = 0;
    float FRndUnten = 0;
    TAnschnSeiten FAnschnSeiten;
    bool FRueckseite = false;
    bool FGedreht = false;
    bool FUseParentFont = false;
    std::unique_ptr<TFillInfo> FFuellung;
    std::unique_ptr<TFontInfo> FFontInfo;
    int FImageIdx;
};
