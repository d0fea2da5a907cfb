// Benchmarks of the input grid with 10,000 rows × 5 columns in 800 × 600: one scroll step (page down, a wheel
// notch, the thumb to the middle) with its repaint, against a table view over a standard item model doing the
// same; and 10,000 adds inside one update, against appending the same rows to the item model.
#include "widgets/inputgrid.h"

#include "bench/bench_runs.h"

#include <QApplication>
#include <QHeaderView>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTableView>
#include <QWheelEvent>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// Both fixtures and both add benchmarks take their size from here, so the grid and the item model
// are compared at the same number of rows. A smoke run cuts it to 200, whatever the benchmark
// names say.
int rowCount()
{
    return benchtiming::SmokeRun() ? 200 : 10000;
}

// The two arrays run in parallel, and their order matches the columns that TTableFixture fills:
// text, decimal number, whole number, date, check box. A column added here needs its counterpart
// there and a higher loop bound. Five widths of 140 make 700, less than the 800 the grid is
// resized to.
void addGridColumns(TInputGrid& grid)
{
    const TGridColumnType types[] = {gctFixText, gctEditFloat, gctEditValue, gctEditDate, gctCheckBox};
    const char* captions[] = {"Name", "Betrag", "Anzahl", "Datum", "Aktiv"};
    grid.Columns().BeginUpdate();
    for (int i = 0; i < 5; ++i) {
        TGridColumn* c = grid.Columns().Add();
        c->SetGridColType(types[i]);
        c->SetCaption(QString::fromLatin1(captions[i]));
        c->SetWidth(140);
    }
    grid.Columns().EndUpdate();
}

// The grid's cells come from the row number, as an owner's records would give them.
void bindGrid(TInputGrid& grid)
{
    // Each handler ignores the column and the record pointer and computes its value from the row
    // alone, so nothing is stored per cell. Row 100 gives "Eintrag 100", 125.0, 3 (100 % 97),
    // 38100 and a checked box. Setting ok reports that a value was delivered.
    grid.OnGetText = [](QObject*, int, int row, void*, QString& t, bool& ok) {
        t = QStringLiteral("Eintrag %1").arg(row);
        ok = true;
    };
    grid.OnGetFloat = [](QObject*, int, int row, void*, double& v, bool& ok) {
        v = row * 1.25;
        ok = true;
    };
    grid.OnGetValue = [](QObject*, int, int row, void*, int& v, bool& ok) {
        v = row % 97;
        ok = true;
    };
    grid.OnGetDateTime = [](QObject*, int, int row, void*, TDateTime& v, bool& ok) {
        v = 38000 + row;
        ok = true;
    };
    grid.OnGetCheck = [](QObject*, int, int row, void*, bool& v, bool& ok) {
        v = row % 2 == 0;
        ok = true;
    };
}

struct TGridFixture {
    TInputGrid Grid;
    TGridFixture()
    {
        addGridColumns(Grid);
        bindGrid(Grid);
        Grid.SetRowCount(rowCount());
        Grid.resize(800, 600);
        Grid.show();
        // Runs the pending show and paint events now, so that the first iteration of a benchmark
        // does not pay for opening the window.
        QApplication::processEvents();
    }
};

// The counterpart of TGridFixture holds a real item for each cell, 50,000 in a full run. Model is
// declared before View and is therefore destroyed after it, so the view never points to a dead
// model. setItem hands the items over to the model, which deletes them.
struct TTableFixture {
    QStandardItemModel Model;
    QTableView View;
    TTableFixture()
    {
        Model.setColumnCount(5);
        Model.setRowCount(rowCount());
        for (int r = 0; r < rowCount(); ++r) {
            Model.setItem(r, 0, new QStandardItem(QStringLiteral("Eintrag %1").arg(r)));
            Model.setItem(r, 1, new QStandardItem(QString::number(r * 1.25, 'f', 2)));
            Model.setItem(r, 2, new QStandardItem(QString::number(r % 97)));
            Model.setItem(r, 3, new QStandardItem(QStringLiteral("20.10.2005")));
            auto* check = new QStandardItem;
            check->setCheckable(true);
            check->setCheckState(r % 2 == 0 ? Qt::Checked : Qt::Unchecked);
            Model.setItem(r, 4, check);
        }
        View.setModel(&Model);
        // Fixed sections keep the row heights independent of the cell contents, so no measuring of
        // rows gets into the scroll figures.
        View.verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        View.resize(800, 600);
        View.show();
        QApplication::processEvents();
    }
};

