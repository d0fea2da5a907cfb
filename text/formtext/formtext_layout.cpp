// Formatting of the formatted text: parts cut into runs at break opportunities, line breaks, lines and positions.
#include "text/formtext/formtext.h"
#include "text/formtext/formtextfonts.h"

#include <QScopeGuard>

#include <cmath>
#include <utility>

namespace {

// Places the characters of one part into runs and decides where lines break. LinePosX is the x of
// the current run's start on its line; PrevSubPart the last run completed, in this or an earlier part.
class TRunBuilder {
public:
    TRunBuilder(TMyFormTextPart* part, const TMyFormTextFont* smallFont, const TGPRectF& outRect, int partIdx,
                float& linePosX, TMyFormTextSubPart*& prevSubPart, bool editMode)
        : FPart(part), FSmallFont(smallFont), FWidth(outRect.Width), FPartIdx(partIdx), FLinePosX(linePosX),
          FPrevSubPart(prevSubPart), FEditMode(editMode)
    {
    }

    TMyFormTextSubPart* Run() const { return FRun.get(); }
    void AddCharPos(float x) { FChars.AddCharPos(x); }
    float W() const { return FW; }
    char16_t LastCh = 0;

    void StartRun(const TMyFormTextFont* font)
    {
        FRun = std::make_unique<TMyFormTextSubPart>(FPart, font->SpaceWidth());
        FChars.Start(FPart->Font(), FSmallFont);
        FW = 0;
        FRunHasGlyphs = false;
    }

    // Ends the current run with a terminator, makes it the previous run and starts the next one.
    TMyFormTextSubPart* CloseRun(TMFTTerminator terminator, const TMyFormTextFont* nextFont)
    {
        TMyFormTextSubPart* closed = addRun(terminator);
        StartRun(nextFont);
        return closed;
    }

    // The last run of a text part: it carries the part's terminator.
    void FinishText(TMFTTerminator partTerminator)
    {
        TMyFormTextSubPart* run = addRun(partTerminator);
        if (partTerminator == mfttReturn)
            FLinePosX = 0;
        else
            FLinePosX += run->SubPartWidth();
    }

    // The only (or last) run of a unit counts as one character as wide as the run.
    void FinishUnit(TMFTTerminator partTerminator)
    {
        FChars.AddCharWidth(FW);
        FLinePosX += FW;
        addRun(partTerminator);
    }

    // One character (or the pair Ch Ch2, one character for positions) of a text run.
    void AddChar(const TMyFormTextFont* font, char16_t ch, char16_t ch2 = 0)
    {
        const float w = charWidth(font, ch, ch2);
        if (FLinePosX + FW + w > FWidth) {
            FLinePosX = 0;
            if (FPrevSubPart)
                breakBeforeRun();
            // A run too wide for any line is cut here; a run still empty has nothing to move away.
            if (FW + w > FWidth && FRunHasGlyphs)
                CloseRun(mfttCharBreak, font);
            // A character that starts a new line is not kerned against the one before.
            LastCh = 0;
        }
        place(font, ch, ch2);
        FChars.AddCharWidth(FLastAdvance);
    }

    // One character of a name or function text shown as a unit: breaks only before the unit or, when
    // the unit is wider than a line, inside it.
    void AddUnitChar(const TMyFormTextFont* font, char16_t ch, char16_t ch2 = 0)
    {
        const float w = charWidth(font, ch, ch2);
        if (FLinePosX + FW + w > FWidth) {
            FLinePosX = 0;
            if (FPrevSubPart) {
                if (FPrevSubPart->Terminator() == mfttSpace)
                    FPrevSubPart->SetTerminator(mfttLinefeed);
                else
                    FPrevSubPart->SetTerminator(mfttCharBreak);
            }
            if (FW + w > FWidth && FRunHasGlyphs) {
                FChars.AddCharWidth(FW);
                CloseRun(mfttCharBreak, font);
            }
            LastCh = 0;
        }
        place(font, ch, ch2);
    }

private:
    float charWidth(const TMyFormTextFont* font, char16_t ch, char16_t ch2) const
    {
        float w = font->GlyphWidth(LastCh, ch);
        if (ch2)
            w += font->GlyphWidth(ch, ch2);
        return w;
    }

