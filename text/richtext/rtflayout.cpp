// RTF layout: paragraphs broken into lines of items, tab stops and alignment, in twips.
#include "text/richtext/rtflayout.h"

#include "drawing/gphelpers.h"
#include "drawing/mygraphics.h"

#include <algorithm>
#include <cmath>

namespace {

// The tab run and the line-break run hold just this character.
const QString tabText = QStringLiteral("\t");
const QString lineBreakText = QStringLiteral("\n");

// Leaders are this long and drawn right-aligned in the tab's box, so only their end shows.
constexpr int leaderLength = 255;
// Runs are measured in pieces of at least this many characters.
constexpr qsizetype firstMeasuredPiece = 256;
// Tab positions are computed on whole twips; x never grows anywhere near this.
constexpr double largestTabX = 1e9;
// Aligned text is moved by its width rounded to whole twips.
constexpr float alignedRounding = 0.5f;

qsizetype trailingSpaces(const QString& text)
{
    qsizetype n = 0;
    while (n < text.size() && text[text.size() - 1 - n] == QLatin1Char(' '))
        ++n;
    return n;
}

QString withoutTrailingSpaces(const QString& text)
{
    return text.left(text.size() - trailingSpaces(text));
}

// The position of the first character from Pos on that is not a space.
qsizetype skipSpaces(const QString& text, qsizetype pos)
{
    while (pos < text.size() && text[pos] == QLatin1Char(' '))
        ++pos;
    return pos;
}

constexpr QChar optionalHyphen(0x00AD);

// The text without its optional hyphens, which show only where a line breaks; Breaks gets their places in it.
QString withoutOptionalHyphens(const QString& text, std::vector<qsizetype>* breaks = nullptr)
{
    if (!text.contains(optionalHyphen))
        return text;
    QString shown;
    shown.reserve(text.size());
    for (QChar c : text) {
        if (c != optionalHyphen)
            shown += c;
        else if (breaks && !shown.isEmpty())
            breaks->push_back(shown.size());
    }
    return shown;
}

// At least one character per line, whole surrogate pairs included.
qsizetype leastCharacters(const QString& text, qsizetype pos)
{
    return pos + 1 < text.size() && text[pos].isHighSurrogate() && text[pos + 1].isLowSurrogate() ? 2 : 1;
}

QChar leaderCharacter(uint8_t leader)
{
    switch (leader) {
    case rtlDots: return QLatin1Char('.');
    case rtlHyphens: return QLatin1Char('-');
    case rtlUnderline: return QLatin1Char('_');
    case rtlThick: return QLatin1Char('~');
    default: return QLatin1Char('=');
    }
}

} // namespace

TRTFRenderer::TRTFRenderer(TMyGraphics* graphics, TRTFDocument* document, float width, float height)
    : FGraphics(graphics), FDocument(document), FWidth(width), FHeight(height), FFont(graphics, document),
      FFormat(*TGPStringFormat::GenericTypographic()), FTextBrush(0xFF000000), FHighlightBrush(0xFFFFFFFF),
      FPen(0xFF000000)
{
    FFormat.SetFormatFlags(StringFormatFlagsNoWrap);
    FFormat.SetTrimming(StringTrimmingCharacter);
    FLeaderFormat = FFormat;
    FLeaderFormat.SetAlignment(StringAlignmentFar);
}

float TRTFRenderer::LayoutAll(bool draw)
{
    FDefaultTabWidth = 720;
    FX = FY = 0;
    FTabAlignment = rtaLeft;
    FTabLeader = rtlNone;
    FStopped = false;
    FFontChosen = false;
    std::vector<TRTFParagraph>& paragraphs = FDocument->Paragraphs;
    const int count = int(paragraphs.size());
    for (int i = 0; i < count && !FStopped; ++i) {
        // The last paragraph holds what follows the last paragraph mark: rich-edit text ends with one, so it
        // is empty there; text without a closing mark still shows.
        if (i == count - 1 && !paragraphs[size_t(i)].HasContent())
            break;
        FParagraphIndex = i;
        FormatParagraph(paragraphs[size_t(i)], draw);
    }
    return FY;
}

TRTFLineItem TRTFRenderer::itemFrom(const TRTFRun& run) const
{
    TRTFLineItem item;
    static_cast<TRTFCharFormat&>(item) = run;
    item.Underline = (run.Style & rsUnderline) ? ruSingle : (run.Style & rsDottedUnderline) ? ruDotted : ruNone;
    item.SuperSub = (run.Style & rsSuperscript) ? ssSuper : (run.Style & rsSubscript) ? ssSub : ssNone;
    return item;
}

