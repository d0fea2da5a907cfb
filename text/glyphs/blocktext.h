// Text laid out glyph by glyph into a rectangle: line breaks, soft hyphens, alignment, justification, text fill.
#pragma once

#include "platform/gdiplus/gdiplus.h"
#include "platform/gdiplus/gpstringformat.h"
#include "text/glyphs/graphicstext.h"
#include "text/glyphs/justification.h"

#include <QString>

#include <map>
#include <vector>

// The soft-hyphen mark of the block text: never drawn, a line broken there ends in the hyphen.
constexpr char16_t SoftHyphenMark = 0x00A6;

// Break classes: bit 1 a line may break before the character, bit 2 the line ending there is justified,
// bit 4 the character is white space skipped after a break, bit 8 the line ends in the hyphen.
constexpr uint8_t bcNone = 0;
constexpr uint8_t bcForced = 1;
constexpr uint8_t bcAfterHyphen = 3;
constexpr uint8_t bcLineFeed = 4;
constexpr uint8_t bcReturn = 5;
constexpr uint8_t bcSpace = 7;
constexpr uint8_t bcSoftHyphen = 11;

// One inked glyph of a block text: the character, where its origin lands (final coordinates) and how much its
// line squeezes or stretches it across.
struct TBlockGlyph {
    char16_t character = 0;
    float x = 0;
    float y = 0;
    float scaleX = 1;
};

// A block text's glyphs with the font that draws them.
struct TBlockGlyphs {
    TLogFont font;
    std::vector<TBlockGlyph> glyphs;
};

class TGPBlockText : public TGPGraphicsText {
public:
    TGPBlockText();
    ~TGPBlockText() override;

    TBTJustification Justification() const { return FJustification; }
    void SetJustification(TBTJustification value) { FJustification = value; }
    char16_t Hyphen() const { return FHyphen; }

    void SetScaleMargins(float min, float max);
    void GetScaleMargins(float& min, float& max) const;

    virtual uint8_t BreakClassOf(char16_t previous, char16_t character) const;
    // Index is 1-based; the previous character comes from the text.
    virtual uint8_t BreakClassAt(const QString& text, int index, int length) const;

    // LineHeight enters as the line-height factor and leaves as the line pitch. Returns the 0-based
    // position in the (text-fill extended) text where the layout stopped.
    int GetBlockText(TGPGraphicsPath* pathOutput, const QString& Text, const TGPRectF& OutRect,
                     TBTJustification Justification, TStringAlignment VertAlignment, bool AddDescent, bool DoScale,
                     bool TextFill, const QString& LFExChars, TGPRectF& TextBounds, float& LineHeight);
    int GetBlockText(TGPGraphicsPath* pathOutput, const QString& Text, const TGPRectF& OutRect,
                     TBTJustification Justification, TStringAlignment VertAlignment, float LineHeight);

    // Lines of GetBlockText that lie wholly outside Top..Bottom (final coordinates, glyph extents included) are
    // broken but not turned into glyphs; the vertical alignment still follows the whole text.
    void SetShownBand(float top, float bottom);
    // After a GetBlockText with a band: whether lines were left out, the glyph figures of the lines left out
    // before the first one laid out, and the bounds of the whole text (lines left out measured by their glyphs'
    // boxes).
    bool LinesLeftOut() const { return FLinesLeftOut; }
    int SkippedGlyphs() const { return FSkippedGlyphs; }
    const TGPRectF& WholeBounds() const { return FWholeBounds; }

    // As GetBlockText, but instead of outlines the place of each inked glyph, in line order, where GetBlockText
    // would put its outline; with a shown band only the lines the band shows. TextBounds and LineHeight as there.
    void PlaceBlockGlyphs(std::vector<TBlockGlyph>& Glyphs, const QString& Text, const TGPRectF& OutRect,
                          TBTJustification Justification, TStringAlignment VertAlignment, bool AddDescent, bool DoScale,
                          bool TextFill, const QString& LFExChars, TGPRectF& TextBounds, float& LineHeight);
    // The outlines of placed glyphs, as GetBlockText gives them (each glyph a figure with its marker).
    void AddGlyphOutlines(const std::vector<TBlockGlyph>& Glyphs, TGPGraphicsPath* pathOutput);

    // Where one line goes: the block's lines all have the layout width and step down by the pitch; the
    // envelope's strips each have their own place and length.
    struct TLineSlot {
        float x = 0;
        float baseline = 0;
        float width = 0;
    };
    class TLineSource {
    public:
        virtual ~TLineSource() = default;
        // False when no slot is left.
        virtual bool Current(TLineSlot& slot) const = 0;
        // Moves on after a line (also an empty one); False when the layout must end.
        virtual bool Advance() = 0;
        // Text fill reaching the end of a text without separator: the block justifies, the envelope not.
        virtual uint8_t FillEndClass() const = 0;
        // A line too narrow for its first character: the block skips that character, a strip stays empty.
        virtual bool SkipsUnfitCharacter() const = 0;
    };

protected:
    int LayOut(TGPGraphicsPath* pathOutput, const QString& text, TLineSource& lines, bool DoScale, bool TextFill,
               const QString& LFExChars, bool& hasDescent);

    float FScaleMin = 0.99f;
    float FScaleMax = 1.02f;
    char16_t FHyphen = u'-';
    TBTJustification FJustification = btjustFull;

private:
    struct TPendingLine {
        QString text;
        uint8_t flags = 0;
        TLineSlot slot;
        float indent = 0;
    };
    bool FBandSet = false;
    float FBandTop = 0, FBandBottom = 0;
    bool FCollecting = false;
    std::vector<TPendingLine> FPending;
    float FPendingSpace = 0;
    bool FLinesLeftOut = false;
    int FSkippedGlyphs = 0;
    TGPRectF FWholeBounds;
    struct TGlyphBox {
        TGPRectF box;
        bool ink = false;
    };
    std::map<char16_t, TGlyphBox> FGlyphBoxes;

private:
    void emitLine(TGPGraphicsPath* pathOutput, const QString& lineText, uint8_t flags, const TLineSlot& slot,
                  float indent, bool doScale, float spaceWidth, bool& hasDescent);
    void placeShown(TGPGraphicsPath* pathOutput, const TGPRectF& OutRect, TStringAlignment VertAlignment,
                    bool AddDescent, bool DoScale, const TTextMetric& tm, TGPRectF& TextBounds);
    const TGlyphBox& glyphBox(char16_t character);
    // The line's glyph boxes as outputLine would place them; False when the line has no ink.
    // Placed: the line's inked glyphs where outputLine puts them, moved down by Dy.
    bool lineBox(const TPendingLine& line, bool doScale, TGPRectF& box, int& figures,
                 std::vector<TBlockGlyph>* placed = nullptr, float dx = 0, float dy = 0);
    void outputLine(TGPGraphicsPath* pathOutput, const QString& lineText, uint8_t flags, const TLineSlot& slot,
                    float indent, bool doScale, float spaceWidth, bool& hasDescent);
};
