// Benchmarks of the report list view with 10,000 rows of a caption and two sub-items in 800 × 600: a header click
// that sorts the rows and repaints (against QStandardItemModel::sort of the same rows in a QTreeView), and filling
// the rows inside one items update.
#include "widgets/mylistview.h"

#include "bench/bench_runs.h"

#include <QApplication>
#include <QHeaderView>
#include <QMouseEvent>
#include <QStandardItemModel>
#include <QTreeView>

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

// Must not exceed the 10,000 rows that benchRows always builds: Fill and BM_StandardModelSort
// index that vector without a bounds check.
int rowCount()
{
    return benchtiming::SmokeRun() ? 500 : 10000;
}

// Words of 4 to 11 letters, some of them German, from a fixed sequence.
struct TBenchRow {
    // Caption is the key of the measured sort, Value a number as text, and Shuffle an unrelated
    // word whose order breaks up the caption order between two runs.
    QString Caption;
    QString Value;
    QString Shuffle;
};

// Built on the first call and kept for the program run. The fixed seed gives the list view and the
// item model the same rows, and repeated runs the same work.
const std::vector<TBenchRow>& benchRows()
{
    static const std::vector<TBenchRow> rows = [] {
        static const QString letters = QStringLiteral("abcdefghijklmnopqrstuvwxyzäöüßABCDEFGHIJKLMNOPQRSTUVWXYZÄÖÜ");
        uint32_t seed = 12345;
        // A linear congruential generator that relies on the wrap-around of 32-bit unsigned
        // arithmetic. It returns bits 16 to 30, a value from 0 to 32767, because the low bits of
        // such a generator repeat after short periods.
        auto next = [&] {
            seed = seed * 1103515245u + 12345u;
            return (seed >> 16) & 0x7FFF;
        };
        // The first draw sets the length. With this seed it is 21468, so the first word has 4 +
        // 21468 % 8 = 8 letters.
        auto word = [&] {
            QString w;
            const int length = 4 + int(next() % 8);
            for (int i = 0; i < length; ++i)
                w += letters.at(int(next() % uint32_t(letters.size())));
            return w;
        };
        std::vector<TBenchRow> result;
        for (int i = 0; i < 10000; ++i)
            result.push_back({word(), QString::number(next()), word()});
        return result;
    }();
    return rows;
}

// Clicks 20 pixels inside the section, clear of the resize handle at its edge, so the section must
// be in view and wider than that. The header reports a click only after a press and a release on
// the same section. Both are delivered synchronously, so handlers connected directly have run when
// this returns.
void clickSection(QHeaderView* header, int logical)
{
    QWidget* target = header->viewport();
    const QPointF pos(header->sectionViewportPosition(logical) + 20, header->height() / 2);
    const QPointF global = target->mapToGlobal(pos);
    QMouseEvent press(QEvent::MouseButtonPress, pos, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, pos, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(target, &release);
}

// A shown report view "Variable", "Wert", "Feld" with the rows.
struct TListFixture {
    QWidget Form;
    TMyListView* View;

    TListFixture()
    {
        Form.setObjectName(QStringLiteral("FrmBench"));
        // The form is the parent and deletes the view, so the fixture keeps only a plain pointer.
        View = new TMyListView(&Form);
        View->SetViewStyle(vsReport);
        for (const char* caption : {"Variable", "Wert", "Feld"}) {
            TMyListColumn* column = View->Columns()->Add();
            column->SetCaption(QString::fromLatin1(caption));
            column->SetWidth(200);
        }
        View->setGeometry(0, 0, 800, 600);
        Form.resize(800, 600);
        Fill();
        Form.show();
        QApplication::processEvents();
    }
    // Appends without clearing, so a caller that fills again has to call Clear first or the rows
    // double.
    void Fill()
    {
        const std::vector<TBenchRow>& rows = benchRows();
        View->Items()->BeginUpdate();
        for (int i = 0; i < rowCount(); ++i) {
            TMyListItem* item = View->Items()->Add();
            item->SetCaption(rows[size_t(i)].Caption);
            item->SubItems().Add(rows[size_t(i)].Value);
            item->SubItems().Add(rows[size_t(i)].Shuffle);
        }
        View->Items()->EndUpdate();
    }
    // Puts the rows out of caption order again, by the third column.
    void Shuffle()
    {
        // Sub-items are counted without the caption, so index 1 is the third column. The trailing
        // 0 goes to the unused third parameter of the comparison.
        View->CustomSort([](TMyListItem* a, TMyListItem* b,
                            intptr_t) { return QString::compare(a->SubItems()[1], b->SubItems()[1]); },
                         0);
        QApplication::processEvents();
    }
};

void BM_ListViewHeaderClickSort(benchmark::State& state)
{
    TListFixture f;
    // The second column is the sort column, so each click on the first sorts it ascending.
    f.View->SetSortColumn(1);
    QHeaderView* header = f.View->Header();
    for (auto _ : state) {
        // The previous click left the rows in caption order. Putting them out of order again is
        // not timed, so every measured sort starts from the same kind of input.
        state.PauseTiming();
        f.Shuffle();
        f.View->SetSortColumn(1);
        state.ResumeTiming();
        clickSection(header, 0);
        QApplication::processEvents();
    }
    // Guards against a click that missed its section: without a sort the figures would look
    // excellent and mean nothing.
    if (f.View->SortColumn() != 0 || f.View->Column(0)->ImageIndex() != 0)
        state.SkipWithError("the click did not sort by the first column");
}

void BM_StandardModelSort(benchmark::State& state)
{
    const std::vector<TBenchRow>& rows = benchRows();
    QStandardItemModel model(0, 3);
    model.setHorizontalHeaderLabels({QStringLiteral("Variable"), QStringLiteral("Wert"), QStringLiteral("Feld")});
    for (int i = 0; i < rowCount(); ++i)
        model.appendRow({new QStandardItem(rows[size_t(i)].Caption), new QStandardItem(rows[size_t(i)].Value),
                         new QStandardItem(rows[size_t(i)].Shuffle)});
    QTreeView tree;
    tree.setRootIsDecorated(false);
    // Lets the tree take one row height for all rows instead of asking each one.
    tree.setUniformRowHeights(true);
    tree.setModel(&model);
    tree.resize(800, 600);
    tree.show();
    QApplication::processEvents();
    for (auto _ : state) {
        state.PauseTiming();
        // Sorting by the third column is the untimed counterpart of TListFixture::Shuffle, so both
        // benchmarks sort captions out of the same starting order.
        model.sort(2);
        QApplication::processEvents();
        state.ResumeTiming();
        model.sort(0);
        QApplication::processEvents();
    }
}

void BM_ListViewFillInOneUpdate(benchmark::State& state)
{
    TListFixture f;
    for (auto _ : state) {
        // The fixture arrives already filled, and each round leaves its rows behind. Clearing them
        // and repainting the empty view is kept out of the figure.
        state.PauseTiming();
        f.View->Clear();
        QApplication::processEvents();
        state.ResumeTiming();
        f.Fill();
        QApplication::processEvents();
    }
}

} // namespace

BENCHMARK(BM_ListViewHeaderClickSort)->Unit(benchmark::kMillisecond)->Apply(benchtiming::MedianOfRuns);
BENCHMARK(BM_StandardModelSort)->Unit(benchmark::kMillisecond)->Apply(benchtiming::MedianOfRuns);
BENCHMARK(BM_ListViewFillInOneUpdate)->Unit(benchmark::kMillisecond)->Apply(benchtiming::MedianOfRuns);
