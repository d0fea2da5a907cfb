// Layout and drawing of the glyph, caption and drop-down arrow of image buttons.
#include "widgets/buttonglyph.h"

#include "platform/colors.h"
#include "widgets/myimagelist.h"
#include "widgets/textmetrics.h"

#include <QPainter>
#include <QPalette>

namespace {

bool Horizontal(TButtonLayout layout)
{
    return layout == blGlyphLeft || layout == blGlyphRight;
}

QColor SysColor(TColor color)
{
    return ARGBToQColor(ColorToARGB(color));
}

} // namespace

QSize GlyphSize(const TCustomImageList* List, int Index)
{
    if (List && Index >= 0)
        return QSize(List->Width(), List->Height());
    if (!List && Index >= 5)
        return QSize(Index, Index);
    return QSize(0, 0);
}

TGlyphLayout CalcGlyphLayout(const TTextMetrics& Metrics, const TCustomImageList* List, int Index, const TRect& Client,
                             QPoint Offset, const QString& Caption, TButtonLayout Layout, int Margin, int Spacing,
                             bool WordWrap, bool ShowArrow)
{
    TGlyphLayout result;
    TRect work = Client;
    // The arrow's strip is taken off first, so glyph and caption are laid out in what remains: 86
    // of a client width of 100.
    if (ShowArrow)
        work.Right -= DropDownArrowWidth;
    const QPoint clientSize(work.Width(), work.Height());
    const QSize glyph = GlyphSize(List, Index);

    QPoint textSize(0, 0);
    if (!Caption.isEmpty()) {
        int wrapWidth = 0;
        // At least 1, because 0 stands for no wrapping and would turn a button that is too narrow
        // back to a single line.
        if (WordWrap)
            wrapWidth = std::max(1, work.Width() - (List ? List->Width() : 0));
        // Lines and extent must come from the same text and wrap width, as the caption rectangle
        // is sized by one and filled with the other.
        result.CaptionLines = Metrics.Lines(StripAccelChars(Caption), wrapWidth);
        const QSize extent = Metrics.TextExtent(StripAccelChars(Caption), wrapWidth);
        textSize = QPoint(extent.width(), extent.height());
    }

    // Cross axis: both centred.
    QPoint glyphPos, textPos;
    if (Horizontal(Layout)) {
        // The + 1 puts an odd pixel before the item: a height of 21 and a glyph of 16 give 6 / 2 =
        // 3.
        glyphPos.setY((clientSize.y() - glyph.height() + 1) / 2);
        textPos.setY((clientSize.y() - textSize.y() + 1) / 2);
    } else {
        glyphPos.setX((clientSize.x() - glyph.width() + 1) / 2);
        textPos.setX((clientSize.x() - textSize.x() + 1) / 2);
    }

    // With only one of the two present there is nothing to separate. This also replaces an
    // automatic Spacing, so the branches for -1 and -2 below are then passed by and Margin -1
    // simply centres the single item.
    if (textSize.x() == 0 || glyph.width() == 0)
        Spacing = 0;

    // Main axis.
    const bool horizontal = Horizontal(Layout);
    const int size = horizontal ? clientSize.x() : clientSize.y();
    const int glyphLen = horizontal ? glyph.width() : glyph.height();
    const int textLen = horizontal ? textSize.x() : textSize.y();
    if (Margin == -1 && Spacing == -1) {
        const int total = glyphLen + textLen;
        // Free room is split into three equal parts. A size of 100, glyph 16 and text 40 leave 44,
        // so each gap is 14: the glyph starts at 14, the text at 44, and the far side keeps the
        // remainder.
        Margin = (size - total) / 3;
        Spacing = Margin;
    } else if (Margin == -1) {
        const int total = glyphLen + Spacing + textLen;
        // Glyph, gap and text are centred as one block: with 100, 16, 4 and 40 the margin is 41 /
        // 2 = 20.
        Margin = (size - total + 1) / 2;
    } else if (Spacing == -1) {
        // The margin is fixed and the text is centred in the room beyond the glyph: margin 10 with
        // 100, 16 and 40 gives (74 - 40) / 2 = 17.
        Spacing = ((size - (Margin + glyphLen)) - textLen) / 2;
    } else if (Spacing == -2) {
        // Solved backwards so that the text starts at (size - textLen) / 2: margin 10 with 100, 16
        // and 40 gives 4, and the text starts at 30. The result turns negative when a centred
        // caption overlaps the glyph.
        Spacing = (size - textLen) / 2 - Margin - glyphLen;
    }

    int glyphMain = 0, textMain = 0;
    if (Layout == blGlyphLeft || Layout == blGlyphTop) {
        glyphMain = Margin;
        textMain = glyphMain + glyphLen + Spacing;
    } else {
        // The same sums counted from the far edge: size 100, margin 20, glyph 16, spacing 4 and
        // text 40 put the glyph at 64 and the text at 20.
        glyphMain = size - Margin - glyphLen;
        textMain = glyphMain - Spacing - textLen;
    }
    if (horizontal) {
        glyphPos.setX(glyphMain);
        textPos.setX(textMain);
    } else {
        glyphPos.setY(glyphMain);
        textPos.setY(textMain);
    }

    // Positions so far count from the corner of the working area; this moves both into the
    // client's coordinates, with Offset shifting glyph and caption together.
    const QPoint shift(work.Left + Offset.x(), work.Top + Offset.y());
    result.GlyphPos = glyphPos + shift;
    const QPoint textTopLeft = textPos + shift;
    result.CaptionRect =
        Rect(textTopLeft.x(), textTopLeft.y(), textTopLeft.x() + textSize.x(), textTopLeft.y() + textSize.y());
    return result;
}

