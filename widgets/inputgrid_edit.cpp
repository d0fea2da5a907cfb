// Input grid: keyboard, mouse, focus and the in-cell editors: which editor serves a cell, and how values come back.
#include "widgets/inputgrid.h"

#include "widgets/appservices.h"
#include "widgets/grideditors.h"
#include "widgets/maskedit.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QPointer>
#include <QScopedValueRollback>

#include <cmath>
#include <limits>

namespace {

// Turns keys, mouse presses and focus changes into moves of the current cell, and runs the editor
// widgets that sit on it. CreateEditors builds the widgets once on the viewport; ShowEditor picks
// one by column type, loads it through the GetCurrent calls and records its cell in FEditCol and
// FEditRow. Commits return through the SetEdit calls, which put the value to an owner event that
// may refuse it by Accept. Both KeyDown and MouseDown keep one order for a row change: the editor
// may leave, the old row may exit, the new row is entered, then the cell moves.
constexpr Qt::KeyboardModifiers kModifierKeys =
    Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;

// Backspace and every printable character open the editor with themselves.
bool isEditStartText(const QString& text)
{
    // Arrows, function keys and other keys without a character arrive with empty text, and the
    // index below needs one.
    if (text.isEmpty())
        return false;
    const QChar c = text[0];
    // Only the first UTF-16 unit is judged. Characters outside the basic plane start with a
    // surrogate, which isPrint alone would turn down. Codes such as 13 and 27 fail the test, and
    // keyPressEvent gives control characters to KeyPress instead.
    return c == QChar(8) || (c.unicode() >= 32 && c.unicode() != 127 && (c.isPrint() || c.isSurrogate()));
}

// The whole-number spinners (value spinner and integer input) take the column's range and step alike.
template <class TSpinner>
void setUpIntSpinner(TSpinner* Spinner, const TGridColumn& Column, int Value)
{
    Spinner->SetShowButtons(true);
    // The column keeps its range as floating point. A range of 1.5 to 9.2 becomes 1 to 10 here,
    // because the minimum is cut toward zero and the maximum is rounded up.
    Spinner->SetMin(int(std::trunc(Column.MinValue())));
    Spinner->SetMax(int(std::ceil(Column.MaxValue())));
    // In the default rounding mode a half goes to the even neighbour, so steps of 1.5 and 2.5 both
    // become 2.
    Spinner->SetIncrement(int(std::nearbyint(Column.Increment())));
    Spinner->SetAutoRange(Column.CheckRange());
    Spinner->SetInitValue(Value);
}

} // namespace

// --- editors

void TInputGrid::CreateEditors()
{
    // Editors are placed with rectangles from CellRect, so they live on the viewport, where the
    // cells are painted, and not on the scroll area around it.
    QWidget* host = viewport();
    FGridEditText = new TGridTextEdit(host);
    auto* date = new TGridDateEdit(host);
    auto* time = new TGridTimeEdit(host);
    auto* dateTime = new TGridDateTimeEdit(host);
    // The date, time and combined editors share this one handler, so bad input takes the same way
    // through DateTimeEditError in all three.
    const auto dateError = [this](QObject*, const QString& input, bool& doReset) { DateTimeEditError(input, doReset); };
    date->OnError = dateError;
    time->OnError = dateError;
    dateTime->OnError = dateError;
    auto* ddList = new TGridDropDownList(host);
    auto* button = new TGridButton(host);
    button->SetDefault(false);
    auto* upDown = new TGridUpDownEdit(host);
    upDown->NumEdit()->SetWantTabs(true);
    auto* listUpDown = new TGridListUpDown(host);
    listUpDown->OnDrawItem = [this, listUpDown](QWidget*, int index, QPainter& canvas, const QRect& rect,
                                                bool selected) {
        // With nothing chosen the index is replaced by -1, which makes DrawListEntry paint the
        // background alone, without asking the owner and without text.
        DrawListEntry(canvas, listUpDown->CurrentIndex() < 0 ? -1 : index, TRect::fromQRect(rect), selected);
    };
    // Each type must stay paired with the class that ShowEditor casts to, since most of those
    // casts are used without a null check. gctEditExtern is missing on purpose here: it has no
    // widget and is served by OnEditExtern.
    FEditors = {{gctEditText, FGridEditText},
                {gctEditDate, date},
                {gctEditTime, time},
                {gctEditDateTime, dateTime},
                {gctEditFloat, new TGridFloatEdit(host)},
                {gctEditValue, new TGridNumEdit(host)},
                {gctDropDownList, ddList},
                {gctEditButton, new TGridEditButton(host)},
                {gctCheckBox, new TGridCheckBox(host)},
                {gctButton, button},
                {gctUpDownValue, upDown},
                {gctUpDownList, listUpDown},
                {gctIntInput, new TGridIntInput(host)},
                {gctFloatInput, new TGridFloatInput(host)},
                {gctColorBox, new TGridColorBox(host)}};
    for (const auto& [type, editor] : FEditors)
        editor->SetGrid(this);
}

// A linear search over the few pairs. It answers null for gctEditExtern and for every type while
// CreateEditors has not run yet, so callers must check.
TGridEditor* TInputGrid::Editor(TGridColumnType Type) const
{
    for (const auto& [type, editor] : FEditors)
        if (type == Type)
            return editor;
    return nullptr;
}

void TInputGrid::SetEditorsFlat(bool Value)
{
    // The cast of a null editor is null again, so this may be called before the editors exist.
    if (auto* box = dynamic_cast<TGridCheckBox*>(Editor(gctCheckBox)))
        box->SetFlat(Value);
}

