// The card designer driven by a seeded random user: the program starts as a user starts it, in a home folder of
// its own, on one of a few layouts (or a new card), and the user works its main window, menus, tool buttons,
// layout, page tabs, properties panel, overview and dialogs at random. Every few hundred steps the layout is
// saved, opened again and saved once more: both files must be equal and no field lost.
// Usage: random_user_app --seed=N --steps=N [--until=STEP] [--check-every=N] [--verbose]
#include "app/dmzentral.h"
#include "app/envelopeservices.h"
#include "app/frmfeldinspektor.h"
#include "app/frmmain.h"
#include "app/fwkapplication.h"
#include "app/imagesourcechoosers.h"
#include "app/openfile/dlgopenfile.h"
#include "app/programstart.h"
#include "fields/card/layoutkarte.h"
#include "fields/felder/fwkfelder.h"
#include "fields/layoutfile/layoutfile.h"
#include "foundation/fontstuff.h"
#include "foundation/options.h"
#include "foundation/zentral.h"
#include "platform/language.h"
#include "printing/mailmerge/fwkseriendruck.h"
#include "printui/layoutwindow.h"
#include "widgets/pagecontrols.h"
#include "tests/common/random_user.h"
#include "widgets/frmstatus.h"

#include <QAction>
#include <QBuffer>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// The layouts a run starts from (tests/fuzz/corpus/fuzz_layoutfile); the last choice is a new card.
const char* const Fixtures[] = {"every-field-kind", "program-card", "program-folded-card-with-picture",
                                "program-mailmerge"};

