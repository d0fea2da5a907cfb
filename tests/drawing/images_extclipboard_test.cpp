// Tests of the extended clipboard on the offscreen platform's clipboard.
#include "drawing/images/extclipboard.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QUrl>

namespace {

// Puts files, pictures, text and named byte formats on the application's clipboard and checks how
// TExtClipboard reads them back. The clipboard is shared by the whole process, so each test sets
// its own content before reading. PutFiles goes through Qt directly, while the format and text
// tests write through TExtClipboard itself. setMimeData takes ownership of the QMimeData object,
// so it is not deleted here.
void PutFiles(const QStringList& paths, bool withImage = false)
{
    auto* data = new QMimeData;
    QList<QUrl> urls;
    for (const QString& p : paths)
        urls.append(QUrl::fromLocalFile(p));
    data->setUrls(urls);
    if (withImage) {
        QImage image(2, 2, QImage::Format_ARGB32);
        image.fill(Qt::red);
        data->setImageData(image);
    }
    QGuiApplication::clipboard()->setMimeData(data);
}

} // namespace

TEST(ExtClipboard, DroppedFilesComeBackWithTheFirstLast)
{
    TExtClipboard clipboard;
    // The old entry shows that reading replaces the list instead of appending to it.
    QStringList list{"stale"};
    PutFiles({"/tmp/A.png"});
    clipboard.ReadDroppedFiles(list);
    EXPECT_EQ(list, QStringList{"/tmp/A.png"});
    PutFiles({"/tmp/A", "/tmp/B", "/tmp/C"});
    clipboard.ReadDroppedFiles(list);
    // The first path moves to the end and the others keep their order: A, B, C becomes B, C, A. A
    // single path stays as it is.
    EXPECT_EQ(list, (QStringList{"/tmp/B", "/tmp/C", "/tmp/A"}));
}

TEST(ExtClipboard, PictureAndMetafileFilesByExtension)
{
    TExtClipboard clipboard;
    // One path for each case: a picture with an upper-case extension, an unrelated file, a
    // metafile and a name without extension.
    PutFiles({"/tmp/a.JPG", "/tmp/b.txt", "/tmp/c.emf", "/tmp/ohne"});
    QStringList files;
    EXPECT_TRUE(clipboard.GetGraphicFiles(files));
    EXPECT_EQ(files, QStringList{"/tmp/a.JPG"});
    EXPECT_TRUE(clipboard.GetMetaFiles(files));
    EXPECT_EQ(files, QStringList{"/tmp/c.emf"});
    int count = -1;
    EXPECT_TRUE(clipboard.HasGraphic(count));
    // Of the four files only a.JPG counts; the metafile is not included in the number.
    EXPECT_EQ(count, 1);
    EXPECT_TRUE(clipboard.HasMetafile());

    EXPECT_FALSE(clipboard.IsGraphicFile("/tmp/ohne"));
    EXPECT_FALSE(clipboard.IsMetaFile("/tmp/ohne"));
    EXPECT_TRUE(clipboard.IsGraphicFile("/tmp/x.Tiff"));
    EXPECT_TRUE(clipboard.IsGraphicFile("/tmp/x.jp")); // shortened extensions count
    EXPECT_FALSE(clipboard.IsGraphicFile("/tmp/x.gif"));

    PutFiles({"/tmp/b.txt"});
    EXPECT_FALSE(clipboard.HasGraphic());
    EXPECT_FALSE(clipboard.HasMetafile());
}

TEST(ExtClipboard, APictureOnTheClipboardCountsNoFiles)
{
    TExtClipboard clipboard;
    PutFiles({"/tmp/a.png", "/tmp/b.png"}, true);
    // Starts at -1 so that the 0 expected below must have been written by the call.
    int count = -1;
    EXPECT_TRUE(clipboard.HasGraphic(count));
    // Picture data takes precedence over the file list: two PNG paths are present, yet the count
    // is 0.
    EXPECT_EQ(count, 0);
}

TEST(ExtClipboard, FormatsTravelAsBytes)
{
    TExtClipboard clipboard;
    // The length is given because the leading zero byte would otherwise end the string at once.
    // The literal is split because F and e are hex digits and would be read as part of the \x01
    // escape.
    clipboard.SetMemoryStream("FWK Felder", QByteArray("\x00\x01"
                                                       "Feld",
                                                       6));
    QByteArray stream("alt");
    EXPECT_TRUE(clipboard.GetMemoryStream("FWK Felder", stream));
    EXPECT_EQ(stream, QByteArray("\x00\x01"
                                 "Feld",
                                 6));
    EXPECT_EQ(TExtClipboard::FormatMimeType("FWK Felder"), "application/x-qt-windows-mime;value=\"FWK Felder\"");
    EXPECT_FALSE(clipboard.GetMemoryStream("FWK Text", stream));
    // A failed read empties the stream; the 6 bytes from the earlier read must not remain.
    EXPECT_TRUE(stream.isEmpty());

    // Several formats at once between Open and Close.
    clipboard.Open();
    clipboard.SetMemoryStream("FWK Felder", "eins");
    clipboard.SetMemoryStream("FWK Text", "zwei");
    clipboard.Close();
    EXPECT_TRUE(clipboard.GetMemoryStream("FWK Felder", stream));
    EXPECT_EQ(stream, "eins");
    EXPECT_TRUE(clipboard.GetMemoryStream("FWK Text", stream));
    EXPECT_EQ(stream, "zwei");

    // Without Open each call replaces the clipboard.
    clipboard.SetMemoryStream("FWK Text", "drei");
    EXPECT_FALSE(clipboard.GetMemoryStream("FWK Felder", stream));
    EXPECT_EQ(&ExtClipboard(), &ExtClipboard());
}

TEST(ExtClipboard, PlainTextBesideAnOwnFormat)
{
    TExtClipboard clipboard;
    clipboard.Open();
    // The umlauts and the CR LF pair must come back unchanged, without line end conversion.
    clipboard.SetAsText(QStringLiteral("Grüße\r\nzwei"));
    clipboard.SetMemoryStream("FWK Text", "roh");
    clipboard.Close();
    EXPECT_TRUE(clipboard.HasFormat(TExtClipboard::CFUnicodeText));
    EXPECT_TRUE(clipboard.HasFormat("FWK Text"));
    EXPECT_FALSE(clipboard.HasFormat("FWK Felder"));
    EXPECT_EQ(clipboard.GetAsText(), QStringLiteral("Grüße\r\nzwei"));
    QByteArray stream;
    EXPECT_TRUE(clipboard.GetMemoryStream("FWK Text", stream));
    EXPECT_EQ(stream, "roh");

    // Text alone replaces everything; bytes alone leave no text.
    clipboard.SetAsText(QStringLiteral("nur Text"));
    EXPECT_FALSE(clipboard.HasFormat("FWK Text"));
    EXPECT_EQ(clipboard.GetAsText(), QStringLiteral("nur Text"));
    clipboard.SetMemoryStream("FWK Text", "roh");
    EXPECT_FALSE(clipboard.HasFormat(TExtClipboard::CFUnicodeText));
    EXPECT_TRUE(clipboard.GetAsText().isEmpty());
}
