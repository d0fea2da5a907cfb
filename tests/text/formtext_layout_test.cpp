// Tests of formatting: runs, line breaks, case rules, justification, line distances, variables and functions.
#include "tests/text/formtext_support.h"

#include <gtest/gtest.h>

#include <functional>

using namespace fttest;

namespace {

// In these texts the soft hyphen is the broken bar U+00A6, not Unicode's own soft hyphen U+00AD. A
// word built with U+00AD would not exercise the rules tested here.
const QChar SoftHyphenChar(0x00A6);

// Lays out and answers the paragraph's runs as "text terminator" per run, the characters read back
// from the part's text by the run's character count (a unit shows as its part's name).
QStringList runs(const TMyFormTextParagraph* para)
{
    // Each entry is a run's character count followed by its terminator's letter, so "eins" broken
    // at the blank after it reads "4L". The blank is not counted, and the characters themselves do
    // not appear.
    QStringList result;
    for (int i = 0; i < para->PartsCount(); ++i) {
        const TMyFormTextPart* part = para->GetPart(i);
        for (int k = 0; k < part->SubPartsCount(); ++k)
            result << QStringLiteral("%1%2")
                          .arg(part->GetSubPart(k)->CharCount())
                          .arg(QChar::fromLatin1(terminatorCode(part->GetSubPart(k)->Terminator())));
    }
    return result;
}

// The lines as the terminators of their runs, e.g. {"SL", "P"}.
QStringList lines(const TMyFormTextParagraph* para)
{
    // Walks the lines instead of the parts, so the grouping shows which runs share a line: {"L",
    // "NP"} is one run on the first line and two on the second.
    QStringList result;
    for (int l = 0; l < para->Lines().Count(); ++l) {
        QString s;
        for (const TMyFormTextSubPart* sub : para->Lines().GetLine(l)->SubPartList())
            s += QChar::fromLatin1(terminatorCode(sub->Terminator()));
        result << s;
    }
    return result;
}

// FormatText changes the rectangle it is given. The 1000 is only the height going in; the height
// answered is the one the layout took, with the paragraph's margins included. By default the text
// is laid out as in the editor, with variable names instead of values.
float format(TMyFormText& text, float width, bool editMode = true, bool values = false)
{
    TGPRectF rect(0, 0, width, 1000);
    text.FormatText(rect, editMode, values);
    return rect.Height;
}

// Measures with TextRect, which leaves out the blank at a break, so a blank hanging over the edge
// does not count as an overflow. Without any runs the answer is 0.
float rightEdge(const TMyFormTextParagraph* para)
{
    float right = 0;
    for (int i = 0; i < para->PartsCount(); ++i)
        for (int k = 0; k < para->GetPart(i)->SubPartsCount(); ++k)
            right = std::max(right, para->GetPart(i)->GetSubPart(k)->TextRect().Right());
    return right;
}

} // namespace

// The word has neither a blank nor a hyphen, so each break has to be forced between two
// characters. The checks cover the exact place of the first cut and then that the pieces together
// make up the whole word.
TEST(FormTextLayout, LongWordIsCutExactlyWhereTheNextCharacterOverflows)
{
    auto text = newText();
    text->SetText(QStringLiteral("abcdefghijklmnop"), btjustLeft);
    const TMyFormTextFont* font = text->DefaultFont();
    // The half unit keeps rounding from pushing the "e" to the next line. It has to stay narrower
    // than an "f", otherwise six characters would fit.
    const float width = textWidth(font, QStringLiteral("abcde")) + 0.5f;
    format(*text, width);
    const TMyFormTextParagraph* para = text->GetPara(0);
    const TMyFormTextSubPart* first = para->GetPart(0)->GetSubPart(0);
    EXPECT_EQ(first->CharCount(), 5);
    EXPECT_EQ(first->Terminator(), mfttCharBreak);
    EXPECT_FLOAT_EQ(first->Width(), textWidth(font, QStringLiteral("abcde")));
    // The sum over all pieces must come to the 16 letters of the word, so a character lost or laid
    // out twice at a cut shows up here.
    int chars = 0;
    for (int k = 0; k < para->GetPart(0)->SubPartsCount(); ++k) {
        const TMyFormTextSubPart* sub = para->GetPart(0)->GetSubPart(k);
        chars += sub->CharCount();
        EXPECT_LE(sub->Width(), width);
        EXPECT_EQ(sub->TextRect().X, 0) << "each piece starts its own line";
    }
    EXPECT_EQ(chars, 16);
    // As many lines as runs: no piece shares a line and no empty line is put in between.
    EXPECT_EQ(para->Lines().Count(), para->GetPart(0)->SubPartsCount());
}

