// Marking, protecting and inserting mail-merge placeholders in text edits; the field menu and the format list.
#include "printui/mergefields.h"

#include "printing/mailmerge/fwkseriendruck.h"
#include "text/richtext/myrichedit.h"
#include "widgets/datacombobox.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

#include <optional>
#include <utility>

namespace {

constexpr QChar PlaceholderOpen(0x00BB);
constexpr QChar PlaceholderClose(0x00AB);

// Position counts characters, as a text cursor does. The mark is looked up in the fragment that
// holds the character, so a paragraph separator, which lies in no fragment, is unmarked. A
// negative position counts as unmarked too, which lets callers ask for the character before the
// caret at the document start.
bool isMarked(const QTextDocument& Document, int Position)
{
    if (Position < 0)
        return false;
    const QTextBlock block = Document.findBlock(Position);
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        if (fragment.contains(Position))
            return fragment.charFormat().hasProperty(PlaceholderMarkProperty);
    }
    return false;
}

// The underline goes together with the mark, even where it was set for another reason; all other
// attributes stay.
QTextCharFormat withoutMark(QTextCharFormat Format)
{
    Format.clearProperty(PlaceholderMarkProperty);
    Format.setFontUnderline(false);
    return Format;
}

QTextCharFormat withMark(QTextCharFormat Format)
{
    Format.setProperty(PlaceholderMarkProperty, true);
    Format.setFontUnderline(true);
    return Format;
}

// The characters a deleting key takes when nothing is selected, as the edit itself would take them.
std::optional<QTextCursor::MoveOperation> deletionReach(QKeyEvent* Event)
{
    // The order matters: a word-deleting shortcut such as Ctrl+Backspace also reports
    // Key_Backspace and would otherwise be taken for a single character.
    if (Event == QKeySequence::DeleteStartOfWord)
        return QTextCursor::PreviousWord;
    if (Event == QKeySequence::DeleteEndOfWord)
        return QTextCursor::NextWord;
    if (Event == QKeySequence::DeleteEndOfLine)
        return QTextCursor::EndOfBlock;
    if (Event == QKeySequence::Delete)
        return QTextCursor::NextCharacter;
    if (Event->key() == Qt::Key_Backspace)
        return QTextCursor::PreviousCharacter;
    return std::nullopt;
}

// An empty range counts as marked.
bool markedRange(const QTextDocument& Document, int From, int To)
{
    for (int p = From; p < To; ++p)
        if (!isMarked(Document, p))
            return false;
    return true;
}

// The placeholder whose characters include Position: from its "»" to behind its "«"; none when Position is not
// marked.
std::optional<std::pair<int, int>> placeholderAt(const QTextDocument& Document, int Position)
{
    // In "A»Name«B" with position 4, start walks back to 1 and end forward to 6, giving the range
    // 1 to 7. The walks stop at the delimiters as well as at the edge of the mark, so two adjacent
    // placeholders are told apart although their marks form one run. A marked run that lacks a
    // delimiter yields none.
    if (!isMarked(Document, Position))
        return std::nullopt;
    int start = Position;
    while (start > 0 && Document.characterAt(start) != PlaceholderOpen && isMarked(Document, start - 1))
        --start;
    int end = Position;
    const int last = Document.characterCount() - 1;
    while (end < last && Document.characterAt(end) != PlaceholderClose && isMarked(Document, end + 1))
        ++end;
    if (Document.characterAt(start) != PlaceholderOpen || Document.characterAt(end) != PlaceholderClose)
        return std::nullopt;
    return std::make_pair(start, end + 1);
}

bool insertsText(QKeyEvent* Event)
{
    // Paste is tested before the modifiers because its usual shortcut holds Ctrl, which the next
    // test rejects. Return and Tab are named separately below, as they are not printable.
    if (Event == QKeySequence::Paste)
        return true;
    if (Event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier))
        return false;
    const QString text = Event->text();
    return !text.isEmpty()
           && (text.at(0).isPrint() || text.at(0) == QLatin1Char('\r') || text.at(0) == QLatin1Char('\t'));
}

} // namespace

