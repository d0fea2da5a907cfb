// Each pattern page at its most expensive values: the fill dialog's preview repaint and an A5 field at 300 dpi,
// in CPU milliseconds and as a ratio to filling the same area with a plain colour.
// Usage: bench_patternextremes [repeats]; single-threaded, paired runs (bench_timing.h).
#include "bench/bench_timing.h"
#include "drawing/images/imagecodecs.h"
#include "drawing/mygraphics.h"
#include "fills/patterns/patternflowers.h"
#include "fills/patterns/patternhelpers.h"
#include "fills/patterns/patternkonfetti.h"
#include "fills/patterns/patternquadrate.h"
#include "fills/patterns/patternshapes.h"
#include "fills/patterns/patterntartan.h"
#include "fills/patterns/patterntexture.h"
#include "fills/patterns/patternvichy.h"
#include "fills/patterns/patternxmasstar.h"
#include "foundation/paintmode.h"
#include "foundation/random.h"
#include "platform/gdiplus/gpinplace.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cstdio>
#include <functional>
#include <memory>

namespace {

// The preview box of the fill dialog (a tenth of a millimetre takes 0.4 pixel) and an A5 page at 300 dpi.
struct TArea {
    const char* Name;
    QSize Pixels;
    // Pixels per document unit, a tenth of a millimetre; paint scales by it, so patterns keep
    // their sizes in units whatever the resolution.
    double Scale;
    // Becomes PrintOutput before an area's cases are timed.
    bool Printing;
};
const TArea Preview{"preview", QSize(900, 280), 0.4, false};
// An inch has 254 tenths of a millimetre, so the scale is 300 / 254, about 1.181 pixels a unit;
// 1748 x 2480 pixels then come to about 1480 x 2100 units, or 148 x 210 mm.
const TArea A5{"A5 300 dpi", QSize(1748, 2480), 300.0 / 254, true};

// One row of the table in main. Make runs untimed, once for each area; Edit runs in every timed
// repeat on that same pattern, so it has to leave the pattern at the values Make gave it.
struct TCase {
    const char* Name;
    std::function<std::unique_ptr<TPatternBasic>()> Make;
    // What an edit on the page does before the repaint it asks for.
    std::function<void(TPatternBasic&)> Edit;
};

// Draws a square with one diagonal, the pen a twentieth of the side (70 pixels for 1400), and
// passes it through PNG to get the decoded form that a texture pattern takes.
TDecodedImage photo(int side)
{
    QImage image(side, side, QImage::Format_ARGB32);
    image.fill(QColor(200, 170, 120));
    QPainter painter(&image);
    painter.setPen(QPen(QColor(120, 80, 40), side / 20));
    painter.drawLine(0, 0, side, side);
    // The painter has to let go of the image before it is encoded.
    painter.end();
    return DecodeImage(EncodeImage(image, ikPng));
}

// Paints one whole page, for the pattern and for the plain colour alike, so page fill, set-up and
// clip count on both sides of the ratio. The page must have the area's pixel size.
void paint(QImage& page, const TArea& area, const std::function<void(TMyGraphics&, const TGPRectF&)>& draw)
{
    // Pages are reused between repeats and cases; without the white fill, translucent colours
    // would build up over the previous paint.
    page.fill(Qt::white);
    TMyGraphics g(&page, false, true);
    g.ScaleTransform(float(area.Scale), float(area.Scale));
    // The page size in units, so that after scaling it covers the page: the preview gives 900 /
    // 0.4 = 2250 by 280 / 0.4 = 700.
    const TGPRectF rect(0, 0, float(area.Pixels.width() / area.Scale), float(area.Pixels.height() / area.Scale));
    g.SetClip(rect);
    // As the fill descriptor paints a pattern: on one thread, each fill in place.
    PaintInPlace(g, [&] { draw(g, rect); });
}

} // namespace

