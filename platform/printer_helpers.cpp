// The printer's canvas and its report helpers: texts in tab columns, lines, pictures in tiles, saved clippings.
#include "platform/printer.h"

#include "platform/colors.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// Below this many bit-pixels a picture goes to the printer in one piece.
constexpr int64_t WholePictureLimit = 16000;
// Pictures above it go in a grid of this many tiles a side (the last row and column taking the rest).
constexpr int TilesPerSide = 10;

// Being local to the function, the list is built on the first call, so code that runs during
// static initialisation can already set tabs. One list serves all printers, and access to it is
// not locked.
std::vector<int>& unitTabs()
{
    static std::vector<int> tabs;
    return tabs;
}

} // namespace

// --- canvas

TPrinterCanvas::TPrinterCanvas(TPrinter* Printer)
    : FPrinter(Printer), FPainter(std::make_unique<QPainter>()), FFont(QStringLiteral("Arial")), FPen(Qt::black),
      FBrush(Qt::white)
{
    // Set here and not in the initialiser list: FFontPoints is declared after FFont and only has
    // its 10 once all members are initialised.
    FFont.setPointSize(FFontPoints);
    FPen.setCapStyle(Qt::FlatCap);
}

TPrinterCanvas::~TPrinterCanvas()
{
    if (FPainter->isActive())
        FPainter->end();
}

QPainter* TPrinterCanvas::Painter() const
{
    return FPainter->isActive() ? FPainter.get() : nullptr;
}

void TPrinterCanvas::Reselect()
{
    // An inactive painter takes no settings. Changes made while idle stay in the canvas members
    // and reach the painter with the next text or line, since those reselect first.
    if (!FPainter->isActive())
        return;
    FPainter->setFont(FFont);
    FPainter->setPen(FPen);
    FPainter->setBrush(FBrush);
}

void TPrinterCanvas::Changing()
{
    FPrinter->checkPrinting();
    if (FPrinter->FWantNewPage) {
        // The pen position survives the break: a LineTo that triggers it starts at the same
        // coordinates on the new page.
        const QPoint pos = FPenPos;
        FPrinter->NewPage(true);
        FPenPos = pos;
    }
    // Comes after the break, so that the mark belongs to the page the drawing lands on.
    FPrinter->FPageIsEmpty = false;
}

void TPrinterCanvas::TextOut(int X, int Y, const QString& Text)
{
    Changing();
    Reselect();
    const QFontMetricsF metrics(FFont, FPainter->device());
    // Qt places text by its baseline, so the ascent is added: Y = 100 with an ascent of 12 puts
    // the baseline at 112 and the cell's top at 100.
    FPainter->drawText(QPointF(X, Y + metrics.ascent()), Text);
}

int TPrinterCanvas::TextWidth(const QString& Text) const
{
    // While idle there is no device to measure for and Qt's default resolution is used, so a width
    // taken before a job need not match one taken during it.
    const QFontMetricsF metrics(FFont, FPainter->isActive() ? FPainter->device() : nullptr);
    return int(std::nearbyint(metrics.horizontalAdvance(Text)));
}

int TPrinterCanvas::TextHeight(const QString& Text) const
{
    const QFontMetricsF metrics(FFont, FPainter->isActive() ? FPainter->device() : nullptr);
    return RoundHalfEven(metrics.height());
}

void TPrinterCanvas::TextRect(const TRect& Rect, const QString& Text, bool RightAligned, bool Ellipsis)
{
    Changing();
    Reselect();
    const QFontMetricsF metrics(FFont, FPainter->device());
    // Shortened before the alignment is worked out, because the right-aligned start depends on the
    // width of what is really shown.
    const QString shown = Ellipsis ? metrics.elidedText(Text, Qt::ElideRight, Rect.Width()) : Text;
    // Without ellipsis a right-aligned text that is too long loses its beginning: in a Rect from 0
    // to 100 an advance of 130 starts at -30, and the clip removes the first 30 units.
    const double x = RightAligned ? Rect.Right - metrics.horizontalAdvance(shown) : Rect.Left;
    FPainter->save();
    // Intersecting keeps a clipping already in force effective; the save and restore around it
    // limit the extra clip to this one text.
    FPainter->setClipRect(Rect.toQRect(), Qt::IntersectClip);
    FPainter->drawText(QPointF(x, Rect.Top + metrics.ascent()), shown);
    FPainter->restore();
}

void TPrinterCanvas::MoveTo(int X, int Y)
{
    // Moving alone already takes a pending page break and marks the page as used, so the line that
    // follows starts on the right page.
    Changing();
    FPenPos = QPoint(X, Y);
}

