// Layout results of the formatted text: runs between break opportunities (sub-parts) and the lines they form.
#pragma once

#include "platform/gdiplus/gdiplus.h"
#include "text/formtext/formtexttypes.h"

#include <deque>
#include <memory>
#include <vector>

class TMyFormTextPart;
class TMyFormTextFont;
class TMyGraphics;

class TMyFormTextParagraph;

// The lines a finished layout keeps: those a device may show, with a line's height beside them. The text's lines are
// drawn Offset - Share * End lower than laid out, where End is where the text's last line ends: Share is 0 for a
// text aligned at the top, 1/2 for one centred and 1 for one at the bottom. Only a text at the top knows where a
// line lands as the line is made; the others keep lines while they may still be shown, drop those the text has
// grown past, and at the end those below what is shown.
class TFormTextKeeping {
public:
    TFormTextKeeping(float clipTop, float clipBottom, float offset, float share)
        : FClipTop(clipTop), FClipBottom(clipBottom), FOffset(offset), FShare(share)
    {
    }
    // A line from Top, Height high, when the text ends at End or lower: surely above what is shown, or below.
    bool Above(float top, float height, float end) const
    {
        return top + FOffset - FShare * end + 2 * height < FClipTop;
    }
    bool Below(float top, float height, float end) const { return top + FOffset - FShare * end - height > FClipBottom; }
    // Where a line lands is known only when the text is laid out.
    bool Rolls() const { return FShare > 0; }
    // After a line was kept in Paragraph: drops the kept lines the text, now ending at End, has grown past.
    void Kept(TMyFormTextParagraph* paragraph, float end);
    // At the end of the text: drops the kept lines above or below what is shown.
    void Finish(float end);

private:
    float FClipTop;
    float FClipBottom;
    float FOffset;
    float FShare;
    // The paragraph of each line kept while rolling, in order.
    std::deque<TMyFormTextParagraph*> FLines;
};

// One run of a part between two break opportunities: its glyphs, whose outlines make one path when it is drawn
// (x from 0 at the run's start, y 0 on the baseline, growing downwards). The outlines are not kept: a text of many
// runs would take far more memory than its characters. A closed run keeps its glyphs, character places and widths
// in arrays of their size, as a text may hold a hundred thousand runs.
class TMyFormTextSubPart {
    // What the font adds to the outline: Ch after Prev at X, before their kerning, in the run's font or, for a
    // lower-case letter in small capitals, its small font.
    struct TGlyph {
        float X;
        char16_t Prev;
        char16_t Ch;
        bool Small;
    };

public:
    // What the layout places into a run while it is open; the run takes a copy of its size when it closes. One serves
    // every run of a part, so that the runs after the first grow without allocating.
    class TChars {
    public:
        // A run of Font, lower-case letters in small capitals in SmallFont (or none).
        void Start(const TMyFormTextFont* font, const TMyFormTextFont* smallFont);
        // Places Ch after Prev at X (moved on by their kerning) in Font; answers the advance without kerning.
        float AddGlyph(const TMyFormTextFont* font, char16_t prev, char16_t ch, float& x);
        void AddCharPos(float x) { FPos.push_back(x); }
        void AddCharWidth(float width) { FWidths.push_back(width); }

    private:
        friend class TMyFormTextSubPart;
        const TMyFormTextFont* FFont = nullptr;
        const TMyFormTextFont* FSmallFont = nullptr;
        std::vector<TGlyph> FGlyphs;
        std::vector<float> FPos;
        std::vector<float> FWidths;
    };

    TMyFormTextSubPart(TMyFormTextPart* parent, float spaceWidth);
    TMyFormTextSubPart(const TMyFormTextSubPart&) = delete;
    TMyFormTextSubPart& operator=(const TMyFormTextSubPart&) = delete;

    TMyFormTextPart* Parent() const { return FParent; }
    // A run moves with the characters when its part is joined to another.
    void SetParent(TMyFormTextPart* parent) { FParent = parent; }
    // The outlines of the run's glyphs.
    TGPGraphicsPath Outline() const;
    // The glyphs, places and widths Chars gathered become the run's; Chars is left for the next run.
    void TakeChars(const TChars& chars);
    // Characters for positions: one per character of a text run, one for a whole variable shown by name.
    int CharCount() const { return FWidthCount; }
    int CharPosCount() const { return FPosCount; }
    float CharPos(int index) const { return FPlaces[size_t(index)]; }
    float CharWidths(int index) const { return FPlaces[size_t(FPosCount + index)]; }
    float Width() const { return FWidth; }
    float SpaceWidth() const { return FSpaceWidth; }
    // Kerning against the previous part's last character, applied before the run.
    float Kerning() const { return FKerning; }
    TGPPointF OutPos() const { return FOutPos; }
    TGPRectF TextRect() const { return FTextRect; }
    TMFTTerminator Terminator() const { return FTerminator; }
    // A line end, once set, stays.
    void SetTerminator(TMFTTerminator value);

