// Tests of the annotation file and the viewer's options file: bytes, round trips, damaged files, defaults.
#include "tests/helpviewer/helpfilebuilder.h"
#include "helpviewer/helpmodel.h"

#include "tests/common/full_disk.h"
#include "tests/common/test_support.h"

#include "foundation/errors.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace helpviewer;
using namespace hvtest;

namespace {

// Serialises through WriteTo into memory, so a test can compare exact bytes without a file name or
// folder. What WriteAnnotations does around saving, such as merging and setting files aside, does
// not happen on this path.
QByteArray annotationBytes(const TAnnotations& annotations)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    annotations.WriteTo(buffer);
    return buffer.data();
}

// A path that cannot be opened gives an empty array and no error, so a comparison proves that the
// file exists only when the expected bytes are not empty.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

// Creates the parent folders first because QFile does not, and replaces earlier content since
// WriteOnly truncates. The local QFile closes on return, so whoever reads next sees all the bytes.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
}

} // namespace

// Pins the stored format byte for byte: magic string, version 1, record count, then topic number
// and text per record. If this test has to change, files already on users' disks are affected too.
TEST(Annotations, GoldenBytesAndRoundTrip)
{
    TAnnotations annotations;
    // Topic 12 is added before topic 3, yet the expected bytes hold 3 first, because records are
    // kept in topic order. The texts also cover both stored forms: plain "a" follows the byte 06,
    // while the five characters with umlaut and sharp s follow 14 as seven bytes of UTF-8.
    annotations.AddAnnotation(12)->atText = QStringLiteral("Größe");
    annotations.AddAnnotation(3)->atText = QStringLiteral("a");
    const QByteArray golden = fwktest::hex("06 0B 40 40 54 74 78 41 6E 6E 6F 40 40  02 01  02 02"
                                           "  02 03 06 01 61"
                                           "  02 0C 14 07 00 00 00 47 72 C3 B6 C3 9F 65");
    const QByteArray bytes = annotationBytes(annotations);
    EXPECT_EQ(bytes.toHex(' '), golden.toHex(' '));

    QBuffer in;
    // QBuffer ignores setData while it is open, so the data has to go in before open.
    in.setData(bytes);
    in.open(QIODevice::ReadOnly);
    TAnnotations again;
    again.ReadFrom(in);
    ASSERT_EQ(again.Count(), 2);
    EXPECT_EQ(again.FindAnnotation(12)->atText, QStringLiteral("Größe"));
    // Writing again what was read must give the same bytes, which also covers the text of topic 3
    // that is not checked on its own.
    EXPECT_EQ(annotationBytes(again), bytes);
}

// Adding inserts by topic number: 3 and 12 are there, then 7 lands at index 1. Adding 7 again
// makes a second record instead of handing back the first, so the count becomes 4, and looking up
// an absent topic gives null.
TEST(Annotations, OrderDuplicatesAndDeleting)
{
    TAnnotations annotations;
    annotations.AddAnnotation(3);
    annotations.AddAnnotation(12);
    annotations.AddAnnotation(7)->atText = QStringLiteral("sieben");
    EXPECT_EQ(annotations.Item(0)->atTopic, 3);
    EXPECT_EQ(annotations.Item(1)->atTopic, 7);
    EXPECT_EQ(annotations.Item(2)->atTopic, 12);
    annotations.AddAnnotation(7);
    EXPECT_EQ(annotations.Count(), 4);
    EXPECT_EQ(annotations.FindAnnotation(7)->atTopic, 7);
    EXPECT_EQ(annotations.FindAnnotation(8), nullptr);

    // Two records for one topic: both read, both written again.
    QBuffer buffer;
    buffer.setData(annotationBytes(annotations));
    buffer.open(QIODevice::ReadOnly);
    TAnnotations again;
    again.ReadFrom(buffer);
    EXPECT_EQ(again.Count(), 4);

    // Topic 7 is listed twice because each deletion removes a single record; the second lookup
    // then finds the remaining duplicate.
    for (int topic : {3, 7, 7, 12}) {
        PAnnotateText record = annotations.FindAnnotation(topic);
        annotations.DeleteAnnotation(record);
        // DeleteAnnotation takes the pointer by reference and clears it, so the caller is not left
        // holding a deleted record.
        EXPECT_EQ(record, nullptr);
    }
    EXPECT_EQ(annotations.Count(), 0);
    // An empty list is still a complete file: the version is followed by the count 0 and nothing
    // more.
    EXPECT_TRUE(annotationBytes(annotations).endsWith(fwktest::hex("02 01 02 00")));
}

