// The grid's choice, spinner, button and colour editors: what each does apart from the text-like ones.
#include "widgets/grideditors.h"

#include "widgets/gridcolumns.h"
#include "widgets/inputgrid.h"

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QStylePainter>

#include <type_traits>

namespace {

// Which keys the choice editors pass to the grid, by the modifiers that must be held.
enum class TKeyRule { Never, Always, None, Ctrl, Shift };

// None wants an exact match, while Ctrl and Shift only need that key among those held. With
// Ctrl+Shift down, the Ctrl and Shift rules both hold and None fails.
bool keyRuleHolds(TKeyRule rule, Qt::KeyboardModifiers shift)
{
    switch (rule) {
    case TKeyRule::Never: return false;
    case TKeyRule::Always: return true;
    case TKeyRule::None: return shift == Qt::NoModifier;
    case TKeyRule::Ctrl: return shift & Qt::ControlModifier;
    case TKeyRule::Shift: return shift & Qt::ShiftModifier;
    }
    return false;
}

// One editor's column of the routing table: page keys, Up, Down, Left and Right.
struct TChoiceKeys {
    TKeyRule Page;
    TKeyRule Up;
    TKeyRule Down;
    TKeyRule LeftRight;
};

// Answers for every choice editor: Tab, F2 and the Ctrl-only editing keys are the same for all,
// the rest is looked up in the editor's rules. Ctrl+Down on the drop-down list finds Down = Ctrl
// and goes to the grid; plain Down fails that rule and stays with the list.
bool choiceKeyToGrid(const TChoiceKeys& rules, int key, Qt::KeyboardModifiers shift)
{
    switch (key) {
    case Qt::Key_Tab: return !(shift & Qt::AltModifier);
    case Qt::Key_F2: return true;
    case Qt::Key_PageUp:
    case Qt::Key_PageDown: return keyRuleHolds(rules.Page, shift);
    case Qt::Key_Up: return keyRuleHolds(rules.Up, shift);
    case Qt::Key_Down: return keyRuleHolds(rules.Down, shift);
    case Qt::Key_Left:
    case Qt::Key_Right: return keyRuleHolds(rules.LeftRight, shift);
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_Insert:
    // Without Ctrl these keys stay in the editor, where an inner edit needs them for the caret and
    // the text.
    case Qt::Key_Delete: return shift & Qt::ControlModifier;
    // Any key not named above belongs to the editor, so a new grid key has to be added here.
    default: return false;
    }
}

// Button and check box.
constexpr TChoiceKeys kButtonKeys{TKeyRule::Ctrl, TKeyRule::None, TKeyRule::None, TKeyRule::Ctrl};
// Only Ctrl+Down leaves the list; Ctrl+Up, the page keys and Left and Right stay with it whatever
// is held.
constexpr TChoiceKeys kDropDownKeys{TKeyRule::Never, TKeyRule::Never, TKeyRule::Ctrl, TKeyRule::Never};
// Both spinners: Up and Down step, with Ctrl they move.
constexpr TChoiceKeys kSpinnerKeys{TKeyRule::None, TKeyRule::Ctrl, TKeyRule::Ctrl, TKeyRule::None};
// Plain Left and Right leave the whole-number input, but the decimal input below gives them up
// only with Ctrl, so there the caret can be moved with the bare arrows.
constexpr TChoiceKeys kIntInputKeys{TKeyRule::None, TKeyRule::Shift, TKeyRule::Shift, TKeyRule::None};
constexpr TChoiceKeys kFloatInputKeys{TKeyRule::Ctrl, TKeyRule::Shift, TKeyRule::Shift, TKeyRule::Ctrl};

void setupChoiceLook(QWidget* w, const char* name)
{
    w->setObjectName(QString::fromLatin1(name));
    QPalette pal = w->palette();
    pal.setColor(QPalette::Base, Qt::white);
    w->setPalette(pal);
}

// The drop-down list's entries go through the grid's list-entry drawing.
class TGridListDelegate : public QStyledItemDelegate {
public:
    // The parent deletes the delegate; FList is only a reference back to the list and must live as
    // long as the delegate does.
    TGridListDelegate(QObject* Parent, TGridDropDownList* List) : QStyledItemDelegate(Parent), FList(List) {}
    void paint(QPainter* Painter, const QStyleOptionViewItem& Option, const QModelIndex& Index) const override
    {
        // Until SetGrid has run there is nothing to draw with, so the row stays unpainted. The
        // model row doubles as the grid's entry index.
        if (TInputGrid* grid = FList->Grid())
            grid->DrawListEntry(*Painter, Index.row(), TRect::fromQRect(Option.rect),
                                Option.state & QStyle::State_Selected);
    }
    QSize sizeHint(const QStyleOptionViewItem& Option, const QModelIndex& Index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(Option, Index);
        // Only the height is replaced; the width still comes from the standard measurement of the
        // entry.
        size.setHeight(FList->ItemHeight());
        return size;
    }

private:
    TGridDropDownList* FList;
};

} // namespace

