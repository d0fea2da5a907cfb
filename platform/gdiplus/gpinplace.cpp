// Running a paint as one task of the pool the raster engine hands its fill slices to.
#include "platform/gdiplus/gpinplace.h"

#include "platform/gdiplus/gpgraphics.h"

#include <QCoreApplication>
#include <QMutex>
#include <QPaintDevice>
#include <QRunnable>
#include <QSemaphore>
#include <QThread>
#include <QThreadPool>
#include <QWaitCondition>

#include <algorithm>
#include <cstdint>
#include <exception>
#include <memory>
#include <utility>
#include <vector>

namespace {

// Shared between the caller and the task, so that neither outlives what the other still touches.
struct TInPlaceRun {
    const std::function<void()>* paint = nullptr;
    QThread* origin = nullptr;
    std::exception_ptr error;
    QSemaphore done;
};

thread_local QThread* paintingFor = nullptr;

void runPaint(TInPlaceRun& run)
{
    QThread* const before = paintingFor;
    paintingFor = run.origin;
    try {
        (*run.paint)();
    } catch (...) {
        run.error = std::current_exception();
    }
    paintingFor = before;
}

class TInPlaceTask : public QRunnable {
public:
    explicit TInPlaceTask(std::shared_ptr<TInPlaceRun> run) : FRun(std::move(run)) {}

    void run() override
    {
        runPaint(*FRun);
        FRun->done.release();
    }

private:
    std::shared_ptr<TInPlaceRun> FRun;
};

QThreadPool* fillPool()
{
    // The pool's threads keep what they cached for fonts and outlines, so they should not expire
    // between two paints a user makes.
    static QThreadPool* pool = [] {
        QThreadPool* p = QThreadPool::globalInstance();
        if (p)
            p->setExpiryTimeout(-1);
        return p;
    }();
    return pool;
}

// One thread of the pool that takes every paint it can. Glyph images, faces and outlines are cached per
// thread: spread over whichever pool thread is free, each paint would often meet cold caches and lay its text
// out and rasterise its glyphs anew. The pool gets one thread more in exchange, so its other work keeps its
// share.
class TPaintLane {
public:
    static TPaintLane* instance()
    {
        static TPaintLane lane;
        return lane.FStarted ? &lane : nullptr;
    }

    // Runs Run on the lane and waits; False, running nothing, while the lane paints for another caller.
    bool tryRun(TInPlaceRun& run)
    {
        QMutexLocker locked(&FLock);
        if (FStopping || FJob)
            return false;
        FJob = &run;
        FWake.wakeOne();
        locked.unlock();
        run.done.acquire();
        return true;
    }

    void stop()
    {
        QMutexLocker locked(&FLock);
        if (!FStarted || FStopping)
            return;
        FStopping = true;
        FWake.wakeOne();
        locked.unlock();
        FEnded.acquire();
    }

private:
    class TLoop : public QRunnable {
    public:
        explicit TLoop(TPaintLane& lane) : FLane(lane) {}
        void run() override { FLane.loop(); }

    private:
        TPaintLane& FLane;
    };

    TPaintLane()
    {
        QThreadPool* pool = fillPool();
        if (!pool)
            return;
        pool->setMaxThreadCount(pool->maxThreadCount() + 1);
        FStarted = pool->tryStart(new TLoop(*this));
        if (!FStarted) {
            pool->setMaxThreadCount(pool->maxThreadCount() - 1);
            return;
        }
        // The pool waits for its threads when the program ends: the lane ends first.
        if (QCoreApplication::instance())
            qAddPostRoutine([] {
                if (TPaintLane* lane = instance())
                    lane->stop();
            });
    }
    ~TPaintLane() { stop(); }

    void loop()
    {
        QMutexLocker locked(&FLock);
        for (;;) {
            while (!FJob && !FStopping)
                FWake.wait(&FLock);
            if (FStopping)
                break;
            TInPlaceRun* job = FJob;
            locked.unlock();
            runPaint(*job);
            locked.relock();
            // Free before the caller goes on, so that its next paint finds the lane free.
            FJob = nullptr;
            job->done.release();
        }
        FEnded.release();
    }

    QMutex FLock;
    QWaitCondition FWake;
    QSemaphore FEnded;
    TInPlaceRun* FJob = nullptr;
    bool FStarted = false;
    bool FStopping = false;
};

} // namespace

void PaintInPlace(QPaintDevice* device, const std::function<void()>& paint)
{
    QThreadPool* pool = device && device->devType() == QInternal::Image ? fillPool() : nullptr;
    if (!pool || pool->contains(QThread::currentThread())) {
        paint();
        return;
    }
    auto run = std::make_shared<TInPlaceRun>();
    run->paint = &paint;
    run->origin = PaintingThread();
    TPaintLane* lane = TPaintLane::instance();
    if (!lane || !lane->tryRun(*run)) {
        auto task = std::make_unique<TInPlaceTask>(run);
        if (!pool->tryStart(task.get())) {
            paint();
            return;
        }
        task.release(); // the pool deletes it after running it
        run->done.acquire();
    }
    if (run->error)
        std::rethrow_exception(run->error);
}

void PaintInPlace(const TGPGraphics& graphics, const std::function<void()>& paint)
{
    PaintInPlace(graphics.device(), paint);
}

void RunRowsOnFillPool(int Rows, int MinRows, const std::function<void(int, int)>& Slice)
{
    QThreadPool* pool = fillPool();
    const int parts = pool ? std::clamp(Rows / std::max(1, MinRows), 1, QThread::idealThreadCount()) : 1;
    if (parts <= 1) {
        Slice(0, Rows);
        return;
    }
    // A part starts only on a thread that is free now, so the caller never waits for work that waits itself.
    QSemaphore done;
    int handedOn = 0;
    std::vector<std::pair<int, int>> kept;
    for (int i = 0; i < parts; ++i) {
        const int first = int(int64_t(Rows) * i / parts);
        const int end = int(int64_t(Rows) * (i + 1) / parts);
        if (i > 0 && pool->tryStart([&Slice, &done, first, end] {
                Slice(first, end);
                done.release();
            }))
            ++handedOn;
        else
            kept.emplace_back(first, end);
    }
    for (const auto& [first, end] : kept)
        Slice(first, end);
    done.acquire(handedOn);
}

QThread* PaintingThread()
{
    return paintingFor ? paintingFor : QThread::currentThread();
}
