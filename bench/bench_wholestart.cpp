// The whole start of the card designer, each in a fresh process: from the process being started to its main window
// painted with a layout named on the command line, through the program's own start-up. The baseline, in fresh
// processes of the same run, is a bare Qt main window (menu bar, tool bar, central widget; bare_window.cpp) from
// start to painted.
#include "app/dmzentral.h"
#include "app/envelopeservices.h"
#include "app/frmmain.h"
#include "app/fwkapplication.h"
#include "app/fwkfieldprops.h"
#include "app/imagesourcechoosers.h"
#include "app/mainstate.h"
#include "app/openfile/dlgopenfile.h"
#include "app/openfile/openfileinfos.h"
#include "app/programstart.h"
#include "app/welcome.h"
#include "document/fieldbase/feldflaeche.h"
#include "editors/fill/pages/patternpages.h"
#include "fields/card/fwkbereich.h"
#include "fields/card/layoutkarte.h"
#include "fields/felder/fwkfelder.h"
#include "fields/schatten/feldschatten.h"
#include "fills/patheffects.h"
#include "fills/textures/fillfolders.h"
#include "foundation/fontstuff.h"
#include "foundation/options.h"
#include "foundation/regvalues.h"
#include "foundation/services.h"
#include "foundation/systemservices.h"
#include "foundation/zentral.h"
#include "platform/heappolicy.h"
#include "platform/language.h"
#include "printing/mailmerge/fwkseriendruck.h"
#include "printui/layoutwindow.h"
#include "printui/printerservice.h"
#include "widgets/frmstatus.h"
#include "widgets/modaldialog.h"
#include "widgets/popuplistex.h"

#include "bench/bench_program.h"
#include "bench/bench_timing.h"
#include "bench/paint_counter.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// A dialog during the start spoils the figure: it is cancelled and named.
class CancelRunner : public TModalRunner {
public:
    int RunModal(QDialog* Dialog) override
    {
        std::fprintf(stderr, "dialog: %s\n", qPrintable(Dialog->windowTitle()));
        return 2;
    }
};

// Counts the paints a widget has finished.

void reportPainted(QWidget* Widget)
{
    TPaintCounter paints;
    Widget->installEventFilter(&paints);
    QElapsedTimer clock;
    clock.start();
    while (paints.Count == 0 && clock.elapsed() < 60000)
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    Widget->removeEventFilter(&paints);
    std::printf("%s\n", paints.Count > 0 ? "painted" : "never painted");
    std::fflush(stdout);
}

// The program's start as its main() runs it, up to the main window painted with the layout.
int runProgram(int argc, char** argv)
{
    SetProgramHeapPolicy();
    PrepareFontConfiguration();
    TFWKApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("FWK5_Main"));
    InstallGermanLanguage();
    QApplication::setQuitOnLastWindowClosed(false);
    const QStringList arguments = QApplication::arguments();
    CancelRunner runner;
    SetModalRunner(&runner);
    StartProgram(arguments);
    {
        TFrmWillkommen welcome;
        welcome.ShowCentred();
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        TFrmMain frmMain(&welcome);
        InstallEnvelopeServices(&frmMain);
        InstallImageSourceChoosers();
        TDMZentral dmZentral;
        FrmStatus();
        frmMain.StartUp(arguments);
        reportPainted(frmMain.LWPreview->Preview());
        if (!frmMain.isVisible() || frmMain.FelderList()->Count() != 20)
            std::printf("not opened\n");
        std::fflush(stdout);
        // The figure is taken; the rest of the program's end is no part of it.
        std::_Exit(0);
    }
}

// The options (data folder set, the news shown) where the program reads them, and a layout of 20 fields.
int runPrepare(int argc, char** argv, const QString& Layout)
{
    TFWKApplication app(argc, argv);
    CancelRunner runner;
    SetModalRunner(&runner);
    InitBasics({QStringLiteral("FWK5_Main")});
    InitRegValues();
    InstallFillFolderService();
    InitZentral();
    InitFWKZentral();
    InstallFeldSchatten();
    FWKFieldProps();
    WriteStartOptions(QFileInfo(Layout).absolutePath() + QStringLiteral("/Festwerk/"));
    {
        TFrmMain form;
        form.Karte()->SetDefault(kaA4_A5_KlappHoch);
        TLayoutBereich* bereich = form.Karte()->GetBereich(stSeite1);
        for (int i = 0; i < 20; ++i) {
            auto* feld = new TFeldFlaeche(bereich, form.LWPreview->Preview(), float(i % 5) * 250, float(i / 5) * 400);
            feld->SetWidth(200);
            feld->SetHeight(300);
            form.FelderList()->Add(feld);
            form.FelderList()->AddToLayer(feld);
        }
        LayoutName = QFileInfo(Layout).completeBaseName();
        LayoutFileBase = QFileInfo(Layout).absolutePath() + QLatin1Char('/') + LayoutName;
        FileProgVersion = 19;
        form.SaveLayout(false);
        LayoutModified = false;
    }
    FreeProgOptionen();
    return QFile::exists(Layout) ? 0 : 1;
}

