// Re-rendering after a zoom change: one batch per quiet second, results only for fields unchanged since, one repaint.
#include "tests/document/layer_fixtures.h"

#include "document/docstate.h"
#include "document/layers/layer.h"
#include "document/layers/layers.h"
#include "document/layout/layoutblatt.h"
#include "document/layout/layoutseite.h"
#include "document/painter/zoomthread.h"
#include "foundation/random.h"
#include "platform/gdiplus/gpbitmap.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <gtest/gtest.h>

using namespace doctest;

namespace {

// Drives TZoomThread on one layout page with real fields and checks what its batches leave behind.
// The fixture builds the page, publishes it through the global AktSeite and notes in batches how
// many pictures each finished batch swapped. A test queues work with ZoomChanged, calls ZoomTimer
// itself instead of waiting out the second, then calls settle(), which runs the event loop until
// the worker is idle. Checks of bitmaps and batches belong after settle().
struct ZoomTest : ::testing::Test {
    LayerEnv env;
    TestPreview preview{100, 1};
    std::unique_ptr<TLayoutSeite> seite;
    TZoomThread zoom;
    QList<int> batches;

    void SetUp() override
    {
        seite = std::make_unique<TLayoutSeite>(&preview, &env.layout, env.layout.GetBlatt(0), 0, QStringLiteral("S"));
        AktSeite = seite.get();
        zoom.OnBatchDone = [this](int Swapped) { batches << Swapped; };
    }
    void TearDown() override
    {
        // Work has to stop while the page, the fields and batches still exist. Members are
        // destroyed in reverse order, so batches goes before zoom, whose callback appends to it.
        zoom.Terminate();
        AktSeite = nullptr;
    }

    // A picture field of 300 × 200 on the page, with a show picture unless told otherwise.
    TestFeld* field(float X, float Y, bool WithPicture = true)
    {
        TestFeld* f = env.Field(env.layout.Area(0, 0), X, Y);
        f->FHasImage = true;
        f->SetPreview(&preview);
        seite->Layers()->AktLayer()->AddFeld(f, nullptr);
        // No rendered result is 4 pixels wide, so the size shows whether a picture was swapped.
        if (WithPicture)
            f->SetShowBitmap(std::make_unique<TGPBitmap>(4, 4));
        return f;
    }

    // Lets queued results arrive; the worker gets ten seconds on a loaded machine.
    void settle()
    {
        QElapsedTimer t;
        t.start();
        while (zoom.Busy() && t.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        ASSERT_FALSE(zoom.Busy());
    }
};

} // namespace

TEST_F(ZoomTest, TwoChangesWithinASecondRenderOnceAtTheSecondScale)
{
    TestFeld* a = field(100, 100);
    TestFeld* b = field(600, 100);
    zoom.ZoomChanged(1, 1);
    zoom.ZoomChanged(2, 2);
    EXPECT_TRUE(zoom.Timer().isActive());
    EXPECT_TRUE(zoom.Timer().isSingleShot());
    EXPECT_EQ(zoom.Timer().interval(), 1000);
    // One entry for each of the two fields, not four: the second change does not queue them again.
    EXPECT_EQ(zoom.QueueCount(), 2);
    zoom.ZoomTimer();
    EXPECT_FALSE(zoom.Timer().isActive());
    settle();
    EXPECT_EQ(batches, QList<int>{2});
    // 300 × 200 plus a margin of 2 on each side, two pixels per unit.
    EXPECT_EQ(a->ShowBitmap()->GetWidth(), 608u);
    // (200 + 2 + 2) × 2 = 408; the first scale would have given 204.
    EXPECT_EQ(b->ShowBitmap()->GetHeight(), 408u);
    EXPECT_EQ(preview.InvalidatedAll, 1);
    EXPECT_EQ(a->PaintOnBitmapCount, 0); // the clone painted, not the field
}

TEST_F(ZoomTest, FieldsWithoutPictureGetOneRepaint)
{
    field(100, 100, false);
    field(600, 100, false);
    zoom.ZoomChanged(2, 2);
    zoom.ZoomTimer();
    settle();
    EXPECT_EQ(batches, QList<int>{0});
    EXPECT_EQ(preview.InvalidatedAll, 1);

    // No field at all: the timer finds nothing and nothing runs.
    seite->Layers()->AktLayer()->DelFelder();
    batches.clear();
    zoom.ZoomChanged(3, 3);
    EXPECT_EQ(zoom.QueueCount(), 0);
    zoom.ZoomTimer();
    EXPECT_FALSE(zoom.Busy());
    EXPECT_TRUE(batches.isEmpty());
}

TEST_F(ZoomTest, FieldsDeletedOrChangedMidBatchLoseTheirResult)
{
    TestFeld* kept = field(100, 100);
    TestFeld* deleted = field(600, 100);
    TestFeld* changed = field(100, 600);
    zoom.ZoomChanged(2, 2);
    zoom.ZoomTimer();
    // No events run between ZoomTimer and settle(), so these changes come before queued results
    // are taken over.
    seite->Layers()->AktLayer()->DelFeld(deleted);
    env.felder.Delete(deleted);
    changed->FreeShowBitmap();
    changed->SetShowBitmap(std::make_unique<TGPBitmap>(5, 5));
    settle();
    EXPECT_EQ(batches, QList<int>{1});
    EXPECT_EQ(kept->ShowBitmap()->GetWidth(), 608u);
    // Width 5 is the picture set mid-batch; 608 would mean that a stale result had replaced it.
    EXPECT_EQ(changed->ShowBitmap()->GetWidth(), 5u);
}

TEST_F(ZoomTest, StressWithFieldsComingAndGoing)
{
    ProgramRandom().SetSeed(7);
    QList<TestFeld*> fields;
    for (int i = 0; i < 40; ++i)
        fields << field(float(i % 8) * 250, float(i / 8) * 250);
    for (int round = 0; round < 15; ++round) {
        zoom.ZoomChanged(1 + float(round % 3) * 0.5f, 1);
        zoom.ZoomTimer();
        // Fifteen rounds of three would take 45 fields out of 40, so the list runs empty on the
        // way and each pick checks for that first.
        for (int k = 0; k < 3 && !fields.isEmpty(); ++k) {
            TestFeld* f = fields.takeAt(Random(int(fields.size())));
            seite->Layers()->AktLayer()->DelFeld(f);
            env.felder.Delete(f);
        }
        if (!fields.isEmpty())
            fields.at(Random(int(fields.size())))->FreeShowBitmap();
        // Settling just in rounds 0, 4, 8 and 12 lets the other rounds queue new work while an
        // earlier batch may still be running.
        if (round % 4 == 0)
            settle();
        QCoreApplication::processEvents();
    }
    settle();
    for (TestFeld* f : fields) {
        if (f->ShowBitmap()) {
            EXPECT_GE(f->ShowBitmap()->GetWidth(), 4u);
        }
    }
}

TEST_F(ZoomTest, TerminatedThreadTakesNoMoreWork)
{
    field(100, 100);
    // TearDown calls Terminate again, so a second call has to be harmless.
    zoom.Terminate();
    zoom.ZoomChanged(2, 2);
    EXPECT_FALSE(zoom.Timer().isActive());
    zoom.ZoomTimer();
    EXPECT_FALSE(zoom.Busy());
}
