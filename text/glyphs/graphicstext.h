// Text turned into paths straight from the font's glyph outlines: kerning pairs, glyph cache, graphics text.
#pragma once

#include "platform/gdiplus/gdiplus.h"
#include "text/glyphs/glyphoutline.h"

#include <QString>

#include <map>
#include <memory>
#include <vector>

class TMyGraphics;

// The kerning pairs of one font, sorted by (first | second << 16) for bisection. A font's pairs are its face's,
// read once per face and shared by every font of it in every thread; the amounts are scaled to the font's size as
// they are asked for.
class TETKernings {
public:
    void Clear();
    // The pairs as given, amounts in logical units.
    void Fill(const TKerningPair* kerningPairs, int cnt);
    // The pairs of Font (none for null).
    void SetFont(const TGlyphFont* font);
    int GetAmount(char16_t char1, char16_t char2) const;
    int Count() const { return FPairs ? int(FPairs->size()) : 0; }

private:
    std::shared_ptr<const std::vector<TKerningPair>> FPairs;
    double FScale = 1; // from the amounts kept to logical units
};

// Key order of the kerning list. The keys are full 32-bit values: compare them unsigned, since a
// difference taken as signed flips its sign for keys more than 2^31 apart.
int CompareKerningKeys(uint32_t a, uint32_t b);

class TGlyphData {
public:
    TGlyphData() = default;
    TGlyphData(char16_t glyph, const TGPGraphicsPath& path, TGPPointF blackBox, TGPPointF cellInc);

    char16_t Glyph() const { return FGlyph; }
    const TGPGraphicsPath* Path() const { return &FPath; }
    TGPPointF BlackBox() const { return FBlackBox; }
    TGPPointF CellInc() const { return FCellInc; }

private:
    char16_t FGlyph = 0;
    TGPGraphicsPath FPath;
    TGPPointF FBlackBox;
    TGPPointF FCellInc;
};

class TGPGlyphCache {
public:
    const TGlyphData* AddGlyph(char16_t glyph, const TGPGraphicsPath& path, TGPPointF blackBox, TGPPointF cellInc);
    // A glyph made once and shared with other caches.
    const TGlyphData* AddGlyph(std::shared_ptr<const TGlyphData> glyph);
    void Clear() { FGlyphs.clear(); }
    const TGlyphData* Find(char16_t glyph) const;
    int Count() const { return int(FGlyphs.size()); }

private:
    std::map<char16_t, std::shared_ptr<const TGlyphData>> FGlyphs;
};

// Appends native outline records (polygon headers with line, quadratic and cubic spline records) to
// Path, every point moved by Origin. Quadratic pieces become cubic Béziers with the exact 2/3 control
// points. StopAtError: the first failure ends the whole conversion (else only the current polygon).
// Records that claim more bytes than remain end the conversion. Returns a GDI+ status.
TStatus ConvertGlyphRecords(const uint8_t* buffer, uint32_t size, const TGPPointF& origin, TGPGraphicsPath* path,
                            bool stopAtError);

class TGPGraphicsText {
public:
    TGPGraphicsText();
    virtual ~TGPGraphicsText();
    TGPGraphicsText(const TGPGraphicsText&) = delete;
    TGPGraphicsText& operator=(const TGPGraphicsText&) = delete;

    void SetFont(const TLogFont& logfont, bool bFlipY);
    // The font at the size it has on the graphics, in the graphics' page units.
    void SetFont(const TMyGraphics* graphics, const TGPFont* font, bool bFlipY);

    // Converts Text into Path with pntOrigin the top of the text cell; returns the bytes converted
    // (two per UTF-16 unit): the whole text, or the part before the first glyph that failed.
    int GetGraphicsText(TGPGraphicsPath* path, const QString& text, const TGPPointF& pntOrigin);
    int GetGraphicsText(TGPGraphicsPath* path, const QString& text, const TGPPoint& pntOrigin);

    const TETKernings& KerningPairs() const { return FKerningPairs; }
    const TGPGlyphCache& GlyphCache() const { return FGlyphCache; }
    const TGlyphFont* Font() const { return FFont.get(); }

    // Advance of Character after Previous (0: none), kerning included.
    float CharAdvance(char16_t previous, char16_t character);
    // Appends Character at the pen position and moves the pen; returns the new pen x.
    float AppendGlyph(char16_t character, char16_t next, TGPPointF& penPos, TGPGraphicsPath* path);
    // The glyph of Character put into the cache: converted once per font (face, size and flip) in the whole
    // program and shared by every graphics text of that font, in every thread.
    const TGlyphData* BuildGlyph(char16_t character);

protected:
    std::unique_ptr<TGlyphFont> FFont;
    bool FFlipY = true;

private:
    struct TFontGlyphs;
    // The glyphs of the fonts set last, shared by all graphics texts; each keeps those of its font while it lives.
    static std::shared_ptr<TFontGlyphs> FontGlyphs(const TGlyphFont& font, bool flipY);

    const TGlyphData* Glyph(char16_t character);
    std::shared_ptr<const TGlyphData> ConvertGlyph(char16_t character) const;
    float GlyphAdvance(char16_t character, char16_t next);

    TETKernings FKerningPairs;
    TGPGlyphCache FGlyphCache;
    std::shared_ptr<TFontGlyphs> FFontGlyphs; // the glyphs converted for this font anywhere; null without a font
};
