// Metafile headers, the mapping of a picture's frame onto a rectangle, and playing into a field.
#include "drawing/metafile/metafile.h"

#include "drawing/fontinfo.h"
#include "drawing/gptexthelpers.h"
#include "drawing/metafile/metafilecanvas.h"
#include "drawing/metafile/metafileplay.h"
#include "drawing/metafile/metafilerecord.h"
#include "drawing/mygraphics.h"

#include <utility>

namespace {

constexpr uint32_t PlaceableKey = 0x9AC6CDD7;
constexpr uint32_t EmfSignature = 0x464D4520; // " EMF"

} // namespace

// The three tests cannot overlap: an EMF also starts with the word 1, but its second word is 0
// where a WMF must have 9. The sizes asked for, 22, 88 and 18 bytes, are checked before the fields
// behind them are read.
TMetafileKind TMetafile::Detect(const QByteArray& bytes)
{
    const TMetafileRecord r(bytes.constData(), bytes.size());
    try {
        if (bytes.size() >= 22 && r.U32(0) == PlaceableKey)
            return mfkWmfPlaceable;
        if (bytes.size() >= 88 && r.U32(0) == 1 && r.U32(40) == EmfSignature)
            return mfkEmf;
        if (bytes.size() >= 18 && (r.U16(0) == 1 || r.U16(0) == 2) && r.U16(2) == 9)
            return mfkWmf;
    } catch (const EMetafileRecord&) {
    }
    return mfkNone;
}

// FBytes is declared before FKind, so Detect sees the bytes already moved in. A header that throws
// while it is read turns the kind back to mfkNone, which makes IsValid false and stops Play before
// it draws.
TMetafile::TMetafile(QByteArray bytes) : FBytes(std::move(bytes)), FKind(Detect(FBytes))
{
    try {
        if (FKind == mfkEmf)
            ReadEmfHeader();
        else if (FKind != mfkNone)
            ReadWmfHeader();
    } catch (const EMetafileRecord&) {
        FKind = mfkNone;
    }
}

void TMetafile::ReadWmfHeader()
{
    const TMetafileRecord r(FBytes.constData(), FBytes.size());
    qsizetype header = 0;
    if (FKind == mfkWmfPlaceable) {
        FBounds = QRectF(QPointF(r.I16(6), r.I16(8)), QPointF(r.I16(10), r.I16(12))).normalized();
        FUnitsPerInch = r.U16(14);
        header = 22;
    }
    // Detect has matched just the key of a placeable file, so the standard header behind it is
    // checked here. The records follow its 18 bytes: at offset 18 in a plain WMF, at 22 + 18 = 40
    // in a placeable one.
    if ((r.U16(header) != 1 && r.U16(header) != 2) || r.U16(header + 2) != 9)
        throw EMetafileRecord();
    FFirstRecord = header + 18;
    if (FKind == mfkWmfPlaceable)
        return;
    // A plain WMF has no frame of its own: its first window is the picture.
    QPointF org;
    QSizeF ext(0, 0);
    for (qsizetype at = FFirstRecord; at + 6 <= FBytes.size();) {
        // Record sizes count 16-bit words, header included. Fewer than 3 would not cover the 6
        // header bytes and could stall the loop; more than the remaining bytes hold would run past
        // the end. An extent record of 5 words takes 10 bytes, with y at offset 6 and x at 8. If
        // no extent turns up, the bounds stay empty and the picture is not valid.
        const uint64_t words = r.U32(at);
        const int function = r.U16(at + 4);
        if (words < 3 || words > uint64_t(FBytes.size() - at) / 2 || function == 0)
            break;
        if (function == 0x020B && words >= 5)
            org = QPointF(r.I16(at + 8), r.I16(at + 6));
        if (function == 0x020C && words >= 5) {
            ext = QSizeF(r.I16(at + 8), r.I16(at + 6));
            break;
        }
        at += qsizetype(words * 2);
    }
    FBounds = QRectF(org, ext).normalized();
}

void TMetafile::ReadEmfHeader()
{
    const TMetafileRecord r(FBytes.constData(), FBytes.size());
    const uint32_t size = r.U32(4);
    // The fields read below reach up to byte 88, and the header's size is also where the first
    // record begins.
    if (size < 88 || size > uint32_t(FBytes.size()))
        throw EMetafileRecord();
    FFirstRecord = size;
    FBounds = r.Rect32(24).normalized();
    FDevicePixels = QSizeF(r.I32(72), r.I32(76));
    FDeviceMillimetres = QSizeF(r.I32(80), r.I32(84));
    FHandles = r.U16(56);
    if (FDevicePixels.width() <= 0 || FDevicePixels.height() <= 0 || FDeviceMillimetres.width() <= 0
        || FDeviceMillimetres.height() <= 0) {
        // Play divides by the millimetres and by the resolution made from them, so an unusable
        // device size becomes 96 pixels on 25.4 mm, which is 96 dpi.
        FDevicePixels = QSizeF(96, 96);
        FDeviceMillimetres = QSizeF(25.4, 25.4);
    }
}

