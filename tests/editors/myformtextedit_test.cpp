// Tests of the formatted-text editor as a user meets it: sizes, growth, scrolling, events, keys, mouse and menu.
#include "editors/myformtextedit.h"

#include "editors/mftescrollbar.h"
#include "platform/colors.h"

#include "drawing/images/extclipboard.h"
#include "platform/gdiplus/gpscreen.h"
#include "tests/editors/editors_support.h"
#include "text/formtext/formtext.h"
#include "text/formtext/formtexteditrange.h"
#include "text/formtext/formtextpos.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QMainWindow>
#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

using namespace editorstest;

namespace {

// A screen resolution for one test.
struct TDpiGuard {
    // The initialiser list reads the previous resolution before the body replaces it. The
    // destructor puts it back even when an ASSERT leaves the test early.
    explicit TDpiGuard(int dpi) : Old(ScreenPixelsPerInch()) { SetScreenPixelsPerInch(dpi); }
    ~TDpiGuard() { SetScreenPixelsPerInch(Old); }
    int Old;
};

// The variable-text frame's use: a caller's text, an edit size, then the text loaded, in a window with another
// control to take the focus.
struct EditorForm : ::testing::Test {
    // Parent of the editor and the line edit, so it deletes both; the two pointers must not be
    // deleted by hand. It has to stay declared before them, because their initialisers take its
    // address as a constructed widget.
    QWidget window;
    TMyFormTextEdit* edit = new TMyFormTextEdit(&window);
    QLineEdit* other = new QLineEdit(&window);
    // Each load takes a text of its own: the editor writes a pending change back into the one it leaves.
    std::vector<std::unique_ptr<TMyFormText>> texts;
    // The text of the latest load(). The texts are held through unique_ptr, so older pointers stay
    // valid when the vector grows.
    TMyFormText* caller = nullptr;
    // Both counters run from the start of the test; load() does not reset them, so a test that
    // loads twice sees the sum.
    int changes = 0;
    int selChanges = 0;

    // The fixed size keeps the viewport small and constant, which the scrolling tests count on.
    // The window is made active because a widget gets the keyboard focus only in an active window,
    // and the events are run so that the layout is settled before the first load.
    EditorForm()
    {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(edit);
        layout->addWidget(other);
        edit->setFixedSize(300, 200);
        edit->OnChange = [this](QObject*) { ++changes; };
        edit->OnSelChange = [this](QObject*) { ++selChanges; };
        window.show();
        QApplication::setActiveWindow(&window);
        QApplication::processEvents();
    }
    // Width and height are in tenths of a millimetre: 254 of them make an inch. The text is filled
    // before the editor gets it, and the edit size is set before that too, so the text is laid out
    // for the right area from the start. The focus comes last, and the queued events are run
    // before the test goes on.
    void load(const QString& text, float width = 1000, float height = 500)
    {
        texts.push_back(std::make_unique<TMyFormText>(QStringLiteral("Arial"), 10.0f, false, false));
        caller = texts.back().get();
        caller->SetText(text, btjustLeft);
        edit->SetEditSize(width, height);
        edit->SetFormText(caller);
        edit->setFocus();
        QApplication::processEvents();
    }
    // Sends a bare key press straight to the editor. It does not pass through Qt's shortcut
    // handling, so these tests show what the editor itself does with a key; the test with a main
    // window uses QTest::keyClick for the other route. The event's text has to be given by the
    // caller, since it is not derived from the key.
    void key(int k, Qt::KeyboardModifiers m = Qt::NoModifier, const QString& text = QString())
    {
        QKeyEvent press(QEvent::KeyPress, k, m, text);
        QApplication::sendEvent(edit, &press);
        QApplication::processEvents();
    }
    // One press for each character, with an unknown key code, so the editor has just the event's
    // text to go by.
    void type(const QString& text)
    {
        for (QChar ch : text)
            key(Qt::Key_unknown, Qt::NoModifier, QString(ch));
    }
    // The caret to an offset of the first paragraph, by keys.
    void caretTo(int offset)
    {
        // Ctrl+Home first, so that the offset counts from the start of the text wherever the caret
        // stood before. caretTo(3) in "Hallo" then ends between the two l.
        key(Qt::Key_Home, Qt::ControlModifier);
        for (int i = 0; i < offset; ++i)
            key(Qt::Key_Right);
    }
    // Just right of the caret: a click there lands on the caret's place.
    QPoint caretPoint() const { return edit->CaretRect().center() + QPoint(1, 0); }
    // Mouse events go to the viewport, the child widget that receives them in a scroll area; the
    // point is therefore in viewport coordinates.
    void click(Qt::MouseButton button, QPoint at, Qt::KeyboardModifiers m = Qt::NoModifier)
    {
        QTest::mousePress(edit->viewport(), button, m, at);
        QTest::mouseRelease(edit->viewport(), button, m, at);
        QApplication::processEvents();
    }
    // The editor's own text, not the caller's: the two differ until a pending change is written
    // back. It ends with a paragraph end, so the tests compare the beginning or allow for the
    // extra characters.
    QString plain() const { return edit->FormText()->AsString(); }
    QScrollBar* hbar() const { return edit->horizontalScrollBar(); }
    QScrollBar* vbar() const { return edit->verticalScrollBar(); }
    TMyFormEditRange* range() const { return edit->FormText()->SelRange(); }
};

} // namespace

