// The masked entry field: keys, mouse, clipboard and focus of the edit, its rules taken from the mask engine.
#include "widgets/maskedit.h"

#include "widgets/appservices.h"
#include "widgets/extdialog.h"
#include "widgets/numedit.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QToolTip>

#include <algorithm>
#include <exception>

namespace {

// The message shows once the focus or key event is done.
void ReportLater(const QString& Message)
{
    // Queued on the application object, the call runs from the event loop after the current
    // handler has returned. The message is captured by value because the caller's string may be
    // gone by then.
    QMetaObject::invokeMethod(
        qApp, [Message] { ShowErrorDialog(Message); }, Qt::QueuedConnection);
}

// Handlers of the owner run inside focus and key events: nothing they throw may leave those.
template <typename F>
void Guarded(F&& Fn)
{
    // what() delivers plain bytes, read here in the local encoding; anything thrown that is not a
    // std::exception gets a fixed text. The caller carries on after the handler as if it had
    // returned.
    try {
        Fn();
    } catch (const std::exception& e) {
        ReportLater(QString::fromLocal8Bit(e.what()));
    } catch (...) {
        ReportLater(QStringLiteral("Unbekannter Fehler"));
    }
}

} // namespace

TMyExtMaskEdit::TMyExtMaskEdit(QWidget* Parent) : QLineEdit(Parent)
{
    // Dragging text out would move it past the field's rules; text dropped in is pasted by them.
    setDragEnabled(false);
    setAcceptDrops(true);
}

// The line edit holds the current text, and the engine works on a copy. Calls that use the
// engine's own copy need this first; calls that are handed the text or a state, such as PlaceCaret
// and TypeChar, do not.
void TMyExtMaskEdit::Sync() const
{
    FEngine.SetEditText(text());
}

// The snapshot handed to the engine for typing, deleting and pasting. The engine changes it, and
// ApplyUser writes it back to the line edit.
TMaskEditState TMyExtMaskEdit::State() const
{
    return {text(), SelStartPos(), int(selectionLength())};
}

// The left end of the selection, whichever end the caret is on. Without a selection
// selectionStart() is -1, so the caret's position is used.
int TMyExtMaskEdit::SelStartPos() const
{
    return hasSelectedText() ? int(selectionStart()) : cursorPosition();
}

// Asks the engine what placing the caret at the selection's start would select. If that is exactly
// the present selection, it is the field's ordinary caret and not a range marked by the user, and
// the key handlers treat it so.
bool TMyExtMaskEdit::OnePositionSelected() const
{
    if (!hasSelectedText())
        return false;
    const TMaskEditState one = FEngine.PlaceCaret(text(), selectionStart());
    return one.SelStart == selectionStart() && one.SelLength == selectionLength();
}

// The way for texts that do not come from typing. setText clears the modified flag and the new
// text becomes the one Escape returns to. An equal text returns early and leaves the flag, the old
// value and the caret untouched.
void TMyExtMaskEdit::SetEditText(const QString& Value)
{
    if (Value == text())
        return;
    setText(Value);
    FOldValue = Value;
    // A new text starts with the caret at its beginning; only a focused field shows where it stands.
    setCursorPosition(0);
    if (hasFocus())
        PlaceCaret(0);
}

// Start 3 and length 1 become setSelection(4, -1), which selects position 3 with the caret at 3.
// FCaretPos is kept in step because the line edit does not tell the arrow and Home/End handling
// which end of a range is moving.
void TMyExtMaskEdit::ShowSelection(const TMaskEditState& State)
{
    // One selected position is selected from its right end, so that the caret stands left of it.
    if (State.SelLength > 0)
        setSelection(State.SelStart + State.SelLength, -State.SelLength);
    else
        setCursorPosition(State.SelStart);
    FCaretPos = State.SelStart;
    ShowAllowed(State.SelStart);
}

void TMyExtMaskEdit::ApplyUser(const TMaskEditState& State)
{
    if (State.Text != text()) {
        setText(State.Text);
        // setText has just cleared the flag. ValidateEdit and Escape depend on it, so a change by
        // the user has to set it again.
        setModified(true);
    }
    ShowSelection(State);
}

