// Hostile inputs against every reader, each read in a child process whose peak memory and processor time are
// measured: forged picture headers, cut pictures, packed bombs, help files of millions of tiny records. Time is
// judged in yardsticks, a fixed piece of work the child measures too, so that a busy machine stretches both alike.
#include "tests/fuzz/hostile_inputs.h"

#include "fuzz_entries.h"

#include "drawing/images/displaypictures.h"
#include "drawing/images/imagecache.h"
#include "drawing/images/imagecodecs.h"
#include "foundation/errors.h"
#include "foundation/filer.h"
#include "foundation/protectedpicture.h"
#include "foundation/zipstream.h"
#include "helpviewer/helpmodel.h"
#include "drawing/fontinfopersistent.h"
#include "drawing/mygraphics.h"
#include "fields/text/feldtext.h"
#include "foundation/paintmode.h"
#include "helpviewer/model/topics.h"
#include "platform/gdiplus/gpinplace.h"
#include "tests/common/test_support.h"
#include "tests/common/work_clock.h"
#include "tests/fuzz/program_layout.h"
#include "text/graphicfonts/graphicfont.h"
#include "text/graphicfonts/graphictext.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QTemporaryDir>

#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <functional>
#include <spawn.h>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace {

using fwktest::UnderSanitizer;

// A bound of processor time meant as seconds of a quiet desktop processor, in yardsticks; a sanitizer build, whose
// checks weigh more on the readers than on the yardstick's painting, has five times the room.
double AllowedYardsticks(double QuietSeconds)
{
    return fwktest::YardsticksFor(QuietSeconds) * (UnderSanitizer ? 5 : 1);
}

const char* const ReaderVariable = "FWK_HOSTILE_READER";
const char* const FileVariable = "FWK_HOSTILE_FILE";
const char* const ResultVariable = "FWK_HOSTILE_RESULT";

QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The start-up message of a help file that cannot be opened, on one line and without the file's name.
QString StartUpError(helpviewer::THelpFileError error)
{
    return helpviewer::HelpFileErrorLines(error, QString()).join(QLatin1Char(' '));
}

// The message that a page cannot be shown, on one line, for the topic without caption of the generated files.
QString PageError(helpviewer::TTopicPageError error, qint64 size)
{
    return helpviewer::TopicPageErrorLines(error, QString(), size).join(QLatin1Char(' '));
}

// The peak resident memory of this process since its program started, in MiB. The kernel's own figure for a
// child (wait4) also holds what the parent had when it started the child, so the child reads it itself.
long PeakMiBSinceStart()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLong() / 1024;
    return -1;
}

// Reads an old layout's pictures section and takes every picture it references, as opening the layout does.
void ReadOldPictures(const QByteArray& bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    TReader reader(&buffer);
    TImageCache cache;
    cache.Read(reader, TImageCache::LastOldHashVersion);
    std::vector<TMemoryImage*> taken;
    while (TMemoryImage* image = cache.GetBild(reader, TImageCache::LastOldHashVersion))
        taken.push_back(image);
    for (TMemoryImage* image : taken)
        cache.RemoveImage(image);
}

// Paints every field of the layout's list once onto an A4 page at 96 dpi, as printing a page does.
void PaintFields(TProgramLayoutFixture& layout)
{
    constexpr float scale = 96.0f / 254.0f;
    const TPaintModeGuard paintMode;
    PrintOutput = true;
    QImage page(int(2100 * scale) + 1, int(2970 * scale) + 1, QImage::Format_ARGB32_Premultiplied);
    page.fill(Qt::white);
    TMyGraphics g(&page, false, true);
    g.ScaleTransform(scale, scale);
    PaintInPlace(g, [&] {
        for (int i = 0; i < layout.felder.Count(); ++i)
            layout.felder.GetFeld(i)->Paint(g);
    });
}

