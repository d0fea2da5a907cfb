// The EMF record loop: 32-bit records, paths, world transform and bitmaps by offset.
#include "drawing/metafile/metafilecanvas.h"
#include "drawing/metafile/metafileplay.h"
#include "drawing/metafile/metafilerecord.h"
#include "platform/codepage.h"

#include <algorithm>

namespace {

// Replays the records of an EMF on a canvas. PlayEmfRecords walks the bytes record by record and
// gives each one to PlayRecord, which picks the canvas call by the type number and reads its
// arguments at fixed offsets, with helpers for the point lists, bitmaps, regions, fonts and text
// advances. The canvas carries the drawing state from one record to the next, so they have to be
// played in file order. A record whose contents do not hold together raises EMetafileRecord, which
// costs that record alone, while a broken record size ends the whole run.
constexpr uint32_t EmfPlusSignature = 0x2B464D45; // "EMF+"
constexpr uint32_t MaxRegionRects = 10000;
constexpr uint32_t MaxStyleEntries = 16; // as many as GDI takes for a pen of the user's style
constexpr uint32_t EtoPdy = 0x2000;

// Reads count points from offset, 8 bytes each when wide and 4 otherwise. The array is checked
// against the record before the vector is sized from the same count.
std::vector<QPointF> Points(const TMetafileRecord& r, qsizetype offset, int64_t count, bool wide)
{
    r.NeedArray(offset, count, wide ? 8 : 4);
    std::vector<QPointF> points(static_cast<size_t>(count));
    for (int64_t i = 0; i < count; ++i)
        points[size_t(i)] = wide ? r.Point32(offset + 8 * i) : r.Point16(offset + 4 * i);
    return points;
}

// Splits one run of points into several figures. The figure counts start at 32 and the points
// follow them directly: with n = 2 the points begin at 40, and if the first wide figure has 3
// points the second begins at 64.
std::vector<std::vector<QPointF>> PolyPoints(const TMetafileRecord& r, bool wide)
{
    const uint32_t n = r.U32(24);
    const uint32_t total = r.U32(28);
    r.NeedArray(32, n, 4);
    const qsizetype first = 32 + 4 * qsizetype(n);
    r.NeedArray(first, total, wide ? 8 : 4);
    std::vector<std::vector<QPointF>> result;
    qsizetype at = first;
    int64_t left = total;
    for (uint32_t i = 0; i < n; ++i) {
        const uint32_t count = r.U32(32 + 4 * i);
        // The counts together may not exceed the stated total; points left over after the last
        // figure are ignored.
        if (count > left)
            throw EMetafileRecord();
        left -= count;
        result.push_back(Points(r, at, count, wide));
        at += qsizetype(count) * (wide ? 8 : 4);
    }
    return result;
}

// The record's bitmap as a packed DIB: its header and colours, then its bits.
QByteArray RecordDib(const TMetafileRecord& r, qsizetype bmiAt, qsizetype bitsAt)
{
    // Each part is described by an offset from the start of the record and, 4 bytes on, a length.
    const uint32_t offBmi = r.U32(bmiAt), cbBmi = r.U32(bmiAt + 4);
    const uint32_t offBits = r.U32(bitsAt), cbBits = r.U32(bitsAt + 4);
    return r.Bytes(offBmi, cbBmi) + r.Bytes(offBits, cbBits);
}

QImage RecordBitmap(const TMetafileRecord& r, qsizetype bmiAt, qsizetype bitsAt)
{
    return DecodeDib(RecordDib(r, bmiAt, bitsAt));
}

// Source rows of a bottom-up bitmap count from its last row.
QRectF SourceRect(const TMetafileRecord& r, qsizetype bmiAt, const QImage& image, QRectF source)
{
    const uint32_t offBmi = r.U32(bmiAt);
    // A positive height marks the bottom-up order. In an image 100 rows high, a source at y 10
    // with height 20 moves to 100 - 10 - 20 = 70. Headers shorter than 40 bytes leave the source
    // as it is.
    if (r.U32(offBmi) >= 40 && r.I32(offBmi + 8) > 0)
        source.moveTop(image.height() - source.y() - source.height());
    return source;
}

// Builds a path from region data: a 32-byte header with the rectangle count at 8, then 16 bytes
// for each rectangle. Data too short for the header gives an empty path, not an error.
QPainterPath RegionPath(const TMetafileRecord& r, qsizetype at, uint32_t size)
{
    QPainterPath path;
    if (size < 32)
        return path;
    r.Need(at, size);
    const uint32_t count = r.U32(at + 8);
    r.NeedArray(at + 32, count, 16);
    // Clipping combines regions as paths; beyond this many rectangles that would stall the drawing.
    if (count > MaxRegionRects)
        throw EMetafileRecord();
    for (uint32_t i = 0; i < count; ++i)
        path.addRect(r.Rect32(at + 32 + 16 * qsizetype(i)).normalized());
    return path;
}

TMfFont LogFontW(const TMetafileRecord& r, qsizetype at)
{
    TMfFont f;
    f.Height = r.I32(at);
    f.Width = r.I32(at + 4);
    f.Escapement = r.I32(at + 8);
    f.Weight = r.I32(at + 16);
    f.Italic = r.U8(at + 20) != 0;
    f.Underline = r.U8(at + 21) != 0;
    f.StrikeOut = r.U8(at + 22) != 0;
    // The face name ends at the first zero or after 32 UTF-16 units, so a name that fills the
    // field needs no terminator.
    for (int i = 0; i < 32; ++i) {
        const uint16_t ch = r.U16(at + 28 + 2 * i);
        if (ch == 0)
            break;
        f.Face.append(QChar(ch));
    }
    return f;
}

// The dash and gap lengths of a pen of the user's style; an odd count runs through twice, so that each entry
// is a dash once and a gap once.
std::vector<float> StyleEntries(const TMetafileRecord& r)
{
    const uint32_t count = r.U32(48);
    // The full count has to fit the record even though only the first 16 entries are used.
    r.NeedArray(52, count, 4);
    std::vector<float> entries;
    for (uint32_t i = 0; i < std::min(count, MaxStyleEntries); ++i)
        entries.push_back(float(r.U32(52 + 4 * qsizetype(i))));
    if (entries.size() % 2)
        entries.insert(entries.end(), entries.begin(), entries.end());
    // Also true for a list without entries, so that one and a list of zeros both come back empty.
    const bool allZero = std::all_of(entries.begin(), entries.end(), [](float e) { return e == 0; });
    return allZero ? std::vector<float>() : entries;
}

// The character advances of a text record (ETO_PDY: pairs of horizontal and vertical advances); none when
// the record has none.
std::vector<double> Advances(const TMetafileRecord& r, uint32_t offDx, uint32_t chars, uint32_t options)
{
    if (offDx == 0 || chars == 0)
        return {};
    // With pairs the stride doubles and only the horizontal value is kept: character 3 is read at
    // offDx + 24.
    const qsizetype step = (options & EtoPdy) ? 2 : 1;
    r.NeedArray(offDx, int64_t(chars) * step, 4);
    std::vector<double> dx(chars);
    for (uint32_t i = 0; i < chars; ++i)
        dx[i] = r.I32(offDx + 4 * step * qsizetype(i));
    return dx;
}

// Type and size fill the first 8 bytes of a record, so the arguments start at offset 8. Returns
// false only for a type not listed here; the types that are listed but have no effect count as
// played.
bool PlayRecord(uint32_t type, const TMetafileRecord& r, TMetafileCanvas& c, TMetafileStats& stats)
{
    switch (type) {
    case 2:
    case 3:
    case 4:
    case 5:
    case 6:
    case 85:
    case 86:
    case 87:
    case 88:
    case 89: {
        // Types 2 to 6 hold 32-bit points and 85 to 89 the same shapes with 16-bit points; taking
        // off 83 maps 85 to 2 and 89 to 6.
        const bool wide = type < 85;
        const uint32_t kind = wide ? type : type - 83;
        const auto points = Points(r, 28, r.U32(24), wide);
        switch (kind) {
        case 2: c.PolyBezier(points); break;
        case 3: c.Polygon(points); break;
        case 4: c.Polyline(points); break;
        case 5: c.PolyBezierTo(points); break;
        default: c.PolylineTo(points); break;
        }
        break;
    }
    case 7: c.PolyPolyline(PolyPoints(r, true)); break;
    case 8: c.PolyPolygon(PolyPoints(r, true)); break;
    case 90: c.PolyPolyline(PolyPoints(r, false)); break;
    case 91: c.PolyPolygon(PolyPoints(r, false)); break;
    case 9: c.SetWindowExt(QSizeF(r.I32(8), r.I32(12))); break;
    case 10: c.SetWindowOrg(r.Point32(8)); break;
    case 11: c.SetViewportExt(QSizeF(r.I32(8), r.I32(12))); break;
    case 12: c.SetViewportOrg(r.Point32(8)); break;
    case 17: c.SetMapMode(r.I32(8)); break;
    case 18: c.SetBkMode(r.I32(8)); break;
    case 19: c.SetPolyFillMode(r.I32(8)); break;
    case 22: c.SetTextAlign(r.U32(8)); break;
    case 24: c.SetTextColor(MetafileColor(r.U32(8))); break;
    case 25: c.SetBkColor(MetafileColor(r.U32(8))); break;
    case 21: c.SetStretchBltMode(r.I32(8)); break;
    case 13:
    case 15:
    case 16:
    case 20:
    case 23:
    case 28:
    case 48:
    case 49:
    case 50:
    case 51:
    case 52:
    case 57:
    case 58:
    case 65:
    case 66:
    case 98:
    case 99:
    case 100:
    case 101:
    case 102:
    case 115:
    case 120: break; // state without visible effect here
    case 26: c.OffsetClip(r.Point32(8)); break;
    case 27: c.MoveTo(r.Point32(8)); break;
    case 29: c.ExcludeClipRect(r.Rect32(8)); break;
    case 30: c.IntersectClipRect(r.Rect32(8)); break;
    case 31: c.ScaleViewportExt(r.I32(8), r.I32(12), r.I32(16), r.I32(20)); break;
    case 32: c.ScaleWindowExt(r.I32(8), r.I32(12), r.I32(16), r.I32(20)); break;
    case 33: c.SaveDC(); break;
    case 34: c.RestoreDC(r.I32(8)); break;
    case 35:
    case 36: {
        // The six floats lie in the order QTransform takes them: m11, m12, m21, m22, dx, dy.
        const QTransform t(r.F32(8), r.F32(12), r.F32(16), r.F32(20), r.F32(24), r.F32(28));
        if (type == 35)
            c.SetWorldTransform(t);
        else
            c.ModifyWorldTransform(t, int(r.U32(32)));
        break;
    }
    case 37: c.SelectObject(r.U32(8)); break;
    case 40: c.DeleteObject(r.U32(8)); break;
    case 38: {
        TMfObject o;
        o.Kind = TMfObject::okPen;
        o.Pen.Style = int(r.U32(12));
        o.Pen.Width = float(r.I32(16));
        o.Pen.Color = MetafileColor(r.U32(24));
        c.CreateObjectAt(r.U32(8), o);
        break;
    }
    case 95: {
        TMfObject o;
        o.Kind = TMfObject::okPen;
        // The mask below clears bits 12 to 15 and keeps the rest. A style of 0x12007 is stored as
        // 0x10007, takes its width from the record because bit 0x10000 is set, and loads dashes
        // because its low four bits are 7.
        const uint32_t style = r.U32(28);
        // Geometric pens have a width in logical units; cosmetic ones draw one pixel.
        o.Pen.Style = int(style & 0xFFFF0FFF);
        o.Pen.Width = (style & 0x10000) ? float(r.U32(32)) : 0.0f;
        o.Pen.Color = MetafileColor(r.U32(40));
        if (r.U32(36) == 1)
            o.Pen.Style = 5; // a hollow brush draws nothing
        // Asks the style from the record, as Pen.Style may have just been replaced for a hollow
        // brush.
        if ((style & 0x0F) == 7)
            o.Pen.Dashes = StyleEntries(r);
        c.CreateObjectAt(r.U32(8), o);
        break;
    }
    case 39: {
        TMfObject o;
        o.Kind = TMfObject::okBrush;
        o.Brush.Style = int(r.U32(12));
        o.Brush.Color = MetafileColor(r.U32(16));
        o.Brush.Hatch = int(r.U32(20));
        // Any style but 1 and 2 is played as 0 here; brushes made from a bitmap come with types 93
        // and 94.
        if (o.Brush.Style != 1 && o.Brush.Style != 2)
            o.Brush.Style = 0;
        c.CreateObjectAt(r.U32(8), o);
        break;
    }
    case 93:
    case 94: {
        TMfObject o;
        o.Kind = TMfObject::okBrush;
        o.Brush = PatternBrush(RecordDib(r, 16, 24), type == 93);
        c.CreateObjectAt(r.U32(8), o);
        break;
    }
    case 82: {
        TMfObject o;
        o.Kind = TMfObject::okFont;
        o.Font = LogFontW(r, 12);
        c.CreateObjectAt(r.U32(8), o);
        break;
    }
    case 42: c.Ellipse(r.Rect32(8)); break;
    case 43: c.Rectangle(r.Rect32(8)); break;
    case 44: c.RoundRect(r.Rect32(8), QSizeF(r.I32(24), r.I32(28))); break;
    // The four arc types share one layout, a box at 8 and two points at 24 and 32, and differ in
    // the last argument.
    case 45: c.Arc(r.Rect32(8), r.Point32(24), r.Point32(32), 0); break;
    case 46: c.Arc(r.Rect32(8), r.Point32(24), r.Point32(32), 1); break;
    case 47: c.Arc(r.Rect32(8), r.Point32(24), r.Point32(32), 2); break;
    case 55: c.Arc(r.Rect32(8), r.Point32(24), r.Point32(32), 3); break;
    case 54: c.LineTo(r.Point32(8)); break;
    case 59: c.BeginPath(); break;
    case 60: c.EndPath(); break;
    case 61: c.CloseFigure(); break;
    case 62: c.FillPath(); break;
    case 63: c.StrokeAndFillPath(); break;
    case 64: c.StrokePath(); break;
    case 67: c.SelectClipPath(r.I32(8)); break;
    case 68: c.AbortPath(); break;
    case 70:
        // A comment may be shorter than 16 bytes, so the size is tested before the signature is
        // read. EMF+ comments are only counted; their contents are not played.
        if (r.Size() >= 16 && r.U32(12) == EmfPlusSignature)
            ++stats.EmfPlusComments;
        break;
    case 75: {
        const uint32_t size = r.U32(8);
        const int mode = r.I32(12);
        // No region data together with mode 5 removes the clipping; under any other mode it stands
        // for an empty region.
        if (size == 0 && mode == 5)
            c.ResetClip();
        else
            c.SelectClipRegion(RegionPath(r, 16, size), mode);
        break;
    }
    case 71: {
        // The region in the brush the record names; the brush selected before stays.
        const QPainterPath region = RegionPath(r, 32, r.U32(24));
        c.SaveDC();
        c.SelectObject(r.U32(28));
        c.FillRegion(region);
        c.RestoreDC(-1);
        break;
    }
    case 76:
    case 77: {
        const QRectF dest(QPointF(r.I32(24), r.I32(28)), QSizeF(r.I32(32), r.I32(36)));
        const uint32_t rop = r.U32(40);
        // A bitmap header of length 0 means the record has no source picture, and the area is
        // filled by the raster operation alone.
        if (r.U32(88) == 0) {
            c.PatBlt(dest, rop);
            break;
        }
        const QImage image = RecordBitmap(r, 84, 92);
        // Type 77 stretches and has a source size of its own; type 76 copies at the size of the
        // destination.
        const QSizeF srcSize = type == 77 ? QSizeF(r.I32(100), r.I32(104)) : dest.size();
        c.DrawBitmap(dest, image, QRectF(QPointF(r.I32(44), r.I32(48)), srcSize), rop);
        break;
    }
    case 80:
    case 81: {
        const QRectF source(QPointF(r.I32(32), r.I32(36)), QSizeF(r.I32(40), r.I32(44)));
        // Type 80 has neither a destination size nor a raster operation, so it draws at the source
        // size with a fixed operation.
        const QSizeF destSize = type == 81 ? QSizeF(r.I32(72), r.I32(76)) : source.size();
        const QRectF dest(QPointF(r.I32(24), r.I32(28)), destSize);
        const QImage image = RecordBitmap(r, 48, 56);
        c.DrawBitmap(dest, image, SourceRect(r, 48, image, source), type == 81 ? r.U32(68) : 0x00CC0020);
        break;
    }
    case 83:
    case 84: {
        const QPointF ref = r.Point32(36);
        const uint32_t chars = r.U32(44);
        const uint32_t offString = r.U32(48);
        const uint32_t options = r.U32(52);
        const QRectF box = r.Rect32(56);
        QString text;
        // Type 84 stores UTF-16 units, type 83 one byte per counted character in the ANSI code
        // page, hence the different element sizes in the checks.
        if (type == 84) {
            r.NeedArray(offString, chars, 2);
            text.reserve(qsizetype(chars));
            for (uint32_t i = 0; i < chars; ++i)
                text.append(QChar(r.U16(offString + 2 * qsizetype(i))));
        } else {
            r.NeedArray(offString, chars, 1);
            text = codepage::fromAnsi(r.Bytes(offString, chars));
        }
        // The box counts only when its option bit is set. It is a local variable, so the pointer
        // holds for this call only.
        c.TextOut(ref, text, (options & 0x0002) ? &box : nullptr, Advances(r, r.U32(72), chars, options));
        break;
    }
    default: return false;
    }
    return true;
}

} // namespace

