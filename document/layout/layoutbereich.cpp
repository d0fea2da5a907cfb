// An area of a page: rectangles, margins, bleed and the field-position helpers.
#include "document/layout/layoutbereich.h"

#include "document/docstate.h"
#include "document/layout/layoutbasis.h"
#include "document/layout/layoutbasisseite.h"
#include "document/fieldbase/fieldmath.h"
#include "drawing/fontinfopersistent.h"
#include "drawing/mygraphics.h"
#include "fills/fillinfo.h"
#include "drawing/hatchfill.h"
#include "drawing/imagefilter/imageinfos.h"
#include "fills/fillkinds.h"
#include "foundation/filer.h"
#include "foundation/zentral.h"

// Keeps an area's size, offset, margins, bleed sides, fill and font, and derives from them the
// rectangles in which fields are placed and points are tested. FBereichRect is the base rectangle
// and FPaintRect the one used for hit tests and painting; the size setters write both, while
// MoveToOffset and MoveBack rebuild the second from the first. Bleed amounts come from the page,
// which asks the layout, and without a page no bleed is applied. Reading branches on FileVersion
// into three record forms, while writing knows only the current one.
TLayoutBereich::TLayoutBereich(TBereichTyp BereichTyp, TLayoutBasisSeite* Seite, int ImageIdx, const QString& IconName,
                               const QString& Name)
    : FBereichTyp(BereichTyp), FSeite(Seite), FName(Name), FFuellung(std::make_unique<TFillInfo>(false, frtReadFirst)),
      FFontInfo(std::make_unique<TFontInfo>()), FImageIdx(ImageIdx), FIconName(IconName)
{
    // During construction this call runs TLayoutBereich's own version even for a derived class,
    // which has to apply its differing defaults in its own constructor.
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
    // The rectangles go to the origin but FOffsetX and FOffsetY are kept, so a later MoveToOffset
    // can still put the area in its place.
    FBereichRect = FPaintRect = TGPRectF(0, 0, Breite, Hoehe);
}

void TLayoutBereich::ChangeSize(float Breite, float Hoehe, float OffsetX, float OffsetY)
{
    SetValues(Breite, Hoehe, OffsetX, OffsetY);
}

void TLayoutBereich::ChangeSize(float Breite, float Hoehe, bool Gekippt)
{
    if (Gekippt)
        ChangeSize(Hoehe, Breite);
    else
        ChangeSize(Breite, Hoehe);
}

TGPSizeF TLayoutBereich::SetDefault(float Breite, float Hoehe, float HorzRaender, float VertRaender)
{
    // Must come first, because it sets all four margins to 100 and would otherwise overwrite the
    // ones passed in.
    SetDefaultValues();
    SetRaender(HorzRaender, VertRaender, HorzRaender, VertRaender);
    ChangeSize(Breite, Hoehe);
    return TGPSizeF{Breite, Hoehe};
}

TGPSizeF TLayoutBereich::SetDefault(float Breite, float Hoehe, float OffsetX, float OffsetY, float HorzRaender,
                                    float VertRaender)
{
    SetDefaultValues();
    SetRaender(HorzRaender, VertRaender, HorzRaender, VertRaender);
    SetValues(Breite, Hoehe, OffsetX, OffsetY);
    return TGPSizeF{Breite, Hoehe};
}

TGPSizeF TLayoutBereich::SetDefault(float Breite, float Hoehe, float HorzRaender, float VertRaender, bool Gekippt)
{
    // The margins turn with the size: 850 x 550 with margins 50 and 30 becomes 550 x 850 with 30
    // at left and right and 50 at top and bottom. The size returned is the turned one.
    return Gekippt ? SetDefault(Hoehe, Breite, VertRaender, HorzRaender)
                   : SetDefault(Breite, Hoehe, HorzRaender, VertRaender);
}

TGPSizeF TLayoutBereich::SetDefault(const QString& Name, float Breite, float Hoehe, bool FlipShow, bool FlipPrint,
                                    bool Rueckseite, TAnschnSeiten AnschnSeiten)
{
    // 100 stands for 10 mm, so lengths here are in tenths of a millimetre.
    const TGPSizeF size = SetDefault(Breite, Hoehe, 100, 100);
    FName = Name;
    FFlipShow = FlipShow;
    FFlipPrint = FlipPrint;
    FRueckseite = Rueckseite;
    FAnschnSeiten = AnschnSeiten;
    return size;
}

