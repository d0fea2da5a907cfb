// Tests of the card and sheet pictures: sizes, resolution, what they show, and the questions around them.
#include "tests/app/print_fixtures.h"

#include "app/mainstate.h"
#include "fields/card/fwkbereich.h"
#include "fields/card/layoutkarte.h"
#include "foundation/paintmode.h"
#include "foundation/zentral.h"
#include "tests/common/test_support.h"

#include <QAction>
#include <QFile>
#include <QFileDialog>
#include <QImageReader>

using namespace apptest;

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
