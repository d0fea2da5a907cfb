// Masked entry field as a user meets it: typing, keys, the four paste paths, leaving, validation and its picture.
#include "widgets/maskedit.h"

#include "tests/widgets/input_support.h"
#include "tests/widgets/widgets_support.h"
#include "widgets/extdialog.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QToolTip>

using namespace widgetstest;

namespace {

// The tests put a field on a form, give it the focus, send it key, mouse, drop and input method
// events, and compare the outcome. EditText is the text as displayed, with literals and blanks,
// and Text is the value without them. Beeps go to a recording service, and a click runner answers
// the message window. Checks on leaving a field move the focus and then call RunQueued, since the
// outcome is not complete before that. This constant is the blank shown where no mask sets its
// own.
const QChar FieldBlank(DefaultMaskBlank);

// Gives the unfilled part of an expected text, such as the three blanks after "1" in a field with
// a minimum length of 4.
QString FieldBlanks(int Count)
{
    return QString(Count, FieldBlank);
}

// The middle button pastes the X11 selection; this one holds a fixed text.
class TSelectionEdit : public TMyExtMaskEdit {
public:
    using TMyExtMaskEdit::TMyExtMaskEdit;
    QString Selection;

protected:
    // The field asks here for the text to paste on a middle click, so PasteBy sets Selection
    // before it clicks.
    QString SelectionText() const override { return Selection; }
};

// The form owns the field. All fields are placed at the same spot, so a test that needs two of
// them visible must move one. The object name is checked again in the cancel button test.
TSelectionEdit* MakeEdit(TTestForm& Form, TMyExtMaskType Type, const QString& Mask)
{
    auto* edit = new TSelectionEdit(&Form);
    edit->setObjectName(QStringLiteral("Zaehler"));
    edit->setGeometry(10, 10, 160, 24);
    edit->SetEditMask(Mask);
    edit->SetMaskType(Type);
    edit->show();
    return edit;
}

// Sends the text as one key press without a key code. This lets characters such as "ß" or both
// halves of a surrogate pair arrive in a single event.
void SendText(QWidget* Widget, const QString& Text)
{
    QTest::sendKeyEvent(QTest::Press, Widget, Qt::Key_unknown, Text, Qt::NoModifier);
}

// In a masked field one position is normally selected, and the cursor may stand at either end of
// it. Taking the start of the selection gives the index of that position in both cases.
int Caret(const QLineEdit* Edit)
{
    return Edit->hasSelectedText() ? int(Edit->selectionStart()) : Edit->cursorPosition();
}

// The failure trace prints these as the numbers 0 to 3.
enum TPastePath { ppKeys, ppMenu, ppMiddleButton, ppDrop };

// Pastes the same text in one of four ways. The keys and the menu paste at the current caret, so
// the caller has to place it first; the mouse paths aim at the left edge themselves. A failed
// ASSERT leaves this helper but not the calling test.
void PasteBy(TPastePath Path, TSelectionEdit* Edit, const QString& Clip)
{
    switch (Path) {
    case ppKeys:
        QGuiApplication::clipboard()->setText(Clip);
        QTest::keyClick(Edit, Qt::Key_V, Qt::ControlModifier);
        return;
    case ppMenu: {
        QGuiApplication::clipboard()->setText(Clip);
        // The caller owns the menu it gets, so it is deleted here once the action has run.
        std::unique_ptr<QMenu> menu(Edit->CreateContextMenu());
        QAction* paste = menu->findChild<QAction*>(QStringLiteral("edit-paste"));
        ASSERT_NE(paste, nullptr);
        EXPECT_TRUE(paste->isEnabled());
        paste->trigger();
        return;
    }
    case ppMiddleButton: {
        Edit->Selection = Clip;
        // The caret goes where the button is released: at the start of the text.
        QTest::mouseClick(Edit, Qt::MiddleButton, Qt::NoModifier, QPoint(3, Edit->height() / 2));
        return;
    }
    case ppDrop: {
        QMimeData data;
        data.setText(Clip);
        const QPoint at(3, Edit->height() / 2);
        // The enter event goes first, as in a real drag, and the drop follows at the same point
        // near the left edge.
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(Edit, &enter);
        QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(Edit, &drop);
        return;
    }
    }
}

} // namespace

