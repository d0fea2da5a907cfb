// Speed buttons: groups, mouse states, auto-repeat, hot tracking, styled face and glyph.
#include "widgets/speedbuttons.h"

#include "widgets/buttonglyph.h"
#include "widgets/controlhelpers.h"
#include "widgets/repeattimer.h"
#include "widgets/textmetrics.h"

#include <QAction>
#include <QApplication>
#include <QEnterEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QShortcutEvent>
#include <QStyleOption>

namespace {

// How much of a disabled button's frame and content shows over its background.
constexpr double DisabledFaceOpacity = 0.45;

} // namespace

TCustomSpeedBtn::TCustomSpeedBtn(QWidget* Parent) : QWidget(Parent)
{
    resize(30, 30);
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_Hover);
}

void TCustomSpeedBtn::SetCaption(const QString& Value)
{
    if (Value == FCaption)
        return;
    FCaption = Value;
    // The old mnemonic is released first, otherwise its key would go on reaching this button
    // beside the new one.
    if (FShortcutId)
        releaseShortcut(FShortcutId);
    const QKeySequence mnemonic = QKeySequence::mnemonic(Value);
    // Zero stands for no mnemonic. "&Open" grabs Alt+O, and event() recognises the key press by
    // the id kept here.
    FShortcutId = mnemonic.isEmpty() ? 0 : grabShortcut(mnemonic);
    update();
}

void TCustomSpeedBtn::SetGroupIndex(int Value)
{
    if (Value != FGroupIndex) {
        FGroupIndex = Value;
        // A button that is already down brings up the down member of the group it joins, and its
        // new mates take over its AllowAllUp.
        UpdateExclusive();
    }
}

void TCustomSpeedBtn::SetAllowAllUp(bool Value)
{
    if (Value != FAllowAllUp) {
        FAllowAllUp = Value;
        UpdateExclusive();
    }
}

void TCustomSpeedBtn::SetLayout(TButtonLayout Value)
{
    SetProperty(this, FLayout, Value);
}

void TCustomSpeedBtn::SetSpacing(int Value)
{
    SetProperty(this, FSpacing, Value);
}

void TCustomSpeedBtn::SetMargin(int Value)
{
    if (Value != FMargin && Value >= -1) {
        FMargin = Value;
        update();
    }
}

void TCustomSpeedBtn::SetFlat(bool Value)
{
    FFlat = Value;
    update();
}

void TCustomSpeedBtn::SetAllwaysOpaque(bool Value)
{
    FAllwaysOpaque = Value;
    update();
}

void TCustomSpeedBtn::SetMouseTracking(bool Value)
{
    FMouseTracking = Value;
    // With tracking on, Qt sends moves without a held button too, and mouseMoveEvent uses them to
    // follow the pointer.
    setMouseTracking(Value);
}

void TCustomSpeedBtn::SetState(TButtonState Value)
{
    SetProperty(this, FState, Value);
}

// Common path of SetDown (Clicked false) and the mouse release (Clicked true).
void TCustomSpeedBtn::ChangeDown(bool Value, bool Clicked)
{
    if (FGroupIndex == 0)
        Value = false;
    // With AllowAllUp off, a down button comes up only through ButtonPressed, when another member
    // goes down; a second click on it changes nothing here.
    if (Value == FDown || (FDown && !FAllowAllUp))
        return;
    FDown = Value;
    if (Value) {
        // After a mouse press the state is bsDown, and the release handler repaints by itself.
        if (FState == bsUp)
            update();
        FState = bsExclusive;
        UpdateExclusive();
        // For a mouse click, mousePressEvent has already sent this signal.
        if (!Clicked)
            emit OnBtnDown(this, false);
    } else {
        FState = bsUp;
        update();
        if (FAllowAllUp)
            emit OnBtnUp(this, Clicked);
    }
}

// A group consists of the direct children of one parent with the same non-zero index; equal
// indexes under different parents do not affect each other.
void TCustomSpeedBtn::UpdateExclusive()
{
    if (FGroupIndex == 0 || !parentWidget())
        return;
    for (TCustomSpeedBtn* other : parentWidget()->findChildren<TCustomSpeedBtn*>(Qt::FindDirectChildrenOnly))
        if (other != this)
            other->ButtonPressed(this);
}

