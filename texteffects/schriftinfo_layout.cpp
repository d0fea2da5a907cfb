// Character layout of effect text: straight, turned, vertical, circle, path and form-filling text as glyph paths.
#include "texteffects/schriftinfo.h"

#include "drawing/fontinfopersistent.h"
#include "drawing/gphelpers.h"
#include "drawing/mygraphics.h"
#include "text/glyphs/blocktext.h"
#include "text/glyphs/charpaths.h"
#include "text/glyphs/envelopetext.h"

#include <cmath>
#include <numbers>

namespace {

TGPRectF pathBounds(const TGPGraphicsPath* path)
{
    TGPRectF r;
    path->GetBounds(r);
    return r;
}

// Turns a path by a counter-clockwise angle about Center (GDI+ turns clockwise on the y-down page).
void turnPath(TGPGraphicsPath* path, float angle, const TGPPointF& center)
{
    if (angle != 0)
        path->RotateAt(-angle, center);
}

std::unique_ptr<TGPFontFamily> familyOf(const TFontInfo* fontInfo, bool fallBack)
{
    auto family = std::make_unique<TGPFontFamily>(fontInfo->Name());
    if (fallBack && (family->GetLastStatus() != Ok || !family->IsAvailable()))
        family = std::make_unique<TGPFontFamily>(QStringLiteral("Arial"));
    return family;
}

} // namespace

std::unique_ptr<TGPTextCharPaths> TSchriftInfo::CreateTextChars(TMyGraphics* Graphics, const QString& Text,
                                                                const TGPRectF& TxtRect, const TFontInfo* FontInfo,
                                                                const TTextInfo* TextInfo, float FldAngle,
                                                                TGPGraphicsPath* TextPath, const TGPPointF& FldCenter,
                                                                const TGPPointF& RotCenter, TGPRectF& TextBounds) const
{
    std::unique_ptr<TGPTextCharPaths> chars;
    const TTextRichtung direction = TextInfo->TextRichtung();
    if (direction == trKreisfoermig) {
        chars = circleLayout(Graphics, Text, TxtRect, FontInfo, TextInfo, FldAngle, TextPath, TextBounds);
    } else if (TextInfo->OnlyOneLine(Text) && direction == trSenkrecht) {
        chars = rectangleLayout(Graphics, MakeVerticalText(Text), TxtRect, FontInfo, TextInfo, TextInfo->AktAngle(),
                                FldAngle, TextPath, FldCenter, RotCenter, TextBounds);
    } else if (TextInfo->OnlyOneLine(Text) && direction == trGeschwungen) {
        chars = pathLayout(Graphics, Text, TxtRect, FontInfo, TextInfo, FldAngle, TextPath, TextBounds);
    } else {
        chars = rectangleLayout(Graphics, Text, TxtRect, FontInfo, TextInfo, TextInfo->AktAngle(), FldAngle, TextPath,
                                FldCenter, RotCenter, TextBounds);
    }
    // Merging overlapping glyph contours; the per-character colours need the characters' own subpaths.
    if (FTextFuellung != tfMehrfarbig && FTextOutline != toMultiColor) {
        TextPath->SetFillMode(FillModeWinding);
        TextPath->Outline(nullptr, 0.1f);
    }
    return chars;
}

std::unique_ptr<TGPTextCharPaths> TSchriftInfo::CreateTextChars(TMyGraphics* Graphics, const QString& Text,
                                                                const TGPRectF& TxtRect, const TFontInfo* FontInfo,
                                                                const TTextInfo* TextInfo, float FldAngle,
                                                                float TxtRotate, TGPGraphicsPath* TextPath,
                                                                const TGPPointF& FldCenter, const TGPPointF& RotCenter,
                                                                TGPRectF& TextBounds) const
{
    const bool vertical = TextInfo->TextRichtung() == trSenkrecht && TextInfo->OnlyOneLine(Text);
    return rectangleLayout(Graphics, vertical ? MakeVerticalText(Text) : Text, TxtRect, FontInfo, TextInfo, TxtRotate,
                           FldAngle, TextPath, FldCenter, RotCenter, TextBounds);
}

