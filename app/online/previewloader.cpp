// The background preview loader: a small queue of downloads, capped answers and decoding on worker threads.
#include "app/online/previewloader.h"

#include "app/network/netapi.h"
#include "app/network/netloader.h"
#include "app/online/httptransfer.h"
#include "app/online/onlinewire.h"
#include "drawing/images/imagecodecs.h"
#include "foundation/errors.h"

#include <QTimer>

namespace {

// The picture decoded and fitted into Box; null when the bytes are no picture.
QImage decodePreviewPicture(const QByteArray& Bytes, QSize Box)
{
    try {
        // Only the JPEG decoder is told the box; other formats are decoded at full size and shrunk
        // below.
        QImage image = DetectImageKind(Bytes) == ikJpeg ? DecodeJpeg(Bytes, Box) : DecodeImage(Bytes).Image;
        // Only ever shrinks: 800x600 in a 200x200 box becomes 200x150, while a smaller picture or
        // an empty box leaves the size alone.
        if (!Box.isEmpty() && (image.width() > Box.width() || image.height() > Box.height()))
            image = image.scaled(Box, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    } catch (const Exception&) {
        return {};
    }
}

} // namespace

TPreviewLoader::TPreviewLoader(QObject* Parent) : QObject(Parent)
{
    FDecoders.setMaxThreadCount(2);
}

TPreviewLoader::~TPreviewLoader()
{
    Clear();
    // Decoders post back to this object: none may still run when it is gone.
    FDecoders.waitForDone();
}

void TPreviewLoader::Request(const void* Key, const QString& Url, QSize Box)
{
    if (FKnown.contains(Key))
        return;
    // The key stays known after its picture has arrived or failed, so repeated paints do not
    // download it again. Clear() forgets only the keys still queued or running.
    FKnown.insert(Key);
    FQueue.append(TJob{Key, Url, Box});
    startNext();
}

void TPreviewLoader::RequestPainted(const void* Key, const QString& Url, QSize Box)
{
    Request(Key, Url, Box);
    FPainted.append(Key);
    if (FPrioritiseQueued)
        return;
    // The first request of a paint sets a zero timer and the later ones only add their keys. Back
    // in the event loop, one Prioritise() call moves them all; keys already running or done are no
    // longer in the queue and are passed over there.
    FPrioritiseQueued = true;
    QTimer::singleShot(0, this, [this] {
        FPrioritiseQueued = false;
        Prioritise(FPainted);
        FPainted.clear();
    });
}

void TPreviewLoader::Prioritise(const QList<const void*>& Keys)
{
    // Jobs are taken out in the order of Keys and the rest keep theirs: a queue of A B C D with
    // the keys C, A becomes C A B D.
    QList<TJob> front;
    for (const void* key : Keys) {
        for (qsizetype i = 0; i < FQueue.size(); ++i) {
            if (FQueue[i].Key == key) {
                front.append(FQueue.takeAt(i));
                break;
            }
        }
    }
    FQueue = front + FQueue;
}

void TPreviewLoader::Clear()
{
    for (const TJob& job : std::as_const(FQueue))
        FKnown.remove(job.Key);
    FQueue.clear();
    const auto running = FRunning;
    // Emptied before the cancelling, so that an answer still reported for a cancelled job finds no
    // entry in finished() and is ignored.
    FRunning.clear();
    for (auto it = running.begin(); it != running.end(); ++it) {
        FKnown.remove(it.value().Key);
        FAccess->Cancel(it.key());
    }
}

void TPreviewLoader::startNext()
{
    while (FRunning.size() < MaxRunning && !FQueue.isEmpty()) {
        TNetModule* module = NetModule();
        if (!module) {
            // Nothing can be fetched: every waiting cell shows its name alone (told after the paint that asked).
            QList<const void*> keys;
            for (const TJob& job : std::as_const(FQueue))
                keys.append(job.Key);
            FQueue.clear();
            QTimer::singleShot(0, this, [this, keys] {
                for (const void* key : keys)
                    decoded(key, QImage());
            });
            return;
        }
        if (!FAccess)
            FAccess = module->NewAccess();
        const TJob job = FQueue.takeFirst();
        ++FStarted;
        // The answer comes from the event loop, after the job is entered.
        const quint64 id = FAccess->Start(OnlineRequest(QUrl(job.Url, QUrl::TolerantMode), OnlineWire::MaxPreviewBytes),
                                          [this, key = job.Key](const THttpResult& Result) { finished(key, Result); });
        FRunning.insert(id, job);
    }
}

void TPreviewLoader::finished(const void* Key, const THttpResult& Result)
{
    auto it = FRunning.begin();
    // The job is looked up by key because the callback is built before Start() has returned the
    // id. FKnown lets a key in once, so at most one running job carries it.
    while (it != FRunning.end() && it.value().Key != Key)
        ++it;
    if (it == FRunning.end())
        return;
    const TJob job = it.value();
    FRunning.erase(it);
    const QByteArray bytes = Result.Ok() ? Result.Body : QByteArray();
    if (bytes.size() > 10 && bytes.size() <= OnlineWire::MaxPreviewBytes) {
        // Only the decoding runs on the pool. The queued call brings the picture back to this
        // object's thread, where OnLoaded is called, and the download slot is already free for the
        // next job meanwhile.
        FDecoders.start([this, job, bytes] {
            const QImage image = decodePreviewPicture(bytes, job.Box);
            QMetaObject::invokeMethod(
                this, [this, key = job.Key, image] { decoded(key, image); }, Qt::QueuedConnection);
        });
    } else {
        decoded(job.Key, QImage());
    }
    startNext();
}

void TPreviewLoader::decoded(const void* Key, const QImage& Image)
{
    if (OnLoaded && FKnown.contains(Key))
        OnLoaded(Key, Image);
}