// Pairs are searched in a plain-text snapshot. Setting formats moves no characters, so its offsets
// stay valid throughout the loop. In "A»X« »Y" only 1 to 4 is marked: the second opening has no
// closing character and ends the search.
void MarkPlaceholders(QTextEdit& Edit)
{
    QTextDocument& document = *Edit.document();
    const QString text = document.toPlainText();
    QTextCursor cursor(&document);
    // One edit block makes all new marks a single undo step.
    cursor.beginEditBlock();
    qsizetype from = 0;
    while (true) {
        const qsizetype open = text.indexOf(PlaceholderOpen, from);
        if (open < 0)
            break;
        const qsizetype close = text.indexOf(PlaceholderClose, open + 1);
        if (close < 0)
            break;
        from = close + 1;
        // Fully marked placeholders are left alone, so repeated calls do not pile up format
        // changes.
        if (markedRange(document, int(open), int(close + 1)))
            continue;
        cursor.setPosition(int(open));
        cursor.setPosition(int(close + 1), QTextCursor::KeepAnchor);
        QTextCharFormat mark;
        mark.setProperty(PlaceholderMarkProperty, true);
        mark.setFontUnderline(true);
        // Merging adds the mark and the underline but keeps the font and colour of the text.
        cursor.mergeCharFormat(mark);
    }
    cursor.endEditBlock();
    QTextCursor caret = Edit.textCursor();
    // The selection has to go first: setting the current format with a selection would reformat
    // the selected text and strip marks from it.
    caret.clearSelection();
    Edit.setTextCursor(caret);
    Edit.setCurrentCharFormat(withoutMark(Edit.currentCharFormat()));
}

// Start equal to End means an insertion, otherwise the range is to be removed or replaced. In
// "A»Name«B" an insertion at 4 is refused, while 1 and 7 are allowed. Range 1 to 7 is allowed; 1
// to 5 cuts the placeholder and is refused, and so is 0 to 7, since it does not begin with the
// opening character.
bool PlaceholderEditAllowed(const QTextDocument& Document, int Start, int End)
{
    if (Start == 0 && End == 0)
        return true;
    bool touches = false;
    // The insertion point is inside only if both neighbours are marked and the next one opens no
    // new placeholder; the gap between two adjacent placeholders stays open for text.
    if (Start == End)
        touches = isMarked(Document, Start - 1) && isMarked(Document, Start)
                  && Document.characterAt(Start) != PlaceholderOpen;
    else
        for (int p = Start; p < End && !touches; ++p)
            touches = isMarked(Document, p);
    if (!touches)
        return true;
    // Only the two ends are compared, so a range may run from one placeholder to the end of a
    // later one, including the text between.
    return End > Start && Document.characterAt(Start) == PlaceholderOpen
           && Document.characterAt(End - 1) == PlaceholderClose;
}

// Returns false and changes nothing when the caret is inside a placeholder or the selection cuts
// one. Removal and insertion form one undo step.
bool InsertPlaceholder(QTextEdit& Edit, const QString& FieldName)
{
    QTextCursor cursor = Edit.textCursor();
    if (!PlaceholderEditAllowed(*Edit.document(), cursor.selectionStart(), cursor.selectionEnd()))
        return false;
    cursor.beginEditBlock();
    cursor.removeSelectedText();
    const QTextCharFormat plain = withoutMark(cursor.charFormat());
    cursor.insertText(PlaceholderOpen + FieldName + PlaceholderClose, withMark(plain));
    cursor.endEditBlock();
    // The caret now stands behind the closing character, whose mark would pass to the next typed
    // text; the unmarked format prevents that.
    cursor.setCharFormat(plain);
    Edit.setTextCursor(cursor);
    Edit.setCurrentCharFormat(plain);
    Edit.setFocus();
    return true;
}

