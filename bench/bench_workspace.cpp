// Benchmarks of the layout workspace: 200 mixed area fields in a 1920 × 1080 window, painted cold and from their
// cached pictures at 100 % and 400 %, one drag frame of the painter, and ten zoom steps re-rendered in the background.
#include "document/docstate.h"
#include "document/editing/edithelper.h"
#include "document/fieldbase/feldflaeche.h"
#include "document/fieldbase/felderbasis.h"
#include "document/fieldbase/feldgruppe.h"
#include "document/fieldbase/feldschattenbasis.h"
#include "document/layers/layer.h"
#include "document/layers/layers.h"
#include "document/layout/layoutbasis.h"
#include "document/layout/layoutblatt.h"
#include "document/layout/layoutbereich.h"
#include "document/layout/layoutseite.h"
#include "document/painter/painter.h"
#include "document/painter/zoomthread.h"
#include "document/previewbasis.h"
#include "drawing/mygraphics.h"
#include "fills/fillinfo.h"
#include "fills/lines/lineinfo.h"
#include "fills/textures/textures.h"
#include "platform/gdiplus/gpinplace.h"
#include "platform/gdiplus/gpmatrix.h"

#include "bench/bench_runs.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QElapsedTimer>

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

// The layout window: a 1920 × 1080 frame at a zoom, showing the page from its top left corner.
class BenchPreview : public TPreviewBasis {
public:
    // The white fill gives the frame defined pixels, as a QImage made from a size alone starts
    // with uninitialised memory.
    BenchPreview() : FFrame(1920, 1080, QImage::Format_ARGB32_Premultiplied) { FFrame.fill(Qt::white); }
    int Zoom() const override { return FZoom; }
    QImage& Frame() override { return FFrame; }
    QTransform LayoutToDevice() const override
    {
        // Layout units are tenths of a millimetre, 254 to the inch, shown at 96 pixels per inch.
        // At 100 % the factor is about 0.378, so the page of 5000 × 2800 units takes about 1890 ×
        // 1058 pixels and fits the frame; at 400 % the factor is about 1.512.
        const double s = FZoom / 100.0 * 96.0 / 254.0;
        return QTransform::fromScale(s, s);
    }
    // There is no window to refresh: the benchmarks paint each frame themselves.
    void Invalidate(const TRect&) override {}
    void InvalidateAll() override { ++Repaints; }

    int FZoom = 100;
    QImage FFrame;
    int Repaints = 0;
};

// Stands in for the real shadow, so that the figures hold fills, outlines and pictures without the
// cost of shadows.
class NoShadow : public TFeldSchattenBasis {
public:
    int Art() const override { return 0; }
    void Assign(const TFeldSchattenBasis&) override {}
    void Read(TReader&) override {}
    void Write(TWriter&) const override {}
    void Paint(TMyGraphics&, const TGPGraphicsPath&, float) const override {}
};