void TInputGrid::SetEditorVisible(bool Value)
{
    // Neither way is certain to succeed: ShowEditor may decline the cell and HideEditor may be
    // refused by the editor. A caller that depends on the outcome must ask EditorVisible
    // afterwards.
    if (Value == EditorVisible())
        return;
    if (Value)
        ShowEditor();
    else
        HideEditor();
}

void TInputGrid::SetEditorActive(bool Value)
{
    if (Value == FEditorActive)
        return;
    // The flag has to be set before ShowEditor runs, because under igoNoAutoEdit that method shows
    // nothing while FEditorActive is false.
    FEditorActive = Value;
    if (Value && !FReadOnly)
        ShowEditor();
    else
        HideEditor();
    // The owner hears of the changed flag whether or not an editor could actually be shown or
    // hidden.
    if (OnStateChanged)
        OnStateChanged(this);
}

bool TInputGrid::CanLeaveGrid(bool Escape)
{
    if (Escape) {
        HideEditor();
        return true;
    }
    return EditorCanLeave();
}

bool TInputGrid::EditorCanLeave()
{
    // A grid without a shown editor can be left freely, and so can a colour box, which is not
    // asked to commit here.
    if (!FEditControl || FGridEditType == gctColorBox)
        return true;
    return FEditControl->CanLeave();
}

bool TInputGrid::HideEditor()
{
    if (!FEditControl)
        return true;
    // A refused commit keeps the editor, so that the next attempt to leave asks again.
    if (!FEditControl->Hide())
        return false;
    // The pointer is dropped only after Hide succeeded, so owner events raised by the commit still
    // find the editor visible. FEditCol and FEditRow stay as they are.
    FEditControl = nullptr;
    return true;
}

void TInputGrid::ShowEditor()
{
    // Between BeginUpdate and EndUpdate no repaint is requested from here.
    const auto refresh = [this] {
        if (!FUpdate)
            viewport()->update();
    };
    // The cell check comes before any access to the column list. A return here or just below
    // leaves FEditControl as it was.
    if (FDestroying || !isVisible() || FRowCount <= 0 || FReadOnly || !IsValidCell(FCurrent.X, FCurrent.Y)) {
        refresh();
        return;
    }
    bool canEdit = true;
    if (OnCellCanEdit)
        OnCellCanEdit(this, FCurrent.X, FCurrent.Y, CurrentItem(), canEdit);
    // Under igoNoAutoEdit a cell that merely becomes current gets no editor; SetEditorActive,
    // which F2 calls, has to switch editing on first.
    if (!canEdit || ((FOptions & igoNoAutoEdit) && !FEditorActive)) {
        refresh();
        return;
    }
    TGridColumn& column = *FGridColumns->Items(FCurrent.X);
    // The edited cell is kept apart from FCurrent, so a commit still reaches the cell whose value
    // was loaded if the current cell has moved on meanwhile.
    FEditCol = FCurrent.X;
    FEditRow = FCurrent.Y;
    FGridEditType = column.GridColType();
    const TRect r = CellRect(FCurrent.X, FCurrent.Y);
    // The editors are set to left or right only: any alignment other than right is shown as left
    // while editing.
    const TAlignment alignment = column.CellAlignment() == taRightJustify ? taRightJustify : taLeftJustify;
    TGridEditor* editor = Editor(FGridEditType);
    if (editor && FGridEditType != gctButton)
        editor->SetChangeEvents(column.ChangeEvents());
    const auto place = [&](TGridEditor* e, const TRect& rect) {
        e->Move(rect);
        e->Widget()->setFont(font());
    };
    const auto listIndex = [this] { return GetCurrentListIndex(); };
    switch (FGridEditType) {
    case gctEditText:
    case gctEditButton: {
        auto* e = dynamic_cast<TGridTextEdit*>(editor);
        // A maximum length of 0 or less means no limit, expressed as the largest int. The edit
        // with a button does not take the column's MaxLength.
        if (FGridEditType == gctEditText)
            e->setMaxLength(column.MaxLength() > 0 ? column.MaxLength() : std::numeric_limits<int>::max());
        e->SetInitText(GetCurrentText());
        place(editor, r);
        // With everything selected, a character typed next replaces the old text instead of being
        // added to it.
        editor->SelectAll();
        break;
    }
    case gctEditFloat: {
        auto* e = dynamic_cast<TGridFloatEdit*>(editor);
        e->SetAlignment(alignment);
        e->SetInitValue(GetCurrentFloat());
        place(editor, r);
        editor->SelectAll();
        break;
    }
    case gctEditDate:
    case gctEditTime:
    case gctEditDateTime: {
        // The three editors share one value type, so the value is read once and the casts below
        // find out which of them is in use.
        const TDateTime value = GetCurrentDateTime();
        if (auto* d = dynamic_cast<TGridDateEdit*>(editor)) {
            d->SetAlignment(alignment);
            d->SetDateZero(column.DateZero());
            d->SetInitDate(value);
        } else if (auto* t = dynamic_cast<TGridTimeEdit*>(editor)) {
            t->SetAlignment(alignment);
            t->SetNoTime(column.TimeZero());
            t->SetInitTime(value);
        } else if (auto* dt = dynamic_cast<TGridDateTimeEdit*>(editor)) {
            dt->SetAlignment(alignment);
            dt->SetDateTimeZero(column.DateTimeZero());
            dt->SetInitDateTime(value);
        }
        place(editor, r);
        editor->SelectAll();
        break;
    }
    case gctEditValue: {
        auto* e = dynamic_cast<TGridNumEdit*>(editor);
        e->SetAlignment(alignment);
        // The bounds are rounded as in setUpIntSpinner, but this plain number edit takes neither a
        // step nor buttons.
        e->SetMaxValue(int(std::ceil(column.MaxValue())));
        e->SetMinValue(int(std::trunc(column.MinValue())));
        e->SetCheckRange(column.CheckRange());
        e->SetInitValue(GetCurrentValue());
        place(editor, r);
        editor->SelectAll();
        break;
    }
    case gctUpDownValue: {
        setUpIntSpinner(dynamic_cast<TGridUpDownEdit*>(editor), column, GetCurrentValue());
        place(editor, r);
        editor->SelectAll();
        break;
    }
    case gctIntInput: {
        setUpIntSpinner(dynamic_cast<TGridIntInput*>(editor), column, GetCurrentValue());
        place(editor, r);
        editor->SelectAll();
        break;
    }
    case gctFloatInput: {
        auto* e = dynamic_cast<TGridFloatInput*>(editor);
        e->SetShowButtons(true);
        e->SetMin(column.MinValue());
        e->SetMax(column.MaxValue());
        e->SetPrecision(column.Precision());
        e->SetIncrement(column.Increment());
        e->SetAutoRange(column.CheckRange());
        e->SetInitValue(GetCurrentFloat());
        place(editor, r);
        editor->SelectAll();
        break;
    }
    case gctUpDownList: {
        auto* e = dynamic_cast<TGridListUpDown*>(editor);
        e->SetItems(column.Strings().Strings);
        // The index is -1 when the cell's value is not in the list, so the editor must accept
        // having no entry chosen.
        e->SetInitValue(listIndex());
        place(editor, r);
        break;
    }
    case gctDropDownList: {
        auto* e = dynamic_cast<TGridDropDownList*>(editor);
        e->SetItems(column.Strings().Strings);
        e->SetInitValue(listIndex());
        // The default row height of 21 gives list entries a height of 15.
        e->SetItemHeight(FRowHeight - 6);
        place(editor, r);
        break;
    }
    case gctCheckBox: {
        place(editor, r);
        dynamic_cast<TGridCheckBox*>(editor)->SetInitCheck(GetCurrentCheck());
        break;
    }
    case gctButton: {
        auto* b = dynamic_cast<TGridButton*>(editor);
        // The button is one pixel larger on each side than its cell, so a cell of 10, 20, 60, 41
        // gives 9, 19, 61, 42. UpdateEditorPos has to grow it in the same way, or the button would
        // change size on scrolling.
        place(editor, TRect{r.Left - 1, r.Top - 1, r.Right + 1, r.Bottom + 1});
        b->SetCaption(column.ButtonCaption());
        b->SetImages(column.DefaultImages(), FEnabledImages, FDisabledImages, column.EnabledIndex(),
                     column.DisabledIndex());
        // The action runs when the user presses the button, not because the cell became current.
        break;
    }
    case gctColorBox:
        dynamic_cast<TGridColorBox*>(editor)->SetInitValue(GetCurrentColor());
        place(editor, r);
        break;
    // The owner does the whole edit inside its event, and the text is committed before ShowEditor
    // returns, through the FEditCol and FEditRow set above. Without a handler, or when it leaves
    // changed at false, nothing is written.
    case gctEditExtern: {
        QString text = GetCurrentText();
        bool changed = false;
        if (OnEditExtern)
            OnEditExtern(this, FCurrent.X, FCurrent.Y, CurrentItem(), &column, text, changed);
        if (changed) {
            bool accept = true;
            SetEditText(text, accept);
        }
        editor = nullptr;
        break;
    }
    // A type without a case ends with no editor, and then EditorCanLeave always agrees to leave
    // the cell.
    default: editor = nullptr; break;
    }
    // This is set last, so the owner's getters called while loading do not see the new editor as
    // shown yet.
    FEditControl = editor;
    refresh();
}

