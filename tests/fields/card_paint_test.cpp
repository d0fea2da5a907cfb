// Card painting, probed on images: fold separators, the page's bleed lines and unprintable strips, draft view;
// and one picture per card kind for a person to look at.
#include "tests/common/test_support.h"
#include "tests/fields/card_fixtures.h"

#include "drawing/mygraphics.h"
#include "fills/fillinfo.h"
#include "platform/gdiplus/gpmatrix.h"

#include <QDir>
#include <QPainter>

using namespace cardtest;

namespace {

constexpr QRgb White = 0xFFFFFFFF;
constexpr QRgb Navy = 0xFF000080;

bool colourInColumn(const QImage& image, int x, int from, int to, QRgb colour)
{
    for (int y = from; y < to; ++y)
        if (image.pixel(x, y) == colour)
            return true;
    return false;
}

int inkCount(const QImage& image, int x0, int y0, int x1, int y1)
{
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            n += image.pixel(x, y) != White ? 1 : 0;
    return n;
}

// A graphics on the image at Scale pixels per layout unit, without smoothing so probes see whole pixels.
std::unique_ptr<TMyGraphics> graphicsAt(QImage& Image, float Scale, float Dx = 0, float Dy = 0)
{
    auto g = std::make_unique<TMyGraphics>(&Image, false, true);
    g->SetSmoothingMode(SmoothingModeNone);
    g->TranslateTransform(Dx, Dy);
    g->ScaleTransform(Scale, Scale);
    return g;
}

} // namespace