TRect DrawGlyphAndText(QPainter& Canvas, const TCustomImageList* List, int Index, const TRect& Client, QPoint Offset,
                       const QString& Caption, TButtonLayout Layout, int Margin, int Spacing, bool WordWrap,
                       bool ShowArrow, TButtonState State, bool Enabled, const QPalette* Details)
{
    // Measured with the painter's current font, so the caller has to set the font before this
    // call; DrawButtonCaption reads the same font for its line height.
    const TFontTextMetrics metrics(Canvas.font());
    const TGlyphLayout layout =
        CalcGlyphLayout(metrics, List, Index, Client, Offset, Caption, Layout, Margin, Spacing, WordWrap, ShowArrow);
    // Gets the full client and no Offset, so the arrow stays in place when glyph and caption are
    // shifted.
    if (ShowArrow)
        DrawDropDownArrow(Canvas, Client);
    DrawButtonGlyph(Canvas, List, Index, layout.GlyphPos, Enabled, Details != nullptr);
    DrawButtonCaption(Canvas, layout.CaptionLines, layout.CaptionRect, State, Details);
    return layout.CaptionRect;
}

void DrawButtonGlyph(QPainter& Canvas, const TCustomImageList* List, int Index, QPoint Position, bool Enabled,
                     bool StyleActive)
{
    if (!List || Index < 0 || List->Width() == 0 || List->Height() == 0)
        return;
    if (Enabled || List->GreysItself())
        List->Draw(Canvas, Position.x(), Position.y(), Index, Enabled);
    else
        DrawEmbossedGlyph(Canvas, *List, Index, Position, StyleActive);
}

void DrawEmbossedGlyph(QPainter& Canvas, const TCustomImageList& List, int Index, QPoint Position, bool StyleActive)
{
    const QImage image = List.Image(Index);
    if (image.isNull())
        return;
    // The image on white: whatever is not white afterwards belongs to the mask.
    QImage onWhite(image.size(), QImage::Format_RGB32);
    onWhite.fill(Qt::white);
    {
        QPainter p(&onWhite);
        p.drawImage(0, 0, image);
    }
    // Makes a one-colour silhouette. The comparison leaves out the top byte, which carries no
    // colour in RGB32. Pixels that are transparent or white in the image stay transparent, while a
    // faintly tinted edge pixel gets the full colour.
    auto maskIn = [&onWhite](const QColor& color) {
        QImage mask(onWhite.size(), QImage::Format_ARGB32_Premultiplied);
        mask.fill(Qt::transparent);
        for (int y = 0; y < onWhite.height(); ++y) {
            const auto* source = reinterpret_cast<const QRgb*>(onWhite.constScanLine(y));
            auto* target = reinterpret_cast<QRgb*>(mask.scanLine(y));
            for (int x = 0; x < onWhite.width(); ++x)
                if ((source[x] & 0xFFFFFF) != 0xFFFFFF)
                    target[x] = color.rgba();
        }
        return mask;
    };
    // The highlight has to come first: the shadow then covers all but a one pixel rim at the lower
    // right, which makes the glyph look engraved.
    if (!StyleActive)
        Canvas.drawImage(Position + QPoint(1, 1), maskIn(SysColor(clBtnHighlight)));
    Canvas.drawImage(Position, maskIn(SysColor(clBtnShadow)));
}

