// Field handles, focus outlines and hit tests on the layout window's frame, at several zooms and pixel ratios.
#include "tests/document/document_fixtures.h"

#include "document/docstate.h"
#include "document/fieldbase/framedrawing.h"
#include "document/layout/layoutbasisseite.h"
#include "document/layout/layoutbereich.h"
#include "drawing/mygraphics.h"
#include "platform/gdiplus/gppath.h"
#include "platform/gdiplus/gpregion.h"

#include <gtest/gtest.h>

using namespace doctest;

namespace {

constexpr TMarkPos AllMarks[] = {mpTopLeft,     mpTopMiddle,    mpTopRight,   mpMiddleRight,
                                 mpBottomRight, mpBottomMiddle, mpBottomLeft, mpMiddleLeft};

// The bounds of the pixels that differ between two frames of one size; empty when none do.
QRect changedBounds(const QImage& a, const QImage& b)
{
    QRect r;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                r |= QRect(x, y, 1, 1);
    return r;
}

QImage whiteLike(const QImage& frame)
{
    QImage w(frame.size(), frame.format());
    w.fill(Qt::white);
    return w;
}

struct MarksTest : ::testing::Test {
    TestLayout layout;
    TLayoutBereich* area() const { return layout.Area(0, 0); }

    // A 300 × 200 field at (600, 400), seen by a window scrolled so that the field sits well inside it.
    std::unique_ptr<TestFeld> field(TPreviewBasis* preview, float angle = 0)
    {
        auto feld = PlacedField(area(), preview, 600, 400);
        feld->FCanRotate = true;
        feld->SetFldAngle(angle);
        feld->CalcWinRect();
        feld->SetSelected(true);
        return feld;
    }
};

struct ZoomCase {
    int zoom;
    double dpr;
};
const ZoomCase Zooms[] = {{50, 1}, {100, 1}, {150, 1}, {400, 1}, {50, 2}, {100, 2}, {150, 2}, {400, 2}};

} // namespace

TEST_F(MarksTest, HandlesHaveTheirScreenSizeAtEveryZoom)
{
    for (const ZoomCase& z : Zooms) {
        SCOPED_TRACE(testing::Message() << "zoom " << z.zoom << ", ratio " << z.dpr);
        for (bool turned : {false, true}) {
            TestPreview preview(z.zoom, z.dpr, QSize(1100, 800), QPointF(450, 250));
            auto feld = field(&preview, turned ? 30 : 0);
            const QImage before = preview.Frame();
            feld->PaintMarks(false);
            const double expected = (turned ? 28 : 14) * z.dpr;
            // Handle sizes are whole layout units, so at high zooms they may be half a unit off.
            const double tolerance = preview.Scale() / 2 + 1;
            const QTransform map = preview.LayoutToDevice();
            for (TMarkPos pos : AllMarks) {
                const QRect device = DeviceRect(map, QRectF(feld->Mark(pos).toQRect()));
                EXPECT_NEAR(device.width(), expected, tolerance) << int(pos);
                EXPECT_NEAR(device.height(), expected, tolerance) << int(pos);
                // The glyph's middle is white and inverts the frame; its rim is black and leaves it.
                EXPECT_EQ(preview.Frame().pixel(device.center()), qRgb(0, 0, 0)) << int(pos);
                if (!turned) {
                    EXPECT_EQ(preview.Frame().pixel(device.topLeft()), qRgb(255, 255, 255)) << int(pos);
                }
            }
            // Nothing lands outside the handles.
            QRect all;
            for (TMarkPos pos : AllMarks)
                all |= DeviceRect(map, QRectF(feld->Mark(pos).toQRect()));
            EXPECT_TRUE(all.contains(changedBounds(before, preview.Frame())));
            // Drawn again, the handles are gone.
            feld->PaintMarks(false);
            EXPECT_EQ(preview.Frame(), before);
        }
    }
}

