// Benchmarks of the program's start: the main window from its creation to shown with a 50-field layout named on the
// command line, and opening 50 fields that hold 20 MB of pictures; reading the 50-field file alone is the baseline.
#include "app/frmmain.h"
#include "app/fwkfieldprops.h"
#include "app/mainstate.h"
#include "document/docstate.h"
#include "document/fieldbase/feldflaeche.h"
#include "fields/card/fwkbereich.h"
#include "fields/card/layoutkarte.h"
#include "fields/felder/fwkfelder.h"
#include "fields/layoutfile/layoutfile.h"
#include "fields/schatten/feldschatten.h"
#include "fills/fillinfo.h"
#include "foundation/filer.h"
#include "foundation/options.h"
#include "foundation/zentral.h"
#include "printui/layoutwindow.h"
#include "widgets/modaldialog.h"

#include "bench/bench_pictures.h"
#include "bench/bench_program.h"
#include "bench/bench_runs.h"

#include <QApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

// Every dialog is cancelled: a benchmark that meets one measures nothing it should.
class CancelRunner : public TModalRunner {
public:
    int RunModal(QDialog*) override
    {
        // The one runner serves the whole process, so the count also holds dialogs met while the
        // layouts were written or in an earlier benchmark. BM_StartToShownWindow50 fails unless it
        // is still zero.
        ++Count;
        return 2;
    }
    int Count = 0;
};

// The options and the two layouts in a temporary folder.
struct StartFiles {
    // Declared first and therefore destroyed last, after the other members.
    QTemporaryDir dir;
    CancelRunner runner;
    QString plain;
    QString pictures;

    StartFiles()
    {
        // Has to come before write, which appends the LayoutExt set here and opens a main form
        // that relies on the program-wide settings.
        PrepareProgramStart(QDir(dir.path()), runner);
        plain = write(QStringLiteral("Felder50"), false);
        pictures = write(QStringLiteral("Bilder50"), true);
    }

    // Fills the card of a temporary main form with 50 fields, saves it as the program does and
    // returns the full path, for example Felder50.fwl in the temporary folder.
    QString write(const QString& Name, bool Pictures)
    {
        TFrmMain form;
        form.Karte()->SetDefault(kaA4_A5_KlappHoch);
        TLayoutBereich* bereich = form.Karte()->GetBereich(stSeite1);
        for (int i = 0; i < 50; ++i) {
            // Ten fields to a row at a pitch of 100, five rows at a pitch of 200; i = 49 lands at
            // (900, 800). The size of 90 x 180 keeps neighbours apart.
            auto* feld = new TFeldFlaeche(bereich, form.LWPreview->Preview(), float(i % 10) * 100, float(i / 10) * 200);
            feld->SetWidth(90);
            feld->SetHeight(180);
            if (Pictures)
                feld->NewFilling(benchpictures::SaveNoisePicture(dir, i, 320));
            form.FelderList()->Add(feld);
            form.FelderList()->AddToLayer(feld);
        }
        // SaveLayout is passed no file name, so the target is set through these globals before the
        // call.
        LayoutName = Name;
        LayoutFileBase = dir.filePath(Name);
        FileProgVersion = 19;
        form.SaveLayout(false);
        // This global outlives the form; it is reset so that the next form does not start with it
        // set.
        LayoutModified = false;
        return LayoutFileBase + LayoutExt;
    }
};

StartFiles& files()
{
    // Built on the first call, by whichever benchmark runs first and ahead of its timed loop;
    // later calls share the same files. It is destroyed only after main has returned.
    static StartFiles instance;
    return instance;
}

void BM_ReadLayoutOnly50(benchmark::State& state)
{
    StartFiles& f = files();
    TFrmMain form;
    TLayoutFile datei(*form.Karte(), *form.FelderList());
    for (auto _ : state) {
        // The same form is loaded again and again, so the count also proves that each load
        // replaces the fields: appending would give 100 on the second pass.
        if (!datei.LoadLayoutFile(f.plain, false).Ok() || form.FelderList()->Count() != 50)
            state.SkipWithError("read failed");
    }
}

void BM_StartToShownWindow50(benchmark::State& state)
{
    StartFiles& f = files();
    for (auto _ : state) {
        // A new form in each iteration, so that none starts from a window that is already built.
        TFrmMain form;
        form.DeferredStart();
        form.DeferredOpen({QStringLiteral("FWK5_Main"), f.plain});
        // Lets the events queued by the start and the opening run before the checks below look at
        // the window.
        QApplication::processEvents();
        if (!form.isVisible() || form.FelderList()->Count() != 50 || f.runner.Count != 0)
            state.SkipWithError("start failed");
    }
}

void BM_OpenPictures20MB(benchmark::State& state)
{
    StartFiles& f = files();
    TFrmMain form;
    form.DeferredStart();
    // Start and first opening stay outside the loop. The first timed OpenLayout thus replaces 50
    // fields, just as the later ones do.
    form.DeferredOpen({QStringLiteral("FWK5_Main"), f.plain});
    for (auto _ : state) {
        if (!form.OpenLayout(f.pictures) || form.FelderList()->Count() != 50)
            state.SkipWithError("open failed");
    }
}

// UseRealTime makes wall time decide the iteration count, so time spent waiting for files weighs
// in as well.
BENCHMARK(BM_ReadLayoutOnly50)->Unit(benchmark::kMillisecond)->UseRealTime()->Apply(benchtiming::MedianOfRuns);
BENCHMARK(BM_StartToShownWindow50)->Unit(benchmark::kMillisecond)->UseRealTime()->Apply(benchtiming::MedianOfRuns);
BENCHMARK(BM_OpenPictures20MB)->Unit(benchmark::kMillisecond)->UseRealTime()->Apply(benchtiming::MedianOfRuns);

} // namespace

// The QApplication must exist before the benchmarks run, since they create windows. Qt and the
// benchmark library each take their own options out of argc and argv.
int main(int argc, char** argv)
{
    benchtiming::PrepareTimingRun();
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The options go before their temporary folder does.
    FreeProgOptionen();
    return 0;
}