TEST_F(EditorForm, BufferFollowsTheEditSizeAtTheScreensResolution)
{
    // The height follows the resolution exactly, 284 × 144 / 96 = 426. The width does not: 587
    // would become 880, but 871 is expected, so the two numbers cannot be had from each other by
    // scaling.
    struct TCase {
        int Dpi;
        int Width, Height;
    } const cases[] = {{96, 587, 284}, {144, 871, 426}};
    for (const TCase& c : cases) {
        // Lives for one pass of the loop, so the screen's own resolution is back before the
        // zero-size check below, which reckons with 96. The edit size must be set after it, or the
        // buffer would be measured at the old resolution.
        TDpiGuard dpi(c.Dpi);
        edit->SetEditSize(1000, 500);
        EXPECT_EQ(edit->BmpWidth(), c.Width) << c.Dpi;
        EXPECT_EQ(edit->BmpHeight(), c.Height) << c.Dpi;
        // repaint() paints before it returns, so the buffer's size can be read straight away.
        edit->viewport()->repaint();
        EXPECT_EQ(edit->Buffer().size(), QSize(c.Width, c.Height)) << c.Dpi;
    }
    // A zero size is the client's physical size: client pixels × 254 / dpi, without the zoom.
    edit->SetEditSize(0, 0);
    // The client is the viewport less 2 pixels on each side, the same 4 pixels that the scrolling
    // tests take off the width and height.
    const QRect client = edit->viewport()->rect().adjusted(2, 2, -2, -2);
    // The division is done in whole numbers before the cast, so the fraction is dropped: a client
    // 292 pixels wide gives 772, not 772.58.
    EXPECT_EQ(edit->EditWidth(), float(client.width() * 254 / 96));
    EXPECT_EQ(edit->EditHeight(), float(client.height() * 254 / 96));
}

TEST_F(EditorForm, TypingPastTheBottomGrowsTheAreaAndDeletingDoesNotShrinkIt)
{
    // An area of just 10 mm, which six more lines of 10 point text overflow.
    load(QStringLiteral("Eins"), 1000, 100);
    const int startHeight = edit->BmpHeight();
    for (int i = 0; i < 6; ++i) {
        key(Qt::Key_Return);
        type(QStringLiteral("Zeile"));
    }
    edit->viewport()->repaint();
    edit->viewport()->repaint();
    // Kept for the comparison after deleting: the area has to hold this height exactly, not fall
    // back to the 100 it was given.
    const float grown = edit->EditHeight();
    EXPECT_GT(grown, 100);
    EXPECT_GT(edit->BmpHeight(), startHeight);
    EXPECT_EQ(edit->Buffer().height(), edit->BmpHeight());
    key(Qt::Key_A, Qt::ControlModifier);
    key(Qt::Key_Delete);
    edit->viewport()->repaint();
    EXPECT_EQ(edit->EditHeight(), grown);
    // Shows that the deletion really took place; without it the unchanged height would prove
    // nothing.
    EXPECT_TRUE(edit->IsEmpty());
}

