// Field painting: the underlay, the cached show and move bitmaps, the pixel cap, and the handle picture.
#include "tests/common/canvas.h"
#include "tests/document/document_fixtures.h"

#include "tests/common/test_support.h"
#include "document/docstate.h"
#include "document/fieldbase/feldresources.h"
#include "document/layout/layoutbereich.h"
#include "drawing/mygraphics.h"
#include "foundation/zentral.h"
#include "platform/gdiplus/gpbitmap.h"
#include "platform/gdiplus/gpmatrix.h"

#include <gtest/gtest.h>

#include <QPainter>

#include <functional>
#include <limits>

using namespace doctest;

namespace {

// Drawn pixels may differ slightly from the pure colour after scaling and smoothing, so colours
// are compared with a tolerance.
bool near(QRgb a, QRgb b, int tolerance = 8)
{
    return fwktest::nearRgb(a, b, tolerance);
}

// Nothing is added here: area and helpers come from the base, and the empty type gives these tests
// a suite name of their own.
struct PaintTest : AreaPaintTest {};

} // namespace

TEST_F(PaintTest, ShowBitmapHasOnePixelPerUnitAtAnyZoom)
{
    for (int zoom : {50, 100, 400}) {
        // The last two arguments are the window size and the logical point at its top left corner.
        // They are chosen so that the field, 600 to 900 by 400 to 600, is in view at zoom 400 too.
        TestPreview preview(zoom, 1, QSize(1400, 1000), QPointF(500, 300));
        auto g = WindowGraphics(preview);
        auto feld = PlacedField(area(), &preview, 600, 400);
        feld->Paint(*g);
        ASSERT_NE(feld->ShowBitmap(), nullptr);
        // The bitmap is the field plus a border of 2 units on each side: 300 + 4 and 200 + 4.
        // BmpRect gives it relative to the field's centre, hence -150 - 2 = -152 and -100 - 2 =
        // -102.
        EXPECT_EQ(feld->ShowBitmap()->GetWidth(), 304u);
        EXPECT_EQ(feld->ShowBitmap()->GetHeight(), 204u);
        EXPECT_EQ(feld->BmpRect(), TGPRectF(-152, -102, 304, 204));
        // Painting is ended before the frame is probed, so that the pixels read are the finished
        // ones.
        g->endPainting();
        EXPECT_TRUE(near(Probe(preview, 750, 500), 0xFF3060C0)) << zoom;
        // Ten units to the left of the field, beyond the border too, the window must stay white.
        EXPECT_TRUE(near(Probe(preview, 590, 500), 0xFFFFFFFF)) << zoom;
        // The next paint uses the cache.
        feld->Paint(*g);
        EXPECT_EQ(feld->PaintOnBitmapCount, 1);
    }
}

TEST_F(PaintTest, PictureFieldsCacheAtTheWindowsResolution)
{
    TestPreview preview(400, 2, QSize(1400, 1000), QPointF(500, 300));
    auto g = WindowGraphics(preview);
    auto feld = PlacedField(area(), &preview, 600, 400);
    // A field with a picture would lose detail at one pixel per unit, so its cache follows the
    // scale of the window. The comparison allows one pixel for rounding to whole pixels.
    feld->FHasImage = true;
    feld->Paint(*g);
    ASSERT_NE(feld->ShowBitmap(), nullptr);
    const double s = preview.Scale();
    EXPECT_NEAR(feld->ShowBitmap()->GetWidth(), 304 * s, 1);
    EXPECT_NEAR(feld->ShowBitmap()->GetHeight(), 204 * s, 1);
    g->endPainting();
    EXPECT_TRUE(near(Probe(preview, 750, 500), 0xFF3060C0));
}

