// Installed font faces found through fontconfig, and the GDI metrics read from each face's own tables.
#include "platform/gdiplus/fontmetrics.h"

#include "platform/gdiplus/fontfiles.h"
#include "platform/gdiplus/fontsymbols.h"

#include <QFile>
#include <QMutex>
#include <QMutexLocker>

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <vector>

namespace fontfaces {

namespace {

void readKernTable(const QByteArray& kern, TFontTables& t)
{
    TTableReader r{kern};
    // Only the Windows form (version 0) is read; its format 0 subtables hold horizontal pairs.
    if (!r.has(0, 4) || r.u16(0) != 0)
        return;
    const int subtables = r.u16(2);
    qsizetype offset = 4;
    for (int i = 0; i < subtables && r.has(offset, 6); ++i) {
        const uint16_t length = r.u16(offset + 2);
        const uint16_t coverage = r.u16(offset + 4);
        const bool horizontal = coverage & 1;
        const bool crossStream = coverage & 4;
        if ((coverage >> 8) == 0 && horizontal && !crossStream && r.has(offset + 6, 8)) {
            const int pairs = r.u16(offset + 6);
            qsizetype p = offset + 14;
            for (int k = 0; k < pairs && r.has(p, 6); ++k, p += 6)
                t.kernPairs.insert(uint32_t(r.u16(p)) << 16 | r.u16(p + 2), r.s16(p + 4));
        }
        if (length < 6)
            break;
        offset += length;
    }
}

bool hasSymbolCmap(const QByteArray& cmap)
{
    TTableReader r{cmap};
    const int count = r.u16(2);
    for (int i = 0; i < count && r.has(4 + 8 * i, 8); ++i)
        if (r.u16(4 + 8 * i) == 3 && r.u16(6 + 8 * i) == 0)
            return true;
    return false;
}

// The full face name (name id 4): the Windows English record first, then any Unicode or Roman one.
QString readFullName(const QByteArray& name)
{
    TTableReader r{name};
    const int count = r.u16(2);
    const int storage = r.u16(4);
    QString fallback;
    for (int i = 0; i < count && r.has(6 + 12 * i, 12); ++i) {
        const qsizetype rec = 6 + 12 * i;
        const int platform = r.u16(rec), encoding = r.u16(rec + 2), language = r.u16(rec + 4);
        const int nameId = r.u16(rec + 6), length = r.u16(rec + 8), offset = r.u16(rec + 10);
        if (nameId != 4 || !r.has(storage + offset, length))
            continue;
        const QByteArray raw = name.mid(storage + offset, length);
        QString text;
        if (platform == 3 || platform == 0) {
            for (int k = 0; k + 1 < raw.size(); k += 2)
                text.append(QChar(char16_t(uint8_t(raw[k]) << 8 | uint8_t(raw[k + 1]))));
        } else if (platform == 1 && encoding == 0) {
            text = QString::fromLatin1(raw);
        }
        if (platform == 3 && language == 0x409)
            return text;
        if (fallback.isEmpty())
            fallback = text;
    }
    return fallback;
}

// One face file as fontconfig lists it.
struct TFaceEntry {
    QString file;
    int index = 0; // the face within a collection file
    int style = 0;
    int width = 100;
    int weight = 80;
};

struct TFamilyEntry {
    QString name;
    std::vector<TFaceEntry> faces; // once checked, only the usable ones
    bool checked = false;
};

// The fontconfig view of the installed fonts, read once.
class TFaceRegistry {
public:
    static TFaceRegistry& instance()
    {
        static TFaceRegistry registry;
        return registry;
    }

    // A family with at least one usable face, by its own name in any case.
    const TFamilyEntry* family(const QString& name) const
    {
        auto it = FByLowerName.constFind(name.toLower());
        return it == FByLowerName.constEnd() ? nullptr : checked(FFamilies[*it]);
    }

