// Places in a formatted text, and the caret: its moves, its size and point, its undo and notifications.
#include "text/formtext/formtextpos.h"

#include "foundation/filer.h"
#include "text/formtext/formtext.h"
#include "text/formtext/formtexteditrange.h"
#include "text/formtext/formtextundo.h"

#include <climits>

namespace {

// The interval after which a burst of changes is reported.
constexpr int ChangeDelayMs = 500;

// Line ends for Home and End: hyphenation and forced breaks are passed over.
bool endsLine(TMFTTerminator terminator)
{
    return terminator == mfttLinefeed || terminator == mfttReturn || terminator == mfttParaEnd;
}

} // namespace

// A new position stands before the first character of paragraph 0. It refers to the text without
// owning it, as the defaulted destructor frees nothing.
TMyFormTextPos::TMyFormTextPos(TMyFormText* formText) : FFormText(formText) {}

TMyFormTextPos::~TMyFormTextPos() = default;

TMyFormTextParagraph* TMyFormTextPos::Paragraph() const
{
    // The stored index can lag behind the text until UpdateCurrentPos runs, so both bounds are
    // tested at each call and callers must expect null.
    return FFormText && FParaIdx >= 0 && FParaIdx < FFormText->ParaCount() ? FFormText->GetPara(FParaIdx) : nullptr;
}

void TMyFormTextPos::SetPosition(int paraIdx, int offset)
{
    FParaIdx = paraIdx;
    FCharIdx = offset;
    // Clamping waits until both values are stored, because the limit of the offset depends on the
    // paragraph. In a text of three paragraphs, SetPosition(9, 4) ends in paragraph 2, at offset 4
    // or at its end if it is shorter.
    UpdateCurrentPos();
}

TMyFormTextPart* TMyFormTextPos::TextPart() const
{
    const TMyFormTextParagraph* para = Paragraph();
    const int p = PartIdx();
    // PartIdx answers 0 for a paragraph without parts too, so the count has to be checked before
    // the part is fetched.
    return para && p < para->PartsCount() ? para->GetPart(p) : nullptr;
}

TMyFormTextSubPart* TMyFormTextPos::TextSubPart() const
{
    int p = 0, s = 0, c = 0;
    GetPosIndices(p, s, c);
    const TMyFormTextParagraph* para = Paragraph();
    if (!para || p >= para->PartsCount())
        return nullptr;
    const TMyFormTextPart* part = para->GetPart(p);
    if (s < part->SubPartsCount())
        return part->GetSubPart(s);
    // The part has no run at this index, so the first run of the paragraph's first part stands in.
    // Part 0 exists, since p was below the part count.
    const TMyFormTextPart* first = para->GetPart(0);
    return first->SubPartsCount() > 0 ? first->GetSubPart(0) : nullptr;
}

int TMyFormTextPos::PartIdx() const
{
    // PartIdx, SubPartIdx and CharIdx each repeat the whole lookup. Code that needs more than one
    // of them does better with a single GetPosIndices call.
    int p = 0, s = 0, c = 0;
    GetPosIndices(p, s, c);
    return p;
}

int TMyFormTextPos::SubPartIdx() const
{
    int p = 0, s = 0, c = 0;
    GetPosIndices(p, s, c);
    return s;
}

int TMyFormTextPos::CharIdx() const
{
    int p = 0, s = 0, c = 0;
    GetPosIndices(p, s, c);
    return c;
}

bool TMyFormTextPos::IsEqual(const TMyFormTextPos* textPos) const
{
    // Neither the text nor FNextPart is compared, so the answer makes sense for two positions of
    // the same text.
    return FParaIdx == textPos->FParaIdx && FCharIdx == textPos->FCharIdx;
}

bool TMyFormTextPos::IsGreaterThen(const TMyFormTextPos* textPos) const
{
    // The paragraph outranks the offset: paragraph 2, offset 0 is greater than paragraph 1, offset
    // 50.
    return FParaIdx > textPos->FParaIdx || (FParaIdx == textPos->FParaIdx && FCharIdx > textPos->FCharIdx);
}