void TRTFRenderer::selectFont(const TRTFLineItem& item)
{
    const int style = ((item.Style & rsBold) ? FontStyleBold : 0) | ((item.Style & rsItalic) ? FontStyleItalic : 0)
                      | ((item.Style & rsStrikeOut) ? FontStyleStrikeout : 0);
    FFont.ChangeFont(item.FontIndex, item.Size, style, TSuperSubType(item.SuperSub));
    FFontChosen = true;
}

TRTFRenderer::TFit TRTFRenderer::measure(const QString& text, qsizetype from, float left, float right) const
{
    const float avail = right - left;
    const qsizetype remaining = text.size() - from;
    if (!(avail > 0) || remaining <= 0)
        return {};
    const TGPRectF layoutBox(left, FY, avail, std::max(FFont.LineHeight(), 1.0f));
    // A long run is measured by growing pieces, so that breaking it into lines does not measure all of
    // it for every line. The last character of a piece lacks its kerning with the next one: only a
    // count short of that is final.
    for (qsizetype piece = firstMeasuredPiece;; piece *= 4) {
        const bool whole = piece >= remaining;
        TGPRectF box;
        int fitted = 0;
        const QString part = whole && from == 0 ? text : text.mid(from, whole ? remaining : piece);
        if (FGraphics->MeasureString(part, -1, FFont.GPFont(), layoutBox, &FFormat, box, &fitted) != Ok)
            return {};
        // Trimming keeps one character even when it does not fit; that one does not count as fitting.
        if (box.Width > avail)
            fitted = 0;
        if (whole || fitted < piece - 1)
            return {fitted, box.Width};
    }
}

float TRTFRenderer::measureWidth(const QString& text, const TGPRectF& box) const
{
    TGPRectF bounds;
    if (text.isEmpty() || FGraphics->MeasureString(text, -1, FFont.GPFont(), box, &FFormat, bounds) != Ok)
        return 0;
    return bounds.Width;
}

void TRTFRenderer::addItem(const TRTFLineItem& item)
{
    // The used width is the right edge of the text placed, so alignment also holds with indents.
    if (!item.Text.isEmpty() || item.Width > 0)
        FLine.UsedWidth = std::max(FLine.UsedWidth, item.X + item.Width);
    FLine.Items.push_back(item);
}

void TRTFRenderer::FormatParagraph(TRTFParagraph& paragraph, bool draw)
{
    FLine = TRTFLine();
    paragraph.RightLimit = FWidth - float(paragraph.RightIndent);
    FX = float(paragraph.LeftIndent + paragraph.FirstIndent);
    if (!paragraph.BulletText.isEmpty()) {
        FFont.ChangeFont(paragraph.BulletFontIndex, RTFBulletSize, FontStyleRegular, ssNone);
        FFontChosen = true;
        const float b = measureWidth(paragraph.BulletText, TGPRectF(0, 0, 1440, 1440));
        FX = FX + b > float(paragraph.LeftIndent) ? FX + b + FFont.SpaceWidth() : float(paragraph.LeftIndent);
    }
    bool firstLine = true;
    FWrapped = false;
    float carriedUnderline = 0;
    const std::vector<TRTFRun>& runs = paragraph.Runs;
    for (size_t i = 0; i < runs.size() && !FStopped; ++i) {
        const TRTFRun& run = runs[i];
        if (run.HighlightIndex > 0)
            FLine.HasHighlight = true;
        std::vector<qsizetype> softBreaks;
        const QString text = withoutOptionalHyphens(run.Text, &softBreaks);
        for (qsizetype pos = 0; pos < text.size() && !FStopped;) {
            TRTFLineItem item = itemFrom(run);
            selectFont(item);
            item.UnderlineThickness = item.Underline != ruNone ? std::max(FFont.Underline(), carriedUnderline) : 0;
            carriedUnderline = item.UnderlineThickness;
            if (text == tabText) {
                item.X = FX;
                PlaceTab(item, paragraph, i + 1, firstLine);
                addItem(item);
                FLine.HasTab = true;
                pos = text.size();
            } else if (text == lineBreakText) {
                // Right after a wrap the line has ended already; on an empty line a break still takes a
                // line, so that blank lines show.
                if (!FLine.Items.empty() || !FWrapped) {
                    if (FLine.Height == 0)
                        FLine.Height = FFont.LineHeight();
                    OutputLine(paragraph, firstLine, false, draw);
                    firstLine = false;
                }
                FWrapped = false;
                pos = text.size();
            } else {
                item.X = FX;
                FLine.Height = std::max(FLine.Height, FFont.LineHeight());
                FLine.Baseline = std::max(FLine.Baseline, FY + FFont.Ascent());
                formatText(paragraph, item, text, softBreaks, pos, firstLine, draw);
            }
        }
    }
    // A line that wrapped at the paragraph's very end is its last line: no blank one follows it.
    if (FStopped || (FLine.Items.empty() && FLine.Height == 0 && FWrapped))
        return;
    if (FLine.Height == 0) {
        // An empty first paragraph has chosen no font yet: it takes the one its mark carries (also on a second
        // pass, which finds the first pass's last font still in the cache: measuring and drawing must agree).
        if (!FFontChosen)
            selectFont(itemFrom(runs.back()));
        FLine.Height = FFont.LineHeight();
    }
    OutputLine(paragraph, firstLine, true, draw);
}

