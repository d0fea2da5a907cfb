// The shared side of the grid's cell editors and the text-like ones: text, edit button, integer, float and dates.
#include "widgets/grideditors.h"

#include "foundation/regionalsettings.h"
#include "widgets/inputgrid.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleHints>
#include <QStyleOptionButton>

namespace {

// HandleKey compares the masked modifiers exactly, for instance Shift == Qt::NoModifier. Qt also
// sets KeypadModifier, on keypad keys for example, and without this mask an arrow carrying it
// would no longer count as unmodified.
constexpr Qt::KeyboardModifiers kEditorModifierKeys =
    Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;

// Passes an editor's events to the editor's own rules first.
class TGridEditorFilter : public QObject {
public:
    // The filter becomes a child of the editor widget, so Qt would delete it there too;
    // TGridEditor::Track keeps a guarded pointer to it for that reason.
    TGridEditorFilter(QObject* Parent, TGridEditor* Editor) : QObject(Parent), FEditor(Editor) {}
    // A true result stops the event here, so the watched widget does not see it.
    bool eventFilter(QObject* Watched, QEvent* Event) override { return FEditor->FilterEvent(Watched, Event); }

private:
    TGridEditor* FEditor;
};

// The character a key types, as the editors see it; null for keys that type nothing.
QChar typedChar(int key, const QString& text)
{
    // Control keys get fixed codes whatever text the platform delivers with them, because the
    // CharPress methods compare with 27, 13, 9 and 8. Backtab gives the same 9 as Tab; the
    // direction is in the Shift modifier.
    switch (key) {
    case Qt::Key_Escape: return QChar(27);
    case Qt::Key_Return:
    case Qt::Key_Enter: return QChar(13);
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return QChar(9);
    case Qt::Key_Backspace: return QChar(8);
    default: break;
    }
    // Other control characters and 127 count as typing nothing, so function and cursor keys end up
    // null here as well.
    if (text.isEmpty() || text[0].unicode() < 32 || text[0].unicode() == 127)
        return {};
    return text[0];
}

} // namespace

// --- shared

void TGridEditor::SetGrid(TInputGrid* Grid)
{
    // The grid must be set before Track installs the filters, since FilterEvent lets everything
    // pass while FGrid is null. Each call installs a further set of filters, so one call per
    // editor is the rule.
    FGrid = Grid;
    Track(FSelf);
    FSelf->setAutoFillBackground(true);
    FSelf->hide();
}

TGridEditor::~TGridEditor()
{
    // The widget outlives this part while it is torn down and still sends events: its filters must not reach
    // an editor that is half gone.
    for (const QPointer<QObject>& filter : FFilters)
        delete filter.data();
}

// Watches Object and, recursively, its child widgets, because the focus may sit in an inner
// control. Children created after this call are not watched.
void TGridEditor::Track(QObject* Object)
{
    auto* filter = new TGridEditorFilter(FSelf, this);
    // FFilters holds QPointers: a filter that Qt has already deleted with its parent reads as
    // null, and the destructor's delete then does nothing.
    FFilters.emplace_back(filter);
    Object->installEventFilter(filter);
    // A copy: each filter becomes a child of the editor, which may move the editor's own list of children.
    const QObjectList children = Object->children();
    for (QObject* child : children)
        if (child->isWidgetType())
            Track(child);
}

// Shared by Move and UpdateLoc. Redraw asks for a repaint even when the widget was already
// showing; a widget that was hidden is repainted in either case.
void TGridEditor::PlaceInCell(const TRect& Loc, bool Redraw)
{
    // An empty rectangle means the cell cannot be seen. Hide may refuse when CanLeave rejects the
    // input, and the editor then stays where it was.
    if (Loc.IsEmpty()) {
        Hide();
        return;
    }
    FSelf->setGeometry(Loc.Left, Loc.Top, Loc.Width() - WidthLess(), Loc.Height());
    if (!FSelf->isVisible()) {
        FSelf->show();
        Redraw = true;
    }
    FSelf->raise();
    if (Redraw)
        FSelf->update();
    // The editor takes the focus only from the grid itself, so laying out the grid does not pull
    // the focus out of another control. This comes after show(), as a hidden widget cannot receive
    // the focus at once.
    if (FGrid->hasFocus())
        TakeFocus();
}