void TLayoutBereich::StoreGeometry(float Breite, float Hoehe, float OffsetX, float OffsetY)
{
    FBreite = Breite;
    FHoehe = Hoehe;
    FOffsetX = OffsetX;
    FOffsetY = OffsetY;
    FBereichRect = TGPRectF(0, 0, Breite, Hoehe);
}

// Unlike StoreGeometry, this puts FBereichRect at the offset too, so a later MoveBack leaves the
// area there and not at the origin.
void TLayoutBereich::SetValues(float Breite, float Hoehe, float OffsetX, float OffsetY)
{
    FBreite = Breite;
    FHoehe = Hoehe;
    FOffsetX = OffsetX;
    FOffsetY = OffsetY;
    FBereichRect = FPaintRect = TGPRectF(OffsetX, OffsetY, Breite, Hoehe);
}

// Expects FBereichRect at the origin, as StoreGeometry and the two-value ChangeSize leave it: with
// an offset of 500, X goes from 0 to 500. Repeated calls give the same result because the sum
// starts from FBereichRect and not from FPaintRect.
void TLayoutBereich::MoveToOffset()
{
    FPaintRect =
        TGPRectF(FBereichRect.X + FOffsetX, FBereichRect.Y + FOffsetY, FBereichRect.Width, FBereichRect.Height);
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
    // The && is evaluated before the ?:, so a missing page and a side without bleed both give 0.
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
    // Sides and flag belong together: a turned area with bleed on its left passes the sheet's
    // right side and true.
    if (FSeite)
        FSeite->InsetAnschnitt(r, BlattSeiten(), FAufBlattGedreht);
    // Asked through the virtual getters, so a derived area can put other top and bottom margins
    // into effect. With margins of 100, a rectangle of 2100 x 2970 left after the bleed step
    // shrinks to 1900 x 2770 and starts 100 further right and down.
    const float oben = AktRandOben();
    r.X += FRndLinks;
    r.Y += oben;
    r.Width -= FRndLinks + FRndRechts;
    r.Height -= oben + AktRandUnten();
    return r;
}

TGPRectF TLayoutBereich::GetOrgInnerRect() const
{
    TGPRectF r = FBereichRect;
    if (FSeite)
        FSeite->InsetAnschnitt(r, BlattSeiten(), FAufBlattGedreht);
    // The stored margins are read directly, so neither overridden AktRandOben and AktRandUnten nor
    // a MoveToOffset changes this result.
    r.X += FRndLinks;
    r.Y += FRndOben;
    r.Width -= FRndLinks + FRndRechts;
    r.Height -= FRndOben + FRndUnten;
    return r;
}

TGPRectF TLayoutBereich::GetGitterRect() const
{
    TGPRectF r = FPaintRect;
    // The grid follows the view, so the area's own sides go in with FFlipShow, where the inner
    // rectangles use the sheet sides and FAufBlattGedreht. Margins are not taken off.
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

// Only the start is corrected and the size is kept: with the outer rectangle starting at X -30, a
// field at -50 moves to -30 and its right edge moves 20 with it. A field reaching past the right
// or bottom is left alone.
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
    // Saved so that the turn, and whatever PaintProc changes in the graphics state, does not carry
    // over to what is painted next.
    const unsigned state = Graphics.Save();
    // Together with the scaling by -1 this maps (x, y) to (FBreite - x, FHoehe - y): in an 850 x
    // 550 area, (100, 50) lands at (750, 500). PaintProc therefore has to draw in the area's own
    // coordinates, from its top left corner.
    Graphics.TranslateTransform(FBreite, FHoehe);
    Graphics.ScaleTransform(-1, -1);
    PaintProc(Graphics);
    Graphics.Restore(state);
}

