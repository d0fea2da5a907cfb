// Text field: the shown text, alignment by the move commands, painting through the effects and the record.
#include "fields/text/feldtext.h"

#include "document/fieldbase/feldtypes.h"
#include "drawing/fontinfopersistent.h"
#include "drawing/gphelpers.h"
#include "drawing/mygraphics.h"
#include "fills/fillinfo.h"
#include "foundation/errors.h"
#include "foundation/filer.h"
#include "foundation/zentral.h"
#include "platform/gdiplus/gpmatrix.h"
#include "printing/sdvaluesource.h"
#include "text/glyphs/blocktext.h"
#include "text/glyphs/charpaths.h"
#include "texteffects/schriftinfo.h"
#include "texteffects/textinfo.h"

#include <algorithm>

// Chooses the text to show, lays it out once and paints from the kept result until text or visible
// part no longer fit. PaintText has two ways: plain unturned text goes out as placed glyphs
// (FTextGlyphs), all else as characters with effects (FTextChars), and each cache remembers its
// text and the rectangle it covers. ResetTextChars drops the caches and has to follow changes
// PaintText does not compare, such as alignment. The move commands can align the text as well, and
// the record is read in two forms, split at file version 23.
TFeldText::TFeldText(TLayoutBereich* Bereich, TPreviewBasis* Preview, float PosX, float PosY)
    : TFeldTextBasis(Bereich, Preview, PosX, PosY)
{
    SetFeldType(ftText);
    FAngle = 0;
    FAbstand = 0;
    init();
}

TFeldText::TFeldText(const TFeldText* Source) : TFeldTextBasis(Source)
{
    init();
    assignOwn(*Source);
}

TFeldText::TFeldText(const TFeldText* Source, float OffsetX, float OffsetY) : TFeldTextBasis(Source, OffsetX, OffsetY)
{
    init();
    assignOwn(*Source);
}

TFeldText::~TFeldText() = default;

// Needed in the copy constructors too, since the callback has to capture the new field and not the
// source.
void TFeldText::init()
{
    // The effects paint the field's area around a masking text through this callback.
    FSchriftInfo->SetDoPaintFlaeche([this](TMyGraphics* Graphics, const TGPRectF& OutRect, float Angle) {
        PaintFlaeche(*Graphics, OutRect, Angle);
    });
}

// Runs after the base part has been copied, so its reset also covers what changed there.
void TFeldText::assignOwn(const TFeldText& Source)
{
    FTextType = Source.FTextType;
    FSDText = Source.FSDText;
    ResetTextChars();
}

QString TFeldText::GetTypName() const
{
    return QStringLiteral("Textfeld");
}

void TFeldText::CopyValues(const TFeldBasis& Source)
{
    TFeldTextBasis::CopyValues(Source);
    // From another type of field only the base values come over; text kind and mail-merge text
    // stay as they are.
    if (const auto* text = dynamic_cast<const TFeldText*>(&Source))
        assignOwn(*text);
}

void TFeldText::SetTextType(TTextType Value)
{
    if (Value == FTextType)
        return;
    FTextType = Value;
    ResetTextChars();
}

void TFeldText::SetSDText(const QString& Value)
{
    if (Value == FSDText)
        return;
    // A paint before the reset still shows the new text, because PaintText compares it with the
    // text its caches were made from.
    FSDText = Value;
    // Typing writes every keystroke; the editor lays the text out anew once typing pauses.
    UpdateInspektorNode();
}

QString TFeldText::GetText(int AufnNr, bool Edit) const
{
    Q_UNUSED(AufnNr);
    Q_UNUSED(Edit);
    switch (FTextType) {
    case ttSD: return mergedText();
    case ttMenge: return QStringLiteral("Mengentext ...");
    case ttFix: break;
    }
    return Text().isEmpty() ? QStringLiteral("<?\?\?>") : Text();
}

