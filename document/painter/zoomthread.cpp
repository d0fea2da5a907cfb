// Renders the cached show pictures of fields again after a zoom change, on a worker thread.
#include "document/painter/zoomthread.h"

#include "document/docstate.h"
#include "document/fieldbase/feldbasis.h"
#include "document/fieldbase/felderbasis.h"
#include "document/layers/layers.h"
#include "document/layout/layoutseite.h"
#include "document/layout/seitenpool.h"
#include "document/previewbasis.h"
#include "foundation/fifolist.h"
#include "platform/gdiplus/gpbitmap.h"

TZoomThread* ZoomThread = nullptr;

namespace {

void queuePage(const TLayoutSeite* Seite, QList<int>& Queue)
{
    if (!Seite || !Seite->Layers())
        return;
    TThreadFiFoList<TFeldBasis> felder;
    Seite->Layers()->FillZoomList(felder);
    while (TFeldBasis* feld = felder.Get())
        if (!Queue.contains(feld->ID()))
            Queue.append(feld->ID());
}

} // namespace

TZoomThread::TZoomThread() : FWorker(std::make_unique<QObject>())
{
    FTimer.setSingleShot(true);
    FTimer.setInterval(1000);
    QObject::connect(&FTimer, &QTimer::timeout, &FReceiver, [this] { ZoomTimer(); });
    // The thread starts with the first batch: a thread started during the program's start waits for the print
    // system's libraries being loaded beside it.
    FWorker->moveToThread(&FThread);
}

TZoomThread::~TZoomThread()
{
    Terminate();
    // The worker object belongs to the stopped thread; it is freed here, with no event of it left to run.
    FWorker.reset();
    if (ZoomThread == this)
        ZoomThread = nullptr;
}

void TZoomThread::ZoomChanged(TMyGraphics& Graphics)
{
    float sx = 1, sy = 1;
    DeviceScale(Graphics, sx, sy);
    // The workspace may be painted on a pool thread while the GUI thread waits: the queue and the timer belong to
    // the GUI thread, so the change is taken there once the paint is done.
    if (QThread::currentThread() != FReceiver.thread()) {
        QMetaObject::invokeMethod(
            &FReceiver, [this, sx, sy] { ZoomChanged(sx, sy); }, Qt::QueuedConnection);
        return;
    }
    ZoomChanged(sx, sy);
}

void TZoomThread::ZoomChanged(float ScaleX, float ScaleY)
{
    Clear();
    FScaleX = ScaleX;
    FScaleY = ScaleY;
    queuePage(AktSeite, FQueue);
    for (int i = 0; i < SeitenPool.Count(); ++i)
        if (SeitenPool.GetSeite(i) != AktSeite)
            queuePage(SeitenPool.GetSeite(i), FQueue);
    if (!FStop)
        FTimer.start();
}

void TZoomThread::Clear()
{
    FTimer.stop();
    FQueue.clear();
}

void TZoomThread::Cancel()
{
    Clear();
    for (const auto& batch : FPending)
        batch->Cancelled = true;
    // A batch the worker renders now ends after its current field; later ones are skipped untouched.
    const std::lock_guard lock(FRendering);
    for (const auto& batch : FPending)
        batch->Jobs.clear();
}

void TZoomThread::Terminate()
{
    FTimer.stop();
    FStop = true;
    FThread.quit();
    FThread.wait();
}

void TZoomThread::ZoomTimer()
{
    FTimer.stop();
    if (FQueue.isEmpty() || FStop)
        return;
    auto batch = std::make_shared<TBatch>();
    batch->ScaleX = FScaleX;
    batch->ScaleY = FScaleY;
    for (int id : std::as_const(FQueue)) {
        TFeldBasis* feld = Felder ? Felder->Find(id) : nullptr;
        if (!feld)
            continue;
        batch->LastID = id;
        if (!feld->ShowBitmap())
            continue;
        TJob job;
        job.ID = id;
        job.Generation = feld->ShowGeneration();
        job.Clone = Felder->CloneFeld(feld);
        if (job.Clone)
            batch->Jobs.push_back(std::move(job));
    }
    FQueue.clear();
    if (batch->LastID == 0)
        return;
    ++FBusy;
    FPending.push_back(batch);
    if (!FThread.isRunning())
        FThread.start();
    QMetaObject::invokeMethod(
        FWorker.get(), [this, batch] { render(batch); }, Qt::QueuedConnection);
}

void TZoomThread::render(const std::shared_ptr<TBatch>& Batch)
{
    // Worker thread: only the batch's own clones are touched, and none once the batch is cancelled (the layout they
    // point into goes). The batch always goes back, so the clones are freed on the GUI thread.
    {
        const std::lock_guard lock(FRendering);
        if (!Batch->Cancelled)
            for (TJob& job : Batch->Jobs) {
                if (FStop || Batch->Cancelled)
                    break;
                job.Bitmap = job.Clone->CreateBitmap(Batch->ScaleX, Batch->ScaleY);
            }
    }
    QMetaObject::invokeMethod(
        &FReceiver, [this, Batch] { apply(Batch); }, Qt::QueuedConnection);
}

void TZoomThread::apply(const std::shared_ptr<TBatch>& Batch)
{
    --FBusy;
    std::erase(FPending, Batch);
    if (Batch->Cancelled) {
        if (OnBatchDone)
            OnBatchDone(0);
        return;
    }
    int swapped = 0;
    for (TJob& job : Batch->Jobs) {
        TFeldBasis* feld = Felder ? Felder->Find(job.ID) : nullptr;
        // A field deleted, changed or repainted since the clone was made keeps what it has.
        if (!feld || !job.Bitmap || !feld->ShowBitmap() || feld->ShowGeneration() != job.Generation)
            continue;
        feld->SetShowBitmap(std::move(job.Bitmap));
        ++swapped;
    }
    Batch->Jobs.clear();
    if (TFeldBasis* last = Felder ? Felder->Find(Batch->LastID) : nullptr)
        if (last->Preview())
            last->Preview()->InvalidateAll();
    if (OnBatchDone)
        OnBatchDone(swapped);
}
