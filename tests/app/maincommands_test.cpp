// The main window's entries into other windows: the text path edited with its tool window, the field menu's pages,
// the graphic-font management, and the online entries against the test server.
#include "tests/app/app_fixtures.h"
#include "tests/common/https_test_server.h"
#include "tests/document/textpath_support.h"

#include "app/frmfeldinspektor.h"
#include "app/online/dlgtexturedownload.h"
#include "app/online/onlinesettings.h"
#include "app/online/onlinewire.h"
#include "document/docstate.h"
#include "document/fieldbase/feldtypes.h"
#include "document/fwkedithelper.h"
#include "editors/frmedittextpath.h"
#include "fields/felder/fwkfelder.h"
#include "fields/text/feldtext.h"
#include "foundation/options.h"
#include "foundation/zentral.h"
#include "printui/layoutwindow.h"
#include "properties/dialogs/dlggraphicsfontverw.h"
#include "properties/dialogs/dlgfeldtext.h"
#include "text/graphicfonts/graphicfontspool.h"
#include "texteffects/textinfo.h"
#include "widgets/extdialog.h"
#include "widgets/modalresults.h"
#include "widgets/pagecontrols.h"
#include "widgets/speedbuttons.h"

#include <QAction>
#include <QCloseEvent>
#include <QMenu>
#include <QMenuBar>
#include <QTabWidget>
#include <QTest>

namespace apptest {
namespace {

using onlinetest::TestCertificate;
using onlinetest::TRoute;
using onlinetest::TTestHttpsServer;

struct MainCommandsTest : MainWindowTest {
    void SetUp() override
    {
        MainWindowTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(openA4Window());
        runner->Titles.clear();
    }
};

TEST_F(MainCommandsTest, TheTextPathIsEditedWithItsToolWindowWhileTheWindowIsLocked)
{
    TFeldText* text = curvedText();
    QAction* mode = form->Action(QStringLiteral("AcEditTextPath"));
    ASSERT_TRUE(mode->isEnabled());
    mode->trigger();
    EXPECT_TRUE(EditTextPathAktiv);
    EXPECT_TRUE(mode->isChecked());
    TFrmEditTextPath* tool = TFrmEditTextPath::Instance();
    EXPECT_TRUE(tool->isVisible());
    EXPECT_FALSE(form->menuBar()->isEnabled());
    EXPECT_FALSE(form->FeldInspektor()->isEnabled());

    // The commands are off, also by their keys, and closing is refused while the mode is on.
    EXPECT_FALSE(form->Action(QStringLiteral("AcEditDelete"))->isEnabled());
    QTest::keyClick(form.get(), Qt::Key_Delete);
    EXPECT_EQ(form->FelderList()->Find(text->ID()), text);
    QCloseEvent close;
    QApplication::sendEvent(form.get(), &close);
    EXPECT_FALSE(close.isAccepted());

    // A click in the add mode puts a point on the curve and ends the mode.
    // The path is drawn before the mouse works on it.
    form->LWPreview->Preview()->repaint();
    const size_t points = text->TextInfo()->CurvePts().size();
    // A quarter of the way across: between the control points of the three-point curve.
    const TGPPointF p = textpathtest::OnCurve(*text, *text->TextInfo(), text->TextRect(), 0.25f);
    QTest::mouseClick(tool->BtnPointAdd, Qt::LeftButton);
    ASSERT_TRUE(tool->AddMode());
    form->LWPreviewLayoutMouseMove({}, int(p.X), int(p.Y));
    form->LWPreviewLayoutMouseDown(Qt::LeftButton, {}, int(p.X), int(p.Y));
    form->LWPreviewLayoutMouseUp(Qt::LeftButton, {}, int(p.X), int(p.Y));
    EXPECT_EQ(text->TextInfo()->CurvePts().size(), points + 1);
    EXPECT_FALSE(tool->AddMode());
    form->LWPreview->Preview()->repaint();
    savePng(*form, QStringLiteral("textpath-mode.png"));

    // "Verwerfen" gives the path back and ends the mode.
    QTest::mouseClick(tool->BtnVerwerfen, Qt::LeftButton);
    EXPECT_EQ(text->TextInfo()->CurvePts().size(), points);
    EXPECT_FALSE(EditTextPathAktiv);
    EXPECT_FALSE(mode->isChecked());
    EXPECT_FALSE(tool->isVisible());
    EXPECT_TRUE(form->menuBar()->isEnabled());
    EXPECT_TRUE(form->FeldInspektor()->isEnabled());
    EXPECT_TRUE(form->Action(QStringLiteral("AcEditDelete"))->isEnabled());

    // "Übernehmen" keeps the edited path.
    mode->trigger();
    QTest::mouseClick(tool->BtnPointAdd, Qt::LeftButton);
    form->LWPreviewLayoutMouseDown(Qt::LeftButton, {}, int(p.X), int(p.Y));
    form->LWPreviewLayoutMouseUp(Qt::LeftButton, {}, int(p.X), int(p.Y));
    LayoutModified = false;
    QTest::mouseClick(tool->BtnUebernehmen, Qt::LeftButton);
    EXPECT_EQ(text->TextInfo()->CurvePts().size(), points + 1);
    EXPECT_TRUE(LayoutModified);
    EXPECT_FALSE(EditTextPathAktiv);

    // Closed by the window manager, the tool window discards as "Verwerfen" does and the window is unlocked.
    mode->trigger();
    ASSERT_TRUE(EditTextPathAktiv);
    tool->close();
    EXPECT_FALSE(tool->isVisible());
    EXPECT_FALSE(EditTextPathAktiv);
    EXPECT_FALSE(mode->isChecked());
    EXPECT_TRUE(form->menuBar()->isEnabled());
    EXPECT_EQ(text->TextInfo()->CurvePts().size(), points + 1);
}

TEST_F(MainCommandsTest, TheFieldMenuOffersTheDialogsPages)
{
    curvedText();
    auto* pages = form->PMFeld->findChild<QMenu*>(QStringLiteral("MIEigenschaften"));
    ASSERT_NE(pages, nullptr);
    QAction* last = form->Action(QStringLiteral("MIEigenDefault"));
    EXPECT_EQ(last->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_E));
    EXPECT_EQ(pages->defaultAction(), last);
    emit form->PMFeld->aboutToShow();
    QStringList captions;
    for (QAction* item : pages->actions())
        captions.append(item->text());
    EXPECT_EQ(captions, (QStringList{QStringLiteral("Zuletzt ausgwählte &Eigenschaft"),
                                     QStringLiteral("&Angezeigte Informationen"), QStringLiteral("&Textformatierung"),
                                     QStringLiteral("&Schrifteffekte"), QStringLiteral("S&chrift"),
                                     QStringLiteral("&Rahmen + Füllung"), QStringLiteral("&Objektschatten"),
                                     QStringLiteral("&Lage + Größe des Objektes"), QStringLiteral("E&inrastpunkt")}));
    EXPECT_TRUE(pages->isEnabled());

