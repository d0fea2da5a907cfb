// Running a paint as one task of the pool the raster engine hands its fill slices to.
#include "platform/gdiplus/gpinplace.h"

#include "platform/gdiplus/gpgraphics.h"

#include <QPaintDevice>
#include <QRunnable>
#include <QSemaphore>
#include <QThread>
#include <QThreadPool>

#include <exception>
#include <memory>

namespace {

// Shared between the caller and the task, so that neither outlives what the other still touches.
struct TInPlaceRun {
    const std::function<void()>* paint = nullptr;
    std::exception_ptr error;
    QSemaphore done;
};

class TInPlaceTask : public QRunnable {
public:
    explicit TInPlaceTask(std::shared_ptr<TInPlaceRun> run) : FRun(std::move(run)) {}

    void run() override
    {
        try {
            (*FRun->paint)();
        } catch (...) {
            FRun->error = std::current_exception();
        }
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
    auto task = std::make_unique<TInPlaceTask>(run);
    if (!pool->tryStart(task.get())) {
        paint();
        return;
    }
    task.release(); // the pool deletes it after running it
    run->done.acquire();
    if (run->error)
        std::rethrow_exception(run->error);
}

void PaintInPlace(const TGPGraphics& graphics, const std::function<void()>& paint)
{
    PaintInPlace(graphics.device(), paint);
}
