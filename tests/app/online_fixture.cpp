// The online tests' fixture and the builders of what the fake service serves.
#include "online_fixture.h"

#include "app/dmzentral.h"
#include "app/online/bildergaleriedlg.h"
#include "app/online/onlinesettings.h"
#include "app/online/onlinewire.h"
#include "app/online/vorlagendlg.h"
#include "foundation/filer.h"
#include "foundation/options.h"
#include "foundation/zentral.h"
#include "foundation/zipstream.h"
#include "drawing/images/imagecodecs.h"
#include "tests/common/layout_fixture.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QTemporaryFile>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QPainter>
#include <QWidget>

#include <sys/stat.h>
#include <zip.h>

namespace onlinetest {

// Brings the fake HTTPS service up for one test, takes it down again, and builds the byte streams
// it hands out. SetUp starts the server, points the online settings at it and trusts its
// certificate; TearDown puts settings and certificates back, since they outlive a test. The
// builders are free functions without state: listings and catalogues go through a TWriter into a
// QBuffer, packages through libzip and a temporary file. FilesBelow works the other way and reads
// back what a test left on disk.
void OnlineTest::SetUp()
{
    if (LayoutExt.isEmpty())
        LayoutExt = QStringLiteral(".fwl");
    // Asked before anything below can make the central module, as TearDown deletes it only when it
    // was not there at this point.
    hadCentralModule = DMZentral() != nullptr;
    ASSERT_TRUE(server.Start()) << "openssl or the test server failed";
    configure(server.Address());
    SetOnlineTrustedCertificates({TestCertificate().Certificate.toPem()});
    // The default answer to a command is the command itself after "EC=". A fixture that needs real
    // listings replaces this handler after the base SetUp has run.
    server.OnCommand = [](const QString& Command, const QString&) {
        return TTestHttpsServer::TextAnswer(QStringLiteral("EC=") + Command);
    };
    FreeVorlagen();
    FreeBilderGalerie();
    GetProgOptionen().InternetConfirm = true;
    GetProgOptionen().GalerieConfirm = true;
    runner = std::make_unique<apptest::TAnswerRunner>();
}

void OnlineTest::TearDown()
{
    FreeVorlagen();
    FreeBilderGalerie();
    runner.reset();
    server.Stop();
    SetOnlineSettings(TOnlineSettings());
    SetOnlineTrustedCertificates({});
    if (!hadCentralModule)
        delete DMZentral();
}

// Starts from a fresh TOnlineSettings, so a value set earlier, such as the update deadline, falls
// back to its default with each call.
void OnlineTest::configure(const QString& Address, int TimeoutMs)
{
    TOnlineSettings settings;
    settings.Adresse = Address;
    settings.Zeitlimit = TimeoutMs;
    SetOnlineSettings(settings);
}

// The condition is asked before the clock, so one that became true during the last round of events
// still counts even if the time has run out by then.
bool OnlineTest::waitFor(const std::function<bool()>& Condition, int TimeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    while (!Condition()) {
        if (timer.elapsed() > TimeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

void OnlineTest::savePng(QWidget& Widget, const QString& Name)
{
    const QString folder = QStringLiteral(FWK_TEST_OUTPUT_DIR);
    QDir().mkpath(folder);
    Widget.grab().save(folder + QLatin1Char('/') + Name);
}

QByteArray JpegPicture(QColor Color, const QString& Caption, QSize Size)
{
    QImage image(Size, QImage::Format_ARGB32);
    image.fill(Color);
    QPainter painter(&image);
    painter.setPen(Qt::white);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(Size.height() / 6);
    painter.setFont(font);
    painter.drawText(image.rect(), Qt::AlignCenter, Caption);
    painter.end();
    return EncodeJpeg(image, 85);
}

QByteArray VorlagenListing(const QString& Marker, const QList<QPair<QString, QStringList>>& Categories)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        // Category A with file x becomes marker, T, A, T, x, E, E: the inner E closes the
        // category, the last one the listing. The block ends the writer's life before the buffer
        // is read.
        TWriter writer(&buffer);
        writer.WriteString(Marker);
        for (const auto& [name, files] : Categories) {
            writer.WriteString(QStringLiteral("T"));
            writer.WriteString(name);
            for (const QString& file : files) {
                writer.WriteString(QStringLiteral("T"));
                writer.WriteString(file);
            }
            writer.WriteString(QStringLiteral("E"));
        }
        writer.WriteString(QStringLiteral("E"));
    }
    return buffer.data();
}

QByteArray GalerieKatalog(const QString& Identifier, int Version,
                          const QList<std::tuple<QString, QString, QList<TGalerieBild>>>& Themen)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        // Same nesting as the template listing, with booleans in place of the letters: true
        // announces a theme or a picture, false ends the list. Without themes the stream is
        // identifier, version and one false.
        TWriter writer(&buffer);
        writer.WriteString(Identifier);
        writer.WriteInteger(Version);
        for (const auto& [name, folder, bilder] : Themen) {
            writer.WriteBoolean(true);
            writer.WriteString(name);
            writer.WriteString(folder);
            for (const TGalerieBild& bild : bilder) {
                writer.WriteBoolean(true);
                writer.WriteInteger(bild.Nr);
                writer.WriteString(QStringLiteral("Fotograf %1").arg(bild.Nr));
                writer.WriteInteger(bild.Kb);
                writer.WriteString(QStringLiteral("1600 x 1200 Pixel"));
            }
            writer.WriteBoolean(false);
        }
        writer.WriteBoolean(false);
    }
    return buffer.data();
}