// A text field of 18 x 10 cm on an A4 card with the file's text, painted once.
void PaintTextField(const QByteArray& bytes)
{
    TProgramLayoutFixture layout;
    layout.karte.SetDefault(kaA4_A4_Hochformat);
    auto* feld = new TFeldText(layout.karte.GetSeite(0)->GetBereiche(0), &layout.preview, 0, 0);
    feld->SetPosX(150);
    feld->SetPosY(150);
    feld->SetWidth(1800);
    feld->SetHeight(1000);
    feld->SetFixText(QString::fromUtf8(bytes));
    feld->SetUseParentFont(false);
    feld->DefinedFontInfo()->SetName(QStringLiteral("Liberation Sans"));
    feld->DefinedFontInfo()->SetSize(12);
    layout.felder.Add(feld);
    PaintFields(layout);
}

// A layout file opened and its fields painted.
void OpenAndPaintLayout(const QByteArray& bytes)
{
    TProgramLayoutFixture layout;
    QBuffer in;
    in.setData(bytes);
    in.open(QIODevice::ReadOnly);
    const auto result = layout.datei.ReadLayout(in, false);
    if (!result.Ok())
        throw Exception(QStringLiteral("Layout nicht gelesen"));
    PaintFields(layout);
}

// A graphic font file read and every glyph drawn in full: the glyph grid, then every character as text at 1 cm.
void DrawGraphicFont(const QByteArray& bytes)
{
    QBuffer in;
    in.setData(bytes);
    in.open(QIODevice::ReadOnly);
    TGraphicFont font;
    TReader reader(&in, 1024);
    if (!font.ReadFont(reader))
        throw Exception(QStringLiteral("Keine Grafikschrift"));
    QImage page(800, 1100, QImage::Format_ARGB32_Premultiplied);
    page.fill(Qt::white);
    TGPGraphics g(&page);
    font.DrawChars(g, TRect{0, 0, 800, 600});
    QString all;
    for (int slot = 0; slot < TGraphicFont::SlotCount; ++slot) {
        all += GraphicFontSlotChar(slot);
        if (slot % 15 == 14)
            all += QLatin1Char('\r');
    }
    const TGPRectF rect(0, 600, 800, 500);
    const std::unique_ptr<TGraphicTextChars> chars = font.CreateTextChars(rect, all, 60, 0, 0, 10);
    for (int i = 0; i < chars->Count(); ++i)
        chars->Items(i)->DrawChar(g, rect);
}

// Runs one reader on the file's bytes; throws the reader's error. A fuzz target's name runs its entry point.
void ReadWith(const QString& reader, const QString& path)
{
    for (const TFuzzEntry& entry : FuzzEntries)
        if (reader == QLatin1String(entry.Target)) {
            const QByteArray bytes = ReadAll(path);
            entry.Run(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size()));
            return;
        }
    if (reader == QLatin1String("oldpictures")) {
        // Twenty layouts opened one after the other.
        const QByteArray bytes = ReadAll(path);
        for (int i = 0; i < 20; ++i)
            ReadOldPictures(bytes);
    } else if (reader == QLatin1String("picture")) {
        DecodeImage(ReadAll(path));
    } else if (reader == QLatin1String("displaypicture")) {
        // Shown at an eighth of its size, as a window shows a large picture on a card.
        const QByteArray bytes = ReadAll(path);
        TDisplayPictureKey key;
        key.FullSize = QImageReader(path).size();
        key.Eighths = 1;
        const QSize eighth((key.FullSize.width() + 7) / 8, (key.FullSize.height() + 7) / 8);
        if (DecodeDisplayPicture(bytes, key).size() != eighth)
            throw Exception(QStringLiteral("Bild nicht verkleinert"));
    } else if (reader == QLatin1String("zipstream")) {
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        TMemoryZipStream stream;
        stream.LoadFromStream(file);
        stream.Decompress();
    } else if (reader == QLatin1String("pvx")) {
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        TPVXImage picture;
        picture.LoadFromStream(file);
    } else if (reader == QLatin1String("textfield")) {
        PaintTextField(ReadAll(path));
    } else if (reader == QLatin1String("layoutpaint")) {
        OpenAndPaintLayout(ReadAll(path));
    } else if (reader == QLatin1String("graphicfontdraw")) {
        DrawGraphicFont(ReadAll(path));
    } else if (reader == QLatin1String("helpfile") || reader == QLatin1String("helptopic")) {
        QTemporaryDir folders;
        helpviewer::THelpModel model;
        model.LocalMakerFolder = folders.filePath(QStringLiteral("maker"));
        model.UserDataFolder = folders.filePath(QStringLiteral("user"));
        if (!model.OpenHelpFile(path))
            throw Exception(model.LoadError.isEmpty() ? StartUpError(model.HelpFile.LastError()) : model.LoadError);
        // The first topic's page, as the viewer takes it before showing it.
        if (reader == QLatin1String("helptopic")) {
            helpviewer::TTopic* topic = model.Topics.GetTopic(1);
            if (topic->HTMLText().isEmpty())
                throw Exception(PageError(topic->PageError(), topic->PageSize()));
        }
    }
}