// A home folder of the run's own, made before the application object reads the environment.
std::string makeHome(uint64_t Seed)
{
    std::string folder = "/tmp/fwk-random-app-" + std::to_string(Seed) + "-XXXXXX";
    if (!mkdtemp(folder.data())) {
        std::perror("mkdtemp");
        std::exit(2);
    }
    const std::string home = folder + "/home";
    setenv("HOME", home.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (home + "/.config").c_str(), 1);
    setenv("XDG_DATA_HOME", (home + "/.local/share").c_str(), 1);
    setenv("XDG_CACHE_HOME", (home + "/.cache").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", (folder + "/run").c_str(), 1);
    QDir().mkpath(QString::fromStdString(folder + "/run"));
    QFile::setPermissions(QString::fromStdString(folder + "/run"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // The suite's fonts, so that every run draws alike.
    setenv("FONTCONFIG_PATH", FWK_TEST_FONTS_DIR, 1);
    setenv("FONTCONFIG_FILE", FWK_TEST_FONTS_DIR "/suite.conf", 1);
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // Print jobs reach the tests' private queue when it runs, else no scheduler at all.
    if (!std::getenv("CUPS_SERVER"))
        setenv("CUPS_SERVER", (folder + "/no-cups.sock").c_str(), 1);
    return folder;
}

// The options of a user who has started the program before: a data folder and the notice of new functions seen.
void seedOptions(const QString& Home)
{
    FreeProgOptionen();
    OptionsFileName = Home + QStringLiteral("/.config/T+Q Orvel/FWK.opt");
    QDir().mkpath(QFileInfo(OptionsFileName).absolutePath());
    TProgOptionen& options = GetProgOptionen();
    options.ReadOptions(OptionsFileName);
    RootPath = Home + QStringLiteral("/Dokumente/Festwerk/");
    for (const char* sub : {"Daten", "Layouts", "Bilder"})
        QDir().mkpath(RootPath + QLatin1String(sub));
    options.WriteRootPath();
    options.WriteNewFunc(3);
    options.WriteOptions();
    options.UpdateFile();
    FreeProgOptionen();
}

// What the user brings along: a small address file and a picture.
void writeUserFiles()
{
    QFile data(RootPath + QStringLiteral("Daten/Adressen.csv"));
    if (data.open(QIODevice::WriteOnly))
        data.write("Vorname;Name;Ort;Betrag\nAnna;Alt;Bonn;12,50\nBernd;Brot;Celle;0\nC\xC3\xA4"
                   "cilie;;D\xC3\xBCren;-3\n"
                   "Dora;Dach;Essen;1000000\n;;;\n");
    QImage picture(64, 48, QImage::Format_ARGB32);
    picture.fill(0xFF3060C0);
    QPainter painter(&picture);
    painter.fillRect(8, 8, 30, 20, QColor(0xFFE0A020));
    painter.end();
    picture.save(RootPath + QStringLiteral("Bilder/Blau.png"));
    picture.save(RootPath + QStringLiteral("Bilder/Blau.jpg"));
}

class TAppUser {
public:
    TAppUser(fwktest::TRandomUser& User, TFrmMain& Form, const QString& Folder)
        : FUser(User), FForm(Form), FFolder(Folder)
    {
        FUser.ActOnMain = [this] { act(); };
        FUser.Ready = [this] { return FForm.isVisible(); };
        FUser.ActOnDialog = [this](QDialog* Dialog) { return actOnDialog(Dialog); };
        FUser.Check = [this] { check(); };
        FUser.Avoid = [](const QAction* Action) { return Action->objectName() == QLatin1String("AcDateiBeenden"); };
        FUser.AvoidKey = [](int Key, Qt::KeyboardModifiers Keys) {
            return Key == Qt::Key_Q && Keys == Qt::ControlModifier;
        };
        FUser.Files = [this] { return files(); };
        watchCoverage();
    }

private:
    // What the user must reach: every enabled menu entry and tool button, each field dialog and the
    // editors with work inside, undo and redo, card-kind changes, a merge on the data file with its dialogs.
    void watchCoverage()
    {
        FUser.Expect({QStringLiteral("menu entries"), QStringLiteral("tool buttons"), QStringLiteral("undo"),
                      QStringLiteral("redo"), QStringLiteral("card kind changed"),
                      QStringLiteral("merge data file connected"), QStringLiteral("merge filter set"),
                      QStringLiteral("effect-text editor")});
        FUser.ExpectDialogs(
            {QStringLiteral("TDlgFeldBild"), QStringLiteral("TDlgFeldFlaeche"), QStringLiteral("TDlgFeldForm"),
             QStringLiteral("TDlgFeldGrafik"), QStringLiteral("TDlgFeldGrafikText"), QStringLiteral("TDlgFeldLinie"),
             QStringLiteral("TDlgFeldMengenText"), QStringLiteral("TDlgFeldPassepartout"),
             QStringLiteral("TDlgFeldRahmen"), QStringLiteral("TDlgFeldShape"), QStringLiteral("TDlgFeldText"),
             QStringLiteral("TDlgFeldVarText"), QStringLiteral("TDlgFuellung"), QStringLiteral("TDlgSchriften"),
             QStringLiteral("TDlgRahmenMuster"), QStringLiteral("TDlgBildQuelle"), QStringLiteral("TDlgDQBearbeiten"),
             QStringLiteral("TDlgDQOptionen"), QStringLiteral("TDlgDQListe")});
        for (const char* name : {"AcEditUndo", "AcEditRedo"})
            if (QAction* action = FForm.Action(QLatin1String(name)))
                QObject::connect(action, &QAction::triggered, &FContext, [this, name] {
                    FUser.Reached(std::strcmp(name, "AcEditUndo") == 0 ? QStringLiteral("undo")
                                                                       : QStringLiteral("redo"));
                });
        FUser.Touched = [this](QWidget* Target, const QString& Gesture) {
            if (fwktest::TRandomUser::Within(Target, "TFraSchriftEffekte"))
                FUser.Reached(QStringLiteral("effect-text editor"), Gesture);
            if (auto* tool = qobject_cast<QToolButton*>(Target); tool && Gesture == QLatin1String("click")
                                                                 && tool->window() == &FForm
                                                                 && qobject_cast<QToolBar*>(tool->parentWidget()))
                FUser.Reached(QStringLiteral("tool buttons"), toolName(tool));
        };
        FUser.Observe = [this] {
            if (!FForm.Karte())
                return;
            // The first look only takes what the run starts with.
            const bool first = FCardKind < 0;
            const int kind = int(FForm.Karte()->KartenArt());
            if (!first && kind != FCardKind)
                FUser.Reached(QStringLiteral("card kind changed"));
            FCardKind = kind;
            const TFWKSeriendruckInfo& merge = FWKSeriendruckInfo();
            if (!first && merge.IsOpen() && !FMergeOpen)
                FUser.Reached(QStringLiteral("merge data file connected"));
            FMergeOpen = merge.IsOpen();
            const bool filtered = merge.IsOpen() && merge.FilteredCount() != merge.RecordCount();
            if (!first && filtered && !FMergeFiltered)
                FUser.Reached(QStringLiteral("merge filter set"));
            FMergeFiltered = filtered;
        };
    }

    void act()
    {
        const int r = FUser.Below(100);
        if (r < 12)
            menuBar();
        else if (r < 20)
            toolButton();
        else if (r < 46)
            FUser.MouseGesture(FForm.LWPreview, QStringLiteral("the layout"));
        else if (r < 50)
            FUser.MouseGesture(FForm.TCPreview, QStringLiteral("the page tabs"));
        else if (r < 60)
            FUser.ActOnWidgets(visible(FForm.PnEigenschaften) ? FForm.PnEigenschaften : &FForm);
        else if (r < 67)
            FUser.ActOnWidgets(visible(FForm.FeldInspektor()) ? static_cast<QWidget*>(FForm.FeldInspektor()) : &FForm);
        else if (r < 79)
            FUser.KeyGesture(&FForm);
        else if (r < 83)
            FUser.TypeGesture(&FForm);
        else if (r < 88)
            undoRedo();
        else if (r < 93)
            otherWindow();
        else
            FUser.ActOnWidgets(&FForm);
    }

    static QString toolName(const QToolButton* Tool)
    {
        if (Tool->defaultAction() && !Tool->defaultAction()->objectName().isEmpty())
            return Tool->defaultAction()->objectName();
        return Tool->toolTip().isEmpty() ? Tool->text() : Tool->toolTip();
    }

    static bool visible(const QWidget* Widget) { return Widget && Widget->isVisible() && Widget->width() > 4; }

    void menuBar()
    {
        QMenuBar* bar = FForm.menuBar();
        QList<QAction*> menus;
        for (QAction* action : bar->actions())
            if (action->isVisible() && !bar->actionGeometry(action).isEmpty())
                menus.append(action);
        if (menus.isEmpty())
            return FUser.ActOnWidgets(&FForm);
        QAction* menu = FUser.Pick(menus);
        FUser.Say(QStringLiteral("open the menu \"%1\"").arg(menu->text().remove(QLatin1Char('&'))));
        FUser.Click(bar, bar->actionGeometry(menu).center());
    }

    void toolButton()
    {
        QList<QWidget*> buttons;
        for (QToolBar* bar : FForm.findChildren<QToolBar*>())
            for (QToolButton* button : bar->findChildren<QToolButton*>())
                if (button->isVisible() && button->isEnabled() && button->window() == &FForm)
                    buttons.append(button);
        if (buttons.isEmpty())
            return FUser.ActOnWidgets(&FForm);
        for (QWidget* offered : buttons)
            FUser.Offered(QStringLiteral("tool buttons"), toolName(static_cast<QToolButton*>(offered)));
        QWidget* button = FUser.Pick(buttons);
        if (auto* tool = qobject_cast<QToolButton*>(button);
            tool && tool->defaultAction() && FUser.Avoid(tool->defaultAction()))
            return FUser.ActOnWidgets(&FForm);

        FUser.Say(QStringLiteral("click the tool button %1").arg(fwktest::TRandomUser::Describe(button)));
        FUser.Click(button, button->rect().center());
    }

    void undoRedo()
    {
        QWidget* target = fwktest::TRandomUser::KeyTarget(&FForm);
        const bool undo = FUser.Chance(65);
        FUser.Say(QStringLiteral("press %1 on %2")
                      .arg(undo ? QStringLiteral("Ctrl+Z") : QStringLiteral("Ctrl+Y"),
                           fwktest::TRandomUser::Describe(target)));
        FUser.Key(target, undo ? Qt::Key_Z : Qt::Key_Y, Qt::ControlModifier);
    }

    void otherWindow()
    {
        QList<QWidget*> windows;
        for (QWidget* window : QApplication::topLevelWidgets())
            if (window != &FForm && window->isVisible() && window->windowType() != Qt::Popup
                && window->windowType() != Qt::ToolTip && window->width() > 4)
                windows.append(window);
        FUser.ActOnWidgets(windows.isEmpty() ? static_cast<QWidget*>(&FForm) : FUser.Pick(windows));
    }

    // The folder choosers move or make folders wherever their tree points: the user confirms the folder they
    // show first (inside the run's folder) or leaves.
    bool actOnDialog(QDialog* Dialog)
    {
        const QByteArray kind = Dialog->metaObject()->className();
        if (kind != "TDlgSelectDirectory" && kind != "TDlgDatenVerzeichnis")
            return false;
        QList<QPushButton*> buttons;
        for (const char* name : {"BtnOK", "BtnCancel"})
            if (auto* button = Dialog->findChild<QPushButton*>(QLatin1String(name));
                button && button->isVisible() && button->isEnabled())
                buttons.append(button);
        if (buttons.isEmpty()) {
            FUser.Say(QStringLiteral("Escape in the folder chooser"));
            FUser.Key(fwktest::TRandomUser::KeyTarget(Dialog), Qt::Key_Escape);
            return true;
        }
        QPushButton* button = FUser.Pick(buttons);
        FUser.Say(QStringLiteral("click %1 in the folder chooser").arg(fwktest::TRandomUser::Describe(button)));
        FUser.Click(button, button->rect().center());
        return true;
    }

    QStringList files() const
    {
        QStringList names;
        for (const QString& sub : {QStringLiteral("Layouts"), QStringLiteral("Daten"), QStringLiteral("Bilder")})
            for (const QFileInfo& info : QDir(RootPath + sub).entryInfoList(QDir::Files, QDir::Name))
                names.append(info.absoluteFilePath());
        names.append(RootPath + QStringLiteral("Layouts/Neu.fwl"));
        names.append(RootPath + QStringLiteral("Layouts/Zweites"));
        names.append(FFolder + QStringLiteral("/fehlt/gibt-es-nicht.fwl"));
        names.append(RootPath + QStringLiteral("Daten/Neue Daten.csv"));
        return names;
    }

    QByteArray written() const
    {
        TLayoutFile file(*FForm.Karte(), *FForm.FelderList());
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        file.WriteLayout(buffer, false);
        return buffer.data();
    }

    // What the user made survives a save: saved, opened again and saved once more gives the same file, with every
    // field.
    void check()
    {
        const int fields = FForm.FelderList()->Count();
        const QByteArray first = written();
        const QString name = RootPath + QStringLiteral("Layouts/Pruefung.fwl");
        QFile file(name);
        if (!file.open(QIODevice::WriteOnly) || file.write(first) != first.size())
            FUser.Fail(QStringLiteral("the check cannot write %1").arg(name));
        file.close();
        const int dialogs = FUser.DialogsMet();
        const bool opened = FForm.LoadLayoutFile(name, false);
        // A question while opening (a data file found elsewhere, say) lets the user change the layout: nothing to
        // compare then.
        if (FUser.DialogsMet() != dialogs) {
            FUser.Say(QStringLiteral("check: opening asked the user, no comparison"));
            return;
        }
        if (!opened)
            FUser.Fail(QStringLiteral("the layout saved at this step does not open again"));
        const int again = FForm.FelderList()->Count();
        if (again != fields)
            FUser.Fail(QStringLiteral("the layout had %1 fields, opened again it has %2").arg(fields).arg(again));
        const QByteArray second = written();
        if (second != first) {
            qsizetype at = 0;
            while (at < first.size() && at < second.size() && first[at] == second[at])
                ++at;
            {
                QFile kept(FFolder + QStringLiteral("/Pruefung-wieder.fwl"));
                if (kept.open(QIODevice::WriteOnly))
                    kept.write(second);
            }
            FUser.Fail(QStringLiteral("the layout saved after opening differs from the one saved before "
                                      "(%1 and %2 bytes, first difference at byte %3; both kept in %4)")
                           .arg(first.size())
                           .arg(second.size())
                           .arg(at)
                           .arg(FFolder));
        }
    }

    fwktest::TRandomUser& FUser;
    TFrmMain& FForm;
    QString FFolder;
    int FCardKind = -1;
    bool FMergeOpen = false;
    bool FMergeFiltered = false;
    // The watches of the window's actions end with the user.
    QObject FContext;
};

} // namespace

int main(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    if (arguments.contains(QStringLiteral("--help"))) {
        std::printf("random_user_app %s\n", qPrintable(fwktest::TRandomUserOptions::Usage()));
        return 0;
    }
    const fwktest::TRandomUserOptions options = fwktest::TRandomUserOptions::FromArguments(arguments);
    const QString folder = QString::fromStdString(makeHome(options.Seed));
    const QString home = folder + QStringLiteral("/home");

    PrepareFontConfiguration();
    int appArgc = 1;
    char* appArgv[] = {argv[0], nullptr};
    TFWKApplication app(appArgc, appArgv);
    QApplication::setApplicationName(QStringLiteral("FWK5_Main"));
    InstallGermanLanguage();
    QApplication::setQuitOnLastWindowClosed(false);

    seedOptions(home);
    writeUserFiles();
    QStringList programArguments{QStringLiteral("FWK5_Main")};
    const int fixture = int(options.Seed % (std::size(Fixtures) + 1));
    if (fixture < int(std::size(Fixtures))) {
        const QString layout = RootPath + QStringLiteral("Layouts/%1.fwl").arg(QLatin1String(Fixtures[fixture]));
        QFile::copy(QStringLiteral(FWK_SOURCE_DIR "/tests/fuzz/corpus/fuzz_layoutfile/")
                        + QLatin1String(Fixtures[fixture]),
                    layout);
        programArguments.append(layout);
    }
    std::fprintf(stderr, "Random user of the card designer in %s, starting on %s\n", qPrintable(folder),
                 fixture < int(std::size(Fixtures)) ? Fixtures[fixture] : "a new card");

    StartProgram(programArguments);
    int result = 0;
    {
        TFrmMain frmMain;
        InstallEnvelopeServices(&frmMain);
        InstallImageSourceChoosers();
        TDMZentral dmZentral;
        FrmStatus();
        fwktest::TRandomUser user(options);
        TAppUser appUser(user, frmMain, folder);
        frmMain.StartUp(programArguments);
        result = user.Run();
        TDlgOpenFile::FreeInstance();
    }
    EndProgram();
    if (result == 0)
        QDir(folder).removeRecursively();
    return result;
}
