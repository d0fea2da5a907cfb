// Benchmarks of the online gallery: the chooser over 200 pictures whose previews come from a local HTTPS server with
// 20 ms latency (time until the cells in view have their pictures, and the GUI thread's longest gap between two ticks
// of a 1 ms timer until every preview arrived while the view scrolls down), descrambling a 1 MiB stream answer, and
// installing a texture package of 200 pictures (50 MiB) from the server, with the GUI thread's longest gap between two
// ticks of a 1 ms timer (the longest the status window could not repaint).
#include "app/online/bildergalerie.h"
#include "app/online/bildergaleriedlg.h"
#include "app/online/dlgtexturedownload.h"
#include "app/online/httpclient.h"
#include "app/online/onlinesettings.h"
#include "app/online/onlinewire.h"
#include "drawing/images/imagecodecs.h"
#include "fills/textures/textures.h"
#include "foundation/filer.h"
#include "foundation/zentral.h"
#include "foundation/zipstream.h"
#include "tests/common/https_test_server.h"
#include "widgets/extprogressbar.h"
#include "widgets/frmstatus.h"
#include "widgets/modaldialog.h"
#include "widgets/modalresults.h"
#include "widgets/pictureview.h"

#include "bench/bench_timing.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QListWidget>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QElapsedTimer>
#include <QPainter>
#include <QThread>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <zip.h>

namespace {

using onlinetest::TRoute;
using onlinetest::TTestHttpsServer;

// Catalogue, server routes and texture package all take their size from here, so a smoke run
// shrinks them together.
int pictureCount()
{
    return benchtiming::SmokeRun() ? 20 : 200;
}

// The hue moves on by 37 degrees per index, so neighbouring cells differ: index 9 gives 333, index
// 10 gives 370 % 360 = 10. No two of the 200 pictures share a fill colour.
QByteArray previewJpeg(int Index)
{
    QImage image(240, 180, QImage::Format_ARGB32);
    image.fill(QColor::fromHsv((Index * 37) % 360, 160, 200));
    QPainter painter(&image);
    painter.drawText(image.rect(), Qt::AlignCenter, QString::number(Index));
    painter.end();
    return EncodeJpeg(image, 85);
}

// The catalogue has one theme with Count pictures. A true goes ahead of each entry and a false
// ends a list, so a reader needs no count in advance.
QByteArray katalog(int Count)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        // The writer lives only in this block, so it is gone before the bytes are taken from the
        // buffer.
        TWriter writer(&buffer);
        writer.WriteString(QLatin1String(OnlineWire::GalerieKatalogId));
        writer.WriteInteger(1);
        writer.WriteBoolean(true);
        writer.WriteString(QStringLiteral("Natur"));
        // The routes in TServedGallery lie under the same folder name; change one and the previews
        // are no longer found.
        writer.WriteString(QStringLiteral("natur"));
        for (int i = 1; i <= Count; ++i) {
            writer.WriteBoolean(true);
            writer.WriteInteger(i);
            writer.WriteString(QStringLiteral("Fotograf"));
            writer.WriteInteger(500 + i);
            writer.WriteString(QStringLiteral("1600 x 1200 Pixel"));
        }
        // The first false ends the theme's pictures, the second ends the list of themes.
        writer.WriteBoolean(false);
        writer.WriteBoolean(false);
    }
    return buffer.data();
}

// The service in a thread of its own, as a real one would not share the program's.
struct TServedGallery {
    QThread Thread;
    // A plain pointer, because the server must be deleted on its own thread and not where this
    // struct is destroyed.
    TTestHttpsServer* Server = nullptr;

