// The date, time and date-time edits on their own: the mask on entry, the value on leaving, errors and Escape.
#include "tests/widgets/input_support.h"
#include "tests/widgets/widgets_support.h"
#include "foundation/datetimeparse.h"
#include "widgets/dateedits.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// Drives the date, time and date-time edits through simulated keys and focus changes, and calls
// the text parsers directly. TEditForm holds one edit, and its Enter, TypeAt and Leave lead a test
// through focusing, typing into the mask and moving the focus to Other. Queued work is run after
// each of these focus changes, so a check that follows sees their outcome. rejectedAndTakenBack
// repeats that path for the three kinds of edit, and the later tests look at the mask text, stored
// values and error reports one by one.
template <typename Edit>
struct TEditForm : widgetstest::TTestForm {
    TEditForm()
    {
        E = new Edit(this);
        E->setGeometry(10, 10, 140, 24);
        E->show();
    }
    void Enter()
    {
        E->setFocus();
        widgetstest::RunQueued();
    }
    void Leave()
    {
        Other->setFocus();
        widgetstest::RunQueued();
    }
    // The cursor is set first because typing starts there; the mask's separators are skipped, so
    // 31022005 typed at 0 becomes 31.02.2005.
    void TypeAt(int pos, const QString& text)
    {
        E->setCursorPosition(pos);
        QTest::keyClicks(E, text);
    }
    Edit* E;
};

// Midnight of the day as a whole number, so adding 0.5 to it gives noon.
TDateTime date(int y, int m, int d)
{
    return EncodeDateTime(QDate(y, m, d));
}

// An edit holding a value, a rejected entry typed into it, then the typing taken back, by Escape as the message
// advises or by the owner's handler (DoReset), and the edit left: the value is the one from before, shown so.
template <typename Edit, typename Value>
void rejectedAndTakenBack(const char* What, const std::function<void(Edit&)>& Set, const QString& Typed,
                          const std::function<Value(Edit&)>& Get)
{
    // A fresh form for each way, so the second run inherits neither the value nor the error count
    // of the first.
    for (const bool byHandler : {false, true}) {
        SCOPED_TRACE(std::string(What) + (byHandler ? ", taken back by the handler" : ", taken back by Escape"));
        TEditForm<Edit> form;
        Set(*form.E);
        const Value before = Get(*form.E);
        // Taken before the focus arrives, because entering may replace the shown text with its
        // mask form.
        const QString shown = form.E->text();
        int errors = 0;
        // The pointer is auto because the handler's first argument has a different type for each
        // edit class.
        form.E->OnError = [&](auto*, const QString&, bool& doReset) {
            ++errors;
            doReset = byHandler;
        };
        form.Enter();
        form.TypeAt(0, Typed);
        form.Leave();
        ASSERT_EQ(errors, 1);
        // Checked before the typing is taken back: the report alone must hold the focus, even when
        // the handler asks for the reset.
        ASSERT_TRUE(form.E->hasFocus());
        if (!byHandler)
            QTest::keyClick(form.E, Qt::Key_Escape);
        // This second leaving finds no rejected text any more, so the error count stays at 1 and
        // the focus really moves.
        form.Leave();
        EXPECT_FALSE(form.E->hasFocus());
        EXPECT_EQ(errors, 1);
        EXPECT_EQ(Get(*form.E), before);
        EXPECT_EQ(form.E->text(), shown);
    }
}

} // namespace

TEST(DateEdits, ARejectedEntryTakenBackKeepsTheValue)
{
    rejectedAndTakenBack<TCustomDateEdit, TDateTime>(
        "date", [](TCustomDateEdit& e) { e.SetValue(date(2005, 10, 20)); }, QStringLiteral("31022005"),
        [](TCustomDateEdit& e) { return e.StoredValue(); });
    // A day of 0 means October 2005 without a day; the result is compared through its integer
    // form.
    rejectedAndTakenBack<TCustomDateEdit, int32_t>(
        "partial date",
        [](TCustomDateEdit& e) {
            e.SetUseMyDate(true);
            e.SetMyDate(TMyDate{0, 10, 2005});
        },
        QStringLiteral("31022005"), [](TCustomDateEdit& e) { return e.MyDate().Int(); });
    // 10.5 / 24 is 10:30 as a fraction of a day; 2561 fills the mask as 25:61, out of range in
    // both parts.
    rejectedAndTakenBack<TCustomTimeEdit, TDateTime>(
        "time", [](TCustomTimeEdit& e) { e.SetValue(10.5 / 24); }, QStringLiteral("2561"),
        [](TCustomTimeEdit& e) { return e.StoredValue(); });
    // The time 12:00:00 is valid here, so the rejection comes from 31 February alone.
    rejectedAndTakenBack<TCustomDateTimeEdit, TDateTime>(
        "date and time", [](TCustomDateTimeEdit& e) { e.SetValue(date(2004, 2, 29) + 0.5); },
        QStringLiteral("31022005120000"), [](TCustomDateTimeEdit& e) { return e.StoredValue(); });
}

