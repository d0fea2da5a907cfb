// Benchmark of layout files on disk: writing and reading 1,000 area fields with blend fills, and 20 area fields
// each holding a 2 MB picture.
#include "document/docstate.h"
#include "document/fieldbase/feldflaeche.h"
#include "document/previewbasis.h"
#include "fields/card/kartenseite.h"
#include "fields/card/layoutkarte.h"
#include "fields/felder/felder.h"
#include "fields/layoutfile/layoutfile.h"
#include "fields/schatten/feldschatten.h"
#include "fills/fillinfo.h"
#include "foundation/filer.h"

#include "bench/bench_runs.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <memory>

namespace {

class BenchPreview : public TPreviewBasis {
public:
    BenchPreview() : FFrame(64, 64, QImage::Format_ARGB32_Premultiplied) {}
    int Zoom() const override { return 100; }
    QImage& Frame() override { return FFrame; }
    QTransform LayoutToDevice() const override { return QTransform(); }
    void Invalidate(const TRect&) override {}
    void InvalidateAll() override {}

private:
    QImage FFrame;
};

class BenchPanel : public TLayoutFileSection {
public:
    void Read(TReader& Reader) override { Reader.ReadInteger(); }
    void Write(TWriter& Writer) override { Writer.WriteInteger(int32_t(0)); }
};

// An A4 card with Count area fields on its front; with Pictures each field's fill is its own noise picture of
// about 2 MB (800 × 800 pixels, incompressible).
struct BenchLayout {
    QTemporaryDir dir;
    BenchPreview preview;
    TLayoutKarte karte{&preview};
    TFelder felder{&preview};
    BenchPanel panel;
    TLayoutFile datei{karte, felder};
    QString base;

    BenchLayout(int Count, bool Pictures)
    {
        InstallFeldSchatten();
        Layout = &karte;
        Felder = &felder;
        SetPanelGroupsSection(&panel);
        karte.SetDefault(kaA4_A4_Hochformat);
        base = dir.filePath(QStringLiteral("bench"));
        TLayoutBereich* bereich = karte.AussenS()->GetBereiche(0);
        for (int i = 0; i < Count; ++i) {
            auto* feld = new TFeldFlaeche(bereich, &preview, float(i % 40) * 50, float(i / 40) * 100);
            feld->SetWidth(45);
            feld->SetHeight(90);
            if (Pictures)
                feld->NewFilling(noisePicture(i));
            felder.Add(feld);
            felder.AddToLayer(feld);
        }
    }
    ~BenchLayout()
    {
        karte.Clear();
        felder.ClearList();
        SetPanelGroupsSection(nullptr);
        Felder = nullptr;
        Layout = nullptr;
        SetFeldSchattenFactory(nullptr);
    }

    QString noisePicture(int Seed)
    {
        QImage image(800, 800, QImage::Format_RGB32);
        QRandomGenerator random(quint32(Seed + 1));
        for (int y = 0; y < image.height(); ++y) {
            auto* line = reinterpret_cast<quint32*>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x)
                line[x] = random.generate() | 0xFF000000u;
        }
        const QString name = dir.filePath(QStringLiteral("bild%1.png").arg(Seed));
        image.save(name, "PNG", 100);
        return name;
    }
    QString fileName() const { return base + QStringLiteral(".fwl"); }
};

void setBytes(benchmark::State& state, const BenchLayout& layout)
{
    const qint64 size = QFileInfo(layout.fileName()).size();
    state.SetBytesProcessed(int64_t(state.iterations()) * size);
    state.counters["MB"] = double(size) / 1e6;
}

void BM_Write(benchmark::State& state)
{
    BenchLayout layout(int(state.range(0)), state.range(1) != 0);
    for (auto _ : state)
        layout.datei.SaveLayout(layout.base, false);
    setBytes(state, layout);
}

void BM_Read(benchmark::State& state)
{
    BenchLayout layout(int(state.range(0)), state.range(1) != 0);
    layout.datei.SaveLayout(layout.base, false);
    for (auto _ : state) {
        const TLayoutReadStatus status = layout.datei.LoadLayoutFile(layout.fileName(), false);
        if (!status.Ok() || layout.felder.Count() != state.range(0))
            state.SkipWithError("read failed");
    }
    setBytes(state, layout);
}

BENCHMARK(BM_Write)
    ->Args({1000, 0})
    ->Args({20, 1})
    ->Unit(benchmark::kMillisecond)
    ->Apply(benchtiming::MedianOfRuns);
BENCHMARK(BM_Read)
    ->Args({1000, 0})
    ->Args({20, 1})
    ->Unit(benchmark::kMillisecond)
    ->Apply(benchtiming::MedianOfRuns);

}  // namespace
