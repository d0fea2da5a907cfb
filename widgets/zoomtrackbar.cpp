// The zoom track bar: slider layout by orientation and tick side, scroll events and the tick labels.
#include "widgets/zoomtrackbar.h"

#include "foundation/formhelpers.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionSlider>
#include <QWheelEvent>

#include <algorithm>

namespace {

// Pixels between a vertical slider's edge and its labels.
constexpr int VerticalLabelGap = 4;

} // namespace

// The style moves the handle's leading edge over the groove less the handle's length, so half that
// length is added to reach the centre. With a groove of 200 pixels from 0 and a handle of 20,
// value 50 of 0 to 100 lands at 0 + 10 + 90 = 100. A groove shorter than the handle counts as a
// span of 0, and upsideDown carries the inverted appearance into the result.
int TTrackBar::TickPosition(int Value) const
{
    QStyleOptionSlider option;
    initStyleOption(&option);
    const QRect groove = style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderGroove, this);
    const QRect handle = style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this);
    const bool horizontal = orientation() == Qt::Horizontal;
    const int length = horizontal ? handle.width() : handle.height();
    const int start = horizontal ? groove.x() : groove.y();
    const int span = (horizontal ? groove.width() : groove.height()) - length;
    return start + length / 2
           + QStyle::sliderPositionFromValue(minimum(), maximum(), Value, std::max(span, 0), option.upsideDown);
}

TTrackBar::TTrackBar(Qt::Orientation Orientation, QWidget* Parent)
    : QSlider(Orientation, Parent), FWheelEnd(new QTimer(this))
{
    // The steps of a wheel turn, and the many small ones of a touchpad swipe, end as one scroll once the wheel
    // rests: the zoom and the filters act on that end.
    FWheelEnd->setSingleShot(true);
    FWheelEnd->setInterval(WheelEndDelay);
    connect(FWheelEnd, &QTimer::timeout, this, &TTrackBar::EndWheelScroll);
}

// Reached from the timer, from a touchpad's own end of scroll and from the next mouse or key
// press. FWheelMoved lets the signal out once per series, and only if the slider moved; it is
// cleared before the signal, so a handler that gets back here finds nothing waiting.
void TTrackBar::EndWheelScroll()
{
    FWheelEnd->stop();
    if (!FWheelMoved)
        return;
    FWheelMoved = false;
    emit scrollEnded();
}

void TTrackBar::wheelEvent(QWheelEvent* Event)
{
    // A notch moves the slider by the desktop's lines of LineSize, two notches twice as far; a touchpad's pieces
    // count once they make a notch. Up moves towards Max, a sideways swipe as Qt's own sliders take it.
    const QPoint angle = Event->angleDelta();
    int delta = angle.y() != 0 ? angle.y() : -angle.x();
    // Undoes the system's reversed scrolling, so that the direction follows the wheel itself.
    if (Event->inverted())
        delta = -delta;
    // A vertical zoom bar sets inverted controls because Min is on top; there a turn up moves
    // towards Min.
    if (invertedControls())
        delta = -delta;
    const int notches = FWheel.Add(delta);
    if (notches != 0) {
        // Two notches at 3 lines and a single step of 10 make 60: from 70 in 0 to 100 the target
        // is 130, clamped to 100. The product is formed in 64 bits so that it cannot overflow
        // before the clamp.
        const qint64 target =
            qint64(sliderPosition()) + qint64(notches) * QApplication::wheelScrollLines() * singleStep();
        const int position = int(std::clamp<qint64>(target, minimum(), maximum()));
        if (position != sliderPosition()) {
            setSliderPosition(position);
            triggerAction(SliderMove);
            FWheelMoved = true;
        }
    }
    // Accepted also for a fraction of a notch or at the end of the range; otherwise Qt would offer
    // the event to the parent, which might scroll instead.
    Event->setAccepted(isEnabled() && (angle.x() != 0 || angle.y() != 0));
    if (!FWheelMoved)
        return;
    // Without an end phase each further event restarts the timer, so the delay counts from the
    // last one.
    if (Event->phase() == Qt::ScrollEnd)
        EndWheelScroll();
    else
        FWheelEnd->start();
}

