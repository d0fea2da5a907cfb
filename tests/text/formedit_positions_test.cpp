// Tests of positions in a laid-out formatted text: offsets and indices both ways, clicks, caret sizes and moves.
#include "tests/text/formedit_support.h"

#include "text/formtext/formtextfonts.h"

#include <gtest/gtest.h>

#include <functional>

using namespace fttest;

namespace {

const QString SoftHyphen = QString(QChar(0x00A6));
const QString LongWord = QStringLiteral("Donaudampfschifffahrtsgesellschaftskapitänsmütze");

// One paragraph of three lines: "Allerherzlichste " / "gute «Vorname» Ka¦" / "pitän": a part wrapped at a
// blank, a variable, and a word broken at its soft hyphen. A second paragraph holds a word wider than
// a line, cut by force.
struct TFixture : TEditor {
    TFixture()
    {
        TMyFormTextParagraph* p = emptyPara(*Text);
        addPart(p, QStringLiteral("Allerherzlichste gute"), mfttSpace);
        addVariable(p, QStringLiteral("Vorname"));
        addPart(p, QStringLiteral("Ka") + SoftHyphen + QStringLiteral("pitän"), mfttParaEnd);
        auto* second = new TMyFormTextParagraph(Text.get(), false);
        addPart(second, LongWord, mfttParaEnd);
        Text->ParaList().Add(second);
        format(5000);
        // The second line just fits, from "gute" to the soft hyphen; so does the first word.
        Width = std::max(p->GetPart(2)->GetSubPart(0)->TextRect().Right() - p->GetPart(0)->GetSubPart(1)->TextRect().X,
                         p->GetPart(0)->GetSubPart(0)->Width())
                + 1;
        format(Width);
    }
    float Width = 0;
};

struct TIndices {
    int P, S, C;
    friend bool operator==(const TIndices&, const TIndices&) = default;
};

TIndices indicesAt(const TEditor& e, int offset, bool moveBehind, bool nextPart = false)
{
    TMyFormTextPos pos(e.Text.get());
    pos.SetPosition(0, offset);
    pos.SetNextPart(nextPart);
    TIndices i{};
    pos.GetPosIndices(i.P, i.S, i.C, moveBehind);
    return i;
}

int offsetOf(const TEditor& e, TIndices i)
{
    TMyFormTextPos pos(e.Text.get());
    pos.SetPosition(0, 0);
    pos.SetNewPos(i.P, i.S, i.C, false);
    return pos.Offset();
}

const TMyFormTextSubPart* run(const TEditor& e, int part, int sub, int para = 0)
{
    return e.para(para)->GetPart(part)->GetSubPart(sub);
}

} // namespace

TEST(FormEditPositions, FixtureLaysOutAsIntended)
{
    TFixture e;
    EXPECT_EQ(runTerminators(e.para(0)), "LSVBP");
    EXPECT_EQ(e.para(0)->Lines().Count(), 3);
    EXPECT_EQ(e.para(0)->CharCount(), 31);
    EXPECT_GE(e.para(1)->Lines().Count(), 3);
    EXPECT_TRUE(runTerminators(e.para(1)).startsWith("CC"));
}

TEST(FormEditPositions, OffsetsAndIndicesBothWays)
{
    TFixture e;
    struct TCase {
        int Offset;
        TIndices Plain;
        TIndices Behind;
    };
    const TCase cases[] = {
        {0, {0, 0, 0}, {0, 0, 0}},
        {16, {0, 0, 16}, {0, 0, 16}}, // before the blank the line broke at
        {17, {0, 0, 17}, {0, 0, 17}}, // behind it: still the first run, which is not the part's last
        {18, {0, 1, 1}, {0, 1, 1}},
        {22, {0, 1, 5}, {1, 0, 0}}, // behind the part's blank: the variable with MoveBehind
        {23, {1, 0, 1}, {2, 0, 0}}, // behind the variable
        {26, {2, 0, 3}, {2, 0, 3}}, // behind the soft hyphen
        {27, {2, 1, 1}, {2, 1, 1}},
        {31, {2, 1, 5}, {2, 1, 5}}, // the paragraph's end
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(indicesAt(e, c.Offset, false), c.Plain) << c.Offset;
        EXPECT_EQ(indicesAt(e, c.Offset, true), c.Behind) << c.Offset;
        EXPECT_EQ(offsetOf(e, c.Plain), c.Offset) << c.Offset;
        EXPECT_EQ(offsetOf(e, c.Behind), c.Offset) << c.Offset;
    }
    // NextPart puts a part boundary at the later part; an offset past the paragraph stays at its end.
    EXPECT_EQ(indicesAt(e, 22, false, true), (TIndices{1, 0, 0}));
    EXPECT_EQ(indicesAt(e, 99, false), (TIndices{2, 1, 5}));

    TMyFormTextPos pos(e.Text.get());
    pos.SetPosition(0, 23);
    EXPECT_EQ(pos.TextPart(), e.para(0)->GetPart(1));
    EXPECT_TRUE(pos.IsBehindPart(1, 0, 1));
    EXPECT_FALSE(pos.IsBehindPart(2, 1, 5)); // the last part has nothing behind it
}

