// The panning scroll box: a snapshot follows the right-dragged pointer and the scroll position follows on release.
#include "widgets/orvscrollbox.h"

#include <QContextMenuEvent>
#include <QLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>

// Shows the snapshot over the visible content while a pan runs; the pointer passes through it.
class TOrvScrollBox::TPanOverlay : public QWidget {
public:
    // Stays hidden until StartMoving sizes it to the viewport and shows it. As a child of the
    // viewport it is also caught by the snapshot, so it must be hidden whenever StartMoving grabs
    // one.
    explicit TPanOverlay(TOrvScrollBox* Box) : QWidget(Box->viewport()), FBox(Box)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        // Qt does not erase the background of an opaque widget, so paintEvent has to fill the
        // whole rectangle itself.
        setAttribute(Qt::WA_OpaquePaintEvent);
        hide();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        // One off-screen picture per move: white where the snapshot left the area, the snapshot shifted.
        QPainter p(this);
        p.fillRect(rect(), Qt::white);
        // With a pan offset of (30, 0) the picture starts at x = 30 and the left 30 pixels stay
        // white.
        p.drawImage(FBox->FPanOffset, FBox->FBuffer);
    }

private:
    TOrvScrollBox* FBox;
};

namespace {

// Both bars share this mapping, so a step to the right also arrives as scLineDown and a step to
// the left as scLineUp.
TScrollCode orvScrollCode(int Action)
{
    switch (Action) {
    case QAbstractSlider::SliderSingleStepAdd: return scLineDown;
    case QAbstractSlider::SliderSingleStepSub: return scLineUp;
    case QAbstractSlider::SliderPageStepAdd: return scPageDown;
    case QAbstractSlider::SliderPageStepSub: return scPageUp;
    case QAbstractSlider::SliderToMinimum: return scTop;
    case QAbstractSlider::SliderToMaximum: return scBottom;
    case QAbstractSlider::SliderMove: return scTrack;
    default: return scPosition;
    }
}

} // namespace

TOrvScrollBox::TOrvScrollBox(QWidget* Parent) : QScrollArea(Parent), FClient(new QWidget)
{
    FClient->setObjectName(QStringLiteral("Client"));
    setWidget(FClient);
    // Qt must not size the client itself: UpdateScrollBars does, and the scroll ranges result from
    // that size.
    setWidgetResizable(false);
    FOverlay = new TPanOverlay(this);
    // X11 sends the context menu at the press, which would end a pan before it began: the menu comes at the
    // release instead, when no pan happened.
    viewport()->setContextMenuPolicy(Qt::PreventContextMenu);
    FClient->setContextMenuPolicy(Qt::PreventContextMenu);
    // This filter sees children come and go; eventFilter then puts the same filter on each added
    // child widget.
    FClient->installEventFilter(this);
    connect(horizontalScrollBar(), &QAbstractSlider::actionTriggered, this,
            [this](int Action) { reportScroll(horizontalScrollBar(), Action, OnScrollHorz); });
    connect(verticalScrollBar(), &QAbstractSlider::actionTriggered, this,
            [this](int Action) { reportScroll(verticalScrollBar(), Action, OnScrollVert); });
    // The slider's release is no slider action, so -1 stands for it and reportScroll turns it into
    // scEndScroll.
    connect(horizontalScrollBar(), &QAbstractSlider::sliderReleased, this,
            [this] { reportScroll(horizontalScrollBar(), -1, OnScrollHorz); });
    connect(verticalScrollBar(), &QAbstractSlider::sliderReleased, this,
            [this] { reportScroll(verticalScrollBar(), -1, OnScrollVert); });
}

TOrvScrollBox::~TOrvScrollBox() = default;

void TOrvScrollBox::reportScroll(QScrollBar* Bar, int Action, const TScrollEvent& Handler)
{
    if (!Handler)
        return;
    // The action has moved the slider but not yet the value: the slider position is the new one. What the
    // handler writes back is not applied.
    int pos = Bar->sliderPosition();
    Handler(this, Action < 0 ? scEndScroll : orvScrollCode(Action), pos);
}

int TOrvScrollBox::HorzPosition() const
{
    return horizontalScrollBar()->value();
}
int TOrvScrollBox::VertPosition() const
{
    return verticalScrollBar()->value();
}
void TOrvScrollBox::SetHorzPosition(int Value)
{
    horizontalScrollBar()->setValue(Value);
}
void TOrvScrollBox::SetVertPosition(int Value)
{
    verticalScrollBar()->setValue(Value);
}

