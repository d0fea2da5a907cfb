// Tests of the selection: its attributes and their markers, the marked area, and attributes applied to a selection or a word.
#include "tests/text/formedit_support.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace fttest;

namespace {

// "ab" bold, "cd" in 14 points and red, "ef" underlined: three parts of one word.
struct TMixed : TEditor {
    TMixed()
    {
        TMyFormTextParagraph* p = emptyPara(*Text);
        addPart(p, QStringLiteral("ab"), mfttNone)->SetBold(true);
        TMyFormTextPart* cd = addPart(p, QStringLiteral("cd"), mfttNone);
        cd->SetFontSize(14);
        cd->SetFontColor(0xFFFF0000);
        addPart(p, QStringLiteral("ef"), mfttParaEnd)->SetUnderline(mftuSingle);
        format(3000);
    }
};

bool covers(const TMyFormEditRange* range, float x, float y)
{
    for (const TGPRectF& r : range->MarkedRects())
        if (x >= r.X && x < r.X + r.Width && y >= r.Y && y < r.Y + r.Height)
            return true;
    return false;
}

} // namespace

TEST(FormEditRange, MixedValuesGiveTheirMarkers)
{
    TMixed e;
    e.select(0, 1, 0, 5);
    const TMyFormTextAttributes* a = e.range()->TextAttributes();
    EXPECT_EQ(a->Bold(), bsIndefinite);
    EXPECT_TRUE(std::isinf(a->FontSize()));
    EXPECT_EQ(a->Underline(), mftuDifferent);
    EXPECT_EQ(a->FontColor(), MFTMixedColor);
    EXPECT_EQ(a->FontName(), "Arial"); // the same everywhere
    EXPECT_EQ(a->Italic(), bsFalse);
    // Recomputed on every change of the selection: only bold characters now.
    e.select(0, 0, 0, 2);
    EXPECT_EQ(a->Bold(), bsTrue);
    EXPECT_EQ(a->FontSize(), 10);
    EXPECT_EQ(a->FontColor(), 0xFF000000u);
    // Without a selection, the part the caret's typing continues.
    e.at(0, 2);
    EXPECT_EQ(a->FontSize(), 14);
    EXPECT_EQ(e.range()->ParaAttributes()->Justification(), btjustLeft);
}

TEST(FormEditRange, RightToLeftEqualsLeftToRight)
{
    TEditor e(QStringLiteral("Ein recht langer Satz, der umbricht.\rUnd noch einer."), 400);
    e.select(0, 4, 1, 8);
    const std::vector<TGPRectF> forwards = e.range()->MarkedRects();
    const QString text = e.range()->SelText();
    e.select(1, 8, 0, 4);
    const std::vector<TGPRectF> backwards = e.range()->MarkedRects();
    ASSERT_EQ(forwards.size(), backwards.size());
    for (size_t i = 0; i < forwards.size(); ++i) {
        EXPECT_EQ(forwards[i].X, backwards[i].X);
        EXPECT_EQ(forwards[i].Y, backwards[i].Y);
        EXPECT_EQ(forwards[i].Width, backwards[i].Width);
        EXPECT_EQ(forwards[i].Height, backwards[i].Height);
    }
    EXPECT_EQ(e.range()->SelText(), text);
    EXPECT_EQ(text, QStringLiteral("recht langer Satz, der umbricht.\r\nUnd noch"));

    // Every line but the last reaches the right edge; the last ends behind its last character.
    const float right = e.Text->OutRect().Right();
    const TMyFormTextParagraph* first = e.para(0);
    ASSERT_GT(first->Lines().Count(), 1);
    for (int l = 0; l < first->Lines().Count(); ++l)
        EXPECT_TRUE(covers(e.range(), right - 1, first->Lines().GetLine(l)->LineRect().Y + 1)) << l;
    const TMyFormTextLine* last = e.para(1)->Lines().GetLine(0);
    EXPECT_FALSE(covers(e.range(), right - 1, last->LineRect().Y + 1));
    EXPECT_TRUE(covers(e.range(), 1, last->LineRect().Y + 1));
    // The marked area is hit in editor pixels.
    EXPECT_TRUE(
        e.range()->IsClicked(LengthToPixels(right - 1), LengthToPixels(first->Lines().GetLine(1)->LineRect().Y + 5)));

    // An empty range marks nothing and is never clicked.
    e.at(0, 3);
    EXPECT_TRUE(e.range()->MarkedRects().empty());
    EXPECT_FALSE(e.range()->IsClicked(1, 1));
}

TEST(FormEditRange, AttributeOnTheWordAtTheCaret)
{
    // One word over three parts, beginning inside the first: "xx ab" + "cd" + "ef gh".
    TEditor e;
    TMyFormTextParagraph* p = emptyPara(*e.Text);
    addPart(p, QStringLiteral("xx ab"), mfttNone);
    addPart(p, QStringLiteral("cd"), mfttNone)->SetItalic(true);
    addPart(p, QStringLiteral("ef gh"), mfttParaEnd);
    e.format(3000);
    e.at(0, 8); // between "e" and "f"
    e.range()->SetFontBold(bsTrue);
    // The caret's part to the word's end with its blank, and the word's first part; "cd" stays.
    ASSERT_EQ(p->PartsCount(), 5);
    EXPECT_EQ(describe(*e.Text), "T'xx'S|T'ab'N|T'cd'N|T'ef'S|T'gh'P");
    const TBoolState expected[] = {bsIndefinite, bsTrue, bsIndefinite, bsTrue, bsIndefinite};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(p->GetPart(i)->Bold(), expected[i]) << i;
    EXPECT_EQ(e.where(), "0:8");
    EXPECT_TRUE(e.undo()->Count() == 1);
}

