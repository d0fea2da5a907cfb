// What the program sets up at its start and takes down at its end, met through the main window: pictures
// rendered again after a zoom, user colours kept across a restart, the question for a missing graphic font and
// the file-type tiles of the open dialog.
#include "tests/app/app_fixtures.h"

#include "app/programstart.h"
#include "document/docstate.h"
#include "document/painter/zoomthread.h"
#include "drawing/images/imageloading.h"
#include "fields/card/layoutkarte.h"
#include "fields/felder/fwkfelder.h"
#include "fields/picture/feldbild.h"
#include "fields/text/feldgrafiktext.h"
#include "foundation/hashfiles.h"
#include "foundation/systemservices.h"
#include "foundation/options.h"
#include "foundation/zentral.h"
#include "platform/gdiplus/gpbitmap.h"
#include "platform/safesave.h"
#include "printui/layoutwindow.h"
#include "properties/dialogs/dlgbereichlayout.h"
#include "text/graphicfonts/graphicfont.h"
#include "text/graphicfonts/graphicfontdlg.h"
#include "text/graphicfonts/graphicfontspool.h"
#include "tests/common/full_disk.h"
#include "widgets/colordlg.h"
#include "widgets/colorset.h"
#include "widgets/modalresults.h"

#include <QAction>
#include <QBuffer>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QLabel>
#include <QPainter>
#include <QSet>
#include <QTest>

namespace apptest {
namespace {

// The main window between the program's start and end services, with its own folder for the colour file.
struct ProgramServicesTest : MainWindowTest {
    bool started = false;

