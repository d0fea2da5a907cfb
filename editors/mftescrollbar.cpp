// The formatted-text editor's scroll bar over QScrollBar: the editor's range and position, look, smooth moves.
#include "editors/mftescrollbar.h"

#include "platform/colors.h"

#include <QAbstractScrollArea>
#include <QElapsedTimer>
#include <QStyle>
#include <QThread>

#include <algorithm>

// Keeps the editor's own record of position, range and steps and maps it onto a QScrollBar.
// Setters store a value and, where range, visibility or look is concerned, call OnUpdateNeeded;
// the owner answers with UpdateBar, which derives the largest position from the visible size,
// applies a changed look and clamps the position again. Moves made through Qt come back by
// valueChanged, so FPosition and value() stay in step. With smooth moves on, actionTriggered turns
// a line or page step into several small repainted ones. SetPosition clamps against the range
// UpdateBar calculated, so a position set before the first UpdateBar ends at 0.
TMFTEScrollBar::TMFTEScrollBar(QAbstractScrollArea* Control, TScrollBarKind Kind)
    : QScrollBar(Kind == sbHorizontal ? Qt::Horizontal : Qt::Vertical, Control), FControl(Control), FKind(Kind),
      FColor(clBtnHighlight)
{
    setObjectName(Kind == sbHorizontal ? QStringLiteral("HorzScrollBar") : QStringLiteral("VertScrollBar"));
    setSingleStep(FIncrement);
    setPageStep(FPageIncrement);
    QScrollBar::setTracking(FTracking);
    // Catches moves Qt makes itself, such as dragging the thumb. SetPosition stores FPosition
    // before calling setValue, so its own changes find equal values here and do nothing.
    connect(this, &QAbstractSlider::valueChanged, this, [this](int Value) {
        if (Value != FPosition) {
            FPosition = Value;
            FControl->viewport()->update();
        }
    });
    connect(this, &QAbstractSlider::actionTriggered, this, &TMFTEScrollBar::actionDone);
}

void TMFTEScrollBar::changed(bool Look)
{
    // Only marks the look as stale; the style sheet is rebuilt in the next UpdateBar, so a mere
    // range change does not rebuild it.
    if (Look)
        FUpdateNeeded = true;
    if (OnUpdateNeeded)
        OnUpdateNeeded();
}

void TMFTEScrollBar::SetIncrement(int Value)
{
    // At least 1, so that a line step still moves. With smooth moves on, the next UpdateBar
    // replaces this value.
    FIncrement = std::clamp(Value, 1, 32767);
    setSingleStep(FIncrement);
}

void TMFTEScrollBar::SetPosition(int Value)
{
    Value = std::clamp(Value, 0, FCalcRange);
    if (Value == FPosition)
        return;
    FPosition = Value;
    if (value() != Value)
        setValue(Value);
    FControl->viewport()->update();
}

void TMFTEScrollBar::SetRange(int Value)
{
    FScaled = true;
    FRange = std::max(0, Value);
    changed(false);
}

void TMFTEScrollBar::SetVisible(bool Value)
{
    // A hidden bar gets a calculated range of 0 in UpdateBar, which also takes its position back
    // to 0.
    FVisible = Value;
    const Qt::ScrollBarPolicy policy = Value ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff;
    if (FKind == sbHorizontal)
        FControl->setHorizontalScrollBarPolicy(policy);
    else
        FControl->setVerticalScrollBarPolicy(policy);
    changed(false);
}

void TMFTEScrollBar::SetTracking(bool Value)
{
    FTracking = Value;
    QScrollBar::setTracking(Value);
}

void TMFTEScrollBar::SetButtonSize(int Value)
{
    FButtonSize = std::max(0, Value);
    changed(true);
}

void TMFTEScrollBar::SetColor(TColor Value)
{
    FColor = Value;
    FParentColor = false;
    changed(true);
}

void TMFTEScrollBar::SetParentColor(bool Value)
{
    FParentColor = Value;
    if (Value)
        FColor = clBtnHighlight;
    changed(true);
}

void TMFTEScrollBar::SetSize(int Value)
{
    FSize = std::max(0, Value);
    changed(true);
}

void TMFTEScrollBar::SetStyle(TScrollBarStyle Value)
{
    FStyle = Value;
    changed(true);
}

void TMFTEScrollBar::SetThumbSize(int Value)
{
    FThumbSize = std::max(0, Value);
    changed(true);
}

// Worked out from the policy and the range of the last UpdateBar, not from the widget's own
// visible state, so it also answers while the editor is not shown.
bool TMFTEScrollBar::IsScrollBarVisible() const
{
    const Qt::ScrollBarPolicy policy =
        FKind == sbHorizontal ? FControl->horizontalScrollBarPolicy() : FControl->verticalScrollBarPolicy();
    return FVisible && policy != Qt::ScrollBarAlwaysOff && (policy == Qt::ScrollBarAlwaysOn || maximum() > 0);
}

void TMFTEScrollBar::Assign(const TMFTEScrollBar& Source)
{
    // Visibility and range come first: through OnUpdateNeeded they renew the calculated range that
    // SetPosition clamps to. SetRange also marks this bar's range as explicit.
    SetVisible(Source.FVisible);
    SetRange(Source.FRange);
    SetPosition(Source.FPosition);
    SetIncrement(Source.FIncrement);
}