void TGridEditor::Move(const TRect& Loc)
{
    PlaceInCell(Loc, true);
    // Cleared after placing, not before: an empty Loc runs Hide and with it CanLeave, which must
    // still know that Esc discarded the input. UpdateLoc leaves the flag alone because the cell
    // stays the same.
    FEscape = false;
}

void TGridEditor::UpdateLoc(const TRect& Loc)
{
    PlaceInCell(Loc, false);
}

// Returns false when the value was not accepted; the editor then stays visible and callers must
// not go on to another cell. CanLeave is also what writes the value to the grid.
bool TGridEditor::Hide()
{
    if (!FSelf->isVisible())
        return true;
    if (!CanLeave())
        return false;
    // The focus goes back before the window hides, or Qt would pass it to the next control of the form.
    FHiding = true;
    // FHiding is set around this so that the FocusOut it causes is not taken by FilterEvent for
    // leaving the grid.
    if (Focused())
        FGrid->setFocus(Qt::OtherFocusReason);
    FSelf->hide();
    FHiding = false;
    return true;
}

bool TGridEditor::PosEqual(const TRect& Rect) const
{
    // Must use the same WidthLess() reduction as PlaceInCell, or an editor in the right place
    // would never compare equal.
    return FSelf->geometry() == QRect(Rect.Left, Rect.Top, Rect.Width() - WidthLess(), Rect.Height());
}

bool TGridEditor::Focused() const
{
    const QWidget* f = QApplication::focusWidget();
    return f && (f == FSelf || FSelf->isAncestorOf(f));
}

void TGridEditor::TakeFocus()
{
    if (FocusTarget()->focusPolicy() != Qt::NoFocus)
        FocusTarget()->setFocus(Qt::OtherFocusReason);
}

// Hands a character typed on the grid to the editor as a key press. Apart from Space the key code
// is 0, so typedChar takes the character from the text.
void TGridEditor::SendChar(const QString& Ch)
{
    // Space keeps its key: it toggles a check box and presses a button as it does when typed on the editor.
    QKeyEvent press(QEvent::KeyPress, Ch == QStringLiteral(" ") ? Qt::Key_Space : 0, Qt::NoModifier, Ch);
    // While set, HandleKey skips the Tab rule, KeyToGrid and OnKeyDown, and the key is treated
    // purely as a character.
    FCharOnly = true;
    QApplication::sendEvent(FocusTarget(), &press);
    FCharOnly = false;
}

bool TGridEditor::CharPress(QChar& Key)
{
    // True means the key is used up. Esc puts the grid's current content back; HandleKey has set
    // FEscape before, so CanLeave writes nothing afterwards.
    if (Key == QChar(27)) {
        Reload();
        return true;
    }
    return false;
}

bool TGridEditor::MouseDblClick(QMouseEvent*)
{
    if (MouseToGrid())
        FGrid->DblClick();
    // False lets the widget also act on the double click, such as selecting a word.
    return false;
}

// Order of claims on a key: the editor's SpecialKey, the grid's navigation, the OnKeyDown handler,
// the grid's KeyPress, and last the editor's CharPress. True means the widget does not get the
// key; false leaves it to the widget's normal handling.
bool TGridEditor::HandleKey(QKeyEvent* Event)
{
    int key = Event->key();
    Qt::KeyboardModifiers shift = Event->modifiers() & kEditorModifierKeys;
    // Qt reports Shift+Tab as a key of its own; it is turned back into Tab with Shift so that the
    // rules below need to know one key.
    if (key == Qt::Key_Backtab) {
        key = Qt::Key_Tab;
        shift |= Qt::ShiftModifier;
    }
    if (SpecialKey(key, shift))
        return true;
    if (!FCharOnly) {
        // Without igoTabs Tab is the form's: it moves the focus out of the grid.
        if (key == Qt::Key_Tab && !(shift & Qt::AltModifier) && !(FGrid->Options() & igoTabs))
            return false;
        if (KeyToGrid(key, shift)) {
            FGrid->KeyDown(key, shift);
            return true;
        }
        if (FGrid->OnKeyDown) {
            // The handler gets a copy it may set to 0 to swallow the key. Any other change to it
            // has no effect on the steps below.
            int k = key;
            FGrid->OnKeyDown(FGrid, k, shift);
            if (k == 0)
                return true;
        }
    }
    // Ctrl with a letter types nothing (paste, copy); AltGr (Ctrl+Alt) does.
    const bool ctrlOnly = (shift & Qt::ControlModifier) && !(shift & Qt::AltModifier);
    // Enter is exempt from the Ctrl rule, so Ctrl+Enter still arrives as character 13 unless
    // SpecialKey took it.
    QChar ch = ctrlOnly && Event->key() != Qt::Key_Return && Event->key() != Qt::Key_Enter
                   ? QChar()
                   : typedChar(Event->key(), Event->text());
    if (ch.isNull() || !KeyPressToGridFirst())
        return false;
    // Set by Esc and cleared by the next typed character, so typing after Esc makes the input
    // count again when the cell is left.
    FEscape = ch == QChar(27);
    FGrid->KeyPress(ch);
    // KeyPress may null the character to say that it has been dealt with.
    if (ch.isNull())
        return true;
    return CharPress(ch);
}

