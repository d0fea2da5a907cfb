// The WMF record loop: 16-bit records with their parameters in reverse order.
#include "drawing/metafile/metafilecanvas.h"
#include "drawing/metafile/metafileplay.h"
#include "drawing/metafile/metafilerecord.h"
#include "platform/codepage.h"

namespace {

// Turns a run of 16-bit metafile records into calls on a canvas. PlayWmfRecords finds where each
// record starts and ends and keeps the statistics, while PlayRecord picks the canvas call by
// function number and decodes the fields through a bounds-checked reader. Pens, brushes, mapping
// and clip set by one record stay in the canvas and affect later ones, so records must be played
// in file order. A record with fields outside its bytes costs only itself, but an impossible
// record size ends playback.
QRectF Ltrb(const TMetafileRecord& r, qsizetype offset)
{
    // Bottom, right, top, left.
    return QRectF(QPointF(r.I16(offset + 6), r.I16(offset + 4)), QPointF(r.I16(offset + 2), r.I16(offset)));
}

QPointF Yx(const TMetafileRecord& r, qsizetype offset)
{
    // Y comes first in the bytes: the words 5, 10 give the point (10, 5).
    return QPointF(r.I16(offset + 2), r.I16(offset));
}

std::vector<QPointF> Points16(const TMetafileRecord& r, qsizetype offset, int64_t count)
{
    // Checked before the vector is sized, so a huge or negative count throws instead of
    // allocating. Points in arrays are stored x first, unlike single points.
    r.NeedArray(offset, count, 4);
    std::vector<QPointF> points(static_cast<size_t>(count));
    for (int64_t i = 0; i < count; ++i)
        points[size_t(i)] = r.Point16(offset + 4 * i);
    return points;
}

bool PlayRecord(int function, const TMetafileRecord& r, TMetafileCanvas& c)
{
    // Parameters start at offset 6, behind the size and function.
    constexpr qsizetype p = 6;
    // Each case reads its fields before its single canvas call, so a record that is too short
    // throws with the canvas unchanged.
    switch (function) {
    case 0x0103: c.SetMapMode(r.I16(p)); break;
    case 0x020B: c.SetWindowOrg(Yx(r, p)); break;
    case 0x020C: c.SetWindowExt(QSizeF(r.I16(p + 2), r.I16(p))); break;
    case 0x020D: c.SetViewportOrg(Yx(r, p)); break;
    case 0x020E: c.SetViewportExt(QSizeF(r.I16(p + 2), r.I16(p))); break;
    case 0x020F: c.OffsetWindowOrg(Yx(r, p)); break;
    case 0x0211: c.OffsetViewportOrg(Yx(r, p)); break;
    // Both scale records store y denominator, y numerator, x denominator, x numerator, so they are
    // read back to front.
    case 0x0410: c.ScaleWindowExt(r.I16(p + 6), r.I16(p + 4), r.I16(p + 2), r.I16(p)); break;
    case 0x0412: c.ScaleViewportExt(r.I16(p + 6), r.I16(p + 4), r.I16(p + 2), r.I16(p)); break;
    case 0x001E: c.SaveDC(); break;
    case 0x0127: c.RestoreDC(r.I16(p)); break;
    case 0x0201: c.SetBkColor(MetafileColor(r.U32(p))); break;
    case 0x0209: c.SetTextColor(MetafileColor(r.U32(p))); break;
    case 0x0102: c.SetBkMode(r.U16(p)); break;
    case 0x0106: c.SetPolyFillMode(r.U16(p)); break;
    case 0x012E: c.SetTextAlign(r.U16(p)); break;
    case 0x0107: c.SetStretchBltMode(r.I16(p)); break;
    case 0x0104: // raster mode, mapper flags, palettes: nothing to draw
    case 0x0231:
    case 0x0035:
    case 0x0234:
    case 0x0037:
    case 0x0626: // escapes
        // Leaving through break returns true, which counts these records as played rather than
        // unknown.
        break;
    case 0x02FA: {
        TMfObject o;
        o.Kind = TMfObject::okPen;
        o.Pen.Style = r.U16(p);
        // The width is stored as a point of which only x counts. Its y at p + 4 is skipped, which
        // puts the colour at p + 6.
        o.Pen.Width = r.I16(p + 2);
        o.Pen.Color = MetafileColor(r.U32(p + 6));
        c.CreateObject(o);
        break;
    }
    case 0x02FC: {
        TMfObject o;
        o.Kind = TMfObject::okBrush;
        o.Brush.Style = r.U16(p);
        o.Brush.Color = MetafileColor(r.U32(p + 2));
        o.Brush.Hatch = r.U16(p + 6);
        if (o.Brush.Style == 3 || o.Brush.Style == 5)
            o.Brush.Style = 0; // a pattern without its bitmap: its colour
        c.CreateObject(o);
        break;
    }
    case 0x0142: {
        TMfObject o;
        o.Kind = TMfObject::okBrush;
        // BS_PATTERN (3) with a monochrome bitmap paints in the text and background colours.
        const QByteArray dib = r.Bytes(p + 4, r.Size() - p - 4);
        const TMetafileRecord info(dib.constData(), dib.size());
        // The size test keeps a short bitmap from throwing in U16(14); PatternBrush then still
        // supplies a brush and the object gets its slot. The bit count lies at 14 only in headers
        // of 40 bytes or more.
        const bool mono = r.U16(p) == 3 && dib.size() >= 16 && info.U32(0) >= 40 && info.U16(14) == 1;
        o.Brush = PatternBrush(dib, mono);
        c.CreateObject(o);
        break;
    }
    case 0x02FB: {
        TMfObject o;
        o.Kind = TMfObject::okFont;
        o.Font.Height = r.I16(p);
        o.Font.Width = r.I16(p + 2);
        o.Font.Escapement = r.I16(p + 4);
        o.Font.Weight = r.I16(p + 8);
        o.Font.Italic = r.U8(p + 10) != 0;
        o.Font.Underline = r.U8(p + 11) != 0;
        o.Font.StrikeOut = r.U8(p + 12) != 0;
        // The name may be cut short by the end of the record, so up to 32 bytes are taken. Text
        // after the first zero byte is dropped; without a zero byte all of it is the name.
        const QByteArray face = r.Bytes(p + 18, std::min<qsizetype>(32, std::max<qsizetype>(0, r.Size() - p - 18)));
        o.Font.Face = codepage::fromAnsi(face.left(face.indexOf('\0') < 0 ? face.size() : face.indexOf('\0')));
        c.CreateObject(o);
        break;
    }
    case 0x01F9: // pattern brush, palette, region: objects that take a slot
    case 0x00F7:
    // The canvas hands out the lowest free slot, so leaving these out would shift the numbers that
    // later select and delete records use.
    case 0x06FF: c.CreateObject(TMfObject()); break;
    case 0x012D: c.SelectObject(r.U16(p)); break;
    case 0x01F0: c.DeleteObject(r.U16(p)); break;
    case 0x0214: c.MoveTo(Yx(r, p)); break;
    case 0x0213: c.LineTo(Yx(r, p)); break;
    case 0x0325: c.Polyline(Points16(r, p + 2, r.I16(p))); break;
    case 0x0324: c.Polygon(Points16(r, p + 2, r.I16(p))); break;
    case 0x0538: {
        const int n = r.U16(p);
        r.NeedArray(p + 2, n, 2);
        std::vector<std::vector<QPointF>> polygons;
        // All counts come first, then the points of all polygons back to back. With n = 2 the
        // counts lie at 8 and 10 and the points start at 12; a first polygon of 3 points puts the
        // second at 24.
        qsizetype at = p + 2 + 2 * qsizetype(n);
        for (int i = 0; i < n; ++i) {
            const int count = r.U16(p + 2 + 2 * i);
            polygons.push_back(Points16(r, at, count));
            at += 4 * qsizetype(count);
        }
        c.PolyPolygon(polygons);
        break;
    }
    case 0x041B: c.Rectangle(Ltrb(r, p)); break;
    case 0x061C: c.RoundRect(Ltrb(r, p + 4), QSizeF(r.I16(p + 2), r.I16(p))); break;
    case 0x0418: c.Ellipse(Ltrb(r, p)); break;
    case 0x0817:
    case 0x081A:
    case 0x0830:
        // The end point is stored first, then the start point, then the rectangle.
        c.Arc(Ltrb(r, p + 8), Yx(r, p + 4), Yx(r, p), function == 0x0817 ? 0 : (function == 0x0830 ? 1 : 2));
        break;
    case 0x0521: {
        const int length = r.I16(p);
        r.NeedArray(p + 2, length, 1);
        // The text is padded to a whole word: 5 characters take 6 bytes, and the position follows
        // them.
        const qsizetype after = p + 2 + ((length + 1) & ~1);
        c.TextOut(Yx(r, after), codepage::fromAnsi(r.Bytes(p + 2, length)), nullptr);
        break;
    }
    case 0x0A32: {
        const QPointF ref = Yx(r, p);
        const int length = r.I16(p + 4);
        const unsigned options = r.U16(p + 6);
        qsizetype at = p + 8;
        QRectF box;
        // Either option bit means that the rectangle is present and must be stepped over, but only
        // 0x0002 passes it on as an opaque background.
        const bool hasRect = options & 0x0006;
        if (hasRect) {
            // This rectangle is stored left, top, right, bottom, so Ltrb would misread it.
            box = QRectF(QPointF(r.I16(at), r.I16(at + 2)), QPointF(r.I16(at + 4), r.I16(at + 6)));
            at += 8;
        }
        r.NeedArray(at, length, 1);
        // Character advances follow the text when the record has room for them.
        std::vector<double> dx;
        const qsizetype dxAt = at + ((length + 1) & ~1);
        if (length > 0 && r.Size() - dxAt >= 2 * qsizetype(length)) {
            for (int i = 0; i < length; ++i)
                dx.push_back(r.I16(dxAt + 2 * i));
        }
        c.TextOut(ref, codepage::fromAnsi(r.Bytes(at, length)), (options & 0x0002) ? &box : nullptr, dx);
        break;
    }
    case 0x0416: c.IntersectClipRect(Ltrb(r, p)); break;
    case 0x0415: c.ExcludeClipRect(Ltrb(r, p)); break;
    case 0x0220: c.OffsetClip(Yx(r, p)); break;
    case 0x012C: c.ResetClip(); break;
    case 0x041D: {
        const QPointF at = Yx(r, p + 8);
        c.PatBlt(QRectF(at, QSizeF(r.I16(p + 6), r.I16(p + 4))), r.U32(p));
        break;
    }
    case 0x0940:
    case 0x0B41:
    case 0x0F43: {
        const uint32_t rop = r.U32(p);
        const qsizetype words = r.Size() / 2;
        // Blits without a bitmap carry one reserved word where the bitmap would start.
        const bool noBitmap = function != 0x0F43 && words == (function >> 8) + 3;
        if (function == 0x0940) {
            const qsizetype q = noBitmap ? p + 2 : p;
            const QRectF dest(Yx(r, q + 12), QSizeF(r.I16(q + 10), r.I16(q + 8)));
            if (noBitmap) {
                c.PatBlt(dest, rop);
                break;
            }
            const QImage image = DecodeDib(r.Bytes(p + 16, r.Size() - p - 16));
            // This blit does not stretch, so the source takes the destination's size.
            c.DrawBitmap(dest, image, QRectF(Yx(r, p + 4), dest.size()), rop);
        } else {
            const qsizetype extra = function == 0x0F43 ? 2 : 0; // the colour usage word
            const qsizetype q = p + 4 + extra;
            const QSizeF srcSize(r.I16(q + 2), r.I16(q));
            QPointF src = Yx(r, q + 4);
            // The reserved word sits between the source and destination fields and moves the
            // latter by two bytes.
            const qsizetype d = noBitmap ? q + 10 : q + 8;
            const QRectF dest(Yx(r, d + 4), QSizeF(r.I16(d + 2), r.I16(d)));
            if (noBitmap) {
                c.PatBlt(dest, rop);
                break;
            }
            const qsizetype dib = d + 8;
            const QByteArray packed = r.Bytes(dib, r.Size() - dib);
            const QImage image = DecodeDib(packed);
            // Source rows of a bottom-up bitmap count from its last row.
            const TMetafileRecord info(packed.constData(), packed.size());
            // DrawBitmap expects top-down rows, and a positive header height means bottom-up. In a
            // picture 100 high, source y 10 with height 20 becomes 100 - 10 - 20 = 70.
            if (packed.size() >= 12 && info.U32(0) >= 40 && info.I32(8) > 0)
                src.setY(image.height() - src.y() - srcSize.height());
            c.DrawBitmap(dest, image, QRectF(src, srcSize), rop);
        }
        break;
    }
    default: return false;
    }
    return true;
}

} // namespace

