// Tests of the prompt edit and memo: when the grey prompt shows, how it is cut or wrapped, and the selection event.
#include "editors/promptediting.h"

#include "tests/editors/editors_support.h"

#include <gtest/gtest.h>

#include <QTest>
#include <QVBoxLayout>

using namespace editorstest;

namespace {

bool isPromptGrey(QRgb c)
{
    // The prompt's grey, antialiased against white: neutral and mid-dark.
    const int r = qRed(c), g = qGreen(c), b = qBlue(c);
    return std::abs(r - g) < 12 && std::abs(g - b) < 12 && r > 90 && r < 200;
}

struct PromptForm : ::testing::Test {
    QWidget window;
    TPromptEdit* edit = new TPromptEdit(&window);
    TPromptMemo* memo = new TPromptMemo(&window);
    QLineEdit* other = new QLineEdit(&window);
    PromptForm()
    {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(edit);
        layout->addWidget(memo);
        layout->addWidget(other);
        edit->setFixedWidth(300);
        memo->setFixedSize(200, 120);
        edit->SetPrompt(QStringLiteral("Geben Sie hier einen anderen Text für die Vorschau ein"));
        memo->SetPrompt(QStringLiteral("Geben Sie hier den Text ein,\r\nder innerhalb des Shapes erscheinen soll."));
        window.show();
        QApplication::setActiveWindow(&window);
        other->setFocus();
        QApplication::processEvents();
    }
    // The text area only: the frame and the caret are no prompt.
    QRect greyInk(QWidget& w)
    {
        QRect box = InkBox(Picture(w), w.rect().adjusted(5, 4, -6, -5), isPromptGrey);
        return box.width() > 3 ? box : QRect();
    }
};

} // namespace

TEST_F(PromptForm, EditShowsThePromptUntilFocusedOrUntilTheFirstCharacter)
{
    EXPECT_TRUE(edit->PromptShowing());
    EXPECT_FALSE(greyInk(*edit).isEmpty());
    edit->setFocus();
    QApplication::processEvents();
    ASSERT_TRUE(edit->hasFocus());
    EXPECT_FALSE(edit->PromptShowing());
    EXPECT_TRUE(greyInk(*edit).isEmpty());

    // PromptFocused: still shown while focused, gone with the first character, back with the last one deleted.
    edit->SetPromptFocused(true);
    EXPECT_FALSE(greyInk(*edit).isEmpty());
    QTest::keyClick(edit, Qt::Key_A);
    EXPECT_EQ(edit->text(), "a");
    EXPECT_TRUE(greyInk(*edit).isEmpty());
    QTest::keyClick(edit, Qt::Key_Backspace);
    EXPECT_TRUE(edit->PromptShowing());
    EXPECT_FALSE(greyInk(*edit).isEmpty());
    fwktest::savePng(Picture(window), QStringLiteral("fonts-prompt-fields.png"));
}

// A prompt kept while focused is no reason to hide the caret: the user sees where the first character goes.
TEST_F(PromptForm, AFocusedPromptStillShowsTheCaret)
{
    const auto caretInk = [](QWidget& w) { return InkBox(Picture(w), w.rect(), [](QRgb c) { return qGray(c) < 40; }); };
    for (QWidget* control : {static_cast<QWidget*>(edit), static_cast<QWidget*>(memo)}) {
        SCOPED_TRACE(control->metaObject()->className());
        edit->SetPromptFocused(true);
        memo->SetPromptFocused(true);
        control->setFocus();
        QApplication::processEvents();
        ASSERT_TRUE(control->hasFocus());
        QWidget& area = control == memo ? *memo->viewport() : *control;
        const QRect caret = caretInk(area);
        EXPECT_FALSE(caret.isEmpty());
        EXPECT_LE(caret.width(), 3);
        EXPECT_FALSE(InkBox(Picture(area), area.rect().adjusted(4, 3, -5, -3), isPromptGrey).isEmpty());
        fwktest::savePng(
            Picture(area),
            QStringLiteral("fonts-prompt-focused-%1.png").arg(QString::fromLatin1(control->metaObject()->className())));
    }
}

TEST_F(PromptForm, LongPromptEndsInsideTheEditAndWrapsInTheMemo)
{
    edit->setFixedWidth(120);
    QApplication::processEvents();
    const QRect ink = greyInk(*edit);
    ASSERT_FALSE(ink.isEmpty());
    EXPECT_LT(ink.right(), edit->width() - 3); // cut with an ellipsis, not clipped at the border
    const QFontMetrics metrics(PromptFont());
    const QRect memoInk = InkBox(Picture(*memo->viewport()), memo->viewport()->rect(), isPromptGrey);
    EXPECT_GT(memoInk.height(), 2 * metrics.height()); // several lines
}

TEST_F(PromptForm, MemoAlignmentPlacesThePrompt)
{
    memo->SetPrompt(QStringLiteral("kurz"));
    auto inkOf = [&](TAlignment alignment) {
        memo->SetAlignment(alignment);
        return InkBox(Picture(*memo->viewport()), memo->viewport()->rect(), isPromptGrey);
    };
    const QRect left = inkOf(taLeftJustify);
    const QRect centre = inkOf(taCenter);
    const QRect right = inkOf(taRightJustify);
    EXPECT_LT(left.left(), 12);
    EXPECT_NEAR(centre.center().x(), memo->viewport()->width() / 2, 4);
    EXPECT_GT(right.right(), memo->viewport()->width() - 12);
}

TEST_F(PromptForm, SelectionEventAfterKeyAndMouseReleases)
{
    int edits = 0, memos = 0;
    edit->OnSelChanged = [&](QObject* sender) { edits += sender == edit; };
    memo->OnSelChanged = [&](QObject* sender) { memos += sender == memo; };
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_X);
    QTest::mouseClick(edit, Qt::LeftButton);
    EXPECT_EQ(edits, 2);
    memo->setFocus();
    QTest::keyClick(memo, Qt::Key_Left);
    QTest::mouseClick(memo->viewport(), Qt::LeftButton);
    EXPECT_EQ(memos, 2);
    // A memo's prompt comes back when its text is deleted, also while focused with PromptFocused.
    memo->SetPromptFocused(true);
    memo->setPlainText(QStringLiteral("x"));
    EXPECT_FALSE(memo->PromptShowing());
    memo->clear();
    EXPECT_TRUE(memo->PromptShowing());
}