bool TGridEditor::FilterEvent(QObject* Watched, QEvent* Event)
{
    if (!FGrid)
        return false;
    switch (Event->type()) {
    // Accepting this event makes Qt deliver Enter and Esc as ordinary key presses instead of
    // triggering a shortcut bound to them.
    case QEvent::ShortcutOverride: {
        const int key = static_cast<QKeyEvent*>(Event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape) {
            Event->accept();
            return true;
        }
        return false;
    }
    case QEvent::KeyPress: {
        // A key the focused child left unhandled travels up to its parents: it was this editor's already.
        if (Watched != QApplication::focusWidget() && Watched != FocusTarget())
            return true;
        bool eaten = false;
        try {
            eaten = HandleKey(static_cast<QKeyEvent*>(Event));
        } catch (...) {
            // Qt does not support exceptions passing through its event delivery, so they end here
            // and the key counts as handled.
            eaten = true;
        }
        return eaten;
    }
    case QEvent::KeyRelease: {
        if (Watched != QApplication::focusWidget() && Watched != FocusTarget())
            return true;
        auto* e = static_cast<QKeyEvent*>(Event);
        int key = e->key();
        FGrid->KeyUp(key, e->modifiers() & kEditorModifierKeys);
        return KeyReleased(e);
    }
    case QEvent::MouseButtonPress: {
        auto* e = static_cast<QMouseEvent*>(Event);
        if (e->button() == Qt::LeftButton && UsesClickTime()) {
            // The subtraction is unsigned: a press stamped earlier than FClickTime gives a huge
            // value and does not count as quick.
            const quint64 elapsed = e->timestamp() - FClickTime;
            const bool quick =
                FClickTime != 0 && elapsed < quint64(QGuiApplication::styleHints()->mouseDoubleClickInterval());
            // Cleared on the first press whether quick or not, so a later press cannot pair with
            // the same opening click again.
            FClickTime = 0;
            // The press that opened the editor and this one make a double click.
            if (quick)
                return MouseDblClick(e);
        }
        return MousePress(e);
    }
    case QEvent::MouseButtonDblClick: return MouseDblClick(static_cast<QMouseEvent*>(Event));
    case QEvent::Wheel:
        if (!MouseToGrid())
            return false;
        FGrid->EditorWheel(static_cast<QWheelEvent*>(Event));
        return true;
    case QEvent::FocusIn:
        // Focus coming back from a popup, such as a context menu, is not a new entry into the
        // grid.
        if (static_cast<QFocusEvent*>(Event)->reason() != Qt::PopupFocusReason)
            FGrid->GridEnter();
        return false;
    case QEvent::FocusOut: {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(Event)->reason();
        // Leaving means that the focus went somewhere outside the grid and its editors; switching
        // windows, opening a popup or Hide do not count. The call is queued so GridExit runs after
        // Qt has finished the focus change, and it is dropped if the grid is destroyed first.
        if (!FHiding && reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason
            && !FGrid->FocusWithin(QApplication::focusWidget()))
            QMetaObject::invokeMethod(
                FGrid, [grid = FGrid] { grid->GridExit(); }, Qt::QueuedConnection);
        return false;
    }
    default: return false;
    }
}

// --- text-like

void TGridLineEditor::Deselect()
{
    LineEdit()->deselect();
    LineEdit()->setCursorPosition(int(LineEdit()->text().size()));
}