// Pos is only a request: the engine answers with the start and length to select, and that is what
// gets shown.
void TMyExtMaskEdit::PlaceCaret(int Pos)
{
    ShowSelection(FEngine.PlaceCaret(text(), Pos));
}

void TMyExtMaskEdit::ShowAllowed(int Pos)
{
    if (OnShowAllowed)
        OnShowAllowed(this, FEngine.AllowedText(Pos));
}

// Beeps and shows what is allowed at the caret as a tooltip below it; without such a text there is
// only the beep.
void TMyExtMaskEdit::Refuse()
{
    MessageBeep(0);
    const QString allowed = FEngine.AllowedText(SelStartPos());
    if (!allowed.isEmpty())
        QToolTip::showText(mapToGlobal(cursorRect().bottomLeft()), allowed, this);
}

void TMyExtMaskEdit::SetMaskType(TMyExtMaskType Value)
{
    // The engine must see the shown text before its rules change, so that the text it hands back
    // derives from the current one. SetMinLength follows the same order.
    Sync();
    FEngine.SetMaskType(Value);
    SetEditText(FEngine.EditText());
    update();
}

void TMyExtMaskEdit::SetEditMask(const QString& Value)
{
    if (Value == FEngine.EditMask())
        return;
    // Read before SetEditText, which moves the caret to the beginning; a focused field gets it
    // back afterwards.
    const int start = SelStartPos();
    Sync();
    FEngine.SetEditMask(Value);
    SetEditText(FEngine.EditText());
    if (hasFocus())
        PlaceCaret(start);
}

void TMyExtMaskEdit::SetMaxLength(int Value)
{
    // Only the engine learns the limit; the text on show is not touched here.
    FEngine.SetMaxLength(Value);
}

void TMyExtMaskEdit::SetMinLength(int Value)
{
    Sync();
    FEngine.SetMinLength(Value);
    SetEditText(FEngine.EditText());
}

QString TMyExtMaskEdit::Text() const
{
    Sync();
    return FEngine.Text();
}

void TMyExtMaskEdit::SetText(const QString& Value)
{
    Sync();
    FEngine.SetText(Value);
    SetEditText(FEngine.EditText());
}

// Pos comes back from the engine as the zero-based place to put the caret. The beep depends on the
// engine's separate refused flag, not on the result.
bool TMyExtMaskEdit::ValidateText(const QString& Value, int& Pos) const
{
    bool refused = false;
    const bool valid = FEngine.ValidateText(Value, Pos, &refused);
    if (refused)
        MessageBeep(0);
    return valid;
}

// Text the user has not modified passes unchecked. On a failure the caret goes to the bad
// position, the return of the focus is queued, and either OnError or the standard message reports
// it.
bool TMyExtMaskEdit::ValidateEdit()
{
    int pos = 0;
    if (!isModified() || ValidateText(text(), pos))
        return true;
    // Tells the next EnterMessage that this is a forced return, so Escape still goes back to the
    // value from before the faulty edit.
    FReEnter = true;
    FBadPos = pos;
    PlaceCaret(pos);
    // The focus comes back once the focus change in progress is done.
    QMetaObject::invokeMethod(
        this, [this] { TakeFocus(); }, Qt::QueuedConnection);
    // OnError counts positions from 1: a fault at the first character, pos 0, is reported as 1.
    if (OnError)
        Guarded([&] { OnError(this, pos + 1); });
    else
        ValidateFailed();
    return false;
}

void TMyExtMaskEdit::TakeFocus()
{
    if (QWidget* form = window(); form && !form->isActiveWindow())
        form->activateWindow();
    setFocus(Qt::OtherFocusReason);
    // Taking the focus runs EnterMessage, which may place the caret itself, so the bad position is
    // set again afterwards.
    PlaceCaret(FBadPos);
}

void TMyExtMaskEdit::ValidateFailed()
{
    MessageBeep(0);
    // Queued behind the TakeFocus call from ValidateEdit. The message dialog takes the focus away
    // once more, which is why it is fetched again after the dialog closes.
    QMetaObject::invokeMethod(
        this,
        [this] {
            Guarded([] { ShowInvalidInputMessage(); });
            TakeFocus();
        },
        Qt::QueuedConnection);
}

