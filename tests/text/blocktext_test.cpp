// Tests of the block text and the envelope text: breaks, soft hyphens, alignment, justification, fill, strips.
#include "text/glyphs/blocktext.h"
#include "text/glyphs/envelopetext.h"

#include "drawing/mygraphics.h"
#include "tests/common/test_support.h"

#include <gtest/gtest.h>

#include <functional>

#include <algorithm>
#include <cmath>

namespace {

TLogFont blockFont()
{
    TLogFont f;
    f.FaceName = QStringLiteral("Liberation Sans");
    f.Height = -100; // an em of 100 units keeps the numbers readable
    f.Weight = FW_NORMAL;
    return f;
}

TTextMetric metricsOf(const TGPGraphicsText& text)
{
    TTextMetric tm;
    GetTextMetricsW(text.Font(), tm);
    return tm;
}

// The visible glyphs of a laid-out path, one rectangle per marker section, grouped into lines by baseline.
struct TBlockLine {
    std::vector<TGPRectF> glyphs;
    float left() const { return glyphs.front().X; }
    float right() const
    {
        float r = -1e9f;
        for (const TGPRectF& g : glyphs)
            r = std::max(r, g.X + g.Width);
        return r;
    }
    float bottom() const
    {
        float b = -1e9f;
        for (const TGPRectF& g : glyphs)
            b = std::max(b, g.Y + g.Height);
        return b;
    }
};

std::vector<TBlockLine> blockLines(const TGPGraphicsPath& path, float pitch)
{
    std::vector<TBlockLine> lines;
    TGPGraphicsPathIterator iterator(&path);
    TGPGraphicsPath sub;
    float lineTop = -1e9f;
    while (iterator.NextMarker(&sub) > 0) {
        TGPRectF r;
        sub.GetBounds(r);
        if (r.Width <= 0)
            continue;
        // A glyph whose top lies more than half a pitch below the line's first glyph top starts a new line;
        // glyphs of a line run left to right.
        if (lines.empty() || r.Y > lineTop + pitch / 2 || r.X < lines.back().glyphs.back().X - 1) {
            lines.push_back({});
            lineTop = r.Y;
        }
        lines.back().glyphs.push_back(r);
    }
    return lines;
}

struct TBlockRun {
    TGPGraphicsPath path;
    TGPRectF bounds;
    float pitch = 1;
    int result = 0;
    std::vector<TBlockLine> lines;
};

struct TBlockCase {
    const char* name;
    QString text;
    float width;
    float height;
    TBTJustification justification;
    bool doScale;
    bool textFill;
    QString separator;
    TStringAlignment vertical = StringAlignmentNear;
    float lineHeight = 1;
};

TBlockRun runBlock(TGPBlockText& block, const TBlockCase& c, const TGPRectF& origin = TGPRectF(0, 0, 0, 0))
{
    TBlockRun run;
    run.pitch = c.lineHeight;
    run.result = block.GetBlockText(&run.path, c.text, TGPRectF(origin.X, origin.Y, c.width, c.height), c.justification,
                                    c.vertical, false, c.doScale, c.textFill, c.separator, run.bounds, run.pitch);
    run.lines = blockLines(run.path, run.pitch);
    return run;
}

class BlockTextTest : public ::testing::Test {
protected:
    void SetUp() override { FBlock.SetFont(blockFont(), true); }
    float advance(const QString& text)
    {
        float w = 0;
        char16_t prev = 0;
        for (QChar c : text) {
            w += FBlock.CharAdvance(prev, c.unicode());
            prev = c.unicode();
        }
        return w;
    }
    TGPBlockText FBlock;
};

} // namespace

