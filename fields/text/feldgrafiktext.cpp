// Graphic-text field: construction, the per-character tables, layout and painting, moves, editing the text path on
// the page and the record.
#include "fields/text/feldgrafiktext.h"

#include "document/docstate.h"
#include "document/fieldbase/feldresources.h"
#include "document/fieldbase/feldtypes.h"
#include "document/fieldbase/fieldmath.h"
#include "platform/gdiplus/gpstateguard.h"
#include "drawing/gphelpers.h"
#include "drawing/mygraphics.h"
#include "fills/fillinfo.h"
#include "foundation/errors.h"
#include "foundation/filer.h"
#include "foundation/zentral.h"
#include "platform/gdiplus/gppath.h"
#include "text/glyphs/charpaths.h"
#include "text/graphicfonts/graphicfontspool.h"
#include "text/graphicfonts/graphictext.h"
#include "texteffects/effectlists.h"
#include "texteffects/schriftinfo.h"
#include "texteffects/textinfo.h"

#include <cmath>

namespace {

// A function-local static is built on first use, so the handler can be set during start-up
// whatever the order of initialization. It begins as an empty function, which is why _Read tests
// it before the call.
TMissingGraphicFont& missingHandler()
{
    static TMissingGraphicFont handler;
    return handler;
}

// Stored Floats take 11 bytes each: a count beyond what is left is damage, not a reason to allocate.
constexpr qint64 FloatBytes = 11;

} // namespace

void SetMissingGraphicFontHandler(TMissingGraphicFont Handler)
{
    missingHandler() = std::move(Handler);
}

TFeldGrafikText::TFeldGrafikText(TLayoutBereich* Bereich, TPreviewBasis* Preview, float PosX, float PosY)
    : TFeldFlaeche(Bereich, Preview, PosX, PosY)
{
    SetFeldType(ftGrafikText);
    createObjects();
    // Without a pool the font stays null, and PaintGrafikText then draws nothing.
    if (TGraphicsFontsPool* pool = GraphicFontsPool())
        FGraphicFont = pool->First();
    InnerFill()->SetDoFill(false);
    FCanRotate = true;
}

TFeldGrafikText::TFeldGrafikText(const TFeldGrafikText* Source) : TFeldFlaeche(Source)
{
    // The text info must exist before the values are taken over, because assignGrafikText writes
    // into it.
    createObjects();
    assignGrafikText(*Source);
}

TFeldGrafikText::TFeldGrafikText(const TFeldGrafikText* Source, float OffsetX, float OffsetY)
    : TFeldFlaeche(Source, OffsetX, OffsetY)
{
    createObjects();
    assignGrafikText(*Source);
}

TFeldGrafikText::~TFeldGrafikText() = default;

void TFeldGrafikText::createObjects()
{
    // Collects the outlines of the characters as laid out, around the field centre. createChars
    // fills it and DrawFocusRect frames the text with it.
    FCharBounds = std::make_unique<TGPGraphicsPath>(FillModeAlternate);
    FTextInfo = std::make_unique<TTextInfo>();
}

void TFeldGrafikText::assignGrafikText(const TFeldGrafikText& Source)
{
    if (&Source == this)
        return;
    Text = Source.Text;
    // Only the pointer is copied. The field deletes no font, so a font must outlive the fields
    // that use it.
    FGraphicFont = Source.FGraphicFont;
    // The copy also keeps the name of a missing font, so saving the copy writes the same name as
    // saving the source.
    FMissingFontName = Source.FMissingFontName;
    FontSize = Source.FontSize;
    LineSpace = Source.LineSpace;
    FTextInfo->Assign(Source.FTextInfo.get());
    CharRotate = Source.CharRotate;
    CharMaxRotate = Source.CharMaxRotate;
    CharRotates = Source.CharRotates;
    CharOffset = Source.CharOffset;
    CharMaxOffsetX = Source.CharMaxOffsetX;
    CharMaxOffsetY = Source.CharMaxOffsetY;
    CharOffsets = Source.CharOffsets;
    ResetTextChars();
}

