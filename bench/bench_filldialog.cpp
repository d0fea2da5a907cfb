// Benchmarks of the fill and pattern dialog on a blend with a flower pattern in an element fill: preparing up to
// the first painted preview, and one preview repaint after a blend change. Baseline: the fill description
// painting the same rectangle directly (its paint-box preview). For each pattern page: one value change up to the
// repainted preview (for each tile tab, its rotation), with the same fill painted directly as the baseline of the
// texture kinds.
#include "editors/fill/dlgfuellung.h"
#include "editors/fill/frafuellung.h"
#include "fills/fillinfo.h"
#include "editors/fill/pages/patternpages.h"
#include "fills/patterns/patternflowers.h"
#include "fills/patterns/patternkonfetti.h"
#include "fills/patterns/patternquadrate.h"
#include "fills/patterns/patternrays.h"
#include "fills/patterns/patternshapes.h"
#include "fills/patterns/patternstripes.h"
#include "fills/patterns/patterntartan.h"
#include "fills/patterns/patterntexture.h"
#include "fills/patterns/patternthreads.h"
#include "fills/patterns/patterntiles.h"
#include "fills/tiles/patterntiles.h"
#include "fills/patterns/patternvichy.h"
#include "fills/patterns/patternxmasstar.h"
#include "widgets/numinput.h"
#include "widgets/colorstuff.h"
#include "widgets/modalresults.h"
#include "widgets/paintbox.h"

#include "bench/bench_runs.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

// The three benchmarks that need no page table share this one fill, so the dialog and its baseline
// paint the same blend and pattern and their times can be compared.
std::unique_ptr<TFillInfo> FlowerFill()
{
    auto info = std::make_unique<TFillInfo>(true, frtReadFirst);
    info->ChangeBGTo(TFillBlending(bfVertM, 0xFFFFE0A0, 0xFF2050A0));
    // The second colour has alpha 0x80 of 0xFF, so the flowers run from opaque to about half
    // transparent and the background blend below them has to be mixed in.
    info->ChangePFTo(TFillBlending(bfHorz, 0xFFC00000, 0x80FFFF00));
    TPatternFlower flowers;
    info->SetPattern(&flowers);
    return info;
}

// One shown dialog serves all the benchmarks in this file. Since it outlives each of them, a
// benchmark that calls Prepare must also call Finish before it returns, or the next one starts on
// a dialog still prepared.
TDlgFuellung& Dialog()
{
    static TDlgFuellung* dialog = [] {
        TDlgFuellung* d = TDlgFuellung::Instance();
        // The fixed size also settles how large the preview is, and the direct baselines read
        // their rectangle from it.
        d->resize(958, 576);
        d->show();
        // Handles the pending show and resize events here, outside any timing loop and before a
        // caller asks for the preview's size.
        QApplication::processEvents();
        return d;
    }();
    return *dialog;
}