TEST(Annotations, FileHandling)
{
    QTemporaryDir dir;
    // The help file's full name is kept and ".dat" added to it. The folders need not exist yet;
    // naming the file does not require them.
    const QString path =
        TAnnotations::FileNameFor(dir.filePath(QStringLiteral("neu/ordner")), QStringLiteral("Hilfe.ttx"));
    EXPECT_TRUE(path.endsWith(QStringLiteral("neu/ordner/Hilfe.ttx.dat")));

    TAnnotations annotations;
    annotations.WriteAnnotations(); // no file name yet: nothing happens
    // Reading a missing file is no error. It leaves the list empty but sets the file name, which
    // the save below depends on.
    annotations.ReadAnnotations(path);
    EXPECT_EQ(annotations.Count(), 0);
    annotations.AddAnnotation(5)->atText = QStringLiteral("Notiz");
    annotations.WriteAnnotations(); // creates the missing folders
    ASSERT_TRUE(QFile::exists(path));

    TAnnotations loaded;
    loaded.ReadAnnotations(path);
    ASSERT_EQ(loaded.Count(), 1);
    loaded.ReadAnnotations(dir.filePath(QStringLiteral("andere.dat"))); // read once per run
    // The second call changes neither the name nor the records, so a later save still goes to the
    // file that was read first.
    EXPECT_EQ(loaded.FileName(), path);
    EXPECT_EQ(loaded.Count(), 1);

    // Another magic or version: no annotations; the file stays until the next save, which sets it aside (".old",
    // then ".old2") instead of overwriting it.
    const QByteArray others[] = {written([](TWriter& w) { w.WriteString(QStringLiteral("@@Anders@@")); }),
                                 written([](TWriter& w) {
                                     w.WriteString(QStringLiteral("@@TtxAnno@@"));
                                     // The magic is right here but the version is 2, where the
                                     // current format writes 1, so this case gets past the magic
                                     // and is turned down by the version.
                                     w.WriteInteger(2);
                                 })};
    const QString asides[] = {QStringLiteral(".old"), QStringLiteral(".old2")};
    // The first round leaves ".old" behind. The second puts a foreign file at the same path again,
    // finds that name taken and has to use ".old2".
    for (int i = 0; i < 2; ++i) {
        writeFile(path, others[i]);
        TAnnotations empty;
        empty.ReadAnnotations(path);
        EXPECT_EQ(empty.Count(), 0);
        EXPECT_EQ(readFile(path), others[i]);
        empty.AddAnnotation(9)->atText = QStringLiteral("neu");
        empty.WriteAnnotations();
        empty.WriteAnnotations(); // set aside once: after that the file is ours
        EXPECT_EQ(readFile(path + asides[i]), others[i]);
        // The count shows that the second save in a round set nothing aside: one such file after
        // the first round, two after the second.
        EXPECT_EQ(QDir(QFileInfo(path).absolutePath()).entryList({QStringLiteral("*.old*")}, QDir::Files).size(),
                  i + 1);
        TAnnotations again;
        again.ReadAnnotations(path);
        EXPECT_EQ(again.Count(), 1);
    }
    // Checked once more after both rounds, since the second must not have replaced the file kept
    // by the first.
    EXPECT_EQ(readFile(path + QStringLiteral(".old")), others[0]);
}

