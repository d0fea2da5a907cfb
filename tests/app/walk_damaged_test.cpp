// Walk 5: damaged input on the way. A truncated layout, a text file named ".fwl", a picture that is not one, a data
// file that is not text and a data file removed while the layout is open: each ends in its message and leaves the
// open layout as it was. Layouts whose picture cannot be decoded open, paint, save, print, merge print and export
// with the missing-picture placeholder in its place.
#include "tests/app/walks_fixture.h"

#include "app/fralayer.h"

#include "document/docstate.h"
#include "document/fieldbase/feldflaeche.h"
#include "document/fieldbase/feldgruppe.h"
#include "document/grid/fuehrungslinie.h"
#include "document/grid/fuehrungslinien.h"
#include "document/layers/layer.h"
#include "document/layers/layers.h"
#include "drawing/fontinfopersistent.h"
#include "drawing/imagefilter/bildinfos.h"
#include "drawing/images/displaypictures.h"
#include "drawing/images/imagecache.h"
#include "drawing/images/imagecodecs.h"
#include "fields/card/fwkbereich.h"
#include "fields/card/layoutkarte.h"
#include "fields/felder/fwkfelder.h"
#include "fields/forms/feldform.h"
#include "fields/frames/feldrahmen.h"
#include "fields/layoutfile/layoutfile.h"
#include "fields/lines/feldlinie.h"
#include "fields/picture/feldbild.h"
#include "fields/shapes/feldshape.h"
#include "fields/text/feldtext.h"
#include "fields/text/feldvartext.h"
#include "fills/fillinfo.h"
#include "fills/patterns/patternflowers.h"
#include "fills/patterns/patternhelpers.h"
#include "fills/patterns/patternstripes.h"
#include "fills/patterns/patternranges.h"
#include "fills/patterns/patterntartan.h"
#include "fills/patterns/patterntexture.h"
#include "fills/patterns/patternthreads.h"
#include "fills/patterns/patterntiles.h"
#include "fills/tiles/patterntiles.h"
#include "foundation/zentral.h"
#include "outlines/frames/rahmeninfos.h"
#include "printing/mailmerge/seriendruckinfo.h"
#include "printui/dlgseriendruck.h"
#include "printui/layoutwindow.h"
#include "printui/preview.h"
#include "tests/common/extreme_values.h"
#include "tests/common/test_support.h"
#include "tests/common/work_clock.h"
#include "text/formtext/formtextstream.h"
#include "tests/platform/pdf_tools.h"
#include "texteffects/schriftinfo.h"
#include "vectorshapes/polyparts.h"
#include "text/formtext/formtext.h"
#include "text/formtext/formtextparagraph.h"
#include "widgets/buttoncontrols.h"
#include "widgets/modalresults.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QTest>
#include <QtEndian>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <functional>
#include <malloc.h>
#include <limits>
#include <string>
#include <vector>