void TInputGrid::ShowEditorWithChar(const QString& Ch)
{
    // Typing into a cell scrolled out of view brings it back first: a hidden editor would commit every key alone.
    ClampInView(FCurrent);
    ShowEditor();
    // ShowEditor may have declined the cell or served it by OnEditExtern; the typed character is
    // then dropped.
    if (!FEditControl)
        return;
    // While this is set, keyPressEvent ignores what the editor sends back up. The rollback clears
    // it even when an owner event throws during SendChar.
    const QScopedValueRollback<bool> feeding(FFeedingEditor, true);
    FEditControl->SendChar(Ch);
}

void TInputGrid::UpdateEditorPos(bool Scrolled)
{
    if (!FEditControl)
        return;
    TRect r = CellRect(FCurrent.X, FCurrent.Y);
    // An empty rectangle means the cell is not in view and must stay empty: growing 0, 0, 0, 0
    // would give -1, -1, 1, 1 and leave a small button visible.
    if (FGridEditType == gctButton && !r.IsEmpty())
        r = TRect{r.Left - 1, r.Top - 1, r.Right + 1, r.Bottom + 1};
    // A cell scrolled out of view hides its editor through Hide: the typed value is committed and the focus stays
    // with the grid.
    if (Scrolled)
        FEditControl->UpdateLoc(r);
    else
        FEditControl->Move(r);
}

void TInputGrid::FocusEditor()
{
    // A commit can be the result of the focus going to another control, and the grid must not pull
    // it back from there.
    if (!FEditControl || !IsGridFocused())
        return;
    FEditControl->TakeFocus();
    FEditControl->SelectAll();
}

bool TInputGrid::FocusWithin(const QWidget* Widget) const
{
    // isAncestorOf is false for the widget itself, so the grid is compared separately. A null
    // widget, as when no control of the application has the focus, counts as outside.
    return Widget && (Widget == this || isAncestorOf(Widget));
}

bool TInputGrid::IsGridFocused() const
{
    return FocusWithin(QApplication::focusWidget());
}

// --- values from and to the editors

