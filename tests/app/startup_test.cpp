// Start-up of the main window as a user meets it: command lines, the card dialog, the notice of changed behaviour,
// captions and the question at closing.
#include "tests/app/app_fixtures.h"
#include "tests/common/captions_whole.h"
#include "tests/common/window_fit.h"

#include "app/mainstate.h"
#include "document/docstate.h"
#include "fields/card/fwkbereich.h"
#include "fields/card/layoutkarte.h"
#include "fields/felder/fwkfelder.h"
#include "foundation/options.h"
#include "foundation/zentral.h"
#include "printui/layoutwindow.h"
#include "properties/dlglayoutkarte.h"
#include "widgets/paintbox.h"

#include <QApplication>
#include <QComboBox>
#include <QAction>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QGuiApplication>
#include <QScreen>
#include <QScrollArea>
#include <QToolBar>
#include <QToolButton>

namespace apptest {
namespace {

constexpr const char* CardDialog = "Layout-Infos zum kompletten Blatt";
constexpr const char* OpenDialog = "Layoutdatei öffnen:";

struct StartCase {
    const char* Name;
    QStringList Arguments; // after the program; "$file" is the fixture, "$bad" a file that is no layout
    bool Opened;           // the fixture is open afterwards
    QStringList Dialogs;   // titles of the dialogs shown, in order
};

using StartupTest = MainWindowTest;

TEST_F(StartupTest, CommandLinesOpenTheFileOrAskForACardKind)
{
    const QString fixture = writeLayout(QStringLiteral("Beispiel"), kaA4_A5_KlappHoch, 3);
    const QString bad = path(QStringLiteral("Kaputt.fwl"));
    {
        QFile text(bad);
        ASSERT_TRUE(text.open(QIODevice::WriteOnly));
        text.write("Dies ist keine Layoutdatei.\n");
    }
    const QString missing = path(QStringLiteral("Fehlt.fwl"));
    const QList<StartCase> cases{
        {"file only", {QStringLiteral("$file")}, true, {}},
        {"-Debug then file", {QStringLiteral("-Debug"), QStringLiteral("$file")}, true, {}},
        // Without a file opened the history (the saved fixture) brings the open dialog; its "Neues Layout ..." the
        // card dialog.
        {"only switches",
         {QStringLiteral("-Debug"), QStringLiteral("-x")},
         false,
         {QString::fromUtf8(OpenDialog), QString::fromLatin1(CardDialog)}},
        {"no arguments", {}, false, {QString::fromUtf8(OpenDialog), QString::fromLatin1(CardDialog)}},
        {"unreadable file",
         {QStringLiteral("$bad")},
         false,
         {QStringLiteral("Fehler in Layout-Datei!"), QString::fromUtf8(OpenDialog), QString::fromLatin1(CardDialog)}},
        {"missing file",
         {QStringLiteral("$missing")},
         false,
         {QStringLiteral("Fehler beim Öffnen!"), QString::fromUtf8(OpenDialog), QString::fromLatin1(CardDialog)}},
        {"switch skips argument 1",
         {QStringLiteral("$missing"), TFrmMain::SkipSwitch(), QStringLiteral("$file")},
         true,
         {}},
        {"switch in any case",
         {QStringLiteral("$bad"), TFrmMain::SkipSwitch().toLower() + QStringLiteral("x"), QStringLiteral("$file")},
         true,
         {}},
    };
    for (const StartCase& c : cases) {
        SCOPED_TRACE(c.Name);
        seedOptions(3);
        runner->Titles.clear();
        runner->Kind = kaA4_A4_Hochformat;
        QStringList arguments{QStringLiteral("FWK5_Main")};
        for (QString argument : c.Arguments)
            arguments.append(argument.replace(QStringLiteral("$file"), fixture)
                                 .replace(QStringLiteral("$bad"), bad)
                                 .replace(QStringLiteral("$missing"), missing));
        makeForm();
        start(arguments);
        EXPECT_EQ(runner->Titles, c.Dialogs);
        EXPECT_TRUE(form->isVisible());
        EXPECT_TRUE(form->WasVisible());
        if (c.Opened) {
            EXPECT_EQ(form->windowTitle(), QStringLiteral("Festwerk 5.01 - DIN A5 Klappkarte Hochformat: Beispiel"));
            EXPECT_EQ(form->FelderList()->Count(), 3);
            EXPECT_EQ(LayoutFileBase, path(QStringLiteral("Beispiel")));
        } else {
            EXPECT_EQ(form->windowTitle(), QStringLiteral("Festwerk 5.01 - DIN A4 Hochformat: <Ohne Namen>"));
            EXPECT_EQ(form->FelderList()->Count(), 0);
        }
        EXPECT_FALSE(LayoutModified);
        form.reset();
    }
}

TEST_F(StartupTest, CancelledCardDialogLeavesTheHintAndAClickAsksAgain)
{
    runner->Kind = kaUnbekannt;
    makeForm();
    start({QStringLiteral("FWK5_Main")});
    EXPECT_EQ(form->Karte()->KartenArt(), kaUnbekannt);
    EXPECT_FALSE(form->Action(QStringLiteral("AcDateiSpeichern"))->isEnabled());
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Festwerk 5.01 - unbekannt: <Ohne Namen>"));
    runner->Kind = kaA4_A4_GedritteltQ;
    form->LWPreview->OnClick(form->LWPreview);
    EXPECT_EQ(runner->Titles.size(), 2);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Festwerk 5.01 - DIN A4 Querformat \"gedrittelt\": <Ohne Namen>"));
    EXPECT_TRUE(form->Action(QStringLiteral("AcDateiSpeichern"))->isEnabled());
}

