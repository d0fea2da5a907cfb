// The sheet view: layout of the sheet in the window, conversions, the mapping, back buffer, mouse and dropped files.
#include "printui/preview.h"

#include "document/fieldbase/fieldmath.h"
#include "platform/gdiplus/gpbitmap.h"
#include "platform/printer.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFontMetricsF>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QThreadPool>
#include <QUrl>

#include <algorithm>
#include <cmath>
#include <future>
#include <memory>

// Shows one sheet fitted into the window and supplies the mapping for drawing on it. Relayout
// turns the page size, from the printer or the user values, and the zoom into pixel rectangles and
// scales; Mapping and the conversions build on these and add the scroll and user offsets. Drawing
// goes into FBuffer: paintEvent lets composeBuffer fill the background and run OnPaint, then
// copies the buffer to the window. Layout units are page units times FPrintScale; mouse and drop
// positions reach the handlers in them unless FRawMousePos is set.
TShiftState ShiftStateOf(Qt::KeyboardModifiers Keys, Qt::MouseButtons Buttons)
{
    TShiftState state;
    if (Keys & Qt::ShiftModifier)
        state |= ssShift;
    if (Keys & Qt::AltModifier)
        state |= ssAlt;
    if (Keys & Qt::ControlModifier)
        state |= ssCtrl;
    if (Buttons & Qt::LeftButton)
        state |= ssLeft;
    if (Buttons & Qt::RightButton)
        state |= ssRight;
    if (Buttons & Qt::MiddleButton)
        state |= ssMiddle;
    return state;
}

// A back buffer being made on a pool thread for the size the window took.
struct TPreview::TPendingBuffer {
    // In buffer pixels, as bufferSize gives them; together with Ratio it tells whether the image
    // still fits once it is ready.
    QSize Size;
    qreal Ratio = 1;
    std::future<QImage> Image;
};

namespace {

QImage newBuffer(QSize Size, qreal Ratio, const QColor& Color)
{
    QImage buffer = NewZeroedImage(Size.width(), Size.height(), QImage::Format_ARGB32_Premultiplied);
    buffer.setDevicePixelRatio(Ratio);
    buffer.fill(Color);
    return buffer;
}

} // namespace

TPreview::TPreview(QWidget* Parent, bool PrinterPage) : QWidget(Parent)
{
    // paintEvent covers the whole window with the buffer, so Qt need not erase it first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAutoFillBackground(false);
    setMouseTracking(true);
    // Asking the print system for its printers takes milliseconds.
    FPrinterPage = PrinterPage && printerUsable();
    resize(105, 105);
    // Relayout makes no buffer while the window is hidden, but LayoutToDevice reads the buffer's
    // pixel ratio, so a first one is made here.
    resizeBuffer();
    Relayout();
}

TPreview::~TPreview() = default;

// A print system that raises EPrinter counts as having no printer, and the view then uses the user
// size.
bool TPreview::printerUsable()
{
    try {
        TPrinter* printer = OrvPrinters::Printer();
        return printer && !printer->Printers().isEmpty() && printer->HasDevMode();
    } catch (const EPrinter&) {
        return false;
    }
}

// --- Layout

