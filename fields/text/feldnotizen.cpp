// Notes field: construction and copying, where caption and lines go, painting and the record.
#include "fields/text/feldnotizen.h"

#include "document/docstate.h"
#include "document/fieldbase/feldtypes.h"
#include "document/fieldbase/fieldmath.h"
#include "document/layout/layoutbereich.h"
#include "drawing/fontinfopersistent.h"
#include "drawing/gphelpers.h"
#include "drawing/mygraphics.h"
#include "fills/fillinfo.h"
#include "fills/fillkinds.h"
#include "fills/fillline.h"
#include "fills/lines/lineinfo.h"
#include "foundation/errors.h"
#include "foundation/filer.h"
#include "platform/gdiplus/gppath.h"
#include "platform/gdiplus/gppen.h"
#include "text/glyphs/charpaths.h"
#include "texteffects/schriftinfo.h"
#include "texteffects/textinfo.h"

#include <cmath>

// Draws a field whose inner rectangle is split into a caption strip, an optional title line and a
// block of ruled lines. CalcLayout turns the settings into rectangles, line ends and heights
// without drawing; drawNotizen paints that result, and both the direct and the bitmap path end
// there. The caption's laid-out characters stay in FTextChars between paints, so whatever changes
// the caption has to call ResetTextChars. The record is a plain sequence of values that _Write and
// _Read go through in the same order.
TFeldNotizen::TFeldNotizen(TLayoutBereich* Bereich, TPreviewBasis* Preview, float PosX, float PosY)
    : TFeldFlaeche(Bereich, Preview, PosX, PosY)
{
    SetFeldType(ftNotizen);
    FCanRotate = false;
    createObjects();
    Text = QStringLiteral("Notizen:");
    InnerFill()->SetDoFill(false);
    SetDoOuterFill(true);
    OuterFill()->SetLineWidth(3);
    OuterFill()->FillLine()->SetFillType(ftBlending);
    OuterFill()->FillLine()->FillBlending()->SetSolidColor(0xFF000000);
}

TFeldNotizen::TFeldNotizen(const TFeldNotizen* Source) : TFeldFlaeche(Source)
{
    // The helper objects must exist before assignNotizen, which copies into them through their
    // pointers.
    createObjects();
    assignNotizen(*Source);
}

TFeldNotizen::TFeldNotizen(const TFeldNotizen* Source, float OffsetX, float OffsetY)
    : TFeldFlaeche(Source, OffsetX, OffsetY)
{
    createObjects();
    assignNotizen(*Source);
}

TFeldNotizen::~TFeldNotizen() = default;

void TFeldNotizen::createObjects()
{
    FFontInfo = std::make_unique<TFontInfo>();
    // The callback captures this, so the effects object must not outlive the field or be moved to
    // another one.
    FSchriftInfo = std::make_unique<TSchriftInfo>([this](TMyGraphics* Graphics, const TGPRectF& OutRect, float Angle) {
        PaintFlaeche(*Graphics, OutRect, Angle);
    });
    FTextInfo = std::make_unique<TTextInfo>();
    FTextPath = std::make_unique<TGPGraphicsPath>(FillModeAlternate);
}

// Takes the helpers over by Assign, so that source and copy keep separate objects. A new setting
// has to be added here as well as in _Write and _Read, or copies lose it.
void TFeldNotizen::assignNotizen(const TFeldNotizen& Source)
{
    if (&Source == this)
        return;
    ZeigeUeberschrift = Source.ZeigeUeberschrift;
    UeberSchriftLage = Source.UeberSchriftLage;
    Text = Source.Text;
    FesteGroesse = Source.FesteGroesse;
    Fest = Source.Fest;
    Relativ = Source.Relativ;
    UebHorzAbstand = Source.UebHorzAbstand;
    UebVertAbstand = Source.UebVertAbstand;
    TLAnzeigen = Source.TLAnzeigen;
    TLDicke = Source.TLDicke;
    TLFarbe = Source.TLFarbe;
    FFontInfo->Assign(Source.FFontInfo.get());
    UseParentFont = Source.UseParentFont;
    FSchriftInfo->Assign(Source.FSchriftInfo.get());
    FTextInfo->Assign(Source.FTextInfo.get());
    LinienAnzeigen = Source.LinienAnzeigen;
    FesterAbstand = Source.FesterAbstand;
    LinienFest = Source.LinienFest;
    LinienAnzahl = Source.LinienAnzahl;
    LinienDicke = Source.LinienDicke;
    LinienFarbe = Source.LinienFarbe;
    AbstLinks = Source.AbstLinks;
    AbstOben = Source.AbstOben;
    AbstRechts = Source.AbstRechts;
    AbstUnten = Source.AbstUnten;
    // Characters laid out earlier belong to the old text, font and effects; without this the next
    // paint would show them again.
    ResetTextChars();
}