void TMyExtMaskEdit::RevertText()
{
    if (!isModified())
        return;
    SetEditText(FOldValue);
    // SetEditText returns early when the user has already typed the text back to its old value, so
    // the flag must be cleared here as well.
    setModified(false);
    PlaceCaret(0);
}

void TMyExtMaskEdit::EnterMessage()
{
    // The text on entry is what Escape restores. After a failed check it is kept from the first
    // entry, as the present text is the faulty one.
    if (!FReEnter)
        FOldValue = text();
    FReEnter = false;
    if (!hasSelectedText())
        PlaceCaret(cursorPosition());
    else
        ShowAllowed(SelStartPos());
    if (OnEnter)
        Guarded([&] { OnEnter(this); });
}

// Runs when the focus really leaves: clears the hint, lets the cancel button pass, then completes
// or checks the text and finally raises OnExit. Handlers set by the owner run through Guarded, so
// an exception does not stop the remaining steps.
void TMyExtMaskEdit::ExitMessage()
{
    if (OnShowAllowed)
        Guarded([&] { OnShowAllowed(this, QString()); });
    // On the way to the cancel button the text is neither checked nor completed and OnExit is not
    // raised, so faulty input cannot hold the user back. The button learns the field's name
    // through the property.
    if (FCancelButton && ControlFocusing(FCancelButton)) {
        FCancelButton->setProperty("maskEdit", objectName());
        return;
    }
    Sync();
    if (!(FEmptyAllowed && FEngine.IsEmptyText())) {
        int pos = 0;
        // Only a faulty text goes to OnComplete; a valid one falls through to the branches below.
        // Whatever the string holds after the handler is written to the field without another
        // check.
        if (OnComplete && !ValidateText(text(), pos)) {
            QString completed = text();
            Guarded([&] { OnComplete(this, pos, completed); });
            SetEditText(completed);
        } else if (FAutoComplete) {
            // Completion by the engine takes the place of ValidateEdit, so no error is reported on
            // this path.
            SetEditText(FEngine.AutoCompleted());
        } else if (!ValidateEdit() && !OnError) {
            // The error message stands in for the exit.
            return;
        }
    }
    // This is also reached after a failed check if OnError is set, since the owner has then dealt
    // with the error in its own way.
    if (OnExit)
        Guarded([&] { OnExit(this); });
}

bool TMyExtMaskEdit::event(QEvent* Event)
{
    if (Event->type() == QEvent::ShortcutOverride) {
        // Escape undoes a change of a mask before the dialog may take it.
        auto* key = static_cast<QKeyEvent*>(Event);
        if (key->key() == Qt::Key_Escape && IsMasked() && isModified()) {
            // Accepting the override makes Qt deliver Escape as an ordinary key press, which
            // reaches RevertText in keyPressEvent.
            Event->accept();
            return true;
        }
    }
    return QLineEdit::event(Event);
}

void TMyExtMaskEdit::focusInEvent(QFocusEvent* Event)
{
    QLineEdit::focusInEvent(Event);
    // A passing focus change does not count as entering, so the value for Escape stays that of the
    // real entry. focusOutEvent applies the same test, which keeps enter and exit in pairs.
    if (!IsPassingFocusChange(this, Event))
        EnterMessage();
}

void TMyExtMaskEdit::focusOutEvent(QFocusEvent* Event)
{
    QLineEdit::focusOutEvent(Event);
    if (IsPassingFocusChange(this, Event))
        return;
    TFocusLeaving leaving;
    ExitMessage();
}