TEST(FormEditPositions, ClicksChooseRunsAndCharacters)
{
    TFixture e;
    const TMyFormTextParagraph* p = e.para(0);
    const auto clicked = [&](float x, float y) {
        TIndices i{};
        int caretWidth = 0;
        p->GetClickedPos(x, y, i.P, i.S, i.C, caretWidth);
        return std::make_pair(i, caretWidth);
    };
    const float line1 = run(e, 0, 0)->TextRect().Y + 5;
    const float line2 = run(e, 0, 1)->TextRect().Y + 5;
    // Left of a line: its first run; right of it: its last run before the blank.
    EXPECT_EQ(clicked(-50, line2).first, (TIndices{0, 1, 0}));
    EXPECT_EQ(clicked(e.Width + 100, line1).first, (TIndices{0, 0, 16}));
    // Below every line: the paragraph's end.
    EXPECT_EQ(clicked(10, p->ParaRect().Bottom() + 1).first, (TIndices{2, 1, 5}));
    // Anywhere on a character: before it, the caret as wide as the character.
    const TMyFormTextSubPart* first = run(e, 0, 0);
    const float x = first->TextRect().X + first->CharPos(2) + first->CharWidths(2) * 0.8f;
    EXPECT_EQ(clicked(x, line1).first, (TIndices{0, 0, 2}));
    EXPECT_EQ(clicked(x, line1).second, LengthToPixels(first->CharWidths(2)));
    // The variable is one character as wide as the whole unit.
    const TMyFormTextSubPart* var = run(e, 1, 0);
    const auto onVar = clicked(var->TextRect().X + var->Width() / 2, line2);
    EXPECT_EQ(onVar.first, (TIndices{1, 0, 0}));
    EXPECT_EQ(onVar.second, LengthToPixels(var->Width()));

    // The caret takes the clicked place; paragraphs are chosen by height.
    e.Caret->SetCurrentPos(x, line1);
    EXPECT_EQ(e.where(), "0:2");
    const TMyFormTextSubPart* second = run(e, 0, 0, 1);
    e.Caret->SetCurrentPos(second->TextRect().X + second->CharPos(3) + 1, e.para(1)->ParaRect().Y + 5);
    EXPECT_EQ(e.where(), "1:3");
    e.Caret->SetCurrentPos(x, 1e6f);
    EXPECT_EQ(e.where(), QStringLiteral("1:%1").arg(LongWord.size()));
}

TEST(FormEditPositions, CaretSizesAndPoints)
{
    TFixture e;
    const TMyFormTextFont* font = e.para(0)->GetPart(0)->Font();
    const int lineHeight = LengthToPixels(font->LineHeight());
    const TMyFormTextSubPart* first = run(e, 0, 0);

    // Insert mode: a one-pixel bar as high as the line, at the character's left edge.
    e.at(0, 2);
    QRect caret = e.Caret->UpdateCaret(10, 20, true, false);
    EXPECT_EQ(caret.size(), QSize(1, lineHeight));
    EXPECT_EQ(caret.left(), LengthToPixels(first->CharPos(2)) + 10);
    EXPECT_EQ(caret.top(), LengthToPixels(first->TextRect().Bottom() - font->LineHeight() + font->ExtLeading()) + 20);

    // Overwrite mode: a block as wide as the character under the caret.
    e.Caret->SetInsertMode(false);
    e.at(0, 2);
    caret = e.Caret->UpdateCaret(0, 0, true, false);
    EXPECT_EQ(caret.size(), QSize(LengthToPixels(first->CharWidths(2)), lineHeight));

    // Before the variable in insert mode: a line one pixel high under the whole unit, on the line's bottom.
    e.Caret->SetInsertMode(true);
    TMyFormTextVariable* selected = nullptr;
    e.Caret->OnVarSelected = [&](TMyFormCaretPos*, TMyFormTextVariable* v) { selected = v; };
    e.at(0, 22);
    caret = e.Caret->UpdateCaret(0, 0, true, false);
    const TMyFormTextSubPart* var = run(e, 1, 0);
    EXPECT_EQ(caret, QRect(LengthToPixels(var->TextRect().X), LengthToPixels(var->TextRect().Bottom()),
                           LengthToPixels(var->Width()), 1));
    EXPECT_EQ(selected, e.para(0)->GetPart(1));
    // Overwriting, the variable is covered by a block.
    e.Caret->SetInsertMode(false);
    e.at(0, 22);
    EXPECT_EQ(e.Caret->UpdateCaret(0, 0, true, false).size(), QSize(LengthToPixels(var->Width()), lineHeight));
    // A selection reports no variable.
    e.select(0, 20, 0, 23);
    EXPECT_EQ(selected, nullptr);

    // Behind the blank the line broke at, the caret stands at the start of the next line.
    e.Caret->SetInsertMode(true);
    e.at(0, 17);
    EXPECT_FLOAT_EQ(e.Caret->CurrentPos().X, run(e, 0, 1)->TextRect().X);
    EXPECT_GT(e.Caret->CurrentPos().Y, first->TextRect().Bottom() - 1);
}

