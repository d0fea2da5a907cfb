// A scroll box whose scrollable content is one paint box; paint and mouse events pass through overridable members.
#include "fills/editbox/scrollingpaintbox.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>

// Splits a scroll area into a content widget and its owner. The content forwards paint and mouse
// events to the owner's virtual PaintBox methods, whose mouse versions emit signals, so a derived
// class can convert coordinates before listeners see them. Size requests resize the content, then
// call SizeChanged() and repaint the viewport. The space the content leaves free is painted
// separately by PaintCanvas(). Unless FAutoSize is set, the content is kept at least as large as
// the viewport.
TScrollingPaintBoxContent::TScrollingPaintBoxContent(TOrvScrollingPaintBox* Owner) : QWidget(nullptr), FOwner(Owner)
{
    // The content covers every pixel it owns, so nothing is erased before a paint: no flicker.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    setMouseTracking(true);
}

void TScrollingPaintBoxContent::paintEvent(QPaintEvent* Event)
{
    QPainter painter(this);
    // Only the bounding rectangle of the damaged region is passed on, in content coordinates.
    FOwner->PaintBoxPaint(painter, TRect::fromQRect(Event->rect()));
}

void TScrollingPaintBoxContent::mousePressEvent(QMouseEvent* Event)
{
    // Stored before forwarding, because listeners read MouseButtons() while the signal is being
    // delivered.
    FOwner->FMouseButtons = Event->buttons();
    // The position is fractional and gets rounded, so 10.6 becomes 11.
    const QPoint p = Event->position().toPoint();
    FOwner->PaintBoxMouseDown(Event->button(), Event->modifiers(), p.x(), p.y());
}

void TScrollingPaintBoxContent::mouseMoveEvent(QMouseEvent* Event)
{
    FOwner->FMouseButtons = Event->buttons();
    const QPoint p = Event->position().toPoint();
    FOwner->PaintBoxMouseMove(Event->modifiers(), p.x(), p.y());
}

void TScrollingPaintBoxContent::mouseReleaseEvent(QMouseEvent* Event)
{
    // Qt has already removed the released button from this set; it arrives only as the Button
    // argument.
    FOwner->FMouseButtons = Event->buttons();
    const QPoint p = Event->position().toPoint();
    FOwner->PaintBoxMouseUp(Event->button(), Event->modifiers(), p.x(), p.y());
}

void TScrollingPaintBoxContent::enterEvent(QEnterEvent*)
{
    // The box's own enterEvent emits the same signal, so listeners must cope with several in a
    // row. The same holds for leaving.
    emit FOwner->OnMouseEnter(FOwner);
}

void TScrollingPaintBoxContent::leaveEvent(QEvent*)
{
    emit FOwner->OnMouseLeave(FOwner);
}

TOrvScrollingPaintBox::TOrvScrollingPaintBox(QWidget* Parent)
    : QScrollArea(Parent), FPaintBox(new TScrollingPaintBoxContent(this))
{
    // With a resizable widget QScrollArea would set the content's size itself and override the
    // sizes requested here.
    setWidgetResizable(false);
    // The scroll area takes ownership of the content, which was created without a parent.
    setWidget(FPaintBox);
    // The free space around a small content is filled by PaintCanvas, never erased first.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    viewport()->setAutoFillBackground(false);
    // Resizes without calling SizeChanged(): an override could not be reached from this
    // constructor, so a derived class has to call it in its own.
    FPaintBox->resize(100, 100);
}

int TOrvScrollingPaintBox::ScrollWidth() const
{
    return FPaintBox->width();
}
int TOrvScrollingPaintBox::ScrollHeight() const
{
    return FPaintBox->height();
}
int TOrvScrollingPaintBox::clientWidth() const
{
    return viewport()->width();
}
int TOrvScrollingPaintBox::clientHeight() const
{
    return viewport()->height();
}

void TOrvScrollingPaintBox::afterContentResize()
{
    // Runs before the repaint so that buffers depending on the content size fit when painting
    // starts.
    SizeChanged();
    viewport()->update();
}

void TOrvScrollingPaintBox::SetScrollWidth(int Value)
{
    if (Value == FPaintBox->width())
        return;
    // The request is raised to the viewport's width: asking for 200 in a viewport 300 wide gives
    // 300. With FAutoSize it is taken as it is.
    if (!FAutoSize)
        Value = std::max(clientWidth(), Value);
    FPaintBox->resize(Value, FPaintBox->height());
    afterContentResize();
}

void TOrvScrollingPaintBox::SetScrollHeight(int Value)
{
    if (Value == FPaintBox->height())
        return;
    if (!FAutoSize)
        Value = std::max(clientHeight(), Value);
    FPaintBox->resize(FPaintBox->width(), Value);
    afterContentResize();
}

void TOrvScrollingPaintBox::SetScrollSize(int W, int H)
{
    // Both dimensions change in one resize, so SizeChanged() runs once instead of once per
    // dimension. It also runs when the size stays the same.
    if (FAutoSize)
        FPaintBox->resize(W, H);
    else
        FPaintBox->resize(std::max(clientWidth(), W), std::max(clientHeight(), H));
    afterContentResize();
}

void TOrvScrollingPaintBox::SetScrollBarMargins(int Horizontal, int Vertical)
{
    // Takes effect at the next MakeVisible() of a rectangle; nothing scrolls now.
    FHorzMargin = Horizontal;
    FVertMargin = Vertical;
}

