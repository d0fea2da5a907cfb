// The list spinner: entries, the current entry and the up-down position, keys, painting.
#include "widgets/listupdown.h"

#include "platform/colors.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOption>

// Shows one entry of a list in a box and steps through the list with an up-down control.
// FItemIndex says which entry is current, and the up-down position mirrors it, counted backwards
// when the control is vertical; PositionOf and IndexOf convert between the two. Clicks and keys
// move the up-down first, then its position goes through IndexOf to SetItemIndex, which clamps,
// repaints and reports the change. Edits of the entries end in ListChanged, which has to set the
// new range before it converts the index.
TListUpDown::TListUpDown(QWidget* Parent) : QWidget(Parent), FColor(clWindow)
{
    resize(124, 22);
    setFocusPolicy(Qt::StrongFocus);
    FUpDown = new TMyUpDown(this);
    FUpDown->setGeometry(111, 0, 13, 22);
    // Max is Count() - 1 throughout, so the empty list starts with -1.
    FUpDown->SetMax(-1);
    FUpDown->OnClick = [this](QObject*, TUDBtnType button) {
        if (!hasFocus())
            setFocus(Qt::OtherFocusReason);
        // The index follows the position before OnBtnClick runs, so the owner's handler already
        // reads the new entry.
        SetItemIndex(IndexOf(FUpDown->Position()));
        update();
        if (OnBtnClick)
            OnBtnClick(this, button);
    };
    FUpDown->OnChanging = [this](QObject*, bool& allow) {
        if (OnChanging)
            OnChanging(this, allow);
    };
    FUpDown->OnChangingEx = [this](QObject*, bool& allow, int value, TUpDownDirection direction) {
        if (OnChangingEx)
            OnChangingEx(this, allow, IndexOf(value), direction);
    };
    FUpDown->OnMouseDown = ForwardChildMouse(this, FUpDown, OnMouseDown);
    FUpDown->OnMouseMove = ForwardChildMouse(this, FUpDown, OnMouseMove);
    FUpDown->OnMouseUp = ForwardChildMouse(this, FUpDown, OnMouseUp);
    PositionButtons();
}

// Vertical positions run against the list: with 5 entries Max is 4, so index 0 is position 4 and
// index 4 is position 0. The result depends on Max being up to date.
int TListUpDown::PositionOf(int Index) const
{
    return FUpDown->Orientation() == udVertical ? FUpDown->Max() - Index : Index;
}

// The mirror formula is its own inverse, so this undoes PositionOf as long as Max has not changed
// in between.
int TListUpDown::IndexOf(int Position) const
{
    return FUpDown->Orientation() == udVertical ? FUpDown->Max() - Position : Position;
}

QStringList TListUpDown::Items() const
{
    QStringList texts;
    for (const TEntry& entry : FItems)
        texts.append(entry.Text);
    return texts;
}

void TListUpDown::SetItems(const QStringList& Value)
{
    FItems.clear();
    for (const QString& text : Value)
        FItems.append({text, nullptr});
    // The stable sort keeps the given order among texts that differ only in case.
    if (FSorted)
        std::stable_sort(FItems.begin(), FItems.end(), [](const TEntry& a, const TEntry& b) {
            return a.Text.compare(b.Text, Qt::CaseInsensitive) < 0;
        });
    ListChanged();
}

int TListUpDown::AddItem(const QString& Text, void* Data)
{
    qsizetype at = FItems.size();
    // upper_bound puts the new entry behind its equals: adding "b" to "a", "B", "c" returns 2. The
    // search relies on the list being sorted already, which SetItems and SetSorted see to.
    if (FSorted)
        at = std::upper_bound(
                 FItems.begin(), FItems.end(), Text,
                 [](const QString& t, const TEntry& e) { return t.compare(e.Text, Qt::CaseInsensitive) < 0; })
             - FItems.begin();
    FItems.insert(at, {Text, Data});
    ListChanged();
    return int(at);
}

// An index outside the list is ignored without any notification. Otherwise the entries behind the
// deleted one move down by one.
void TListUpDown::DeleteItem(int Index)
{
    if (Index < 0 || Index >= Count())
        return;
    FItems.removeAt(Index);
    ListChanged();
}

void TListUpDown::ClearItems()
{
    FItems.clear();
    ListChanged();
}

