// Layout results of the formatted text: runs between break opportunities and the lines they form.
#include "text/formtext/formtextlines.h"

#include "text/formtext/formtextfonts.h"
#include "text/formtext/formtextpart.h"

#include <algorithm>

TMyFormTextSubPart::TMyFormTextSubPart(TMyFormTextPart* parent, float spaceWidth)
    : FParent(parent), FSpaceWidth(spaceWidth)
{
}

float TMyFormTextSubPart::AddGlyph(const TMyFormTextFont* font, char16_t prev, char16_t ch, float& x)
{
    FGlyphs.push_back({font, x, prev, ch});
    return font->GlyphAdvance(prev, ch, x);
}

TGPGraphicsPath TMyFormTextSubPart::Outline() const
{
    TGPGraphicsPath path(FillModeWinding);
    for (const TGlyph& glyph : FGlyphs) {
        float x = glyph.X;
        glyph.Font->AddGlyph(glyph.Prev, glyph.Ch, x, &path);
    }
    return path;
}

void TMyFormTextSubPart::SetTerminator(TMFTTerminator value)
{
    if (FTerminator <= mfttSpace)
        FTerminator = value;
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
    const bool countsTerminator = FTerminator == mfttSpace || FTerminator == mfttLinefeed || FTerminator == mfttReturn;
    return CharCount() + (countsTerminator ? 1 : 0);
}

float TMyFormTextSubPart::GetCharWidth(int index) const
{
    if (index < 0)
        return 0;
    if (index < CharCount())
        return FCharWidths[size_t(index)];
    return FTerminator == mfttSpace ? FSpaceWidth : 0;
}

void TMyFormTextSubPart::AppendHyphen()
{
    const TMyFormTextFont* font = FParent->Font();
    float x = FWidth;
    const float advance = AddGlyph(font, 0, u'-', x);
    FCharPos.push_back(x);
    FCharWidths.push_back(advance);
    FWidth += advance;
    SetTerminator(mfttHyphenBreak);
}

void TMyFormTextSubPart::Place(float x, float lineTop, float lineHeight, float baseline)
{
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

int TMyFormTextLines::GetLineOfSubPart(const TMyFormTextSubPart* subPart) const
{
    for (int i = 0; i < Count(); ++i)
        if (FLines[size_t(i)]->HasSubPart(subPart))
            return i;
    return -1;
}