// Places as much of the text from Pos on as fits on the current line; a word that would fit on a fresh line
// moves there.
void TRTFRenderer::formatText(TRTFParagraph& paragraph, TRTFLineItem& item, const QString& text,
                              const std::vector<qsizetype>& softBreaks, qsizetype& pos, bool& firstLine, bool draw)
{
    const qsizetype remaining = text.size() - pos;
    const TFit fit = measure(text, pos, FX, paragraph.RightLimit);
    if (fit.Count >= remaining) {
        item.Text = text.mid(pos);
        item.Width = fit.Width;
        addItem(item);
        FX += fit.Width + FFont.SpaceWidth() * float(trailingSpaces(item.Text));
        pos = text.size();
        if (FX >= paragraph.RightLimit) {
            OutputLine(paragraph, firstLine, false, draw);
            firstLine = false;
            FWrapped = true;
        }
        return;
    }
    const QString head = withoutTrailingSpaces(text.mid(pos, fit.Count));
    const int k = LastWordBreakPos(head);
    // The last optional hyphen after that break where the piece with its hyphen still fits.
    qsizetype soft = 0;
    for (auto it = softBreaks.rbegin(); it != softBreaks.rend() && soft == 0; ++it) {
        const qsizetype at = *it - pos;
        if (at <= k)
            break;
        if (at > head.size())
            continue;
        const QString piece = head.left(at) + QLatin1Char('-');
        if (measure(piece, 0, FX, paragraph.RightLimit).Count >= piece.size())
            soft = at;
    }
    if (soft > 0) {
        item.Text = head.left(soft) + QLatin1Char('-');
        pos += soft;
    } else if (k > 0) {
        item.Text = head.left(k);
        pos = skipSpaces(text, pos + k);
    } else if (FX > float(paragraph.LeftIndent)
               && measure(text, pos, float(paragraph.LeftIndent), paragraph.RightLimit).Count >= remaining) {
        item.Text.clear();
    } else {
        // Cut where the line ends; when not even one character fits, one goes on each line.
        const qsizetype n = fit.Count > 0 ? fit.Count : leastCharacters(text, pos);
        item.Text = fit.Count > 0 ? head : text.mid(pos, n);
        pos = skipSpaces(text, pos + n);
    }
    item.Width = item.Text.isEmpty() ? 0 : measure(item.Text, 0, FX, paragraph.RightLimit).Width;
    addItem(item);
    OutputLine(paragraph, firstLine, false, draw);
    firstLine = false;
    FWrapped = true;
}

float TRTFRenderer::NextTabStop(const TRTFParagraph& paragraph, bool firstLine)
{
    FTabAlignment = rtaLeft;
    FTabLeader = rtlNone;
    const float left = float(paragraph.LeftIndent);
    // Text aligned at a stop ends there only to within the rounding of its width: that stop is passed.
    const float passed = FX + alignedRounding;
    const TRTFTab* taken = nullptr;
    if (firstLine && paragraph.FirstIndent < 0) {
        // A hanging first line: its first tab goes to the left indent unless a stop comes before it.
        if (paragraph.Tabs.empty() && left > FX)
            return left;
        for (const TRTFTab& tab : paragraph.Tabs) {
            const float position = float(tab.Position);
            if (position > passed && (FX > left || (left > FX && position < left))) {
                taken = &tab;
                break;
            }
            if (left > FX)
                return left;
        }
    } else {
        for (const TRTFTab& tab : paragraph.Tabs) {
            if (float(tab.Position) > passed) {
                taken = &tab;
                break;
            }
        }
    }
    if (taken) {
        FTabAlignment = taken->Alignment;
        FTabLeader = taken->Leader;
        return float(taken->Position);
    }
    const long long x = (long long)std::nearbyint(std::clamp(double(FX), -largestTabX, largestTabX));
    const long long tab = (long long)FDefaultTabWidth;
    return float((x / tab + 1) * tab);
}