void TTrackBar::mousePressEvent(QMouseEvent* Event)
{
    // The wheel's end must go out before the press can move the slider, or it would report the
    // position of the new gesture.
    EndWheelScroll();
    QSlider::mousePressEvent(Event);
}

void TTrackBar::mouseReleaseEvent(QMouseEvent* Event)
{
    // The base class finishes the drag first, so listeners to scrollEnded find the final value.
    QSlider::mouseReleaseEvent(Event);
    if (Event->button() == Qt::LeftButton)
        emit scrollEnded();
}

void TTrackBar::keyPressEvent(QKeyEvent* Event)
{
    EndWheelScroll();
    QSlider::keyPressEvent(Event);
}

void TTrackBar::keyReleaseEvent(QKeyEvent* Event)
{
    QSlider::keyReleaseEvent(Event);
    static constexpr int keys[] = {Qt::Key_Left,   Qt::Key_Right,    Qt::Key_Up,   Qt::Key_Down,
                                   Qt::Key_PageUp, Qt::Key_PageDown, Qt::Key_Home, Qt::Key_End};
    // A held key also sends releases marked as auto-repeat; skipping them leaves one end per real
    // release.
    if (!Event->isAutoRepeat() && std::find(std::begin(keys), std::end(keys), Event->key()) != std::end(keys))
        emit scrollEnded();
}

TZoomTrackBar::TZoomTrackBar(QWidget* Parent) : TCustomOrvPanel(Parent)
{
    FTrackBar = new TTrackBar(Qt::Horizontal, this);
    FTrackBar->setRange(0, 100);
    FTrackBar->setSingleStep(10);
    FTrackBar->setPageStep(20);
    connect(FTrackBar, &TTrackBar::scrollEnded, this, [this] { UserScroll(scEndScroll); });
    // Qt emits actionTriggered after moving sliderPosition but before value follows, which is why
    // UserScroll reads sliderPosition. Add actions go towards Max and are reported as down.
    connect(FTrackBar, &QAbstractSlider::actionTriggered, this, [this](int action) {
        switch (action) {
        case QAbstractSlider::SliderSingleStepAdd: UserScroll(scLineDown); break;
        case QAbstractSlider::SliderSingleStepSub: UserScroll(scLineUp); break;
        case QAbstractSlider::SliderPageStepAdd: UserScroll(scPageDown); break;
        case QAbstractSlider::SliderPageStepSub: UserScroll(scPageUp); break;
        case QAbstractSlider::SliderToMinimum: UserScroll(scTop); break;
        case QAbstractSlider::SliderToMaximum: UserScroll(scBottom); break;
        case QAbstractSlider::SliderMove: UserScroll(scTrack); break;
        default: break;
        }
    });
    UpdateTicks();
    ArrangeTrackBar();
}

void TZoomTrackBar::UserScroll(TScrollCode Code)
{
    // The position the slider has taken; what a handler leaves is not applied.
    int position = FTrackBar->sliderPosition();
    DoScroll(Code, position);
}

void TZoomTrackBar::DoScroll(TScrollCode ScrollCode, int& ScrollPos)
{
    if (OnScroll)
        OnScroll(this, ScrollCode, ScrollPos);
}

// The slider clamps first, so 150 in 0 to 100 is announced as 100. The handler may change that
// position, and the second setValue applies it without a further scroll event; setValue triggers
// no slider action, so neither write comes back through UserScroll.
void TZoomTrackBar::SetPosition(int Value)
{
    if (Value == FTrackBar->value())
        return;
    FTrackBar->setValue(Value);
    int position = FTrackBar->value();
    DoScroll(scEndScroll, position);
    FTrackBar->setValue(position);
}