QString TFeldText::mergedText() const
{
    QString text = SDGetText(FSDText);
    // A text of one line set upright or along a curve keeps that form whatever a record holds: a line break of a
    // value (the text itself has none) shows as a blank.
    const TTextRichtung form = FTextInfo->TextRichtung();
    // The test looks at FSDText and not at the merged text, so breaks typed into the field itself
    // are kept. A value "A\r\nB" becomes "A B"; a lone \r or \n is left alone.
    if ((form == trSenkrecht || form == trGeschwungen) && FTextInfo->OnlyOneLine(FSDText) && !FSDText.contains(u'\r'))
        text.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    return text;
}

void TFeldText::UpdateSDInfos()
{
    if (FTextType != ttSD)
        return;
    // A record that leaves the text as it was keeps what was laid out for it.
    const QString text = mergedText();
    // A cache that does not exist counts as kept, so only existing ones are compared.
    const bool charsKept = !FTextChars || FCharsText == text;
    const bool glyphsKept = !FTextGlyphs || FGlyphsText == text;
    // Resets when a cache was made from another text, and also when nothing is laid out. If the
    // next record gives "A" again, the caches made from "A" stay; if it gives "B", they go.
    if (!(FTextChars || FTextGlyphs) || !charsKept || !glyphsKept)
        ResetTextChars();
}

// ---- moves that also align the text

void TFeldText::alignH(TStringAlignment Alignment)
{
    FTextInfo->SetAlignmentH(Alignment);
    SetHorzAlignment(Alignment);
}

void TFeldText::alignV(TStringAlignment Alignment)
{
    FTextInfo->SetAlignmentV(Alignment);
    // PaintText does not compare the alignment, so characters placed for the old one have to go
    // here.
    ResetTextChars();
}

// The base handles the move; with Shift the text is aligned to the same side as well. The five
// moves below follow the same pattern, with Near for top and Far for right and bottom.
void TFeldText::MoveLeft(bool Shift)
{
    TFeldTextBasis::MoveLeft(Shift);
    if (Shift)
        alignH(StringAlignmentNear);
}

void TFeldText::MoveHCenter(bool Shift)
{
    TFeldTextBasis::MoveHCenter(Shift);
    if (Shift)
        alignH(StringAlignmentCenter);
}

void TFeldText::MoveRight(bool Shift)
{
    TFeldTextBasis::MoveRight(Shift);
    if (Shift)
        alignH(StringAlignmentFar);
}

void TFeldText::MoveTop(bool Shift)
{
    TFeldTextBasis::MoveTop(Shift);
    if (Shift)
        alignV(StringAlignmentNear);
}

void TFeldText::MoveVCenter(bool Shift)
{
    TFeldTextBasis::MoveVCenter(Shift);
    if (Shift)
        alignV(StringAlignmentCenter);
}

void TFeldText::MoveBottom(bool Shift)
{
    TFeldTextBasis::MoveBottom(Shift);
    if (Shift)
        alignV(StringAlignmentFar);
}

// ---- painting

namespace {

// Shared edges count as covered: 0 to 100 covers 10 to 100, but not 10 to 101.
bool covers(const TGPRectF& outer, const TGPRectF& inner)
{
    return inner.X >= outer.X && inner.Y >= outer.Y && inner.X + inner.Width <= outer.X + outer.Width
           && inner.Y + inner.Height <= outer.Y + outer.Height;
}

} // namespace

bool TFeldText::DoPaintFlaeche() const
{
    return FSchriftInfo->FTextFuellung != tfMaske;
}