TEST_F(StartupTest, NoticeOfChangedBehaviourUntilTicked)
{
    for (const auto& [stored, tick, shown, after] : {std::tuple{2, false, true, 2}, std::tuple{2, true, true, 3},
                                                     std::tuple{3, false, false, 3}, std::tuple{0, true, true, 3}}) {
        SCOPED_TRACE(stored);
        seedOptions(stored);
        runner->Titles.clear();
        runner->TickCheckBox = tick;
        makeForm();
        start({QStringLiteral("FWK5_Main"), QStringLiteral("-")});
        EXPECT_EQ(runner->Titles.contains(QStringLiteral("Wichtiger Hinweis!")), shown);
        EXPECT_EQ(GetProgOptionen().ReadNewFunc(), after);
        form.reset();
    }
}

TEST_F(StartupTest, ClosingAsksAboutChangesAndCancelKeepsTheWindow)
{
    makeForm();
    start({QStringLiteral("FWK5_Main")});
    addField(100, 100);
    runner->Titles.clear();
    runner->Texts.clear();
    runner->Result = 2; // Cancel
    EXPECT_FALSE(form->close());
    EXPECT_TRUE(form->isVisible());
    ASSERT_EQ(runner->Titles, QStringList{QStringLiteral("Änderungen speichern?")});
    EXPECT_TRUE(runner->Texts.first().contains(QStringLiteral("\"<ohne Namen>\"")))
        << qPrintable(runner->Texts.first());
    // Yes with a cancelled save dialog keeps it open too; No discards and closes.
    runner->Result = 6;
    EXPECT_FALSE(form->close());
    runner->Result = 7;
    EXPECT_TRUE(form->close());
    EXPECT_FALSE(LayoutModified);
}

// The window opens inside the screen's work area (800 × 800 pixels in the tests): its default size, and a place and
// size stored on a larger screen, come back shrunk to fit and moved onto the screen; its smallest size fits a small
// laptop's screen.
TEST_F(StartupTest, TheWindowOpensInsideTheScreen)
{
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    struct TCase {
        const char* Name;
        QRect Stored; // empty: no stored place
        bool KeepsSize;
    };
    for (const TCase& c :
         {TCase{"default", QRect(), false}, TCase{"larger screen", QRect(2600, 1500, 1900, 700), false},
          TCase{"below the screen", QRect(100, 3000, 600, 500), true},
          TCase{"left of the screen", QRect(-900, 40, 600, 500), false}}) {
        SCOPED_TRACE(c.Name);
        if (c.Stored.isValid()) {
            QWidget stored;
            stored.setObjectName(QStringLiteral("FrmMain"));
            stored.setGeometry(c.Stored);
            GetProgOptionen().ReadOptions(OptionsFileName);
            GetProgOptionen().WriteFormState(&stored);
            ASSERT_TRUE(GetProgOptionen().UpdateFile());
            FreeProgOptionen();
        }
        makeForm();
        start({QStringLiteral("FWK5_Main")});
        EXPECT_TRUE(area.contains(form->geometry()))
            << form->geometry().x() << "," << form->geometry().y() << " " << form->width() << "×" << form->height();
        EXPECT_LE(form->width(), fwktest::SmallScreen().width());
        EXPECT_LE(form->height(), fwktest::SmallScreen().height());
        if (c.KeepsSize) {
            EXPECT_EQ(form->size(), c.Stored.size());
        }
        // The smallest the layout allows, its tool bars in the rows of that width, fits the small screen.
        form->resize(fwktest::SmallScreen());
        QApplication::processEvents();
        EXPECT_LE(form->minimumSizeHint().height(), fwktest::SmallScreen().height());
        EXPECT_LE(form->minimumSizeHint().width(), fwktest::SmallScreen().width());
        form.reset();
    }
}

TEST_F(StartupTest, MissingDataFoldersAreMadeBelowTheRoot)
{
    makeForm();
    start({QStringLiteral("FWK5_Main")});
    for (const char* folder : {"Daten", "Bilder", "Grafik", "Layouts"})
        EXPECT_TRUE(QDir(path(QStringLiteral("Festwerk/") + QLatin1String(folder))).exists()) << folder;
    EXPECT_EQ(LastLayoutDir, path(QStringLiteral("Festwerk/Layouts/")));
}