// Each case builds a text, derives a width from its font and names the expected lines by the
// letters of their runs: L broken at a blank, C cut between characters, B broken after a hyphen, R
// manual break, N joined to the next part, P end of the paragraph.
TEST(FormTextLayout, LinesBreakAtBlanksAndBetweenPartsOfOverlongWords)
{
    // The width is a function because it is measured with the default font of the text, which
    // exists only once the loop has created that text. Measured widths keep the cases free of
    // numbers tied to one font.
    struct TCase {
        const char* name;
        std::function<void(TMyFormText&)> build;
        std::function<float(const TMyFormTextFont*)> width;
        bool editMode;
        QStringList expectedLines;
    };
    const TCase cases[] = {
        {"broken at a blank: that run ends in a line feed",
         [](TMyFormText& t) { t.SetText(QStringLiteral("eins zwei drei"), btjustLeft); },
         [](const TMyFormTextFont* f) { return textWidth(f, QStringLiteral("eins zwe")); },
         true,
         {QStringLiteral("L"), QStringLiteral("L"), QStringLiteral("P")}},
        {"a word with a bold first letter breaks at the blank before it",
         [](TMyFormText& t) {
             // The terminator mfttNone joins "W" and "ort" into one word. The "W" alone would
             // still fit behind "Das", but has to move down together with "ort", which gives "NP"
             // on the second line.
             TMyFormTextParagraph* p = emptyPara(t);
             addPart(p, QStringLiteral("Das"), mfttSpace);
             addPart(p, QStringLiteral("W"), mfttNone)->SetBold(true);
             addPart(p, QStringLiteral("ort"), mfttParaEnd);
         },
         [](const TMyFormTextFont* f) { return textWidth(f, QStringLiteral("Das Wor")); },
         true,
         {QStringLiteral("L"), QStringLiteral("NP")}},
        {"a variable followed by an overflow breaks after the variable",
         [](TMyFormText& t) {
             // There is no blank anywhere, and "x" still fits but "xyz" does not. The end of the
             // variable is then the place to break, and its run gets the letter C of a forced
             // break instead of V.
             TMyFormTextParagraph* p = emptyPara(t);
             addVariable(p, QStringLiteral("Name"));
             addPart(p, QStringLiteral("xyz"), mfttParaEnd);
         },
         [](const TMyFormTextFont* f) { return textWidth(f, QStringLiteral("«Name»x")); },
         true,
         {QStringLiteral("C"), QStringLiteral("P")}},
        {"a hyphen breaks after itself",
         [](TMyFormText& t) { t.SetText(QStringLiteral("Kinder-Garten"), btjustLeft); },
         [](const TMyFormTextFont* f) { return textWidth(f, QStringLiteral("Kinder-Ga")); },
         false,
         {QStringLiteral("B"), QStringLiteral("P")}},
        {"a manual break",
         [](TMyFormText& t) {
             // The carriage return stands inside the text of a single part and splits it into two
             // runs. At a width of 500 nothing else can cause a break.
             TMyFormTextParagraph* p = emptyPara(t);
             addPart(p, QStringLiteral("a\rb"), mfttParaEnd);
         },
         [](const TMyFormTextFont*) { return 500.0f; },
         true,
         {QStringLiteral("R"), QStringLiteral("P")}},
        // The word of two parts is wider than the line and starts a line after a blank: it breaks
        // between its parts instead of running past the right edge.
        {"a two-part word wider than the line",
         [](TMyFormText& t) {
             // Traced: "ab" ends its line at the blank (L), the bold "cdefgh" fits the second line
             // but not together with the next part, so it ends in C, and "ijklmnop" fills the
             // third line (P).
             TMyFormTextParagraph* p = emptyPara(t);
             addPart(p, QStringLiteral("ab"), mfttSpace);
             addPart(p, QStringLiteral("cdefgh"), mfttNone)->SetBold(true);
             addPart(p, QStringLiteral("ijklmnop"), mfttParaEnd);
         },
         [](const TMyFormTextFont* f) { return textWidth(f, QStringLiteral("cdefghijk")); },
         true,
         {QStringLiteral("L"), QStringLiteral("C"), QStringLiteral("P")}},
        // A line narrower than any character: one character per line and no empty line.
        {"narrower than a character",
         [](TMyFormText& t) { t.SetText(QStringLiteral("WW"), btjustLeft); },
         [](const TMyFormTextFont*) { return 5.0f; },
         true,
         {QStringLiteral("C"), QStringLiteral("P")}},
    };
    // A new text for each case, so no paragraph or attribute carries over from the one before.
    for (const TCase& c : cases) {
        auto text = newText();
        c.build(*text);
        const float width = c.width(text->DefaultFont());
        format(*text, width, c.editMode);
        const TMyFormTextParagraph* para = text->GetPara(0);
        EXPECT_EQ(lines(para), c.expectedLines) << c.name << ": " << runs(para).join(' ').toStdString();
        // The right edge is checked only where the text broke and the line can hold a character.
        // In the case of width 5 even a single "W" runs past the edge, so the check could not hold
        // there.
        if (c.expectedLines.size() > 1 && width > 10) {
            EXPECT_LE(rightEdge(para), width + 0.01f) << c.name;
        }
    }
}