void TFeldNotizen::CopyValues(const TFeldBasis& Source)
{
    // A source of another field type gives only what the base class takes from it.
    TFeldFlaeche::CopyValues(Source);
    if (const auto* notizen = dynamic_cast<const TFeldNotizen*>(&Source))
        assignNotizen(*notizen);
}

TFontInfo* TFeldNotizen::ParentFontInfo() const
{
    return FBereich ? FBereich->GetCurrentFontInfo() : nullptr;
}

// Falls back to the field's own font when there is no area or the area has no current font, so the
// caption has a font once createObjects has run.
TFontInfo* TFeldNotizen::CaptionFont() const
{
    if (UseParentFont)
        if (TFontInfo* parent = ParentFontInfo())
            return parent;
    return FFontInfo.get();
}

void TFeldNotizen::ResetTextChars()
{
    FTextChars.reset();
}

void TFeldNotizen::UpdateUsedResources()
{
    TFeldFlaeche::UpdateUsedResources();
    FSchriftInfo->UpdateUsedResources();
}

void TFeldNotizen::GetUsedFonts()
{
    // A hidden caption needs no font; a shown one reports the font it is really drawn in, which
    // may be the area's.
    if (ZeigeUeberschrift)
        AddUsedFontName(CaptionFont());
}

// ---- layout

TNotizenLayout TFeldNotizen::CalcLayout(const TGPRectF& A) const
{
    TNotizenLayout result;
    const float x = A.X, y = A.Y, w = A.Width, h = A.Height, g = FAbstand;
    // The lines start with the whole inner rectangle; a caption then takes its strip off one side
    // and leaves the gap g between strip and lines.
    result.LinesRect = A;
    if (ZeigeUeberschrift) {
        result.Caption = true;
        const bool oben = UeberSchriftLage == ulOben;
        // The strip is a fixed size or a share of the side it is cut from. With Relativ 0.1 and an
        // area 300 wide and 200 high it is 20 deep at the top but 30 at the left or right.
        const float c = FesteGroesse ? Fest : Relativ * (oben ? h : w);
        switch (UeberSchriftLage) {
        case ulOben:
            result.CaptionRect = TGPRectF(x, y, w, c);
            // With y = 0, h = 200, c = 50 and g = 5 the lines start at 55 and have a height of
            // 145. The title line sits at 50, so the gap lies below it.
            result.LinesRect = TGPRectF(x, y + c + g, w, h - c - g);
            result.TitleFrom = TGPPointF(x, y + c);
            result.TitleTo = TGPPointF(x + w, y + c);
            break;
        case ulLinks:
            result.CaptionRect = TGPRectF(x, y, c, h);
            result.LinesRect = TGPRectF(x + c + g, y, w - c - g, h);
            result.TitleFrom = TGPPointF(x + c, y);
            result.TitleTo = TGPPointF(x + c, y + h);
            break;
        case ulRechts:
            result.CaptionRect = TGPRectF(x + w - c, y, c, h);
            result.LinesRect = TGPRectF(x, y, w - c - g, h);
            result.TitleFrom = TGPPointF(x + w - c, y);
            result.TitleTo = TGPPointF(x + w - c, y + h);
            break;
        }
        // The ends of the title line are worked out either way; this flag alone decides whether it
        // is drawn.
        result.TitleLine = TLAnzeigen;
    }
    if (!LinienAnzeigen)
        return result;
    const TGPRectF& l = result.LinesRect;
    const float t = l.Y + AbstOben;
    const float d = l.Height - AbstOben - AbstUnten;
    result.X1 = l.X + AbstLinks;
    // Ends at the right edge less AbstRechts: for l.X = 10, a width of 100 and margins of 5 and
    // 15, X1 is 15 and X2 is 95.
    result.X2 = result.X1 + l.Width - AbstLinks - AbstRechts;
    // With a NaN the comparison in the loop below would be false each time, and it would run on to
    // the cap with useless heights.
    if (!std::isfinite(t) || !std::isfinite(d))
        return result;
    // A spacing or count of nothing draws no lines; beyond the cap a damaged value would only stall.
    if (FesterAbstand) {
        const float s = LinienFest;
        // Put this way round, the test refuses NaN as well as zero and negative spacings.
        if (!(s > 0))
            return result;
        for (int i = 1; i <= MaxNotizLinien; ++i) {
            // Multiplying instead of adding s up keeps rounding errors from growing down the
            // field.
            const float ly = t + float(i) * s;
            // A line closer than half a spacing to the bottom is left out. With t = 0, d = 100 and
            // s = 40 the limit is 80, which gives lines at 40 and 80; with d = 90 it is 70 and
            // only 40 remains.
            if (ly > t + d - s / 2)
                break;
            result.LineYs.push_back(ly);
        }
    } else {
        const int n = std::min(LinienAnzahl, MaxNotizLinien);
        if (n <= 0)
            return result;
        // n lines make n + 1 equal gaps, so none falls on the top or bottom edge: 4 lines in a
        // height of 100 lie at 20, 40, 60 and 80.
        const float s = d / float(n + 1);
        for (int i = 1; i <= n; ++i)
            result.LineYs.push_back(t + float(i) * s);
    }
    return result;
}