// Decides whether a key moves in the grid or in the text. Positions are taken against displayText
// because with an input mask text() leaves out blanks that the caret still counts.
bool TGridLineEditor::KeyToGrid(int Key, Qt::KeyboardModifiers Shift)
{
    const QLineEdit* edit = LineEdit();
    const int length = int(edit->displayText().size());
    const int start = edit->hasSelectedText() ? edit->selectionStart() : edit->cursorPosition();
    const int end = edit->hasSelectedText() ? edit->selectionEnd() : start;
    const bool ctrl = Shift & Qt::ControlModifier;
    switch (Key) {
    case Qt::Key_Tab: return !(Shift & Qt::AltModifier);
    case Qt::Key_F2: return true;
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Up:
    case Qt::Key_Down: return Shift == Qt::NoModifier;
    case Qt::Key_End:
    // With "abc", Right goes to the grid when the caret is at 3 or all is selected (0 to 3). With
    // the caret at 1, or only "bc" selected (1 to 3), it stays in the text.
    case Qt::Key_Right: return ctrl || ((start == 0 || start == end) && end == length);
    case Qt::Key_Home:
    // Stricter than Right: with everything selected end is not 0, so Left and Home first act in
    // the text.
    case Qt::Key_Left: return ctrl || (start == 0 && end == 0);
    case Qt::Key_Insert:
    case Qt::Key_Delete: return ctrl;
    default: return false;
    }
}

// Tab and Enter are used up here, so the line edit does not act on them; what is left goes to the
// base, which handles Esc.
bool TGridLineEditor::CharPress(QChar& Key)
{
    QLineEdit* edit = LineEdit();
    if (Key == QChar(9))
        return true;
    if (Key == QChar(13)) {
        // Enter switches between the whole text selected and the caret at the end; never a line break.
        const int start = edit->hasSelectedText() ? edit->selectionStart() : edit->cursorPosition();
        const int end = edit->hasSelectedText() ? edit->selectionEnd() : start;
        // With "abc" fully selected start is 0 and end is 3, so the caret goes to the end. The
        // next Enter finds start at 3 and selects everything again.
        if (start != 0)
            edit->selectAll();
        else if (end == int(edit->displayText().size()))
            Deselect();
        else
            edit->selectAll();
        return true;
    }
    return TGridEditor::CharPress(Key);
}

static void setupEditorLook(QWidget* w)
{
    // ClickFocus keeps the editors out of the form's Tab order, while TakeFocus can still give
    // them the focus.
    w->setFocusPolicy(Qt::ClickFocus);
    QPalette pal = w->palette();
    pal.setColor(QPalette::Base, Qt::white);
    pal.setColor(QPalette::Window, Qt::white);
    w->setPalette(pal);
}

TGridTextEdit::TGridTextEdit(QWidget* Parent) : QLineEdit(Parent), TGridLineEditor(this)
{
    setupEditorLook(this);
    setFrame(false);
    setObjectName(QStringLiteral("GridEditText"));
    // textEdited fires for user input but not for setText, so loading a cell does not report a
    // change.
    connect(this, &QLineEdit::textEdited, this, [this] { ReportChange(); });
}

void TGridTextEdit::SetInitText(const QString& Value)
{
    // Keeps the full value, even where setText cuts it to maxLength; CanLeave needs both to tell a
    // cut text from an edited one.
    FOldText = Value;
    setText(Value);
}

// Writes changed text to the grid, which can clear accept to keep the user in the cell. FOldText
// moves on after success, so leaving again does not write the same text twice.
bool TGridTextEdit::CanLeave()
{
    bool accept = true;
    // A text cut by the column's length and left as it showed stays whole.
    if (!FEscape && text() != FOldText && text() != QStringView(FOldText).left(maxLength())) {
        FGrid->SetEditText(text(), accept);
        if (accept) {
            FOldText = text();
            FGrid->EditCommitted();
        }
    }
    return accept;
}

void TGridTextEdit::Reload()
{
    setText(FGrid->GetCurrentText());
}

void TGridTextEdit::ReportChange()
{
    if (FChangeEvents && !FEscape)
        FGrid->DoChangeText(text());
}

// --- edit button

TGridEditButton::TGridEditButton(QWidget* Parent)
    : TGridTextEdit(Parent), FButtonWidth(style()->pixelMetric(QStyle::PM_ScrollBarExtent))
{
    setObjectName(QStringLiteral("GridEditBtn"));
    // Needed to switch the cursor shape over the button while no mouse button is held.
    setMouseTracking(true);
    // Keeps the text from running under the button, which is painted inside the line edit.
    setTextMargins(0, 0, FButtonWidth, 0);
}