// Two viewers on one help file: each one's annotations added, changed and deleted stay, whichever saves last.
TEST(Annotations, TwoViewersKeepEachOthersAnnotations)
{
    // The file starts with topics 1 and 2. The second viewer adds 7, deletes 1 and saves, leaving
    // 2 and 7. The first, which read the file before that, adds 3 and changes 2. Its save must
    // combine its own changes with the file's present content, giving 2, 3 and 7.
    QTemporaryDir dir;
    const QString path = TAnnotations::FileNameFor(dir.path(), QStringLiteral("Hilfe.ttx"));
    {
        TAnnotations earlier;
        earlier.ReadAnnotations(path);
        earlier.AddAnnotation(1)->atText = QStringLiteral("alt");
        earlier.AddAnnotation(2)->atText = QStringLiteral("bleibt");
        earlier.WriteAnnotations();
    }
    TAnnotations first;
    TAnnotations second;
    first.ReadAnnotations(path);
    second.ReadAnnotations(path);
    second.AddAnnotation(7)->atText = QStringLiteral("aus dem zweiten");
    PAnnotateText gone = second.FindAnnotation(1);
    second.DeleteAnnotation(gone);
    second.WriteAnnotations();
    first.AddAnnotation(3)->atText = QStringLiteral("aus dem ersten");
    first.FindAnnotation(2)->atText = QStringLiteral("im ersten geändert");
    first.WriteAnnotations();
    // The first viewer shows what the second one saved, too.
    ASSERT_NE(first.FindAnnotation(7), nullptr);
    // The first viewer held topic 1 in memory until its save. It had not changed that record, so
    // the other viewer's deletion wins and the record is not written back.
    EXPECT_EQ(first.FindAnnotation(1), nullptr);

    // A new object reads the result from disk, so the check does not rest on what the first viewer
    // has in memory.
    TAnnotations read;
    read.ReadAnnotations(path);
    QStringList texts;
    for (int i = 0; i < read.Count(); ++i)
        texts << QStringLiteral("%1=%2").arg(read.Item(i)->atTopic).arg(read.Item(i)->atText);
    EXPECT_EQ(texts.join(u'|'), QStringLiteral("2=im ersten geändert|3=aus dem ersten|7=aus dem zweiten"));
}

// A file that breaks off is moved away during reading, unlike one with a foreign magic or version,
// which stays until the next save.
TEST(Annotations, DamagedFileIsSetAside)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("h.ttx.dat"));
    TAnnotations full;
    full.AddAnnotation(1)->atText = QStringLiteral("eins");
    full.AddAnnotation(2)->atText = QStringLiteral("zwei");
    const QByteArray bytes = annotationBytes(full);
    // Each damaged file is kept: the first as ".bad", later ones numbered.
    const qsizetype cuts[] = {5, bytes.size() - 1, 9};
    const QString asides[] = {QStringLiteral(".bad"), QStringLiteral(".bad2"), QStringLiteral(".bad3")};
    for (int i = 0; i < 3; ++i) {
        const qsizetype cut = cuts[i];
        writeFile(path, bytes.left(cut));
        TAnnotations annotations;
        annotations.ReadAnnotations(path);
        EXPECT_EQ(annotations.Count(), 0);
        EXPECT_FALSE(QFile::exists(path));
        // Earlier rounds are compared again each time, so a later damaged file that took over an
        // existing name would show up.
        for (int j = 0; j <= i; ++j)
            EXPECT_EQ(readFile(path + asides[j]), bytes.left(cuts[j])) << i << j;
        // The next save writes a fresh file.
        annotations.AddAnnotation(4);
        annotations.WriteAnnotations();
        EXPECT_TRUE(QFile::exists(path));
        // Clears the path for the next round, which writes its own damaged file there.
        QFile::remove(path);
    }
}

TEST(Annotations, DamagedFileDoesNotStopTheViewer)
{
    QTemporaryDir dir;
    THelpModel model;
    model.LocalMakerFolder = dir.filePath(QStringLiteral("maker"));
    model.UserDataFolder = dir.filePath(QStringLiteral("user"));
    const QString annotationFile = dir.filePath(QStringLiteral("maker/TtxViewer/Hilfe.ttx.dat"));
    // Magic and version are right, but the file announces five records and ends within the first.
    // The error therefore arises while records are being read, after the header was accepted.
    writeFile(annotationFile, fwktest::hex("06 0B 40 40 54 74 78 41 6E 6E 6F 40 40 02 01 02 05 02"));
    ASSERT_TRUE(model.OpenHelpBuffer(THelpFixture().build(), QStringLiteral("Hilfe.ttx")));
    EXPECT_EQ(model.Annotations.Count(), 0);
    EXPECT_EQ(model.AnnotationFileName(), annotationFile);
    // The damaged file is set aside while the help file opens; the open succeeds and the viewer
    // starts with no annotations.
    EXPECT_TRUE(QFile::exists(annotationFile + QStringLiteral(".bad")));
}