    QStringList names() const
    {
        QStringList result;
        for (const TFamilyEntry& f : FFamilies)
            if (checked(f))
                result.append(f.name);
        std::sort(result.begin(), result.end(),
                  [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
        return result;
    }

    QString resolve(const QString& name) const
    {
        if (name.isEmpty())
            return QString();
        if (const TFamilyEntry* f = family(name))
            return f->name;
        // Aliases of the same binding as the name itself (the metric-compatible substitutes) count as the
        // family; the weak defaults fontconfig appends for any unknown name do not.
        // Fields ask on every paint and clone; fontconfig's substitution is the dear part, and the installed
        // fonts are read once, so each name's answer is kept.
        QMutexLocker lock(&FMutex);
        const QString key = name.toLower();
        if (auto it = FResolved.constFind(key); it != FResolved.constEnd())
            return *it;
        FcPattern* pattern = FcPatternCreate();
        const QByteArray utf8 = name.toUtf8();
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(utf8.constData()));
        FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
        QString result;
        FcValue value;
        FcValueBinding binding;
        for (int i = 0; FcPatternGetWithBinding(pattern, FC_FAMILY, i, &value, &binding) == FcResultMatch; ++i) {
            if (binding != FcValueBindingStrong && binding != FcValueBindingSame)
                break;
            if (value.type != FcTypeString)
                continue;
            if (const TFamilyEntry* f = family(QString::fromUtf8(reinterpret_cast<const char*>(value.u.s)))) {
                result = f->name;
                break;
            }
        }
        FcPatternDestroy(pattern);
        FResolved.insert(key, result);
        return result;
    }

    // The font data of a face: the whole file, or the face cut out of a collection.
    QByteArray faceData(const TFaceEntry& entry) const
    {
        QMutexLocker lock(&FMutex);
        const QString key = entry.file + QLatin1Char('#') + QString::number(entry.index);
        auto it = FFileData.constFind(key);
        if (it != FFileData.constEnd())
            return *it;
        QFile f(entry.file);
        QByteArray data;
        if (f.open(QIODevice::ReadOnly))
            data = faceOfCollection(f.readAll(), entry.index);
        FFileData.insert(key, data);
        return data;
    }

    // One number per face file, the same in every thread.
    uint32_t fileNumber(const TFaceEntry& entry) const
    {
        QMutexLocker lock(&FMutex);
        const QString key = entry.file + QLatin1Char('#') + QString::number(entry.index);
        auto it = FFileNumbers.constFind(key);
        if (it == FFileNumbers.constEnd())
            it = FFileNumbers.insert(key, uint32_t(FFileNumbers.size()) + 1);
        return *it;
    }

private:
    TFaceRegistry()
    {
        FcInit();
        FcPattern* pattern = FcPatternCreate();
        FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
        FcObjectSet* objects =
            FcObjectSetBuild(FC_FAMILY, FC_FILE, FC_INDEX, FC_WEIGHT, FC_SLANT, FC_WIDTH, FC_FONTFORMAT, nullptr);
        FcFontSet* set = FcFontList(nullptr, pattern, objects);
        for (int i = 0; set && i < set->nfont; ++i) {
            FcPattern* font = set->fonts[i];
            FcChar8* familyName = nullptr;
            FcChar8* file = nullptr;
            if (FcPatternGetString(font, FC_FAMILY, 0, &familyName) != FcResultMatch
                || FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch)
                continue;
            const QString name = QString::fromUtf8(reinterpret_cast<const char*>(familyName));
            // Vertical faces are a Windows notion; never list one.
            if (name.isEmpty() || name.startsWith(QLatin1Char('@')))
                continue;
            // The layer measures from sfnt tables: Type 1, bitmap and other formats cannot serve.
            FcChar8* format = nullptr;
            if (FcPatternGetString(font, FC_FONTFORMAT, 0, &format) == FcResultMatch) {
                const QByteArray f(reinterpret_cast<const char*>(format));
                if (f != "TrueType" && f != "CFF")
                    continue;
            }
            TFaceEntry entry;
            entry.file = QString::fromUtf8(reinterpret_cast<const char*>(file));
            int slant = 0;
            FcPatternGetInteger(font, FC_INDEX, 0, &entry.index);
            // Named instances of a variable font would all draw its default instance.
            if (entry.index >> 16)
                continue;
            FcPatternGetInteger(font, FC_WEIGHT, 0, &entry.weight);
            FcPatternGetInteger(font, FC_SLANT, 0, &slant);
            FcPatternGetInteger(font, FC_WIDTH, 0, &entry.width);
            entry.style =
                (entry.weight >= FC_WEIGHT_DEMIBOLD ? fsBoldBit : 0) | (slant != FC_SLANT_ROMAN ? fsItalicBit : 0);
            const QString key = name.toLower();
            auto it = FByLowerName.constFind(key);
            if (it == FByLowerName.constEnd()) {
                it = FByLowerName.insert(key, int(FFamilies.size()));
                FFamilies.push_back(TFamilyEntry{name, {}});
            }
            FFamilies[*it].faces.push_back(entry);
        }
        if (set)
            FcFontSetDestroy(set);
        FcObjectSetDestroy(objects);
        FcPatternDestroy(pattern);
    }

    // A family's faces are checked on its first use, once for all threads: reading the headers of every
    // installed font up front would slow every start on machines with many fonts.
    const TFamilyEntry* checked(const TFamilyEntry& family) const
    {
        QMutexLocker lock(&FCheckMutex);
        auto& f = const_cast<TFamilyEntry&>(family);
        if (!f.checked) {
            std::erase_if(f.faces, [](const TFaceEntry& entry) { return !faceIsUsable(entry.file, entry.index); });
            f.checked = true;
        }
        return f.faces.empty() ? nullptr : &f;
    }

    std::vector<TFamilyEntry> FFamilies;
    QHash<QString, int> FByLowerName;
    mutable QHash<QString, QByteArray> FFileData;
    mutable QHash<QString, uint32_t> FFileNumbers;
    mutable QHash<QString, QString> FResolved; // substitutes by lower-case name, found or not
    mutable QMutex FMutex;
    mutable QMutex FCheckMutex;
};

// The face files of a family in the order they serve a style: exact style first, normal width, the weight
// nearest the usual one.
std::vector<const TFaceEntry*> rankFaces(const TFamilyEntry& family, int style)
{
    std::vector<std::pair<int, const TFaceEntry*>> scored;
    for (const TFaceEntry& f : family.faces) {
        const bool exact = f.style == style;
        const int targetWeight = (style & fsBoldBit) ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR;
        int score = (exact ? 0 : 100000) + std::abs(f.width - 100) * 100 + std::abs(f.weight - targetWeight);
        // Without the exact style, keep the slant before the weight.
        if (!exact && (f.style & fsItalicBit) != (style & fsItalicBit))
            score += 50000;
        scored.emplace_back(score, &f);
    }
    std::stable_sort(scored.begin(), scored.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<const TFaceEntry*> result;
    for (const auto& s : scored)
        result.push_back(s.second);
    return result;
}

} // namespace

uint16_t TFontTables::lineSpacing() const
{
    const int cell = int(winAscent) + int(winDescent);
    const int hheaCell = int(hheaAscender) - int(hheaDescender);
    const int extra = std::max(0, int(hheaLineGap) - (cell - hheaCell));
    return uint16_t(std::min(cell + extra, 0xFFFF));
}

int16_t TFontTables::kerning(uint32_t leftGlyph, uint32_t rightGlyph) const
{
    if (kernPairs.isEmpty() || leftGlyph > 0xFFFF || rightGlyph > 0xFFFF)
        return 0;
    return kernPairs.value(leftGlyph << 16 | rightGlyph, 0);
}

bool TFontTables::isSymbol() const
{
    return symbolCmap || (codePageRange1 & 0x80000000u);
}

TFaceClass TFontTables::faceClass() const
{
    if (isSymbol())
        return fcSymbolClass;
    const int panoseFamily = panose[0];
    if (panoseFamily == 3)
        return fcScriptClass;
    if (panoseFamily == 4 || panoseFamily == 5)
        return fcDecorativeClass;
    if (panoseFamily == 2) {
        if (panose[3] == 9)
            return fcModernClass;
        const int serifStyle = panose[1];
        if (serifStyle >= 11 && serifStyle <= 15)
            return fcSwissClass;
        if (serifStyle >= 2 && serifStyle <= 10)
            return fixedPitch ? fcModernClass : fcRomanClass;
    }
    if (fixedPitch)
        return fcModernClass;
    switch (familyClass >> 8) {
    case 1:
    case 2:
    case 3:
    case 4:
    case 5:
    case 7: return fcRomanClass;
    case 8: return fcSwissClass;
    case 10: return fcScriptClass;
    case 9:
    case 12: return fcDecorativeClass;
    default: return fcDontCareClass;
    }
}

TFontTables readFontTables(const QRawFont& font)
{
    TFontTables t;
    if (!font.isValid())
        return t;
    const QByteArray head = font.fontTable("head");
    const QByteArray hhea = font.fontTable("hhea");
    const QByteArray os2 = font.fontTable("OS/2");
    TTableReader h{head}, hh{hhea}, o{os2};
    if (!h.has(18, 2) || !hh.has(8, 2))
        return t;
    t.unitsPerEm = h.u16(18);
    t.hheaAscender = hh.s16(4);
    t.hheaDescender = hh.s16(6);
    t.hheaLineGap = hh.s16(8);
    if (o.has(74, 4)) {
        t.familyClass = o.s16(30);
        for (int i = 0; i < 10; ++i)
            t.panose[i] = o.u8(32 + i);
        t.winAscent = o.u16(74);
        t.winDescent = o.u16(76);
        if (o.u16(0) >= 1 && o.has(78, 4))
            t.codePageRange1 = o.u32(78);
    } else {
        // A face without an OS/2 table: the hhea cell stands in, as GDI does.
        t.winAscent = uint16_t(std::max<int>(0, t.hheaAscender));
        t.winDescent = uint16_t(std::max<int>(0, -t.hheaDescender));
    }
    const QByteArray post = font.fontTable("post");
    TTableReader p{post};
    t.fixedPitch = p.u32(12) != 0;
    t.symbolCmap = hasSymbolCmap(font.fontTable("cmap"));
    readKernTable(font.fontTable("kern"), t);
    t.fullName = readFullName(font.fontTable("name"));
    t.valid = t.unitsPerEm > 0;
    return t;
}

QString resolveFamily(const QString& name)
{
    return TFaceRegistry::instance().resolve(name);
}

QStringList installedFamilies()
{
    return TFaceRegistry::instance().names();
}

bool hasStyle(const QString& family, int style)
{
    const TFamilyEntry* f = TFaceRegistry::instance().family(family);
    return f && std::any_of(f->faces.begin(), f->faces.end(), [style](const TFaceEntry& e) {
               return e.style == (style & 3);
           });
}

char32_t TFontFace::shownCharacter(char32_t character) const
{
    return symbolLookAlike(lookAlike, character);
}

uint32_t TFontFace::glyphOf(char32_t character) const
{
    if (auto it = FGlyphs.constFind(character); it != FGlyphs.constEnd())
        return *it;
    auto lookUp = [this](char32_t c) {
        QChar chars[2] = {QChar(char16_t(c)), QChar()};
        int length = 1;
        if (QChar::requiresSurrogates(c)) {
            chars[0] = QChar(QChar::highSurrogate(c));
            chars[1] = QChar(QChar::lowSurrogate(c));
            length = 2;
        }
        quint32 glyph = 0;
        int count = 1;
        if (!raw.glyphIndexesForChars(chars, length, &glyph, &count) || count < 1)
            glyph = 0;
        return uint32_t(glyph);
    };
    const char32_t shown = shownCharacter(character);
    uint32_t glyph = 0;
    // A symbol-encoded face keeps its codes 0x20..0xFF at 0xF020..0xF0FF, as Windows maps them.
    if (tables.symbolCmap && shown >= 0x20 && shown <= 0xFF)
        glyph = lookUp(0xF000 + shown);
    if (!glyph)
        glyph = lookUp(shown);
    FGlyphs.insert(character, glyph);
    return glyph;
}

double TFontFace::advanceOf(uint32_t glyph) const
{
    if (auto it = FAdvances.constFind(glyph); it != FAdvances.constEnd())
        return *it;
    quint32 g = glyph;
    QPointF advance;
    raw.advancesForGlyphIndexes(&g, &advance, 1, QRawFont::UseDesignMetrics);
    const double x = std::isfinite(advance.x()) ? advance.x() : 0.0;
    FAdvances.insert(glyph, x);
    return x;
}

namespace {

const TFontFace* loadFace(const QString& family, int style, TSymbolSet lookAlike)
{
    const TFamilyEntry* f = TFaceRegistry::instance().family(family);
    if (!f)
        return nullptr;
    // QRawFont is not shared between threads: each thread keeps its own loaded faces.
    thread_local QHash<QString, std::shared_ptr<TFontFace>> cache;
    const QString key = f->name.toLower() + QLatin1Char('/') + QString::number(style) + QLatin1Char('/')
                        + QString::number(int(lookAlike));
    if (auto it = cache.constFind(key); it != cache.constEnd())
        return (*it)->tables.valid ? it->get() : nullptr;
    auto loaded = std::make_shared<TFontFace>();
    loaded->family = f->name;
    // The best file first; one that Qt cannot load or that gives no metrics makes way for the next.
    for (const TFaceEntry* entry : rankFaces(*f, style)) {
        loaded->data = TFaceRegistry::instance().faceData(*entry);
        loaded->raw.loadFromData(loaded->data, 1, QFont::PreferNoHinting);
        loaded->tables = readFontTables(loaded->raw);
        if (!loaded->tables.valid)
            continue;
        loaded->style = entry->style;
        loaded->fileNumber = TFaceRegistry::instance().fileNumber(*entry);
        loaded->raw.setPixelSize(loaded->tables.unitsPerEm);
        // A real symbol font maps the codes itself; any other face shows their look-alikes.
        loaded->lookAlike = loaded->tables.symbolCmap ? ssNone : lookAlike;
        break;
    }
    cache.insert(key, loaded);
    return loaded->tables.valid ? loaded.get() : nullptr;
}

} // namespace

const TFontFace* face(const QString& family, int style, TSymbolSet lookAlike)
{
    style &= 3;
    if (lookAlike < ssNone || lookAlike > ssWingdings)
        return loadFace(family, style, lookAlike);
    // Every field asks on every paint, by the few names in use: the face found for the name as asked is kept, without
    // folding its case and building the key of the faces loaded. Names without a face are not kept.
    constexpr int Slots = 4 * (ssWingdings + 1);
    thread_local QHash<QString, std::array<const TFontFace*, Slots>> found;
    const size_t slot = size_t(style * (ssWingdings + 1) + lookAlike);
    if (const auto it = found.constFind(family); it != found.constEnd() && (*it)[slot])
        return (*it)[slot];
    const TFontFace* loaded = loadFace(family, style, lookAlike);
    if (loaded) {
        auto it = found.find(family);
        if (it == found.end())
            it = found.insert(family, {});
        (*it)[slot] = loaded;
    }
    return loaded;
}

TFaceClass familyClass(const QString& family)
{
    const TFamilyEntry* f = TFaceRegistry::instance().family(family);
    if (!f)
        return fcDontCareClass;
    constexpr auto tag = [](const char(&name)[5]) {
        return uint32_t(uint8_t(name[0])) << 24 | uint32_t(uint8_t(name[1])) << 16 | uint32_t(uint8_t(name[2])) << 8
               | uint8_t(name[3]);
    };
    // The same face and the same bytes as face() and readFontTables() would use; a cmap lists its encodings
    // in its first bytes.
    const QList<QPair<uint32_t, qsizetype>> wanted = {
        {tag("head"), 54}, {tag("OS/2"), 82}, {tag("post"), 16}, {tag("cmap"), 4 + 8 * 256}};
    for (const TFaceEntry* entry : rankFaces(*f, 0)) {
        const QList<QByteArray> heads = readTableHeads(entry->file, entry->index, wanted);
        const QByteArray& os2 = heads[1];
        TTableReader h{heads[0]}, o{os2}, p{heads[2]};
        if (h.u16(18) == 0)
            continue;
        TFontTables t;
        if (o.has(74, 4)) {
            t.familyClass = o.s16(30);
            for (int i = 0; i < 10; ++i)
                t.panose[i] = o.u8(32 + i);
            if (o.u16(0) >= 1 && o.has(78, 4))
                t.codePageRange1 = o.u32(78);
        }
        t.fixedPitch = p.u32(12) != 0;
        t.symbolCmap = hasSymbolCmap(heads[3]);
        return t.faceClass();
    }
    return fcDontCareClass;
}

const TFontFace* fallbackFace(char32_t character, int style)
{
    thread_local QHash<uint64_t, const TFontFace*> found;
    const uint64_t key = uint64_t(character) << 2 | uint64_t(style & 3);
    if (auto it = found.constFind(key); it != found.constEnd())
        return *it;
    const TFontFace* result = nullptr;
    QStringList candidates = installedFamilies();
    candidates.removeAll(lookAlikeFamily());
    candidates.prepend(lookAlikeFamily());
    for (const QString& family : candidates) {
        const TFontFace* f = face(family, style);
        // A symbol-encoded face holds symbols, not the characters its codes name.
        if (f && !f->tables.symbolCmap && f->raw.supportsCharacter(character)) {
            result = f;
            break;
        }
    }
    found.insert(key, result);
    return result;
}

} // namespace fontfaces
