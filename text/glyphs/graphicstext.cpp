// Text turned into paths straight from the font's glyph outlines: kerning pairs, glyph cache, graphics text.
#include "text/glyphs/graphicstext.h"

#include "drawing/mygraphics.h"

#include <QHash>
#include <QMutex>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>

namespace {

// The two outline matrices of the glyph builder: identity and y flipped (ascenders at negative y).
const TMat2 IdentityMatrix{1, 0, 0, 1};
const TMat2 FlipMatrix{1, 0, 0, -1};

// The first character sits in the low half, the second in the high half: 0x41 followed by 0x56
// gives 0x00560041. Pairs therefore sort by second character, then by first. Sorting and lookup
// must both build keys here, or the binary search misses pairs.
uint32_t kerningKey(uint16_t first, uint16_t second)
{
    return uint32_t(first) | uint32_t(second) << 16;
}

uint32_t readU32(const uint8_t* p)
{
    // The bytes are copied, not read through a cast pointer, because nothing guarantees that a
    // record offset is aligned for the type.
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

uint16_t readU16(const uint8_t* p)
{
    uint16_t v;
    std::memcpy(&v, p, 2);
    return v;
}

TGPPointF readPointFX(const uint8_t* p, const TGPPointF& origin)
{
    // X is in the first four bytes, Y in the next four. The origin is added before narrowing to
    // float: 0x00018000 with origin 10 gives 1.5 + 10 = 11.5.
    return TGPPointF(float(FixedToFloat(int32_t(readU32(p))) + origin.X),
                     float(FixedToFloat(int32_t(readU32(p + 4))) + origin.Y));
}

} // namespace

int CompareKerningKeys(uint32_t a, uint32_t b)
{
    // Compares instead of subtracting, since an unsigned difference wraps: 0 minus 0xFFFFFFFF
    // would come out as 1 and order the keys backwards.
    return a < b ? -1 : (a > b ? 1 : 0);
}

namespace {

std::shared_ptr<std::vector<TKerningPair>> sortedKernings(std::vector<TKerningPair> pairs)
{
    std::stable_sort(pairs.begin(), pairs.end(), [](const TKerningPair& a, const TKerningPair& b) {
        return CompareKerningKeys(kerningKey(a.wFirst, a.wSecond), kerningKey(b.wFirst, b.wSecond)) < 0;
    });
    return std::make_shared<std::vector<TKerningPair>>(std::move(pairs));
}

// The sorted pairs of a face file in design units. Faces are loaded per thread, the file number is the same in all.
std::shared_ptr<const std::vector<TKerningPair>> faceKernings(const TGlyphFont* font)
{
    static QMutex lock;
    static QHash<uint32_t, std::shared_ptr<const std::vector<TKerningPair>>> faces;
    // The file number alone is enough as a key because the amounts are in design units and do not
    // depend on the em size.
    const uint32_t file = font->face->fileNumber;
    // Held while the pairs are read and sorted, so threads asking for the same file at once load
    // it a single time. The shared pointer is copied out before the lock is released, and the
    // table is const from then on.
    QMutexLocker locked(&lock);
    auto it = faces.constFind(file);
    if (it == faces.constEnd())
        it = faces.insert(file, sortedKernings(GetKerningPairs(font)));
    return *it;
}

} // namespace

void TETKernings::Clear()
{
    // Gives up this object's reference only; a table from faceKernings stays there for other
    // users.
    FPairs.reset();
    FScale = 1;
}

void TETKernings::Fill(const TKerningPair* kerningPairs, int cnt)
{
    // The pairs are copied, so the caller's array may go away afterwards. A negative count is
    // taken as zero. The scale of 1 means the amounts are used as given.
    FPairs = sortedKernings(std::vector<TKerningPair>(kerningPairs, kerningPairs + std::max(0, cnt)));
    FScale = 1;
}

void TETKernings::SetFont(const TGlyphFont* font)
{
    // Clearing first makes the early return below leave an empty state, in which GetAmount gives 0
    // instead of the previous font's kerning.
    Clear();
    // The pairs are kept by face file; a face standing in for a symbol font has none, whatever its file holds.
    if (!font || !font->face || font->face->lookAlike != fontfaces::ssNone)
        return;
    FPairs = faceKernings(font);
    // The table is shared by all sizes of a face, so the size enters only through this factor.
    // With em size 20 and 2048 units per em, an amount of -205 becomes about -2.002, which
    // GetAmount rounds to -2.
    FScale = font->scale();
}

int TETKernings::GetAmount(char16_t char1, char16_t char2) const
{
    if (!FPairs)
        return 0;
    const uint32_t key = kerningKey(char1, char2);
    // Both bounds are inclusive. An empty table starts with hi at -1, so the loop is skipped and
    // the pair counts as unkerned.
    int lo = 0, hi = int(FPairs->size()) - 1;
    while (lo <= hi) {
        const int mid = (lo + hi) / 2;
        const TKerningPair& pair = (*FPairs)[mid];
        const int c = CompareKerningKeys(kerningKey(pair.wFirst, pair.wSecond), key);
        if (c == 0)
            return int(std::nearbyint(pair.iKernAmount * FScale));
        if (c < 0)
            lo = mid + 1;
        else
            hi = mid - 1;
    }
    return 0;
}

TGlyphData::TGlyphData(char16_t glyph, const TGPGraphicsPath& path, TGPPointF blackBox, TGPPointF cellInc)
    : FGlyph(glyph), FPath(path), FBlackBox(blackBox), FCellInc(cellInc)
{
}

const TGlyphData* TGPGlyphCache::AddGlyph(char16_t glyph, const TGPGraphicsPath& path, TGPPointF blackBox,
                                          TGPPointF cellInc)
{
    return AddGlyph(std::make_shared<const TGlyphData>(glyph, path, blackBox, cellInc));
}

const TGlyphData* TGPGlyphCache::AddGlyph(std::shared_ptr<const TGlyphData> glyph)
{
    // The key is read before the pointer is moved from. An existing entry for the character is
    // replaced, and a raw pointer handed out for it earlier dangles unless someone else still owns
    // that glyph.
    auto& slot = FGlyphs[glyph->Glyph()];
    slot = std::move(glyph);
    return slot.get();
}

const TGlyphData* TGPGlyphCache::Find(char16_t glyph) const
{
    const auto it = FGlyphs.find(glyph);
    return it == FGlyphs.end() ? nullptr : it->second.get();
}

TStatus ConvertGlyphRecords(const uint8_t* buffer, uint32_t size, const TGPPointF& origin, TGPGraphicsPath* path,
                            bool stopAtError)
{
    uint32_t pos = 0;
    // The subtraction cannot wrap, since pos grows only by sizes checked against the remainder.
    // The minimum of 16 also guarantees progress. Fewer than 16 trailing bytes are ignored.
    while (size - pos >= 16) {
        const uint8_t* header = buffer + pos;
        const uint32_t polygonSize = readU32(header);
        if (readU32(header + 4) != TT_POLYGON_TYPE)
            return NotImplemented;
        if (polygonSize < 16 || polygonSize > size - pos)
            return InvalidParameter; // a record that claims more than the buffer holds
        // The header holds size, type and start point; the curves follow at offset 16. From here
        // current carries the pen from one curve to the next, whatever their types.
        TGPPointF current = readPointFX(header + 8, origin);
        path->StartFigure();
        TStatus status = Ok;
        uint32_t at = 16;
        while (status == Ok && polygonSize - at >= 4) {
            const uint8_t* curve = header + at;
            const uint16_t type = readU16(curve);
            const uint32_t count = readU16(curve + 2);
            // The count is a 16-bit value, so the product stays far below the 32-bit limit. This
            // check also keeps at within polygonSize, which the loop's subtraction relies on.
            if (4 + 8 * count > polygonSize - at)
                return InvalidParameter;
            auto point = [&](uint32_t j) { return readPointFX(curve + 4 + 8 * j, origin); };
            if (type == TT_PRIM_LINE) {
                for (uint32_t j = 0; j < count && status == Ok; ++j) {
                    const TGPPointF p = point(j);
                    status = path->AddLine(current, p);
                    current = p;
                }
            } else if (type == TT_PRIM_QSPLINE) {
                // B at j; the end C is the last point itself, else the midpoint of B and the next one.
                for (uint32_t j = 0; j + 1 < count && status == Ok; ++j) {
                    const TGPPointF b = point(j);
                    const TGPPointF n = point(j + 1);
                    // Three points P0, P1, P2 give two curves: the first has control P0 and ends
                    // midway between P0 and P1, the second has control P1 and ends on P2.
                    const bool last = j + 2 == count;
                    const TGPPointF c = last ? n : TGPPointF((b.X + n.X) / 2, (b.Y + n.Y) / 2);
                    // Raises the quadratic curve to an equal cubic by placing both controls two
                    // thirds of the way from an end point to B. On one axis, start 0, B 6 and end
                    // 3 give controls 4 and 5.
                    const TGPPointF c1(current.X + (b.X - current.X) * 2 / 3, current.Y + (b.Y - current.Y) * 2 / 3);
                    const TGPPointF c2(b.X + (c.X - b.X) / 3, b.Y + (c.Y - b.Y) / 3);
                    status = path->AddBezier(current, c1, c2, c);
                    current = c;
                    if (last)
                        ++j;
                }
            } else if (type == TT_PRIM_CSPLINE) {
                // Points are taken in threes, two controls and an end point; an incomplete group
                // at the end is left out.
                for (uint32_t j = 0; j + 2 < count && status == Ok; j += 3) {
                    const TGPPointF c = point(j + 2);
                    status = path->AddBezier(current, point(j), point(j + 1), c);
                    current = c;
                }
            }
            // Advances for unknown curve types too, so they are skipped by their size without
            // disturbing the rest.
            at += 4 + 8 * count;
        }
        // The contour is closed even if adding a segment failed. With stopAtError false the next
        // record is then tried; malformed records above return in either mode. Contours already
        // added stay in the path.
        path->CloseFigure();
        if (status != Ok && stopAtError)
            return status;
        pos += polygonSize;
    }
    return Ok;
}

// The glyphs of one font, converted by whichever graphics text needed them first.
struct TGPGraphicsText::TFontGlyphs {
    // Guards the map below, which several text objects may fill at once.
    QMutex lock;
    std::unordered_map<char16_t, std::shared_ptr<const TGlyphData>> glyphs;
};

namespace {

// What a glyph's outline and metrics depend on: the face file and the characters it shows, the size, the flip.
struct TFontGlyphsKey {
    uint32_t file = 0;
    int lookAlike = 0;
    double emSize = 0;
    bool flipY = false;
    bool operator==(const TFontGlyphsKey&) const = default;
};

} // namespace

std::shared_ptr<TGPGraphicsText::TFontGlyphs> TGPGraphicsText::FontGlyphs(const TGlyphFont& font, bool flipY)
{
    constexpr size_t Bound = 64;
    static QMutex lock;
    static std::vector<std::pair<TFontGlyphsKey, std::shared_ptr<TFontGlyphs>>> fonts; // most recently set first
    const TFontGlyphsKey key{font.face->fileNumber, int(font.face->lookAlike), font.emSize, flipY};
    QMutexLocker locked(&lock);
    auto it = std::find_if(fonts.begin(), fonts.end(), [&](const auto& f) { return f.first == key; });
    if (it == fonts.end()) {
        // Dropping the last, least recently set entry releases only this list's reference; text
        // objects still using that set keep it alive.
        if (fonts.size() >= Bound)
            fonts.pop_back();
        fonts.emplace_back(key, std::make_shared<TFontGlyphs>());
        // The iterator is taken anew because emplace_back may have reallocated the vector.
        it = fonts.end() - 1;
    }
    // Moves the entry to the front and keeps the others in order: A B C with C wanted becomes C A
    // B.
    std::rotate(fonts.begin(), it, it + 1);
    return fonts.front().second;
}

TGPGraphicsText::TGPGraphicsText() = default;
TGPGraphicsText::~TGPGraphicsText() = default;

void TGPGraphicsText::SetFont(const TLogFont& logfont, bool bFlipY)
{
    // Must be set before FontGlyphs is asked below, as the flip is part of the key. Glyph pointers
    // obtained before this call must not be used after it, since the object's cache is emptied.
    FFlipY = bFlipY;
    FGlyphCache.Clear();
    FKerningPairs.Clear();
    FFontGlyphs.reset();
    FFont = CreateFontIndirect(logfont);
    FKerningPairs.SetFont(FFont.get());
    if (FFont)
        FFontGlyphs = FontGlyphs(*FFont, FFlipY);
}

void TGPGraphicsText::SetFont(const TMyGraphics* graphics, const TGPFont* font, bool bFlipY)
{
    TLogFont logfont;
    logfont.FaceName = font->Family().FamilyName();
    logfont.Weight = (font->GetStyle() & FontStyleBold) ? FW_BOLD : FW_NORMAL;
    logfont.Italic = (font->GetStyle() & FontStyleItalic) ? 1 : 0;
    // The em size in the graphics' own units, as the device context of the graphics maps it.
    const TUnit unit = graphics->GetPageUnit();
    const double dpi = graphics->GetDpiY();
    double em = font->EmSizeIn(unit == UnitWorld || unit == UnitDisplay ? UnitPixel : unit, dpi);
    if (graphics->GetPageScale() > 0)
        em /= graphics->GetPageScale();
    // Negative because the value is an em height, not a cell height. An em of 16 pixels at page
    // scale 2 gives -8.
    logfont.Height = -int(std::nearbyint(em));
    SetFont(logfont, bFlipY);
}

std::shared_ptr<const TGlyphData> TGPGraphicsText::ConvertGlyph(char16_t character) const
{
    TGPGraphicsPath path(FillModeAlternate);
    TGlyphMetrics gm;
    const TMat2& matrix = FFlipY ? FlipMatrix : IdentityMatrix;
    // The first query only measures; the second fills a buffer of that size. A size of 0 is a
    // glyph without outline, whose metrics are still kept.
    const uint32_t size = GetGlyphOutlineW(FFont.get(), character, GGO_NATIVE | GGO_UNHINTED, &gm, 0, nullptr, &matrix);
    if (size != GDI_ERROR && size > 0) {
        std::vector<uint8_t> buffer(size);
        if (GetGlyphOutlineW(FFont.get(), character, GGO_NATIVE | GGO_UNHINTED, &gm, size, buffer.data(), &matrix)
            != GDI_ERROR)
            ConvertGlyphRecords(buffer.data(), size, TGPPointF(0, 0), &path, false);
    } else if (size == GDI_ERROR) {
        // A failed query yields an empty glyph with no advance. It is cached like any other, so
        // the character is not queried again.
        gm = TGlyphMetrics{};
    }
    path.SetMarker();
    return std::make_shared<const TGlyphData>(character, path, TGPPointF(float(gm.gmBlackBoxX), float(gm.gmBlackBoxY)),
                                              TGPPointF(gm.gmCellIncX, gm.gmCellIncY));
}

const TGlyphData* TGPGraphicsText::BuildGlyph(char16_t character)
{
    if (!FFontGlyphs)
        return FGlyphCache.AddGlyph(ConvertGlyph(character));
    // Held during the conversion, so a glyph needed by two texts at once is converted once. Both
    // caches share ownership, so the glyph outlives the loss of either.
    QMutexLocker locked(&FFontGlyphs->lock);
    std::shared_ptr<const TGlyphData>& shared = FFontGlyphs->glyphs[character];
    if (!shared)
        shared = ConvertGlyph(character);
    return FGlyphCache.AddGlyph(shared);
}

const TGlyphData* TGPGraphicsText::Glyph(char16_t character)
{
    // The object's own cache is searched without a lock, so one object must not serve two threads
    // at once. The result is never null, as a glyph is made even when the query fails.
    const TGlyphData* glyph = FGlyphCache.Find(character);
    return glyph ? glyph : BuildGlyph(character);
}

float TGPGraphicsText::CharAdvance(char16_t previous, char16_t character)
{
    float advance = Glyph(character)->CellInc().X;
    // Kerning is charged to the second character of a pair here, while AppendGlyph adds it after
    // the first. Mixing both for one run would count it twice. A previous of 0 marks the start of
    // the text.
    if (previous != 0)
        advance += float(FKerningPairs.GetAmount(previous, character));
    return advance;
}

float TGPGraphicsText::AppendGlyph(char16_t character, char16_t next, TGPPointF& penPos, TGPGraphicsPath* path)
{
    const TGlyphData* glyph = Glyph(character);
    // The cached path lies at the origin and may be shared with other texts, so a copy is moved to
    // the pen position.
    TGPGraphicsPath copy(*glyph->Path());
    copy.Translate(penPos.X, penPos.Y);
    path->AddPath(&copy, false);
    penPos.X += glyph->CellInc().X;
    penPos.Y += glyph->CellInc().Y;
    penPos.X += float(FKerningPairs.GetAmount(character, next));
    return penPos.X;
}

float TGPGraphicsText::GlyphAdvance(char16_t character, char16_t next)
{
    TGlyphMetrics gm;
    if (GetGlyphOutlineW(FFont.get(), character, GGO_METRICS, &gm, 0, nullptr, &IdentityMatrix) == GDI_ERROR)
        return -1;
    return float(gm.gmCellIncX + gm.gmCellIncY + FKerningPairs.GetAmount(character, next));
}

int TGPGraphicsText::GetGraphicsText(TGPGraphicsPath* path, const QString& text, const TGPPointF& pntOrigin)
{
    path->SetFillMode(FillModeWinding);
    if (!FFont)
        return 0; // no font to ask: nothing converts
    TGPPointF origin = pntOrigin;
    TTextMetric tm;
    // The given origin is the top of the text cell; adding the ascent moves it down to the
    // baseline, which glyph coordinates start from.
    if (GetTextMetricsW(FFont.get(), tm))
        origin.Y += float(tm.tmAscent);
    const TMat2& matrix = FFlipY ? FlipMatrix : IdentityMatrix;
    int converted = 0;
    for (int i = 0; i < text.size() && text[i] != QChar(0); ++i) {
        const char16_t ch = text[i].unicode();
        TGlyphMetrics gm;
        // Outlines are converted straight into the target path at the running origin, bypassing
        // the glyph caches.
        const uint32_t size = GetGlyphOutlineW(FFont.get(), ch, GGO_NATIVE | GGO_UNHINTED, &gm, 0, nullptr, &matrix);
        if (size == GDI_ERROR)
            break; // the query failed: the text before this character counts
        if (size > 0) {
            std::vector<uint8_t> buffer(size);
            if (GetGlyphOutlineW(FFont.get(), ch, GGO_NATIVE | GGO_UNHINTED, &gm, size, buffer.data(), &matrix)
                    == GDI_ERROR
                || ConvertGlyphRecords(buffer.data(), size, origin, path, true) != Ok)
                break;
        }
        ++converted;
        const char16_t next = i + 1 < text.size() ? text[i + 1].unicode() : 0;
        origin.X += GlyphAdvance(ch, next);
    }
    // Two for each converted character, the byte length of its UTF-16 unit: three characters give
    // 6.
    return converted * 2;
}

int TGPGraphicsText::GetGraphicsText(TGPGraphicsPath* path, const QString& text, const TGPPoint& pntOrigin)
{
    return GetGraphicsText(path, text, TGPPointF(float(pntOrigin.X), float(pntOrigin.Y)));
}