    void place(const TMyFormTextFont* font, char16_t ch, char16_t ch2)
    {
        float advance = FChars.AddGlyph(font, LastCh, ch, FW);
        FChars.AddCharPos(FW);
        FW += advance;
        if (ch2) {
            const float second = FChars.AddGlyph(font, ch, ch2, FW);
            FW += second;
            advance += second;
        }
        FLastAdvance = advance;
        FRunHasGlyphs = true;
    }

    // The run before the overflowing one ends the line where it can.
    void breakBeforeRun()
    {
        switch (FPrevSubPart->Terminator()) {
        case mfttSpace: FPrevSubPart->SetTerminator(mfttLinefeed); break;
        case mfttHyphen: FPrevSubPart->SetTerminator(mfttHyphenBreak); break;
        case mfttSoftHyphen:
            // The editor shows the soft hyphen itself, so it breaks there without adding a "-".
            if (FEditMode)
                FPrevSubPart->SetTerminator(mfttHyphenBreak);
            else
                FPrevSubPart->AppendHyphen();
            break;
        case mfttVarBreak: FPrevSubPart->SetTerminator(mfttCharBreak); break;
        default:
            if (!FPrevSubPart->IsLineEnd())
                FPart->Parent()->FindPrevSpace(FPartIdx, FPrevSubPart, FLinePosX);
        }
    }

    TMyFormTextSubPart* addRun(TMFTTerminator terminator)
    {
        FRun->SetTerminator(terminator);
        FRun->SetWidth(FW);
        FRun->TakeChars(FChars);
        TMyFormTextSubPart* run = FRun.release();
        FPart->SubPartList().Add(run);
        FPrevSubPart = run;
        if (TMyFormTextParagraph* paragraph = FPart->Parent())
            paragraph->RunClosed();
        return run;
    }

    TMyFormTextPart* FPart;
    // The part's font for lower-case letters in small capitals, or none.
    const TMyFormTextFont* FSmallFont;
    float FWidth;
    int FPartIdx;
    float& FLinePosX;
    TMyFormTextSubPart*& FPrevSubPart;
    bool FEditMode;
    std::unique_ptr<TMyFormTextSubPart> FRun;
    // The open run's glyphs, places and widths.
    TMyFormTextSubPart::TChars FChars;
    float FW = 0;
    float FLastAdvance = 0;
    bool FRunHasGlyphs = false;
};

// Places one character by the part's case rules (SmallFont for lower-case letters in small capitals) and answers
// the character placed last.
template <typename Place>
char16_t placeCased(const TMyFormTextPart* part, const TMyFormTextFont* smallFont, char16_t ch, Place place)
{
    const TMyFormTextFont* caseFont = nullptr;
    if (part->Uppercase())
        caseFont = part->Font();
    else if (part->SmallCaps() && QChar(ch).category() == QChar::Letter_Lowercase)
        caseFont = smallFont;
    if (!caseFont) {
        place(part->Font(), ch, 0);
        return ch;
    }
    if (ch == u'ß') {
        if (caseFont->HasGlyph(MFTCapitalSharpS)) {
            place(caseFont, MFTCapitalSharpS, 0);
            return MFTCapitalSharpS;
        }
        place(caseFont, u'S', u'S');
        return u'S';
    }
    const char16_t upper = QChar(ch).toUpper().unicode();
    place(caseFont, upper, 0);
    return upper;
}

} // namespace

void TMyFormTextPart::UpdateFont()
{
    const TMyFormText* text = FormText();
    const bool inherited = !FFontName && std::isinf(FFontSize) && FBold == bsIndefinite && FItalic == bsIndefinite;
    if (inherited && text && text->DefaultFont())
        FFont = text->DefaultFont();
    else
        FFont = FormTextFonts().GetFont(AktFontName(), AktFontSize(), AktBold(), AktItalic());
}

const TMyFormTextFont* TMyFormTextPart::startLayout()
{
    UpdateFont();
    FSubParts.Clear();
    return SmallFont();
}

TMyFormTextFont* TMyFormTextPart::SmallFont() const
{
    return FSmallCaps && FFont ? FormTextFonts().GetSmallFont(FFont) : nullptr;
}

void TMyFormTextPart::PrepareText(const TGPRectF& outRect, int partIdx, float& linePosX, TMyFormTextPart* prevPart,
                                  TMyFormTextSubPart*& prevSubPart, bool editMode, bool)
{
    PrepareSubParts(FText, outRect, partIdx, linePosX, prevPart, prevSubPart, editMode);
}

