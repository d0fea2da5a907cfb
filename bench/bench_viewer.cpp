// Benchmark of the viewer: milliseconds from a link click in a long page to the new page being on screen.
#include "foundation/filer.h"
#include "helpviewer/htmledit/orvhtmledit.h"
#include "helpviewer/htmledit/streamserver.h"
#include "helpviewer/viewer/frmmain.h"
#include "helpviewer/viewer/helpview.h"

#include "bench/bench_runs.h"

#include <zip.h>

#include <QApplication>
#include <QBuffer>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdlib>
#include <functional>

namespace {

QByteArray filed(const std::function<void(TWriter&)>& write)
{
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    {
        TWriter writer(&buffer, 1024);
        write(writer);
        writer.FlushBuffer();
    }
    return data;
}

// One window class, one topic whose page has 2,000 paragraphs and 500 links to itself.
bool writeHelpFile(const QString& path)
{
    QList<QPair<QString, QByteArray>> entries;
    entries.append({QStringLiteral("Options.data"), filed([](TWriter& w) {
                        w.WriteString(QStringLiteral("@@TTD@@"));
                        w.WriteInteger(1);
                        for (int i = 0; i < 7; ++i)
                            w.WriteString(i == 0 ? QStringLiteral("Messhilfe") : QString());
                        w.WriteBoolean(false);
                        w.WriteBoolean(false);
                        w.WriteInteger(0);
                    })});
    const QByteArray none = filed([](TWriter& w) { w.WriteInteger(0); });
    entries.append({QStringLiteral("Macros.data"), filed([](TWriter& w) { w.WriteInteger(0); w.WriteInteger(0); })});
    entries.append({QStringLiteral("Keywords.data"), none});
    entries.append({QStringLiteral("ALinks.data"), none});
    entries.append({QStringLiteral("Buttons.data"), none});
    entries.append({QStringLiteral("content.data"), filed([](TWriter& w) { w.WriteBoolean(false); w.WriteInteger(0); })});
    entries.append({QStringLiteral("Popups.data"), filed([](TWriter& w) { w.WriteBoolean(false); w.WriteBoolean(false); })});
    entries.append({QStringLiteral("Windows.data"), filed([](TWriter& w) {
                        w.WriteBoolean(true);
                        w.WriteInteger(0);
                        w.WriteString(QStringLiteral("Haupt"));
                        w.WriteString(QString());
                        for (int v : {10, 20, 900, 600})
                            w.WriteInteger(v);
                        for (bool b : {false, true, false, true, true, true, true, false, true})
                            w.WriteBoolean(b);
                        w.WriteInteger(0);
                        w.WriteInteger(250);
                        w.WriteInteger(6);
                        w.WriteString(QString());
                        w.WriteString(QString());
                        for (bool b : {false, false, false})
                            w.WriteBoolean(b);
                        for (int i = 0; i < 3; ++i)
                            w.WriteString(QString());
                        for (int v : {0, 0, 0, 0})
                            w.WriteInteger(v);
                        w.WriteInteger(-1);
                        for (bool b : {false, false, false})
                            w.WriteBoolean(b);
                        w.WriteInteger(0);
                        w.WriteBoolean(false);
                    })});
    entries.append({QStringLiteral("Topics.data"), filed([](TWriter& w) {
                        w.WriteInteger(1);
                        w.WriteInteger(1);
                        w.WriteString(QStringLiteral("lang"));
                        w.WriteInteger(100);
                        w.WriteString(QStringLiteral("Lange Seite"));
                        w.WriteInteger(0);
                        for (int v : {0, 0, 0, -1, -1})
                            w.WriteInteger(v);
                        w.WriteInteger(1);
                        w.WriteBoolean(false);
                    })});
    QString page = QStringLiteral("<html><body>");
    for (int i = 0; i < 2000; ++i) {
        page += QStringLiteral("<p>Absatz %1 mit etwas Text, damit die Seite lang genug wird.").arg(i);
        if (i < 500)
            page += QStringLiteral(" <a id=\"k%1\" href=\"\u00B6[L1]\u00B6\">Link %1</a>").arg(i);
        page += QStringLiteral("</p>");
    }
    entries.append({QStringLiteral("topics\\1.html"), (page + QStringLiteral("</body></html>")).toUtf8()});

    int error = 0;
    zip_t* archive = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive)
        return false;
    for (const auto& [name, bytes] : entries) {
        zip_source_t* source = zip_source_buffer(archive, bytes.constData(), zip_uint64_t(bytes.size()), 0);
        if (zip_file_add(archive, name.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8) < 0) {
            zip_source_free(source);
            zip_discard(archive);
            return false;
        }
    }
    return zip_close(archive) == 0;
}

bool waitFor(const std::function<bool()>& condition)
{
    QDeadlineTimer deadline(30000);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

// Each click loads, corrects and wires the long page anew.
void BM_LinkClickToTopicShown(benchmark::State& state)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("bench.ttxh"));
    helpviewer::TViewerParams params;
    params.HelpFile = path;
    helpviewer::TFrmMain main(params);
    main.Model.UserDataFolder = folder.filePath(QStringLiteral("data"));
    main.Model.LocalMakerFolder = folder.filePath(QStringLiteral("maker"));
    if (!writeHelpFile(path) || !main.Start() || !main.FirstIdle()) {
        state.SkipWithError("viewer did not start");
        return;
    }
    helpviewer::TFrmHelpView* view = main.MainForm();
    view->resize(900, 600);
    waitFor([&] { return !view->TTETopic()->Busy(); });
    int shown = 0;
    QObject::connect(view, &helpviewer::TFrmHelpView::topicShown, [&shown] { ++shown; });
    int link = 0;
    for (auto _ : state) {
        const int before = shown;
        QElapsedTimer timer;
        timer.start();
        view->TTETopic()->page()->runJavaScript(
            QStringLiteral("document.getElementById('k%1').click()").arg(link++ % 500));
        if (!waitFor([&] { return shown > before; })) {
            state.SkipWithError("topic not shown");
            return;
        }
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
    }
}
BENCHMARK(BM_LinkClickToTopicShown)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Apply(benchtiming::MedianOfFixedRuns<20>);

} // namespace

int main(int argc, char** argv)
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // The engine's sandbox cannot run as root; the schemes must be known before the application object.
    setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 0);
    helpviewer::RegisterHelpSchemes();
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
