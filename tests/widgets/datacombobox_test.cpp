// Tests of the data combo box and the list box: data and values, text matching and automatic selection.
#include "widgets/datacombobox.h"
#include "widgets/myimagelist.h"

#include <gtest/gtest.h>

#include "tests/common/test_support.h"

#include <QApplication>
#include <QTest>

namespace {

// The number is widened to pointer size before the cast. D(0) is the null pointer and D(v) is
// never dereferenced, it serves as a mere label.
void* D(int v)
{
    return reinterpret_cast<void*>(static_cast<qintptr>(v));
}

// The data are one higher than the positions: index 0 holds 1, index 2 holds 3. The tests rely on
// this to tell a value from an index.
void FillOneTwoThree(TDataComboBox& box)
{
    box.AddItem("eins", D(1));
    box.AddItem("zwei", D(2));
    box.AddItem("drei", D(3));
}

TEST(DataComboBox, ValueFallsBackToNoDataOrNothing)
{
    TDataComboBox box;
    FillOneTwoThree(box);
    box.SetValue(2);
    EXPECT_EQ(box.currentIndex(), 1);
    // No entry holds 5, so the selection is cleared and the value reads 0. Once NoData names the
    // data of an existing entry, the same call selects that entry instead.
    box.SetValue(5);
    EXPECT_EQ(box.currentIndex(), -1);
    EXPECT_EQ(box.Value(), 0);
    box.NoData = D(2);
    box.SetValue(5);
    EXPECT_EQ(box.currentIndex(), 1);
    EXPECT_EQ(box.Value(), 2);
}

TEST(DataComboBox, SetValueEventMatchesOrKeepsSelection)
{
    TDataComboBox box;
    FillOneTwoThree(box);
    box.SetValue(3);
    // A handler that refuses every entry leaves the old selection in place, index 2 here. Without
    // a handler an unknown value would have cleared it.
    box.OnSetValue = [](QWidget*, void*, int, bool& match) { match = false; };
    box.SetValue(1);
    EXPECT_EQ(box.currentIndex(), 2);
    // Value 10 stands for data 1 through the events.
    box.OnSetValue = [](QWidget*, void* data, int value, bool& match) { match = data == D(value / 10); };
    // This is the inverse of the handler above: data 1 reads as 10, and 10 / 10 finds data 1
    // again. The two must agree, or a value set would not be the value read.
    box.OnGetValue = [](QWidget*, void* data, int& value) {
        value = static_cast<int>(reinterpret_cast<qintptr>(data)) * 10;
    };
    box.SetValue(10);
    EXPECT_EQ(box.currentIndex(), 0);
    EXPECT_EQ(box.Value(), 10);
    box.setCurrentIndex(-1);
    EXPECT_EQ(box.Value(), 0); // nothing chosen and no NoData: the event is not asked
}

TEST(DataComboBox, ValuesOutsideTheListAndDeleteAndRefill)
{
    TDataComboBox box;
    FillOneTwoThree(box);
    // An index outside the list reads as -1, and writing to one, here just past the end, leaves
    // the entries as they were.
    EXPECT_EQ(box.Values(-1), -1);
    box.SetValues(box.count(), 7);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(box.Values(i), i + 1);
    box.SetValues(0, -4);
    box.SetValue(-4);
    EXPECT_EQ(box.currentIndex(), 0);
    // Deleting goes by data and not by position. Data 99 belongs to no entry, so that call removes
    // nothing and the count falls from 3 to 2.
    box.DeleteItem(D(2));
    box.DeleteItem(D(99));
    EXPECT_EQ(box.count(), 2);

    // The choice is tied to the data: after the refill the entry with data 3 is selected again,
    // although the texts and data around it are new.
    box.SetData(D(3));
    box.FillFrom([](QStringList& texts, QList<void*>& datas) {
        texts = {"null", "drei", "vier"};
        datas = {D(0), D(3), D(4)};
    });
    EXPECT_EQ(box.currentIndex(), 1);
    EXPECT_EQ(box.Data(), D(3));
}

TEST(MyComboBox, TextThatIsNoEntryGoesToTheEditField)
{
    TMyComboBox box;
    box.addItems({"Arial", "Garamond"});
    box.SetText("Garamond");
    EXPECT_EQ(box.currentIndex(), 1);
    // A text without an entry leaves no index selected, but it is kept and can be read back.
    box.SetText("Courier");
    EXPECT_EQ(box.currentIndex(), -1);
    EXPECT_EQ(box.Text(), "Courier");
}

TEST(MyListBox, MatchIndexPrefersPrefix)
{
    TMyListBox list;
    for (const char* t : {"Bart", "Arial", "Garamond"})
        list.AddItem(t, nullptr);
    // "ar" also occurs inside Bart at index 0, but Arial starts with it and wins. Case is ignored.
    // "mon" starts no entry, so the match inside Garamond counts, and -1 means no match at all.
    const struct {
        const char* Text;
        int Index;
    } cases[] = {{"ar", 1}, {"AR", 1}, {"mon", 2}, {"x", -1}, {"bar", 0}};
    for (const auto& c : cases)
        EXPECT_EQ(list.MatchIndex(c.Text), c.Index) << c.Text;
}

TEST(MyListBox, DataAndTextSelection)
{
    TMyListBox list;
    int changed = 0;
    list.OnChanged = [&](QObject*) { ++changed; };
    for (int i = 1; i <= 3; ++i)
        list.AddItem(QString::number(i), D(i));
    list.SetValue(2);
    EXPECT_EQ(list.ItemIndex(), 1);
    EXPECT_EQ(changed, 1);
    // Choosing the entry that is already selected sends no second event.
    list.SetValue(2);
    EXPECT_EQ(changed, 1);
    list.SetValue(9);
    EXPECT_EQ(list.ItemIndex(), -1);
    EXPECT_EQ(list.Data(), nullptr);
    list.SetText("3");
    EXPECT_EQ(list.Text(), "3");
    // An empty text matches none of the entries and clears the selection.
    list.SetText("");
    EXPECT_EQ(list.ItemIndex(), -1);
}

TEST(MyListBox, UnknownDataInMultiSelectSelectsNothing)
{
    TMyListBox list;
    list.SetMultiSelect(true);
    for (int i = 1; i <= 3; ++i)
        list.AddItem(QString::number(i), D(i));
    list.SetData(D(2));
    EXPECT_EQ(list.selectedItems().size(), 1);
    // Unknown data must also drop the earlier selection, otherwise data 2 would still appear to be
    // chosen.
    list.SetData(D(42));
    EXPECT_TRUE(list.selectedItems().isEmpty());
}

TEST(MyListBox, AutoSelectUpToTheEntryUnderTheMouse)
{
    TMyListBox list;
    list.resize(120, 200);
    for (int i = 0; i < 5; ++i)
        list.AddItem(QString("Eintrag %1").arg(i), D(i));
    // Automatic selection marks a run of entries, so switching it on switches multiple selection
    // on as well.
    list.SetAutoSelect(true);
    EXPECT_TRUE(list.MultiSelect());
    int fired = 0;
    list.OnAutoSelect = [&](QObject*) { ++fired; };
    // The list is shown before the entry positions are asked for, as the mouse is aimed at them.
    list.show();
    const QRect fourth = list.visualItemRect(list.item(3));
    QTest::mouseMove(list.viewport(), fourth.center());
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(list.AutoSelectIndex(), 3);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(list.item(i)->isSelected(), i <= 3) << i;
    const QRect last = list.visualItemRect(list.item(4));
    // A point 20 pixels below the last entry lies on empty ground. The selection then shrinks back
    // to the first entry alone.
    QTest::mouseMove(list.viewport(), QPoint(last.center().x(), last.bottom() + 20));
    EXPECT_EQ(list.AutoSelectIndex(), 0);
    EXPECT_EQ(list.selectedItems().size(), 1);
}

TEST(MyListBox, DividerNeverPastTheLastEntry)
{
    TMyListBox list;
    for (int i = 0; i < 3; ++i)
        list.AddItem(QString::number(i), nullptr);
    list.SetDividerIndex(1);
    EXPECT_TRUE(list.DividerBelow(1));
    EXPECT_TRUE(list.DividerAbove(2));
    list.resize(120, 100);
    list.show();
    QApplication::processEvents();
    const QImage shot = list.viewport()->grab().toImage();
    fwktest::savePng(shot, "listbox_divider.png");
    const QRect below = list.visualItemRect(list.item(1));
    // The line is looked for in the lowest pixel row of entry 1, and 40 pixels right of the middle
    // to stay clear of the entry's short text.
    const QColor line = shot.pixelColor(below.center().x() + 40, below.bottom());
    EXPECT_LT(line.red(), 200); // a grey line, not the white background
    EXPECT_NEAR(line.red(), line.blue(), 12);
    // Entry 2 is the last one and has nothing below it to be divided from, so no divider is
    // reported anywhere.
    list.SetDividerIndex(2);
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(list.DividerBelow(i)) << i;
        EXPECT_FALSE(list.DividerAbove(i)) << i;
    }
}