namespace apptest {
namespace {

// Every picture here is this long, about the size of the forged files users have met.
constexpr qsizetype PictureBytes = 11 * 1024;

uint32_t pngCrc(const char* Data, qsizetype Length)
{
    uint32_t crc = 0xFFFFFFFFu;
    for (qsizetype i = 0; i < Length; ++i) {
        crc ^= uint8_t(Data[i]);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// A small real picture of the kind whose header claims Width × Height, padded to PictureBytes.
QByteArray pictureClaiming(TImageKind Kind, int Width, int Height)
{
    QImage small(40, 30, QImage::Format_ARGB32);
    small.fill(qRgb(40, 80, 160));
    QByteArray bytes = EncodeImage(small, Kind, 90);
    auto* data = reinterpret_cast<uchar*>(bytes.data());
    switch (Kind) {
    case ikPng: {
        // Signature, length, "IHDR", width, height, …; the checksum covers type and data.
        qToBigEndian<uint32_t>(uint32_t(Width), data + 16);
        qToBigEndian<uint32_t>(uint32_t(Height), data + 20);
        qToBigEndian<uint32_t>(pngCrc(bytes.constData() + 12, 17), data + 29);
        break;
    }
    case ikGif: // the logical screen
        qToLittleEndian<uint16_t>(uint16_t(Width), data + 6);
        qToLittleEndian<uint16_t>(uint16_t(Height), data + 8);
        break;
    case ikJpeg: { // the frame header: marker, length, precision, height, width
        const qsizetype frame = bytes.indexOf(QByteArray("\xFF\xC0", 2));
        EXPECT_GT(frame, 0);
        qToBigEndian<uint16_t>(uint16_t(Height), data + frame + 5);
        qToBigEndian<uint16_t>(uint16_t(Width), data + frame + 7);
        break;
    }
    case ikTiff: { // the first directory's width and length entries
        EXPECT_TRUE(bytes.startsWith(QByteArray("II*\0", 4)));
        const uint32_t ifd = qFromLittleEndian<uint32_t>(data + 4);
        const uint16_t entries = qFromLittleEndian<uint16_t>(data + ifd);
        for (uint16_t i = 0; i < entries; ++i) {
            uchar* entry = data + ifd + 2 + 12 * i;
            const uint16_t tag = qFromLittleEndian<uint16_t>(entry);
            const uint16_t type = qFromLittleEndian<uint16_t>(entry + 2);
            if (tag != 256 && tag != 257)
                continue;
            const uint32_t value = uint32_t(tag == 256 ? Width : Height);
            if (type == 3)
                qToLittleEndian<uint16_t>(uint16_t(value), entry + 8);
            else
                qToLittleEndian<uint32_t>(value, entry + 8);
        }
        break;
    }
    default: break;
    }
    EXPECT_LE(bytes.size(), PictureBytes);
    return bytes + QByteArray(PictureBytes - bytes.size(), '\0');
}

// Red, as the placeholder's text (and the print-area marks) show on screen, on paper and in a JPEG file.
bool isRed(QRgb P)
{
    return qRed(P) > 150 && qGreen(P) < 120 && qBlue(P) < 120 && qRed(P) > qGreen(P) + 60;
}

bool isPainted(QRgb P)
{
    return qRed(P) < 235 || qGreen(P) < 235 || qBlue(P) < 235;
}

bool isSquareGreen(QRgb P)
{
    return qGreen(P) > 150 && qRed(P) < 70 && qBlue(P) < 70;
}

// The pixels passing the test, within Region when it is given.
int pixelsWhere(const QImage& Image, bool (*Test)(QRgb), QRect Region = QRect())
{
    const QImage rgb = Image.convertToFormat(QImage::Format_RGB32);
    Region = Region.isNull() ? rgb.rect() : Region & rgb.rect();
    int n = 0;
    for (int y = Region.top(); y <= Region.bottom(); ++y)
        for (int x = Region.left(); x <= Region.right(); ++x)
            n += Test(rgb.pixel(x, y)) ? 1 : 0;
    return n;
}

QByteArray fileBytes(const QString& Name)
{
    QFile file(Name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The peak of memory this process has used since the last call, over what it uses now, in MiB; the peak starts
// again from what is in use. Memory freed before goes back to the system first: the allocator would hand it out
// again unseen.
qint64 peakGrowthMiB()
{
    const auto value = [](const char* Key) {
        QFile status(QStringLiteral("/proc/self/status"));
        if (!status.open(QIODevice::ReadOnly))
            return qint64(0);
        for (const QByteArray& line : status.readAll().split('\n'))
            if (line.startsWith(Key))
                return line.mid(qsizetype(qstrlen(Key))).trimmed().split(' ').value(0).toLongLong() / 1024;
        return qint64(0);
    };
    static qint64 base = 0;
    const qint64 growth = value("VmHWM:") - base;
    malloc_trim(0);
    QFile reset(QStringLiteral("/proc/self/clear_refs"));
    if (reset.open(QIODevice::WriteOnly))
        reset.write("5");
    reset.close();
    base = value("VmRSS:");
    return growth;
}

struct WalkDamagedInput : WalkTest {
    QString layout;
    QString csv;
    // The steps the user can take back, as the menu offers them, and the field last drawn, still picked.
    QStringList undoSteps;
    TFeldBasis* picked = nullptr;

    // What the user has open: the layout, its two fields and its three addresses.
    void expectAsItWas(const char* Step)
    {
        SCOPED_TRACE(Step);
        EXPECT_EQ(LayoutName, QStringLiteral("Karte"));
        EXPECT_EQ(LayoutFileBase + QStringLiteral(".fwl"), layout);
        EXPECT_EQ(form->Karte()->KartenArt(), kaA4_A5_KlappHoch);
        EXPECT_EQ(form->FelderList()->Count(), 2);
        EXPECT_FALSE(LayoutModified);
        EXPECT_EQ(GetSeriendruckInfo().FileName, csv);
        EXPECT_EQ(GetSeriendruckInfo().RecordCount(), 3);
        EXPECT_TRUE(form->windowTitle().endsWith(QStringLiteral(": Karte"))) << qPrintable(form->windowTitle());
        EXPECT_EQ(undoTexts(), undoSteps);
        EXPECT_TRUE(form->Action(QStringLiteral("AcEditUndo"))->isEnabled());
        EXPECT_EQ(AktFeld, picked);
        EXPECT_TRUE(picked->Selected());
    }

    // A layout of hostile values as the user meets it: File opened through the open-file dialog, the window painted
    // and the layout saved again, each step timed on the processor and the memory's peak growth measured. Opened
    // checks what was read before anything paints it, Painted the window's picture. Reading takes well under a
    // second; painting and saving have room for a slower processor (before, some of these never finished). The
    // memory grows by less than PeakMiB.
    void openPaintAndSave(const QString& File, const char* Name, const std::function<void()>& Opened,
                          const std::function<void(const QImage&)>& Painted = {}, qint64 PeakMiB = 100)
    {
        TPreview* preview = form->LWPreview->Preview();
        // Made before the peak is reset, so that the yardstick's own memory does not count.
        fwktest::TWorkClock clock;
        peakGrowthMiB();
        clock.Restart();
        ASSERT_TRUE(openThroughDialog(File));
        const double openMs = clock.Milliseconds();
        EXPECT_EQ(takeTitles().join(u'|'), QStringLiteral("Layoutdatei öffnen:"));
        Opened();
        if (HasFatalFailure())
            return;

        clock.Restart();
        preview->repaint();
        QApplication::processEvents();
        const double paintMs = clock.Milliseconds();
        const qint64 peak = peakGrowthMiB();
        if (Painted)
            Painted(preview->Frame().copy());
        shot(QString::fromLatin1(Name));

        takeTitles();
        clock.Restart();
        EXPECT_TRUE(form->SaveLayout(false));
        const double saveMs = clock.Milliseconds();
        EXPECT_EQ(takeTitles().join(u'|'), QString());
        EXPECT_FALSE(LayoutModified);
        // Processor time in yardsticks measured in this process, so that a busy machine stretches both alike.
        const double yardstick = clock.Yardstick();
        const double open = openMs / yardstick, paint = paintMs / yardstick, save = saveMs / yardstick;
        std::printf("%s: %lld bytes, opened in %.0f ms (%.1f yardsticks), painted in %.0f ms (%.1f; %lld MiB more at "
                    "the peak), saved in %.0f ms (%.1f)\n",
                    Name, qlonglong(QFileInfo(File).size()), openMs, open, paintMs, paint, qlonglong(peak), saveMs,
                    save);
        std::fflush(stdout);
        const int slower = fwktest::UnderSanitizer ? 5 : 1;
        EXPECT_LT(open, fwktest::YardsticksFor(1) * slower);
        EXPECT_LT(paint, fwktest::YardsticksFor(3) * slower);
        EXPECT_LT(save, fwktest::YardsticksFor(3) * slower);
        if (!fwktest::UnderSanitizer) {
            EXPECT_LT(peak, PeakMiB);
        }
    }

    // The square Feld filled with Pattern, saved as Name and taken through openPaintAndSave; Feld is the square read.
    void savePatternAndReopen(TFeldFlaeche*& Feld, const TPatternBasic& Pattern, const char* Name,
                              const std::function<void()>& Opened, const std::function<void(const QImage&)>& Painted,
                              qint64 PeakMiB = 100)
    {
        Feld->InnerFill()->SetPattern(&Pattern);
        LayoutModified = true;
        const QString file = saveAs(QString::fromLatin1(Name));
        takeTitles();
        ASSERT_TRUE(QFileInfo::exists(file));
        openPaintAndSave(
            file, Name,
            [&] {
                ASSERT_EQ(form->FelderList()->Count(), 1);
                Feld = static_cast<TFeldFlaeche*>(form->FelderList()->GetFeld(0));
                Opened();
            },
            Painted, PeakMiB);
    }

    // The picture of the layout's area at X, Y (layout units) of Width × Height (Size × Size) in the window's frame.
    QRect rectInFrame(float X, float Y, float Width, float Height) const
    {
        const TGPRectF& area = form->Karte()->GetBereich(stSeite1)->PaintRect();
        return form->LWPreview->Preview()
            ->LayoutToDevice()
            .mapRect(QRectF(area.X + X, area.Y + Y, Width, Height))
            .toRect();
    }
    QRect squareInFrame(float X, float Y, float Size) const { return rectInFrame(X, Y, Size, Size); }

    // The fields now on the card written by the program's own writer as Name, but without the preview: painting them
    // would meet the values before the file is there. The fields then leave the open layout before anything paints
    // them; answers the file.
    QString writeAndClear(const QString& Name)
    {
        const QString file = LayoutPath + Name + QStringLiteral(".fwl");
        {
            QDir().mkpath(LayoutPath);
            QFile out(file);
            EXPECT_TRUE(out.open(QIODevice::WriteOnly));
            TLayoutFile writer(*form->Karte(), *form->FelderList());
            writer.WriteLayout(out, false);
        }
        // Kept beside the pictures: the layouts serve as reproducers of the layout reader's fuzz target.
        const QString kept = fwktest::outputPath(QStringLiteral("hostile-layouts/%1.fwl").arg(Name));
        QDir().mkpath(QFileInfo(kept).absolutePath());
        QFile::remove(kept);
        QFile::copy(file, kept);
        GetAktLayer()->DelFelder();
        EXPECT_EQ(form->FelderList()->Count(), 0);
        LayoutModified = false;
        takeTitles();
        return file;
    }

    // A field of the walks' size on the front: 120 × 80 mm (Width × Height) at 20, 20 mm.
    void placeAt20(TFeldBasis* Feld, float Width = 1200, float Height = 800)
    {
        placeField(Feld, 200, 200, Width, Height);
    }

    // The window's picture of the card as it is now.
    QImage framePainted()
    {
        TPreview* preview = form->LWPreview->Preview();
        preview->repaint();
        QApplication::processEvents();
        return preview->Frame().copy();
    }

    // The window's picture once its pictures' decoding has ended. A paint hands a picture to the decoding threads;
    // the picture is final once a paint finds nothing left to decode. Waiting for no pending decode alone could end
    // before the first paint queued one.
    QImage decodedFramePainted()
    {
        TPreview* preview = form->LWPreview->Preview();
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                preview->repaint();
                return DisplayPicturesPending() == 0;
            },
            20000));
        return framePainted();
    }
};

// The pixels outside Inside (grown by Margin) that differ between two pictures of the same size.
int changedOutside(const QImage& Before, const QImage& After, const QRect& Inside, int Margin = 2)
{
    const QImage a = Before.convertToFormat(QImage::Format_RGB32), b = After.convertToFormat(QImage::Format_RGB32);
    const QRect kept = Inside.adjusted(-Margin, -Margin, Margin, Margin);
    int n = 0;
    for (int y = 0; y < std::min(a.height(), b.height()); ++y)
        for (int x = 0; x < std::min(a.width(), b.width()); ++x)
            n += !kept.contains(x, y) && a.pixel(x, y) != b.pixel(x, y) ? 1 : 0;
    return n;
}

TEST_F(WalkDamagedInput, EachEndsInItsMessageAndLeavesTheOpenLayoutAsItWas)
{
    walk = QStringLiteral("walk5");
    ASSERT_NO_FATAL_FAILURE(firstStart(kaA4_A5_KlappHoch));
    form->SelectPageTab(stSeite1);
    drawField(QStringLiteral("AcFelderFlaeche"), 200, 200, 600, 500);
    drawField(QStringLiteral("AcFelderFlaeche"), 200, 700, 700, 900);
    ASSERT_EQ(form->FelderList()->Count(), 2);
    csv = DataPath + QStringLiteral("Adressen.csv");
    writeBytes(csv, "Vorname;Name;Ort\nJürgen;Weiß;Köln\nÄnne;Groß;Gießen\nUlf;Öztürk;Düsseldorf\n");
    connectData(csv);
    ASSERT_EQ(GetSeriendruckInfo().RecordCount(), 3);
    layout = saveAs(QStringLiteral("Karte"));
    ASSERT_TRUE(QFileInfo::exists(layout));
    ASSERT_FALSE(LayoutModified);
    undoSteps = undoTexts();
    ASSERT_FALSE(undoSteps.isEmpty());
    picked = AktFeld;
    ASSERT_EQ(picked, form->FelderList()->GetFeld(1));
    ASSERT_TRUE(picked->Selected());
    takeTitles();
    shot(QStringLiteral("saved"));

    // A truncated layout, and a text file named ".fwl", through the open-file dialog.
    QFile whole(layout);
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
    const QByteArray bytes = whole.readAll();
    whole.close();
    const QString truncated = LayoutPath + QStringLiteral("Abgebrochen.fwl");
    writeBytes(truncated, bytes.left(bytes.size() * 2 / 3));
    const QString text = LayoutPath + QStringLiteral("Notizen.fwl");
    writeBytes(text, "Einkaufsliste:\nÄpfel, Birnen, Möhren\n");
    for (const QString& file : {truncated, text}) {
        EXPECT_FALSE(openThroughDialog(file));
        const QStringList titles = takeTitles();
        ASSERT_FALSE(titles.isEmpty());
        EXPECT_TRUE(titles.contains(QStringLiteral("Fehler in Layout-Datei!"))
                    || titles.contains(QStringLiteral("Falsche Layout-Version")))
            << qPrintable(titles.join(QLatin1Char('|')));
        expectAsItWas(qPrintable(QFileInfo(file).fileName()));
        shot(QFileInfo(file).completeBaseName());
    }

    // A picture that is not one, dropped on the card.
    const QString picture = PicturePath + QStringLiteral("Urlaub.jpg");
    writeBytes(picture, "Das ist kein Bild, nur Text mit Umlauten: äöü.\n");
    form->LWPreviewDropFiles({picture}, TPoint{1000, 1200});
    {
        const QStringList titles = takeTitles();
        EXPECT_FALSE(titles.isEmpty()) << "the user is told";
        expectAsItWas("picture");
    }
    shot(QStringLiteral("picture"));

    // A data file that is not text: the source stays the one connected.
    const QString binary = DataPath + QStringLiteral("Tabelle.csv");
    QByteArray junk("\x89PNG\r\n\x1a\n", 8);
    for (int i = 0; i < 2000; ++i)
        junk.append(char(i * 37 % 256));
    writeBytes(binary, junk);
    connectData(binary);
    {
        const QStringList titles = takeTitles();
        EXPECT_GE(titles.size(), 2) << "the file choice, then the message: "
                                    << qPrintable(titles.join(QLatin1Char('|')));
        expectAsItWas("binary data file");
    }
    shot(QStringLiteral("binary-data"));

    // The data file removed while the layout is open: opening the layout again tells so; the layout opens.
    ASSERT_TRUE(QFile::remove(csv));
    EXPECT_TRUE(openThroughDialog(layout));
    EXPECT_TRUE(takeTitles().contains(QStringLiteral("Datenquelle nicht gefunden!")));
    EXPECT_EQ(LayoutName, QStringLiteral("Karte"));
    EXPECT_EQ(form->FelderList()->Count(), 2);
    shot(QStringLiteral("data-removed"));
}

TEST_F(WalkDamagedInput, APictureThatCannotBeDecodedShowsThePlaceholderAndTheLayoutStillSavesPrintsAndExports)
{
    walk = QStringLiteral("walk5-bild");
    ASSERT_NO_FATAL_FAILURE(firstStart(kaA4_A4_Hochformat));
    TFWKBereich* front = form->Karte()->GetBereich(stSeite1);
    TPreview* preview = form->LWPreview->Preview();
    // A picture, and a green square painted after it, overlapping it.
    QImage photo(40, 30, QImage::Format_RGB32);
    photo.fill(qRgb(200, 160, 40));
    QByteArray standInBytes = EncodeImage(photo, ikPng);
    standInBytes.append(QByteArray(PictureBytes - standInBytes.size(), '\0'));
    const QString standInFile = PicturePath + QStringLiteral("Urlaub.png");
    writeBytes(standInFile, standInBytes);
    place(new TFeldBild(standInFile, front, preview, 0, 0), 300, 300, 1000, 800);
    addSquare(stSeite1, 0xFF00C000, 1100, 1000, 700);
    const QByteArray saved = fileBytes(saveAs(QStringLiteral("Bild")));
    takeTitles();
    ASSERT_EQ(saved.count(standInBytes), 1);
    const QByteArray standInKey = ImageStreamKey(standInBytes).toLatin1();
    ASSERT_GE(saved.count(standInKey), 2) << "the picture and the field's reference to it";

    // The window once the picture's decoding has ended: the placeholder's text in the picture's place, the square
    // painted after it and the print-area marks around the page.
    const auto expectPainted = [&] {
        const QImage frame = decodedFramePainted();
        const TGPRectF& area = form->Karte()->GetBereich(stSeite1)->PaintRect();
        const QRect picture = preview->LayoutToDevice().mapRect(QRectF(area.X + 300, area.Y + 300, 1000, 800)).toRect();
        const int red = pixelsWhere(frame, isRed, picture);
        EXPECT_GT(red, 20) << "\"Hier fehlt Ihr Bild\"";
        EXPECT_GT(pixelsWhere(frame, isRed) - red, 200) << "the print-area marks";
        EXPECT_GT(pixelsWhere(frame, isSquareGreen), 2000) << "the field painted after the picture";
    };
    const QString opening = QStringLiteral("Layoutdatei öffnen:");
    struct Case {
        const char* Name;
        TImageKind Kind;
        int Side;
    };
    for (const Case& c : {Case{"png", ikPng, 60000}, Case{"gif", ikGif, 65535}, Case{"jpeg", ikJpeg, 16384},
                          Case{"tiff", ikTiff, 16384}}) {
        SCOPED_TRACE(c.Name);
        const QString name = QStringLiteral("Bild-%1").arg(QLatin1String(c.Name));
        // The layout as the program would have saved it with the forged picture in it.
        const QByteArray forged = pictureClaiming(c.Kind, c.Side, c.Side);
        EXPECT_THROW(DecodeImage(forged), EImageError);
        QByteArray layout = saved;
        layout.replace(standInBytes, forged);
        layout.replace(standInKey, ImageStreamKey(forged).toLatin1());
        const QString file = LayoutPath + name + QStringLiteral(".fwl");
        writeBytes(file, layout);

        // Opened and painted without a message: the placeholder where the picture would be, the square over it.
        ASSERT_TRUE(openThroughDialog(file));
        EXPECT_EQ(takeTitles().join(u'|'), opening);
        ASSERT_EQ(form->FelderList()->Count(), 2);
        expectPainted();
        shot(name + QStringLiteral("-geoeffnet"));

        // Edited and saved with Ctrl+S: no message, no temporary file, the picture's bytes kept.
        drawField(QStringLiteral("AcFelderFlaeche"), 1400, 2200, 1900, 2700);
        ASSERT_EQ(form->FelderList()->Count(), 3);
        ASSERT_TRUE(LayoutModified);
        takeTitles();
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
        QTest::keyClick(form.get(), Qt::Key_S, Qt::ControlModifier);
        EXPECT_EQ(takeTitles().join(u'|'), QString());
        EXPECT_FALSE(LayoutModified);
        EXPECT_FALSE(QFileInfo::exists(LayoutPath + name + QStringLiteral(".~fwl")));
        EXPECT_EQ(fileBytes(file).count(forged), 1);

        // Opened again: all three fields, the placeholder once more.
        ASSERT_TRUE(openThroughDialog(file));
        EXPECT_EQ(takeTitles().join(u'|'), opening);
        EXPECT_EQ(form->FelderList()->Count(), 3);
        expectPainted();
        shot(name + QStringLiteral("-wieder-geoeffnet"));

        // Printed into a PDF file and exported as JPEG, each with the placeholder and the square.
        const QString pdf = path(name + QStringLiteral(".pdf"));
        runner->File = pdf;
        act("AcDateiDrucken")->trigger();
        runner->File.clear();
        EXPECT_EQ(takeTitles().join(u'|'), QStringLiteral("Drucken in PDF-Datei"));
        const QImage page = pdftools::rasterise(pdf, 50, 1);
        ASSERT_FALSE(page.isNull()) << "no PDF file";
        fwktest::savePng(page, QStringLiteral("walks/%1-%2-gedruckt.png").arg(walk, name));
        EXPECT_GT(pixelsWhere(page, isRed), 20);
        EXPECT_GT(pixelsWhere(page, isSquareGreen), 2000);
        act("MIDateiJPEG")->trigger();
        EXPECT_EQ(takeTitles().join(u'|'), QString());
        const QImage jpeg(LayoutFileBase + QStringLiteral(".jpg"));
        ASSERT_FALSE(jpeg.isNull()) << "no JPEG file";
        fwktest::savePng(jpeg, QStringLiteral("walks/%1-%2-export.png").arg(walk, name));
        EXPECT_GT(pixelsWhere(jpeg, isRed), 20);
        EXPECT_GT(pixelsWhere(jpeg, isSquareGreen), 2000);
    }

    // The last of them printed as a merge print: a page for each record, each with the placeholder and the square.
    const QString data = DataPath + QStringLiteral("Gaeste.csv");
    writeBytes(data, "Name;Ort\nJürgen;Köln\nÄnne;Gießen\n");
    connectData(data);
    takeTitles();
    const QString merged = path(QStringLiteral("Bild-Serie.pdf"));
    mergePrintToPdf(merged);
    EXPECT_FALSE(takeTitles().contains(QStringLiteral("Schwerer Programm-Fehler")));
    ASSERT_EQ(pdftools::pageSizes(merged).size(), 2u);
    for (int number = 1; number <= 2; ++number) {
        SCOPED_TRACE(number);
        const QImage page = pdftools::rasterise(merged, 50, number);
        fwktest::savePng(page, QStringLiteral("walks/%1-serie-%2.png").arg(walk).arg(number));
        EXPECT_GT(pixelsWhere(page, isRed), 20);
        EXPECT_GT(pixelsWhere(page, isSquareGreen), 2000);
    }
}

// A rectangle whose fill is the threads pattern with values no dialog gives (as an old or a forged file holds
// them), saved as the program saves it, then opened through the open-file dialog, painted and saved again: each
// step within about a second and 100 MiB, whatever the values, and the values read come into the dialog's ranges.
// The dialog's own largest values take no longer. The working picture of a tile of 1024 pixels, four times as wide,
// holds a byte a pixel for a single colour: the memory grows by less than 40 MiB (a picture of four bytes a pixel
// took 64).
TEST_F(WalkDamagedInput, ThreadsFillsOfAnyStoredValuesOpenPaintAndSaveWithinASecond)
{
    walk = QStringLiteral("walk5-faeden");
    ASSERT_NO_FATAL_FAILURE(firstStart(kaA4_A4_Hochformat));
    addSquare(stSeite1, 0xFFFFFFFF, 200, 200, 1200);
    auto* feld = static_cast<TFeldFlaeche*>(form->FelderList()->GetFeld(form->FelderList()->Count() - 1));
    struct Case {
        const char* Name;
        int Anzahl, Dicke, Laenge, Size;
        bool Quer;
    };
    for (const Case& c :
         {Case{"Faeden-alte-Grenzen", 100000, 1000, 1 << 22, 1024, true},
          Case{"Faeden-dick", 100000, 1000000, 1000, 1024, false}, Case{"Faeden-kurz", 100000, 1000, 5, 256, true},
          Case{"Faeden-Dialog-Maximum", ThreadsAnzahlRange.Max, ThreadsDickeRange.Max, ThreadsLaengeRange.Max,
               ThreadsPatternSizeRange.Max, true}}) {
        SCOPED_TRACE(c.Name);
        TPatternThreads threads;
        threads.SetAnzahl(c.Anzahl);
        threads.SetDicke(c.Dicke);
        threads.SetLaenge(c.Laenge);
        threads.SetPatternSize(c.Size);
        threads.SetQuer(c.Quer);
        threads.SetZufall(true);
        threads.SetAbweichung(30);
        threads.DeleteFarbe(0);
        threads.AddFarbe(0xFFD00000);
        ASSERT_NO_FATAL_FAILURE(savePatternAndReopen(
            feld, threads, c.Name,
            [&] {
                const auto* read = dynamic_cast<const TPatternThreads*>(feld->InnerFill()->Pattern());
                ASSERT_NE(read, nullptr);
                EXPECT_EQ(read->Anzahl(), std::min(c.Anzahl, ThreadsAnzahlRange.Max));
                EXPECT_EQ(read->Dicke(), std::min(c.Dicke, ThreadsDickeRange.Max));
                EXPECT_EQ(read->Laenge(), std::clamp(c.Laenge, ThreadsLaengeRange.Min, ThreadsLaengeRange.Max));
            },
            [&](const QImage& Frame) {
                const QRect square = squareInFrame(200, 200, 1200);
                EXPECT_GT(pixelsWhere(Frame, isRed, square), square.width() * square.height() / 10) << "the threads";
            },
            40));
    }
}

// Element patterns with the dialog's largest counts and elements far below a pixel, petals of half a millimetre each a
// conic blend, overlapping large elements at a tiny step, a tartan of the dialog's widest bands, a picture texture and
// lozenge tiles of sizes no dialog gives: each layout opens through the dialog, paints and saves within about a second
// and 100 MiB, and shows its pattern.
TEST_F(WalkDamagedInput, ElementAndTilePatternsOfAnyStoredValuesOpenPaintAndSaveWithinASecond)
{
    walk = QStringLiteral("walk5-muster");
    ASSERT_NO_FATAL_FAILURE(firstStart(kaA4_A4_Hochformat));
    addSquare(stSeite1, 0xFFFFFFFF, 200, 200, 1200);
    auto* feld = static_cast<TFeldFlaeche*>(form->FelderList()->GetFeld(form->FelderList()->Count() - 1));
    auto red = [](TPatternFill* fill) {
        fill->SetFillType(pftMultiColor);
        for (int i = 0; i < fill->ColorCount(); ++i)
            fill->SetFillColors(i, 0xFFD00000);
    };
    struct Case {
        const char* Name;
        std::function<TPatternPtr()> Make;
    };
    const Case cases[] = {
        {"Blumen-winzig",
         [&] {
             auto flower = std::make_unique<TPatternFlower>();
             flower->SetBlaetter(MaxDialogPetals);
             flower->SetRadius(0.05f);
             flower->SetAbstand(0);
             flower->SetBlattLaenge(0.1f);
             flower->SetBlattBreite(0.05f);
             red(flower->CenterFill());
             red(flower->PentalFill());
             return TPatternPtr(flower.release());
         }},
        {"Blumen-Konus-klein",
         [&] {
             // Forty petals of half a millimetre, each a conic blend: before, the flower counted its outlines and
             // not their fills, and took seconds over a page.
             auto flower = std::make_unique<TPatternFlower>();
             flower->SetBlaetter(MaxDialogPetals);
             flower->SetRadius(5.0f / 6), flower->SetAbstand(0);
             flower->SetBlattLaenge(5.0f / 3), flower->SetBlattBreite(5.0f / 6);
             extremes::SetConic(flower->PentalFill());
             extremes::SetConic(flower->CenterFill());
             return TPatternPtr(flower.release());
         }},
        {"Sterne-winzig",
         [&] {
             auto star = std::make_unique<TPatternStar>();
             star->SetCorners(MaxDialogStarCorners);
             star->SetRadius(0.15f);
             red(star->Fill());
             return TPatternPtr(star.release());
         }},
        {"Kreise-ueberlappend",
         [&] {
             auto circles = std::make_unique<TPatternCircles>();
             circles->SetOuterCircles(MaxDialogOuterCircles);
             circles->SetInnerRadius(5);
             circles->SetOuterDistance(0);
             circles->SetOuterRadius(2.5f);
             circles->SetDeltaX(-19.7f);
             circles->SetDeltaY(-19.7f);
             red(circles->InnerFill());
             red(circles->OuterFill());
             return TPatternPtr(circles.release());
         }},
        {"Schottenkaro-Dialog-Maximum",
         [] {
             auto tartan = std::make_unique<TPatternTartan>();
             for (int i = 0; i < tartan->Count(); ++i)
                 tartan->GetBand(i)->SetSize(i % 2 ? 1000 : TartanBandSizeRange.Max);
             return TPatternPtr(tartan.release());
         }},
        {"Textur-winzig",
         [] {
             // A picture of red and blue squares shown at a ten-thousandth of its size.
             QImage picture(40, 40, QImage::Format_ARGB32);
             for (int y = 0; y < picture.height(); ++y)
                 for (int x = 0; x < picture.width(); ++x)
                     picture.setPixel(x, y, (x / 10 + y / 10) % 2 ? qRgb(208, 0, 0) : qRgb(0, 0, 208));
             auto texture = std::make_unique<TPatternTexture>();
             texture->SetTextureFile(QString());
             texture->SetBmpTextureOrg(DecodeImage(EncodeImage(picture, ikPng)));
             texture->SetTileSize(1e-4f);
             return TPatternPtr(texture.release());
         }},
        {"Rauten-feindlich",
         [] {
             TPatternTileRaute raute;
             raute.SetRautenBreite(1e9f);
             raute.SetRautenHoehe(-5);
             for (int i = 0; i < 300; ++i)
                 raute.RautenFuellung()->AddColor(i % 2 ? 0xFFD00000 : 0xFF0000D0);
             return TPatternPtr(new TPatternTiles(&raute));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const TPatternPtr pattern = c.Make();
        ASSERT_NO_FATAL_FAILURE(savePatternAndReopen(
            feld, *pattern, c.Name,
            [&] {
                ASSERT_NE(feld->InnerFill()->Pattern(), nullptr);
                EXPECT_EQ(feld->InnerFill()->Pattern()->PatternType(), pattern->PatternType());
                if (const auto* texture = dynamic_cast<const TPatternTexture*>(feld->InnerFill()->Pattern())) {
                    EXPECT_EQ(texture->TileSize(), TextureTileSizeRange.Min);
                }
                if (const auto* tiles = dynamic_cast<const TPatternTiles*>(feld->InnerFill()->Pattern())) {
                    const auto* raute = dynamic_cast<const TPatternTileRaute*>(tiles->Tile());
                    ASSERT_NE(raute, nullptr);
                    EXPECT_EQ(raute->RautenBreite(), TileLengthRange.Max);
                    EXPECT_EQ(raute->RautenHoehe(), TileLengthRange.Min);
                }
            },
            [&](const QImage& Frame) {
                const QRect square = squareInFrame(200, 200, 1200);
                EXPECT_GT(pixelsWhere(Frame, isPainted, square.adjusted(4, 4, -4, -4)),
                          square.width() * square.height() / 2)
                    << "the pattern";
            }));
    }
}

// Frames, lines and texts with values no dialog gives (as a forged or damaged file holds them: counts of 2^31, a
// font of a million points, widths of 1e9, numbers that are none), then opened through the open-file dialog, painted
// and saved again: each step within about a second and 100 MiB.
TEST_F(WalkDamagedInput, FramesAndTextsOfAnyStoredValuesOpenPaintAndSaveWithinASecond)
{
    walk = QStringLiteral("walk5-werte");
    ASSERT_NO_FATAL_FAILURE(firstStart(kaA4_A4_Hochformat));
    TPreview* preview = form->LWPreview->Preview();
    constexpr float Huge = 1e9f;
    const float NaN = std::numeric_limits<float>::quiet_NaN();
    const auto place = [this](TFeldBasis* Feld) { placeAt20(Feld); };
    const auto frame = [&](const std::function<void(TFeldRahmen&)>& Set) {
        auto* feld = new TFeldRahmen(form->Karte()->GetBereich(stSeite1), preview, 0, 0);
        Set(*feld);
        place(feld);
    };
    const auto text = [&](const std::function<void(TFeldText&)>& Set) {
        auto* feld = new TFeldText(form->Karte()->GetBereich(stSeite1), preview, 0, 0);
        feld->SetText(QStringLiteral("Hallo Welt, ein Text mit Effekten"));
        feld->SetUseParentFont(false);
        feld->DefinedFontInfo()->SetName(QStringLiteral("Liberation Sans"));
        feld->DefinedFontInfo()->SetSize(24);
        Set(*feld);
        place(feld);
    };
    struct Case {
        const char* Name;
        std::function<void()> Make;
    };
    std::vector<Case> cases = {
        {"Linien-riesig",
         [&] {
             frame([&](TFeldRahmen& f) {
                 TRahmenInfos& l = *f.LinienInfos();
                 for (int i = 0; i < 60; ++i)
                     l.Add(TRLEckenTyp(i % 8), 0xFF0000C0, i % 2 ? Huge : 0.001f, i % 3 ? Huge : -Huge,
                           i % 2 ? Huge : 0.0001f);
             });
         }},
        {"Linien-NaN",
         [&] {
             frame([&](TFeldRahmen& f) {
                 for (int i = 0; i < 60; ++i)
                     f.LinienInfos()->Add(TRLEckenTyp(i % 8), 0xFF0000C0, NaN, NaN, NaN);
             });
         }},
        {"Muster-kurz",
         [&] {
             frame([&](TFeldRahmen& f) {
                 f.SetRahmenType(rtMuster);
                 for (int i = 0; i < 40; ++i) {
                     auto info = std::make_unique<TRMusterInfo>();
                     info->Laenge = 1e-6f;
                     info->Dicke = i % 2 ? Huge : 1e-6f;
                     info->HoeheO = Huge;
                     info->Colored = i % 4 == 0;
                     info->ColorWidth = 1e-6f;
                     f.MusterInfos()->Add(std::move(info));
                 }
             });
         }},
        {"Symbole-klein",
         [&] {
             frame([&](TFeldRahmen& f) {
                 f.SetRahmenType(rtSymbol);
                 f.SetSymbolArt(rsaTTFont);
                 f.SFontCharH()->SetFontName(QStringLiteral("Liberation Sans"));
                 f.SFontCharH()->SetFontSize(1e-3f);
                 f.SFontCharH()->SetChar(QLatin1Char('W'));
                 f.SetSMinAbstand(INT_MIN + 1);
                 f.SetSVarGroesse(rsvWGroesser);
                 f.SetSMinGroesse(INT_MAX);
             });
             frame([&](TFeldRahmen& f) {
                 f.SetRahmenType(rtSymbol);
                 f.SetSymbolArt(rsaTTFont);
                 f.SFontCharH()->SetFontName(QStringLiteral("Liberation Sans"));
                 f.SFontCharH()->SetFontSize(1e6f);
                 f.SetSMinAbstand(-1000);
             });
         }},
        {"Text-Schriftgroesse", [&] { text([&](TFeldText& f) { f.DefinedFontInfo()->SetSize(1e6f); }); }},
        {"Text-Gluehen",
         [&] {
             text([&](TFeldText& f) {
                 TSchriftInfo& s = *f.SchriftInfo();
                 s.FTextEffekt = teGluehen;
                 s.FBreiteGluehen = 250;
                 s.FTextOutline = toGlowing;
                 s.FBreiteGL1 = Huge;
                 s.FBreiteGL2 = 4000;
                 s.FTextHG = thGluehen;
                 s.FRelSizeHGGluehen = Huge;
             });
         }},
        {"Text-Extrudiert",
         [&] {
             text([&](TFeldText& f) {
                 TSchriftInfo& s = *f.SchriftInfo();
                 s.FTextEffekt = teExtruiert;
                 s.FBreiteExtrude = 4000;
                 s.FTextOutline = toDblOutline;
                 s.FBreiteUL1 = Huge;
                 s.FBreiteUL2 = Huge;
                 s.FTextHG = thOversized;
                 s.FRelSizeHGOversized = Huge;
             });
         }},
        {"Text-Schatten-Tanzend",
         [&] {
             text([&](TFeldText& f) {
                 TSchriftInfo& s = *f.SchriftInfo();
                 s.FTextEffekt = teSchatten;
                 s.FBreiteSchatten = Huge;
                 s.FTextHG = thPolygon;
                 s.FRelSizeHGPolygonX = Huge;
                 s.FRelSizeHGPolygonY = Huge;
                 s.FSmoothHGPolygon = Huge;
                 s.FCharOffset = true;
                 s.FCharMaxOffsetX = Huge;
                 s.FCharMaxOffsetY = Huge;
                 s.FCharOffsets.assign(30, TGPPointF(Huge, -Huge));
                 s.FCharRotate = true;
                 s.FCharMaxRotate = Huge;
                 s.FCharRotates.assign(30, Huge);
             });
         }},
        {"Text-Kreis",
         [&] {
             text([&](TFeldText& f) {
                 f.TextInfo()->SetTextRichtung(trKreisfoermig);
                 f.TextInfo()->SetVonWinkel(-Huge);
                 f.TextInfo()->SetBisWinkel(Huge);
                 f.TextInfo()->SetZeilenhoehe(1e-9f);
             });
         }},
        {"Text-Zeilenhoehe",
         [&] {
             text([&](TFeldText& f) {
                 f.TextInfo()->SetZeilenhoehe(Huge);
                 f.TextInfo()->SetTxtAngle(NaN);
             });
         }},
        {"Linie-riesig",
         [&] {
             auto* feld = new TFeldLinie(form->Karte()->GetBereich(stSeite1), preview, 0, 0);
             feld->SetLinienType(ltRahmen);
             feld->SetDicke(Huge);
             feld->SetMuster(true);
             feld->SetMusterType(mtRaute);
             feld->SetMusterDicke(1);
             feld->SetMusterLaenge(1);
             feld->SetMusterAbstand(INT_MIN + 1);
             place(feld);
         }},
    };
    const std::pair<TFormTyp, const char*> forms[] = {
        {ftPolygon, "Form-Polygon"},         {ftStern, "Form-Stern"},
        {ftSternPoly, "Form-SternPoly"},     {ftSternAbger, "Form-SternAbger"},
        {ftSternKonkav, "Form-SternKonkav"}, {ftStern3D, "Form-Stern3D"},
        {ftSternWeihn, "Form-SternWeihn"},   {ftKreuz1, "Form-Kreuz"},
        {ftRoundRect, "Form-RoundRect"},     {ftKissen, "Form-Kissen"}};
    for (const auto& [typ, caption] : forms)
        cases.push_back({caption, [&, typ = typ] {
                             frame([&](TFeldRahmen& f) {
                                 TRahmenForm& r = f.LinienInfos()->Form();
                                 r.SetForm(typ);
                                 r.FormInfos().SetEcken(INT_MAX);
                                 r.FormInfos().SetSchaerfe(Huge);
                                 r.FormInfos().SetAbrundung(Huge);
                                 r.FormInfos().SetDrehung(Huge);
                                 r.Rundungen().SetRundungA(Huge);
                                 r.Rundungen().SetRundungH(Huge);
                                 r.Buchtungen().SetBuchtungO(Huge);
                             });
                         }});
    // Form fields: boards with bevels and board lines of 1e9, a stripe of 2^31 units at an angle of 2^31 degrees.
    for (const auto& [typ, caption] : {std::pair{ftErhTafel, "Form-Tafel"}, std::pair{ftVertTafel, "Form-Vertieft"},
                                       std::pair{ftDiagStreifen, "Form-Streifen"}})
        cases.push_back({caption, [&, typ = typ] {
                             auto* feld = new TFeldForm(form->Karte()->GetBereich(stSeite1), preview, 0, 0);
                             feld->SetFormTyp(typ);
                             feld->SetRahmenBreite(Huge);
                             feld->SetTafelLinien(true);
                             feld->SetTLDicke(Huge);
                             feld->SetTLStil(INT_MAX);
                             feld->SetDStrHoehe(INT_MAX);
                             feld->SetDStrWinkel(INT_MAX);
                             feld->SetText(QStringLiteral("Tafel"));
                             place(feld);
                         }});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const QString name = QString::fromLatin1(c.Name);
        newCard(kaA4_A4_Hochformat);
        c.Make();
        const int count = form->FelderList()->Count();
        const QString file = writeAndClear(name);
        ASSERT_EQ(form->FelderList()->Count(), 0);

        std::printf("%s: written\n", c.Name);
        std::fflush(stdout);
        ASSERT_NO_FATAL_FAILURE(openPaintAndSave(file, c.Name, [&] { EXPECT_EQ(form->FelderList()->Count(), count); }));
    }
}

// Tilings and stripes whose every element takes a conic blend, as fine as a forged file makes them (tiles of 0.4 mm
// without joints, turned by one and a quarter turns, which froze the window for minutes; stripes of a thousandth of a
// millimetre with a negative gap) and as fine as the dialogs make them (5 mm tiles, 1 mm stripes without gaps): each
// layout opens through the dialog, paints and saves within about a second and 100 MiB, what is read lies in the
// dialogs' ranges, and the pattern shows.
TEST_F(WalkDamagedInput, TilesAndStripesOfAnySizeOpenPaintAndSaveWithinASecond)
{
    walk = QStringLiteral("walk5-kacheln");
    ASSERT_NO_FATAL_FAILURE(firstStart(kaA4_A4_Hochformat));
    addSquare(stSeite1, 0xFFFFFFFF, 200, 200, 1200);
    auto* feld = static_cast<TFeldFlaeche*>(form->FelderList()->GetFeld(form->FelderList()->Count() - 1));
    struct Case {
        std::string Name;
        TPatternPtr Pattern;
        // What the sizes, the joints (the stripes' gaps) and the turn read back as.
        float Size, Fugen, Drehung;
    };
    std::vector<Case> cases;
    for (TPatternTileType kind : extremes::TileKinds) {
        const std::string name = std::string("Kacheln-") + extremes::TileKindName(kind);
        cases.push_back({name + "-winzig", TPatternPtr(new TPatternTiles(extremes::ConicTile(kind, 4, 0, 450).get())),
                         TileLengthRange.Min, 0, 90});
        cases.push_back({name + "-Dialog-Minimum",
                         TPatternPtr(new TPatternTiles(extremes::ConicTile(kind, TileLengthRange.Min, 0, -30).get())),
                         TileLengthRange.Min, 0, -30});
    }
    cases.push_back({"Streifen-winzig", TPatternPtr(extremes::ConicStripes(3, 0.01f, -1, 400).release()),
                     StripeSizeRange.Min, 0, 40});
    cases.push_back({"Streifen-Dialog-Minimum",
                     TPatternPtr(extremes::ConicStripes(3, StripeSizeRange.Min, 0, 30).release()), StripeSizeRange.Min,
                     0, 30});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        ASSERT_NO_FATAL_FAILURE(savePatternAndReopen(
            feld, *c.Pattern, c.Name.c_str(),
            [&] {
                const TPatternBasic* read = feld->InnerFill()->Pattern();
                ASSERT_NE(read, nullptr);
                ASSERT_EQ(read->PatternType(), c.Pattern->PatternType());
                if (const auto* tiles = dynamic_cast<const TPatternTiles*>(read)) {
                    const TPatternTileBasic& tile = *tiles->Tile();
                    EXPECT_EQ(tile.TileType(), static_cast<const TPatternTiles&>(*c.Pattern).Tile()->TileType());
                    EXPECT_EQ(extremes::TileSize(tile), c.Size);
                    EXPECT_EQ(tile.FugenBreite(), c.Fugen);
                    EXPECT_EQ(tile.Drehung(), c.Drehung);
                } else {
                    const auto& stripes = static_cast<const TPatternStripes&>(*read);
                    ASSERT_EQ(stripes.Count(), 3);
                    for (int i = 0; i < stripes.Count(); ++i) {
                        EXPECT_EQ(stripes.GetStripe(i)->Size(), c.Size);
                        EXPECT_EQ(stripes.GetStripe(i)->Gap(), c.Fugen);
                    }
                    EXPECT_EQ(stripes.Angle(), c.Drehung);
                }
            },
            [&](const QImage& Frame) {
                const QRect square = squareInFrame(200, 200, 1200);
                EXPECT_GT(pixelsWhere(Frame, isPainted, square.adjusted(4, 4, -4, -4)),
                          square.width() * square.height() / 2)
                    << "the pattern";
            }));
    }
}

// Line frames of a thousand lines (square and oval), pattern lines of a thousand colours a ten-thousandth of a
// millimetre apart and pattern lines of a width of 1e9, boards whose frame and lines are 1e9 wide and a stripe of 2^31
// percent, and boards of the dialog's widest frame and lines on a field smaller than they are: each opens through the
// dialog, paints and saves within about a second and 100 MiB, every line is kept and every value read lies in its
// dialog's range, and nothing is painted outside the field.
TEST_F(WalkDamagedInput, FramesAndFormsOfAnyStoredValuesPaintInsideTheirField)
{
    walk = QStringLiteral("walk5-rahmen");
    ASSERT_NO_FATAL_FAILURE(firstStart(kaA4_A4_Hochformat));
    TPreview* preview = form->LWPreview->Preview();
    constexpr float Huge = 1e9f;
    const auto rahmen = [&] { return new TFeldRahmen(form->Karte()->GetBereich(stSeite1), preview, 0, 0); };
    const auto tafel = [&](TFormTyp Typ) {
        auto* feld = new TFeldForm(form->Karte()->GetBereich(stSeite1), preview, 0, 0);
        feld->SetFormTyp(Typ);
        feld->SetTafelLinien(true);
        feld->SetText(QStringLiteral("Tafel"));
        return feld;
    };
    const auto readFeld = [&]() -> TFeldBasis* {
        EXPECT_EQ(form->FelderList()->Count(), 1);
        return form->FelderList()->GetFeld(0);
    };
    struct Case {
        const char* Name;
        std::function<void()> Make;
        std::function<void()> Opened;
        // The field's size (its place is that of every walk's field).
        float Width = 1200, Height = 800;
    };
    const std::vector<Case> cases = {
        {"Linien-tausend",
         [&] {
             TFeldRahmen* feld = rahmen();
             extremes::AddLines(*feld->LinienInfos(), 1000, 0.2f, -1);
             placeAt20(feld);
         },
         [&] {
             const TRahmenInfos& lines = *static_cast<TFeldRahmen*>(readFeld())->LinienInfos();
             ASSERT_EQ(lines.Count(), 1003);
             EXPECT_EQ(lines.Last()->Dicke(), RLinienDickeRange.Min);
             EXPECT_EQ(lines.Last()->Abstand(), RLinienAbstandRange.Min);
         }},
        {"Linien-Oval-tausend",
         [&] {
             TFeldRahmen* feld = rahmen();
             feld->LinienInfos()->Form().SetForm(ftOval);
             // The panel's new line, 0.2 mm wide and 0.4 mm apart: the lines pass the oval's middle after a third.
             extremes::AddLines(*feld->LinienInfos(), 1000, 2, 4);
             placeAt20(feld);
         },
         [&] { EXPECT_EQ(static_cast<TFeldRahmen*>(readFeld())->LinienInfos()->Count(), 1003); }},
        {"Muster-Farben",
         [&] {
             TFeldRahmen* feld = rahmen();
             feld->SetRahmenType(rtMuster);
             extremes::AddPatternLines(*feld->MusterInfos(), 1, 1000, 0.001f, 0.0001f);
             placeAt20(feld);
         },
         [&] {
             const TRMusterInfo& line = *static_cast<TFeldRahmen*>(readFeld())->MusterInfos()->GetInfo(1);
             EXPECT_EQ(line.Colors.size(), 1000u);
             EXPECT_EQ(line.ColorWidth, RMusterColorWidthRange.Min);
             EXPECT_EQ(line.Dicke, RMusterDickeRange.Min);
         }},
        {"Muster-dick",
         [&] {
             TFeldRahmen* feld = rahmen();
             feld->SetRahmenType(rtMuster);
             extremes::AddPatternLines(*feld->MusterInfos(), 400, 3, Huge, Huge);
             for (int i = 1; i < feld->MusterInfos()->Count(); ++i) {
                 TRMusterInfo& line = *feld->MusterInfos()->GetInfo(i);
                 line.Colored = i % 2 == 0;
                 line.Laenge = 1e-6f;
                 line.HoeheO = line.HoeheU = line.Abstand = Huge;
             }
             placeAt20(feld);
         },
         [&] {
             const TRMusterInfos& lines = *static_cast<TFeldRahmen*>(readFeld())->MusterInfos();
             ASSERT_EQ(lines.Count(), 401);
             const TRMusterInfo& line = *lines.GetInfo(400);
             EXPECT_EQ(line.Dicke, RMusterDickeRange.Max);
             EXPECT_EQ(line.ColorWidth, RMusterColorWidthRange.Max);
             EXPECT_EQ(line.Laenge, RMusterLaengeRange.Min);
             EXPECT_EQ(line.HoeheO, RMusterHoeheRange.Max);
             EXPECT_EQ(line.Abstand, RMusterAbstandRange.Max);
         }},
        {"Form-Tafel-riesig",
         [&] {
             TFeldForm* feld = tafel(ftErhTafel);
             feld->SetRahmenBreite(Huge);
             feld->SetTLDicke(Huge);
             feld->SetTLStil(INT_MAX);
             placeAt20(feld);
         },
         [&] {
             const auto* feld = static_cast<TFeldForm*>(readFeld());
             EXPECT_EQ(feld->RahmenBreite(), FormRahmenBreiteRange.Max);
             EXPECT_EQ(feld->TLDicke(), FormTLDickeRange.Max);
             EXPECT_EQ(feld->TLStil(), FormTLStilRange.Max);
         }},
        {"Form-Streifen-riesig",
         [&] {
             TFeldForm* feld = tafel(ftDiagStreifen);
             feld->SetDStrHoehe(INT_MAX);
             feld->SetDStrWinkel(INT_MAX);
             placeAt20(feld);
         },
         [&] { EXPECT_EQ(static_cast<TFeldForm*>(readFeld())->DStrHoehe(), FormDStrHoeheRange.Max); }},
        {"Form-Tafel-Dialog-Maximum-klein",
         [&] {
             TFeldForm* feld = tafel(ftVertTafel);
             feld->SetRahmenBreite(FormRahmenBreiteRange.Max);
             feld->SetTLDicke(FormTLDickeRange.Max);
             placeAt20(feld, 150, 100);
         },
         [&] { EXPECT_EQ(static_cast<TFeldForm*>(readFeld())->RahmenBreite(), FormRahmenBreiteRange.Max); }, 150, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        newCard(kaA4_A4_Hochformat);
        // Only the case's field: the card's square would be painted where the empty page has none.
        GetAktLayer()->DelFelder();
        c.Make();
        const QString file = writeAndClear(QString::fromLatin1(c.Name));
        ASSERT_EQ(form->FelderList()->Count(), 0);
        const QImage empty = framePainted();
        ASSERT_NO_FATAL_FAILURE(openPaintAndSave(file, c.Name, c.Opened, [&](const QImage& Frame) {
            const QRect field = rectInFrame(200, 200, c.Width, c.Height);
            EXPECT_GT(pixelsWhere(Frame, isPainted, field), 2 * (field.width() + field.height())) << "the field";
            EXPECT_EQ(changedOutside(empty, Frame, field), 0) << "outside the field";
        }));
    }
}

// A page of ten thousand layers, as no user makes but a file may hold: it opens through the dialog, paints and saves
// within about a second and 100 MiB, with every layer and its name; the layer panel makes frames only for the layers
// it shows, and scrolled to the end shows the bottom layer.
TEST_F(WalkDamagedInput, TenThousandLayersOpenPaintAndSaveWithinASecond)
{
    walk = QStringLiteral("walk5-ebenen");
    ASSERT_NO_FATAL_FAILURE(firstStart(kaA4_A4_Hochformat));
    constexpr int Layers = 10000;
    TLayers* layers = AktLayers;
    ASSERT_NE(layers, nullptr);
    for (int i = layers->Count(); i < Layers; ++i)
        layers->AddNewLayer(layers->GetNextID(), QStringLiteral("Ebene %1").arg(Layers - i));
    const QString file = writeAndClear(QStringLiteral("Ebenen"));
    ASSERT_NO_FATAL_FAILURE(openPaintAndSave(file, "Ebenen", [&] {
        ASSERT_NE(AktLayers, nullptr);
        EXPECT_EQ(AktLayers->Count(), Layers);
        const TLayer* found = AktLayers->Find(QStringLiteral("ebene %1").arg(Layers / 3));
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found->Name(), QStringLiteral("Ebene %1").arg(Layers / 3));
    }));
    const auto frames = [] {
        int n = 0;
        for (QWidget* widget : QApplication::allWidgets())
            n += dynamic_cast<TFraLayer*>(widget) ? 1 : 0;
        return n;
    };
    EXPECT_LT(frames(), 50);
    auto* panel = form->findChild<QScrollArea*>(QStringLiteral("SBEbenen"));
    ASSERT_NE(panel, nullptr);
    panel->verticalScrollBar()->setValue(panel->verticalScrollBar()->maximum());
    QApplication::processEvents();
    TLayerFrameBasis* bottom = AktLayers->GetLayer(0)->FrameIfMade();
    ASSERT_NE(bottom, nullptr);
    EXPECT_TRUE(static_cast<TFraLayer*>(bottom)->isVisible());
    EXPECT_LT(frames(), 100);
}

// A variable text of a hundred thousand runs (about 5 MB): it opens through the dialog, paints and saves within a
// few times its size in memory, and shows its text; the field's name is the start of that line. The window paints a
// copy of the field besides the field itself, each laid out: only the lines shown keep their layout (before, every
// run kept its glyphs, places and widths, about 40 MiB at the paint), and the parts are small and share their
// repeated words (before, 20 MiB at the opening).
TEST_F(WalkDamagedInput, AVariableTextOfManyRunsTakesMemoryBoundedByItsSize)
{
    walk = QStringLiteral("walk5-formtext");
    ASSERT_NO_FATAL_FAILURE(firstStart(kaA4_A4_Hochformat));
    GetAktLayer()->DelFelder();
    constexpr int Runs = 100000;
    auto* feld = new TFeldVarText(form->Karte()->GetBereich(stSeite1), form->LWPreview->Preview(), 0, 0);
    extremes::SetManyRuns(*feld->VarText(), Runs);
    placeAt20(feld);
    const QString file = writeAndClear(QStringLiteral("Formtext"));
    const qint64 fileMiB = QFileInfo(file).size() >> 20;
    EXPECT_GE(fileMiB, 4);
    TPreview* preview = form->LWPreview->Preview();
    peakGrowthMiB();
    ASSERT_TRUE(openThroughDialog(file));
    EXPECT_EQ(takeTitles().join(u'|'), QStringLiteral("Layoutdatei öffnen:"));
    ASSERT_EQ(form->FelderList()->Count(), 1);
    const TMyFormText& text = *static_cast<TFeldVarText*>(form->FelderList()->GetFeld(0))->VarText();
    ASSERT_EQ(text.ParaCount(), 1);
    EXPECT_EQ(text.GetPara(0)->PartsCount(), Runs);
    const QString name = form->FelderList()->GetFeld(0)->GetFeldName();
    EXPECT_EQ(name.size(), TFeldBasis::FieldNameMaxLength + 1);
    EXPECT_TRUE(name.startsWith(QStringLiteral("Wort0 Wort1 Wort2 "))) << qPrintable(name.left(40));
    EXPECT_TRUE(name.endsWith(QChar(0x2026)));
    const qint64 opened = peakGrowthMiB();
    preview->repaint();
    QApplication::processEvents();
    const qint64 painted = peakGrowthMiB();
    shot(QStringLiteral("Formtext"));
    const QRect field = rectInFrame(200, 200, 1200, 800);
    EXPECT_GT(pixelsWhere(preview->Frame(), isPainted, field), 100) << "the text";
    EXPECT_TRUE(form->SaveLayout(false));
    const qint64 saved = peakGrowthMiB();
    std::printf("Formtext: %lld MiB, opened with %lld MiB more at the peak, painted with %lld, saved with %lld\n",
                qlonglong(fileMiB), qlonglong(opened), qlonglong(painted), qlonglong(saved));
    if (!fwktest::UnderSanitizer) {
        for (const qint64 growth : {opened, painted, saved})
            EXPECT_LT(growth, 4 * (fileMiB + 1));
    }
}

// A variable text centred in its field, of paragraphs with margins, spacings, indents and letter sizes no input gives
// (as a forged file holds them: below zero, zero, numbers that are none): it opens through the dialog, paints and saves
// within about a second and 100 MiB, and every value read lies in the range the text is laid out in.
TEST_F(WalkDamagedInput, AVariableTextOfAnyStoredParagraphValuesOpensPaintsAndSaves)
{
    walk = QStringLiteral("walk5-absaetze");
    ASSERT_NO_FATAL_FAILURE(firstStart(kaA4_A4_Hochformat));
    GetAktLayer()->DelFelder();
    constexpr int Paragraphs = 4000;
    const float NaN = std::numeric_limits<float>::quiet_NaN();
    auto* feld = new TFeldVarText(form->Karte()->GetBereich(stSeite1), form->LWPreview->Preview(), 0, 0);
    feld->SetAlignmentV(StringAlignmentCenter);
    QString plain;
    for (int i = 0; i < Paragraphs; ++i)
        plain += QStringLiteral("Absatz %1 mit einigen Worten\r").arg(i);
    plain.chop(1);
    TMyFormText& text = *feld->VarText();
    text.SetText(plain, btjustCenter);
    for (int i = 0; i < text.ParaCount(); ++i) {
        TMyFormTextParagraph* para = text.GetPara(i);
        switch (i % 4) {
        case 0:
            para->SetMarginTop(-1e6f);
            para->SetMarginBottom(NaN);
            break;
        case 1:
            para->SetLineDistance(mftldProportional);
            para->SetProportional(0);
            break;
        case 2:
            para->SetLineDistance(mftldDurchschuss);
            para->SetLeading(-1e9f);
            break;
        default:
            para->SetIndentLeft(1e30f);
            for (int p = 0; p < para->PartsCount(); ++p)
                para->GetPart(p)->SetFontSize(1e-6f);
        }
    }
    placeAt20(feld);
    const QString file = writeAndClear(QStringLiteral("Absaetze"));
    ASSERT_NO_FATAL_FAILURE(openPaintAndSave(file, "Absaetze", [&] {
        ASSERT_EQ(form->FelderList()->Count(), 1);
        const TMyFormText& read = *static_cast<TFeldVarText*>(form->FelderList()->GetFeld(0))->VarText();
        ASSERT_EQ(read.ParaCount(), Paragraphs);
        const auto inRange = [](float Value, const TStoredRange& Range) {
            return Value >= Range.Min && Value <= Range.Max;
        };
        for (int i = 0; i < 4; ++i) {
            const TMyFormTextParagraph* para = read.GetPara(i);
            for (float length : {para->MarginTop(), para->MarginBottom(), para->IndentLeft(), para->Leading()})
                EXPECT_TRUE(inRange(length, MFTParaLengthRange)) << i << ": " << length;
            EXPECT_TRUE(inRange(para->Proportional(), MFTProportionalRange)) << i << ": " << para->Proportional();
            const float size = para->GetPart(0)->FontSize();
            EXPECT_TRUE(std::isinf(size) || inRange(size, MFTFontSizeRange)) << i << ": " << size;
        }
    }));
}

} // namespace
} // namespace apptest

namespace apptest {
namespace {

// Layouts written by the program's own writer that froze the window: a picture field whose stored pixel size lies
// (a 16 KB PNG of 11,585 pixels a side that the layout calls 40 x 30), the same picture honestly stored, a text of 200
// characters at 72 pt with every glow at its widest (values the dialogs allow), groups 20,000 deep, 50,000 guide
// lines and outlines of as many parts and curve points as the outline editor makes. Each opens through the dialog,
// paints and saves within about a second and 100 MiB. The lying picture shows the placeholder and keeps its bytes;
// the honest one shows its black pixels. An outline of one part more than the editor makes is a damaged layout.
TEST_F(WalkDamagedInput, PicturesGlowsGroupsGuideLinesAndOutlinesOfAnySizeOpenPaintAndSaveWithinASecond)
{
    walk = QStringLiteral("walk5-groessen");
    ASSERT_NO_FATAL_FAILURE(firstStart(kaA4_A4_Hochformat));
    TPreview* preview = form->LWPreview->Preview();
    TFWKBereich* front = form->Karte()->GetBereich(stSeite1);
    constexpr qsizetype Bytes = 20 * 1024;
    QImage small(40, 30, QImage::Format_RGB32);
    small.fill(qRgb(200, 160, 40));
    const QByteArray standIn = extremes::PaddedTo(EncodeImage(small, ikPng), Bytes);
    QImage black(11585, 11585, QImage::Format_Mono);
    black.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
    black.fill(0);
    const QByteArray huge = extremes::PaddedTo(EncodeImage(black, ikPng), Bytes);
    black = QImage();
    ASSERT_EQ(huge.size(), Bytes);
    const auto picture = [&](const QByteArray& Picture) {
        const QString file = PicturePath + QStringLiteral("Bild.png");
        writeBytes(file, Picture);
        placeAt20(new TFeldBild(file, front, preview, 0, 0));
    };
    const QRect field = rectInFrame(200, 200, 1200, 800);
    // The one picture the opened layout brought; pictures an earlier test left held (the copy buffer's) stay cached
    // and are not counted.
    QSet<const TMemoryImage*> heldBefore;
    for (int i = 0; i < ImageCache().Count(); ++i)
        heldBefore.insert(ImageCache().Images(i));
    const auto pictureOpened = [&]() -> const TMemoryImage* {
        const TMemoryImage* found = nullptr;
        for (int i = 0; i < ImageCache().Count(); ++i) {
            if (heldBefore.contains(ImageCache().Images(i)))
                continue;
            if (found)
                return nullptr;
            found = ImageCache().Images(i);
        }
        return found;
    };
    struct Case {
        const char* Name;
        std::function<void()> Make;
        // Changes the written file as a forger does; nothing for the program's own file.
        std::function<void(QByteArray&)> Forge;
        std::function<void()> Opened;
        std::function<void(const QImage&)> Painted;
    };
    const std::vector<Case> cases = {
        {"Bild-Groesse-gelogen", [&] { picture(standIn); },
         [&](QByteArray& File) {
             ASSERT_EQ(File.count(standIn), 1);
             File.replace(standIn, huge);
             File.replace(ImageStreamKey(standIn).toLatin1(), ImageStreamKey(huge).toLatin1());
         },
         [&] {
             ASSERT_EQ(form->FelderList()->Count(), 1);
             const TMemoryImage* opened = pictureOpened();
             ASSERT_NE(opened, nullptr);
             EXPECT_TRUE(opened->Damaged());
         },
         [&](const QImage&) {
             const QImage frame = decodedFramePainted();
             EXPECT_GT(pixelsWhere(frame, isRed, field), 20) << "\"Hier fehlt Ihr Bild\"";
         }},
        {"Bild-riesig",
         [&] { picture(huge); },
         {},
         [&] {
             const TMemoryImage* opened = pictureOpened();
             ASSERT_NE(opened, nullptr);
             EXPECT_EQ(opened->Width(), 11585);
             EXPECT_FALSE(opened->Damaged());
         },
         [&](const QImage&) {
             const QImage frame = decodedFramePainted();
             EXPECT_EQ(pixelsWhere(frame, isRed, field), 0) << "no placeholder";
             EXPECT_GT(pixelsWhere(
                           frame, [](QRgb P) { return qGray(P) < 40; }, field),
                       field.width() * field.height() / 4)
                 << "the black picture";
         }},
        {"Gluehen-200-Zeichen",
         [&] {
             auto* feld = new TFeldText(front, preview, 0, 0);
             QString text;
             while (text.size() < 200)
                 text += QStringLiteral("Glühen ");
             feld->SetText(text.left(200));
             feld->SetUseParentFont(false);
             feld->DefinedFontInfo()->SetName(QStringLiteral("Liberation Sans"));
             feld->DefinedFontInfo()->SetSize(72);
             extremes::SetWidestGlow(*feld->SchriftInfo());
             placeField(feld, 100, 100, 1900, 2700);
         },
         {},
         [&] { EXPECT_EQ(form->FelderList()->Count(), 1); },
         [&](const QImage& Frame) {
             const QRect page = rectInFrame(100, 100, 1900, 2700);
             EXPECT_GT(pixelsWhere(Frame, isPainted, page), page.width() * page.height() / 4) << "the glows";
         }},
        {"Gruppen-tief",
         [&] {
             auto* feld = new TFeldFlaeche(front, preview, 0, 0);
             feld->InnerFill()->SetDoFill(true);
             placeAt20(feld);
             // Grouped as the menu groups, as deep as grouping goes, without an undo step or the object overview
             // made anew at every level.
             const TCurrentDocumentGuard saved;
             AktLayers = nullptr;
             UndoRedo = nullptr;
             TFeldBasis* top = feld;
             for (int i = 0; i < TFeldGruppe::MaxNesting; ++i)
                 top = TFeldGruppe::Create({top});
             ASSERT_NE(top, nullptr);
             EXPECT_EQ(TFeldGruppe::Create({top}), nullptr) << "no deeper";
         },
         {},
         [&] { EXPECT_EQ(form->FelderList()->Count(), TFeldGruppe::MaxNesting + 1); },
         [&](const QImage& Frame) {
             EXPECT_GT(pixelsWhere(Frame, isPainted, field), field.width() * field.height() / 2);
         }},
        {"Fuehrungslinien",
         [&] {
             TFuehrungslinien* lines = form->Karte()->AussenS()->FLinien();
             for (int i = 0; i < 50000; ++i)
                 lines->AddLinie(std::make_unique<TFuehrungslinie>(lines, float(i % 2000), 100, i % 180), true);
             placeAt20(new TFeldFlaeche(front, preview, 0, 0));
         },
         {},
         [&] {
             TFuehrungslinien* lines = form->Karte()->AussenS()->FLinien();
             ASSERT_EQ(lines->Count(), 50000);
             EXPECT_EQ(lines->Linie(49999)->ID(), 50000);
             EXPECT_EQ(lines->FindLine(31234), lines->Linie(31233));
         },
         {}},
        {"Umriss-Editor-Maximum",
         [&] {
             auto* feld = new TFeldShape(front, preview, 0, 0);
             extremes::SetOutlineOfLines(*feld->OFPolygons(), MaxOutlineParts);
             placeAt20(feld);
         },
         {},
         [&] {
             ASSERT_EQ(form->FelderList()->Count(), 1);
             const auto* feld = static_cast<TFeldShape*>(form->FelderList()->GetFeld(0));
             EXPECT_EQ(feld->OFPolygons()->Polygon(0)->PartCount(), MaxOutlineParts);
         },
         [&](const QImage& Frame) {
             EXPECT_GT(pixelsWhere(Frame, isPainted, field), field.width() * field.height() / 4);
         }},
        {"Kurve-Editor-Maximum",
         [&] {
             auto* feld = new TFeldShape(front, preview, 0, 0);
             extremes::SetOutlineOfCurve(*feld->OFPolygons(), MaxOutlineParts);
             placeAt20(feld);
         },
         {},
         [&] { EXPECT_EQ(form->FelderList()->Count(), 1); },
         [&](const QImage& Frame) {
             EXPECT_GT(pixelsWhere(Frame, isPainted, field), field.width() * field.height() / 4);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        newCard(kaA4_A4_Hochformat);
        GetAktLayer()->DelFelder();
        c.Make();
        const QString file = writeAndClear(QString::fromLatin1(c.Name));
        form->Karte()->AussenS()->FLinien()->Clear();
        if (c.Forge) {
            QByteArray bytes = fileBytes(file);
            ASSERT_NO_FATAL_FAILURE(c.Forge(bytes));
            writeBytes(file, bytes);
        }
        ASSERT_NO_FATAL_FAILURE(openPaintAndSave(file, c.Name, c.Opened, c.Painted));
        if (c.Forge) {
            EXPECT_EQ(fileBytes(file).count(huge), 1) << "the picture's bytes kept";
        }
    }

    // One part more than the editor makes, and groups 20,000 deep as no grouping makes them: each layout is
    // damaged (before, they took seconds to minutes), the open one stays.
    const auto damaged = [&](const char* Name, const std::function<void()>& Make) {
        SCOPED_TRACE(Name);
        newCard(kaA4_A4_Hochformat);
        GetAktLayer()->DelFelder();
        Make();
        const QString file = writeAndClear(QString::fromLatin1(Name));
        fwktest::TWorkClock clock;
        EXPECT_FALSE(openThroughDialog(file));
        EXPECT_LT(clock.Yardsticks(), fwktest::YardsticksFor(1) * (fwktest::UnderSanitizer ? 5 : 1));
        EXPECT_TRUE(takeTitles().contains(QStringLiteral("Fehler in Layout-Datei!")));
    };
    damaged("Umriss-zu-viele", [&] {
        auto* feld = new TFeldShape(front, preview, 0, 0);
        extremes::SetOutlineOfLines(*feld->OFPolygons(), MaxOutlineParts + 1);
        placeAt20(feld);
    });
    damaged("Gruppen-zu-tief", [&] {
        auto* feld = new TFeldFlaeche(front, preview, 0, 0);
        placeAt20(feld);
        TLayer* layer = GetAktLayer();
        layer->DelFeld(feld);
        TFeldBasis* top = feld;
        for (int i = 0; i < 20000; ++i) {
            auto* gruppe = new TFeldGruppe(preview);
            gruppe->SetBereich(front);
            gruppe->AddFeld(top);
            top->SetGruppe(gruppe);
            form->FelderList()->Add(gruppe);
            top = gruppe;
        }
        layer->AddFeld(top, nullptr);
    });
}

} // namespace
} // namespace apptest
