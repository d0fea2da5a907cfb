// Positions on the layout of a formatted text: characters under points, caret points and sizes, runs and lines.
#include "text/formtext/formtext.h"
#include "text/formtext/formtextfonts.h"
#include "text/formtext/formtextpos.h"

#include "platform/gdiplus/gpscreen.h"

#include <climits>
#include <cmath>

namespace {

// The editor's zoom: texts are shown at 150 %.
constexpr float EditorZoom = 1.5f;
// Ten times the 25.4 millimetres of an inch, so one length unit is a tenth of a millimetre.
constexpr float LengthPerInch = 254.0f;

} // namespace

// Rounds to whole pixels with the zoom included: at 96 pixels per inch a length of 254 gives 96 *
// 1.5 = 144.
int LengthToPixels(float length)
{
    return int(std::nearbyint(length / LengthPerInch * float(ScreenPixelsPerInch()) * EditorZoom));
}

// Takes the zoom out again, so 144 pixels at 96 per inch are 254. Converting a length to pixels
// and back can miss it by the rounding.
float PixelsToLength(float pixels)
{
    return pixels * LengthPerInch / float(ScreenPixelsPerInch()) / EditorZoom;
}

TGPPointF TMyFormTextSubPart::GetCharPos(int index) const
{
    // An index outside the stored positions, negative or too large, means the run's right edge;
    // callers pass INT_MAX for that.
    const float x = index >= 0 && index < CharPosCount() ? FTextRect.X + CharPos(index) : FTextRect.Right();
    return TGPPointF(x, FTextRect.Bottom());
}

TGPPointF TMyFormTextSubPart::StartPos(int index) const
{
    return TGPPointF(GetCharPos(index).X, FTextRect.Y);
}

TGPPointF TMyFormTextSubPart::EndPos(int index) const
{
    // Here a negative index is the run's start, while GetCharPos would answer the right edge for
    // it.
    if (index < 0)
        return TGPPointF(FTextRect.X, FTextRect.Bottom());
    if (index == INT_MAX)
        return TGPPointF(FTextRect.Right(), FTextRect.Bottom());
    return TGPPointF(GetCharPos(index).X + GetCharWidth(index), FTextRect.Bottom());
}

int TMyFormTextSubPart::GetCharIdx(float posX, int& caretWidth) const
{
    // Behind a character the caret is as wide as the blank that ends the run, else one pixel.
    const int passedWidth = FTerminator == mfttSpace ? LengthToPixels(FSpaceWidth) : 1;
    caretWidth = passedWidth;
    for (int i = 0; i < CharCount(); ++i) {
        const float left = FTextRect.X + (i < CharPosCount() ? CharPos(i) : 0);
        // The first character whose right edge lies beyond posX wins, so a point left of the run
        // gives 0. With the run at 100 and two characters 10 wide, 110 already belongs to the
        // second.
        if (left + CharWidths(i) > posX) {
            caretWidth = LengthToPixels(CharWidths(i));
            return i;
        }
    }
    return CharCount();
}

int TMyFormTextSubPart::GetPartIdx() const
{
    return FParent->GetPartIdx();
}

int TMyFormTextSubPart::GetSubPartIdx() const
{
    // Looked up on each call, because the index shifts when the layout erases runs before this
    // one.
    return FParent->SubPartList().IndexOf(const_cast<TMyFormTextSubPart*>(this));
}

// The paragraph's line distance is applied to the line that holds this run; a run on no line falls
// back to the height of its own rectangle.
float TMyFormTextSubPart::FullLineHeight() const
{
    const TMyFormTextParagraph* para = FParent->Parent();
    const TMyFormTextLine* line = para ? para->Lines().FindLine(this) : nullptr;
    return line ? para->CurrentLineHeight(line->LineHeight(), line->Leading()) : FTextRect.Height;
}

bool TMyFormTextLine::GetClickedPos(float posX, float posY, int& partIdx, int& subPartIdx, int& charIdx,
                                    int& caretWidth) const
{
    // Only the lower edge is tested, so the lines must be asked from top to bottom: a point above
    // this line counts as a hit too.
    if (FSubParts.empty() || posY > FLineRect.Bottom())
        return false;
    // Stays the choice for a point right of the line or one that no run's span covers.
    const TMyFormTextSubPart* chosen = FSubParts.back();
    if (posX < FLineRect.X) {
        chosen = FSubParts.front();
    } else if (posX <= FLineRect.Right()) {
        // Each run takes the span from the previous run's right edge to its own.
        float previousRight = FSubParts.front()->TextRect().X;
        for (const TMyFormTextSubPart* subPart : FSubParts) {
            const float right = subPart->TextRect().X + subPart->SubPartWidth();
            // A gap left by justification or kerning goes to the run behind it. If one run ends at
            // 40 and the next covers 45 to 75, a point at 42 picks the second, and GetCharIdx then
            // answers 0.
            if (posX >= previousRight && posX < right) {
                chosen = subPart;
                break;
            }
            previousRight = right;
        }
    }
    partIdx = chosen->GetPartIdx();
    subPartIdx = chosen->GetSubPartIdx();
    charIdx = chosen->GetCharIdx(posX, caretWidth);
    return true;
}

bool TMyFormTextLines::GetClickedPos(float posX, float posY, int& partIdx, int& subPartIdx, int& charIdx,
                                     int& caretWidth) const
{
    for (const auto& line : FLines)
        if (line->GetClickedPos(posX, posY, partIdx, subPartIdx, charIdx, caretWidth))
            return true;
    return false;
}