TEST(DateParse, ReadsTheGermanFormats)
{
    // Sets the year for reading two-digit years until the test ends: with 2026, the 80 below must
    // become 1980.
    TCenturyWindowYearScope year(2026);
    TDateTime v = 0;
    EXPECT_TRUE(TryStrToDate(QStringLiteral("20.10.2005"), v));
    EXPECT_EQ(v, date(2005, 10, 20));
    EXPECT_TRUE(TryStrToDate(QStringLiteral("1.2.80"), v));
    EXPECT_EQ(v, date(1980, 2, 1));
    EXPECT_FALSE(TryStrToDate(QStringLiteral("31.02.2005"), v));
    // The parser refuses the zero form, although the date edit itself shows it for an empty value.
    EXPECT_FALSE(TryStrToDate(QStringLiteral("00.00.0000"), v));
    EXPECT_TRUE(TryStrToTime(QStringLiteral("10:30"), v));
    EXPECT_DOUBLE_EQ(v, 10.5 / 24);
    EXPECT_FALSE(TryStrToTime(QStringLiteral("24:00"), v));
    EXPECT_TRUE(TryStrToDateTime(QStringLiteral("29.02.2004 12:00:00"), v));
    EXPECT_DOUBLE_EQ(v, date(2004, 2, 29) + 0.5);
}

TEST(DateEdit, EntryShowsTheZeroFormAndADefaultStaysOnlyText)
{
    TEditForm<TCustomDateEdit> form;
    form.Enter();
    EXPECT_EQ(form.E->EditText(), QStringLiteral("00.00.0000"));
    form.Leave();
    form.E->SetDefaultDate(date(2005, 10, 20));
    form.Enter();
    EXPECT_EQ(form.E->EditText(), QStringLiteral("20.10.2005"));
    form.Leave();
    // The default was only offered as text on entry; leaving without typing stores nothing and
    // brings the zero form back.
    EXPECT_EQ(form.E->Value(), 0.0);
    EXPECT_EQ(form.E->text(), QStringLiteral("00.00.0000"));
}

TEST(DateEdit, PartialDatesShowMonthAndYearOrTheYear)
{
    TEditForm<TCustomDateEdit> form;
    form.E->SetUseMyDate(true);
    form.Enter();
    // With partial dates on, day 00 is accepted and the month and year are kept.
    form.TypeAt(0, QStringLiteral("00102005"));
    form.Leave();
    EXPECT_EQ(form.E->text(), QStringLiteral("Okt 2005"));
    EXPECT_EQ(form.E->MyDate().Monat, 10);
    form.Enter();
    form.TypeAt(0, QStringLiteral("00000000"));
    form.Leave();
    EXPECT_EQ(form.E->MyDate().Int(), 0);
}

TEST(DateEdit, InvalidDateKeepsTheFocusUntilEscape)
{
    TEditForm<TCustomDateEdit> form;
    std::vector<QString> errors;
    // The reset flag is left alone, so the rejected text stays until Escape. The input arrives
    // with the mask's dots.
    form.E->OnError = [&](TCustomDateEdit*, const QString& input, bool&) { errors.push_back(input); };
    form.Enter();
    form.TypeAt(0, QStringLiteral("31022005"));
    form.Leave();
    EXPECT_EQ(errors, std::vector<QString>({QStringLiteral("31.02.2005")}));
    EXPECT_TRUE(form.E->hasFocus());
    QTest::keyClick(form.E, Qt::Key_Escape);
    form.Leave();
    EXPECT_FALSE(form.E->hasFocus());
    EXPECT_EQ(errors.size(), 1u);
}

TEST(DateEdit, InvalidDateWithoutHandlerBeepsAndShowsTheMessage)
{
    widgetstest::TRecordingServices services;
    // Set up before leaving, so that the message finds something to answer it.
    widgetstest::TClickRunner runner(QStringLiteral("OK"));
    TEditForm<TCustomDateEdit> form;
    form.Enter();
    form.TypeAt(0, QStringLiteral("31022005"));
    form.Leave();
    EXPECT_EQ(services.Beeps, std::vector<uint32_t>({0}));
    EXPECT_EQ(runner.Calls, 1);
    EXPECT_EQ(form.E->Value(), 0.0) << "reading the value under the mask leaves it alone";
}

TEST(TimeEdit, MissingDigitsAreZerosAndMidnightShowsNothingUnderNoZeros)
{
    TEditForm<TCustomTimeEdit> form;
    form.Enter();
    EXPECT_EQ(form.E->EditText(), QStringLiteral("__:__"));
    // The two keys leave 1_:3_ in the mask; each blank counts as 0, which gives 10:30.
    form.TypeAt(0, QStringLiteral("1"));
    form.TypeAt(3, QStringLiteral("3"));
    form.Leave();
    EXPECT_DOUBLE_EQ(form.E->StoredValue(), 10.5 / 24);
    EXPECT_EQ(form.E->text(), QStringLiteral("10:30"));
    form.E->SetShowSeconds(true);
    EXPECT_EQ(form.E->text(), QStringLiteral("10:30")) << "ShowSeconds does not reformat";
    form.E->SetShowSeconds(false);
    form.E->SetNoTime(ntNoZeros);
    form.Enter();
    form.TypeAt(0, QStringLiteral("0000"));
    form.Leave();
    EXPECT_EQ(form.E->StoredValue(), 0.0);
    EXPECT_EQ(form.E->text(), QString());
}

TEST(DateTimeEdit, TakesDateAndTime)
{
    TEditForm<TCustomDateTimeEdit> form;
    form.Enter();
    EXPECT_EQ(form.E->EditText(), QStringLiteral("00.00.0000 00:00:00"));
    form.TypeAt(0, QStringLiteral("29022004120000"));
    form.Leave();
    EXPECT_DOUBLE_EQ(form.E->StoredValue(), date(2004, 2, 29) + 0.5);
}