void TFeldText::PaintText(TMyGraphics& Graphics, const TGPRectF& OutRect, const TGPRectF& InRect)
{
    // The text is laid out in the rectangle reduced by FAbstand on each side, while InRect stays
    // the field's own bounds.
    FTextRect = InRect;
    InflateRectF(FTextRect, -FAbstand, -FAbstand);
    const QString text = GetText(0, false);
    if (text.trimmed().isEmpty())
        return;
    // Only the lines the field can show become glyphs: those within reach of its rectangle, and for a background,
    // which the field does not bound, those within reach of what the graphics still shows.
    const float margin = FSchriftInfo->ShownMargin(TextFont());
    TGPRectF shown = InflatedRectF(InRect, margin, margin);
    if (FSchriftInfo->FTextHG != thOhne) {
        TGPRectF visible;
        // If the query fails, the reach of the field's rectangle is used alone.
        if (Graphics.GetVisibleClipBounds(visible) == Ok) {
            // The layout turns the shown rectangle with the field; the graphics' own area is not turned.
            TGPPointF corners[4] = {{visible.X, visible.Y},
                                    {visible.X + visible.Width, visible.Y},
                                    {visible.X, visible.Y + visible.Height},
                                    {visible.X + visible.Width, visible.Y + visible.Height}};
            TGPMatrix turn;
            turn.Rotate(FAngle);
            turn.TransformPoints(corners, 4);
            // Starting from the field's own reach, the rectangle can only grow. Around the turned
            // corners it stays upright: at 90 degrees a visible area of 200 by 100 counts as 100
            // wide and 200 high.
            float l = shown.X, t = shown.Y, r = shown.X + shown.Width, b = shown.Y + shown.Height;
            for (const TGPPointF& p : corners) {
                l = std::min(l, p.X - margin);
                t = std::min(t, p.Y - margin);
                r = std::max(r, p.X + margin);
                b = std::max(b, p.Y + margin);
            }
            shown = TGPRectF(l, t, r - l, b - t);
        }
    }
    // Plain text draws its glyphs straight from the glyph cache: no outlines, laid out or filled.
    if (FAngle == 0 && FSchriftInfo->FillsGlyphsOnly(FTextInfo.get())) {
        // Glyphs placed for a larger area serve a smaller one too, so only growing beyond
        // FGlyphsShown or another text makes them stale.
        if (FTextGlyphs && (!covers(FGlyphsShown, shown) || text != FGlyphsText)) {
            FTextGlyphs.reset();
            // The text path may still hold the outlines of the dropped glyphs; clearing the flag
            // makes PrepareFocusPath build it anew.
            FFocusFromGlyphs = false;
        }
        if (!FTextGlyphs) {
            // Filled aside and taken over only on success; otherwise FTextGlyphs stays empty and
            // the text goes through the characters below.
            auto glyphs = std::make_unique<TBlockGlyphs>();
            if (FSchriftInfo->PlaceTextGlyphs(text, FTextRect, TextFont(), FTextInfo.get(), shown, *glyphs)) {
                FTextGlyphs = std::move(glyphs);
                FGlyphsShown = shown;
                FGlyphsText = text;
            }
        }
        // When the glyphs cannot be drawn this way, control falls through to the characters.
        if (FTextGlyphs && FSchriftInfo->PaintTextGlyphs(&Graphics, *FTextGlyphs, InRect, TextFont())) {
            FTxtRotCenter = RectFCenter(FTextRect);
            return;
        }
    }
    const bool twisted = FSchriftInfo->FCharOffset || FSchriftInfo->FCharRotate;
    // For shifted or turned characters a changed field rectangle alone is enough to lay out anew;
    // for others the covered area and the text decide.
    if (FTextChars && (!covers(FCharsShown, shown) || text != FCharsText || (twisted && FCharsClip != InRect)))
        ResetTextChars();
    if (!FTextChars) {
        FTxtRotCenter = RectFCenter(FTextRect);
        // Without a background the field's rectangle bounds the text and is passed as a limit; a
        // background may reach beyond it, so then null is passed.
        FTextChars = FSchriftInfo->CreateTextChars(&Graphics, text, FTextRect, TextFont(), FTextInfo.get(), FAngle,
                                                   FTextPath.get(), RectFCenter(OutRect), FTxtRotCenter, FTextBounds,
                                                   &shown, FSchriftInfo->FTextHG == thOhne ? &InRect : nullptr);
        // Stored even if no characters came back, which does no harm: the test above reads these
        // only when FTextChars is set.
        FCharsShown = shown;
        FCharsClip = InRect;
        FCharsText = text;
        FTextPathUnmerged = !FSchriftInfo->MergesOutline() && FSchriftInfo->FTextFuellung != tfMehrfarbig
                            && FSchriftInfo->FTextOutline != toMultiColor;
    }
    if (!FTextChars)
        return;
    FSchriftInfo->PaintTextChars(&Graphics, FTextChars.get(), FTextPath.get(), FTextBounds, InRect, FTextRect,
                                 TextFont(), FTextInfo.get(), FAngle, 0, TGPPointF(0, 0), 0);
}