// ---- painting

void TFeldNotizen::Paint(TMyGraphics& Graphics)
{
    PaintFramed(Graphics, {.AlwaysLive = true}, [&] { PaintNotizen(Graphics, FRelRect); });
}

void TFeldNotizen::PaintOnBitmap(TMyGraphics& Graphics)
{
    // The base goes first so that caption and lines land on top; unlike PaintNotizen, no turn is
    // applied here.
    TFeldFlaeche::PaintOnBitmap(Graphics);
    drawNotizen(Graphics, FRelRect);
}

void TFeldNotizen::PaintNotizen(TMyGraphics& Graphics, const TGPRectF& R)
{
    PaintFlaeche(Graphics, R, FAngle);
    const unsigned state = Graphics.Save();
    // The area got its angle as an argument; caption and lines are turned through the graphics
    // instead, so drawNotizen works with unturned rectangles and passes an angle of 0. Restore
    // keeps the turn from what is drawn later.
    if (FAngle != 0)
        Graphics.RotateTransform(-FAngle);
    drawNotizen(Graphics, R);
    Graphics.Restore(state);
}

void TFeldNotizen::drawNotizen(TMyGraphics& Graphics, const TGPRectF& R)
{
    TGPRectF a = R;
    CalcInnerRect(a);
    const TNotizenLayout layout = CalcLayout(a);
    // Pens per call: the cached pictures may be painted on another thread.
    if (layout.TitleLine) {
        TGPPen pen(TLFarbe, TLDicke);
        // Flat caps end the line exactly at its end points; round or square ones would stick out
        // by half the pen width.
        pen.SetLineCap(LineCapFlat, LineCapFlat, DashCapFlat);
        Graphics.DrawLine(&pen, layout.TitleFrom, layout.TitleTo);
    }
    if (layout.Caption) {
        const TGPRectF t =
            InflateRectFMargins(layout.CaptionRect, -UebVertAbstand, -UebHorzAbstand, -UebVertAbstand, -UebHorzAbstand);
        QString text = Text;
        // Only this local copy is rewritten for upright text; Text stays as entered, and that is
        // what the record holds.
        if (FTextInfo->TextRichtung() == trSenkrecht && !FTextInfo->MultiLines())
            text = MakeVerticalText(text);
        // A blank caption draws no text, yet its strip and title line keep their place.
        if (!text.trimmed().isEmpty()) {
            // Nothing compares the kept characters with the present text, font or rectangle; they
            // are reused until ResetTextChars drops them.
            if (!FTextChars) {
                // Only the lines within reach of the inner rectangle, which clips the caption, unless a background
                // or a mask reaches beyond it.
                const float margin = FSchriftInfo->ShownMargin(CaptionFont());
                const TGPRectF shown = InflatedRectF(a, margin, margin);
                const bool bounded = FSchriftInfo->FTextHG == thOhne && FSchriftInfo->FTextFuellung != tfMaske;
                FTextChars = FSchriftInfo->CreateTextChars(
                    &Graphics, text, t, CaptionFont(), FTextInfo.get(), 0, FTextPath.get(), RectFCenter(FRelRect),
                    RectFCenter(t), FTextBounds, bounded ? &shown : nullptr, bounded ? &a : nullptr);
            }
            if (FTextChars)
                FSchriftInfo->PaintTextChars(&Graphics, FTextChars.get(), FTextPath.get(), FTextBounds, a, t,
                                             CaptionFont(), FTextInfo.get(), 0, 0, TGPPointF(0, 0), 0);
        }
    }
    if (LinienAnzeigen && !layout.LineYs.empty()) {
        const TGPPen pen(LinienFarbe, LinienDicke);
        for (float y : layout.LineYs)
            Graphics.DrawLine(&pen, layout.X1, y, layout.X2, y);
    }
}