void TFeldGrafikText::CopyValues(const TFeldBasis& Source)
{
    TFeldFlaeche::CopyValues(Source);
    // From another field type only the values known to the area base are taken over.
    if (const auto* grafikText = dynamic_cast<const TFeldGrafikText*>(&Source))
        assignGrafikText(*grafikText);
}

void TFeldGrafikText::SetGraphicFont(TGraphicFont* Value)
{
    FGraphicFont = Value;
    // A deliberate choice ends the state of a missing font. With a null Value the record then gets
    // an empty font name.
    FMissingFontName.clear();
    ResetTextChars();
}

bool TFeldGrafikText::CanEditTextPath() const
{
    return FTextInfo->CanEditTextPath();
}

void TFeldGrafikText::ResetTextChars()
{
    // The bitmap shows the characters, so the two go together: keeping it would leave the old text
    // on view. The next paint lays the text out again.
    FreeShowBitmap();
    FTextChars.reset();
}

// ---- tables

void TFeldGrafikText::CharRotatesAdd(float Rotate)
{
    // The table methods do not reset the layout themselves, so one ResetTextChars after a series
    // of changes is enough.
    CharRotates.push_back(Rotate);
}
void TFeldGrafikText::CharRotatesAnzahl(int Anzahl)
{
    listSetCount(CharRotates, Anzahl);
}
void TFeldGrafikText::CharRotatesDelete(int Index)
{
    listDelete(CharRotates, Index);
}
void TFeldGrafikText::CharRotatesInsert(float Rotate, int Index)
{
    listInsert(CharRotates, Rotate, Index);
}
void TFeldGrafikText::CharRotatesMove(int FromIndex, int ToIndex)
{
    listMove(CharRotates, FromIndex, ToIndex);
}
void TFeldGrafikText::CharOffsetsAdd(const TGPPointF& Offset)
{
    CharOffsets.push_back(Offset);
}
void TFeldGrafikText::CharOffsetsAnzahl(int Anzahl)
{
    listSetCount(CharOffsets, Anzahl);
}
void TFeldGrafikText::CharOffsetsDelete(int Index)
{
    listDelete(CharOffsets, Index);
}
void TFeldGrafikText::CharOffsetsInsert(const TGPPointF& Offset, int Index)
{
    listInsert(CharOffsets, Offset, Index);
}
void TFeldGrafikText::CharOffsetsMove(int FromIndex, int ToIndex)
{
    listMove(CharOffsets, FromIndex, ToIndex);
}

// ---- moves that also align the text

void TFeldGrafikText::MoveLeft(bool Shift)
{
    TFeldFlaeche::MoveLeft(Shift);
    // With Shift the text is aligned to the side the field moves to. The layout is relative to the
    // field centre, so a plain move leaves it valid, while a new alignment does not.
    if (Shift) {
        FTextInfo->SetAlignmentH(StringAlignmentNear);
        ResetTextChars();
    }
}

void TFeldGrafikText::MoveHCenter(bool Shift)
{
    TFeldFlaeche::MoveHCenter(Shift);
    if (Shift) {
        FTextInfo->SetAlignmentH(StringAlignmentCenter);
        ResetTextChars();
    }
}

void TFeldGrafikText::MoveRight(bool Shift)
{
    TFeldFlaeche::MoveRight(Shift);
    if (Shift) {
        FTextInfo->SetAlignmentH(StringAlignmentFar);
        ResetTextChars();
    }
}

void TFeldGrafikText::MoveTop(bool Shift)
{
    TFeldFlaeche::MoveTop(Shift);
    if (Shift) {
        // Near and Far serve both axes: across they stand for left and right here, downwards for
        // top and bottom.
        FTextInfo->SetAlignmentV(StringAlignmentNear);
        ResetTextChars();
    }
}