TEST_F(PaintTest, TurnedFieldsCacheTheirTurnedBounds)
{
    TestPreview preview(100, 1);
    auto g = WindowGraphics(preview);
    auto feld = PlacedField(area(), &preview, 600, 400);
    feld->FCanRotate = true;
    feld->SetFldAngle(30);
    feld->Paint(*g);
    ASSERT_NE(feld->ShowBitmap(), nullptr);
    // At 30 degrees the bounds of the 300 by 200 field are about 360 by 323, and the same border
    // of 2 units on each side is added. The centre stays at (750, 500).
    EXPECT_NEAR(feld->ShowBitmap()->GetWidth(), feld->RotBounds().Width + 4, 1);
    EXPECT_NEAR(feld->ShowBitmap()->GetHeight(), feld->RotBounds().Height + 4, 1);
    g->endPainting();
    EXPECT_TRUE(near(Probe(preview, 750, 500), 0xFF3060C0));
    EXPECT_TRUE(near(Probe(preview, 610, 410), 0xFFFFFFFF)); // a corner of the unturned rectangle
}

TEST_F(PaintTest, ChangesOfTheLookDropTheShowBitmap)
{
    TestPreview preview(100, 1);
    // The group is declared outside the loop so that it outlives each field that points to it.
    TestFeld group(nullptr, nullptr, 0, 0);
    struct Case {
        const char* what;
        std::function<void(TestFeld&)> change;
        bool drops;
    };
    const Case cases[] = {
        {"rotation", [](TestFeld& f) { f.SetRotate(0.3); }, true},
        {"copied values", [&](TestFeld& f) { f.CopyValues(*PlacedField(area(), nullptr, 100, 100)); }, true},
        {"size in a group",
         [&](TestFeld& f) {
             // The same ChangeSize keeps the bitmap for a field alone, but must drop it for a
             // field in a group. The two cases stand together to hold this difference.
             f.SetGruppe(&group);
             f.ChangeSize(10, 0, {stRight}, false);
         },
         true},
        {"size alone", [](TestFeld& f) { f.ChangeSize(10, 0, {stRight}, false); }, false},
        {"move", [](TestFeld& f) { f.ChangePos(10, 10, false); }, false},
        {"automatic width", [](TestFeld& f) { f.SizeHAuto(); }, true},
        {"automatic height", [](TestFeld& f) { f.SizeVAuto(); }, true},
        {"page width", [](TestFeld& f) { f.SizePageWidth(900); }, true},
        {"page height", [](TestFeld& f) { f.SizePageHeight(700); }, true},
    };
    for (const Case& c : cases) {
        auto feld = PlacedField(area(), &preview, 600, 400);
        auto g = WindowGraphics(preview);
        feld->Paint(*g);
        ASSERT_NE(feld->ShowBitmap(), nullptr);
        c.change(*feld);
        // The comparison works both ways: a bitmap that survives a change of look fails, and so
        // does one thrown away without need, which would cost a new rendering at each step of a
        // drag.
        EXPECT_EQ(feld->ShowBitmap() == nullptr, c.drops) << c.what;
    }
}

TEST_F(PaintTest, MoveBitmapsOnlyForSelectedFieldsOrLineMoving)
{
    TestPreview preview(100, 1);
    auto g = WindowGraphics(preview);
    auto feld = PlacedField(area(), &preview, 600, 400);
    // The second argument stands for line moving. Without it and without a selection no bitmap is
    // made.
    feld->CreateMoveBitmap(*g, false);
    EXPECT_EQ(feld->MoveBitmap(), nullptr);
    feld->CreateMoveBitmap(*g, true);
    EXPECT_NE(feld->MoveBitmap(), nullptr);
    // Freed here so that the next check cannot succeed with the bitmap left over from this one.
    feld->FreeMoveBitmap();

    // Selected through its group.
    TestFeld group(nullptr, nullptr, 0, 0);
    group.SetSelected(true);
    feld->SetGruppe(&group);
    feld->CreateMoveBitmap(*g, false);
    EXPECT_NE(feld->MoveBitmap(), nullptr);
    // The field was declared before the group and so lives longer. It has to be detached before
    // the group is destroyed.
    feld->SetGruppe(nullptr);
    feld->FreeMoveBitmap();

    // With a show bitmap the move bitmap is a copy of it.
    feld->SetSelected(true);
    feld->Paint(*g);
    // The count is kept to show that the move bitmap is copied from the show bitmap and the
    // content is not rendered a second time.
    const int rendered = feld->PaintOnBitmapCount;
    feld->CreateMoveBitmap(*g, false);
    ASSERT_NE(feld->MoveBitmap(), nullptr);
    EXPECT_NE(feld->MoveBitmap(), feld->ShowBitmap());
    EXPECT_EQ(feld->MoveBitmap()->GetWidth(), feld->ShowBitmap()->GetWidth());
    EXPECT_EQ(feld->PaintOnBitmapCount, rendered);

    // Painted where the field is being dragged to.
    TestPreview drag(100, 1);
    auto dg = WindowGraphics(drag);
    // The bitmap was made before the move but is drawn at the current position: the centre goes
    // from (750, 500) to (1250, 800).
    feld->ChangePos(500, 300, false);
    feld->PaintMoveBitmap(*dg, drag.FZoom);
    dg->endPainting();
    EXPECT_TRUE(near(Probe(drag, 1250, 800), 0xFF3060C0));
    EXPECT_TRUE(near(Probe(drag, 750, 500), 0xFFFFFFFF));
}