int main(int argc, char** argv)
{
    benchtiming::PrepareTimingRun();
    QGuiApplication app(argc, argv);
    const int repeats = benchtiming::RepeatsFromArguments(argc, argv, 5);
    const bool smoke = benchtiming::SmokeRun();
    // For patterns whose case measures the repaint alone.
    auto none = [](TPatternBasic&) {};
    const std::vector<TCase> cases = {
        {"tartan 2 x 300 mm, 89 deg",
         [] {
             auto p = std::make_unique<TPatternTartan>();
             p->SetAngle(TartanAngleRange.Max);
             for (int i = 0; i < p->Count(); ++i) {
                 p->GetBand(i)->SetSize(TartanBandSizeRange.Max);
                 p->GetBand(i)->SetOverlap(TartanOverlapRange.Min);
             }
             return p;
         },
         none},
        {"tartan 8 x 5 mm, 89 deg",
         [] {
             auto p = std::make_unique<TPatternTartan>();
             p->SetAngle(TartanAngleRange.Max);
             p->SetHatchStyle(HatchStyle50Percent);
             while (p->Count() < 8)
                 p->AddBand(std::make_unique<TPatternTartanBand>(p->GetBand(0), 0x90FF0000));
             // Comes after the bands are added, so that all eight get the smallest size.
             for (int i = 0; i < p->Count(); ++i)
                 p->GetBand(i)->SetSize(TartanBandSizeRange.Min);
             return p;
         },
         none},
        {"gingham 3 x 100/100 mm",
         [] {
             auto p = std::make_unique<TPatternVichy>();
             // Two stripes are added each way to the one a new pattern is taken to have; the next
             // loop indexes 0 to 2 and needs all three.
             for (int i = 0; i < 2; ++i) {
                 p->AddStripeH(std::make_unique<TPatternWebStripe>(0x800000FF));
                 p->AddStripeV(std::make_unique<TPatternWebStripe>(0x80FF0000));
             }
             for (int i = 0; i < 3; ++i) {
                 p->GetStripeH(i)->SetSize(1000), p->GetStripeH(i)->SetGap(1000);
                 p->GetStripeV(i)->SetSize(1000), p->GetStripeV(i)->SetGap(1000);
             }
             p->SetAngle(45);
             return p;
         },
         none},
        {"texture 1400 px at 300 %",
         [] {
             auto p = std::make_unique<TPatternTexture>();
             p->SetBmpTextureOrg(photo(1400));
             p->SetTileSize(3);
             p->SetAngle(30);
             return p;
         },
         [](TPatternBasic& p) {
             // Every change of the tile size makes the tile anew.
             auto& texture = static_cast<TPatternTexture&>(p);
             // Goes away from 3 and back, so both calls are real changes and the paint that
             // follows still sees 300 %.
             texture.SetTileSize(2.99f);
             texture.SetTileSize(3);
         }},
        {"confetti 1,000,000",
         [] {
             auto p = std::make_unique<TPatternKonfetti>();
             p->SetMinGroesse(5), p->SetMaxGroesse(100);
             // The sizes are renewed last, once their range and the number of leaves are set.
             p->SetBlaettchenMenge(MaxKonfettiLeaves), p->NeueGroessen();
             return p;
         },
         // Every edit on the page places the leaves anew.
         [](TPatternBasic& p) { static_cast<TPatternKonfetti&>(p).Verteilen(); }},
        {"flower 40 petals of 0.03 mm",
         [] {
             auto p = std::make_unique<TPatternFlower>();
             p->SetBlaetter(MaxDialogPetals);
             // Radius 0.05 plus petal length 0.1 reaches 0.15 units from the centre, so the flower
             // is 0.3 units across, the 0.03 mm of the label.
             p->SetRadius(0.05f), p->SetAbstand(0), p->SetBlattLaenge(0.1f), p->SetBlattBreite(0.05f);
             return p;
         },
         none},
        {"flower 40 conic petals of 2 mm",
         [] {
             auto p = std::make_unique<TPatternFlower>();
             p->SetBlaetter(MaxDialogPetals);
             // The same proportions, larger: 20 / 6 + 20 / 3 = 10 units from the centre, 20 units
             // or 2 mm across.
             p->SetRadius(20.0f / 6), p->SetAbstand(0), p->SetBlattLaenge(20.0f / 3), p->SetBlattBreite(20.0f / 6);
             p->PentalFill()->BlendInfo() = TBlendInfo(bfConic, 0xFFFF0000, 0xFF0000FF);
             return p;
         },
         none},
        {"stars 40 corners, -100 mm",
         [] {
             auto p = std::make_unique<TPatternStar>();
             p->SetCorners(MaxDialogStarCorners);
             p->SetDeltaX(-1000), p->SetDeltaY(-1000);
             return p;
         },
         none},
        {"squares 500 x 500, gradient",
         [] {
             auto p = std::make_unique<TPatternQuadrate>();
             // 250,000 squares; 500 of 10 units without a gap span 5000 units, more than either
             // area, so the clip cuts the grid.
             p->SetSpalten(500), p->SetReihen(500), p->SetGroesse(10), p->SetZwischenraum(0);
             p->SetFarbe1(0xFFFF0000), p->SetFarbe2(0xFF0000FF), p->SetFarbVerlauf(bfHorz), p->SetFarben(pqfVerlaufF);
             p->SetDrehVerlauf(bfHorz), p->SetDrehung(360);
             return p;
         },
         none},
    };
    std::printf("CPU milliseconds (median of %d paired runs) and the median ratio to a plain colour over the same "
                "area\n",
                repeats);
    std::printf("%-32s %-11s %10s %10s %8s\n", "pattern", "area", "pattern", "colour", "ratio");
    for (const TArea& area : {Preview, A5}) {
        QImage page(area.Pixels, QImage::Format_ARGB32_Premultiplied);
        const TGPSolidBrush plain(0xFF4080C0);
        for (const TCase& c : cases) {
            // A smoke run keeps just the first case for each area. Comparing the pointers is
            // enough, as both come from the same table.
            if (smoke && c.Name != cases.front().Name)
                continue;
            // Seeded before Make, so a pattern that draws random numbers starts from the same
            // sequence whichever cases ran before it.
            ProgramRandom().SetSeed(20261214);
            std::unique_ptr<TPatternBasic> pattern = c.Make();
            TPaintModeGuard mode;
            // Set outside the timed part, so pattern and colour are painted in the same mode.
            PrintOutput = area.Printing;
            const auto timing = benchtiming::PairedRun(
                repeats,
                [&] {
                    // Inside the timed part: the cost of the edit counts towards the pattern and
                    // has no counterpart in the baseline.
                    c.Edit(*pattern);
                    paint(page, area, [&](TMyGraphics& g, const TGPRectF& r) { pattern->Draw(&g, r); });
                },
                [&] { paint(page, area, [&](TMyGraphics& g, const TGPRectF& r) { g.FillRectangle(&plain, r); }); });
            // The ratio is the median of the pairs' ratios and need not equal the quotient of the
            // two printed times: pairs 10/1, 20/4 and 30/5 have medians 20 and 4, quotient 5, but
            // median ratio 6.
            std::printf("%-32s %-11s %10.1f %10.1f %8.1f\n", c.Name, area.Name, timing.ours.cpu, timing.base.cpu,
                        timing.cpuRatio);
        }
    }
    return 0;
}