bool TOrvScrollBox::anyBarShown() const
{
    // Judged by policy and range, not by visibility: a bar that is forced on but has nothing to
    // scroll does not count, so no pan starts for it.
    auto shown = [](const QScrollBar* bar, Qt::ScrollBarPolicy policy) {
        return policy != Qt::ScrollBarAlwaysOff && bar->maximum() > bar->minimum();
    };
    return shown(horizontalScrollBar(), horizontalScrollBarPolicy())
           || shown(verticalScrollBar(), verticalScrollBarPolicy());
}

void TOrvScrollBox::StartMoving(QWidget* Control, int X, int Y)
{
    // A second start during a pan would replace the snapshot and the start point, so it is
    // ignored.
    if (Panning() || !anyBarShown())
        return;
    FMoveControl = Control;
    // The snapshot is taken before Control is hidden, so the control is still seen in the moving
    // picture.
    FBuffer = viewport()->grab().toImage();
    // Panning() tests this image for null, so without a replacement Moving and EndMoving would
    // return at once.
    if (FBuffer.isNull())
        FBuffer = QImage(viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    QPoint grab(X, Y);
    // The start point is converted to viewport coordinates while the control is still in place.
    // Moving and EndMoving do no such conversion and expect viewport coordinates even when the pan
    // began on a control.
    if (Control) {
        grab = viewport()->mapFromGlobal(Control->mapToGlobal(grab));
        // Set before hide(), whose Hide event reaches UpdateScrollBars through the filter: the
        // client would otherwise shrink and the scroll position could be clamped in the middle of
        // the pan.
        FRangesSuspended = true;
        Control->hide();
    }
    FClickedX = grab.x();
    FClickedY = grab.y();
    FPanOffset = QPoint(0, 0);
    FOverlay->setGeometry(viewport()->rect());
    FOverlay->raise();
    FOverlay->show();
}

void TOrvScrollBox::Moving(int X, int Y)
{
    if (!Panning())
        return;
    // Always measured from the start point, not from the last move, so skipped mouse moves cause
    // no drift.
    FPanOffset = QPoint(X - FClickedX, Y - FClickedY);
    FOverlay->update();
    viewport()->setCursor(Qt::ClosedHandCursor);
}

// The content follows the pointer: pressed at x = 200 and released at 150 with the bar at 100, the
// new position is 100 + 200 - 150 = 150. The scroll bar clamps a result outside its range.
void TOrvScrollBox::EndMoving(int X, int Y)
{
    if (!Panning())
        return;
    SetHorzPosition(HorzPosition() + FClickedX - X);
    SetVertPosition(VertPosition() + FClickedY - Y);
    // Dropping the image is what ends the pan, as Panning() looks at nothing else.
    FBuffer = QImage();
    FOverlay->hide();
    if (FMoveControl)
        FMoveControl->show();
    viewport()->update();
    viewport()->unsetCursor();
    // The control may have been destroyed during the pan, which clears the QPointer; the suspended
    // flag still tells that the ranges have to be released. The flag is cleared first, or
    // UpdateScrollBars would return without doing anything.
    if (FMoveControl || FRangesSuspended) {
        FRangesSuspended = false;
        FMoveControl = nullptr;
        UpdateScrollBars();
    }
}

// Sizes the client to its content but never below the viewport. Resizing the client is enough,
// since the scroll area derives its ranges from the widget's size.
void TOrvScrollBox::UpdateScrollBars()
{
    if (FRangesSuspended)
        return;
    QSize extent(0, 0);
    if (FClient->layout()) {
        extent = FClient->layout()->minimumSize();
    } else {
        for (QObject* o : FClient->children()) {
            auto* child = qobject_cast<QWidget*>(o);
            if (!child || child->isWindow() || (child->isHidden() && child != FMoveControl))
                continue;
            // QRect::right() is the last pixel inside: a child at x = 10 with width 100 has
            // right() = 109 and needs an extent of 110. Children that reach left of or above the
            // origin add nothing on that side.
            extent = extent.expandedTo(QSize(child->geometry().right() + 1, child->geometry().bottom() + 1));
        }
    }
    const QSize size = extent.expandedTo(viewport()->size());
    if (FClient->size() != size)
        FClient->resize(size);
}

void TOrvScrollBox::PaintClient(QPainter&) {}

void TOrvScrollBox::paintEvent(QPaintEvent*)
{
    // A scroll area receives the paint events of its viewport here, so the painter must be opened
    // on the viewport and not on the box.
    QPainter p(viewport());
    PaintClient(p);
}

void TOrvScrollBox::mousePressEvent(QMouseEvent* Event)
{
    const QPoint pos = Event->position().toPoint();
    if (Event->button() == Qt::RightButton) {
        // The press state is recorded even when panning is off, because the release needs it to
        // decide on the context menu.
        FRightPressed = true;
        FPanMoved = false;
        FRightPressPos = pos;
        if (FCanPan)
            StartMoving(nullptr, pos.x(), pos.y());
    }
    if (OnMouseDown)
        OnMouseDown(this, Event->button(), Event->modifiers(), pos.x(), pos.y());
    Event->accept();
}

void TOrvScrollBox::mouseMoveEvent(QMouseEvent* Event)
{
    const QPoint pos = Event->position().toPoint();
    if (FCanPan && Panning()) {
        // Once set, this stays set until the next right press, so a pan that returns to its
        // starting point still opens no menu.
        if (pos != FRightPressPos)
            FPanMoved = true;
        Moving(pos.x(), pos.y());
    }
    if (OnMouseMove)
        OnMouseMove(this, Event->button(), Event->modifiers(), pos.x(), pos.y());
    Event->accept();
}

void TOrvScrollBox::mouseReleaseEvent(QMouseEvent* Event)
{
    const QPoint pos = Event->position().toPoint();
    bool openMenu = false;
    if (Event->button() == Qt::RightButton) {
        // The pan ends before OnMouseUp is called, so the handler already reads the new scroll
        // position.
        if (FCanPan)
            EndMoving(pos.x(), pos.y());
        // All three must hold: the press came through this box, no pan moved, and the pointer is
        // where it went down. The last test also covers the case without a pan, where FPanMoved is
        // never set.
        openMenu = FRightPressed && !FPanMoved && pos == FRightPressPos;
        FRightPressed = false;
    }
    if (OnMouseUp)
        OnMouseUp(this, Event->button(), Event->modifiers(), pos.x(), pos.y());
    Event->accept();
    if (openMenu) {
        QContextMenuEvent menu(QContextMenuEvent::Mouse, mapFromGlobal(viewport()->mapToGlobal(pos)),
                               viewport()->mapToGlobal(pos), Event->modifiers());
        // The scroll area leaves mouse menus to its viewport; the box's own menu policy decides here.
        QWidget::event(&menu);
    }
}

void TOrvScrollBox::wheelEvent(QWheelEvent* Event)
{
    const QPoint delta = Event->angleDelta();
    bool handled = false;
    if (delta.y() != 0 && !(Event->modifiers() & (Qt::ShiftModifier | Qt::AltModifier | Qt::ControlModifier))) {
        // A notch forward (120) moves the view 120 pixels toward the top of the content.
        SetVertPosition(VertPosition() - delta.y());
        handled = true;
    }
    // Qt's horizontal delta is positive toward the left edge; a held key or button keeps it from scrolling.
    if (delta.x() != 0 && Event->modifiers() == Qt::NoModifier && Event->buttons() == Qt::NoButton) {
        SetHorzPosition(HorzPosition() - delta.x());
        handled = true;
    }
    // A wheel turn that was used counts as handled even at the end of the range, so it does not go
    // on to scroll a parent; an unused one is passed on.
    Event->setAccepted(handled);
}

void TOrvScrollBox::resizeEvent(QResizeEvent* Event)
{
    QScrollArea::resizeEvent(Event);
    // The client must grow with a larger viewport, and may shrink again down to its content's
    // extent.
    UpdateScrollBars();
}

bool TOrvScrollBox::eventFilter(QObject* Watched, QEvent* Event)
{
    // The scroll ranges follow the children as the box's own automatic ranges do.
    if (Watched == FClient) {
        // The child may still be under construction here, so only the filter is installed; its
        // later Move, Resize or Show event brings the recalculation.
        if (Event->type() == QEvent::ChildAdded) {
            if (auto* child = qobject_cast<QWidget*>(static_cast<QChildEvent*>(Event)->child()))
                child->installEventFilter(this);
        }
        if (Event->type() == QEvent::ChildRemoved || Event->type() == QEvent::LayoutRequest)
            UpdateScrollBars();
    } else if (Watched->parent() == FClient) {
        // Only direct children are looked at. A child that has moved to another parent keeps the
        // filter, but its events no longer pass the parent test above.
        switch (Event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::Hide: UpdateScrollBars(); break;
        default: break;
        }
    }
    // The base class must still see the client's own Resize event, from which it updates the
    // scroll bars.
    return QScrollArea::eventFilter(Watched, Event);
}