void BM_ExecuteUpToFirstPreview(benchmark::State& state)
{
    auto info = FlowerFill();
    TDlgFuellung& dialog = Dialog();
    for (auto _ : state) {
        // Taken before Prepare, so a paint that happens inside Prepare counts as well as the one
        // forced by repaint.
        const int painted = dialog.PaintCount();
        dialog.Prepare(*info, nullptr);
        // repaint paints before it returns, where update would only queue an event that this loop
        // never handles.
        dialog.Preview->repaint();
        if (dialog.PaintCount() == painted)
            state.SkipWithError("no preview painted");
        // Finish is needed so that every round starts with a new Prepare, but its cost isn't part
        // of reaching the first preview.
        state.PauseTiming();
        dialog.Finish(mrCancel, *info);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ExecuteUpToFirstPreview)->Unit(benchmark::kMillisecond)->Apply(benchtiming::MedianOfRuns);

// Prepare and Finish stay outside the loop, so a round holds only the blend change and the
// repaint.
void BM_PreviewAfterBlendChange(benchmark::State& state)
{
    auto info = FlowerFill();
    TDlgFuellung& dialog = Dialog();
    dialog.Prepare(*info, nullptr);
    const TBlendInfo blends[2] = {TBlendInfo(bfVertM, 0xFFFFE0A0, 0xFF2050A0),
                                  TBlendInfo(bfHorz, 0xFFA0FFA0, 0xFF502020)};
    int turn = 0;
    for (auto _ : state) {
        // The index runs 0, 1, 0, 1, so successive rounds hand over blends that differ in kind and
        // in both colours.
        dialog.FraBGFuellung->CBFarbe->SetBlendInfo(blends[turn++ % 2]);
        dialog.Preview->repaint();
    }
    dialog.Finish(mrCancel, *info);
}
BENCHMARK(BM_PreviewAfterBlendChange)->Unit(benchmark::kMillisecond)->Apply(benchtiming::MedianOfRuns);

void BM_FillInfoSameRectangle(benchmark::State& state)
{
    auto info = FlowerFill();
    // Asking the shared dialog for the size keeps the painted area equal to the preview's; a
    // number written here would drift once the dialog's size changes.
    const QSize size = Dialog().Preview->size();
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        // A new painter each round, ended at the closing brace, so its setup and end are timed
        // too. The image is reused.
        QPainter painter(&image);
        TFillInfo::FillPaintBox(info.get(), &painter, TRect{0, 0, size.width(), size.height()});
    }
}
BENCHMARK(BM_FillInfoSameRectangle)->Unit(benchmark::kMillisecond)->Apply(benchtiming::MedianOfRuns);

// One input of each page (of each tile tab) and two values it takes in turn.
struct TPageInput {
    TPatternType Kind;
    // Serves both as the object name by which the control is found in the dialog and as the label
    // of the result, so it has to match the control's name exactly.
    const char* Name;
    double First;
    double Second;
    // Read only for ptTiles, where it chooses the tile; the default lets the other rows leave it
    // out.
    TPatternTileType Tile = pttRechteck;
};

// The row number is the benchmark argument. There are 20 rows, 0 to 13 for the single pages and 14
// to 19 for the tile tabs, and both DenseRange(0, 19) registrations must follow when a row is
// added or removed, as the index isn't checked.
const std::vector<TPageInput>& PageInputs()
{
    static const std::vector<TPageInput> inputs = {
        {ptFlower, "FIFlowerWinkel", 0, 10},
        {ptStar, "FIStarAngle", 0, 10},
        {ptCircles, "FICirclesOuterAngle", 0, 10},
        {ptRays, "IIRaysRays", 30, 40},
        {ptStripes, "FIStripesAngle", 45, 30},
        {ptThreads, "IIThreadsAnzahl", 300, 310},
        {ptVichy, "FIVichyDrehung", 0, 15},
        {ptTartan, "FITartanAngle", 0, 15},
        {ptShapes, "FIShapeAngle", 0, 10},
        {ptRauten, "FIRauteAngle", 0, 10},
        {ptXmasStar, "FIWeihGroesseMax", 15, 12},
        {ptTexturen, "IITextAngle", 0, 10},
        {ptKonfetti, "IIKonfMenge", 1000, 1100},
        {ptQuadrate, "IIQuadDrehung", 0, 10},
        {ptTiles, "FITReDrehung", 0, 10, pttRechteck},
        {ptTiles, "FITRaDrehung", 0, 10, pttRaute},
        {ptTiles, "FITSeDrehung", 0, 10, pttSechseck},
        {ptTiles, "FITAcDrehung", 0, 10, pttAchteck},
        {ptTiles, "FITElDrehung", 0, 10, pttEllenbogen},
        {ptTiles, "FITPaDrehung", 0, 10, pttParkett},
    };
    return inputs;
}