TEST_F(BlockTextTest, BreaksHyphensAndParagraphs)
{
    const float hallo = advance(QStringLiteral("Hallo"));
    const float donau = advance(QStringLiteral("Donau-"));
    const TTextMetric tm = metricsOf(FBlock);
    const float pitch = float(tm.tmAscent + tm.tmDescent + tm.tmExternalLeading);
    struct TExpect {
        TBlockCase c;
        std::vector<int> glyphsPerLine;
    };
    const std::vector<TExpect> cases = {
        {{"two words too narrow", QStringLiteral("Hallo Welt"), hallo + 10, 500, btjustLeft, false, false, {}}, {5, 4}},
        {{"hyphen break keeps the hyphen", QStringLiteral("Donau-Dampf"), donau + 5, 500, btjustLeft, false, false, {}},
         {6, 5}},
        {{"soft hyphen broken", QStringLiteral("Donau\u00A6dampf"), donau + 5, 500, btjustLeft, false, false, {}},
         {6, 5}},
        {{"soft hyphen joined", QStringLiteral("Donau\u00A6dampf"), 5000, 500, btjustLeft, false, false, {}}, {10}},
        {{"hard cuts inside the word",
          QStringLiteral("Donaudampfschiff"),
          donau + 5,
          500,
          btjustHard,
          false,
          false,
          {}},
         {}},
    };
    for (const TExpect& e : cases) {
        SCOPED_TRACE(e.c.name);
        const TBlockRun run = runBlock(FBlock, e.c);
        if (e.glyphsPerLine.empty()) {
            // Every letter drawn once, no hyphen added, more than one line.
            int total = 0;
            for (const TBlockLine& l : run.lines)
                total += int(l.glyphs.size());
            EXPECT_EQ(total, 16);
            EXPECT_GT(run.lines.size(), 2u);
            continue;
        }
        ASSERT_EQ(run.lines.size(), e.glyphsPerLine.size());
        for (size_t i = 0; i < run.lines.size(); ++i)
            EXPECT_EQ(int(run.lines[i].glyphs.size()), e.glyphsPerLine[i]) << "line " << i;
        // Left-aligned lines start at the rectangle's left edge.
        for (const TBlockLine& l : run.lines)
            EXPECT_NEAR(l.left(), 0, 0.01);
        EXPECT_EQ(run.pitch, pitch);
    }

    // An empty paragraph between two: the second text line lies two pitches below the first.
    const TBlockRun para =
        runBlock(FBlock, {"", QStringLiteral("Ab\r\n\r\nCd"), 5000, 900, btjustLeft, false, false, {}});
    ASSERT_EQ(para.lines.size(), 2u);
    EXPECT_NEAR(para.lines[1].bottom() - para.lines[0].bottom(), 2 * pitch, 0.01);
}

TEST_F(BlockTextTest, EachJustificationFillsOrAlignsTheLine)
{
    // A width the first break needs stretching by less than the greatest stretch, so the line breaks there.
    const QString text = QStringLiteral("aaa bbb ccc ddd eee");
    const float width = 1.005f * advance(QStringLiteral("aaa bbb"));
    // Scaled: the lines broken at a space fill the width; the last stays left-aligned and shorter.
    const TBlockRun scaled = runBlock(FBlock, {"", text, width, 900, btjustFull, true, false, {}});
    ASSERT_GE(scaled.lines.size(), 3u);
    for (size_t i = 0; i + 1 < scaled.lines.size(); ++i) {
        EXPECT_NEAR(scaled.lines[i].left(), 0, 0.05);
        EXPECT_NEAR(scaled.lines[i].right(), width, 0.05);
    }
    EXPECT_LT(scaled.lines.back().right(), width - 10);

    // Spread: equal extra spacing, so the line ends one spacing short of the right edge.
    const TBlockRun spread = runBlock(FBlock, {"", text, width, 900, btjustFull, false, false, {}});
    const TBlockRun natural =
        runBlock(FBlock, {"", QStringLiteral("aaa bbb"), 5000, 900, btjustLeft, false, false, {}});
    ASSERT_EQ(natural.lines.size(), 1u);
    const float naturalWidth = natural.lines[0].right() - natural.lines[0].left();
    ASSERT_GE(spread.lines.size(), 2u);
    // Seven characters (the space included) share the room: the line ends one seventh of it short.
    const float extraBySeven = (width - naturalWidth) / 7;
    EXPECT_NEAR(spread.lines[0].right(), width - extraBySeven, 0.05);
    EXPECT_NEAR(spread.lines[0].left(), 0, 0.05);

    // Right alignment: trailing spaces of the last line count, those of a line broken at a space not.
    const float space = advance(QStringLiteral(" "));
    const TBlockRun right = runBlock(
        FBlock,
        {"", QStringLiteral("abc def  "), advance(QStringLiteral("abc de")), 900, btjustRight, false, false, {}});
    ASSERT_EQ(right.lines.size(), 2u);
    EXPECT_NEAR(right.lines[0].right(), advance(QStringLiteral("abc de")), 0.05);
    EXPECT_NEAR(right.lines[1].right(), advance(QStringLiteral("abc de")) - 2 * space, 0.05);
}

