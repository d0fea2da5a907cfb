// Editing operations of the formatted-text model: characters of a part, splitting, joining and deleting parts and paragraphs.
#include "text/formtext/formtext.h"
#include "text/formtext/formtextattributes.h"
#include "text/formtext/formtextpos.h"

#include <climits>
#include <cmath>

namespace {

// A text whose last character is a blank gives that blank to the part's terminator.
void blankToTerminator(TMyFormTextPart* part, TMFTTerminator otherwise)
{
    // One blank is taken and no more: "ab  " becomes "ab " with mfttSpace, so the other blank
    // stays in the text. A blank found this way replaces the terminator the part had before, and
    // the caller's choice applies just when there is none.
    if (!part->IsValuePart() && part->Text().endsWith(QLatin1Char(' '))) {
        part->SetText(part->Text().chopped(1), mfttSpace);
    } else if (!part->IsValuePart()) {
        part->SetTerminator(otherwise);
    }
}

} // namespace

// Splits source in place: this part takes the text from the position on together with source's
// terminator, and source keeps the head. "Hello" split at run 0, character 2 gives "He" and "llo".
// The caller has to insert the new part into a list itself.
TMyFormTextPart::TMyFormTextPart(TMyFormTextParagraph* parent, TMyFormTextPart* source, int subPartIdx, int charIdx)
    : FParent(parent), FTerminator(source->FTerminator)
{
    CopyAttributes(source);
    // CurrentIndex counts from one, the cut from zero. An empty source can yield index 0, hence -1
    // here, which the clamp turns into a cut at the start.
    const qsizetype cut = std::clamp<qsizetype>(source->CurrentIndex(subPartIdx, charIdx) - 1, 0, source->FText.size());
    FText = source->FText.mid(cut);
    source->FText.truncate(cut);
    source->FTerminator = mfttNone;
    blankToTerminator(source, mfttNone);
}

// Turns a run and a character in it into a one-based index in the part's text by adding the
// lengths of the runs before it. It depends on the runs of the last layout, so it must be called
// before the text is changed.
int TMyFormTextPart::CurrentIndex(int subPartIdx, int charIdx) const
{
    if (FText.isEmpty())
        return FTerminator == mfttSpace ? charIdx + 1 : 0;
    int before = 0;
    for (int i = 0; i < std::min(subPartIdx, SubPartsCount()); ++i)
        before += GetSubPart(i)->GetTextLength();
    return charIdx + 1 + before;
}

// Derives from the text alone, without a layout, how many runs the part breaks into, and puts the
// length of the last one into charIdx. "ab cd-e" breaks after the blank and the hyphen: the result
// is 3, with charIdx 1. An empty text gives 1 and 0.
int TMyFormTextPart::GetMaxSubPart(int& charIdx) const
{
    int breaks = 0;
    qsizetype lastBreak = -1;
    // The last character is left out because a break there opens no further run: "ab-" is one run
    // of three characters.
    for (qsizetype i = 0; i + 1 < FText.size(); ++i) {
        const QChar c = FText[i];
        if (c == QLatin1Char('\r') || c == QLatin1Char(' ') || c == QLatin1Char('-')) {
            ++breaks;
            lastBreak = i;
        }
    }
    charIdx = int(FText.size() - (lastBreak + 1));
    return breaks + 1;
}

// The index counts from one, and ch goes before the character now at that index. An index past the
// end appends, where the terminator decides how the new character is stored.
void TMyFormTextPart::InsertChar(int index, QChar ch)
{
    const bool blank = ch == QLatin1Char(' ');
    // A blank at the end of a part that ends inside a word becomes its terminator.
    if (blank && FText.isEmpty() && FTerminator == mfttNone) {
        FTerminator = mfttSpace;
        return;
    }
    index = std::max(index, 1);
    if (index <= GetTextLength()) {
        // The limit to the text size puts ch directly before the terminator when the index points
        // at the terminator itself.
        FText.insert(std::min<qsizetype>(index - 1, FText.size()), ch);
        return;
    }
    if (blank && FTerminator == mfttNone) {
        FTerminator = mfttSpace;
    } else if (!blank && FTerminator == mfttSpace) {
        // Behind the terminating blank: the blank becomes a character before the new one.
        FTerminator = mfttNone;
        FText += QLatin1Char(' ');
        FText += ch;
    } else {
        // Also reached by a second blank behind a terminating one: it joins the text while
        // mfttSpace stays, so both blanks survive.
        FText += ch;
    }
}

