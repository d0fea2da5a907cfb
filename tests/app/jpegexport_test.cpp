// Tests of the card and sheet pictures: sizes, resolution, what they show, and the questions around them.
#include "tests/app/print_table.h"

#include "app/layoutpreview.h"
#include "app/mainstate.h"
#include "fields/card/fwkbereich.h"
#include "fields/card/kartenseite.h"
#include "fields/card/layoutkarte.h"
#include "fills/fillinfo.h"
#include "foundation/paintmode.h"
#include "foundation/zentral.h"
#include "foundation/messages.h"
#include "tests/common/test_support.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QImageReader>
#include <QPainter>

using namespace apptest;
using printmeasure::TPatch;

namespace {

struct JpegExportTest : PrintWindowTest {
    // A saved card of the kind: its pictures go beside the layout file.
    void savedCard(TKartenArt Kind, const QString& Name)
    {
        newCard(Kind);
        runner->File = path(Name + QStringLiteral(".fwl"));
        ASSERT_TRUE(form->SaveLayout(true));
        runner->File.clear();
        runner->Titles.clear();
        ASSERT_EQ(LayoutFileBase, path(Name));
    }
    QImage readBack(const QString& File, QSize* Size = nullptr, int* DotsPerMeter = nullptr)
    {
        QImageReader reader(File);
        if (Size)
            *Size = reader.size();
        const QImage image = reader.read();
        if (DotsPerMeter)
            *DotsPerMeter = image.dotsPerMeterX();
        return image.convertToFormat(QImage::Format_RGB32);
    }
};

} // namespace

TEST_F(JpegExportTest, TheCardPicture)
{
    savedCard(kaA4_A5_KlappHoch, QStringLiteral("karte"));
    form->Karte()->GetBereich(stSeite1)->ChangeSize(1480, 2100);
    form->Action(QStringLiteral("MIDateiJPEG"))->trigger();
    const QString file = path(QStringLiteral("karte.jpg"));
    QSize size;
    const QImage picture = readBack(file, &size);
    EXPECT_EQ(size, QSize(370, 525));
    // The red square at (100, 100) of the front: a quarter pixel a layout unit.
    EXPECT_NEAR(inkBoxOf(picture, PanelColours[0]).left(), 25, 1);
    EXPECT_NEAR(countInk(picture, PanelColours[0]), 625, 120);
    EXPECT_FALSE(PrintOutput);
    QFile::remove(fwktest::outputPath(QStringLiteral("export-card.jpg")));
    EXPECT_TRUE(QFile::copy(file, fwktest::outputPath(QStringLiteral("export-card.jpg"))));
    {
        // Started while the program already paints as printing, the export leaves that mode in force.
        const TPaintModeGuard printing(true);
        form->Action(QStringLiteral("MIDateiJPEG"))->trigger();
        EXPECT_TRUE(PrintOutput);
    }
    // Unsaved changes are offered for saving first; Cancel makes no picture.
    QFile::remove(file);
    LayoutModified = true;
    runner->Result = 2;
    form->Action(QStringLiteral("MIDateiJPEG"))->trigger();
    EXPECT_EQ(runner->Titles, QStringList{QStringLiteral("Änderungen speichern?")});
    EXPECT_FALSE(QFile::exists(file));
}

TEST_F(JpegExportTest, TheSheetPicture)
{
    savedCard(kaA4_A4_GedritteltH, QStringLiteral("blatt"));
    LayoutModified = true;
    form->Action(QStringLiteral("MIDateiBlattExport"))->trigger();
    EXPECT_TRUE(runner->Titles.isEmpty()) << "no question about unsaved changes";
    const QString file = path(QStringLiteral("blatt.jpg"));
    QSize size;
    int dotsPerMeter = 0;
    const QImage sheet = readBack(file, &size, &dotsPerMeter);
    EXPECT_EQ(size, QSize(1240, 1754));
    EXPECT_NEAR(dotsPerMeter * 0.0254, 150, 0.5);
    // Every panel of the outside page, as the print has them: each square at 150 dpi, once.
    EXPECT_NEAR(inkBoxOf(sheet, PanelColours[0]).left(), 59, 1);
    for (int panel = 0; panel < 3; ++panel)
        EXPECT_NEAR(countInk(sheet, PanelColours[panel]), 59 * 59, 300) << "Seite " << panel + 1;
    EXPECT_FALSE(PrintOutput);
    QFile::remove(fwktest::outputPath(QStringLiteral("export-sheet.jpg")));
    EXPECT_TRUE(QFile::copy(file, fwktest::outputPath(QStringLiteral("export-sheet.jpg"))));
}

