// Test stand-ins of the document library's services, the small test layout, and the shadow factory for all tests.
#include "tests/document/document_fixtures.h"

#include "document/docstate.h"
#include "document/fieldbase/feldresources.h"
#include "document/layout/layoutbasisseite.h"
#include "document/layout/layoutblatt.h"
#include "document/layout/layoutbereich.h"
#include "drawing/mygraphics.h"
#include "foundation/filer.h"
#include "foundation/zentral.h"
#include "platform/gdiplus/gpbrush.h"
#include "platform/gdiplus/gpmatrix.h"

#include <QBuffer>

#include <gtest/gtest.h>

namespace doctest {

void TestSchatten::Assign(const TFeldSchattenBasis& Source)
{
    // The cast is unchecked, so Source must be a TestSchatten; the factory installed at the end
    // makes no other kind. PaintCount stays out of the copy, so each shadow counts its own
    // painting.
    const auto& s = static_cast<const TestSchatten&>(Source);
    FArt = s.FArt;
    FRichtung = s.FRichtung;
    FBreite = s.FBreite;
    FSchattenFarbe = s.FSchattenFarbe;
    FGluehFarbe = s.FGluehFarbe;
    FVerlaufFarbe = s.FVerlaufFarbe;
    FHart = s.FHart;
}

// Takes the seven values in exactly the order Write puts them; a change to one method needs the
// same change in the other.
void TestSchatten::Read(TReader& Reader)
{
    FArt = Reader.ReadInteger();
    FRichtung = Reader.ReadInteger();
    FBreite = float(Reader.ReadFloat());
    FSchattenFarbe = uint32_t(Reader.ReadInt64());
    FGluehFarbe = uint32_t(Reader.ReadInt64());
    FVerlaufFarbe = uint32_t(Reader.ReadInt64());
    FHart = Reader.ReadBoolean();
}

void TestSchatten::Write(TWriter& Writer) const
{
    Writer.WriteInteger(int32_t(FArt));
    Writer.WriteInteger(int32_t(FRichtung));
    Writer.WriteFloat(FBreite);
    // Colours go out as 64-bit values because an opaque-leaning ARGB value exceeds a signed 32-bit
    // integer: 0xCC808080 is 3430973568, above 2147483647.
    Writer.WriteInteger(int64_t(FSchattenFarbe));
    Writer.WriteInteger(int64_t(FGluehFarbe));
    Writer.WriteInteger(int64_t(FVerlaufFarbe));
    Writer.WriteBoolean(FHart);
}

TestPreview::TestPreview(int Zoom, double Dpr, QSize LogicalSize, QPointF Origin)
    : FZoom(Zoom), FDpr(Dpr), FOrigin(Origin), FFrame(LogicalSize * Dpr, QImage::Format_RGB32)
{
    // The frame holds device pixels (900 × 700 at ratio 1.5 gives 1350 × 1050). With the ratio
    // set, a QPainter on it scales by that ratio itself, which WindowGraphics has to cancel.
    FFrame.setDevicePixelRatio(Dpr);
    FFrame.fill(Qt::white);
}

double TestPreview::Scale() const
{
    // Zoom 100 shows a tenth of a millimetre at 96 dots per inch.
    return FZoom / 100.0 * 96.0 / 254.0 * FDpr;
}

QTransform TestPreview::LayoutToDevice() const
{
    const double s = Scale();
    // The origin is in layout units, hence scaled too: the layout point equal to FOrigin lands on
    // device pixel (0, 0).
    return QTransform(s, 0, 0, s, -FOrigin.x() * s, -FOrigin.y() * s);
}

// With Pages 0 only the empty sheet is made, which Clone relies on before it assigns the content.
TestLayout::TestLayout(int Pages)
{
    TLayoutBlatt* blatt = AddBlattArt(0);
    for (int p = 0; p < Pages; ++p) {
        auto seite = std::make_unique<TLayoutBasisSeite>(this, blatt, p, QStringLiteral("Seite %1").arg(p + 1));
        for (int typ = 0; typ < 3; ++typ) {
            auto* bereich = new TLayoutBereich(TBereichTyp(typ), seite.get(), 40 + typ, QString(),
                                               QStringLiteral("Bereich %1").arg(typ));
            bereich->ChangeSize(2000, 1500);
            seite->AddBereich(bereich);
        }
        // The page is handed over last, since the areas are built with the pointer seite still
        // holds.
        blatt->AddSeite(std::move(seite));
    }
}

TLayoutBereich* TestLayout::GetBereichAlt(int Bereich) const
{
    // Recorded before the lookup, so a request counts even if no area is found.
    AltRequests.push_back(Bereich);
    return GetBereich(0, 0, Bereich - 1);
}

std::unique_ptr<TLayoutBasis> TestLayout::Clone() const
{
    auto layout = std::make_unique<TestLayout>(0);
    layout->Assign(*this);
    return layout;
}

void TestFeld::PaintOnBitmap(TMyGraphics& Graphics)
{
    ++PaintOnBitmapCount;
    TGPSolidBrush brush(FColor);
    const unsigned state = Graphics.Save();
    Graphics.RotateTransform(-Angle());
    Graphics.FillRectangle(&brush, RelRect());
    Graphics.Restore(state);
}

void TestFeld::Paint(TMyGraphics& Graphics)
{
    // As the area fields paint: the underlay, then the type name in draft view or the cached content.
    ++PaintCount;
    const unsigned state = BeginPaint(Graphics);
    PaintUnderlay(Graphics);
    if (AnzeigeEntwurf)
        Graphics.DrawString(GetTypName(), -1, &DraftFont(), RelRect(), &DraftStringFormat(), &DraftTextBrush());
    else
        PaintShowBitmap(Graphics);
    Graphics.Restore(state);
}

// A node with neither parent nor RemoveFromTree is merely counted and lives on.
void TestNode::Delete()
{
    ++Deleted;
    if (ParentNode) {
        auto& siblings = ParentNode->Children;
        for (auto it = siblings.begin(); it != siblings.end(); ++it)
            if (it->get() == this) {
                siblings.erase(it); // frees this node
                // Must leave at once: the erase destroyed this node and invalidated the iterator.
                return;
            }
    } else if (RemoveFromTree) {
        RemoveFromTree(this);
    }
}

TInspektorNodeBasis* TestNode::AddChild()
{
    Children.push_back(std::make_unique<TestNode>());
    Children.back()->ParentNode = this;
    // The pointer stays good when Children grows, as the vector moves only the owning pointers,
    // not the nodes.
    return Children.back().get();
}

std::unique_ptr<TestFeld> PlacedField(TLayoutBereich* Bereich, TPreviewBasis* Preview, float X, float Y, float W,
                                      float H)
{
    auto feld = std::make_unique<TestFeld>(Bereich, Preview, X, Y);
    feld->SetWidth(W);
    feld->SetHeight(H);
    feld->EndChanging();
    feld->SetIstNeu(false);
    return feld;
}

std::unique_ptr<TMyGraphics> WindowGraphics(TestPreview& Preview)
{
    auto g = std::make_unique<TMyGraphics>(&Preview.Frame(), false, true);
    // LayoutToDevice applies first, then the division by the ratio. At zoom 100 and ratio 2, 0.756
    // pixels per unit become 0.378, and the painter doubles them again.
    const TGPMatrix m(Preview.LayoutToDevice() * QTransform::fromScale(1 / Preview.FDpr, 1 / Preview.FDpr));
    g->SetTransform(&m);
    return g;
}

QRgb Probe(TestPreview& Preview, float X, float Y)
{
    // QImage::pixel counts device pixels whatever the ratio, so the full transform applies here.
    // At zoom 100, ratio 2 and origin 0, layout (100, 100) maps to 75.6 and rounds to pixel (76,
    // 76). The position must lie inside the frame.
    return Preview.Frame().pixel(Preview.LayoutToDevice().map(QPointF(X, Y)).toPoint());
}

namespace {

// Every field needs a shadow; the field library installs the real factory, the tests this one.
class ShadowFactoryEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        SetFeldSchattenFactory([] { return std::make_unique<TestSchatten>(); });
    }
    void TearDown() override { SetFeldSchattenFactory(nullptr); }
};

// The initialiser registers the environment before main runs, so the factory is in place before
// the first test. GoogleTest owns the object and deletes it; the pointer exists only to trigger
// the call.
[[maybe_unused]] ::testing::Environment* const shadowEnvironment =
    ::testing::AddGlobalTestEnvironment(new ShadowFactoryEnvironment);

} // namespace

} // namespace doctest
