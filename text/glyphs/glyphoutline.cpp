// Glyph outline queries in the GDI native record form, read unhinted from the face's own outline tables.
#include "text/glyphs/glyphoutline.h"

#include "platform/gdiplus/font.h"

#include <QHash>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

struct TOutlinePoint {
    double x = 0, y = 0;
    bool onCurve = true;
};
using TContour = std::vector<TOutlinePoint>;

// Big-endian reads that refuse anything past the end of the table.
struct TTableReader {
    const QByteArray& data;
    bool has(qsizetype o, qsizetype n) const { return o >= 0 && n >= 0 && o + n <= data.size(); }
    uint8_t u8(qsizetype o) const { return has(o, 1) ? uint8_t(data[o]) : 0; }
    uint16_t u16(qsizetype o) const { return uint16_t(u8(o) << 8 | u8(o + 1)); }
    int16_t s16(qsizetype o) const { return int16_t(u16(o)); }
    uint32_t u32(qsizetype o) const { return uint32_t(u16(o)) << 16 | u16(o + 2); }
};

// The TrueType outline tables of one face, fetched once per face and thread.
struct TGlyfTables {
    QByteArray glyf, loca;
    bool longLoca = false;
    int numGlyphs = 0;
    bool valid() const { return !glyf.isEmpty() && !loca.isEmpty(); }
};

const TGlyfTables& glyfTables(const fontfaces::TFontFace* face)
{
    thread_local QHash<const fontfaces::TFontFace*, TGlyfTables> cache;
    auto it = cache.find(face);
    if (it == cache.end()) {
        TGlyfTables t;
        t.glyf = face->raw.fontTable("glyf");
        t.loca = face->raw.fontTable("loca");
        const QByteArray head = face->raw.fontTable("head");
        const QByteArray maxp = face->raw.fontTable("maxp");
        t.longLoca = TTableReader{head}.s16(50) == 1;
        t.numGlyphs = TTableReader{maxp}.u16(4);
        it = cache.insert(face, t);
    }
    return *it;
}

void readGlyf(const TGlyfTables& t, uint32_t glyph, double m[6], int depth, std::vector<TContour>& out);

// The point flags of a simple glyph, repeats expanded; false when the table ends first.
bool readFlags(const TTableReader& r, qsizetype& p, qsizetype end, int points, std::vector<uint8_t>& flags)
{
    flags.reserve(size_t(points));
    while (int(flags.size()) < points) {
        if (!r.has(p, 1) || p >= end)
            return false;
        const uint8_t f = r.u8(p++);
        int repeat = 1;
        if (f & 8) {
            if (!r.has(p, 1))
                return false;
            repeat += r.u8(p++);
        }
        for (int k = 0; k < repeat && int(flags.size()) < points; ++k)
            flags.push_back(f);
    }
    return true;
}

// One coordinate of every point, each stored as a change from the previous one: a byte whose sign the
// SameOrPositive flag gives when the Short flag is set, else a word unless SameOrPositive says "unchanged".
std::vector<int> readCoordinates(const TTableReader& r, qsizetype& p, const std::vector<uint8_t>& flags,
                                 uint8_t shortBit, uint8_t sameOrPositiveBit)
{
    std::vector<int> values(flags.size());
    int v = 0;
    for (size_t i = 0; i < flags.size(); ++i) {
        const uint8_t f = flags[i];
        if (f & shortBit) {
            const int d = r.u8(p++);
            v += (f & sameOrPositiveBit) ? d : -d;
        } else if (!(f & sameOrPositiveBit)) {
            v += r.s16(p);
            p += 2;
        }
        values[i] = v;
    }
    return values;
}