// Width of the text a tab aligns: the runs after it up to the next tab, line break or the paragraph's end,
// each in its own font, without the spaces that end it. Text wider than the rest of the line is not measured
// further: no stop could move it.
float TRTFRenderer::alignedWidth(const TRTFParagraph& paragraph, size_t from)
{
    const std::vector<TRTFRun>& runs = paragraph.Runs;
    float width = 0;
    float spaces = 0; // spaces ending the text so far; they count once more text follows
    for (size_t j = from; j < runs.size(); ++j) {
        const TRTFRun& run = runs[j];
        if (run.Text == tabText || run.Text == lineBreakText)
            break;
        if (run.Text.isEmpty())
            continue;
        selectFont(itemFrom(run));
        const QString text = withoutTrailingSpaces(withoutOptionalHyphens(run.Text));
        if (!text.isEmpty()) {
            width += spaces;
            spaces = 0;
            const TFit fit = measure(text, 0, FX + width, paragraph.RightLimit);
            width += fit.Width;
            if (fit.Count < text.size())
                break;
        }
        spaces += FFont.SpaceWidth() * float(trailingSpaces(run.Text));
    }
    return width;
}

void TRTFRenderer::PlaceTab(TRTFLineItem& item, const TRTFParagraph& paragraph, size_t next, bool firstLine)
{
    float t = NextTabStop(paragraph, firstLine);
    if (FTabAlignment != rtaLeft) {
        const int w = int(std::nearbyint(alignedWidth(paragraph, next)));
        switch (FTabAlignment) {
        case rtaCenter: t -= float(w / 2); break;
        case rtaRight: t -= float(w); break;
        case rtaDecimal: {
            // The digits before the decimal sign end at the stop.
            const TRTFRun* first = next < paragraph.Runs.size() ? &paragraph.Runs[next] : nullptr;
            const QString nextText = first && first->Text != tabText && first->Text != lineBreakText
                                         ? withoutOptionalHyphens(first->Text)
                                         : QString();
            int n = 0;
            while (n < nextText.size()
                   && (nextText[n].isDigit() || nextText[n] == QLatin1Char('+') || nextText[n] == QLatin1Char('-')))
                ++n;
            if (n > 0) {
                selectFont(itemFrom(*first));
                t -= std::nearbyint(measureWidth(nextText.left(n), TGPRectF(0, 0, 14400, 1440)));
            } else {
                t -= float(w);
            }
            break;
        }
        default: break;
        }
    }
    item.Width = std::max(t - item.X, 0.0f);
    if (t > FX && item.Width > 0) {
        if (FTabLeader != rtlNone) {
            item.Text = QString(leaderLength, leaderCharacter(FTabLeader));
            item.Leader = true;
        }
        FX = t;
    }
}

// Spreads Extra over the spaces between words: after each item that ends with a space and has text after it.
// Runs change inside words and before punctuation too, and there no space may open.
void TRTFRenderer::justify(float extra)
{
    std::vector<TRTFLineItem>& items = FLine.Items;
    const auto lastText =
        std::find_if(items.rbegin(), items.rend(), [](const TRTFLineItem& i) { return !i.Text.isEmpty(); });
    if (!(extra > 0) || lastText == items.rend())
        return;
    const size_t end = size_t(items.rend() - lastText) - 1; // the last item with text
    auto endsWithSpace = [](const TRTFLineItem& i) { return i.Text.endsWith(QLatin1Char(' ')); };
    const auto gaps = std::count_if(items.begin(), items.begin() + qsizetype(end), endsWithSpace);
    if (gaps == 0)
        return;
    const float gap = extra / float(gaps);
    float shift = 0;
    for (size_t k = 0; k < items.size(); ++k) {
        items[k].X += shift;
        if (k < end && endsWithSpace(items[k]))
            shift += gap;
    }
}

void TRTFRenderer::OutputLine(const TRTFParagraph& paragraph, bool firstLine, bool lastLine, bool draw)
{
    const float advance = std::nearbyint(FLine.Height);
    if (FY + advance > FBottomLimit) {
        FStopped = true;
        FLine.Items.clear();
        return;
    }
    float offset = 0;
    if (!FLine.Items.empty()) {
        if (firstLine && draw && !paragraph.BulletText.isEmpty())
            drawBullet(paragraph);
        const float rightLimit = paragraph.RightLimit;
        if (!lastLine && paragraph.Alignment == rpaJustify && !FLine.HasTab)
            justify(rightLimit - FLine.UsedWidth);
        if (paragraph.Alignment == rpaRight)
            offset = rightLimit - FLine.UsedWidth;
        else if (paragraph.Alignment == rpaCenter)
            offset = (rightLimit - FLine.UsedWidth) / 2;
        if (draw) {
            if (FLine.HasHighlight)
                drawHighlights(offset);
            drawItems(offset);
        }
    }
    if (FRecorder)
        FRecorder->push_back(TRTFLineRecord{FParagraphIndex, FY, FLine.Height, FLine.Baseline, offset, FLine.UsedWidth,
                                            firstLine, lastLine, FLine.Items});
    FY += advance;
    FX = float(paragraph.LeftIndent);
    FLine.Items.clear();
    FLine.UsedWidth = FLine.Height = FLine.Baseline = 0;
}
