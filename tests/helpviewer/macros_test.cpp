// Tests of the macro table, the display texts of calls, call splitting and the "Macros" stream.
#include "tests/helpviewer/helpfilebuilder.h"
#include "helpviewer/helpmodel.h"
#include "helpviewer/macros/macrocalls.h"
#include "helpviewer/macros/macrotable.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

using namespace helpviewer;
using namespace hvtest;

// These tests fall into two groups: some build macro values by hand and look at the resulting text
// or run, others write a stream with a TWriter, place it in a THelpFixture and open that through
// the model. Both work on state shared by the whole process, reached through MacroInfos() and
// MacroState(). A test that installs a macro function or a callback must therefore have it removed
// before the next test, either in its last lines or through the fixture's TearDown. Throughout,
// the text "@" marks a parameter without a value.
TEST(MacroTable, Lookup)
{
    const TMacroInfos& infos = MacroInfos();
    EXPECT_EQ(infos.Count(), 103);
    struct Case {
        const char* name;
        TMacroType type;
    };
    // Short and full names match in any letter case, but only as a whole: "Bac" and " Back" find
    // nothing, so neither prefixes nor surrounding blanks are accepted.
    const Case cases[] = {
        {"cb", mtCreateButton},
        {"CB", mtCreateButton},
        {"Cb", mtCreateButton},
        {"createbutton", mtCreateButton},
        {"CREATEBUTTON", mtCreateButton},
        {"NM", mtIsNotMark},
        {"not", mtNot},
        {"NOT", mtNot},
        {"Not", mtNot},
        {"Back", mtBack},
        {"TTVersion", mtTTVersion},
        {"UW", mtUpdateWindow},
        {"AE", mtUnknown},
        {"Bac", mtUnknown},
        {" Back", mtUnknown},
        {"", mtUnknown},
    };
    for (const Case& c : cases) {
        const TMacroInfo* info = infos.FindMacro(QString::fromLatin1(c.name));
        // A miss comes back as a null pointer and is mapped to mtUnknown, so hits and misses share
        // one table column. The streamed name tells which row failed.
        EXPECT_EQ(info ? info->MacroType() : mtUnknown, c.type) << c.name;
    }
    // GetMacroName gives the short name where there is one, as NM for IsNotMark, and otherwise the
    // full name.
    EXPECT_EQ(infos.FindMacro(QStringLiteral("Not"))->GetMacroName(), QStringLiteral("Not"));
    EXPECT_EQ(infos.FindMacro(QStringLiteral("IsNotMark"))->GetMacroName(), QStringLiteral("NM"));
    EXPECT_EQ(infos.FindMacro(QStringLiteral("Back"))->GetContextID(), QStringLiteral("Makro_Back"));
    QStringList defaults;
    infos.FindMacro(QStringLiteral("ShortCut"))->GetDefaultParams(defaults);
    EXPECT_EQ(defaults, QStringList(7, QStringLiteral("@")));

    int notImplemented = 0;
    // The type values must run from 1 to 103 without a gap, because the result of ByType is used
    // here without a null check.
    for (int type = 1; type <= 103; ++type)
        if (infos.ByType(TMacroType(type))->Routine() == mrNotImplemented)
            ++notImplemented;
    // This number changes whenever a table entry is switched to or from mrNotImplemented, so it
    // has to be adjusted together with the table.
    EXPECT_EQ(notImplemented, 25);
    const QStringList combo = infos.FillComboBox();
    EXPECT_EQ(combo.size(), 103);
    // An entry with a short name shows it in brackets after the full name; one without, such as
    // About, stands alone.
    EXPECT_TRUE(combo.contains(QStringLiteral("AddAccelerator (AA)")));
    EXPECT_TRUE(combo.contains(QStringLiteral("About")));
}

TEST(MacroTable, ParameterKinds)
{
    const TMacroInfo* execFile = MacroInfos().FindMacro(QStringLiteral("ExecFile"));
    // The count is asserted, not just expected, because the lines below index parameters 0 to 3.
    ASSERT_EQ(execFile->ParamCount(), 4);
    EXPECT_EQ(execFile->Param(0).ParamKind(), pkFilename);
    EXPECT_TRUE(execFile->Param(1).CanBeEmpty());
    EXPECT_FALSE(execFile->Param(2).HasQuotes());
    EXPECT_TRUE(execFile->Param(3).HasQuotes());
    EXPECT_EQ(MacroInfos().FindMacro(QStringLiteral("PW"))->ParamCount(), 6);
}

