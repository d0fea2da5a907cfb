// Tests of the file and folder helpers.
#include "foundation/filestuff.h"

#include "tests/foundation/recording_progress.h"
#include "tests/foundation/sandbox.h"

#include <QFileInfo>

namespace {

// Both slash and backslash end a folder part, even mixed in one path. A dot in a folder name such
// as a.b must not be taken for the start of an extension, and of several dots in a file name the
// last one counts.
TEST(FileNames, SplittingOnBothSeparators)
{
    EXPECT_EQ(ExtractFileNameOnly("C:\\a.b\\c"), "c");
    EXPECT_EQ(ExtractFileNameOnly("C:\\x\\archive.tar.gz"), "archive.tar");
    EXPECT_EQ(ExtractFileNameOnly("/home/a/Karte.fwl"), "Karte");
    EXPECT_EQ(ChangeFileExtension("Karte.fwl", ".bak"), "Karte.bak");
    EXPECT_EQ(ChangeFileExtension("Karte.fwl", ""), "Karte");
    EXPECT_EQ(ChangeFileExtension("C:\\a.b\\c", ".fwl"), "C:\\a.b\\c.fwl");
    EXPECT_EQ(ExtractFilePath("C:\\Karten/Gruss.fwl"), "C:\\Karten/");
    EXPECT_EQ(ExtractFileExt("/a.b/c"), "");
}

// Gives these tests their own suite name on top of the sandbox fixture. MakeFolder returns a path
// ending in a separator, so file names are appended directly.
class FileStuffTest : public SandboxTest {};

TEST_F(FileStuffTest, CopyFileUniqueFindsAFreeName)
{
    const QString src = MakeFolder("src");
    const QString dst = MakeFolder("dst");
    WriteFile(src + "Bild.png", "new");
    QString newName;
    // The result tells whether the name had to change: false here, because the target folder is
    // still empty. newName receives the bare file name without the folder.
    EXPECT_FALSE(CopyFileUnique(src + "Bild.png", dst, newName));
    EXPECT_EQ(newName, "Bild.png");
    EXPECT_EQ(ReadFile(dst + "Bild.png"), "new");

    WriteFile(dst + "Bild1.png", "old1");
    // Bild.png is taken by the first copy and Bild1.png by the file just written, so the number
    // before the extension goes up to 2. Neither existing file may be overwritten.
    EXPECT_TRUE(CopyFileUnique(src + "Bild.png", dst, newName));
    EXPECT_EQ(newName, "Bild2.png");
    EXPECT_EQ(ReadFile(dst + "Bild2.png"), "new");
    EXPECT_EQ(ReadFile(dst + "Bild1.png"), "old1");
}

TEST_F(FileStuffTest, FolderCountsAsEmptyUntilItHoldsAFile)
{
    const QString folder = MakeFolder("only-subfolders");
    MakeFolder("only-subfolders/sub");
    EXPECT_TRUE(FolderExists(folder));
    EXPECT_FALSE(FolderExists(Path("missing")));
    EXPECT_TRUE(FolderHasNoFiles(folder));
    // A hidden file counts as content too, whereas the subfolder above did not.
    WriteFile(folder + ".hidden", "x");
    EXPECT_FALSE(FolderHasNoFiles(folder));
}

TEST_F(FileStuffTest, CopyAndMoveStepTheProgressOncePerFile)
{
    // The progress object is not passed to the copy and move calls, so it must exist before they
    // run.
    RecordingProgress progress;
    const QString src = MakeFolder("src");
    const QString dst = MakeFolder("dst");
    WriteFile(src + "a.png", "a");
    WriteFile(src + "B.PNG", "b");
    WriteFile(src + "c.txt", "c");
    WriteFile(src + "noext", "d");
    // A folder whose name matches the mask must not be counted or copied as a file.
    MakeFolder("src/folder.png");
    int count = 0;
    CountFiles(src.chopped(1), "*.png", count); // without trailing separator, any case
    EXPECT_EQ(count, 2);
    // CountFiles adds to count instead of resetting it: 2 from the first call plus all 4 files
    // gives 6. The mask *.* also matches noext, which has no dot.
    CountFiles(src, "*.*", count);
    EXPECT_EQ(count, 6);

    WriteFile(dst + "a.png", "old");
    CopyFiles(src, dst, "*.png");
    EXPECT_EQ(progress.Steps, 2);
    EXPECT_EQ(ReadFile(dst + "a.png"), "a"); // replaced
    EXPECT_EQ(ReadFile(dst + "B.PNG"), "b");

    MoveFiles(src, dst, "*.*");
    // Four more steps on top of the 2 from copying. a.png and B.PNG already exist in dst and stay
    // where they are, yet they are stepped as well, so the progress matches the number of files
    // found.
    EXPECT_EQ(progress.Steps, 6);
    EXPECT_EQ(ReadFile(dst + "noext"), "d");
    EXPECT_EQ(ReadFile(src + "a.png"), "a"); // the target existed: the move is skipped
    EXPECT_FALSE(QFileInfo::exists(src + "c.txt"));
}

TEST_F(FileStuffTest, SaveTextToFileWritesCrLfLinesInTheAnsiCodePage)
{
    const QString file = Path("text.txt");
    // Lone LF, CRLF and lone CR each end a line, and the unterminated last line gets a CRLF too. Ä
    // and € become the single bytes C4 and 80.
    ASSERT_TRUE(SaveTextToFile(QString::fromUtf8("a\nb\r\nc\rÄ€"), file));
    EXPECT_EQ(ReadFile(file), QByteArray("a\r\nb\r\nc\r\n\xC4\x80\r\n"));
    // Text that already ends in a line break gets no second one, and the shorter text replaces the
    // old content completely.
    ASSERT_TRUE(SaveTextToFile("x\r\n", file));
    EXPECT_EQ(ReadFile(file), QByteArray("x\r\n"));
    ASSERT_TRUE(SaveTextToFile("", file));
    EXPECT_EQ(ReadFile(file), QByteArray());
}

TEST_F(FileStuffTest, WideTextFiles)
{
    // The bytes are a UTF-16 little-endian mark and three characters. The length is passed
    // explicitly because the data contains zero bytes, and the literal is split after \xFE because
    // the A would otherwise be read as another hex digit.
    WriteFile(Path("w.txt"), QByteArray("\xFF\xFE"
                                        "A\x00\xFC\x00\xAC\x20",
                                        8));
    EXPECT_EQ(LoadWideTextFile(Path("w.txt")), QString::fromUtf8("Aü€"));
    WriteFile(Path("odd.txt"), QByteArray("\xFF\xFE"
                                          "A\x00"
                                          "B",
                                          5)); // an odd last byte is ignored
    EXPECT_EQ(LoadWideTextFile(Path("odd.txt")), "A");
    // One byte is too short for the mark or a character and gives an empty text, while a missing
    // file throws.
    WriteFile(Path("tiny.txt"), "x");
    EXPECT_EQ(LoadWideTextFile(Path("tiny.txt")), "");
    EXPECT_THROW(LoadWideTextFile(Path("missing.txt")), EFOpenError);
}

TEST(FileStuff, NoDriveIsAUsbDrive)
{
    EXPECT_FALSE(IsUsbDrive('Q'));
    EXPECT_EQ(GetDriveBusType('C'), 0);
}

} // namespace
