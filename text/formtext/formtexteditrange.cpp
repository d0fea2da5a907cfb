// The selection of a formatted text: marked area, attributes, deletion and the attribute operations.
#include "text/formtext/formtexteditrange.h"

#include "drawing/gphelpers.h"
#include "drawing/mygraphics.h"
#include "foundation/filer.h"
#include "text/formtext/formtext.h"
#include "text/formtext/formtextundo.h"
#include "text/formtext/regionoutline.h"

#include <algorithm>

namespace {

// The selection's fill (light blue, a quarter opaque) and its outline in the same colour.
constexpr TARGB SelectionFill = 0x40B0E0E6;
// TColor keeps blue in its high byte while TARGB keeps red there, so the bytes B0 E0 E6 of the
// fill stand here in reverse. Copying the digits across would swap red and blue.
constexpr TColor SelectionOutline = 0xE6E0B0;

} // namespace

TMyFormEditRange::TMyFormEditRange(TMyFormText* formText)
    : FFormText(formText), FStartPos(std::make_unique<TMyFormTextPos>(formText)),
      FEndPos(std::make_unique<TMyFormTextPos>(formText))
{
    // A newly built GDI+ region covers the whole plane, so it is emptied before anything can hit
    // or draw it.
    FMarkedArea.MakeEmpty();
}

TMyFormEditRange::~TMyFormEditRange() = default;

// The answer is worked out on each call and is the live end itself, not a copy. Moving an end can
// therefore swap what FromPos and ToPos return. With equal ends FromPos gives the start and ToPos
// the end.
TMyFormTextPos* TMyFormEditRange::FromPos() const
{
    return FEndPos->IsLessThen(FStartPos.get()) ? FEndPos.get() : FStartPos.get();
}

TMyFormTextPos* TMyFormEditRange::ToPos() const
{
    return FEndPos->IsLessThen(FStartPos.get()) ? FStartPos.get() : FEndPos.get();
}

void TMyFormEditRange::SetStartPos(const TMyFormTextPos* caretPos)
{
    FStartPos->MoveToPos(caretPos);
    FEndPos->MoveToPos(caretPos);
    UpdateRange();
}

// The anchor stays where it is, so the moving end may land before it. StartPos is then the later
// end, and code that needs text order has to ask FromPos and ToPos.
void TMyFormEditRange::SetEndPos(const TMyFormTextPos* caretPos)
{
    FEndPos->MoveToPos(caretPos);
    UpdateRange();
}

bool TMyFormEditRange::IsEmpty() const
{
    return FStartPos->IsEqual(FEndPos.get());
}

bool TMyFormEditRange::IsClicked(int mouseX, int mouseY) const
{
    // The area is kept in text units, so the mouse pixels are converted first. A selection that
    // produced no rectangle is not hit anywhere.
    return !IsEmpty() && !FMarkedRects.empty()
           && FMarkedArea.IsVisible(PixelsToLength(float(mouseX)), PixelsToLength(float(mouseY)));
}

void TMyFormEditRange::AddMarkedRect(const TGPPointF& topLeft, const TGPPointF& bottomRight)
{
    // Spans without width or height are dropped. From (10, 20) to (60, 35) gives a rectangle 50
    // wide and 15 high, while from (60, 20) to (60, 35) gives none.
    if (bottomRight.X > topLeft.X && bottomRight.Y > topLeft.Y)
        FMarkedRects.emplace_back(topLeft.X, topLeft.Y, bottomRight.X - topLeft.X, bottomRight.Y - topLeft.Y);
}