struct TChildResult {
    bool Finished = false; // the child ran to its end and reported
    bool Opened = false;
    QString Message;
    double Seconds = 0;    // processor time of the reading alone
    double Yardsticks = 0; // the same in yardsticks measured by the child
    long PeakMiB = 0;      // how far the reading raised the child program's peak resident memory
};

// Reads the file in a fresh process (this test program, running only the child test below), so the memory
// measured is the reading's and not what earlier tests left.
TChildResult ReadInChild(const QString& reader, const QString& path)
{
    QTemporaryDir dir;
    const QString resultPath = dir.filePath(QStringLiteral("result.txt"));
    std::vector<std::string> environment;
    for (char** entry = environ; *entry; ++entry)
        environment.emplace_back(*entry);
    auto variable = [](const char* name, const QByteArray& value) {
        return (QByteArray(name) + '=' + value).toStdString();
    };
    environment.push_back(variable(ReaderVariable, reader.toUtf8()));
    environment.push_back(variable(FileVariable, QFile::encodeName(path)));
    environment.push_back(variable(ResultVariable, QFile::encodeName(resultPath)));
    std::vector<char*> envp;
    for (std::string& entry : environment)
        envp.push_back(entry.data());
    envp.push_back(nullptr);
    const std::string program = QFile::encodeName(QCoreApplication::applicationFilePath()).toStdString();
    std::string filter = "--gtest_filter=HostileChild.DISABLED_Read";
    std::string disabled = "--gtest_also_run_disabled_tests";
    std::vector<char*> argv = {const_cast<char*>(program.c_str()), filter.data(), disabled.data(), nullptr};

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    TChildResult result;
    const int spawned = posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return result;
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return result;
    const QStringList lines = QString::fromUtf8(ReadAll(resultPath)).split(QLatin1Char('\n'));
    if (lines.size() < 5)
        return result;
    result.Finished = true;
    result.Opened = lines[0] == QLatin1String("opened");
    result.Message = lines[1];
    result.Seconds = lines[2].toDouble();
    result.PeakMiB = lines[3].toLong();
    result.Yardsticks = result.Seconds * 1000 / std::max(lines[4].toDouble(), 1e-3);
    return result;
}

class HostileInputs : public ::testing::Test {
protected:
    // FWK_HOSTILE_KEEP names a folder where the inputs stay for a closer look.
    QString Write(const QString& name, const QByteArray& bytes)
    {
        const QString keep = qEnvironmentVariable("FWK_HOSTILE_KEEP");
        const QString path = keep.isEmpty() ? FDir.filePath(name) : QDir(keep).filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
    QTemporaryDir FDir;
};

} // namespace

