// Pictures decoded at the size they are shown: the DCT's eighths for JPEG, smooth scaling for the rest, a cache
// shared by all holders and a pool of decoding threads that tells the GUI thread when pictures arrive.
#include "drawing/images/displaypictures.h"

#include "drawing/images/imagecodecs.h"
#include "drawing/images/pngrows.h"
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
#include <memory>
#include <vector>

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

// Rows converted to 32 bits at a time when a picture of another depth is scaled down.
constexpr int kBandRows = 64;

// Where each source pixel goes when Source pixels shrink to Target (Target <= Source) by area means: a source pixel
// covers at most two target pixels, First and First + 1, with the given shares of its own area.
struct TShare {
    int First = 0;
    float Weight = 0;     // of First
    float NextWeight = 0; // of First + 1
};

std::vector<TShare> areaShares(int Source, int Target)
{
    std::vector<TShare> shares(size_t(std::max(Source, 0)));
    const double scale = double(Target) / Source; // target pixels per source pixel
    for (int s = 0; s < Source; ++s) {
        const double from = s * scale, to = (s + 1) * scale;
        TShare& share = shares[size_t(s)];
        share.First = std::min(int(from), Target - 1);
        const double split = std::min(double(share.First + 1), to);
        share.Weight = float(split - from);
        share.NextWeight = share.First + 1 < Target ? float(to - split) : 0.0f;
    }
    return shares;
}

// Rows of premultiplied pixels, top first, shrunk to W x H by area means as they come: only two rows of sums are
// held, so that a picture of any size is never held whole.
class TAreaShrinker {
public:
    TAreaShrinker(int SourceWidth, int SourceHeight, int W, int H)
        : FResult(W, H, QImage::Format_ARGB32_Premultiplied), FW(W), FH(H), FColumns(areaShares(SourceWidth, W)),
          FRows(areaShares(SourceHeight, H)), FLine(size_t(W) * 4), FSums(size_t(2) * W * 4, 0.0f)
    {
    }
    bool IsNull() const { return FResult.isNull(); }

    // Source row Y (rows come in order), SourceWidth pixels.
    void AddRow(int Y, const QRgb* Source)
    {
        const TShare& down = FRows[size_t(Y)];
        while (FCurrent < down.First)
            finishRow();
        std::fill(FLine.begin(), FLine.end(), 0.0f);
        for (size_t x = 0; x < FColumns.size(); ++x) {
            const QRgb p = Source[x];
            const TShare& across = FColumns[x];
            const float value[4] = {float(qAlpha(p)), float(qRed(p)), float(qGreen(p)), float(qBlue(p))};
            float* out = &FLine[size_t(across.First) * 4];
            for (int c = 0; c < 4; ++c)
                out[c] += across.Weight * value[c];
            if (across.NextWeight > 0)
                for (int c = 0; c < 4; ++c)
                    out[4 + c] += across.NextWeight * value[c];
        }
        const size_t row = 4 * size_t(FW);
        for (size_t i = 0; i < FLine.size(); ++i) {
            FSums[i] += down.Weight * FLine[i];
            FSums[row + i] += down.NextWeight * FLine[i];
        }
    }

    QImage Result()
    {
        while (FCurrent < FH)
            finishRow();
        return FResult;
    }

private:
    // Premultiplied sums, so that a transparent pixel adds nothing to its neighbours' colour; a target row is done
    // when no later source row reaches it.
    void finishRow()
    {
        auto* target = reinterpret_cast<QRgb*>(FResult.scanLine(FCurrent));
        const auto channel = [](float value) { return std::clamp(int(std::nearbyint(value)), 0, 255); };
        const float* v = FSums.data();
        for (int x = 0; x < FW; ++x, v += 4) {
            const int a = channel(v[0]);
            target[x] = qRgba(std::min(channel(v[1]), a), std::min(channel(v[2]), a), std::min(channel(v[3]), a), a);
        }
        const size_t row = 4 * size_t(FW);
        std::copy(FSums.begin() + qsizetype(row), FSums.end(), FSums.begin());
        std::fill(FSums.begin() + qsizetype(row), FSums.end(), 0.0f);
        ++FCurrent;
    }

    QImage FResult;
    int FW, FH;
    std::vector<TShare> FColumns, FRows;
    std::vector<float> FLine, FSums;
    int FCurrent = 0; // the target row the first half of the sums holds; the second half holds the next
};

// A picture of less (or more) than 32 bits a pixel scaled down to W x H by area means, converted to 32 bits a band
// of rows at a time: a 121-megapixel line drawing of 1 bit a pixel is never held at 32 bits (462 MiB).
QImage areaScaledInBands(const QImage& Picture, int W, int H)
{
    TAreaShrinker shrinker(Picture.width(), Picture.height(), W, H);
    if (shrinker.IsNull())
        return {};
    for (int bandFirst = 0; bandFirst < Picture.height(); bandFirst += kBandRows) {
        const int bandRows = std::min(kBandRows, Picture.height() - bandFirst);
        const QImage band =
            Picture.copy(0, bandFirst, Picture.width(), bandRows).convertToFormat(QImage::Format_ARGB32_Premultiplied);
        if (band.isNull())
            return {};
        for (int r = 0; r < bandRows; ++r)
            shrinker.AddRow(bandFirst + r, reinterpret_cast<const QRgb*>(band.constScanLine(r)));
    }
    return shrinker.Result();
}