TEST_F(JpegExportTest, ANeverSavedLayoutAsksForTheFile)
{
    newCard(kaA4_A4_Hochformat);
    ASSERT_TRUE(LayoutFileBase.isEmpty());
    QString filter;
    runner->Answer = [&](QDialog* Dialog) {
        if (auto* files = qobject_cast<QFileDialog*>(Dialog))
            filter = files->nameFilters().value(0);
        return -1;
    };
    // Cancelled: nothing is written, not even ".jpg" in the working folder.
    form->Action(QStringLiteral("MIDateiBlattExport"))->trigger();
    EXPECT_EQ(filter, QStringLiteral("JPEG-Dateien (*.jpg)"));
    EXPECT_FALSE(QFile::exists(QStringLiteral(".jpg")));
    runner->File = path(QStringLiteral("ohne-namen"));
    form->Action(QStringLiteral("MIDateiBlattExport"))->trigger();
    EXPECT_TRUE(QFile::exists(path(QStringLiteral("ohne-namen.jpg"))));
    runner->File = path(QStringLiteral("vorderseite.jpg"));
    form->Action(QStringLiteral("MIDateiJPEG"))->trigger();
    EXPECT_EQ(readBack(path(QStringLiteral("vorderseite.jpg"))).size(), QSize(525, 742));
}

