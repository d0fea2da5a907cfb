// Tests of the help file container: start-up errors, entry names, entry limits and the options stream.
#include "helpviewer/helpfile.h"
#include "tests/helpviewer/helpfilebuilder.h"
#include "helpviewer/helpmodel.h"

#include "tests/common/test_support.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

using namespace helpviewer;
using namespace hvtest;

namespace {

// Packs name and content pairs into one container in list order and returns its bytes; the single
// deflate flag applies to each entry. Tests hand the result to OpenBuffer, or write it to disk
// first where Open itself is the subject.
QByteArray archiveWith(const QList<QPair<QString, QByteArray>>& entries, bool deflate = false)
{
    TZipBuilder zip;
    for (const auto& [name, bytes] : entries)
        zip.add(name, bytes, deflate);
    return zip.build();
}

} // namespace

TEST(HelpFile, StartUpErrors)
{
    THelpFile file;
    // The name must stay unused in the output directory: a file left there would lead to another
    // error than hfeNoFileFound.
    EXPECT_FALSE(file.Open(fwktest::outputPath(QStringLiteral("gibt-es-nicht.ttx"))));
    EXPECT_EQ(file.LastError(), hfeNoFileFound);

    struct Case {
        const char* what;
        QByteArray archive;
        THelpFileError error;
    };
    TOptionsFixture badMagic;
    badMagic.Magic = QStringLiteral("@@ttd@@");
    TOptionsFixture tooNew;
    tooNew.Version = 2;
    const QByteArray fullOptions = optionsStream();
    // Each archive fails at a later stage than a missing file. The first starts with the four
    // bytes of a ZIP local header, so a look at the signature alone would accept it. Cutting three
    // bytes leaves magic and version readable, so the early end of the stream has to be noticed.
    // The last holds a lone Integer where the magic string belongs.
    const Case cases[] = {
        {"no zip", QByteArray("PK\x03\x04 this is no archive at all"), hfeNoHelpFile},
        {"empty file", QByteArray(), hfeNoHelpFile},
        {"no options", archiveWith({{QStringLiteral("Topics.data"), QByteArray("x")}}), hfeNoHelpFile},
        {"wrong magic", archiveWith({{QStringLiteral("Options.data"), optionsStream(badMagic)}}), hfeNoHelpFile},
        {"version 2", archiveWith({{QStringLiteral("Options.data"), optionsStream(tooNew)}}), hfeWrongVers},
        {"short options", archiveWith({{QStringLiteral("Options.data"), fullOptions.left(fullOptions.size() - 3)}}),
         hfeNoHelpFile},
        {"options of another kind",
         archiveWith({{QStringLiteral("Options.data"), written([](TWriter& w) { w.WriteInteger(7); })}}),
         hfeNoHelpFile},
    };
    QTemporaryDir dir;
    // Every round overwrites the same file, since WriteOnly truncates it, and uses a fresh
    // THelpFile so that no error carries over from the case before.
    for (const Case& c : cases) {
        const QString path = dir.filePath(QStringLiteral("hilfe.ttx"));
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(c.archive);
        // Closing flushes QFile's buffer; otherwise Open could see a file that is still
        // incomplete.
        out.close();
        THelpFile help;
        EXPECT_FALSE(help.Open(path)) << c.what;
        EXPECT_EQ(help.LastError(), c.error) << c.what;
    }
}

// The version stands before the title in the stream. A reader meeting version 2 must still report
// that number, yet stop before "Neu" reaches HelpTitle.
TEST(HelpFile, WrongVersionKeepsOptionValuesOut)
{
    TOptionsFixture fixture;
    fixture.Version = 2;
    fixture.Title = QStringLiteral("Neu");
    THelpFile file;
    EXPECT_FALSE(file.OpenBuffer(archiveWith({{QStringLiteral("Options.data"), optionsStream(fixture)}}),
                                 QStringLiteral("a.ttx")));
    EXPECT_EQ(file.LastError(), hfeWrongVers);
    EXPECT_EQ(file.FileVersion(), 2);
    EXPECT_TRUE(file.HelpTitle.isEmpty());
}

