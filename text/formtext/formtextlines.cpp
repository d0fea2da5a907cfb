// Layout results of the formatted text: runs between break opportunities and the lines they form.
#include "text/formtext/formtextlines.h"

#include "text/formtext/formtextfonts.h"
#include "text/formtext/formtextparagraph.h"
#include "text/formtext/formtextpart.h"

#include <algorithm>

// Stores the glyphs, character places and widths of laid-out runs and groups the runs into lines.
// A TChars is started, filled glyph by glyph and copied into the run by TakeChars; the run then
// gets its width, terminator and place, and only after that can a line add it, since the line
// copies its position and width. Lines hold plain pointers to runs and find them by address.
// Outlines are rebuilt from the stored glyphs on each request.
TMyFormTextSubPart::TMyFormTextSubPart(TMyFormTextPart* parent, float spaceWidth)
    : FParent(parent), FSpaceWidth(spaceWidth)
{
}

void TMyFormTextSubPart::TChars::Start(const TMyFormTextFont* font, const TMyFormTextFont* smallFont)
{
    FFont = font;
    FSmallFont = smallFont;
    FGlyphs.clear();
    FPos.clear();
    FWidths.clear();
}

float TMyFormTextSubPart::TChars::AddGlyph(const TMyFormTextFont* font, char16_t prev, char16_t ch, float& x)
{
    // X is stored before GlyphAdvance moves it, because Outline later passes the same Prev and
    // applies the kerning itself. With x at 10 and a kerning of -0.5 the glyph keeps 10 while the
    // caller's x becomes 9.5; storing 9.5 would kern twice. The caller still has to add the
    // returned advance.
    FGlyphs.push_back({x, prev, ch, font == FSmallFont && font != FFont});
    return font->GlyphAdvance(prev, ch, x);
}

void TMyFormTextSubPart::TakeChars(const TChars& chars)
{
    FFont = chars.FFont;
    FSmallFont = chars.FSmallFont;
    setChars(chars.FGlyphs.data(), int(chars.FGlyphs.size()), chars.FPos.data(), int(chars.FPos.size()),
             chars.FWidths.data(), int(chars.FWidths.size()));
}

void TMyFormTextSubPart::setChars(const TGlyph* glyphs, int glyphCount, const float* pos, int posCount,
                                  const float* widths, int widthCount)
{
    // Both arrays are complete before a member changes, so a failed allocation leaves the run as
    // it was. Places and widths share one block: with 3 places and 2 widths, the first width is at
    // index 3.
    auto newGlyphs = std::make_unique_for_overwrite<TGlyph[]>(size_t(glyphCount));
    std::copy_n(glyphs, glyphCount, newGlyphs.get());
    auto places = std::make_unique_for_overwrite<float[]>(size_t(posCount + widthCount));
    std::copy_n(pos, posCount, places.get());
    std::copy_n(widths, widthCount, places.get() + posCount);
    FGlyphs = std::move(newGlyphs);
    FPlaces = std::move(places);
    FGlyphCount = glyphCount;
    FPosCount = posCount;
    FWidthCount = widthCount;
}

TGPGraphicsPath TMyFormTextSubPart::Outline() const
{
    TGPGraphicsPath path(FillModeWinding);
    for (int i = 0; i < FGlyphCount; ++i) {
        const TGlyph& glyph = FGlyphs[size_t(i)];
        float x = glyph.X;
        (glyph.Small ? FSmallFont : FFont)->AddGlyph(glyph.Prev, glyph.Ch, x, &path);
    }
    return path;
}

void TMyFormTextSubPart::SetTerminator(TMFTTerminator value)
{
    // The first line end wins and later calls do nothing, so the paragraph is told at most once
    // per run. A blank or no terminator can still be replaced.
    if (FTerminator > mfttSpace)
        return;
    FTerminator = value;
    if (value > mfttSpace)
        if (TMyFormTextParagraph* paragraph = FParent ? FParent->Parent() : nullptr)
            paragraph->NoteLineEnd();
}

