// A layout of twenty 12-megapixel photographs, opened in the main window: time to the window painted, time to every
// photograph shown, and the peak memory of the process; each run in a fresh process. The baseline, also in a fresh
// process of the same run, is a bare QImageReader decoding every photograph at an eighth of its size, on the threads
// of the pool the program decodes its pictures on. Then the same for a layout of one
// 1-bit picture of 121 megapixels (a line drawing of a few kilobytes), against QImageReader decoding it.
#include "app/frmmain.h"
#include "app/mainstate.h"
#include "document/docstate.h"
#include "drawing/images/displaypictures.h"
#include "drawing/imagefilter/bildinfos.h"
#include "drawing/images/imagecodecs.h"
#include "fields/card/fwkbereich.h"
#include "fields/card/layoutkarte.h"
#include "fields/felder/fwkfelder.h"
#include "fields/picture/feldbild.h"
#include "foundation/zentral.h"
#include "printui/layoutwindow.h"
#include "printui/preview.h"

#include "bench/bench_program.h"
#include "bench/paint_counter.h"
#include "bench/bench_timing.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <QThreadPool>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

class CancelRunner : public TModalRunner {
public:
    int RunModal(QDialog*) override { return 2; }
};

// Counts the paints a widget has finished.

// A photograph-like picture: smooth gradients with a little grain, so that it compresses as photographs do.
QByteArray photoJpeg(int Width, int Height, int Seed)
{
    QImage image(Width, Height, QImage::Format_RGB32);
    quint32 state = quint32(Seed) * 2654435761u + 1;
    for (int y = 0; y < Height; ++y) {
        auto* line = reinterpret_cast<quint32*>(image.scanLine(y));
        for (int x = 0; x < Width; ++x) {
            state = state * 1664525u + 1013904223u;
            const int grain = int(state >> 28) - 8;
            const int r = std::clamp((x * 255 / Width + Seed * 37) % 256 + grain, 0, 255);
            const int g = std::clamp(y * 255 / Height + grain, 0, 255);
            const int b = std::clamp(((x + y) * 255 / (Width + Height) + Seed * 11) % 256 + grain, 0, 255);
            line[x] = 0xFF000000u | quint32(r << 16) | quint32(g << 8) | quint32(b);
        }
    }
    return EncodeJpeg(image, 90);
}

struct Sizes {
    int count = 20, width = 4000, height = 3000;
};

Sizes sizes()
{
    Sizes s;
    if (benchtiming::SmokeRun())
        s = Sizes{3, 400, 300};
    return s;
}

// The side of the 1-bit picture: 121 megapixels.
int bilevelSide()
{
    return benchtiming::SmokeRun() ? 1100 : 11000;
}

// Rings on white, 1 bit a pixel.
bool writeBilevelPng(const QString& Name)
{
    const int side = bilevelSide();
    QImage image(side, side, QImage::Format_Mono);
    image.fill(0);
    {
        QPainter p(&image);
        p.setPen(QPen(Qt::color1, side / 400));
        for (int r = side / 50; r < side / 2; r += side / 80)
            p.drawEllipse(QPoint(side / 2, side / 2), r, r);
    }
    return image.save(Name, "PNG");
}

// A layout named Name of picture fields, one per file, 48 x 54 mm each, four to a row.
QString writeLayout(const QString& Folder, const QString& Name, const QStringList& Pictures)
{
    TFrmMain form;
    form.Karte()->SetDefault(kaA4_A4_Hochformat);
    TLayoutBereich* bereich = form.Karte()->GetBereich(stSeite1);
    for (int i = 0; i < Pictures.size(); ++i) {
        auto* feld = new TFeldBild(Pictures[i], bereich, form.LWPreview->Preview(), float(40 + (i % 4) * 510),
                                   float(40 + (i / 4) * 580));
        feld->SetWidth(480);
        feld->SetHeight(540);
        form.FelderList()->Add(feld);
        form.FelderList()->AddToLayer(feld);
    }
    LayoutName = Name;
    LayoutFileBase = Folder + QLatin1Char('/') + Name;
    FileProgVersion = 19;
    form.SaveLayout(false);
    LayoutModified = false;
    return LayoutFileBase + LayoutExt;
}