void TPrinterCanvas::LineTo(int X, int Y)
{
    Changing();
    Reselect();
    FPainter->drawLine(FPenPos, QPoint(X, Y));
    FPenPos = QPoint(X, Y);
}

// --- unit functions

namespace OrvPrinters {

void SetTabs(const std::vector<int>& NewTabs)
{
    unitTabs() = NewTabs;
}

const std::vector<int>& Tabs()
{
    // The reference is to the live list: a later SetTabs changes what its holder sees.
    return unitTabs();
}

std::vector<TBitmapTile> BitmapTiles(const TRect& SrcRect, const TRect& Dest, int BitsPerPixel)
{
    const int w = Dest.Width();
    const int h = Dest.Height();
    if (w <= 0 || h <= 0 || SrcRect.IsEmpty())
        return {};
    // Widened before multiplying, as 10000 × 14000 × 24 exceeds an int. A 100 × 100 target at 1
    // bit gives 10000 and stays whole; at 24 bits it gives 240000 and is tiled.
    if (int64_t(w) * h * BitsPerPixel < WholePictureLimit)
        return {TBitmapTile{SrcRect, Dest}};
    // Tile edges on the device, each mapped back to the picture; the last tile of a row or column ends at the
    // edge, so nothing narrower than a tile is lost.
    const auto edges = [](int from, int length) {
        // At least 1, or a length below 10 would give step 0 and an endless loop. Length 105 gives
        // step 10 and edges at 0, 10 … 100, 105: eleven tiles, the last 5 wide.
        const int step = std::max(1, length / TilesPerSide);
        std::vector<int> e;
        for (int offset = 0; offset < length; offset += step)
            e.push_back(from + offset);
        e.push_back(from + length);
        return e;
    };
    // The picture pixels a tile shows, whole: its start rounded down, its end up, so that a tile smaller than a
    // picture pixel still has the pixel it shows.
    const auto sourceStart = [](int offset, int destLength, int srcFrom, int srcLength) {
        return srcFrom + int(int64_t(offset) * srcLength / destLength);
    };
    // With 3 picture pixels on 100 device pixels, the tile from 30 to 40 starts at 90 / 100 = 0
    // and ends at (120 + 99) / 100 = 2, so neighbouring tiles may share picture pixels. At the
    // full length the result is exactly the source's end, never beyond it.
    const auto sourceEnd = [](int offset, int destLength, int srcFrom, int srcLength) {
        return srcFrom + int((int64_t(offset) * srcLength + destLength - 1) / destLength);
    };
    const std::vector<int> xs = edges(Dest.Left, w);
    const std::vector<int> ys = edges(Dest.Top, h);
    std::vector<TBitmapTile> tiles;
    // Both lists hold at least two edges, since w and h are positive here, so the unsigned
    // subtractions cannot wrap.
    tiles.reserve((xs.size() - 1) * (ys.size() - 1));
    for (size_t row = 0; row + 1 < ys.size(); ++row)
        for (size_t col = 0; col + 1 < xs.size(); ++col) {
            const TRect dest = Rect(xs[col], ys[row], xs[col + 1], ys[row + 1]);
            const TRect src = Rect(sourceStart(dest.Left - Dest.Left, w, SrcRect.Left, SrcRect.Width()),
                                   sourceStart(dest.Top - Dest.Top, h, SrcRect.Top, SrcRect.Height()),
                                   sourceEnd(dest.Right - Dest.Left, w, SrcRect.Left, SrcRect.Width()),
                                   sourceEnd(dest.Bottom - Dest.Top, h, SrcRect.Top, SrcRect.Height()));
            tiles.push_back(TBitmapTile{src, dest});
        }
    return tiles;
}

} // namespace OrvPrinters

// --- text helpers

int TPrinter::PrintText(int X, int Y, const QString& Text, TPrintAlignment Alignment)
{
    TPrinterCanvas& canvas = *Canvas();
    const int width = canvas.TextWidth(Text);
    // Only left alignment returns the end of the text, for printing on from there; the others give
    // X back unchanged. Centred with X = 0 means the middle of the print rectangle: from 100 to
    // 900 a text 60 wide starts at 470, and the result is still 0.
    switch (Alignment) {
    case paLeft: canvas.TextOut(X, Y, Text); return X + width;
    case paCenter: canvas.TextOut((X == 0 ? PrintCenter() : X) - width / 2, Y, Text); return X;
    case paRight: canvas.TextOut(X - width, Y, Text); return X;
    }
    return X;
}

