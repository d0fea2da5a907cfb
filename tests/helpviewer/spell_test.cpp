// Tests of the speller over the real Hunspell dictionaries, the ignore list and the spelling languages.
#include "helpviewer/css/cssmodel.h"
#include "helpviewer/spell/languages.h"

#include "foundation/filer.h"
#include "foundation/inifile.h"
#include "foundation/services.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

using namespace helpviewer;

namespace {

// The tests run the speller against the Hunspell dictionaries installed on the machine, through
// one common fixture. Before each test it builds a fresh pool from the program's language list,
// with an empty temporary folder for the user dictionaries, and looks up the German and the
// English entry. The ignore list and the project language live outside the pool, so the fixture
// sets both back and no test sees what another one left. Requests for missing dictionary files go
// to a recording object, which lets a test count them and compare their arguments.
const QString HunspellFolder = QStringLiteral("/usr/share/hunspell/");

// The folder of the program, where its LanguageDic.ini lies.
QString programFolder()
{
    // TTXVIEWER_PATH has to expand to a string literal, as QStringLiteral takes nothing else;
    // absolutePath cuts off the last path component.
    return QFileInfo(QStringLiteral(TTXVIEWER_PATH)).absolutePath();
}

// Takes the place of a dialog the pool would run: it keeps the arguments of each call in order and
// answers 1 at once, so no test waits for input.
class TRecordingDialog : public TParamDialog {
public:
    int ExecuteParams(const QStringList& args) override
    {
        Calls.append(args);
        return 1;
    }
    QList<QStringList> Calls;
};

bool dictionariesInstalled()
{
    return QFile::exists(HunspellFolder + QStringLiteral("de_DE.dic"))
           && QFile::exists(HunspellFolder + QStringLiteral("en_US.dic"));
}

class Spelling : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure here makes gtest skip the test body but still run TearDown, which is why
        // TearDown touches neither the pool nor the two language pointers.
        ASSERT_TRUE(dictionariesInstalled()) << "hunspell-de-de and hunspell-en-us are needed (tools/install-deps.sh)";
        pool = std::make_unique<TLanguagePool>();
        pool->ReadInfos(programFolder(), users.path(), &dialog);
        german = pool->FindInfo(QStringLiteral("de-DE"));
        english = pool->FindInfo(QStringLiteral("en-US"));
        ASSERT_NE(german, nullptr);
        ASSERT_NE(english, nullptr);
        SpellIgnors().Clear();
    }
    void TearDown() override
    {
        SpellIgnors().Clear();
        // ElementLanguages sets the project language to an entry of its own pool, and GetInfo
        // hands back that very pointer. The pool goes away with the fixture, so the pointer must
        // not stay behind for the next test.
        SetProjectLanguage(nullptr);
    }

    // The order of the members matters: they are destroyed from the last to the first, so the pool
    // goes before the dialog whose address it was given and before the folder of its user
    // dictionaries.
    QTemporaryDir users;
    TRecordingDialog dialog;
    std::unique_ptr<TLanguagePool> pool;
    // Both come from the pool, so a test that replaces the pool has to look its entries up again.
    TLanguageInfo* german = nullptr;
    TLanguageInfo* english = nullptr;
};

} // namespace

TEST_F(Spelling, ShippedListNamesBothDictionaries)
{
    EXPECT_TRUE(pool->HasDicts());
    // 1031 (0x407) and 1033 (0x409) are the Windows locale identifiers of German (Germany) and
    // English (United States). The lookup by number must give the same object as the lookup by
    // "en-US".
    EXPECT_EQ(german->LocaleID(), 1031);
    EXPECT_EQ(german->Name(), QStringLiteral("Deutsch (Deutschland)"));
    EXPECT_EQ(german->DicFile(), HunspellFolder + QStringLiteral("de_DE.dic"));
    EXPECT_EQ(english->LocaleID(), 1033);
    EXPECT_EQ(english->Name(), QStringLiteral("Englisch (USA)"));
    EXPECT_TRUE(english->IgnoreRomanNumerals());
    EXPECT_EQ(pool->FindInfo(1033), english);
}

