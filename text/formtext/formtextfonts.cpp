// Fonts of the formatted text: metrics, kerning pairs and glyph outlines of one font, and the program-wide cache.
#include "text/formtext/formtextfonts.h"

#include <QMutexLocker>

#include <algorithm>
#include <cmath>

namespace {

const TMat2 IdentityMatrix{1, 0, 0, 1};
// Negates y, so an outline point (3, 5) becomes (3, -5). GDI outlines count y upwards from the
// baseline.
const TMat2 FlipMatrix{1, 0, 0, -1};

// The x-height was measured on the screen in device pixels and scaled as if a pixel were a point, so it
// depended on the screen; it is fixed to what the usual screen gives.
constexpr double XHeightScreenDpi = 96.0;

constexpr float MinSmallFontSize = 1.0f;

} // namespace

// The key fields are copied apart from FFontInfo. The cache is sorted by them, so they must not
// change while the font is in it.
TMyFormTextFont::TMyFormTextFont(const TGPFontInfo* fontInfo)
    : FFontInfo(std::make_unique<TGPFontInfo>(fontInfo)), FKeyName(fontInfo->Name()), FKeySize(fontInfo->Size()),
      FKeyBold(fontInfo->Bold()), FKeyItalic(fontInfo->Italic())
{
    UpdateMetrics();
}

TMyFormTextFont::~TMyFormTextFont() = default;

// Glyphs and kerning pairs belong to the old font and are dropped first. If no font can be created
// or measured, the metric fields keep their former values.
void TMyFormTextFont::UpdateMetrics()
{
    FGlyphCache.Clear();
    FKerningPairs.Clear();
    const TLogFont logFont = FFontInfo->GetLogFont();
    FGDIFont = CreateFontIndirect(logFont);
    TTextMetric tm;
    if (FGDIFont && GetTextMetricsW(FGDIFont.get(), tm)) {
        FAscent = float(tm.tmAscent);
        FDescent = float(tm.tmDescent);
        FIntLeading = float(tm.tmInternalLeading);
        FExtLeading = float(tm.tmExternalLeading);
        // With ascent 38, descent 10 and external leading 2, the leading is 12 and the line height
        // 50.
        FLeading = FDescent + FExtLeading;
        FLineHeight = FAscent + FLeading;

        // Top of the "x" above the baseline in whole pixels of a 96-dpi screen, where the logical
        // height in tenths of a millimetre becomes a pixel height.
        TLogFont screenFont = logFont;
        // A height of -42 gives 42 × 96 / 254 = 15.87, rounded to 16 and passed as -16. The
        // negative sign asks GDI for the em height instead of the cell height.
        screenFont.Height = -int(std::nearbyint(-logFont.Height * XHeightScreenDpi / 254.0));
        if (const std::unique_ptr<TGlyphFont> screen = CreateFontIndirect(screenFont)) {
            TGlyphMetrics gm;
            // The result is the distance from the top of the ascent down to the top of the "x",
            // not the height of the letter. An origin of 8 pixels counts as 28.2 units, so an
            // ascent of 38 gives 9.8.
            if (GetGlyphOutlineW(screen.get(), u'x', GGO_METRICS, &gm, 0, nullptr, &IdentityMatrix) != GDI_ERROR)
                FXHeight = FAscent - float(gm.gmptGlyphOriginY * 254.0 / 72.0);
        }

        FKerningPairs.SetFont(FGDIFont.get());
    }
    // The 0 means no preceding character, so this is the plain advance without kerning. It fills
    // the glyph cache and therefore has to follow the clearing and the font creation.
    FSpaceWidth = GlyphWidth(0, u' ');
    FHyphenWidth = GlyphWidth(0, u'-');
    FUnderlinePos = FDescent / 2;
    FUnderlineWidth = FDescent / 4;
}

// GetGlyphData calls this with FGlyphLock held, because it adds to the shared glyph cache.
const TGlyphData* TMyFormTextFont::CreateGlyph(char16_t ch) const
{
    // The font's em of Round(size × 254 / 72) units makes one outline unit a tenth of a millimetre.
    TGPGraphicsPath path(FillModeAlternate);
    TGlyphMetrics gm;
    const TMat2& matrix = FFlipY ? FlipMatrix : IdentityMatrix;
    // The first call only asks for the buffer size. A blank such as the space has size 0 but valid
    // metrics in gm.
    const uint32_t size = GetGlyphOutlineW(FGDIFont.get(), ch, GGO_NATIVE | GGO_UNHINTED, &gm, 0, nullptr, &matrix);
    if (size != GDI_ERROR && size > 0) {
        std::vector<uint8_t> buffer(size);
        if (GetGlyphOutlineW(FGDIFont.get(), ch, GGO_NATIVE | GGO_UNHINTED, &gm, size, buffer.data(), &matrix)
            != GDI_ERROR)
            ConvertGlyphRecords(buffer.data(), size, TGPPointF(0, 0), &path, true);
    } else if (size == GDI_ERROR) {
        // A failed glyph gets zero metrics and is still stored below, so it takes no width and is
        // not requested again.
        gm = TGlyphMetrics{};
    }
    path.SetMarker();
    return FGlyphCache.AddGlyph(ch, path, TGPPointF(float(gm.gmBlackBoxX), float(gm.gmBlackBoxY)),
                                TGPPointF(gm.gmCellIncX, gm.gmCellIncY));
}

const TGlyphData* TMyFormTextFont::GetGlyphData(char16_t ch) const
{
    // The lock spans search and creation, so two threads cannot both create the same glyph. The
    // pointer is used after the lock is released, so the cache must keep its entries in place.
    QMutexLocker lock(&FGlyphLock);
    const TGlyphData* glyph = FGlyphCache.Find(ch);
    return glyph ? glyph : CreateGlyph(ch);
}

