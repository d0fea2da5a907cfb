// Paints handed to the fill pool: where they run, what they draw, and how a failure comes back.
#include "platform/gdiplus/gpbitmap.h"
#include "platform/gdiplus/gpbrush.h"
#include "platform/gdiplus/gpgraphics.h"
#include "platform/gdiplus/gpinplace.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPicture>
#include <QSemaphore>
#include <QThread>
#include <QThreadPool>

#include <memory>
#include <set>
#include <stdexcept>

namespace {

bool onFillPool()
{
    return QThreadPool::globalInstance()->contains(QThread::currentThread());
}

TEST(PaintInPlace, RunsAPaintOnAnImageAsOneTaskOfTheFillPoolAndDrawsTheSame)
{
    TGPBitmap direct(300, 200), handed(300, 200);
    auto paint = [](TGPGraphics& g) {
        TGPSolidBrush red(0xFFFF0000);
        g.SetSmoothingMode(SmoothingModeAntiAlias);
        g.Clear(0xFFFFFFFF);
        g.FillEllipse(&red, 10.5f, 10.5f, 280.0f, 180.0f); // a fill of hundreds of spans
    };
    {
        TGPGraphics g(&direct);
        paint(g);
    }
    bool ranOnPool = false, nestedOnSameThread = false, paintedForCaller = false, nestedForCaller = false;
    {
        TGPGraphics g(&handed);
        QThread* const caller = QThread::currentThread();
        PaintInPlace(g, [&] {
            ranOnPool = onFillPool();
            // Painted for the caller, which waits meanwhile.
            paintedForCaller = PaintingThread() == caller;
            QThread* outer = QThread::currentThread();
            PaintInPlace(g, [&] {
                nestedOnSameThread = QThread::currentThread() == outer;
                nestedForCaller = PaintingThread() == caller;
            });
            paint(g);
        });
    }
    EXPECT_TRUE(ranOnPool);
    EXPECT_TRUE(nestedOnSameThread);
    EXPECT_TRUE(paintedForCaller);
    EXPECT_TRUE(nestedForCaller);
    EXPECT_EQ(PaintingThread(), QThread::currentThread());
    EXPECT_FALSE(onFillPool());
    EXPECT_EQ(direct.image(), handed.image());
}

// Glyphs and faces are cached per thread: paints one after the other keep to one thread of the pool, and a paint
// asked for while that thread is busy still runs, on another one.
TEST(PaintInPlace, SuccessivePaintsKeepToOneThreadAndABusyOneDoesNotBlockOthers)
{
    QImage image(10, 10, QImage::Format_ARGB32_Premultiplied);
    std::set<QThread*> threads;
    for (int i = 0; i < 12; ++i)
        PaintInPlace(&image, [&] { threads.insert(QThread::currentThread()); });
    EXPECT_EQ(threads.size(), 1u);

    QSemaphore inFirst, release;
    QThread* first = nullptr;
    QThread* second = nullptr;
    std::unique_ptr<QThread> other(QThread::create([&] {
        QImage own(10, 10, QImage::Format_ARGB32_Premultiplied);
        PaintInPlace(&own, [&] {
            first = QThread::currentThread();
            inFirst.release();
            release.acquire();
        });
    }));
    other->start();
    inFirst.acquire();
    PaintInPlace(&image, [&] { second = onFillPool() ? QThread::currentThread() : nullptr; });
    release.release();
    other->wait();
    EXPECT_EQ(first, *threads.begin());
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
}

TEST(PaintInPlace, OtherDevicesAndNoDevicePaintOnTheCallingThread)
{
    QPicture picture;
    bool onPool = true;
    PaintInPlace(&picture, [&] { onPool = onFillPool(); });
    EXPECT_FALSE(onPool);
    onPool = true;
    PaintInPlace(static_cast<QPaintDevice*>(nullptr), [&] { onPool = onFillPool(); });
    EXPECT_FALSE(onPool);
}

TEST(PaintInPlace, AFailingPaintThrowsAtTheCaller)
{
    QImage image(10, 10, QImage::Format_ARGB32_Premultiplied);
    EXPECT_THROW(PaintInPlace(&image, [] { throw std::runtime_error("paint failed"); }), std::runtime_error);
    // The pool is free again afterwards.
    bool ran = false;
    PaintInPlace(&image, [&] { ran = onFillPool(); });
    EXPECT_TRUE(ran);
}

} // namespace