bool TMyFormTextPos::IsLessOrEqual(const TMyFormTextPos* textPos) const
{
    return !IsGreaterThen(textPos);
}

bool TMyFormTextPos::IsLessThen(const TMyFormTextPos* textPos) const
{
    return textPos->IsGreaterThen(this);
}

void TMyFormTextPos::MoveToPos(const TMyFormTextPos* caretPos)
{
    // FNextPart keeps its own value, and the copied pair is not clamped here.
    FFormText = caretPos->FFormText;
    FParaIdx = caretPos->FParaIdx;
    FCharIdx = caretPos->FCharIdx;
}

// The inverse of GetPosIndices: it adds up the text lengths before the given place. With parts of
// 6 and 4 characters, part 1, run 0, character 2 gives offset 8. The sum is not checked against
// the paragraph; UpdateCurrentPos does that later.
void TMyFormTextPos::SetNewPos(int partIdx, int subPartIdx, int charIdx, bool nextPart)
{
    FNextPart = nextPart;
    const TMyFormTextParagraph* para = Paragraph();
    if (!para)
        return;
    int offset = 0;
    // A part index at or beyond the count yields the length of all parts together, and the run and
    // character are then ignored.
    const int parts = std::min(partIdx, para->PartsCount());
    for (int i = 0; i < parts; ++i)
        offset += para->GetPart(i)->GetTextLength();
    if (partIdx < para->PartsCount()) {
        const TMyFormTextPart* part = para->GetPart(partIdx);
        for (int i = 0; i < std::min(subPartIdx, part->SubPartsCount()); ++i)
            offset += part->GetSubPart(i)->GetTextLength();
        offset += charIdx;
    }
    FCharIdx = offset;
}

void TMyFormTextPos::SetNewPos(TMyFormTextParagraph* paragraph, int partIdx, int subPartIdx, int charIdx, bool nextPart)
{
    // The index must change first, because the other overload adds up the parts of the paragraph
    // it points to. A null paragraph keeps the current one.
    if (paragraph)
        FParaIdx = paragraph->GetParaIdx();
    SetNewPos(partIdx, subPartIdx, charIdx, nextPart);
}

void TMyFormTextPos::UpdateCurrentPos()
{
    // An empty text needs its own branch: its upper limit would be -1, below the lower limit of 0,
    // which std::clamp does not allow.
    if (!FFormText || FFormText->ParaCount() == 0) {
        FParaIdx = 0;
        FCharIdx = 0;
        return;
    }
    FParaIdx = std::clamp(FParaIdx, 0, FFormText->ParaCount() - 1);
    // This relies on the paragraph index having been clamped on the line above.
    FCharIdx = std::clamp(FCharIdx, 0, FFormText->GetPara(FParaIdx)->CharCount());
}

bool TMyFormTextPos::IsBehindPart(int partIdx, int subPartIdx, int charIdx) const
{
    const TMyFormTextParagraph* para = Paragraph();
    // The last part has none after it and so never counts, which lets GetPosIndices step to the
    // next part without a check.
    if (!para || partIdx < 0 || partIdx >= para->PartsCount() - 1)
        return false;
    const TMyFormTextPart* part = para->GetPart(partIdx);
    const int last = part->SubPartsCount() - 1;
    return last >= 0 && subPartIdx == last && charIdx == part->GetSubPart(last)->GetTextLength();
}

// Takes the lengths of earlier parts off the offset until the rest fits; the caller must ensure
// that the paragraph has a part. With lengths 6 and 4, offset 6 stays at the end of part 0, while
// offset 7 becomes character 1 of part 1. False means that the offset lies beyond the last part.
bool TMyFormTextPos::FindPartIdx(int& offset, int& partIdx) const
{
    const TMyFormTextParagraph* para = Paragraph();
    partIdx = 0;
    const int last = para->PartsCount() - 1;
    while (partIdx < last) {
        const int length = para->GetPart(partIdx)->GetTextLength();
        if (length >= offset)
            return true;
        offset -= length;
        ++partIdx;
    }
    return para->GetPart(partIdx)->CharCount() >= offset;
}

