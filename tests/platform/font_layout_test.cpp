// GDI+ line layout: padding of the default format, alignment about points and in rectangles, wrapping,
// trimming, trailing blanks, kerning and measurable character ranges.
#include "platform/gdiplus/fontmetrics.h"
#include "platform/gdiplus/fonttextlayout.h"

#include <gtest/gtest.h>

using namespace fontlayout;

namespace {

// Needs Liberation Sans to be installed, since face() gives null for a family it does not find and
// the result is dereferenced at once. The metrics expected below are this face's numbers.
const fontfaces::TFontFace& sans()
{
    return *fontfaces::face(QStringLiteral("Liberation Sans"), 0);
}

// Lays the text out without padding in an empty rectangle, which sets no wrapping width, and reads
// the first line only. Text after a forced break would not be counted, nor would trailing blanks.
double advanceOf(const QString& text, double em)
{
    const TLaidOutText l = layoutText(sans(), em, text, QRectF(), *TGPStringFormat::GenericTypographic());
    return l.lines.empty() ? 0 : l.lines[0].Width;
}

} // namespace

TEST(FontLayout, TypographicBoxIsTheAdvanceAndTheLineSpacing)
{
    const double em = 20.48; // 0.01 per design unit
    const TLaidOutText l =
        layoutText(sans(), em, QStringLiteral("H"), QRectF(5, 7, 0, 0), *TGPStringFormat::GenericTypographic());
    ASSERT_EQ(l.lines.size(), 1u);
    EXPECT_NEAR(l.box.x(), 5, 1e-9);
    EXPECT_NEAR(l.box.y(), 7, 1e-9);
    // The line spacing is 2355 design units, 23.55 at this em. The baseline lies the ascent of
    // 1854 units below the top: 7 + 18.54 = 25.54.
    EXPECT_NEAR(l.box.height(), 23.55, 1e-6);
    EXPECT_NEAR(l.lines[0].Baseline, 7 + 18.54, 1e-6);
    // "H" advances 1479 design units in the Arial-compatible face.
    EXPECT_NEAR(l.box.width(), 14.79, 1e-6);
}

TEST(FontLayout, DefaultFormatPadsASixthOfTheEmOnBothSides)
{
    const double em = 60;
    const TLaidOutText typo =
        layoutText(sans(), em, QStringLiteral("Hallo"), QRectF(), *TGPStringFormat::GenericTypographic());
    const TLaidOutText def =
        layoutText(sans(), em, QStringLiteral("Hallo"), QRectF(), *TGPStringFormat::GenericDefault());
    // With an em of 60 the padding is 10 on each side: the box grows by 20 and still starts at 0,
    // while the line itself starts at 10.
    EXPECT_NEAR(def.box.width(), typo.box.width() + em / 3, 1e-9);
    EXPECT_NEAR(def.lines[0].Left, em / 6, 1e-9);
    EXPECT_NEAR(def.box.x(), 0, 1e-9);
}

TEST(FontLayout, AlignmentAboutAPointAndInARectangle)
{
    struct Case {
        TStringAlignment align;
        double expectedLeftOfBox;
    };
    const double em = 40;
    const double w = advanceOf(QStringLiteral("Text"), em);
    TGPStringFormat f(*TGPStringFormat::GenericTypographic());
    for (const Case c : {Case{StringAlignmentNear, 100}, Case{StringAlignmentCenter, 100 - w / 2},
                         Case{StringAlignmentFar, 100 - w}}) {
        f.SetAlignment(c.align);
        f.SetLineAlignment(c.align);
        // A rectangle without width and height acts as the point (100, 50), and the text is
        // aligned about it on both axes.
        const TLaidOutText l = layoutText(sans(), em, QStringLiteral("Text"), QRectF(100, 50, 0, 0), f);
        EXPECT_NEAR(l.box.x(), c.expectedLeftOfBox, 1e-9);
        // Near leaves the box top at 50, centre lifts it by half a line and far by a whole one. At
        // em 40 a line is about 46 high, so the tops are 50, 27 and 4.
        EXPECT_NEAR(l.box.y(), 50 - (c.align == 0 ? 0 : c.align == 1 ? l.lineHeight / 2 : l.lineHeight), 1e-9);
    }
    // In a rectangle: far ends at the right edge, centre sits in the middle, also vertically.
    f.SetAlignment(StringAlignmentFar);
    f.SetLineAlignment(StringAlignmentCenter);
    const TLaidOutText l = layoutText(sans(), em, QStringLiteral("Text"), QRectF(0, 0, 400, 300), f);
    EXPECT_NEAR(l.lines[0].Left + l.lines[0].Width, 400, 1e-9);
    EXPECT_NEAR(l.box.center().y(), 150, 1e-9);
}

