// Straight graphic text: scaling glyphs, laying out and drawing lines, the glyph grid and list items.
#include "text/graphicfonts/graphictext.h"

#include "drawing/gphelpers.h"
#include "platform/gdiplus/gpbitmap.h"
#include "platform/gdiplus/gpgraphics.h"
#include "platform/gdiplus/gpmatrix.h"
#include "platform/gdiplus/gppath.h"

#include <QApplication>
#include <QFont>
#include <QPainter>
#include <QPalette>
#include <QRegularExpression>

namespace {

// Lines split at CR LF, CR or LF; a break at the very end opens no empty line.
QStringList splitLines(const QString& text)
{
    // CR LF stands first in the alternation so that a Windows break counts once. With CR first,
    // "a", CR, LF, "b" would split into three lines, the middle one empty.
    static const QRegularExpression breaks(QStringLiteral("\r\n|\r|\n"));
    QStringList lines = text.split(breaks);
    // The size test keeps the one empty line of an empty text, so callers get at least one line. A
    // single break is dropped, not all of them: "a" followed by two breaks gives "a" and one empty
    // line.
    if (lines.size() > 1 && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// Serves both axes: 1 centres, 2 sets to the right or bottom, every other value starts at 0. The
// result is negative when the content is larger than the space: 120 centred in 100 starts at -10,
// so it hangs over both sides alike.
float alignedStart(int alignment, float available, float used)
{
    if (alignment == 1)
        return (available - used) / 2;
    if (alignment == 2)
        return available - used;
    return 0;
}

} // namespace

// ---- TGraphicTextChar ----

TGraphicTextChar::TGraphicTextChar(TGFCharInfo* charInfo, float centerX, float centerY)
    : FCharInfo(charInfo), FCenterX(centerX), FCenterY(centerY),
      FOutRect(-charInfo->FOutWidth / 2, -charInfo->FOutHeight / 2, charInfo->FOutWidth, charInfo->FOutHeight)
{
}

void TGraphicTextChar::AddChar(TGPGraphicsPath& path, const TGPRectF& outRect) const
{
    const float x = outRect.X + FCenterX;
    const float y = outRect.Y + FCenterY;
    if (FRotate == 0) {
        path.AddRectangle(TGPRectF(x - FOutRect.Width / 2, y - FOutRect.Height / 2, FOutRect.Width, FOutRect.Height));
        return;
    }
    // FOutRect is centred on 0,0, so the appended rotation turns the picture about its own middle
    // and the translation then carries it to its place. In the opposite order the glyph would
    // swing around the origin of the path.
    TGPGraphicsPath turned;
    turned.AddRectangle(FOutRect);
    TGPMatrix matrix;
    matrix.Rotate(-FRotate, MatrixOrderAppend);
    matrix.Translate(x, y, MatrixOrderAppend);
    turned.Transform(&matrix);
    path.AddPath(&turned, false);
}

void TGraphicTextChar::DrawChar(TGPGraphics& graphics, const TGPRectF& outRect) const
{
    if (!(FCharInfo->GetImgWidth() > 0 && FCharInfo->GetImgHeight() > 0))
        return;
    const TGraphicsState state = graphics.Save();
    // The origin goes to the glyph's centre, because FOutRect has its middle at 0,0. The
    // surrounding Save and Restore keep this shift and turn from reaching the next character.
    graphics.TranslateTransform(outRect.X + FCenterX, outRect.Y + FCenterY);
    if (FRotate != 0)
        graphics.RotateTransform(-FRotate);
    FCharInfo->Draw(graphics, FOutRect);
    graphics.Restore(state);
}

// The angle is replaced here, while AddRotate adds to it. Extra turns must therefore be added
// after a character has been set on a path, or they are lost.
void TGraphicTextChar::MoveAndRotate(const TGPRectF& outRect, const TGPPointF& charPos, float angle)
{
    FCenterX = charPos.X - outRect.X;
    FCenterY = charPos.Y - outRect.Y;
    FRotate = angle;
}

void TGraphicTextChar::Offset(const TGPPointF& delta)
{
    FCenterX += delta.X;
    FCenterY += delta.Y;
}

void AddCharOffsets(TGraphicTextChars& chars, const std::vector<TGPPointF>& offsets)
{
    if (offsets.empty())
        return;
    // The index counts placed glyphs. Spaces have no entry in the list and use up no offset. With
    // three offsets, the character at index 4 takes offsets[1].
    for (int i = 0; i < chars.Count(); ++i)
        chars[i]->Offset(offsets[size_t(i) % offsets.size()]);
}

void AddCharRotates(TGraphicTextChars& chars, const std::vector<float>& rotates)
{
    if (rotates.empty())
        return;
    for (int i = 0; i < chars.Count(); ++i)
        chars[i]->AddRotate(rotates[size_t(i) % rotates.size()]);
}

// ---- layout in TGraphicFont ----

void TGraphicFont::ScaleChar(TGFCharInfo& charInfo, float size)
{
    // The given size is the height of the picture without its base line share. With size 30 and
    // FBaseLine 25 the whole picture becomes 30 / 75 * 100 = 40 high, and the width follows the
    // picture's proportions. A base line of 100 or a picture height of 0 would divide by zero, so
    // LayoutLine filters with Usable first.
    const float h = charInfo.GetImgHeight();
    const float w = charInfo.GetImgWidth();
    charInfo.FCharHeight = size;
    charInfo.FOutHeight = size / (100 - charInfo.FBaseLine) * 100;
    charInfo.FOutWidth = charInfo.FOutHeight * w / h;
    // Both offsets are percentages of the output width, cut from the left and the right. A width
    // of 40 with offsets 10 and 20 gives FCharLeft 4, FCharRight 32 and FCharWidth 28.
    charInfo.FCharLeft = charInfo.FOutWidth * charInfo.FLOffset / 100;
    charInfo.FCharRight = charInfo.FOutWidth - charInfo.FOutWidth * charInfo.FROffset / 100;
    charInfo.FCharWidth = charInfo.FCharRight - charInfo.FCharLeft;
    // Space width and character spacing are taken from a glyph's scale, with k as output units per
    // picture unit. LayoutLine sets FSpaceWidth to 0 to ask for new values; once it is no longer
    // 0, the later glyphs of the line leave both alone.
    if (FSpaceWidth == 0) {
        const float k = charInfo.FOutHeight / h;
        FSpaceWidth = FAvgWidth * FSpaceSize / 100 * k;
        FSpacing = FAvgWidth * FCharSpace / 100 * k;
    }
}

TGraphicFont::TLineLayout TGraphicFont::LayoutLine(const QString& line, float width, float size, int hAlignment)
{
    TLineLayout layout;
    // These two members are valid for one line only. They have to be cleared before the glyphs are
    // scaled, or ScaleChar would keep the values of an earlier line or size. A line without any
    // usable glyph leaves them at 0 and so takes no width.
    FSpaceWidth = 0;
    FSpacing = 0;
    layout.glyphs.reserve(size_t(line.size()));
    for (QChar ch : line) {
        TGFCharInfo* glyph = CharInfo(GetIdxOfChar(ch));
        // Undecodable pictures and base lines at the top or above count as characters without glyph.
        if (glyph && !glyph->Usable())
            glyph = nullptr;
        if (glyph)
            ScaleChar(*glyph, size);
        layout.glyphs.push_back(glyph);
    }
    const size_t n = layout.glyphs.size();
    // Measuring needs a second pass, since a leading space gets its width only from a glyph
    // further on.
    float used = 0;
    for (size_t i = 0; i < n; ++i) {
        // The first glyph counts with its left margin and the last with its right margin, the
        // others with FCharWidth alone. With output width 40, left 4 and right 32 these are 32, 36
        // and 28. A glyph that stands alone is treated as the first.
        const TGFCharInfo* g = layout.glyphs[i];
        if (!g)
            used += FSpaceWidth;
        else if (i == 0)
            used += g->FCharRight;
        else if (i == n - 1)
            used += g->FOutWidth - g->FCharLeft;
        else
            used += g->FCharWidth;
        // Spacing lies between characters, so n of them have n - 1 gaps. The drawing loops also
        // add it after the last one, where the pen is no longer used.
        if (i + 1 < n)
            used += FSpacing;
    }
    layout.start = alignedStart(hAlignment, width, used);
    if (n > 0 && layout.glyphs.front())
        layout.start += layout.glyphs.front()->FCharLeft;
    return layout;
}

void TGraphicFont::CreateLineChars(TGraphicTextChars& chars, const TGPRectF& textRect, float lineTop,
                                   const QString& line, float size, int hAlignment)
{
    if (line.isEmpty())
        return;
    const TLineLayout layout = LayoutLine(line, textRect.Width, size, hAlignment);
    float pen = layout.start;
    // The pen is the left edge of a picture, and the character stores the centre. The pen moves on
    // by FCharWidth, not FOutWidth, so the margins of neighbouring pictures may overlap. The
    // centre and a copy of the output size are taken now, as the next ScaleChar of the same glyph
    // overwrites its sizes.
    for (TGFCharInfo* glyph : layout.glyphs) {
        if (glyph) {
            chars.Add(new TGraphicTextChar(glyph, pen + glyph->FOutWidth / 2, lineTop + glyph->FOutHeight / 2));
            pen += glyph->FCharWidth;
        } else {
            pen += FSpaceWidth;
        }
        pen += FSpacing;
    }
}

std::unique_ptr<TGraphicTextChars> TGraphicFont::CreateTextChars(const TGPRectF& textRect, const QString& text,
                                                                 float size, int hAlignment, int vAlignment,
                                                                 float lineSpace)
{
    auto chars = std::make_unique<TGraphicTextChars>(true, false);
    const QStringList lines = splitLines(text);
    const auto n = float(lines.size());
    // The line space is a percentage of the size. Size 20 with 50 percent gives a gap of 10 and a
    // step of 30, and three lines are 20 * 3 + 10 * 2 = 80 high.
    const float gap = size * lineSpace / 100;
    const float step = size + gap;
    const float total = size * n + gap * (n - 1);
    const float top = alignedStart(vAlignment, textRect.Height, total);
    // Positions are relative to the text rectangle, whose X and Y are added when AddChar or
    // DrawChar runs.
    for (int i = 0; i < lines.size(); ++i)
        CreateLineChars(*chars, textRect, top + float(i) * step, lines[i], size, hAlignment);
    return chars;
}

void TGraphicFont::DrawText(TGPGraphics& graphics, const TGPRectF& textRect, const QString& text, float size,
                            int hAlignment, int vAlignment, float lineSpace)
{
    const QStringList lines = splitLines(text);
    const float step = size + size * lineSpace / 100;
    // Here the gap after the last line counts as well.
    const float total = step * float(lines.size());
    const float top = textRect.Y + alignedStart(vAlignment, textRect.Height, total);
    const TGraphicsState state = graphics.Save();
    graphics.SetClip(textRect);
    for (int i = 0; i < lines.size(); ++i) {
        // An empty line draws nothing but keeps its place, because each line's top is computed
        // from its index.
        if (lines[i].isEmpty())
            continue;
        const float lineTop = top + float(i) * step;
        // Each line is drawn before the next is laid out: the glyph sizes, FSpaceWidth and
        // FSpacing are shared and change with every LayoutLine.
        const TLineLayout layout = LayoutLine(lines[i], textRect.Width, size, hAlignment);
        float pen = textRect.X + layout.start;
        for (TGFCharInfo* glyph : layout.glyphs) {
            if (glyph) {
                glyph->Draw(graphics, TGPRectF(pen, lineTop, glyph->FOutWidth, glyph->FOutHeight));
                pen += glyph->FCharWidth;
            } else {
                pen += FSpaceWidth;
            }
            pen += FSpacing;
        }
    }
    graphics.Restore(state);
}

void TGraphicFont::DrawChars(TGPGraphics& graphics, const TRect& outRect)
{
    // The pitch leaves 4 units between cells. With Right at 100 the cells start at 4 and 48; one
    // at 92 would end at 132, so a row has two.
    constexpr int cell = 40;
    constexpr int pitch = 44;
    constexpr int margin = 4;
    int x = margin;
    int y = margin;
    if (y + cell > outRect.Bottom)
        return;
    for (const auto& charInfo : FCharInfos) {
        if (!charInfo)
            continue;
        // A glyph without a picture size leaves its cell blank, whereas a null entry above takes
        // no cell.
        if (charInfo->GetImgWidth() > 0 && charInfo->GetImgHeight() > 0) {
            const TGPRectF source(0, 0, charInfo->GetImgWidth(), charInfo->GetImgHeight());
            charInfo->Draw(graphics, FitRectF(source, TGPRectF(float(x), float(y), cell, cell)));
        }
        x += pitch;
        // The width is tested after moving on, so each row shows at least one cell even in a very
        // narrow rectangle.
        if (x + cell > outRect.Right) {
            x = margin;
            y += pitch;
            if (y + cell > outRect.Bottom)
                return;
        }
    }
}

void TGraphicFont::DrawListItem(QPainter& painter, const TRect& outRect, bool selected)
{
    const QPalette palette = QApplication::palette();
    const int h = outRect.Height();
    // The picture square and the text share the item by its height. At height 30 the square is 26
    // wide from Left + 2, and the text starts at Left + 32.
    const QRectF imageSquare(outRect.Left + 2, outRect.Top + 2, h - 4, h - 4);
    const QRectF textBox(outRect.Left + h + 2, outRect.Top + 2, outRect.Width() - h - 4, h - 4);
    painter.save();
    painter.fillRect(QRectF(outRect.Left, outRect.Top, outRect.Width(), h),
                     palette.color(selected ? QPalette::Highlight : QPalette::Base));
    if (TGFCharInfo* first = GetFirstChar()) {
        // A metafile glyph played at the square's own size.
        const QSize shown = imageSquare.size().toSize();
        if (TGPImage* image = first->CharImage(shown.width(), shown.height()))
            painter.drawImage(imageSquare, image->image());
    }
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(18);
    painter.setFont(font);
    painter.setPen(palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
    painter.drawText(textBox, Qt::AlignLeft | Qt::AlignVCenter, FFilename);
    painter.restore();
}