// Reduces an offset within the part to one within a run, changing its arguments in place. It may
// also advance partIdx, so callers must not go on using a part fetched before the call.
bool TMyFormTextPos::FindSubPartIdx(int& offset, int& partIdx, int& subIdx) const
{
    const TMyFormTextParagraph* para = Paragraph();
    const TMyFormTextPart* part = para->GetPart(partIdx);
    const bool lastPart = partIdx == para->PartsCount() - 1;
    const int runs = part->SubPartsCount();
    for (subIdx = 0; subIdx < runs; ++subIdx) {
        const int length = part->GetSubPart(subIdx)->GetTextLength();
        if (length >= offset) {
            // With FNextPart set, the end of a part is read as the start of the next. For runs of
            // 3 and 3 in a part that is not the last, offset 6 leaves 3 in run 1 and turns into
            // run 0, character 0 of the next part.
            if (FNextPart && offset == length && subIdx == runs - 1 && !lastPart) {
                ++partIdx;
                subIdx = 0;
                offset = 0;
            }
            return true;
        }
        offset -= length;
    }
    // The loop ended one past the last run, so the index is brought back; a part without runs gets
    // 0.
    subIdx = std::max(runs - 1, 0);
    if (runs == 0)
        return false;
    const int length = part->GetSubPart(subIdx)->GetTextLength();
    // The offset is now what remains after all runs. With runs of 5 and 4 in the last part, offset
    // 10 leaves 1, which is less than 4 and is accepted as the end of run 1. Other remainders are
    // left to the caller to clamp.
    if (!lastPart || offset >= length)
        return false;
    // An offset inside the paragraph's end maps to the end of the last run.
    offset = length;
    return true;
}

void TMyFormTextPos::GetPosIndices(int& partIdx, int& subPartIdx, int& charIdx, bool moveBehind) const
{
    // All three stay 0 when there is no paragraph or no part, so a caller must check the part
    // count before using them.
    partIdx = subPartIdx = charIdx = 0;
    const TMyFormTextParagraph* para = Paragraph();
    if (!para || para->PartsCount() == 0)
        return;
    int offset = std::max(FCharIdx, 0);
    if (!FindPartIdx(offset, partIdx))
        offset = para->GetPart(partIdx)->GetTextLength(); // past the paragraph: its end
    const TMyFormTextPart* part = para->GetPart(partIdx);
    if (part->SubPartsCount() == 0) {
        charIdx = offset; // not laid out: the run index stays 0, the offset counts in the part's text
        return;
    }
    if (!FindSubPartIdx(offset, partIdx, subPartIdx)) {
        // The layout does not hold the offset (it is older than the text): keep inside the run.
        part = para->GetPart(partIdx);
        // At least one run exists here, as the case without runs returned above, so the limits are
        // valid.
        subPartIdx = std::clamp(subPartIdx, 0, part->SubPartsCount() - 1);
        offset = std::clamp(offset, 0, part->GetSubPart(subPartIdx)->GetTextLength());
    }
    charIdx = offset;
    if (moveBehind && IsBehindPart(partIdx, subPartIdx, charIdx)) {
        ++partIdx;
        subPartIdx = 0;
        charIdx = 0;
    }
}

void TMyFormTextPos::UndoWrite(TWriter& writer) const
{
    // FNextPart is not recorded. UndoRead must read the two values in this same order.
    writer.WriteInteger(int32_t(FParaIdx));
    writer.WriteInteger(int32_t(FCharIdx));
}