TEST(MyListBox, VariableHeightsGiveEachEntryItsOwnHeight)
{
    TMyListBox list;
    EXPECT_FALSE(list.VariableHeights());
    for (int height : {18, 40, 25}) {
        list.AddItem(QString::number(height), nullptr);
        list.item(list.count() - 1)->setSizeHint(QSize(100, height));
    }
    list.resize(150, 200);
    list.show();
    QApplication::processEvents();
    // Fixed: every entry has one height.
    const int fixed = list.visualItemRect(list.item(0)).height();
    for (int i = 1; i < 3; ++i)
        EXPECT_EQ(list.visualItemRect(list.item(i)).height(), fixed) << i;
    list.SetVariableHeights(true);
    EXPECT_TRUE(list.VariableHeights());
    // The layout is redone at once, so the rectangles below are those of the new mode.
    list.doItemsLayout();
    QApplication::processEvents();
    EXPECT_EQ(list.visualItemRect(list.item(1)).height(), 40);
    EXPECT_EQ(list.visualItemRect(list.item(2)).height(), 25);
    // QRect::bottom is the last row inside the rectangle, so the next entry starts one pixel
    // further down without gap or overlap.
    EXPECT_EQ(list.visualItemRect(list.item(2)).top(), list.visualItemRect(list.item(1)).bottom() + 1);
}