TEST_F(MarksTest, HitAreaFindsEachHandleFromItsMiddle)
{
    const THitArea expected[] = {haTLeft, haTop, haTRight, haRight, haBRight, haBottom, haBLeft, haLeft};
    for (const ZoomCase& z : Zooms) {
        for (bool turned : {false, true}) {
            SCOPED_TRACE(testing::Message() << "zoom " << z.zoom << ", ratio " << z.dpr << ", turned " << turned);
            TestPreview preview(z.zoom, z.dpr, QSize(1100, 800), QPointF(450, 250));
            auto feld = field(&preview, turned ? 30 : 0);
            feld->PaintMarks(false);
            for (int i = 0; i < 8; ++i) {
                const TRect r = feld->Mark(AllMarks[i]);
                const int mx = (r.Left + r.Right) / 2, my = (r.Top + r.Bottom) / 2;
                EXPECT_EQ(feld->HitArea(mx, my), expected[i]) << i;
                // Turned handles may overlap at small zooms; their middles never do.
                if (!turned) {
                    EXPECT_EQ(feld->HitArea(r.Left + 1, r.Top + 1), expected[i]) << i;
                }
                // The right and bottom edges belong to the next pixel.
                EXPECT_NE(feld->HitArea(r.Right, my), expected[i]) << i;
                EXPECT_NE(feld->HitArea(mx, r.Bottom), expected[i]) << i;
            }
        }
    }
}

TEST_F(MarksTest, FieldEdgesAndInsideHitTheField)
{
    TestPreview preview(100, 1);
    auto feld = field(&preview);
    feld->PaintMarks(false);
    // Inside and on every edge of an unturned field; handles lie outside, so they never cover it.
    for (auto [x, y] : {std::pair{600, 400}, {900, 600}, {900, 500}, {750, 400}, {600, 600}})
        EXPECT_EQ(feld->HitArea(x, y), haCenter) << x << "," << y;
    EXPECT_EQ(feld->HitArea(550, 300), haNoHit);
    EXPECT_TRUE(feld->IsHit(900, 600));
    EXPECT_FALSE(feld->IsHit(901, 600));

    auto turned = field(&preview, 30);
    turned->PaintMarks(false);
    EXPECT_EQ(turned->HitArea(750, 500), haCenter);
    EXPECT_EQ(turned->HitArea(605, 405), haNoHit); // a corner of the unturned rectangle lies outside
}

TEST_F(MarksTest, FixedFieldsAnswerFixedEverywhere)
{
    TestPreview preview(100, 1);
    for (float angle : {0.0f, 30.0f}) {
        auto feld = field(&preview, angle);
        feld->SetFixiert(true);
        feld->PaintMarks(false);
        for (auto [x, y] : {std::pair{750, 500}, {-100000, 5}, {feld->Mark(mpTopLeft).Left, feld->Mark(mpTopLeft).Top}})
            EXPECT_EQ(feld->HitArea(x, y), haFixed);
        // Turned and fixed: the small handles sit half outside the corners and edges.
        if (angle != 0) {
            EXPECT_EQ(feld->Mark(mpTopMiddle).Width(), 37);
        }
    }
}