void TMyFormTextPos::UndoRead(TReader& reader)
{
    FParaIdx = reader.ReadInteger();
    FCharIdx = reader.ReadInteger();
    // The values are clamped to the text as it stands now, so the text has to be restored before
    // its position is read.
    UpdateCurrentPos();
}

void TMyFormTextPos::CalcCaret(bool, bool)
{
    // A plain position has no point on the screen, so staying inside the text is all there is to
    // do; the caret's override adds width and point.
    UpdateCurrentPos();
}

TMyFormCaretPos::TMyFormCaretPos(TMyFormText* formText)
    : TMyFormTextPos(formText), FUndoStack(std::make_unique<TMFTUndoStack>(formText, this)),
      FSelRange(formText->SelRange())
{
    FSelRange->SetCaretPos(this);
    // Single shot together with the restart in Change gives one report for a whole burst.
    FTimer.setSingleShot(true);
    FTimer.setInterval(ChangeDelayMs);
    QObject::connect(&FTimer, &QTimer::timeout, [this] { TimerChange(); });
}

TMyFormCaretPos::~TMyFormCaretPos()
{
    // Another caret may have registered with the range in the meantime, and its entry must
    // survive. The range is still used here, which is why the text has to outlive the caret.
    if (FSelRange->CaretPos() == this)
        FSelRange->SetCaretPos(nullptr);
}

// Crossing a paragraph border takes one step: from offset 0 the caret goes to the end of the
// paragraph before. At the very start nothing moves, yet the editor is still told. The caret's
// point stays old until UpdateCaret is called.
void TMyFormCaretPos::MoveLeft()
{
    FNextPart = false;
    if (FCharIdx > 0) {
        --FCharIdx;
    } else if (FParaIdx > 0) {
        --FParaIdx;
        FCharIdx = FFormText->GetPara(FParaIdx)->CharCount();
    }
    // A negative width means "not measured"; CalcCaret then measures the character at the new
    // place.
    FCaretWidth = -1;
    DoSelChange();
}

void TMyFormCaretPos::MoveRight()
{
    FNextPart = false;
    const TMyFormTextParagraph* para = Paragraph();
    if (para && FCharIdx < para->CharCount()) {
        ++FCharIdx;
    } else if (FParaIdx + 1 < FFormText->ParaCount()) {
        ++FParaIdx;
        FCharIdx = 0;
    }
    FCaretWidth = -1;
    DoSelChange();
}

void TMyFormCaretPos::MoveTextStart()
{
    FNextPart = false;
    FParaIdx = 0;
    FCharIdx = 0;
    FCaretWidth = -1;
    // Makes the next UpdateCaret work out the point even when it is called without updatePos.
    FUpdateMode = true;
    DoSelChange();
}

void TMyFormCaretPos::MoveTextEnd()
{
    FNextPart = false;
    FParaIdx = std::max(FFormText->ParaCount() - 1, 0);
    const TMyFormTextParagraph* para = Paragraph();
    FCharIdx = para ? para->CharCount() : 0;
    FCaretWidth = -1;
    DoSelChange();
}

// Searches forwards from the caret's run, across parts, for the first run that ends a line, and
// goes to the end of that run. If none is found, the caret stays where it is.
void TMyFormCaretPos::MoveLineEnd()
{
    FNextPart = false;
    FCaretWidth = -1;
    const TMyFormTextParagraph* para = Paragraph();
    if (!para || para->PartsCount() == 0)
        return DoSelChange();
    int p = 0, s = 0, c = 0;
    GetPosIndices(p, s, c);
    for (int part = p; part < para->PartsCount(); ++part) {
        const TMyFormTextPart* textPart = para->GetPart(part);
        // The caret's own part is searched from the caret's run, later parts from their first.
        for (int run = part == p ? s : 0; run < textPart->SubPartsCount(); ++run) {
            const TMyFormTextSubPart* subPart = textPart->GetSubPart(run);
            if (endsLine(subPart->Terminator())) {
                SetNewPos(part, run, subPart->GetTextLength(), false);
                return DoSelChange();
            }
        }
    }
    DoSelChange();
}