void TZoomTrackBar::SetLabels(const QStringList& Value)
{
    FLabels = Value;
    update();
}

void TZoomTrackBar::SetMin(int Value)
{
    // QSlider would raise its maximum to fit such a minimum. To move a range from 0–100 to
    // 200–300, Max must therefore be set first, or the 200 is ignored.
    if (Value > Max())
        return;
    FTrackBar->setMinimum(Value);
    update();
}

void TZoomTrackBar::SetMax(int Value)
{
    // A lower maximum can pull the position down with it; that change does not go through
    // OnScroll.
    if (Value < Min())
        return;
    FTrackBar->setMaximum(Value);
    update();
}

void TZoomTrackBar::SetFrequency(int Value)
{
    FFrequency = Value;
    UpdateTicks();
    update();
}

void TZoomTrackBar::SetTickStyle(TTickStyle Value)
{
    FTickStyle = Value;
    UpdateTicks();
    update();
}

void TZoomTrackBar::SetOrientation(TTrackBarOrientation Value)
{
    FOrientation = Value;
    const bool vertical = Value == trVertical;
    FTrackBar->setOrientation(vertical ? Qt::Vertical : Qt::Horizontal);
    // Vertical: Min on top, and the Up key moves towards it.
    FTrackBar->setInvertedAppearance(vertical);
    FTrackBar->setInvertedControls(vertical);
    ArrangeTrackBar();
}

void TZoomTrackBar::SetTickMarks(TTickMark Value)
{
    FTickMarks = Value;
    UpdateTicks();
    ArrangeTrackBar();
}

void TZoomTrackBar::SetThumbLength(int Value)
{
    FThumbLength = Value;
    ArrangeTrackBar();
}

void TZoomTrackBar::SetSliderVisible(bool Value)
{
    FSliderVisible = Value;
    // Only the handle's look changes: the slider still takes mouse and keys. The empty style sheet
    // brings the normal handle back.
    FTrackBar->setStyleSheet(Value ? QString() : QStringLiteral("QSlider::handle { background: transparent; }"));
}

void TZoomTrackBar::SetEnabled(bool Value)
{
    TCustomOrvPanel::SetEnabled(Value);
    FTrackBar->setEnabled(Value);
    update();
}

void TZoomTrackBar::UpdateTicks()
{
    // tsManual, like tsNone, shows no slider ticks; the labels are painted all the same.
    if (FTickStyle != tsAuto) {
        FTrackBar->setTickPosition(QSlider::NoTicks);
        return;
    }
    // Indexed by TTickMark, so the order must match that enum. Qt uses the same values for below
    // and right, and for above and left, so the table serves both orientations.
    static constexpr QSlider::TickPosition sides[] = {QSlider::TicksBelow, QSlider::TicksAbove,
                                                      QSlider::TicksBothSides};
    FTrackBar->setTickPosition(sides[FTickMarks]);
    FTrackBar->setTickInterval(FFrequency);
}

void TZoomTrackBar::ArrangeTrackBar()
{
    // Rows follow TTrackBarOrientation, columns TTickMark. A horizontal bar with a thumb of 20 and
    // ticks below is 20 + 7 = 27 pixels across.
    static constexpr int margins[2][3] = {{7, 10, 15}, {9, 12, 15}};
    const int across = FThumbLength + margins[FOrientation][FTickMarks];
    const QRect inner = InnerRect().toQRect();
    if (FOrientation == trHorizontal) {
        // With ticks on top the slider sits at the bottom edge and leaves the room above to the
        // labels. QRect::bottom() is the last row inside, hence the + 1: for rows 0 to 49 and 30
        // pixels across, y is 20.
        const int y = FTickMarks == tmTopLeft ? inner.bottom() + 1 - across : inner.top();
        FTrackBar->setGeometry(inner.x(), y, inner.width(), across);
    } else {
        const int x = FTickMarks == tmTopLeft ? inner.right() + 1 - across : inner.left();
        FTrackBar->setGeometry(x, inner.y(), across, inner.height());
    }
    update();
}

