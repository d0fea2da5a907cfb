// One A4 job through the program's PDF printer against the same page on a bare QPdfWriter, and the ratio.
// Usage: bench_printer [repeats]; single-threaded, medians after a warm-up run.
#include "bench/bench_timing.h"
#include "platform/printer.h"

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

namespace {

// Times one and the same paintPage through TPrinter and then through a plain QPdfWriter, and
// prints both medians and their quotient. The two sides share the picture and a coordinate system
// of tenths of a millimetre, set by SetScaling for the printer and by a painter scale for the
// writer. Each side writes its own file into one temporary folder, which lasts until main returns,
// so the sizes can be read at the end.
constexpr int Dpi = 600;
constexpr int RectangleCount = 200;
constexpr int TextCount = 50;
constexpr int PictureSide = 2000;

QImage picture()
{
    QImage image(PictureSide, PictureSide, QImage::Format_RGB32);
    for (int y = 0; y < PictureSide; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        // Masking with 0xFF wraps each channel into 0 to 255: x = 40, y = 3 gives red 283 - 256 =
        // 27, green 9 and blue 43 * 5 = 215.
        for (int x = 0; x < PictureSide; ++x)
            row[x] = qRgb((x * 7 + y) & 0xFF, (y * 3) & 0xFF, ((x ^ y) * 5) & 0xFF);
    }
    return image;
}

// The page in tenths of a millimetre: rectangles, texts and the picture, as a print run puts them.
void paintPage(QPainter& p, const QImage& image)
{
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(42);
    p.setFont(font);
    for (int i = 0; i < RectangleCount; ++i) {
        // Twenty columns and ten rows at a pitch of 95 leave gaps of 15; the last one, i = 199,
        // starts at (1905, 955) and ends at y = 1035, above the first text at 1100.
        const QRect r(100 + (i % 20) * 95, 100 + (i / 20) * 95, 80, 80);
        // 37 and 360 share no factor, so the 200 rectangles get 200 different hues.
        p.fillRect(r, QColor::fromHsv((i * 37) % 360, 200, 230));
        p.setPen(QPen(Qt::black, 3));
        p.drawRect(r);
    }
    p.setPen(Qt::black);
    for (int i = 0; i < TextCount; ++i)
        p.drawText(QPointF(150, 1100 + i * 30), QStringLiteral("Zeile %1: Herzliche Einladung zum Sommerfest").arg(i));
    // The last text has its baseline at 1100 + 49 * 30 = 2570; the picture runs from 2650 to 2950,
    // still inside the 2970 of A4.
    p.drawImage(QRectF(200, 2650, 300, 300), image);
}

} // namespace

int main(int argc, char** argv)
{
    benchtiming::PrepareTimingRun();
    QGuiApplication app(argc, argv);
    const int repeats = benchtiming::RepeatsFromArguments(argc, argv, 9);
    const QImage image = picture();
    QTemporaryDir dir;

    TPrinter printer;
    printer.SetPrinterName(TPrinter::PdfPrinterName());
    printer.SetScaling(cscMM10);
    printer.SetOutputFileName(dir.filePath(QStringLiteral("drucker.pdf")));
    const auto ours = benchtiming::MedianRun(
        repeats, [] {},
        [&] {
            printer.BeginDoc();
            paintPage(*printer.Canvas()->Painter(), image);
            printer.EndDoc();
        });

    const QString bareFile = dir.filePath(QStringLiteral("bar.pdf"));
    const auto bare = benchtiming::MedianRun(
        repeats, [] {},
        [&] {
            QPdfWriter writer(bareFile);
            writer.setResolution(Dpi);
            writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
            // The painter is declared after the writer and so is destroyed first, ending the
            // document inside the timed call, as EndDoc does on the other side.
            QPainter p(&writer);
            // An inch has 254 tenths of a millimetre, so one unit is 600 / 254 = 2.36 dots and the
            // 2100 units of the page width become about 4961.
            p.scale(Dpi / 254.0, Dpi / 254.0);
            paintPage(p, image);
        });

    std::printf("A4 job, %d rectangles, %d texts, a %d x %d picture, median of %d runs after a warm-up, milliseconds\n",
                RectangleCount, TextCount, PictureSide, PictureSide, repeats);
    std::printf("%-28s %9s %9s\n", "", "cpu", "wall");
    std::printf("%-28s %9.2f %9.2f\n", "PDF printer job", ours.cpu, ours.wall);
    std::printf("%-28s %9.2f %9.2f\n", "bare QPdfWriter", bare.cpu, bare.wall);
    std::printf("%-28s %9.2f %9.2f\n", "ratio", ours.cpu / bare.cpu, ours.wall / bare.wall);
    std::printf("%-28s %9lld %9lld\n", "file bytes", QFile(printer.OutputFileName()).size(), QFile(bareFile).size());
    return 0;
}