// Milliseconds from the process's start to its "painted" line; a negative value for a failed run.
double timeChild(const QString& Program, const QStringList& Arguments, const QProcessEnvironment& Environment)
{
    QProcess child;
    child.setProcessEnvironment(Environment);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer clock;
    clock.start();
    child.start(Program, Arguments);
    QByteArray out;
    double painted = -1;
    while (clock.elapsed() < 120000 && child.state() != QProcess::NotRunning) {
        child.waitForReadyRead(20);
        out += child.readAllStandardOutput();
        if (out.contains("painted\n") && painted < 0)
            painted = double(clock.nsecsElapsed()) / 1e6;
        if (painted >= 0)
            break;
    }
    child.waitForFinished(120000);
    out += child.readAllStandardOutput();
    if (!out.startsWith("painted\n") || out.contains("not opened") || out.contains("never"))
        return -1;
    return painted;
}

} // namespace

int main(int argc, char** argv)
{
    benchtiming::PrepareTimingRun();
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "--program") {
        // The program sees its own name and the layout, as from a command line.
        argv[1] = argv[0];
        return runProgram(argc - 1, argv + 1);
    }
    if (mode == "--prepare" && argc == 3)
        return runPrepare(argc, argv, QString::fromLocal8Bit(argv[2]));

    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    // A home of its own: the program's options and folders, no other user's settings.
    std::printf("HOME and XDG_CONFIG_HOME, XDG_DATA_HOME, XDG_CACHE_HOME set by the benchmark to a temporary folder: "
                "each start is a first start that reads no user's settings\n");
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), dir.filePath(QStringLiteral("home")));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("home/.config")));
    env.insert(QStringLiteral("XDG_DATA_HOME"), dir.filePath(QStringLiteral("home/.local/share")));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), dir.filePath(QStringLiteral("home/.cache")));
    QDir().mkpath(dir.filePath(QStringLiteral("home/.config")));
    const QString layout = dir.filePath(QStringLiteral("Start20.fwl"));
    QProcess prepare;
    prepare.setProcessEnvironment(env);
    prepare.setProcessChannelMode(QProcess::ForwardedChannels);
    prepare.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--prepare"), layout});
    if (!prepare.waitForFinished(120000) || prepare.exitCode() != 0) {
        std::printf("ERROR OCCURRED: the options and the layout could not be written\n");
        return 1;
    }
    const QString bareProgram = QCoreApplication::applicationDirPath() + QStringLiteral("/bare_window");
    // A start takes about a tenth of a second and swings by a fifth with the machine's load: 25 pairs
    // give a median that holds from run to run.
    const int rounds = benchtiming::SmokeRun() ? 1 : 25;
    std::vector<double> bare, program, ratios;
    // A first pair unmeasured: the files the processes read come into the page cache.
    for (int round = benchtiming::SmokeRun() ? 1 : 0; round <= rounds; ++round) {
        const double b = timeChild(bareProgram, {}, env);
        const double p = timeChild(QCoreApplication::applicationFilePath(), {QStringLiteral("--program"), layout}, env);
        if (b < 0 || p < 0) {
            std::printf("ERROR OCCURRED: a start failed\n");
            return 1;
        }
        if (round > 0) {
            bare.push_back(b);
            program.push_back(p);
            ratios.push_back(p / b);
        }
    }
    std::printf("Process started to main window painted, median of %d fresh processes each, taken in turns\n", rounds);
    std::printf("%-52s %9.1f ms\n", "bare Qt main window", benchtiming::Median(bare));
    std::printf("%-52s %9.1f ms\n", "card designer with a 20-field layout", benchtiming::Median(program));
    // Each pair ran side by side in time, so their ratio is spared the load's drift between pairs.
    std::printf("ratio %.2f, pair by pair %.2f (target <= 1.5)\n",
                benchtiming::Median(program) / benchtiming::Median(bare), benchtiming::Median(ratios));
    return 0;
}