TEST(FontLayout, WrapsAtBlanksAndHyphensAndBreaksLongWordsByCharacter)
{
    const double em = 20;
    const TGPStringFormat& f = *TGPStringFormat::GenericTypographic();
    const double word = advanceOf(QStringLiteral("Haus"), em);
    // One and a half words of width hold the first word but not both. The height of 0 sets no
    // limit, so the second line is kept. It starts at index 5, after the four letters and the
    // blank at 4.
    TLaidOutText l = layoutText(sans(), em, QStringLiteral("Haus Haus"), QRectF(0, 0, word * 1.5, 0), f);
    ASSERT_EQ(l.lines.size(), 2u);
    EXPECT_EQ(l.lines[1].chars.front().index, 5);
    EXPECT_NEAR(l.lines[0].Width, word, 1e-9); // the blank hangs and is not measured
    // Unlike the blank, the hyphen is visible; it stays at the end of the first line, so the
    // second again starts at index 5.
    l = layoutText(sans(), em, QStringLiteral("Haus-Haus"), QRectF(0, 0, word * 1.5, 0), f);
    ASSERT_EQ(l.lines.size(), 2u);
    EXPECT_EQ(l.lines[1].chars.front().index, 5);
    // The room is exactly four letters wide and the word offers no blank or hyphen, so the break
    // has to fall between letters.
    l = layoutText(sans(), em, QStringLiteral("Hausmeister"), QRectF(0, 0, word, 0), f);
    EXPECT_GE(l.lines.size(), 2u);
    for (const TLine& line : l.lines)
        EXPECT_LE(line.Width, word + 1e-9);
    // Forced breaks: CR LF is one break, an empty paragraph is an empty line.
    l = layoutText(sans(), em, QStringLiteral("a\r\n\nb"), QRectF(), f);
    // The lines are "a", the empty one between the two breaks, and "b". The empty line counts with
    // its full height in the box.
    EXPECT_EQ(l.lines.size(), 3u);
    EXPECT_NEAR(l.box.height(), 3 * l.lineHeight, 1e-9);
}

TEST(FontLayout, TrailingBlanksCountOnlyWhenMeasured)
{
    TGPStringFormat f(*TGPStringFormat::GenericTypographic());
    EXPECT_EQ(layoutText(sans(), 20, QStringLiteral("   "), QRectF(), f).box.width(), 0);
    // The flag is added to those already set, so the two measurements differ in nothing but the
    // trailing blanks.
    f.SetFormatFlags(f.GetFormatFlags() | StringFormatFlagsMeasureTrailingSpaces);
    EXPECT_GT(layoutText(sans(), 20, QStringLiteral("   "), QRectF(), f).box.width(), 0);
}

TEST(FontLayout, TrimmingCutsTheLastVisibleLine)
{
    const double em = 20;
    TGPStringFormat f(StringFormatFlagsNoWrap);
    f.SetTrimming(StringTrimmingEllipsisCharacter);
    // This format is padded, so a third of the em is added to leave exactly the advance of "Hausm"
    // for the text. The ellipsis must fit into that room too.
    const double avail = advanceOf(QStringLiteral("Hausm"), em) + em / 3;
    TLaidOutText l = layoutText(sans(), em, QStringLiteral("Hausmeister"), QRectF(0, 0, avail, 100), f);
    ASSERT_EQ(l.lines.size(), 1u);
    // An index of -1 marks a placed character that stands for none in the source text.
    EXPECT_EQ(l.lines[0].chars.back().index, -1); // the ellipsis
    EXPECT_LE(l.lines[0].Width, avail - em / 3 + 1e-9);
    // Lines below a limited height are dropped; LineLimit drops a partly visible line too.
    TGPStringFormat g(*TGPStringFormat::GenericTypographic());
    // The height is two and a half lines, about 57.5 at em 20. The third line would start at about
    // 46 and be cut by the lower edge.
    l = layoutText(sans(), em, QStringLiteral("a\rb\rc"), QRectF(0, 0, 500, 2.5 * em * 2355 / 2048), g);
    EXPECT_EQ(l.lines.size(), 2u);
    // Clearing the flags takes LineLimit away, so the partly visible third line stays.
    g.SetFormatFlags(0);
    l = layoutText(sans(), em, QStringLiteral("a\rb\rc"), QRectF(0, 0, 500, 2.5 * em * 2355 / 2048), g);
    EXPECT_EQ(l.lines.size(), 3u);
}