    TServedGallery()
    {
        Server = new TTestHttpsServer;
        const QString folder =
            QLatin1String(OnlineWire::GalerieOrt) + QLatin1String(OnlineWire::GalerieOrt2) + QStringLiteral("natur/");
        // Numbers start at 1, as in katalog, and each name is built with GalerieBildName, so every
        // catalogue entry has its route.
        for (int i = 1; i <= pictureCount(); ++i) {
            TRoute route;
            route.Body = previewJpeg(i);
            route.DelayMs = 20;
            Server->SetRoute(folder + GalerieBildName(i) + QLatin1String(OnlineWire::GalerieVorschauSuffix), route);
        }
        // The routes are complete before the server changes threads. From here on it is reached
        // only through invokeMethod, which runs the call on its thread.
        Server->moveToThread(&Thread);
        Thread.start();
        bool started = false;
        // The call has to block: the lambda writes to a local variable by reference, and the
        // result is read right after it.
        QMetaObject::invokeMethod(
            Server, [&] { started = Server->Start(); }, Qt::BlockingQueuedConnection);
        if (!started)
            qFatal("Der Test-Server startet nicht.");
        TOnlineSettings settings;
        QString address;
        QMetaObject::invokeMethod(
            Server, [&] { address = Server->Address(); }, Qt::BlockingQueuedConnection);
        settings.Adresse = address;
        SetOnlineSettings(settings);
        // The server shows a test certificate, which the client has to be told to trust before it
        // connects by HTTPS.
        SetOnlineTrustedCertificates({onlinetest::TestCertificate().Certificate.toPem()});
    }
    // The server is deleted while its thread still runs an event loop; after quit() the blocking
    // call would wait for ever. Only then does the thread end, and the settings go back to their
    // defaults for the next benchmark.
    ~TServedGallery()
    {
        QMetaObject::invokeMethod(
            Server, [this] { delete Server; }, Qt::BlockingQueuedConnection);
        Thread.quit();
        Thread.wait();
        SetOnlineSettings(TOnlineSettings());
        SetOnlineTrustedCertificates({});
    }
};

// Looks at cells 0 to Count - 1, but no further than the view has items. An empty view therefore
// counts as done. The cast relies on the chooser filling its view with TBildInfo items.
bool cellsDone(const TPictureView& View, int Count)
{
    for (int i = 0; i < Count && i < View.Count(); ++i)
        if (!static_cast<TBildInfo*>(View.Item(i))->ImageDone())
            return false;
    return true;
}

// Answers the chooser by measuring it: the cells in view, then the whole theme while scrolling down.
class TMeasuringRunner : public TModalRunner {
public:
    // InViewMs and AllMs both count from the moment just before the theme is shown, so AllMs
    // includes InViewMs.
    double InViewMs = 0;
    double AllMs = 0;
    // RunModal only ever raises this value; the benchmark sets it to 0 before each Execute.
    double MaxGapMs = 0;
    int InView = 0;

    // Takes the place of the dialog's modal loop: it shows the chooser, runs the event loop itself
    // and leaves the figures in the fields. Another kind of dialog is cancelled at once, so it
    // cannot hold up the run.
    int RunModal(QDialog* Dialog) override
    {
        auto* chooser = qobject_cast<TDlgBilderGalerie*>(Dialog);
        if (!chooser)
            return mrCancel;
        chooser->show();
        // Lets the window appear before the clock starts, so that showing it is not part of the
        // figures.
        QCoreApplication::processEvents();
        QElapsedTimer clock;
        clock.start();
        // Zero is the clock's start, so a stall before the first tick, for instance inside
        // ShowThema, counts as a gap too.
        double lastTick = 0;
        QTimer ticker;
        // The timer can fire only when the GUI thread returns to its event loop; whatever keeps
        // the thread busy shows up as a longer distance between two ticks.
        ticker.setInterval(1);
        QObject::connect(&ticker, &QTimer::timeout, [&] {
            const double now = double(clock.nsecsElapsed()) / 1e6;
            MaxGapMs = std::max(MaxGapMs, now - lastTick);
            lastTick = now;
        });
        ticker.start();
        chooser->ShowThema(0);
        TPictureView& view = *chooser->PVBilder;
        // Rounds up, so a row that is only partly visible counts: a height of 600 with rows 190
        // apart gives (600 + 189) / 190 = 4. The max keeps a distance of 0 from dividing by zero.
        const int rows = (view.ClientRect().height() + view.PictureDelta() - 1) / std::max(1, view.PictureDelta());
        // A theme with fewer pictures than the window has cells limits the count; otherwise it is
        // columns times rows, for instance 5 * 4 = 20.
        InView = std::min(view.Count(), std::max(1, view.Cols()) * rows);
        // The ticker keeps waking the event loop, so the condition is tested again even when no
        // preview arrives. After 20 seconds the wait gives up and the time so far is reported.
        while (!cellsDone(view, InView) && clock.elapsed() < 20000)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        InViewMs = double(clock.nsecsElapsed()) / 1e6;
        // Down the theme one screenful at a time, each shown until its previews arrived.
        while (!cellsDone(view, view.Count()) && clock.elapsed() < 60000) {
            view.SetVertOffset(view.VertOffset() + view.ClientRect().height());
            // Each screenful stays for 150 ms whether or not its previews come sooner, so AllMs
            // contains these stays and grows with the number of screenfuls.
            const qint64 until = clock.elapsed() + 150;
            while (clock.elapsed() < until)
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        }
        AllMs = double(clock.nsecsElapsed()) / 1e6;
        ticker.stop();
        chooser->hide();
        return mrCancel;
    }
};

