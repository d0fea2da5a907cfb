// Preset thumbnails and the chooser order.
#include "vectorshapes/polygonbitmaps.h"

#include "vectorshapes/extpolygons.h"
#include "vectorshapes_test_support.h"

#include <QPainter>

#include <algorithm>
#include <numeric>

namespace {

constexpr QRgb ThumbnailColor = 0xFF20B2AA;

// The vector stays empty when FillClipForms does not call back, so the size checks below also
// notice a missing call.
TIntegerDynArray filled(const TGPPolygonBitmaps& bitmaps)
{
    TIntegerDynArray values;
    bitmaps.FillClipForms([&](const TIntegerDynArray& v) { values = v; });
    return values;
}

} // namespace

TEST(PresetThumbnails, ChooserOrderIsAPermutationOfTheForms)
{
    // Sorting a copy and comparing it with 0 to 438 proves in one step that no form is missing,
    // doubled or out of range. A new form needs its place in ClipFormOrder and a larger count
    // here.
    std::vector<int> sorted(ClipFormOrder.begin(), ClipFormOrder.end());
    std::sort(sorted.begin(), sorted.end());
    std::vector<int> all(439);
    std::iota(all.begin(), all.end(), 0);
    EXPECT_EQ(sorted, all);
}

TEST(PresetThumbnails, ChoosersGetTheOrderWithOrWithoutTheUserForm)
{
    TGPPolygonBitmaps& bitmaps = PolygonBitmaps();
    EXPECT_EQ(&bitmaps, &PolygonBitmaps());
    // No user form is set yet, so form 0 is left out and 438 of the 439 entries come back.
    // PolygonBitmaps() returns one shared object, which is why both tests put the user form back
    // to null before they end; a form left set would make this count 439.
    const TIntegerDynArray presets = filled(bitmaps);
    ASSERT_EQ(presets.size(), 438u);
    EXPECT_EQ(TIntegerDynArray(presets.begin(), presets.begin() + 13),
              (TIntegerDynArray{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 92, 93}));
    EXPECT_EQ(presets.back(), 377);

    TGPExtPolygons own(esfRectangle);
    bitmaps.SetUserClipForm(own.Polygon(0));
    const TIntegerDynArray withUser = filled(bitmaps);
    ASSERT_EQ(withUser.size(), 439u);
    EXPECT_EQ(withUser[0], 0);
    EXPECT_EQ(withUser[1], 1);
    // Nothing to hand the values to: nothing happens.
    bitmaps.FillClipForms(nullptr);
    bitmaps.SetUserClipForm(nullptr);
}

TEST(PresetThumbnails, PicturesOfThePresets)
{
    TGPPolygonBitmaps& bitmaps = PolygonBitmaps();
    EXPECT_EQ(bitmaps.BmpWidth(), 64);
    const QImage square = bitmaps.Bitmap(esfRectangle);
    ASSERT_EQ(square.size(), QSize(64, 64));
    EXPECT_EQ(square.pixel(32, 32), ThumbnailColor);
    EXPECT_FALSE(bitmaps.Bitmap(esfSchneeflocke4).isNull());
    EXPECT_TRUE(bitmaps.Bitmap(esfUserForm).isNull());
    EXPECT_TRUE(bitmaps.Bitmap(esfMaxForm).isNull());

    // Stretched into a cell; the user form and the end marker draw nothing, even with a user form set.
    TGPExtPolygons own(esfRectangle);
    bitmaps.SetUserClipForm(own.Polygon(0));
    QImage cell(32, 32, QImage::Format_ARGB32);
    cell.fill(Qt::white);
    {
        // The inner block ends the painter before the pixel is read. The white centre then shows
        // that none of the three calls painted there, -1 included.
        QPainter painter(&cell);
        bitmaps.DrawClipForm(painter, QRectF(0, 0, 32, 32), esfUserForm);
        bitmaps.DrawClipForm(painter, QRectF(0, 0, 32, 32), esfMaxForm);
        bitmaps.DrawClipForm(painter, QRectF(0, 0, 32, 32), -1);
    }
    bitmaps.SetUserClipForm(nullptr);
    EXPECT_EQ(cell.pixel(16, 16), qRgb(255, 255, 255));
    {
        QPainter painter(&cell);
        bitmaps.DrawClipForm(painter, QRectF(0, 0, 32, 32), esfRectangle);
    }
    EXPECT_EQ(cell.pixel(16, 16), ThumbnailColor);
}
