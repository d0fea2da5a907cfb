// Benchmarks of the font editors on the installed families: the font dialog prepared and first painted, one page
// of its family list with every name in its own face, and the font frame's binding. Baselines: a dialog of the
// same size with a plain list of the names, the same page in one face, and filling a plain list with the names.
#include "drawing/fontinfopersistent.h"
#include "editors/dlgschriften.h"
#include "editors/fraschrift.h"
#include "widgets/imgbutton.h"

#include "bench/bench_runs.h"

#include <QComboBox>
#include <QDialog>
#include <QPainter>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// Rows are 24 pixels high, so a page is 12 * 24 = 288 pixels.
constexpr int ListPageRows = 12;

// The dialog is built and destroyed inside the loop, so both are timed along with Prepare, the
// click and the painting.
void BM_FontDialogFirstPaint(benchmark::State& state)
{
    TGPFontInfo font(QStringLiteral("Arial"), 12, 0xFF000000);
    for (auto _ : state) {
        TDlgSchriften dialog;
        dialog.Prepare(QStringLiteral("Schrift auswählen:"), &font, QString());
        dialog.BtnAllFamilies->click();
        // grab renders the widget into a pixmap without showing it, so no window system work is
        // included.
        benchmark::DoNotOptimize(dialog.grab());
    }
}
BENCHMARK(BM_FontDialogFirstPaint)->Unit(benchmark::kMillisecond)->Apply(benchtiming::MedianOfRuns);

void BM_PlainDialogFirstPaint(benchmark::State& state)
{
    for (auto _ : state) {
        QDialog dialog;
        dialog.setFixedSize(727, 609);
        // The layout and the box belong to the dialog and are deleted with it at the end of each
        // round.
        auto* layout = new QVBoxLayout(&dialog);
        auto* names = new QComboBox(&dialog);
        names->addItems(GetTrueTypeFontList());
        layout->addWidget(names);
        layout->addStretch();
        benchmark::DoNotOptimize(dialog.grab());
    }
}
BENCHMARK(BM_PlainDialogFirstPaint)->Unit(benchmark::kMillisecond)->Apply(benchtiming::MedianOfRuns);

// Set up before the loop by both page benchmarks, so preparing the dialog isn't timed and both
// draw the same names into a picture of the same size.
struct TListPage {
    TDlgSchriften dialog;
    TGPFontInfo font{QStringLiteral("Arial"), 12, 0xFF000000};
    QImage page{320, 24 * ListPageRows, QImage::Format_ARGB32_Premultiplied};
    TListPage()
    {
        dialog.Prepare(QStringLiteral("Schrift"), &font, QString());
        dialog.BtnAllFamilies->click();
    }
};

void BM_FontListPageOwnFaces(benchmark::State& state)
{
    TListPage list;
    const int count = list.dialog.CBFontname->count();
    int first = 0;
    for (auto _ : state) {
        QPainter painter(&list.page);
        for (int i = 0; i < ListPageRows; ++i)
            list.dialog.CBFontname->DrawItem(painter, QRect(0, 24 * i, 320, 24), (first + i) % count, false);
        // Moves on one page and wraps: with 100 names the page starting at 96 shows 96 to 99 and
        // then 0 to 7, and the next starts at 108 % 100 = 8. The list must not be empty, since
        // count is the divisor.
        first = (first + ListPageRows) % count;
    }
}
BENCHMARK(BM_FontListPageOwnFaces)->Unit(benchmark::kMillisecond)->Apply(benchtiming::MedianOfRuns);

// Pages through the names just as BM_FontListPageOwnFaces does, but never changes the painter's
// font, so the difference is the cost of the rows' own drawing.
void BM_FontListPageOneFace(benchmark::State& state)
{
    TListPage list;
    const int count = list.dialog.CBFontname->count();
    int first = 0;
    for (auto _ : state) {
        QPainter painter(&list.page);
        for (int i = 0; i < ListPageRows; ++i)
            painter.drawText(QRect(22, 24 * i, 298, 24), Qt::AlignVCenter,
                             list.dialog.CBFontname->itemText((first + i) % count));
        first = (first + ListPageRows) % count;
    }
}
BENCHMARK(BM_FontListPageOneFace)->Unit(benchmark::kMillisecond)->Apply(benchtiming::MedianOfRuns);

void BM_FontFrameSetInfos(benchmark::State& state)
{
    TFraSchrift frame;
    TFontInfo own, parent;
    own.SetName(QStringLiteral("Liberation Serif"));
    parent.SetName(QStringLiteral("Liberation Sans"));
    bool useParent = false;
    for (auto _ : state) {
        frame.SetInfos(&own, &parent, useParent, QString(), QString());
        // Flips the flag so that no two successive calls bind the same state.
        useParent = !useParent;
    }
}
BENCHMARK(BM_FontFrameSetInfos)->Unit(benchmark::kMillisecond)->Apply(benchtiming::MedianOfRuns);

void BM_PlainNameListFill(benchmark::State& state)
{
    QComboBox names;
    for (auto _ : state) {
        // The box lives across rounds, so without clearing it the names would pile up and each
        // round would take longer.
        names.clear();
        names.addItems(GetTrueTypeFontList());
        // findText gives -1 when the family isn't in the list, and the box then has no current
        // entry.
        names.setCurrentIndex(names.findText(QStringLiteral("Liberation Serif")));
    }
}
BENCHMARK(BM_PlainNameListFill)->Unit(benchmark::kMillisecond)->Apply(benchtiming::MedianOfRuns);

} // namespace
