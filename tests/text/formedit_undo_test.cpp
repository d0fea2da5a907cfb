// Tests of formatted-text undo: steps per keystroke, the step limit, paragraph attributes, and steps that must not restore wrongly.
#include "tests/text/formedit_support.h"

#include <gtest/gtest.h>

using namespace fttest;

TEST(FormEditUndo, TypedCharactersComeBackOneByOne)
{
    TEditor e;
    e.type(QStringLiteral("abc"));
    EXPECT_EQ(e.plain(), "abc");
    ASSERT_EQ(e.undo()->Count(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(e.undo()->Item(i)->UndoAction(), mftaOnlyText) << i;
    const QStringList texts = {"ab", "a", ""};
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(e.Caret->CallUndo());
        EXPECT_EQ(e.plain(), texts[i]);
        // The caret stands before the character that went.
        EXPECT_EQ(e.where(), QStringLiteral("0:%1").arg(2 - i));
    }
    EXPECT_FALSE(e.Caret->CallUndo());
    EXPECT_FALSE(e.Caret->CanUndo());
    EXPECT_EQ(e.plain(), "");
}

TEST(FormEditUndo, OnlyTheNewestFiftyStepsAreKept)
{
    TEditor e;
    const QString typed = QStringLiteral("x") + QString(50, QLatin1Char('y'));
    e.type(typed);
    EXPECT_EQ(e.undo()->Count(), TMFTUndoStack::MaxSteps);
    int undone = 0;
    while (e.Caret->CallUndo())
        ++undone;
    EXPECT_EQ(undone, 50);
    EXPECT_EQ(e.plain(), "x"); // the first keystroke's step was dropped
}

TEST(FormEditUndo, JustificationStepRestoresEveryRecordedValueAndTheSelection)
{
    TEditor e(QStringLiteral("eins\rzwei\rdrei"));
    e.para(0)->SetMarginTop(5);
    e.para(1)->SetLeading(3);
    e.para(1)->SetLineDistance(mftldDurchschuss);
    e.select(0, 1, 1, 2);
    e.range()->SetJustification(btjustRight);
    ASSERT_EQ(e.undo()->Count(), 1);
    EXPECT_EQ(e.undo()->Item(0)->UndoAction(), mftaParaAttr);
    // Later paragraph changes record nothing...
    e.range()->SetMarginTop(30);
    e.range()->SetLineDistance(mftldZweizeilig);
    e.range()->SetParaBackColor(0xFF00FF00);
    EXPECT_EQ(e.undo()->Count(), 1);
    e.at(2, 1);
    // ... and are set back with the justification.
    ASSERT_TRUE(e.Caret->CallUndo());
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(e.para(i)->Justification(), btjustLeft) << i;
        EXPECT_EQ(e.para(i)->BackColor(), 0u) << i;
    }
    EXPECT_EQ(e.para(0)->MarginTop(), 5);
    EXPECT_EQ(e.para(1)->MarginTop(), 0);
    EXPECT_EQ(e.para(1)->LineDistance(), mftldDurchschuss);
    EXPECT_EQ(e.para(1)->Leading(), 3);
    EXPECT_EQ(e.range()->FromPos()->ParaIdx(), 0);
    EXPECT_EQ(e.range()->FromPos()->Offset(), 1);
    EXPECT_EQ(e.range()->ToPos()->ParaIdx(), 1);
    EXPECT_EQ(e.range()->ToPos()->Offset(), 2);
    EXPECT_EQ(e.where(), "1:2");
}