// The field list: owns the fields, gives IDs, clones area fields and groups.
class BenchFelder : public TFelderBasis {
public:
    ~BenchFelder() override
    {
        // Set before the list is emptied, so that Clearing() already answers true while the fields
        // are being destroyed.
        FClearing = true;
        FList.clear();
    }
    void Add(TFeldBasis* Feld) override
    {
        // A field that brings a positive ID keeps it; the others are numbered from 1 in the order
        // they are added.
        if (Feld->ID() <= 0)
            Feld->SetID(++FLastID);
        // The list takes ownership of the raw pointer, so a field must be added once and not
        // deleted by the caller.
        FList.emplace_back(Feld);
    }
    // Remove hands the ownership over and reset() destroys the field; a field that is not in the
    // list gives an empty pointer, and nothing happens.
    void Delete(TFeldBasis* Feld) override { Remove(Feld).reset(); }
    std::unique_ptr<TFeldBasis> Remove(TFeldBasis* Feld) override
    {
        for (auto it = FList.begin(); it != FList.end(); ++it)
            if (it->get() == Feld) {
                // The pointer is moved out before the entry is erased, otherwise erase would
                // destroy the field that the caller is to receive.
                std::unique_ptr<TFeldBasis> owned = std::move(*it);
                FList.erase(it);
                return owned;
            }
        return nullptr;
    }
    TFeldBasis* Find(int ID) const override
    {
        for (const auto& f : FList)
            if (f->ID() == ID)
                return f.get();
        return nullptr;
    }
    int Count() const override { return int(FList.size()); }
    TFeldBasis* GetFeld(int Index) const override { return FList.at(size_t(Index)).get(); }
    std::unique_ptr<TFeldBasis> CopyFeld(const TFeldBasis*, float, float) override { return nullptr; }
    std::unique_ptr<TFeldBasis> CloneFeld(const TFeldBasis* Feld) override
    {
        // Returns nullptr for other field types; the workspace holds no others than groups and
        // area fields.
        if (const auto* gruppe = dynamic_cast<const TFeldGruppe*>(Feld))
            return std::make_unique<TFeldGruppe>(gruppe);
        if (const auto* flaeche = dynamic_cast<const TFeldFlaeche*>(Feld))
            return std::make_unique<TFeldFlaeche>(flaeche);
        return nullptr;
    }
    std::unique_ptr<TFeldBasis> CreateFeld(int) override { return nullptr; }
    bool Clearing() const override { return FClearing; }
    TInspektorNodeBasis* GetTypeNode(TFeldType) override { return nullptr; }
    void ReadGrafik(TFeldBasis&, TReader&) override {}
    void ReadObject(TFeldBasis&, TReader&) override {}
    std::unique_ptr<TFeldBasis> CreateMengenText(const TFeldBasis&) override { return nullptr; }

private:
    std::vector<std::unique_ptr<TFeldBasis>> FList;
    int FLastID = 0;
    bool FClearing = false;
};

class BenchLayout : public TLayoutBasis {
public:
    TLayoutBereich* GetBereichAlt(int) const override { return nullptr; }
    std::unique_ptr<TLayoutBasis> Clone() const override
    {
        auto layout = std::make_unique<BenchLayout>();
        layout->Assign(*this);
        return layout;
    }
};