void PlayWmfRecords(const QByteArray& bytes, qsizetype offset, TMetafileCanvas& canvas, TMetafileStats& stats)
{
    const TMetafileRecord file(bytes.constData(), bytes.size());
    qsizetype at = offset;
    while (true) {
        // A record needs 6 bytes for size and function. This test also keeps the two reads below,
        // which stand outside the try, from throwing.
        if (bytes.size() - at < 6) {
            stats.Truncated = true;
            return;
        }
        const uint64_t words = file.U32(at);
        const int function = file.U16(at + 4);
        // A size under 3 words could not cover its own header, and 0 would keep the loop on the
        // spot forever.
        if (words < 3 || words > uint64_t(bytes.size() - at) / 2) {
            stats.Truncated = true;
            return;
        }
        if (function == 0)
            return;
        // The reader sees this record alone, so a wrong count inside it cannot reach into the next
        // one.
        const TMetafileRecord record(bytes.constData() + at, qsizetype(words * 2));
        try {
            if (PlayRecord(function, record, canvas))
                ++stats.Played;
            else
                ++stats.Unknown;
        } catch (const EMetafileRecord&) {
            ++stats.Malformed;
        }
        // The step uses the size checked above, so it lands on the next record even after a
        // malformed one.
        at += qsizetype(words * 2);
    }
}
