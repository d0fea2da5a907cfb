// The import wizard on a data file whose first line is 64 MiB of values ("Wert;" over and over), then two short
// lines: opening it, the next page, each separator clicked with its preview drawn, the names page; the milliseconds of
// each click, and the peak memory against that of reading the file's lines alone (the baseline, measured first in
// the same process).
// Usage: bench_importwizard [repeats]; medians after a warm-up run.
#include "bench/bench_timing.h"
#include "printing/mailmerge/datafile.h"
#include "printing/mailmerge/seriendruckinfo.h"
#include "printui/frmtextimport.h"
#include "widgets/modalresults.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QRadioButton>
#include <QTableWidget>
#include <QTemporaryDir>

#include <cstdio>

namespace {

// Messages ("Zu viele Felder!") answered with OK.
class TOkRunner : public TModalRunner {
public:
    int Messages = 0;
    int RunModal(QDialog*) override
    {
        ++Messages;
        return mrOk;
    }
};

} // namespace

int main(int argc, char** argv)
{
    benchtiming::PrepareTimingRun();
    QApplication app(argc, argv);
    const int repeats = benchtiming::RepeatsFromArguments(argc, argv, 3);
    const qsizetype lineBytes = benchtiming::SmokeRun() ? qsizetype(1) << 20 : qsizetype(64) << 20;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("lang.csv"));
    {
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        const QByteArray piece = QByteArray("Wert;").repeated(1 << 16);
        for (qsizetype written = 0; written < lineBytes; written += piece.size())
            file.write(piece);
        file.write("\nAnna;Bonn\nBernd;Köln\n");
    }
    TOkRunner runner;
    SetModalRunner(&runner);

    // Baseline: the file's lines read, as the wizard reads them.
    double baselinePeak = 0;
    {
        TDataFileLines lines;
        ReadDataFileLines(path, lines);
        baselinePeak = benchtiming::PeakRssMiB();
    }

    TSeriendruckInfo target;
    const auto opening = benchtiming::MedianRun(
        repeats, [] {},
        [&] {
            TFrmTextImport wizard(target);
            wizard.Prepare(path);
        });
    TFrmTextImport wizard(target);
    wizard.resize(800, 600);
    wizard.show();
    wizard.Prepare(path);
    wizard.RBTrennzeichen->setChecked(true);
    wizard.CBFeldnamen->setChecked(true);
    // "Weiter" from the page before, with the wizard drawn.
    const auto back = [&] { wizard.BtnZurueckClick(); };
    const auto forward = [&] {
        wizard.BtnWeiterClick();
        wizard.grab();
    };
    const auto next = benchtiming::MedianRun(repeats, back, forward);
    // Each separator with its preview drawn: Tab makes one field named by the long line, Semikolon too many.
    std::vector<std::pair<const char*, QRadioButton*>> separators = {
        {"Tab", wizard.RBTab}, {"Semikolon", wizard.RBSemikolon}, {"Komma", wizard.RBKomma}};
    std::vector<benchtiming::TTiming> clicks;
    for (const auto& [name, button] : separators)
        clicks.push_back(benchtiming::MedianRun(
            repeats, [&] { wizard.RBLeerzeichen->setChecked(true); },
            [&, button = button] {
                button->setChecked(true);
                wizard.SGVorschau->grab();
            }));
    wizard.RBTab->setChecked(true);
    const auto names = benchtiming::MedianRun(repeats, back, forward);
    const double peak = benchtiming::PeakRssMiB();

    std::printf("Import wizard on a first line of %.0f MiB of values; median of %d runs after a warm-up\n",
                double(lineBytes) / (1 << 20), repeats);
    std::printf("%-44s %9.1f ms (target < 1000)\n", "opening the file", opening.wall);
    std::printf("%-44s %9.1f ms (target < 1000)\n", "\"Weiter\" to the separators, drawn", next.wall);
    for (size_t i = 0; i < separators.size(); ++i)
        std::printf("%-44s %9.1f ms (target < 1000)\n",
                    qPrintable(QStringLiteral("\"%1\" with its preview drawn").arg(QLatin1String(separators[i].first))),
                    clicks[i].wall);
    std::printf("%-44s %9.1f ms (target < 1000)\n", "\"Weiter\" to the names, drawn", names.wall);
    std::printf("%-44s %9.1f MiB\n", "baseline: peak after reading the lines", baselinePeak);
    std::printf("%-44s %9.1f MiB (%.2f x baseline; target < 300)\n", "peak of the wizard", peak,
                peak / std::max(baselinePeak, 1.0));
    std::printf("%-44s %9d\n", "messages shown", runner.Messages);
    SetModalRunner(nullptr);
    return 0;
}