// Searches backwards for a run whose predecessor ends a line; such a run begins the caret's line.
// Without one, the line begins with the paragraph.
void TMyFormCaretPos::MoveLineStart()
{
    FNextPart = false;
    FCaretWidth = -1;
    const TMyFormTextParagraph* para = Paragraph();
    if (!para || para->PartsCount() == 0)
        return;
    int p = 0, s = 0, c = 0;
    GetPosIndices(p, s, c);
    if (p == 0 && s == 0) {
        FCharIdx = 0;
        return;
    }
    for (int part = p; part >= 0; --part) {
        const TMyFormTextPart* textPart = para->GetPart(part);
        for (int run = part == p ? s : textPart->SubPartsCount() - 1; run >= 1; --run) {
            if (endsLine(textPart->GetSubPart(run - 1)->Terminator())) {
                SetNewPos(part, run, 0, false);
                return DoSelChange();
            }
        }
        // Run 0 has its predecessor in the part before, which the inner loop cannot reach.
        if (part > 0) {
            const TMyFormTextPart* before = para->GetPart(part - 1);
            if (before->SubPartsCount() > 0
                && endsLine(before->GetSubPart(before->SubPartsCount() - 1)->Terminator())) {
                SetNewPos(part, 0, 0, false);
                return DoSelChange();
            }
        }
    }
    FCharIdx = 0;
    DoSelChange();
}

void TMyFormCaretPos::MoveUp(bool shift)
{
    MoveVertically(false, shift);
}

void TMyFormCaretPos::MoveDown(bool shift)
{
    MoveVertically(true, shift);
}

// The current line is found from the remembered point, not from the offset. Without a neighbouring
// line or paragraph, the caret takes the place in its own line at the remembered x.
void TMyFormCaretPos::MoveVertically(bool down, bool shift)
{
    FNextPart = false;
    TMyFormTextParagraph* para = Paragraph();
    if (!para)
        return;
    const float x = FCurrentPos.X;
    float y = FCurrentPos.Y;
    int p = 0, s = 0, c = 0, width = 0;
    para->GetClickedPos(x, y, p, s, c, width);
    const TMyFormTextLines& lines = para->Lines();
    // The index is -1 when the place has no run; both directions then go on to the neighbouring
    // paragraph.
    const int lineIdx = p < para->PartsCount() && s < para->GetPart(p)->SubPartsCount()
                            ? lines.GetLineOfSubPart(para->GetPart(p)->GetSubPart(s))
                            : -1;
    // The neighbouring line answers at the remembered x; a point below it counts as on it.
    const auto askLine = [&](const TMyFormTextLine* line, float atY) {
        line->GetClickedPos(x, std::min(atY, line->LineRect().Bottom()), p, s, c, width);
    };
    if (down) {
        if (lineIdx >= 0 && lineIdx + 1 < lines.Count()) {
            const TMyFormTextLine* line = lines.GetLine(lineIdx + 1);
            y += para->CurrentLineHeight(line->LineHeight(), line->Leading());
            askLine(line, y);
        } else if (FParaIdx + 1 < FFormText->ParaCount()) {
            para = FFormText->GetPara(++FParaIdx);
            // The next paragraph is asked at its top edge and, when moving up, the previous one at
            // its bottom edge, so the caret enters from the side it comes from.
            y = para->ParaRect().Y;
            para->GetClickedPos(x, y, p, s, c, width);
        }
    } else {
        if (lineIdx > 0) {
            const TMyFormTextLine* line = lines.GetLine(lineIdx - 1);
            y -= para->CurrentLineHeight(line->LineHeight(), line->Leading());
            askLine(line, y);
        } else if (FParaIdx > 0) {
            para = FFormText->GetPara(--FParaIdx);
            y = para->ParaRect().Bottom();
            para->GetClickedPos(x, y, p, s, c, width);
        }
    }
    SetNewPos(p, s, c, false);
    // Passing false matters: with true, CalcCaret would overwrite FCurrentPos.X, and the caret
    // would lose its column after crossing a short line. For the same reason only Y is stored
    // below.
    CalcCaret(false, shift);
    if (p < para->PartsCount()) {
        const TGPPointF point = para->GetPart(p)->GetCaretPos(s, c, this);
        FCaretPos = QPoint(LengthToPixels(point.X), LengthToPixels(point.Y));
        FCurrentPos.Y = point.Y;
    }
    UpdateSelection(shift);
}

