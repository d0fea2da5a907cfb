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
        const QString& text = run.Text;
        for (qsizetype pos = 0; pos < text.size() && !FStopped;) {
            TRTFLineItem item = itemFrom(run);
            selectFont(item);
            item.UnderlineThickness = item.Underline != ruNone ? std::max(FFont.Underline(), carriedUnderline) : 0;
            carriedUnderline = item.UnderlineThickness;
            if (text == tabText) {
                item.X = FX;
                QString nextText;
                if (i + 1 < runs.size() && runs[i + 1].Text != tabText && runs[i + 1].Text != lineBreakText)
                    nextText = runs[i + 1].Text;
                PlaceTab(item, nextText, paragraph, firstLine);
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
                formatText(paragraph, item, text, pos, firstLine, draw);
            }
        }
    }
    // A line that wrapped at the paragraph's very end is its last line: no blank one follows it.
    if (FStopped || (FLine.Items.empty() && FLine.Height == 0 && FWrapped))
        return;
    if (FLine.Height == 0) {
        // An empty first paragraph has selected no font yet: it takes the one its mark carries.
        if (!FFont.Selected())
            selectFont(itemFrom(runs.back()));
        FLine.Height = FFont.LineHeight();
    }
    OutputLine(paragraph, firstLine, true, draw);
}

// Places as much of the text from Pos on as fits on the current line; a word that would fit on a fresh line
// moves there.
void TRTFRenderer::formatText(TRTFParagraph& paragraph, TRTFLineItem& item, const QString& text, qsizetype& pos,
                              bool& firstLine, bool draw)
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
    if (k > 0) {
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
    const TRTFTab* taken = nullptr;
    if (firstLine && paragraph.FirstIndent < 0) {
        // A hanging first line: its first tab goes to the left indent unless a stop comes before it.
        if (paragraph.Tabs.empty() && left > FX)
            return left;
        for (const TRTFTab& tab : paragraph.Tabs) {
            const float position = float(tab.Position);
            if (position > FX && (FX > left || (left > FX && position < left))) {
                taken = &tab;
                break;
            }
            if (left > FX)
                return left;
        }
    } else {
        for (const TRTFTab& tab : paragraph.Tabs) {
            if (float(tab.Position) > FX) {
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

void TRTFRenderer::PlaceTab(TRTFLineItem& item, const QString& nextText, const TRTFParagraph& paragraph, bool firstLine)
{
    float t = NextTabStop(paragraph, firstLine);
    if (!nextText.isEmpty() && FTabAlignment != rtaLeft) {
        const int w = int(std::nearbyint(measure(nextText, 0, FX, paragraph.RightLimit).Width));
        switch (FTabAlignment) {
        case rtaCenter: t -= float(w / 2); break;
        case rtaRight: t -= float(w); break;
        case rtaDecimal: {
            int n = 0;
            while (n < nextText.size()
                   && (nextText[n].isDigit() || nextText[n] == QLatin1Char('+') || nextText[n] == QLatin1Char('-')))
                ++n;
            t -= n > 0 ? std::nearbyint(measureWidth(nextText.left(n), TGPRectF(0, 0, 14400, 1440))) : float(w);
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
        if (!lastLine && paragraph.Alignment == rpaJustify && !FLine.HasTab) {
            const float extra = rightLimit - FLine.UsedWidth;
            const auto withText = std::count_if(FLine.Items.begin(), FLine.Items.end(),
                                                [](const TRTFLineItem& i) { return !i.Text.isEmpty(); });
            if (extra > 0 && withText >= 2) {
                const float gap = extra / float(withText - 1);
                float shift = 0;
                for (TRTFLineItem& item : FLine.Items) {
                    item.X += shift;
                    if (!item.Text.isEmpty())
                        shift += gap;
                }
            }
        }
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