// Reads the current layout, so the text must be formatted before this is called; Reformat keeps
// that order. It first merges the attributes of the marked parts and paragraphs, then walks the
// runs to build one rectangle per marked line.
void TMyFormEditRange::UpdateRange()
{
    // Cleared before the early returns, so that a text without paragraphs or a collapsed selection
    // keeps no old mark.
    FMarkedRects.clear();
    FMarkedArea.MakeEmpty();
    if (FFormText->ParaCount() == 0)
        return;
    FStartPos->UpdateCurrentPos();
    FEndPos->UpdateCurrentPos();
    FParaAttributes.SetAttributes(FStartPos->Paragraph());
    int pf = 0, sf = 0, cf = 0;
    if (IsEmpty()) {
        // At a part's end the next part's attributes count: that is what typing continues.
        FStartPos->GetPosIndices(pf, sf, cf, true);
        const TMyFormTextParagraph* para = FStartPos->Paragraph();
        if (para->PartsCount() > 0)
            FTextAttributes.SetAttributes(para->GetPart(std::min(pf, para->PartsCount() - 1)));
        // A collapsed selection ends here with its attributes set and the marked area still empty.
        return;
    }
    const TMyFormTextPos* from = FromPos();
    const TMyFormTextPos* to = ToPos();
    int pt = 0, st = 0, ct = 0;
    // The flag decides to which part an end at a part border belongs: the start goes to the part
    // behind the border, the end stays in the one before it. With parts "abc" and "def", marking
    // "def" thus leaves the attributes of "abc" out.
    from->GetPosIndices(pf, sf, cf, true);
    to->GetPosIndices(pt, st, ct, false);
    const int fromPara = from->ParaIdx();
    const int toPara = to->ParaIdx();

    bool firstPart = true;
    // The attributes set above came from the anchor, which is the later end after marking
    // backwards, so merging starts again at the earlier paragraph.
    FParaAttributes.SetAttributes(FFormText->GetPara(fromPara));
    for (int pi = fromPara; pi <= toPara; ++pi) {
        const TMyFormTextParagraph* para = FFormText->GetPara(pi);
        FParaAttributes.AddAttributes(para);
        // Only the last marked paragraph stops at the selection's end part; the ones before it run
        // to their own last part.
        const int last = pi == toPara ? std::min(pt, para->PartsCount() - 1) : para->PartsCount() - 1;
        for (int p = pi == fromPara ? pf : 0; p <= last; ++p) {
            if (firstPart)
                FTextAttributes.SetAttributes(para->GetPart(p));
            else
                FTextAttributes.AddAttributes(para->GetPart(p));
            // The flag lives across paragraphs: one part sets the attributes and the later ones
            // are merged into them, even when they belong to another paragraph.
            firstPart = false;
        }
    }

    // Line by line: every line but the last reaches the right edge, every line but the first
    // begins at the left edge; only the union of the rectangles counts.
    const float left = FFormText->OutRect().X;
    const float right = FFormText->OutRect().Right();
    // q is the top left corner of the rectangle being built. It starts at the first marked
    // character and moves on as lines end.
    TGPPointF q = FFormText->GetPara(fromPara)->StartPos(pf, sf, cf);
    bool newLine = false;
    const TMyFormTextSubPart* lastRun = nullptr;
    for (int pi = fromPara; pi <= toPara && !lastRun; ++pi) {
        const TMyFormTextParagraph* para = FFormText->GetPara(pi);
        if (pi > fromPara) {
            // A new paragraph starts at its own corner. The pending newLine is dropped, or its
            // first run would move q to the left edge of the text.
            q = TGPPointF(para->ParaRect().X, para->ParaRect().Y);
            newLine = false;
        }
        for (int p = pi == fromPara ? pf : 0; p < para->PartsCount() && !lastRun; ++p) {
            const TMyFormTextPart* part = para->GetPart(p);
            for (int s = pi == fromPara && p == pf ? sf : 0; s < part->SubPartsCount(); ++s) {
                const TMyFormTextSubPart* run = part->GetSubPart(s);
                // The top of the next line is known only from its first run, so the move is put
                // off until that run is reached.
                if (newLine) {
                    q = TGPPointF(left, run->TextRect().Y);
                    newLine = false;
                }
                // Tested before the line end, because the line holding the selection's end must
                // stop at the last marked character and not reach the right edge.
                if (pi == toPara && (p > pt || (p == pt && s >= st))) {
                    lastRun = run;
                    break;
                }
                if (run->IsLineEnd()) {
                    AddMarkedRect(q, TGPPointF(right, run->TextRect().Y + run->FullLineHeight()));
                    newLine = true;
                }
            }
        }
    }
    // ct counts the marked characters of the last run, so with ct = 3 the last one has index 2.
    if (lastRun)
        AddMarkedRect(q, lastRun->EndPos(ct - 1));
    // Winding fill keeps a spot marked when two rectangles cover it; alternate fill would cut a
    // hole there.
    TGPGraphicsPath rects(FillModeWinding);
    for (const TGPRectF& rect : FMarkedRects)
        rects.AddRectangle(rect);
    FMarkedArea = TGPRegion(&rects);
}

