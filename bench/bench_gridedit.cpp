// Benchmark of editing in the input grid with 10,000 rows: one character typed into a text cell, then Down (commit,
// move, refill, repaint), against Down alone on the same grid without an editor.
#include "widgets/grideditors.h"
#include "widgets/inputgrid.h"

#include "bench/bench_runs.h"

#include <QApplication>
#include <QKeyEvent>

#include <benchmark/benchmark.h>

#include <vector>

namespace {

int editRowCount()
{
    return benchtiming::SmokeRun() ? 200 : 10000;
}

struct TEditFixture {
    TInputGrid Grid;
    std::vector<QString> Texts;
    explicit TEditFixture(bool editors)
    {
        const TGridColumnType types[] = {gctEditText, gctEditFloat, gctEditValue, gctEditDate, gctCheckBox};
        Grid.Columns().BeginUpdate();
        for (const TGridColumnType t : types) {
            TGridColumn* c = Grid.Columns().Add();
            c->SetGridColType(t);
            c->SetWidth(140);
        }
        Grid.Columns().EndUpdate();
        if (!editors)
            Grid.SetOptions(Grid.Options() | igoNoAutoEdit);
        Texts.resize(size_t(editRowCount()));
        Grid.OnGetText = [this](QObject*, int, int row, void*, QString& t, bool& ok) {
            t = Texts[size_t(row)].isEmpty() ? QStringLiteral("Eintrag %1").arg(row) : Texts[size_t(row)];
            ok = true;
        };
        Grid.OnSetText = [this](QObject*, int, int row, void*, const QString& t, bool&) { Texts[size_t(row)] = t; };
        Grid.OnGetFloat = [](QObject*, int, int row, void*, double& v, bool& ok) {
            v = row * 1.25;
            ok = true;
        };
        Grid.OnGetValue = [](QObject*, int, int row, void*, int& v, bool& ok) {
            v = row % 97;
            ok = true;
        };
        Grid.OnGetDateTime = [](QObject*, int, int row, void*, TDateTime& v, bool& ok) {
            v = 38000 + row;
            ok = true;
        };
        Grid.SetRowCount(editRowCount());
        Grid.resize(800, 600);
        Grid.show();
        QApplication::setActiveWindow(&Grid);
        Grid.setFocus();
        QApplication::processEvents();
    }
    void Send(int key, const QString& text)
    {
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : &Grid;
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(target, &press);
    }
    void Step(bool type)
    {
        if (Grid.Row() >= Grid.RowCount() - 1)
            Grid.SetRow(0);
        if (type)
            Send(Qt::Key_X, QStringLiteral("x"));
        Send(Qt::Key_Down, QString());
        Grid.viewport()->repaint();
    }
};

void BM_GridTypeAndDown(benchmark::State& state)
{
    TEditFixture f(true);
    for (auto _ : state)
        f.Step(true);
}
BENCHMARK(BM_GridTypeAndDown)->Unit(benchmark::kMillisecond)->Apply(benchtiming::MedianOfRuns);

void BM_GridDownWithoutEditor(benchmark::State& state)
{
    TEditFixture f(false);
    for (auto _ : state)
        f.Step(false);
}
BENCHMARK(BM_GridDownWithoutEditor)->Unit(benchmark::kMillisecond)->Apply(benchtiming::MedianOfRuns);

} // namespace