// Switching sorting on orders the existing entries at once, because AddItem's binary search needs
// that. Switching it off leaves the order as it is; only later additions go to the end.
void TListUpDown::SetSorted(bool Value)
{
    if (Value == FSorted)
        return;
    FSorted = Value;
    if (Value) {
        std::stable_sort(FItems.begin(), FItems.end(), [](const TEntry& a, const TEntry& b) {
            return a.Text.compare(b.Text, Qt::CaseInsensitive) < 0;
        });
        ListChanged();
    }
    update();
}

void TListUpDown::ListChanged()
{
    // Max comes first because PositionOf reads it. With a vertical list of 3 at index 2, deleting
    // one entry makes Max 1; SetItemIndex then clamps the index to 1, which is position 0.
    FUpDown->SetMax(Count() - 1);
    FUpDown->SetPosition(PositionOf(FItemIndex));
    // Written again with its own value: an index past the end moves to the last entry, -1 to the first one.
    SetItemIndex(FItemIndex);
    update();
}

void TListUpDown::SetItemIndex(int Value)
{
    // The empty list is handled apart, because std::clamp must not be called with an upper bound
    // of -1 below the lower bound of 0.
    if (FItems.isEmpty())
        Value = -1;
    else
        Value = std::clamp(Value, 0, Count() - 1);
    // Only a different index gets past here, so writing the current one again does not raise
    // OnChange.
    if (Value == FItemIndex)
        return;
    // The index is stored before Change runs, so an OnChange handler sees the new entry through
    // ItemIndex, Text and Data.
    FItemIndex = Value;
    FUpDown->SetPosition(PositionOf(Value));
    update();
    Change();
}

void* TListUpDown::Data() const
{
    return FItemIndex >= 0 ? FItems.at(FItemIndex).Data : nullptr;
}

// The pointers themselves are compared, which is also how SetValue finds its integer. Without a
// match the current entry stays; nullptr finds the first entry added without data.
void TListUpDown::SetData(void* Value)
{
    for (int i = 0; i < Count(); ++i)
        if (FItems.at(i).Data == Value) {
            SetItemIndex(i);
            return;
        }
}

QString TListUpDown::Text() const
{
    return FItemIndex >= 0 ? FItems.at(FItemIndex).Text : QString();
}

// Upper and lower case count as equal. A text that is not in the list leaves the current entry as
// it is.
void TListUpDown::SetText(const QString& Value)
{
    for (int i = 0; i < Count(); ++i)
        if (FItems.at(i).Text.compare(Value, Qt::CaseInsensitive) == 0) {
            SetItemIndex(i);
            return;
        }
}

void TListUpDown::SetOrientation(TUDOrientation Value)
{
    if (Value == FUpDown->Orientation())
        return;
    FUpDown->SetOrientation(Value);
    // The same index has another position in the other orientation: index 1 of 5 is position 3
    // when vertical and 1 when horizontal.
    FUpDown->SetPosition(PositionOf(FItemIndex));
    PositionButtons();
}

void TListUpDown::SetShowButtons(bool Value)
{
    if (Value == FShowButtons)
        return;
    // The flag must be set before PositionButtons, which returns at once while the buttons are
    // hidden; showing them again thus also catches up with resizes made meanwhile.
    FShowButtons = Value;
    FUpDown->setVisible(Value);
    PositionButtons();
}

void TListUpDown::PositionButtons()
{
    if (!FShowButtons)
        return;
    const QRect r = rect();
    // Horizontal arrows lie side by side and need twice the width.
    const int w = FUpDown->Orientation() == udVertical ? 13 : 26;
    // QRect::right() is x + width - 1, hence the + 1 to end flush at the edge. A box higher than
    // 33 gets buttons of fixed height in the middle: 53 high puts them at (53 - 33) / 2 = 10. In a
    // lower box with a border, one pixel stays free above, below and to the right for the frame.
    if (r.height() > 33)
        FUpDown->setGeometry(r.right() + 1 - w, (r.height() - 33) / 2, w, 33);
    else if (FBorderStyle == TBorderStyle::bsSingle)
        FUpDown->setGeometry(r.right() - w, 1, w, r.height() - 2);
    else
        FUpDown->setGeometry(r.right() + 1 - w, 0, w, r.height());
}

void TListUpDown::Change()
{
    if (OnChange)
        OnChange(this);
}