void TPreview::Relayout()
{
    TPrinter* printer = nullptr;
    if (FPrinterPage) {
        try {
            printer = OrvPrinters::Printer();
            if (printer && !printer->HasDevMode())
                printer = nullptr;
        } catch (const EPrinter&) {
            printer = nullptr;
        }
    }
    if (printer && printer->XResolution() > 0 && printer->YResolution() > 0) {
        // Millimetres per printer dot: at 600 dots per inch, a sheet 4960 dots wide is 4960 × 25.4
        // / 600, about 210 mm.
        const double mmX = 25.4 / printer->XResolution(), mmY = 25.4 / printer->YResolution();
        FPageWidth = RoundClamped(printer->PhysWidth() * mmX);
        FPageHeight = RoundClamped(printer->PhysHeight() * mmY);
        FOffsetX = RoundClamped(printer->PhysOffsetX() * mmX);
        FOffsetY = RoundClamped(printer->PhysOffsetY() * mmY);
        FPrintWidth = printer->HorzSize();
        FPrintHeight = printer->VertSize();
    } else {
        FPageWidth = FUserWidth;
        FPageHeight = FUserHeight;
        FOffsetX = FUserBorderX;
        FOffsetY = FUserBorderY;
        FPrintWidth = FUserWidth - 2 * FUserBorderX;
        FPrintHeight = FUserHeight - 2 * FUserBorderY;
    }

    const int w = width(), h = height();
    // A window too small for the 4-pixel rim, or a sheet without size, keeps the previous rectangles; a zero width
    // would make every conversion divide by zero.
    if (h - 8 <= 0 || w - 8 <= 0 || FPageHeight <= 0 || FPageWidth <= 0) {
        if (isVisible())
            resizeBuffer();
        update();
        return;
    }
    const double a = double(FPageWidth) / FPageHeight;
    // A sheet that is wider in proportion than the window is limited by the width, any other by
    // the height. In a window of 105 × 105 a sheet of 210 × 297 has 97 × 97 pixels to fit into: a
    // is 0.71, so FDy becomes 97 and FDx 68.6.
    if (a > double(w - 8) / double(h - 8)) {
        FDx = w - 8;
        FDy = FDx / a;
    } else {
        FDy = h - 8;
        FDx = FDy * a;
    }
    FFaktor = FZoom / 100.0;
    FScale = FDy / FPageHeight * FFaktor;
    int top = 0, left = 0;
    if (FCentered) {
        top = RoundClamped((h - FDy * FFaktor) / 2);
        left = RoundClamped((w - FDx * FFaktor) / 2);
    }
    // A centred sheet zoomed beyond the window gets a negative left or top; its rectangle then
    // starts at 0 and is cut to the window's size. With a window of 105 and a sheet 137 pixels
    // wide, left is -16 and the rectangle runs from 0 to 105.
    const int x0 = std::max(0, left), y0 = std::max(0, top);
    FSheetRect =
        TRect{x0, y0, x0 + std::min(w, RoundClamped(FDx * FFaktor)), y0 + std::min(h, RoundClamped(FDy * FFaktor))};
    // These two leave the zoom out, and the conversions apply FZoom / 100 themselves; FScale above
    // already contains it.
    FScaleX = FDx / FPageWidth;
    FScaleY = FDy / FPageHeight;
    const int pl = left + RoundClamped(FOffsetX * FScale), pt = top + RoundClamped(FOffsetY * FScale);
    FPrintRect = TRect{pl, pt, pl + RoundClamped(FPrintWidth * FScale), pt + RoundClamped(FPrintHeight * FScale)};
    // A hidden window is resized many times while its frame is laid out; its buffer follows at the first paint.
    if (isVisible())
        prepareBuffer();
    update();
}

// Rounded up, so that a fractional ratio leaves no uncovered edge: 105 × 1.25 = 131.25 gives 132.
// At least 1, because a QImage without size is null and cannot be painted on.
QSize TPreview::bufferSize(qreal Ratio) const
{
    return QSize(std::max(1, int(std::ceil(width() * Ratio))), std::max(1, int(std::ceil(height() * Ratio))));
}