// --- button

TGridButton::TGridButton(QWidget* Parent) : TImgButton(Parent), TGridEditor(this)
{
    setObjectName(QStringLiteral("GridButton"));
    setFocusPolicy(Qt::ClickFocus);
}

// Needs a grid already set, as FGrid is used unchecked. Keys and mouse presses both end here.
void TGridButton::Click()
{
    QString caption = Caption();
    FGrid->DoBtnClick(caption);
}

bool TGridButton::SpecialKey(int Key, Qt::KeyboardModifiers Shift)
{
    // SpecialKey runs before routing, so plain F2 clicks the button although choiceKeyToGrid would
    // pass it on. With a modifier held, F2 falls through to the grid.
    if (Shift == Qt::NoModifier
        && (Key == Qt::Key_Space || Key == Qt::Key_Return || Key == Qt::Key_Enter || Key == Qt::Key_F2)) {
        Click();
        return true;
    }
    return false;
}

bool TGridButton::KeyToGrid(int Key, Qt::KeyboardModifiers Shift)
{
    return choiceKeyToGrid(kButtonKeys, Key, Shift);
}

bool TGridButton::KeyReleased(QKeyEvent* Event)
{
    // The push button's own click on the release of Space never runs.
    return Event->key() == Qt::Key_Space;
}

bool TGridButton::MousePress(QMouseEvent* Event)
{
    // Other buttons are eaten without an action. Double clicks are forwarded here too, so two
    // quick left presses give two clicks.
    if (Event->button() == Qt::LeftButton)
        Click();
    return true;
}

// --- check box

TGridCheckBox::TGridCheckBox(QWidget* Parent) : QWidget(Parent), TGridEditor(this)
{
    setObjectName(QStringLiteral("GridChkBox"));
    setFocusPolicy(Qt::ClickFocus);
}

void TGridCheckBox::SetChecked(bool Value)
{
    if (Value == FChecked)
        return;
    FChecked = Value;
    update();
}

void TGridCheckBox::SetInitCheck(bool Value)
{
    // The reference is set even when the shown state already equals Value and SetChecked returns
    // early.
    FOldCheck = Value;
    SetChecked(Value);
}

// FOldCheck stays as loaded, so toggling twice from unchecked ends equal to it and CanLeave sends
// nothing. The report here is only the live one; the commit waits for CanLeave.
void TGridCheckBox::ToggleCheck()
{
    FChecked = !FChecked;
    update();
    if (FChangeEvents)
        FGrid->DoChangeCheck(FChecked);
}

bool TGridCheckBox::CanLeave()
{
    bool accept = true;
    // accept starts as True and only the grid can clear it, so an unchanged or escaped edit is
    // never refused.
    if (!FEscape && FChecked != FOldCheck)
        FGrid->SetEditCheck(FChecked, accept);
    // Leaving always ends the edit, changed or not, unless the owner refused.
    if (accept) {
        // The accepted state becomes the new reference, so leaving again without another toggle
        // does not send it twice.
        FOldCheck = FChecked;
        FGrid->EditCommitted();
    }
    return accept;
}

bool TGridCheckBox::SpecialKey(int Key, Qt::KeyboardModifiers Shift)
{
    if (Key == Qt::Key_Space && Shift == Qt::NoModifier) {
        ToggleCheck();
        return true;
    }
    return false;
}

bool TGridCheckBox::KeyToGrid(int Key, Qt::KeyboardModifiers Shift)
{
    return choiceKeyToGrid(kButtonKeys, Key, Shift);
}