QString writePhotoLayout(const QString& Folder)
{
    const Sizes s = sizes();
    QStringList pictures;
    for (int i = 0; i < s.count; ++i) {
        pictures.append(Folder + QStringLiteral("/foto%1.jpg").arg(i));
        QFile file(pictures.back());
        if (!file.open(QIODevice::WriteOnly) || file.write(photoJpeg(s.width, s.height, i)) < 0)
            return {};
    }
    return writeLayout(Folder, QStringLiteral("Fotos"), pictures);
}

int runOpen(const QString& Folder, const QString& Layout, int Count)
{
    CancelRunner runner;
    PrepareProgramStart(QDir(Folder), runner);
    TFrmMain form;
    form.DeferredStart();
    QWidget* preview = form.LWPreview->Preview();
    TPaintCounter paints;
    preview->installEventFilter(&paints);
    const auto undrawn = [&form] {
        int n = 0;
        for (int i = 0; i < form.FelderList()->Count(); ++i)
            if (auto* bild = dynamic_cast<TFeldBild*>(form.FelderList()->GetFeld(i)))
                n += bild->BildInfos()->PicturePending() ? 1 : 0;
        return n;
    };
    QElapsedTimer clock;
    clock.start();
    // As a user starts it: the layout named on the command line, the window shown and painted.
    form.DeferredOpen({QStringLiteral("FWK5_Main"), Layout});
    if (!form.isVisible() || form.FelderList()->Count() != Count)
        return 1;
    while (paints.Count == 0 && clock.elapsed() < 60000)
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    const double painted = double(clock.nsecsElapsed()) / 1e6;
    // Every photograph decoded, arrived and drawn by a paint after its arrival.
    while ((DisplayPicturesPending() > 0 || undrawn() > 0) && clock.elapsed() < 60000)
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    const double shown = double(clock.nsecsElapsed()) / 1e6;
    const int missing = undrawn();
    std::printf("%.1f %.1f %.1f %d\n", painted, shown, benchtiming::PeakRssMiB(), missing);
    form.close();
    FreeProgOptionen();
    return 0;
}

int runBaseline(const QStringList& Pictures)
{
    // Qt's own limit (128 MiB) would refuse the 121-megapixel picture.
    QImageReader::setAllocationLimit(1024);
    QElapsedTimer clock;
    clock.start();
    bool failed = false;
    if (Pictures.size() == 1) {
        QImageReader reader(Pictures.front());
        failed = reader.read().isNull();
    } else {
        // The photographs as a bare program would show them small: each decoded at an eighth of its size by the
        // reader itself, on the threads of the pool the program decodes its pictures on.
        QThreadPool& pool = DisplayPicturePool();
        std::atomic<bool> anyFailed{false};
        for (const QString& picture : Pictures)
            pool.start([picture, &anyFailed] {
                QImageReader reader(picture);
                reader.setScaledSize(reader.size() / 8);
                if (reader.read().isNull())
                    anyFailed = true;
            });
        pool.waitForDone();
        failed = anyFailed;
    }
    const double ms = double(clock.nsecsElapsed()) / 1e6;
    std::printf("%.1f %.1f %.1f %d\n", ms, ms, benchtiming::PeakRssMiB(), failed ? 1 : 0);
    return 0;
}

std::vector<double> runChild(const QStringList& Arguments)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), Arguments);
    if (!child.waitForFinished(600000) || child.exitCode() != 0)
        return {};
    std::vector<double> values;
    for (const QByteArray& part : child.readAllStandardOutput().trimmed().split(' '))
        values.push_back(part.toDouble());
    return values.size() == 4 ? values : std::vector<double>{};
}

// The medians of the baseline's and the layout's rounds, taken in turns.
struct Figures {
    std::vector<double> basePaint, openPaint, openShown, baseRss, openRss;
};

