// Benchmarks of the picture view with 2,000 tiles of 126 px painted from cached images in 800 × 600: one scroll
// step with its repaint (against an icon-mode list widget doing the same) and a selection change, which must
// repaint two tiles only; and the folder tree expanding a folder of 5,000 sub-folders (against listing them).
#include "widgets/dirtreeview.h"
#include "widgets/pictureview.h"
#include "widgets/scrollbar95.h"

#include "bench/bench_runs.h"

#include <QApplication>
#include <QDir>
#include <QListWidget>
#include <QPainter>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QMouseEvent>

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

// Also sizes TViewFixture's item array and the list widget, so both scroll benchmarks work on the
// same number of tiles; a smoke run cuts it to a tenth.
int tileCount()
{
    return benchtiming::SmokeRun() ? 200 : 2000;
}

int folderCount()
{
    return benchtiming::SmokeRun() ? 200 : 5000;
}

// Eight pictures, made once: the tiles show them as an owner shows cached thumbnails.
const std::vector<QImage>& cachedPictures()
{
    // Built at the first call and kept until exit. The fixture's first paint makes that call, so
    // drawing the pictures falls outside the timed loops. Hues run from 0 to 315 in steps of 45.
    static const std::vector<QImage> pictures = [] {
        std::vector<QImage> images;
        for (int i = 0; i < 8; ++i) {
            QImage img(126, 126, QImage::Format_ARGB32_Premultiplied);
            img.fill(QColor::fromHsv(i * 45, 120, 230));
            QPainter p(&img);
            p.setPen(Qt::black);
            p.drawEllipse(10, 10, 106, 106);
            images.push_back(img);
        }
        return images;
    }();
    return pictures;
}

// The view holds raw pointers into Items, and its paint callback captures this, so a fixture must
// stay where it was built and Items must not be resized.
struct TViewFixture {
    TPictureView View;
    std::vector<int> Items;
    int Painted = 0;
    TViewFixture() : Items(size_t(tileCount()))
    {
        QList<void*> items;
        for (int& i : Items) {
            // Each item stores its own index, taken from its address: the element at offset 10
            // gets 10 and is painted with picture 10 % 8 = 2.
            i = int(&i - Items.data());
            items.append(&i);
        }
        View.OnPaintItem = [this](TPictureView* v, const TRect& r, void* item, bool selected) {
            ++Painted;
            v->Canvas()->drawImage(r.Left, r.Top, cachedPictures()[size_t(*static_cast<int*>(item)) % 8]);
            if (selected)
                v->Canvas()->fillRect(r.Left, r.Top, r.Width(), 4, Qt::blue);
        };
        View.FillItems(items);
        View.resize(800, 600);
        View.show();
        // Handles the events left pending by show, so the first layout and paint are not charged
        // to the caller's timed loop.
        QApplication::processEvents();
    }
};

void BM_PictureViewScrollStep(benchmark::State& state)
{
    TViewFixture f;
    bool down = true;
    for (auto _ : state) {
        f.View.ScrollBar()->triggerAction(down ? QAbstractSlider::SliderSingleStepAdd
                                               : QAbstractSlider::SliderSingleStepSub);
        // Alternating the direction keeps the view swinging between two neighbouring positions, so
        // it never runs into the end of the range, however many iterations there are.
        down = !down;
        // repaint paints at once, whereas update would only queue the work and could let it slip
        // out of the iteration.
        f.View.repaint();
    }
}

void BM_IconListScrollStep(benchmark::State& state)
{
    QListWidget list;
    list.setViewMode(QListView::IconMode);
    list.setIconSize(QSize(126, 126));
    list.setGridSize(QSize(134, 134));
    list.setUniformItemSizes(true);
    list.setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    for (int i = 0; i < tileCount(); ++i)
        list.addItem(new QListWidgetItem(QIcon(QPixmap::fromImage(cachedPictures()[size_t(i % 8)])), QString()));
    list.resize(800, 600);
    list.show();
    QApplication::processEvents();
    // One step equals the grid height, so each one moves the list by a whole row of tiles.
    list.verticalScrollBar()->setSingleStep(134);
    bool down = true;
    for (auto _ : state) {
        list.verticalScrollBar()->triggerAction(down ? QAbstractSlider::SliderSingleStepAdd
                                                     : QAbstractSlider::SliderSingleStepSub);
        down = !down;
        // An item view paints its items on the viewport, so that is the widget to repaint.
        list.viewport()->repaint();
    }
}