// Side pixels at the key's scale, Eighths / (8 Shrink), rounded up to at least a pixel.
int scaledSide(int Side, const TDisplayPictureKey& Key)
{
    const int64_t denominator = int64_t(8) * Key.Shrink;
    return std::max(1, int((int64_t(Side) * Key.Eighths + denominator - 1) / denominator));
}

// The part of a PNG the key's crop takes (the whole without one) at the key's scale, read a row at a time; null
// when the picture is not read so (an interlaced one) or the crop reaches beyond it.
QImage streamedPng(const QByteArray& Bytes, const TDisplayPictureKey& Key)
{
    std::unique_ptr<TAreaShrinker> shrinker;
    QRect crop;
    const bool read = ReadPngRows(
        Bytes,
        [&](QSize Size) {
            const QRect whole(QPoint(0, 0), Size);
            crop = Key.Crop.isEmpty() ? whole : Key.Crop;
            if (!whole.contains(crop))
                return false;
            shrinker = std::make_unique<TAreaShrinker>(crop.width(), crop.height(), scaledSide(crop.width(), Key),
                                                       scaledSide(crop.height(), Key));
            return !shrinker->IsNull();
        },
        [&](int Y, const QRgb* Row) {
            if (Y >= crop.top() && Y <= crop.bottom())
                shrinker->AddRow(Y - crop.top(), Row + crop.left());
        });
    if (!read || !shrinker || shrinker->IsNull())
        return {};
    return shrinker->Result();
}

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
    return QStringLiteral("%1/%2x%3/%4,%5,%6,%7/%8/%9")
        .arg(Hash)
        .arg(FullSize.width())
        .arg(FullSize.height())
        .arg(Crop.x())
        .arg(Crop.y())
        .arg(Crop.width())
        .arg(Crop.height())
        .arg(Eighths)
        .arg(Shrink);
}

int DisplayEighths(double DevicePerPixel, QSize FullSize)
{
    if (!(DevicePerPixel > 0) || !std::isfinite(DevicePerPixel) || FullSize.width() < kMinScaledSide
        || FullSize.height() < kMinScaledSide)
        return 8;
    return std::clamp(int(std::ceil(DevicePerPixel * 8 - 1e-9)), 1, 8);
}

int DisplayShrink(double DevicePerPixel, QSize FullSize)
{
    if (!(DevicePerPixel > 0) || !std::isfinite(DevicePerPixel) || FullSize.width() < kMinScaledSide
        || FullSize.height() < kMinScaledSide)
        return 1;
    // Halved while an eighth of the halved picture still gives a device pixel per picture pixel.
    int shrink = 1;
    while (shrink < (1 << 20) && DevicePerPixel * 8 * shrink * 2 <= 1 && FullSize.width() / (16 * shrink) >= 1
           && FullSize.height() / (16 * shrink) >= 1)
        shrink *= 2;
    return shrink;
}

QImage DecodeDisplayPicture(const QByteArray& Bytes, const TDisplayPictureKey& Key)
{
    QImage picture;
    bool cropped = false;
    try {
        const bool scaled = (Key.Eighths < 8 || Key.Shrink > 1) && Key.FullSize.width() >= kMinScaledSide
                            && Key.FullSize.height() >= kMinScaledSide;
        const TImageKind kind = DetectImageKind(Bytes);
        if (scaled && kind == ikPng && qint64(Key.FullSize.width()) * Key.FullSize.height() >= kSmoothScalerPixels) {
            // Shrunk row by row to what is shown of it: the whole picture is never held.
            picture = streamedPng(Bytes, Key);
            cropped = !picture.isNull();
        }
        if (cropped) {
        } else if (scaled && kind == ikJpeg) {
            // Rounded down, the box still asks the DCT for exactly these eighths (the sides exceed eight pixels).
            picture = DecodeJpeg(Bytes, QSize(int(int64_t(Key.FullSize.width()) * Key.Eighths / 8),
                                              int(int64_t(Key.FullSize.height()) * Key.Eighths / 8)));
            if (Key.Shrink > 1 && !picture.isNull())
                picture = areaScaledInBands(picture, std::max(1, picture.width() / Key.Shrink),
                                            std::max(1, picture.height() / Key.Shrink));
        } else {
            picture = DecodeImageAsStored(Bytes);
            if (scaled) {
                const int w = scaledSide(picture.width(), Key), h = scaledSide(picture.height(), Key);
                if (picture.depth() != 32 || Key.Shrink > 1) {
                    // Kept at its own depth until it has the size shown.
                    picture = areaScaledInBands(picture, w, h);
                } else {
                    // Qt scales a picture of a megapixel or more on premultiplied pixels, converting a copy of it:
                    // converted in place here, the whole picture is not held twice.
                    if (qint64(picture.width()) * picture.height() >= kSmoothScalerPixels)
                        picture.convertTo(QImage::Format_ARGB32_Premultiplied);
                    picture = picture.scaled(w, h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
                }
            }
        }
    } catch (const EImageError&) {
        return {};
    }
    if (picture.isNull() || picture.width() <= 0 || picture.height() <= 0)
        return {};
    if (picture.format() != QImage::Format_ARGB32)
        MakeStraightArgb32(picture);
    if (Key.Crop.isEmpty() || cropped)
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