void TMyFormTextPart::DeleteChar(int index)
{
    if (index >= 1 && index <= FText.size())
        FText.remove(index - 1, 1);
}

// Removes the characters from idxS up to but not including idxE, counted from one: 2 and 4 turn
// "Hello" into "Hlo". An end of length + 1 clears the rest of the text but spares the terminator;
// INT_MAX takes a terminator that counts as a character too.
void TMyFormTextPart::DeleteChars(int idxS, int idxE)
{
    idxS = std::max(idxS, 1);
    const qsizetype length = FText.size();
    // Only an end behind the terminating blank or line break takes that too.
    if (idxE > length + 1 && MFTCountsAsCharacter(FTerminator))
        FTerminator = mfttNone;
    if (idxE > length)
        FText.truncate(std::min<qsizetype>(idxS - 1, length));
    else if (idxE > idxS)
        FText.remove(idxS - 1, idxE - idxS);
}

// Joins the following part onto this one. The terminator between them becomes an ordinary
// character, so "ab" with mfttSpace and "cd" give "ab cd" with the terminator of "cd". The runs
// get their new parent because the callers destroy textPart afterwards.
void TMyFormTextPart::Append(TMyFormTextPart* textPart)
{
    for (int i = 0; i < textPart->FSubParts.Count(); ++i)
        textPart->FSubParts.Items(i)->SetParent(this);
    FSubParts.TakeAll(textPart->FSubParts);
    if (FTerminator == mfttSpace)
        FText += QLatin1Char(' ');
    else if (FTerminator == mfttReturn)
        FText += QLatin1Char('\r');
    FText += textPart->FText;
    FTerminator = textPart->FTerminator;
}

// Applies just the settings that have a definite value. Indefinite, mixed or non-finite ones leave
// the part as it is, so a selection with differing formats keeps its differences.
void TMyFormTextPart::SetAttribute(const TMyFormTextAttributes* attribute)
{
    if (!attribute->FontName().isEmpty())
        SetFontName(attribute->FontName());
    if (std::isfinite(attribute->FontSize()))
        SetFontSize(attribute->FontSize());
    if (attribute->Bold() != bsIndefinite)
        SetBold(attribute->Bold() == bsTrue);
    if (attribute->Italic() != bsIndefinite)
        SetItalic(attribute->Italic() == bsTrue);
    if (attribute->Uppercase() != bsIndefinite)
        FUppercase = attribute->Uppercase() == bsTrue;
    if (attribute->SmallCaps() != bsIndefinite)
        FSmallCaps = attribute->SmallCaps() == bsTrue;
    if (attribute->UnderWord() != bsIndefinite)
        FUnderWord = attribute->UnderWord() == bsTrue;
    if (attribute->Underline() != mftuDifferent)
        FUnderline = attribute->Underline();
    if (attribute->UnderColor() != MFTMixedColor)
        FUnderColor = attribute->UnderColor();
    if (attribute->BackColor() != MFTMixedColor)
        FBackColor = attribute->BackColor();
    if (attribute->FontColor() != MFTMixedColor)
        SetFontColor(attribute->FontColor());
}

