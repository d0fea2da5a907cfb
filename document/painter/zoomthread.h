// Renders the cached show pictures of fields again after a zoom change, on a worker thread, and swaps them in on the
// GUI thread.
#pragma once

#include <QList>
#include <QObject>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

class TFeldBasis;
class TGPBitmap;
class TMyGraphics;

class TZoomThread {
public:
    TZoomThread();
    // Asks the worker to stop and waits for it.
    ~TZoomThread();
    TZoomThread(const TZoomThread&) = delete;
    TZoomThread& operator=(const TZoomThread&) = delete;

    // A zoom change replaces any pending one: the fields of the shown page, then those of every other page, are
    // queued and the batch starts once the zoom has stayed for a second. The scale is device pixels per layout unit.
    void ZoomChanged(TMyGraphics& Graphics);
    void ZoomChanged(float ScaleX, float ScaleY);
    // Stops the timer and empties the queue.
    void Clear();
    // Before the layout goes: clears the queue, cancels the batches given to the worker and waits until it is done
    // with them, and frees their clones, which point into the layout.
    void Cancel();
    // Stops the timer and asks the worker to stop, waiting for it; later zoom changes render nothing.
    void Terminate();
    // The timer's work: the queued fields that still have a show picture go to the worker as clones, each with the
    // generation of its picture, so results for fields changed or deleted meanwhile are dropped.
    void ZoomTimer();

    QTimer& Timer() { return FTimer; }
    int QueueCount() const { return int(FQueue.size()); }
    // A batch is with the worker or its results are not applied yet.
    bool Busy() const { return FBusy > 0; }
    // Called on the GUI thread after a batch was applied, with the number of pictures swapped.
    std::function<void(int Swapped)> OnBatchDone;

private:
    struct TJob {
        int ID = 0;
        unsigned Generation = 0;
        std::unique_ptr<TFeldBasis> Clone;
        std::unique_ptr<TGPBitmap> Bitmap;
    };
    struct TBatch {
        float ScaleX = 1;
        float ScaleY = 1;
        std::vector<TJob> Jobs;
        // The window of the last field taken, repainted once after the batch.
        int LastID = 0;
        // Set on the GUI thread; the worker then leaves the jobs alone.
        std::atomic<bool> Cancelled{false};
    };
    void render(const std::shared_ptr<TBatch>& Batch);
    void apply(const std::shared_ptr<TBatch>& Batch);

    QTimer FTimer;
    QThread FThread;
    // Lives in the worker thread; batches are queued to it.
    std::unique_ptr<QObject> FWorker;
    // Lives in the GUI thread; results are queued to it, and dropped with it.
    QObject FReceiver;
    QList<int> FQueue;
    float FScaleX = 1;
    float FScaleY = 1;
    std::atomic<bool> FStop{false};
    // Held by the worker while it renders a batch; Cancel takes it to wait for the worker.
    std::mutex FRendering;
    // The batches given to the worker whose results are not applied yet (GUI thread only).
    std::vector<std::shared_ptr<TBatch>> FPending;
    int FBusy = 0;
};

// The program's zoom thread; nil until the program made it.
extern TZoomThread* ZoomThread;
