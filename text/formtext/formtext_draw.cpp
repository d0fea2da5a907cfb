// Drawing of a laid-out formatted text: backgrounds, glyph outlines, underlines and the editor's marks.
#include "text/formtext/formtext.h"

#include "drawing/fontinfo.h"
#include "drawing/gphelpers.h"
#include "drawing/mygraphics.h"
#include "text/formtext/formtexteditrange.h"
#include "text/formtext/formtextfonts.h"

#include <cstdlib>

namespace {

// Colours closer in brightness than this are hard to tell apart: the editor outlines such characters.
constexpr int OutlineLuminanceGap = 48;
// White-ish text on no background gets an outline in the editor.
constexpr int OutlineBrightText = 176;
constexpr TColor OutlineColor = 0xC0C0C0;

// The marks the editor shows after blanks, manual line breaks and paragraph ends, with their formats
// (the mark's bottom on the baseline). Small marks of our own in installed faces.
struct TEditMarks {
    TEditMarks()
        : Blank(QStringLiteral("Arial"), 8), Return(QStringLiteral("DejaVu Sans"), 8),
          ParaEnd(QStringLiteral("Arial"), 10), Centered(*TGPStringFormat::GenericTypographic()),
          Near(*TGPStringFormat::GenericTypographic()), Brush(0xFF000000)
    {
        Centered.SetAlignment(StringAlignmentCenter);
        Centered.SetLineAlignment(StringAlignmentFar);
        Near.SetAlignment(StringAlignmentNear);
        Near.SetLineAlignment(StringAlignmentFar);
    }
    TGPFont Blank;
    TGPFont Return;
    TGPFont ParaEnd;
    TGPStringFormat Centered;
    TGPStringFormat Near;
    // Our own black: the drawing layer recolours its shared black brush for its text calls.
    TGPSolidBrush Brush;
};

TEditMarks& editMarks()
{
    thread_local TEditMarks marks;
    return marks;
}

const QString BlankMark = QString(QChar(0x25AA));   // small black square
const QString ReturnMark = QString(QChar(0x21B5));  // downwards arrow with corner leftwards
const QString ParaEndMark = QString(QChar(0x00B6)); // pilcrow

// One underline in the making: consecutive underlined runs of one kind, colour and word flag on a line.
struct TUnderlineRun {
    TMyFormTextUnderline Kind = mftuNone;
    float PenWidth = 0;
    float Y = 0;
    float X1 = 0;
    float X2 = 0;
    TARGB Color = 0;
    bool Word = false;

    bool IsOpen() const { return Kind != mftuNone; }
    void Draw(TMyGraphics* graphics) const { DrawUnderline(graphics, Kind, PenWidth, Y, X1, X2, Color); }
    void Close() { Kind = mftuNone; }
};

bool hardToSee(TARGB textColor, TARGB backColor)
{
    return std::abs(ColorLuminance(textColor) - ColorLuminance(backColor)) < OutlineLuminanceGap;
}

} // namespace

void DrawUnderline(TMyGraphics* graphics, TMyFormTextUnderline kind, float penWidth, float y, float x1, float x2,
                   TARGB color)
{
    if (kind == mftuDouble) {
        // Two strokes of a third of the pen each, a third apart: together as thick as a bold line.
        TGPPen pen(color, 2 * penWidth);
        const float compound[] = {0.0f, 0.33f, 0.67f, 1.0f};
        pen.SetCompoundArray(compound, 4);
        graphics->DrawLine(&pen, x1, y + penWidth, x2, y + penWidth);
        return;
    }
    float width = penWidth;
    TDashStyle dash = DashStyleSolid;
    switch (kind) {
    case mftuSingle: break;
    case mftuBoldLine: width = 2 * penWidth; break;
    case mftuDotted: dash = DashStyleDot; break;
    case mftuBoldDotted:
        width = 2 * penWidth;
        dash = DashStyleDot;
        break;
    case mftuDashed: dash = DashStyleDash; break;
    case mftuBoldDashed:
        width = 2 * penWidth;
        dash = DashStyleDash;
        break;
    default: return;
    }
    // The top edge of every underline lies at Y.
    SetSharedPen(color, width, dash);
    graphics->DrawLine(SharedPen(), x1, y + width / 2, x2, y + width / 2);
}