void TPreview::prepareBuffer()
{
    const qreal dpr = devicePixelRatioF();
    const QSize size = bufferSize(dpr);
    if (FBuffer.size() == size && FBuffer.devicePixelRatio() == dpr) {
        // The window is back at the size of the present buffer, so one begun for another size is
        // dropped.
        FPendingBuffer.reset();
        return;
    }
    if (FPendingBuffer && FPendingBuffer->Size == size && FPendingBuffer->Ratio == dpr)
        return;
    // Fresh memory is slow to touch the first time: a pool thread makes the buffer while the rest of the window is
    // laid out and painted, and the first use takes it over (waiting for it if need be).
    auto make = std::make_shared<std::packaged_task<QImage()>>(
        [size, dpr, color = palette().color(QPalette::Window)] { return newBuffer(size, dpr, color); });
    auto pending = std::make_shared<TPendingBuffer>();
    pending->Size = size;
    pending->Ratio = dpr;
    pending->Image = make->get_future();
    FPendingBuffer.reset();
    // tryStart does not queue: with no pool thread free it returns false and the buffer is made at
    // once, instead of a paint waiting behind other jobs. The started lambda shares ownership of
    // the task, which holds copies of its inputs, so it may outlast the view.
    if (QThreadPool* pool = QThreadPool::globalInstance(); pool && pool->tryStart([make] { (*make)(); }))
        FPendingBuffer = std::move(pending);
    else
        resizeBuffer();
}

// Must run before a painter opens on FBuffer or its address is handed out, because it may replace
// the image. A buffer that fits keeps its contents; a new one starts in the window colour.
void TPreview::resizeBuffer()
{
    const qreal dpr = devicePixelRatioF();
    const QSize size = bufferSize(dpr);
    if (const std::shared_ptr<TPendingBuffer> pending = std::move(FPendingBuffer)) {
        // One made for another size is left to finish on its own and dropped.
        if (pending->Size == size && pending->Ratio == dpr) {
            QImage made;
            // get waits for the pool thread and rethrows what newBuffer threw there; after a
            // failure the buffer is made below on this thread.
            try {
                made = pending->Image.get();
            } catch (...) {
                made = QImage();
            }
            if (!made.isNull()) {
                FBuffer = std::move(made);
                return;
            }
        }
    }
    if (FBuffer.size() == size && FBuffer.devicePixelRatio() == dpr)
        return;
    FBuffer = newBuffer(size, dpr, palette().color(QPalette::Window));
}

void TPreview::resizeEvent(QResizeEvent* Event)
{
    QWidget::resizeEvent(Event);
    Relayout();
}

// --- Conversions

int TPreview::MouseXToMM(int X) const
{
    const double z = FZoom / 100.0;
    // The result is in layout units, not plain millimetres. With FScaleX 0.5, FPrintScale 10, zoom
    // 200 and no offsets, a point 100 pixels right of the sheet's edge gives 100 × 10 / 0.5 / 2 =
    // 1000 units, which is 100 mm.
    return RoundClamped((X + FOffsetH - FSheetRect.Left) * double(FPrintScale) / FScaleX / z)
           + FUserOffsetX * FPrintScale;
}

int TPreview::MouseYToMM(int Y) const
{
    const double z = FZoom / 100.0;
    return RoundClamped((Y + FOffsetV - FSheetRect.Top) * double(FPrintScale) / FScaleY / z)
           + FUserOffsetY * FPrintScale;
}

// Converts a length, so neither the sheet's place nor any offset is added.
int TPreview::PixelsToUnitsX(int V) const
{
    return RoundClamped(V * double(FPrintScale) / FScaleX / (FZoom / 100.0));
}

int TPreview::PixelsToUnitsY(int V) const
{
    return RoundClamped(V * double(FPrintScale) / FScaleY / (FZoom / 100.0));
}

// Only scales: the sheet's corner and the offsets are left out, so this reverses PixelsToUnitsX
// and PixelsToUnitsY, apart from rounding, and not the mouse conversion.
TPoint TPreview::SheetPosToWinPos(const TPoint& P) const
{
    const double z = FZoom / 100.0;
    return TPoint{RoundClamped(P.X * FScaleX / FPrintScale * z), RoundClamped(P.Y * FScaleY / FPrintScale * z)};
}

