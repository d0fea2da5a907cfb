// Tests of the editor's event mapping: the key table as QKeyEvents, input-method commits, clicks, drags and scrolling.
#include "tests/text/formedit_support.h"

#include "drawing/images/extclipboard.h"
#include "text/formtext/formtextinput.h"

#include <gtest/gtest.h>

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>

#include <functional>

using namespace fttest;

namespace {

// Hands Qt key, mouse and input-method events straight to an editor's input object and checks what
// becomes of text, selection, caret and clipboard. The input object works on the same Text and
// Caret that the TEditor base holds, so an event goes in on one side and its outcome is read on
// the other through plain, where and range. The caret or selection is set before an editing key is
// sent, because the key acts on whatever it finds there.
struct TInputEditor : TEditor {
    explicit TInputEditor(const QString& text) : TEditor(text), Input(Text.get(), Caret.get())
    {
        Input.OnRepaint = [this] { ++Repaints; };
    }
    // Returns the editor's own verdict: true if it took the key, false if the key is left to
    // others. Keys that type nothing, such as the arrows, leave text empty.
    bool key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString& text = QString())
    {
        const QKeyEvent event(QEvent::KeyPress, key, modifiers, text);
        return Input.KeyPress(&event);
    }
    // A press goes to MousePress and any other type to MouseMove. As in Qt, button is the one that
    // caused the event and buttons are those held down, so a drag has NoButton and LeftButton.
    void mouse(QEvent::Type type, QPointF at, Qt::MouseButton button, Qt::MouseButtons buttons,
               Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        const QMouseEvent event(type, at, at, button, buttons, modifiers);
        if (type == QEvent::MouseButtonPress)
            Input.MousePress(&event);
        else
            Input.MouseMove(&event);
    }
    // Editor pixels of a place in the text.
    QPointF pixels(float x, float y) const { return QPointF(LengthToPixels(x), LengthToPixels(y)); }

    // Built after the base's Text and Caret and destroyed before them, so the pointers it was
    // given outlast it.
    TMyFormTextInput Input;
    int Repaints = 0;
};

} // namespace