void DrawButtonCaption(QPainter& Canvas, const QStringList& Lines, const TRect& Rect, TButtonState State,
                       const QPalette* Details)
{
    if (Lines.isEmpty())
        return;
    const TFontTextMetrics metrics(Canvas.font());
    const QRect rect = Rect.toQRect();
    Canvas.save();
    Canvas.setBrush(Qt::NoBrush);
    if (Details) {
        Canvas.setPen(
            Details->color(State == bsDisabled ? QPalette::Disabled : QPalette::Active, QPalette::ButtonText));
        DrawTextLines(Canvas, Lines, rect, metrics.LineHeight(), Qt::AlignHCenter);
    } else if (State == bsDisabled) {
        // Same order as for the glyph, highlight below and shadow on top; the other way round the
        // highlight would cut into the letters.
        Canvas.setPen(SysColor(clBtnHighlight));
        DrawTextLines(Canvas, Lines, rect.translated(1, 1), metrics.LineHeight(), Qt::AlignHCenter);
        Canvas.setPen(SysColor(clBtnShadow));
        DrawTextLines(Canvas, Lines, rect, metrics.LineHeight(), Qt::AlignHCenter);
    } else {
        // An enabled caption without a palette is drawn with whatever pen the caller left in the
        // painter.
        DrawTextLines(Canvas, Lines, rect, metrics.LineHeight(), Qt::AlignHCenter);
    }
    Canvas.restore();
}

void DrawDropDownArrow(QPainter& Canvas, const TRect& Client)
{
    constexpr int a = DropDownArrowWidth;
    // With a strip of 14 the centre lies 7 + 3 = 10 pixels in from the right edge: for a client
    // 100 wide x is 90, and the triangle's corners run from 87 to 94 inside the strip that starts
    // at 86.
    const int x = Client.Left + Client.Width() - a / 2 - a / 4;
    const int y = Client.Top + Client.Height() / 2;
    const int size = a / 4;
    Canvas.save();
    Canvas.setRenderHint(QPainter::Antialiasing, false);
    // The brush takes the pen's colour before the pen is switched off; in the reverse order the
    // caller's colour would be lost.
    Canvas.setBrush(Canvas.pen().color());
    Canvas.setPen(Qt::NoPen);
    Canvas.drawPolygon(QPolygon({QPoint(x - size, y - 1), QPoint(x + size + 1, y - 1), QPoint(x, y + size)}));
    Canvas.restore();
}

QSize CalcOptSize(const TTextMetrics& Metrics, QSize Glyph, const QString& Caption, TButtonLayout Layout, int Margin,
                  int Spacing)
{
    const QSize text = Caption.isEmpty() ? QSize(0, 0) : Metrics.TextExtent(StripAccelChars(Caption), 0);
    // Spacing counts only between two items that are both there.
    int gap = (text.width() != 0 && Glyph.width() != 0) ? Spacing : 0;
    if (Margin == -1) {
        Margin = 4;
        // An automatic gap gets its 4 pixels only along with an automatic margin. With a fixed
        // margin a negative Spacing adds nothing, as the sums below take only a gap above 0.
        if (gap == -1)
            gap = 4;
    }
    const bool both = text.width() != 0 && Glyph.width() != 0;
    QSize result;
    if (Horizontal(Layout)) {
        // Glyph 16 by 16 and text 40 by 13 with both values automatic give 16 + 40 + 4 = 60 by 16,
        // and the margin below makes that 68 by 24.
        result.setWidth(Glyph.width() + text.width() + (gap > 0 && both ? gap : 0));
        result.setHeight(std::max(Glyph.height(), text.height()));
    } else {
        result.setHeight(Glyph.height() + text.height() + (gap > 0 && both ? gap : 0));
        result.setWidth(std::max(Glyph.width(), text.width()));
    }
    if (Margin > 0)
        result += QSize(2 * Margin, 2 * Margin);
    return result;
}