template <typename T, typename Event>
void TInputGrid::DoSet(const Event& Handler, int ACol, int ARow, const T& Value, bool& Accept)
{
    // Without a handler or a valid cell Accept keeps the value its caller gave it.
    if (!IsValidCell(ACol, ARow) || !Handler)
        return;
    try {
        Handler(this, ACol, ARow, GetDataItem(ARow), Value, Accept);
        // The owner's handler may have moved the focus within the grid, so the editor takes it
        // back.
        FocusEditor();
        // When the edit touches the sort order, the change notice waits for EditCommitted, which
        // sorts first. With FSortColumn at 2, an edit in column 3 is reported at once and one in
        // column 2 later; a negative FSortColumn makes every column wait.
        if (Accept && !(FAutoSort && (FSortColumn < 0 || ACol == FSortColumn)))
            DoChanged(ACol, ARow);
        // The whole row is repainted because other cells of it may be computed from the value just
        // set.
        if (FOptions & igoUpdateAfterEdit)
            InvalidateRow(FCurrent.Y);
    } catch (...) {
        // A failing owner handler leaves the value as its Accept says.
    }
}

void TInputGrid::DoSetText(int ACol, int ARow, const QString& Value, bool& Accept)
{
    DoSet(OnSetText, ACol, ARow, Value, Accept);
}

void TInputGrid::SetEditText(const QString& Value, bool& Accept)
{
    // Both are -1 until ShowEditor has chosen a cell for the first time. A row removed since then
    // is caught by the cell check in DoSet.
    if (FEditCol != -1 && FEditRow != -1)
        DoSetText(FEditCol, FEditRow, Value, Accept);
}

void TInputGrid::SetEditValue(int Value, bool& Accept)
{
    if (FEditCol != -1 && FEditRow != -1)
        DoSet(OnSetValue, FEditCol, FEditRow, Value, Accept);
}

void TInputGrid::SetEditFloat(double Value, bool& Accept)
{
    if (FEditCol != -1 && FEditRow != -1)
        DoSet(OnSetFloat, FEditCol, FEditRow, Value, Accept);
}

void TInputGrid::SetEditDateTime(TDateTime Value, bool& Accept)
{
    if (FEditCol != -1 && FEditRow != -1)
        DoSet(OnSetDateTime, FEditCol, FEditRow, Value, Accept);
}

void TInputGrid::SetEditCheck(bool Value, bool& Accept)
{
    if (FEditCol != -1 && FEditRow != -1)
        DoSet(OnSetCheck, FEditCol, FEditRow, Value, Accept);
}

void TInputGrid::SetEditListItem(int Index, bool& Accept)
{
    if (!IsValidCell(FEditCol, FEditRow))
        return;
    const TGridColumn& column = *FGridColumns->Items(FEditCol);
    const TGridStrings& strings = column.Strings();
    // With entries A, B and C, index 1 is sent as the value 1, as the object of B or as the text
    // "B". Index -1 is sent as -1, as null or as an empty text, so the owner can tell that nothing
    // is chosen.
    const bool inList = Index >= 0 && Index < strings.Count();
    switch (column.ListValue()) {
    case gclvAsValue: DoSet(OnSetValue, FEditCol, FEditRow, Index, Accept); break;
    case gclvAsData:
        DoSet(OnSetListData, FEditCol, FEditRow, inList ? strings.Objects[size_t(Index)] : nullptr, Accept);
        break;
    case gclvAsText: DoSetText(FEditCol, FEditRow, inList ? strings[Index] : QString(), Accept); break;
    }
}

void TInputGrid::EditCommitted()
{
    // This is the counterpart of the test in DoSet: exactly the edits whose notice was held back
    // there are sorted and reported here.
    if (!(FAutoSort && (FSortColumn < 0 || FEditCol == FSortColumn)))
        return;
    // Row and item are taken before sorting, since afterwards the row may hold another item. An
    // item sorted from row 3 to row 0 is reported with row 3 and its own pointer.
    const int oldRow = FEditRow;
    void* item = GetDataItem(oldRow);
    SortData(FEditRow);
    if (OnChanged)
        OnChanged(this, FEditCol, oldRow, item);
}

template <typename T>
void TInputGrid::DoChange(const TIGChangeEvent<T>& Handler, const T& Value)
{
    // These are notices during editing: the owner cannot refuse them, and unlike in DoSet an
    // exception from the handler passes on to the editor.
    if (Handler && IsValidCell(FEditCol, FEditRow))
        Handler(this, FEditCol, FEditRow, GetDataItem(FEditRow), Value);
}

void TInputGrid::DoChangeText(const QString& Value)
{
    DoChange(OnChangeText, Value);
}

void TInputGrid::DoChangeValue(int Value)
{
    DoChange(OnChangeValue, Value);
}

void TInputGrid::DoChangeFloat(double Value)
{
    DoChange(OnChangeFloat, Value);
}

void TInputGrid::DoChangeDateTime(TDateTime Value)
{
    DoChange(OnChangeDateTime, Value);
}

void TInputGrid::DoChangeCheck(bool Value)
{
    DoChange(OnChangeCheck, Value);
}

void TInputGrid::DoChangeListItem(int Index)
{
    if (!IsValidCell(FEditCol, FEditRow))
        return;
    const TGridColumn& column = *FGridColumns->Items(FEditCol);
    const TGridStrings& strings = column.Strings();
    const bool inList = Index >= 0 && Index < strings.Count();
    // The entry is translated by ListValue just as in SetEditListItem, so the owner sees the same
    // form during editing and on commit.
    switch (column.ListValue()) {
    case gclvAsValue: DoChangeValue(Index); break;
    case gclvAsData: DoChange<void*>(OnChangeListData, inList ? strings.Objects[size_t(Index)] : nullptr); break;
    case gclvAsText: DoChangeText(inList ? strings[Index] : QString()); break;
    }
}