void TMyExtMaskEdit::TypeText(const QString& Typed)
{
    if (!CanModify() || isReadOnly())
        return;
    // Whole code points are typed, so a character made of two UTF-16 units reaches the engine as
    // one. The state is read anew each round because ApplyUser has moved the caret. The first
    // refusal ends the loop: if the third of five characters is refused, the first two stay and
    // the last two are not tried.
    for (const char32_t c : Typed.toUcs4()) {
        TMaskEditState state = State();
        const TTypeResult result = FEngine.TypeChar(state, c);
        // A refused character may still have cleared the selected positions before it.
        if (result != trRefused || state.Text != text())
            ApplyUser(state);
        if (result == trRefused) {
            Refuse();
            return;
        }
    }
}

void TMyExtMaskEdit::DeleteKey(bool Backspace)
{
    if (!CanModify() || isReadOnly())
        return;
    TMaskEditState state = State();
    // When the engine reports that nothing was deleted, text, selection and modified flag stay as
    // they are.
    if (FEngine.DeleteKey(state, Backspace))
        ApplyUser(state);
}

void TMyExtMaskEdit::PasteText(const QString& Clip)
{
    if (!CanModify() || isReadOnly())
        return;
    TMaskEditState state = State();
    // The clip goes to the engine as a whole together with the current selection. ApplyUser marks
    // the field modified only if the resulting text differs.
    FEngine.Paste(state, Clip);
    ApplyUser(state);
}

void TMyExtMaskEdit::CutToClipboard()
{
    if (!hasSelectedText())
        return;
    // The copy has to come first, because deleting removes the selection it is taken from.
    QGuiApplication::clipboard()->setText(selectedText());
    DeleteKey(false);
}

QString TMyExtMaskEdit::SelectionText() const
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    // The text marked with the mouse, which only some platforms keep apart from the clipboard;
    // elsewhere the result is empty.
    return clipboard->supportsSelection() ? clipboard->text(QClipboard::Selection) : QString();
}

void TMyExtMaskEdit::HorizontalKey(QKeyEvent* Event)
{
    const bool right = Event->key() == Qt::Key_Right;
    // Jumps by word are left to the line edit; keyReleaseEvent then moves the caret to a place the
    // engine accepts.
    if (Event->modifiers() & Qt::ControlModifier) {
        QLineEdit::keyPressEvent(Event);
        return;
    }
    if (Event->modifiers() & Qt::ShiftModifier) {
        // The line edit extends the selection from its caret; a single selected position is taken from its left end.
        if (right && OnePositionSelected())
            setSelection(selectionStart(), selectionLength());
        QLineEdit::keyPressEvent(Event);
        // A selection that has shrunk or grown to one position is turned round, so that the caret
        // stands at its left end as after ShowSelection.
        if (OnePositionSelected())
            setSelection(selectionEnd(), -selectionLength());
        FCaretPos = cursorPosition();
        ShowAllowed(SelStartPos());
        return;
    }
    Event->accept();
    if (hasSelectedText() && !OnePositionSelected()) {
        // A plain arrow key only drops a wider selection and stays at its moving end. For a
        // selection from 2 to 5, a caret at 5 lands on 4, the last selected position, and a caret
        // at 2 stays there.
        PlaceCaret(FCaretPos == selectionEnd() ? FCaretPos - 1 : FCaretPos);
        return;
    }
    const int start = SelStartPos();
    // The search for the next position starts behind the selected one: with position 3 selected it
    // begins at 4, without a selection one to the right of the caret. To the left it begins at
    // start - 1, and at 0 the caret stays.
    if (right)
        PlaceCaret(FEngine.NextEditPos(start + std::max(1, int(selectionLength()))));
    else if (start > 0)
        PlaceCaret(FEngine.PriorEditPos(start - 1));
    else
        PlaceCaret(0);
}