// Splits source at the position: source keeps what lies before it and is closed with a paragraph
// end, and this paragraph takes over the rest of the parts.
TMyFormTextParagraph::TMyFormTextParagraph(TMyFormTextParagraph* source, int partIdx, int subPartIdx, int charIdx)
    : FParent(source->FParent)
{
    CopyAttributes(source);
    TObjPool<TMyFormTextPart>& sourceParts = source->FParts;
    // The inner maximum keeps the upper bound from falling below zero for a paragraph without
    // parts, which std::clamp does not allow.
    partIdx = std::clamp(partIdx, 0, std::max(sourceParts.Count() - 1, 0));
    int firstMoved = partIdx + 1;
    if (sourceParts.Count() == 0) {
        firstMoved = 0;
    } else if (TMyFormTextPart* part = sourceParts.Items(partIdx); part->IsValuePart()) {
        // A variable is not split: it goes with the split when that lies before it, and an empty
        // part in its attributes ends the source.
        if (charIdx <= 0 && subPartIdx <= 0)
            firstMoved = partIdx;
        auto closing = std::make_unique<TMyFormTextPart>(source, mfttParaEnd);
        closing->CopyAttributes(part);
        sourceParts.Insert(firstMoved, closing.release());
        ++firstMoved;
    } else {
        auto rest = std::make_unique<TMyFormTextPart>(this, part, subPartIdx, charIdx);
        // A blank before the split stays a character of the paragraph it ended.
        if (part->Terminator() == mfttSpace)
            part->SetText(part->Text() + QLatin1Char(' '));
        // Must follow the construction of rest, which has by then taken over the old terminator,
        // possibly the paragraph end itself.
        part->SetTerminator(mfttParaEnd);
        FParts.Add(rest.release());
    }
    // The index stays the same because each removal moves the next part up to it.
    while (sourceParts.Count() > firstMoved) {
        TMyFormTextPart* moved = sourceParts.Remove(firstMoved);
        moved->SetParent(this);
        FParts.Add(moved);
    }
    if (FParts.Count() == 0 || FParts.Last()->Terminator() != mfttParaEnd || FParts.Last()->IsValuePart())
        FParts.Add(new TMyFormTextPart(this, mfttParaEnd));
    source->ClearLines();
}

// Makes a part begin at the position and returns its index in partIdx, splitting where needed. For
// part 2 "Hello" at character 2, part 2 becomes "He", part 3 is "llo" and partIdx is 3.
void TMyFormTextParagraph::InsertAfterPart(int& partIdx, int& subPartIdx, int& charIdx)
{
    TMyFormTextPart* part = GetPart(partIdx);
    const bool last = partIdx == PartsCount() - 1;
    if (part->IsValuePart()) {
        // Before or behind the unit, never inside.
        if (charIdx > 0 || subPartIdx > 0)
            ++partIdx;
    } else if (const int index = part->CurrentIndex(subPartIdx, charIdx); index > part->GetTextLength() && !last) {
        ++partIdx; // behind the part's last character: the next part begins here already
    } else if (index > 1) {
        // Behind the last character of the last part this splits as well, giving an empty part
        // that carries on the old terminator.
        FParts.Insert(partIdx + 1, new TMyFormTextPart(this, part, subPartIdx, charIdx));
        ++partIdx;
    }
    // At a part's first character the part itself begins at the position.
    subPartIdx = 0;
    charIdx = 0;
}

// At the end of a part's last run no split is needed and partIdx moves on, possibly to
// PartsCount(). Otherwise InsertAfterPart does the work, and a changed part count tells that a new
// part without runs needs a layout.
void TMyFormTextParagraph::InsertBeforePart(int& partIdx, int& subPartIdx, int& charIdx)
{
    if (partIdx < 0 || partIdx >= PartsCount())
        return;
    const TMyFormTextPart* part = GetPart(partIdx);
    const int runs = part->SubPartsCount();
    if (runs > 0 && subPartIdx >= runs - 1 && charIdx >= part->GetSubPart(runs - 1)->GetTextLength()) {
        ++partIdx;
        subPartIdx = 0;
        charIdx = 0;
        return;
    }
    const int before = PartsCount();
    InsertAfterPart(partIdx, subPartIdx, charIdx);
    if (PartsCount() != before && FParent)
        FParent->FormatText();
}