TEST(Annotations, AFullDiskKeepsTheOldFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("h.ttx.dat"));
    TAnnotations annotations;
    annotations.ReadAnnotations(path);
    annotations.AddAnnotation(1)->atText = QStringLiteral("eins");
    annotations.WriteAnnotations();
    const QByteArray before = readFile(path);
    // The 500 characters need far more than the 16 bytes of headroom set below, so this save is
    // bound to run into the limit.
    annotations.AddAnnotation(2)->atText = QString(500, QLatin1Char('z'));
    {
        // The inner scope ends the limit before the checks that follow. The save has to report its
        // failure by throwing, as the annotations would otherwise be lost silently.
        fwktest::TFileSizeLimit limit(before.size() + 16);
        EXPECT_THROW(annotations.WriteAnnotations(), EWriteError);
    }
    EXPECT_EQ(readFile(path), before);
    // The failed save must also leave no partly written file beside the old one.
    EXPECT_EQ(fwktest::folderEntries(dir.path()), QStringList({QStringLiteral("h.ttx.dat")}));
}

TEST(Annotations, WriteErrorIsRaised)
{
    QTemporaryDir dir;
    TAnnotations annotations;
    annotations.ReadAnnotations(dir.path()); // a folder cannot be replaced by a file
    annotations.AddAnnotation(1);
    EXPECT_THROW(annotations.WriteAnnotations(), EWriteError);
}

namespace {

// Gives each test an opened model with its own temporary folders. The options file lies in the
// user folder and takes its name from the help file, whose own folder does not have to exist.
class OptionsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Folders and zoom are set before opening, because opening creates the options object,
        // which needs the path and may replace the zoom with a stored one.
        model.LocalMakerFolder = dir.filePath(QStringLiteral("maker"));
        model.UserDataFolder = dir.filePath(QStringLiteral("user"));
        model.Zoom = 125;
        ASSERT_TRUE(model.OpenHelpBuffer(THelpFixture().build(), QStringLiteral("/irgendwo/Hilfe.ttx")));
    }
    QString optionsPath() const { return dir.filePath(QStringLiteral("user/Hilfe.opt")); }

    // Declared before the model so that it is destroyed after it: the folder still exists while
    // the model is torn down.
    QTemporaryDir dir;
    THelpModel model;
};

} // namespace

TEST_F(OptionsTest, KeysAndValues)
{
    EXPECT_EQ(model.OptionFileName(), optionsPath());
    EXPECT_EQ(model.Zoom, 125); // no file yet: the start value stays
    TWindowOptions window;
    window.WinState = 3;
    window.WinLeft = 10;
    window.WinTop = 20;
    window.WinHeight = 480;
    window.WinWidth = 640;
    window.NavVisible = false;
    window.NavWidth = 250;
    window.TabIndex = 2;
    window.MarkSearch = false;
    ASSERT_TRUE(model.Options->WriteWindowOptions(QStringLiteral("Haupt"), window));
    ASSERT_TRUE(model.Options->WriteZoomOption(150));
    // The stored value starts with the count and then lists the topics: two favourites, topics 1
    // and 3, become 0202 0201 0203. It carries no titles.
    TTopicList favorites = {{QStringLiteral("Willkommen"), model.Topics.GetTopic(1)},
                            {QStringLiteral("Größe"), model.Topics.GetTopic(3)}};
    ASSERT_TRUE(model.Options->WriteFavorites(model.Topics, favorites));

    const QString text = QString::fromUtf8(readFile(optionsPath()));
    for (const char* line :
         {"[winclass-Haupt]", "WinState=3", "WinLeft=10", "WinTop=20", "WinHeight=480", "WinWidth=640", "NavVisible=0",
          "NavWidth=250", "TabIndex=2", "MarkSearch=0", "[globals]", "Zoom=150", "Favorites=020202010203"})
        EXPECT_TRUE(text.contains(QString::fromLatin1(line) + QStringLiteral("\r\n"))) << line;

    // The constructor takes the zoom by reference and overwrites it when the file holds one, so
    // 100 turns into 150. Without a stored zoom the caller's value stays.
    int zoom = 100;
    TViewerOptions again(optionsPath(), zoom);
    EXPECT_EQ(zoom, 150);
    TWindowOptions read;
    // The section was written as "Haupt"; window names are matched without regard to case.
    ASSERT_TRUE(again.ReadWindowOptions(QStringLiteral("HAUPT"), read));
    EXPECT_EQ(read.WinState, 3);
    EXPECT_EQ(read.WinWidth, 640);
    EXPECT_FALSE(read.NavVisible);
    EXPECT_FALSE(read.MarkSearch);
    // A window without a section returns false, which tells the caller that nothing was stored for
    // it.
    EXPECT_FALSE(again.ReadWindowOptions(QStringLiteral("Neben"), read));
    TTopicList readFavorites;
    again.ReadFavorites(model.Topics, readFavorites);
    EXPECT_EQ(readFavorites, favorites);
}