// A simple glyph: contour end points, instructions (skipped), flags, x and y coordinates.
void readSimpleGlyph(const TTableReader& r, qsizetype start, qsizetype end, int contours, const double m[6],
                     std::vector<TContour>& out)
{
    qsizetype p = start + 10;
    std::vector<int> ends(contours);
    for (int i = 0; i < contours; ++i, p += 2)
        ends[i] = r.u16(p);
    if (contours == 0 || !r.has(p, 2))
        return;
    const int points = ends.back() + 1;
    p += 2 + r.u16(p); // instructions
    std::vector<uint8_t> flags;
    if (!readFlags(r, p, end, points, flags))
        return;
    const std::vector<int> xs = readCoordinates(r, p, flags, 2, 16);
    const std::vector<int> ys = readCoordinates(r, p, flags, 4, 32);
    if (p > end)
        return;
    int first = 0;
    for (int e : ends) {
        if (e < first || e >= points)
            return;
        TContour c;
        for (int i = first; i <= e; ++i)
            c.push_back(TOutlinePoint{m[0] * xs[i] + m[2] * ys[i] + m[4], m[1] * xs[i] + m[3] * ys[i] + m[5],
                                      bool(flags[i] & 1)});
        out.push_back(std::move(c));
        first = e + 1;
    }
}

// A composite glyph: components with offsets and optional scales, each read with its matrix after the parent's.
void readCompositeGlyph(const TGlyfTables& t, const TTableReader& r, qsizetype start, qsizetype end, const double m[6],
                        int depth, std::vector<TContour>& out)
{
    qsizetype p = start + 10;
    for (;;) {
        if (!r.has(p, 4) || p >= end)
            return;
        const uint16_t flags = r.u16(p);
        const uint16_t component = r.u16(p + 2);
        p += 4;
        double dx = 0, dy = 0;
        if (flags & 1) {
            dx = r.s16(p);
            dy = r.s16(p + 2);
            p += 4;
        } else {
            dx = int8_t(r.u8(p));
            dy = int8_t(r.u8(p + 1));
            p += 2;
        }
        if (!(flags & 2))
            dx = dy = 0; // point matching is not used by the faces we ship with
        double a = 1, b = 0, c = 0, d = 1;
        if (flags & 8) {
            a = d = r.s16(p) / 16384.0;
            p += 2;
        } else if (flags & 0x40) {
            a = r.s16(p) / 16384.0;
            d = r.s16(p + 2) / 16384.0;
            p += 4;
        } else if (flags & 0x80) {
            a = r.s16(p) / 16384.0;
            b = r.s16(p + 2) / 16384.0;
            c = r.s16(p + 4) / 16384.0;
            d = r.s16(p + 6) / 16384.0;
            p += 8;
        }
        // Component matrix first, then the parent's.
        double cm[6] = {m[0] * a + m[2] * b, m[1] * a + m[3] * b,          m[0] * c + m[2] * d,
                        m[1] * c + m[3] * d, m[0] * dx + m[2] * dy + m[4], m[1] * dx + m[3] * dy + m[5]};
        readGlyf(t, component, cm, depth + 1, out);
        if (!(flags & 0x20))
            return;
    }
}

// Outline of one glyph from the 'glyf' table; composite glyphs are resolved to a bounded depth.
void readGlyf(const TGlyfTables& t, uint32_t glyph, double m[6], int depth, std::vector<TContour>& out)
{
    if (depth > 8 || int(glyph) >= t.numGlyphs)
        return;
    const TTableReader loca{t.loca};
    const qsizetype start = t.longLoca ? qsizetype(loca.u32(4 * glyph)) : qsizetype(loca.u16(2 * glyph)) * 2;
    const qsizetype end = t.longLoca ? qsizetype(loca.u32(4 * glyph + 4)) : qsizetype(loca.u16(2 * glyph + 2)) * 2;
    const TTableReader r{t.glyf};
    if (end <= start || !r.has(start, 10) || !r.has(start, end - start))
        return;
    const int contours = r.s16(start);
    if (contours >= 0)
        readSimpleGlyph(r, start, end, contours, m, out);
    else
        readCompositeGlyph(t, r, start, end, m, depth, out);
}

