// Layouts of 1,000, 10,000 and 100,000 text fields opened in the main window, each in a fresh process: time from the
// open to the window painted, the process's processor time and its peak memory. The baseline, in a fresh process of
// the same run, draws the same texts in the same fonts with QPainter::drawText into an image of the window's size.
// Then layouts of 10,000 and 100,000 mixed fields (texts, blend areas and form fields in turns), opened, painted and
// then scrolled through at 400 % in ten steps, against QPainter drawing the same blends, texts and outlined forms
// once and in the same ten steps.
// Usage: bench_fieldcount [rounds]; medians of the rounds, baseline and layout taken in turns.
// bench_fieldcount --write FOLDER leaves the layouts in FOLDER, and bench_fieldcount --open FOLDER LAYOUT COUNT opens
// one of them as a run does, for a profiler. The window is drawn on the platform QT_QPA_PLATFORM names (on xcb with a
// display it is the real window at its normal size), offscreen where none is named; the output says which.
#include "app/frmmain.h"
#include "app/mainstate.h"
#include "drawing/fontinfopersistent.h"
#include "fields/card/fwkbereich.h"
#include "fields/card/layoutkarte.h"
#include "fields/felder/fwkfelder.h"
#include "document/fieldbase/feldflaeche.h"
#include "fields/forms/feldform.h"
#include "fields/text/feldtext.h"
#include "foundation/zentral.h"
#include "printui/layoutwindow.h"
#include "printui/preview.h"
#include "widgets/scrollbar95.h"

#include "bench/bench_program.h"
#include "bench/bench_timing.h"
#include "bench/paint_counter.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

class CancelRunner : public TModalRunner {
public:
    int RunModal(QDialog*) override { return 2; }
};

std::vector<int> counts()
{
    if (benchtiming::SmokeRun())
        return {50};
    return {1000, 10000, 100000};
}

// The fields' three faces and sizes, taken in turns; every field says which it is.
struct FieldLook {
    const char* family;
    int points;
};
const FieldLook Looks[] = {{"Liberation Sans", 10}, {"Liberation Serif", 12}, {"DejaVu Sans", 8}};

QString fieldText(int Index)
{
    return QStringLiteral("Feld %1").arg(Index);
}

// Fields of 20 x 6 mm in rows down an A4 page, starting again at its top when it is full.
TGPRectF fieldRect(int Index)
{
    const int cell = Index % (10 * 45);
    return TGPRectF(float(20 + (cell % 10) * 205), float(40 + (cell / 10) * 64), 200, 60);
}

std::vector<int> mixedCounts()
{
    if (benchtiming::SmokeRun())
        return {50};
    return {10000, 100000};
}

// Mixed layouts: every third field a text, a blend area (the area's own blend) or a form field (outlined, filled).
QString writeLayout(const QString& Folder, int Count, bool Mixed = false)
{
    TFrmMain form;
    form.Karte()->SetDefault(kaA4_A4_Hochformat);
    TLayoutBereich* bereich = form.Karte()->GetBereich(stSeite1);
    for (int i = 0; i < Count; ++i) {
        const TGPRectF r = fieldRect(i);
        TPreview* preview = form.LWPreview->Preview();
        TFeldText* text = nullptr;
        TFeldBasis* feld = nullptr;
        if (Mixed && i % 3 == 1)
            feld = new TFeldFlaeche(bereich, preview, r.X, r.Y);
        else if (Mixed && i % 3 == 2)
            feld = new TFeldForm(bereich, preview, r.X, r.Y);
        else
            feld = text = new TFeldText(bereich, preview, r.X, r.Y);
        feld->SetWidth(r.Width);
        feld->SetHeight(r.Height);
        if (text) {
            text->SetFixText(fieldText(i));
            text->SetUseParentFont(false);
            const FieldLook& look = Looks[i % 3];
            text->DefinedFontInfo()->SetName(QString::fromLatin1(look.family));
            text->DefinedFontInfo()->SetSize(look.points);
        }
        feld->EndChanging();
        feld->SetIstNeu(false);
        form.FelderList()->Add(feld);
        form.FelderList()->AddToLayer(feld);
    }
    LayoutName = (Mixed ? QStringLiteral("Gemischt%1") : QStringLiteral("Felder%1")).arg(Count);
    LayoutFileBase = Folder + QLatin1Char('/') + LayoutName;
    FileProgVersion = 19;
    form.SaveLayout(false);
    LayoutModified = false;
    return LayoutFileBase + LayoutExt;
}