void TFeldGrafikText::MoveVCenter(bool Shift)
{
    TFeldFlaeche::MoveVCenter(Shift);
    if (Shift) {
        FTextInfo->SetAlignmentV(StringAlignmentCenter);
        ResetTextChars();
    }
}

void TFeldGrafikText::MoveBottom(bool Shift)
{
    TFeldFlaeche::MoveBottom(Shift);
    if (Shift) {
        FTextInfo->SetAlignmentV(StringAlignmentFar);
        ResetTextChars();
    }
}

// ---- painting

void TFeldGrafikText::Paint(TMyGraphics& Graphics)
{
    PaintFramed(Graphics, {.Draft = GetTypName()}, [&] {
        PaintFlaeche(Graphics, FRelRect, FAngle);
        PaintGrafikText(Graphics, FRelRect);
    });
}

void TFeldGrafikText::PaintOnBitmap(TMyGraphics& Graphics)
{
    TFeldFlaeche::PaintOnBitmap(Graphics);
    PaintGrafikText(Graphics, FRelRect);
}

std::unique_ptr<TGraphicTextChars> TFeldGrafikText::layoutChars(const TGPRectF& T, const QString& Content,
                                                                bool AlongPath) const
{
    const int alignH = int(FTextInfo->AlignmentH());
    std::unique_ptr<TGraphicTextChars> chars;
    if (AlongPath) {
        // CreatePath may give no path; chars then stays null and nothing is drawn.
        if (const std::unique_ptr<TGPGraphicsPath> path = FTextInfo->CreatePath(T, FontSize / 2))
            chars = FGraphicFont->CreateTextChars(*path, T, Content, FontSize, FTextInfo->RotateChars(), alignH);
    } else {
        chars = FGraphicFont->CreateTextChars(T, Content, FontSize, alignH, int(FTextInfo->AlignmentV()), LineSpace);
    }
    // The two steps below dereference chars, so a failed layout has to leave here.
    if (!chars)
        return chars;
    // Turns and offsets are added to characters already placed, so the font's layout does not take
    // them into account.
    if (CharRotate)
        AddCharRotates(*chars, CharRotates);
    if (CharOffset)
        AddCharOffsets(*chars, CharOffsets);
    return chars;
}

void TFeldGrafikText::createChars(const TGPRectF& T)
{
    // A carriage return always makes a block of lines, whatever the direction.
    const bool block = Text.contains(QLatin1Char('\r'));
    const TTextRichtung richtung = FTextInfo->TextRichtung();
    // "ABC" set vertically goes through MakeVerticalText, but "AB\rC" is passed on unchanged and
    // laid out as a block. With trGeschwungen a carriage return likewise puts the text path out of
    // use.
    const QString text = !block && richtung == trSenkrecht ? MakeVerticalText(Text) : Text;
    FTextChars = layoutChars(T, text, !block && richtung == trGeschwungen);
    // Emptied before the layout is tested, so that after a failure the focus frame does not
    // surround characters that are gone.
    FCharBounds->Reset();
    if (!FTextChars)
        return;
    for (int i = 0; i < FTextChars->Count(); ++i)
        FTextChars->Items(i)->AddChar(*FCharBounds, T);
}

void TFeldGrafikText::drawChars(TMyGraphics& Graphics, const TGraphicTextChars& Chars, const TGPRectF& T) const
{
    const unsigned state = Graphics.Save();
    if (FAngle != 0)
        Graphics.RotateTransform(-FAngle);
    // The clip stands between the two turns, so it follows the field but not the text's own angle:
    // with FAngle 30 and a text angle of 10, the clip lies at 30 and the characters at 40.
    Graphics.SetClip(T, CombineModeIntersect);
    const float textAngle = FTextInfo->AktAngle();
    if (textAngle != 0)
        Graphics.RotateTransform(-textAngle);
    for (int i = 0; i < Chars.Count(); ++i)
        Chars.Items(i)->DrawChar(Graphics, T);
    Graphics.Restore(state);
}