void TMyExtMaskEdit::HomeEndKey(QKeyEvent* Event)
{
    Event->accept();
    const bool shift = Event->modifiers() & Qt::ShiftModifier;
    const int selStart = SelStartPos();
    const int selEnd = selStart + int(selectionLength());
    if (Event->key() == Qt::Key_Home) {
        if (!shift) {
            PlaceCaret(0);
        } else {
            // Shift+Home keeps the fixed end of the selection. Selected from 3 to 6 with the caret
            // at 6, the fixed end is 3, and the new range runs from 0 to 4 so that position 3
            // stays in it. With the caret at 3 it runs from 0 to 6.
            const int end = selStart != FCaretPos && !OnePositionSelected() ? selStart + 1 : selEnd;
            setSelection(end, -end);
        }
        FCaretPos = 0;
        ShowAllowed(0);
        return;
    }
    // A masked field ends at the engine's MaxChars, an unmasked one behind its last character.
    const int end = IsMasked() ? FEngine.MaxChars() : int(text().size());
    if (!shift) {
        PlaceCaret(end);
    } else {
        // The mirror image for Shift+End: selected from 3 to 6 with the caret at 3, the new range
        // starts at 5; with the caret at 6 it starts at 3.
        const int start = selEnd != FCaretPos && !OnePositionSelected() ? std::max(selEnd - 1, 0) : selStart;
        setSelection(start, end - start);
    }
    FCaretPos = end;
    ShowAllowed(SelStartPos());
}

void TMyExtMaskEdit::keyPressEvent(QKeyEvent* Event)
{
    const int key = Event->key();
    const Qt::KeyboardModifiers mods = Event->modifiers();
    if ((mods & Qt::AltModifier) || key == 0 || Event->matches(QKeySequence::Copy)
        || Event->matches(QKeySequence::SelectAll)) {
        QLineEdit::keyPressEvent(Event);
        return;
    }
    // From here on the key counts as handled. Branches that want the dialog to see it call
    // ignore() explicitly.
    Event->accept();
    if (Event->matches(QKeySequence::Cut)) {
        CutToClipboard();
        return;
    }
    if (Event->matches(QKeySequence::Paste)) {
        PasteText(QGuiApplication::clipboard()->text());
        return;
    }
    switch (key) {
    case Qt::Key_Left:
    case Qt::Key_Right: HorizontalKey(Event); return;
    case Qt::Key_Up:
    // Swallowed, so that they neither move the caret nor reach the parent.
    case Qt::Key_Down: return;
    case Qt::Key_Home:
    case Qt::Key_End: HomeEndKey(Event); return;
    case Qt::Key_Delete:
    case Qt::Key_Backspace: DeleteKey(key == Qt::Key_Backspace); return;
    case Qt::Key_Escape:
        // Unchanged, Escape goes on to the dialog.
        if (isModified())
            RevertText();
        else
            Event->ignore();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // An ignored Return goes on to the dialog and may trigger its default button. With a
        // faulty text it stays accepted here, so the dialog does not get it.
        if (!CanModify() || isReadOnly() || ValidateEdit())
            Event->ignore();
        return;
    default: break;
    }
    const QString typed = Event->text();
    // Control characters below 0x20, such as a tab, and combinations with Ctrl or Meta are not
    // typed; they take the path below.
    const bool printable = !typed.isEmpty() && !(mods & (Qt::ControlModifier | Qt::MetaModifier))
                           && std::all_of(typed.begin(), typed.end(), [](QChar c) { return c.unicode() >= 0x20; });
    if (printable) {
        TypeText(typed);
        return;
    }
    // Anything else the line edit does must not change the text behind the field's back (undo, delete to end).
    const QString before = text();
    const bool modified = isModified();
    QLineEdit::keyPressEvent(Event);
    if (text() != before) {
        setText(before);
        // setText cleared the flag, so the state from before the key is put back with the text.
        setModified(modified);
    }
    if (!hasSelectedText())
        PlaceCaret(cursorPosition());
}

void TMyExtMaskEdit::keyReleaseEvent(QKeyEvent* Event)
{
    QLineEdit::keyReleaseEvent(Event);
    const int key = Event->key();
    // Completes the jump by word that HorizontalKey left to the line edit, as long as Ctrl is
    // still held when the arrow is released.
    if ((Event->modifiers() & Qt::ControlModifier) && (key == Qt::Key_Left || key == Qt::Key_Right)
        && !hasSelectedText())
        PlaceCaret(cursorPosition());
}