// The receiving side of UpdateExclusive. If A and B share group 1 and B is down, pressing A makes
// B come up here.
void TCustomSpeedBtn::ButtonPressed(TCustomSpeedBtn* Sender)
{
    if (Sender->FGroupIndex != FGroupIndex)
        return;
    if (Sender->FDown && FDown) {
        FDown = false;
        FState = bsUp;
        update();
        emit OnBtnUp(this, true);
    }
    // Written to the field directly: SetAllowAllUp would call UpdateExclusive again and send the
    // value round the group once more.
    FAllowAllUp = Sender->FAllowAllUp;
}

bool TCustomSpeedBtn::Inside(QPoint Pos) const
{
    // The bottom row just below the client area still counts, the column right of it does not.
    return Pos.x() >= 0 && Pos.x() < width() && Pos.y() >= 0 && Pos.y() <= height();
}

void TCustomSpeedBtn::mousePressEvent(QMouseEvent* Event)
{
    QWidget::mousePressEvent(Event);
    if (Event->button() == Qt::LeftButton && isEnabled()) {
        // A button that is already down keeps bsExclusive during the press and sends no second
        // OnBtnDown.
        if (!FDown) {
            FState = bsDown;
            update();
            emit OnBtnDown(this, true);
        }
        FDragging = true;
    }
    // Dragging off the button sets bsUp, so ticks pass without a click until the pointer returns.
    // An ungrouped button held for 650 ms clicks at 400, 500 and 600 ms and once more at the
    // release.
    if (FAutoRepeat) {
        // Only a button that still holds the mouse and is pressed clicks.
        TRepeatTimer::Instance().Start(this, [this] {
            if (FState == bsDown && FDragging)
                Click();
        });
    }
}

void TCustomSpeedBtn::mouseMoveEvent(QMouseEvent* Event)
{
    QWidget::mouseMoveEvent(Event);
    const QPoint pos = Event->position().toPoint();
    if (FDragging) {
        // A down group member looks pressed wherever the pointer goes; another button follows the
        // pointer in and out.
        const TButtonState state = FDown ? bsExclusive : (Inside(pos) ? bsDown : bsUp);
        if (state != FState) {
            FState = state;
            update();
        }
    } else if (FMouseTracking) {
        // Stricter than Inside: on a button 30 pixels high, y = 30 still counts for a drag but not
        // for the hot look.
        const bool inside = rect().contains(pos);
        if (FMouseInControl && !inside)
            MouseLeave();
        else if (!FMouseInControl && inside)
            MouseEnter();
    }
}

void TCustomSpeedBtn::mouseReleaseEvent(QMouseEvent* Event)
{
    QWidget::mouseReleaseEvent(Event);
    // Has no effect when another button has taken the timer over since.
    TRepeatTimer::Instance().Release(this);
    // No press is pending, for instance because the button was disabled and painted meanwhile, so
    // this release does not click.
    if (!FDragging)
        return;
    FDragging = false;
    const bool doClick = Inside(Event->position().toPoint());
    if (FGroupIndex != 0) {
        if (doClick) {
            // The group state changes before Click below, so a click handler already reads the new
            // Down.
            ChangeDown(!FDown, true);
            // Painted at once rather than queued, so the pressed face shows even while a long
            // click handler runs.
            if (FDown)
                repaint();
        } else {
            FState = FDown ? bsExclusive : bsUp;
            update();
        }
    } else {
        FState = bsUp;
        if (FMouseTracking)
            MouseLeave();
        else
            FMouseInControl = false;
        if (doClick)
            update();
        // Sent also when the pointer was released outside, so it pairs with the OnBtnDown of the
        // press although no click follows.
        emit OnBtnUp(this, true);
    }
    // leaveEvent leaves the hot flag alone during a drag; a flat button catches up with the real
    // pointer position here.
    if (!FMouseTracking)
        UpdateHot();
    // Comes last, when the state, the hot flag and OnBtnUp are settled.
    if (doClick)
        Click();
}