void TMyFormTextSubPart::DrawText(TMyGraphics* graphics, const TGPBrush* brush, bool editMode, bool outline) const
{
    const TGPGraphicsPath path = Outline();
    graphics->FillPath(brush, &path, FOutPos);
    if (outline) {
        SetSharedPenColor(OutlineColor, 0.1f, DashStyleSolid);
        graphics->DrawPath(SharedPen(), &path, FOutPos);
    }
    if (!editMode)
        return;
    TEditMarks& marks = editMarks();
    const float right = FTextRect.Right();
    switch (FTerminator) {
    case mfttSpace:
    case mfttLinefeed:
        graphics->DrawString(BlankMark, -1, &marks.Blank, TGPPointF(right + FSpaceWidth / 2, FOutPos.Y),
                             &marks.Centered, &marks.Brush);
        break;
    case mfttReturn:
        graphics->DrawString(ReturnMark, -1, &marks.Return, TGPPointF(right, FOutPos.Y), &marks.Near, &marks.Brush);
        break;
    case mfttParaEnd:
        graphics->DrawString(ParaEndMark, -1, &marks.ParaEnd, TGPPointF(right, FOutPos.Y), &marks.Near, &marks.Brush);
        break;
    default: break;
    }
}

void TMyFormTextPart::DrawWordUnderline(TMyGraphics* graphics, const TGPPointF& outPos, float width) const
{
    DrawUnderline(graphics, FUnderline, FFont->UnderlineWidth(), outPos.Y + FFont->UnderlinePos(), outPos.X,
                  outPos.X + width, AktUnderlineColor());
}

void TMyFormTextParagraph::DrawText(TMyGraphics* graphics, bool editMode) const
{
    TGPSolidBrush brush(FBackColor);
    if (FBackColor != 0)
        graphics->FillRectangle(&brush, FParaRect);
    // Runs the device does not show are not drawn: a long text costs what it shows. Glyphs may reach a line's
    // height beyond their run's rectangle.
    TGPRectF visible;
    const bool bounded = graphics->GetVisibleClipBounds(visible) == Ok;
    const auto shown = [&](const TGPRectF& Rect) {
        return !bounded || InflatedRectF(Rect, Rect.Height, Rect.Height).toQRectF().intersects(visible.toQRectF());
    };
    TUnderlineRun run;
    for (int p = 0; p < PartsCount(); ++p) {
        const TMyFormTextPart* part = GetPart(p);
        const TMyFormTextFont* font = part->Font();
        if (!font || part->SubPartsCount() == 0)
            continue; // not laid out, or on lines the layout did not keep
        const TARGB textColor = part->AktFontColor();
        const TARGB underColor = part->AktUnderlineColor();
        bool outline = false;
        if (part->BackColor() != 0) {
            brush.SetColor(part->BackColor());
            const TGPRegion region = part->Region();
            graphics->FillRegion(&brush, &region);
            outline = editMode && hardToSee(textColor, part->BackColor());
        } else if (FBackColor != 0) {
            outline = editMode && hardToSee(textColor, FBackColor);
        } else {
            outline = editMode && ColorLuminance(textColor) > OutlineBrightText;
        }
        brush.SetColor(textColor);

        for (int s = 0; s < part->SubPartsCount(); ++s) {
            const TMyFormTextSubPart* subPart = part->GetSubPart(s);
            const TGPRectF rect = subPart->TextRect();
            if (run.IsOpen()
                && (part->Underline() != run.Kind || underColor != run.Color || part->UnderWord() != run.Word)) {
                // An underlined part takes the line over the gap up to its run.
                if (part->Underline() != mftuNone)
                    run.X2 = rect.X;
                run.Draw(graphics);
                if (part->UnderWord() == run.Word && part->Underline() == run.Kind) {
                    run.X1 = run.X2; // only the colour changes: the line goes on without a gap
                    run.Color = underColor;
                } else {
                    run.Close();
                }
            }
            if (shown(rect))
                subPart->DrawText(graphics, &brush, editMode, outline);
            if (part->Underline() == mftuNone)
                continue;
            if (part->UnderWord()) {
                part->DrawWordUnderline(graphics, subPart->OutPos(), subPart->Width());
                continue;
            }
            const float y = subPart->OutPos().Y + font->UnderlinePos();
            if (!run.IsOpen()) {
                run = TUnderlineRun{
                    part->Underline(), font->UnderlineWidth(), y, rect.X, rect.X + subPart->Width(), underColor, false};
            } else {
                run.PenWidth = std::max(run.PenWidth, font->UnderlineWidth());
                run.Y = std::max(run.Y, y);
                run.X2 = rect.X + subPart->Width();
            }
            if (subPart->IsLineEnd()) {
                run.X2 = rect.X + subPart->SubPartWidth();
                run.Draw(graphics);
                run.Close();
            }
        }
    }
    if (run.IsOpen())
        run.Draw(graphics);
}