TEST(MacroCalls, DisplayTexts)
{
    const TMacroInfo* createButton = MacroInfos().FindMacro(QStringLiteral("CreateButton"));
    TMacroParamValues values;
    values.emplace_back(QStringLiteral("btn"));
    values.emplace_back(QStringLiteral("@")); // required: shown, quoted
    values.emplace_back();
    // A value that holds nested macros carries them in Calls, which it owns, and leaves its text
    // empty.
    values.back().Calls = std::make_unique<TMacroCalls>();
    values.back().Calls->Append(std::make_unique<TMacroCall>(MacroInfos().FindMacro(QStringLiteral("Back"))));
    values.back().Calls->Append(std::make_unique<TMacroCall>(MacroInfos().FindMacro(QStringLiteral("Next"))));
    values.emplace_back(QStringLiteral("@")); // left out
    // The nested list is joined with "; " inside one pair of quotes. The two "@" values differ:
    // the required second one is printed, while the last one leaves only an empty place after its
    // comma.
    EXPECT_EQ(MacroCallDispText(*createButton, values), QStringLiteral("CreateButton(`btn´, `@´, `Back(); Next()´, )"));

    const TMacroInfo* positionWindow = MacroInfos().FindMacro(QStringLiteral("PositionWindow"));
    TMacroParamValues numbers;
    for (const char* text : {"10", "20", "300", "400", "1", "@"})
        numbers.emplace_back(QString::fromLatin1(text));
    // Number parameters are printed without quotes, and the sixth value, "@", again leaves its
    // place empty.
    EXPECT_EQ(MacroCallDispText(*positionWindow, numbers), QStringLiteral("PositionWindow(10, 20, 300, 400, 1, )"));

    // Topics show by name or by context number; keyword lists and pop-up numbers show empty.
    TTopic topic(5, QString());
    const TMacroInfo* jumpContext = MacroInfos().FindMacro(QStringLiteral("JC"));
    TMacroParamValues jump;
    jump.emplace_back(QStringLiteral("@"));
    jump.emplace_back(QStringLiteral("@"));
    jump.emplace_back();
    // Topic is a plain pointer to the local object, which must outlive the values. That topic has
    // no name, so the text falls back to its context number 0, not to the 5 given to the
    // constructor.
    jump.back().Topic = &topic;
    EXPECT_EQ(MacroCallDispText(*jumpContext, jump), QStringLiteral("JumpContext(, , 0)"));
    const TMacroInfo* popupId = MacroInfos().FindMacro(QStringLiteral("PI"));
    TMacroParamValues popup;
    popup.emplace_back(QStringLiteral("@"));
    popup.emplace_back();
    popup.back().HasNumber = true;
    popup.back().Number = 4;
    // The stored number 4 does not appear; the quotes stay around an empty text.
    EXPECT_EQ(MacroCallDispText(*popupId, popup), QStringLiteral("PopupID(, `´)"));
}

TEST(MacroCalls, SplittingCallTexts)
{
    EXPECT_EQ(SplitMacroCalls(QStringLiteral("Back();Next()")),
              QStringList({QStringLiteral("Back()"), QStringLiteral("Next()")}));
    // After IsMark(a) closes, one bracket is still open, so the semicolon that follows does not
    // split. Only a separator at depth 0 does.
    EXPECT_EQ(SplitMacroCalls(QStringLiteral("IfThen(IsMark(a);Back())")),
              QStringList({QStringLiteral("IfThen(IsMark(a);Back())")}));
    // Both ":" and ";" separate calls. The doubled semicolon yields an empty piece, which is
    // dropped, and the one in "x;y" is kept because it lies inside brackets.
    EXPECT_EQ(SplitMacroCalls(QStringLiteral("A():B();;C(\"x;y\")")),
              QStringList({QStringLiteral("A()"), QStringLiteral("B()"), QStringLiteral("C(\"x;y\")")}));
    // Quotes are not special: only parentheses protect a separator.
    EXPECT_EQ(SplitMacroCalls(QStringLiteral("Say \"a;b\"")),
              QStringList({QStringLiteral("Say \"a"), QStringLiteral("b\"")}));
    EXPECT_TRUE(SplitMacroCalls(QStringLiteral(";:")).isEmpty());
}