// A line broken at the last space is stretched rather than squeezing the next word in beyond the least scale.
TEST_F(BlockTextTest, NextBreakOnlyWithinTheLeastSqueeze)
{
    const float width = advance(QStringLiteral("aaa bbbbbbbbbb")) * 0.8f; // the next word needs 0.8
    ASSERT_GT(width, advance(QStringLiteral("aaa")) * 1.1f);              // the last break needs a stretch
    for (bool doScale : {false, true}) {
        SCOPED_TRACE(doScale);
        const TBlockRun run =
            runBlock(FBlock, {"", QStringLiteral("aaa bbbbbbbbbb ccc"), width, 900, btjustFull, doScale, false, {}});
        ASSERT_GE(run.lines.size(), 2u);
        EXPECT_EQ(run.lines[0].glyphs.size(), 3u);
    }
    // Within the least squeeze the next break wins over a stretch beyond the greatest.
    const float tight = advance(QStringLiteral("aaa bbb")) / 1.005f;
    const TBlockRun close =
        runBlock(FBlock, {"", QStringLiteral("aaa bbb ccc"), tight, 900, btjustFull, true, false, {}});
    ASSERT_GE(close.lines.size(), 1u);
    EXPECT_EQ(close.lines[0].glyphs.size(), 6u);
    EXPECT_NEAR(close.lines[0].right(), tight, 0.05);
}

TEST_F(BlockTextTest, VerticalPlacementAndPitch)
{
    const TTextMetric tm = metricsOf(FBlock);
    TBlockCase far{"", QStringLiteral("Ab"), 1000, 600, btjustLeft, false, false, {}, StringAlignmentFar};
    const TBlockRun run = runBlock(FBlock, far, TGPRectF(50, 70, 0, 0));
    EXPECT_NEAR(run.bounds.Y + run.bounds.Height, 70 + 600 - float(tm.tmExternalLeading), 0.01);
    TGPRectF actual;
    run.path.GetBounds(actual);
    EXPECT_NEAR(actual.Y + actual.Height, run.bounds.Y + run.bounds.Height, 0.01);
    EXPECT_NEAR(actual.X, 50, 0.01);

    TBlockCase oneAndHalf{"", QStringLiteral("Ab\r\nCd"), 1000, 600, btjustLeft, false, false, {}};
    oneAndHalf.lineHeight = 1.5f;
    const TBlockRun spaced = runBlock(FBlock, oneAndHalf);
    const float expected = float(std::nearbyint(1.5 * (tm.tmAscent + tm.tmDescent + tm.tmExternalLeading)));
    EXPECT_EQ(spaced.pitch, expected);
    ASSERT_EQ(spaced.lines.size(), 2u);
    EXPECT_NEAR(spaced.lines[1].bottom() - spaced.lines[0].bottom(), expected, 0.01);
}

TEST_F(BlockTextTest, TextFillRepeatsUntilTheRectangleIsFull)
{
    const TTextMetric tm = metricsOf(FBlock);
    const float pitch = float(tm.tmAscent + tm.tmDescent + tm.tmExternalLeading);
    const float height = 3.5f * pitch;
    const TBlockRun run = runBlock(
        FBlock, {"", QStringLiteral("Rosen"), 700, height, btjustFull, false, true, QStringLiteral(" \u00B7 ")});
    ASSERT_GE(run.lines.size(), 3u);
    // Baselines up to the rectangle's height: the last line ends within it plus the descent.
    EXPECT_LE(run.lines.back().bottom(), height + float(tm.tmDescent) + 1);
    int total = 0;
    for (const TBlockLine& l : run.lines)
        total += int(l.glyphs.size());
    EXPECT_GT(total, 15);
}