QString TInputGrid::GetCurrentText()
{
    QString value;
    // All the getters of the current cell work this way: ok starts true, and an owner that clears
    // it makes the result the type's empty value, whatever was written to the value.
    bool ok = true;
    DoGetText(FCurrent.X, FCurrent.Y, value, ok);
    return ok ? value : QString();
}

int TInputGrid::GetCurrentValue()
{
    int value = 0;
    bool ok = true;
    DoGetValue(FCurrent.X, FCurrent.Y, value, ok);
    return ok ? value : 0;
}

double TInputGrid::GetCurrentFloat()
{
    double value = 0;
    bool ok = true;
    DoGetFloat(FCurrent.X, FCurrent.Y, value, ok);
    return ok ? value : 0.0;
}

TDateTime TInputGrid::GetCurrentDateTime()
{
    TDateTime value = 0;
    bool ok = true;
    DoGetDateTime(FCurrent.X, FCurrent.Y, value, ok);
    return ok ? value : 0;
}

bool TInputGrid::GetCurrentCheck()
{
    bool value = false;
    bool ok = true;
    DoGetCheck(FCurrent.X, FCurrent.Y, value, ok);
    return ok && value;
}

void* TInputGrid::GetCurrentListData()
{
    void* value = nullptr;
    bool ok = true;
    DoGetListData(FCurrent.X, FCurrent.Y, value, ok);
    return ok ? value : nullptr;
}

uint32_t TInputGrid::GetCurrentColor()
{
    // The colour event has no OK flag, so this start value is the answer when nobody overwrites
    // it.
    uint32_t value = 0xFFFFFF;
    DoGetColor(FCurrent.X, FCurrent.Y, value);
    return value;
}

void TInputGrid::DoBtnClick(QString& Text)
{
    if (OnBtnClick)
        CallOwner([&] { OnBtnClick(this, FCurrent.X, FCurrent.Y, CurrentItem(), Text); });
}

void TInputGrid::DoColorBtnClick(TColor& Color, uint8_t& Alpha, bool& Changed)
{
    // A handler that failed may have left a half-chosen colour, so it is treated as no change.
    if (OnColorBtnClick && !CallOwner([&] { OnColorBtnClick(this, Color, Alpha, Changed); }))
        Changed = false;
    if (!Changed)
        return;
    const uint32_t argb = MakeColor(Alpha, Color);
    // The colour is announced twice, first as a plain int and then through OnChangeColor. Opaque
    // black, 0xFF000000, arrives as -16777216 in the first event and unchanged in the second.
    DoChangeValue(int(argb));
    DoChange(OnChangeColor, argb);
}

bool TInputGrid::DoRangeError(const QString& MinValue, const QString& MaxValue, const QString& NewValue)
{
    if (!OnRangeError)
        return false;
    CallOwner([&] { OnRangeError(this, MinValue, MaxValue, NewValue); });
    // The answer says that a handler is assigned, not that it succeeded: one that throws still
    // counts as having dealt with the error.
    return true;
}

void TInputGrid::DateTimeEditError(const QString& Input, bool& DoReset)
{
    // An owner with a handler decides alone about DoReset, and neither beep nor message follows.
    if (OnDateTimeEditError) {
        CallOwner([&] { OnDateTimeEditError(this, FCurrent.X, FCurrent.Y, CurrentItem(), Input, DoReset); });
        return;
    }
    // The message waits until the key or focus event that found the error is done.
    MessageBeep(0);
    // The grid is the context of the queued call, so Qt drops the message if the grid is destroyed
    // before it is delivered.
    QMetaObject::invokeMethod(
        this, [] { CallOwner([] { ShowInvalidInputMessage(); }); }, Qt::QueuedConnection);
}

int TInputGrid::GetCurrentListIndex()
{
    if (!IsValidCell(FCurrent.X, FCurrent.Y))
        return -1;
    const TGridColumn& column = *FGridColumns->Items(FCurrent.X);
    switch (column.ListValue()) {
    case gclvAsValue: {
        const int index = GetCurrentValue();
        // The owner's value is checked against the list: with three entries 0 to 2 pass, and 3 or
        // a negative value becomes -1.
        return index >= 0 && index < column.Strings().Count() ? index : -1;
    }
    case gclvAsData: return column.Strings().IndexOfObject(GetCurrentListData());
    case gclvAsText: break;
    }
    return column.Strings().IndexOf(GetCurrentText());
}

void TInputGrid::DrawListEntry(QPainter& Canvas, int Index, const TRect& ARect, bool Selected)
{
    if (!IsValidCell(FEditCol, 0))
        return;
    const TGridStrings& Items = FGridColumns->Items(FEditCol)->Strings();
    // The owner is asked only for a real entry and before anything is painted; if it draws, the
    // default background and text are left out.
    if (Index >= 0 && DoDrawListItem(Canvas, Items, Index, ARect))
        return;
    const QPalette& pal = palette();
    Canvas.fillRect(ARect.toQRect(), Selected ? pal.highlight() : pal.base());
    if (Index < 0 || Index >= Items.Count())
        return;
    Canvas.setPen(Selected ? pal.highlightedText().color() : pal.text().color());
    const QRect r = ARect.toQRect().adjusted(2, 0, -2, 0);
    Canvas.drawText(r, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
                    Canvas.fontMetrics().elidedText(Items[Index], Qt::ElideRight, r.width()));
}

void TInputGrid::ToggleCheckCell(int ACol, int ARow)
{
    auto* box = dynamic_cast<TGridCheckBox*>(Editor(gctCheckBox));
    if (!box || FEditControl != box)
        return;
    // The editor is switched before the owner is called, because the event reads the new state
    // from it.
    box->SetChecked(!box->Checked());
    bool accept = true;
    if (OnSetCheck)
        CallOwner([&] { OnSetCheck(this, ACol, ARow, GetDataItem(ARow), box->Checked(), accept); });
}