TEST_F(PaintTest, FieldsBeyondThePixelCapPaintDirectly)
{
    // The area is enlarged first so that a field of 30000 by 30000 has room in it.
    area()->ChangeSize(40000, 40000);
    TestPreview preview(10, 1, QSize(800, 600));
    auto g = WindowGraphics(preview);
    auto feld = PlacedField(area(), &preview, 100, 100, 30000, 30000);
    feld->Paint(*g);
    // One pixel per unit would take about 900 million pixels, so no cache is made. The content is
    // painted straight to the window instead, which counts as one content painting too.
    EXPECT_EQ(feld->ShowBitmap(), nullptr);
    EXPECT_EQ(feld->PaintOnBitmapCount, 1);
    g->endPainting();
    EXPECT_TRUE(near(Probe(preview, 5000, 5000), 0xFF3060C0));
    // A picture field at a resolution that would pass the cap.
    auto picture = PlacedField(area(), &preview, 100, 100, 3000, 3000);
    picture->FHasImage = true;
    // The arguments are the horizontal and vertical scale. At 100 each side would need about
    // 300000 pixels. An infinite scale must also end in a null result, while scale 1, about 9
    // million pixels, is accepted.
    EXPECT_EQ(picture->CreateBitmap(100, 100), nullptr);
    EXPECT_EQ(picture->CreateBitmap(std::numeric_limits<float>::infinity(), 1), nullptr);
    EXPECT_NE(picture->CreateBitmap(1, 1), nullptr);
    // Moving such a field shows no picture, only nothing breaks.
    feld->SetSelected(true);
    feld->CreateMoveBitmap(*g, false);
    EXPECT_EQ(feld->MoveBitmap(), nullptr);
    // There is no bitmap to draw, and the call has to cope with that. Returning at all is the
    // check.
    feld->PaintMoveBitmap(*g, 10);
}

TEST_F(PaintTest, UnderlayDraftAndProgress)
{
    RecordingProgress progress;
    ProgressScope scope(&progress);
    TestPreview preview(100, 1);
    auto g = WindowGraphics(preview);
    auto feld = PlacedField(area(), &preview, 600, 400);
    // With a fully transparent colour the field shows nothing of its own, so the grey found at
    // (610, 410) is the underlay.
    feld->FColor = 0x00000000;
    AnzeigeEntwurf = true;
    feld->Paint(*g);
    g->endPainting();
    EXPECT_TRUE(near(Probe(preview, 610, 410), 0xFFC0C0C0));
    EXPECT_EQ(feld->ShowBitmap(), nullptr); // no content painted in draft view
    // Painting counts a quiet step, the kind that lets no events through, so no event can be
    // handled in the middle of a paint.
    EXPECT_EQ(progress.QuietSteps, 1);
    EXPECT_EQ(progress.EventSteps, 0);
    // While printing no step is counted.
    PrintOutput = true;
    // The count must still be 1 after this second paint.
    feld->Paint(*g);
    EXPECT_EQ(progress.QuietSteps, 1);
}