// The child's side: reads the file named in the environment and reports; skipped in a normal run.
TEST(HostileChild, DISABLED_Read)
{
    const QString reader = qEnvironmentVariable(ReaderVariable);
    if (reader.isEmpty())
        GTEST_SKIP();
    bool opened = false;
    QString message;
    // The reading's own cost: the program's start-up (fonts, Qt) grows with the tree and is not the reader's.
    const long peakBefore = PeakMiBSinceStart();
    const double start = fwktest::ProcessorMilliseconds();
    try {
        ReadWith(reader, qEnvironmentVariable(FileVariable));
        opened = true;
    } catch (const Exception& error) {
        message = error.Message();
    }
    const double seconds = (fwktest::ProcessorMilliseconds() - start) / 1000;
    const long peak = PeakMiBSinceStart() - peakBefore;
    // The yardstick after the peak is read, so that its own memory does not count; twice, the slower counting.
    const double yardstick = std::max(fwktest::YardstickMilliseconds(), fwktest::YardstickMilliseconds());
    QFile result(qEnvironmentVariable(ResultVariable));
    ASSERT_TRUE(result.open(QIODevice::WriteOnly));
    result.write(QStringLiteral("%1\n%2\n%3\n%4\n%5\n")
                     .arg(opened ? "opened" : "failed", message.simplified())
                     .arg(seconds)
                     .arg(peak)
                     .arg(yardstick)
                     .toUtf8());
}