// However the window got its width and whenever a button grows, the tool bars break into rows that show every
// command: a layout in thirds names its areas, and "Aktuelle Seite" and "zur Seite … verschieben" grow.
TEST_F(StartupTest, ToolBarsFoldNothingWhenTheirButtonsGrow)
{
    const QString pages = writeLayout(QStringLiteral("Seiten"), kaA4_A5_KlappHoch, 2);
    const QString thirds = writeLayout(QStringLiteral("Drittel"), kaA4_A4_GedritteltH, 2);
    makeForm();
    form->resize(fwktest::SmallScreen());
    start({QStringLiteral("FWK5_Main"), pages});
    QApplication::processEvents();
    const auto* layout = form->findChild<QToolBar*>(QStringLiteral("TBLayout"));
    const auto* moves = form->findChild<QToolBar*>(QStringLiteral("TBPosSeite"));
    ASSERT_TRUE(layout && moves);
    EXPECT_EQ(layout->y(), moves->y());
    EXPECT_EQ(fwktest::FoldedToolBarCommands(form.get()).join(QLatin1Char('\n')).toStdString(), std::string());
    ASSERT_TRUE(form->OpenLayout(thirds));
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_EQ(form->Action(QStringLiteral("AcLayoutBereich"))->text(), QStringLiteral("&Aktueller Bereich"));
    EXPECT_EQ(fwktest::FoldedToolBarCommands(form.get()).join(QLatin1Char('\n')).toStdString(), std::string());
    savePng(*form, QStringLiteral("main-window-thirds.png"));
}

TEST_F(StartupTest, WindowPictures)
{
    const QString fixture = writeLayout(QStringLiteral("Beispiel"), kaA4_A5_KlappHoch, 6);
    runner->Answer = [this](QDialog* Dialog) {
        if (auto* card = qobject_cast<TDlgLayoutKarte*>(Dialog)) {
            card->CBKartenArt->setCurrentIndex(card->CBKartenArt->findData(int(kaA4_A5_KlappHoch)));
            card->resize(420, 160);
            savePng(*card, QStringLiteral("card-dialog.png"));
        }
        return -1;
    };
    makeForm();
    form->resize(fwktest::SmallScreen());
    start({QStringLiteral("FWK5_Main")});
    // Sized before it showed, the window still breaks its tool bars into rows that show every command.
    QApplication::processEvents();
    EXPECT_EQ(fwktest::FoldedToolBarCommands(form.get()).join(QLatin1Char('\n')).toStdString(), std::string());
    savePng(*form, QStringLiteral("main-window-new.png"));
    form.reset();
    // Another layout used before the one opened.
    writeLayout(QStringLiteral("Andere"), kaA4_A4_Hochformat, 1);
    makeForm();
    form->resize(fwktest::SmallScreen());
    start({QStringLiteral("FWK5_Main"), fixture});
    EXPECT_EQ(form->FelderList()->Count(), 6);
    // Another file is in the history: "Öffnen" has its drop-down arrow, and still nothing folds away.
    QApplication::processEvents();
    ASSERT_NE(form->TBDateiOeffnen, nullptr);
    EXPECT_EQ(form->TBDateiOeffnen->popupMode(), QToolButton::MenuButtonPopup);
    EXPECT_EQ(fwktest::FoldedToolBarCommands(form.get()).join(QLatin1Char('\n')).toStdString(), std::string());
    savePng(*form, QStringLiteral("main-window-open.png"));
    // At this size the layer list still shows five rows of about 22 pixels.
    QApplication::processEvents();
    const auto* layers = form->findChild<QScrollArea*>(QStringLiteral("SBEbenen"));
    ASSERT_NE(layers, nullptr);
    EXPECT_GE(layers->viewport()->height(), 5 * 22);
    // The left column's buttons, captions and titles show whole.
    for (const char* group : {"GBObjekte", "GBPosition", "GBAusrichten"})
        EXPECT_EQ(fwktest::CutCaptions(form->findChild<QGroupBox*>(QLatin1String(group))), QStringList()) << group;

    // The pictogram is the kind's one scheme picture, its current area ticked in red at the area's mark.
    for (TSeitenTyp typ : {stSeite1, stSeite3}) {
        SCOPED_TRACE(int(typ));
        form->SetAktBereich(form->Karte()->GetBereich(typ));
        const QImage pictogram = form->PBLayout->grab().toImage();
        const TPoint mark = dynamic_cast<TFWKBereich*>(AktBereich)->MarkPos();
        int red = 0, strayRed = 0;
        for (int y = 0; y < pictogram.height(); ++y)
            for (int x = 0; x < pictogram.width(); ++x) {
                const QColor c = pictogram.pixelColor(x, y);
                if (c.red() < 200 || c.green() > 90 || c.blue() > 90)
                    continue;
                const bool atMark = x >= mark.X - 3 && x < mark.X + 13 && y >= mark.Y - 4 && y < mark.Y + 12;
                (atMark ? red : strayRed) += 1;
            }
        EXPECT_GT(red, 15);
        EXPECT_EQ(strayRed, 0);
        savePng(*form->PBLayout, QStringLiteral("pictogram-seite%1.png").arg(int(typ) - int(stSeite1) + 1));
    }
}

} // namespace
} // namespace apptest