TRect TPreview::SheetRectToWinRect(const TRect& R) const
{
    const TPoint a = SheetPosToWinPos(TPoint{R.Left, R.Top}), b = SheetPosToWinPos(TPoint{R.Right, R.Bottom});
    return TRect{a.X, a.Y, b.X, b.Y};
}

float TPreview::GetOffsetH() const
{
    return float(FOffsetH * double(FPrintScale) / FScaleX / (FZoom / 100.0));
}

float TPreview::GetOffsetV() const
{
    return float(FOffsetV * double(FPrintScale) / FScaleY / (FZoom / 100.0));
}

// The corners take the way of a mouse position, so the scroll and user offsets are included.
TRect TPreview::PageRect() const
{
    return TRect{MouseXToMM(FSheetRect.Left), MouseYToMM(FSheetRect.Top), MouseXToMM(FSheetRect.Right),
                 MouseYToMM(FSheetRect.Bottom)};
}

TRect TPreview::VisibleRect()
{
    return TRect{MouseXToMM(FPrintRect.Left), MouseYToMM(FPrintRect.Top), MouseXToMM(FPrintRect.Right),
                 MouseYToMM(FPrintRect.Bottom)};
}

// Measured from the window's corner, so the sheet's place in the window is part of the result and
// the user offset is not.
TRect TPreview::VisibleSheetRect() const
{
    return TRect{PixelsToUnitsX(FSheetRect.Left - FOffsetH), PixelsToUnitsY(FSheetRect.Top - FOffsetV),
                 PixelsToUnitsX(FSheetRect.Right - FOffsetH), PixelsToUnitsY(FSheetRect.Bottom - FOffsetV)};
}

// --- Mapping

QTransform TPreview::Mapping(const TRect* RotRect) const
{
    // Window extent (page × PrintScale) onto the viewport extent (the zoomed sheet in pixels).
    const double sx = FPageWidth > 0 ? RoundClamped(FDx * FZoom / 100.0) / (double(FPageWidth) * FPrintScale) : 0;
    const double sy = FPageHeight > 0 ? RoundClamped(FDy * FZoom / 100.0) / (double(FPageHeight) * FPrintScale) : 0;
    const double wox = double(FUserOffsetX) * FPrintScale, woy = double(FUserOffsetY) * FPrintScale;
    double vox = FSheetRect.Left - FOffsetH, voy = FSheetRect.Top - FOffsetV;
    double ex = sx, ey = sy;
    // Negated extents turn the drawing by 180 degrees about the rectangle's right bottom corner.
    // Without a user offset and with RotRect from 200 to 500, unit 0 lands where 500 lies in the
    // plain mapping, and unit 300 where 200 lies, so the content is drawn from 0 and not from
    // Left.
    if (RotRect) {
        // The corner in device pixels under the plain mapping becomes the viewport origin of negated extents.
        vox = RoundClamped((RotRect->Right - wox) * sx + vox);
        voy = RoundClamped((RotRect->Bottom - woy) * sy + voy);
        ex = -sx;
        ey = -sy;
    }
    // A unit u goes to (u - wox) × ex + vox: with ex 0.1, no user offset and vox 18, unit 300
    // falls on pixel 48.
    return QTransform(ex, 0, 0, ey, vox - wox * ex, voy - woy * ey);
}

QTransform TPreview::LayoutToDevice() const
{
    const qreal dpr = FBuffer.devicePixelRatio();
    // The right-hand factor is applied last and turns window pixels into buffer pixels: at a ratio
    // of 1.5, pixel 40 becomes 60.
    return Mapping() * QTransform::fromScale(dpr, dpr);
}

void TPreview::Invalidate(const TRect& Rect)
{
    const QRectF r = Mapping().mapRect(QRectF(Rect.Left, Rect.Top, Rect.Width(), Rect.Height()));
    // The extra pixel on each side takes in lines that lie on the rectangle's edge.
    update(r.toAlignedRect().adjusted(-1, -1, 1, 1));
}