TEST(FormEditUndo, AStepOfAPartsTextOnlyWhereThePartSurvives)
{
    // Backspace empties the bold part: it goes and its neighbours merge, so the step is complete.
    TEditor e;
    TMyFormTextParagraph* p = emptyPara(*e.Text);
    addPart(p, QStringLiteral("ab"), mfttNone);
    addPart(p, QStringLiteral("x"), mfttNone)->SetBold(true);
    addPart(p, QStringLiteral("cd"), mfttParaEnd);
    e.format(3000);
    e.at(0, 3);
    e.Caret->ProcessChar(QChar(8), true);
    EXPECT_EQ(describe(*e.Text), "T'abcd'P");
    ASSERT_EQ(e.undo()->Count(), 1);
    EXPECT_EQ(e.undo()->Item(0)->UndoAction(), mftaComplete);
    ASSERT_TRUE(e.Caret->CallUndo());
    EXPECT_EQ(describe(*e.Text), "T'ab'N|T'x'N|T'cd'P");
    EXPECT_EQ(e.para(0)->GetPart(1)->Bold(), bsTrue);
    EXPECT_EQ(e.where(), "0:3");

    // Backspace inside a part that stays: the part's text alone.
    e.at(0, 5);
    e.Caret->ProcessChar(QChar(8), true);
    EXPECT_EQ(e.undo()->Item(0)->UndoAction(), mftaOnlyText);
    EXPECT_EQ(describe(*e.Text), "T'ab'N|T'x'N|T'c'P");
    ASSERT_TRUE(e.Caret->CallUndo());
    EXPECT_EQ(describe(*e.Text), "T'ab'N|T'x'N|T'cd'P");
}

TEST(FormEditUndo, ARestoreWritesNoOtherPart)
{
    TEditor e(QStringLiteral("ab cd"));
    e.undo()->UndoOnlyText(e.para(0)->GetPart(0));
    // The part at the recorded index is now a variable; a second step names a part that is gone.
    auto* var = new TMyFormTextVariable(e.para(0), e.para(0)->GetPart(0), QStringLiteral("N"));
    e.para(0)->PartList().Insert(0, var);
    e.undo()->UndoOnlyText(e.para(0)->GetPart(1));
    e.para(0)->PartList().Delete(1);
    e.format(3000);
    EXPECT_TRUE(e.Caret->CallUndo());
    EXPECT_TRUE(e.Caret->CallUndo());
    EXPECT_EQ(describe(*e.Text), "V'N'V");
    EXPECT_EQ(var->Text(), QString(QChar(0x00A4)));
}

TEST(FormEditUndo, OverwritingAndTypingOverASelection)
{
    TEditor e(QStringLiteral("Hallo Welt"));
    e.Caret->SetInsertMode(false);
    e.at(0, 1);
    e.type(QStringLiteral("e"));
    EXPECT_EQ(e.plain(), "Hello Welt");
    EXPECT_EQ(e.undo()->Item(0)->UndoAction(), mftaOnlyText);
    e.Caret->CallUndo();
    EXPECT_EQ(e.plain(), "Hallo Welt");

    // Typing over a selection: the keystroke's complete step and the deletion's.
    e.Caret->SetInsertMode(true);
    e.select(0, 0, 0, 6);
    e.type(QStringLiteral("X"));
    EXPECT_EQ(e.plain(), "XWelt");
    EXPECT_EQ(e.undo()->Count(), 2);
    e.Caret->CallUndo();
    e.Caret->CallUndo();
    EXPECT_EQ(e.plain(), "Hallo Welt");
    EXPECT_EQ(e.range()->SelText(), "Hallo ");
}

TEST(FormEditUndo, NewContentsForgetTheOldSteps)
{
    auto master = newText();
    master->SetText(QStringLiteral("Erster Text"), btjustLeft);
    auto other = newText();
    other->SetText(QStringLiteral("Zwei"), btjustLeft);
    TEditor e;
    e.Text->SetOrgFormText(master.get());
    e.format(3000);
    e.at(0, 6);
    e.type(QStringLiteral("!"));
    EXPECT_TRUE(e.Caret->CanUndo());
    e.Text->SetOrgFormText(other.get());
    e.format(3000);
    EXPECT_FALSE(e.Caret->CanUndo());
    EXPECT_EQ(e.where(), "0:0");
    EXPECT_FALSE(e.Caret->CallUndo());
    EXPECT_EQ(e.plain(), "Zwei");
    // The change notification writes the copy back to its master.
    e.type(QStringLiteral("x"));
    e.Caret->Change(false);
    EXPECT_EQ(other->AsString(), QStringLiteral("xZwei\r\n"));
}