TEST_F(MarksTest, RotationMarks)
{
    TestPreview preview(100, 2, QSize(1100, 800), QPointF(450, 250));
    auto feld = field(&preview, 20);
    feld->SetShowRotMarks(true);
    const QImage before = preview.Frame();
    feld->PaintMarks(false);
    for (TMarkPos pos : {mpTopMiddle, mpMiddleRight, mpBottomMiddle, mpMiddleLeft})
        EXPECT_EQ(feld->Mark(pos), (TRect{-1, -1, -1, -1}));
    const QTransform map = preview.LayoutToDevice();
    for (TMarkPos pos : {mpTopLeft, mpTopRight, mpBottomRight, mpBottomLeft}) {
        const TRect r = feld->Mark(pos);
        EXPECT_EQ(feld->HitArea((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2), haRotate);
        EXPECT_NEAR(DeviceRect(map, QRectF(r.toQRect())).width(), 56, 1);
        // The arrow shows inside the handle.
        EXPECT_FALSE(
            changedBounds(before, preview.Frame()).intersected(DeviceRect(map, QRectF(r.toQRect()))).isEmpty());
    }
    // The corners sit outside the turned field, so its inside still grabs it.
    EXPECT_EQ(feld->HitArea(750, 500), haCenter);
    feld->PaintMarks(false);
    EXPECT_EQ(preview.Frame(), before);
    // Selecting the field again switches back to size handles.
    feld->SetSelected(false);
    feld->SetSelected(true);
    EXPECT_FALSE(feld->ShowRotMarks());
}

TEST_F(MarksTest, UnselectedFieldsHaveNoHandlesAfterPainting)
{
    TestPreview preview(100, 1);
    auto feld = field(&preview);
    feld->PaintMarks(false);
    ASSERT_EQ(feld->HitArea(595, 395), haTLeft);
    TMyGraphics graphics(&preview.Frame(), false, true);
    feld->Paint(graphics);
    EXPECT_EQ(feld->HitArea(595, 395), haNoHit);
    EXPECT_EQ(feld->Mark(mpTopLeft), (TRect{-1, -1, -1, -1}));
}

TEST_F(MarksTest, BleedMovesTheDrawingButNotTheHandles)
{
    for (float angle : {0.0f, 30.0f}) {
        SCOPED_TRACE(angle);
        TestPreview plain(100, 1), bled(100, 1);
        auto feld = field(&plain, angle);
        feld->PaintMarks(false);
        std::array<TRect, 8> marks;
        for (int i = 0; i < 8; ++i)
            marks[size_t(i)] = feld->Mark(AllMarks[i]);
        const QRect plainBounds = changedBounds(whiteLike(plain.Frame()), plain.Frame());

        layout.Page(0)->SetBeschnitt(30, 0, 0, 0);
        area()->SetAnschnSeiten({asLinks});
        feld->SetPreview(&bled);
        feld->PaintMarks(false);
        for (int i = 0; i < 8; ++i)
            EXPECT_EQ(feld->Mark(AllMarks[i]), marks[size_t(i)]) << i;
        const QRect bledBounds = changedBounds(whiteLike(bled.Frame()), bled.Frame());
        // 30 units at zoom 100 are 11.3 pixels.
        EXPECT_NEAR(bledBounds.left() - plainBounds.left(), 11.3, 1);
        EXPECT_NEAR(bledBounds.right() - plainBounds.right(), 11.3, 1);
        EXPECT_EQ(bledBounds.top(), plainBounds.top());
        EXPECT_EQ(bledBounds.bottom(), plainBounds.bottom());

        // The focus outline moves the same way.
        TestPreview outlinePlain(100, 1), outlineBled(100, 1);
        area()->SetAnschnSeiten({});
        feld->SetPreview(&outlinePlain);
        feld->DrawFocusRect(false);
        area()->SetAnschnSeiten({asLinks});
        feld->SetPreview(&outlineBled);
        feld->DrawFocusRect(false);
        const QRect a = changedBounds(whiteLike(outlinePlain.Frame()), outlinePlain.Frame());
        const QRect b = changedBounds(whiteLike(outlineBled.Frame()), outlineBled.Frame());
        EXPECT_NEAR(b.left() - a.left(), 11.3, 1);
        EXPECT_NEAR(b.top(), a.top(), 1); // the dots of a turned outline may fall one pixel apart
        area()->SetAnschnSeiten({});
        layout.Page(0)->SetBeschnitt(0, 0, 0, 0);
    }
}

TEST_F(MarksTest, HighlightOfTheHandleUnderTheMouse)
{
    TestPreview preview(150, 1, QSize(900, 700), QPointF(450, 250));
    auto feld = field(&preview, 30);
    feld->PaintMarks(false);
    const QImage marked = preview.Frame();
    feld->MouseOverHitArea(haTLeft);
    EXPECT_EQ(feld->OverMarkPos(), mpTopLeft);
    const QRect device = DeviceRect(preview.LayoutToDevice(), QRectF(feld->Mark(mpTopLeft).toQRect()));
    EXPECT_TRUE(device.contains(changedBounds(marked, preview.Frame())));
    EXPECT_FALSE(changedBounds(marked, preview.Frame()).isEmpty());
    feld->MouseOverHitArea(haBRight);
    EXPECT_EQ(feld->OverMarkPos(), mpBottomRight);
    feld->MouseOverHitArea(haCenter);
    EXPECT_EQ(feld->OverMarkPos(), mpNone);
    EXPECT_EQ(preview.Frame(), marked);
}

TEST_F(MarksTest, FocusOutlinesInvertAndComeOffAgain)
{
    TestPreview preview(100, 1, QSize(900, 700), QPointF(450, 250));
    auto feld = field(&preview);
    const QImage white = preview.Frame();
    feld->SetSelected(false);
    feld->DrawFocusRect(false);
    EXPECT_EQ(preview.Frame(), white); // only selected fields show it
    feld->DrawMovingRect();
    // Blue dots on white along the rounded, mapped window rectangle.
    const QRect outline = changedBounds(white, preview.Frame());
    EXPECT_EQ(outline, DeviceRect(preview.LayoutToDevice(), QRectF(600, 400, 300, 200)).adjusted(0, 0, 1, 1));
    int blue = 0;
    for (int x = outline.left(); x <= outline.right(); ++x)
        blue += preview.Frame().pixel(x, outline.top()) == qRgb(0, 0, 255);
    EXPECT_NEAR(blue, outline.width() / 2, 1);
    feld->DrawMovingRect();
    EXPECT_EQ(preview.Frame(), white);

    auto turned = field(&preview, 30);
    turned->DrawFocusRect(false);
    const QRect turnedOutline = changedBounds(white, preview.Frame());
    EXPECT_NEAR(turnedOutline.width(),
                DeviceRect(preview.LayoutToDevice(), QRectF(turned->RotBounds().toQRectF())).width(), 2);
    turned->DrawFocusRect(false);
    EXPECT_EQ(preview.Frame(), white);

    // The outline at the angle being turned to: another place, and gone again the second time.
    turned->DrawRotFocusRect(300);
    EXPECT_NE(changedBounds(white, preview.Frame()), turnedOutline);
    turned->DrawRotFocusRect(300);
    EXPECT_EQ(preview.Frame(), white);

    TGPGraphicsPath path;
    path.AddEllipse(TGPRectF(650, 420, 200, 150));
    turned->DrawFocusPath(path);
    EXPECT_FALSE(changedBounds(white, preview.Frame()).isEmpty());
    turned->DrawFocusPath(path);
    EXPECT_EQ(preview.Frame(), white);
}

TEST_F(MarksTest, FlippedAreasMirrorHandlesAndOutlines)
{
    const TCurrentDocumentGuard document;
    TestPreview straight(100, 1, QSize(900, 700)), flipped(100, 1, QSize(900, 700));
    auto feld = field(&straight);
    feld->PaintMarks(true);
    const QRect a = changedBounds(whiteLike(straight.Frame()), straight.Frame());
    area()->SetFlipShow(true);
    feld->SetPreview(&flipped);
    feld->PaintMarks(true);
    const QRect b = changedBounds(whiteLike(flipped.Frame()), flipped.Frame());
    // Mirrored within the area's 2000 × 1500 units.
    const double s = flipped.Scale();
    EXPECT_NEAR(b.left(), 2000 * s - a.right(), 2);
    EXPECT_NEAR(b.top(), 1500 * s - a.bottom(), 2);
    // The stored handles stay in area coordinates.
    EXPECT_EQ(feld->HitArea(595, 395), haTLeft);
    feld->PaintMarks(true);
    EXPECT_EQ(flipped.Frame(), whiteLike(flipped.Frame()));

    // Outlines mirror while the whole page is shown, not when the area is shown alone.
    feld->DrawFocusRect(false);
    const QRect outline = changedBounds(whiteLike(flipped.Frame()), flipped.Frame());
    EXPECT_NEAR(outline.left(), (2000 - 900) * s, 2);
    feld->DrawFocusRect(false);
    AktBereich = area();
    feld->DrawFocusRect(false);
    EXPECT_NEAR(changedBounds(whiteLike(flipped.Frame()), flipped.Frame()).left(), 600 * s, 2);
}

TEST_F(MarksTest, SelectionRectanglesAndAreaFilters)
{
    TestPreview preview(100, 1);
    auto plain = field(&preview);
    EXPECT_TRUE(plain->IsInRect(TGPRectF(600, 400, 300, 200))); // edges included
    EXPECT_FALSE(plain->IsInRect(TGPRectF(601, 400, 400, 300)));
    EXPECT_FALSE(plain->IsInRect(TGPRectF(700, 450, 50, 50)));
    auto turned = field(&preview, 30);
    EXPECT_TRUE(turned->IsInRect(TGPRectF(700, 450, 50, 50))); // touching part of it is enough
    EXPECT_FALSE(turned->IsInRect(TGPRectF(100, 100, 50, 50)));

    TLayoutBereich* other = layout.Area(0, 1);
    EXPECT_TRUE(plain->IsHit(700, 500, area()));
    EXPECT_FALSE(plain->IsHit(700, 500, other));
    EXPECT_TRUE(plain->IsHit(700, 500, static_cast<const TLayoutBereich*>(nullptr)));
    EXPECT_TRUE(plain->IsHit(700, 500, other, area()));
    EXPECT_FALSE(plain->IsHit(700, 500, TFeldTypes{ftText}));
    plain->FFeldType = ftText;
    EXPECT_TRUE(plain->IsHit(700, 500, TFeldTypes{ftText, ftBild}));
    EXPECT_TRUE(plain->IsHit(700, 500, TBereiche{0}));
    EXPECT_FALSE(plain->IsHit(700, 500, TBereiche{1, 2}));
}

TEST_F(MarksTest, LineIsTouchedTestsThePointsInOrder)
{
    const TCurrentDocumentGuard document;
    auto feld = PlacedField(area(), nullptr, 600, 400, 300, 200);
    // The reference point is (2 x 600 - 600, 2 x 400 - 400) = (600, 400) with the snap point at the top left.
    feld->StartMoving();
    auto region = [](std::initializer_list<TGPRectF> rects) {
        TGPRegion r;
        r.MakeEmpty();
        for (const TGPRectF& rect : rects)
            r.Union(rect);
        return r;
    };
    auto at = [](float x, float y) { return TGPRectF(x - 2, y - 2, 4, 4); };
    EXPECT_EQ(feld->LineIsTouched(region({at(600, 600), at(600, 500)}), ltHorizontal), tpBottomLeft);
    EXPECT_EQ(feld->LineIsTouched(region({at(600, 500)}), ltHorizontal), tpMiddleLeft);
    EXPECT_EQ(feld->LineIsTouched(region({at(900, 400), at(750, 400)}), ltVertikal), tpTopRight);
    EXPECT_EQ(feld->LineIsTouched(region({at(600, 400), at(750, 500)}), ltDiagonal), tpMiddleCenter);
    EXPECT_EQ(feld->LineIsTouched(region({at(900, 600), at(600, 500)}), ltDiagonal), tpBottomRight);
    EXPECT_EQ(feld->LineIsTouched(region({at(1500, 1500)}), ltDiagonal), tpNone);
    // With an area shown alone its offset is added.
    area()->SetValues(2000, 1500, 100, 0);
    AktBereich = area();
    EXPECT_EQ(feld->LineIsTouched(region({at(700, 400)}), ltVertikal), tpTopLeft);
}

TEST_F(MarksTest, InvalidateCoversTheTurnedBounds)
{
    TestPreview preview(100, 1);
    layout.Page(0)->SetBeschnitt(30, 20, 0, 0);
    area()->SetAnschnSeiten({asLinks});
    auto feld = field(&preview, 90);
    feld->Invalidate();
    ASSERT_FALSE(preview.Invalidated.empty());
    EXPECT_EQ(preview.Invalidated.back(), (TRect{680, 350, 880, 650}));
}

TEST_F(MarksTest, FarAwayAndHugeFieldsStayHarmless)
{
    // Finite but absurd values, as a damaged file may hold them: integer geometry is clamped, a too large field gets
    // no hit region and no bitmap, and outlines only walk the visible pixels.
    TestPreview preview(100, 1);
    struct Case {
        float width, posY;
        bool tooLarge;
    };
    for (const Case c :
         {Case{3e6f, 400, true}, Case{1e30f, 1e30f, false}, Case{1e30f, -1e30f, false}, Case{3e9f, 400, true}}) {
        SCOPED_TRACE(testing::Message() << c.width << " " << c.posY);
        auto feld = field(&preview, 30);
        feld->SetWidth(c.width);
        feld->SetPosY(c.posY);
        feld->CalcWinRect();
        const TRect r = feld->GetWinRect();
        EXPECT_LE(std::abs(r.Left), 1 << 28);
        EXPECT_LE(std::abs(r.Bottom), 1 << 28);
        if (c.tooLarge) {
            EXPECT_EQ(feld->RotRegion(), nullptr);
            EXPECT_EQ(feld->CreateBitmap(1, 1), nullptr);
            EXPECT_EQ(feld->HitArea(700, 500), haNoHit);
        }
        const QImage before = preview.Frame();
        feld->PaintMarks(false);
        feld->PaintMarks(false);
        feld->DrawFocusRect(false);
        feld->DrawFocusRect(false);
        EXPECT_EQ(preview.Frame(), before);
        feld->Invalidate();
        EXPECT_FALSE(feld->IsInRect(TGPRectF(0, 0, 10, 10)));
    }
}