void TMetafile::Play(TGPGraphics* graphics, const TGPRectF& dest)
{
    // The counts are cleared before the early return, so a picture that cannot be drawn reports
    // nothing played.
    FStats = TMetafileStats();
    if (!IsValid() || dest.Width <= 0 || dest.Height <= 0)
        return;
    // The leftmost matrix acts first. With a frame from 100 to 300 and a Dest 50 wide at X 10, x =
    // 200 becomes 100, then 25, then 35.
    const QTransform frameToDest = QTransform::fromTranslate(-FBounds.x(), -FBounds.y())
                                   * QTransform::fromScale(dest.Width / FBounds.width(), dest.Height / FBounds.height())
                                   * QTransform::fromTranslate(dest.X, dest.Y);
    if (FKind == mfkEmf) {
        // Device pixels of the reference device to hundredths of a millimetre, then the frame.
        const double pxPerMmX = FDevicePixels.width() / FDeviceMillimetres.width();
        const double pxPerMmY = FDevicePixels.height() / FDeviceMillimetres.height();
        TMetafileCanvas canvas(graphics, QTransform::fromScale(100 / pxPerMmX, 100 / pxPerMmY) * frameToDest, false);
        canvas.SetDeviceResolution(pxPerMmX, pxPerMmY);
        PlayEmfRecords(FBytes, FFirstRecord, canvas, FStats);
    } else {
        // The window starts as the frame, so the unit square of the window is the frame.
        const QTransform unitToDest =
            QTransform::fromScale(dest.Width, dest.Height) * QTransform::fromTranslate(dest.X, dest.Y);
        TMetafileCanvas canvas(graphics, unitToDest, true);
        canvas.SetWindowOrg(FBounds.topLeft());
        canvas.SetWindowExt(FBounds.size());
        // Pattern pixels of a screen at 96 dpi; a plain WMF does not say how long its units are: one each.
        const double unitsPerPixel = FUnitsPerInch > 0 ? FUnitsPerInch / 96.0 : 1;
        canvas.SetPatternPixel(QTransform::fromScale(unitsPerPixel, unitsPerPixel) * frameToDest);
        PlayWmfRecords(FBytes, FFirstRecord, canvas, FStats);
    }
}

qint64 MetafileLengthFromHeader(const QByteArray& head)
{
    // A WMF header counts words, so 500 there means 1000 bytes, and 1022 behind a placeable
    // header. Widening to 64 bits before doubling keeps large counts from wrapping.
    const TMetafileRecord r(head.constData(), head.size());
    try {
        switch (TMetafile::Detect(head)) {
        case mfkEmf: return r.U32(48);
        case mfkWmf: return qint64(r.U32(6)) * 2;
        case mfkWmfPlaceable: return 22 + qint64(r.U32(22 + 6)) * 2;
        case mfkNone: break;
        }
    } catch (const EMetafileRecord&) {
    }
    return 0;
}

TGPRectF MetafileOutRect(const QRectF& bounds, const TGPRectF& rect, bool stretch)
{
    if (stretch || bounds.width() <= 0 || bounds.height() <= 0 || rect.Width <= 0 || rect.Height <= 0)
        return rect;
    // The smaller ratio lets both sides fit. A 200 by 100 frame in a 100 by 100 Rect gets scale
    // 0.5 and so 100 by 50, moved down by 25 to centre it.
    const double scale = std::min(rect.Width / bounds.width(), rect.Height / bounds.height());
    const float w = float(bounds.width() * scale), h = float(bounds.height() * scale);
    return TGPRectF(rect.X + (rect.Width - w) / 2, rect.Y + (rect.Height - h) / 2, w, h);
}

bool DrawMetafile(TMyGraphics* graphics, const QByteArray& bytes, const TGPRectF& rect, bool stretch,
                  const QString& name)
{
    TMetafile metafile(bytes);
    if (metafile.IsValid()) {
        metafile.Play(graphics, MetafileOutRect(metafile.Bounds(), rect, stretch));
        // A valid picture that played no record also ends in the placeholder.
        if (metafile.Stats().Played > 0)
            return true;
    }
    const TGPFontInfo font;
    DrawImagePlaceholder(graphics, &font, rect, name);
    return false;
}