namespace {

class MacroStreamTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        model.LocalMakerFolder = dir.filePath(QStringLiteral("m"));
        model.UserDataFolder = dir.filePath(QStringLiteral("u"));
    }
    // Assigning a fresh state also drops callbacks that captured locals of the finished test by
    // reference. Only Back and Next lose their functions here, so a test that sets one on another
    // macro must clear it itself.
    void TearDown() override
    {
        MacroState() = TMacroState();
        MacroInfos().FindMacro(QStringLiteral("Back"))->SetMacroFunc(nullptr);
        MacroInfos().FindMacro(QStringLiteral("Next"))->SetMacroFunc(nullptr);
    }
    // Returns the result of opening, so tests can check refusal as well as success. Apart from
    // Macros and Buttons, the fixture keeps its defaults.
    bool openWithMacros(const QByteArray& macros)
    {
        THelpFixture fixture;
        fixture.Macros = macros;
        fixture.Buttons = written([](TWriter& w) { w.WriteInteger(0); });
        return model.OpenHelpBuffer(fixture.build(), QStringLiteral("m.ttx"));
    }

    // Declared before the model so that it is destroyed after it: the temporary folder exists for
    // as long as the model may use it.
    QTemporaryDir dir;
    THelpModel model;
};

// One plain list with the given calls, written by the function, and the start list -1.
QByteArray macroStream(int calls, const std::function<void(TWriter&)>& write)
{
    return written([&](TWriter& w) {
        w.WriteInteger(1);
        w.WriteBoolean(false);
        w.WriteInteger(1);
        // The count precedes the calls, so it must equal the number of calls that the passed
        // function writes.
        w.WriteInteger(calls);
        write(w);
        w.WriteInteger(-1);
    });
}

} // namespace

TEST_F(MacroStreamTest, FixtureListsAfterLoading)
{
    THelpFixture fixture;
    ASSERT_TRUE(model.OpenHelpBuffer(fixture.build(), QStringLiteral("m.ttx")));
    EXPECT_EQ(model.Macros.Count(), 3);
    // The CreateButton call was stored with three values: the fourth is padded as left out.
    TMacroCalls* first = model.Macros.GetMacro(1);
    ASSERT_EQ(first->Count(), 2);
    EXPECT_EQ(first->Call(1).ParamValues().size(), 4u);
    EXPECT_EQ(first->Call(1).ParamValues()[3].Text, QStringLiteral("@"));
    EXPECT_EQ(first->GetDispText(), QStringLiteral("Back(); CreateButton(`btn1´, `Knopf´, `Next()´, )"));
    // A link list keeps its extra Integer out of the way; its topic number became the topic.
    TMacroCalls* link = model.Macros.GetMacro(2);
    ASSERT_TRUE(dynamic_cast<TMacroLink*>(link));
    // Compares pointers: the value must refer to the model's own topic object, not to an equal
    // copy.
    EXPECT_EQ(link->Call(0).ParamValues()[2].Topic, model.Topics.GetTopic(3));
    EXPECT_EQ(link->GetDispText(), QStringLiteral("JumpId(, , `Drittes´)"));
    EXPECT_EQ(model.Macros.GetMacro(3)->GetDispText(), QStringLiteral("KLink(`´, , , )"));
    // Unknown numbers, -1 as well as 99, give the shared NoMacroCalls() object.
    EXPECT_EQ(model.Macros.GetMacroCalls(-1), NoMacroCalls());
    EXPECT_EQ(model.Macros.GetMacro(99), NoMacroCalls());
}

TEST_F(MacroStreamTest, EmptyStream)
{
    ASSERT_TRUE(openWithMacros(written([](TWriter& w) {
        // No lists at all, followed directly by the start list number -1, which resolves to
        // NoMacroCalls().
        w.WriteInteger(0);
        w.WriteInteger(-1);
    })));
    EXPECT_EQ(model.Macros.Count(), 0);
    EXPECT_EQ(model.Macros.FileStartMacros, NoMacroCalls());
}

TEST_F(MacroStreamTest, TopicNumberZeroResolvesToNoTopic)
{
    ASSERT_TRUE(openWithMacros(macroStream(1, [](TWriter& w) {
        w.WriteString(QStringLiteral("JI"));
        w.WriteInteger(3);
        w.WriteString(QStringLiteral("@"));
        w.WriteString(QStringLiteral("@"));
        // The third value is written as a Boolean and a topic number, where the first two are
        // plain strings.
        w.WriteBoolean(true);
        w.WriteInteger(0);
    })));
    const TMacroParamValue& value = model.Macros.GetMacro(1)->Call(0).ParamValues()[2];
    EXPECT_EQ(value.Topic, NoTopic());
    EXPECT_TRUE(value.Text.isEmpty());
}