// Right alignment makes the blank visible in the numbers: if it counted towards the line, "eins"
// would end one blank's width short of the right edge.
TEST(FormTextLayout, BlankAtTheBreakIsNotCountedInTheLineWidth)
{
    auto text = newText();
    text->SetText(QStringLiteral("eins zwei"), btjustRight);
    const TMyFormTextFont* font = text->DefaultFont();
    // Room for "eins" and part of "zwei", so the break falls at the blank between them.
    const float width = textWidth(font, QStringLiteral("eins zw"));
    format(*text, width);
    const TMyFormTextLine* first = text->GetPara(0)->Lines().GetLine(0);
    // Right aligned without the blank: the word ends at the right edge.
    const TMyFormTextSubPart* eins = first->SubParts(0);
    EXPECT_EQ(eins->Terminator(), mfttLinefeed);
    EXPECT_NEAR(eins->TextRect().Right(), width, 1e-3);
}

// One word is laid out three times: unbroken, broken in the output and broken in the editor. The
// part is kept throughout, but its runs are fetched again after each formatting because their
// number, count and width change.
TEST(FormTextLayout, SoftHyphenHiddenShowsAHyphenAtABreakAndItselfInTheEditor)
{
    const QString word = QStringLiteral("Silben") + SoftHyphenChar + QStringLiteral("trennung");
    auto text = newText();
    text->SetText(word, btjustLeft);
    const TMyFormTextFont* font = text->DefaultFont();

    // Wide enough: the soft hyphen takes no room.
    format(*text, 1000, false);
    const TMyFormTextPart* part = text->GetPara(0)->GetPart(0);
    // The soft hyphen ends a run even where the line does not break, so the word has two runs on
    // one line. The first counts the 6 letters of "Silben" without the hyphen.
    ASSERT_EQ(part->SubPartsCount(), 2);
    EXPECT_EQ(part->GetSubPart(0)->Terminator(), mfttSoftHyphen);
    EXPECT_EQ(part->GetSubPart(0)->CharCount(), 6);
    EXPECT_FLOAT_EQ(part->GetSubPart(0)->Width(), textWidth(font, QStringLiteral("Silben")));

    // Broken there: a visible "-" at the end of the line.
    const float narrow = textWidth(font, QStringLiteral("Silbentren"));
    format(*text, narrow, false);
    EXPECT_EQ(lines(text->GetPara(0)), (QStringList{QStringLiteral("B"), QStringLiteral("P")}));
    // Six letters plus the hyphen, which counts as a character once it shows. In the unbroken line
    // above the same run counted 6.
    EXPECT_EQ(part->GetSubPart(0)->CharCount(), 7);
    EXPECT_FLOAT_EQ(part->GetSubPart(0)->Width(), textWidth(font, QStringLiteral("Silben")) + font->HyphenWidth());

    // The editor shows the soft hyphen itself and adds no "-".
    format(*text, narrow, true);
    EXPECT_EQ(lines(text->GetPara(0)), (QStringList{QStringLiteral("B"), QStringLiteral("P")}));
    EXPECT_EQ(part->GetSubPart(0)->CharCount(), 7);
    // The width is that of the soft hyphen's own glyph here, not of "-", although the count of 7
    // is the same as in the output.
    EXPECT_FLOAT_EQ(part->GetSubPart(0)->Width(), textWidth(font, QStringLiteral("Silben") + SoftHyphenChar));
}