TEST(FormEditRange, CaretAtAPartsEnd)
{
    // Followed by a text part: nothing changes.
    TEditor e;
    TMyFormTextParagraph* p = emptyPara(*e.Text);
    addPart(p, QStringLiteral("ab"), mfttNone);
    addPart(p, QStringLiteral("cd"), mfttParaEnd)->SetItalic(true);
    e.format(3000);
    e.at(0, 2);
    e.range()->SetFontBold(bsTrue);
    EXPECT_EQ(p->GetPart(0)->Bold(), bsIndefinite);
    EXPECT_EQ(p->GetPart(1)->Bold(), bsIndefinite);

    // Followed by a variable: that variable alone.
    TEditor v(QStringLiteral("ab»N« cd"));
    v.at(0, 2);
    v.range()->SetFontColor(0xFF0000FF);
    EXPECT_EQ(describe(*v.Text), "T'ab'N|V'N'V|T' cd'P");
    EXPECT_EQ(v.para(0)->GetPart(0)->FontColor(), 0u);
    EXPECT_EQ(v.para(0)->GetPart(1)->FontColor(), 0xFF0000FFu);
    EXPECT_EQ(v.para(0)->GetPart(2)->FontColor(), 0u);
}

TEST(FormEditRange, SelectionEndingAtAPartsEndChangesOnlyItsParts)
{
    TMixed e;
    e.select(0, 2, 0, 4); // exactly "cd"
    e.range()->SetUnderline(mftuDouble);
    const TMyFormTextParagraph* p = e.para(0);
    ASSERT_EQ(p->PartsCount(), 3);
    EXPECT_EQ(p->GetPart(0)->Underline(), mftuNone);
    EXPECT_EQ(p->GetPart(1)->Underline(), mftuDouble);
    EXPECT_EQ(p->GetPart(2)->Underline(), mftuSingle);
    EXPECT_EQ(e.range()->SelText(), "cd");
    EXPECT_EQ(e.range()->TextAttributes()->Underline(), mftuDouble);

    // A selection inside a part splits it at both ends and stays marked.
    e.select(0, 3, 0, 6); // "d" + "ef"
    e.range()->SetFontItalic(bsTrue);
    EXPECT_EQ(e.range()->SelText(), "def");
    EXPECT_EQ(e.range()->TextAttributes()->Italic(), bsTrue);
    EXPECT_EQ(describe(*e.Text), "T'ab'N|T'c'N|T'd'N|T'ef'P");
    EXPECT_EQ(e.para(0)->GetPart(1)->Italic(), bsIndefinite);
}

TEST(FormEditRange, CollectedValuesApplyAtOnceAndKeepMixedColours)
{
    TMixed e;
    e.select(0, 0, 0, 6);
    TMyFormTextAttributes* a = e.range()->TextAttributes();
    a->BeginUpdate();
    a->SetFontName(QStringLiteral("DejaVu Sans"));
    a->SetItalic(bsTrue);
    EXPECT_EQ(e.para(0)->GetPart(0)->FontName(), ""); // nothing applied yet
    a->EndUpdate();
    const TMyFormTextParagraph* p = e.para(0);
    for (int i = 0; i < p->PartsCount(); ++i) {
        EXPECT_EQ(p->GetPart(i)->AktFontName(), "DejaVu Sans") << i;
        EXPECT_TRUE(p->GetPart(i)->AktItalic()) << i;
    }
    // Mixed values stay mixed: sizes, boldness and colours are what they were.
    EXPECT_EQ(p->GetPart(0)->AktFontColor(), 0xFF000000u);
    EXPECT_EQ(p->GetPart(1)->AktFontColor(), 0xFFFF0000u);
    EXPECT_EQ(p->GetPart(1)->AktFontSize(), 14);
    EXPECT_TRUE(p->GetPart(0)->AktBold());
    EXPECT_FALSE(p->GetPart(2)->AktBold());

    // A setter ignores the marker and the current value.
    const int steps = e.undo()->Count();
    a->SetBold(bsIndefinite);
    a->SetItalic(bsTrue);
    EXPECT_EQ(e.undo()->Count(), steps);
    // Back to the text's defaults.
    a->SetDefault();
    for (int i = 0; i < p->PartsCount(); ++i)
        EXPECT_EQ(p->GetPart(i)->FontName(), "") << i;
}

TEST(FormEditRange, ParagraphAttributesOfEveryTouchedParagraph)
{
    TEditor e(QStringLiteral("eins\rzwei\rdrei"));
    e.select(0, 2, 1, 1);
    e.range()->SetJustification(btjustCenter);
    e.range()->SetMarginTop(20);
    EXPECT_EQ(e.para(0)->Justification(), btjustCenter);
    EXPECT_EQ(e.para(1)->Justification(), btjustCenter);
    EXPECT_EQ(e.para(2)->Justification(), btjustLeft);
    EXPECT_EQ(e.para(1)->MarginTop(), 20);
    EXPECT_EQ(e.para(2)->MarginTop(), 0);
    e.select(1, 0, 2, 1);
    EXPECT_EQ(e.range()->ParaAttributes()->Justification(), MFTMixedJustification);
    EXPECT_TRUE(std::isinf(e.range()->ParaAttributes()->MarginTop()));
    // Without a selection: the caret's paragraph.
    e.at(2, 0);
    e.range()->ParaAttributes()->SetBackColor(0xFFFFFF00);
    EXPECT_EQ(e.para(2)->BackColor(), 0xFFFFFF00u);
    EXPECT_EQ(e.para(1)->BackColor(), 0u);
}