bool TGridCheckBox::MousePress(QMouseEvent*)
{
    // Every press of any button toggles.
    ToggleCheck();
    return true;
}

void TGridCheckBox::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const TRect r = TRect::fromQRect(rect());
    // The painting order matters: background, then the raised face one pixel inside, then the
    // edges, then the mark on top. The dark edges come after the light ones and so own the shared
    // corners: at a width of 20, the pixel at x = 19 in the top row ends up dark.
    p.fillRect(rect(), palette().base());
    if (!FFlat) {
        p.fillRect(rect().adjusted(1, 1, -1, -1), palette().button());
        p.setPen(palette().light().color());
        p.drawLine(0, 0, width() - 1, 0);
        p.drawLine(0, 0, 0, height() - 1);
        p.setPen(palette().mid().color());
        p.drawLine(width() - 1, 0, width() - 1, height() - 1);
        p.drawLine(0, height() - 1, width() - 1, height() - 1);
    }
    DrawCheck(p, r, FChecked ? 1 : 0, FFlat, true, this);
}

// --- drop-down list

TGridDropDownList::TGridDropDownList(QWidget* Parent) : QComboBox(Parent), TGridEditor(this)
{
    setupChoiceLook(this, "GridDDList");
    setFocusPolicy(Qt::ClickFocus);
    setEditable(false);
    // A view does not take ownership of its delegate, so the list is also passed as its parent to
    // have it deleted.
    view()->setItemDelegate(new TGridListDelegate(this, this));
    // This signal fires for changes made by code as well as by the user; FLoading is what tells
    // the two apart.
    connect(this, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (!FLoading && FChangeEvents && !FEscape)
            FGrid->DoChangeListItem(index);
    });
}

void TGridDropDownList::SetItems(const QStringList& Items)
{
    // Clearing moves the current index to -1 and filling an empty list moves it to 0; neither is
    // the user's choice. FOldValue is not touched, so SetInitValue has to follow to select the
    // cell's entry.
    FLoading = true;
    clear();
    addItems(Items);
    FLoading = false;
}

void TGridDropDownList::SetItemHeight(int Value)
{
    // At least one pixel, so that the popup's rows never collapse to nothing.
    FItemHeight = std::max(Value, 1);
}

void TGridDropDownList::SetInitValue(int Index)
{
    FOldValue = Index;
    FLoading = true;
    setCurrentIndex(Index);
    FLoading = false;
}

bool TGridDropDownList::CanLeave()
{
    bool accept = true;
    const int index = currentIndex();
    // Opened on entry 2 and changed to 4, the list offers 4 to the grid. If that is refused,
    // FOldValue remains 2 and the next attempt to leave asks again.
    if (!FEscape && index != FOldValue)
        FGrid->SetEditListItem(index, accept);
    if (accept) {
        FOldValue = index;
        FGrid->EditCommitted();
    }
    return accept;
}

bool TGridDropDownList::KeyToGrid(int Key, Qt::KeyboardModifiers Shift)
{
    return choiceKeyToGrid(kDropDownKeys, Key, Shift);
}

void TGridDropDownList::Reload()
{
    // Going through SetInitValue renews the reference along with the shown entry and reports no
    // change.
    SetInitValue(FGrid->GetCurrentListIndex());
}

void TGridDropDownList::paintEvent(QPaintEvent*)
{
    QStylePainter p(this);
    QStyleOptionComboBox opt;
    initStyleOption(&opt);
    // With text and icon emptied, the style supplies just the frame and arrow; the grid then draws
    // the entry into the edit field's rectangle, as it does for the popup's rows.
    opt.currentText.clear();
    opt.currentIcon = QIcon();
    p.drawComplexControl(QStyle::CC_ComboBox, opt);
    const QRect r = style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, this);
    if (FGrid)
        FGrid->DrawListEntry(p, currentIndex(), TRect::fromQRect(r), hasFocus());
}

// --- value spinner

TGridUpDownEdit::TGridUpDownEdit(QWidget* Parent) : TNumUpDown(Parent), TGridEditor(this)
{
    setupChoiceLook(this, "GridUpDown");
    SetBorderStyle(TBorderStyle::bsNone);
    // The inner edit is the focus target, so the policy is set on it and not on the surrounding
    // control.
    NumEdit()->setFocusPolicy(Qt::ClickFocus);
}