void TCustomSpeedBtn::mouseDoubleClickEvent(QMouseEvent* Event)
{
    // Qt delivers the second press of a quick pair as a double click; handling it as a press lets
    // both clicks count.
    mousePressEvent(Event);
    // FDown is set only for group members, so an ungrouped button does not emit doubleClicked.
    if (FDown)
        emit doubleClicked();
}

void TCustomSpeedBtn::MouseEnter()
{
    if (!FMouseInControl) {
        FMouseInControl = true;
        // The flag is kept while disabled too, but the hot look is not drawn then, so no repaint
        // is needed.
        if (isEnabled())
            update();
    }
}

void TCustomSpeedBtn::MouseLeave()
{
    if (FMouseInControl) {
        FMouseInControl = false;
        if (isEnabled())
            update();
    }
}

void TCustomSpeedBtn::UpdateHot()
{
    if (!FFlat || !isEnabled())
        return;
    if (underMouse())
        MouseEnter();
    else
        MouseLeave();
}

void TCustomSpeedBtn::enterEvent(QEnterEvent* Event)
{
    QWidget::enterEvent(Event);
    MouseEnter();
}

void TCustomSpeedBtn::leaveEvent(QEvent* Event)
{
    QWidget::leaveEvent(Event);
    // During a drag the button keeps its hot look; mouseReleaseEvent settles it.
    if (!FDragging)
        MouseLeave();
}

void TCustomSpeedBtn::changeEvent(QEvent* Event)
{
    QWidget::changeEvent(Event);
    if (Event->type() == QEvent::EnabledChange) {
        // Pointer moves may have been missed while the button was disabled, so the hot flag is
        // read afresh.
        UpdateHot();
        update();
    } else if (Event->type() == QEvent::FontChange) {
        update();
    }
}

bool TCustomSpeedBtn::event(QEvent* Event)
{
    // Other shortcut ids go on to QWidget. The mnemonic only clicks: it sends neither OnBtnDown
    // nor OnBtnUp and does not toggle a group member.
    if (Event->type() == QEvent::Shortcut && static_cast<QShortcutEvent*>(Event)->shortcutId() == FShortcutId) {
        if (isEnabled())
            Click();
        return true;
    }
    return QWidget::event(Event);
}

// Brings FState in line with the enabled flag at each paint. Disabling drops a pending press, so
// its release no longer clicks; after enabling, a down group member returns to bsExclusive.
void TCustomSpeedBtn::UpdateStateForPaint()
{
    if (!isEnabled()) {
        FState = bsDisabled;
        FDragging = false;
    } else if (FState == bsDisabled) {
        FState = (FDown && FGroupIndex != 0) ? bsExclusive : bsUp;
    }
}

void TCustomSpeedBtn::paintEvent(QPaintEvent*)
{
    // Must come first: the opacity, the frame and the glyph choice below all read FState.
    UpdateStateForPaint();
    QPainter painter(this);
    // A flat button otherwise leaves its parent's background visible.
    if (!FFlat || FAllwaysOpaque)
        painter.fillRect(rect(), palette().color(QPalette::Button));
    // The style draws a disabled button face as an enabled one: a disabled button fades, frame and glyph alike,
    // as the disabled variant of a themed button does.
    if (FState == bsDisabled)
        painter.setOpacity(DisabledFaceOpacity);
    const bool pressed = FState == bsDown || FState == bsExclusive;
    QStyleOptionButton option;
    option.initFrom(this);
    option.rect = rect();
    if (pressed)
        option.state |= QStyle::State_Sunken;
    else
        option.state |= QStyle::State_Raised;
    if (FState == bsExclusive)
        option.state |= QStyle::State_On;
    if (FMouseInControl && FState != bsDisabled)
        option.state |= QStyle::State_MouseOver;
    if (FFlat) {
        option.state |= QStyle::State_AutoRaise;
        // A flat button has a frame only while pressed or hot.
        if (pressed || (FMouseInControl && FState != bsDisabled))
            style()->drawPrimitive(QStyle::PE_PanelButtonTool, &option, &painter, this);
    } else {
        style()->drawPrimitive(QStyle::PE_PanelButtonCommand, &option, &painter, this);
    }
    painter.setFont(font());
    painter.setPen(palette().color(QPalette::ButtonText));
    // Two pixels stay free on each side for the frame: a 30 x 30 button gives a 26 x 26 content
    // area.
    PaintContent(painter, TRect::fromQRect(rect().adjusted(2, 2, -2, -2)));
}