// In capitals "ß" becomes the capital sharp s if the font has that glyph and "SS" if not. In both
// cases it stays one character of the run, so the character positions still match the stored text.
TEST(FormTextLayout, SharpSInCapitalsAndSmallCapitals)
{
    // Liberation Sans has the capital sharp s; DejaVu Sans Mono does not.
    for (const QString& family : {QStringLiteral("Arial"), QStringLiteral("DejaVu Sans Mono")}) {
        auto text = newText(family, 20);
        text->SetText(QStringLiteral("ßa"), btjustLeft);
        TMyFormTextPart* part = text->GetPara(0)->GetPart(0);
        part->SetUppercase(true);
        format(*text, 1000);
        const TMyFormTextFont* font = text->DefaultFont();
        const TMyFormTextSubPart* run = part->GetSubPart(0);
        ASSERT_EQ(run->CharCount(), 2) << family.toStdString() << ": the pair counts as one character";
        // The expected width follows the font's own answer: one glyph for U+1E9E, or twice the
        // width of "S". The "a" behind it must be at index 1 either way.
        if (font->HasGlyph(0x1E9E)) {
            EXPECT_FLOAT_EQ(run->CharWidths(0), font->GlyphWidth(0, 0x1E9E));
        } else {
            EXPECT_FLOAT_EQ(run->CharWidths(0), 2 * font->GlyphWidth(0, u'S'));
        }
        EXPECT_FLOAT_EQ(run->CharWidths(1), font->GlyphWidth(0, u'A')) << "other letters in capitals";
    }
    // Makes sure that the loop went through both branches. If both fonts had the glyph, or
    // neither, one of the two rules would go untested without any failure.
    EXPECT_TRUE(newText(QStringLiteral("Arial"))->DefaultFont()->HasGlyph(0x1E9E));
    EXPECT_FALSE(newText(QStringLiteral("DejaVu Sans Mono"))->DefaultFont()->HasGlyph(0x1E9E));

    // Small capitals: only lower-case letters take the small font.
    auto text = newText(QStringLiteral("Arial"), 20);
    text->SetText(QStringLiteral("aB1"), btjustLeft);
    TMyFormTextPart* part = text->GetPara(0)->GetPart(0);
    part->SetSmallCaps(true);
    format(*text, 1000);
    // Read after formatting. It has to be the very object that the shared font cache answers for
    // the default font, not just a font of equal size.
    const TMyFormTextFont* small = part->SmallFont();
    ASSERT_TRUE(small);
    EXPECT_EQ(small, FormTextFonts().GetSmallFont(text->DefaultFont()));
    const TMyFormTextSubPart* run = part->GetSubPart(0);
    // The lower-case "a" is measured as a capital "A" of the small font, while "B" and the digit
    // keep the part's own font.
    EXPECT_FLOAT_EQ(run->CharWidths(0), small->GlyphWidth(0, u'A'));
    EXPECT_FLOAT_EQ(run->CharWidths(1), text->DefaultFont()->GlyphWidth(0, u'B'));
    EXPECT_FLOAT_EQ(run->CharWidths(2), text->DefaultFont()->GlyphWidth(0, u'1'));
}

// Three kinds of line end meet in one paragraph: an automatic break at a blank, a manual break and
// the paragraph's end. Only the first may stretch the blanks.
TEST(FormTextLayout, FullJustificationOnlyOnAutomaticBreaks)
{
    auto text = newText();
    TMyFormTextParagraph* para = emptyPara(*text);
    addPart(para, QStringLiteral("aa bb cc dd ee ff gg"), mfttReturn);
    addPart(para, QStringLiteral("hh ii"), mfttParaEnd);
    para->SetJustification(btjustFull);
    const TMyFormTextFont* font = text->DefaultFont();
    // Four pairs fit on a line and the fifth does not. This gives "aa bb cc dd", then "ee ff gg"
    // up to the manual break, then "hh ii".
    const float width = textWidth(font, QStringLiteral("aa bb cc dd e"));
    format(*text, width);
    const TMyFormTextLines& l = para->Lines();
    ASSERT_GE(l.Count(), 3);
    // Broken at a blank: spread to the full width.
    const TMyFormTextLine* first = l.GetLine(0);
    EXPECT_EQ(first->SubParts(0)->TextRect().X, 0);
    // With the first run at 0 and the last one ending at the full width, the whole surplus must
    // have gone into the blanks between them.
    EXPECT_NEAR(first->SubParts(first->Count() - 1)->TextRect().Right(), width, 1e-3);
    // Ended by the manual break and the paragraph's end: left aligned with plain blanks.
    for (int i : {l.Count() - 2, l.Count() - 1}) {
        const TMyFormTextLine* line = l.GetLine(i);
        EXPECT_EQ(line->SubParts(0)->TextRect().X, 0) << i;
        if (line->Count() > 1) {
            // SubPartRect includes the blank behind the run and TextRect does not. A second run
            // that starts where the first SubPartRect ends therefore has an unstretched blank
            // before it.
            EXPECT_NEAR(line->SubParts(1)->TextRect().X, line->SubParts(0)->SubPartRect().Right(), 1e-3) << i;
        }
        EXPECT_LT(line->SubParts(line->Count() - 1)->TextRect().Right(), width - 1) << i;
    }
    // A broken line with one run only stays left aligned.
    text->SetText(QStringLiteral("Donaudampfschiff x"), btjustFull);
    // The long word fits with 1 to spare and "x" moves down. The first line breaks automatically,
    // but has no gap between runs that could be stretched.
    format(*text, textWidth(font, QStringLiteral("Donaudampfschiff")) + 1);
    EXPECT_EQ(text->GetPara(0)->Lines().GetLine(0)->SubParts(0)->TextRect().X, 0);
}