void TListUpDown::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QRect text = rect();
    if (FShowButtons)
        text.setRight(text.right() - FUpDown->width());
    if (FBorderStyle == TBorderStyle::bsSingle) {
        QStyleOptionFrame frame;
        frame.initFrom(this);
        frame.rect = rect();
        frame.lineWidth = 1;
        frame.state |= QStyle::State_Sunken;
        painter.fillRect(rect(), EditFieldColor(this, FColor));
        style()->drawPrimitive(QStyle::PE_FrameLineEdit, &frame, &painter, this);
    }
    const bool focused = hasFocus();
    text.adjust(1, 1, -1, -1);
    painter.fillRect(text, focused ? palette().color(QPalette::Highlight) : EditFieldColor(this, FColor));
    painter.setPen(!isEnabled() ? palette().color(QPalette::Disabled, QPalette::Text)
                   : focused    ? palette().color(QPalette::HighlightedText)
                                : palette().color(QPalette::Text));
    if (focused) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = text;
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
    }
    if (FItems.isEmpty())
        return;
    // Background and focus rectangle are already painted when the owner draws. An empty list never
    // gets here, so the index passed on is valid.
    if (OnDrawItem) {
        OnDrawItem(this, FItemIndex, painter, text, focused);
        return;
    }
    text.adjust(1, 1, -1, -1);
    const int h = QFontMetrics(font()).height();
    const QRect line(text.x(), text.y() + (text.height() - h) / 2, text.width(), h);
    painter.drawText(line, int(HorizontalAlignment(FAlignment) | Qt::AlignVCenter) | Qt::TextExpandTabs,
                     FItems.at(FItemIndex).Text);
}

void TListUpDown::keyPressEvent(QKeyEvent* Event)
{
    int key = Event->key();
    if (OnKeyDown)
        OnKeyDown(this, key, Event->modifiers());
    switch (key) {
    case Qt::Key_Up: FUpDown->ClickUp(); break;
    case Qt::Key_Down: FUpDown->ClickDown(); break;
    // The highest position is the first entry when vertical but the last one when horizontal.
    case Qt::Key_PageUp: FUpDown->SetPosition(FUpDown->Max()); break;
    case Qt::Key_PageDown: FUpDown->SetPosition(FUpDown->Min()); break;
    default: QWidget::keyPressEvent(Event); return;
    }
    // The position is read back rather than computed, so the index takes whatever value the
    // up-down ended on. Keys not handled above have returned before this.
    SetItemIndex(IndexOf(FUpDown->Position()));
    update();
}

void TListUpDown::keyReleaseEvent(QKeyEvent* Event)
{
    int key = Event->key();
    if (OnKeyUp)
        OnKeyUp(this, key, Event->modifiers());
    QWidget::keyReleaseEvent(Event);
}

void TListUpDown::mousePressEvent(QMouseEvent* Event)
{
    QWidget::mousePressEvent(Event);
    RaiseChildMouse(OnMouseDown, this, this, Event);
}

void TListUpDown::mouseReleaseEvent(QMouseEvent* Event)
{
    QWidget::mouseReleaseEvent(Event);
    // A press that is released outside the box is no click. OnClick comes before OnMouseUp.
    if (Event->button() == Qt::LeftButton && rect().contains(Event->position().toPoint())) {
        if (OnClick)
            OnClick(this);
        setFocus(Qt::MouseFocusReason);
    }
    RaiseChildMouse(OnMouseUp, this, this, Event);
}

void TListUpDown::mouseDoubleClickEvent(QMouseEvent* Event)
{
    // The base class passes a double click on to mousePressEvent, so OnMouseDown is raised for the
    // second press too, before OnDblClick.
    QWidget::mouseDoubleClickEvent(Event);
    if (OnDblClick)
        OnDblClick(this);
}

void TListUpDown::focusInEvent(QFocusEvent* Event)
{
    QWidget::focusInEvent(Event);
    // The focus decides the background, the text colour and the focus rectangle, so both focus
    // events repaint.
    update();
}

void TListUpDown::focusOutEvent(QFocusEvent* Event)
{
    QWidget::focusOutEvent(Event);
    update();
}

void TListUpDown::resizeEvent(QResizeEvent* Event)
{
    QWidget::resizeEvent(Event);
    // The buttons are placed from the right edge and the height, so they have to be laid out again
    // for every new size.
    PositionButtons();
}