void TCustomSpeedBtn::PaintContent(QPainter& Painter, const TRect& Content)
{
    DrawGlyphAndText(Painter, nullptr, -1, Content, QPoint(0, 0), FCaption, FLayout, FMargin, FSpacing, false, false,
                     FState, FState != bsDisabled, &palette());
}

TImgSpeedBtn::TImgSpeedBtn(QWidget* Parent) : TCustomSpeedBtn(Parent)
{
    // Connected once; FAction is read at the click, so a later SetAction needs no new connection.
    // A checkable action toggles in trigger(), and its changed signal brings the new state back
    // through ActionChange.
    connect(this, &TCustomSpeedBtn::clicked, this, [this] {
        if (FAction)
            FAction->trigger();
    });
}

void TImgSpeedBtn::SetKind(TImgButtonKind Value)
{
    FGlyphs.Kind = Value;
    update();
}

void TImgSpeedBtn::SetDefaultImages(bool Value)
{
    FGlyphs.DefaultImages = Value;
    update();
}

void TImgSpeedBtn::SetDefaultSize(TBtnDefaultSize Value)
{
    FGlyphs.DefaultSize = Value;
    update();
}

void TImgSpeedBtn::SetEnabledIndex(int Value)
{
    FGlyphs.SetEnabledIndex(Value);
    update();
}

void TImgSpeedBtn::SetDisabledIndex(int Value)
{
    FGlyphs.DisabledIndex = Value;
    update();
}

QSize TImgSpeedBtn::CalcOptSize() const
{
    // The leading :: selects the free function; without it the name would find this method.
    return ::CalcOptSize(TFontTextMetrics(font()), FGlyphs.ImageSize(), Caption(), Layout(), Margin(), Spacing());
}

void TImgSpeedBtn::SetAutoSize(bool Value)
{
    FAutoSize = Value;
    if (Value)
        resize(CalcOptSize());
}

void TImgSpeedBtn::PaintContent(QPainter& Painter, const TRect& Content)
{
    // The choice depends on State(), which paintEvent has already updated.
    const TGlyphChoice glyph = GlyphChoice();
    DrawGlyphAndText(Painter, glyph.List, glyph.Index, Content, QPoint(0, 0), Caption(), Layout(), Margin(), Spacing(),
                     false, false, State(), glyph.Enabled, &palette());
}

void TImgSpeedBtn::SetAction(QAction* Action)
{
    // Drops only the old action's signals to this button; the button's own clicked connection
    // stays.
    if (FAction)
        disconnect(FAction, nullptr, this, nullptr);
    FAction = Action;
    // A null action leaves the enabled state, hint and images as the last action set them.
    if (Action) {
        connect(Action, &QAction::changed, this, &TImgSpeedBtn::ActionChange);
        ActionChange();
    }
}

void TImgSpeedBtn::ActionChange()
{
    if (!FAction)
        return;
    setEnabled(FAction->isEnabled());
    setToolTip(FAction->toolTip());
    // Without a parent, setVisible(true) would open the button as a window of its own.
    if (parentWidget())
        setVisible(FAction->isVisible());
    // The rules of ChangeDown apply: the button follows the check mark down only with a non-zero
    // GroupIndex, and up again only with AllowAllUp on.
    if (FAction->isCheckable())
        SetDown(FAction->isChecked());
    const int index = ActionImageIndex(FAction);
    // Both states take the action's one index; the fields are set directly, and a single update()
    // below covers them.
    FGlyphs.EnabledIndex = index;
    FGlyphs.DisabledIndex = index;
    update();
}