// A filling text always ends: a line-height factor of 0 or less, or a text with no width at all.
TEST_F(BlockTextTest, TextFillWithoutProgressEnds)
{
    struct TStop {
        const char* name;
        QString text;
        QString separator;
        float lineHeight;
    };
    const std::vector<TStop> cases = {
        {"stored factor 0", QStringLiteral("Rosen"), QStringLiteral(" \u00B7 "), 0},
        {"negative factor", QStringLiteral("Rosen"), QString(), -1},
        {"only soft hyphens", QStringLiteral("\u00A6\u00A6"), QString(), 1},
        {"only line feeds", QStringLiteral("\n\n"), QStringLiteral("\u00A6"), 1},
        {"zero-advance glyph", QString(QChar(0x200B)), QString(), 1},
    };
    for (const TStop& s : cases) {
        SCOPED_TRACE(s.name);
        TBlockCase c{"", s.text, 500, 400, btjustFull, false, true, s.separator};
        c.lineHeight = s.lineHeight;
        const TBlockRun run = runBlock(FBlock, c);
        EXPECT_LE(blockLines(run.path, 100).size(), 1u);
        TGPGraphicsPath form;
        form.AddRectangle(TGPRectF(0, 0, 500, 400));
        TGPEnvelopeText filling(&form, 1);
        filling.SetFont(blockFont(), true);
        TGPGraphicsPath out;
        float lineHeight = s.lineHeight;
        filling.GetEnvelopeText(&out, s.text, false, false, true, s.separator, lineHeight);
        if (lineHeight <= 0) {
            EXPECT_TRUE(filling.Strips().empty());
        }
    }
}

// A filling text puts one separator between two texts: empty paragraphs and line ends at the text's ends add none.
TEST_F(BlockTextTest, FillingTextSeparatesParagraphsOnce)
{
    const QString separator = QStringLiteral(" \u00B7 ");
    const struct {
        const char* name;
        QString text;
    } cases[] = {
        {"empty paragraph", QStringLiteral("Rosen\r\n\r\nTulpen")},
        {"two empty paragraphs", QStringLiteral("Rosen\r\n\r\n\r\nTulpen")},
        {"paragraph of spaces", QStringLiteral("Rosen\r\n  \r\nTulpen")},
        {"line end at the end", QStringLiteral("Rosen\r\nTulpen\r\n")},
        {"line end at the start", QStringLiteral("\r\nRosen\r\nTulpen")},
    };
    TGPGraphicsPath form;
    form.AddRectangle(TGPRectF(0, 0, 3000, 700));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TGPEnvelopeText envelope(&form, 1);
        envelope.SetFont(blockFont(), true);
        TGPGraphicsPath enveloped;
        float lineHeight = 1;
        envelope.GetEnvelopeText(&enveloped, c.text, false, false, true, separator, lineHeight);
        const TBlockRun block = runBlock(FBlock, {"", c.text, 3000, 700, btjustLeft, false, true, separator});
        for (const TGPGraphicsPath* path : {static_cast<const TGPGraphicsPath*>(&enveloped), &block.path}) {
            // Read the glyphs in order: a middle dot is the only glyph far lower than a letter.
            QString seen;
            for (const TBlockLine& line : blockLines(*path, 100))
                for (const TGPRectF& g : line.glyphs)
                    seen += g.Height < 25 ? u'.' : u'a';
            EXPECT_GE(seen.count(u'.'), 6) << seen.toStdString();
            EXPECT_FALSE(seen.contains(QStringLiteral(".."))) << seen.toStdString();
        }
    }
}

namespace {

class EnvelopeTextTest : public ::testing::Test {
protected:
    TBTStrips layOut(const TGPGraphicsPath& form, const QString& text, TGPGraphicsPath& out, int& result,
                     bool hard = false)
    {
        TGPEnvelopeText envelope(&form, 1);
        envelope.SetFont(blockFont(), true);
        float lineHeight = 1;
        result = envelope.GetEnvelopeText(&out, text, hard, false, false, QString(), lineHeight);
        FPitch = lineHeight;
        FMetrics = metricsOf(envelope);
        return envelope.Strips();
    }
    float FPitch = 0;
    TTextMetric FMetrics;
};

} // namespace

TEST_F(EnvelopeTextTest, RectangleGivesFullWidthStripsOnePitchApart)
{
    TGPGraphicsPath form;
    form.AddRectangle(TGPRectF(100, 50, 1000, 400));
    TGPGraphicsPath out;
    int result = 0;
    const TBTStrips strips = layOut(form, QStringLiteral("Ein Text im Rechteck"), out, result);
    EXPECT_EQ(FPitch, float(FMetrics.tmHeight + FMetrics.tmExternalLeading));
    const float below = float(FMetrics.tmDescent + FMetrics.tmExternalLeading);
    ASSERT_EQ(int(strips.size()), int((400 + below) / FPitch));
    const float used = float(strips.size()) * FPitch - below;
    const float firstTop = 50 + (400 - used) / 2;
    for (size_t i = 0; i < strips.size(); ++i) {
        EXPECT_NEAR(strips[i].m_x, 100, 0.01);
        EXPECT_NEAR(strips[i].m_len, 1000, 0.01);
        EXPECT_NEAR(strips[i].m_y, firstTop + float(i) * FPitch + float(FMetrics.tmAscent - FMetrics.tmInternalLeading),
                    0.01);
    }
    EXPECT_EQ(result, 20);
}