// sendEvent delivers the event before it returns and does not take ownership, which is why the
// event can live on the stack. Only the angle delta is set, with 120 units for one notch and a
// negative value for scrolling down. The repaint is still pending afterwards, and the caller runs
// it with processEvents.
void sendWheel(QWidget* viewport, int delta)
{
    QWheelEvent wheel(QPointF(100, 100), viewport->mapToGlobal(QPointF(100, 100)), QPoint(), QPoint(0, delta),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(viewport, &wheel);
}

// Going down and up in turn keeps the position between the first two pages. Paging down only would
// reach the last row after some iterations, and from then on nothing would move or be repainted.
void BM_GridPageDown(benchmark::State& state)
{
    TGridFixture f;
    bool down = true;
    for (auto _ : state) {
        f.Grid.ModifyScrollBar(sbVertical, down ? scPageDown : scPageUp, 0, true);
        down = !down;
        // Belongs to the measured time, because the repaint caused by the scroll step runs here.
        QApplication::processEvents();
    }
}

void BM_TablePageDown(benchmark::State& state)
{
    TTableFixture f;
    bool down = true;
    for (auto _ : state) {
        f.View.verticalScrollBar()->triggerAction(down ? QAbstractSlider::SliderPageStepAdd
                                                       : QAbstractSlider::SliderPageStepSub);
        down = !down;
        QApplication::processEvents();
    }
}

void BM_GridWheelNotch(benchmark::State& state)
{
    TGridFixture f;
    // The first notch must go down, since the grid starts at its top and an upward notch would
    // have nowhere to go.
    int delta = -120;
    for (auto _ : state) {
        sendWheel(f.Grid.viewport(), delta);
        delta = -delta;
        QApplication::processEvents();
    }
}

void BM_TableWheelNotch(benchmark::State& state)
{
    TTableFixture f;
    int delta = -120;
    for (auto _ : state) {
        sendWheel(f.View.viewport(), delta);
        delta = -delta;
        QApplication::processEvents();
    }
}

// The flag says where the next call goes and is flipped by each call. Callers start with true: at
// value 0 a first move to 0 would change nothing, and no repaint would follow.
void thumbToMiddle(QScrollBar* bar, bool& middle)
{
    bar->setValue(middle ? bar->maximum() / 2 : 0);
    middle = !middle;
}

void BM_GridThumbToMiddle(benchmark::State& state)
{
    TGridFixture f;
    bool middle = true;
    for (auto _ : state) {
        thumbToMiddle(f.Grid.verticalScrollBar(), middle);
        QApplication::processEvents();
    }
}

void BM_TableThumbToMiddle(benchmark::State& state)
{
    TTableFixture f;
    bool middle = true;
    for (auto _ : state) {
        thumbToMiddle(f.View.verticalScrollBar(), middle);
        QApplication::processEvents();
    }
}

void BM_GridAdd10000InOneUpdate(benchmark::State& state)
{
    const std::vector<int>::size_type count = size_t(rowCount());
    // The records outlive each grid of the loop, so the addresses given to Add stay valid. The
    // bound handlers never read through them.
    std::vector<int> records(count);
    for (auto _ : state) {
        // Building, binding and destroying the grid stay outside the timing. The grid is never
        // shown, so the figure covers the adds and the end of the update without painting.
        state.PauseTiming();
        auto grid = std::make_unique<TInputGrid>();
        addGridColumns(*grid);
        bindGrid(*grid);
        grid->resize(800, 600);
        state.ResumeTiming();
        grid->BeginUpdate();
        for (int& r : records)
            grid->Add(&r);
        grid->EndUpdate();
        state.PauseTiming();
        grid.reset();
        state.ResumeTiming();
    }
}

void BM_ModelAppend10000(benchmark::State& state)
{
    for (auto _ : state) {
        QStandardItemModel model;
        model.setColumnCount(5);
        for (int r = 0; r < rowCount(); ++r) {
            // appendRow takes over the items of the row, and the model deletes them at the end of
            // each iteration, so memory does not pile up from one iteration to the next.
            QList<QStandardItem*> row;
            for (int c = 0; c < 5; ++c)
                row << new QStandardItem;
            model.appendRow(row);
        }
    }
}

} // namespace

BENCHMARK(BM_GridPageDown)->Unit(benchmark::kMillisecond)->Apply(benchtiming::MedianOfRuns);
BENCHMARK(BM_TablePageDown)->Unit(benchmark::kMillisecond)->Apply(benchtiming::MedianOfRuns);
BENCHMARK(BM_GridWheelNotch)->Unit(benchmark::kMillisecond)->Apply(benchtiming::MedianOfRuns);
BENCHMARK(BM_TableWheelNotch)->Unit(benchmark::kMillisecond)->Apply(benchtiming::MedianOfRuns);
BENCHMARK(BM_GridThumbToMiddle)->Unit(benchmark::kMillisecond)->Apply(benchtiming::MedianOfRuns);
BENCHMARK(BM_TableThumbToMiddle)->Unit(benchmark::kMillisecond)->Apply(benchtiming::MedianOfRuns);
BENCHMARK(BM_GridAdd10000InOneUpdate)->Unit(benchmark::kMillisecond)->Apply(benchtiming::MedianOfRuns);
BENCHMARK(BM_ModelAppend10000)->Unit(benchmark::kMillisecond)->Apply(benchtiming::MedianOfRuns);