void TMyFormTextPart::PrepareText()
{
    const TMyFormText* text = FormText();
    float linePosX = 0;
    TMyFormTextSubPart* prevSubPart = nullptr;
    PrepareText(text ? text->OutRect() : TGPRectF(), GetPartIdx(), linePosX, nullptr, prevSubPart, true, false);
}

void TMyFormTextPart::PrepareSubParts(const QString& text, const TGPRectF& outRect, int partIdx, float& linePosX,
                                      TMyFormTextPart* prevPart, TMyFormTextSubPart*& prevSubPart, bool editMode)
{
    const TMyFormTextFont* smallFont = startLayout();
    const TMyFormTextFont* font = FFont;
    TRunBuilder builder(this, smallFont, outRect, partIdx, linePosX, prevSubPart, editMode);
    builder.StartRun(font);
    // A word that continues from the previous part keeps the kerning across the part boundary.
    if (const char16_t lastCh = prevPart ? prevPart->GetKerningChar(this) : 0) {
        const float kerning = font->Kerning(lastCh, text.isEmpty() ? 0 : text[0].unicode());
        builder.Run()->SetKerning(kerning);
        linePosX += kerning;
    }
    char16_t before = 0;
    for (QChar qc : text) {
        const char16_t c = qc.unicode();
        const char16_t previous = std::exchange(before, c);
        switch (c) {
        case u'\n':
            // A value from a data file may break its lines at LF alone; after CR it is part of that break.
            if (previous == u'\r')
                break;
            [[fallthrough]];
        case u'\r':
            builder.CloseRun(mfttReturn, font);
            linePosX = 0;
            builder.LastCh = 0;
            break;
        case u' ':
            linePosX += builder.CloseRun(mfttSpace, font)->Width() + font->SpaceWidth();
            builder.LastCh = 0;
            break;
        case u'-':
            builder.AddChar(font, u'-');
            linePosX += builder.CloseRun(mfttHyphen, font)->Width();
            builder.LastCh = u'-';
            break;
        case MFTSoftHyphen:
            // Invisible outside the editor until a line breaks there.
            if (editMode)
                builder.AddChar(font, MFTSoftHyphen);
            linePosX += builder.CloseRun(mfttSoftHyphen, font)->Width();
            break;
        default:
            builder.LastCh = placeCased(this, smallFont, c, [&](const TMyFormTextFont* f, char16_t ch, char16_t ch2) {
                builder.AddChar(f, ch, ch2);
            });
        }
    }
    builder.FinishText(FTerminator);
}

void TMyFormTextPart::PrepareUnit(const QString& text, QChar open, QChar close, const TGPRectF& outRect, int partIdx,
                                  float& linePosX, TMyFormTextSubPart*& prevSubPart)
{
    const TMyFormTextFont* smallFont = startLayout();
    TRunBuilder builder(this, smallFont, outRect, partIdx, linePosX, prevSubPart, true);
    builder.StartRun(FFont);
    builder.AddCharPos(0);
    if (!open.isNull())
        builder.AddUnitChar(FFont, open.unicode());
    builder.LastCh = 0;
    for (QChar qc : text)
        builder.LastCh =
            placeCased(this, smallFont, qc.unicode(),
                       [&](const TMyFormTextFont* f, char16_t ch, char16_t ch2) { builder.AddUnitChar(f, ch, ch2); });
    if (!close.isNull())
        builder.AddUnitChar(FFont, close.unicode());
    builder.FinishUnit(FTerminator);
}

bool TMyFormTextPart::GetLineParts(int& idx, std::vector<TMyFormTextSubPart*>& subParts,
                                   TFormTextLineMetrics& line) const
{
    if (!FFont)
        return false; // not laid out
    // The font counts also when the part has no run left: a line that starts right after this part's
    // line end is as high as its font.
    line.LineHeight = std::max(line.LineHeight, FFont->LineHeight());
    line.LineLeading = std::max(line.LineLeading, FFont->Leading());
    line.ULinePos = std::max(line.ULinePos, FFont->UnderlinePos());
    line.ULineWidth = std::max(line.ULineWidth, FFont->UnderlineWidth());
    while (idx < FSubParts.Count()) {
        TMyFormTextSubPart* subPart = FSubParts.Items(idx);
        line.LineWidth += subPart->Width();
        subParts.push_back(subPart);
        ++idx;
        if (subPart->IsLineEnd())
            return true;
        if (line.LineWidth > 0 && subPart->Terminator() == mfttSpace)
            line.LineWidth += FFont->SpaceWidth();
    }
    return false;
}