void TMyFormTextParagraph::DeleteTextPart(int index)
{
    // Part 0 is refused, so the paragraph is never left without parts here.
    if (index > 0 && index < PartsCount()) {
        FParts.Delete(index);
        FLines.Clear();
    }
}

void TMyFormTextParagraph::ReduceTextParts()
{
    bool changed = false;
    // Going backwards lets a merge see the result of the step before: with "a", an empty part and
    // "b", the empty one goes first, then "a" joins "b" if their attributes match. The last part
    // is not tested for emptiness, as it may hold the paragraph end.
    for (int i = PartsCount() - 2; i >= 0; --i) {
        TMyFormTextPart* part = GetPart(i);
        if (!part->IsValuePart() && part->Text().isEmpty() && part->Terminator() == mfttNone) {
            FParts.Delete(i);
            changed = true;
        } else if (TMyFormTextPart* next = GetPart(i + 1); part->HasSameAttributes(next)) {
            part->Append(next);
            FParts.Delete(i + 1);
            changed = true;
        }
    }
    if (changed)
        FLines.Clear();
}

// Gives one run a part of its own, cutting before it and then behind it, and leaves partIdx on
// that part.
void TMyFormTextParagraph::SeparateTextPart(int& partIdx, int& subPartIdx)
{
    TMyFormTextPart* part = GetPart(partIdx);
    if (part->IsValuePart() || subPartIdx < 0 || subPartIdx >= part->SubPartsCount())
        return;
    // Both values are read before the first cut, since the part created by it has no runs to ask.
    const int wordLength = part->GetSubPart(subPartIdx)->GetTextLength();
    const bool runsFollow = subPartIdx + 1 < part->SubPartsCount();
    if (subPartIdx > 0) {
        int charIdx = 0;
        InsertAfterPart(partIdx, subPartIdx, charIdx);
    }
    if (runsFollow) {
        // The word's part is not laid out yet: its text index is the character index plus one.
        TMyFormTextPart* word = GetPart(partIdx);
        FParts.Insert(partIdx + 1, new TMyFormTextPart(this, word, 0, wordLength));
    }
    subPartIdx = 0;
    FLines.Clear();
}

void TMyFormTextParagraph::Append(TMyFormTextParagraph* paragraph)
{
    if (PartsCount() > 0) {
        TMyFormTextPart* last = FParts.Last();
        // Relies on the order of the enumeration: terminators after mfttSpace are dropped so that
        // the text runs on, while a closing blank stays.
        if (last->Terminator() > mfttSpace)
            last->SetTerminator(mfttNone);
        if (paragraph->PartsCount() > 0 && last->HasSameAttributes(paragraph->GetPart(0))) {
            // The pointer owns the removed part and frees it once its text and runs have moved to
            // the last part.
            const std::unique_ptr<TMyFormTextPart> first(paragraph->FParts.Remove(0));
            last->Append(first.get());
        }
    }
    while (paragraph->PartsCount() > 0) {
        TMyFormTextPart* moved = paragraph->FParts.Remove(0);
        moved->SetParent(this);
        FParts.Add(moved);
    }
    FLines.Clear();
    paragraph->FLines.Clear();
}

void TMyFormTextParagraph::SetAttribute(const TMyFormParaAttributes* attribute)
{
    const auto setFloat = [](float value, float& field) {
        if (std::isfinite(value))
            field = value;
    };
    if (attribute->Justification() != MFTMixedJustification)
        FJustification = attribute->Justification();
    setFloat(attribute->MarginTop(), FMarginTop);
    setFloat(attribute->MarginBottom(), FMarginBottom);
    setFloat(attribute->IndentFirst(), FIndentFirst);
    setFloat(attribute->IndentLeft(), FIndentLeft);
    setFloat(attribute->IndentRight(), FIndentRight);
    setFloat(attribute->Proportional(), FProportional);
    setFloat(attribute->MinLineHeight(), FMinLineHeight);
    setFloat(attribute->Leading(), FLeading);
    if (attribute->LineDistance() != mftldDifferent)
        FLineDistance = attribute->LineDistance();
    if (attribute->BackColor() != MFTMixedColor)
        FBackColor = attribute->BackColor();
}