TEST_F(MacroStreamTest, UnreadableCallsRefuseTheFile)
{
    // A name no macro has, more values than the macro takes, nesting beyond reason.
    EXPECT_FALSE(openWithMacros(macroStream(1, [](TWriter& w) {
        w.WriteString(QStringLiteral("Unbekannt"));
        w.WriteInteger(0);
    })));
    EXPECT_FALSE(openWithMacros(macroStream(1, [](TWriter& w) {
        w.WriteString(QStringLiteral("Back"));
        w.WriteInteger(1);
        w.WriteString(QStringLiteral("zu viel"));
    })));
    EXPECT_FALSE(openWithMacros(macroStream(1, [](TWriter& w) {
        // Each round opens one more Not whose single value is again a list with one call. The Back
        // written after the loop ends the chain with a complete call.
        for (int depth = 0; depth < 100; ++depth) {
            w.WriteString(QStringLiteral("Not"));
            w.WriteInteger(1);
            w.WriteBoolean(true);
            w.WriteInteger(0);
            w.WriteInteger(1);
        }
        w.WriteString(QStringLiteral("Back"));
        w.WriteInteger(0);
    })));
}

TEST_F(MacroStreamTest, RunningLists)
{
    ASSERT_TRUE(model.OpenHelpBuffer(THelpFixture().build(), QStringLiteral("m.ttx")));
    QStringList ran;
    // Back reports failure, which lets the test see whether the list goes on to its second call.
    MacroInfos()
        .FindMacro(QStringLiteral("Back"))
        ->SetMacroFunc([&ran](QObject*, const TMacroInfo& m, TMacroParamValues&) {
            ran.append(m.FullName());
            return false;
        });
    MacroInfos()
        .FindMacro(QStringLiteral("CreateButton"))
        ->SetMacroFunc([&ran](QObject*, const TMacroInfo& m, TMacroParamValues&) {
            ran.append(m.FullName());
            MacroState().ButtonsChanged = true;
            return true;
        });
    int rebuilt = 0;
    MacroState().RebuildUserButtons = [&rebuilt](QObject*) { ++rebuilt; };
    // The first call fails, the second still runs; the list fails; the buttons are rebuilt once.
    EXPECT_FALSE(model.Macros.GetMacro(1)->ExecMacros(nullptr));
    EXPECT_EQ(ran, QStringList({QStringLiteral("Back"), QStringLiteral("CreateButton")}));
    EXPECT_EQ(rebuilt, 1);
    // ExecMacro reports whether a list was found, not how it ran.
    EXPECT_TRUE(model.Macros.ExecMacro(nullptr, QStringLiteral("1")));
    EXPECT_FALSE(model.Macros.ExecMacro(nullptr, QStringLiteral("12x")));
    // The function refers to the local ran, and TearDown does not reset this macro.
    MacroInfos().FindMacro(QStringLiteral("CreateButton"))->SetMacroFunc(nullptr);

    // Macros that do nothing may not run while a topic is left; the context is none again afterwards.
    const TMacroInfo* kLink = MacroInfos().FindMacro(QStringLiteral("KLink"));
    TMacroParamValues none;
    // The same call succeeds before and after the topic is left, which ties the refusal in between
    // to the macro context alone.
    EXPECT_TRUE(kLink->ExecMacro(nullptr, none));
    TTopic* third = model.Topics.GetTopic(3);
    EXPECT_FALSE(third->ExecLeaveMacros(nullptr));
    EXPECT_EQ(MacroState().MacroContext, mcNone);
    EXPECT_TRUE(kLink->ExecMacro(nullptr, none));
}