TEST(FormEditInput, EachEditingKeyChangesTextAndCaretAsListed)
{
    // Text joins the paragraphs with "/", and Caret is paragraph:offset, both from zero: "1:0" is
    // the start of the second paragraph. Typed is the text that comes with the key; Ctrl+A carries
    // "\x01", which must select and not land in the text.
    struct TCase {
        const char* Name;
        int Key;
        Qt::KeyboardModifiers Modifiers;
        QString Typed;
        QString Text;
        QString Caret;
        // For effects that text and caret position cannot show, such as the insert mode; rows
        // without one leave it empty.
        std::function<void(TInputEditor&)> Check = nullptr;
    };
    const Qt::KeyboardModifiers none = Qt::NoModifier, shift = Qt::ShiftModifier, ctrl = Qt::ControlModifier;
    // Each starts from "Hallo Welt" / "zwei" with the caret after "Hal".
    const TCase cases[] = {
        {"Return splits the paragraph", Qt::Key_Return, none, "\r", "Hal/lo Welt/zwei", "1:0"},
        {"Shift+Return breaks the line", Qt::Key_Return, shift, "\r", "Hal\rlo Welt/zwei", "0:4"},
        {"End", Qt::Key_End, none, "", "Hallo Welt/zwei", "0:10"},
        {"Ctrl+End", Qt::Key_End, ctrl, "", "Hallo Welt/zwei", "1:4"},
        {"Home", Qt::Key_Home, none, "", "Hallo Welt/zwei", "0:0"},
        {"Ctrl+Home", Qt::Key_Home, ctrl, "", "Hallo Welt/zwei", "0:0"},
        {"Left", Qt::Key_Left, none, "", "Hallo Welt/zwei", "0:2"},
        {"Right", Qt::Key_Right, none, "", "Hallo Welt/zwei", "0:4"},
        {"Shift+Right selects", Qt::Key_Right, shift, "", "Hallo Welt/zwei", "0:4",
         [](TInputEditor& e) { EXPECT_EQ(e.range()->SelText(), "l"); }},
        {"Down", Qt::Key_Down, none, "", "Hallo Welt/zwei", "1:2"},
        {"Up in the first line stays", Qt::Key_Up, none, "", "Hallo Welt/zwei", "0:3"},
        {"Insert toggles overwriting", Qt::Key_Insert, none, "", "Hallo Welt/zwei", "0:3",
         [](TInputEditor& e) { EXPECT_FALSE(e.Caret->InsertMode()); }},
        {"Delete", Qt::Key_Delete, none, "", "Halo Welt/zwei", "0:3"},
        {"Backspace", Qt::Key_Backspace, none, "\b", "Halo Welt/zwei", "0:2"},
        {"a typed character", Qt::Key_X, none, "x", "Halxlo Welt/zwei", "0:4"},
        {"a typed umlaut", Qt::Key_unknown, none, QStringLiteral("ä"), QStringLiteral("Halälo Welt/zwei"), "0:4"},
        {"Ctrl+minus types the soft hyphen", Qt::Key_Minus, ctrl, "", QStringLiteral("Hal¦lo Welt/zwei"), "0:4"},
        {"Ctrl+A selects all", Qt::Key_A, ctrl, "\x01", "Hallo Welt/zwei", "1:4",
         [](TInputEditor& e) { EXPECT_EQ(e.range()->SelText(), "Hallo Welt\r\nzwei"); }},
        {"Ctrl+Z with nothing to undo", Qt::Key_Z, ctrl, "\x1a", "Hallo Welt/zwei", "0:3"},
    };
    for (const TCase& c : cases) {
        TInputEditor e(QStringLiteral("Hallo Welt\rzwei"));
        e.at(0, 3);
        e.Repaints = 0;
        // Keys that change nothing count as taken too, such as Up in the first line or Ctrl+Z
        // without a step to undo.
        EXPECT_TRUE(e.key(c.Key, c.Modifiers, c.Typed)) << c.Name;
        EXPECT_EQ(e.plain(), c.Text) << c.Name;
        EXPECT_EQ(e.where(), c.Caret) << c.Name;
        if (c.Check)
            c.Check(e);
    }
    // A key that is not the editor's.
    TInputEditor e(QStringLiteral("ab"));
    EXPECT_FALSE(e.key(Qt::Key_F5));
}

// One editor runs through all steps, and each relies on the text, caret and clipboard the last one
// left, so they cannot be reordered.
TEST(FormEditInput, ClipboardKeysAndUndo)
{
    TInputEditor e(QStringLiteral("Hallo Welt"));
    e.select(0, 0, 0, 5);
    ASSERT_TRUE(e.key(Qt::Key_C, Qt::ControlModifier, "\x03"));
    EXPECT_EQ(ExtClipboard().GetAsText(), "Hallo");
    e.at(0, 10);
    e.key(Qt::Key_V, Qt::ControlModifier, "\x16");
    EXPECT_EQ(e.plain(), "Hallo WeltHallo");
    EXPECT_GT(e.Repaints, 0);
    e.key(Qt::Key_Z, Qt::ControlModifier, "\x1a");
    EXPECT_EQ(e.plain(), "Hallo Welt");
    // Offsets 6 to 10 are "Welt"; the blank at 5 stays, and the cut leaves the caret at 6, where
    // Shift+Insert pastes the word back.
    e.select(0, 6, 0, 10);
    e.key(Qt::Key_X, Qt::ControlModifier, "\x18");
    EXPECT_EQ(e.plain(), "Hallo ");
    e.key(Qt::Key_Insert, Qt::ShiftModifier);
    EXPECT_EQ(e.plain(), "Hallo Welt");
    e.select(0, 0, 0, 1);
    e.key(Qt::Key_Insert, Qt::ControlModifier);
    EXPECT_EQ(ExtClipboard().GetAsText(), "H");
    e.key(Qt::Key_Delete, Qt::ShiftModifier);
    EXPECT_EQ(e.plain(), "allo Welt");

    // A damaged payload is reported, not thrown into the event loop.
    ExtClipboard().SetMemoryStream(FormTextClipboardFormat, QByteArray("\x09\x09", 2));
    QString error;
    e.Input.OnError = [&](const QString& message) { error = message; };
    EXPECT_NO_THROW(e.key(Qt::Key_V, Qt::ControlModifier, "\x16"));
    EXPECT_EQ(error, "Stream-Lesefehler");
    // The failed paste must not leave a half-inserted text behind.
    EXPECT_EQ(e.plain(), "allo Welt");
}