// Scrolling: zoomed to 400 %, the view moved down the page in ten steps, each painted.
void scrollThrough(TFrmMain& Form, TPaintCounter& Paints)
{
    TPreview* sheet = Form.LWPreview->Preview();
    Form.LWPreview->SetZoom(400);
    QApplication::processEvents();
    TScrollBar95* bar = Form.LWPreview->VertScrollBar();
    const int last = std::max(bar->Max() - bar->PageSize() + 1, bar->Min());
    for (int step = 1; step <= 10; ++step) {
        const int before = Paints.Count;
        bar->SetPosition(bar->Min() + (last - bar->Min()) * step / 10);
        sheet->SetOffsetV(bar->Position());
        sheet->update();
        QElapsedTimer wait;
        wait.start();
        while (Paints.Count == before && wait.elapsed() < 600000)
            QApplication::processEvents(QEventLoop::AllEvents, 5);
    }
}

int runOpen(const QString& Folder, const QString& Layout, int Count, bool Scroll)
{
    // The figures stand on the last line; a run by hand learns first where the window was drawn.
    std::printf("platform: %s\n", qPrintable(QGuiApplication::platformName()));
    CancelRunner runner;
    PrepareProgramStart(QDir(Folder), runner);
    TFrmMain form;
    form.DeferredStart();
    // The window is up with an empty card of the same kind, as after a start.
    form.DeferredOpen({QStringLiteral("FWK5_Main"), Folder + QStringLiteral("/Felder0") + LayoutExt});
    if (!form.isVisible())
        return 1;
    QWidget* preview = form.LWPreview->Preview();
    TPaintCounter paints;
    preview->installEventFilter(&paints);
    QApplication::processEvents();
    QElapsedTimer clock;
    clock.start();
    const double cpuStart = benchtiming::ProcessMilliseconds();
    // As a user opens it: the open, then the window painted.
    if (!form.OpenLayout(Layout) || form.FelderList()->Count() != Count)
        return 1;
    const int before = paints.Count;
    preview->update();
    while (paints.Count == before && clock.elapsed() < 600000)
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    TPreview* sheet = form.LWPreview->Preview();
    const int width = sheet->width(), height = sheet->height();
    const double scale = sheet->Scale();
    if (Scroll)
        scrollThrough(form, paints);
    const double painted = double(clock.nsecsElapsed()) / 1e6;
    const double cpu = benchtiming::ProcessMilliseconds() - cpuStart;
    std::printf("%.1f %.1f %.1f %d %d %d %.17g\n", painted, cpu, benchtiming::PeakRssMiB(),
                paints.Count == before ? 1 : 0, width, height, scale);
    if (const char* picture = std::getenv("FWK_BENCH_PICTURE"))
        sheet->grab().save(QString::fromLocal8Bit(picture) + QStringLiteral("%1.png").arg(Count));
    form.close();
    FreeProgOptionen();
    return 0;
}