void TMyFormEditRange::DrawRange(TMyGraphics* graphics) const
{
    if (IsEmpty() || FMarkedRects.empty())
        return;
    TGPSolidBrush brush(SelectionFill);
    graphics->FillRegion(&brush, &FMarkedArea);
    // The pen is shared, so its colour, width and style are set here right before it is used.
    SetSharedPenColor(SelectionOutline, 1, DashStyleSolid);
    DrawRegionOutline(graphics, SharedPen(), &FMarkedArea);
}

// Removes the marked text, tidies and lays out the first paragraph again, then collapses the
// selection at the old start. Without a selection nothing happens, and no undo step is requested.
void TMyFormEditRange::DeleteRange()
{
    if (IsEmpty() || FFormText->ParaCount() == 0)
        return;
    // Called before the first change, while the text is still whole.
    if (FCaretPos)
        FCaretPos->UndoStack()->UndoComplete();
    TMyFormTextPos* from = FromPos();
    TMyFormTextPos* to = ToPos();
    // Paragraph and offset are copied as numbers, because the ends no longer fit the text once
    // characters are gone.
    const int fromPara = from->ParaIdx();
    const int fromOffset = from->Offset();
    // The paragraph is used again after the deletion, so a deletion across paragraphs has to leave
    // this first one alive at its index.
    TMyFormTextParagraph* para = FFormText->GetPara(fromPara);
    if (fromPara == to->ParaIdx()) {
        int pf = 0, sf = 0, cf = 0, pt = 0, st = 0, ct = 0;
        from->GetPosIndices(pf, sf, cf, true);
        to->GetPosIndices(pt, st, ct, false);
        TMyFormTextPart* first = para->GetPart(pf);
        const int iF = first->CurrentIndex(sf, cf);
        const int iT = para->GetPart(pt)->CurrentIndex(st, ct);
        // A value part is removed whole, even if only some of its characters are marked. In other
        // parts only the characters between the two indices go.
        if (pf == pt && first->IsValuePart())
            para->PartList().Delete(pf);
        else if (pf == pt)
            first->DeleteChars(iF, iT);
        else if (pf < pt)
            para->DeleteRange(pf, iF, pt, iT);
    } else {
        FFormText->DeleteRange(from, to);
    }
    // The caret stands where the selection began: nothing before it changed.
    if (para->PartsCount() == 1)
        para->GetPart(0)->SetTerminator(mfttParaEnd);
    para->ReduceTextParts();
    // The old lines go before FormatText builds new ones from the changed parts.
    para->ClearLines();
    TMyFormTextPos start(FFormText);
    start.SetPosition(fromPara, fromOffset);
    FFormText->FormatText();
    if (FCaretPos) {
        FCaretPos->SetPosition(fromPara, fromOffset);
        FCaretPos->SetUpdateMode(true);
        FCaretPos->SetCaretWidth(-1);
    }
    // Comes after FormatText, because it calls UpdateRange, which needs the new layout. The local
    // position also serves when no caret is attached.
    SetStartPos(&start);
}

void TMyFormEditRange::UndoWrite(TWriter& writer) const
{
    // The ends are written as start and end, not in text order, so the direction of the selection
    // survives. UndoRead has to read them in this same order.
    FStartPos->UndoWrite(writer);
    FEndPos->UndoWrite(writer);
}

void TMyFormEditRange::UndoRead(TReader& reader)
{
    FStartPos->UndoRead(reader);
    FEndPos->UndoRead(reader);
    // Both ends must be read first, since this maps them onto the freshly formatted text.
    Reformat();
}

// Layout first, range second: rectangles and attributes are taken from the formatted lines.
void TMyFormEditRange::Reformat()
{
    FFormText->FormatText();
    UpdateRange();
    if (FCaretPos)
        FCaretPos->SetUpdateMode(true);
}

void TMyFormEditRange::ReduceRangeParts()
{
    if (IsEmpty())
        return;
    for (int pi = FromPos()->ParaIdx(); pi <= ToPos()->ParaIdx() && pi < FFormText->ParaCount(); ++pi)
        FFormText->GetPara(pi)->ReduceTextParts();
}

// Closes an attribute change. Parts may be joined here, so pointers left in FSelParts must not be
// used afterwards; each operation collects its own. The caret is redrawn and notified even without
// a selection.
void TMyFormEditRange::RangeChanged()
{
    if (!IsEmpty()) {
        // Joined parts need a new layout before positions are mapped again.
        ReduceRangeParts();
        Reformat();
    }
    if (FCaretPos) {
        FCaretPos->DoRedraw();
        FCaretPos->Change(false);
    }
}

