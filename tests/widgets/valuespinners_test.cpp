// Value and list spinners: the cleared edit, Escape and the page keys, separators after a button step, entries.
#include "widgets/listupdown.h"
#include "widgets/numupdown.h"

#include "tests/widgets/input_support.h"
#include "tests/widgets/widgets_support.h"

#include <gtest/gtest.h>

using namespace widgetstest;

TEST(NumUpDown, ClearedEditAndRangeOnLeaving)
{
    TTestForm form;
    auto* spinner = new TNumUpDown(&form);
    spinner->SetMin(1);
    spinner->SetValue(1);
    spinner->show();
    spinner->setFocus();
    // Empty text holds no number. Leaving the edit must bring back 1, here both the minimum and
    // the last value.
    spinner->NumEdit()->clear();
    form.Other->setFocus();
    RunQueued();
    EXPECT_EQ(spinner->Text(), QStringLiteral("1"));

    // 0 below Min 1, no handler, no AutoRange: silent, the focus comes back, the value stays.
    TRecordingServices services;
    spinner->setFocus();
    spinner->NumEdit()->setText(QStringLiteral("0"));
    form.Other->setFocus();
    RunQueued();
    EXPECT_TRUE(spinner->NumEdit()->hasFocus());
    // The refused 0 remains as the value although Min is 1: giving the focus back does not correct
    // it.
    EXPECT_EQ(spinner->Value(), 0);
    EXPECT_TRUE(services.Beeps.empty());
    // The same 0 is now raised to Min on leaving, and the focus may go.
    spinner->SetAutoRange(true);
    form.Other->setFocus();
    RunQueued();
    EXPECT_EQ(spinner->Value(), 1);
    EXPECT_TRUE(form.Other->hasFocus());
}

TEST(NumUpDown, EscapePageKeysAndSeparators)
{
    TGermanLocale german;
    TTestForm form;
    auto* spinner = new TNumUpDown(&form);
    spinner->SetMax(100000);
    spinner->SetValue(12344);
    spinner->show();
    spinner->setFocus();
    spinner->NumEdit()->setText(QStringLiteral("77"));
    // Escape drops the typed 77 and returns to 12344, the value set before the typing.
    QTest::keyClick(spinner->NumEdit(), Qt::Key_Escape);
    EXPECT_EQ(spinner->Value(), 12344);
    // The page keys jump to the ends of the range, not by a larger step: PageUp to Max 100000,
    // PageDown to 0.
    QTest::keyClick(spinner->NumEdit(), Qt::Key_PageUp);
    EXPECT_EQ(spinner->Value(), 100000);
    QTest::keyClick(spinner->NumEdit(), Qt::Key_PageDown);
    EXPECT_EQ(spinner->Value(), 0);

    // After a button step the number shows separators; Backspace first takes them away.
    spinner->SetValue(12344);
    QTest::mouseClick(spinner->UpDown()->BtnUp(), Qt::LeftButton, {}, QPoint(3, 3));
    EXPECT_EQ(spinner->Text(), QStringLiteral("12.345"));
    // The caret goes behind the last digit, so Backspace turns "12.345" into "12345" and then
    // removes the 5.
    spinner->NumEdit()->end(false);
    QTest::keyClick(spinner->NumEdit(), Qt::Key_Backspace);
    EXPECT_EQ(spinner->Text(), QStringLiteral("1234"));
}

TEST(NumUpDown, CancelButtonSkipsTheCheck)
{
    TTestForm form;
    auto* cancel = new QPushButton(QStringLiteral("Abbrechen"), &form);
    cancel->show();
    auto* spinner = new TNumUpDown(&form);
    spinner->SetCancelButton(cancel);
    int errors = 0;
    // Counts the complaints about the range. Moving to the cancel button must raise none and must
    // not pull the focus back.
    spinner->OnRangeError = [&](QObject*, int&, bool&) { ++errors; };
    spinner->show();
    spinner->setFocus();
    spinner->NumEdit()->setText(QStringLiteral("500"));
    cancel->setFocus();
    RunQueued();
    EXPECT_EQ(errors, 0);
    EXPECT_TRUE(cancel->hasFocus());
}

TEST(ListUpDown, EmptyListAndFirstEntry)
{
    TListUpDown list;
    int changes = 0;
    list.OnChange = [&](QObject*) { ++changes; };
    // An empty list answers with neutral values instead of failing. The first entry added is
    // selected by itself, and that counts as one change.
    EXPECT_EQ(list.ItemIndex(), -1);
    EXPECT_TRUE(list.Text().isEmpty());
    EXPECT_EQ(list.Data(), nullptr);
    EXPECT_EQ(list.Value(), 0);
    list.AddValue(QStringLiteral("Eins"), 1);
    EXPECT_EQ(list.ItemIndex(), 0);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(list.Value(), 1);
    list.SetText(QStringLiteral("Zwei")); // no such entry
    EXPECT_EQ(list.ItemIndex(), 0);
}

TEST(ListUpDown, KeysStepTheListByItsOrientation)
{
    struct TCase {
        TUDOrientation Orientation;
        int Key;
        const char* Expected;
    };
    // A vertical list reads from top to bottom, so Up goes back to A and Down on to C; a
    // horizontal one turns this round. Starting at B leaves room for a step both ways.
    const TCase cases[] = {{udVertical, Qt::Key_Up, "A"},     {udVertical, Qt::Key_Down, "C"},
                           {udVertical, Qt::Key_PageUp, "A"}, {udVertical, Qt::Key_PageDown, "C"},
                           {udHorizontal, Qt::Key_Up, "C"},   {udHorizontal, Qt::Key_Down, "A"}};
    for (const TCase& c : cases) {
        TTestForm form;
        auto* list = new TListUpDown(&form);
        list->SetItems({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")});
        list->SetOrientation(c.Orientation);
        list->SetText(QStringLiteral("B"));
        std::vector<int> proposed;
        // Set after the start entry is chosen, so choosing B is not recorded. The flag is left
        // alone, which lets the change through.
        list->OnChangingEx = [&](QObject*, bool&, int index, TUpDownDirection) { proposed.push_back(index); };
        list->show();
        list->setFocus();
        QTest::keyClick(list, Qt::Key(c.Key));
        EXPECT_EQ(list->Text(), QString::fromLatin1(c.Expected)) << c.Orientation << " " << c.Key;
        ASSERT_FALSE(proposed.empty());
        // The index is announced before the change and must be the one the list ends on, for
        // example 2 for C.
        EXPECT_EQ(proposed.front(), list->ItemIndex());
    }
}