    // A page opens the text dialog on it; the answer leaves the field as it is.
    int shownPage = -1;
    runner->Answer = [&](QDialog* Dialog) {
        if (auto* dialog = qobject_cast<TDlgFeldText*>(Dialog))
            shownPage = dialog->PageControl1->TabIndex();
        return int(mrNo);
    };
    pages->actions().at(1)->trigger();
    EXPECT_EQ(shownPage, 0);
    EXPECT_EQ(runner->Titles.size(), 1);

    // An area field: its own dialog's four pages take the place of the text dialog's eight, none kept over.
    TFeldBasis* feld = addField(3000, 3000);
    form->ChangeFeld(feld, true, true, false);
    form->CheckItems();
    emit form->PMFeld->aboutToShow();
    EXPECT_EQ(pages->actions().size(), 5);
    EXPECT_TRUE(pages->isEnabled());
}

TEST_F(MainCommandsTest, GraphicFontsAreManagedFromTheMenuAndFromTheMissingFontNote)
{
    QAction* verwaltung = form->Action(QStringLiteral("AcVerwGraphicFonts"));
    ASSERT_TRUE(verwaltung->isEnabled());
    verwaltung->trigger();
    EXPECT_EQ(runner->Titles, QStringList{QStringLiteral("Verwaltung der Grafikschriften:")});

    // Without any font the graphic-text tool offers the management on its second button.
    runner->Titles.clear();
    runner->Answer = [](QDialog* Dialog) { return qobject_cast<TExtDlgWindow*>(Dialog) ? 2 : -1; };
    if (GraphicFontsPool() == nullptr || GraphicFontsPool()->Count() == 0) {
        form->Action(QStringLiteral("AcFelderGrafikText"))->trigger();
        EXPECT_EQ(runner->Titles, (QStringList{QStringLiteral("Keine Grafik-Schriften gefunden!"),
                                               QStringLiteral("Verwaltung der Grafikschriften:")}));
        EXPECT_EQ(form->NeuesFeld(), ftKeins);
    }
}

// The main window with the test server as its web service.
struct OnlineWindowTest : MainWindowTest {
    TTestHttpsServer server;
    QString versionFile = QStringLiteral("5.01");
    QString oldDisplayName = ProgDisplayName;