TEST_F(Spelling, ChecksWordsWithTheRealDictionaries)
{
    struct Case {
        const char* word;
        bool german;
        TSpellReturnCode result;
    };
    // Neighbouring rows differ in one point each, so a failure names its rule. "Hauss" is unknown
    // but "Hauss3" passes because of the digit; "XIV" would also pass as capitals only, so the
    // lower-case "mdcxl" is the row that proves the Roman numeral rule. "Haus" stands in both
    // languages with opposite results, which shows that the flag really picks the dictionary.
    const Case cases[] = {
        {"Haus", true, srNoErrors},
        {"Häuser", true, srNoErrors},
        {"Straße", true, srNoErrors},
        {"Hauss", true, srUnknownInputWord},
        {"Haus,", true, srNoErrors}, // punctuation around a word is not part of it
        {"(Häuser).", true, srNoErrors},
        {"Hauss.", true, srUnknownInputWord},
        // Abbreviations the dictionary holds with their point; without it they are no words.
        {"usw.", true, srNoErrors},
        {"bzw.", true, srNoErrors},
        {"ca.", true, srNoErrors},
        {"(Nr.)", true, srNoErrors},
        {"usw", true, srUnknownInputWord},
        {"Nr", true, srUnknownInputWord},
        {"Haus.", true, srNoErrors},
        {"x.", true, srNoErrors}, // one letter is never checked
        {"q", true, srNoErrors},
        {"...", true, srNoErrors},
        {"HAUSSS", true, srNoErrors}, // capitals only
        {"Hauss3", true, srNoErrors}, // with a digit
        {"XIV", true, srNoErrors},    // a Roman numeral
        {"mdcxl", true, srNoErrors},
        {"house", false, srNoErrors},
        {"hause", false, srUnknownInputWord},
        {"Haus", false, srUnknownInputWord},
    };
    for (const Case& c : cases)
        EXPECT_EQ((c.german ? german : english)->CheckWord(QString::fromUtf8(c.word)), c.result) << c.word;
    // A language without dictionary files accepts every word it is asked about, so srNoErrors
    // alone proves little; this makes sure a dictionary stood behind the answers.
    EXPECT_TRUE(german->HasSpeller());

    QStringList suggestions;
    // Only the expected word is looked for, since the rest of the list depends on the installed
    // dictionary.
    german->GetVariants(QStringLiteral("Hauss"), suggestions);
    EXPECT_TRUE(suggestions.contains(QStringLiteral("Haus"))) << suggestions.join(u',').toStdString();
    english->GetVariants(QStringLiteral("hause"), suggestions);
    EXPECT_TRUE(suggestions.contains(QStringLiteral("house"))) << suggestions.join(u',').toStdString();

    // Without the ignore options the same words are looked up.
    german->SetIgnoreAllCaps(false);
    german->SetIgnoreMixedDigits(false);
    german->SetIgnoreRomanNumerals(false);
    // All three words passed in the table above, so the changed options must take effect on a
    // speller already in use, and no earlier verdict may be kept.
    EXPECT_EQ(german->CheckWord(QStringLiteral("HAUSSS")), srUnknownInputWord);
    EXPECT_EQ(german->CheckWord(QStringLiteral("Hauss3")), srUnknownInputWord);
    EXPECT_EQ(german->CheckWord(QStringLiteral("mdcxl")), srUnknownInputWord);
}

TEST_F(Spelling, IgnoreListKeepsCaseAndAcceptsATrailingPoint)
{
    SpellIgnors().Add(QStringLiteral("Hauss"));
    // The entry has no point, yet the word with one matches it; the lower-case form does not, as
    // the comparison respects case.
    EXPECT_TRUE(SpellIgnors().Found(QStringLiteral("Hauss.")));
    EXPECT_FALSE(SpellIgnors().Found(QStringLiteral("hauss")));
    EXPECT_EQ(german->CheckWord(QStringLiteral("Hauss")), srNoErrors);
    EXPECT_EQ(german->CheckWord(QStringLiteral("Hauss.")), srNoErrors);
    EXPECT_EQ(german->CheckWord(QStringLiteral("hauss")), srUnknownInputWord);

    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    {
        // The writer has its own scope so that it is gone, with everything it buffered handed on,
        // before the buffer is closed and reopened for reading.
        TWriter writer(&buffer, 1024);
        SpellIgnors().Add(QStringLiteral("Abc"));
        SpellIgnors().Write(writer);
    }
    // Without this the words still in memory would satisfy the comparison below even if nothing
    // had been read.
    SpellIgnors().Clear();
    buffer.close();
    buffer.open(QIODevice::ReadOnly);
    TReader reader(&buffer, 1024);
    SpellIgnors().Read(reader);
    // "Hauss" was added before "Abc" but comes second: the list is kept in sorted order, not in
    // the order of adding.
    EXPECT_EQ(SpellIgnors().Words(), QStringList({QStringLiteral("Abc"), QStringLiteral("Hauss")}));
}