bool measure(const QString& Folder, const QStringList& Pictures, const QString& Layout, int Count, Figures& F)
{
    const auto base = runChild(QStringList{QStringLiteral("--baseline")} + Pictures);
    const auto open = runChild({QStringLiteral("--open"), Folder, Layout, QString::number(Count)});
    if (base.empty() || open.empty() || base[3] != 0 || open[3] != 0)
        return false;
    F.basePaint.push_back(base[0]);
    F.baseRss.push_back(base[2]);
    F.openPaint.push_back(open[0]);
    F.openShown.push_back(open[1]);
    F.openRss.push_back(open[2]);
    return true;
}

void print(const char* Baseline, const Figures& F)
{
    using benchtiming::Median;
    std::printf("%-44s %10s %10s\n", "", "ms", "peak MiB");
    std::printf("%-44s %10.1f %10.1f\n", Baseline, Median(F.basePaint), Median(F.baseRss));
    std::printf("%-44s %10.1f %10.1f\n", "start with the layout to window painted", Median(F.openPaint),
                Median(F.openRss));
    std::printf("%-44s %10.1f\n", "start with the layout to every picture shown", Median(F.openShown));
    std::printf("ratio shown / baseline: time %.2f, memory %.2f\n", Median(F.openShown) / Median(F.basePaint),
                Median(F.openRss) / Median(F.baseRss));
}

} // namespace

int main(int argc, char** argv)
{
    benchtiming::PrepareTimingRun();
    if (argc >= 3 && std::string(argv[1]) == "--baseline") {
        QCoreApplication app(argc, argv);
        return runBaseline(QCoreApplication::arguments().mid(2));
    }
    QApplication app(argc, argv);
    if (argc == 5 && std::string(argv[1]) == "--open")
        return runOpen(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]), std::atoi(argv[4]));

    // bench_photolayout --write FOLDER leaves the pictures and layouts in FOLDER, for a profiler's --open.
    const bool keep = argc == 3 && std::string(argv[1]) == "--write";
    QTemporaryDir temporary;
    const QDir dir(keep ? QString::fromLocal8Bit(argv[2]) : temporary.path());
    CancelRunner runner;
    PrepareProgramStart(dir, runner);
    const QString photos = writePhotoLayout(dir.path());
    const QString bilevelPicture = dir.filePath(QStringLiteral("strich.png"));
    const QString bilevel = writeBilevelPng(bilevelPicture)
                                ? writeLayout(dir.path(), QStringLiteral("Strich"), {bilevelPicture})
                                : QString();
    FreeProgOptionen();
    if (photos.isEmpty() || bilevel.isEmpty()) {
        std::printf("ERROR OCCURRED: the layouts could not be written\n");
        return 1;
    }
    if (keep)
        return 0;
    const int rounds = benchtiming::SmokeRun() ? 1 : 3;
    Figures photoFigures, bilevelFigures;
    for (int round = 0; round < rounds; ++round) {
        QStringList photoFiles;
        for (int i = 0; i < sizes().count; ++i)
            photoFiles.append(dir.filePath(QStringLiteral("foto%1.jpg").arg(i)));
        if (!measure(dir.path(), photoFiles, photos, sizes().count, photoFigures)
            || !measure(dir.path(), {bilevelPicture}, bilevel, 1, bilevelFigures)) {
            std::printf("ERROR OCCURRED: a run failed or left pictures undrawn\n");
            return 1;
        }
    }
    const Sizes s = sizes();
    std::printf("%d photographs of %d x %d, median of %d fresh processes each\n", s.count, s.width, s.height, rounds);
    print("baseline: QImageReader, all at 1/8 on the pool", photoFigures);
    std::printf("\none 1-bit picture of %d x %d (%lld bytes), median of %d fresh processes each\n", bilevelSide(),
                bilevelSide(), static_cast<long long>(QFileInfo(bilevelPicture).size()), rounds);
    print("baseline: QImageReader, the picture", bilevelFigures);
    return 0;
}