    void SetUp() override
    {
        MainWindowTest::SetUp();
        ASSERT_TRUE(server.Start()) << "openssl or the test server failed";
        SetOnlineTrustedCertificates({TestCertificate().Certificate.toPem()});
        TOnlineSettings settings;
        settings.Adresse = server.Address();
        settings.Zeitlimit = 3000;
        settings.UpdateFrist = 3000;
        SetOnlineSettings(settings);
        server.OnCommand = [](const QString& Command, const QString&) {
            return TTestHttpsServer::TextAnswer(QStringLiteral("EC=") + Command);
        };
        TRoute version;
        version.Body = versionFile.toLatin1();
        server.SetRoute(QLatin1String(OnlineWire::UpdateBase) + QStringLiteral("FWK.txt"), version);
        ProgVersionMajor = 5;
        ProgVersionMinor = 1;
        ProgDisplayName = QStringLiteral("Festwerk 5");
    }
    void TearDown() override
    {
        FreeTexturePackages();
        ProgDisplayName = oldDisplayName;
        MainWindowTest::TearDown();
        server.Stop();
        SetOnlineSettings(TOnlineSettings());
        SetOnlineTrustedCertificates({});
    }
};

TEST_F(OnlineWindowTest, TheMenusSearchForUpdatesAndSayWhenThereIsNone)
{
    makeForm();
    start({QStringLiteral("FWK5_Main")});
    for (const char* name : {"MIUpdSearch", "MIUpdEinstellungen", "MIVerwDwnlTexturen"})
        EXPECT_TRUE(form->Action(QLatin1String(name))->isEnabled()) << name;
    // The update entries sit in the help menu, the texture download under "Verwaltung".
    auto* hilfe = form->menuBar()->findChild<QMenu*>(QStringLiteral("MIHilfe"));
    auto* verwaltung = form->menuBar()->findChild<QMenu*>(QStringLiteral("MIVerwaltung"));
    ASSERT_TRUE(hilfe && verwaltung);
    EXPECT_TRUE(hilfe->actions().contains(form->Action(QStringLiteral("MIUpdSearch"))));
    EXPECT_TRUE(verwaltung->actions().contains(form->Action(QStringLiteral("MIVerwDwnlTexturen"))));

    runner->Titles.clear();
    runner->Texts.clear();
    form->Action(QStringLiteral("MIUpdSearch"))->trigger();
    ASSERT_EQ(runner->Titles, QStringList{QStringLiteral("Nach Updates suchen ...")});
    EXPECT_TRUE(runner->Texts.first().contains(QStringLiteral("von Festwerk 5.")))
        << runner->Texts.first().toStdString();

    // A server that cannot be reached is told as such.
    runner->Titles.clear();
    server.Stop();
    form->Action(QStringLiteral("MIUpdSearch"))->trigger();
    ASSERT_EQ(runner->Titles.size(), 1);
    EXPECT_NE(runner->Titles.first(), QStringLiteral("Nach Updates suchen ..."));
}

TEST_F(OnlineWindowTest, WithoutAServiceTheEntriesAreOffAndTheStartAsksNothing)
{
    SetOnlineSettings(TOnlineSettings());
    makeForm();
    start({QStringLiteral("FWK5_Main")});
    QApplication::processEvents();
    for (const char* name : {"MIUpdSearch", "MIUpdEinstellungen", "MIVerwDwnlTexturen"})
        EXPECT_FALSE(form->Action(QLatin1String(name))->isEnabled()) << name;
    for (const QString& title : runner->Titles)
        EXPECT_FALSE(title.contains(QStringLiteral("Update")) || title.contains(QStringLiteral("Füllmuster")))
            << title.toStdString();
}

TEST_F(OnlineWindowTest, TheFirstStartAsksForTheUpdateIntervalAndAnnouncesNewTextures)
{
    int listings = 0;
    server.OnCommand = [&](const QString& Command, const QString&) {
        if (Command == QLatin1String(OnlineWire::CmdTextFiles)) {
            ++listings;
            return TTestHttpsServer::TextAnswer(QStringLiteral("EC=") + Command);
        }
        return TTestHttpsServer::TextAnswer(QStringLiteral("EC=") + Command);
    };
    makeForm();
    start({QStringLiteral("FWK5_Main")});
    // The interval was never chosen: the first pass asks for it.
    ASSERT_FALSE(runner->Titles.isEmpty());
    EXPECT_TRUE(runner->Titles.contains(QStringLiteral("Automatisches Programm-Update:")))
        << runner->Titles.join(QStringLiteral(" | ")).toStdString();
    // The third pass asks the server for texture packages once the window shows.
    EXPECT_TRUE(QTest::qWaitFor([&] { return listings > 0; }, 5000));
}

} // namespace
} // namespace apptest