TLayoutCanvas TPreview::PrepareCanvas(const TRect* RotRect)
{
    // Comes first, because the returned canvas points to FBuffer and uses its pixel ratio.
    resizeBuffer();
    ++FPaintCnt;
    // Sheet height in pixels over its height in inches: 97 pixels for 297 mm give about 8.3.
    FPixelsPerInch = FPageHeight > 0 ? (FDy * FZoom / 100.0) / (FPageHeight / 25.4) : 0;
    const qreal dpr = FBuffer.devicePixelRatio();
    return TLayoutCanvas{&FBuffer, Mapping(RotRect) * QTransform::fromScale(dpr, dpr)};
}

// Counterpart of PrepareCanvas; a call too many leaves the count at 0.
void TPreview::RestoreCanvas()
{
    if (FPaintCnt > 0)
        --FPaintCnt;
    update();
}

void TPreview::drawInverted(const QRectF& Rect, const QColor& Color, Qt::PenStyle Style)
{
    resizeBuffer();
    {
        QPainter p(&FBuffer);
        // Blended edge pixels would not return to their old colour when the frame is drawn a
        // second time.
        p.setRenderHint(QPainter::Antialiasing, false);
        // Combines the inverted pen colour with the pixel by exclusive or, so the same frame drawn
        // twice on unchanged pixels restores them. A black pen flips all colour bits; a pure blue
        // one flips red and green and leaves blue.
        p.setCompositionMode(QPainter::RasterOp_NotSourceXorDestination);
        QPen pen(Color, 0, Style);
        pen.setCosmetic(true);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        // A mapping with RotRect swaps the corners, so the rectangle may arrive with negative
        // width and height.
        p.drawRect(Rect.normalized());
    }
    update();
}

void TPreview::DrawFocusRect(const TRect& FocusRect, const TRect* RotRect)
{
    const QTransform m = Mapping(RotRect);
    const QPointF a = m.map(QPointF(FocusRect.Left, FocusRect.Top)),
                  b = m.map(QPointF(FocusRect.Right, FocusRect.Bottom));
    // Whole pixels make a repeated call meet the same pixels. The device ratio is not applied
    // here, because QPainter applies the image's own ratio.
    const QPoint pa(RoundClamped(a.x()), RoundClamped(a.y())), pb(RoundClamped(b.x()), RoundClamped(b.y()));
    drawInverted(QRectF(pa, pb), QColor(0, 0, 255), Qt::DotLine);
}

void TPreview::DrawSelectRect(const TRect& SelectRect)
{
    const QTransform m = Mapping();
    const QPointF a = m.map(QPointF(SelectRect.Left, SelectRect.Top));
    const QPointF b = m.map(QPointF(SelectRect.Right, SelectRect.Bottom));
    const QPoint pa(RoundClamped(a.x()), RoundClamped(a.y())), pb(RoundClamped(b.x()), RoundClamped(b.y()));
    drawInverted(QRectF(pa, pb), QColor(0, 0, 0), Qt::DotLine);
}

void TPreview::DrawSelectRect(int Left, int Top, int Right, int Bottom)
{
    DrawSelectRect(TRect{Left, Top, Right, Bottom});
}

void TPreview::GetTextRect(const QString& Text, const QFont& TextFont, TRect& TextRect, int Flags) const
{
    const QTransform m = Mapping();
    bool invertible = false;
    const QTransform back = m.inverted(&invertible);
    // A mapping with a scale of 0 cannot be reversed; TextRect then stays as it was.
    if (!invertible)
        return;
    QFont font(TextFont);
    // The font's size is taken as layout units, whether it was set in pixels or points: 40 units
    // at 0.2 pixels per unit are measured with an 8-pixel font.
    const double unitsHigh = TextFont.pixelSize() > 0 ? TextFont.pixelSize() : TextFont.pointSizeF();
    font.setPixelSize(std::max(1, RoundClamped(unitsHigh * std::abs(m.m22()))));
    const QRectF box = m.mapRect(QRectF(TextRect.Left, TextRect.Top, TextRect.Width(), TextRect.Height()));
    // The width limits the lines, while the height of a million pixels lets the text grow
    // downwards freely.
    const QRectF need =
        QFontMetricsF(font).boundingRect(QRectF(box.topLeft(), QSizeF(std::max(box.width(), 1.0), 1e6)), Flags, Text);
    const QRectF units = back.mapRect(QRectF(box.topLeft(), need.size()));
    // Only the size is fitted; the left top corner stays where the caller put it.
    TextRect.Right = TextRect.Left + RoundClamped(units.width());
    TextRect.Bottom = TextRect.Top + RoundClamped(units.height());
}