// The longest gap between two ticks of a 1 ms timer while the GUI thread has nothing else to do: the baseline of
// the gap figure, which a loaded machine alone raises.
// The longest gap between two ticks of a 1 ms timer on the GUI thread while it runs.
class TGuiGapMeter {
public:
    // The lambda holds this pointer. The timer is a member, so the connection ends together with
    // the meter.
    TGuiGapMeter()
    {
        FTicker.setInterval(1);
        QObject::connect(&FTicker, &QTimer::timeout, [this] {
            const double now = double(Clock.nsecsElapsed()) / 1e6;
            MaxGapMs = std::max(MaxGapMs, now - FLastTick);
            FLastTick = now;
        });
    }
    // Clock and last tick are reset together, or the first gap would be taken against a time from
    // the earlier run. MaxGapMs is kept, so a meter started several times reports the longest gap
    // of all its runs.
    void Start()
    {
        Clock.start();
        FLastTick = 0;
        FTicker.start();
    }
    // Stops only the ticks; the clock runs on, and a caller who wants the duration reads it right
    // after this.
    void Stop() { FTicker.stop(); }

    QElapsedTimer Clock;
    double MaxGapMs = 0;

private:
    QTimer FTicker;
    double FLastTick = 0;
};

// A measured gap close to this value comes from the machine and its timers rather than from the
// code under test.
double idleGuiGapMs(int Milliseconds)
{
    TGuiGapMeter meter;
    meter.Start();
    while (meter.Clock.elapsed() < Milliseconds)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    return meter.MaxGapMs;
}