// The edit is the parent, so the guard lives no longer than it. The handler captures the edit and
// not the guard.
TPlaceholderGuard::TPlaceholderGuard(QTextEdit* Edit) : QObject(Edit), FEdit(Edit)
{
    // A rich edit guards its protected text itself: a placeholder may change only as a whole.
    if (auto* rich = qobject_cast<TMyRichEdit*>(Edit))
        rich->OnProtectChange = [rich](QObject*, int Start, int End, bool& Allow) {
            Allow = PlaceholderEditAllowed(*rich->document(), Start, End);
        };
    Edit->setAcceptRichText(false);
    Edit->installEventFilter(this);
    // Keys arrive at the edit itself, mouse and drag events at its viewport, so both are filtered.
    Edit->viewport()->installEventFilter(this);
}

bool TPlaceholderGuard::editAllowed(int Start, int End) const
{
    if (auto* rich = qobject_cast<TMyRichEdit*>(FEdit))
        return rich->ProtectedChangeAllowed(Start, End);
    return PlaceholderEditAllowed(*FEdit->document(), Start, End);
}

bool TPlaceholderGuard::selectionAllowed() const
{
    const QTextCursor cursor = FEdit->textCursor();
    return editAllowed(cursor.selectionStart(), cursor.selectionEnd());
}

void TPlaceholderGuard::clearTypingMarks()
{
    const QTextCharFormat format = FEdit->currentCharFormat();
    if (format.hasProperty(PlaceholderMarkProperty))
        FEdit->setCurrentCharFormat(withoutMark(format));
}