void TMyFormText::DrawParagraphs(TMyGraphics* graphics, bool editMode) const
{
    for (int i = 0; i < ParaCount(); ++i)
        GetPara(i)->DrawText(graphics, editMode);
}

void TMyFormText::DrawText(TMyGraphics* graphics, const TGPRectF& outRect, TStringAlignment vertAlignment,
                           bool showVarValues)
{
    if (IsEmpty()) {
        if (!FDefaultFont)
            return;
        const std::unique_ptr<TGPFont> font = FDefaultFont->FontInfo()->CreateFont(graphics);
        if (font)
            graphics->DrawStringCentered(QStringLiteral("<<?VarText?>>"), font.get(), FDefaultColor, outRect, 0);
        return;
    }
    // The text block is aligned without the outer margins: the first paragraph's top margin is not
    // part of TextHeight, so it must not push the block down in centred or far alignment either.
    const float firstMargin = ParaCount() > 0 ? GetPara(0)->MarginTop() : 0;
    // The layout keeps the lines the device shows and no other. The text is drawn from Y below: for a text centred
    // or at the bottom, that depends on where the text ends (its TextHeight and the first margin).
    TGPRectF visible;
    const bool bounded = graphics->GetVisibleClipBounds(visible) == Ok;
    const float share = vertAlignment == StringAlignmentCenter ? 0.5f : vertAlignment == StringAlignmentFar ? 1 : 0;
    const float offset = outRect.Y + share * (outRect.Height + firstMargin) - firstMargin * (share > 0 ? 1 : 0);
    TFormTextKeeping keeping(visible.Y, visible.Bottom(), offset, share);
    TGPRectF txtRect = outRect;
    layOut(txtRect, false, showVarValues, bounded ? &keeping : nullptr);
    float y = outRect.Y;
    if (vertAlignment == StringAlignmentCenter)
        y = outRect.Y + (outRect.Height - TextHeight()) / 2 - firstMargin;
    else if (vertAlignment == StringAlignmentFar)
        y = outRect.Y + outRect.Height - TextHeight() - firstMargin;
    const TGraphicsState state = graphics->Save();
    graphics->TranslateTransform(outRect.X, y);
    DrawParagraphs(graphics, false);
    graphics->Restore(state);
}

void TMyFormText::DrawEditText(TMyGraphics* graphics)
{
    // The right margin of the editing width.
    SetSharedPenColor(OutlineColor, 1, DashStyleSolid);
    graphics->DrawLine(SharedPen(), FOutRect.Right(), FOutRect.Y, FOutRect.Right(), FOutRect.Bottom());
    DrawParagraphs(graphics, true);
    FSelRange->DrawRange(graphics);
}