TEST_F(EnvelopeTextTest, UShapeCircleNarrowStripAndLowEnvelope)
{
    // U: two arms 300 wide, joined by a bar at the bottom.
    TGPGraphicsPath u;
    const TGPPointF uPoints[] = {{0, 0}, {300, 0}, {300, 600}, {700, 600}, {700, 0}, {1000, 0}, {1000, 800}, {0, 800}};
    u.AddPolygon(uPoints, 8);
    TGPGraphicsPath out;
    int result = 0;
    TBTStrips strips = layOut(u, QStringLiteral("links rechts unten und mehr Text"), out, result);
    ASSERT_GE(strips.size(), 3u);
    EXPECT_NEAR(strips[0].m_x, 0, 0.01);
    EXPECT_NEAR(strips[0].m_len, 300, 0.01);
    EXPECT_NEAR(strips[1].m_x, 700, 0.01);
    EXPECT_NEAR(strips[1].m_y, strips[0].m_y, 0.01);
    // The first glyphs go into the left arm.
    TGPGraphicsPathIterator it(&out);
    TGPGraphicsPath first;
    ASSERT_GT(it.NextMarker(&first), 0);
    TGPRectF firstBounds;
    first.GetBounds(firstBounds);
    EXPECT_LT(firstBounds.X, 300);

    // Circle: strips widen towards the middle.
    TGPGraphicsPath circle;
    circle.AddEllipse(TGPRectF(0, 0, 1000, 1000));
    TGPGraphicsPath circleOut;
    strips = layOut(circle, QStringLiteral("Rund um den Kreis laufen viele Worte"), circleOut, result);
    ASSERT_GE(strips.size(), 5u);
    const size_t middle = strips.size() / 2;
    EXPECT_LT(strips.front().m_len, strips[middle].m_len);
    EXPECT_LT(strips.back().m_len, strips[middle].m_len);

    // A first strip narrower than the character: the character goes to the next strip.
    TGPGraphicsPath step;
    const float pitch = FPitch;
    const TGPPointF stepPoints[] = {{0, 0}, {30, 0}, {30, pitch}, {1000, pitch}, {1000, 3 * pitch}, {0, 3 * pitch}};
    step.AddPolygon(stepPoints, 6);
    TGPGraphicsPath stepOut;
    strips = layOut(step, QStringLiteral("W"), stepOut, result);
    ASSERT_GE(strips.size(), 2u);
    EXPECT_LT(strips[0].m_len, 40);
    TGPRectF glyph;
    stepOut.GetBounds(glyph);
    EXPECT_GT(glyph.Y, strips[0].m_y);
    EXPECT_EQ(result, 1);

    // Too low for a single line: no strips, nothing laid out.
    TGPGraphicsPath low;
    low.AddRectangle(TGPRectF(0, 0, 1000, 10));
    TGPGraphicsPath lowOut;
    strips = layOut(low, QStringLiteral("Text"), lowOut, result);
    EXPECT_TRUE(strips.empty());
    EXPECT_EQ(result, 0);
    EXPECT_EQ(lowOut.GetPointCount(), 0);
}