class TRecordWriter {
public:
    explicit TRecordWriter(const TMat2& m, double scale) : FM(m), FScale(scale) {}

    void beginPolygon(const TOutlinePoint& start)
    {
        FPolygonStart = FData.size();
        put32(0);
        put32(TT_POLYGON_TYPE);
        putPoint(start);
        FCurveStart = -1;
    }
    void curvePoint(uint16_t type, const TOutlinePoint& p)
    {
        if (FCurveStart < 0 || FCurveType != type) {
            FCurveStart = FData.size();
            FCurveType = type;
            put16(type);
            put16(0);
        }
        putPoint(p);
        uint16_t n;
        std::memcpy(&n, FData.data() + FCurveStart + 2, 2);
        ++n;
        std::memcpy(FData.data() + FCurveStart + 2, &n, 2);
    }
    // A spline record ends at its on-curve point; the next piece starts a record of its own.
    void endCurve() { FCurveStart = -1; }
    void endPolygon()
    {
        const uint32_t size = uint32_t(FData.size() - FPolygonStart);
        std::memcpy(FData.data() + FPolygonStart, &size, 4);
    }
    const QByteArray& data() const { return FData; }

private:
    void put16(uint16_t v) { FData.append(reinterpret_cast<const char*>(&v), 2); }
    void put32(uint32_t v) { FData.append(reinterpret_cast<const char*>(&v), 4); }
    void putPoint(const TOutlinePoint& p)
    {
        const double x = p.x * FScale, y = p.y * FScale;
        put32(uint32_t(FloatToFixed(FM.eM11 * x + FM.eM21 * y)));
        put32(uint32_t(FloatToFixed(FM.eM12 * x + FM.eM22 * y)));
    }

    TMat2 FM;
    double FScale;
    QByteArray FData;
    qsizetype FPolygonStart = 0;
    qsizetype FCurveStart = -1;
    uint16_t FCurveType = 0;
};

// Quadratic contours as line and quadratic spline records: a spline record holds its run of control
// points followed by the on-curve point it ends on, as the native format does.
void writeQuadraticContour(TRecordWriter& w, TContour c)
{
    if (c.size() < 2)
        return;
    int firstOn = -1;
    for (size_t i = 0; i < c.size(); ++i)
        if (c[i].onCurve) {
            firstOn = int(i);
            break;
        }
    if (firstOn < 0) {
        const TOutlinePoint mid{(c.back().x + c[0].x) / 2, (c.back().y + c[0].y) / 2, true};
        c.insert(c.begin(), mid);
        firstOn = 0;
    }
    std::rotate(c.begin(), c.begin() + firstOn, c.end());
    w.beginPolygon(c[0]);
    const size_t n = c.size();
    for (size_t i = 1; i <= n; ++i) {
        const TOutlinePoint& p = c[i % n];
        if (i == n && c[n - 1].onCurve)
            break; // the closing line is implied
        if (p.onCurve && !c[i - 1].onCurve) {
            w.curvePoint(TT_PRIM_QSPLINE, p);
            w.endCurve();
        } else if (p.onCurve) {
            w.curvePoint(TT_PRIM_LINE, p);
        } else {
            if (c[i - 1].onCurve)
                w.endCurve();
            w.curvePoint(TT_PRIM_QSPLINE, p);
        }
    }
    w.endPolygon();
}

// Faces without TrueType outlines: Qt's unhinted path holds lines and cubic pieces, written as
// line and cubic spline records.
void writeCubicPath(TRecordWriter& w, const QPainterPath& path)
{
    bool open = false;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        // Qt's glyph paths are y down; the native records are y up.
        const TOutlinePoint p{e.x, -e.y, true};
        if (e.isMoveTo()) {
            if (open)
                w.endPolygon();
            w.beginPolygon(p);
            open = true;
        } else if (e.isLineTo()) {
            w.curvePoint(TT_PRIM_LINE, p);
        } else if (e.type == QPainterPath::CurveToElement && i + 2 < path.elementCount()) {
            w.endCurve();
            for (int k = 0; k < 3; ++k) {
                const QPainterPath::Element q = path.elementAt(i + k);
                w.curvePoint(TT_PRIM_CSPLINE, TOutlinePoint{q.x, -q.y, true});
            }
            w.endCurve();
            i += 2;
        }
    }
    if (open)
        w.endPolygon();
}

} // namespace