TEST_F(EditorForm, TheCaretIsScrolledIntoViewNearTheRightAndBottomEdges)
{
    // Far larger than the 300 × 200 widget in both directions, so both bars have somewhere to go.
    load(QStringLiteral("A"), 3000, 3000);
    const int clientWidth = edit->viewport()->width() - 4;
    const int clientHeight = edit->viewport()->height() - 4;
    key(Qt::Key_End);
    // The caret's position is counted in the buffer, not in the view; subtracting a bar's value
    // gives its place in the client.
    int x = edit->CaretPos()->CaretPos().x();
    // Typing moves the caret right until it comes within 20 pixels of the right edge.
    while (hbar()->value() == 0 && x < 1000) {
        type(QStringLiteral("m"));
        x = edit->CaretPos()->CaretPos().x();
    }
    // The loop also stops at 1000 pixels, so an editor that does not scroll fails here instead of
    // looping for ever.
    ASSERT_GT(hbar()->value(), 0);
    EXPECT_GT(x, clientWidth - 20);
    // Scrolling leaves the caret 100 pixels from the right edge, which gives room for more typing
    // before the next jump. With a client 290 pixels wide, a caret at 275 is past 270, and the bar
    // goes to 85, so the caret shows at 190.
    EXPECT_EQ(x - hbar()->value(), clientWidth - 100);

    int y = edit->CaretPos()->CaretPos().y();
    while (vbar()->value() == 0 && y < 2000) {
        key(Qt::Key_Return);
        y = edit->CaretPos()->CaretPos().y();
    }
    ASSERT_GT(vbar()->value(), 0);
    // Downwards the caret lands in the middle. The subtraction matters for odd heights: 195 gives
    // 98, where half of it would give 97.
    EXPECT_EQ(y - vbar()->value(), clientHeight - clientHeight / 2);
    // Home goes back to the left edge.
    key(Qt::Key_Home);
    EXPECT_EQ(hbar()->value(), 0);
}

TEST_F(EditorForm, FocusBringsACaretScrolledOutOfSightBackAndKeepsTheSelection)
{
    load(QStringLiteral("A"), 1000, 3000);
    for (int i = 0; i < 30; ++i)
        key(Qt::Key_Return);
    // Selects back over one line, so there is a selection that the change of focus could lose.
    key(Qt::Key_Up, Qt::ShiftModifier);
    ASSERT_GT(vbar()->value(), 0);
    ASSERT_FALSE(range()->IsEmpty());
    // Away, and the view scrolled to the top with the bar.
    other->setFocus();
    // The bar moves the view alone; the caret keeps its place in the text and is now below the
    // visible part. The focus had to go elsewhere first, because setFocus() on a widget that
    // already has it raises no focus event.
    vbar()->setValue(0);
    QApplication::processEvents();
    edit->setFocus();
    QApplication::processEvents();
    const int clientHeight = edit->viewport()->height() - 4;
    const int y = edit->CaretPos()->CaretPos().y() - vbar()->value();
    // Checked as a range, not an exact place: the caret must be at least 40 pixels away from the
    // top and from the bottom of the client.
    EXPECT_GE(y, 40);
    EXPECT_LE(y, clientHeight - 40);
    EXPECT_FALSE(range()->IsEmpty());
}

TEST_F(EditorForm, ChangeArrivesOnceAfterABurstAndAtOnceForAVariable)
{
    load(QStringLiteral("Hallo"));
    // Loading counts as one change of the selection and puts the caret at the start, which is why
    // the typed letters appear before "Hallo" below.
    EXPECT_EQ(selChanges, 1);
    EXPECT_EQ(edit->CaretPos()->ParaIdx(), 0);
    EXPECT_EQ(edit->CaretPos()->Offset(), 0);
    type(QStringLiteral("abc"));
    // The keys have run the event loop, yet no notice has come: a change waits for a pause in the
    // typing.
    EXPECT_EQ(changes, 0);
    EXPECT_TRUE(caller->AsString().startsWith(QStringLiteral("Hallo"))); // written back with the notice
    // Half a second after the last key; a loaded machine may take longer to get there.
    EXPECT_TRUE(QTest::qWaitFor([&] { return changes > 0; }, 5000));
    // Three keys, one notice: the further keys of the burst did not bring notices of their own.
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(caller->AsString().startsWith(QStringLiteral("abcHallo")));
    edit->InsertVariable(QStringLiteral("Name"));
    // No waiting here: the notice and the writing back are done by the time InsertVariable
    // returns, so the count goes from 1 to 2 at once.
    EXPECT_EQ(changes, 2);
    EXPECT_TRUE(caller->AsString().contains(QStringLiteral("Name")));
}

TEST_F(EditorForm, LoadingANewTextFirstDeliversThePendingChangeToTheOldOne)
{
    load(QStringLiteral("Alt"));
    type(QStringLiteral("xy"));
    TMyFormText* old = caller;
    // Made by hand and not through load(), so that nothing but SetFormText stands between the
    // typing and the checks.
    TMyFormText second(QStringLiteral("Arial"), 10.0f, false, false);
    second.SetText(QStringLiteral("Neu"), btjustLeft);
    edit->SetFormText(&second);
    // The pending change is delivered inside SetFormText, before the delay has run out, and goes
    // to the text being left.
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(old->AsString().startsWith(QStringLiteral("xyAlt")));
    // Longer than the half second of the delay. A timer still running for the old text would go
    // off in this time and either raise the count to 2 or carry "xy" into the new text.
    QTest::qWait(700);
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(second.AsString().startsWith(QStringLiteral("Neu")));
    EXPECT_FALSE(second.AsString().contains(QStringLiteral("xy")));
}