// The layout's preview (the open dialog's tile) and "JPEG erzeugen" show the front page as made, for every card kind
// with and without bleed: its five fields where the card has them, none of another page's, whether that page lies
// beside the front, above it turned about the fold, or on the inside; the outside page's fill behind the front, no
// other area's fill. The command tells where the picture went. Pictures: card-pictures/kind*.png (each kind's
// preview and JPEG, with fields and with fills, without bleed above, with bleed below).
TEST_F(JpegExportTest, PreviewAndCardPictureShowTheFrontPageAloneForEveryKind)
{
    constexpr QRgb PageFill = 0xFFFFFF80;
    const auto near = [](QRgb A, QRgb B) {
        return std::abs(qRed(A) - qRed(B)) <= 40 && std::abs(qGreen(A) - qGreen(B)) <= 40
               && std::abs(qBlue(A) - qBlue(B)) <= 40;
    };
    QDir().mkpath(fwktest::outputPath(QStringLiteral("card-pictures")));
    for (int kind = 1; kind <= KartenArtCount; ++kind) {
        // The kind's pictures, a row for each bleed: with fields, then with fills, all at the JPEG's scale.
        std::vector<std::vector<QImage>> rows;
        const auto show = [&](const QImage& Picture, int Unit) {
            rows.back().push_back(Picture.scaled(Picture.size() * Unit / 4));
        };
        for (const bool bleed : {false, true}) {
            rows.emplace_back();
            const QString label =
                QStringLiteral("kind%1%2").arg(kind, 2, 10, QLatin1Char('0')).arg(bleed ? "-anschnitt" : "");
            SCOPED_TRACE(label.toStdString());
            printtable::LayCard(*this, TKartenArt(kind), bleed);
            TLayoutKarte& karte = *form->Karte();
            const TFWKBereich& front = *karte.GetBereich(stSeite1);
            // Both pictures of the card as it is now: the preview stored in the saved file, the JPEG beside it.
            const auto pictures = [&](const QString& Name) {
                runner->File = path(Name + QStringLiteral(".fwl"));
                EXPECT_TRUE(form->SaveLayout(true));
                runner->File.clear();
                HintText.clear();
                form->Action(QStringLiteral("MIDateiJPEG"))->trigger();
                const QString jpeg = path(Name + QStringLiteral(".jpg"));
                EXPECT_EQ(HintText.toStdString(),
                          (QStringLiteral("JPEG erzeugt: ~") + QDir::toNativeSeparators(jpeg) + u'~').toStdString());
                // Layout units a pixel: 2 in the preview, 4 in the JPEG.
                return std::vector<std::pair<QImage, int>>{
                    {ReadLayoutPreviewImage(path(Name + QStringLiteral(".fwl"))).convertToFormat(QImage::Format_RGB32),
                     2},
                    {readBack(jpeg), 4}};
            };

            // The fields: the front's five where the card has them; no other page's, not a pixel.
            const std::vector<QRectF> fields = printtable::FieldsOf(front);
            for (const auto& [picture, unit] : pictures(label)) {
                SCOPED_TRACE(unit == 2 ? "preview" : "JPEG");
                EXPECT_EQ(picture.size(),
                          QSize(int(std::nearbyint(front.Breite() / unit)), int(std::nearbyint(front.Hoehe() / unit))));
                for (int t = 1; t < 4; ++t)
                    EXPECT_EQ(countInk(picture, PanelColours[t]), 0) << "Seite " << t + 1;
                // Measured as if a pixel were a tenth of a millimetre: a patch's "millimetres" are tenths of pixels.
                const std::vector<TPatch> red = printmeasure::Patches(picture, {PanelColours[0]}, 254);
                ASSERT_EQ(red.size(), fields.size());
                for (const QRectF& field : fields) {
                    const QRectF want(field.x() / unit, field.y() / unit, field.width() / unit, field.height() / unit);
                    const bool found = std::any_of(red.begin(), red.end(), [&](const TPatch& p) {
                        const QRectF got(p.Mm.x() * 10, p.Mm.y() * 10, p.Mm.width() * 10, p.Mm.height() * 10);
                        // A pixel in the preview; two in the JPEG, whose colours blur over its 8 × 8 blocks.
                        return printtable::Near(got, want, unit == 2 ? 1.0 : 2.0);
                    });
                    QString all;
                    for (const TPatch& p : red)
                        all += printtable::Describe(
                                   QRectF(p.Mm.x() * 10, p.Mm.y() * 10, p.Mm.width() * 10, p.Mm.height() * 10))
                               + QLatin1Char(' ');
                    EXPECT_TRUE(found) << printtable::Describe(want).toStdString() << " (pixels) among "
                                       << all.toStdString();
                }
                show(picture, unit);
            }

            // The fills: the outside page's behind the front, no other area's.
            karte.AussenS()->Fuellung()->Reset(PageFill, true);
            for (int t = 1; t < 4; ++t)
                if (TFWKBereich* other = karte.GetBereich(TSeitenTyp(t)); other && other != &front)
                    other->Fuellung()->Reset(PanelColours[t], true);
            for (const auto& [picture, unit] : pictures(label + QStringLiteral("-fuellung"))) {
                SCOPED_TRACE(unit == 2 ? "preview with fills" : "JPEG with fills");
                for (int t = 1; t < 4; ++t)
                    EXPECT_EQ(countInk(picture, PanelColours[t]), 0) << "Seite " << t + 1;
                for (const QPoint p : {QPoint(3, 3), QPoint(picture.width() - 4, picture.height() - 4),
                                       QPoint(picture.width() / 2, 3), QPoint(3, picture.height() / 2)})
                    EXPECT_TRUE(near(picture.pixel(p), PageFill))
                        << p.x() << "," << p.y() << ": " << std::hex << picture.pixel(p);
                show(picture, unit);
            }
            // A new layout takes its areas over from the one before, fills and all: the next card starts without.
            karte.AussenS()->Fuellung()->Reset(false);
            for (int t = 1; t < 4; ++t)
                if (TFWKBereich* other = karte.GetBereich(TSeitenTyp(t)))
                    other->Fuellung()->Reset(false);
        }
        QSize size;
        for (const std::vector<QImage>& row : rows) {
            int width = 0, height = 0;
            for (const QImage& picture : row) {
                width += picture.width() + 10;
                height = std::max(height, picture.height());
            }
            size = QSize(std::max(size.width(), width), size.height() + height + 10);
        }
        QImage shown(size, QImage::Format_RGB32);
        shown.fill(QColor(160, 160, 160));
        QPainter painter(&shown);
        QPoint at(0, 0);
        for (const std::vector<QImage>& row : rows) {
            for (const QImage& picture : row) {
                painter.drawImage(at, picture);
                at.rx() += picture.width() + 10;
            }
            at = QPoint(0, at.y() + row.front().height() + 10);
        }
        painter.end();
        EXPECT_TRUE(
            fwktest::savePng(shown, QStringLiteral("card-pictures/kind%1.png").arg(kind, 2, 10, QLatin1Char('0'))));
    }
}
