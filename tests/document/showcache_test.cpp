// Cached show pictures: kept under the program's budget, the least recently drawn given up first, none for fields
// out of view; a picture given up and made again draws the same.
#include "tests/document/document_fixtures.h"

#include "tests/common/test_support.h"

#include "document/fieldbase/feldflaeche.h"
#include "document/fieldbase/showcache.h"
#include "drawing/mygraphics.h"
#include "fills/fillinfo.h"
#include "platform/gdiplus/gpbitmap.h"

#include <memory>
#include <vector>

#include <gtest/gtest.h>

namespace {

struct ShowCacheTest : AreaPaintTest {
    ~ShowCacheTest() override { SetShowCacheBudget(FBudget); }
    const qint64 FBudget = ShowCacheBudget();
};

// Filled areas of 140 × 220 in two rows, each in a colour of its own.
std::vector<std::unique_ptr<TFeldFlaeche>> filledAreas(TLayoutBereich* Bereich, TPreviewBasis* Preview, int Count)
{
    std::vector<std::unique_ptr<TFeldFlaeche>> felder;
    for (int i = 0; i < Count; ++i) {
        auto feld = std::make_unique<TFeldFlaeche>(Bereich, Preview, float(100 + 150 * (i % 6)),
                                                   float(100 + 250 * (i / 6)));
        feld->SetWidth(140);
        feld->SetHeight(220);
        feld->EndChanging();
        feld->SetIstNeu(false);
        feld->InnerFill()->SetDoFill(true);
        feld->InnerFill()->SetBGColor(0xFF000000u | (0x151515u * uint32_t(i + 1)));
        felder.push_back(std::move(feld));
    }
    return felder;
}

// An area that counts how often it was asked to give up what only its drawing needs.
class CountingArea : public TFeldFlaeche {
public:
    using TFeldFlaeche::TFeldFlaeche;
    void FreeDrawCaches() override { ++Freed; }
    int Freed = 0;
};

qint64 pictureBytes(const TFeldBasis& Feld)
{
    return Feld.ShowBitmap() ? Feld.ShowBitmap()->image().sizeInBytes() : 0;
}

} // namespace

TEST_F(ShowCacheTest, PicturesStayWithinTheBudgetAndAreMadeAgainAlike)
{
    TestPreview preview(100, 1);
    auto g = WindowGraphics(preview);
    auto felder = filledAreas(area(), &preview, 12);
    const qint64 before = ShowCacheBytes();
    // Unlimited first: every field keeps its picture.
    SetShowCacheBudget(qint64(1) << 40);
    std::vector<QImage> first;
    for (auto& feld : felder) {
        feld->Paint(*g);
        ASSERT_NE(feld->ShowBitmap(), nullptr);
        first.push_back(feld->ShowBitmap()->image().copy());
    }
    g->endPainting();
    const QImage window = preview.Frame().copy();
    const qint64 all = ShowCacheBytes() - before;
    EXPECT_GE(all, 12 * pictureBytes(*felder[0]));

    // Room for about four: drawing all again keeps only the most recent ones.
    SetShowCacheBudget(before + all / 3);
    preview.Frame().fill(Qt::white);
    for (auto& feld : felder)
        feld->Paint(*g);
    g->endPainting();
    EXPECT_LE(ShowCacheBytes(), before + all / 3);
    EXPECT_EQ(felder.front()->ShowBitmap(), nullptr);
    EXPECT_NE(felder.back()->ShowBitmap(), nullptr);
    int kept = 0;
    for (auto& feld : felder)
        kept += feld->ShowBitmap() ? 1 : 0;
    EXPECT_GE(kept, 2);
    EXPECT_LE(kept, 5);
    // What the window shows is the same as with every picture kept.
    EXPECT_TRUE(preview.Frame() == window);

    // Drawn again, the least recently drawn are made again alike, and others give theirs up.
    preview.Frame().fill(Qt::white);
    for (size_t i = 0; i < felder.size(); ++i) {
        felder[i]->Paint(*g);
        ASSERT_NE(felder[i]->ShowBitmap(), nullptr);
        EXPECT_TRUE(felder[i]->ShowBitmap()->image() == first[i]) << "field " << i;
    }
    g->endPainting();
    EXPECT_TRUE(preview.Frame() == window);
    fwktest::savePng(preview.Frame(), QStringLiteral("showcache_budget.png"));

    // A field that is freed or drops its picture leaves the budget.
    SetShowCacheBudget(qint64(1) << 40);
    const qint64 withAll = ShowCacheBytes();
    felder.back()->FreeShowBitmap();
    EXPECT_LT(ShowCacheBytes(), withAll);
    felder.clear();
    EXPECT_EQ(ShowCacheBytes(), before);
}

TEST_F(ShowCacheTest, FieldsOutOfViewMakeNoPicture)
{
    // The window scrolled so that the second field lies well to its left.
    TestPreview preview(100, 1, QSize(400, 300), QPointF(0, 0));
    auto g = WindowGraphics(preview);
    auto felder = filledAreas(area(), &preview, 1);
    auto far = std::make_unique<TFeldFlaeche>(area(), &preview, 1800, 1200);
    far->SetWidth(140);
    far->SetHeight(220);
    far->EndChanging();
    far->SetIstNeu(false);
    far->InnerFill()->SetDoFill(true);
    const QPointF farCorner = preview.LayoutToDevice().map(QPointF(1800, 1200));
    ASSERT_TRUE(farCorner.x() > 400 || farCorner.y() > 300) << "the far field lies in the window";
    felder[0]->Paint(*g);
    far->Paint(*g);
    g->endPainting();
    EXPECT_NE(felder[0]->ShowBitmap(), nullptr);
    EXPECT_EQ(far->ShowBitmap(), nullptr);
}

TEST_F(ShowCacheTest, AFieldWhosePictureIsDroppedGivesUpItsDrawingCaches)
{
    TestPreview preview(100, 1);
    auto g = WindowGraphics(preview);
    std::vector<std::unique_ptr<CountingArea>> felder;
    for (int i = 0; i < 6; ++i) {
        auto feld = std::make_unique<CountingArea>(area(), &preview, float(100 + 150 * i), 100.0f);
        feld->SetWidth(140);
        feld->SetHeight(220);
        feld->EndChanging();
        feld->SetIstNeu(false);
        feld->InnerFill()->SetDoFill(true);
        felder.push_back(std::move(feld));
    }
    const qint64 before = ShowCacheBytes();
    SetShowCacheBudget(qint64(1) << 40);
    felder[0]->Paint(*g);
    const qint64 one = ShowCacheBytes() - before;
    ASSERT_GT(one, 0);
    // Room for two: the older ones lose their pictures and their caches, the kept ones neither.
    SetShowCacheBudget(before + 2 * one);
    for (auto& feld : felder)
        feld->Paint(*g);
    g->endPainting();
    for (size_t i = 0; i < felder.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(felder[i]->Freed, felder[i]->ShowBitmap() ? 0 : 1);
    }
    EXPECT_EQ(felder.front()->Freed, 1);
    EXPECT_EQ(felder.back()->Freed, 0);
}
