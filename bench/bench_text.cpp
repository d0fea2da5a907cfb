// Draws one page of 450 words through the graphics layer and through QPainter::drawText and prints the ratio.
// Usage: bench_text [repeats [file name stem for the pages as PNG]]; medians of process CPU after a warm-up run.
// The graphics layer paints as the program paints a page (PaintInPlace); QPainter paints as a Qt program would.
#include "platform/gdiplus/font.h"
#include "platform/gdiplus/gdiplus.h"
#include "platform/gdiplus/gpinplace.h"

#include "bench/bench_timing.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cstdio>
#include <cstdlib>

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
    const auto ours = benchtiming::MedianRun(
        repeats, [&] {},
        [&] {
            TGPGraphics g(&bitmap);
            PaintInPlace(g, [&] {
                g.Clear(0xFFFFFFFF);
                g.SetTextRenderingHint(TextRenderingHintAntiAlias);
                g.DrawString(text, -1, &font, TGPRectF::fromQRectF(box), &format, &brush);
            });
        });

    QImage qtPage(PageWidth, PageHeight, QImage::Format_ARGB32_Premultiplied);
    QFont qfont(QStringLiteral("Liberation Serif"));
    qfont.setPixelSize(int(FontPixels));
    const auto qt = benchtiming::MedianRun(
        repeats, [&] {},
        [&] {
            qtPage.fill(Qt::white);
            QPainter p(&qtPage);
            p.setRenderHint(QPainter::TextAntialiasing);
            p.setFont(qfont);
            p.setPen(Qt::black);
            p.drawText(box, Qt::TextWordWrap, text);
        });

    std::printf("page %d x %d, %d words, %d characters, median of %d runs after a warm-up, milliseconds\n", PageWidth,
                PageHeight, WordCount, int(text.size()), repeats);
    std::printf("%-28s %9s %9s\n", "", "cpu", "wall");
    std::printf("%-28s %9.2f %9.2f\n", "graphics layer DrawString", ours.cpu, ours.wall);
    std::printf("%-28s %9.2f %9.2f\n", "QPainter::drawText", qt.cpu, qt.wall);
    std::printf("%-28s %9.2f %9.2f\n", "ratio", ours.cpu / qt.cpu, ours.wall / qt.wall);
    if (argc > 2) {
        bitmap.toStraightImage().save(QString::fromLocal8Bit(argv[2]) + QStringLiteral("_ours.png"));
        qtPage.save(QString::fromLocal8Bit(argv[2]) + QStringLiteral("_qt.png"));
    }
    return 0;
}