TEST(MacroCalls, ButtonChangesSurviveNestedRunsAndAreRebuiltOnce)
{
    TMacroInfo* createButton = MacroInfos().FindMacro(QStringLiteral("CreateButton"));
    TMacroInfo* ifThen = MacroInfos().FindMacro(QStringLiteral("IfThen"));
    TMacroInfo* notMacro = MacroInfos().FindMacro(QStringLiteral("Not"));
    TMacroInfo* back = MacroInfos().FindMacro(QStringLiteral("Back"));
    // Setting the flag only requests a rebuild; the callback is called later by the list run.
    createButton->SetMacroFunc([](QObject*, const TMacroInfo&, TMacroParamValues&) {
        MacroState().ButtonsChanged = true;
        return true;
    });
    back->SetMacroFunc([](QObject*, const TMacroInfo&, TMacroParamValues&) { return false; });
    // The window runs the nested lists of IfThen and Not as lists of their own.
    ifThen->SetMacroFunc([](QObject* sender, const TMacroInfo&, TMacroParamValues& params) {
        return params[0].Calls->ExecMacros(sender) ? params[1].Calls->ExecMacros(sender) : true;
    });
    notMacro->SetMacroFunc([](QObject* sender, const TMacroInfo&, TMacroParamValues& params) {
        return !params[0].Calls->ExecMacros(sender);
    });
    int rebuilt = 0;
    MacroState().RebuildUserButtons = [&rebuilt](QObject*) { ++rebuilt; };

    auto list = [](std::vector<std::unique_ptr<TMacroCall>> calls) {
        auto result = std::make_unique<TMacroCalls>();
        for (auto& call : calls)
            result->Append(std::move(call));
        return result;
    };
    // Nested lists fill the leading values and "@" fills the rest up to ParamCount, so the
    // functions above can index params safely by position.
    auto call = [](TMacroInfo* info, std::vector<std::unique_ptr<TMacroCalls>> lists = {}) {
        auto result = std::make_unique<TMacroCall>(info);
        for (auto& nested : lists) {
            TMacroParamValue value;
            value.Calls = std::move(nested);
            result->ParamValues().push_back(std::move(value));
        }
        while (int(result->ParamValues().size()) < info->ParamCount())
            result->ParamValues().emplace_back(QStringLiteral("@"));
        return result;
    };
    // Builds Not(Back()) anew on each use, because ownership moves into the tree. Back returns
    // false, Not turns that into true, and so the IfThen branch runs.
    auto notBack = [&] {
        std::vector<std::unique_ptr<TMacroCall>> c;
        c.push_back(call(back));
        std::vector<std::unique_ptr<TMacroCalls>> l;
        l.push_back(list(std::move(c)));
        std::vector<std::unique_ptr<TMacroCall>> n;
        n.push_back(call(notMacro, std::move(l)));
        return list(std::move(n));
    };
    auto ifNotBackThen = [&](std::unique_ptr<TMacroCalls> then) {
        std::vector<std::unique_ptr<TMacroCalls>> l;
        l.push_back(notBack());
        l.push_back(std::move(then));
        return call(ifThen, std::move(l));
    };

    // A button made before a condition is evaluated.
    std::vector<std::unique_ptr<TMacroCall>> first;
    first.push_back(call(createButton));
    first.push_back(ifNotBackThen(list({})));
    list(std::move(first))->ExecMacros(nullptr);
    // The flag is set before Not and Back run lists of their own. If a nested run reset it on
    // entry, the count would be 0; if each run rebuilt without clearing it, the count would exceed
    // 1.
    EXPECT_EQ(rebuilt, 1);

    // A button made inside the condition's branch.
    rebuilt = 0;
    std::vector<std::unique_ptr<TMacroCall>> made;
    made.push_back(call(createButton));
    std::vector<std::unique_ptr<TMacroCall>> second;
    second.push_back(ifNotBackThen(list(std::move(made))));
    list(std::move(second))->ExecMacros(nullptr);
    // Here the flag is set one level down, in the branch, and must still lead to exactly one
    // rebuild.
    EXPECT_EQ(rebuilt, 1);

    // Nothing changed: nothing rebuilt.
    rebuilt = 0;
    std::vector<std::unique_ptr<TMacroCall>> third;
    third.push_back(ifNotBackThen(list({})));
    list(std::move(third))->ExecMacros(nullptr);
    // The flag is not reset by hand between the runs, so this also shows that the previous rebuild
    // cleared it.
    EXPECT_EQ(rebuilt, 0);

    // This test has no fixture to clean up after it, and the rebuild callback refers to a local
    // variable.
    for (TMacroInfo* info : {createButton, ifThen, notMacro, back})
        info->SetMacroFunc(nullptr);
    MacroState().RebuildUserButtons = nullptr;
}

TEST_F(MacroStreamTest, NotImplementedMacrosReport)
{
    QStringList reported;
    MacroState().ShowMacroError = [&reported](const QString& name, const QString& msg, const QString& params) {
        reported << name << msg << params;
    };
    const TMacroInfo* generate = MacroInfos().FindMacro(QStringLiteral("Generate"));
    TMacroParamValues values;
    for (const char* v : {"1", "2", "3"})
        values.emplace_back(QString::fromLatin1(v));
    EXPECT_FALSE(generate->ExecMacro(nullptr, values));
    // The report consists of the name, the message and the whole call as display text.
    EXPECT_EQ(reported, QStringList({QStringLiteral("Generate"), QStringLiteral("Nicht implementiert!"),
                                     QStringLiteral("Generate(1, 2, 3)")}));
    reported.clear();
    // Switching warnings off silences the report only; the call still fails.
    MacroState().ShowMacroWarnings = false;
    EXPECT_FALSE(generate->ExecMacro(nullptr, values));
    EXPECT_TRUE(reported.isEmpty());
}