TEST_F(HostileInputs, EachOpensOrFailsWithTheReadersMessageCheaply)
{
    using hostile::TJpegKind;
    using hostile::TTiffDamage;
    const QString picture = ImageDecodeErrorMessage();
    const QString unpacking = QStringLiteral("Fehler beim Entpacken der Daten");
    const QString invalidBitmap = QStringLiteral("Bitmap ist ungültig");
    const QString damagedStream = errmsg::ReadError();
    const qint64 gib = qint64(1) << 30;
    struct Case {
        const char* name;
        const char* reader;
        std::function<QByteArray()> make;
        QString message; // empty: the input must open
    };
    const Case cases[] = {
        {"png-16384", "picture", [] { return hostile::PngClaiming(16384, 16384); }, picture},
        {"jpeg-baseline-16384", "picture", [] { return hostile::JpegClaiming(TJpegKind::Baseline, 16384, 16384); },
         picture},
        {"jpeg-progressive-16384", "picture",
         [] { return hostile::JpegClaiming(TJpegKind::Progressive, 16384, 16384); }, picture},
        {"jpeg-cmyk-16384", "picture", [] { return hostile::JpegClaiming(TJpegKind::Cmyk, 16384, 16384); }, picture},
        {"tiff-16384", "picture", [] { return hostile::TiffClaiming(16384, 16384, TTiffDamage::ShortStrip); }, picture},
        // Below the pixel cap the other defences hold: the end of the data, libjpeg's memory limit, the strips.
        {"png-11000", "picture", [] { return hostile::PngClaiming(11000, 11000); }, picture},
        {"jpeg-baseline-11000", "picture", [] { return hostile::JpegClaiming(TJpegKind::Baseline, 11000, 11000); },
         picture},
        {"jpeg-progressive-11000", "picture",
         [] { return hostile::JpegClaiming(TJpegKind::Progressive, 11000, 11000); }, picture},
        {"jpeg-cmyk-11000", "picture", [] { return hostile::JpegClaiming(TJpegKind::Cmyk, 11000, 11000); }, picture},
        {"tiff-short-strip-11000", "picture",
         [] { return hostile::TiffClaiming(11000, 11000, TTiffDamage::ShortStrip); }, picture},
        {"tiff-deflate-11000", "picture",
         [] { return hostile::TiffClaiming(11000, 11000, TTiffDamage::DeflateFewBytes); }, picture},
        {"jpeg-cut-at-scan", "picture", [] { return hostile::JpegCutAtScan(); }, picture},
        {"tiff-strip-past-end", "picture", [] { return hostile::TiffClaiming(640, 480, TTiffDamage::StripPastTheEnd); },
         picture},
        {"tiff-cut", "picture", [] { return hostile::TiffCut(); }, picture},
        {"zipstream-1gib", "zipstream", [=] { return hostile::ZipStreamBomb(gib); }, unpacking},
        // Honest packed content still opens, costing its own size once: no doubled buffer, no second copy.
        {"zipstream-48mib", "zipstream", [] { return hostile::ZipStreamBomb(qint64(48) << 20); }, QString()},
        {"pvx-bitmap-1024", "pvx", [] { return hostile::ProtectedPictureBomb(54 + 1024 * 1024 * 4, 1024, 1024); },
         QString()},
        {"pvx-1gib", "pvx", [=] { return hostile::ProtectedPictureBomb(gib); }, invalidBitmap},
        {"pvx-1gib-bitmap-16384", "pvx", [=] { return hostile::ProtectedPictureBomb(gib, 16384, 16384); },
         invalidBitmap},
        // A few bytes behind a header that claims nearly the whole pixel cap.
        {"bmp-32bit-claims-11585", "picture", [] { return hostile::BmpClaiming(11585, 11585, 32, 0, 0, "x"); },
         picture},
        {"bmp-8bit-claims-11585", "picture",
         [] { return hostile::BmpClaiming(11585, 11585, 8, 0, 16, QByteArray(4, '\0')); }, picture},
        {"bmp-rle4-claims-11585", "picture",
         [] { return hostile::BmpClaiming(11585, 11585, 4, 2, 16, QByteArray::fromHex("0000")); }, picture},
        {"bmp-rle8-claims-11585", "picture",
         [] { return hostile::BmpClaiming(11585, 11585, 8, 1, 2, QByteArray::fromHex("FF01")); }, picture},
        {"gif-claims-16384x8192", "picture", [] { return hostile::GifClaiming(16384, 8192); }, picture},
        // Old layouts read their pictures as bytes: twenty files, each with pictures claiming the cap, open
        // cheaply, and a picture a field takes is refused before anything is allocated.
        {"old-layouts-20-claims", "oldpictures",
         [] {
             return hostile::OldPicturesSection({hostile::BmpClaiming(16384, 8192, 8, 0, 256, QByteArray(1024, '\0')),
                                                 hostile::GifClaiming(16384, 8192),
                                                 hostile::BmpClaiming(16384, 8192, 32, 0, 0, QByteArray(600, '\0'))});
         },
         QString()},
        {"help-2.8m-topics", "helpfile", [] { return hostile::HelpFileOfMinimalTopics(2'800'000); }, damagedStream},
        {"help-20000-topics-pages", "helpfile", [] { return hostile::HelpFileOfEntries(20'000); }, QString()},
        {"help-100000-entries", "helpfile", [] { return hostile::HelpFileOfEntries(100'000); },
         StartUpError(helpviewer::hfeNoHelpFile)},
        // A page of 20 MiB would hold the display for half a minute: refused by its stated size, never inflated.
        {"help-topic-20mib", "helptopic", [] { return hostile::HelpFileWithPageOf(qint64(20) << 20); },
         PageError(helpviewer::tpeTooLarge, qint64(20) << 20)},
        {"help-topic-1.5mib", "helptopic", [] { return hostile::HelpFileWithPageOf(qint64(3) << 19); }, QString()},
    };
    for (const Case& c : cases) {
        const QByteArray bytes = c.make();
        const QString path = Write(QString::fromLatin1(c.name), bytes);
        const TChildResult result = ReadInChild(QString::fromLatin1(c.reader), path);
        ASSERT_TRUE(result.Finished) << c.name;
        EXPECT_EQ(result.Opened, c.message.isEmpty()) << c.name << ": " << result.Message.toStdString();
        if (!c.message.isEmpty()) {
            EXPECT_EQ(result.Message, c.message) << c.name;
        }
        // Memory strictly (the sanitizer's shadow memory would count too), time loosely: processor time of the
        // reading alone, in yardsticks. Honest content that opens is allowed the time its size takes; the largest (48 MiB
        // unpacked) stays under 64 MiB only if it is held once.
        if (!UnderSanitizer) {
            EXPECT_LT(result.PeakMiB, 64) << c.name;
        }
        // Old layouts with claims open as fast as a refusal: nothing is decoded that the claim could inflate.
        const bool honest = c.message.isEmpty() && QLatin1String(c.reader) != QLatin1String("oldpictures");
        EXPECT_LT(result.Yardsticks, AllowedYardsticks(honest ? 10.0 : 1.0))
            << c.name << ", " << result.Seconds << " s";
        std::printf("%-26s %8lld bytes  %-8s peak %4ld MiB  %.3f s  %5.1f yardsticks\n", c.name,
                    static_cast<long long>(bytes.size()), result.Opened ? "opened" : "refused", result.PeakMiB,
                    result.Seconds, result.Yardsticks);
    }
}

namespace {

// A layout the layout reader's fuzz target keeps among its reproducers.
QByteArray layoutReproducer(const char* Name)
{
    return ReadAll(QStringLiteral(FWK_FUZZ_SOURCE_DIR "/reproducers/fuzz_layoutfile/%1").arg(QLatin1String(Name)));
}

} // namespace

// Contents whose painting once grew with all they hold: a huge text in one field, a graphic font of huge metafile
// glyphs, a frame of absurd form values. Each is painted in a process of its own within its bounds of processor
// time and memory.
TEST_F(HostileInputs, EachPaintsWithinItsBounds)
{
    struct Case {
        const char* name;
        const char* reader;
        std::function<QByteArray()> make;
        double seconds; // on a quiet desktop processor
        long mib;
    };
    const Case cases[] = {
        {"textfield-1m-characters", "textfield", [] { return hostile::TextOfCharacters(1'000'000); }, 1.0, 300},
        {"graphicfont-90-huge-metafiles", "graphicfontdraw",
         [] { return hostile::GraphicFontOfMetafiles(90, 1'000'000); }, 1.0, 300},
        {"layout-5m-characters", "layoutpaint", [] { return hostile::LayoutWithLongText(5'000'000); }, 2.0, 500},
        // A star frame of 2^31 points with a sharpness, rounding and bulge of a billion: 48 s of painting before
        // the form's reader brought the values into the panel's ranges.
        {"layout-star-frame", "layoutpaint",
         [] { return layoutReproducer("star-frame-of-2e31-points-and-huge-rounding.fwl"); }, 1.0, 300},
    };
    for (const Case& c : cases) {
        const QByteArray bytes = c.make();
        const QString path = Write(QString::fromLatin1(c.name), bytes);
        const TChildResult result = ReadInChild(QString::fromLatin1(c.reader), path);
        ASSERT_TRUE(result.Finished) << c.name;
        EXPECT_TRUE(result.Opened) << c.name << ": " << result.Message.toStdString();
        if (!UnderSanitizer) {
            EXPECT_LT(result.PeakMiB, c.mib) << c.name;
        }
        EXPECT_LT(result.Yardsticks, AllowedYardsticks(c.seconds)) << c.name << ", " << result.Seconds << " s";
        std::printf("%-30s %9lld bytes  peak %4ld MiB  %.3f s  %5.1f yardsticks\n", c.name,
                    static_cast<long long>(bytes.size()), result.PeakMiB, result.Seconds, result.Yardsticks);
    }
}

// Every reproducer of a fuzz finding ends in its own process within 100 MiB and a second of processor time (on a
// quiet desktop processor).
TEST(FuzzReproducers, EachEndsCheaplyInAProcessOfItsOwn)
{
    for (const TFuzzEntry& entry : FuzzEntries) {
        const QDir folder(QStringLiteral(FWK_FUZZ_SOURCE_DIR "/reproducers/%1").arg(QLatin1String(entry.Target)));
        for (const QString& name : folder.entryList(QDir::Files, QDir::Name)) {
            const TChildResult result = ReadInChild(QLatin1String(entry.Target), folder.filePath(name));
            const std::string label = std::string(entry.Target) + "/" + name.toStdString();
            ASSERT_TRUE(result.Finished) << label;
            if (!UnderSanitizer) {
                EXPECT_LT(result.PeakMiB, 100) << label;
            }
            EXPECT_LT(result.Yardsticks, AllowedYardsticks(1.0)) << label << ", " << result.Seconds << " s";
            std::printf("%-56s peak %4ld MiB  %.3f s  %5.1f yardsticks\n", label.c_str(), result.PeakMiB,
                        result.Seconds, result.Yardsticks);
        }
    }
}

TEST_F(HostileInputs, AHundredMegapixelPhotoStillLoads)
{
    const QString path =
        Write(QStringLiteral("photo-100mp.jpg"), hostile::JpegPicture(hostile::TJpegKind::Baseline, 12000, 8400));
    const TChildResult result = ReadInChild(QStringLiteral("picture"), path);
    ASSERT_TRUE(result.Finished);
    EXPECT_TRUE(result.Opened) << result.Message.toStdString();
    // The picture itself is 403 MB of 32-bit pixels.
    if (!UnderSanitizer) {
        EXPECT_LT(result.PeakMiB, 600);
    }
    std::printf("photo-100mp: peak %ld MiB, %.3f s\n", result.PeakMiB, result.Seconds);
}

// A 1-bit picture of 121 megapixels (a few kilobytes) shown smaller: scaled at its own depth, never held at 32 bits.
TEST_F(HostileInputs, ABilevelPictureOf121MegapixelsIsScaledAtItsOwnDepth)
{
    const QString path = Write(QStringLiteral("bilevel-121mp.png"), hostile::BilevelPng(11000, 11000));
    const TChildResult result = ReadInChild(QStringLiteral("displaypicture"), path);
    ASSERT_TRUE(result.Finished);
    EXPECT_TRUE(result.Opened) << result.Message.toStdString();
    // 15 MiB of 1-bit pixels; made 32-bit, they were 462 MiB.
    if (!UnderSanitizer) {
        EXPECT_LT(result.PeakMiB, 100);
    }
    std::printf("bilevel-121mp shown at an eighth: peak %ld MiB, %.3f s\n", result.PeakMiB, result.Seconds);
}

namespace {

// A small red picture, and the same in a pixel format as Qt writes it.
QImage RedPicture()
{
    QImage image(17, 7, QImage::Format_RGB32);
    image.fill(Qt::red);
    return image;
}

QByteArray QtWritten(QImage::Format format, const char* kind)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    RedPicture().convertToFormat(format).save(&buffer, kind);
    return bytes;
}

} // namespace

// What the defences must let through: each kind and layout of picture the codecs read, decoded to the right size.
TEST(LegitimateInputs, PicturesOfEveryLayoutStillLoad)
{
    using hostile::TJpegKind;
    struct Case {
        const char* name;
        QByteArray bytes;
        int width;
        int height;
    };
    const Case cases[] = {
        {"jpeg baseline", hostile::JpegPicture(TJpegKind::Baseline, 300, 200), 300, 200},
        {"jpeg progressive", hostile::JpegPicture(TJpegKind::Progressive, 300, 200), 300, 200},
        {"jpeg cmyk", hostile::JpegPicture(TJpegKind::Cmyk, 300, 200), 300, 200},
        {"tiff plain, strips of 7 rows", hostile::TiffPicture(300, 200, 1, 7), 300, 200},
        {"tiff packbits", hostile::TiffPicture(300, 200, 32773, 16), 300, 200},
        {"tiff deflate, one strip", hostile::TiffPicture(300, 200, 8, 200), 300, 200},
        {"tiff lzw", hostile::TiffPicture(300, 200, 5, 32), 300, 200},
        {"tiff plain tiles", hostile::TiffPicture(300, 200, 1, 0, 64), 300, 200},
        {"tiff deflate tiles", hostile::TiffPicture(300, 200, 8, 0, 64), 300, 200},
        {"bmp 24-bit, odd width", QtWritten(QImage::Format_RGB888, "BMP"), 17, 7},
        {"bmp 8-bit palette", QtWritten(QImage::Format_Indexed8, "BMP"), 17, 7},
        {"bmp 1-bit", QtWritten(QImage::Format_Mono, "BMP"), 17, 7},
        {"bmp run-length 8-bit", hostile::BmpClaiming(4, 2, 8, 1, 2, QByteArray::fromHex("0401000004010001")), 4, 2},
        {"gif", EncodeImage(RedPicture(), ikGif), 17, 7},
    };
    for (const Case& c : cases) {
        ASSERT_FALSE(c.bytes.isEmpty()) << c.name;
        try {
            const TDecodedImage image = DecodeImage(c.bytes);
            EXPECT_EQ(image.Image.size(), QSize(c.width, c.height)) << c.name;
        } catch (const Exception& error) {
            ADD_FAILURE() << c.name << ": " << error.Message().toStdString();
        }
    }
}