// Glyphs never leave their strip, and spreading never pushes them together: a word wider than its strip is cut
// there (as the block cuts a word wider than its rectangle) instead of piling up or running past the outline.
TEST_F(EnvelopeTextTest, GlyphsStayInTheirStripsAtTheirOwnSpacing)
{
    const QString text = QStringLiteral("Ein Block\u00A6satz mit Silben\u00A6trennung, harten und weichen Um-brüchen "
                                        "und/oder Schrägstrichen.\r\n\r\nNeuer Absatz nach einer Leerzeile.");
    TGPGraphicsPath u;
    const TGPPointF uPoints[] = {{0, 0},    {480, 0},  {480, 1280},  {1360, 1280},
                                 {1360, 0}, {1840, 0}, {1840, 1920}, {0, 1920}};
    u.AddPolygon(uPoints, 8);
    TGPGraphicsPath star;
    const TGPPointF starPoints[] = {{1000, 0},    {1240, 800}, {1960, 880}, {1360, 1280}, {1640, 1920},
                                    {1000, 1520}, {360, 1920}, {640, 1280}, {40, 880},    {760, 800}};
    star.AddPolygon(starPoints, 10);
    for (const TGPGraphicsPath* form : {&u, &star})
        for (bool doScale : {false, true})
            for (bool fill : {false, true}) {
                SCOPED_TRACE(testing::Message()
                             << (form == &u ? "U" : "star") << " scale " << doScale << " fill " << fill);
                TGPEnvelopeText envelope(form, 2.5f);
                envelope.SetFont(blockFont(), true);
                TGPGraphicsPath out;
                float lineHeight = 1;
                envelope.GetEnvelopeText(&out, text, false, doScale, fill, QStringLiteral(" \u00B7 "), lineHeight);
                const TBTStrips& strips = envelope.Strips();
                ASSERT_FALSE(strips.empty());
                TGPGraphicsPathIterator it(&out);
                TGPGraphicsPath glyph;
                const TBTStrip* previousStrip = nullptr;
                TGPRectF previous;
                int glyphs = 0;
                while (it.NextMarker(&glyph) > 0) {
                    TGPRectF g;
                    glyph.GetBounds(g);
                    if (g.Width <= 0)
                        continue;
                    ++glyphs;
                    // The glyph's strip: on the row whose baseline lies nearest below the glyph's bottom, the strip
                    // that holds its middle.
                    const TBTStrip* strip = nullptr;
                    for (const TBTStrip& candidate : strips) {
                        const bool row = std::abs(candidate.m_y - (g.Y + g.Height)) < lineHeight / 2
                                         && (!strip
                                             || std::abs(candidate.m_y - (g.Y + g.Height))
                                                    <= std::abs(strip->m_y - (g.Y + g.Height)));
                        const float middle = g.X + g.Width / 2;
                        if (row && middle >= candidate.m_x && middle <= candidate.m_x + candidate.m_len)
                            strip = &candidate;
                    }
                    ASSERT_NE(strip, nullptr) << "glyph at " << g.X << ", " << g.Y;
                    EXPECT_GE(g.X, strip->m_x - 0.5f);
                    EXPECT_LE(g.X + g.Width, strip->m_x + strip->m_len + 0.5f);
                    // Without scaling a glyph starts no further left than its predecessor's ink ends, less a kern.
                    if (!doScale && strip == previousStrip) {
                        EXPECT_GT(g.X, previous.X + previous.Width - 12) << "glyph at " << g.X << ", " << g.Y;
                    }
                    previousStrip = strip;
                    previous = g;
                }
                EXPECT_GT(glyphs, 40);
            }
}

// The block cuts a word wider than its rectangle at the edge, whatever the alignment.
TEST_F(BlockTextTest, AWordWiderThanTheRectangleIsCutAtItsEdge)
{
    const float width = advance(QStringLiteral("Schräg"));
    for (TBTJustification j : {btjustLeft, btjustCenter, btjustRight, btjustFull}) {
        SCOPED_TRACE(int(j));
        const TBlockRun run =
            runBlock(FBlock, {"", QStringLiteral("ab Schrägstrichen cd"), width, 900, j, false, false, {}});
        ASSERT_GE(run.lines.size(), 3u);
        for (const TBlockLine& line : run.lines) {
            EXPECT_GE(line.left(), -0.5f);
            EXPECT_LE(line.right(), width + 0.5f);
        }
    }
}

