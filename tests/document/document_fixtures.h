// Test stand-ins for the services the document library asks of higher libraries, and a small layout to place fields in.
#pragma once

#include "document/docstate.h"
#include "document/fieldbase/feldbasis.h"
#include "document/fieldbase/feldschattenbasis.h"
#include "document/inspektornode.h"
#include "document/layout/layoutbasis.h"
#include "document/previewbasis.h"
#include "foundation/filer.h"
#include "foundation/paintmode.h"
#include "foundation/services.h"
#include "foundation/zentral.h"

#include <QBuffer>
#include <QImage>
#include <QList>
#include <QSize>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

class TLayoutBereich;
class TLayoutBasisSeite;
class TMyGraphics;

namespace doctest {

// The shadow record as the field library writes it: kind, direction, width, three colours, hard edge.
class TestSchatten : public TFeldSchattenBasis {
public:
    int Art() const override { return FArt; }
    void Assign(const TFeldSchattenBasis& Source) override;
    void Read(TReader& Reader) override;
    void Write(TWriter& Writer) const override;
    void Paint(TMyGraphics& Graphics, const TGPGraphicsPath& Path, float Angle) const override { ++PaintCount; }

    int FArt = 0;
    int FRichtung = 0;
    float FBreite = 20;
    uint32_t FSchattenFarbe = 0xCC808080;
    uint32_t FGluehFarbe = 0xCCC0C0C0;
    uint32_t FVerlaufFarbe = 0xFF0000FF;
    bool FHart = false;
    mutable int PaintCount = 0;
};

// The layout window: a white frame of a logical size at a zoom and device pixel ratio, scrolled to an origin.
class TestPreview : public TPreviewBasis {
public:
    TestPreview(int Zoom, double Dpr, QSize LogicalSize = QSize(900, 700), QPointF Origin = QPointF(0, 0));
    int Zoom() const override { return FZoom; }
    QImage& Frame() override { return FFrame; }
    QTransform LayoutToDevice() const override;
    void Invalidate(const TRect& Rect) override { Invalidated.push_back(Rect); }
    void InvalidateAll() override { ++InvalidatedAll; }

    // Device pixels per layout unit.
    double Scale() const;

    int FZoom;
    double FDpr;
    QPointF FOrigin;
    QImage FFrame;
    std::vector<TRect> Invalidated;
    int InvalidatedAll = 0;
};

// Sheet kind 0 with pages of three areas each (2000 × 1500, margins 100); old area numbers n name area n - 1 of page 0.
class TestLayout : public TLayoutBasis {
public:
    explicit TestLayout(int Pages = 2);
    TLayoutBereich* GetBereichAlt(int Bereich) const override;
    std::unique_ptr<TLayoutBasis> Clone() const override;
    TLayoutBereich* Area(int Page, int Typ) const { return GetBereich(0, Page, Typ); }
    TLayoutBasisSeite* Page(int Index) const { return GetSeite(0, Index); }

    mutable QList<int> AltRequests;
};

// Counts what the program's progress line is asked.
class RecordingProgress : public TProgressService {
public:
    void InitProgress(int MaxValue) override {}
    void OneStep() override { ++EventSteps; }
    void CountStep() override { ++QuietSteps; }
    void PaintLine(qint64 Position) override { Positions.push_back(Position); }

    int EventSteps = 0;
    int QuietSteps = 0;
    QList<qint64> Positions;
};

// Installs a service for one test and removes it again.
class ProgressScope {
public:
    explicit ProgressScope(TProgressService* Service) { SetProgressService(Service); }
    ~ProgressScope() { SetProgressService(nullptr); }
};

// A field that paints a filled rectangle, can rotate when asked and counts its painting.
class TestFeld : public TFeldBasis {
public:
    using TFeldBasis::TFeldBasis;
    using TFeldBasis::FCanRotate;
    using TFeldBasis::FFeldType;

    bool HasImage() const override { return FHasImage; }
    void PaintOnBitmap(TMyGraphics& Graphics) override;
    void Paint(TMyGraphics& Graphics) override;
    QString GetText(int AufnNr, bool Edit) const override { return FText; }

    bool FHasImage = false;
    QString FText;
    uint32_t FColor = 0xFF3060C0;
    int PaintOnBitmapCount = 0;
    int PaintCount = 0;
};

// A node of the overview tree as the overview window would keep it: it owns its children.
class TestNode : public TInspektorNodeBasis {
public:
    void SetText(const QString& T) override { Text = T; }
    void SetData(TFeldBasis* F) override { Data = F; }
    void SetImageIndex(int I, int S) override
    {
        Image = I;
        SelectedImage = S;
    }
    void SetSelected(bool S) override { Selected = S; }
    // Counts; a node with a parent (or in a test tree) is removed from it and freed.
    void Delete() override;
    TInspektorNodeBasis* Parent() const override { return ParentNode; }
    int ChildCount() const override { return int(Children.size()); }
    TInspektorNodeBasis* AddChild() override;
    int Order() const override { return SortOrder; }
    void SetOrder(int O) override { SortOrder = O; }

    QString Text;
    TFeldBasis* Data = nullptr;
    int Image = -1;
    int SelectedImage = -1;
    bool Selected = false;
    int Deleted = 0;
    int SortOrder = 0;
    TestNode* ParentNode = nullptr;
    std::vector<std::unique_ptr<TestNode>> Children;
    // Set for a top-level node: removes it from its tree.
    std::function<void(TestNode*)> RemoveFromTree;
};

// A field of 300 × 200 at layout position (X, Y) in an area, sized as a read field (not new, not changing).
std::unique_ptr<TestFeld> PlacedField(TLayoutBereich* Bereich, TPreviewBasis* Preview, float X, float Y, float W = 300,
                                      float H = 200);

// Painting on the first area of a small layout; the draft and printing flags are off again afterwards.
struct AreaPaintTest : ::testing::Test {
    TestLayout layout;
    TLayoutBereich* area() const { return layout.Area(0, 0); }
    const TPaintModeGuard paintMode;
    const TCurrentDocumentGuard document;
};

// A graphics on the window's frame in layout units (the painter itself scales by the pixel ratio).
std::unique_ptr<TMyGraphics> WindowGraphics(TestPreview& Preview);
// The frame's pixel at a layout position.
QRgb Probe(TestPreview& Preview, float X, float Y);

// Reads one field record (after its framing) into a fresh field without area, as the field list does, at the
// given versions; the test fails when bytes are left over.
template <typename Feld>
std::unique_ptr<Feld> ReadRecord(const QByteArray& Bytes, int ProgVersion, int FileVersion)
{
    TFileVersionGuard guard(ProgVersion, FileVersion);
    QByteArray data = Bytes;
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    TReader reader(&buffer);
    auto feld = std::make_unique<Feld>(nullptr, nullptr, 0, 0);
    feld->_Read(reader);
    EXPECT_EQ(reader.BytesLeft(), 0) << "version " << FileVersion;
    return feld;
}

} // namespace doctest