// The same texts in the same fonts drawn by QPainter into an image of the window's size, at the window's scale; for
// a mixed layout every third field a text on a vertical blend, a diagonal blend, or a rectangle filled with a blend
// and outlined, drawn once and then, as the window scrolls, at 400 % down the A4 page in ten steps, each step
// drawing the fields it shows.
void paintFields(QPainter& P, int Count, bool Mixed, const QRectF& Shown)
{
    QFont fonts[3];
    for (int i = 0; i < 3; ++i) {
        fonts[i] = QFont(QString::fromLatin1(Looks[i].family));
        fonts[i].setPixelSize(int(Looks[i].points * 254 / 72)); // tenths of a millimetre
    }
    P.setPen(Qt::black);
    for (int i = 0; i < Count; ++i) {
        const QRectF r = fieldRect(i).toQRectF();
        if (!Shown.intersects(r))
            continue;
        if (Mixed) {
            const bool vertical = i % 3 != 1;
            QLinearGradient blend(r.topLeft(), vertical ? r.bottomLeft() : r.bottomRight());
            blend.setColorAt(0, QColor(0x00, 0x00, 0xFF));
            blend.setColorAt(1, QColor(0x00, 0xFF, 0xFF));
            if (i % 3 == 2) {
                P.setPen(QPen(Qt::red, 3));
                P.setBrush(blend);
                P.drawRect(r);
                P.setBrush(Qt::NoBrush);
                continue;
            }
            P.fillRect(r, blend);
            if (i % 3 == 1)
                continue;
        }
        P.setPen(Qt::black);
        P.setFont(fonts[i % 3]);
        P.drawText(r, Qt::AlignLeft | Qt::AlignTop, fieldText(i));
    }
}

int runBaseline(int Count, int Width, int Height, double Scale, bool Mixed)
{
    QElapsedTimer clock;
    clock.start();
    const double cpuStart = benchtiming::ProcessMilliseconds();
    QImage image(Width, Height, QImage::Format_ARGB32_Premultiplied);
    const auto paint = [&](double scale, double top) {
        image.fill(Qt::white);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        p.translate(0, -top);
        p.scale(scale, scale);
        paintFields(p, Count, Mixed, QRectF(0, top / scale, Width / scale, Height / scale));
    };
    paint(Scale, 0);
    if (Mixed) {
        constexpr double PageHeight = 2970; // A4, tenths of a millimetre
        const double zoomed = 4 * Scale;
        const double last = std::max(0.0, PageHeight * zoomed - Height);
        for (int step = 1; step <= 10; ++step)
            paint(zoomed, last * step / 10);
    }
    const double painted = double(clock.nsecsElapsed()) / 1e6;
    const double cpu = benchtiming::ProcessMilliseconds() - cpuStart;
    std::printf("%.1f %.1f %.1f %d %d %d %.17g\n", painted, cpu, benchtiming::PeakRssMiB(), image.isNull() ? 1 : 0,
                Width, Height, Scale);
    return 0;
}

std::vector<double> runChild(const QStringList& Arguments)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), Arguments);
    if (!child.waitForFinished(1200000) || child.exitCode() != 0)
        return {};
    std::vector<double> values;
    for (const QByteArray& part : child.readAllStandardOutput().trimmed().split('\n').last().split(' '))
        values.push_back(part.toDouble());
    return values.size() == 7 && values[3] == 0 ? values : std::vector<double>{};
}

} // namespace