TEST_F(OptionsTest, WindowRecordStoredANegativeLeftEdgeReadsAsNothingStored)
{
    TWindowOptions window;
    // The length is given because the data contains a zero byte; without it QByteArray would stop
    // there and keep four of the six bytes.
    window.Geometry = QByteArray("\x01\xD9\xD0\xCB\x00\x03", 6);
    // Zero is the smallest left edge that still counts as a stored place, so this half of the test
    // guards the border against the negative value below.
    window.WinLeft = 0;
    window.TabIndex = 3;
    ASSERT_TRUE(model.Options->WriteWindowOptions(QStringLiteral("Haupt"), window));
    EXPECT_TRUE(QString::fromUtf8(readFile(optionsPath())).contains(QStringLiteral("Geometry=01D9D0CB0003\r\n")));
    {
        int zoom = 100;
        TViewerOptions again(optionsPath(), zoom);
        TWindowOptions read;
        ASSERT_TRUE(again.ReadWindowOptions(QStringLiteral("Haupt"), read));
        EXPECT_EQ(read.WinLeft, 0);
        EXPECT_EQ(read.TabIndex, 3);
        EXPECT_EQ(read.Geometry, window.Geometry);
    }
    // A left edge below 0 is written as it is, and read as no place at all, whatever else the section holds.
    window.WinLeft = -290;
    ASSERT_TRUE(model.Options->WriteWindowOptions(QStringLiteral("Haupt"), window));
    EXPECT_TRUE(QString::fromUtf8(readFile(optionsPath())).contains(QStringLiteral("WinLeft=-290\r\n")));
    int zoom = 100;
    TViewerOptions again(optionsPath(), zoom);
    TWindowOptions read;
    EXPECT_FALSE(again.ReadWindowOptions(QStringLiteral("Haupt"), read));
}

TEST_F(OptionsTest, StoredStatesAndFavorites)
{
    // The favourites value announces three topics: 1, 99 (hex 63) and 4. The window section leaves
    // out the sizes, so reading has to fill in defaults.
    writeFile(optionsPath(), QByteArray("[globals]\r\nFavorites=0203020102630204\r\n"
                                        "[winclass-Neben]\r\nWinLeft=0\r\nWinState=2\r\nTabIndex=7\r\n"));
    int zoom = 100;
    TViewerOptions options(optionsPath(), zoom);
    EXPECT_EQ(zoom, 100);
    TWindowOptions window;
    ASSERT_TRUE(options.ReadWindowOptions(QStringLiteral("Neben"), window));
    EXPECT_EQ(window.WinState, 1); // closed minimised, restored normal
    EXPECT_EQ(window.TabIndex, 7); // the window leaves its tabs as they are
    // Neither width is in the file; 800 and 290 are the defaults for a missing key.
    EXPECT_EQ(window.WinWidth, 800);
    EXPECT_EQ(window.NavWidth, 290);
    // Topic 99 no longer exists and is dropped.
    TTopicList favorites;
    options.ReadFavorites(model.Topics, favorites);
    ASSERT_EQ(favorites.size(), 2);
    EXPECT_EQ(favorites[1].second, model.Topics.GetTopic(4));

    // An empty list writes the count 0; a damaged value reads as no favourites.
    TTopicList none;
    ASSERT_TRUE(options.WriteFavorites(model.Topics, none));
    EXPECT_TRUE(QString::fromUtf8(readFile(optionsPath())).contains(QStringLiteral("Favorites=0200\r\n")));
    // The list still holds the two favourites read before, so an empty result shows that reading
    // replaces its content and does not append.
    options.ReadFavorites(model.Topics, favorites);
    EXPECT_TRUE(favorites.isEmpty());
    writeFile(optionsPath(), QByteArray("[globals]\r\nFavorites=02FF7F\r\n"));
    TViewerOptions damaged(optionsPath(), zoom);
    damaged.ReadFavorites(model.Topics, favorites);
    EXPECT_TRUE(favorites.isEmpty());
}

