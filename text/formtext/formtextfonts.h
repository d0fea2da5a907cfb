// Fonts of the formatted text: one font with its metrics, kerning pairs and glyph outlines, and the program-wide cache.
#pragma once

#include "drawing/fontinfo.h"
#include "text/glyphs/graphicstext.h"

#include <QMutex>
#include <QString>

#include <memory>
#include <vector>

// One font (family, size in points, bold, italic). Lengths are tenths of a millimetre. Metrics and
// kerning pairs are fixed when the font is made; glyph outlines are converted once, on first use.
// Fonts are shared by every text through the cache and never change after creation apart from
// their glyph cache, which is guarded so that background painting may measure too.
class TMyFormTextFont {
public:
    explicit TMyFormTextFont(const TGPFontInfo* fontInfo);
    ~TMyFormTextFont();
    TMyFormTextFont(const TMyFormTextFont&) = delete;
    TMyFormTextFont& operator=(const TMyFormTextFont&) = delete;

    const TGPFontInfo* FontInfo() const { return FFontInfo.get(); }
    QString Fontname() const { return FFontInfo->Name(); }
    float FontSize() const { return FFontInfo->Size(); }
    bool Bold() const { return FFontInfo->Bold(); }
    bool Italic() const { return FFontInfo->Italic(); }

    float Ascent() const { return FAscent; }
    float Descent() const { return FDescent; }
    float XHeight() const { return FXHeight; }
    float IntLeading() const { return FIntLeading; }
    float ExtLeading() const { return FExtLeading; }
    float Leading() const { return FLeading; }
    float LineHeight() const { return FLineHeight; }
    float SpaceWidth() const { return FSpaceWidth; }
    float HyphenWidth() const { return FHyphenWidth; }
    float UnderlinePos() const { return FUnderlinePos; }
    float UnderlineWidth() const { return FUnderlineWidth; }
    const TETKernings& KerningPairs() const { return FKerningPairs; }

    // The cached glyph of a character, made on first use; never null.
    const TGlyphData* GetGlyphData(char16_t ch) const;
    // Kerning amount of the pair; 0 when either is 0 or the font has no such pair.
    float Kerning(char16_t first, char16_t second) const;
    // Advance of Ch, kerned against LastCh unless LastCh is 0.
    float GlyphWidth(char16_t lastCh, char16_t ch) const;
    // Appends Ch's outline at (RelPosX, 0), first moving RelPosX by the kerning against LastCh;
    // answers the advance without kerning.
    float AddGlyph(char16_t lastCh, char16_t ch, float& relPosX, TGPGraphicsPath* textPath) const;
    // As AddGlyph without the outline.
    float GlyphAdvance(char16_t lastCh, char16_t ch, float& relPosX) const;
    // True when the face has a glyph of its own for the character.
    bool HasGlyph(char16_t ch) const;

    // The values the font was asked for: the cache compares these, since a description may change the
    // style it was given when the family lacks that face.
    const QString& KeyName() const { return FKeyName; }
    float KeySize() const { return FKeySize; }
    bool KeyBold() const { return FKeyBold; }
    bool KeyItalic() const { return FKeyItalic; }

private:
    void UpdateMetrics();
    const TGlyphData* CreateGlyph(char16_t ch) const;

    std::unique_ptr<TGPFontInfo> FFontInfo;
    TETKernings FKerningPairs;
    mutable TGPGlyphCache FGlyphCache;
    mutable QMutex FGlyphLock;
    std::unique_ptr<TGlyphFont> FGDIFont;
    bool FFlipY = true;
    float FAscent = 0, FDescent = 0, FXHeight = 0, FIntLeading = 0, FExtLeading = 0, FLeading = 0;
    float FLineHeight = 0, FSpaceWidth = 0, FHyphenWidth = 0, FUnderlinePos = 0, FUnderlineWidth = 0;
    QString FKeyName;
    float FKeySize = 0;
    bool FKeyBold = false, FKeyItalic = false;
};

// Order of the cache: names without regard to case, then sizes (equal within a relative 1e-4),
// then not bold before bold, then not italic before italic.
int CompareFonts(const QString& name1, float size1, bool bold1, bool italic1, const QString& name2, float size2,
                 bool bold2, bool italic2);

// The cache of all formatted-text fonts; one font per name, size, bold and italic, kept for the run.
// The colour is not part of the key: a font keeps the colour of the description it was made from.
class TMyFormTextFonts {
public:
    TMyFormTextFonts();
    ~TMyFormTextFonts();
    TMyFormTextFonts(const TMyFormTextFonts&) = delete;
    TMyFormTextFonts& operator=(const TMyFormTextFonts&) = delete;

    TMyFormTextFont* GetFont(const TGPFontInfo* fontInfo);
    // A new font gets the colour of the description last asked for.
    TMyFormTextFont* GetFont(const QString& fontName, float fontSize, bool bold, bool italic);
    // Same name, bold and italic at (x-height + leading) of TextFont, in points.
    TMyFormTextFont* GetSmallFont(const TMyFormTextFont* textFont);
    int Count() const;

private:
    TMyFormTextFont* find(const QString& name, float size, bool bold, bool italic, const TGPFontInfo* source);

    std::vector<std::unique_ptr<TMyFormTextFont>> FFonts;
    TARGB FKeyColor = 0xFF000000;
    mutable QMutex FLock;
};

// The program's one cache.
TMyFormTextFonts& FormTextFonts();
