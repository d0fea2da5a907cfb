// The bounded ZIP reader: entries and links as listed, sizes and packing refused before inflating, checksums
// checked, the stated entry count refused before the directory is read.
#include "foundation/ziparchive.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <zip.h>

namespace {

struct TZipTestEntry {
    const char* Name;
    QByteArray Bytes;
    bool Link = false;
    bool Store = false;
};

QByteArray buildZip(const QList<TZipTestEntry>& Entries)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.zip"));
    int error = 0;
    zip_t* archive = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive)
        return {};
    for (const TZipTestEntry& entry : Entries) {
        zip_source_t* source = zip_source_buffer(archive, entry.Bytes.constData(), zip_uint64_t(entry.Bytes.size()), 0);
        const zip_int64_t index = zip_file_add(archive, entry.Name, source, ZIP_FL_ENC_UTF_8);
        if (index < 0) {
            zip_source_free(source);
            zip_discard(archive);
            return {};
        }
        zip_set_file_compression(archive, zip_uint64_t(index), entry.Store ? ZIP_CM_STORE : ZIP_CM_DEFLATE, 0);
        if (entry.Link)
            zip_file_set_external_attributes(archive, zip_uint64_t(index), 0, ZIP_OPSYS_UNIX,
                                             zip_uint32_t(S_IFLNK | 0777) << 16);
    }
    if (zip_close(archive) != 0)
        return {};
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(ZipReaderTest, ListsEntriesFlagsLinksAndReadsWithChecks)
{
    const QByteArray text(3000, 'a');
    const QByteArray zip = buildZip({{"ordner/text.txt", text},
                                     {"verweis", "/etc/passwd", true},
                                     {"gross.bin", QByteArray(2 * 1024 * 1024, '\0')},
                                     {"roh.bin", "12345678", false, true}});
    ASSERT_FALSE(zip.isEmpty());
    TZipLimits limits;
    limits.MaxEntrySize = 4 * 1024 * 1024;
    TZipReader reader;
    ASSERT_TRUE(reader.OpenBuffer(zip, limits));
    ASSERT_EQ(reader.Entries().size(), 4u);
    EXPECT_EQ(reader.Entries()[0].Name, QStringLiteral("ordner/text.txt"));
    EXPECT_FALSE(reader.Entries()[0].IsLink);
    EXPECT_TRUE(reader.Entries()[1].IsLink);
    EXPECT_EQ(reader.Read(0), std::optional<QByteArray>(text));
    EXPECT_EQ(reader.Read(3), std::optional<QByteArray>(QByteArray("12345678")));
    // Two MiB of zeros pack far tighter than 200 to 1: refused unless the ratio check is off.
    EXPECT_FALSE(reader.Read(2).has_value());
    limits.MaxDeflateRatio = 0;
    ASSERT_TRUE(reader.OpenBuffer(zip, limits));
    EXPECT_EQ(reader.Read(2).value_or(QByteArray()).size(), 2 * 1024 * 1024);
    // An entry above the size bound is refused before anything is inflated.
    limits.MaxEntrySize = 1000;
    ASSERT_TRUE(reader.OpenBuffer(zip, limits));
    EXPECT_FALSE(reader.WithinLimits(reader.Entries()[0]));
    EXPECT_FALSE(reader.Read(0).has_value());
    EXPECT_EQ(reader.OpenStream(0), nullptr);
    EXPECT_FALSE(reader.Read(99).has_value());

    // A flipped byte in stored data fails the checksum.
    QByteArray damaged = zip;
    const qsizetype at = damaged.indexOf("12345678");
    ASSERT_GT(at, 0);
    damaged[at + 3] = 'X';
    ASSERT_TRUE(reader.OpenBuffer(damaged));
    EXPECT_FALSE(reader.Read(3).has_value());

    // More entries than allowed: refused at opening.
    limits = TZipLimits();
    limits.MaxEntries = 3;
    EXPECT_FALSE(reader.OpenBuffer(zip, limits));
    EXPECT_FALSE(reader.IsOpen());
    EXPECT_FALSE(reader.OpenBuffer(QByteArray("kein Archiv, nur Text")));
    EXPECT_TRUE(reader.Error().isEmpty());
}

// libzip is loaded with the first archive; where it is missing, opening fails with a German message instead of
// the program failing to start, and a library found later is used from the next open on.
TEST(ZipReaderTest, MissingLibraryFailsTheOpenWithAMessage)
{
    const QByteArray zip = buildZip({{"text.txt", "Inhalt"}});
    ASSERT_FALSE(zip.isEmpty());
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("b.zip"));
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(zip);
    }
    TZipReader::SetLibraryForTesting(QStringLiteral("libzip-fehlt.so.99"));
    TZipReader reader;
    EXPECT_FALSE(reader.OpenBuffer(zip));
    EXPECT_FALSE(reader.IsOpen());
    EXPECT_EQ(reader.Error(),
              QStringLiteral("ZIP-Archive können nicht gelesen werden: die Bibliothek \"libzip-fehlt.so.99\" fehlt."));
    EXPECT_FALSE(reader.OpenFile(path));
    EXPECT_FALSE(reader.Error().isEmpty());
    EXPECT_FALSE(reader.Read(0).has_value());
    EXPECT_EQ(reader.OpenStream(0), nullptr);

    TZipReader::SetLibraryForTesting(QString());
    ASSERT_TRUE(reader.OpenFile(path));
    EXPECT_TRUE(reader.Error().isEmpty());
    EXPECT_EQ(reader.Read(0), std::optional<QByteArray>(QByteArray("Inhalt")));
}

} // namespace