int TPrinter::PrintTabbedText(int X, int Y, const QStringList& Texte)
{
    TPrinterCanvas& canvas = *Canvas();
    const std::vector<int>& tabs = OrvPrinters::Tabs();
    int x = X;
    // With tabs {200, -100} and X = 50 the first text starts at 50, the second ends at 350, and a
    // third, having no tab, starts at 350 and moves on by its own width. Texts are not cut to
    // their columns.
    for (int i = 0; i < Texte.size(); ++i) {
        const QString& text = Texte[i];
        if (i < int(tabs.size()) && tabs[i] >= 0) {
            canvas.TextOut(x, Y, text);
            x += tabs[i];
        } else if (i < int(tabs.size())) {
            // Subtracting the negative stop moves x to the column's right edge first; the text is
            // then set back from there by its width.
            x -= tabs[i];
            canvas.TextOut(x - canvas.TextWidth(text), Y, text);
        } else {
            canvas.TextOut(x, Y, text);
            x += canvas.TextWidth(text);
        }
    }
    return x;
}

int TPrinter::PrintTabbedText(int X, int Y, const QString& Line)
{
    // Empty parts are kept, so two tabs in a row skip a column instead of closing it up.
    return PrintTabbedText(X, Y, Line.split(QLatin1Char('\t')));
}

namespace {

// Texts in the columns of the tab stops from X on, each cut to its column; the first one right-aligned when asked.
int printColumns(TPrinterCanvas& canvas, int X, int Y, bool Ellipsis, const QStringList& Texte, bool FirstRight)
{
    const std::vector<int>& tabs = OrvPrinters::Tabs();
    // Each column leaves the width of an "n" free at its right so that neighbours do not touch. A
    // stop of -100 at 250 with a gap of 6 gives a cell from 250 to 344, while the next column
    // starts at 350.
    const int gap = canvas.TextWidth(QStringLiteral("n"));
    const int height = canvas.TextHeight(QStringLiteral("X"));
    int x = X;
    for (int i = 0; i < Texte.size(); ++i) {
        // Texts beyond the last stop have no width to be cut to: they are printed whole, one
        // directly after the other.
        if (i >= int(tabs.size())) {
            canvas.TextOut(x, Y, Texte[i]);
            x += canvas.TextWidth(Texte[i]);
            continue;
        }
        const int width = std::abs(tabs[i]);
        // FirstRight can only add right alignment; a negative first stop still aligns the first
        // text right without it.
        const bool right = i == 0 && FirstRight ? true : tabs[i] < 0;
        canvas.TextRect(Rect(x, Y, x + width - gap, Y + height), Texte[i], right, Ellipsis);
        x += width;
    }
    return x;
}

} // namespace

int TPrinter::PrintRectText(int X, int Y, bool Ellipsis, const QStringList& Texte)
{
    return printColumns(*Canvas(), X, Y, Ellipsis, Texte, false);
}

void TPrinter::PrintListItem(int X, int Y, const QString& Caption, const QStringList& SubItems)
{
    // The caption takes the first tab stop, so the sub-items begin with the second. X = -50 starts
    // at 50 with the caption right-aligned in its column.
    printColumns(*Canvas(), std::abs(X), Y, true, QStringList{Caption} + SubItems, X < 0);
}

// --- lines

namespace {

void horizontalLine(TPrinterCanvas& Canvas, int X1, int X2, int Y, int Dicke, Qt::PenStyle PenStyle)
{
    // Width and style stay in the canvas pen afterwards, and the short PrintVLine draws with them.
    // A Dicke of 0 is Qt's cosmetic pen, one device pixel wide in every scaling.
    Canvas.Pen().setWidth(Dicke);
    Canvas.Pen().setStyle(PenStyle);
    Canvas.MoveTo(X1, Y);
    Canvas.LineTo(X2, Y);
}

} // namespace

void TPrinter::PrintLine(int X1, int X2, int Y, int Dicke)
{
    // Solid unless a style is named: a dotted line before does not carry over.
    horizontalLine(*Canvas(), X1, X2, Y, Dicke, Qt::SolidLine);
}

void TPrinter::PrintLine(int X1, int X2, int Y, int Dicke, TColor Farbe, Qt::PenStyle PenStyle)
{
    TPrinterCanvas& canvas = *Canvas();
    // The colour also stays in the pen, so a later PrintLine without a colour uses it.
    canvas.Pen().setColor(ColorToQColor(Farbe));
    horizontalLine(canvas, X1, X2, Y, Dicke, PenStyle);
}

void TPrinter::PrintVLine(int X, int Y1, int Y2)
{
    TPrinterCanvas& canvas = *Canvas();
    canvas.MoveTo(X, Y1);
    canvas.LineTo(X, Y2);
}

void TPrinter::PrintVLine(int X, int Y1, int Y2, int Dicke, TColor Farbe)
{
    TPrinterCanvas& canvas = *Canvas();
    canvas.Pen().setWidth(Dicke);
    canvas.Pen().setColor(ColorToQColor(Farbe));
    canvas.Pen().setStyle(Qt::SolidLine);
    PrintVLine(X, Y1, Y2);
}