// Plays from offset until the end record, type 14. Running out of bytes before it, or an offset
// past the end, sets Truncated; what was drawn up to then stays. The counters in stats are added
// to, not reset.
void PlayEmfRecords(const QByteArray& bytes, qsizetype offset, TMetafileCanvas& canvas, TMetafileStats& stats)
{
    const TMetafileRecord file(bytes.constData(), bytes.size());
    qsizetype at = offset;
    while (true) {
        if (bytes.size() - at < 8) {
            stats.Truncated = true;
            return;
        }
        const uint32_t type = file.U32(at);
        const uint32_t size = file.U32(at + 4);
        // A size of 0 would keep the loop on the same record for good, and one past the end would
        // read beyond the bytes: with 20 left, 24 is refused. The subtraction cannot go negative
        // after the check above.
        if (size < 8 || size > uint64_t(bytes.size() - at)) {
            stats.Truncated = true;
            return;
        }
        if (type == 14)
            return;
        // A view of this record alone, so that offsets inside it count from its own start.
        const TMetafileRecord record(bytes.constData() + at, size);
        try {
            if (PlayRecord(type, record, canvas, stats))
                ++stats.Played;
            else
                ++stats.Unknown;
        } catch (const EMetafileRecord&) {
            ++stats.Malformed;
        }
        // Reached after a malformed record too, since its size has already been checked and the
        // next record can still be found.
        at += size;
    }
}