// Each case gives the step from one line's top to the next as a function of the font's line height
// and leading. For Arial at 12 points these are 48 and 10, so one and a half lines make 72, and
// mftldDurchschuss with 3 makes 48 - 10 + 3 = 41.
TEST(FormTextLayout, EachLineDistancePlacesTheBaselineBelowItsTop)
{
    struct TCase {
        TMyFormTextLineDistance distance;
        float value;
        std::function<float(float height, float leading)> expected;
    };
    // mftldMindestens appears twice because it takes the larger of two values: 100 exceeds the
    // font's line height and wins, 5 does not and leaves the height as it is.
    const TCase cases[] = {
        {mftldEinzeilig, 0, [](float h, float) { return h; }},
        {mftldDifferent, 0, [](float h, float) { return h; }},
        {mftldAnderthalb, 0, [](float h, float) { return h * 1.5f; }},
        {mftldZweizeilig, 0, [](float h, float) { return h * 2; }},
        {mftldProportional, 1.25f, [](float h, float) { return h * 1.25f; }},
        {mftldMindestens, 100, [](float, float) { return 100.0f; }},
        {mftldMindestens, 5, [](float h, float) { return h; }},
        {mftldDurchschuss, 3, [](float h, float l) { return h - l + 3; }},
    };
    for (const TCase& c : cases) {
        auto text = newText(QStringLiteral("Arial"), 12);
        TMyFormTextParagraph* para = emptyPara(*text);
        addPart(para, QStringLiteral("eins"), mfttReturn);
        addPart(para, QStringLiteral("zwei"), mfttParaEnd);
        para->SetLineDistance(c.distance);
        // The same value goes into all three settings, whatever the distance. The expected step
        // then also shows that a setting not belonging to the chosen distance has no influence.
        para->SetProportional(c.value);
        para->SetMinLineHeight(c.value);
        para->SetLeading(c.value);
        para->SetMarginTop(4);
        para->SetMarginBottom(6);
        const float height = format(*text, 500);
        const TMyFormTextFont* font = text->DefaultFont();
        const float step = c.expected(font->LineHeight(), font->Leading());
        ASSERT_EQ(para->Lines().Count(), 2);
        EXPECT_FLOAT_EQ(para->Lines().GetLine(1)->LineRect().Y - para->Lines().GetLine(0)->LineRect().Y, step)
            << c.distance << " " << c.value;
        EXPECT_FLOAT_EQ(para->ParaRect().Y, 4);
        // ParaRect covers the lines only and starts below the top margin. ParaHeight adds the
        // margins, 4 + 6 = 10, and is also what FormatText reports, while TextHeight leaves them
        // out.
        EXPECT_FLOAT_EQ(para->ParaRect().Height, 2 * step);
        EXPECT_FLOAT_EQ(para->ParaHeight(), 2 * step + 10) << "both margins";
        EXPECT_FLOAT_EQ(height, para->ParaHeight());
        EXPECT_FLOAT_EQ(text->TextHeight(), 2 * step);
        // The baseline lies at the line's top plus its height less its leading.
        const TMyFormTextSubPart* first = para->GetPart(0)->GetSubPart(0);
        // The expected baseline does not contain the step: extra line distance goes below the
        // baseline and does not push the first line down. With a height of 48 and a leading of 10
        // it lies at 4 + 38 = 42.
        EXPECT_FLOAT_EQ(first->OutPos().Y, 4 + font->LineHeight() - font->Leading());
    }
}

TEST(FormTextLayout, IndentsNarrowTheLinesButNotTheFirstLine)
{
    auto text = newText();
    text->SetText(QStringLiteral("eins zwei drei vier"), btjustLeft);
    TMyFormTextParagraph* para = text->GetPara(0);
    para->SetIndentLeft(20);
    para->SetIndentRight(30);
    para->SetIndentFirst(15);
    // The 50 makes up for both side indents (20 + 30), so the lines keep room for "eins zwei" with
    // 2 to spare.
    const float width = 50 + textWidth(text->DefaultFont(), QStringLiteral("eins zwei")) + 2;
    format(*text, width);
    EXPECT_EQ(para->ParaRect().X, 20);
    EXPECT_EQ(para->ParaRect().Width, width - 50);
    for (int l = 0; l < para->Lines().Count(); ++l)
        EXPECT_EQ(para->Lines().GetLine(l)->LineRect().X, 20) << l;
    // If the first-line indent of 15 were taken from the room of the line, "zwei" would no longer
    // fit and a third line would be needed. Two lines show that it is not.
    EXPECT_EQ(lines(para).size(), 2);
}