TEST(MaskEdit, TypingByTheMask)
{
    TRecordingServices services;
    TTestForm form;
    TSelectionEdit* edit = MakeEdit(form, mtMaske, QStringLiteral("AAA-000;0;_"));
    QStringList allowed;
    edit->OnShowAllowed = [&](TMyExtMaskEdit*, const QString& Text) { allowed << Text; };
    edit->setFocus();
    EXPECT_EQ(edit->EditText(), QStringLiteral("___-___"));
    EXPECT_EQ(edit->selectedText(), QStringLiteral("_")); // one position selected
    EXPECT_EQ(edit->cursorPosition(), 0);                 // the caret left of it
    // The caret goes from position 0 over the literal at 3 to 4, although the letters before it
    // are still blank.
    QTest::keyClick(edit, Qt::Key_Minus);                 // jumps to the first 0 without a beep
    EXPECT_EQ(Caret(edit), 4);
    EXPECT_TRUE(services.Beeps.empty());
    EXPECT_EQ(allowed.last(), QStringLiteral("Nur Ziffern"));
    QTest::keyClick(edit, Qt::Key_X); // refused: beep, the allowed keys at the caret
    ASSERT_EQ(services.Beeps, std::vector<uint32_t>{0});
    EXPECT_EQ(QToolTip::text(), QStringLiteral("Nur Ziffern"));
    QTest::keyClicks(edit, QStringLiteral("42"));
    // Back at the start, "ab" fills positions 0 and 1 as capitals, and the digits typed earlier
    // stay where they are.
    QTest::keyClick(edit, Qt::Key_Home);
    QTest::keyClicks(edit, QStringLiteral("ab"));
    EXPECT_EQ(edit->EditText(), QStringLiteral("AB_-42_"));
    // The value leaves out the literal, turns the gap at position 2 into a space and drops the
    // blank at the end.
    EXPECT_EQ(edit->Text(), QStringLiteral("AB 42"));
    // A dead key or compose sequence commits through the input method.
    QInputMethodEvent compose;
    compose.setCommitString(QStringLiteral("c"));
    QCoreApplication::sendEvent(edit, &compose);
    EXPECT_EQ(edit->EditText(), QStringLiteral("ABC-42_"));
    // After position 2 is filled the caret skips the literal at 3.
    EXPECT_EQ(Caret(edit), 4);
    QTest::keyClick(edit, Qt::Key_Left); // over the literal
    EXPECT_EQ(Caret(edit), 2);
    // Backspace blanks position 1, left of the caret, and moves there. The C does not move up,
    // because each character belongs to its position in the mask.
    QTest::keyClick(edit, Qt::Key_Backspace);
    EXPECT_EQ(edit->EditText(), QStringLiteral("A_C-42_"));
    EXPECT_EQ(Caret(edit), 1);
    // The Up key has no effect on the caret.
    QTest::keyClick(edit, Qt::Key_Up);
    EXPECT_EQ(Caret(edit), 1);

    // A surrogate pair on "*" keeps both halves; the caret lands after it.
    TSelectionEdit* any = MakeEdit(form, mtMaske, QStringLiteral("****"));
    any->setFocus();
    // The character takes two UTF-16 units and therefore two of the four positions, which leaves
    // two blanks.
    SendText(any, QStringLiteral("😀"));
    EXPECT_EQ(any->EditText(), QStringLiteral("😀") + FieldBlanks(2));
    EXPECT_EQ(Caret(any), 2);
}

TEST(MaskEdit, TypesWithoutMaskTakeOnlyTheirCharacters)
{
    TRecordingServices services;
    TTestForm form;
    TSelectionEdit* edit = MakeEdit(form, mtZiffern, QString());
    // Without a mask the minimum length decides how many blanks are shown. They are not part of
    // the value, so Text is empty.
    edit->SetMinLength(4);
    EXPECT_EQ(edit->EditText(), FieldBlanks(4));
    EXPECT_EQ(edit->Text(), QString());
    edit->setFocus();
    QTest::keyClicks(edit, QStringLiteral("1a")); // the digit overwrites the first blank; the letter beeps
    EXPECT_EQ(edit->EditText(), QStringLiteral("1") + FieldBlanks(3));
    EXPECT_EQ(services.Beeps, std::vector<uint32_t>{0});
    EXPECT_EQ(QToolTip::text(), QStringLiteral("Nur Ziffern"));
    // A space is refused at first and gives the second beep. Once blanks are allowed it is stored
    // as a real character, distinct from the field blank after it.
    QTest::keyClick(edit, Qt::Key_Space);
    EXPECT_EQ(services.Beeps.size(), 2u);
    edit->SetBlanksAllowed(true);
    QTest::keyClick(edit, Qt::Key_Space);
    EXPECT_EQ(edit->EditText(), QStringLiteral("1 ") + FieldBlanks(2));

    TSelectionEdit* hex = MakeEdit(form, mtHexaDezimal, QString());
    hex->setFocus();
    // The F is stored in lower case, the G is no hexadecimal digit and is refused, and the 9
    // follows directly.
    QTest::keyClicks(hex, QStringLiteral("FG9"));
    EXPECT_EQ(hex->EditText(), QStringLiteral("f9"));
    TSelectionEdit* capitals = MakeEdit(form, mtGrossBst, QString());
    capitals->setFocus();
    // The "ß" must stay a single character, while the q becomes a capital.
    SendText(capitals, QStringLiteral("ß"));
    SendText(capitals, QStringLiteral("q"));
    EXPECT_EQ(capitals->EditText(), QStringLiteral("ßQ"));
}