TEST(HelpFile, OptionsStreamValues)
{
    for (int version : {0, 1}) {
        TOptionsFixture fixture;
        fixture.Version = version;
        fixture.BrowseSequences = true;
        // The length is written for both versions. Version 0 announces 0 bytes, version 1
        // announces 5 and is followed by five filler bytes.
        fixture.TrailingLength = version == 0 ? 0 : 5;
        THelpFile file;
        ASSERT_TRUE(file.OpenBuffer(archiveWith({{QStringLiteral("Options.data"), optionsStream(fixture)}}),
                                    QStringLiteral("/pfad/zu/Hilfe.ttx")));
        EXPECT_EQ(file.LastError(), hfeNoError);
        EXPECT_EQ(file.FileVersion(), version);
        // The path passed to OpenBuffer only supplies a name, because the content comes from the
        // buffer; of the path only its last part is kept.
        EXPECT_EQ(file.HelpFileName, QStringLiteral("Hilfe.ttx"));
        EXPECT_EQ(file.HelpTitle, QStringLiteral("Testhilfe"));
        // InfoTexts starts at the third string after the version: the title and "Text 2" come
        // first, then "Erste Zeile" is index 0, "Firma" index 1 and "2026" index 2.
        EXPECT_EQ(file.InfoTexts[0], QStringLiteral("Erste Zeile"));
        EXPECT_EQ(file.InfoTexts[2], QStringLiteral("2026"));
        EXPECT_TRUE(file.ShowBrowseSequences);
    }
}

TEST(HelpFile, EntryNamesIgnoreCaseAndAcceptBothSeparators)
{
    const QByteArray page = QStringLiteral("<html><body>Größe</body></html>").toUtf8();
    for (bool deflate : {false, true}) {
        const QByteArray archive = archiveWith({{QStringLiteral("OPTIONS.DATA"), optionsStream()},
                                                {QStringLiteral("Topics/7.HTML"), page},
                                                {QStringLiteral("images\\Note.png"), QByteArray("PNG")},
                                                {QStringLiteral("Styles/Main.CSS"), QByteArray("p{}")},
                                                {QStringLiteral("topics\\007.html"), QByteArray("falsch")}},
                                               deflate);
        THelpFile file;
        ASSERT_TRUE(file.OpenBuffer(archive, QStringLiteral("x.ttx"))) << deflate;
        // Both Topics/7.HTML and topics\007.html are present. Topic 7 has to match the number as
        // written without leading zeros, so "falsch" must not come back.
        EXPECT_EQ(file.GetTopic(7), QStringLiteral("<html><body>Größe</body></html>"));
        EXPECT_TRUE(file.GetTopic(8).isEmpty());
        auto image = file.GetImage(QStringLiteral("note.PNG"));
        ASSERT_TRUE(image);
        // The stream has to be handed over at its start, so that a caller can read it without
        // seeking.
        EXPECT_EQ(image->pos(), 0);
        EXPECT_EQ(image->readAll(), QByteArray("PNG"));
        ASSERT_TRUE(file.GetStyle(QStringLiteral("main.css")));
        // The entry exists, but under Styles. A lookup is bound to its own folder and must not
        // find a style as a script.
        EXPECT_FALSE(file.GetScript(QStringLiteral("main.css")));
        // A missing data stream gives a null result and does not keep the file from opening.
        EXPECT_FALSE(file.GetData(QStringLiteral("Macros")));
    }
}

TEST(HelpFile, OversizedAndOverPackedEntriesAreRefused)
{
    // 2 MiB of one letter packs about a thousandfold: no text packs like that.
    const QByteArray packed(2 * 1024 * 1024, 'a');
    // Four repeats deflate only a few times over, which keeps this entry far from the ratio of the
    // first one.
    const QByteArray text = QByteArray("Ein gewöhnlicher Satz mit Wörtern, die sich kaum wiederholen. ").repeated(4);
    THelpFile file;
    ASSERT_TRUE(file.OpenBuffer(archiveWith({{QStringLiteral("Options.data"), optionsStream()},
                                             {QStringLiteral("topics\\1.html"), packed},
                                             {QStringLiteral("topics\\2.html"), text}},
                                            true),
                                QStringLiteral("x.ttx")));
    // Opening succeeded with the over-packed entry inside; the refusal comes when that entry is
    // read, and its neighbour stays readable.
    EXPECT_FALSE(file.ReadEntry(QStringLiteral("topics\\1.html")));
    // value_or turns a refusal into an empty array, so the comparison fails cleanly instead of
    // reading an empty optional.
    EXPECT_EQ(file.ReadEntry(QStringLiteral("topics\\2.html")).value_or(QByteArray()), text);

    // Stored, so the ratio is 1, but beyond any sane size for a help file's entry.
    THelpFile big;
    ASSERT_TRUE(
        big.OpenBuffer(archiveWith({{QStringLiteral("Options.data"), optionsStream()},
                                    {QStringLiteral("images\\big.bmp"), QByteArray(THelpFile::MaxEntrySize + 1, 'x')}}),
                       QStringLiteral("x.ttx")));
    EXPECT_FALSE(big.GetImage(QStringLiteral("big.bmp")));
}