void TFeldGrafikText::PaintGrafikText(TMyGraphics& Graphics, const TGPRectF& R)
{
    // Blank text or a null font ends here, so FTextChars can remain null after a paint.
    if (Text.trimmed().isEmpty() || !FGraphicFont)
        return;
    TGPRectF t = R;
    CalcInnerRect(t);
    // The margin comes off after the inner rectangle is found: 100 wide with FAbstand 5 leaves 90.
    if (FAbstand > 0)
        InflateRectF(t, -FAbstand, -FAbstand);
    // An existing layout is used without comparing it with t, so whoever changes something it
    // depends on has to call ResetTextChars.
    if (!FTextChars)
        createChars(t);
    if (FTextChars)
        drawChars(Graphics, *FTextChars, t);
}

void TFeldGrafikText::DrawFocusRect(bool Scaling)
{
    if (!IsSelectedInGroup())
        return;
    TFeldFlaeche::DrawFocusRect(Scaling);
    const TRect win = GetWinRect();
    const TGPPointF centre((win.Left + win.Right) / 2.0f, (win.Top + win.Bottom) / 2.0f);
    // Works on a copy, because FCharBounds must stay centred on the origin for the next call.
    TGPGraphicsPath path(*FCharBounds);
    path.Translate(centre.X, centre.Y);
    // Both turns have the same centre, so the angles simply add up, matching the two rotations in
    // drawChars.
    const float angle = FAngle + FTextInfo->AktAngle();
    if (angle != 0)
        path.RotateAt(-angle, centre);
    DrawFocusPath(path);
}

void TFeldGrafikText::FreeMoveBitmap()
{
    // Asked before the base call, so that the answer still describes the move being ended.
    const bool resized = SizeChanged();
    TFeldFlaeche::FreeMoveBitmap();
    // Only a new size makes the bitmap useless; after a mere move its content still fits.
    if (resized)
        FreeShowBitmap();
}

// ---- text path editing on the page

void TFeldGrafikText::DrawEditTextPath(TMyGraphics& Graphics, float Scale, bool ShowText)
{
    const TGraphicsStateGuard frame(&Graphics, BeginPaint(Graphics));
    // The path is shown and hit in the inner rectangle without the margin the painted text keeps.
    FTextRect = FRelRect;
    // The result stays in FTextRect because the three mouse methods below work against it. The
    // field must therefore be drawn in this mode before they are called, and again after its size
    // changes.
    CalcInnerRect(FTextRect);
    if (ShowText && FGraphicFont && !Text.trimmed().isEmpty())
        if (const auto chars = layoutChars(FTextRect, Text, true))
            drawChars(Graphics, *chars, FTextRect);
    TTextPathEditing::DrawFrame(Graphics, *FTextInfo, FAngle, FTextRect, FTextRect, Scale);
}

int TFeldGrafikText::EditTextPathMouseMove(const TGPPointF& MousePos, bool AddPoint, bool DelPoint)
{
    // FPathEditing remembers the control point found here, and AktCtrlPoint reports it.
    return FPathEditing.MouseMove(*this, *FTextInfo, FTextRect, MousePos, AddPoint, DelPoint);
}

bool TFeldGrafikText::EditTextPathMouseDown(const TGPPointF& MousePos, bool AddPoint, bool DelPoint)
{
    return FPathEditing.MouseDown(*this, *FTextInfo, FTextRect, MousePos, AddPoint, DelPoint);
}

void TFeldGrafikText::EditTextPathPointMove(const TGPPointF& MousePos)
{
    FPathEditing.PointMove(*this, *FTextInfo, FTextRect, MousePos);
}

// ---- record