std::unique_ptr<TFillInfo> PatternFill(const TPageInput& Input)
{
    const TPatternType Kind = Input.Kind;
    auto info = std::make_unique<TFillInfo>(true, frtReadFirst);
    // A plain white background, the same for every kind, so that differences between the rows come
    // from the pattern.
    info->ChangeBGTo(TFillBlending(bfColor1, 0xFFFFFFFF, 0xFFFFFFFF));
    std::unique_ptr<TPatternBasic> pattern;
    switch (Kind) {
    case ptFlower: pattern = std::make_unique<TPatternFlower>(); break;
    case ptStar: pattern = std::make_unique<TPatternStar>(); break;
    case ptCircles: pattern = std::make_unique<TPatternCircles>(); break;
    case ptRays: pattern = std::make_unique<TPatternRays>(); break;
    case ptStripes: pattern = std::make_unique<TPatternStripes>(); break;
    case ptThreads: pattern = std::make_unique<TPatternThreads>(); break;
    case ptVichy: pattern = std::make_unique<TPatternVichy>(); break;
    case ptTartan: pattern = std::make_unique<TPatternTartan>(); break;
    case ptShapes: pattern = std::make_unique<TPatternShapes>(); break;
    case ptRauten: pattern = std::make_unique<TPatternRauten>(); break;
    case ptXmasStar: pattern = std::make_unique<TPatternXmasStar>(); break;
    case ptKonfetti: pattern = std::make_unique<TPatternKonfetti>(); break;
    case ptQuadrate: pattern = std::make_unique<TPatternQuadrate>(); break;
    case ptTiles: pattern = std::make_unique<TPatternTiles>(TPatternTileBasic::Make(Input.Tile).get()); break;
    // ptTexturen lands here, and so would a new kind without a case of its own: it would be timed
    // as a texture without any message.
    default: pattern = std::make_unique<TPatternTexture>(); break;
    }
    // Only a bare pointer is passed; the local owner still frees the pattern when this function
    // returns.
    info->SetPattern(pattern.get());
    return info;
}

void BM_PageValueChange(benchmark::State& state)
{
    // The function is entered again for every argument and repetition, while the static
    // initialiser installs the pages only on the first entry.
    static const bool installed = [] {
        InstallPatternPages();
        return true;
    }();
    (void)installed;
    const TPageInput& input = PageInputs()[size_t(state.range(0))];
    state.SetLabel(input.Name);
    auto info = PatternFill(input);
    TDlgFuellung& dialog = Dialog();
    dialog.Prepare(*info, nullptr);
    auto* control = dialog.findChild<TCustomInput*>(QString::fromLatin1(input.Name));
    if (!control) {
        state.SkipWithError("no input");
        // This early exit needs its own Finish, because the dialog is shared with the benchmarks
        // that follow.
        dialog.Finish(mrCancel, *info);
        return;
    }
    // The table mixes both input types, so the cast decides which SetValue is called; whatever
    // isn't a TFloatInput is handled as a TIntInput.
    auto* floatInput = dynamic_cast<TFloatInput*>(control);
    auto* intInput = dynamic_cast<TIntInput*>(control);
    // Paints the prepared state once untimed, so the first round doesn't pay for it.
    dialog.Preview->repaint();
    int turn = 0;
    for (auto _ : state) {
        // Starts with Second: for IIRaysRays the rounds set 40, 30, 40 and so on, so each round
        // differs from the one before.
        const double value = turn++ % 2 ? input.First : input.Second;
        // As a user's change: the value, then the input's change handler, then the repaint it asked for.
        if (floatInput)
            floatInput->SetValue(value);
        else
            intInput->SetValue(int(value));
        control->OnChangeValue(control);
        dialog.Preview->repaint();
    }
    dialog.Finish(mrCancel, *info);
}
BENCHMARK(BM_PageValueChange)->DenseRange(0, 19)->Unit(benchmark::kMillisecond)->Apply(benchtiming::MedianOfRuns);

// The baseline of the page benchmarks: the same fill painted directly into a rectangle of the preview's size.
void BM_PatternDirect(benchmark::State& state)
{
    // Uses the same argument and label as BM_PageValueChange, so the two results for a row can be
    // set side by side.
    const TPageInput& input = PageInputs()[size_t(state.range(0))];
    state.SetLabel(input.Name);
    auto info = PatternFill(input);
    const QSize size = Dialog().Preview->size();
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QPainter painter(&image);
        TFillInfo::FillPaintBox(info.get(), &painter, TRect{0, 0, size.width(), size.height()});
    }
}
BENCHMARK(BM_PatternDirect)->DenseRange(0, 19)->Unit(benchmark::kMillisecond)->Apply(benchtiming::MedianOfRuns);

} // namespace