TEST(HelpFile, DamagedEntryDataGivesNoStream)
{
    const QByteArray body = QByteArray("Dies ist der Inhalt der Seite. ").repeated(20);
    QByteArray archive =
        archiveWith({{QStringLiteral("Options.data"), optionsStream()}, {QStringLiteral("topics\\1.html"), body}});
    // The search works only because the entries are stored; deflated, the text would not appear in
    // the archive. A local header precedes it, hence a position above 0.
    const qsizetype at = archive.indexOf(body);
    ASSERT_GT(at, 0);
    // Offset 10 is the "e" of "der", so the byte really changes. The length stays the same and the
    // options entry is untouched, which lets the file open.
    archive[at + 10] = 'X'; // the stored CRC no longer matches
    THelpFile file;
    ASSERT_TRUE(file.OpenBuffer(archive, QStringLiteral("x.ttx")));
    EXPECT_FALSE(file.ReadEntry(QStringLiteral("topics\\1.html")));
    // GetTopic gives the same empty string for damaged data as for a topic that is absent.
    EXPECT_TRUE(file.GetTopic(1).isEmpty());
}

TEST(HelpFile, AnEntryNamedDifferentlyInItsLocalHeaderIsRefused)
{
    const QByteArray page = QByteArray("<html><body>Seite</body></html>");
    for (const bool deflate : {false, true}) {
        const QByteArray archive = archiveWith(
            {{QStringLiteral("Options.data"), optionsStream()}, {QStringLiteral("topics\\1.html"), page}}, deflate);
        // Opening the unchanged archive first shows that the later failure comes from the one
        // altered byte.
        THelpFile intact;
        ASSERT_TRUE(intact.OpenBuffer(archive, QStringLiteral("x.ttx")));
        EXPECT_EQ(intact.GetTopic(1), QString::fromUtf8(page));

        // The first copy of the name is the entry's local header; the central directory keeps its own.
        QByteArray forged = archive;
        const qsizetype at = forged.indexOf("topics\\1.html");
        // Two different positions prove that both copies were found; if neither were, both would
        // be -1 and the check would fail.
        ASSERT_LT(at, forged.lastIndexOf("topics\\1.html"));
        // Offset 7 follows "topics\", so 1.html becomes 7.html in the first copy only. The length
        // is unchanged, so no offset in the archive moves. Unlike damaged data, this makes the
        // whole file fail to open.
        forged[at + 7] = '7';
        THelpFile file;
        EXPECT_FALSE(file.OpenBuffer(forged, QStringLiteral("x.ttx"))) << deflate;
        EXPECT_EQ(file.LastError(), hfeNoHelpFile);
    }
}

TEST(HelpFile, StartUpMessages)
{
    EXPECT_EQ(HelpFileErrorLines(hfeNoHelpFile, QStringLiteral("a.ttx")),
              QStringList({QStringLiteral("Die angegebene Datei"), QStringLiteral("\"a.ttx\""),
                           QStringLiteral("ist keine Hilfe-Datei!")}));
    // value() yields an empty string for an index past the end, so a list that is too short fails
    // the comparison rather than aborting.
    EXPECT_EQ(HelpFileErrorLines(hfeNoFileFound, QStringLiteral("b")).value(2),
              QStringLiteral("konnte nicht gefunden werden!"));
    EXPECT_EQ(HelpFileErrorLines(hfeWrongVers, QStringLiteral("b")).value(4),
              QStringLiteral("des Orvel's Hilfe-Viewers benötigt."));
    EXPECT_TRUE(HelpFileErrorLines(hfeNoError, QStringLiteral("b")).isEmpty());
}