void TFeldText::ResetTextChars()
{
    FTextGlyphs.reset();
    // Left set, the flag would let PrepareFocusPath keep the outlines of glyphs that are gone.
    FFocusFromGlyphs = false;
    TFeldTextBasis::ResetTextChars();
}

void TFeldText::PrepareFocusPath()
{
    // Glyphs are drawn without outlines, so the path is built only on demand. Nothing is done if
    // characters exist, no glyphs are placed or the path already holds them.
    if (FTextChars || !FTextGlyphs || FFocusFromGlyphs)
        return;
    TGPBlockText block;
    block.SetFont(FTextGlyphs->font, true);
    FTextPath->Reset();
    // With winding, overlapping glyphs stay filled; alternate filling would turn the overlap into
    // a hole.
    FTextPath->SetFillMode(FillModeWinding);
    block.AddGlyphOutlines(FTextGlyphs->glyphs, FTextPath.get());
    FTextPathUnmerged = true;
    FFocusFromGlyphs = true;
}

// ---- record

void TFeldText::_Write(TWriter& Writer)
{
    if (!WriteRecordHead(Writer))
        return;
    TFeldTextBasis::_Write(Writer);
    Writer.WriteInteger(int32_t(FTextType));
    Writer.WriteString(FSDText);
}

namespace {

// Serves both record forms; a number outside 0 to 2 throws before it can become a text kind.
TTextType readTextType(TReader& Reader)
{
    const int32_t value = Reader.ReadInteger();
    if (value < ttFix || value > ttMenge)
        throw EReadError(errmsg::InvalidPropertyValue());
    return TTextType(value);
}

} // namespace

void TFeldText::_Read(TReader& Reader)
{
    if (FileVersion < 23) {
        readBis22(Reader);
    } else {
        TFeldTextBasis::_Read(Reader);
        FTextType = readTextType(Reader);
        FSDText = Reader.ReadString();
    }
    ResetTextChars();
}

// Two version numbers steer this: FileVersion picks the base part and whether a quantity text
// follows, FileProgVersion the form of font, margin and text kind. One wrong choice shifts every
// value read after it.
void TFeldText::readBis22(TReader& Reader)
{
    _ReadBasisV12(Reader);
    // Tested from new to old, since version 13 would also pass the test for 3.
    if (FileVersion >= 13)
        _ReadV13(Reader);
    else if (FileVersion >= 3)
        _ReadV3(Reader);
    else
        _ReadV2(Reader);
    if (FileProgVersion < 13)
        FFontInfo->ReadAsFont(Reader);
    else
        FFontInfo->Read(Reader);
    FSchriftInfo->Read(Reader);
    FTextInfo->Read(Reader);
    FUseParentFont = Reader.ReadBoolean();
    SetText(Reader.ReadString());
    // Older records hold the margin as a whole number, so the matching read call is needed to stay
    // in step.
    FAbstand = FileProgVersion < 13 ? float(Reader.ReadInteger()) : float(Reader.ReadFloat());
    FSDText = Reader.ReadString();
    if (FileProgVersion >= 8) {
        FTextType = readTextType(Reader);
        // Only records before file version 20 contain this string; reading it from a later one
        // would take the bytes of whatever follows.
        if (FileVersion < 20)
            FMengenText = Reader.ReadString();
    } else {
        // These records know just two kinds, stored as a boolean, and no quantity text.
        FTextType = Reader.ReadBoolean() ? ttSD : ttFix;
        FMengenText.clear();
    }
}