// ---- record

void TFeldNotizen::_Write(TWriter& Writer)
{
    if (!WriteRecordHead(Writer))
        return;
    // The order of these calls is the format: _Read takes the values back by position, so one
    // added, dropped or moved here needs the same change there.
    TFeldFlaeche::_Write(Writer);
    Writer.WriteBoolean(ZeigeUeberschrift);
    Writer.WriteInteger(int32_t(UeberSchriftLage));
    Writer.WriteBoolean(FesteGroesse);
    WriteFiniteSingle(Writer, Fest);
    WriteFiniteSingle(Writer, Relativ);
    WriteFiniteSingle(Writer, UebHorzAbstand);
    WriteFiniteSingle(Writer, UebVertAbstand);
    WriteFiniteSingle(Writer, FAbstand);
    Writer.WriteBoolean(TLAnzeigen);
    WriteFiniteSingle(Writer, TLDicke);
    Writer.WriteInteger(int64_t(TLFarbe));
    FFontInfo->Write(Writer);
    Writer.WriteBoolean(UseParentFont);
    FSchriftInfo->Write(Writer);
    Writer.WriteString(Text);
    FTextInfo->Write(Writer);
    Writer.WriteBoolean(LinienAnzeigen);
    Writer.WriteBoolean(FesterAbstand);
    WriteFiniteSingle(Writer, LinienFest);
    Writer.WriteInteger(int32_t(LinienAnzahl));
    WriteFiniteSingle(Writer, LinienDicke);
    Writer.WriteInteger(int64_t(LinienFarbe));
    WriteFiniteSingle(Writer, AbstLinks);
    WriteFiniteSingle(Writer, AbstOben);
    WriteFiniteSingle(Writer, AbstRechts);
    WriteFiniteSingle(Writer, AbstUnten);
}

namespace {

// Keeps the low 32 bits, so a colour stored as a negative number reads the same as its positive
// form: -1 and 4294967295 both give 0xFFFFFFFF.
TARGB readColor(TReader& Reader)
{
    return TARGB(uint32_t(Reader.ReadInt64()));
}

} // namespace

void TFeldNotizen::_Read(TReader& Reader)
{
    TFeldFlaeche::_Read(Reader);
    ZeigeUeberschrift = Reader.ReadBoolean();
    const int32_t lage = Reader.ReadInteger();
    // Checked before the cast because the switch in CalcLayout has no branch for other values.
    // Only 0 to 2 pass; a 3 throws and leaves the field partly read, with the values before it
    // already replaced.
    if (lage < ulOben || lage > ulRechts)
        throw EReadError(errmsg::InvalidPropertyValue());
    UeberSchriftLage = TUberschriftLage(lage);
    FesteGroesse = Reader.ReadBoolean();
    Fest = ReadFiniteSingle(Reader);
    Relativ = ReadFiniteSingle(Reader);
    UebHorzAbstand = ReadFiniteSingle(Reader);
    UebVertAbstand = ReadFiniteSingle(Reader);
    FAbstand = ReadFiniteSingle(Reader);
    TLAnzeigen = Reader.ReadBoolean();
    TLDicke = ReadFiniteSingle(Reader);
    TLFarbe = readColor(Reader);
    FFontInfo->Read(Reader);
    UseParentFont = Reader.ReadBoolean();
    FSchriftInfo->Read(Reader);
    Text = Reader.ReadString();
    FTextInfo->Read(Reader);
    LinienAnzeigen = Reader.ReadBoolean();
    FesterAbstand = Reader.ReadBoolean();
    LinienFest = ReadFiniteSingle(Reader);
    // Taken as it stands, even negative or huge; CalcLayout limits it when the lines are placed.
    LinienAnzahl = Reader.ReadInteger();
    LinienDicke = ReadFiniteSingle(Reader);
    LinienFarbe = readColor(Reader);
    AbstLinks = ReadFiniteSingle(Reader);
    AbstOben = ReadFiniteSingle(Reader);
    AbstRechts = ReadFiniteSingle(Reader);
    AbstUnten = ReadFiniteSingle(Reader);
    ResetTextChars();
}