char16_t TMyFormTextPart::GetKerningChar(const TMyFormTextPart* nextPart) const
{
    if (FSubParts.Count() == 0 || FSubParts.Last()->Terminator() != mfttNone || FText.isEmpty())
        return 0;
    if (!FFont || !nextPart->FFont
        || CompareFonts(FFont->Fontname(), FFont->FontSize(), false, false, nextPart->FFont->Fontname(),
                        nextPart->FFont->FontSize(), false, false)
               != 0)
        return 0;
    if (FBackColor != nextPart->FBackColor || FUppercase != nextPart->FUppercase || FSmallCaps != nextPart->FSmallCaps)
        return 0;
    return FText.back().unicode();
}

char16_t TMyFormTextPart::GetLastChar() const
{
    if (FSubParts.Count() == 0)
        return 0;
    const TMFTTerminator terminator = FSubParts.Last()->Terminator();
    if (terminator == mfttSpace)
        return u' ';
    if (terminator != mfttNone || FText.isEmpty())
        return 0;
    return FText.back().unicode();
}

bool TMyFormTextPart::IsLineEnd() const
{
    return FSubParts.Count() > 0 && FSubParts.Last()->IsLineEnd();
}

TGPRegion TMyFormTextPart::Region() const
{
    // One path of all rectangles filled by the winding rule is their union.
    TGPGraphicsPath rects(FillModeWinding);
    for (int i = 0; i < FSubParts.Count(); ++i)
        rects.AddRectangle(FSubParts.Items(i)->SubPartRect());
    return TGPRegion(&rects);
}

TGPRectF TMyFormTextParagraph::IndentedRect(const TGPRectF& outRect) const
{
    TGPRectF rect = outRect;
    if (FIndentRight > 0)
        rect.Width -= FIndentRight;
    if (FIndentLeft > 0) {
        rect.X += FIndentLeft;
        rect.Width -= FIndentLeft;
    }
    return rect;
}

void TMyFormTextParagraph::FindPrevSpace(int partIdx, TMyFormTextSubPart* prevSubPart, float& linePosX)
{
    float sum = 0;
    for (int p = partIdx - 1; p >= 0; --p) {
        const TMyFormTextPart* part = GetPart(p);
        // Runs dropped on the way lay on lines that had ended: the word began at a line's start.
        if (part->SubPartsCount() == 0)
            break;
        for (int s = part->SubPartsCount() - 1; s >= 0; --s) {
            TMyFormTextSubPart* subPart = part->GetSubPart(s);
            switch (subPart->Terminator()) {
            case mfttSpace:
                subPart->SetTerminator(mfttLinefeed);
                linePosX = sum;
                return;
            case mfttVarBreak:
                subPart->SetTerminator(mfttCharBreak);
                linePosX = sum;
                return;
            default:
                // The start of the line (a blank broken at before counts too): the word began there
                // and is wider than the line, so it breaks between its parts.
                if (subPart->IsLineEnd()) {
                    prevSubPart->SetTerminator(mfttCharBreak);
                    return;
                }
                sum += subPart->SubPartWidth();
            }
        }
    }
    prevSubPart->SetTerminator(mfttCharBreak);
}

float TMyFormTextParagraph::CurrentLineHeight(float lineHeight, float lineLeading) const
{
    switch (FLineDistance) {
    case mftldAnderthalb: return lineHeight * 1.5f;
    case mftldZweizeilig: return lineHeight * 2;
    case mftldProportional: return lineHeight * FProportional;
    case mftldMindestens: return std::max(lineHeight, FMinLineHeight);
    case mftldDurchschuss: return lineHeight - lineLeading + FLeading;
    default: return lineHeight;
    }
}