// --- keyboard

bool TInputGrid::CanGridAcceptKey(int, Qt::KeyboardModifiers)
{
    return true;
}

void TInputGrid::KeyDown(int& Key, Qt::KeyboardModifiers Shift)
{
    if (OnKeyDown)
        OnKeyDown(this, Key, Shift);
    // The owner may set the key to 0 in its event, which ends all handling here.
    if (Key == 0)
        return;
    if (Key == Qt::Key_F2 && (FOptions & igoNoAutoEdit) && !FReadOnly) {
        if (!FEditorActive)
            SetEditorActive(true);
        else if (EditorCanLeave())
            SetEditorActive(false);
    }
    // The shown editor is asked before every key handled here, not only before those that move.
    // The key is set to 0 on refusal, which also stops keyPressEvent from sending Escape or Return
    // to KeyPress.
    if (!CanGridAcceptKey(Key, Shift) || !EditorCanLeave()) {
        Key = 0;
        return;
    }
    if (FRowCount <= 0 || ColCount() <= 0)
        return;
    const TDrawInfo info = CalcDrawInfo();
    TGridCoord target = FCurrent;
    TGridCoord newTop = FTopLeft;
    // A page is one cell less than what is fully visible: with top row 10 and last full row 19 it
    // is 9, so one row stays in view. The minimum of 1 keeps paging possible when a single row
    // fills the height.
    const int pageW = std::max(info.Horz.LastFullVisible - FTopLeft.X, 1);
    const int pageH = std::max(info.Vert.LastFullVisible - FTopLeft.Y, 1);
    // The row is clamped because the target may lie before the first or past the last row at this
    // point.
    const auto reachable = [&](int c) { return CanFocusCell(c, std::clamp(target.Y, 0, FRowCount - 1), false); };
    const auto skipRight = [&] {
        // The search ends at the current column at the latest, so with no reachable column on the
        // way the cell stays in its column.
        while (target.X < ColCount() - 1 && target.X != FCurrent.X && !reachable(target.X))
            ++target.X;
    };
    const auto skipLeft = [&] {
        while (target.X > 0 && target.X != FCurrent.X && !reachable(target.X))
            --target.X;
    };
    // One step to the next reachable column; past the end it stays, or with Wrap goes past for the wrap below.
    const auto stepRight = [&] {
        int c = target.X + 1;
        while (c < ColCount() && !reachable(c))
            ++c;
        if (c < ColCount() || FWrap)
            target.X = c;
        // Tab needs to know whether a column was found. This is false at the right end even when
        // Wrap has already put target.X past it.
        return c < ColCount();
    };
    const auto stepLeft = [&] {
        int c = target.X - 1;
        while (c >= 0 && !reachable(c))
            --c;
        if (c >= 0 || FWrap)
            target.X = c;
    };
    const bool ctrl = Shift & Qt::ControlModifier;
    if (ctrl) {
        switch (Key) {
        case Qt::Key_PageUp: target.Y = FTopLeft.Y; break;
        case Qt::Key_PageDown: target.Y = info.Vert.LastFullVisible; break;
        case Qt::Key_Home:
            target = {0, 0};
            skipRight();
            break;
        case Qt::Key_End:
            target = {ColCount() - 1, FRowCount - 1};
            skipLeft();
            break;
        case Qt::Key_Left:
            target.X -= pageW;
            while (target.X >= 0 && !reachable(target.X))
                --target.X;
            // No reachable column lies a page or more to the left, so the column does not change.
            // From column 5 with a page of 3 the search tries 2, 1 and 0, then returns to 5.
            if (target.X < 0)
                target.X = FCurrent.X;
            break;
        case Qt::Key_Right:
            target.X += pageW;
            while (target.X < ColCount() && !reachable(target.X))
                ++target.X;
            if (target.X >= ColCount())
                target.X = FCurrent.X;
            break;
        // With Ctrl only the view scrolls; the current cell stays where it is and may leave the
        // view.
        case Qt::Key_Up: --newTop.Y; break;
        case Qt::Key_Down: ++newTop.Y; break;
        case Qt::Key_Insert: InsertRow(FCurrent.Y, nullptr); return;
        case Qt::Key_Delete:
            DeleteRow(FCurrent.Y);
            // Without rows the limits used further down would be reversed, from 0 to -1, so
            // nothing may be computed from them.
            if (FRowCount <= 0)
                return;
            break;
        default: break;
        }
    } else {
        switch (Key) {
        case Qt::Key_Tab:
            if (Shift & Qt::AltModifier)
                break;
            if (Shift & Qt::ShiftModifier) {
                const bool wrap = FWrap;
                // Shift+Tab stops at the first reachable column, so Wrap is switched off for this
                // one step.
                FWrap = false;
                stepLeft();
                FWrap = wrap;
            } else if (!stepRight() && (FOptions & igoAppendOnTab)) {
                // Tab in the last column goes to the next row. From row 2 of 3 the target is row
                // 3, which the steps below turn into a new row with FAutoAppend, into row 0 with
                // Wrap, or back into row 2 with neither.
                target = {0, target.Y + 1};
                if (target.Y < FRowCount)
                    skipRight();
            } else if (target.X >= ColCount()) {
                // Wrap has moved the target past the last column, but plain Tab does not wrap, so
                // this is undone.
                target.X = FCurrent.X;
            }
            break;
        case Qt::Key_PageUp:
            // Cell and view move by the same amount, so the cell keeps its place on the screen
            // until an end of the data is reached.
            target.Y -= pageH;
            newTop.Y -= pageH;
            break;
        case Qt::Key_PageDown:
            target.Y += pageH;
            newTop.Y += pageH;
            break;
        case Qt::Key_Home:
            target.X = 0;
            skipRight();
            break;
        case Qt::Key_End:
            target.X = ColCount() - 1;
            skipLeft();
            break;
        case Qt::Key_Left: stepLeft(); break;
        case Qt::Key_Right: stepRight(); break;
        case Qt::Key_Up: --target.Y; break;
        case Qt::Key_Down:
            // This option is separate from FAutoAppend, which is tested further down for any
            // target past the last row.
            if (FCurrent.Y == FRowCount - 1 && (FOptions & igoAutoAppend)) {
                InsertRow(-1, nullptr);
                return;
            }
            ++target.Y;
            break;
        default: break;
        }
    }
    const bool rowChanged = target.Y != FCurrent.Y;
    // The row is asked before scrolling, so that a refusal leaves the view unchanged too.
    if (rowChanged && !DoRowExit(FCurrent.Y))
        return;
    const TGridCoord maxTop = CalcMaxTopLeft({ColCount() - 1, FRowCount - 1}, info);
    newTop.X = std::clamp(newTop.X, 0, std::max(maxTop.X, 0));
    newTop.Y = std::clamp(newTop.Y, 0, std::max(maxTop.Y, 0));
    if (!(newTop == FTopLeft))
        MoveTopLeft(newTop.X, newTop.Y);
    // With Wrap a target past the end means row 0, so rows are appended only without it. Down,
    // Page Down and Tab can all get here.
    if (!FWrap && FAutoAppend && target.Y >= FRowCount) {
        InsertRow(-1, nullptr);
        return;
    }
    // With 5 rows, 7 becomes 4 and -1 becomes 0 without Wrap; with Wrap they become 0 and 4.
    const auto restrict = [this](int v, int count) {
        if (!FWrap)
            return std::clamp(v, 0, count - 1);
        if (v >= count)
            return 0;
        return v < 0 ? count - 1 : v;
    };
    target.X = restrict(target.X, ColCount());
    target.Y = restrict(target.Y, FRowCount);
    if (target == FCurrent)
        return;
    // OnRowEnter runs before the move, so the owner still finds the old row in Row() while it is
    // told the new one.
    if (rowChanged)
        DoRowEnter(target.Y);
    FocusCell(target.X, target.Y);
}