TGPPointF TMyFormTextPart::GetCaretPos(int subPartIdx, int charIndex, TMyFormCaretPos* caretPos) const
{
    if (subPartIdx < 0 || subPartIdx >= SubPartsCount() || !FFont)
        return TGPPointF(0, 0);
    TGPPointF point = GetSubPart(subPartIdx)->GetCharPos(charIndex);
    if (IsValuePart()) {
        // The caret covers the whole unit; inserting, it is a line under it.
        if (caretPos) {
            caretPos->SetCaretWidth(LengthToPixels(GetSubPart(0)->Width()));
            // Returning here leaves the point at the run's bottom; otherwise the caret gets the
            // full font height below.
            if (caretPos->InsertMode()) {
                caretPos->SetCaretHeight(1);
                return point;
            }
        }
    }
    if (caretPos)
        caretPos->SetCaretHeight(LengthToPixels(FFont->LineHeight()));
    // GetCharPos answers the bottom edge, so the caret's top is worked out upwards: bottom 50,
    // line height 12 and external leading 1 give 39.
    point.Y = point.Y - FFont->LineHeight() + FFont->ExtLeading();
    return point;
}

void TMyFormTextParagraph::GetClickedPos(float posX, float posY, int& partIdx, int& subPartIdx, int& charIdx,
                                         int& caretWidth) const
{
    if (FLines.GetClickedPos(posX, posY, partIdx, subPartIdx, charIdx, caretWidth))
        return;
    // Below the last line the end of the paragraph's last run is meant. caretWidth keeps the
    // caller's value on this path.
    partIdx = PartsCount() - 1;
    const TMyFormTextPart* last = partIdx >= 0 ? GetPart(partIdx) : nullptr;
    subPartIdx = last && last->SubPartsCount() > 0 ? last->SubPartsCount() - 1 : 0;
    charIdx = last && last->SubPartsCount() > 0 ? last->GetSubPart(subPartIdx)->CharCount() : 0;
    // A paragraph without parts answers 0 for all three indexes instead of a part index of -1.
    partIdx = std::max(partIdx, 0);
}

bool TMyFormTextParagraph::IsClicked(float posY) const
{
    // True for points above the paragraph as well, so paragraphs have to be asked in order from
    // the top. The bottom margin lies outside FParaRect.
    return posY <= FParaRect.Bottom();
}

TGPPointF TMyFormTextParagraph::GetCaretPos(int partIdx, int subPartIdx, int charIndex, TMyFormCaretPos* caretPos) const
{
    if (partIdx < 0 || partIdx >= PartsCount())
        return TGPPointF(0, 0);
    const TMyFormTextPart* part = GetPart(partIdx);
    if (subPartIdx >= 0 && subPartIdx < part->SubPartsCount()
        && charIndex >= part->GetSubPart(subPartIdx)->GetTextLength()) {
        // A run's end is shown at the start of what follows; the paragraph's end at the last run's end.
        if (subPartIdx + 1 < part->SubPartsCount()) {
            ++subPartIdx;
            charIndex = 0;
        } else if (partIdx + 1 < PartsCount()) {
            part = GetPart(++partIdx);
            subPartIdx = 0;
            charIndex = 0;
        } else {
            // Past every stored position, so GetCharPos answers the right edge.
            charIndex = INT_MAX;
        }
    }
    const TGPPointF point = part->GetCaretPos(subPartIdx, charIndex, caretPos);
    if (caretPos)
        caretPos->TextPartSelected(const_cast<TMyFormTextPart*>(part));
    return point;
}

TGPPointF TMyFormTextParagraph::StartPos(int partIdx, int subPartIdx, int charIdx) const
{
    const TMyFormTextPart* part = partIdx >= 0 && partIdx < PartsCount() ? GetPart(partIdx) : nullptr;
    if (!part || subPartIdx < 0 || subPartIdx >= part->SubPartsCount())
        return TGPPointF(FParaRect.X, FParaRect.Y);
    const TMyFormTextSubPart* subPart = part->GetSubPart(subPartIdx);
    // Unlike GetCaretPos, an index equal to the character count stays in this run; only a larger
    // one moves to the next run or part.
    if (charIdx > subPart->CharCount()) {
        if (subPartIdx + 1 < part->SubPartsCount())
            return part->GetSubPart(subPartIdx + 1)->StartPos(0);
        if (partIdx + 1 < PartsCount() && GetPart(partIdx + 1)->SubPartsCount() > 0)
            return GetPart(partIdx + 1)->GetSubPart(0)->StartPos(0);
    }
    return subPart->StartPos(charIdx);
}

float TMyFormTextParagraph::NextCharWidth(int partIdx, int subPartIdx) const
{
    for (int p = std::max(partIdx, 0); p < PartsCount(); ++p) {
        const TMyFormTextPart* part = GetPart(p);
        // Only the part asked for starts at subPartIdx; the parts behind it are searched from
        // their first run.
        for (int s = p == partIdx ? std::max(subPartIdx, 0) : 0; s < part->SubPartsCount(); ++s) {
            const TMyFormTextSubPart* subPart = part->GetSubPart(s);
            if (subPart->CharCount() > 0)
                return subPart->CharWidths(0);
            // Two blanks in a row leave a run without characters between them; its width is that
            // of the blank ending it.
            if (subPart->Terminator() == mfttSpace)
                return subPart->SpaceWidth();
        }
    }
    return 0;
}