TEST(MaskEdit, HomeEndAndShiftSelection)
{
    TTestForm form;
    TSelectionEdit* plain = MakeEdit(form, mtAlleZeichen, QString());
    plain->SetText(QStringLiteral("abc"));
    plain->setFocus();
    QTest::keyClick(plain, Qt::Key_Home);
    EXPECT_EQ(plain->cursorPosition(), 0);
    QTest::keyClick(plain, Qt::Key_End); // the end of the text, no mask needed
    EXPECT_EQ(plain->cursorPosition(), 3);

    // Shift+arrow in a field without mask stays inside its text, whatever mask is set aside.
    TSelectionEdit* bounded = MakeEdit(form, mtAlleZeichen, QStringLiteral("000000000"));
    bounded->SetText(QStringLiteral("abc"));
    bounded->setFocus();
    QTest::keyClick(bounded, Qt::Key_Home);
    // Six steps over a text of three characters: the selection has to stop at 3 and not run on to
    // the nine positions of the mask.
    for (int i = 0; i < 6; ++i)
        QTest::keyClick(bounded, Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(bounded->selectedText(), QStringLiteral("abc"));
    EXPECT_EQ(bounded->cursorPosition(), 3);
    // Delete on a selected range removes it (the field has no minimum length).
    QTest::keyClick(bounded, Qt::Key_Delete);
    EXPECT_EQ(bounded->EditText(), QString());

    TSelectionEdit* masked = MakeEdit(form, mtMaske, QStringLiteral("AAA-000;0;_"));
    masked->SetText(QStringLiteral("ABC123"));
    masked->setFocus();
    QTest::keyClick(masked, Qt::Key_Home);
    QTest::keyClick(masked, Qt::Key_Right);
    // Each Right moves the selected position by one, from 0 to 2.
    QTest::keyClick(masked, Qt::Key_Right);
    EXPECT_EQ(masked->selectedText(), QStringLiteral("C"));
    // The range starts at position 2 and takes in the literal; the cursor is at its far end, 7.
    QTest::keyClick(masked, Qt::Key_End, Qt::ShiftModifier); // from the selected position to the end
    EXPECT_EQ(masked->selectedText(), QStringLiteral("C-123"));
    EXPECT_EQ(masked->cursorPosition(), 7);
    // Without Shift the range collapses to the single last position, 6.
    QTest::keyClick(masked, Qt::Key_Left);
    EXPECT_EQ(masked->selectedText(), QStringLiteral("3"));
    // The selected position itself belongs to the range, so all seven characters are selected and
    // not just the six before it.
    QTest::keyClick(masked, Qt::Key_Home, Qt::ShiftModifier); // from the start to the selected position
    EXPECT_EQ(masked->selectedText(), QStringLiteral("ABC-123"));
    EXPECT_EQ(masked->cursorPosition(), 0);
    // End without Shift goes behind the last position, where nothing is left to select.
    QTest::keyClick(masked, Qt::Key_End);
    EXPECT_EQ(masked->cursorPosition(), 7);
    EXPECT_FALSE(masked->hasSelectedText());
    // Shift+Right from one selected position takes two.
    QTest::keyClick(masked, Qt::Key_Home);
    QTest::keyClick(masked, Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(masked->selectedText(), QStringLiteral("AB"));
    // Both selected positions become blanks and the rest stays in place. Afterwards a single
    // position is selected again, at the start of the old range.
    QTest::keyClick(masked, Qt::Key_Delete);
    EXPECT_EQ(masked->EditText(), QStringLiteral("__C-123"));
    EXPECT_EQ(masked->selectedText(), QStringLiteral("_"));
    EXPECT_EQ(Caret(masked), 0);
}

TEST(MaskEdit, PastingThroughEveryPath)
{
    TTestForm form;
    // The third case shows that a digits field without an EditMask takes the pasted text whole,
    // while the first two keep just the digits. The minimum length of 6 fills up "12" with four
    // blanks. In the masked case the "-" of the pasted text jumps over the open third letter, and
    // the x is refused at a digit position.
    const struct {
        const char* Name;
        TMyExtMaskType Type;
        const char* Mask;
        int MaxLength;
        int MinLength;
        const char* Expected; // '~' for U+02FD
    } cases[] = {
        {"digits with a mask aside, MaxLength 0", mtZiffern, "0", 0, 0, "12"},
        {"digits, MaxLength 6, MinLength 6", mtZiffern, "0", 6, 6, "12~~~~"},
        {"digits, no EditMask", mtZiffern, "", 0, 0, "12ab"},
        {"the mask", mtMaske, "AAA-000;0;_", 0, 0, "AB_-12_"},
    };
    for (TPastePath path : {ppKeys, ppMenu, ppMiddleButton, ppDrop}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.Name) + " path " + std::to_string(path));
            TSelectionEdit* edit = MakeEdit(form, c.Type, QString::fromUtf8(c.Mask));
            edit->SetMaxLength(c.MaxLength);
            edit->SetMinLength(c.MinLength);
            edit->setFocus();
            // The keys and the menu paste where the caret is, so all four paths must start from
            // the beginning of the text.
            QTest::keyClick(edit, Qt::Key_Home);
            PasteBy(path, edit, c.Type == mtMaske ? QStringLiteral("ab-12x") : QStringLiteral("12ab"));
            EXPECT_EQ(edit->EditText(), QString::fromUtf8(c.Expected).replace(u'~', FieldBlank));
            EXPECT_TRUE(edit->isModified());
            // The form would otherwise keep the sixteen fields of both loops stacked on the same
            // spot.
            delete edit;
        }
    }
}

