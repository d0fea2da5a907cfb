// Draws one page of 450 words through the graphics layer and through QPainter::drawText and prints the ratio.
// Usage: bench_text [rounds [file name stem for the pages as PNG]]; both drawn in every round, in turns, after a
// warm-up; medians of process CPU and wall time, and of the ratio taken round by round.
// The graphics layer paints as the program paints a page (PaintInPlace); QPainter paints as a Qt program would.
#include "platform/gdiplus/font.h"
#include "platform/gdiplus/gdiplus.h"
#include "platform/gdiplus/gpinplace.h"

#include "bench/bench_timing.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

namespace {

// A4 at 150 dots per inch, 10-point type.
constexpr int PageWidth = 1240;
constexpr int PageHeight = 1754;
constexpr int Margin = 100;
constexpr float FontPixels = 21;
constexpr int WordCount = 450;

QString pageText()
{
    static const char* const words[] = {
        "Die",      "Karte",   "zeigt",   "einen",  "Gruß",      "zum",       "Fest",       "und",
        "wird",     "mit",     "Bildern", "Rahmen", "Schriften", "gestaltet", "jeder",      "Absatz",
        "fließt",   "über",    "mehrere", "Zeilen", "während",   "Wörter",    "wie",        "Übermorgen",
        "Quittung", "Häkchen", "Abend",   "sich",   "drehen",    "bei",       "Zeilenende", "umbrechen"};
    QString text;
    uint32_t state = 7;
    for (int i = 0; i < WordCount; ++i) {
        state = state * 1664525u + 1013904223u;
        if (i > 0)
            text += (i % 37 == 0) ? QStringLiteral(".\n") : (i % 11 == 0 ? QStringLiteral(", ") : QStringLiteral(" "));
        text += QString::fromUtf8(words[(state >> 16) % (sizeof(words) / sizeof(words[0]))]);
    }
    return text + QLatin1Char('.');
}

} // namespace

int main(int argc, char** argv)
{
    benchtiming::PrepareTimingRun();
    QGuiApplication app(argc, argv);
    const int repeats = benchtiming::RepeatsFromArguments(argc, argv, 15);
    const QString text = pageText();
    const QRectF box(Margin, Margin, PageWidth - 2 * Margin, PageHeight - 2 * Margin);

    TGPBitmap bitmap(PageWidth, PageHeight);
    const TGPFont font(QStringLiteral("Liberation Serif"), FontPixels, FontStyleRegular, UnitPixel);
    const TGPSolidBrush brush(0xFF000000);
    TGPStringFormat format;
    const auto ours = [&] {
        TGPGraphics g(&bitmap);
        PaintInPlace(g, [&] {
            g.Clear(0xFFFFFFFF);
            g.SetTextRenderingHint(TextRenderingHintAntiAlias);
            g.DrawString(text, -1, &font, TGPRectF::fromQRectF(box), &format, &brush);
        });
    };

    QImage qtPage(PageWidth, PageHeight, QImage::Format_ARGB32_Premultiplied);
    QFont qfont(QStringLiteral("Liberation Serif"));
    qfont.setPixelSize(int(FontPixels));
    const auto qt = [&] {
        qtPage.fill(Qt::white);
        QPainter p(&qtPage);
        p.setRenderHint(QPainter::TextAntialiasing);
        p.setFont(qfont);
        p.setPen(Qt::black);
        p.drawText(box, Qt::TextWordWrap, text);
    };

    // Both in every round, their order turned each round, so that a stretch of load falls on both alike.
    if (!benchtiming::SmokeRun()) {
        ours();
        qt();
    }
    const int rounds = benchtiming::SmokeRun() ? 1 : repeats;
    std::vector<double> oursCpu, oursWall, qtCpu, qtWall, cpuRatio, wallRatio;
    const auto timed = [](const std::function<void()>& run, std::vector<double>& cpu, std::vector<double>& wall) {
        QElapsedTimer timer;
        timer.start();
        const double start = benchtiming::ProcessMilliseconds();
        run();
        cpu.push_back(benchtiming::ProcessMilliseconds() - start);
        wall.push_back(double(timer.nsecsElapsed()) / 1e6);
    };
    for (int round = 0; round < rounds; ++round) {
        if (round % 2 == 0) {
            timed(ours, oursCpu, oursWall);
            timed(qt, qtCpu, qtWall);
        } else {
            timed(qt, qtCpu, qtWall);
            timed(ours, oursCpu, oursWall);
        }
        cpuRatio.push_back(oursCpu.back() / std::max(qtCpu.back(), 1e-6));
        wallRatio.push_back(oursWall.back() / std::max(qtWall.back(), 1e-6));
    }

    using benchtiming::Median;
    std::printf("page %d x %d, %d words, %d characters, median of %d rounds after a warm-up (both in each round), "
                "milliseconds\n",
                PageWidth, PageHeight, WordCount, int(text.size()), rounds);
    std::printf("%-28s %9s %9s\n", "", "cpu", "wall");
    std::printf("%-28s %9.2f %9.2f\n", "graphics layer DrawString", Median(oursCpu), Median(oursWall));
    std::printf("%-28s %9.2f %9.2f\n", "QPainter::drawText", Median(qtCpu), Median(qtWall));
    std::printf("%-28s %9.2f %9.2f\n", "ratio, round by round", Median(cpuRatio), Median(wallRatio));
    if (argc > 2) {
        bitmap.toStraightImage().save(QString::fromLocal8Bit(argv[2]) + QStringLiteral("_ours.png"));
        qtPage.save(QString::fromLocal8Bit(argv[2]) + QStringLiteral("_qt.png"));
    }
    return 0;
}