void TMyFormEditRange::collectPart(TMyFormTextPart* part)
{
    // A part can be reached twice, for instance by the backward and the forward step of
    // CollectWordParts; it is kept once so that an attribute is applied to it once. The list
    // doesn't own the parts.
    if (std::find(FSelParts.begin(), FSelParts.end(), part) == FSelParts.end())
        FSelParts.push_back(part);
}

// Splits the outer parts so that attributes touch marked characters only. With "cd" marked in a
// part "abcdef", the first split leaves "ab" and "cdef", the second cuts "ef" off, and "cd" is
// collected.
void TMyFormEditRange::CollectSelParts()
{
    FSelParts.clear();
    TMyFormTextPos* from = FromPos();
    TMyFormTextPos* to = ToPos();
    TMyFormTextParagraph* fromPara = from->Paragraph();
    TMyFormTextParagraph* toPara = to->Paragraph();
    int pf = 0, sf = 0, cf = 0;
    from->GetPosIndices(pf, sf, cf);
    // A part begins at the selection's start (InsertBeforePart formats when it splits).
    if (sf != 0 || cf != 0)
        fromPara->InsertBeforePart(pf, sf, cf);
    // Read only after the first split, because that split can renumber the parts and runs at the
    // end as well.
    int pt = 0, st = 0, ct = 0;
    to->GetPosIndices(pt, st, ct);
    // The last part is collected before it is cut, which relies on InsertAfterPart leaving the
    // front piece in the same object.
    for (int pi = from->ParaIdx(); pi <= to->ParaIdx(); ++pi) {
        TMyFormTextParagraph* para = FFormText->GetPara(pi);
        const int last = para == toPara ? pt : para->PartsCount() - 1;
        for (int p = para == fromPara ? pf : 0; p <= last && p < para->PartsCount(); ++p)
            collectPart(para->GetPart(p));
    }
    // ... and the last collected part ends at the selection's end.
    const TMyFormTextPart* last = toPara->GetPart(pt);
    // An end behind the last character of the part's last run is already a part border, so there
    // is nothing to cut off.
    const bool atPartEnd =
        last->SubPartsCount() > 0 && st == last->SubPartsCount() - 1 && ct >= last->GetSubPart(st)->GetTextLength();
    if ((st != 0 || ct != 0) && !atPartEnd) {
        int p = pt, s = st, c = ct;
        toPara->InsertAfterPart(p, s, c);
    }
    // Splits keep every offset, so both ends still mark the same characters.
}

// Works from the caret through the runs, taking a run whose terminator is mfttNone as one that
// ends inside a word. Splitting needs a current layout and changes the part list, so indices taken
// earlier don't hold afterwards.
void TMyFormEditRange::CollectWordParts()
{
    FSelParts.clear();
    TMyFormTextParagraph* para = FStartPos->Paragraph();
    if (!para || para->PartsCount() == 0)
        return;
    // A lone part with at most one run holds no second word to separate, so it is taken as it is.
    if (para->PartsCount() == 1 && para->GetPart(0)->SubPartsCount() <= 1) {
        collectPart(para->GetPart(0));
        return;
    }
    int p = 0, s = 0, c = 0;
    FStartPos->GetPosIndices(p, s, c);
    if (p != 0 || s != 0) {
        // Back over runs that end inside the word to the run after the last break.
        int wordPart = p, wordRun = s;
        int bp = p, bs = s - 1;
        while (true) {
            // Steps to the part before. A part without runs gives -1 again, and the loop simply
            // goes one part further back.
            if (bs < 0) {
                if (bp == 0)
                    break;
                bs = para->GetPart(--bp)->SubPartsCount() - 1;
                continue;
            }
            // A terminated run closes the previous word. With runs "one " and "tw" in part 0 and
            // the caret in "o" of part 1, the walk accepts "tw" and stops at "one ", leaving part
            // 0, run 1, where the split is made.
            if (para->GetPart(bp)->GetSubPart(bs)->Terminator() != mfttNone)
                break;
            wordPart = bp;
            wordRun = bs--;
        }
        if (wordRun > 0) {
            int splitRun = wordRun, splitChar = 0;
            para->InsertBeforePart(wordPart, splitRun, splitChar);
            collectPart(para->GetPart(wordPart));
        }
        // The split may have moved the caret's part to a higher index, so the indices are read
        // again.
        FStartPos->GetPosIndices(p, s, c);
    }
    // Forward from the caret to the run that ends the word, its blank included.
    for (int part = p; part < para->PartsCount(); ++part) {
        TMyFormTextPart* textPart = para->GetPart(part);
        collectPart(textPart);
        const int runs = textPart->SubPartsCount();
        int end = -1;
        for (int run = part == p ? s : 0; run < runs && end < 0; ++run)
            if (textPart->GetSubPart(run)->Terminator() != mfttNone)
                end = run;
        // No run of this part ends the word, so it continues in the next part.
        if (end < 0)
            continue;
        // Runs behind the word's end are cut off. In a part with the runs "two " and "three" the
        // end is run 0 of 2, so the split falls behind the blank.
        if (end < runs - 1) {
            int splitRun = end, splitChar = textPart->GetSubPart(end)->GetTextLength();
            para->InsertAfterPart(part, splitRun, splitChar);
        }
        break;
    }
}