void TInputGrid::KeyPress(QChar& Key)
{
    if (OnKeyPress)
        OnKeyPress(this, Key);
    // The owner got the key by reference, so replacing it in OnKeyPress keeps the editor open.
    if (Key == QChar(27)) {
        HideEditor();
        viewport()->update();
    }
}

void TInputGrid::KeyUp(int& Key, Qt::KeyboardModifiers Shift)
{
    if (OnKeyUp)
        OnKeyUp(this, Key, Shift);
}

bool TInputGrid::event(QEvent* event)
{
    // Enter and Escape belong to the grid and its editors, not to a dialog's default and cancel buttons.
    if (event->type() == QEvent::ShortcutOverride) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape) {
            // Accepting the override makes Qt deliver the key as an ordinary key press instead of
            // looking for a shortcut.
            event->accept();
            return true;
        }
    }
    return QAbstractScrollArea::event(event);
}

bool TInputGrid::focusNextPrevChild(bool next)
{
    // Answering false keeps Qt from moving the focus, and Tab then arrives in keyPressEvent as a
    // normal key.
    if ((FOptions & igoTabs) && IsGridFocused())
        return false;
    return QAbstractScrollArea::focusNextPrevChild(next);
}

void TInputGrid::keyPressEvent(QKeyEvent* event)
{
    event->accept();
    // A character the cell editor was handed and did not take travels up to the grid: handing it on again would
    // never end.
    if (FFeedingEditor)
        return;
    // A key the focused editor had already: its character went to the owner there, and opening the editor with it
    // again would hand it back.
    const bool fromEditor = FEditControl && FEditControl->Focused();
    int key = event->key();
    Qt::KeyboardModifiers shift = event->modifiers() & kModifierKeys;
    // Qt reports Shift+Tab as a key of its own, while KeyDown expects Tab with the Shift modifier.
    if (key == Qt::Key_Backtab) {
        key = Qt::Key_Tab;
        shift |= Qt::ShiftModifier;
    }
    const QString text = event->text();
    const bool special = key == Qt::Key_Escape || key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Tab;
    CallOwner([&] {
        KeyDown(key, shift);
        if (special || text.isEmpty() || fromEditor)
            return;
        if (isEditStartText(text)) {
            ShowEditorWithChar(text);
            return;
        }
        // Control characters end up here, for example code 1 for Ctrl+A; they reach the owner but
        // open no editor.
        QChar ch = text[0];
        KeyPress(ch);
    });
    // This is a separate call, so Escape still hides the editor when an owner handler failed in
    // the first one. Both Return and Enter are reported as 13.
    if (!fromEditor && (key == Qt::Key_Escape || key == Qt::Key_Return || key == Qt::Key_Enter)) {
        CallOwner([&] {
            QChar ch(key == Qt::Key_Escape ? 27 : 13);
            KeyPress(ch);
        });
    }
}

void TInputGrid::keyReleaseEvent(QKeyEvent* event)
{
    int key = event->key();
    CallOwner([&] { KeyUp(key, event->modifiers() & kModifierKeys); });
    event->accept();
}

// --- focus

void TInputGrid::focusInEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusInEvent(event);
    // A window coming back to the front keeps an entered grid entered; the first focus of a new window enters it.
    if (event->reason() != Qt::PopupFocusReason) {
        GridEnter();
        // The focus given to the grid belongs to the editor shown on it.
        if (FEditControl && !FEditControl->Hiding() && FEditControl->Visible() && !FEditControl->Focused())
            FocusEditor();
    }
    viewport()->update();
}