QByteArray Deflate(const QByteArray& Plain)
{
    TMemoryZipStream zip;
    zip.Write(Plain.constData(), int32_t(Plain.size()));
    zip.Compress();
    return QByteArray(zip.Memory(), zip.Size());
}

QByteArray LayoutBytes()
{
    TLayoutFixture layout;
    layout.karte.SetDefault(kaA4_A4_Hochformat);
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    layout.datei.WriteLayout(out);
    return out.data();
}

QByteArray PngPicture(QColor Color, QSize Size)
{
    QImage image(Size, QImage::Format_ARGB32);
    image.fill(Color);
    return EncodeImage(image, ikPng);
}

// libzip writes to a path, hence the detour over a temporary file, which goes when the function
// returns. A failing step gives an empty array; so does a name that occurs twice, as zip_file_add
// refuses it without the overwrite flag.
QByteArray ZipPackage(const QList<TZipItem>& Items)
{
    QTemporaryFile file;
    if (!file.open())
        return {};
    file.close();
    int error = 0;
    zip_t* archive = zip_open(QFile::encodeName(file.fileName()).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive)
        return {};
    for (const TZipItem& item : Items) {
        // The 0 leaves the bytes with the caller: libzip keeps the pointer and reads from it in
        // zip_close, so Items must live until then.
        zip_source_t* source = zip_source_buffer(archive, item.Bytes.constData(), zip_uint64_t(item.Bytes.size()), 0);
        const zip_int64_t index = zip_file_add(archive, item.Name.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8);
        // Only a successful add hands the source to the archive, so after a failure it is freed
        // here.
        if (index < 0) {
            zip_source_free(source);
            zip_discard(archive);
            return {};
        }
        // The upper 16 bits hold the Unix mode: 0120777 octal is 0xA1FF, stored as 0xA1FF0000.
        if (item.Link)
            zip_file_set_external_attributes(archive, zip_uint64_t(index), 0, ZIP_OPSYS_UNIX,
                                             zip_uint32_t(S_IFLNK | 0777) << 16);
    }
    if (zip_close(archive) != 0)
        return {};
    // Opened afresh by name, as zip_close may have put a new file in the place of the one made
    // above.
    QFile packed(file.fileName());
    return packed.open(QIODevice::ReadOnly) ? packed.readAll() : QByteArray();
}

QStringList FilesBelow(const QString& Folder)
{
    QStringList files;
    // System brings broken links into the list as well. Empty folders do not appear, and a missing
    // folder gives an empty list.
    QDirIterator it(Folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext())
        files.append(QDir(Folder).relativeFilePath(it.next()));
    files.sort();
    return files;
}

QByteArray TextFilesListing(const QStringList& Files)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        TWriter writer(&buffer);
        writer.WriteString(QLatin1String(OnlineWire::CmdTextFiles));
        for (const QString& name : Files) {
            writer.WriteString(QStringLiteral("T"));
            writer.WriteString(name);
        }
        writer.WriteString(QStringLiteral("E"));
    }
    return buffer.data();
}

} // namespace onlinetest