int main(int argc, char** argv)
{
    benchtiming::PrepareTimingRun();
    QApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() >= 6 && args[1] == QLatin1String("--baseline"))
        return runBaseline(args[2].toInt(), args[3].toInt(), args[4].toInt(), args[5].toDouble(),
                           args.size() > 6 && args[6] == QLatin1String("mixed"));
    if (args.size() >= 5 && args[1] == QLatin1String("--open"))
        return runOpen(args[2], args[3], args[4].toInt(), args.size() > 5 && args[5] == QLatin1String("scroll"));

    QTemporaryDir temporary;
    const bool keep = args.size() == 3 && args[1] == QLatin1String("--write");
    const QDir dir(keep ? args[2] : temporary.path());
    CancelRunner runner;
    PrepareProgramStart(dir, runner);
    writeLayout(dir.path(), 0);
    std::vector<QString> layouts, mixedLayouts;
    for (int count : counts())
        layouts.push_back(writeLayout(dir.path(), count));
    for (int count : mixedCounts())
        mixedLayouts.push_back(writeLayout(dir.path(), count, true));
    if (keep) {
        FreeProgOptionen();
        return 0;
    }
    // A first open unmeasured: the files come into the page cache, and the window tells its size and scale.
    const auto first = runChild({QStringLiteral("--open"), dir.path(), layouts[0], QString::number(counts()[0])});
    if (first.empty()) {
        std::printf("ERROR OCCURRED: the first open failed\n");
        return 1;
    }
    const int width = int(first[4]), height = int(first[5]);
    const double scale = first[6];
    FreeProgOptionen();
    const int rounds = benchtiming::SmokeRun() ? 1 : (argc > 1 ? std::max(1, std::atoi(argv[1])) : 3);
    std::printf(
        "Text fields opened in the main window on the %s platform, median of %d fresh processes each (baseline: "
        "QPainter::drawText of the same texts into a %d x %d image)\n",
        qPrintable(QGuiApplication::platformName()), rounds, width, height);
    std::printf("%-8s %12s %12s %10s %12s %12s %10s %8s %8s %8s\n", "fields", "baseline ms", "base cpu ms", "base MiB",
                "open ms", "open cpu ms", "open MiB", "ratio", "cpu ratio", "MiB ratio");
    const auto table = [&](const std::vector<QString>& Layouts, const std::vector<int>& Counts, bool Mixed) {
        for (size_t c = 0; c < Layouts.size(); ++c) {
            const QString count = QString::number(Counts[c]);
            std::vector<double> baseMs, baseCpu, baseRss, openMs, openCpu, openRss, ratio, cpuRatio, rssRatio;
            for (int round = 0; round < rounds; ++round) {
                QStringList baseArgs{QStringLiteral("--baseline"), count, QString::number(width),
                                     QString::number(height), QString::number(scale, 'g', 17)};
                QStringList openArgs{QStringLiteral("--open"), dir.path(), Layouts[c], count};
                if (Mixed) {
                    baseArgs.append(QStringLiteral("mixed"));
                    openArgs.append(QStringLiteral("scroll"));
                }
                const auto base = runChild(baseArgs);
                const auto open = runChild(openArgs);
                if (base.empty() || open.empty()) {
                    std::printf("ERROR OCCURRED: a run of %s fields failed\n", qPrintable(count));
                    return false;
                }
                baseMs.push_back(base[0]);
                baseCpu.push_back(base[1]);
                baseRss.push_back(base[2]);
                openMs.push_back(open[0]);
                openCpu.push_back(open[1]);
                openRss.push_back(open[2]);
                ratio.push_back(open[0] / std::max(base[0], 0.001));
                cpuRatio.push_back(open[1] / std::max(base[1], 0.001));
                rssRatio.push_back(open[2] / std::max(base[2], 0.001));
            }
            using benchtiming::Median;
            std::printf("%-8s %12.1f %12.1f %10.1f %12.1f %12.1f %10.1f %8.2f %8.2f %8.2f\n",
                        qPrintable(count + (Mixed ? QStringLiteral("m") : QString())), Median(baseMs), Median(baseCpu),
                        Median(baseRss), Median(openMs), Median(openCpu), Median(openRss), Median(ratio),
                        Median(cpuRatio), Median(rssRatio));
            std::fflush(stdout);
        }
        return true;
    };
    if (!table(layouts, counts(), false))
        return 1;
    std::printf(
        "mixed fields (m): opened, painted and scrolled through at 400 %% in ten painted steps; baseline: "
        "QPainter drawing the same blends, texts and outlined rectangles once and then in ten steps at 400 %%\n");
    if (!table(mixedLayouts, mixedCounts(), true))
        return 1;
    return 0;
}