// A sheet of block and envelope layouts to look at.
TEST(BlockTextSheet, LayoutsToLookAt)
{
    TGPBitmap bitmap(1500, 1000);
    {
        TMyGraphics g(&bitmap);
        g.SetSmoothingMode(SmoothingModeAntiAlias);
        g.Clear(0xFFFFFFFF);
        TGPPen grey(0xFFB0B0B0, 1);
        TGPSolidBrush ink(0xFF202060);
        const QString text = QStringLiteral(
            "Ein Block\u00A6satz mit Silben\u00A6trennung, harten und weichen Um-brüchen und/oder Schrägstrichen.\r\n"
            "\r\nNeuer Absatz nach einer Leerzeile.");
        const TBTJustification kinds[] = {btjustLeft, btjustCenter, btjustRight, btjustFull, btjustHard};
        for (int i = 0; i < 5; ++i) {
            const TGPRectF rect(20 + float(i) * 295, 20, 270, 420);
            g.DrawRectangle(&grey, rect);
            TGPBlockText block;
            TLogFont font = blockFont();
            font.Height = -24;
            block.SetFont(font, true);
            TGPGraphicsPath path;
            TGPRectF bounds;
            float lineHeight = 1;
            block.GetBlockText(&path, text, rect, kinds[i], StringAlignmentNear, false, i == 3, false, QString(),
                               bounds, lineHeight);
            g.FillPath(&ink, &path);
        }
        struct TForm {
            std::function<void(TGPGraphicsPath&)> make;
            bool fill;
        };
        const TForm forms[] = {
            {[](TGPGraphicsPath& p) { p.AddEllipse(TGPRectF(20, 480, 460, 480)); }, false},
            {[](TGPGraphicsPath& p) {
                 const TGPPointF u[] = {{520, 480}, {640, 480}, {640, 800}, {860, 800},
                                        {860, 480}, {980, 480}, {980, 960}, {520, 960}};
                 p.AddPolygon(u, 8);
             },
             false},
            {[](TGPGraphicsPath& p) {
                 const TGPPointF star[] = {{1240, 480}, {1300, 680}, {1480, 700}, {1330, 800}, {1400, 960},
                                           {1240, 860}, {1080, 960}, {1150, 800}, {1000, 700}, {1180, 680}};
                 p.AddPolygon(star, 10);
             },
             true},
        };
        for (const TForm& f : forms) {
            TGPGraphicsPath form;
            f.make(form);
            g.DrawPath(&grey, &form);
            TGPEnvelopeText envelope(&form, 2.5f);
            TLogFont font = blockFont();
            font.Height = -22;
            envelope.SetFont(font, true);
            TGPGraphicsPath path;
            float lineHeight = 1;
            envelope.GetEnvelopeText(&path, text, false, false, f.fill, QStringLiteral(" \u00B7 "), lineHeight);
            g.FillPath(&ink, &path);
        }
    }
    EXPECT_TRUE(fwktest::savePng(bitmap.toStraightImage(), QStringLiteral("block_envelope_text.png")));
}