TEST_F(CardTest, FoldSeparatorAcrossTheWholePage)
{
    karte.SetDefault(kaA4_A5_KlappHoch);
    QImage image(700, 500, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    {
        QPainter p(&image);
        p.scale(0.2, 0.2);
        karte.PaintTrenner(p, stSeite1); // a panel, not a page: nothing
        karte.PaintTrenner(p, stAussenS);
    }
    EXPECT_TRUE(colourInColumn(image, 297, 0, 20, Navy));
    EXPECT_TRUE(colourInColumn(image, 297, 400, 420, Navy));
    EXPECT_EQ(inkCount(image, 0, 0, 296, 500) + inkCount(image, 299, 0, 700, 500), 0);
    EXPECT_EQ(inkCount(image, 0, 421, 700, 500), 0) << "not below the page";

    // Horizontal separators of the strips of a sheet in three, on the inside page too.
    image.fill(Qt::white);
    karte.SetDefault(kaA4_A4_GedritteltH);
    {
        QPainter p(&image);
        p.scale(0.2, 0.2);
        karte.PaintTrenner(p, stAussenS);
    }
    EXPECT_GT(inkCount(image, 0, 198, 420, 199), 200); // y = 990
    EXPECT_GT(inkCount(image, 0, 396, 420, 397), 200); // y = 1980
    EXPECT_EQ(inkCount(image, 0, 0, 420, 197), 0);

    // A kind without separators draws nothing.
    image.fill(Qt::white);
    karte.SetDefault(kaA4_A4_Hochformat);
    {
        QPainter p(&image);
        karte.PaintTrenner(p, stAussenS);
    }
    EXPECT_EQ(inkCount(image, 0, 0, 700, 500), 0);
}

TEST_F(CardTest, PageBleedLinesAndUnprintableStrips)
{
    bleed(true, true);
    karte.SetDefault(kaA4_A6_FaltKHoch); // outside page at (0, 1485), bleed at left, right and bottom
    TKartenSeite* seite = karte.AussenS();
    QImage image(500, 400, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    auto g = graphicsAt(image, 0.2f);
    seite->PaintAnschnitte(*g);
    g.reset();
    // 2200 × 1535: lines at x = 50 and 2150, y = 1485; none at the top.
    EXPECT_TRUE(colourInColumn(image, 10, 20, 280, 0xFFFF0000) || colourInColumn(image, 10, 20, 280, 0xFFE1F2FF));
    EXPECT_TRUE(colourInColumn(image, 430, 20, 280, 0xFFFF0000) || colourInColumn(image, 430, 20, 280, 0xFFE1F2FF));
    EXPECT_GT(inkCount(image, 20, 296, 400, 298), 100);
    EXPECT_EQ(inkCount(image, 20, 0, 400, 8), 0);

    // A 5 mm printer border on a landscape-free A4 sheet: the page reaches the left, right and bottom edges.
    printer.SetBorders(50, 50, 50, 50);
    image.fill(Qt::white);
    g = graphicsAt(image, 0.2f);
    seite->PaintDruckbereich(*g);
    g.reset();
    fwktest::savePng(image, QStringLiteral("card-page-unprintable.png"));
    EXPECT_GT(inkCount(image, 0, 50, 10, 250), 50);  // left strip, 50 wide
    EXPECT_EQ(inkCount(image, 11, 50, 400, 250), 0); // the middle; the right strip starts at 2100 - 50 = 2050
    EXPECT_GT(inkCount(image, 410, 50, 420, 250), 50);
    EXPECT_GT(inkCount(image, 100, 297 - 10, 300, 297), 50); // bottom: sheet 2970 - 50 - 1485 = 1435 .. 1485
    // The page reaches past the sheet's right and bottom edges: the strips end with the paper, so at the corner
    // they meet instead of running past each other.
    EXPECT_EQ(inkCount(image, 421, 0, 500, 400), 0);
    EXPECT_EQ(inkCount(image, 0, 298, 500, 400), 0);
    EXPECT_GT(inkCount(image, 410, 287, 420, 297), 10);
}

TEST_F(CardTest, DraftViewPaintsNoCardPageBackground)
{
    karte.SetDefault(kaA4_A5_KlappHoch);
    karte.AussenS()->Fuellung()->Reset(0xFF808080, true);
    karte.AussenS()->Bereich(0)->Fuellung()->Reset(0xFF0000FF, true);
    QImage image(700, 500, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    ViewSwitches.Entwurf = true;
    auto g = graphicsAt(image, 0.2f);
    karte.PaintHintergrund(*g, true);
    g.reset();
    EXPECT_EQ(inkCount(image, 0, 0, 700, 500), 0);
    ViewSwitches.Entwurf = false;
    g = graphicsAt(image, 0.2f);
    karte.PaintHintergrund(*g, true);
    karte.PaintHintergrundIS(*g); // the inside page has no fill
    g.reset();
    EXPECT_EQ(image.pixel(100, 100), 0xFF808080);
    EXPECT_EQ(image.pixel(400, 100), 0xFF808080) << "the card page leaves the areas' backgrounds out";
    EXPECT_TRUE(karte.HatFuellungAS());
    EXPECT_FALSE(karte.HatFuellungIS());
}

// One picture per kind, bleed 50 on and added, a printer with 5 mm borders: each page on its sheet with its areas
// (named, turned ones marked), bleed lines, unprintable strips, crop marks and fold separators.
TEST_F(CardTest, PictureOfEveryKind)
{
    constexpr float scale = 0.2f;
    constexpr float margin = 30; // pixels around each sheet
    QDir().mkpath(fwktest::outputPath(QStringLiteral("card-kinds")));
    for (int k = 1; k <= KartenArtCount; ++k) {
        CardPreview view;
        TLayoutKarte card(&view);
        printer.SetBorders(50, 50, 50, 50);
        card.SetAnschnitt(50, 50, 50, 50);
        card.SetAnschnitte(true);
        card.SetDefault(TKartenArt(k));
        const float sheetW = float(std::max(OrvPrinters::Printer()->SheetWidth(), int(card.Breite())));
        const float sheetH = float(std::max(OrvPrinters::Printer()->SheetHeight(), int(card.Hoehe())));
        const int cellW = int(sheetW * scale + 2 * margin);
        QImage image(cellW * card.SeitenAnz(), int(sheetH * scale + 2 * margin + 20),
                     QImage::Format_ARGB32_Premultiplied);
        image.fill(0xFFE8E8E8);
        for (int p = 0; p < card.SeitenAnz(); ++p) {
            TKartenSeite* seite = card.GetSeite(p);
            const float ox = float(p * cellW) + margin;
            const float oy = margin + 20;
            {
                QPainter painter(&image);
                painter.fillRect(QRectF(ox, oy, OrvPrinters::Printer()->SheetWidth() * scale,
                                        OrvPrinters::Printer()->SheetHeight() * scale),
                                 Qt::white);
                painter.setPen(Qt::black);
                painter.drawText(QPointF(ox, margin + 5),
                                 seite->Name().isEmpty() ? QStringLiteral("(Seite)") : seite->Name());
            }
            auto g = graphicsAt(image, scale, ox, oy);
            const TRect& printable = OrvPrinters::Printer()->PrintableRect();
            card.PrintSchnittmarken(*g, seite->FullRect(), false,
                                    TGPRectF(float(printable.Left), float(printable.Top),
                                             float(printable.Right - printable.Left),
                                             float(printable.Bottom - printable.Top)));
            g->TranslateTransform(seite->Links(), seite->Oben());
            seite->PaintAnschnitte(*g);
            seite->PaintDruckbereich(*g);
            g.reset();
            QPainter painter(&image);
            painter.translate(ox, oy);
            painter.scale(scale, scale);
            painter.translate(seite->Links(), seite->Oben());
            for (int i = 0; i <= seite->MaxBereich(); ++i) {
                const TFWKBereich* b = seite->Bereich(i);
                const QRectF r(b->OffsetX(), b->OffsetY(), b->Breite(), b->Hoehe());
                QPen pen(b->FlipShow() ? QColor(200, 0, 200) : QColor(0, 120, 0), 2);
                pen.setCosmetic(true);
                painter.setPen(pen);
                painter.setBrush(Qt::NoBrush);
                painter.drawRect(r.adjusted(8, 8, -8, -8));
                QFont font(QStringLiteral("DejaVu Sans"));
                font.setPixelSize(60);
                painter.setFont(font);
                QString label = b->Name();
                if (b->FlipShow())
                    label += QStringLiteral(" (gedreht)");
                if (b->FlipPrint())
                    label += QStringLiteral(" [Druck gedreht]");
                painter.drawText(r.adjusted(30, 30, -30, -30), Qt::AlignCenter | Qt::TextWordWrap, label);
            }
            card.PaintTrenner(painter, p == 0 ? stAussenS : stInnenS);
        }
        EXPECT_TRUE(fwktest::savePng(image, QStringLiteral("card-kinds/%1-%2.png")
                                                .arg(k, 2, 10, QLatin1Char('0'))
                                                .arg(KartenArtBitmapName(TKartenArt(k)))));
    }
}