// Where the forming of lines stands: the line being gathered, the next run to gather and which runs may go.
struct TMyFormTextParagraph::TLineGathering {
    TLineGathering(const TGPRectF& rect, TGPPointF& pos, TFormTextKeeping* keeping)
        : Rect(rect), Pos(pos), Keeping(keeping)
    {
    }
    TGPRectF Rect;
    TGPPointF& Pos;
    TFormTextKeeping* Keeping;
    int PartIdx = 0;
    int SubPartIdx = 0;
    // Line ends gathered so far.
    int Ended = 0;
    std::vector<TMyFormTextSubPart*> SubParts;
    TFormTextLineMetrics Metrics;
    // The first part whose runs may still go, and where the last kept line ends: the part and the run behind.
    int DropFrom = 0;
    int KeptPart = -1;
    int KeptEnd = 0;
};

void TMyFormTextParagraph::LayOut(const TGPRectF& outRect, TGPPointF& pos, bool editMode, bool showVarValues,
                                  TFormTextKeeping* keeping)
{
    const TGPRectF rect = IndentedRect(outRect);
    const float startY = pos.Y;
    pos.Y += FMarginTop;
    FParaRect = TGPRectF(rect.X, pos.Y, rect.Width, 0);
    FLines.Clear();
    FLineEnds = 0;
    TLineGathering lines(rect, pos, keeping);
    // The runs' closing forms the lines while the parts are laid out; the lines dropped behind need the gathering.
    FGathering = &lines;
    const auto done = qScopeGuard([this] {
        FGathering = nullptr;
        FPreparing = false;
    });
    FPreparing = true;
    float linePosX = 0;
    TMyFormTextPart* prevPart = nullptr;
    TMyFormTextSubPart* prevSubPart = nullptr;
    for (int i = 0; i < PartsCount(); ++i) {
        TMyFormTextPart* part = GetPart(i);
        part->PrepareText(rect, i, linePosX, prevPart, prevSubPart, editMode, showVarValues);
        prevPart = part;
    }
    FPreparing = false;
    gatherLines(lines, true);
    FParaRect.Height = pos.Y - FParaRect.Y;
    pos.Y += FMarginBottom;
    FParaHeight = pos.Y - startY;
}

void TMyFormTextParagraph::RunClosed()
{
    if (FPreparing)
        gatherLines(*FGathering, false);
}

void TMyFormTextParagraph::gatherLines(TLineGathering& lines, bool toEnd)
{
    // Line ends come in the order of the text (a break moves back no further than the last line end), so the
    // runs up to the last of them no longer change.
    while (lines.PartIdx < PartsCount() && (toEnd || lines.Ended < FLineEnds)) {
        if (GetPart(lines.PartIdx)->GetLineParts(lines.SubPartIdx, lines.SubParts, lines.Metrics)) {
            ++lines.Ended;
            addLine(lines, lines.PartIdx);
        } else {
            lines.SubPartIdx = 0;
            ++lines.PartIdx;
        }
    }
    if (toEnd && !lines.SubParts.empty())
        addLine(lines, PartsCount() - 1);
    if (toEnd)
        dropRuns(lines);
}

void TMyFormTextParagraph::addLine(TLineGathering& lines, int lastPartIdx)
{
    std::vector<TMyFormTextSubPart*>& subParts = lines.SubParts;
    TFormTextLineMetrics& metrics = lines.Metrics;
    TGPPointF& pos = lines.Pos;
    const TGPRectF& rect = lines.Rect;
    // Full justification spreads only lines broken automatically at a blank or hyphen.
    const TMFTTerminator end = subParts.back()->Terminator();
    float extra = 0;
    float x = rect.X;
    if ((end == mfttLinefeed || end == mfttHyphenBreak) && FJustification == btjustFull && subParts.size() > 1)
        extra = (rect.Width - metrics.LineWidth) / float(subParts.size() - 1);
    else if (FJustification == btjustCenter)
        x += (rect.Width - metrics.LineWidth) / 2;
    else if (FJustification == btjustRight)
        x += rect.Width - metrics.LineWidth;

    // A run is drawn when it lies within its height of what the device shows.
    const float height = metrics.LineHeight;
    TFormTextKeeping* keeping = lines.Keeping;
    const bool kept =
        !keeping || keeping->Rolls() || !(keeping->Above(pos.Y, height, 0) || keeping->Below(pos.Y, height, 0));
    std::unique_ptr<TMyFormTextLine> line;
    if (kept) {
        line = std::make_unique<TMyFormTextLine>();
        line->SetLineHeight(metrics.LineHeight);
        line->SetLeading(metrics.LineLeading);
        lines.KeptPart = lastPartIdx;
        lines.KeptEnd = lastPartIdx == lines.PartIdx ? lines.SubPartIdx : GetPart(lastPartIdx)->SubPartsCount();
    }
    const float baseline = pos.Y + metrics.LineHeight - metrics.LineLeading;
    for (TMyFormTextSubPart* subPart : subParts) {
        subPart->Place(x + subPart->Kerning(), pos.Y, metrics.LineHeight, baseline);
        x += subPart->Kerning() + subPart->SubPartWidth() + extra;
        if (line)
            line->AddSubPart(subPart);
    }
    if (line)
        FLines.AddLine(std::move(line));
    subParts.clear();
    pos.Y += CurrentLineHeight(metrics.LineHeight, metrics.LineLeading);
    metrics = TFormTextLineMetrics();
    if (keeping && keeping->Rolls())
        keeping->Kept(this, pos.Y);
    else if (keeping)
        dropRuns(lines);
}