float TMyFormTextFont::Kerning(char16_t first, char16_t second) const
{
    if (first == 0 || second == 0)
        return 0;
    return float(FKerningPairs.GetAmount(first, second));
}

float TMyFormTextFont::GlyphWidth(char16_t lastCh, char16_t ch) const
{
    return GetGlyphData(ch)->CellInc().X + Kerning(lastCh, ch);
}

// Kerning is added to relPosX, but the advance is only returned, and the caller adds it. From 100
// with kerning -3 and advance 25, the glyph is placed at 97, 25 is returned and the next one
// starts at 122.
float TMyFormTextFont::AddGlyph(char16_t lastCh, char16_t ch, float& relPosX, TGPGraphicsPath* textPath) const
{
    const float advance = GlyphAdvance(lastCh, ch, relPosX);
    const TGlyphData* glyph = GetGlyphData(ch);
    if (glyph->Path()->GetPointCount() > 1) {
        // The cached outline is shared by later uses, so a copy is moved.
        TGPGraphicsPath moved(*glyph->Path());
        moved.Translate(relPosX, 0);
        textPath->AddPath(&moved, false);
    }
    return advance;
}

float TMyFormTextFont::GlyphAdvance(char16_t lastCh, char16_t ch, float& relPosX) const
{
    relPosX += Kerning(lastCh, ch);
    return GetGlyphData(ch)->CellInc().X;
}

bool TMyFormTextFont::HasGlyph(char16_t ch) const
{
    // Glyph index 0 is the font's "missing character" glyph, so it counts as not present.
    return FGDIFont && FGDIFont->face && FGDIFont->face->glyphOf(ch) != 0;
}

// Orders by name without regard to case, then size, then regular before bold and upright before
// italic. The font cache relies on this one order for both searching and inserting.
int CompareFonts(const QString& name1, float size1, bool bold1, bool italic1, const QString& name2, float size2,
                 bool bold2, bool italic2)
{
    if (const int c = name1.compare(name2, Qt::CaseInsensitive))
        return c < 0 ? -1 : 1;
    // For sizes 12 and 12.0005 the tolerance is 0.0012, so they count as equal and share one font.
    // For sizes below 1 it stays at 0.0001.
    const float tolerance = std::max(0.0001f, 0.0001f * std::min(std::fabs(size1), std::fabs(size2)));
    if (std::fabs(size1 - size2) > tolerance)
        return size1 < size2 ? -1 : 1;
    if (bold1 != bold2)
        return bold1 ? 1 : -1;
    if (italic1 != italic2)
        return italic1 ? 1 : -1;
    return 0;
}

TMyFormTextFonts::TMyFormTextFonts() = default;
TMyFormTextFonts::~TMyFormTextFonts() = default;

TMyFormTextFont* TMyFormTextFonts::find(const QString& name, float size, bool bold, bool italic,
                                        const TGPFontInfo* source)
{
    QMutexLocker lock(&FLock);
    // The colour is not part of the key: a hit returns the font whatever its colour. The last one
    // seen is kept for fonts later created from a name alone.
    if (source)
        FKeyColor = source->Color();
    // The 0 is a placeholder that the lambda ignores; the comparison uses the captured key.
    const auto at = std::lower_bound(FFonts.begin(), FFonts.end(), 0, [&](const auto& font, int) {
        return CompareFonts(font->KeyName(), font->KeySize(), font->KeyBold(), font->KeyItalic(), name, size, bold,
                            italic)
               < 0;
    });
    if (at != FFonts.end()
        && CompareFonts((*at)->KeyName(), (*at)->KeySize(), (*at)->KeyBold(), (*at)->KeyItalic(), name, size, bold,
                        italic)
               == 0)
        return at->get();
    std::unique_ptr<TMyFormTextFont> font;
    if (source) {
        font = std::make_unique<TMyFormTextFont>(source);
    } else {
        TGPFontInfo key(name, size, FKeyColor);
        key.SetBold(bold);
        key.SetItalic(italic);
        font = std::make_unique<TMyFormTextFont>(&key);
    }
    // lower_bound gave the place that keeps the list sorted, and the lock is still held, so it is
    // still valid. The list holds owning pointers, so fonts handed out earlier stay at their
    // address.
    return FFonts.insert(at, std::move(font))->get();
}

TMyFormTextFont* TMyFormTextFonts::GetFont(const TGPFontInfo* fontInfo)
{
    return find(fontInfo->Name(), fontInfo->Size(), fontInfo->Bold(), fontInfo->Italic(), fontInfo);
}

TMyFormTextFont* TMyFormTextFonts::GetFont(const QString& fontName, float fontSize, bool bold, bool italic)
{
    return find(fontName, fontSize, bold, italic, nullptr);
}

// Turns tenths of a millimetre into points: an XHeight of 9.8 and a leading of 12 give 21.8 × 72 /
// 254 = 6.2 points.
TMyFormTextFont* TMyFormTextFonts::GetSmallFont(const TMyFormTextFont* textFont)
{
    // A face whose "x" reaches far up can give no size at all; the smallest font still draws.
    const float size = std::max(MinSmallFontSize, float((textFont->XHeight() + textFont->Leading()) * 72.0 / 254.0));
    return GetFont(textFont->Fontname(), size, textFont->Bold(), textFont->Italic());
}

int TMyFormTextFonts::Count() const
{
    QMutexLocker lock(&FLock);
    return int(FFonts.size());
}

TMyFormTextFonts& FormTextFonts()
{
    // Built on the first call, and C++ ensures this happens once even if several threads arrive
    // together.
    static TMyFormTextFonts fonts;
    return fonts;
}