void TMyFormCaretPos::SetCurrentPos(float posX, float posY)
{
    FNextPart = false;
    const int count = FFormText->ParaCount();
    if (count == 0)
        return;
    int index = 0;
    // The search stops at the last paragraph, so a point that hits no paragraph is resolved there.
    while (index < count - 1 && !FFormText->GetPara(index)->IsClicked(posY))
        ++index;
    FCaretWidth = -1;
    FParaIdx = index;
    int p = 0, s = 0, c = 0, width = 0;
    FFormText->GetPara(index)->GetClickedPos(posX, posY, p, s, c, width);
    SetNewPos(p, s, c, false);
    DoSelChange();
}

void TMyFormCaretPos::SetCurrentPos(int mouseX, int mouseY, int offsetX, int offsetY, bool shift)
{
    SetCurrentPos(PixelsToLength(float(mouseX)), PixelsToLength(float(mouseY)));
    // The offsets serve to place the screen caret and do not change the mouse point. The caret has
    // already moved, so the selection is updated with the new place.
    UpdateCaret(offsetX, offsetY, true, shift);
}

void TMyFormCaretPos::SeletcAll()
{
    // The caret itself marks both ends, so it must stand at each one when it is handed over. It
    // finishes at the end of the text.
    MoveTextStart();
    UpdateCurrentPos();
    FSelRange->SetStartPos(this);
    MoveTextEnd();
    UpdateCurrentPos();
    FSelRange->SetEndPos(this);
    DoSelChange();
}

bool TMyFormCaretPos::CallUndo()
{
    if (!FUndoStack->PullFormStack())
        return false;
    FUpdateMode = true;
    FCaretWidth = -1;
    // The change is reported before the selection, so OnSelChange handlers run after
    // UpdateOrgFormText. An empty undo stack reports nothing.
    DoChange();
    DoSelChange();
    return true;
}

bool TMyFormCaretPos::CanUndo() const
{
    return !FUndoStack->Empty();
}

void TMyFormCaretPos::Change(bool delayed)
{
    if (delayed)
        FTimer.start(); // restarts a running timer
    else
        DoChange();
}

void TMyFormCaretPos::FlushChange()
{
    if (FTimer.isActive())
        TimerChange();
}

void TMyFormCaretPos::TimerChange()
{
    // When called from FlushChange the timer is still running and would otherwise report the same
    // change again.
    FTimer.stop();
    DoChange();
}

void TMyFormCaretPos::DoChange()
{
    // Runs before the handler, and also when no handler is set.
    FFormText->UpdateOrgFormText();
    if (OnChange)
        OnChange(this);
}

void TMyFormCaretPos::DoRedraw()
{
    // Calling an empty std::function throws, so each notification tests its handler first.
    if (OnRedraw)
        OnRedraw(this);
}

void TMyFormCaretPos::DoRepaint()
{
    if (OnRepaint)
        OnRepaint(this);
}

void TMyFormCaretPos::DoSelChange()
{
    if (OnSelChange)
        OnSelChange(this);
}