// Formatting must not leave anything behind that changes the next pass. The text therefore mixes
// what a pass treats specially: a hyphen, a variable whose value has blanks, a soft hyphen, an
// overlong word, a carriage return and full justification.
TEST(FormTextLayout, FormattingTwiceGivesTheSameLayout)
{
    auto text = newText();
    text->OnVarRequest = [](TMyFormText*, const QString&, QString& value) { value = QStringLiteral("Wert mit Blank"); };
    text->SetText(QStringLiteral("Ein Kinder-Garten mit »Name« und Silben") + SoftHyphenChar
                      + QStringLiteral("trennung und Donaudampfschifffahrt\rzweite Zeile"),
                  btjustFull);
    const float width = textWidth(text->DefaultFont(), QStringLiteral("Ein Kinder-Garten"));
    // Runs once as in the editor with variable names and once as output with values, since the two
    // modes split the variable into different runs.
    for (bool editMode : {true, false}) {
        format(*text, width, editMode, !editMode);
        QStringList first;
        for (int p = 0; p < text->ParaCount(); ++p) {
            first << lines(text->GetPara(p));
            for (int i = 0; i < text->GetPara(p)->PartsCount(); ++i)
                for (int k = 0; k < text->GetPara(p)->GetPart(i)->SubPartsCount(); ++k) {
                    // Position and width of each run are recorded next to the line pattern, so a
                    // shift that leaves the breaks alone is noticed too.
                    const TGPRectF r = text->GetPara(p)->GetPart(i)->GetSubPart(k)->TextRect();
                    first << QStringLiteral("%1,%2,%3").arg(r.X).arg(r.Y).arg(r.Width);
                }
        }
        format(*text, width, editMode, !editMode);
        QStringList second;
        for (int p = 0; p < text->ParaCount(); ++p) {
            second << lines(text->GetPara(p));
            for (int i = 0; i < text->GetPara(p)->PartsCount(); ++i)
                for (int k = 0; k < text->GetPara(p)->GetPart(i)->SubPartsCount(); ++k) {
                    const TGPRectF r = text->GetPara(p)->GetPart(i)->GetSubPart(k)->TextRect();
                    second << QStringLiteral("%1,%2,%3").arg(r.X).arg(r.Y).arg(r.Width);
                }
        }
        EXPECT_EQ(first, second) << editMode;
        // Guards the comparison: text that did not wrap would be equal in both passes without
        // showing anything about breaks.
        EXPECT_GT(text->GetPara(0)->Lines().Count(), 2);
    }
}

// A change of part inside a word does not stop kerning as long as the font stays the same and the
// back colours agree.
TEST(FormTextLayout, KerningAcrossAPartBoundaryInsideAWord)
{
    auto text = newText(QStringLiteral("Arial"), 72);
    TMyFormTextParagraph* para = emptyPara(*text);
    addPart(para, QStringLiteral("A"), mfttNone);
    TMyFormTextPart* v = addPart(para, QStringLiteral("V"), mfttParaEnd);
    v->SetUnderline(mftuSingle); // another attribute, the same font
    format(*text, 5000);
    const TMyFormTextFont* font = text->DefaultFont();
    const float kerning = font->Kerning(u'A', u'V');
    ASSERT_LT(kerning, 0);
    EXPECT_EQ(v->GetSubPart(0)->Kerning(), kerning);
    // The kerning is negative, so the V starts left of the end of the A's advance.
    EXPECT_NEAR(v->GetSubPart(0)->TextRect().X, font->GlyphWidth(0, u'A') + kerning, 1e-3);
    // A different back colour stops the kerning.
    v->SetBackColor(0xFFFFFF00);
    // A changed attribute reaches the runs only through a new layout, so the run is fetched again
    // afterwards.
    format(*text, 5000);
    EXPECT_EQ(v->GetSubPart(0)->Kerning(), 0);
}