std::unique_ptr<TGPTextCharPaths>
TSchriftInfo::CreateTextChars(TMyGraphics*, const QString& Text, const TGPRectF& OutRect,
                              const TGPGraphicsPath* FormPath, const TFontInfo* FontInfo, const TTextInfo* TextInfo,
                              float FldAngle, TGPGraphicsPath* TextPath, TGPRectF& TextBounds) const
{
    TextPath->Reset();
    TGPEnvelopeText envelope(FormPath, 2.5f);
    envelope.SetFont(FontInfo->GetLogFont(), true);
    float lineHeight = TextInfo->Zeilenhoehe();
    envelope.GetEnvelopeText(TextPath, Text, TextInfo->Justification() == btjustHard, TextInfo->VarCharWidth(),
                             TextInfo->TextFill(), TextInfo->UseLFExChars(), lineHeight);
    TGPGraphicsPath rotPath(*TextPath);
    auto chars = std::make_unique<TGPTextCharPaths>(TextPath, FCharRotate, FCharOffset, FCharRotates, FCharOffsets,
                                                    &rotPath, OutRect, lineHeight);
    const TGPPointF center = RectFCenter(OutRect);
    TextPath->Reset();
    if (FTextFuellung == tfFuellung && (FTextRotFuellung == trfFeld || FTextRotFuellung == trfText) && FldAngle != 0) {
        // A text-turned fill keeps the rectangle the caller passed.
        if (FTextRotFuellung == trfFeld)
            TextBounds = pathBounds(&rotPath);
        turnPath(&rotPath, FldAngle, center);
        TextPath->AddPath(&rotPath, false);
    } else {
        turnPath(&rotPath, FldAngle, center);
        TextPath->AddPath(&rotPath, false);
        TextBounds = pathBounds(TextPath);
    }
    return chars;
}

std::unique_ptr<TGPTextCharPaths> TSchriftInfo::rectangleLayout(TMyGraphics* graphics, const QString& text,
                                                                const TGPRectF& txtRect, const TFontInfo* fontInfo,
                                                                const TTextInfo* textInfo, float angle, float fldAngle,
                                                                TGPGraphicsPath* textPath, const TGPPointF& fldCenter,
                                                                const TGPPointF& rotCenter, TGPRectF& textBounds) const
{
    TGPRectF layoutRect = angle == 0 ? txtRect : RotatedRectFBounds(txtRect, angle * std::numbers::pi / 180);
    textPath->Reset();
    float lineHeight = 0;
    if (textInfo->NeueAusricht()) {
        InflateRectF(layoutRect, -0.1f, -0.1f);
        TGPBlockText block;
        block.SetFont(fontInfo->GetLogFont(), true);
        lineHeight = textInfo->Zeilenhoehe();
        block.GetBlockText(textPath, text, layoutRect, textInfo->Justification(), textInfo->AlignmentV(),
                           textInfo->AddDescent(), textInfo->VarCharWidth(), textInfo->TextFill(),
                           textInfo->UseLFExChars(), textBounds, lineHeight);
    } else {
        const float grow = fontInfo->SizeMM() * graphics->Faktor() / 6;
        InflateRectF(layoutRect, grow, grow);
        const std::unique_ptr<TGPFontFamily> family = familyOf(fontInfo, true);
        QString plain = text;
        plain.remove(QChar(SoftHyphenMark));
        textPath->AddString(plain, -1, family.get(), fontInfo->GPStyle(), fontInfo->SizeMM(), layoutRect,
                            textInfo->StringFormat());
        const TGPFontPtr font = graphics->CreateFont(family.get(), fontInfo->SizeMM(), fontInfo->GPStyle());
        lineHeight = font->GetHeight(graphics);
    }
    TGPGraphicsPath rotPath(*textPath);
    auto chars = std::make_unique<TGPTextCharPaths>(textPath, FCharRotate, FCharOffset, FCharRotates, FCharOffsets,
                                                    &rotPath, txtRect, lineHeight);
    textPath->Reset();
    if (FTextRotFuellung == trfText)
        textBounds = pathBounds(&rotPath);
    turnPath(&rotPath, angle, rotCenter);
    if (FTextRotFuellung == trfFeld)
        textBounds = pathBounds(&rotPath);
    turnPath(&rotPath, fldAngle, fldCenter);
    textPath->AddPath(&rotPath, false);
    if (FTextRotFuellung == trfKeine || FTextRotFuellung == trfZeichen)
        textBounds = pathBounds(&rotPath);
    return chars;
}

std::unique_ptr<TGPTextCharPaths> TSchriftInfo::pathLayout(TMyGraphics* graphics, const QString& text,
                                                           const TGPRectF& txtRect, const TFontInfo* fontInfo,
                                                           const TTextInfo* textInfo, float fldAngle,
                                                           TGPGraphicsPath* textPath, TGPRectF& textBounds) const
{
    const std::unique_ptr<TGPFontFamily> family = familyOf(fontInfo, false);
    QString line = text;
    line.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    const TGPSizeF size = graphics->TextSize(line, family.get(), fontInfo->SizeMM(), fontInfo->GPStyle());
    const std::unique_ptr<TGPGraphicsPath> path = textInfo->CreatePath(txtRect, 0.6f * size.Height);
    textPath->Reset();
    if (!path) {
        // A stored path kind without its points: nothing to lay the text on.
        textBounds = TGPRectF();
        return std::make_unique<TGPTextCharPaths>();
    }
    auto chars =
        std::make_unique<TGPTextCharPaths>(graphics, path.get(), line, family.get(), fontInfo->SizeMM(),
                                           fontInfo->GPStyle(), textInfo->RotateChars(), textInfo->AktHorzAlignment());
    if (FCharRotate || FCharOffset)
        chars->TwistChars(FCharRotate, FCharOffset, FCharRotates, FCharOffsets);
    chars->GetTextPath(textPath);
    textBounds = pathBounds(textPath);
    turnPath(textPath, fldAngle, RectFCenter(txtRect));
    return chars;
}