void TFeldGrafikText::_Write(TWriter& Writer)
{
    if (!WriteRecordHead(Writer))
        return;
    TFeldFlaeche::_Write(Writer);
    Writer.WriteString(Text);
    // A font that was missing keeps its name, so saving does not lose it.
    Writer.WriteString(FGraphicFont ? FGraphicFont->Filename() : FMissingFontName);
    WriteFiniteSingle(Writer, FontSize);
    WriteFiniteSingle(Writer, LineSpace);
    FTextInfo->Write(Writer);
    Writer.WriteBoolean(CharRotate);
    WriteFiniteSingle(Writer, CharMaxRotate);
    // The count precedes its entries so that _Read can check it and size the table before reading
    // them.
    Writer.WriteInteger(int32_t(CharRotates.size()));
    for (float r : CharRotates)
        WriteFiniteSingle(Writer, r);
    Writer.WriteBoolean(CharOffset);
    WriteFiniteSingle(Writer, CharMaxOffsetX);
    WriteFiniteSingle(Writer, CharMaxOffsetY);
    Writer.WriteInteger(int32_t(CharOffsets.size()));
    for (const TGPPointF& p : CharOffsets) {
        WriteFiniteSingle(Writer, p.X);
        WriteFiniteSingle(Writer, p.Y);
    }
}

namespace {

int32_t readCount(TReader& Reader, qint64 EntryBytes)
{
    const int32_t count = Reader.ReadInteger();
    // Refused before the callers cast to size_t, where -1 would become the largest possible size.
    if (count < 0)
        throw EReadError(errmsg::InvalidPropertyValue());
    // The check runs before memory is requested. For 100 offsets of two floats, 22 bytes each, the
    // claim is 2200 bytes.
    Reader.CheckCount(count, EntryBytes);
    return count;
}

} // namespace

void TFeldGrafikText::_Read(TReader& Reader)
{
    TFeldFlaeche::_Read(Reader);
    Text = Reader.ReadString();
    const QString fontName = Reader.ReadString();
    FontSize = ReadFiniteSingle(Reader);
    LineSpace = ReadFiniteSingle(Reader);
    FTextInfo->Read(Reader);
    CharRotate = Reader.ReadBoolean();
    CharMaxRotate = ReadFiniteSingle(Reader);
    // Read into a local table and moved over when complete, so an exception midway leaves
    // CharRotates as it was. The offsets are handled the same way.
    std::vector<float> rotates(size_t(readCount(Reader, FloatBytes)));
    for (float& r : rotates)
        r = ReadFiniteSingle(Reader);
    CharRotates = std::move(rotates);
    CharOffset = Reader.ReadBoolean();
    CharMaxOffsetX = ReadFiniteSingle(Reader);
    CharMaxOffsetY = ReadFiniteSingle(Reader);
    std::vector<TGPPointF> offsets(size_t(readCount(Reader, 2 * FloatBytes)));
    for (TGPPointF& p : offsets) {
        p.X = ReadFiniteSingle(Reader);
        p.Y = ReadFiniteSingle(Reader);
    }
    CharOffsets = std::move(offsets);
    // Has to wait until both tables are read, as it takes the limits and the tables together.
    ClampDancingChars(CharMaxRotate, CharRotates, CharMaxOffsetX, CharMaxOffsetY, CharOffsets);
    FMissingFontName.clear();
    // An empty name leaves the current font alone, which in a newly built field is the pool's
    // first.
    if (!fontName.isEmpty()) {
        TGraphicsFontsPool* pool = GraphicFontsPool();
        FGraphicFont = pool ? pool->FindFont(fontName) : nullptr;
        if (!FGraphicFont) {
            // Noted before the handler is asked and cleared only if it supplies a font. With no
            // handler, or a null answer, the name stays for _Write and the field paints no text.
            FMissingFontName = fontName;
            if (missingHandler())
                if (TGraphicFont* replacement = missingHandler()(fontName, Text)) {
                    FGraphicFont = replacement;
                    FMissingFontName.clear();
                }
        }
    }
    // Comes last, so that no layout made from the earlier text, font or tables outlives the read.
    ResetTextChars();
}