bool TLayoutBereich::PtIsInBereichRect(const TGPPointF& Point) const
{
    return Point.X >= FPaintRect.X && Point.Y >= FPaintRect.Y && Point.X <= FPaintRect.Right()
           && Point.Y <= FPaintRect.Bottom();
}

void TLayoutBereich::UpdateMousePos(float& X, float& Y) const
{
    X += FOffsetX;
    Y += FOffsetY;
}

// Size, offset, bleed sides, flip flags and FKeineFuellung are not touched. Callers wanting other
// margins set them afterwards.
void TLayoutBereich::SetDefaultValues()
{
    FFuellung->Reset(bfHorz, 0xFF00FFFF, 0xFF0000FF, false);
    FFontInfo->SetName(QStringLiteral("Arial"));
    FFontInfo->SetColor(0xFF000000);
    FFontInfo->SetSize(10);
    FUseParentFont = true;
    SetRaender(100, 100, 100, 100);
}

void TLayoutBereich::Assign(const TLayoutBereich& Source)
{
    AssignValues(Source);
}

// Not virtual, so Clone can use it without running an override of Assign. Values are copied into
// the existing fill and font objects, so pointers handed out by Fuellung() and DefinedFontInfo()
// stay valid.
void TLayoutBereich::AssignValues(const TLayoutBereich& Source)
{
    FKeineFuellung = Source.FKeineFuellung;
    SetRaender(Source.FRndLinks, Source.FRndOben, Source.FRndRechts, Source.FRndUnten);
    FAnschnSeiten = Source.FAnschnSeiten;
    FFuellung->Copy(Source.FFuellung.get());
    FFontInfo->Assign(Source.FFontInfo.get());
    FUseParentFont = Source.FUseParentFont;
}

std::unique_ptr<TLayoutBereich> TLayoutBereich::Clone() const
{
    // The copy refers to the same page but is not added to it. Its size stays 0 until a size
    // setter is called, since AssignValues leaves geometry out.
    auto bereich = std::make_unique<TLayoutBereich>(FBereichTyp, FSeite, FImageIdx, QString(), FName);
    bereich->AssignValues(*this);
    return bereich;
}

void TLayoutBereich::RemoveImagePathInfos()
{
    FFuellung->RemoveImagePathInfos();
}

float TLayoutBereich::AddAnschnittBreite(float X, TAnschnSeiten Seiten) const
{
    // Seiten names sides of the area, while the page expects sides of the sheet; for a turned area
    // a request for the left is therefore passed on as the right.
    return FSeite ? FSeite->AddAnschnittBreite(X, FAufBlattGedreht ? GedrehteSeiten(Seiten) : Seiten) : X;
}

float TLayoutBereich::AddAnschnittHoehe(float Y, TAnschnSeiten Seiten) const
{
    return FSeite ? FSeite->AddAnschnittHoehe(Y, FAufBlattGedreht ? GedrehteSeiten(Seiten) : Seiten) : Y;
}

float TLayoutBereich::GetBlattBreite() const
{
    return FSeite && FSeite->Layout() ? FSeite->Layout()->Breite() : 0;
}

float TLayoutBereich::GetBlattHoehe() const
{
    return FSeite && FSeite->Layout() ? FSeite->Layout()->DruckHoehe() : 0;
}

void TLayoutBereich::SetFuellung(std::unique_ptr<TFillInfo> Value)
{
    if (Value)
        FFuellung = std::move(Value);
}

void TLayoutBereich::SetFontInfo(const TFontInfo* Value)
{
    FFontInfo->Assign(Value);
    FUseParentFont = false;
}

TFontInfo* TLayoutBereich::GetCurrentFontInfo() const
{
    return FUseParentFont ? GetParentFontInfo() : FFontInfo.get();
}

TFontInfo* TLayoutBereich::GetParentFontInfo() const
{
    // Asks for the page's current font, not its own one, so the search can end at the area, the
    // page or the layout.
    return FSeite ? FSeite->GetCurrentFontInfo() : FFontInfo.get();
}