TEST_F(EditorForm, NoSourceDisablesAndShowsTheRedNotice)
{
    load(QStringLiteral("Text"));
    edit->SetNoSource(true);
    EXPECT_FALSE(edit->isEnabled());
    const QImage picture = Picture(*edit);
    // The limits take strong red with little green and blue, so black text, grey frames and the
    // white ground stay out of the box.
    const QRect red =
        InkBox(picture, picture.rect(), [](QRgb c) { return qRed(c) > 180 && qGreen(c) < 80 && qBlue(c) < 80; });
    // Three centred lines under two empty ones.
    EXPECT_GT(red.height(), 30);
    // The distance from the top stands for the two empty lines, the height above for the three
    // with text. The centre may be off by 12 pixels.
    EXPECT_GT(red.top(), 25);
    EXPECT_NEAR(red.center().x(), picture.width() / 2, 12);
    fwktest::savePng(picture, QStringLiteral("myformtextedit_nosource.png"));
    edit->SetNoSource(false);
    EXPECT_TRUE(edit->isEnabled());
}

TEST_F(EditorForm, TheKeyTable)
{
    // Text is what the key event carries as typed text. Expected joins the paragraphs with a
    // carriage return, which is also what a line break inside a paragraph looks like, so
    // Paragraphs has to tell the two apart: "Hal\rlo" is one paragraph after Shift+Enter and two
    // after Enter.
    struct TCase {
        const char* Name;
        int Key;
        Qt::KeyboardModifiers Modifiers;
        QString Text;
        QString Expected;
        int Paragraphs;
    };
    // Qt gives both minus keys the same code; KeypadModifier is what distinguishes them. So the
    // two cases with Ctrl differ in this flag and in the text they carry.
    const TCase cases[] = {
        {"Shift+Enter breaks the line inside the paragraph", Qt::Key_Return, Qt::ShiftModifier, "\r",
         QStringLiteral("Hal\rlo"), 1},
        {"Enter makes two paragraphs", Qt::Key_Return, Qt::NoModifier, "\r", QStringLiteral("Hal\rlo"), 2},
        {"Ctrl+minus of the main keyboard puts the conditional hyphen", Qt::Key_Minus, Qt::ControlModifier, "",
         QStringLiteral("Hal¦lo"), 1},
        {"minus alone types a minus", Qt::Key_Minus, Qt::NoModifier, "-", QStringLiteral("Hal-lo"), 1},
        {"the keypad's minus with Ctrl types a minus", Qt::Key_Minus, Qt::ControlModifier | Qt::KeypadModifier, "-",
         QStringLiteral("Hal-lo"), 1},
        {"Tab stays in the editor and types nothing", Qt::Key_Tab, Qt::NoModifier, "\t", QStringLiteral("Hallo"), 1},
        {"Escape does nothing", Qt::Key_Escape, Qt::NoModifier, "\x1b", QStringLiteral("Hallo"), 1},
    };
    for (const TCase& c : cases) {
        // A fresh text for each case, so one case's edit does not reach the next.
        load(QStringLiteral("Hallo"));
        caretTo(3);
        key(c.Key, c.Modifiers, c.Text);
        // Each paragraph's string has two closing characters, which are cut off before joining;
        // otherwise "Hallo" would not compare equal even when untouched.
        QStringList paras;
        for (int i = 0; i < edit->FormText()->ParaCount(); ++i)
            paras << edit->FormText()->GetPara(i)->AsString().chopped(2);
        EXPECT_EQ(paras.join(QChar(13)), c.Expected) << c.Name;
        EXPECT_EQ(edit->FormText()->ParaCount(), c.Paragraphs) << c.Name;
        // Matters above all for Tab, which Qt would normally use to move the focus to the next
        // control.
        EXPECT_TRUE(edit->hasFocus()) << c.Name;
    }
    // Ctrl+Tab moves on.
    key(Qt::Key_Tab, Qt::ControlModifier);
    // The keys are sent straight to the editor, so it is the editor that has to pass the focus on.
    EXPECT_TRUE(other->hasFocus());
}