QRect TGridEditButton::ButtonRect() const
{
    return QRect(width() - FButtonWidth, 0, FButtonWidth, height());
}

void TGridEditButton::BtnClick()
{
    QString t = text();
    // The text goes in and the possibly changed text comes back in the same variable.
    FGrid->DoBtnClick(t);
    setText(t);
    selectAll();
    // setText does not emit textEdited, so the change must be reported by hand.
    ReportChange();
}

bool TGridEditButton::SpecialKey(int Key, Qt::KeyboardModifiers Shift)
{
    // Ctrl+Enter acts as a click on the button. It is caught in SpecialKey, ahead of the plain
    // Enter rule that toggles the selection.
    if ((Key == Qt::Key_Return || Key == Qt::Key_Enter) && Shift == Qt::ControlModifier) {
        BtnClick();
        return true;
    }
    return false;
}

bool TGridEditButton::MousePress(QMouseEvent* Event)
{
    if (Event->button() != Qt::LeftButton || !ButtonRect().contains(Event->position().toPoint()))
        return false;
    // The press is kept from the line edit, so the caret does not move. Until the release,
    // FTracking routes mouse moves to the button and FPressed tells whether the pointer is still
    // over it.
    FTracking = true;
    UpdateButtonPressed(Event->position().toPoint());
    selectAll();
    return true;
}

bool TGridEditButton::MouseDblClick(QMouseEvent* Event)
{
    // A double click on the button is no second action and no double click of the grid.
    if (ButtonRect().contains(Event->position().toPoint()))
        return true;
    return TGridTextEdit::MouseDblClick(Event);
}

void TGridEditButton::UpdateButtonPressed(const QPoint& Pos)
{
    const bool pressed = ButtonRect().contains(Pos);
    if (pressed != FPressed) {
        FPressed = pressed;
        update(ButtonRect());
    }
}

void TGridEditButton::mouseMoveEvent(QMouseEvent* Event)
{
    const QPoint p = Event->position().toPoint();
    if (FTracking) {
        UpdateButtonPressed(p);
        // While the button is held, moves do not reach the line edit, which would otherwise extend
        // a text selection.
        return;
    }
    setCursor(ButtonRect().contains(p) ? Qt::ArrowCursor : Qt::IBeamCursor);
    TGridTextEdit::mouseMoveEvent(Event);
}

void TGridEditButton::mouseReleaseEvent(QMouseEvent* Event)
{
    if (!FTracking) {
        TGridTextEdit::mouseReleaseEvent(Event);
        return;
    }
    // Remembered first, because the call with a point outside the button clears FPressed.
    // Releasing away from the button therefore cancels the click.
    const bool wasPressed = FPressed;
    FTracking = false;
    UpdateButtonPressed(QPoint(-1, -1));
    if (Event->button() == Qt::LeftButton && wasPressed)
        BtnClick();
}

void TGridEditButton::paintEvent(QPaintEvent* Event)
{
    // The line edit paints first and the button goes on top of it.
    TGridTextEdit::paintEvent(Event);
    QPainter p(this);
    const QRect r = ButtonRect();
    QStyleOptionButton opt;
    opt.initFrom(this);
    opt.rect = r;
    opt.state |= FPressed ? QStyle::State_Sunken : QStyle::State_Raised;
    style()->drawControl(QStyle::CE_PushButtonBevel, &opt, &p, this);
    // Dot size is an eighth of the button width, at least one pixel. A width of 17 gives 2, so
    // three 2-pixel squares sit at offsets -4, 0 and 4; a pressed button shifts them by one pixel.
    const int w = std::max(FButtonWidth >> 3, 1);
    const int x = r.left() + (r.width() >> 1) - 1 + int(FPressed);
    const int y = r.top() + (r.height() >> 1) - 1 + int(FPressed);
    for (const int dx : {-2 * w, 0, 2 * w})
        p.fillRect(x + dx, y, w, w, Qt::black);
}

// --- integer

TGridNumEdit::TGridNumEdit(QWidget* Parent) : TNumEdit(Parent), TGridLineEditor(this)
{
    setupEditorLook(this);
    SetBorderStyle(TBorderStyle::bsNone);
    setObjectName(QStringLiteral("GridEditValue"));
    connect(this, &QLineEdit::textEdited, this, [this] {
        if (FChangeEvents && !FEscape)
            FGrid->DoChangeValue(Value());
    });
}

