// Text on concentric circular arcs: line breaking at the radius of each line, drawing and outlines.
#include "drawing/mygraphics.h"

#include <numbers>

// Breaks text into lines and sets them character by character along circular arcs, each line one
// text height further inward. The breaking methods measure the characters with LineCharWidths and
// leave the splitting to the free functions of the same name. DrawCircularText takes the resulting
// lines, turns each character's width into an angle at the current radius and either draws the
// character or adds its outline to a path. The world transform is shared state here: it is saved
// around the whole text and around each character.
void TMyGraphics::BreakTextLine(const TGPFont* Font, const TGPStringFormat*, const QString& Text, int& Pos,
                                float MaxWidth, bool Umbruch, TTextLines& Lines) const
{
    ::BreakTextLine(LineCharWidths(Font, Text), Text, Pos, MaxWidth, Umbruch, Lines);
}

void TMyGraphics::BreakCircularLines(const TGPFont* Font, const TGPStringFormat*, const QString& Text, float Radius,
                                     float SWinkel, float EWinkel, bool, bool Umbruch, TTextLines& Lines) const
{
    const float lineHeight = TextSize(QStringLiteral("Xy"), Font).Height;
    // Each character takes the room it has in the same text written straight; measured alone it would carry the
    // format's padding on both sides.
    ::BreakCircularLines(LineCharWidths(Font, Text), lineHeight, Text, Radius, SWinkel, EWinkel, Umbruch, Lines);
}

TStatus TMyGraphics::DrawCircularText(const TGPFont* Font, const TGPBrush* Brush, const TRect& OutRect,
                                      const QString& Text, float SWinkel, float EWinkel, TStringAlignment Alignment,
                                      bool Umgekehrt, bool Umbruch, TGPGraphicsPath* Path)
{
    const TGPRectF rect(float(OutRect.Left), float(OutRect.Top), float(OutRect.Right - OutRect.Left),
                        float(OutRect.Bottom - OutRect.Top));
    return DrawCircularText(Font, Brush, rect, Text, SWinkel, EWinkel, Alignment, Umgekehrt, Umbruch, Path);
}

TStatus TMyGraphics::DrawCircularText(const TGPFont* Font, const TGPBrush* Brush, const TGPRectF& OutRect,
                                      const QString& Text, float SWinkel, float EWinkel, TStringAlignment Alignment,
                                      bool Umgekehrt, bool Umbruch, TGPGraphicsPath* Path)
{
    // A path alone is enough, since outlines need no brush; the font is needed in both modes for
    // measuring.
    if (!Font || (!Brush && !Path))
        return InvalidParameter;
    const TGPPointF center(OutRect.X + OutRect.Width / 2, OutRect.Y + OutRect.Height / 2);
    float radius = std::min(OutRect.Width, OutRect.Height) / 2;
    // A positive end angle is moved back one full turn, so 90 becomes -270, while 0 and negative
    // values stay.
    const float endAngle = EWinkel > 0 ? EWinkel - 360 : EWinkel;
    // The same sample text and font as in BreakCircularLines, so that breaking and drawing work
    // with one line height.
    const float lineHeight = TextSize(QStringLiteral("Xy"), Font).Height;
    TTextLines lines;
    BreakCircularLines(Font, TGPStringFormat::GenericDefault(), Text, radius, SWinkel, endAngle, Umgekehrt, Umbruch,
                       lines);

    const TGraphicsState outer = Save();
    TranslateTransform(center.X, center.Y);
    TGPStringFormat format(0);
    format.SetAlignment(StringAlignmentCenter);
    // Either way the character fills the band from the radius inward: its top lies on the arc
    // normally, its bottom when reversed. That is why the next line can start at radius minus
    // lineHeight.
    format.SetLineAlignment(Umgekehrt ? StringAlignmentFar : StringAlignmentNear);

    TGPMatrix matrix;
    TGPFontFamily family;
    Font->GetFamily(&family);
    const int style = Font->GetStyle();
    // The outlines take the em size the characters are drawn and measured with, so that they stand
    // on the arc exactly as drawn characters would.
    const float emSize = float(FontEmSize(Font));
    if (Path)
        Path->Reset();

    TStatus status = Ok;
    for (const TTextLine& line : lines) {
        // Arc length of one degree, taken anew for each line because the radius shrinks. At radius
        // 100 it is about 1.745, so a character 10 wide spans about 5.73 degrees and half is about
        // 2.86.
        const double perDegree = radius * 2 * std::numbers::pi / 360.0;
        double angle = CircularLineStartAngle(line.tlLength, radius, SWinkel, endAngle, int(Alignment), Umgekehrt);
        for (int k = 0; k < line.tlText.size(); ++k) {
            const double half =
                k < int(line.tlWidths.size()) && perDegree > 0 ? line.tlWidths[size_t(k)] / perDegree / 2 : 0;
            // Each character starts again from the centred transform; without this pair of Save
            // and Restore the rotations would add up.
            const TGraphicsState state = Save();
            if (!Umgekehrt) {
                // Half the width is stepped before placing and half after, so the character is
                // centred on its own stretch of arc. At angle -90 the rotation is 0 and it stands
                // upright at the top of the circle.
                angle += half;
                RotateTransform(float(angle + 90));
                TranslateTransform(0, -radius);
            } else {
                // Reversed text runs through falling angles and stands upright at the bottom,
                // where angle 90 gives rotation 0.
                angle -= half;
                RotateTransform(float(angle - 90));
                TranslateTransform(0, radius);
            }
            const QString character(line.tlText[k]);
            if (!Path) {
                status = TGPGraphics::DrawString(character, -1, Font, TGPPointF(0, 0), &format, Brush);
            } else {
                // Must be read before Restore(state), while it still holds this character's
                // rotation and shift.
                GetTransform(&matrix);
                TGPGraphicsPath glyph(FillModeAlternate);
                glyph.AddString(character, -1, &family, style, emSize, TGPPointF(0, 0), &format);
                glyph.Transform(&matrix);
                Path->AddPath(&glyph, false);
            }
            Restore(state);
            angle += Umgekehrt ? -half : half;
        }
        radius -= lineHeight;
    }
    if (Path) {
        // The outlines keep the caller's world transform except its translation: around the origin.
        GetTransform(&matrix);
        // The offset includes the shift to the centre made above, so this has to happen before
        // Restore(outer). With no transform from the caller and a centre of (50, 40), the outlines
        // move by (-50, -40).
        const float dx = matrix.OffsetX(), dy = matrix.OffsetY();
        matrix.Reset();
        matrix.Translate(-dx, -dy);
        Path->Transform(&matrix);
    }
    Restore(outer);
    return status;
}