// --- pictures

void TPrinter::PrintBitmap(const TRect& DestRect, const QImage& Bitmap, bool UseHalftone)
{
    PrintBitmap(DestRect, Bitmap, Rect(0, 0, Bitmap.width(), Bitmap.height()), UseHalftone);
}

void TPrinter::PrintBitmap(const TRect& DestRect, const QImage& Bitmap, const TRect& SrcRect, bool UseHalftone)
{
    TPrinterCanvas& canvas = *Canvas();
    // The tiles go straight to the painter, past the canvas methods, so a pending page break has
    // to be taken here, before the painter's state is saved and changed.
    canvas.Changing();
    const QTransform mapping = pageTransform();
    const QPointF topLeft = mapping.map(QPointF(DestRect.Left, DestRect.Top));
    const QPointF bottomRight = mapping.map(QPointF(DestRect.Right, DestRect.Bottom));
    // The corners are rounded, not the size, so pictures whose rectangles share an edge meet on
    // the same device pixel.
    const TRect dest = Rect(RoundHalfEven(topLeft.x()), RoundHalfEven(topLeft.y()), RoundHalfEven(bottomRight.x()),
                            RoundHalfEven(bottomRight.y()));
    // The source stays within the picture.
    const TRect src = TRect::fromQRect(SrcRect.toQRect().intersected(Bitmap.rect()));
    QPainter& painter = *canvas.FPainter;
    painter.save();
    // The target is already in device pixels; with the page's transform left in place it would be
    // mapped twice.
    painter.setWorldTransform(QTransform());
    const Qt::TransformationMode mode = UseHalftone ? Qt::SmoothTransformation : Qt::FastTransformation;
    // Tested before the scales are formed, which divide by the source size. The painter was
    // already saved, so this way out restores it too.
    if (src.IsEmpty() || dest.Width() <= 0 || dest.Height() <= 0) {
        painter.restore();
        return;
    }
    // A tile's pixels are whole picture pixels: scaled at the whole picture's scale, the part of them the tile
    // covers is cut out, so that the tiles join as the whole picture would stand there.
    const double scaleX = double(dest.Width()) / src.Width();
    // Based on the source after cutting it to the picture: if part of SrcRect lies outside, the
    // rest is stretched over the whole target.
    const double scaleY = double(dest.Height()) / src.Height();
    for (const TBitmapTile& tile : OrvPrinters::BitmapTiles(src, dest, Bitmap.depth())) {
        if (tile.Source.IsEmpty())
            continue;
        // Distance from the scaled piece's start to the tile's start. With 3 pixels on 100, the
        // tile from 30 to 40 has source 0 to 2: scaled to 67 wide, cut from 30 on, 10 wide.
        const int offsetX = int(std::lround((tile.Dest.Left - dest.Left) - (tile.Source.Left - src.Left) * scaleX));
        const int offsetY = int(std::lround((tile.Dest.Top - dest.Top) - (tile.Source.Top - src.Top) * scaleY));
        // Rounding could leave the scaled piece a pixel short of the tile's end, and copying past
        // an image's edge yields blank pixels; the maximum makes it reach.
        const int width = std::max(int(std::lround(tile.Source.Width() * scaleX)), offsetX + tile.Dest.Width());
        const int height = std::max(int(std::lround(tile.Source.Height() * scaleY)), offsetY + tile.Dest.Height());
        const QImage work =
            Bitmap.copy(tile.Source.toQRect())
                .scaled(width, height, Qt::IgnoreAspectRatio, mode)
                .copy(std::max(0, offsetX), std::max(0, offsetY), tile.Dest.Width(), tile.Dest.Height());
        painter.drawImage(QPoint(tile.Dest.Left, tile.Dest.Top), work);
    }
    painter.restore();
}

// --- clipping

void TPrinter::SelectClipRect(const TRect& CRect)
{
    checkPrinting();
    // Having no clipping is saved as an empty entry, so the matching RestoreClipRect can return to
    // it. The new clip is CRect alone, not its overlap with the one before.
    FClipStack.push_back(FClip);
    QPainterPath path;
    path.addRect(pageTransform().mapRect(QRectF(CRect.toQRect())));
    FClip = path;
    applyClip();
}

void TPrinter::RestoreClipRect()
{
    // A restore without a matching select does nothing, even when no job is running, because this
    // comes before the job check.
    if (FClipStack.empty())
        return;
    checkPrinting();
    FClip = FClipStack.back();
    FClipStack.pop_back();
    applyClip();
}