// --- Setters

void TPreview::SetZoom(int Value)
{
    // The lower limit also keeps the conversions from dividing by a zoom of 0.
    Value = std::max(Value, 50);
    if (Value == FZoom)
        return;
    FZoom = Value;
    Relayout();
}

void TPreview::SetUserWidth(int Value)
{
    // At least 1, because the layout divides by the page size.
    Value = std::max(Value, 1);
    if (Value == FUserWidth)
        return;
    FUserWidth = Value;
    // On a printer page the value is only stored; it takes effect once the view goes back to the
    // user size.
    if (!FPrinterPage)
        Relayout();
}

void TPreview::SetUserHeight(int Value)
{
    Value = std::max(Value, 1);
    if (Value == FUserHeight)
        return;
    FUserHeight = Value;
    if (!FPrinterPage)
        Relayout();
}

void TPreview::SetUserBorderX(int Value)
{
    if (Value == FUserBorderX)
        return;
    FUserBorderX = Value;
    if (!FPrinterPage)
        Relayout();
}

void TPreview::SetUserBorderY(int Value)
{
    if (Value == FUserBorderY)
        return;
    FUserBorderY = Value;
    if (!FPrinterPage)
        Relayout();
}

void TPreview::SetUserSize(int Height, int Width)
{
    Height = std::max(Height, 1);
    Width = std::max(Width, 1);
    if (Height == FUserHeight && Width == FUserWidth)
        return;
    FUserHeight = Height;
    FUserWidth = Width;
    if (!FPrinterPage)
        Relayout();
}

// Lays out even when no value changed, unlike the overload without borders. SetViewport needs
// this, because new offsets may come with an unchanged size.
void TPreview::SetUserSize(int Height, int Width, int BorderX, int BorderY)
{
    FUserHeight = std::max(Height, 1);
    FUserWidth = std::max(Width, 1);
    FUserBorderX = BorderX;
    FUserBorderY = BorderY;
    if (!FPrinterPage)
        Relayout();
}

void TPreview::SetViewport(double Width, double Height, double OffsetX, double OffsetY)
{
    FUserOffsetX = RoundClamped(OffsetX);
    FUserOffsetY = RoundClamped(OffsetY);
    // Borders of 0 make the printable area the whole sheet.
    SetUserSize(RoundClamped(Height), RoundClamped(Width), 0, 0);
}

void TPreview::SetPrinterPage(bool Value)
{
    if (Value == FPrinterPage)
        return;
    // Without a usable printer the view stays on the user size, and a later call with True asks
    // again.
    FPrinterPage = Value && printerUsable();
    Relayout();
}

void TPreview::SetCentered(bool Value)
{
    if (Value == FCentered)
        return;
    FCentered = Value;
    Relayout();
}

void TPreview::SetSheetColor(const QColor& Value)
{
    if (Value == FSheetColor)
        return;
    FSheetColor = Value;
    update();
}

void TPreview::SetTransparent(bool Value)
{
    if (Value == FTransparent)
        return;
    FTransparent = Value;
    update();
}

void TPreview::SetShowPrintRect(bool Value)
{
    if (Value == FShowPrintRect)
        return;
    FShowPrintRect = Value;
    update();
}