TEST(FontLayout, KerningComesFromTheKernTable)
{
    const fontfaces::TFontTables& t = sans().tables;
    // At an em of 2048 one design unit is one unit of width, so a kerning value shows in full.
    const double em = 2048;
    const double pair = advanceOf(QStringLiteral("AV"), em);
    const double apart = advanceOf(QStringLiteral("A"), em) + advanceOf(QStringLiteral("V"), em);
    // What is expected depends on the face installed: without kerning pairs the advances must add
    // up exactly, with them "AV" must come out narrower than its letters apart.
    if (t.kernPairs.isEmpty())
        EXPECT_DOUBLE_EQ(pair, apart);
    else
        EXPECT_LT(pair, apart);
}

TEST(FontLayout, CharacterRangesGiveOneRectanglePerLine)
{
    TGPStringFormat f;
    // Each range is a first index and a length: the whole text, then "b" alone. They may overlap,
    // and the rectangles come back in the order of the ranges.
    f.SetMeasurableCharacterRanges({{0, 3}, {1, 1}});
    const TLaidOutText l = layoutText(sans(), 30, QStringLiteral("abc"), QRectF(), f);
    const auto rects = characterRangeRects(l, f);
    ASSERT_EQ(rects.size(), 2u);
    ASSERT_EQ(rects[0].size(), 1u);
    EXPECT_NEAR(rects[0][0].left(), 5, 1e-9); // the padding comes first
    EXPECT_NEAR(rects[0][0].width(), l.lines[0].Width, 1e-9);
    EXPECT_NEAR(rects[1][0].left(), l.lines[0].chars[1].Left, 1e-9);
    // GDI+ takes at most 32 ranges. A refused call leaves the two set before in place.
    EXPECT_EQ(f.SetMeasurableCharacterRanges(std::vector<TCharacterRange>(33)), InvalidParameter);
    EXPECT_EQ(f.GetMeasurableCharacterRangeCount(), 2);
}

TEST(FontLayout, CharactersTheFaceLacksComeFromAnotherFace)
{
    // The check mark is not in the Arial-compatible face; DejaVu Sans has it.
    const QString text = QString::fromUtf16(u"a\u2714b");
    // Stops the test if the face has the character after all, because no other face would then be
    // asked for it.
    ASSERT_FALSE(sans().raw.supportsCharacter(QChar(0x2714)));
    TLaidOutText l = layoutText(sans(), 20, text, QRectF(), *TGPStringFormat::GenericTypographic());
    ASSERT_EQ(l.lines[0].chars.size(), 3u);
    // This refers into the layout, so it must not be used once l is assigned again below.
    const TPlacedChar& mark = l.lines[0].chars[1];
    ASSERT_NE(mark.fallback, nullptr);
    EXPECT_EQ(mark.fallback->family, QStringLiteral("DejaVu Sans"));
    EXPECT_GT(mark.Right - mark.Left, 5);
    EXPECT_FALSE(textPath(sans(), l).isEmpty());
    TGPStringFormat strict(StringFormatFlagsNoFontFallback);
    // Without fallback the character still keeps its place in the line, but no other face is named
    // for it.
    l = layoutText(sans(), 20, text, QRectF(), strict);
    EXPECT_EQ(l.lines[0].chars[1].fallback, nullptr);
}