// A band of lines to show: the lines within it are exactly those of the whole layout, at the same places for every
// vertical alignment and justification; the lines outside are measured but left out.
TEST(BlockTextBand, ShownLinesAreThoseOfTheWholeLayout)
{
    QString text;
    for (int i = 0; i < 60; ++i)
        text += QStringLiteral("Gruß Äpfel %1 jagen quer über den Weg, ").arg(i) + (i % 7 == 6 ? "\r" : "");
    struct Case {
        TStringAlignment vertical;
        TBTJustification justification;
    };
    const Case cases[] = {{StringAlignmentNear, btjustLeft},
                          {StringAlignmentCenter, btjustFull},
                          {StringAlignmentFar, btjustRight},
                          {StringAlignmentCenter, btjustCenter}};
    const TGPRectF rect(30, 40, 1500, 900);
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.vertical) * 10 + int(c.justification));
        TGPBlockText whole;
        whole.SetFont(blockFont(), true);
        TGPGraphicsPath all;
        TGPRectF allBounds;
        float pitch = 1;
        whole.GetBlockText(&all, text, rect, c.justification, c.vertical, true, false, false, QString(), allBounds,
                           pitch);
        EXPECT_FALSE(whole.LinesLeftOut());

        TGPBlockText banded;
        banded.SetFont(blockFont(), true);
        banded.SetShownBand(rect.Y, rect.Y + rect.Height);
        TGPGraphicsPath shown;
        TGPRectF shownBounds;
        float shownPitch = 1;
        banded.GetBlockText(&shown, text, rect, c.justification, c.vertical, true, false, false, QString(), shownBounds,
                            shownPitch);
        EXPECT_TRUE(banded.LinesLeftOut());
        EXPECT_EQ(shownPitch, pitch);
        // The glyphs shown are a run of the whole layout's glyphs, point for point.
        std::vector<TGPGraphicsPath> allGlyphs, shownGlyphs;
        for (auto [path, list] : {std::pair{&all, &allGlyphs}, std::pair{&shown, &shownGlyphs}}) {
            TGPGraphicsPathIterator iterator(path);
            TGPGraphicsPath sub;
            while (iterator.NextMarker(&sub) > 0)
                list->push_back(sub);
        }
        const int first = banded.SkippedGlyphs();
        ASSERT_GT(shownGlyphs.size(), 20u);
        ASSERT_LT(shownGlyphs.size(), allGlyphs.size() / 2);
        ASSERT_LE(size_t(first) + shownGlyphs.size(), allGlyphs.size());
        for (size_t i = 0; i < shownGlyphs.size(); ++i) {
            const TGPGraphicsPath& a = allGlyphs[size_t(first) + i];
            const TGPGraphicsPath& b = shownGlyphs[i];
            ASSERT_EQ(a.GetPointCount(), b.GetPointCount()) << i;
            std::vector<TGPPointF> pa(size_t(a.GetPointCount())), pb(size_t(b.GetPointCount()));
            a.GetPathPoints(pa.data(), a.GetPointCount());
            b.GetPathPoints(pb.data(), b.GetPointCount());
            for (size_t k = 0; k < pa.size(); ++k) {
                ASSERT_EQ(pa[k].X, pb[k].X) << i;
                ASSERT_EQ(pa[k].Y, pb[k].Y) << i;
            }
        }
        // Every line that reaches into the band is there: none is cut at the band's edges.
        TGPRectF firstGlyph, lastGlyph;
        shownGlyphs.front().GetBounds(firstGlyph);
        shownGlyphs.back().GetBounds(lastGlyph);
        if (first > 0) {
            TGPRectF before;
            allGlyphs[size_t(first) - 1].GetBounds(before);
            EXPECT_LT(before.Y + before.Height, rect.Y);
        }
        if (size_t(first) + shownGlyphs.size() < allGlyphs.size()) {
            TGPRectF after;
            allGlyphs[size_t(first) + shownGlyphs.size()].GetBounds(after);
            EXPECT_GT(after.Y, rect.Y + rect.Height);
        }
        // The bounds of the whole text are still reported.
        const TGPRectF& w = banded.WholeBounds();
        EXPECT_NEAR(w.Y, allBounds.Y, 0.01);
        EXPECT_NEAR(w.Y + w.Height, allBounds.Y + allBounds.Height, 0.01);
        EXPECT_NEAR(w.X, allBounds.X, 0.01);
        EXPECT_NEAR(w.X + w.Width, allBounds.X + allBounds.Width, 0.5);
    }
}

TEST(BlockTextBand, AllLinesWithinTheBandGiveTheWholeLayout)
{
    const QString text = QStringLiteral("Herzliche Grüße\rvon uns allen");
    const TGPRectF rect(0, 0, 1200, 600);
    TGPBlockText whole, banded;
    whole.SetFont(blockFont(), true);
    banded.SetFont(blockFont(), true);
    banded.SetShownBand(-1000, 2000);
    TGPGraphicsPath a, b;
    TGPRectF ba, bb;
    float pa = 1, pb = 1;
    whole.GetBlockText(&a, text, rect, btjustCenter, StringAlignmentCenter, false, false, false, QString(), ba, pa);
    banded.GetBlockText(&b, text, rect, btjustCenter, StringAlignmentCenter, false, false, false, QString(), bb, pb);
    EXPECT_FALSE(banded.LinesLeftOut());
    EXPECT_EQ(banded.SkippedGlyphs(), 0);
    ASSERT_EQ(a.GetPointCount(), b.GetPointCount());
    std::vector<TGPPointF> xa(size_t(a.GetPointCount())), xb(size_t(b.GetPointCount()));
    a.GetPathPoints(xa.data(), a.GetPointCount());
    b.GetPathPoints(xb.data(), b.GetPointCount());
    for (size_t k = 0; k < xa.size(); ++k)
        ASSERT_TRUE(xa[k].X == xb[k].X && xa[k].Y == xb[k].Y) << k;
    EXPECT_EQ(ba.X, bb.X);
    EXPECT_EQ(ba.Y, bb.Y);
    EXPECT_EQ(ba.Width, bb.Width);
    EXPECT_EQ(ba.Height, bb.Height);
}