void TPreview::SetOffsetH(int Value)
{
    if (Value == FOffsetH)
        return;
    // No new layout is needed, because Mapping and the conversions read the offset at every call.
    FOffsetH = Value;
    update();
}

void TPreview::SetOffsetV(int Value)
{
    if (Value == FOffsetV)
        return;
    FOffsetV = Value;
    update();
}

void TPreview::SetUserOffsetX(int Value)
{
    if (Value == FUserOffsetX)
        return;
    FUserOffsetX = Value;
    update();
}

void TPreview::SetUserOffsetY(int Value)
{
    if (Value == FUserOffsetY)
        return;
    FUserOffsetY = Value;
    update();
}

void TPreview::SetAcceptFiles(bool Value)
{
    if (Value == FAcceptFiles)
        return;
    FAcceptFiles = Value;
    setAcceptDrops(Value);
}

// --- Painting

void TPreview::composeBuffer()
{
    resizeBuffer();
    const TRect& reference = FShowPrintRect ? FPrintRect : FSheetRect;
    {
        QPainter p(&FBuffer);
        p.setPen(Qt::NoPen);
        // The classic background: the control's colour around the reference rectangle.
        QRegion outside(rect());
        // The reference rectangle is left out of this fill, so with FTransparent set and
        // FShowPrintRect off it keeps the buffer's former pixels.
        outside -= QRegion(reference.toQRect());
        p.setClipRegion(outside);
        p.fillRect(rect(), palette().color(QPalette::Window));
        p.setClipping(false);
        if (FShowPrintRect) {
            p.fillRect(FSheetRect.toQRect(), Qt::white);
            // Hatches the whole sheet; the sheet colour filled in below then leaves the hatching
            // only in the unprintable border, unless FTransparent is set.
            p.fillRect(FSheetRect.toQRect(), QBrush(Qt::red, Qt::BDiagPattern));
        }
        if (!FTransparent)
            p.fillRect(reference.toQRect(), FSheetColor);
    }
    if (!OnPaint)
        return;
    // The painters of OnPaint open the buffer themselves: no painter of ours may stay open meanwhile.
    PrepareCanvas();
    // Takes back PrepareCanvas's count even when OnPaint throws. RestoreCanvas would not do here:
    // its update would ask for another paint after every paint, without end.
    struct Reset {
        TPreview* self;
        ~Reset()
        {
            if (self->FPaintCnt > 0)
                --self->FPaintCnt;
        }
    } reset{this};
    OnPaint(this);
}

QRect TPreview::PaintClip() const
{
    // One pixel more each way, so that lines on the right and bottom edges are not cut off.
    return QRect(FSheetRect.Left, FSheetRect.Top, FSheetRect.Width() + 1, FSheetRect.Height() + 1);
}

void TPreview::paintEvent(QPaintEvent*)
{
    // A handler of OnPaint can cause a nested paint while the buffer is in use. It is only noted,
    // and Done asks for a new paint once this one is over.
    if (FPainting) {
        FMustRefresh = true;
        return;
    }
    FPainting = true;
    struct Done {
        TPreview* self;
        ~Done()
        {
            self->FPainting = false;
            if (self->FMustRefresh) {
                self->FMustRefresh = false;
                self->update();
            }
        }
    } done{this};
    try {
        composeBuffer();
    } catch (const std::exception&) {
        // A failed paint leaves what was drawn; the next paint tries again. Nothing may cross the event loop.
    }
    QPainter p(this);
    // Copies the pixels as they are instead of blending them with the window.
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(QPointF(0, 0), FBuffer);
}

// --- Mouse

void TPreview::mousePressEvent(QMouseEvent* Event)
{
    const QPoint pos = Event->position().toPoint();
    const int x = FRawMousePos ? pos.x() : MouseXToMM(pos.x());
    const int y = FRawMousePos ? pos.y() : MouseYToMM(pos.y());
    if (OnMouseDown)
        OnMouseDown(this, Event->button(), ShiftStateOf(Event->modifiers(), Event->buttons()), x, y);
}