TEST_F(Spelling, ElementLanguages)
{
    THtmlElement none;
    // "xx-XX" marks text that is not to be checked. It leads to a language object of its own
    // rather than to a null pointer, and that object accepts even "Hauss", which German rejects.
    none.SetAttribute(QStringLiteral("language"), QStringLiteral("xx-XX"));
    EXPECT_EQ(pool->GetInfo(none), NoLanguage());
    EXPECT_EQ(pool->GetInfo(none)->CheckWord(QStringLiteral("Hauss")), srNoErrors);
    EXPECT_EQ(pool->GetLanguage(none), NoLanguage());

    THtmlElement plain;
    // From here the two lookups part: GetInfo gives the language that does the checking, here the
    // project language, while GetLanguage tells what the element itself states, here the standard
    // entry.
    SetProjectLanguage(english);
    EXPECT_EQ(pool->GetInfo(plain), english);
    EXPECT_EQ(pool->GetLanguage(plain), StandardLanguage());
    THtmlElement unknownClass;
    unknownClass.ClassName = QStringLiteral("FormTempl99");
    EXPECT_EQ(pool->GetInfo(unknownClass), english);

    THtmlElement german1;
    german1.SetAttribute(QStringLiteral("language"), QStringLiteral("de-DE"));
    EXPECT_EQ(pool->GetInfo(german1), german);
    THtmlElement unknown;
    // A language the pool cannot serve falls back to the project language for checking, but
    // GetLanguage reports it as no language and not as the standard one.
    unknown.SetAttribute(QStringLiteral("language"), QStringLiteral("fr-FR"));
    EXPECT_EQ(pool->GetInfo(unknown), english);
    EXPECT_EQ(pool->GetLanguage(unknown), NoLanguage());
}