void TMyExtMaskEdit::inputMethodEvent(QInputMethodEvent* Event)
{
    const QString commit = Event->commitString();
    if (commit.isEmpty()) {
        QLineEdit::inputMethodEvent(Event);
        return;
    }
    // The composition shows as the line edit shows it; the committed text is typed by the field's rules.
    QInputMethodEvent rest(Event->preeditString(), Event->attributes());
    QLineEdit::inputMethodEvent(&rest);
    TypeText(commit);
    Event->accept();
}

void TMyExtMaskEdit::mousePressEvent(QMouseEvent* Event)
{
    // Kept for the release, which compares it with its own position to learn the direction of
    // dragging.
    if (Event->button() == Qt::LeftButton)
        FBtnDownX = int(Event->position().x());
    QLineEdit::mousePressEvent(Event);
}

void TMyExtMaskEdit::mouseReleaseEvent(QMouseEvent* Event)
{
    // Handled without the line edit, whose own paste would not go through the engine. The caret is
    // placed first, because PasteText works at the current selection.
    if (Event->button() == Qt::MiddleButton) {
        Event->accept();
        if (isReadOnly() || !rect().contains(Event->position().toPoint()))
            return;
        PlaceCaret(cursorPositionAt(Event->position().toPoint()));
        PasteText(SelectionText());
        return;
    }
    QLineEdit::mouseReleaseEvent(Event);
    if (Event->button() != Qt::LeftButton)
        return;
    if (!hasSelectedText())
        PlaceCaret(cursorPosition());
    else
        FCaretPos = Event->position().x() > FBtnDownX ? int(selectionEnd()) : int(selectionStart());
}

QMenu* TMyExtMaskEdit::CreateContextMenu()
{
    // A menu of its own: the line edit's would edit, undo and redo past the field's rules.
    auto* menu = new QMenu(this);
    // The entries are enabled for the state at this moment, so the menu has to be built anew for
    // each opening. Copying and selecting all change nothing and stay available in a read-only
    // field.
    const bool editable = CanModify() && !isReadOnly();
    const auto add = [menu](const QString& Caption, const char* Name, bool Enabled, auto Slot) {
        QAction* action = menu->addAction(Caption);
        action->setObjectName(QLatin1String(Name));
        action->setEnabled(Enabled);
        QObject::connect(action, &QAction::triggered, menu, Slot);
    };
    add(QStringLiteral("Aus&schneiden"), "edit-cut", editable && hasSelectedText(), [this] { CutToClipboard(); });
    add(QStringLiteral("&Kopieren"), "edit-copy", hasSelectedText(), [this] { copy(); });
    add(QStringLiteral("E&infügen"), "edit-paste", editable && !QGuiApplication::clipboard()->text().isEmpty(),
        [this] { PasteText(QGuiApplication::clipboard()->text()); });
    add(QStringLiteral("&Löschen"), "edit-delete", editable && hasSelectedText(), [this] { DeleteKey(false); });
    menu->addSeparator();
    add(QStringLiteral("&Alles markieren"), "select-all", !text().isEmpty(), [this] { selectAll(); });
    return menu;
}

void TMyExtMaskEdit::contextMenuEvent(QContextMenuEvent* Event)
{
    QMenu* menu = CreateContextMenu();
    // popup returns at once while the menu is still open, so the menu has to delete itself when it
    // closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(Event->globalPos());
}

void TMyExtMaskEdit::dropEvent(QDropEvent* Event)
{
    if (isReadOnly() || !Event->mimeData()->hasText()) {
        Event->ignore();
        return;
    }
    PlaceCaret(cursorPositionAt(Event->position().toPoint()));
    PasteText(Event->mimeData()->text());
    // Reported as a copy even if the source offered a move, so that the source does not remove its
    // text.
    Event->setDropAction(Qt::CopyAction);
    Event->accept();
}

void ShowInvalidInputMessage()
{
    TExtDialog dialog;
    dialog.SetDialogType(mtError);
    // The dialog's own sounds are off; ValidateFailed has already beeped by the time it calls
    // this.
    dialog.SetModulSound(false);
    dialog.SetSound(false);
    dialog.SetInfo({QStringLiteral("Ungültiger Eingabewert. Mit der Taste ESC machen Sie die Änderungen rückgängig")});
    dialog.Execute();
}