void TOrvScrollingPaintBox::MakeVisible(int X, int Y)
{
    // Points outside the content are ignored.
    if (!FPaintBox->rect().contains(X, Y))
        return;
    // Viewport coordinates already include the scroll position, so a negative value is the
    // distance to scroll back. In a viewport 200 wide, x = 250 scrolls 50 forward.
    const QPoint p = FPaintBox->mapTo(viewport(), QPoint(X, Y));
    if (p.x() < 0)
        horizontalScrollBar()->setValue(horizontalScrollBar()->value() + p.x());
    else if (p.x() > clientWidth())
        horizontalScrollBar()->setValue(horizontalScrollBar()->value() + p.x() - clientWidth());
    if (p.y() < 0)
        verticalScrollBar()->setValue(verticalScrollBar()->value() + p.y());
    else if (p.y() > clientHeight())
        verticalScrollBar()->setValue(verticalScrollBar()->value() + p.y() - clientHeight());
}

namespace {

// How far a scroll bar moves so that [Low, High) shows in a client of Size; a range wider than the
// client keeps its low end in view.
int scrollDelta(int Low, int High, int Size)
{
    // The low end is tested first, so it wins when the range sticks out on both sides.
    if (Low < 0)
        return Low;
    if (High > Size) {
        // Low 50, High 400 and Size 200 cut High to 250 and give 50, which puts Low exactly at 0.
        // A range that fits, such as 150 to 230, moves by 30.
        if (High - Low > Size)
            High = Low + Size;
        return High - Size;
    }
    return 0;
}

} // namespace

void TOrvScrollingPaintBox::MakeVisible(const TRect& R)
{
    // Both corners are mapped before either bar moves, so the horizontal scroll cannot distort the
    // vertical distance. Margins reaching past the content do no harm, as the bars limit their
    // values to their range.
    const QPoint topLeft = FPaintBox->mapTo(viewport(), QPoint(R.Left - FHorzMargin, R.Top - FVertMargin));
    const QPoint bottomRight = FPaintBox->mapTo(viewport(), QPoint(R.Right + FHorzMargin, R.Bottom + FVertMargin));
    QScrollBar* h = horizontalScrollBar();
    QScrollBar* v = verticalScrollBar();
    h->setValue(h->value() + scrollDelta(topLeft.x(), bottomRight.x(), clientWidth()));
    v->setValue(v->value() + scrollDelta(topLeft.y(), bottomRight.y(), clientHeight()));
}

TRect TOrvScrollingPaintBox::ScrollRect() const
{
    return Rect(0, 0, FPaintBox->width(), FPaintBox->height());
}

TRect TOrvScrollingPaintBox::VisibleRect() const
{
    // A scrolled content lies at a negative position: x = -120 in a viewport 300 wide makes 120 to
    // 420 visible. The result can extend past a content smaller than the viewport.
    const int left = -FPaintBox->x();
    const int top = -FPaintBox->y();
    return Rect(left, top, left + clientWidth(), top + clientHeight());
}

void TOrvScrollingPaintBox::PaintBoxMouseDown(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y)
{
    // An override passes its converted coordinates to this method, and the signal then carries
    // those.
    emit OnMouseDown(this, Button, Shift, X, Y);
}

void TOrvScrollingPaintBox::PaintBoxMouseMove(Qt::KeyboardModifiers Shift, int X, int Y)
{
    emit OnMouseMove(this, Shift, X, Y);
}

void TOrvScrollingPaintBox::PaintBoxMouseUp(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y)
{
    emit OnMouseUp(this, Button, Shift, X, Y);
}

// An override must cover the whole of Clip, since the content is marked opaque and Qt erases
// nothing beforehand.
void TOrvScrollingPaintBox::PaintBoxPaint(QPainter&, const TRect&) {}

// Hook for buffers tied to the content size. It is also called when the size turned out unchanged,
// so overrides should tolerate repeated calls.
void TOrvScrollingPaintBox::SizeChanged() {}

void TOrvScrollingPaintBox::PaintCanvas(QPainter& Canvas)
{
    // The free space right of and below the content, the corner included, in the box's colour.
    const QColor color = palette().color(QPalette::Window);
    // The content is a child of the viewport, so its geometry is already in the coordinates
    // painted here.
    const QRect content = FPaintBox->geometry();
    const int cw = clientWidth();
    const int ch = clientHeight();
    // Computed from position and width because QRect::right() is one less. With the content ending
    // at 200 in a viewport 300 wide, the strip starts at 200 and is 100 wide.
    const int right = content.x() + content.width();
    const int bottom = content.y() + content.height();
    if (right < cw)
        Canvas.fillRect(QRect(right, 0, cw - right, ch), color);
    if (bottom < ch)
        Canvas.fillRect(QRect(0, bottom, cw, ch - bottom), color);
    // Emitted after the strips are filled, so that a listener's drawing lies on top of them.
    emit OnPaint(this, Canvas);
}

void TOrvScrollingPaintBox::paintEvent(QPaintEvent*)
{
    // A scroll area receives its viewport's paint events here, so the painter has to be opened on
    // the viewport, not on this widget.
    QPainter painter(viewport());
    PaintCanvas(painter);
}

void TOrvScrollingPaintBox::resizeEvent(QResizeEvent* Event)
{
    QScrollArea::resizeEvent(Event);
    // The content grows to the visible area but never shrinks with it.
    if (!FAutoSize) {
        const int w = std::max(FPaintBox->width(), clientWidth());
        const int h = std::max(FPaintBox->height(), clientHeight());
        if (w != FPaintBox->width() || h != FPaintBox->height())
            FPaintBox->resize(w, h);
    }
    // Called even if the content kept its size, and with FAutoSize as well.
    SizeChanged();
}

void TOrvScrollingPaintBox::enterEvent(QEnterEvent* Event)
{
    QScrollArea::enterEvent(Event);
    emit OnMouseEnter(this);
}

void TOrvScrollingPaintBox::leaveEvent(QEvent* Event)
{
    QScrollArea::leaveEvent(Event);
    emit OnMouseLeave(this);
}