TEST_F(Spelling, ListsAndLocales)
{
    TStringObjects<TLanguageInfo> strings;
    pool->FillStrings(strings, true);
    // Five is the least possible: the empty row, the standard row and the closing "Keine" row,
    // plus German and English. It is an ASSERT because the lines below index into the list.
    ASSERT_GE(strings.size(), 5);
    EXPECT_EQ(strings[0].first, QString());
    EXPECT_EQ(strings[0].second, AnyLanguage());
    EXPECT_EQ(strings[1].first, QStringLiteral("(Standard / Projekt-Sprache)"));
    EXPECT_EQ(strings.last().first, QStringLiteral("Keine (ohne Rechtschreibprüfung)"));
    QStringList ids;
    // Skips the two fixed rows at the front and the one at the end; with five rows i takes the
    // values 2 and 3.
    for (qsizetype i = 2; i + 1 < strings.size(); ++i)
        ids << strings[i].second->HtmlID();
    QStringList sorted = ids;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(ids, sorted);
    EXPECT_TRUE(ids.contains(QStringLiteral("de-DE")) && ids.contains(QStringLiteral("en-US")));
    // The same list is passed again, still filled. The sizes match only if the call replaces the
    // old content and leaves out the three fixed rows.
    pool->FillStrings(strings, false);
    EXPECT_EQ(strings.size(), ids.size());

    QList<QPair<QString, QString>> others;
    pool->FillOthers(others);
    for (const auto& other : others) {
        EXPECT_NE(other.second, QStringLiteral("de-DE"));
        EXPECT_NE(other.second, QStringLiteral("en-US"));
    }
    // Whether this dictionary is installed differs between machines, so its absence is no failure.
    if (QFile::exists(HunspellFolder + QStringLiteral("de_LU.dic"))) {
        EXPECT_TRUE(others.contains(qMakePair(QStringLiteral("Deutsch (Luxemburg)"), QStringLiteral("de-LU"))));
    }

    const TLanguageInfo de(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(de.HtmlID(), QStringLiteral("de-DE"));
    EXPECT_EQ(de.Name(), QStringLiteral("Deutsch (Deutschland)"));
    EXPECT_EQ(de.LocaleID(), 1031);
    const TLanguageInfo en(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(en.Name(), QStringLiteral("Englisch (USA)"));
    EXPECT_EQ(en.LocaleID(), 1033);
    // The C locale names no real language or country, and German serves as the fallback.
    EXPECT_EQ(TLanguageInfo(QLocale::c()).HtmlID(), QStringLiteral("de-DE"));
    EXPECT_NE(DefaultLanguage(), nullptr);
}

TEST_F(Spelling, MissingFilesAreReportedOnceThenEveryWordIsCorrect)
{
    // The two files are given names in the empty temporary folder, so they surely do not exist.
    TLanguageInfo* french = pool->FindOrCreate(QStringLiteral("fr-FR"));
    french->SetName(QStringLiteral("Französisch (Frankreich)"));
    french->SetDicFile(users.filePath(QStringLiteral("fr_FR.dic")));
    french->SetAffFile(users.filePath(QStringLiteral("fr_FR.aff")));
    EXPECT_EQ(french->CheckWord(QStringLiteral("maisonn")), srNoErrors);
    EXPECT_EQ(french->CheckWord(QStringLiteral("xyzzyq")), srNoErrors);
    // Two words were checked but only the first led to a request. The ASSERT guards the access to
    // Calls[0] below.
    ASSERT_EQ(dialog.Calls.size(), 1);
    EXPECT_EQ(dialog.Calls[0],
              QStringList({QStringLiteral("Französisch (Frankreich)"), users.filePath(QStringLiteral("fr_FR.dic")),
                           users.filePath(QStringLiteral("fr_FR.aff"))}));
    // Without any dictionary file nothing is asked at all.
    TLanguageInfo* bare = pool->FindOrCreate(QStringLiteral("it-IT"));
    EXPECT_EQ(bare->CheckWord(QStringLiteral("casaa")), srNoErrors);
    EXPECT_EQ(dialog.Calls.size(), 1);
}

TEST_F(Spelling, UserWordsSurviveARestart)
{
    EXPECT_EQ(german->CheckWord(QStringLiteral("Flunkerwortx")), srUnknownInputWord);
    german->AddUserWord(QStringLiteral("Flunkerwortx"));
    // The next pass already knows it, and the dictionary is on disk at once.
    EXPECT_EQ(german->CheckWord(QStringLiteral("Flunkerwortx")), srNoErrors);
    const QString file = users.filePath(QStringLiteral("UserDict-de-DE.udic"));
    // Checked while the first pool is still alive, so the file cannot owe its existence to the
    // pool's destruction.
    ASSERT_TRUE(QFile::exists(file));

    // The new pool plays the restarted program: it shares nothing with the old one but the
    // folders. The fixture's german and english must not be used after this line.
    pool = std::make_unique<TLanguagePool>();
    pool->ReadInfos(programFolder(), users.path(), &dialog);
    TLanguageInfo* again = pool->FindInfo(QStringLiteral("de-DE"));
    EXPECT_EQ(again->UserDict(), QStringList({QStringLiteral("Flunkerwortx")}));
    EXPECT_EQ(again->CheckWord(QStringLiteral("Flunkerwortx")), srNoErrors);
    // A word differing in its last letter stays unknown, so the user word counts only in its exact
    // form; the next line shows that it holds for its own language alone.
    EXPECT_EQ(again->CheckWord(QStringLiteral("Flunkerworty")), srUnknownInputWord);
    EXPECT_EQ(pool->FindInfo(QStringLiteral("en-US"))->CheckWord(QStringLiteral("Flunkerwortx")), srUnknownInputWord);
}

TEST_F(Spelling, WritesTheLanguageList)
{
    // The list is written to a folder of its own, so the LanguageDic.ini in the program's folder
    // stays as it is.
    QTemporaryDir iniFolder;
    english->SetIgnoreAllCaps(false);
    pool->WriteInfos(iniFolder.path());
    TLanguagePool read;
    read.ReadInfos(iniFolder.path(), QString(), nullptr);
    TLanguageInfo* back = read.FindInfo(QStringLiteral("en-US"));
    ASSERT_NE(back, nullptr);
    // One option was changed and the other left on, so reading back either fixed defaults or one
    // value for both would be noticed.
    EXPECT_FALSE(back->IgnoreAllCaps());
    EXPECT_TRUE(back->IgnoreMixedDigits());
    EXPECT_EQ(back->AffFile(), HunspellFolder + QStringLiteral("en_US.aff"));
    EXPECT_EQ(back->CheckWord(QStringLiteral("hause")), srUnknownInputWord);
}