void TGridNumEdit::SetInitValue(int Value)
{
    FOldValue = Value;
    SetValue(Value);
}

bool TGridNumEdit::CanLeave()
{
    bool accept = true;
    const int v = Value();
    // Numbers are compared, not texts, so a different spelling of the same number is not written.
    if (!FEscape && v != FOldValue) {
        FGrid->SetEditValue(v, accept);
        if (accept) {
            FOldValue = v;
            FGrid->EditCommitted();
        }
    }
    return accept;
}

void TGridNumEdit::Reload()
{
    setText(FGrid->GetCurrentText());
}

// --- float

TGridFloatEdit::TGridFloatEdit(QWidget* Parent)
    : QLineEdit(Parent), TGridLineEditor(this), FFormat(QStringLiteral("#0.00"))
{
    setupEditorLook(this);
    setFrame(false);
    setObjectName(QStringLiteral("GridEditFloat"));
    setText(FormatFixed(0, FPrecision, false));
    connect(this, &QLineEdit::textEdited, this, [this] {
        if (FChangeEvents && !FEscape)
            FGrid->DoChangeFloat(Value());
    });
}

void TGridFloatEdit::SetAlignment(TAlignment Value)
{
    FAlignment = Value;
    // Everything except taRightJustify is shown left-aligned, taCenter included.
    setAlignment((Value == taRightJustify ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
}

void TGridFloatEdit::SetPrecision(TPrecision Value)
{
    if (Value == FPrecision)
        return;
    // Read before FPrecision changes and then formatted anew. Going to fewer decimals rounds the
    // text, and Value() reads the text from then on.
    const double v = this->Value();
    FPrecision = Value;
    FFormat = QStringLiteral("#0");
    if (Value > 0)
        FFormat += QLatin1Char('.') + QString(int(Value), QLatin1Char('0'));
    setText(FormatFixed(v, FPrecision, false));
}

double TGridFloatEdit::Value() const
{
    QString t = text().trimmed();
    if (t.isEmpty())
        return 0;
    t.replace(RegionalSettings().DecimalSeparator, QLatin1Char('.'));
    bool ok = false;
    const double v = t.toDouble(&ok);
    return ok ? v : 0;
}

void TGridFloatEdit::SetValue(double Value)
{
    // Text that already stands for this number is left as typed, so "1.5" is not rewritten as
    // "1.50".
    if (Value != this->Value())
        setText(FormatFixed(Value, FPrecision, false));
}

void TGridFloatEdit::SetInitValue(double Value)
{
    FOldValue = Value;
    SetValue(Value);
}

bool TGridFloatEdit::CanLeave()
{
    bool accept = true;
    const double v = Value();
    if (!FEscape && v != FOldValue) {
        FGrid->SetEditFloat(v, accept);
        if (accept) {
            FOldValue = v;
            FGrid->EditCommitted();
        }
    }
    return accept;
}

bool TGridFloatEdit::CharPress(QChar& Key)
{
    // Enter reports the value even when FChangeEvents is off, then goes on to the selection toggle
    // of TGridLineEditor.
    if (Key == QChar(13))
        FGrid->DoChangeFloat(Value());
    if (Key == QChar(9) || Key == QChar(13) || Key == QChar(27))
        return TGridLineEditor::CharPress(Key);
    // No sign, no letters: digits, Backspace and the decimal separator only.
    const bool allowed = Key == QChar(8) || (Key >= QLatin1Char('0') && Key <= QLatin1Char('9'))
                         || Key == RegionalSettings().DecimalSeparator;
    // The sense is reversed: true swallows a forbidden character, false lets an allowed one reach
    // the line edit.
    return !allowed;
}

void TGridFloatEdit::Reload()
{
    setText(FGrid->GetCurrentText());
}

void TGridFloatEdit::keyPressEvent(QKeyEvent* Event)
{
    if (Event->matches(QKeySequence::Paste)) {
        QLineEdit::keyPressEvent(Event);
        // Pasted text does not pass through CharPress, so the whole content is cleaned up after
        // the line edit has inserted it.
        PasteFiltered();
        return;
    }
    QLineEdit::keyPressEvent(Event);
}

void TGridFloatEdit::PasteFiltered()
{
    // Nothing was pasted into a read-only field, and its text must not be reformatted.
    if (isReadOnly())
        return;
    const QChar sep = RegionalSettings().DecimalSeparator;
    QString kept;
    for (const QChar c : text())
        if ((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == sep)
            kept += c;
    // With a comma as separator "a12,5b" is reduced to "12,5" and read as 12.5. Two separators, as
    // in "1,2,3", make it unreadable and the result is 0; a minus sign is dropped.
    kept.replace(sep, QLatin1Char('.'));
    bool ok = false;
    double v = kept.toDouble(&ok);
    if (!ok)
        v = 0;
    setText(FormatFixed(v, FPrecision, false));
}

// --- dates

template <typename Base>
bool TGridMaskEditor<Base>::CanLeave()
{
    // ReEnter is the refusal flag. It may still be set from an earlier loss of focus, so it is
    // cleared before the check below can set it afresh.
    FEdit->SetReEnter(false);
    if (FEscape)
        FEdit->SetEditMask(QString());
    else
        FEdit->Base::ValidateEdit();
    // The check refused the input: the editor stays open and nothing is written.
    if (FEdit->ReEnter())
        return false;
    bool accept = true;
    // The stored value, not the display read back: midnight under ntNoZeros shows nothing but is no empty time.
    const TDateTime v = FEdit->StoredValue();
    if (FEscape || v == FOldValue)
        return true;
    FGrid->SetEditDateTime(v, accept);
    if (accept) {
        FOldValue = v;
        FGrid->EditCommitted();
    }
    return accept;
}

template <typename Base>
void TGridMaskEditor<Base>::Reload()
{
    LoadValue(FGrid->GetCurrentDateTime());
}

template <typename Base>
void TGridMaskEditor<Base>::LoadValue(TDateTime Value)
{
    // The loaded value becomes the reference, so CanLeave writes nothing until the stored value
    // differs from it. The mask is removed before the new value is shown.
    FOldValue = Value;
    FEdit->SetEditMask(QString());
    FEdit->ShowValue(Value);
}

// The template's bodies are in this source file, so each base control used with it must be
// instantiated here or linking fails.
template class TGridMaskEditor<TCustomDateEdit>;
template class TGridMaskEditor<TCustomTimeEdit>;
template class TGridMaskEditor<TCustomDateTimeEdit>;

TGridDateEdit::TGridDateEdit(QWidget* Parent) : TCustomDateEdit(Parent), TGridMaskEditor<TCustomDateEdit>(this)
{
    setupEditorLook(this);
    setFrame(false);
    setObjectName(QStringLiteral("GridEditDate"));
    connect(this, &QLineEdit::textEdited, this, [this] {
        if (FChangeEvents && !FEscape)
            FGrid->DoChangeDateTime(StoredValue());
    });
}

bool TGridDateEdit::ValidateEdit()
{
    // The grid checks the input when the cell is left; losing the focus only keeps what was typed.
    if (Modified())
        SetReEnter(true);
    // True lets the focus go; the ReEnter mark set above is cleared again by CanLeave before its
    // own check.
    return true;
}

TGridTimeEdit::TGridTimeEdit(QWidget* Parent) : TCustomTimeEdit(Parent), TGridMaskEditor<TCustomTimeEdit>(this)
{
    setupEditorLook(this);
    setFrame(false);
    setObjectName(QStringLiteral("GridEditTime"));
    connect(this, &QLineEdit::textEdited, this, [this] {
        if (FChangeEvents && !FEscape)
            FGrid->DoChangeDateTime(StoredValue());
    });
}

// Same deferral as in TGridDateEdit: typed input is marked, and TGridMaskEditor::CanLeave later
// runs the TCustomTimeEdit check itself.
bool TGridTimeEdit::ValidateEdit()
{
    if (Modified())
        SetReEnter(true);
    return true;
}

TGridDateTimeEdit::TGridDateTimeEdit(QWidget* Parent)
    : TCustomDateTimeEdit(Parent), TGridMaskEditor<TCustomDateTimeEdit>(this)
{
    setupEditorLook(this);
    setFrame(false);
    setObjectName(QStringLiteral("GridEditDateTime"));
    connect(this, &QLineEdit::textEdited, this, [this] {
        if (FChangeEvents && !FEscape)
            FGrid->DoChangeDateTime(StoredValue());
    });
}

// Deferred like the date and time editors; the real check is the one CanLeave calls on
// TCustomDateTimeEdit.
bool TGridDateTimeEdit::ValidateEdit()
{
    if (Modified())
        SetReEnter(true);
    return true;
}