TEST(SearchIcons, FourIconsCutFromTheResourcePicture)
{
    // The icons are shared by the whole program and do not exist until InitSearchIcons is called.
    // This check needs a program in which no earlier test has left them loaded.
    EXPECT_EQ(SearchIcons(), nullptr);
    InitSearchIcons();
    TMyImageList* icons = SearchIcons();
    ASSERT_NE(icons, nullptr);
    EXPECT_EQ(icons->Count(), 4);
    EXPECT_EQ(icons->Width(), 22);
    EXPECT_EQ(icons->Height(), 22);
    // Each icon is drawn (some opaque pixels) and the four differ.
    QList<QImage> pictures;
    for (int i = 0; i < 4; ++i) {
        const QImage icon = icons->Image(i);
        int opaque = 0;
        for (int y = 0; y < icon.height(); ++y)
            for (int x = 0; x < icon.width(); ++x)
                opaque += qAlpha(icon.pixel(x, y)) > 128;
        EXPECT_GT(opaque, 20) << i;
        // An icon is compared with those collected before it, so by the end all six pairs have
        // been checked.
        for (const QImage& other : pictures)
            EXPECT_NE(icon, other) << i;
        pictures << icon;
    }
    DoneSearchIcons();
    EXPECT_EQ(SearchIcons(), nullptr);
}

} // namespace
