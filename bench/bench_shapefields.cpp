// Benchmarks of the shape fields: an A4 page with a coloured pattern frame, a symbol frame, 25 forms with text and
// 10 shapes, painted at 96 and 300 dpi, first with fresh fields and then repeated with their caches warm.
#include "drawing/mygraphics.h"
#include "fields/forms/feldform.h"
#include "fields/frames/feldrahmen.h"
#include "fields/schatten/feldschatten.h"
#include "fields/shapes/feldshape.h"
#include "platform/gdiplus/gpbitmap.h"
#include "platform/gdiplus/gpinplace.h"

#include "bench/bench_runs.h"

#include <memory>
#include <vector>

namespace {

// Times Page::paint, which draws a fixed set of fields onto the bitmap of a Sheet.
// BM_ShapePageFirst builds page and sheet anew in each iteration while the clock is paused;
// BM_ShapePageRepeated keeps one pair and paints it once before its loop. In both, the white clear
// and the endPainting after it come before the clock resumes, while the endPainting that follows
// the fields is timed with them.
constexpr float PageWidth = 2100; // A4 in tenths of a millimetre
constexpr float PageHeight = 2970;

// Owns its fields, so dropping the Page frees them. The constructor takes no input and gives each
// Page the same content, which keeps the two benchmarks comparable.
struct Page {
    std::unique_ptr<TFeldRahmen> pattern, symbols;
    std::vector<std::unique_ptr<TFeldForm>> forms;
    std::vector<std::unique_ptr<TFeldShape>> shapes;

    Page()
    {
        InstallFeldSchatten();
        pattern = std::make_unique<TFeldRahmen>(nullptr, nullptr, 0, 0);
        pattern->SetRahmenType(rtMuster);
        // A reference, so the assignments below change the object GetInfo points to and not a
        // copy.
        TRMusterInfo& line = *pattern->MusterInfos()->GetInfo(0);
        line.Colored = true;
        line.Dicke = 6;
        line.Colors = {0xFFFF0000, 0xFFFFC000, 0xFF008000, 0xFF0000FF};
        line.Steigung = {rstTypeD, rstTypeD, rstTypeD, rstTypeD};
        symbols = std::make_unique<TFeldRahmen>(nullptr, nullptr, 0, 0);
        symbols->SetRahmenType(rtSymbol);
        symbols->SetSVarGroesse(rsvIKleiner);
        const TFormTyp kinds[] = {ftRechteck,     ftRoundRect, ftOval,   ftStern,     ftErhTafel,
                                  ftDiagStreifen, ftKreuz3,    ftKissen, ftSechseckH, ftSternWeihn};
        for (int i = 0; i < 25; ++i) {
            auto form = std::make_unique<TFeldForm>(nullptr, nullptr, 0, 0);
            form->SetUseParentFont(false);
            // Ten kinds for 25 forms: the first five kinds appear three times, the other five
            // twice.
            form->SetFormTyp(kinds[i % 10]);
            form->SetText(QStringLiteral("Karte %1").arg(i + 1));
            forms.push_back(std::move(form));
        }
        for (int i = 0; i < 10; ++i) {
            auto shape = std::make_unique<TFeldShape>(nullptr, nullptr, 0, 0);
            shape->SetUseParentFont(false);
            shape->SetText(QStringLiteral("Form %1").arg(i + 1));
            shapes.push_back(std::move(shape));
        }
    }

    // As the page paints its fields: on one thread, each fill in place.
    void paint(TMyGraphics& g)
    {
        PaintInPlace(g, [&] { paintFields(g); });
    }

    void paintFields(TMyGraphics& g)
    {
        // The pattern frame is inset by 40 on each side, the symbol frame by 160, which leaves the
        // latter 1780 x 2650 units.
        pattern->PaintRahmen(g, TGPRectF(40, 40, PageWidth - 80, PageHeight - 80));
        symbols->PaintRahmen(g, TGPRectF(160, 160, PageWidth - 320, PageHeight - 320));
        for (int i = 0; i < 25; ++i) {
            const TGraphicsState state = g.Save();
            // Moves the origin to the form's centre, as the rectangle passed to DrawForm runs from
            // -140 to 140 and from -100 to 100. For i = 24 the centre is (1700, 1650). Without
            // Save and Restore the shifts would add up from form to form.
            g.TranslateTransform(float(420 + 320 * (i % 5)), float(450 + 300 * (i / 5)));
            forms[size_t(i)]->DrawForm(g, TGPRectF(-140, -100, 280, 200));
            g.Restore(state);
        }
        for (int i = 0; i < 10; ++i) {
            const TGraphicsState state = g.Save();
            // Two rows of five, centred at y = 2100 and 2400. The first row begins at 2000, below
            // the last forms, which end at 1750.
            g.TranslateTransform(float(420 + 320 * (i % 5)), float(2100 + 300 * (i / 5)));
            shapes[size_t(i)]->DrawShape(g, TGPRectF(-140, -100, 280, 200));
            g.Restore(state);
        }
    }
};

// A white page picture at the resolution, its graphics mapping tenths of a millimetre onto it.
struct Sheet {
    // The size is cut to whole pixels: 793 x 1122 at 96 dpi and 2480 x 3507 at 300 dpi.
    explicit Sheet(int dpi) : bitmap(int(PageWidth * dpi / 254.0f), int(PageHeight * dpi / 254.0f)), g(&bitmap)
    {
        g.SetPageUnit(UnitPixel);
        g.SetSmoothingMode(SmoothingModeAntiAlias);
        // With the page unit set to pixels, this scale does the whole mapping; at 300 dpi a tenth
        // of a millimetre is 1.18 pixels.
        g.ScaleTransform(float(dpi) / 254.0f, float(dpi) / 254.0f);
    }
    // Must stay declared before g: members are initialised in this order, and g is built on the
    // bitmap's address and destroyed before it.
    TGPBitmap bitmap;
    TMyGraphics g;
};

void BM_ShapePageFirst(benchmark::State& state)
{
    const int dpi = int(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto page = std::make_unique<Page>();
        Sheet sheet(dpi);
        sheet.g.Clear(0xFFFFFFFF);
        sheet.g.endPainting();
        state.ResumeTiming();
        page->paint(sheet.g);
        sheet.g.endPainting();
        state.PauseTiming();
        // Freed while the clock is paused, so that destroying the fields does not count as
        // painting.
        page.reset();
        state.ResumeTiming();
    }
    state.SetLabel(std::to_string(dpi) + " dpi, fresh fields");
}
BENCHMARK(BM_ShapePageFirst)->Arg(96)->Arg(300)->Unit(benchmark::kMillisecond)->Apply(benchtiming::MedianOfRuns);

void BM_ShapePageRepeated(benchmark::State& state)
{
    const int dpi = int(state.range(0));
    // The library may call this function several times to find its iteration count. Each call has
    // a new page with cold caches, hence the paint ahead of the loop, where no time is taken.
    Page page;
    Sheet sheet(dpi);
    page.paint(sheet.g); // fills the caches
    for (auto _ : state) {
        state.PauseTiming();
        sheet.g.Clear(0xFFFFFFFF);
        sheet.g.endPainting();
        state.ResumeTiming();
        page.paint(sheet.g);
        sheet.g.endPainting();
    }
    state.SetLabel(std::to_string(dpi) + " dpi, caches warm");
}
BENCHMARK(BM_ShapePageRepeated)->Arg(96)->Arg(300)->Unit(benchmark::kMillisecond)->Apply(benchtiming::MedianOfRuns);

} // namespace
