// An area of a page: rectangles, margins, bleed and the field-position helpers.
#include "document/layout/layoutbereich.h"

#include "document/docstate.h"
#include "document/layout/layoutbasis.h"
#include "document/layout/layoutbasisseite.h"
#include "document/fieldbase/fieldmath.h"
#include "drawing/fontinfopersistent.h"
#include "drawing/mygraphics.h"
#include "fills/fillinfo.h"
#include "foundation/filer.h"

TLayoutBereich::TLayoutBereich(TBereichTyp BereichTyp, TLayoutBasisSeite* Seite, int ImageIdx,
                               const QString& IconName, const QString& Name)
    : FBereichTyp(BereichTyp),
      FSeite(Seite),
      FName(Name),
      FFuellung(std::make_unique<TFillInfo>(false, frtReadFirst)),
      FFontInfo(std::make_unique<TFontInfo>()),
      FImageIdx(ImageIdx)
{
    SetDefaultValues();
}

TLayoutBereich::~TLayoutBereich() = default;

void TLayoutBereich::SetOffsetX(float X)
{
    FOffsetX = X;
    FBereichRect = FPaintRect = TGPRectF(FOffsetX, FOffsetY, FBreite, FHoehe);
}

void TLayoutBereich::SetOffsetY(float Y)
{
    FOffsetY = Y;
    FBereichRect = FPaintRect = TGPRectF(FOffsetX, FOffsetY, FBreite, FHoehe);
}

void TLayoutBereich::ChangeSize(float Breite, float Hoehe)
{
    FBreite = Breite;
    FHoehe = Hoehe;
    FBereichRect = FPaintRect = TGPRectF(0, 0, Breite, Hoehe);
}

void TLayoutBereich::SetValues(float Breite, float Hoehe, float OffsetX, float OffsetY)
{
    FBreite = Breite;
    FHoehe = Hoehe;
    FOffsetX = OffsetX;
    FOffsetY = OffsetY;
    FBereichRect = FPaintRect = TGPRectF(OffsetX, OffsetY, Breite, Hoehe);
}

void TLayoutBereich::MoveToOffset()
{
    FPaintRect = TGPRectF(FBereichRect.X + FOffsetX, FBereichRect.Y + FOffsetY, FBereichRect.Width,
                          FBereichRect.Height);
}

void TLayoutBereich::MoveBack()
{
    FPaintRect = FBereichRect;
}

void TLayoutBereich::SetRaender(float Links, float Oben, float Rechts, float Unten)
{
    FRndLinks = Links;
    FRndOben = Oben;
    FRndRechts = Rechts;
    FRndUnten = Unten;
}

int TLayoutBereich::BeschnittL() const
{
    return FSeite && FAnschnSeiten.Contains(asLinks) ? FSeite->BeschnittL() : 0;
}

int TLayoutBereich::BeschnittO() const
{
    return FSeite && FAnschnSeiten.Contains(asOben) ? FSeite->BeschnittO() : 0;
}

int TLayoutBereich::BeschnittR() const
{
    return FSeite && FAnschnSeiten.Contains(asRechts) ? FSeite->BeschnittR() : 0;
}

int TLayoutBereich::BeschnittU() const
{
    return FSeite && FAnschnSeiten.Contains(asUnten) ? FSeite->BeschnittU() : 0;
}

TGPRectF TLayoutBereich::GetInnerRect() const
{
    TGPRectF r = FPaintRect;
    if (FSeite)
        FSeite->InsetAnschnitt(r, FAnschnSeiten, false);
    const float oben = AktRandOben();
    r.X += FRndLinks;
    r.Y += oben;
    r.Width -= FRndLinks + FRndRechts;
    r.Height -= oben + AktRandUnten();
    return r;
}

TGPRectF TLayoutBereich::GetGitterRect() const
{
    TGPRectF r = FPaintRect;
    if (FSeite)
        FSeite->InsetAnschnitt(r, FAnschnSeiten, FFlipShow);
    return r;
}

TGPRectF TLayoutBereich::GetOuterRect() const
{
    TGPRectF r = FPaintRect;
    if (FSeite && FSeite->Layout())
        FSeite->Layout()->AdjustOuterRect(r, FAnschnSeiten);
    return r;
}

void TLayoutBereich::CorrectFieldPos(TGPRectF& WinRect) const
{
    const TGPRectF outer = GetOuterRect();
    if (outer.X > WinRect.X)
        WinRect.X = outer.X;
    if (outer.Y > WinRect.Y)
        WinRect.Y = outer.Y;
}

bool TLayoutBereich::InBereich(const TLayoutBereich* Bereich) const
{
    return Bereich == this;
}

void TLayoutBereich::PaintFliped(TMyGraphics& Graphics, const std::function<void(TMyGraphics&)>& PaintProc) const
{
    if (AktBereich || !FFlipShow) {
        PaintProc(Graphics);
        return;
    }
    const unsigned state = Graphics.Save();
    Graphics.TranslateTransform(FBreite, FHoehe);
    Graphics.ScaleTransform(-1, -1);
    PaintProc(Graphics);
    Graphics.Restore(state);
}

bool TLayoutBereich::PtIsInBereichRect(const TGPPointF& Point) const
{
    return Point.X >= FPaintRect.X && Point.Y >= FPaintRect.Y && Point.X <= FPaintRect.Right() &&
           Point.Y <= FPaintRect.Bottom();
}

void TLayoutBereich::UpdateMousePos(float& X, float& Y) const
{
    X += FOffsetX;
    Y += FOffsetY;
}

void TLayoutBereich::SetDefaultValues()
{
    SetRaender(100, 100, 100, 100);
}

void TLayoutBereich::ReadValues(TReader& Reader)
{
    FBreite = ReadFiniteSingle(Reader);
    FHoehe = ReadFiniteSingle(Reader);
    Reader.ReadFloat();
    Reader.ReadFloat();
    FGedreht = Reader.ReadBoolean();
    FRueckseite = Reader.ReadBoolean();
}

void TLayoutBereich::WriteValues(TWriter& Writer)
{
    Writer.WriteFloat(FBreite);
    Writer.WriteFloat(FHoehe);
    Writer.WriteFloat(0.0);
    Writer.WriteFloat(0.0);
    Writer.WriteBoolean(FGedreht);
    Writer.WriteBoolean(FRueckseite);
}

void TLayoutBereich::_Read(TReader& Reader)
{
    ReadValues(Reader);
    FRndLinks = ReadFiniteSingle(Reader);
    FRndRechts = ReadFiniteSingle(Reader);
    FRndOben = ReadFiniteSingle(Reader);
    FRndUnten = ReadFiniteSingle(Reader);
    FUseParentFont = Reader.ReadBoolean();
    FFuellung->Read(Reader);
    FFontInfo->Read(Reader);
}

void TLayoutBereich::_Write(TWriter& Writer)
{
    WriteValues(Writer);
    Writer.WriteFloat(FRndLinks);
    Writer.WriteFloat(FRndRechts);
    Writer.WriteFloat(FRndOben);
    Writer.WriteFloat(FRndUnten);
    Writer.WriteBoolean(FUseParentFont);
    FFuellung->Write(Writer);
    FFontInfo->Write(Writer);
}