TGPRectF TMyFormTextSubPart::SubPartRect() const
{
    TGPRectF rect = FTextRect;
    if (FTerminator == mfttSpace)
        rect.Width += FSpaceWidth;
    return rect;
}

int TMyFormTextSubPart::GetTextLength() const
{
    // A hyphen break is not counted here, since AppendHyphen has already added a width for its "-"
    // and so raised CharCount by one.
    const bool countsTerminator = FTerminator == mfttSpace || FTerminator == mfttLinefeed || FTerminator == mfttReturn;
    return CharCount() + (countsTerminator ? 1 : 0);
}

float TMyFormTextSubPart::GetCharWidth(int index) const
{
    if (index < 0)
        return 0;
    if (index < CharCount())
        return CharWidths(index);
    return FTerminator == mfttSpace ? FSpaceWidth : 0;
}

// Needs the glyphs and the width to be set already, as the hyphen starts at FWidth. The 0 as
// previous character means no kerning: a run 40 wide with an advance of 3 gets a glyph at 40 and
// becomes 43 wide. The arrays have no spare room, so they are copied out, extended and rebuilt.
void TMyFormTextSubPart::AppendHyphen()
{
    const TMyFormTextFont* font = FParent->Font();
    float x = FWidth;
    const float advance = font->GlyphAdvance(0, u'-', x);
    // The font the run was laid out in, when the part still has it.
    const bool small = font == FSmallFont && font != FFont;
    if (!FFont)
        FFont = font;
    std::vector<TGlyph> glyphs(FGlyphs.get(), FGlyphs.get() + FGlyphCount);
    glyphs.push_back({FWidth, 0, u'-', small});
    std::vector<float> pos(FPlaces.get(), FPlaces.get() + FPosCount);
    pos.push_back(x);
    std::vector<float> widths(FPlaces.get() + FPosCount, FPlaces.get() + FPosCount + FWidthCount);
    widths.push_back(advance);
    setChars(glyphs.data(), int(glyphs.size()), pos.data(), int(pos.size()), widths.data(), int(widths.size()));
    FWidth += advance;
    SetTerminator(mfttHyphenBreak);
}

void TMyFormTextSubPart::Place(float x, float lineTop, float lineHeight, float baseline)
{
    // The rectangle takes the width of this moment, without the blank; a run widened afterwards
    // must be placed again.
    FOutPos = TGPPointF(x, baseline);
    FTextRect = TGPRectF(x, lineTop, FWidth, lineHeight);
}

bool TMyFormTextLine::HasSubPart(const TMyFormTextSubPart* subPart) const
{
    return std::find(FSubParts.begin(), FSubParts.end(), subPart) != FSubParts.end();
}

void TMyFormTextLine::SetLineHeight(float value)
{
    FLineHeight = value;
    FLineRect.Height = value;
}

void TMyFormTextLine::AddSubPart(TMyFormTextSubPart* subPart)
{
    if (FSubParts.empty()) {
        FLineRect.X = subPart->TextRect().X;
        FLineRect.Y = subPart->TextRect().Y;
    }
    FLineRect.Width += subPart->SubPartWidth();
    FSubParts.push_back(subPart);
}

void TMyFormTextLine::Clear()
{
    FSubParts.clear();
    FLineRect = TGPRectF();
}

TMyFormTextLine* TMyFormTextLines::FindLine(const TMyFormTextSubPart* subPart) const
{
    const int index = GetLineOfSubPart(subPart);
    return index < 0 ? nullptr : GetLine(index);
}

// Searches each line's runs in turn, so the cost grows with the text. The index holds only until
// lines are removed at the front; -1 means that no kept line has the run.
int TMyFormTextLines::GetLineOfSubPart(const TMyFormTextSubPart* subPart) const
{
    for (int i = 0; i < Count(); ++i)
        if (FLines[size_t(i)]->HasSubPart(subPart))
            return i;
    return -1;
}