void TZoomTrackBar::resizeEvent(QResizeEvent* Event)
{
    TCustomOrvPanel::resizeEvent(Event);
    ArrangeTrackBar();
}

bool TZoomTrackBar::StepLabel(int Step, QString& Text, int& Pos) const
{
    // In 64 bits, so that a large step cannot overflow before the comparison with Max; the later
    // cast to int is then in range. With Min 0 and a frequency of 20, step 3 is 60. A frequency of
    // 0 or less leaves only step 0.
    const int64_t value = int64_t(Min()) + int64_t(Step) * FFrequency;
    if (Step < 0 || value > Max() || (Step > 0 && FFrequency <= 0))
        return false;
    if (FLabels.isEmpty())
        Text = QString::number(value);
    else if (Step < FLabels.size())
        Text = FLabels.at(Step);
    else
        return false;
    const int p = FTrackBar->TickPosition(int(value));
    Pos = (FOrientation == trHorizontal ? FTrackBar->x() : FTrackBar->y()) + p;
    // An empty entry in the labels leaves its tick bare while the later ones keep their places.
    return !Text.isEmpty();
}

void TZoomTrackBar::DrawTickLabel(QPainter& Painter, int Pos, const QString& Text)
{
    const QFontMetrics metrics(font());
    const QRect slider = FTrackBar->geometry();
    const int border = BorderWidth();
    QRect r;
    int flags = 0;
    if (FOrientation == trHorizontal) {
        const int w = metrics.horizontalAdvance(Text);
        const int h = metrics.height();
        const int top = FTickMarks == tmTopLeft ? slider.top() - h : slider.bottom() + 1;
        // Labels at the ends are pulled inside the border rather than cut.
        if (Pos - w / 2 < 0) {
            r = QRect(border + 2, top, w, h);
            flags = Qt::AlignLeft;
        } else if (Pos + w / 2 > width() - border) {
            r = QRect(width() - border - 2 - w, top, w, h);
            flags = Qt::AlignRight;
        } else {
            // Twice the text's width around Pos, so the centred text has its middle on the tick:
            // Pos 50 and width 20 give a rectangle from 30, 40 wide.
            r = QRect(Pos - w, top, 2 * w, h);
            flags = Qt::AlignHCenter;
        }
    } else {
        const int h = metrics.height();
        const int w = metrics.horizontalAdvance(Text);
        const int top = Pos - h / 2;
        // The slider draws its ticks at its very edge: the labels keep a gap, so "20" does not read "-20".
        if (FTickMarks == tmTopLeft) {
            r = QRect(slider.left() - VerticalLabelGap - w, top, w, h);
            flags = Qt::AlignRight;
        } else {
            r = QRect(slider.right() + 1 + VerticalLabelGap, top, w, h);
            flags = Qt::AlignLeft;
        }
    }
    flags |= Qt::AlignTop;
    if (FTrackBar->isEnabled()) {
        Painter.setPen(palette().color(QPalette::WindowText));
        Painter.drawText(r, flags, Text);
    } else {
        DrawEmbossedText(Painter, Text, r, flags, palette());
    }
}

void TZoomTrackBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    DrawFrame(painter);
    if (!FLabelsVisible)
        return;
    painter.setFont(font());
    // In 64 bits: a range over the whole integer span must not overflow.
    const int64_t steps =
        FLabels.isEmpty() ? (FFrequency > 0 ? (int64_t(Max()) - Min()) / FFrequency + 1 : 1) : FLabels.size();
    // Min 0, Max 100 and a frequency of 30 give 100 / 30 + 1 = 4 steps: 0, 30, 60 and 90. Given
    // labels set the count instead, and StepLabel drops those beyond Max.
    for (int64_t step = 0; step < steps; ++step) {
        QString text;
        int pos = 0;
        if (StepLabel(int(step), text, pos))
            DrawTickLabel(painter, pos, text);
    }
}