void TMyFormEditRange::CollectSelParas()
{
    FSelParas.clear();
    const int first = FromPos()->ParaIdx();
    const int last = IsEmpty() ? first : ToPos()->ParaIdx();
    for (int pi = first; pi <= last && pi < FFormText->ParaCount(); ++pi)
        FSelParas.push_back(FFormText->GetPara(pi));
}

// Runs undo, collecting, applying and the closing steps in that order. Callers may capture by
// reference, because the function is called before this returns.
void TMyFormEditRange::applyToParts(const std::function<void(TMyFormTextPart*)>& apply)
{
    if (FFormText->ParaCount() == 0)
        return;
    // Must precede the collecting, which already splits parts.
    if (FCaretPos)
        FCaretPos->UndoStack()->UndoComplete();
    // The closing steps run also when applying fails.
    const auto finish = [this] {
        if (FCaretPos)
            FCaretPos->SetUpdateMode(true);
        Reformat();
        RangeChanged();
    };
    try {
        collectAttributeParts();
        for (TMyFormTextPart* part : FSelParts)
            apply(part);
    } catch (...) {
        // The text is laid out again before the error goes on to the caller, since parts may have
        // been split or partly changed by then.
        finish();
        throw;
    }
    finish();
}

void TMyFormEditRange::collectAttributeParts()
{
    if (!IsEmpty()) {
        CollectSelParts();
        return;
    }
    // Cleared here because the return below can leave without collecting; parts from the previous
    // operation would otherwise be changed again.
    FSelParts.clear();
    int p = 0, s = 0, c = 0;
    FStartPos->GetPosIndices(p, s, c);
    TMyFormTextParagraph* para = FStartPos->Paragraph();
    if (FStartPos->IsBehindPart(p, s, c)) {
        // At a part's end only a variable or function there is changed.
        if (para->GetPart(p + 1)->IsValuePart() || (p > 0 && para->GetPart(p)->IsValuePart()))
            collectPart(para->GetPart(p + 1));
        // With ordinary text at the border the list stays empty, and applyToParts runs its other
        // steps without changing a part.
        return;
    }
    CollectWordParts();
}

void TMyFormEditRange::applyToParas(const std::function<void(TMyFormTextParagraph*)>& apply, bool undo)
{
    if (FFormText->ParaCount() == 0)
        return;
    // The undo call takes this list, so it is filled first.
    CollectSelParas();
    if (undo && FCaretPos)
        FCaretPos->UndoStack()->UndoParaAttr(FSelParas);
    for (TMyFormTextParagraph* para : FSelParas)
        apply(para);
    // Needed on its own, because RangeChanged formats again only when something is marked.
    Reformat();
    RangeChanged();
}

void TMyFormEditRange::SetFontName(const QString& value)
{
    applyToParts([&](TMyFormTextPart* part) { part->SetFontName(value); });
}

void TMyFormEditRange::SetFontSize(float value)
{
    applyToParts([&](TMyFormTextPart* part) { part->SetFontSize(value); });
}

void TMyFormEditRange::SetFontBold(TBoolState value)
{
    // bsIndefinite names no value to apply, so it leaves the text alone and causes no undo step.
    // The other on/off setters follow the same rule.
    if (value != bsIndefinite)
        applyToParts([&](TMyFormTextPart* part) { part->SetBold(value == bsTrue); });
}