// In the editor the name with its marks counts as a single character, however long it is. As
// output the value is counted letter by letter.
TEST(FormTextLayout, VariableNameIsOneUnitInTheEditor)
{
    auto text = newText();
    TMyFormTextParagraph* para = emptyPara(*text);
    addPart(para, QStringLiteral("Liebe"), mfttSpace);
    TMyFormTextVariable* var = addVariable(para, QStringLiteral("Name"));
    addPart(para, QStringLiteral("!"), mfttParaEnd);
    format(*text, 1000);
    ASSERT_EQ(var->SubPartsCount(), 1);
    const TMyFormTextSubPart* unit = var->GetSubPart(0);
    EXPECT_EQ(unit->CharCount(), 1);
    EXPECT_EQ(unit->Terminator(), mfttVarBreak);
    // The opening mark is measured apart from the rest, so kerning between "«" and the "N" is not
    // part of the expected width.
    const float expected =
        textWidth(text->DefaultFont(), QStringLiteral("«")) + textWidth(text->DefaultFont(), QStringLiteral("Name»"));
    EXPECT_FLOAT_EQ(unit->Width(), expected);
    EXPECT_FLOAT_EQ(unit->CharWidths(0), unit->Width());
    EXPECT_GT(unit->Outline().GetPointCount(), 0);

    // Upper case: the name in capitals in the editor, the value in capitals in the layout.
    var->SetUppercase(true);
    format(*text, 1000);
    EXPECT_FLOAT_EQ(var->GetSubPart(0)->Width(), textWidth(text->DefaultFont(), QStringLiteral("«"))
                                                     + textWidth(text->DefaultFont(), QStringLiteral("NAME»")));
    text->OnVarRequest = [](TMyFormText*, const QString& name, QString& value) {
        if (name == QStringLiteral("Name"))
            value = QStringLiteral("eva");
    };
    format(*text, 1000, false, true);
    // VarText keeps the value as the handler delivered it. The capitals exist only in the layout,
    // where the run has the width of "EVA".
    EXPECT_EQ(var->VarText(), QStringLiteral("eva"));
    EXPECT_EQ(var->GetSubPart(0)->CharCount(), 3);
    EXPECT_FLOAT_EQ(var->GetSubPart(0)->Width(), textWidth(text->DefaultFont(), QStringLiteral("EVA")));
}

// A line end inside a value starts a new line of the same paragraph. CR LF must count as one
// break: taken as two, it would give three lines instead of two.
TEST(FormTextLayout, AValueBreaksItsLinesAtLfCrOrCrLf)
{
    for (const QString& value :
         {QStringLiteral("eins\nzwei"), QStringLiteral("eins\r\nzwei"), QStringLiteral("eins\rzwei")}) {
        // Percent encoding makes the otherwise invisible line ends readable in a failure message,
        // for example "eins%0D%0Azwei".
        SCOPED_TRACE(qPrintable(value.toUtf8().toPercentEncoding()));
        auto text = newText();
        text->OnVarRequest = [&value](TMyFormText*, const QString&, QString& v) { v = value; };
        text->SetText(QStringLiteral("»Anschrift«"), btjustLeft);
        format(*text, 1000, false, true);
        ASSERT_EQ(text->ParaCount(), 1);
        EXPECT_EQ(text->GetPara(0)->Lines().Count(), 2);
        // The line end itself is no character of the lines.
        int chars = 0;
        const TMyFormTextPart* var = text->GetPara(0)->GetPart(0);
        for (int k = 0; k < var->SubPartsCount(); ++k)
            chars += var->GetSubPart(k)->CharCount();
        // Four letters each of "eins" and "zwei"; a counted CR or LF would raise the sum above 8.
        EXPECT_EQ(chars, 8);
    }
}

// A variable without characters still has one run, because that run carries the terminator at
// which the line can break.
TEST(FormTextLayout, EmptyValueTakesNoWidthButKeepsItsBreak)
{
    auto text = newText();
    text->OnVarRequest = [](TMyFormText*, const QString&, QString& value) { value.clear(); };
    TMyFormTextParagraph* para = emptyPara(*text);
    addPart(para, QStringLiteral("xxxx"), mfttNone);
    TMyFormTextVariable* var = addVariable(para, QStringLiteral("Leer"));
    addPart(para, QStringLiteral("yyyy"), mfttParaEnd);
    // The line holds "xxxx" and two more letters, so "yyyy" has to go somewhere: the empty
    // variable is the only place to break before it.
    format(*text, textWidth(text->DefaultFont(), QStringLiteral("xxxxyy")), false, true);
    ASSERT_EQ(var->SubPartsCount(), 1);
    EXPECT_EQ(var->GetSubPart(0)->Width(), 0);
    EXPECT_EQ(var->GetSubPart(0)->CharCount(), 0);
    // The variable still ends the line: the text after it moves down, not the word before it.
    EXPECT_EQ(var->GetSubPart(0)->Terminator(), mfttCharBreak);
    EXPECT_EQ(lines(para), (QStringList{QStringLiteral("NC"), QStringLiteral("P")}));
}

