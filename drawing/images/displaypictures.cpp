// Pictures decoded at the size they are shown: the DCT's eighths for JPEG, smooth scaling for the rest, a cache
// shared by all holders and a pool of decoding threads that tells the GUI thread when pictures arrive.
#include "drawing/images/displaypictures.h"

#include "drawing/images/imagecodecs.h"
#include "platform/straightargb.h"

#include <QCache>
#include <QCoreApplication>
#include <QMutex>
#include <QMutexLocker>
#include <QSet>
#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>

namespace {

// Below this side a picture is decoded whole: the saving is nothing, and the DCT's rounding would show.
constexpr int kMinScaledSide = 64;
// From this size on QImage::scaled takes its smooth scaler, which works on premultiplied pixels.
constexpr qint64 kSmoothScalerPixels = qint64(1) << 20;
// Decoded forms kept beyond their holders, in KiB (those still held cost nothing extra: the pixels are shared).
constexpr int kCacheKiB = 192 * 1024;

struct TDisplayStore {
    QMutex Lock;
    QCache<QString, QImage> Ready{kCacheKiB};
    QSet<QString> Pending;
    QSet<QString> Failed;
    std::function<void()> Handler;
};

TDisplayStore& store()
{
    static TDisplayStore instance;
    return instance;
}

thread_local bool deferred = false;
std::atomic<bool> notifyQueued{false};

int costKiB(const QImage& image)
{
    return std::max(1, int(image.sizeInBytes() / 1024));
}

void notifyArrival()
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || notifyQueued.exchange(true))
        return;
    QMetaObject::invokeMethod(
        app,
        [] {
            notifyQueued = false;
            std::function<void()> handler;
            {
                QMutexLocker lock(&store().Lock);
                handler = store().Handler;
            }
            if (handler)
                handler();
        },
        Qt::QueuedConnection);
}

} // namespace

QString TDisplayPictureKey::Text() const
{
    return QStringLiteral("%1/%2x%3/%4,%5,%6,%7/%8")
        .arg(Hash)
        .arg(FullSize.width())
        .arg(FullSize.height())
        .arg(Crop.x())
        .arg(Crop.y())
        .arg(Crop.width())
        .arg(Crop.height())
        .arg(Eighths);
}

int DisplayEighths(double DevicePerPixel, QSize FullSize)
{
    if (!(DevicePerPixel > 0) || !std::isfinite(DevicePerPixel) || FullSize.width() < kMinScaledSide
        || FullSize.height() < kMinScaledSide)
        return 8;
    return std::clamp(int(std::ceil(DevicePerPixel * 8 - 1e-9)), 1, 8);
}