void TMyFormTextParagraph::dropRuns(TLineGathering& lines)
{
    if (!lines.Keeping || lines.Keeping->Rolls())
        return;
    // The runs before the next one to gather lie on lines made: they go unless a kept line holds them.
    for (; lines.DropFrom < lines.PartIdx && lines.DropFrom < PartsCount(); ++lines.DropFrom) {
        TMyFormTextPart* part = GetPart(lines.DropFrom);
        if (lines.DropFrom > lines.KeptPart)
            part->DropRuns();
        else if (lines.DropFrom == lines.KeptPart)
            part->SubPartList().Erase(lines.KeptEnd, part->SubPartsCount());
    }
    if (lines.PartIdx >= PartsCount())
        return;
    // The part being gathered keeps its last run: the layout may still break the line before the next one there.
    TMyFormTextSubParts& runs = GetPart(lines.PartIdx)->SubPartList();
    const int from = lines.PartIdx == lines.KeptPart ? lines.KeptEnd : 0;
    const int to = std::min(lines.SubPartIdx, runs.Count() - 1);
    if (to > from) {
        runs.Erase(from, to);
        lines.SubPartIdx -= to - from;
    }
}

void TMyFormTextParagraph::DropFirstLine()
{
    dropLine(0, true);
}

void TMyFormTextParagraph::DropLastLine()
{
    dropLine(FLines.Count() - 1, false);
}

void TMyFormTextParagraph::dropLine(int lineIdx, bool first)
{
    const std::vector<TMyFormTextSubPart*>& runs = FLines.GetLine(lineIdx)->SubPartList();
    // The line's runs of a part stand at that part's start (or end): the lines before (or behind) are gone.
    for (size_t i = 0; i < runs.size();) {
        TMyFormTextPart* part = runs[i]->Parent();
        size_t count = 1;
        while (i + count < runs.size() && runs[i + count]->Parent() == part)
            ++count;
        TMyFormTextSubParts& list = part->SubPartList();
        const int n = int(count);
        const bool atEdge = list.Count() >= n
                            && (first ? list.Items(0) == runs[i] : list.Items(list.Count() - 1) == runs[i + count - 1]);
        i += count;
        if (!atEdge)
            continue;
        if (FGathering && first) {
            if (FGathering->PartIdx < PartsCount() && GetPart(FGathering->PartIdx) == part)
                FGathering->SubPartIdx -= n;
            if (FGathering->KeptPart >= 0 && FGathering->KeptPart < PartsCount()
                && GetPart(FGathering->KeptPart) == part)
                FGathering->KeptEnd -= n;
        }
        if (list.Count() == n)
            part->DropRuns();
        else if (first)
            list.Erase(0, n);
        else
            list.Erase(list.Count() - n, list.Count());
    }
    if (first)
        FLines.RemoveFirst();
    else
        FLines.RemoveLast();
}

void TFormTextKeeping::Kept(TMyFormTextParagraph* paragraph, float end)
{
    FLines.push_back(paragraph);
    // The newest line stays: its runs may still be looked at while the next one is made.
    while (FLines.size() > 1) {
        const TMyFormTextLine* line = FLines.front()->Lines().GetLine(0);
        if (!Above(line->LineRect().Y, line->LineHeight(), end))
            break;
        FLines.front()->DropFirstLine();
        FLines.pop_front();
    }
}