// Only the size fields and the two flags change; both rectangles keep their old values until a
// size or offset setter runs.
void TLayoutBereich::ReadValues(TReader& Reader)
{
    FBreite = ReadFiniteSingle(Reader);
    FHoehe = ReadFiniteSingle(Reader);
    // These two values are dropped, but must be read to keep the reader in step with WriteValues,
    // which writes 0.0 in both places.
    Reader.ReadFloat();
    Reader.ReadFloat();
    FGedreht = Reader.ReadBoolean();
    FRueckseite = Reader.ReadBoolean();
}

void TLayoutBereich::WriteValues(TWriter& Writer)
{
    WriteFiniteSingle(Writer, FBreite);
    WriteFiniteSingle(Writer, FHoehe);
    Writer.WriteFloat(0.0);
    Writer.WriteFloat(0.0);
    Writer.WriteBoolean(FGedreht);
    Writer.WriteBoolean(FRueckseite);
}

void TLayoutBereich::_Read(TReader& Reader)
{
    // FileVersion must already hold the version of the file being read, as the record itself
    // carries none.
    if (FileVersion <= 12) {
        _ReadV12(Reader);
        return;
    }
    ReadValues(Reader);
    // The record order is left, right, top, bottom, while SetRaender takes left, top, right,
    // bottom.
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
    WriteFiniteSingle(Writer, FRndLinks);
    WriteFiniteSingle(Writer, FRndRechts);
    WriteFiniteSingle(Writer, FRndOben);
    WriteFiniteSingle(Writer, FRndUnten);
    Writer.WriteBoolean(FUseParentFont);
    FFuellung->Write(Writer);
    FFontInfo->Write(Writer);
}

void TLayoutBereich::_ReadV12(TReader& Reader)
{
    if (FileVersion <= 2) {
        _ReadV2(Reader);
        return;
    }
    ReadValues(Reader);
    readOldMargins(Reader);
    // The parts of the fill lie scattered through the record, with the font choice and the font
    // between them, so they are gathered in locals and handed over together at the end.
    const TFillType kind = ConvertOldFillType(Reader.ReadInteger());
    TFillBlending blend;
    blend.ReadV12(Reader);
    const QString textureName = Reader.ReadString();
    FUseParentFont = Reader.ReadBoolean();
    THatchInfo hatch;
    // Files of versions 3 to 9 hold no hatch data; reading it there would consume the bytes of the
    // font that follows. SetOldBackground then gets a null hatch.
    const bool hasHatch = FileVersion >= 10;
    if (hasHatch)
        ReadHatchInfo(Reader, hatch);
    FFontInfo->ReadAsFont(Reader);
    TImageInfos image;
    image.Read(Reader, FileVersion, false, false);
    FFuellung->SetOldBackground(kind, blend, textureName, hasHatch ? &hatch : nullptr, &image);
    FFuellung->SetDoFill(kind != ftNone);
}

// These records begin with the margins and hold no size or flags, so FBreite, FHoehe, FGedreht and
// FRueckseite keep the values they had.
void TLayoutBereich::_ReadV2(TReader& Reader)
{
    readOldMargins(Reader);
    const bool fillOn = Reader.ReadBoolean();
    TFillBlending blend;
    blend.ReadV2(Reader);
    const bool isPicture = Reader.ReadBoolean();
    FUseParentFont = Reader.ReadBoolean();
    FFontInfo->ReadAsFont(Reader);
    TImageInfos image;
    image.Read(Reader, FileVersion, false, false);
    // A picture takes precedence over the blend. With isPicture true and fillOn false the kind is
    // ftImage, yet the fill is switched off below, because here the stored flag decides and not
    // the kind as in _ReadV12.
    const TFillType kind = isPicture ? ftImage : (fillOn ? ftBlending : ftNone);
    FFuellung->SetOldBackground(kind, blend, QString(), nullptr, &image);
    FFuellung->SetDoFill(fillOn);
}

void TLayoutBereich::readOldMargins(TReader& Reader)
{
    // Old files stored the margins as whole numbers.
    FRndLinks = float(Reader.ReadInteger());
    // Same order as in the current record: left, right, top, bottom. All four integers have to be
    // read for the values after them to line up.
    FRndRechts = float(Reader.ReadInteger());
    FRndOben = float(Reader.ReadInteger());
    FRndUnten = float(Reader.ReadInteger());
}