// Execute hands the chooser to the measuring runner, which does the timing. The reported time is
// that of the cells in view; the whole theme and the longest gap go into counters.
void BM_GalleryPreviewsFromTheServer(benchmark::State& state)
{
    TServedGallery gallery;
    QBuffer stream;
    // The data must be set before the buffer is opened, since QBuffer ignores setData while it is
    // open.
    stream.setData(katalog(pictureCount()));
    stream.open(QIODevice::ReadOnly);
    TMeasuringRunner runner;
    // The runner lives on this function's stack, so the previous one has to be put back before
    // returning.
    TModalRunner* previous = ModalRunner();
    SetModalRunner(&runner);
    double maxGap = 0;
    for (auto _ : state) {
        TBilderInfos infos(stream);
        // Reading the catalogue moved the position; the next iteration needs it at the start
        // again.
        stream.seek(0);
        TDlgBilderGalerie chooser;
        chooser.resize(960, 640);
        QByteArray bild;
        QString thema;
        QString name;
        runner.MaxGapMs = 0;
        chooser.Execute(infos, bild, thema, name);
        // The runner measures in milliseconds, SetIterationTime expects seconds.
        state.SetIterationTime(runner.InViewMs / 1000.0);
        maxGap = std::max(maxGap, runner.MaxGapMs);
    }
    SetModalRunner(previous);
    state.counters["idle_gui_gap_ms"] = idleGuiGapMs(benchtiming::SmokeRun() ? 100 : 2000);
    state.counters["pictures"] = pictureCount();
    // This count and all_previews_ms come from the last iteration, while max_gui_gap_ms is the
    // largest of all iterations.
    state.counters["cells_in_view"] = runner.InView;
    state.counters["all_previews_ms"] = runner.AllMs;
    state.counters["max_gui_gap_ms"] = maxGap;
    state.counters["idle_gui_gap_ms"] = idleGuiGapMs(benchtiming::SmokeRun() ? 100 : 2000);
}
BENCHMARK(BM_GalleryPreviewsFromTheServer)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_DescrambleStream1MiB(benchmark::State& state)
{
    SetOnlineSettings(TOnlineSettings());
    QByteArray plain(benchtiming::SmokeRun() ? 4096 : 1 << 20, '\0');
    // A fixed pattern that runs through all 256 byte values before it repeats: 7, 38, 69 and so
    // on, with index 9 wrapping from 286 to 30.
    for (qsizetype i = 0; i < plain.size(); ++i)
        plain[i] = char(i * 31 + 7);
    const QByteArray scrambled = ScrambleStream(plain, 200);
    for (auto _ : state) {
        // DescrambleStream changes its argument, so each round needs its own. The assignment only
        // shares the bytes; QByteArray separates them on the first write, which leaves scrambled
        // intact.
        state.PauseTiming();
        QByteArray stream = scrambled;
        state.ResumeTiming();
        DescrambleStream(stream);
        benchmark::DoNotOptimize(stream.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * plain.size());
}
BENCHMARK(BM_DescrambleStream1MiB)->Unit(benchmark::kMillisecond);

// A noise picture as JPEG of at least MinBytes: noise barely packs, as photographs do.
QByteArray noiseJpeg(qsizetype MinBytes)
{
    // The fixed seed gives the same noise in every run, so the package size does not vary between
    // runs.
    QRandomGenerator random(42);
    // The size of a JPEG is known only after encoding, so the side grows by 32 pixels, 128, 160,
    // 192 and so on, until the result is large enough. The result can therefore exceed MinBytes.
    for (int side = 128;; side += 32) {
        QImage image(side, side, QImage::Format_ARGB32);
        for (int y = 0; y < side; ++y) {
            auto* line = reinterpret_cast<quint32*>(image.scanLine(y));
            // The upper byte is alpha and stays opaque; the lower 24 bits are random colour.
            for (int x = 0; x < side; ++x)
                line[x] = 0xFF000000u | (random.generate() & 0xFFFFFFu);
        }
        QByteArray bytes = EncodeJpeg(image, 90);
        if (bytes.size() >= MinBytes)
            return bytes;
    }
}

// One picture is stored Count times under different names. 50 MiB over 200 entries asks noiseJpeg
// for at least 262144 bytes each. Count must not be 0. The result is empty if the temporary file
// cannot be opened or read back.
QByteArray texturePackage(int Count, qsizetype TotalBytes)
{
    const QByteArray picture = noiseJpeg(TotalBytes / Count);
    QTemporaryFile file;
    // Opening is what gives the temporary file its name. It is closed again so that libzip can
    // write to that path; the file is removed when the object goes.
    if (!file.open())
        return {};
    file.close();
    int error = 0;
    zip_t* archive = zip_open(QFile::encodeName(file.fileName()).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    for (int i = 0; i < Count; ++i) {
        // The last 0 leaves the memory with the caller: libzip reads it only in zip_close, so
        // picture must live until then.
        zip_source_t* source = zip_source_buffer(archive, picture.constData(), zip_uint64_t(picture.size()), 0);
        const QByteArray name = "Textur" + QByteArray::number(i) + ".jpg";
        const zip_int64_t index = zip_file_add(archive, name.constData(), source, 0);
        // Stored without compression, as JPEG data hardly shrinks; the package keeps the size
        // asked for.
        zip_set_file_compression(archive, zip_uint64_t(index), ZIP_CM_STORE, 0);
    }
    zip_close(archive);
    // Opened afresh by name, because zip_close may put a new file in the place of the old one.
    QFile packed(file.fileName());
    return packed.open(QIODevice::ReadOnly) ? packed.readAll() : QByteArray();
}

// Ticks every package and starts the download, measuring how long the status window goes without a repaint.
class TTextureRunner : public TModalRunner {
public:
    // A dialog of another type is cancelled, so no unexpected window can hold up the benchmark.
    int RunModal(QDialog* Dialog) override
    {
        auto* dialog = qobject_cast<TDlgTextureDownload*>(Dialog);
        if (!dialog)
            return mrCancel;
        for (int i = 0; i < dialog->CLBTexturen->count(); ++i)
            dialog->CLBTexturen->item(i)->setCheckState(Qt::Checked);
        return mrYes;
    }
};

// Counts the status window's repaints.
class TPaintCount : public QObject {
public:
    // Counts over all iterations and over both watched widgets together, the window and its
    // progress bar.
    int Paints = 0;

protected:
    // Only counts: the event goes on to the base class, which does not swallow it, so the widget
    // still paints.
    bool eventFilter(QObject* Watched, QEvent* Event) override
    {
        if (Event->type() == QEvent::Paint)
            ++Paints;
        return QObject::eventFilter(Watched, Event);
    }
};

// Each iteration runs the whole way from the package list to the installed files, in an empty
// folder. The clock is that of the gap meter, so duration and gaps cover the same span.
void BM_TexturePackageFromTheServer(benchmark::State& state)
{
    const int count = pictureCount();
    const qsizetype total = benchtiming::SmokeRun() ? (2 << 20) : (50 << 20);
    const QByteArray package = texturePackage(count, total);
    QThread thread;
    auto* server = new TTestHttpsServer;
    TRoute zip;
    zip.Body = package;
    // Package, description and the listing below share the base name Paket and differ only in the
    // suffix; they have to change together.
    server->SetRoute(QLatin1String(OnlineWire::TexturBase) + QStringLiteral("Paket.zip"), zip);
    TRoute info;
    info.Body = "Rauschen";
    server->SetRoute(QLatin1String(OnlineWire::TexturBase) + QStringLiteral("Paket.ti"), info);
    QBuffer listing;
    listing.open(QIODevice::WriteOnly);
    {
        TWriter writer(&listing);
        writer.WriteString(QLatin1String(OnlineWire::CmdTextFiles));
        writer.WriteString(QStringLiteral("T"));
        writer.WriteString(QStringLiteral("Paket.txt"));
        writer.WriteString(QStringLiteral("E"));
    }
    const QByteArray listed = listing.data();
    // The handler runs on the server's thread, so it holds its own copy of the listing. It is set
    // before the server moves there.
    server->OnCommand = [listed](const QString&, const QString&) { return TTestHttpsServer::StreamAnswer(listed); };
    server->moveToThread(&thread);
    thread.start();
    QString address;
    // An empty address stands for a failed start, so one blocking call brings back both answers.
    QMetaObject::invokeMethod(
        server, [&] { address = server->Start() ? server->Address() : QString(); }, Qt::BlockingQueuedConnection);
    if (address.isEmpty())
        qFatal("Der Test-Server startet nicht.");
    TOnlineSettings settings;
    settings.Adresse = address;
    SetOnlineSettings(settings);
    SetOnlineTrustedCertificates({onlinetest::TestCertificate().Certificate.toPem()});
    // The two folders are global to the program; they are kept here and restored at the end, as
    // the temporary ones vanish.
    const QString oldPatterns = FillPatternFolder;
    const QString oldTextures = TextureFolder;
    TTextureRunner runner;
    TModalRunner* previous = ModalRunner();
    SetModalRunner(&runner);
    TPaintCount paints;
    // The window and its bar: the bar repaints on its own as it moves.
    FrmStatus().installEventFilter(&paints);
    FrmStatus().MyProgressBar->installEventFilter(&paints);
    // How long the status window could not repaint.
    TGuiGapMeter meter;
    int installed = 0;
    for (auto _ : state) {
        // A new folder per iteration, deleted at the end of the loop body, so no package counts as
        // installed already.
        QTemporaryDir folder;
        // The closing slash matters, because TextureFolder is made by simply appending to this
        // path.
        FillPatternFolder = folder.filePath(QStringLiteral("Füllmuster")) + QLatin1Char('/');
        TextureFolder = FillPatternFolder + QStringLiteral("Texturen/");
        QDir().mkpath(FillPatternFolder);
        // Drops the packages known from the previous folder, which no longer exists.
        FreeTexturePackages();
        meter.Start();
        TDlgTextureDownload::Execute(false);
        meter.Stop();
        state.SetIterationTime(double(meter.Clock.nsecsElapsed()) / 1e9);
        // Counted here because the folder is gone once the iteration ends.
        installed = int(QDir(TextureFolder).entryList(QDir::Files).size());
    }
    // The status window outlives this function, but the filter is a local object.
    FrmStatus().removeEventFilter(&paints);
    FrmStatus().MyProgressBar->removeEventFilter(&paints);
    SetModalRunner(previous);
    FreeTexturePackages();
    FillPatternFolder = oldPatterns;
    TextureFolder = oldTextures;
    // The same order as in ~TServedGallery: delete on the server's thread first, then end the
    // thread.
    QMetaObject::invokeMethod(
        server, [server] { delete server; }, Qt::BlockingQueuedConnection);
    thread.quit();
    thread.wait();
    SetOnlineSettings(TOnlineSettings());
    SetOnlineTrustedCertificates({});
    state.counters["textures"] = installed;
    state.counters["package_mib"] = double(package.size()) / double(1 << 20);
    // The meter is not cleared between iterations, so this is the longest gap of all of them.
    state.counters["max_gui_gap_ms"] = meter.MaxGapMs;
    state.counters["idle_gui_gap_ms"] = idleGuiGapMs(benchtiming::SmokeRun() ? 100 : 2000);
    state.counters["status_paints"] = paints.Paints;
}
// Every iteration transfers the whole package, so the number is fixed instead of being chosen by
// the library.
BENCHMARK(BM_TexturePackageFromTheServer)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