void TFormTextKeeping::Finish(float end)
{
    while (!FLines.empty()) {
        const TMyFormTextLine* line = FLines.front()->Lines().GetLine(0);
        if (!Above(line->LineRect().Y, line->LineHeight(), end))
            break;
        FLines.front()->DropFirstLine();
        FLines.pop_front();
    }
    while (!FLines.empty()) {
        const TMyFormTextLines& lines = FLines.back()->Lines();
        const TMyFormTextLine* line = lines.GetLine(lines.Count() - 1);
        if (!Below(line->LineRect().Y, line->LineHeight(), end))
            break;
        FLines.back()->DropLastLine();
        FLines.pop_back();
    }
}

void TMyFormText::FormatText(TGPRectF& outRect, bool editMode, bool showVarValues)
{
    layOut(outRect, editMode, showVarValues, nullptr);
}

void TMyFormText::layOut(TGPRectF& outRect, bool editMode, bool showVarValues, TFormTextKeeping* keeping)
{
    FOutRect = TGPRectF(0, 0, outRect.Width, outRect.Height);
    // Lines are dropped behind a text that is centred or at the bottom only while the end of the text can only
    // move down: no margin or spacing of a paragraph moves the next line up.
    if (keeping && keeping->Rolls())
        for (int i = 0; i < ParaCount(); ++i)
            if (GetPara(i)->MayMoveUp()) {
                keeping = nullptr;
                break;
            }
    TGPPointF pos(0, 0);
    for (int i = 0; i < ParaCount(); ++i)
        GetPara(i)->LayOut(FOutRect, pos, editMode, showVarValues, keeping);
    if (keeping && ParaCount() > 0)
        keeping->Finish(pos.Y - GetPara(ParaCount() - 1)->MarginBottom());
    outRect.Height = pos.Y;
}

bool TMyFormTextParagraph::MayMoveUp() const
{
    return FMarginTop < 0 || FMarginBottom < 0 || (FLineDistance == mftldProportional && FProportional < 0)
           || (FLineDistance == mftldDurchschuss && FLeading < 0);
}

void TMyFormText::FormatText(float outWidth, float outHeight)
{
    TGPRectF rect(0, 0, outWidth, outHeight);
    FormatText(rect, true, false);
}

void TMyFormText::FormatText()
{
    TGPRectF rect = FOutRect;
    FormatText(rect, true, false);
}

float TMyFormText::TextHeight() const
{
    if (ParaCount() == 0)
        return 0;
    float height = 0;
    for (int i = 0; i < ParaCount(); ++i)
        height += GetPara(i)->ParaHeight();
    return height - GetPara(0)->MarginTop() - GetPara(ParaCount() - 1)->MarginBottom();
}

void TMyFormTextVariable::PrepareText(const TGPRectF& outRect, int partIdx, float& linePosX, TMyFormTextPart* prevPart,
                                      TMyFormTextSubPart*& prevSubPart, bool editMode, bool showVarValue)
{
    // The value wraps like text; the name is one unit in guillemets.
    if (showVarValue) {
        TMyFormText* text = FormText();
        FValue = text ? text->VarRequest(FKey) : QString();
        PrepareSubParts(FValue, outRect, partIdx, linePosX, prevPart, prevSubPart, editMode);
    } else {
        PrepareUnit(FKey, QChar(MFTGuillemetLeft), QChar(MFTGuillemetRight), outRect, partIdx, linePosX, prevSubPart);
    }
}

void TMyFormTextFunction::PrepareText(const TGPRectF& outRect, int partIdx, float& linePosX, TMyFormTextPart* prevPart,
                                      TMyFormTextSubPart*& prevSubPart, bool editMode, bool)
{
    // The editor shows the function text as one unit; everywhere else the owner's value.
    if (editMode) {
        PrepareUnit(FKey, QChar(), QChar(), outRect, partIdx, linePosX, prevSubPart);
    } else {
        TMyFormText* text = FormText();
        FValue = text ? text->FuncRequest(FKey) : QString();
        PrepareSubParts(FValue, outRect, partIdx, linePosX, prevPart, prevSubPart, editMode);
    }
}