// In the main window the panel's editor sits beside the window's own shortcuts (Delete deletes the field, Ctrl+C
// copies it): the keys the editor acts on reach the editor, the others still the window.
TEST(EditorInAWindow, TheWindowsShortcutsLeaveTheEditorItsKeys)
{
    QMainWindow window;
    auto* edit = new TMyFormTextEdit(&window);
    window.setCentralWidget(edit);
    // Names of the window's shortcuts that went off, in order. It has to stay empty while the
    // editor is using its keys.
    QStringList fired;
    const std::pair<const char*, QKeySequence> shortcuts[] = {
        {"Entf", QKeySequence(Qt::Key_Delete)},         {"Einfg", QKeySequence(Qt::Key_Insert)},
        {"Strg+C", QKeySequence(Qt::CTRL | Qt::Key_C)}, {"Strg+V", QKeySequence(Qt::CTRL | Qt::Key_V)},
        {"Strg+X", QKeySequence(Qt::CTRL | Qt::Key_X)}, {"Strg+Z", QKeySequence(Qt::CTRL | Qt::Key_Z)},
        {"Strg+A", QKeySequence(Qt::CTRL | Qt::Key_A)}, {"Umschalt+Entf", QKeySequence(Qt::SHIFT | Qt::Key_Delete)},
        {"Pos1", QKeySequence(Qt::Key_Home)},           {"Strg+Q", QKeySequence(Qt::CTRL | Qt::Key_Q)},
    };
    for (const auto& [name, keys] : shortcuts) {
        auto* action = new QAction(&window);
        action->setShortcut(keys);
        // Active as long as the window is, even with the focus in the editor; that is what sets
        // the two against each other.
        action->setShortcutContext(Qt::WindowShortcut);
        // The name is copied into the lambda under its own name, because a structured binding
        // cannot be captured directly in C++17. The pointer stays good, as it refers to a literal.
        QObject::connect(action, &QAction::triggered, [&fired, name = name] { fired << QString::fromLatin1(name); });
        // An action's shortcut works only when the action belongs to a widget.
        window.addAction(action);
    }
    window.resize(400, 300);
    window.show();
    QApplication::setActiveWindow(&window);
    TMyFormText text(QStringLiteral("Arial"), 10.0f, false, false);
    text.SetText(QStringLiteral("Hallo"), btjustLeft);
    edit->SetEditSize(1000, 500);
    edit->SetFormText(&text);
    edit->setFocus();
    QApplication::processEvents();
    // The first paragraph without its end: the part before the first carriage return, empty for an
    // empty text.
    const auto plain = [&] { return edit->FormText()->AsString().section(QLatin1Char('\r'), 0, 0); };

    // Unlike the fixture's key(), keyClick goes through the shortcut handling. Qt first offers the
    // key to the focus widget as a ShortcutOverride event; if the widget accepts it, the key
    // arrives as an ordinary press, otherwise the window's shortcut fires. The caret is at the
    // start, so the H is deleted.
    QTest::keyClick(edit, Qt::Key_Delete);
    EXPECT_EQ(plain(), QStringLiteral("allo"));
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_C, Qt::ControlModifier);
    // Shift+Delete works on the selection made by Ctrl+A. The clipboard holds "allo" when Ctrl+V
    // follows.
    QTest::keyClick(edit, Qt::Key_Delete, Qt::ShiftModifier);
    EXPECT_EQ(plain(), QString());
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(plain(), QStringLiteral("allo"));
    QTest::keyClick(edit, Qt::Key_Home);
    QTest::keyClick(edit, Qt::Key_Insert);
    QTest::keyClick(edit, Qt::Key_X);
    // Home puts the caret before the a and Insert switches the mode, so the x replaces it. In
    // insert mode the result would be "xallo".
    EXPECT_EQ(plain(), QStringLiteral("xllo")) << "overwriting";
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(plain(), QString());
    QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier);
    // One undo brings back the whole text that Ctrl+X removed.
    EXPECT_EQ(plain(), QStringLiteral("xllo"));
    EXPECT_TRUE(fired.isEmpty()) << fired.join(QLatin1Char(' ')).toStdString();

    // A key the editor has no use for is still the window's.
    QTest::keyClick(edit, Qt::Key_Q, Qt::ControlModifier);
    // The list holds this one name and nothing else, so the shortcuts themselves do work and the
    // silence before was the editor's doing.
    EXPECT_EQ(fired, QStringList{QStringLiteral("Strg+Q")});
}