// Delivers both events synchronously. The release reports no buttons held, since Qt's button state
// excludes the button just released.
void clickAt(QWidget* widget, QPoint pos)
{
    const QPointF global = widget->mapToGlobal(QPointF(pos));
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(pos), global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(pos), global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &release);
}

void BM_PictureViewSelectionChange(benchmark::State& state)
{
    TViewFixture f;
    const QPoint first(70, 70);
    const QPoint second(70 + 134, 70);
    // Selects the first tile before timing, so that every measured click moves a selection: one
    // tile loses it and the other gains it.
    clickAt(&f.View, first);
    QApplication::processEvents();
    bool toSecond = true;
    long long painted = 0;
    long long changes = 0;
    for (auto _ : state) {
        f.Painted = 0;
        clickAt(&f.View, toSecond ? second : first);
        // Any repaint that was only queued runs here, so Painted is read after this call.
        QApplication::processEvents();
        toSecond = !toSecond;
        painted += f.Painted;
        ++changes;
        if (f.Painted != 2)
            state.SkipWithError("a selection change repainted more than its two tiles");
    }
    // The lower bound of 1 avoids dividing by zero when the loop ran no iteration; 200 paints over
    // 100 changes give 2.
    state.counters["tiles_per_change"] = double(painted) / double(std::max<long long>(changes, 1));
}

// A folder with the sub-folders, made once for the program's run.
const QString& bigFolder()
{
    // Static, so the folder outlives all benchmarks and is removed at exit. It must be initialised
    // before made and path, which use it.
    static QTemporaryDir dir;
    static const bool made = [] {
        for (int i = 0; i < folderCount(); ++i)
            QDir(dir.path()).mkdir(QStringLiteral("Ordner %1").arg(i, 5, 10, QLatin1Char('0')));
        return true;
    }();
    (void)made;
    static const QString path = dir.path() + QLatin1Char('/');
    return path;
}

class TBenchDrives : public TDriveSource {
public:
    QList<TDriveEntry> Drives() const override { return {{bigFolder(), QStringLiteral("Test"), dtFixed}}; }
};

void BM_DirTreeExpand5000(benchmark::State& state)
{
    // Creates the folders before the loop, so the first iteration does not pay for them.
    bigFolder();
    for (auto _ : state) {
        state.PauseTiming();
        // A new tree for each iteration, since expanding a node that is already open would measure
        // nothing.
        auto tree = std::make_unique<TDirTreeView>();
        tree->SetLoadOnCreate(false);
        tree->SetDriveSource(std::make_unique<TBenchDrives>());
        tree->SetDriveTypes({dtFixed});
        tree->resize(300, 600);
        tree->show();
        tree->Reload();
        QApplication::processEvents();
        state.ResumeTiming();
        tree->expandItem(tree->RootNode()->child(0));
        QApplication::processEvents();
        state.PauseTiming();
        tree.reset();
        // Timing must run again before the iteration ends, because the next one starts by pausing
        // it.
        state.ResumeTiming();
    }
}

void BM_ListFolder5000(benchmark::State& state)
{
    bigFolder();
    for (auto _ : state) {
        // Unsorted, so the baseline is the bare directory listing, without the cost of ordering
        // names.
        QStringList names = QDir(bigFolder()).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::NoSort);
        benchmark::DoNotOptimize(names);
    }
}

} // namespace

BENCHMARK(BM_PictureViewScrollStep)->Unit(benchmark::kMillisecond)->Apply(benchtiming::MedianOfRuns);
BENCHMARK(BM_IconListScrollStep)->Unit(benchmark::kMillisecond)->Apply(benchtiming::MedianOfRuns);
BENCHMARK(BM_PictureViewSelectionChange)->Unit(benchmark::kMillisecond)->Apply(benchtiming::MedianOfRuns);
BENCHMARK(BM_DirTreeExpand5000)->Unit(benchmark::kMillisecond)->Apply(benchtiming::MedianOfRuns);
BENCHMARK(BM_ListFolder5000)->Unit(benchmark::kMillisecond)->Apply(benchtiming::MedianOfRuns);