    bool IsLineEnd() const { return FTerminator > mfttSpace; }
    // The width with the terminating blank.
    float SubPartWidth() const { return FTerminator == mfttSpace ? FWidth + FSpaceWidth : FWidth; }
    TGPRectF SubPartRect() const;
    // Characters for positions, a terminating blank or line break counting as one.
    int GetTextLength() const;
    float GetCharWidth(int index) const;
    // A visible "-" at the end of a run broken at a soft hyphen.
    void AppendHyphen();

    // Places on the layout: the character's x on the line's bottom (the right edge past the last
    // character); the same x on the line's top; the character's right edge on the bottom (the left
    // edge for a negative index, the right edge for INT_MAX).
    TGPPointF GetCharPos(int index) const;
    TGPPointF StartPos(int index) const;
    TGPPointF EndPos(int index) const;
    // The first character whose right edge lies right of PosX (the character count when none does);
    // CaretWidth becomes that character's width in editor pixels.
    int GetCharIdx(float posX, int& caretWidth) const;
    int GetPartIdx() const;
    int GetSubPartIdx() const;
    // The distance to the next line of the line holding the run; the run's height when none holds it.
    float FullLineHeight() const;

    // Written by the layout.
    void SetWidth(float width) { FWidth = width; }
    void SetKerning(float kerning) { FKerning = kerning; }
    // Places the run at x on a line whose top is LineTop; the baseline lies at Baseline.
    void Place(float x, float lineTop, float lineHeight, float baseline);

    // Fills the outlines at the run's place; Outline adds a light grey edge; EditMode adds the terminator's mark.
    void DrawText(TMyGraphics* graphics, const TGPBrush* brush, bool editMode, bool outline) const;

private:
    // The glyphs, places and widths given, each array made to its size.
    void setChars(const TGlyph* glyphs, int glyphCount, const float* pos, int posCount, const float* widths,
                  int widthCount);

    TMyFormTextPart* FParent;
    const TMyFormTextFont* FFont = nullptr;
    const TMyFormTextFont* FSmallFont = nullptr;
    std::unique_ptr<TGlyph[]> FGlyphs;
    // The characters' places, then their widths.
    std::unique_ptr<float[]> FPlaces;
    int FGlyphCount = 0;
    int FPosCount = 0;
    int FWidthCount = 0;
    float FWidth = 0;
    float FSpaceWidth = 0;
    float FKerning = 0;
    TGPPointF FOutPos;
    TGPRectF FTextRect;
    TMFTTerminator FTerminator = mfttNone;
};

// One line of a paragraph; it references runs owned by their parts.
class TMyFormTextLine {
public:
    int Count() const { return int(FSubParts.size()); }
    TMyFormTextSubPart* SubParts(int index) const { return FSubParts[size_t(index)]; }
    const std::vector<TMyFormTextSubPart*>& SubPartList() const { return FSubParts; }
    bool HasSubPart(const TMyFormTextSubPart* subPart) const;
    // The run under a point and the character in it; False when the point lies below the line.
    bool GetClickedPos(float posX, float posY, int& partIdx, int& subPartIdx, int& charIdx, int& caretWidth) const;
    TGPRectF LineRect() const { return FLineRect; }
    float LineHeight() const { return FLineHeight; }
    float Leading() const { return FLeading; }
    void SetLineHeight(float value);
    void SetLeading(float value) { FLeading = value; }
    // The first run added gives the line's x and y; each adds its width with the blank.
    void AddSubPart(TMyFormTextSubPart* subPart);
    void Clear();

private:
    std::vector<TMyFormTextSubPart*> FSubParts;
    TGPRectF FLineRect;
    float FLineHeight = 0;
    float FLeading = 0;
};

class TMyFormTextLines {
public:
    void AddLine(std::unique_ptr<TMyFormTextLine> line) { FLines.push_back(std::move(line)); }
    void RemoveFirst() { FLines.pop_front(); }
    void RemoveLast() { FLines.pop_back(); }
    void Clear() { FLines.clear(); }
    int Count() const { return int(FLines.size()); }
    TMyFormTextLine* GetLine(int index) const { return FLines[size_t(index)].get(); }
    // The first line holding the run, or null.
    TMyFormTextLine* FindLine(const TMyFormTextSubPart* subPart) const;
    // The answer of the first line, from the top, that the point does not lie below.
    bool GetClickedPos(float posX, float posY, int& partIdx, int& subPartIdx, int& charIdx, int& caretWidth) const;
    int GetLineOfSubPart(const TMyFormTextSubPart* subPart) const;

private:
    std::deque<std::unique_ptr<TMyFormTextLine>> FLines;
};
