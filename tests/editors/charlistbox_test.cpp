// Tests of the character grid: its size, the arrow keys, picking with the mouse and how the pick is drawn.
#include "editors/charlistbox.h"

#include "tests/editors/editors_support.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

using namespace editorstest;

namespace {

// The window is declared before its two children because their initialisers take its address; as
// children they are deleted with it. It is shown and made active here since keyboard focus needs
// an active window. The line edit serves to take the focus away from the grid.
struct CharGrid : ::testing::Test {
    QWidget window;
    TCharListBox* grid = new TCharListBox(&window);
    QLineEdit* other = new QLineEdit(&window);
    CharGrid()
    {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(grid);
        layout->addWidget(other);
        window.show();
        QApplication::setActiveWindow(&window);
        QApplication::processEvents();
    }
    // Each call sets its own starting code, so the cases do not depend on one another.
    int key(int code, Qt::Key k)
    {
        grid->SetSelChar(QChar(code));
        QTest::keyClick(grid, k);
        return grid->SelChar().unicode();
    }
};

} // namespace

TEST_F(CharGrid, SizeAtNinetySixDpi)
{
    // 32 columns of 20 plus a margin of 12 on both sides make 664, and 7 rows of 25 plus 24 make
    // 199: room for the 224 codes 32 to 255.
    EXPECT_EQ(grid->size(), QSize(664, 199));
    grid->resize(300, 100);
    EXPECT_EQ(grid->size(), QSize(664, 199));
    EXPECT_EQ(grid->SelChar().unicode(), 0);
    EXPECT_EQ(grid->Fontname(), "Arial");
}

TEST_F(CharGrid, ArrowKeysWrapInsideTheCodes)
{
    grid->setFocus();
    struct TCase {
        int From;
        Qt::Key Key;
        int To;
    };
    // A row is 32 codes, so Up from 40 would give 8, outside the range, and lands 224 further on
    // at 232. From code 0, which has no cell, each arrow leads to 32.
    const TCase cases[] = {
        {32, Qt::Key_Left, 255}, {100, Qt::Key_Left, 99}, {255, Qt::Key_Right, 32}, {100, Qt::Key_Right, 101},
        {40, Qt::Key_Up, 232},   {100, Qt::Key_Up, 68},   {230, Qt::Key_Down, 38},  {100, Qt::Key_Down, 132},
        {0, Qt::Key_Left, 32},   {0, Qt::Key_Right, 32},  {0, Qt::Key_Up, 32},      {0, Qt::Key_Down, 32},
        {63, Qt::Key_Up, 255},   {224, Qt::Key_Down, 32},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(key(c.From, c.Key), c.To) << c.From << " key " << c.Key;
}

TEST_F(CharGrid, ClickPicksTheCellUnderItAndTheMarginNothing)
{
    // Code 65 ('A') sits in column 1 of row 1.
    const QRect a = grid->CellRect(65);
    EXPECT_EQ(a, QRect(12 + 20, 12 + 25, 20, 25));
    QTest::mouseClick(grid, Qt::LeftButton, {}, a.center());
    EXPECT_EQ(grid->SelChar(), QChar('A'));
    EXPECT_TRUE(grid->hasFocus());
    // bottomRight() of a QRect still lies inside it, so this hits the last pixel of the last cell.
    // The 255 picked here must then survive all the margin clicks below.
    QTest::mouseClick(grid, Qt::LeftButton, {}, grid->CellRect(255).bottomRight());
    EXPECT_EQ(grid->SelChar().unicode(), 255);
    for (const QPoint margin : {QPoint(5, 50), QPoint(300, 5), QPoint(300, 195), QPoint(660, 50), QPoint(11, 11)}) {
        QTest::mouseClick(grid, Qt::LeftButton, {}, margin);
        EXPECT_EQ(grid->SelChar().unicode(), 255) << margin.x() << "," << margin.y();
    }
}

TEST_F(CharGrid, PickIsDrawnEnlargedAndItsHighlightFollowsTheFocus)
{
    grid->SetSelChar(QChar(0));
    QImage plain = Picture(*grid);
    const QRect cell = grid->CellRect('W');
    const QRect plainInk = InkBox(plain, cell.adjusted(1, 1, -1, -1), IsDark);
    // Without ink here the size comparisons below would pass against an empty rectangle.
    ASSERT_FALSE(plainInk.isEmpty());

    grid->SetSelChar(QChar('W'));
    other->setFocus();
    QApplication::processEvents();
    const QImage unfocused = Picture(*grid);
    // Ten more on each side turn the 20 x 25 cell into a 40 x 45 box that reaches into the
    // neighbouring cells.
    const QRect big = cell.adjusted(-10, -10, 10, 10);
    const QRect bigInk = InkBox(unfocused, big.adjusted(2, 2, -2, -2), IsDark);
    // The character is drawn at twice the size in the enlarged box, not in its cell's size.
    EXPECT_GT(bigInk.height(), plainInk.height() * 3 / 2);
    EXPECT_GT(bigInk.width(), plainInk.width() * 3 / 2);
    // The neighbours under the box are hidden behind it.
    EXPECT_TRUE(InkBox(unfocused, QRect(big.left() + 1, big.top() + 1, 4, 4), IsDark).isEmpty());

    grid->setFocus();
    QApplication::processEvents();
    const QImage focused = Picture(*grid);
    const QPoint sample = big.topLeft() + QPoint(3, 3);
    EXPECT_NE(unfocused.pixel(sample), focused.pixel(sample));
    EXPECT_GT(qRed(unfocused.pixel(sample)), qBlue(unfocused.pixel(sample))); // yellowish without the focus
}