TEST(FormEditPositions, MovesAsATable)
{
    TFixture e;
    const int longEnd = int(LongWord.size());
    using TMove = std::function<void(TMyFormCaretPos*)>;
    const TMove left = [](TMyFormCaretPos* c) { c->MoveLeft(); };
    const TMove right = [](TMyFormCaretPos* c) { c->MoveRight(); };
    const TMove home = [](TMyFormCaretPos* c) { c->MoveLineStart(); };
    const TMove end = [](TMyFormCaretPos* c) { c->MoveLineEnd(); };
    const TMove textStart = [](TMyFormCaretPos* c) { c->MoveTextStart(); };
    const TMove textEnd = [](TMyFormCaretPos* c) { c->MoveTextEnd(); };
    struct TCase {
        const char* Name;
        int Para, Offset;
        TMove Move;
        QString Expected;
        bool Notifies = true;
    };
    const TCase cases[] = {
        {"left at the text's start stays", 0, 0, left, "0:0"},
        {"right at the text's end stays", 1, longEnd, right, QStringLiteral("1:%1").arg(longEnd)},
        {"right over the variable is one step", 0, 22, right, "0:23"},
        {"left over the variable is one step", 0, 23, left, "0:22"},
        {"right at a paragraph's end", 0, 31, right, "1:0"},
        {"left at a paragraph's start", 1, 0, left, "0:31"},
        {"end of a line broken at a blank: behind the blank", 0, 2, end, "0:17"},
        {"end passes the soft-hyphen break", 0, 19, end, "0:31"},
        {"home passes the soft-hyphen break", 0, 29, home, "0:17"},
        {"home in the paragraph's first line (the caret update tells)", 0, 5, home, "0:0", false},
        {"end passes forced breaks", 1, 2, end, QStringLiteral("1:%1").arg(longEnd)},
        {"home passes forced breaks", 1, longEnd - 1, home, "1:0"},
        {"text end", 0, 3, textEnd, QStringLiteral("1:%1").arg(longEnd)},
        {"text start", 1, 3, textStart, "0:0"},
    };
    for (const TCase& c : cases) {
        e.at(c.Para, c.Offset);
        int changes = 0;
        e.Caret->OnSelChange = [&](TMyFormCaretPos*) { ++changes; };
        c.Move(e.Caret.get());
        EXPECT_EQ(e.where(), c.Expected) << c.Name;
        EXPECT_EQ(changes > 0, c.Notifies) << c.Name;
        e.Caret->OnSelChange = nullptr;
    }
}

TEST(FormEditPositions, DownThenUpReturnsToTheSameX)
{
    TFixture e;
    e.at(0, 12);
    const float x = e.Caret->CurrentPos().X;
    QStringList down;
    for (int i = 0; i < 3; ++i) {
        e.Caret->MoveDown(false);
        e.Caret->UpdateCaret(0, 0, false, false);
        down << e.where();
    }
    // Line two, the short third line (its end), then the second paragraph.
    EXPECT_EQ(down[1], "0:31");
    EXPECT_EQ(down[2].left(2), "1:");
    EXPECT_FLOAT_EQ(e.Caret->CurrentPos().X, x);
    for (int i = 0; i < 3; ++i) {
        e.Caret->MoveUp(false);
        e.Caret->UpdateCaret(0, 0, false, false);
    }
    EXPECT_EQ(e.where(), "0:12");
    // Up on the first line and Down on the last stay on their line.
    e.Caret->MoveUp(false);
    EXPECT_EQ(e.where(), "0:12");
    e.at(1, int(LongWord.size()) - 1);
    e.Caret->MoveDown(false);
    EXPECT_EQ(e.Caret->ParaIdx(), 1);
    // Shift extends the selection.
    e.at(0, 5);
    e.Caret->MoveDown(true);
    EXPECT_FALSE(e.range()->IsEmpty());
}