TEST_F(PaintTest, HandlePicture)
{
    // Two panels, zoom 100 above zoom 400: plain, fixed, turned, turned and fixed handles, rotation marks; below them
    // the focus outlines of a plain and a turned field, and a field in draft view.
    const int zooms[] = {100, 400};
    const QSize logical[] = {QSize(690, 310), QSize(2720, 1150)};
    // The two panels stand side by side with a gap of 20 pixels, and the taller zoom-400 panel
    // sets the height. The room left under the small one is used for the glyphs.
    QImage sheet(logical[0].width() + logical[1].width() + 20, logical[1].height(), QImage::Format_RGB32);
    sheet.fill(qRgb(235, 235, 235));
    int left = 0;
    for (int i = 0; i < 2; ++i) {
        TestPreview preview(zooms[i], 1, logical[i], QPointF(100, 100));
        auto g = WindowGraphics(preview);
        std::vector<std::unique_ptr<TestFeld>> felder;
        // Each field is painted as it is added and then handed to the vector. The returned plain
        // pointer stays valid when the vector grows, because only the owning pointers move and not
        // the fields.
        auto add = [&](float x, float y, float angle) {
            auto f = PlacedField(area(), &preview, x, y, 240, 150);
            f->FCanRotate = true;
            f->SetFldAngle(angle);
            f->SetSelected(true);
            f->Paint(*g);
            felder.push_back(std::move(f));
            return felder.back().get();
        };
        // These settings come after the painting of the content. They matter for the handles,
        // which PaintMarks draws further down.
        add(200, 250, 0)->SetFixiert(false);
        add(550, 250, 0)->SetFixiert(true);
        add(900, 250, 30);
        add(1250, 250, 30)->SetFixiert(true);
        add(1600, 250, 20)->SetShowRotMarks(true);
        TestFeld* outlined = add(200, 650, 0);
        TestFeld* turnedOutline = add(550, 650, -25);
        AnzeigeEntwurf = true;
        TestFeld* draft = add(900, 650, 0);
        draft->FFeldType = ftFlaeche;
        draft->FColor = 0;
        draft->Paint(*g);
        // Draft view is global and has to be off again before the next panel, or its fields would
        // be painted as drafts too.
        AnzeigeEntwurf = false;
        // PaintMarks and DrawFocusRect are given no graphics object, so the one painting the
        // window is released before they are called.
        g.reset();
        // The first five fields get handles; the sixth and seventh get a focus outline instead,
        // and the draft field neither.
        for (size_t k = 0; k < 5; ++k)
            felder[k]->PaintMarks(false);
        outlined->DrawFocusRect(false);
        turnedOutline->DrawFocusRect(false);
        // Qt allows one active painter per image. This one ends with the loop pass, so the next
        // pass and the glyph painter can open the sheet again.
        QPainter p(&sheet);
        p.drawImage(left, 0, preview.Frame());
        left += preview.Frame().width() + 20;
    }
    // Under the zoom-100 panel the glyphs themselves, four times enlarged: normal and locked handle, size arrow and
    // its highlight, a rotation arrow and a size arrow turned as on a field.
    QPainter p(&sheet);
    int x = 10;
    for (const QImage& glyph : {NormMarkGlyph(), GroupMarkGlyph(), AncorSizeGlyph(false), AncorSizeGlyph(true),
                                RotationMarkScratch(0), SizeMarkScratch(-45, false)}) {
        p.drawImage(QRect(x, 340, glyph.width() * 4, glyph.height() * 4), glyph);
        x += glyph.width() * 4 + 10;
    }
    // The test checks that the picture can be saved. No pixel is compared, so the look of the
    // handles has to be judged by eye.
    EXPECT_TRUE(fwktest::savePng(sheet, QStringLiteral("field-handles.png")));
}