// Two viewers on one help file: a favourite added in one stays when the other adds or removes one, or stores its
// zoom.
TEST_F(OptionsTest, TwoViewersKeepEachOthersFavorites)
{
    // The file starts with topics 1 and 3 and both viewers read it. The second stores 1, 3 and 4;
    // the first removes 1 from its own list and saves. The merge applies that removal to the
    // stored list, leaving 3 and 4.
    TTopicList start = {{QStringLiteral("Willkommen"), model.Topics.GetTopic(1)},
                        {QStringLiteral("Größe"), model.Topics.GetTopic(3)}};
    ASSERT_TRUE(model.Options->WriteFavorites(model.Topics, start));
    int zoom = 100;
    TViewerOptions first(optionsPath(), zoom);
    TViewerOptions second(optionsPath(), zoom);
    TTopicList firstList;
    TTopicList secondList;
    first.ReadFavorites(model.Topics, firstList);
    second.ReadFavorites(model.Topics, secondList);
    secondList.append({QStringLiteral("Vier"), model.Topics.GetTopic(4)});
    ASSERT_TRUE(second.WriteFavorites(model.Topics, secondList));
    // Saving the zoom from the viewer with the older state must not bring back its older
    // favourites.
    ASSERT_TRUE(first.WriteZoomOption(150));
    firstList.removeAt(0);
    // The list is passed by reference and updated: it goes in with topic 3 alone and comes back
    // with 3 and 4.
    ASSERT_TRUE(first.WriteFavorites(model.Topics, firstList));
    // The first viewer's list has the second one's favourite now.
    ASSERT_EQ(firstList.size(), 2);
    EXPECT_EQ(firstList[1].second, model.Topics.GetTopic(4));

    TViewerOptions read(optionsPath(), zoom);
    TTopicList stored;
    read.ReadFavorites(model.Topics, stored);
    ASSERT_EQ(stored.size(), 2);
    EXPECT_EQ(stored[0].second, model.Topics.GetTopic(3));
    EXPECT_EQ(stored[1].second, model.Topics.GetTopic(4));
    EXPECT_EQ(zoom, 150);
}

TEST_F(OptionsTest, AFullDiskKeepsTheOldFile)
{
    ASSERT_TRUE(model.Options->WriteZoomOption(150));
    const QByteArray before = readFile(optionsPath());
    TWindowOptions window;
    {
        fwktest::TFileSizeLimit limit(before.size() + 8);
        // Options report a failed save by returning false, where annotations throw. The section
        // with its window keys is much longer than the 8 bytes of headroom.
        EXPECT_FALSE(model.Options->WriteWindowOptions(QStringLiteral("Haupt"), window));
    }
    EXPECT_EQ(readFile(optionsPath()), before);
    EXPECT_EQ(fwktest::folderEntries(dir.filePath(QStringLiteral("user"))), QStringList({QStringLiteral("Hilfe.opt")}));
}

// Folder and extension of the help file are dropped, so help files of the same name in different
// folders share one options file. Annotation files, by contrast, keep the extension in their name.
TEST(ViewerOptions, SameNameSharesTheFile)
{
    EXPECT_EQ(TViewerOptions::FileNameFor(QStringLiteral("/daten"), QStringLiteral("/a/Hilfe.ttx")),
              TViewerOptions::FileNameFor(QStringLiteral("/daten"), QStringLiteral("/b/c/Hilfe.ttx")));
    EXPECT_EQ(TViewerOptions::FileNameFor(QStringLiteral("/daten"), QStringLiteral("Hilfe.ttx")),
              QStringLiteral("/daten/Hilfe.opt"));
}