void TMyFormEditRange::SetFontItalic(TBoolState value)
{
    if (value != bsIndefinite)
        applyToParts([&](TMyFormTextPart* part) { part->SetItalic(value == bsTrue); });
}

void TMyFormEditRange::SetUppercase(TBoolState value)
{
    if (value != bsIndefinite)
        applyToParts([&](TMyFormTextPart* part) { part->SetUppercase(value == bsTrue); });
}

void TMyFormEditRange::SetSmallcaps(TBoolState value)
{
    if (value != bsIndefinite)
        applyToParts([&](TMyFormTextPart* part) { part->SetSmallCaps(value == bsTrue); });
}

void TMyFormEditRange::SetUnderline(TMyFormTextUnderline value)
{
    // mftuDifferent stands for mixed underlines and cannot be applied, so it is ignored.
    if (value != mftuDifferent)
        applyToParts([&](TMyFormTextPart* part) { part->SetUnderline(value); });
}

void TMyFormEditRange::SetUnderWord(TBoolState value)
{
    if (value != bsIndefinite)
        applyToParts([&](TMyFormTextPart* part) { part->SetUnderWord(value == bsTrue); });
}

void TMyFormEditRange::SetUnderColor(TARGB value)
{
    applyToParts([&](TMyFormTextPart* part) { part->SetUnderColor(value); });
}

void TMyFormEditRange::SetFontColor(TARGB value)
{
    applyToParts([&](TMyFormTextPart* part) { part->SetFontColor(value); });
}

void TMyFormEditRange::SetBackColor(TARGB value)
{
    applyToParts([&](TMyFormTextPart* part) { part->SetBackColor(value); });
}

void TMyFormEditRange::SetTextAttribute(const TMyFormTextAttributes* attribute)
{
    // The values are taken before applying: the range recomputes its own attributes afterwards.
    TMyFormTextAttributes values(*attribute);
    applyToParts([&](TMyFormTextPart* part) { part->SetAttribute(&values); });
}

void TMyFormEditRange::SetTextDefault()
{
    applyToParts([](TMyFormTextPart* part) { part->SetDefault(); });
}

void TMyFormEditRange::SetJustification(TBTJustification value)
{
    // The true hands the paragraphs to the undo stack before they change; the other paragraph
    // setters keep the default false.
    applyToParas([&](TMyFormTextParagraph* para) { para->SetJustification(value); }, true);
}

void TMyFormEditRange::SetMarginTop(float value)
{
    applyToParas([&](TMyFormTextParagraph* para) { para->SetMarginTop(value); });
}

void TMyFormEditRange::SetMarginBottom(float value)
{
    applyToParas([&](TMyFormTextParagraph* para) { para->SetMarginBottom(value); });
}

void TMyFormEditRange::SetIndentFirst(float value)
{
    applyToParas([&](TMyFormTextParagraph* para) { para->SetIndentFirst(value); });
}

void TMyFormEditRange::SetIndentLeft(float value)
{
    applyToParas([&](TMyFormTextParagraph* para) { para->SetIndentLeft(value); });
}

void TMyFormEditRange::SetIndentRight(float value)
{
    applyToParas([&](TMyFormTextParagraph* para) { para->SetIndentRight(value); });
}

void TMyFormEditRange::SetLineDistance(TMyFormTextLineDistance value)
{
    applyToParas([&](TMyFormTextParagraph* para) { para->SetLineDistance(value); });
}

void TMyFormEditRange::SetProportional(float value)
{
    applyToParas([&](TMyFormTextParagraph* para) { para->SetProportional(value); });
}

void TMyFormEditRange::SetMinLineHeight(float value)
{
    applyToParas([&](TMyFormTextParagraph* para) { para->SetMinLineHeight(value); });
}

void TMyFormEditRange::SetLeading(float value)
{
    applyToParas([&](TMyFormTextParagraph* para) { para->SetLeading(value); });
}

void TMyFormEditRange::SetParaBackColor(TARGB value)
{
    applyToParas([&](TMyFormTextParagraph* para) { para->SetBackColor(value); });
}

void TMyFormEditRange::SetParaAttribute(const TMyFormParaAttributes* attribute)
{
    // Copied because a caller may pass the range's own ParaAttributes, which UpdateRange
    // overwrites.
    TMyFormParaAttributes values(*attribute);
    applyToParas([&](TMyFormTextParagraph* para) { para->SetAttribute(&values); });
}