double FixedToFloat(int32_t value)
{
    return double(int16_t(uint32_t(value) >> 16)) + double(uint16_t(uint32_t(value) & 0xFFFF)) / 65536.0;
}

int32_t FloatToFixed(double value)
{
    return int32_t(std::lround(value * 65536.0));
}

std::unique_ptr<TGlyphFont> CreateFontIndirect(const TLogFont& logFont)
{
    int style = (logFont.Weight >= 600 ? fontfaces::fsBoldBit : 0) | (logFont.Italic ? fontfaces::fsItalicBit : 0);
    const TGPFontFamily family(logFont.FaceName);
    const fontfaces::TFontFace* face = family.Face(style);
    if (!face)
        face = TGPFontFamily::GenericSansSerif()->Face(style);
    if (!face || !face->tables.valid)
        return nullptr;
    auto font = std::make_unique<TGlyphFont>();
    font->face = face;
    const auto& t = face->tables;
    if (logFont.Height < 0)
        font->emSize = -logFont.Height;
    else if (logFont.Height > 0)
        font->emSize = double(logFont.Height) * t.unitsPerEm / std::max(1, t.winAscent + t.winDescent);
    else
        font->emSize = 16; // the height GDI picks for a logical font of height 0
    return font;
}

uint32_t GetGlyphOutlineW(const TGlyphFont* font, char16_t character, uint32_t format, TGlyphMetrics* metrics,
                          uint32_t bufferSize, void* buffer, const TMat2* matrix)
{
    if (!font || !font->face || !matrix)
        return GDI_ERROR;
    const fontfaces::TFontFace* face = font->face;
    const uint32_t glyph = face->glyphOf(character);
    const double scale = font->scale();

    std::vector<TContour> contours;
    QPainterPath cubicPath;
    const TGlyfTables& glyf = glyfTables(face);
    if (glyf.valid()) {
        double identity[6] = {1, 0, 0, 1, 0, 0};
        readGlyf(glyf, glyph, identity, 0, contours);
    } else {
        cubicPath = face->raw.pathForGlyph(glyph);
    }

    if (metrics) {
        // Black box and origin of the transformed outline, in whole logical units as GDI reports them.
        double minX = 1e30, minY = 1e30, maxX = -1e30, maxY = -1e30;
        auto grow = [&](double x, double y) {
            const double tx = matrix->eM11 * x + matrix->eM21 * y, ty = matrix->eM12 * x + matrix->eM22 * y;
            minX = std::min(minX, tx), maxX = std::max(maxX, tx), minY = std::min(minY, ty), maxY = std::max(maxY, ty);
        };
        for (const TContour& c : contours)
            for (const TOutlinePoint& p : c)
                grow(p.x * scale, p.y * scale);
        for (int i = 0; i < cubicPath.elementCount(); ++i)
            grow(cubicPath.elementAt(i).x * scale, -cubicPath.elementAt(i).y * scale);
        *metrics = TGlyphMetrics{};
        if (minX <= maxX) {
            metrics->gmptGlyphOriginX = int(std::floor(minX));
            metrics->gmptGlyphOriginY = int(std::ceil(maxY));
            metrics->gmBlackBoxX = uint32_t(std::ceil(maxX) - std::floor(minX));
            metrics->gmBlackBoxY = uint32_t(std::ceil(maxY) - std::floor(minY));
        } else {
            metrics->gmBlackBoxX = metrics->gmBlackBoxY = 1; // GDI reports a 1×1 box for blank glyphs
        }
        const QList<QPointF> advances = face->raw.advancesForGlyphIndexes(QList<quint32>{glyph});
        const double advance = advances.isEmpty() ? 0 : advances.first().x() * scale;
        metrics->gmCellIncX = int16_t(std::nearbyint(matrix->eM11 * advance));
        metrics->gmCellIncY = int16_t(std::nearbyint(matrix->eM12 * advance));
    }
    if ((format & 0xFF) == GGO_METRICS)
        return 0;
    if ((format & 0xFF) != GGO_NATIVE)
        return GDI_ERROR;

    TRecordWriter writer(*matrix, scale);
    for (const TContour& c : contours)
        writeQuadraticContour(writer, c);
    writeCubicPath(writer, cubicPath);
    const QByteArray& data = writer.data();
    if (!buffer || bufferSize == 0)
        return uint32_t(data.size());
    if (bufferSize < uint32_t(data.size()))
        return GDI_ERROR;
    std::memcpy(buffer, data.constData(), size_t(data.size()));
    return uint32_t(data.size());
}