void TMFTEScrollBar::ChangeBiDiPosition(bool RightToLeft)
{
    // FRange lies beyond the largest position and SetPosition clamps it: range 600 with 400
    // visible ends at 200.
    if (FKind == sbHorizontal && IsScrollBarVisible())
        SetPosition(RightToLeft ? FRange : 0);
}

int TMFTEScrollBar::Thickness() const
{
    return FSize > 0 ? FSize : style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
}

// With range 1000 and 400 visible for both sizes, the largest position is 600, the page step 400,
// FPageIncrement 360 and, with smooth moves, the line step 36.
void TMFTEScrollBar::UpdateBar(int VisibleSize, int PageVisibleSize)
{
    FCalcRange = FVisible ? std::max(0, FRange - VisibleSize) : 0;
    if (FUpdateNeeded) {
        applyLook();
        FUpdateNeeded = false;
    }
    // The range must be set before the position, because Qt limits setValue to the current
    // maximum.
    setRange(0, FCalcRange);
    setPageStep(std::max(1, PageVisibleSize));
    const int position = FPosition;
    FPosition = -1; // so that the clamped position is sent again
    SetPosition(position);
    FPageIncrement = std::max(1, PageVisibleSize * 9 / 10);
    if (FSmooth)
        FIncrement = std::max(1, FPageIncrement / 10);
    setSingleStep(FIncrement);
}

void TMFTEScrollBar::applyLook()
{
    if (FSize > 0) {
        if (FKind == sbVertical)
            setFixedWidth(FSize);
        else
            setFixedHeight(FSize);
    } else {
        // Lifts the limits that an earlier setFixedWidth or setFixedHeight left behind.
        setMinimumSize(0, 0);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    }
    // The platform look stays untouched while every look property has its default.
    if (FParentColor && FStyle == ssRegular && FButtonSize == 0 && FThumbSize == 0) {
        setStyleSheet(QString());
        return;
    }
    // The style sheet measures thumb and buttons along the direction of scrolling and the
    // thickness across it; for a vertical bar these are height and width.
    const bool vertical = FKind == sbVertical;
    const QString along = vertical ? QStringLiteral("height") : QStringLiteral("width");
    const QString across = vertical ? QStringLiteral("width") : QStringLiteral("height");
    QString sheet = QStringLiteral("QScrollBar { background: %1; %2: %3px; border: %4; }")
                        .arg(ColorToQColor(FColor).name())
                        .arg(across)
                        .arg(Thickness())
                        .arg(FStyle == ssRegular ? QStringLiteral("1px solid palette(mid)") : QStringLiteral("none"));
    // A thumb size fixes the thumb: the page no longer sizes it.
    sheet += QStringLiteral(" QScrollBar::handle { background: palette(button); border: %1; min-%2: %3px; %4 }")
                 .arg(FStyle == ssRegular ? QStringLiteral("1px outset palette(mid)") : QStringLiteral("none"))
                 .arg(along)
                 .arg(FThumbSize > 0 ? FThumbSize : 8)
                 .arg(FThumbSize > 0 ? QStringLiteral("max-%1: %2px;").arg(along).arg(FThumbSize) : QString());
    if (FStyle == ssHotTrack)
        sheet += QStringLiteral(" QScrollBar::handle:hover { background: palette(highlight); }");
    // Without a button size the buttons are as long as the bar is thick, hence square.
    const int button = FButtonSize > 0 ? FButtonSize : Thickness();
    sheet += QStringLiteral(" QScrollBar::add-line, QScrollBar::sub-line { background: palette(button); %1: %2px; }")
                 .arg(along)
                 .arg(button);
    setStyleSheet(sheet);
}

void TMFTEScrollBar::actionDone(int Action)
{
    if (!FSmooth || FMoving)
        return;
    const bool line = Action == SliderSingleStepAdd || Action == SliderSingleStepSub;
    const bool page = Action == SliderPageStepAdd || Action == SliderPageStepSub;
    if (!line && !page)
        return;
    const int sign = Action == SliderSingleStepAdd || Action == SliderPageStepAdd ? 1 : -1;
    // Qt emits actionTriggered before it commits the new value, so value() is still the starting
    // point.
    const int from = value();
    const int target = std::clamp(from + sign * (line ? FIncrement : FPageIncrement), 0, FCalcRange);
    moveSmoothly(from, target, line ? FLineDiv : FPageDiv);
}

// Runs to its end inside the signal, blocking the event loop. From 100 to 136 in 4 steps it shows
// 109, 118, 127 and 136. A distance smaller than Steps gives step 0 and one direct jump.
void TMFTEScrollBar::moveSmoothly(int From, int Target, int Steps)
{
    FMoving = true;
    const int distance = Target - From;
    const int step = distance / std::max(1, Steps);
    QElapsedTimer clock;
    int at = From;
    for (int i = 0; i < Steps && step != 0; ++i) {
        clock.start();
        at += step;
        setValue(at);
        // repaint() draws at once; update() would wait for the event loop and the steps in between
        // would not be seen.
        FControl->viewport()->repaint();
        // The time spent painting counts towards the delay, so slow painting does not lengthen a
        // step further.
        const qint64 rest = FDelay - clock.elapsed();
        if (rest > 0)
            QThread::msleep(static_cast<unsigned long>(rest));
    }
    // The remainder of the division in one last move.
    setValue(Target);
    // After the signal Qt takes the slider position as the value, so it has to be Target by then.
    setSliderPosition(Target);
    FMoving = false;
}
