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
    // The resource name of the area's dialog icon (the icons themselves are not drawn yet).
    const QString& IconName() const { return FIconName; }
    // The layout's full width and its height less the top and bottom bleed.
    virtual float GetBlattBreite() const;
    virtual float GetBlattHoehe() const;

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
    void ChangeSize(float Breite, float Hoehe, float OffsetX, float OffsetY);
    void ChangeSize(float Breite, float Hoehe, bool Gekippt);
    void SetValues(float Breite, float Hoehe, float OffsetX, float OffsetY);
    // Default values, then size and margins (left and right HorzRaender, top and bottom VertRaender); the
    // rectangles at the origin. Returns the size.
    TGPSizeF SetDefault(float Breite, float Hoehe, float HorzRaender, float VertRaender);
    TGPSizeF SetDefault(float Breite, float Hoehe, float OffsetX, float OffsetY, float HorzRaender, float VertRaender);
    // Width and height and the two margin values swapped when Gekippt.
    TGPSizeF SetDefault(float Breite, float Hoehe, float HorzRaender, float VertRaender, bool Gekippt);
    // Margins of 10 mm, then name, flip flags, back side and bleed sides.
    TGPSizeF SetDefault(const QString& Name, float Breite, float Hoehe, bool FlipShow, bool FlipPrint, bool Rueckseite,
                        TAnschnSeiten AnschnSeiten);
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
    // The area lies turned by half a turn on the printed sheet (printed turned, or on a page printed turned): the
    // bleed of each of its sides is that of the sheet's opposite side.
    bool AufBlattGedreht() const { return FAufBlattGedreht; }
    void SetAufBlattGedreht(bool Value) { FAufBlattGedreht = Value; }
    // The sheet's sides the area's bleed sides lie on.
    TAnschnSeiten BlattSeiten() const { return FAufBlattGedreht ? GedrehteSeiten(FAnschnSeiten) : FAnschnSeiten; }

    // The page's trim value on a side when the side is one of the area's bleed sides, else 0.
    int BeschnittL() const;
    int BeschnittO() const;
    int BeschnittR() const;
    int BeschnittU() const;

    // The paint rectangle less the bleed on the area's bleed sides and less the margins; fields place
    // themselves in it.
    TGPRectF GetInnerRect() const;
    // The same from the area rectangle with the stored margins.
    TGPRectF GetOrgInnerRect() const;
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

    // Fill off (a horizontal blend from cyan to blue behind it), the page's font, Arial 10 black, margins 10 mm.
    virtual void SetDefaultValues();
    // Fill-off flag, margins, bleed sides, fill, font and font choice; not size, offset, flags, name or type.
    virtual void Assign(const TLayoutBereich& Source);
    void AssignValues(const TLayoutBereich& Source);
    // A plain area (whatever this area's class) of the same type, page, image and name with the values of Assign.
    virtual std::unique_ptr<TLayoutBereich> Clone() const;
    void RemoveImagePathInfos();
    // X (Y) with the bleed of the area's sides Seiten added, each side taking the bleed of the sheet side it lies on.
    float AddAnschnittBreite(float X, TAnschnSeiten Seiten) const;
    float AddAnschnittHoehe(float Y, TAnschnSeiten Seiten) const;

    // Painting of the area's furniture, in the area's own coordinates.
    // Bleed lines on the bleed sides whose bleed is above 0.
    virtual void PaintAnschnitte(TMyGraphics& Graphics) const;
    // The area fill over the paint rectangle.
    virtual void PaintHintergrund(TMyGraphics& Graphics) const;
    // The area fill into a rectangle, unless KeineFuellung.
    void PaintHintergrund(TMyGraphics& Graphics, const TGPRectF& FillRect) const;
    // The area fill over the paint rectangle grown outwards by the four values.
    void PaintHintergrund(TMyGraphics& Graphics, float OffL, float OffT, float OffR, float OffB) const;
    // Hatches the parts of the area that fall into the printer's unprintable borders.
    void PaintDruckbereich(TMyGraphics& Graphics) const;
    // Dashed red margin lines; ToOrgPos: at the area's place on its page; Gedreht: turned by 180 degrees.
    virtual void PaintMarkierungen(TMyGraphics& Graphics, bool ToOrgPos, bool Gedreht) const;

    // The area record of the current file forms: own values, margins, font choice, fill, font.
    void _Read(TReader& Reader);
    void _Write(TWriter& Writer);
    // The area records of files up to version 12 (integer margins, the fill's parts between the other values)
    // and of versions 1 and 2.
    void _ReadV12(TReader& Reader);
    void _ReadV2(TReader& Reader);
    // Size, two unused values and the two flags; the card area stores none of them.
    virtual void ReadValues(TReader& Reader);
    virtual void WriteValues(TWriter& Writer);

    TFillInfo* Fuellung() const { return FFuellung.get(); }
    // Takes ownership of a new fill; nil is ignored.
    void SetFuellung(std::unique_ptr<TFillInfo> Value);
    TFontInfo* DefinedFontInfo() const { return FFontInfo.get(); }
    // Assigns the font and stops using the page's.
    void SetFontInfo(const TFontInfo* Value);
    TFontInfo* GetCurrentFontInfo() const;
    TFontInfo* GetParentFontInfo() const;
    bool UseParentFont() const { return FUseParentFont; }
    void SetUseParentFont(bool Value) { FUseParentFont = Value; }
    bool Gedreht() const { return FGedreht; }
    bool Rueckseite() const { return FRueckseite; }
    bool KeineFuellung() const { return FKeineFuellung; }
    void SetKeineFuellung(bool Value) { FKeineFuellung = Value; }

protected:
    void SetName(const QString& Value) { FName = Value; }
    void SetImageIdx(int Value) { FImageIdx = Value; }
    void SetRueckseite(bool Value) { FRueckseite = Value; }
    // Size and offset for a layout of the page; the area rectangle at the origin, the paint rectangle as it was
    // (it follows at the next MoveBack or MoveToOffset).
    void StoreGeometry(float Breite, float Hoehe, float OffsetX, float OffsetY);

private:
    void readOldMargins(TReader& Reader);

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
    bool FAufBlattGedreht = false;
    bool FRueckseite = false;
    bool FKeineFuellung = false;
    bool FGedreht = false;
    bool FUseParentFont = false;
    std::unique_ptr<TFillInfo> FFuellung;
    std::unique_ptr<TFontInfo> FFontInfo;
    int FImageIdx;
    QString FIconName;
};