void TGridUpDownEdit::SetInitValue(int Value)
{
    FOldValue = Value;
    SetValue(Value);
}

bool TGridUpDownEdit::CanLeave()
{
    bool accept = true;
    const int v = Value();
    if (!FEscape && v != FOldValue)
        FGrid->SetEditValue(v, accept);
    if (accept) {
        FOldValue = v;
        FGrid->EditCommitted();
    }
    return accept;
}

bool TGridUpDownEdit::SpecialKey(int Key, Qt::KeyboardModifiers Shift)
{
    // Only the bare arrows step. With Ctrl this returns False, and kSpinnerKeys then hands the key
    // to the grid.
    if (Shift != Qt::NoModifier || (Key != Qt::Key_Up && Key != Qt::Key_Down))
        return false;
    if (Key == Qt::Key_Up)
        UpDown()->ClickUp();
    else
        UpDown()->ClickDown();
    return true;
}

bool TGridUpDownEdit::KeyToGrid(int Key, Qt::KeyboardModifiers Shift)
{
    return choiceKeyToGrid(kSpinnerKeys, Key, Shift);
}

void TGridUpDownEdit::Reload()
{
    SetValue(FGrid->GetCurrentValue());
}

void TGridUpDownEdit::Change()
{
    TNumUpDown::Change();
    // Change can run before a grid is set, hence the null check. The visibility test keeps values
    // loaded into a hidden editor from being reported as edits.
    if (FGrid && FChangeEvents && !FEscape && isVisible())
        FGrid->DoChangeValue(Value());
}

// --- list spinner

TGridListUpDown::TGridListUpDown(QWidget* Parent) : TListUpDown(Parent), TGridEditor(this)
{
    setupChoiceLook(this, "GridUDList");
    setFocusPolicy(Qt::ClickFocus);
}

void TGridListUpDown::SetInitValue(int Index)
{
    FOldValue = Index;
    FLoading = true;
    // An index outside 0 to Count() - 1 is remembered as no selection. For -1, CurrentIndex gives
    // -1, which equals FOldValue, so leaving without a step commits nothing.
    FNoSelection = Index < 0 || Index >= Count();
    SetItemIndex(Index);
    FLoading = false;
    // FNoSelection can change while the item index stays the same, so the repaint is asked for
    // explicitly.
    update();
}

bool TGridListUpDown::CanLeave()
{
    bool accept = true;
    const int index = CurrentIndex();
    if (!FEscape && index != FOldValue)
        FGrid->SetEditListItem(index, accept);
    if (accept) {
        FOldValue = index;
        FGrid->EditCommitted();
    }
    return accept;
}

bool TGridListUpDown::KeyToGrid(int Key, Qt::KeyboardModifiers Shift)
{
    return choiceKeyToGrid(kSpinnerKeys, Key, Shift);
}

void TGridListUpDown::Reload()
{
    SetInitValue(FGrid->GetCurrentListIndex());
}

void TGridListUpDown::Change()
{
    TListUpDown::Change();
    // A load must return before the next line, or it would wipe the FNoSelection that SetInitValue
    // has just set. A user's step does get there, and from then on CurrentIndex gives the real
    // entry.
    if (FLoading)
        return;
    FNoSelection = false;
    if (FGrid && FChangeEvents && !FEscape)
        FGrid->DoChangeListItem(ItemIndex());
}

// --- number inputs

template <class Input, typename T>
TGridNumberInput<Input, T>::TGridNumberInput(QWidget* Parent, const char* ObjectName) : Input(Parent), TGridEditor(this)
{
    setupChoiceLook(this, ObjectName);
    this->Edit()->setFocusPolicy(Qt::ClickFocus);
}

// FLoading silences Change while the cell's value is put in, so opening the editor is not reported
// as an edit.
template <class Input, typename T>
void TGridNumberInput<Input, T>::SetInitValue(T Value)
{
    FOldValue = Value;
    FLoading = true;
    this->SetValue(Value);
    FLoading = false;
}