void TMyFormCaretPos::CalcCaret(bool updatePos, bool)
{
    UpdateCurrentPos();
    const TMyFormTextParagraph* para = Paragraph();
    // Without parts there is nothing to measure: width and point keep their values, and
    // FUpdateMode stays set for a later call.
    if (!para || para->PartsCount() == 0)
        return;
    int p = 0, s = 0, c = 0;
    GetPosIndices(p, s, c);
    const TMyFormTextPart* part = para->GetPart(p);
    if (FCaretWidth < 0 && s < part->SubPartsCount()) {
        // As wide as the character the caret stands on.
        const TMyFormTextSubPart* subPart = part->GetSubPart(s);
        float width = 0;
        // At the end of the run's characters the terminator decides: the following run's first
        // character, the blank, or 0 at other ends of a text part. PlaceSystemCaret turns a width
        // of 0 into a one-pixel bar even in overwrite mode.
        if (c == subPart->CharCount()) {
            switch (subPart->Terminator()) {
            case mfttNone:
            case mfttCharBreak: width = para->NextCharWidth(p, s + 1); break;
            case mfttSpace: width = subPart->SpaceWidth(); break;
            default: width = part->IsValuePart() ? para->NextCharWidth(p + 1, 0) : 0;
            }
        } else if (c == subPart->GetTextLength()) {
            width = para->NextCharWidth(p, s + 1);
        } else {
            width = subPart->GetCharWidth(c);
        }
        FCaretWidth = LengthToPixels(width);
    }
    if (updatePos) {
        FCurrentPos = para->GetCaretPos(p, s, c, this);
        FCaretPos = QPoint(LengthToPixels(FCurrentPos.X), LengthToPixels(FCurrentPos.Y));
        FUpdateMode = false;
    }
}

QRect TMyFormCaretPos::PlaceSystemCaret(int offsetX, int offsetY)
{
    // With width 9 and height 16, overwrite mode gives 9 by 16 pixels and insert mode 1 by 16.
    // Width 40 and height 1 give 40 by 1 in either mode. A width not yet measured is drawn as one
    // pixel.
    const bool block = (!FInsertMode && FCaretWidth != 0) || FCaretHeight <= 1;
    const int width = block ? std::max(FCaretWidth, 1) : 1;
    FSystemCaret = QRect(FCaretPos.x() + offsetX, FCaretPos.y() + offsetY, width, std::max(FCaretHeight, 1));
    return FSystemCaret;
}

QRect TMyFormCaretPos::UpdateCaret(int offsetX, int offsetY, bool updatePos, bool shiftPressed)
{
    // Must come before UpdateSelection, which passes on the clamped position. Without updatePos
    // the selection is left alone, though FUpdateMode can still renew the point.
    CalcCaret(updatePos || FUpdateMode, shiftPressed);
    if (updatePos)
        UpdateSelection(shiftPressed);
    return PlaceSystemCaret(offsetX, offsetY);
}

void TMyFormCaretPos::UpdateSelection(bool shiftPressed)
{
    // Asked before the ends are set, so that it answers for the selection still on the screen,
    // whose highlight may have to go.
    if (shiftPressed || !FSelRange->IsEmpty())
        DoRepaint();
    // With Shift only the end follows the caret, and the start stays as the anchor.
    if (shiftPressed)
        FFormText->SetEndPos(this);
    else
        FFormText->SetStartPos(this);
    DoSelChange();
}

void TMyFormCaretPos::TextPartSelected(TMyFormTextPart* part)
{
    // Both handlers are called each time. Null tells them that no variable or function is
    // selected, which also holds for a plain text part and while a range is selected.
    const bool empty = FSelRange->IsEmpty();
    if (OnVarSelected)
        OnVarSelected(this, empty ? dynamic_cast<TMyFormTextVariable*>(part) : nullptr);
    if (OnFuncSelected)
        OnFuncSelected(this, empty ? dynamic_cast<TMyFormTextFunction*>(part) : nullptr);
}

QString TMyFormCaretPos::AktFontname() const
{
    const TMyFormTextPart* part = TextPart();
    return part ? part->AktFontName() : QString();
}