TEST_F(EditorForm, InsertOverASelectionCollapsesItAndOverwrites)
{
    load(QStringLiteral("Hallo Welt"));
    // Behind the H; two steps with Shift then select "al", offsets 1 to 3.
    caretTo(1);
    key(Qt::Key_Right, Qt::ShiftModifier);
    key(Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(edit->SelText(), QStringLiteral("al"));
    key(Qt::Key_Insert);
    EXPECT_TRUE(range()->IsEmpty());
    EXPECT_FALSE(edit->CaretPos()->InsertMode());
    type(QStringLiteral("X"));
    // Two places for the collapsed caret are accepted: at offset 3 the X replaces the second l, at
    // offset 2 the first. A caret left at the selection's start would give "HXllo" and fail.
    EXPECT_TRUE(plain().startsWith(QStringLiteral("HalXo")) || plain().startsWith(QStringLiteral("HaXlo")));
    // Ten letters and the two characters of the paragraph end make 12; an inserted X would make
    // 13.
    EXPECT_EQ(plain().length(), QStringLiteral("Hallo Welt").length() + 2); // nothing inserted, only replaced
}

TEST_F(EditorForm, MouseSelectionRightClickAndTheMenu)
{
    load(QStringLiteral("Hallo schöne Welt"));
    caretTo(0);
    // The points are found by moving the caret, not written as numbers, since they depend on the
    // font's widths. They are taken before the first selection is made.
    const QPoint start = caretPoint();
    caretTo(5);
    const QPoint fifth = caretPoint();
    caretTo(12);
    const QPoint twelfth = caretPoint();
    caretTo(16);
    const QPoint end = caretPoint();

    // A drag from the sixth to the twelfth character, then Shift+Left extends it.
    QTest::mousePress(edit->viewport(), Qt::LeftButton, Qt::NoModifier, fifth);
    // Built by hand so that it reports the left button as held: a move has no button of its own,
    // and the held one is what makes it a drag.
    QMouseEvent move(QEvent::MouseMove, QPointF(twelfth), edit->viewport()->mapToGlobal(QPointF(twelfth)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(edit->viewport(), &move);
    QTest::mouseRelease(edit->viewport(), Qt::LeftButton, Qt::NoModifier, twelfth);
    // Offsets 5 to 12: the space and the six letters of the word.
    EXPECT_EQ(edit->SelText(), QStringLiteral(" schöne"));
    key(Qt::Key_Left, Qt::ShiftModifier);
    // Shift+Left takes the free end from 12 back to 11 while the other stays at 5, so the last
    // letter drops out.
    EXPECT_EQ(edit->SelText(), QStringLiteral(" schön"));

    // A right click inside the selection keeps it; the menu offers Cut and Copy.
    const QPoint inside((fifth.x() + twelfth.x()) / 2, fifth.y());
    click(Qt::RightButton, inside);
    // The click alone sends no menu event here, so it is sent separately, with the position in
    // both viewport and screen coordinates.
    QContextMenuEvent menu(QContextMenuEvent::Mouse, inside, edit->viewport()->mapToGlobal(inside));
    QApplication::sendEvent(edit->viewport(), &menu);
    ASSERT_TRUE(edit->PopupMenu()->isVisible());
    EXPECT_EQ(edit->SelText(), QStringLiteral(" schön"));
    EXPECT_TRUE(edit->FMICut->isEnabled());
    EXPECT_TRUE(edit->FMICopy->isEnabled());
    // Compared with the caret's own answer instead of a fixed value, so the item has to agree with
    // it either way.
    EXPECT_TRUE(edit->FMIUndo->isEnabled() == edit->CaretPos()->CanUndo());
    edit->PopupMenu()->hide();

    // Outside it moves the caret and the selection is gone.
    click(Qt::RightButton, end);
    EXPECT_TRUE(edit->SelText().isEmpty());
    // Brings the items up to date without opening the menu.
    edit->UpdatePopupMenu();
    EXPECT_FALSE(edit->FMICut->isEnabled());
    EXPECT_FALSE(edit->FMICopy->isEnabled());
    // The right click has moved the caret as a left click would. The text has 17 letters, so 16 is
    // just before the last one.
    EXPECT_EQ(edit->CaretPos()->Offset(), 16);
    click(Qt::LeftButton, start);
    EXPECT_EQ(edit->CaretPos()->Offset(), 0);

    // The captions, shortcuts and pictures of the menu.
    const QStringList captions = {QStringLiteral("Rückgängig"), QStringLiteral("Ausschneiden"),
                                  QStringLiteral("Kopieren"),   QStringLiteral("Einfügen"),
                                  QStringLiteral("Löschen"),    QStringLiteral("Alles auswählen")};
    QStringList shown;
    for (QAction* action : edit->PopupMenu()->actions())
        if (!action->isSeparator()) {
            shown << action->text();
            EXPECT_FALSE(action->icon().isNull()) << action->text().toStdString();
        }
    // Compared as a list, so the order of the items counts as well as their wording.
    EXPECT_EQ(shown, captions);
    EXPECT_EQ(edit->FMIDelete->shortcut(), QKeySequence(Qt::Key_Delete));
    EXPECT_EQ(edit->FMISelectAll->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_A));
}

TEST_F(EditorForm, PasteIsOffForAnEmptyClipboardOrAPicture)
{
    load(QStringLiteral("Hallo"));
    QClipboard* clipboard = QGuiApplication::clipboard();
    // The clipboard is shared by the whole application and may hold something from an earlier
    // test, so each part sets its own content first.
    clipboard->clear();
    edit->UpdatePopupMenu();
    EXPECT_FALSE(edit->FMIPaste->isEnabled());
    // The shortcut does not go through the menu item, so a greyed item alone would not show that
    // the key does nothing.
    key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_TRUE(plain().startsWith(QStringLiteral("Hallo")));

    QImage picture(8, 8, QImage::Format_ARGB32);
    picture.fill(Qt::red);
    // A picture without any text: the clipboard is not empty, yet there is nothing for the editor
    // to insert.
    clipboard->setImage(picture);
    edit->UpdatePopupMenu();
    EXPECT_FALSE(edit->FMIPaste->isEnabled());
    key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_TRUE(plain().startsWith(QStringLiteral("Hallo")));

    clipboard->setText(QStringLiteral("Neu "));
    edit->UpdatePopupMenu();
    EXPECT_TRUE(edit->FMIPaste->isEnabled());
    key(Qt::Key_V, Qt::ControlModifier);
    // The two earlier pastes left both text and caret alone, so the new text lands at the very
    // start.
    EXPECT_TRUE(plain().startsWith(QStringLiteral("Neu Hallo")));
}

TEST_F(EditorForm, PictureOfASelectionOverAVariable)
{
    edit->setFixedSize(420, 160);
    QApplication::processEvents();
    load(QStringLiteral("Liebe »Vorname« und »Name«,\rwir laden euch ein."), 1400, 400);
    // Six steps from offset 3 run from the middle of "Liebe" across the start of the variable,
    // whose opening mark is at offset 6.
    caretTo(3);
    for (int i = 0; i < 6; ++i)
        key(Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_FALSE(edit->SelText().isEmpty());
    const QImage picture = Picture(*edit);
    // The selection's light blue is there, and the text's dark ink.
    const QRect blue = InkBox(picture, picture.rect(), [](QRgb c) {
        // Blue must exceed red by more than 8, which keeps out white and greys, where the two are
        // equal. Red between 181 and 239 keeps out strong blues.
        return qBlue(c) > 235 && qRed(c) < 240 && qRed(c) > 180 && qBlue(c) - qRed(c) > 8;
    });
    EXPECT_GT(blue.width(), 40);
    EXPECT_FALSE(InkBox(picture, picture.rect(), IsDark).isEmpty());
    fwktest::savePng(picture, QStringLiteral("myformtextedit_selection.png"));
}

TEST_F(EditorForm, ScrollBarsClampTheirPositionAndStepByLineAndPage)
{
    load(QStringLiteral("Eins"), 1000, 2000);
    TMFTEScrollBar* h = edit->HorzScrollBar();
    TMFTEScrollBar* v = edit->VertScrollBar();
    // The bars are the scroll area's own, not extra widgets, so Position() and Qt's value() speak
    // of the same thing.
    ASSERT_EQ(h, hbar());
    ASSERT_EQ(v, vbar());
    EXPECT_TRUE(v->Tracking());
    EXPECT_EQ(v->Range(), edit->BmpHeight());
    EXPECT_EQ(h->Range(), edit->BmpWidth());
    const int visibleH = edit->viewport()->height() - 4;
    const int visibleW = edit->viewport()->width() - 4;
    // The largest position is the range less what is visible: a range of 1000 with 190 pixels
    // showing can be scrolled by 810.
    EXPECT_EQ(v->CalcRange(), v->Range() - visibleH);
    EXPECT_EQ(h->CalcRange(), h->Range() - visibleW);
    EXPECT_TRUE(v->IsScrollBarVisible());

    // Beyond the range the largest position, below it 0.
    v->SetPosition(100000);
    EXPECT_EQ(v->Position(), v->CalcRange());
    EXPECT_EQ(v->value(), v->CalcRange());
    v->SetPosition(-5);
    EXPECT_EQ(v->Position(), 0);

    // A line is 8 pixels, a page the visible height; the page increment is 9/10 of it.
    v->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    // Counted from 0, where the position of -5 was clamped to.
    EXPECT_EQ(v->Position(), 8);
    v->triggerAction(QAbstractSlider::SliderPageStepAdd);
    // The page step adds the full visible height, although PageIncrement reports nine tenths of
    // it: with 190 pixels visible the step is 190 and the increment 171.
    EXPECT_EQ(v->Position(), 8 + visibleH);
    EXPECT_EQ(v->PageIncrement(), visibleH * 9 / 10);
    EXPECT_EQ(v->ScrollPos(), v->Position());

    // A buffer narrower than the client has nothing to scroll.
    load(QStringLiteral("Eins"), 100, 100);
    // The difference between range and client would be negative here; it is held at 0, which also
    // makes 0 the one possible position.
    EXPECT_EQ(h->CalcRange(), 0);
    h->SetPosition(50);
    EXPECT_EQ(h->Position(), 0);
    EXPECT_FALSE(h->IsScrollBarVisible());

    // A range set from outside stays when the edit area changes.
    v->SetRange(5000);
    EXPECT_TRUE(v->Scaled());
    edit->SetEditSize(1000, 600);
    EXPECT_EQ(v->Range(), 5000);
    EXPECT_EQ(v->CalcRange(), 5000 - (edit->viewport()->height() - 4));
}

TEST_F(EditorForm, SmoothScrollingMovesInStepsAndTheLookIsTheBars)
{
    load(QStringLiteral("Eins"), 1000, 3000);
    TMFTEScrollBar* v = edit->VertScrollBar();
    v->SetSmooth(true);
    v->SetDelay(0);
    v->SetSize(0); // any look change updates the bars: the line becomes a tenth of the page
    EXPECT_EQ(v->Increment(), v->PageIncrement() / 10);

    // Collects each value the bar passes through, in order, so the test sees the way and not just
    // the end.
    std::vector<int> positions;
    QObject::connect(v, &QAbstractSlider::valueChanged, [&](int value) { positions.push_back(value); });
    v->triggerAction(QAbstractSlider::SliderPageStepAdd);
    // With smooth scrolling a page is PageIncrement, not the full visible height as in the plain
    // mode.
    EXPECT_EQ(v->Position(), v->PageIncrement());
    // Twelve steps of a twelfth, then the remainder.
    const int step = v->PageIncrement() / v->PageDiv();
    ASSERT_GE(positions.size(), size_t(v->PageDiv()));
    for (int i = 0; i < v->PageDiv(); ++i)
        EXPECT_EQ(positions[size_t(i)], step * (i + 1)) << i;
    positions.clear();
    v->triggerAction(QAbstractSlider::SliderSingleStepSub);
    // The line goes back from the page's end, not from 0, and is also split into steps.
    EXPECT_EQ(v->Position(), v->PageIncrement() - v->Increment());
    EXPECT_GE(positions.size(), size_t(v->LineDiv()));

    // Look: thickness, colour and flat style reach the bar as the user sees it.
    EXPECT_TRUE(v->ParentColor());
    EXPECT_EQ(v->Color(), clBtnHighlight);
    v->SetColor(clRed);
    // Setting a colour ends the use of the parent's; SetParentColor(true) below brings back the
    // default colour.
    EXPECT_FALSE(v->ParentColor());
    v->SetStyle(ssFlat);
    v->SetSize(24);
    v->SetThumbSize(40);
    QApplication::processEvents();
    EXPECT_EQ(v->width(), 24);
    EXPECT_TRUE(v->styleSheet().contains(QStringLiteral("#ff0000")));
    const QImage shot = edit->grab().toImage();
    fwktest::savePng(shot, QStringLiteral("formtext-scrollbar-flat-red.png"));
    // The bar's background is red where the thumb is not.
    const QPoint barPoint = v->mapTo(edit, QPoint(v->width() / 2, v->height() / 2));
    EXPECT_EQ(QColor(shot.pixel(barPoint)), QColor(Qt::red));
    v->SetParentColor(true);
    v->SetStyle(ssRegular);
    v->SetThumbSize(0);
    EXPECT_EQ(v->Color(), clBtnHighlight);
    // With the regular style, the parent's colour and no thumb size the style sheet goes away
    // altogether, although the thickness of 24 is still set.
    EXPECT_TRUE(v->styleSheet().isEmpty());
}
