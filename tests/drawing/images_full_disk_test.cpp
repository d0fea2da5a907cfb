// Tests of the picture writers that replace files, on a full disk: the failure is raised, the old file stays whole
// and nothing is left behind.
#include "drawing/images/imageloading.h"
#include "drawing/images/imagetempfiles.h"

#include "tests/common/full_disk.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <functional>

namespace {

// Runs the picture writers under a file size limit of 256 bytes, which stands in for a full disk,
// and checks the error raised and what is left in the folder. Noise supplies a repeatable picture
// that compresses badly, so its JPEG cannot fit within the limit.
QImage Noise()
{
    QImage image(64, 48, QImage::Format_ARGB32);
    uint32_t state = 1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            // Unsigned arithmetic wraps at 32 bits. The upper 24 bits become the colour and alpha
            // is forced opaque: the first state is 0x08088406, giving pixel 0xFF080884.
            state = state * 134775813u + 1;
            image.setPixel(x, y, 0xFF000000u | (state >> 8));
        }
    return image;
}

QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

TEST(PictureWriters, AFullDiskKeepsTheOldFileAndRaises)
{
    QTemporaryDir dir;
    const QImage image = Noise();
    struct Case {
        const char* file;
        std::function<void(const QString&)> save;
    };
    const Case cases[] = {
        {"Export.jpg", [&](const QString& path) { SaveBitmapAsJpeg(path, image, 90); }},
    };
    for (const Case& c : cases) {
        const QString path = dir.filePath(QString::fromLatin1(c.file));
        {
            QFile old(path);
            ASSERT_TRUE(old.open(QIODevice::WriteOnly));
            // Closing the file at the end of this block flushes the three bytes before the writer
            // runs.
            old.write("alt");
        }
        {
            // The limit is destroyed with this block, before the folder is examined.
            fwktest::TFileSizeLimit limit(256);
            EXPECT_THROW(c.save(path), EWriteError) << c.file;
        }
        EXPECT_EQ(ReadAll(path), "alt") << c.file;
        EXPECT_EQ(fwktest::folderEntries(dir.path()), QStringList({QString::fromLatin1(c.file)})) << c.file;
        QFile::remove(path);
    }
}

TEST(PictureWriters, AFullDiskLeavesNoTemporaryPictureFile)
{
    QTemporaryDir dir;
    TImageTempFiles& files = TImageTempFiles::Instance();
    const QString oldFolder = files.Folder();
    files.SetFolder(dir.path());
    const QString name = files.NewFileName();
    {
        fwktest::TFileSizeLimit limit(256);
        EXPECT_THROW(files.Save(name, QByteArray(4096, 'b')), EWriteError);
    }
    EXPECT_FALSE(files.HasFile(name));
    EXPECT_TRUE(fwktest::folderEntries(dir.path()).isEmpty());
    // The instance is shared with other tests, so its folder is restored before the temporary
    // directory disappears.
    files.SetFolder(oldFolder);
}