namespace {

// The characters from 0x20 up of the BMP that a face's Unicode character maps (formats 4 and 12) give one of the
// wanted glyphs, and the no-break space, which Qt shows as a space where the face lacks it: a superset of those Qt's own
// lookup gives such a glyph. False for a face with a symbol map, or a Unicode map of another format, whose
// characters must all be asked.
bool mappedCharacters(const QByteArray& cmap, const std::vector<bool>& wanted, std::vector<QChar>& characters)
{
    const TTableReader r{cmap};
    const int count = r.u16(2);
    if (count == 0 || !r.has(4, 8 * qsizetype(count)))
        return false;
    std::vector<bool> taken(0x10000, false);
    // Maps that overlap over and over would cost more than asking every character once.
    qint64 budget = 4 * 0x10000;
    auto take = [&](uint32_t c, uint32_t glyph) {
        if (c >= 0x20 && c < 0x10000 && glyph < 0x10000 && wanted[glyph])
            taken[c] = true;
    };
    for (int i = 0; i < count; ++i) {
        const int platform = r.u16(4 + 8 * i), encoding = r.u16(6 + 8 * i);
        const qsizetype at = qsizetype(r.u32(8 + 8 * i));
        if (platform == 3 && encoding == 0)
            return false;
        const bool unicode = platform == 0 || (platform == 3 && (encoding == 1 || encoding == 10));
        if (!unicode || (platform == 0 && encoding == 5)) // variation sequences map no characters of their own
            continue;
        const int format = r.u16(at);
        if (format == 4) {
            const int segments = r.u16(at + 6) / 2;
            const qsizetype ends = at + 14, starts = ends + 2 * segments + 2, deltas = starts + 2 * segments,
                            ranges = deltas + 2 * segments;
            if (!r.has(ends, 8 * qsizetype(segments) + 2))
                return false;
            for (int k = 0; k < segments; ++k) {
                const uint32_t start = r.u16(starts + 2 * k), end = r.u16(ends + 2 * k);
                const uint32_t delta = r.u16(deltas + 2 * k), range = r.u16(ranges + 2 * k);
                for (uint32_t c = start; c <= end && c < 0x10000; ++c) {
                    if (--budget < 0)
                        return false;
                    uint32_t glyph = c;
                    if (range != 0) {
                        const qsizetype slot = ranges + 2 * k + range + 2 * qsizetype(c - start);
                        if (!r.has(slot, 2))
                            return false;
                        glyph = r.u16(slot);
                        if (glyph == 0)
                            continue;
                    }
                    take(c, (glyph + delta) & 0xFFFF);
                }
            }
        } else if (format == 12) {
            const uint32_t groups = r.u32(at + 12);
            if (!r.has(at + 16, 12 * qsizetype(groups)))
                return false;
            for (uint32_t g = 0; g < groups; ++g) {
                const qsizetype group = at + 16 + 12 * qsizetype(g);
                const uint32_t start = r.u32(group), end = std::min<uint32_t>(r.u32(group + 4), 0xFFFF);
                for (uint32_t c = start; c <= end; ++c) {
                    if (--budget < 0)
                        return false;
                    take(c, r.u32(group + 8) + (c - start));
                }
            }
        } else {
            return false;
        }
    }
    taken[0xA0] = true;
    for (uint32_t c = 0x20; c < 0x10000; ++c)
        if (taken[c] && !(c >= 0xD800 && c <= 0xDFFF))
            characters.push_back(QChar(char16_t(c)));
    return true;
}

} // namespace