std::unique_ptr<TGPTextCharPaths> TSchriftInfo::circleLayout(TMyGraphics* graphics, const QString& text,
                                                             const TGPRectF& txtRect, const TFontInfo* fontInfo,
                                                             const TTextInfo* textInfo, float fldAngle,
                                                             TGPGraphicsPath* textPath, TGPRectF& textBounds) const
{
    float startAngle = 0, endAngle = 0;
    bool reversed = false;
    switch (textInfo->KreisTextArt()) {
    case ktaHalbOben:
        startAngle = 181;
        endAngle = 359;
        break;
    case ktaHalbUnten:
        startAngle = 179;
        endAngle = 359;
        reversed = true;
        break;
    default:
        startAngle = textInfo->VonWinkel();
        endAngle = textInfo->BisWinkel();
        reversed = textInfo->Umgekehrt();
        break;
    }
    if (endAngle > 0)
        endAngle -= 360;
    const TGPPointF center = RectFCenter(txtRect);
    float radius = std::min(txtRect.Width, txtRect.Height) / 2;

    const std::unique_ptr<TGPFont> font = fontInfo->CreateFont(graphics);
    const float lineHeight = graphics->TextSize(QStringLiteral("Xy"), font.get()).Height;
    TTextLines lines;
    graphics->BreakCircularLines(font.get(), TGPStringFormat::GenericDefault(), text, radius, startAngle, endAngle,
                                 reversed, textInfo->WordBreak(), lines);

    TGPStringFormat centred;
    centred.SetAlignment(StringAlignmentCenter);
    centred.SetLineAlignment(StringAlignmentCenter);
    const std::unique_ptr<TGPFontFamily> family = familyOf(fontInfo, false);
    const int style = fontInfo->GPStyle();
    const float emSize = fontInfo->SizeMM();
    TGPGraphicsPath probe;
    probe.AddString(QStringLiteral("|Äy"), -1, family.get(), style, emSize, center, &centred);
    const TGPRectF lineRect = pathBounds(&probe);

    auto chars = std::make_unique<TGPTextCharPaths>();
    const TAlignment alignment = textInfo->AktHorzAlignment();
    const double degree = std::numbers::pi / 180;
    for (const TTextLine& line : lines) {
        if (radius <= 0)
            break; // the arcs have shrunk to nothing
        const float u = radius * 2 * float(std::numbers::pi) / 360;
        const float total = line.tlLength;
        const float middle = radius - lineHeight / 2;
        float a = startAngle;
        if (!reversed) {
            if (alignment == taRightJustify)
                a = endAngle - total / u;
            else if (alignment == taCenter)
                a = (endAngle + startAngle) / 2 - total / (2 * u) + 180;
        } else {
            if (alignment == taRightJustify)
                a = endAngle + total / u;
            else if (alignment == taCenter)
                a = (endAngle + startAngle) / 2 + total / (2 * u);
        }
        const float sign = reversed ? -1.0f : 1.0f;
        for (int i = 0; i < line.tlText.size(); ++i) {
            const float w = size_t(i) < line.tlWidths.size() ? line.tlWidths[size_t(i)] : 0.0f;
            const QChar c = line.tlText[i];
            if (c == u' ') {
                a += sign * w / u;
                continue;
            }
            a += sign * w / (2 * u);
            TGPGraphicsPath glyph;
            glyph.AddString(QString(c), 1, family.get(), style, emSize, TGPPointF(0, 0), &centred);
            const double g = (a - 90) * degree;
            const TGPPointF pos(center.X - middle * float(std::sin(g)), center.Y + middle * float(std::cos(g)));
            chars->AddCharPath(&glyph, pos, reversed ? 90 - a : 270 - a, lineRect);
            a += sign * w / (2 * u);
        }
        radius -= lineHeight;
    }
    chars->GetTextPath(textPath);
    textBounds = pathBounds(textPath);
    turnPath(textPath, fldAngle, center);
    return chars;
}