// Returns true if a whole placeholder was removed. In "A»Name«B" this happens with the caret at 4
// for either key, at 7 for Backspace and at 1 for Delete. Between two adjacent placeholders
// Backspace takes the left one and Delete the right one. Everything else is left to the range
// check in keyPress.
bool TPlaceholderGuard::removeWhole(QKeyEvent* Event)
{
    QTextCursor cursor = FEdit->textCursor();
    const bool backspace = Event->key() == Qt::Key_Backspace && !(Event->modifiers() & Qt::ControlModifier);
    const bool del = Event == QKeySequence::Delete;
    if (cursor.hasSelection() || (!backspace && !del))
        return false;
    const QTextDocument& document = *FEdit->document();
    const int at = cursor.position();
    std::optional<std::pair<int, int>> whole;
    if (isMarked(document, at - 1) && isMarked(document, at) && document.characterAt(at) != PlaceholderOpen)
        whole = placeholderAt(document, at);
    else if (backspace && document.characterAt(at - 1) == PlaceholderClose)
        whole = placeholderAt(document, at - 1);
    else if (del && document.characterAt(at) == PlaceholderOpen)
        whole = placeholderAt(document, at);
    if (!whole)
        return false;
    cursor.setPosition(whole->first);
    cursor.setPosition(whole->second, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    FEdit->setTextCursor(cursor);
    clearTypingMarks();
    return true;
}

// True means the key is used up and the edit never sees it; false lets the edit carry it out.
bool TPlaceholderGuard::keyPress(QKeyEvent* Event)
{
    if (FRemoveWhole) {
        if (Event == QKeySequence::Undo) {
            FEdit->undo();
            // Undo runs here rather than in the edit so that placeholders in the restored text can
            // be marked again right after it.
            MarkPlaceholders(*FEdit);
            return true;
        }
        if (removeWhole(Event))
            return true;
    }
    QTextCursor cursor = FEdit->textCursor();
    const bool cuts = Event == QKeySequence::Cut || Event == QKeySequence::DeleteCompleteLine;
    const std::optional<QTextCursor::MoveOperation> reach = deletionReach(Event);
    const bool inserts = !cuts && !reach && insertsText(Event);
    if (!cuts && !reach && !inserts)
        return false;
    // Without a selection the cursor copy is stretched over what the key would delete, and that
    // range is checked. Delete at 1 in "A»Name«B" gives 1 to 2 and is refused. For inserted text
    // the range stays empty.
    if (!cursor.hasSelection()) {
        if (Event == QKeySequence::DeleteCompleteLine) {
            cursor.movePosition(QTextCursor::StartOfBlock);
            cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        } else if (reach) {
            cursor.movePosition(*reach, QTextCursor::KeepAnchor);
        }
    }
    if (!editAllowed(cursor.selectionStart(), cursor.selectionEnd()))
        return true;
    if (inserts) {
        // What is typed in place of a whole placeholder, or right behind one, is plain text.
        QTextCursor own = FEdit->textCursor();
        // The selection is removed before the marks are cleared, since clearing them with a
        // selection would reformat the selected text instead of the typing format.
        if (own.hasSelection()) {
            own.removeSelectedText();
            FEdit->setTextCursor(own);
        }
        clearTypingMarks();
    }
    return false;
}

void TPlaceholderGuard::contextMenu(QContextMenuEvent* Event)
{
    QMenu* menu = FEdit->createStandardContextMenu(Event->pos());
    // popup returns at once, so the menu must delete itself when it closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // The actions are found by object name, which does not depend on the translated caption.
    if (!selectionAllowed())
        for (QAction* action : menu->actions())
            if (action->objectName() == QLatin1String("edit-cut")
                || action->objectName() == QLatin1String("edit-delete")
                || action->objectName() == QLatin1String("edit-paste"))
                action->setEnabled(false);
    menu->popup(Event->globalPos());
}

bool TPlaceholderGuard::eventFilter(QObject* Watched, QEvent* Event)
{
    switch (Event->type()) {
    case QEvent::KeyPress:
        if (Watched == FEdit)
            return keyPress(static_cast<QKeyEvent*>(Event));
        break;
    case QEvent::ContextMenu: contextMenu(static_cast<QContextMenuEvent*>(Event)); return true;
    // Composed text arrives without an ordinary key press, so it needs its own check.
    case QEvent::InputMethod:
        if (!selectionAllowed())
            return true;
        clearTypingMarks();
        break;
    // Dragged text would leave its place unchecked and land anywhere: text is moved by cut and paste only.
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop: Event->ignore(); return true;
    case QEvent::MouseButtonPress: {
        const auto* mouse = static_cast<QMouseEvent*>(Event);
        const QTextCursor cursor = FEdit->textCursor();
        const int at = FEdit->cursorForPosition(mouse->position().toPoint()).position();
        // Remembers a press on selected text, from which the edit could start a drag; the moves
        // that follow are swallowed until the button is released.
        FPressInSelection = cursor.hasSelection() && at >= cursor.selectionStart() && at < cursor.selectionEnd();
        break;
    }
    case QEvent::MouseMove:
        if (FPressInSelection && (static_cast<QMouseEvent*>(Event)->buttons() & Qt::LeftButton))
            return true;
        break;
    case QEvent::MouseButtonRelease: FPressInSelection = false; break;
    default: break;
    }
    return false;
}

void CreateFieldMenu(const TSeriendruckInfo& Info, QMenu& Menu, const std::function<void(int Field)>& Handler)
{
    Menu.clear();
    // Fields without a name get no entry, yet the others keep their own index: with names "A", ""
    // and "C" the handler receives 0 or 2.
    for (int i = 0; i < Info.FieldCount(); ++i) {
        const QString name = Info.GetFieldName(i);
        if (name.isEmpty())
            continue;
        QString caption = name;
        // A single & would be read as a shortcut mark, so "R&D" becomes "R&&D" and shows as
        // written.
        caption.replace(QLatin1Char('&'), QStringLiteral("&&"));
        QAction* item = Menu.addAction(caption);
        item->setData(i);
        // The handler is copied into the connection, so the caller's function object need not
        // outlive this call.
        QObject::connect(item, &QAction::triggered, &Menu, [Handler, i] { Handler(i); });
    }
}

// Each item carries the address of its list element, not a copy, so the elements must stay in
// place while the combo box is in use. They are const here: code that reads the pointer back must
// not write through it.
void FillEnvFormats(TDataComboBox& ComboBox)
{
    ComboBox.clear();
    for (const TEnvFormat& format : EnvFormats())
        ComboBox.AddItem(format.efName, const_cast<TEnvFormat*>(&format));
}