std::vector<TKerningPair> GetKerningPairs(const TGlyphFont* font)
{
    std::vector<TKerningPair> result;
    // Look-alikes of a symbol font's codes keep no pairs: the table knows the characters the face shows.
    if (!font || !font->face || font->face->tables.kernPairs.isEmpty() || font->face->lookAlike != fontfaces::ssNone)
        return result;
    const fontfaces::TFontFace* face = font->face;
    // The characters of each glyph the table names: the table knows glyphs, callers ask by character.
    std::vector<bool> kerned(0x10000, false);
    for (auto k = face->tables.kernPairs.cbegin(); k != face->tables.kernPairs.cend(); ++k) {
        kerned[k.key() >> 16] = true;
        kerned[k.key() & 0xFFFF] = true;
    }
    // Qt's lookup decides; the face's own maps only spare it the characters that cannot name such a glyph.
    std::vector<QChar> characters;
    if (!mappedCharacters(face->raw.fontTable("cmap"), kerned, characters)) {
        characters.clear();
        for (int c = 0x20; c < 0x10000; ++c)
            if (c < 0xD800 || c > 0xDFFF)
                characters.push_back(QChar(char16_t(c)));
    }
    std::vector<quint32> glyphs(characters.size());
    int count = int(glyphs.size());
    face->raw.glyphIndexesForChars(characters.data(), int(characters.size()), glyphs.data(), &count);
    std::vector<uint64_t> charsOfGlyph; // glyph << 16 | character, in order
    for (int i = 0; i < count; ++i) {
        const quint32 glyph = glyphs[size_t(i)];
        if (glyph != 0 && glyph < 0x10000 && kerned[glyph])
            charsOfGlyph.push_back(uint64_t(glyph) << 16 | characters[size_t(i)].unicode());
    }
    std::sort(charsOfGlyph.begin(), charsOfGlyph.end());
    auto charsOf = [&](uint64_t glyph) {
        return std::make_pair(std::lower_bound(charsOfGlyph.begin(), charsOfGlyph.end(), glyph << 16),
                              std::lower_bound(charsOfGlyph.begin(), charsOfGlyph.end(), (glyph + 1) << 16));
    };
    for (auto k = face->tables.kernPairs.cbegin(); k != face->tables.kernPairs.cend(); ++k) {
        const auto lefts = charsOf(k.key() >> 16);
        const auto rights = charsOf(k.key() & 0xFFFF);
        for (auto l = lefts.first; l != lefts.second; ++l)
            for (auto r = rights.first; r != rights.second; ++r)
                result.push_back(TKerningPair{char16_t(*l & 0xFFFF), char16_t(*r & 0xFFFF), k.value()});
    }
    return result;
}

bool GetTextMetricsW(const TGlyphFont* font, TTextMetric& metric)
{
    if (!font || !font->face)
        return false;
    const auto& t = font->face->tables;
    metric.tmAscent = int(std::nearbyint(t.winAscent * font->scale()));
    metric.tmDescent = int(std::nearbyint(t.winDescent * font->scale()));
    metric.tmHeight = metric.tmAscent + metric.tmDescent;
    metric.tmInternalLeading = std::max(0, metric.tmHeight - int(std::nearbyint(font->emSize)));
    metric.tmExternalLeading = int(std::nearbyint((t.lineSpacing() - (t.winAscent + t.winDescent)) * font->scale()));
    return true;
}