QImage DecodeDisplayPicture(const QByteArray& Bytes, const TDisplayPictureKey& Key)
{
    QImage picture;
    try {
        const bool scaled =
            Key.Eighths < 8 && Key.FullSize.width() >= kMinScaledSide && Key.FullSize.height() >= kMinScaledSide;
        if (scaled && DetectImageKind(Bytes) == ikJpeg) {
            // Rounded down, the box still asks the DCT for exactly these eighths (the sides exceed eight pixels).
            picture = DecodeJpeg(Bytes, QSize(int(int64_t(Key.FullSize.width()) * Key.Eighths / 8),
                                              int(int64_t(Key.FullSize.height()) * Key.Eighths / 8)));
        } else {
            picture = DecodeImage(Bytes).Image;
            if (scaled) {
                // Qt scales a picture of a megapixel or more on premultiplied pixels, converting a copy of it:
                // converted in place here, the whole picture is not held twice (a 121-megapixel one is 462 MiB).
                if (qint64(picture.width()) * picture.height() >= kSmoothScalerPixels)
                    picture.convertTo(QImage::Format_ARGB32_Premultiplied);
                const int w = int((int64_t(picture.width()) * Key.Eighths + 7) / 8);
                const int h = int((int64_t(picture.height()) * Key.Eighths + 7) / 8);
                picture =
                    picture.scaled(std::max(1, w), std::max(1, h), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            }
        }
    } catch (const EImageError&) {
        return {};
    }
    if (picture.isNull() || picture.width() <= 0 || picture.height() <= 0)
        return {};
    if (picture.format() != QImage::Format_ARGB32)
        MakeStraightArgb32(picture);
    if (Key.Crop.isEmpty())
        return picture;
    // The crop is in pixels of the full picture; the decoded one may be smaller.
    const QSize full = Key.FullSize.isValid() && !Key.FullSize.isEmpty() ? Key.FullSize : picture.size();
    const double sx = double(picture.width()) / full.width(), sy = double(picture.height()) / full.height();
    const int x = int(std::floor(Key.Crop.x() * sx)), y = int(std::floor(Key.Crop.y() * sy));
    const int w = std::max(1, int(std::nearbyint(Key.Crop.width() * sx)));
    const int h = std::max(1, int(std::nearbyint(Key.Crop.height() * sy)));
    return picture.copy(x, y, w, h);
}

QImage DisplayPicture(const std::function<QByteArray()>& Bytes, const TDisplayPictureKey& Key, bool& Pending,
                      bool& Failed)
{
    Pending = false;
    Failed = false;
    const QString text = Key.Text();
    TDisplayStore& s = store();
    {
        QMutexLocker lock(&s.Lock);
        if (const QImage* ready = s.Ready.object(text))
            return *ready;
        if (s.Failed.contains(text)) {
            Failed = true;
            return {};
        }
        if (deferred) {
            Pending = true;
            if (s.Pending.contains(text))
                return {};
            s.Pending.insert(text);
        }
    }
    if (Pending) {
        QByteArray bytes;
        try {
            bytes = Bytes();
        } catch (...) {
            QMutexLocker lock(&s.Lock);
            s.Pending.remove(text);
            throw;
        }
        // The bytes are shared, not copied; the task keeps them alive whatever happens to their holder.
        DisplayPicturePool().start([bytes, Key, text] {
            const QImage picture = DecodeDisplayPicture(bytes, Key);
            TDisplayStore& st = store();
            {
                QMutexLocker lock(&st.Lock);
                st.Pending.remove(text);
                if (picture.isNull())
                    st.Failed.insert(text);
                else
                    st.Ready.insert(text, new QImage(picture), costKiB(picture));
            }
            notifyArrival();
        });
        return {};
    }
    const QImage picture = DecodeDisplayPicture(Bytes(), Key);
    QMutexLocker lock(&s.Lock);
    if (picture.isNull()) {
        s.Failed.insert(text);
        Failed = true;
        return {};
    }
    s.Ready.insert(text, new QImage(picture), costKiB(picture));
    return picture;
}

TDeferDisplayPictures::TDeferDisplayPictures() : FWas(deferred)
{
    deferred = true;
}

TDeferDisplayPictures::~TDeferDisplayPictures()
{
    deferred = FWas;
}

bool DisplayPicturesDeferred()
{
    return deferred;
}

void SetDisplayPicturesReadyHandler(std::function<void()> Handler)
{
    QMutexLocker lock(&store().Lock);
    store().Handler = std::move(Handler);
}

int DisplayPicturesPending()
{
    QMutexLocker lock(&store().Lock);
    return int(store().Pending.size());
}

QThreadPool& DisplayPicturePool()
{
    // Apart from the global pool, whose threads paint the window and fill its slices.
    static QThreadPool pool;
    static const bool configured = [] {
        pool.setMaxThreadCount(std::max(2, QThread::idealThreadCount()));
        return true;
    }();
    (void)configured;
    return pool;
}

void ClearDisplayPictures()
{
    QMutexLocker lock(&store().Lock);
    store().Ready.clear();
    store().Failed.clear();
}