TEST(FormEditInput, InputMethodCommits)
{
    TInputEditor e(QStringLiteral("ab"));
    e.at(0, 1);
    QInputMethodEvent event;
    // The two characters arrive as one commit without a key event and move the caret from 1 to 3.
    event.setCommitString(QStringLiteral("你好"));
    e.Input.InputMethod(&event);
    EXPECT_EQ(e.plain(), QStringLiteral("a你好b"));
    EXPECT_EQ(e.where(), "0:3");
}

TEST(FormEditInput, ClicksDragsAndScrolling)
{
    TInputEditor e(QStringLiteral("Hallo Welt\rzwei"));
    const TMyFormTextSubPart* hallo = e.para(0)->GetPart(0)->GetSubPart(0);
    const TMyFormTextSubPart* zwei = e.para(1)->GetPart(0)->GetSubPart(0);
    const float lineY = hallo->TextRect().Y + hallo->TextRect().Height / 2;
    // CharPos counts from the run's left edge. The extra 1 puts the point just inside character i,
    // and a click on a character puts the caret before it.
    const auto charX = [](const TMyFormTextSubPart* run, int i) { return run->TextRect().X + run->CharPos(i) + 1; };

    // The text sits at (20, 10) in the editor, scrolled by (5, 3).
    e.Input.SetClientOrigin(20, 10);
    e.Input.SetScroll(5, 3);
    // Scrolling moves the text against the origin: 20 - 5 = 15 and 10 - 3 = 7, the same shift the
    // system caret must show below.
    const QPointF origin(20 - 5, 10 - 3);
    e.mouse(QEvent::MouseButtonPress, origin + e.pixels(charX(hallo, 2), lineY), Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(e.where(), "0:2");
    EXPECT_EQ(e.Caret->SystemCaret().topLeft(), e.Caret->CaretPos() + QPoint(15, 7));
    // A drag with the button held selects.
    e.mouse(QEvent::MouseMove, origin + e.pixels(charX(zwei, 2), zwei->TextRect().Y + 5), Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(e.range()->SelText(), QStringLiteral("llo Welt\r\nzw"));
    // A right press inside the selection keeps it; outside it moves the caret.
    e.mouse(QEvent::MouseButtonPress, origin + e.pixels(charX(hallo, 4), lineY), Qt::RightButton, Qt::RightButton);
    EXPECT_EQ(e.range()->SelText(), QStringLiteral("llo Welt\r\nzw"));
    e.mouse(QEvent::MouseButtonPress, origin + e.pixels(charX(hallo, 0), lineY), Qt::RightButton, Qt::RightButton);
    EXPECT_TRUE(e.range()->IsEmpty());
    EXPECT_EQ(e.where(), "0:0");
    // Shift+click extends from the anchor.
    e.mouse(QEvent::MouseButtonPress, origin + e.pixels(charX(hallo, 3), lineY), Qt::LeftButton, Qt::LeftButton,
            Qt::ShiftModifier);
    // The right press at 0:0 set the anchor, so the selection runs from offset 0 to 3.
    EXPECT_EQ(e.range()->SelText(), "Hal");
    // Moving without the button does nothing.
    e.mouse(QEvent::MouseMove, origin + e.pixels(charX(zwei, 1), zwei->TextRect().Y + 5), Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(e.range()->SelText(), "Hal");

    EXPECT_GT(TMyFormTextInput::CaretFlashTime(), 0);
}