void TPreview::mouseReleaseEvent(QMouseEvent* Event)
{
    const QPoint pos = Event->position().toPoint();
    const int x = FRawMousePos ? pos.x() : MouseXToMM(pos.x());
    const int y = FRawMousePos ? pos.y() : MouseYToMM(pos.y());
    // buttons() no longer contains the button just released, so the handler learns it only from
    // the button argument.
    if (OnMouseUp)
        OnMouseUp(this, Event->button(), ShiftStateOf(Event->modifiers(), Event->buttons()), x, y);
    if (Event->button() == Qt::LeftButton && rect().contains(pos) && OnClick)
        OnClick(this);
}

void TPreview::mouseDoubleClickEvent(QMouseEvent* Event)
{
    // Qt sends the second press of a double click as this event only, so it is passed on to give
    // every OnMouseUp its OnMouseDown.
    mousePressEvent(Event);
    if (OnDblClick)
        OnDblClick(this);
}

void TPreview::mouseMoveEvent(QMouseEvent* Event)
{
    const QPoint pos = Event->position().toPoint();
    const int x = FRawMousePos ? pos.x() : MouseXToMM(pos.x());
    const int y = FRawMousePos ? pos.y() : MouseYToMM(pos.y());
    if (OnMouseMove)
        OnMouseMove(this, ShiftStateOf(Event->modifiers(), Event->buttons()), x, y);
    // With a button held Qt keeps sending moves outside the window: that is the mouse leaving the view.
    if ((FCaptured || Event->buttons() != Qt::NoButton) && !rect().contains(pos))
        leaving();
}

void TPreview::leaveEvent(QEvent* Event)
{
    QWidget::leaveEvent(Event);
    if (FCaptured)
        leaving();
}

void TPreview::leaving()
{
    // Cleared before the handler runs, so a leaveEvent that follows does not report the same
    // leaving again.
    FCaptured = false;
    if (OnMouseLeaving)
        OnMouseLeaving(this);
}

// --- Dropped files

namespace {

QStringList localFiles(const QMimeData* Data)
{
    QStringList files;
    if (!Data)
        return files;
    // Web addresses and other URLs that are not local are skipped, so a drag holding nothing else
    // counts as empty and is refused.
    for (const QUrl& url : Data->urls())
        if (url.isLocalFile())
            files.append(url.toLocalFile());
    return files;
}

} // namespace

void TPreview::dragEnterEvent(QDragEnterEvent* Event)
{
    if (FAcceptFiles && !localFiles(Event->mimeData()).isEmpty())
        Event->acceptProposedAction();
    else
        Event->ignore();
}

void TPreview::dragMoveEvent(QDragMoveEvent* Event)
{
    if (FAcceptFiles && !localFiles(Event->mimeData()).isEmpty())
        Event->acceptProposedAction();
    else
        Event->ignore();
}

void TPreview::dropEvent(QDropEvent* Event)
{
    const QStringList files = localFiles(Event->mimeData());
    if (!FAcceptFiles || !OnDropFiles || files.isEmpty()) {
        Event->ignore();
        return;
    }
    const QPoint pos = Event->position().toPoint();
    // Without an OnAcceptFiles handler the drop is taken; a handler refuses it by clearing the
    // flag.
    bool accept = true;
    if (OnAcceptFiles)
        OnAcceptFiles(this, files, accept);
    if (!accept) {
        Event->ignore();
        return;
    }
    const TPoint at = FRawMousePos ? TPoint{pos.x(), pos.y()} : TPoint{MouseXToMM(pos.x()), MouseYToMM(pos.y())};
    // The drag source gets its answer before OnDropFiles starts working on the files.
    Event->acceptProposedAction();
    OnDropFiles(this, files, at);
}