template <class Input, typename T>
bool TGridNumberInput<Input, T>::CanLeave()
{
    // An out-of-range value goes to the grid's OnRangeError and stays, or takes the input's own handling.
    if (!FEscape && !Input::ValidateValue())
        return false;
    bool accept = true;
    // Read after the range check, so whatever value that check leaves in the input is the one
    // compared and sent.
    const T v = this->Value();
    if (!FEscape && v != FOldValue) {
        // Decided at compile time: whole numbers and decimals have separate setters in the grid,
        // and only the matching call is compiled.
        if constexpr (std::is_same_v<T, int>)
            FGrid->SetEditValue(v, accept);
        else
            FGrid->SetEditFloat(v, accept);
    }
    if (accept) {
        FOldValue = v;
        FGrid->EditCommitted();
    }
    return accept;
}

template <class Input, typename T>
bool TGridNumberInput<Input, T>::KeyToGrid(int Key, Qt::KeyboardModifiers Shift)
{
    return choiceKeyToGrid(std::is_same_v<T, int> ? kIntInputKeys : kFloatInputKeys, Key, Shift);
}

template <class Input, typename T>
void TGridNumberInput<Input, T>::Reload()
{
    // SetInitValue also resets the reference, so the reloaded value counts as unchanged.
    if constexpr (std::is_same_v<T, int>)
        SetInitValue(FGrid->GetCurrentValue());
    else
        SetInitValue(FGrid->GetCurrentFloat());
}

template <class Input, typename T>
void TGridNumberInput<Input, T>::Change()
{
    // The input's own handling comes first, so it has run even when the report below is skipped.
    Input::Change();
    if (!FGrid || FLoading || !FChangeEvents || FEscape || !this->isVisible())
        return;
    if constexpr (std::is_same_v<T, int>)
        FGrid->DoChangeValue(this->Value());
    else
        FGrid->DoChangeFloat(this->Value());
}

template <class Input, typename T>
bool TGridNumberInput<Input, T>::DoRangeError(T Value)
{
    if constexpr (std::is_same_v<T, int>) {
        return FGrid->DoRangeError(QString::number(this->Min()), QString::number(this->Max()), QString::number(Value));
    } else {
        // The limits and the value are formatted by the edit itself, so the decimals read in the
        // error as they do in the field. This branch is never compiled for the whole-number input.
        const TFloatEdit* edit = this->FloatEdit();
        return FGrid->DoRangeError(edit->ValToString(this->Min()), edit->ValToString(this->Max()),
                                   edit->ValToString(Value));
    }
}

template <class Input, typename T>
bool TGridNumberInput<Input, T>::ValidateValue()
{
    // Leaving by Escape or through the grid's own hiding checks nothing: CanLeave did.
    if (FEscape || FHiding || !this->isVisible())
        return true;
    // Reached when the base control checks the value by itself. CanLeave calls the Input version
    // directly, bypassing the exemptions above, so those cannot let an out-of-range value through
    // there.
    return Input::ValidateValue();
}

// The template bodies live in this source file while the header only declares them, so both kinds
// must be instantiated here for other units to link. Another number type needs its own line.
template class TGridNumberInput<TIntInput, int>;
template class TGridNumberInput<TFloatInput, double>;

// --- colour box

TGridColorBox::TGridColorBox(QWidget* Parent) : TOrvColorBox(Parent), TGridEditor(this)
{
    setObjectName(QStringLiteral("GridColorBox"));
    setFocusPolicy(Qt::NoFocus);
    // The children already exist once the base constructor is done. Each could take the focus on a
    // click by itself, so the box's own policy is not enough.
    for (QWidget* child : findChildren<QWidget*>())
        child->setFocusPolicy(Qt::NoFocus);
    // Colour, alpha and the changed flag are passed by reference, so the grid's answer goes
    // straight back to the box.
    OnBtnClick = [this](QObject*, TColor& color, uint8_t& alpha, bool& changed) {
        FGrid->DoColorBtnClick(color, alpha, changed);
    };
}

void TGridColorBox::SetInitValue(TARGB Value)
{
    FOldValue = Value;
    SetGPColor(Value);
}

bool TGridColorBox::MouseDblClick(QMouseEvent*)
{
    // Takes the same path as the box's button and so ends in the OnBtnClick handler set in the
    // constructor.
    BtnClick();
    return true;
}