TEST(FormTextLayout, ValueWrapsNameBreaksOnlyByForce)
{
    const QString words = QStringLiteral("eins zwei drei");
    auto text = newText();
    text->OnVarRequest = [&](TMyFormText*, const QString&, QString& value) { value = words; };
    TMyFormTextParagraph* para = emptyPara(*text);
    addPart(para, QStringLiteral("a"), mfttSpace);
    // The variable's name is the same text as its value, blanks included. Any difference in
    // wrapping then comes from the mode and not from the words.
    TMyFormTextVariable* var = addVariable(para, words);
    addPart(para, QString(), mfttParaEnd);
    const TMyFormTextFont* font = text->DefaultFont();

    // The value wraps at its blanks like text.
    format(*text, textWidth(font, QStringLiteral("a eins")) + 1, false, true);
    // Traced: "a" and its blank (1S), "eins" and "zwei" each broken at a blank (4L), "drei" ending
    // the variable (4V), and the empty last part (0P).
    EXPECT_EQ(runs(para).join(' '), QStringLiteral("1S 4L 4L 4V 0P"));

    // The name does not: it moves to the next line whole when it fits a line ...
    const float unit = textWidth(font, QStringLiteral("«")) + textWidth(font, words + QStringLiteral("»"));
    // The name fits a line of its own with 1 to spare, but not behind "a", so the first line holds
    // only "a".
    format(*text, unit + 1, true, false);
    EXPECT_EQ(lines(para), (QStringList{QStringLiteral("L"), QStringLiteral("VP")}));
    // ... and is cut by force, not at a blank, when it is wider than a line.
    format(*text, unit * 0.6f, true, false);
    const QStringList l = lines(para);
    EXPECT_EQ(l.first(), QStringLiteral("L"));
    EXPECT_EQ(var->SubPartsCount(), 2);
    EXPECT_EQ(var->GetSubPart(0)->Terminator(), mfttCharBreak);
    EXPECT_EQ(var->GetSubPart(1)->Terminator(), mfttVarBreak);
    // A piece of a cut name still has a single character width, equal to the width of the whole
    // piece.
    EXPECT_FLOAT_EQ(var->GetSubPart(0)->CharWidths(0), var->GetSubPart(0)->Width());
    EXPECT_LE(var->GetSubPart(0)->Width(), unit * 0.6f);
}

TEST(FormTextLayout, FunctionShowsItsTextInTheEditorAndItsValueElsewhere)
{
    auto text = newText();
    TMyFormTextParagraph* para = emptyPara(*text);
    auto* function = new TMyFormTextFunction(para, nullptr, QStringLiteral("Datum"));
    para->PartList().Add(function);
    addPart(para, QString(), mfttParaEnd);
    format(*text, 1000, true, false);
    ASSERT_EQ(function->SubPartsCount(), 1);
    EXPECT_FLOAT_EQ(function->GetSubPart(0)->Width(), textWidth(text->DefaultFont(), QStringLiteral("Datum")));
    EXPECT_EQ(function->GetSubPart(0)->CharCount(), 1);

    // Without a handler nothing shows outside the editor.
    format(*text, 1000, false, true);
    // The function keeps one run of no width with its terminator, just as an empty variable value
    // does.
    EXPECT_EQ(function->GetSubPart(0)->Width(), 0);
    EXPECT_EQ(function->GetSubPart(0)->Terminator(), mfttVarBreak);

    text->OnFuncRequest = [](TMyFormText*, const QString& funcText, QString& value) {
        value = funcText + QStringLiteral(" 1.1.");
    };
    // Values are switched off here, and the function still shows its result: for functions,
    // leaving the editor mode is enough.
    format(*text, 1000, false, false);
    EXPECT_EQ(function->FuncValue(), QStringLiteral("Datum 1.1."));
    // "Datum 1.1." is split at its blank into two runs, whereas the editor shows the function's
    // text as one unit.
    EXPECT_EQ(function->SubPartsCount(), 2);
}

TEST(FormTextLayout, RegionsAndLinesOfTheLayout)
{
    auto text = newText();
    text->SetText(QStringLiteral("eins zwei drei"), btjustLeft);
    const float width = textWidth(text->DefaultFont(), QStringLiteral("eins zwe"));
    format(*text, width);
    const TMyFormTextPart* part = text->GetPara(0)->GetPart(0);
    // The region is the union of the runs' rectangles (with their blanks).
    TGPRectF bounds;
    const TGPRegion region = part->Region();
    region.GetBounds(bounds);
    EXPECT_EQ(bounds.X, 0);
    // The part is the whole paragraph, so the union of its runs must reach down to the paragraph's
    // lower edge.
    EXPECT_NEAR(bounds.Bottom(), text->GetPara(0)->ParaRect().Bottom(), 1e-3);
    const TMyFormTextSubPart* second = part->GetSubPart(1);
    // The offset of 1 moves the point off the edge of the run and into it. The second point is at
    // the same height, but to the right of anything on the line.
    EXPECT_TRUE(region.IsVisible(second->TextRect().X + 1, second->TextRect().Y + 1));
    EXPECT_FALSE(region.IsVisible(width + 5, second->TextRect().Y + 1));
    const TMyFormTextLines& l = text->GetPara(0)->Lines();
    EXPECT_EQ(l.GetLineOfSubPart(second), 1);
    EXPECT_EQ(l.FindLine(second), l.GetLine(1));
    // A run that is not found, here a null pointer, gives -1 and not the first line's index 0.
    EXPECT_EQ(l.GetLineOfSubPart(nullptr), -1);
}