    void SetUp() override
    {
        MainWindowTest::SetUp();
        LocalAppDataFolder = path(QStringLiteral("local/"));
        QDir().mkpath(LocalAppDataFolder);
        ProgName = QStringLiteral("FWK5_Main");
    }
    void TearDown() override
    {
        MainWindowTest::TearDown();
        end();
        UserColors() = DefaultUserColors();
    }
    void begin()
    {
        StartProgramServices();
        started = true;
    }
    void end()
    {
        if (started)
            EndProgramServices();
        started = false;
    }
    // Closes the window as the user does, answering "No" to saving.
    void closeWindow()
    {
        runner->Result = mrNo;
        form->close();
        form.reset();
        runner->Result = 1;
    }
};

QByteArray fileBytes(const QString& Name)
{
    QFile file(Name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A picture with one-pixel stripes: scaled up it blurs, rendered anew it stays sharp.
QImage stripes()
{
    QImage picture(400, 300, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, x % 2 ? qRgb(20, 20, 160) : qRgb(250, 250, 250));
    return picture;
}

TEST_F(ProgramServicesTest, ZoomingInRendersThePictureFieldAgainAtTheNewScale)
{
    begin();
    ASSERT_NO_FATAL_FAILURE(openA4Window());
    TPreview* view = form->LWPreview->Preview();
    auto* bild =
        place(new TFeldBild(stripes(), AktBereich ? AktBereich : form->Karte()->GetBereich(stSeite1), view, 0, 0), 300,
              300, 400, 300);
    view->grab();
    // The picture decodes off the GUI thread; its arrival paints the field again, now kept as its show picture.
    ASSERT_TRUE(QTest::qWaitFor([&] { return bild->ShowBitmap() != nullptr; }, 10000));
    const int zoomBefore = form->LWPreview->Zoom();
    const unsigned widthBefore = bild->ShowBitmap()->GetWidth();

    form->Action(QStringLiteral("MIZoom400"))->trigger();
    ASSERT_EQ(form->LWPreview->Zoom(), 400);
    view->grab();
    // The picture of the old scale stays until the zoom has rested for a second; then the worker renders anew.
    QElapsedTimer t;
    t.start();
    const unsigned expected = unsigned(widthBefore * 400.0 / zoomBefore);
    while (t.elapsed() < 15000 && bild->ShowBitmap() && bild->ShowBitmap()->GetWidth() < expected * 9 / 10)
        QTest::qWait(50);
    ASSERT_NE(bild->ShowBitmap(), nullptr);
    EXPECT_NEAR(double(bild->ShowBitmap()->GetWidth()), double(expected), expected * 0.05);
    savePng(*view, QStringLiteral("zoom_400_rerendered.png"));
    closeWindow();
    EXPECT_EQ(ZoomThread->QueueCount(), 0);
}

// Picture fields with show pictures, given to the zoom worker at a large scale: it is still rendering their clones,
// which point into the card's areas, when the layout goes.
struct ZoomBatchCase {
    const char* Name;
    bool DestroyWindow;
};

class ZoomBatchWhileTheLayoutGoes : public ProgramServicesTest, public ::testing::WithParamInterface<ZoomBatchCase> {};

TEST_P(ZoomBatchWhileTheLayoutGoes, TheWorkerIsDoneWithItsClonesFirst)
{
    begin();
    ASSERT_NO_FATAL_FAILURE(openA4Window());
    TPreview* view = form->LWPreview->Preview();
    auto* bereich = AktBereich ? AktBereich : form->Karte()->GetBereich(stSeite1);
    for (int i = 0; i < 24; ++i) {
        auto* bild =
            place(new TFeldBild(stripes(), bereich, view, 0, 0), 20 + 40 * (i % 6), 20 + 60 * (i / 6), 400, 300);
        bild->SetShowBitmap(std::make_unique<TGPBitmap>(4, 4));
    }
    int done = 0;
    int swapped = -1;
    ZoomThread->OnBatchDone = [&](int Swapped) {
        ++done;
        swapped = Swapped;
    };
    ZoomThread->ZoomChanged(6, 6);
    ZoomThread->ZoomTimer();
    ASSERT_TRUE(ZoomThread->Busy());
    if (GetParam().DestroyWindow)
        form.reset();
    else
        form->ClearLayout();
    // The cancelled batch comes back with nothing swapped in; the window (if kept) takes the next zoom as before.
    ASSERT_TRUE(QTest::qWaitFor([] { return !ZoomThread->Busy(); }, 15000));
    EXPECT_EQ(done, 1);
    EXPECT_EQ(swapped, 0);
    ZoomThread->OnBatchDone = nullptr;
    if (form)
        closeWindow();
}

INSTANTIATE_TEST_SUITE_P(ClearedOrDestroyed, ZoomBatchWhileTheLayoutGoes,
                         ::testing::Values(ZoomBatchCase{"LayoutCleared", false},
                                           ZoomBatchCase{"WindowDestroyed", true}),
                         [](const auto& Info) { return std::string(Info.param.Name); });

TEST_F(ProgramServicesTest, ColoursConfirmedInTheChooserAreThereAfterARestart)
{
    begin();
    ASSERT_NO_FATAL_FAILURE(openA4Window());
    runner->Answer = [](QDialog* Dialog) {
        auto* colours = qobject_cast<TDlgColors*>(Dialog);
        if (!colours)
            return -1;
        colours->SetAktColor(0xFF123456);
        colours->done(mrOk);
        return int(mrOk);
    };
    TARGB colour = 0xFFFFFFFF;
    ASSERT_TRUE(TDlgColors::Execute(colour));
    ASSERT_EQ(UserColors().front(), 0xFF123456u);
    closeWindow();
    end();

    // A new start knows nothing but the file.
    UserColors() = DefaultUserColors();
    begin();
    EXPECT_EQ(UserColors().front(), 0xFF123456u);
    EXPECT_EQ(UserColors().size(), DefaultUserColors().size() + 1);
}

// The program's end on a full disk: the options file and the colour file cannot be written, the user is told of
// each, both files stay as they were with nothing half-written beside them, and the end runs to its last step.
TEST_F(ProgramServicesTest, AFullDiskAtTheEndIsToldAndTheEndGoesOn)
{
    begin();
    SaveColorSet();
    const QByteArray colourFile = fileBytes(ColorSetFileName());
    const QByteArray optionsFile = fileBytes(OptionsFileName);
    ASSERT_NO_FATAL_FAILURE(openA4Window());
    AddUserColor(0xFF123456);
    closeWindow();
    runner->Titles.clear();
    runner->Texts.clear();
    {
        // The order of the program's end: the options, then the services with the colour file.
        fwktest::TFileSizeLimit limit(16);
        EXPECT_NO_THROW(FreeProgOptionen());
        EXPECT_NO_THROW(end());
    }
    // Each failure in the program's error dialog.
    const QString options = QStringLiteral("Die Einstellungen konnten nicht in der Datei %1 gespeichert werden:\n"
                                           "Stream-Schreibfehler\r\n")
                                .arg(OptionsFileName);
    const QString colours = QStringLiteral("Die zuletzt gewählten Farben konnten nicht in der Datei %1 gespeichert "
                                           "werden:\nStream-Schreibfehler\r\n")
                                .arg(ColorSetFileName());
    EXPECT_EQ(runner->Texts.join(u'|').toStdString(), (options + u'|' + colours).toStdString());
    EXPECT_EQ(fileBytes(ColorSetFileName()), colourFile);
    EXPECT_EQ(fileBytes(OptionsFileName), optionsFile);
    EXPECT_EQ(fwktest::folderEntries(LocalAppDataFolder), QStringList{QStringLiteral("FWK5_Main.clrs")});
    for (const QString& name : fwktest::folderEntries(QFileInfo(OptionsFileName).absolutePath()))
        EXPECT_FALSE(IsSaveLeftoverOf(OptionsFileName, name)) << qPrintable(name);
}

// A graphic font named Name with a glyph for "a".
std::unique_ptr<TGraphicFont> graphicFont(const QString& Name, QColor Colour)
{
    auto font = std::make_unique<TGraphicFont>();
    font->SetFilename(Name);
    QImage glyph(40, 50, QImage::Format_ARGB32);
    glyph.fill(Colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    glyph.save(&buffer, "PNG");
    for (int slot = 0; slot < TGraphicFont::SlotCount; ++slot)
        if (GraphicFontSlotChar(slot) == QLatin1Char('a'))
            font->SetCharInfo(slot, std::make_unique<TGFCharInfo>(bytes));
    font->CalcMetrics();
    return font;
}

TEST_F(ProgramServicesTest, AMissingGraphicFontIsAskedForAndTheChosenOneTakesItsPlace)
{
    begin();
    GraphicFontsPool()->Clear();
    GraphicFontsPool()->AddNewFont(graphicFont(QStringLiteral("Verloren"), Qt::red));
    ASSERT_NO_FATAL_FAILURE(openA4Window());
    auto* feld = place(new TFeldGrafikText(AktBereich ? AktBereich : form->Karte()->GetBereich(stSeite1),
                                           form->LWPreview->Preview(), 0, 0),
                       300, 300, 800, 300);
    feld->Text = QStringLiteral("aaa");
    feld->SetGraphicFont(GraphicFontsPool()->FindFont(QStringLiteral("Verloren")));
    runner->File = path(QStringLiteral("grafiktext.fwl"));
    ASSERT_TRUE(form->SaveLayout(true));
    runner->File.clear();
    closeWindow();

    // On this machine the font is gone; two others are installed.
    GraphicFontsPool()->Clear();
    GraphicFontsPool()->AddNewFont(graphicFont(QStringLiteral("Ersatz"), Qt::blue));
    GraphicFontsPool()->AddNewFont(graphicFont(QStringLiteral("Zweite"), Qt::green));
    QString asked;
    QStringList offered;
    auto answer = [&](int Choice) {
        runner->Answer = [&, Choice](QDialog* Dialog) {
            auto* dialog = qobject_cast<TDlgGraphicFont*>(Dialog);
            if (!dialog)
                return -1;
            asked = Dialog->findChild<QLabel*>(QStringLiteral("FLSchrift"))->text();
            auto* fonts = Dialog->findChild<QComboBox*>(QStringLiteral("CBSchrift"));
            offered.clear();
            for (int i = 0; i < fonts->count(); ++i)
                offered << fonts->itemText(i);
            fonts->setCurrentIndex(Choice);
            return int(mrOk);
        };
    };
    answer(1);
    makeForm();
    start({QStringLiteral("FWK5_Main"), path(QStringLiteral("grafiktext.fwl"))});
    EXPECT_TRUE(runner->Titles.contains(QStringLiteral("Grafikschrift nicht gefunden!")));
    EXPECT_TRUE(asked.contains(QStringLiteral("\"Verloren\""))) << asked.toStdString();
    EXPECT_EQ(offered, (QStringList{QStringLiteral("Ersatz"), QStringLiteral("Zweite")}));
    TFeldGrafikText* read = nullptr;
    for (int i = 0; i < form->FelderList()->Count(); ++i)
        if (auto* g = dynamic_cast<TFeldGrafikText*>(form->FelderList()->GetFeld(i)))
            read = g;
    ASSERT_NE(read, nullptr);
    ASSERT_NE(read->GraphicFont(), nullptr);
    EXPECT_EQ(read->GraphicFont()->Filename(), QStringLiteral("Zweite"));
    savePng(*form->LWPreview->Preview(), QStringLiteral("graphic_font_replaced.png"));
    closeWindow();
    GraphicFontsPool()->Clear();
}

TEST_F(ProgramServicesTest, FilesWithoutPreviewShowTheirTypesPictureInTheOpenDialog)
{
    begin();
    QImage tiles(4 * 150, 150, QImage::Format_ARGB32);
    tiles.fill(Qt::white);
    QList<QRgb> centres;
    {
        QPainter canvas(&tiles);
        const QStringList names{QStringLiteral("a.txt"), QStringLiteral("b.fwl"), QStringLiteral("c.png"),
                                QStringLiteral("d.wmf")};
        for (int i = 0; i < names.size(); ++i) {
            // Files that do not exist: no preview can be made of them.
            TImageFileInfo info(nullptr, path(names[i]));
            info.DrawImage(canvas, QRectF(i * 150, 0, 150, 150));
        }
    }
    tiles.save(QStringLiteral(FWK_TEST_OUTPUT_DIR) + QStringLiteral("/file_type_pictures.png"));
    for (int i = 0; i < 4; ++i) {
        // Each tile holds a drawn sheet, and the four differ from each other.
        const QImage tile = tiles.copy(i * 150, 0, 150, 150);
        int inked = 0;
        for (int y = 0; y < 150; y += 3)
            for (int x = 0; x < 150; x += 3)
                inked += tile.pixel(x, y) != qRgb(255, 255, 255);
        EXPECT_GT(inked, 100) << i;
        centres << tile.pixel(75, 130);
    }
    EXPECT_EQ(QSet<QRgb>(centres.begin(), centres.end()).size(), 4);
    end();
    EXPECT_THROW(LoadGPBitmapFromResName(QStringLiteral("FILETYPE_LAYOUT")), EResNotFound);
}

TEST_F(ProgramServicesTest, TheAreaDialogShowsTheAreasIcon)
{
    begin();
    ASSERT_NO_FATAL_FAILURE(openA4Window());
    QImage icon;
    runner->Answer = [&](QDialog* Dialog) {
        if (!qobject_cast<TDlgBereichLayout*>(Dialog))
            return -1;
        icon = Dialog->windowIcon().pixmap(32, 32).toImage();
        return int(mrCancel);
    };
    form->Action(QStringLiteral("AcLayoutBereich"))->trigger();
    ASSERT_FALSE(icon.isNull());
    int opaque = 0;
    for (int y = 0; y < icon.height(); ++y)
        for (int x = 0; x < icon.width(); ++x)
            opaque += qAlpha(icon.pixel(x, y)) > 128;
    EXPECT_GT(opaque, 100);
}

} // namespace
} // namespace apptest
