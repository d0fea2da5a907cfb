// The help viewer driven by a seeded random user: the viewer starts as the card designer starts it, on the tests'
// help file (topics with links of every kind, pop-ups, keywords, a second window class), in a home folder of its
// own, and the user works its windows at random: contents, index, search, links, pop-ups, back and forward,
// zoom, favourites, annotations, printing (into the tests' private queue where CUPS_SERVER names it), edit mode.
// Usage: random_user_viewer --seed=N --steps=N [--until=STEP] [--verbose]
#include "helpviewer/htmledit/streamserver.h"
#include "helpviewer/viewer/frmmain.h"
#include "helpviewer/viewer/helpview.h"
#include "helpviewer/viewer/shellopen.h"
#include "platform/language.h"
#include "tests/common/random_user.h"
#include "tests/helpviewer/viewerfixture.h"
#include "widgets/datacombobox.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMenuBar>
#include <QTimer>
#include <QUrl>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

std::string makeHome(uint64_t Seed)
{
    std::string folder = "/tmp/fwk-random-viewer-" + std::to_string(Seed) + "-XXXXXX";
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
    setenv("FONTCONFIG_PATH", FWK_TEST_FONTS_DIR, 1);
    setenv("FONTCONFIG_FILE", FWK_TEST_FONTS_DIR "/suite.conf", 1);
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // The page engine's sandbox cannot run as root.
    setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 0);
    if (!std::getenv("CUPS_SERVER"))
        setenv("CUPS_SERVER", (folder + "/no-cups.sock").c_str(), 1);
    return folder;
}

class TViewerUser {
public:
    TViewerUser(fwktest::TRandomUser& User, helpviewer::TFrmMain& Main, const QString& Folder)
        : FUser(User), FMain(Main), FFolder(Folder)
    {
        FUser.ActOnMain = [this] { act(); };
        FUser.Ready = [this] { return FMain.MainForm() && FMain.MainForm()->isVisible(); };
        // "Beenden" ends the viewer (from the main window; a second window only closes, left alone with it).
        FUser.Avoid = [](const QAction* Action) {
            return Action->text().remove(QLatin1Char('&')) == QLatin1String("Beenden");
        };
        FUser.AvoidKey = [](int Key, Qt::KeyboardModifiers Keys) {
            return Key == Qt::Key_F4 && (Keys & Qt::AltModifier);
        };
        FUser.Files = [this] {
            return QStringList{FFolder + QStringLiteral("/Ausdruck.pdf"), FFolder + QStringLiteral("/Hilfe.ttxh"),
                               FFolder + QStringLiteral("/fehlt/nichts.pdf")};
        };
    }

private:
    QList<QWidget*> windows() const
    {
        QList<QWidget*> result;
        for (QWidget* window : QApplication::topLevelWidgets())
            if (window->isVisible() && window->windowType() != Qt::Popup && window->windowType() != Qt::ToolTip
                && window->width() > 4)
                result.append(window);
        return result;
    }

    void act()
    {
        const QList<QWidget*> open = windows();
        if (open.isEmpty())
            return;
        QWidget* window = FUser.Pick(open);
        const int r = FUser.Below(100);
        if (r < 12) {
            if (auto* bar = window->findChild<QMenuBar*>(); bar && bar->isVisible()) {
                QList<QAction*> menus;
                for (QAction* action : bar->actions())
                    if (action->isVisible() && !bar->actionGeometry(action).isEmpty())
                        menus.append(action);
                if (!menus.isEmpty()) {
                    QAction* menu = FUser.Pick(menus);
                    FUser.Say(QStringLiteral("open the menu \"%1\" of %2")
                                  .arg(menu->text().remove(QLatin1Char('&')), fwktest::TRandomUser::Describe(window)));
                    FUser.Click(bar, bar->actionGeometry(menu).center());
                    return;
                }
            }
            FUser.ActOnWidgets(window);
        } else if (r < 30) {
            // Links by the keyboard: Tab walks them, Enter follows one.
            QWidget* target = fwktest::TRandomUser::KeyTarget(window);
            const bool follow = FUser.Chance(40);
            FUser.Say(QStringLiteral("press %1 on %2")
                          .arg(follow ? QStringLiteral("Enter") : QStringLiteral("Tab"),
                               fwktest::TRandomUser::Describe(target)));
            FUser.Key(target, follow ? Qt::Key_Return : Qt::Key_Tab);
        } else if (r < 45) {
            FUser.KeyGesture(window);
        } else if (r < 50) {
            FUser.TypeGesture(window);
        } else {
            FUser.ActOnWidgets(window);
        }
    }

    fwktest::TRandomUser& FUser;
    helpviewer::TFrmMain& FMain;
    QString FFolder;
};

} // namespace

int main(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    if (arguments.contains(QStringLiteral("--help"))) {
        std::printf("random_user_viewer %s\n", qPrintable(fwktest::TRandomUserOptions::Usage()));
        return 0;
    }
    const fwktest::TRandomUserOptions options = fwktest::TRandomUserOptions::FromArguments(arguments);
    const QString folder = QString::fromStdString(makeHome(options.Seed));

    helpviewer::RegisterHelpSchemes();
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    int appArgc = 1;
    char* appArgv[] = {argv[0], nullptr};
    QApplication app(appArgc, appArgv);
    QApplication::setApplicationName(QStringLiteral("TtxViewer"));
    InstallGermanLanguage();
    QApplication::setQuitOnLastWindowClosed(false);
    InitSearchIcons();

    const QString helpFile = folder + QStringLiteral("/Hilfe.ttxh");
    // The main window shows every tool button: hide, back and forward, stop, refresh, home, options, print,
    // the jumps, font size and browsing.
    const int mask = 2 | 4 | 8 | 16 | 32 | 64 | 4096 | 8192 | 262144 | 524288 | 1048576 | 2097152 | 4194304;
    {
        QFile file(helpFile);
        if (!file.open(QIODevice::WriteOnly))
            return 2;
        file.write(hvtest::TViewerFixture(mask, false, 60, 3).build());
    }
    // Links that leave the help file are handed to the desktop: here only recorded.
    helpviewer::ShellOpener = [](const QUrl& Url) {
        std::fprintf(stderr, "(the desktop would open %s)\n", qPrintable(Url.toString()));
        return true;
    };
    std::fprintf(stderr, "Random user of the help viewer in %s\n", qPrintable(folder));

    int result = 0;
    {
        helpviewer::TViewerParams params;
        params.HelpFile = helpFile;
        params.ParentProg = QStringLiteral("FWK5_Main");
        helpviewer::TFrmMain frmMain(params);
        frmMain.Model.UserDataFolder = folder + QStringLiteral("/data");
        frmMain.Model.LocalMakerFolder = folder + QStringLiteral("/maker");
        if (!frmMain.Start())
            return 2;
        fwktest::TRandomUser user(options);
        TViewerUser viewerUser(user, frmMain, folder);
        QTimer::singleShot(0, &frmMain, [&frmMain] {
            if (!frmMain.FirstIdle())
                std::fprintf(stderr, "The viewer did not open its help file.\n");
        });
        result = user.Run();
    }
    DoneSearchIcons();
    if (result == 0)
        QDir(folder).removeRecursively();
    return result;
}