// Works inside one paragraph, between two different parts with the first before the last. Text
// indices count from one, and the character at toTextIdx survives.
void TMyFormTextParagraph::DeleteRange(int& fromPartIdx, int fromTextIdx, int toPartIdx, int toTextIdx)
{
    TMyFormTextPart* first = GetPart(fromPartIdx);
    first->DeleteChars(fromTextIdx, INT_MAX);
    blankToTerminator(first, first->Terminator());
    // A part keeps what is left of it, a lone blank too; the paragraph keeps its closing part.
    const int firstRemoved = fromPartIdx + (first->GetTextLength() > 0 ? 1 : 0);
    TMyFormTextPart* last = GetPart(toPartIdx);
    last->DeleteChars(1, toTextIdx);
    const bool keepLast = last->GetTextLength() > 0 || toPartIdx == PartsCount() - 1;
    const int lastRemoved = toPartIdx - (keepLast ? 1 : 0);
    // Deleting from the back keeps the lower indices valid, and the count check leaves at least
    // one part.
    for (int i = lastRemoved; i >= firstRemoved && PartsCount() > 1; --i)
        FParts.Delete(i);
    // The first part itself is gone, so the caller gets the part before the gap.
    if (firstRemoved == fromPartIdx && firstRemoved <= lastRemoved && fromPartIdx > 0)
        --fromPartIdx;
    FLines.Clear();
}

void TMyFormText::DeleteRange(TMyFormTextPos* fromPos, TMyFormTextPos* toPos)
{
    const int fromPara = fromPos->ParaIdx();
    const int toPara = toPos->ParaIdx();
    // Handles ranges that span paragraphs; one within a single paragraph returns unchanged.
    if (fromPara >= toPara || toPara >= ParaCount())
        return;
    int pf = 0, sf = 0, cf = 0, pt = 0, st = 0, ct = 0;
    fromPos->GetPosIndices(pf, sf, cf, true);
    toPos->GetPosIndices(pt, st, ct, false);
    TMyFormTextParagraph* head = GetPara(fromPara);
    TMyFormTextParagraph* tail = GetPara(toPara);

    // The first paragraph loses everything from the position on, its paragraph end too.
    if (pf < head->PartsCount()) {
        TMyFormTextPart* part = head->GetPart(pf);
        part->DeleteChars(part->CurrentIndex(sf, cf), INT_MAX);
        blankToTerminator(part, mfttNone);
        const int keep = pf + (part->GetTextLength() > 0 ? 1 : 0);
        // May empty the paragraph completely. Append copes with that by taking over the tail's
        // parts as they are.
        while (head->PartsCount() > keep)
            head->PartList().Delete(head->PartsCount() - 1);
        head->ReduceTextParts();
    }

    // The last one loses everything before the position.
    TMyFormTextPart* part = tail->GetPart(pt);
    part->DeleteChars(1, part->CurrentIndex(st, ct));
    // The closing part stays even when empty, because it carries the paragraph end that the joined
    // paragraph needs.
    const bool dropPart = part->GetTextLength() == 0 && pt < tail->PartsCount() - 1;
    for (int i = pt - (dropPart ? 0 : 1); i >= 0; --i)
        tail->PartList().Delete(i);
    tail->ReduceTextParts();

    // The tail's parts must move before the loop below deletes the tail along with the paragraphs
    // in between.
    head->Append(tail);
    for (int i = toPara; i > fromPara; --i)
        FParagraphs.Delete(i);
    head->ClearLines();
}