QByteArray texturePng()
{
    QImage image(16, 16, QImage::Format_ARGB32);
    // Four squares of 8 × 8 pixels in two browns: (0,0) and (8,8) get the dark colour, (8,0) and
    // (0,8) the light one.
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            image.setPixel(x, y, (x < 8) == (y < 8) ? 0xFF8B4513 : 0xFFF4A460);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// 200 area fields of five kinds over a page of 5000 × 2800 (the window at 100 %), some turned, four groups of three.
struct Workspace {
    BenchPreview preview;
    BenchLayout layout;
    BenchFelder felder;
    std::unique_ptr<TLayoutSeite> seite;
    // Borrowed from the program-wide texture list, which owns it; the destructor takes it out
    // again.
    TGPTexture* texture = nullptr;
    // The 200 area fields in the order they were made, without the groups; felder owns them.
    std::vector<TFeldFlaeche*> fields;
    // As a member it is initialised before the constructor body runs, so it saves the program-wide
    // values before that body overwrites them.
    const TCurrentDocumentGuard document;

    Workspace()
    {
        // Installed before the first field is made, so that the fields find this factory when they
        // ask for a shadow.
        SetFeldSchattenFactory([] { return std::make_unique<NoShadow>(); });
        Felder = &felder;
        texture = GPTextures().AddItem(std::make_unique<TGPTexture>(QStringLiteral("Karo.png"), texturePng()));
        TLayoutBlatt* blatt = layout.AddBlattArt(0);
        seite = std::make_unique<TLayoutSeite>(&preview, &layout, blatt, 0, QStringLiteral("Seite"));
        auto* bereich = new TLayoutBereich(0, seite.get(), 40, QString(), QStringLiteral("Vorderseite"));
        bereich->SetValues(5000, 2800, 0, 0);
        seite->AddBereich(bereich);
        AktSeite = seite.get();
        AktLayers = seite->Layers();
        AktGitter = seite->Gitter();
        AktFuehrungslinien = seite->FLinien();
        TLayer* layer = seite->Layers()->AktLayer();
        for (int i = 0; i < 200; ++i) {
            // Twenty columns and ten rows. The last field, i = 199, stands in column 19 and row 9
            // at (4675, 2460) and ends at (4885, 2680), still inside the page; unturned neighbours
            // are 35 units apart across and 50 down.
            const float x = float(i % 20) * 245 + 20, y = float(i / 20) * 270 + 30;
            auto* feld = new TFeldFlaeche(bereich, &preview, x, y);
            feld->SetWidth(210);
            feld->SetHeight(220);
            feld->EndChanging();
            // A field still marked as new would get the "Neues Objekt" hint from AddSelBuffer
            // instead of its ordinary status text.
            feld->SetIstNeu(false);
            TFillInfo* fill = feld->InnerFill();
            // Forty fields of each kind: plain colour, two-colour blend, hatch, texture and plain
            // grey, so that no single fill decides the figure.
            switch (i % 5) {
            case 0: fill->SetBGColor(0xFF3060C0); break;
            case 1: fill->ChangeBGTo(bfDiagTL, 0xFFFFC000, 0xFF008040); break;
            case 2: fill->ChangeBGTo(TFillHatch(HatchStyleDiagonalCross, 0xFF800000, 0xFFFFFFFF)); break;
            case 3: {
                TFillTexture t;
                t.SetTexture(texture);
                fill->ChangeBGTo(t);
                break;
            }
            default: fill->SetBGColor(0xFFE0E0E0); break;
            }
            if (i % 3 == 0) {
                feld->SetDoOuterFill(true);
                feld->OuterFill()->SetLineWidth(12);
            }
            // Turns 29 of the fields by 15 to 74 degrees, given in radians: i = 7 gives 22
            // degrees, i = 119 gives 74.
            if (i % 7 == 0)
                feld->SetRotate(double(15 + i % 60) * 3.14159265358979 / 180);
            // The list takes ownership and gives the ID before the layer refers to the field.
            felder.Add(feld);
            layer->AddFeld(feld, nullptr);
            fields.push_back(feld);
        }
        // Groups the fields 1–3, 41–43, 81–83 and 121–123. They are grouped last, when the fields
        // are already in the list and on the layer.
        for (int g = 0; g < 4; ++g)
            TFeldGruppe::Create({fields[size_t(g * 40 + 1)], fields[size_t(g * 40 + 2)], fields[size_t(g * 40 + 3)]});
    }
    ~Workspace()
    {
        // AktSeite is not among the values the document guard restores, so it is reset by hand
        // before the page it points to is destroyed.
        AktSeite = nullptr;
        seite.reset();
        GPTextures().Delete(texture);
        SetFeldSchattenFactory(nullptr);
    }

    void paint()
    {
        // Each frame starts from the same plain ground, so that nothing of the frame before shows
        // through.
        preview.FFrame.fill(0xFFF0F0F0);
        TMyGraphics g(&preview.FFrame, false, true);
        const TGPMatrix m(preview.LayoutToDevice());
        g.SetTransform(&m);
        PaintInPlace(g, [&] { seite->Layers()->Paint(g, static_cast<const TLayoutBereich*>(nullptr)); });
    }
    void dropPictures()
    {
        // Without its cached picture a field has to be rendered anew by the next paint, which
        // makes that paint a cold one.
        for (TFeldFlaeche* f : fields)
            f->FreeShowBitmap();
    }
};

// The zoom is set before the first paint. That paint runs outside the timed loop and fills the
// cached pictures, so the cached variant measures no first rendering.
void paintWorkspace(benchmark::State& state, int Zoom, bool Cached)
{
    Workspace w;
    w.preview.FZoom = Zoom;
    w.paint();
    for (auto _ : state) {
        // The pictures are dropped with the clock stopped: a cold figure holds the rendering, not
        // the freeing.
        if (!Cached) {
            state.PauseTiming();
            w.dropPictures();
            state.ResumeTiming();
        }
        w.paint();
    }
}

void BM_WorkspaceCold100(benchmark::State& state)
{
    paintWorkspace(state, 100, false);
}
void BM_WorkspaceCached100(benchmark::State& state)
{
    paintWorkspace(state, 100, true);
}
void BM_WorkspaceCold400(benchmark::State& state)
{
    // At 400 % the frame covers about 1270 × 714 units, which reach into 6 columns and 3 rows: 18
    // of the 200 fields show, each at sixteen times the pixel area of 100 %.
    paintWorkspace(state, 400, false);
}
void BM_WorkspaceCached400(benchmark::State& state)
{
    paintWorkspace(state, 400, true);
}

// The selection as the drag frame needs it; the mouse and keyboard operations play no part here.
class BenchEditHelper : public TEditHelper {
public:
    using TEditHelper::ChangePos;
    using TEditHelper::ChangeSize;
    void ChangeAngle(double) override {}
    void ChangeField(TFeldBasis*) override {}
    // Overriding the float overloads hides the base class's other overloads of the same name; the
    // using lines above keep those callable.
    void ChangePos(float, float, bool, bool, bool) override {}
    void ChangeSize(float, float, bool) override {}
    void ChangeSize(float, float, TSizeTypeSet, bool, bool, bool) override {}
    void EditFeld(TFeldBasis*) override {}
    void ShowMarks() override {}
};

// One frame of a move: the cached pictures copied, the selection's move pictures painted, helpers drawn.
void BM_DragFrame(benchmark::State& state)
{
    Workspace w;
    w.paint();
    BenchEditHelper helper;
    EditHelper = &helper;
    // Field 55 is a plain one: a single colour, no outline, not turned and in no group, so the
    // frame shows the cost of the move and not of a costly field.
    TFeldFlaeche* moved = w.fields[55];
    helper.AddSelBuffer(moved, true);
    AktFeld = moved;
    TPainter painter(&w.preview);
    painter.StartMoving(false);
    moved->StartMoving();
    // The first frame after the start of the move is painted before the loop, so its one-time work
    // stays out of the figure.
    painter.Paint(true);
    // The sign changes with each frame, so the field stays near its place however many iterations
    // the library chooses to run.
    float step = 3;
    for (auto _ : state) {
        moved->ChangePos(step, 0, false);
        step = -step;
        painter.Paint(true);
    }
    painter.EndMoving();
    // The helper is declared after the workspace and so is destroyed before the workspace's guard
    // restores the old pointer; without this line EditHelper would point to a dead object in
    // between.
    EditHelper = nullptr;
}

// Ten zoom changes, then the batch of the last one up to the swap of the last picture.
void BM_TenZoomSteps(benchmark::State& state)
{
    Workspace w;
    w.paint();
    TZoomThread zoom;
    bool done = false;
    zoom.OnBatchDone = [&](int) { done = true; };
    for (auto _ : state) {
        // Reset for each iteration, otherwise the wait below would end at once from the second
        // iteration on.
        done = false;
        // The factors climb from 1.25 to 3.5 with no event processed in between, as in a fast turn
        // of the wheel.
        for (int step = 1; step <= 10; ++step)
            zoom.ZoomChanged(1 + float(step) * 0.25f, 1 + float(step) * 0.25f);
        // Called directly after the last step, so the figure does not contain a wait for a timer
        // to expire.
        zoom.ZoomTimer();
        // Events are delivered while waiting, in slices of up to 5 ms. No time limit ends the
        // loop: it relies on OnBatchDone being called.
        while (!done)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
}

} // namespace

BENCHMARK(BM_WorkspaceCold100)->Unit(benchmark::kMillisecond)->Apply(benchtiming::MedianOfRuns);
BENCHMARK(BM_WorkspaceCached100)->Unit(benchmark::kMillisecond)->Apply(benchtiming::MedianOfRuns);
BENCHMARK(BM_WorkspaceCold400)->Unit(benchmark::kMillisecond)->Apply(benchtiming::MedianOfRuns);
BENCHMARK(BM_WorkspaceCached400)->Unit(benchmark::kMillisecond)->Apply(benchtiming::MedianOfRuns);
BENCHMARK(BM_DragFrame)->Unit(benchmark::kMillisecond)->Apply(benchtiming::MedianOfRuns);
BENCHMARK(BM_TenZoomSteps)->Unit(benchmark::kMillisecond)->Apply(benchtiming::MedianOfRuns);
