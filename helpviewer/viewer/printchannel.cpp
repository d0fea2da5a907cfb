// The messages between the viewer and its print service: framing and the page layout's bytes.
#include "helpviewer/viewer/printchannel.h"

#include <QDataStream>
#include <QIODevice>
#include <QtEndian>

#include <cmath>

namespace helpviewer {

namespace {

// Turns messages into bytes and back: PrintFrame puts a nine-byte header before the data, and a
// TPrintFrameReader cuts the stream of incoming bytes into frames again. The reader keeps what is
// incomplete until more is added, and a bad header ends it for good. The page layout travels as
// the data of such a frame; PageLayoutData and PageLayoutFromData must agree on the order of
// fields and the stream version, and the reading side checks each value before it builds a layout.
constexpr qsizetype LargeFrameBytes = qsizetype(1) << 30;
constexpr qsizetype TextFrameBytes = 1024 * 1024;
// Paper larger than 10 m a side, or margins as large, is no layout of a printer.
constexpr double MostPoints = 10.0 / 0.0254 * 72.0;

// NaN and infinity fail as well; the upper bound comes to about 28346 points.
bool withinSense(double value)
{
    return std::isfinite(value) && value >= 0 && value <= MostPoints;
}

} // namespace

qsizetype MaxPrintFrameBytes(TPrintMessage kind)
{
    switch (kind) {
    case TPrintMessage::pmLoad:
    case TPrintMessage::pmPdf:
    case TPrintMessage::pmResourceData: return LargeFrameBytes;
    case TPrintMessage::pmPages:
    case TPrintMessage::pmLoaded:
    case TPrintMessage::pmResource: return TextFrameBytes;
    }
    // Reached by a value that is none of the enumerators: no data is allowed for it.
    return 0;
}

// Kind pmPages, id 7 and three bytes of data give 02, 07 00 00 00, 03 00 00 00 and the data, 12
// bytes in all. Data beyond MaxPrintFrameBytes for its kind would be refused by the reader.
QByteArray PrintFrame(TPrintMessage kind, quint32 id, QByteArrayView data)
{
    QByteArray frame(PrintFrameHeader, Qt::Uninitialized);
    frame[0] = char(kind);
    qToLittleEndian(id, frame.data() + 1);
    qToLittleEndian(quint32(data.size()), frame.data() + 5);
    frame.append(data);
    return frame;
}

TPrintFrameReader::TPrintFrameReader(std::initializer_list<TPrintMessage> accepted) : FAccepted(accepted) {}

// One Add can complete several frames, so it is called until it gives nothing.
std::optional<TPrintFrame> TPrintFrameReader::Next()
{
    if (FFailed || FPending.size() < PrintFrameHeader)
        return std::nullopt;
    const auto kind = TPrintMessage(quint8(FPending[0]));
    const qsizetype length = qFromLittleEndian<quint32>(FPending.constData() + 5);
    // The kind and the length are judged as soon as they are there, not once the bytes they announce came.
    if (!FAccepted.contains(kind) || length > MaxPrintFrameBytes(kind)) {
        FFailed = true;
        FPending.clear();
        return std::nullopt;
    }
    // Nothing has been removed yet, so the next call reads the same header again.
    if (FPending.size() - PrintFrameHeader < length)
        return std::nullopt;
    TPrintFrame frame;
    frame.Kind = kind;
    frame.Id = qFromLittleEndian<quint32>(FPending.constData() + 1);
    frame.Data = FPending.mid(PrintFrameHeader, length);
    FPending.remove(0, PrintFrameHeader + length);
    return frame;
}

QByteArray PageLayoutData(const QPageLayout& layout)
{
    QByteArray data;
    QDataStream out(&data, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_6_0);
    const QPageSize size = layout.pageSize();
    const QSizeF defined = size.definitionSize();
    // Margins go in points, while the paper size above keeps the unit it was defined in.
    const QMarginsF margins = layout.margins(QPageLayout::Point);
    out << qint32(size.id()) << defined.width() << defined.height() << qint32(size.definitionUnits())
        << qint32(layout.orientation()) << margins.left() << margins.top() << margins.right() << margins.bottom();
    return data;
}

std::optional<QPageLayout> PageLayoutFromData(const QByteArray& data)
{
    QDataStream in(data);
    in.setVersion(QDataStream::Qt_6_0);
    qint32 id = 0, units = 0, orientation = 0;
    double width = 0, height = 0, left = 0, top = 0, right = 0, bottom = 0;
    in >> id >> width >> height >> units >> orientation >> left >> top >> right >> bottom;
    // Too few bytes spoil the status, and bytes left over mean this is not the form written above.
    if (in.status() != QDataStream::Ok || !in.atEnd())
        return std::nullopt;
    // Checked while still plain numbers, before they are cast to the enumerations.
    if (id < 0 || id > QPageSize::LastPageSize || units < QPageSize::Millimeter || units > QPageSize::Cicero
        || (orientation != QPageLayout::Portrait && orientation != QPageLayout::Landscape))
        return std::nullopt;
    for (const double points : {left, top, right, bottom})
        if (!withinSense(points))
            return std::nullopt;
    QPageSize size;
    // A standard size follows from its id; the width and height sent with it are not used.
    if (id != QPageSize::Custom) {
        size = QPageSize(QPageSize::PageSizeId(id));
    } else {
        if (!(width > 0) || !(height > 0) || !std::isfinite(width) || !std::isfinite(height))
            return std::nullopt;
        // An exact match keeps a size close to a standard one from being replaced by it.
        size = QPageSize(QSizeF(width, height), QPageSize::Unit(units), QString(), QPageSize::ExactMatch);
        // The bound is in points whatever the unit: 11000 mm are about 31181 points and are
        // refused.
        const QSizeF points = size.sizePoints();
        if (!size.isValid() || !withinSense(points.width()) || !withinSense(points.height()))
            return std::nullopt;
    }
    const QPageLayout layout(size, QPageLayout::Orientation(orientation), QMarginsF(left, top, right, bottom),
                             QPageLayout::Point);
    if (!layout.isValid())
        return std::nullopt;
    return layout;
}

} // namespace helpviewer