void TInputGrid::focusOutEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusOutEvent(event);
    // Switching windows or opening a popup does not count as leaving, and neither does the step
    // from the grid to its own editor. FHasFocus stays set, so coming back raises no second
    // OnEnter.
    if (event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason
        && !FocusWithin(QApplication::focusWidget()))
        GridExit();
    viewport()->update();
}

void TInputGrid::GridEnter()
{
    if (FHasFocus)
        return;
    // The flag is set first because ShowEditor and the handlers can cause more focus events, which
    // would enter the grid again.
    FHasFocus = true;
    CallOwner([this] {
        if (OnEnter)
            OnEnter(this);
        DoRowEnter(FCurrent.Y);
        ShowEditor();
    });
}

void TInputGrid::GridExit()
{
    // A handler that opens a dialog during the exit moves the focus and would start a second exit;
    // FInExit stops that.
    if (!FHasFocus || FInExit || IsGridFocused())
        return;
    FInExit = true;
    bool left = false;
    CallOwner([&] {
        if (DoRowExit(FCurrent.Y) && HideEditor()) {
            // The exit counts as done before OnExit is called, so a failing OnExit handler does
            // not bring the focus back. A refusal or failure in the steps before it does.
            left = true;
            FHasFocus = false;
            if (OnExit)
                OnExit(this);
        }
    });
    FInExit = false;
    if (!left)
        TakeFocusBack();
}

void TInputGrid::TakeFocusBack()
{
    // Focus events must not move the focus themselves: the grid takes it back once this one is done.
    QMetaObject::invokeMethod(
        this,
        [grid = QPointer<TInputGrid>(this)] {
            if (!grid)
                return;
            // This looks at the editor when the queued call runs, not when it was queued; if it
            // has been hidden meanwhile, the grid itself takes the focus.
            if (grid->FEditControl) {
                grid->FEditControl->TakeFocus();
                grid->FEditControl->SelectAll();
            } else {
                grid->setFocus(Qt::OtherFocusReason);
            }
        },
        Qt::QueuedConnection);
}

// --- mouse

bool TInputGrid::IsRowHeaderCell(int ACol, int ARow) const
{
    // Column -1 stands for the fixed column and row -1 for the header, so the corner where they
    // meet is no row header.
    return FFixedCols > 0 && ACol == -1 && ARow >= 0 && ARow < FRowCount;
}

void TInputGrid::MouseDown(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    const bool left = event->button() == Qt::LeftButton;
    const bool dbl = event->type() == QEvent::MouseButtonDblClick;
    if (!IsGridFocused()) {
        setFocus(Qt::MouseFocusReason);
        // If the focus could not be obtained, for instance because another control holds on to it,
        // the press has no effect on the cells.
        if (!IsGridFocused())
            return;
    }
    if (FEditControl && !FEditControl->Focused())
        FEditControl->TakeFocus();
    viewport()->update();
    CallOwner([&] {
        TGridCoord cell = CalcCoordFromPoint(p.x(), p.y(), FAutoAppend);
        // A press inside the edited cell commits nothing. Anywhere else the editor must agree
        // first, and if it refuses, only OnMouseDown below still runs.
        const bool canGo = !FEditControl || (cell.X == FEditCol && cell.Y == FEditRow) || EditorCanLeave();
        if (canGo && left && dbl) {
            if (cell.Y == -1 && (FOptions & igoColSizing)) {
                if (cell.X >= 0)
                    AutoSizeColumn(cell.X);
            } else if (FAutoAppend && cell.Y == FRowCount && cell.X >= 0) {
                InsertRow(-1, nullptr);
            } else {
                DblClick();
            }
        } else if (canGo && left) {
            // A press that starts sizing changes no cell and raises no OnClick. The return leaves
            // only the lambda, so OnMouseDown follows.
            if (StartColSizing(p))
                return;
            // With FAutoAppend the area below the rows is reported as row FRowCount, which only a
            // double click uses. For a single click it is made no row at all.
            if (cell.Y >= FRowCount)
                cell.Y = -1;
            const bool header = IsRowHeaderCell(cell.X, cell.Y);
            if (header || CanFocusCell(cell.X, cell.Y, true)) {
                const bool rowChanges = cell.Y != FCurrent.Y;
                if (!rowChanges || DoRowExit(FCurrent.Y)) {
                    if (rowChanges)
                        DoRowEnter(cell.Y);
                    if (header) {
                        // A press on the row header goes to the first column without toggling a
                        // check cell, and the editor shown by the move is hidden again.
                        MoveCurrent(0, cell.Y, true, false);
                        HideEditor();
                    } else {
                        MoveCurrent(cell.X, cell.Y, true, true);
                        // A press on a button cell runs its action.
                        if (FGridEditType == gctButton && FEditControl && FEditCol == cell.X && FEditRow == cell.Y)
                            static_cast<TGridButton*>(FEditControl)->Click();
                    }
                } else {
                    MoveCurrent(FCurrent.X, FCurrent.Y, true, true);
                }
            }
            if (OnClick)
                OnClick(this);
        }
    });
    // This runs in its own guarded call, so the owner hears of every press that got the focus,
    // even when the editor refused or an earlier handler failed.
    if (OnMouseDown)
        CallOwner([&] { OnMouseDown(this, event->button(), event->modifiers(), p.x(), p.y()); });
    // FGridEditType is read only now because the move above may have switched to another editor,
    // and it is that one which gets the time of the press.
    if (left)
        if (TGridEditor* editor = Editor(FGridEditType))
            editor->SetClickTime(event->timestamp());
    event->accept();
}

void TInputGrid::DblClick()
{
    if (OnDblClick)
        OnDblClick(this);
}
