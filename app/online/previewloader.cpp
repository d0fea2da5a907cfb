// The background preview loader: a small queue of downloads, capped answers and decoding on worker threads.
#include "app/online/previewloader.h"

#include "app/online/httptransfer.h"
#include "app/online/onlinewire.h"
#include "drawing/images/imagecodecs.h"
#include "foundation/errors.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

namespace {

// The picture decoded and fitted into Box; null when the bytes are no picture.
QImage decodePreviewPicture(const QByteArray& Bytes, QSize Box)
{
    try {
        QImage image = DetectImageKind(Bytes) == ikJpeg ? DecodeJpeg(Bytes, Box) : DecodeImage(Bytes).Image;
        if (!Box.isEmpty() && (image.width() > Box.width() || image.height() > Box.height()))
            image = image.scaled(Box, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    } catch (const Exception&) {
        return {};
    }
}

} // namespace

TPreviewLoader::TPreviewLoader(QObject* Parent) : QObject(Parent), FManager(std::make_unique<QNetworkAccessManager>())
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
    FPrioritiseQueued = true;
    QTimer::singleShot(0, this, [this] {
        FPrioritiseQueued = false;
        Prioritise(FPainted);
        FPainted.clear();
    });
}

void TPreviewLoader::Prioritise(const QList<const void*>& Keys)
{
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
    FRunning.clear();
    for (auto it = running.begin(); it != running.end(); ++it) {
        FKnown.remove(it.value().Key);
        it.key()->disconnect(this);
        it.key()->abort();
        it.key()->deleteLater();
    }
}

void TPreviewLoader::startNext()
{
    while (FRunning.size() < MaxRunning && !FQueue.isEmpty()) {
        const TJob job = FQueue.takeFirst();
        QNetworkReply* reply = FManager->get(OnlineRequest(QUrl(job.Url, QUrl::TolerantMode)));
        ++FStarted;
        FRunning.insert(reply, job);
        // Oversized answers end at once: by their announced length or by what has arrived.
        const auto capCheck = [reply] {
            const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
            if ((length.isValid() && length.toLongLong() > OnlineWire::MaxPreviewBytes)
                || reply->bytesAvailable() > OnlineWire::MaxPreviewBytes)
                reply->abort();
        };
        connect(reply, &QNetworkReply::metaDataChanged, this, capCheck);
        connect(reply, &QNetworkReply::readyRead, this, capCheck);
        connect(reply, &QNetworkReply::finished, this, [this, reply] { finished(reply); });
    }
}

void TPreviewLoader::finished(QNetworkReply* Reply)
{
    Reply->deleteLater();
    const auto it = FRunning.find(Reply);
    if (it == FRunning.end())
        return;
    const TJob job = it.value();
    FRunning.erase(it);
    const int status = Reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QByteArray bytes =
        Reply->error() == QNetworkReply::NoError && status == 200 ? Reply->readAll() : QByteArray();
    if (bytes.size() > 10 && bytes.size() <= OnlineWire::MaxPreviewBytes) {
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