TEST(MaskEdit, CutKeepsTheMask)
{
    TTestForm form;
    TSelectionEdit* edit = MakeEdit(form, mtMaske, QStringLiteral("AAA-000;0;_"));
    edit->SetText(QStringLiteral("ABC123"));
    edit->setFocus();
    // The range covers B, C, the literal and 1. The clipboard gets all four characters, but the
    // field keeps its literal, and the 2 and 3 do not move to the left.
    edit->setSelection(1, 4);
    QTest::keyClick(edit, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("BC-1"));
    EXPECT_EQ(edit->EditText(), QStringLiteral("A__-_23"));
    QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier); // no undo past the rules
    EXPECT_EQ(edit->EditText(), QStringLiteral("A__-_23"));
}

TEST(MaskEdit, LeavingTheEditReportsItsEventsInOrder)
{
    struct TCase {
        const char* Name;
        TMyExtMaskType Type;
        const char* Mask;
        int MinLength;
        // The last two flags, Complete and Error, say whether the owner sets the matching handler.
        bool AutoComplete, EmptyAllowed, Complete, Error;
        const char* Typed;
        const char* Events;   // what the owner saw, in order
        const char* EditText; // '~' for U+02FD
    };
    // The third case types a letter and deletes it again, so the field is blank but changed, and
    // it fails. In the fourth, "ab" leaves position 2 open, and the handler's text then passes.
    // The second and fifth set an error handler that must stay silent.
    const TCase cases[] = {
        {"AutoComplete fills digits", mtZiffern, "", 4, true, false, false, true, "", "allowed() exit", "0000"},
        {"EmptyAllowed checks nothing", mtMaske, "AAA-000;0;_", 0, false, true, false, true, "", "allowed() exit",
         "___-___"},
        {"changed and all blank fails at 1", mtMaske, "AAA-000;0;_", 0, false, false, false, true, "a\b",
         "allowed() error(1) exit", "___-___"},
        {"OnComplete only when invalid", mtMaske, "AAA-000;0;_", 0, true, false, true, true, "ab",
         "allowed() complete(2) exit", "ABX-999"},
        {"valid: OnComplete not asked", mtMaske, "AA;0;_", 0, false, false, true, true, "ab", "allowed() exit", "AB"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TRecordingServices services;
        TTestForm form;
        TSelectionEdit* edit = MakeEdit(form, c.Type, QString::fromUtf8(c.Mask));
        edit->SetMinLength(c.MinLength);
        edit->SetAutoComplete(c.AutoComplete);
        edit->SetEmptyAllowed(c.EmptyAllowed);
        QStringList events;
        edit->setFocus();
        edit->OnShowAllowed = [&](TMyExtMaskEdit*, const QString& Text) {
            // Logs just the empty notice that comes once the focus is gone. The notices during
            // typing would otherwise fill the list.
            if (Text.isEmpty() && !edit->hasFocus())
                events << QStringLiteral("allowed()");
        };
        if (c.Complete)
            edit->OnComplete = [&](TMyExtMaskEdit*, int Pos, QString& Text) {
                events << QStringLiteral("complete(%1)").arg(Pos);
                // The replacement satisfies the mask, so neither an error nor a message follows.
                Text = QStringLiteral("ABX-999");
            };
        // With this handler set, a failed check is reported to the owner and the field is still
        // left. Without it a message opens and the focus returns, as the test of failed validation
        // shows.
        if (c.Error)
            edit->OnError = [&](TMyExtMaskEdit*, int Pos) { events << QStringLiteral("error(%1)").arg(Pos); };
        edit->OnExit = [&](QObject*) { events << QStringLiteral("exit"); };
        for (const QChar ch : QString::fromUtf8(c.Typed)) {
            // In the case table "\b" stands for a press of the Backspace key.
            if (ch == u'\b')
                QTest::keyClick(edit, Qt::Key_Backspace);
            else
                SendText(edit, QString(ch));
        }
        form.Other->setFocus();
        RunQueued();
        EXPECT_EQ(events.join(u' '), QString::fromUtf8(c.Events));
        EXPECT_EQ(edit->EditText(), QString::fromUtf8(c.EditText).replace(u'~', FieldBlank));
    }
}

TEST(MaskEdit, CancelButtonTakesTheFocusUnchecked)
{
    TRecordingServices services;
    TTestForm form;
    auto* cancel = new QPushButton(QStringLiteral("Abbrechen"), &form);
    cancel->show();
    TSelectionEdit* edit = MakeEdit(form, mtMaske, QStringLiteral("000;0;_"));
    edit->SetCancelButton(cancel);
    int errors = 0, exits = 0;
    edit->OnError = [&](TMyExtMaskEdit*, int) { ++errors; };
    edit->OnExit = [&](QObject*) { ++exits; };
    edit->setFocus();
    // One digit of three leaves the mask incomplete, so leaving the field in any ordinary way
    // would fail the check.
    QTest::keyClick(edit, Qt::Key_1);
    cancel->setFocus();
    RunQueued();
    EXPECT_EQ(errors, 0);
    EXPECT_EQ(exits, 0);
    EXPECT_TRUE(cancel->hasFocus());
    // The button is given the object name of the field that the focus came from.
    EXPECT_EQ(cancel->property("maskEdit").toString(), QStringLiteral("Zaehler"));
    EXPECT_EQ(edit->EditText(), QStringLiteral("1__"));
}

TEST(MaskEdit, EscapeBringsBackTheTextOfEntry)
{
    TTestForm form;
    TSelectionEdit* edit = MakeEdit(form, mtMaske, QStringLiteral("AAA-000;0;_"));
    // The text is set before the focus arrives, because Escape goes back to the text held on
    // entry.
    edit->SetText(QStringLiteral("ABC123"));
    edit->setFocus();
    // The 9 is accepted at the third position too, since an A position takes letters and digits.
    QTest::keyClicks(edit, QStringLiteral("xy9"));
    EXPECT_EQ(edit->EditText(), QStringLiteral("XY9-123"));
    QKeyEvent shortcut(QEvent::ShortcutOverride, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(edit, &shortcut);
    EXPECT_TRUE(shortcut.isAccepted()); // the dialog does not get Escape while the mask was changed
    QTest::keyClick(edit, Qt::Key_Escape);
    EXPECT_EQ(edit->EditText(), QStringLiteral("ABC-123"));
    // After Escape the field counts as unchanged again.
    EXPECT_FALSE(edit->isModified());
}

TEST(MaskEdit, FailedValidationShowsTheMessageAndKeepsTheFocus)
{
    TRecordingServices services;
    TTestForm form;
    TSelectionEdit* edit = MakeEdit(form, mtMaske, QStringLiteral("AAA-000;0;_"));
    edit->setFocus();
    QTest::keyClicks(edit, QStringLiteral("ab"));
    bool exited = false;
    edit->OnExit = [&](QObject*) { exited = true; };
    TClickRunner runner(QStringLiteral("OK"));
    QString shown;
    // The text has to be copied while the window is open, before the runner presses OK.
    runner.Inspect = [&](QDialog* window) { shown = static_cast<TExtDlgWindow*>(window)->Dialog()->Text(); };
    form.Other->setFocus();
    RunQueued();
    QApplication::setActiveWindow(&form); // as the window manager does once the message is closed
    EXPECT_EQ(runner.Calls, 1);
    EXPECT_TRUE(shown.startsWith(
        QStringLiteral("Ungültiger Eingabewert. Mit der Taste ESC machen Sie die Änderungen rückgängig")));
    EXPECT_EQ(services.Beeps, std::vector<uint32_t>{0});
    // The focus has returned to the field, and OnExit did not run, so for the owner the field was
    // never left.
    EXPECT_TRUE(edit->hasFocus());
    EXPECT_EQ(Caret(edit), 2); // the first bad position
    EXPECT_FALSE(exited);
    // The text held on entry stays the one from before the failure.
    QTest::keyClick(edit, Qt::Key_Escape);
    EXPECT_EQ(edit->EditText(), QStringLiteral("___-___"));

    // A handler that throws does not take the focus handling down with it.
    edit->OnError = [](TMyExtMaskEdit*, int) { throw std::runtime_error("kaputt"); };
    // Escape has made the field unchanged, so a letter is typed to have an incomplete entry to
    // check again.
    QTest::keyClicks(edit, QStringLiteral("a"));
    form.Other->setFocus();
    RunQueued();
    QApplication::setActiveWindow(&form);
    EXPECT_TRUE(edit->hasFocus());
    EXPECT_EQ(runner.Calls, 2);
    // The text of the exception is shown in the message window, which the runner closes as its
    // second call.
    EXPECT_TRUE(shown.startsWith(QStringLiteral("kaputt")));
}

TEST(MaskEdit, RefusedKeyShowsTheTooltipOnThePicture)
{
    TRecordingServices services;
    TTestForm form;
    form.resize(360, 120);
    TSelectionEdit* idle = MakeEdit(form, mtMaske, QStringLiteral("AAA-000;0;_"));
    idle->SetText(QStringLiteral("ABC12"));
    TSelectionEdit* active = MakeEdit(form, mtMaske, QStringLiteral("00\\:00 GG;1;_"));
    // Both fields were made at the same spot, so this one moves below the first.
    active->move(10, 50);
    active->setFocus();
    QTest::keyClicks(active, QStringLiteral("12"));
    QTest::keyClick(active, Qt::Key_X); // refused on a digit position: the tooltip shows
    QImage picture = Picture(form);
    QPainter painter(&picture);
    // The tooltip is a window of its own and is not part of the form's picture. It is painted in
    // at its place relative to the form.
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->inherits("QTipLabel") && top->isVisible())
            top->render(&painter, form.mapFromGlobal(top->pos()));
    // The painter has to be finished with the image before the image is saved.
    painter.end();
    EXPECT_EQ(QToolTip::text(), QStringLiteral("Nur Ziffern"));
    EXPECT_TRUE(fwktest::savePng(picture, QStringLiteral("maskedit.png")));
}

TEST(MaskEdit, ClickSelectsOnePosition)
{
    TTestForm form;
    TSelectionEdit* edit = MakeEdit(form, mtMaske, QStringLiteral("AAA-000;0;_"));
    edit->SetText(QStringLiteral("ABC123"));
    edit->setFocus();
    // The caret starts behind the last position, so the selection of the A can only come from the
    // click.
    QTest::keyClick(edit, Qt::Key_End);
    QTest::mouseClick(edit, Qt::LeftButton, Qt::NoModifier, QPoint(3, edit->height() / 2));
    EXPECT_EQ(edit->selectedText(), QStringLiteral("A"));
    EXPECT_EQ(edit->cursorPosition(), 0);
    // A read-only field takes neither typing nor pasting.
    edit->setReadOnly(true);
    QTest::keyClick(edit, Qt::Key_Z);
    edit->PasteText(QStringLiteral("XYZ"));
    EXPECT_EQ(edit->EditText(), QStringLiteral("ABC-123"));
}
