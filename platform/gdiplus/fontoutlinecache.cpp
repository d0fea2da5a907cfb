// Glyph outlines at an em size, read from the face once and kept for the run.
#include "platform/gdiplus/fontoutlinecache.h"

#include <QFont>
#include <QMutex>
#include <QPainterPathStroker>
#include <QTransform>

#include <algorithm>
#include <cstring>
#include <unordered_map>
#include <vector>

namespace fontlayout {

namespace {

// Imitated styles: italic slants by this much of the height, bold thickens the outline by this much of the em.
constexpr double syntheticSlant = 0.2;
constexpr double syntheticBoldPerEm = 1.0 / 30.0;

// Zooming through many sizes must not grow the cache without end: past this many outlines it starts anew.
constexpr size_t maxOutlines = 50000;

// Faces are loaded per thread, so a face is known by its file, never by its address.
struct TOutlineKey {
    uint32_t face;
    uint32_t glyph;
    int synthetic;
    double emSize;
    bool operator==(const TOutlineKey& other) const
    {
        return face == other.face && glyph == other.glyph && synthetic == other.synthetic && emSize == other.emSize;
    }
};

struct TOutlineKeyHash {
    size_t operator()(const TOutlineKey& k) const
    {
        uint64_t size = 0;
        std::memcpy(&size, &k.emSize, sizeof size);
        size_t h = std::hash<uint64_t>()(uint64_t(k.face) << 32 | k.glyph);
        for (uint64_t v : {uint64_t(k.synthetic), size})
            h ^= std::hash<uint64_t>()(v) + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
        return h;
    }
};

struct TOutlineCache {
    QMutex lock;
    std::unordered_map<TOutlineKey, QPainterPath, TOutlineKeyHash> outlines;
};

TOutlineCache& cache()
{
    static TOutlineCache instance;
    return instance;
}

QPainterPath readOutline(const fontfaces::TFontFace& face, uint32_t glyph, double emSize, int synthetic)
{
    const QPainterPath design = face.raw.pathForGlyph(glyph);
    if (design.isEmpty())
        return design;
    const double scale = emSize / face.tables.unitsPerEm;
    QTransform m = QTransform::fromScale(scale, scale);
    // Outlines are y-down with the baseline at 0: slanting moves what lies above it to the right.
    if (synthetic & 2)
        m = QTransform(1, 0, -syntheticSlant, 1, 0, 0) * m;
    QPainterPath outline = m.map(design);
    if (synthetic & 1) {
        QPainterPathStroker stroker;
        stroker.setWidth(emSize * syntheticBoldPerEm);
        stroker.setJoinStyle(Qt::RoundJoin);
        outline = outline.united(stroker.createStroke(outline)).simplified();
    }
    return outline;
}

} // namespace

QPainterPath glyphOutline(const fontfaces::TFontFace& face, uint32_t glyph, double emSize, int synthetic)
{
    const TOutlineKey key{face.fileNumber, glyph, synthetic & 3, emSize};
    TOutlineCache& c = cache();
    {
        const QMutexLocker locked(&c.lock);
        const auto it = c.outlines.find(key);
        if (it != c.outlines.end())
            return it->second;
    }
    // The face belongs to this thread, so it is read outside the lock; every thread's face reads the same
    // outline. When two threads read one outline at once, both go on with the one kept first.
    const QPainterPath outline = readOutline(face, glyph, emSize, key.synthetic);
    // Copies share the path's data between threads: its bounds, which a path works out on first use,
    // are worked out now, so no reader ever writes to it.
    outline.boundingRect();
    outline.controlPointRect();
    const QMutexLocker locked(&c.lock);
    if (c.outlines.size() >= maxOutlines)
        c.outlines.clear();
    return c.outlines.emplace(key, outline).first->second;
}

int cachedGlyphOutlines()
{
    TOutlineCache& c = cache();
    const QMutexLocker locked(&c.lock);
    return int(c.outlines.size());
}

} // namespace fontlayout

namespace fontlayout {

const QRawFont& rawFontAt(const fontfaces::TFontFace& face, double pixelSize)
{
    // Zooming passes through many sizes; the glyphs of the last few stay cached.
    constexpr size_t keptSizes = 24;
    struct TSized {
        uint32_t face;
        double pixelSize;
        QRawFont raw;
    };
    thread_local std::vector<TSized> sized; // most recently used first
    for (size_t i = 0; i < sized.size(); ++i)
        if (sized[i].face == face.fileNumber && sized[i].pixelSize == pixelSize) {
            if (i > 0)
                std::rotate(sized.begin(), sized.begin() + std::ptrdiff_t(i), sized.begin() + std::ptrdiff_t(i) + 1);
            return sized.front().raw;
        }
    // Loaded anew, not resized from face.raw: a resized copy shares its FreeType face, and drawing through it
    // would change the outlines face.raw reads afterwards.
    QRawFont raw;
    raw.loadFromData(face.data, pixelSize, QFont::PreferNoHinting);
    if (sized.size() >= keptSizes)
        sized.pop_back();
    sized.insert(sized.begin(), TSized{face.fileNumber, pixelSize, raw});
    return sized.front().raw;
}

QRawFont systemRawFontAt(const fontfaces::TFontFace& face, double pixelSize)
{
    struct TSystemFace {
        uint32_t face;
        int style;
        QRawFont raw; // invalid: the database has no such file
    };
    thread_local std::vector<TSystemFace> known;
    auto it = std::find_if(known.begin(), known.end(),
                           [&](const TSystemFace& k) { return k.face == face.fileNumber && k.style == face.style; });
    if (it == known.end()) {
        // The face's own style asked for, so that nothing is imitated; the same file has the same 'head' table
        // (its checksum and dates), which tells it apart from any other face of the family.
        QFont font(face.family);
        font.setStyleStrategy(QFont::NoFontMerging);
        font.setBold((face.style & 1) != 0);
        font.setItalic((face.style & 2) != 0);
        font.setPixelSize(64);
        font.setHintingPreference(QFont::PreferNoHinting);
        QRawFont raw = QRawFont::fromFont(font);
        const QByteArray head = face.raw.fontTable("head");
        if (!raw.isValid() || head.size() < 54 || raw.fontTable("head") != head
            || raw.fontTable("maxp") != face.raw.fontTable("maxp"))
            raw = QRawFont();
        if (known.size() >= 64)
            known.erase(known.begin());
        known.push_back(TSystemFace{face.fileNumber, face.style, raw});
        it = known.end() - 1;
    }
    if (!it->raw.isValid())
        return QRawFont();
    QRawFont sized = it->raw;
    sized.setPixelSize(pixelSize);
    return sized;
}

} // namespace fontlayout
