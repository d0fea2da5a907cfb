// Tests of the editing operations: characters of parts, splitting and joining, deleting ranges, typing at the caret.
#include "tests/text/formedit_support.h"

#include "text/formtext/formtextattributes.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>

using namespace fttest;

namespace {

// Applies editing operations to small texts and compares the result with short strings. In those
// from describe, "T'ab'S|T'cd'P" is a text part "ab" ended by a blank, then "cd" ended by the
// paragraph end, with V for variables and " / " between paragraphs. The tests climb from one part
// over paragraphs, attributes and ranges to the caret, whose table also checks where it ends up.
// Texts put together by hand go through format before a caret or selection is used on them,
// because positions need the layout.
const QChar Backspace(8);

// The code letter's place in the string is the enum value, so both must keep the same order: 'N'
// gives 0, 'S' 4 and 'P' 9. A letter not listed gives -1, which is none of them.
TMFTTerminator terminatorOf(char code)
{
    return TMFTTerminator(QByteArray("NVHhSLBCRP").indexOf(code));
}

} // namespace

TEST(FormEditParts, CharactersOfAPart)
{
    struct TCase {
        const char* Name;
        QString Text;
        char Terminator;
        std::function<void(TMyFormTextPart*)> Edit;
        // Tells a blank in the text from a blank as terminator: "abS" is "ab" closed by a blank,
        // while "ab N" has the blank as its third character and no terminator.
        QString Expected; // text and terminator code
    };
    // Indices start at 1, and a blank terminator has an index too: in "ab" with S it is 3.
    // Inserting "c" at 4 lands behind it, so the blank has to become a character, giving "ab c"
    // with N.
    const auto insert = [](int index, char ch) { return [=](TMyFormTextPart* p) { p->InsertChar(index, QChar(ch)); }; };
    // The end is exclusive: 2 to 4 takes "bc" out of "abcd". An end past the part, such as
    // INT_MAX, means up to its end and takes the terminating blank along.
    const auto erase = [](int from, int to) { return [=](TMyFormTextPart* p) { p->DeleteChars(from, to); }; };
    const TCase cases[] = {
        {"a blank at the end of a word becomes the terminator", "ab", 'N', insert(3, ' '), "abS"},
        {"a letter behind the blank terminator", "ab", 'S', insert(4, 'c'), "ab cN"},
        {"a letter before the blank terminator", "ab", 'S', insert(3, 'c'), "abcS"},
        {"a blank into an empty part", "", 'N', insert(1, ' '), "S"},
        {"a blank at the paragraph's end is a character", "", 'P', insert(1, ' '), " P"},
        {"a blank keeps a manual line break", "", 'R', insert(1, ' '), " R"},
        {"a letter before the first one", "ab", 'P', insert(1, 'x'), "xabP"},
        {"deleting inside the text", "abcd", 'S', erase(2, 4), "adS"},
        {"deleting up to the blank keeps it", "ab", 'S', erase(1, 3), "S"},
        {"deleting the blank too", "ab", 'S', erase(1, 4), "N"},
        {"deleting to the end from a blank inside", "ab cd", 'S', erase(4, INT_MAX), "ab N"},
        {"DeleteChar", "abc", 'N', [](TMyFormTextPart* p) { p->DeleteChar(2); }, "acN"},
    };
    for (const TCase& c : cases) {
        auto text = newText();
        TMyFormTextPart* part = addPart(emptyPara(*text), c.Text, terminatorOf(c.Terminator));
        c.Edit(part);
        EXPECT_EQ(part->Text() + QChar::fromLatin1(terminatorCode(part->Terminator())), c.Expected) << c.Name;
    }
}

TEST(FormEditParts, SplittingJoiningAndReducing)
{
    TEditor e(QStringLiteral("ab cd"));
    TMyFormTextParagraph* p = e.para(0);
    // Split right after the blank: the blank ends the first part, in neither text.
    int part = 0, run = 1, ch = 0;
    // The call changes its index arguments in place: part goes in as 0 and comes back as 1, the
    // place for a new part between the two halves.
    p->InsertAfterPart(part, run, ch);
    EXPECT_EQ(describe(*e.Text), "T'ab'S|T'cd'P");
    EXPECT_EQ(part, 1);
    p->ReduceTextParts();
    EXPECT_EQ(describe(*e.Text), "T'ab cd'P");

    // A variable between equal parts keeps all three apart; an empty part inside a word goes.
    TEditor v(QStringLiteral("ab »N«cd"));
    addPart(v.para(0), QString(), mfttNone);
    // The empty part was appended at index 3; moved to 1 it stands between "ab" and the variable.
    v.para(0)->PartList().Move(3, 1);
    EXPECT_EQ(describe(*v.Text), "T'ab'S|T''N|V'N'V|T'cd'P");
    v.para(0)->ReduceTextParts();
    EXPECT_EQ(describe(*v.Text), "T'ab'S|V'N'V|T'cd'P");
    // The first part is never deleted by index.
    v.para(0)->DeleteTextPart(0);
    EXPECT_EQ(v.para(0)->PartsCount(), 3);

    // Joining paragraphs: the line end goes, equal neighbours merge.
    TEditor j(QStringLiteral("ab\rcd"));
    // Appending alone is not enough: the second paragraph is still in the list and has to be
    // deleted.
    j.para(0)->Append(j.para(1));
    j.Text->ParaList().Delete(1);
    EXPECT_EQ(describe(*j.Text), "T'abcd'P");

    // Splitting a paragraph keeps a blank before the split as a character.
    TEditor s(QStringLiteral("ab cd"));
    // The constructor takes everything from part 0, run 1, character 0 onwards out of the old
    // paragraph. The blank cannot stay a terminator, since the old paragraph's last part now needs
    // that place for the paragraph end.
    s.Text->ParaList().Insert(1, new TMyFormTextParagraph(s.para(0), 0, 1, 0));
    EXPECT_EQ(describe(*s.Text), "T'ab 'P / T'cd'P");
}

TEST(FormEditParts, AttributesSkipTheirMarkers)
{
    auto text = newText();
    TMyFormTextPart* part = addPart(emptyPara(*text), QStringLiteral("x"), mfttParaEnd);
    part->SetFontColor(0xFFFF0000);
    TMyFormEditRange range(text.get());
    TMyFormTextAttributes attributes(&range);
    attributes.BeginUpdate();
    attributes.SetAttributes(part);
    attributes.BeginUpdate();
    attributes.SetFontColor(MFTMixedColor);
    attributes.SetFontSize(20);
    attributes.SetBold(bsTrue);
    // One call carries the marker and the real values: the marker skips only its own attribute,
    // while size and bold still arrive.
    part->SetAttribute(&attributes);
    EXPECT_EQ(part->FontColor(), 0xFFFF0000u); // the marker colour is never applied
    EXPECT_EQ(part->FontSize(), 20);
    EXPECT_EQ(part->Bold(), bsTrue);

    // Paragraph attributes: infinite values and markers leave the values alone.
    TMyFormParaAttributes para(&range);
    para.SetAttributes(text->GetPara(0));
    para.BeginUpdate();
    para.SetMarginTop(12);
    para.SetJustification(btjustCenter);
    para.SetLineDistance(mftldDifferent);
    text->GetPara(0)->SetAttribute(&para);
    EXPECT_EQ(text->GetPara(0)->MarginTop(), 12);
    EXPECT_EQ(text->GetPara(0)->Justification(), btjustCenter);
    EXPECT_EQ(text->GetPara(0)->LineDistance(), mftldEinzeilig);
}

TEST(FormEditParts, DeleteRangeAcrossParagraphs)
{
    // From the middle of the first paragraph's second part into the middle of the third paragraph's
    // third part: the head of the one and the tail of the other remain, joined.
    TEditor e;
    e.Text->ParaList().Clear();
    const QStringList words = {QStringLiteral("eins"), QStringLiteral("zwei"), QStringLiteral("drei")};
    for (int i = 0; i < 3; ++i) {
        auto* para = new TMyFormTextParagraph(e.Text.get(), false);
        for (int k = 0; k < 3; ++k) {
            // The first paragraph reads "eins0 zwei0 drei0": the digit tells which paragraph a
            // remaining piece came from.
            TMyFormTextPart* part = addPart(para, words[k] + QString::number(i), k == 2 ? mfttParaEnd : mfttSpace);
            part->SetBold(k == 1); // neighbours differ, so nothing merges by itself
        }
        e.Text->ParaList().Add(para);
    }
    e.format(3000);
    // Offset 8 is 6 for "eins0 " plus 2 for "zw"; offset 14 is 12 for two words with their blanks
    // plus 2 for "dr".
    e.select(0, 8, 2, 14); // keeps "eins0 zw" and "ei2"
    e.range()->DeleteRange();
    EXPECT_EQ(e.plain(), "eins0 zwei2");
    // "zw" loses its blank terminator with the deleted text and now ends in N, so it runs straight
    // into "ei2"; different boldness keeps them two parts.
    EXPECT_EQ(describe(*e.Text), "T'eins0'S|T'zw'N|T'ei2'P");
    EXPECT_EQ(e.where(), "0:8");
    EXPECT_TRUE(e.range()->IsEmpty());
}

TEST(FormEditCaret, EditsAsBeforeAfterTable)
{
    struct TCase {
        const char* Name;
        QString Text;
        int Para, Offset;
        std::function<void(TEditor&)> Edit;
        QString Expected; // the paragraphs' plain text, "/" between them
        QString Caret;
    };
    const auto type = [](const QString& s) { return [=](TEditor& e) { e.type(s); }; };
    const auto overwrite = [](const QString& s) {
        return [=](TEditor& e) {
            e.Caret->SetInsertMode(false);
            e.type(s);
        };
    };
    const auto del = [](TEditor& e) { e.Caret->DeleteChar(); };
    const auto backspace = [](TEditor& e) { e.Caret->ProcessChar(Backspace, true); };
    // A variable is written »N« in the input and read back as «N». It takes one offset whatever
    // the length of its name: inserting "Ort" at 3 leaves the caret at 4. A function shows its
    // bare name but also counts as one.
    const TCase cases[] = {
        {"typing inserts", "Hallo", 0, 2, type("xy"), "Haxyllo", "0:4"},
        {"a blank splits nothing visible", "Hallo", 0, 5, type(" Welt"), "Hallo Welt", "0:10"},
        {"backspace inside a word", "Hallo", 0, 3, backspace, "Halo", "0:2"},
        {"backspace removes the blank before a word", "ab cd", 0, 3, backspace, "abcd", "0:2"},
        {"backspace at a paragraph's start joins", "ab\rcd", 1, 0, backspace, "abcd", "0:2"},
        {"backspace at the text's start does nothing", "ab\rcd", 0, 0, backspace, "ab/cd", "0:0"},
        {"delete at a paragraph's end joins, the caret stays", "ab\rcd", 0, 2, del, "abcd", "0:2"},
        {"delete at the text's end does nothing", "ab\rcd", 1, 2, del, "ab/cd", "1:2"},
        {"delete a blank", "ab cd", 0, 2, del, "abcd", "0:2"},
        {"overwrite replaces the character behind the caret", "Hallo", 0, 1, overwrite("e"), "Hello", "0:2"},
        {"overwrite at the paragraph's end inserts", "Hallo", 0, 5, overwrite("!"), "Hallo!", "0:6"},
        {"overwrite a blank", "ab cd", 0, 2, overwrite("x"), "abxcd", "0:3"},
        {"typing before a variable ends the text before it", "ab »N«", 0, 3, type("x"), "ab x«N»", "0:4"},
        {"typing behind a variable", "»N« ab", 0, 1, type("x"), "«N»x ab", "0:2"},
        {"typing before a variable at the start", "»N« ab", 0, 0, type("x"), "x«N» ab", "0:1"},
        {"overwriting a variable replaces it", "ab »N«cd", 0, 3, overwrite("x"), "ab xcd", "0:4"},
        {"backspace removes a variable, also the first part", "»N«ab", 0, 1, backspace, "ab", "0:0"},
        {"delete removes a variable", "ab »N«cd", 0, 3, del, "ab cd", "0:3"},
        {"return splits the paragraph", "Hallo Welt", 0, 6, [](TEditor& e) { e.Caret->InsertParagraph(); },
         "Hallo /Welt", "1:0"},
        {"return behind a blank part", "ab »N«", 0, 3, [](TEditor& e) { e.Caret->InsertParagraph(); }, "ab /«N»",
         "1:0"},
        {"shift+return is a manual line break", "ab", 0, 1, [](TEditor& e) { e.Caret->ProcessChar(QChar(13), true); },
         "a\rb", "0:2"},
        {"insert a variable", "ab cd", 0, 3, [](TEditor& e) { e.Caret->InsertVariable(QStringLiteral("Ort")); },
         "ab «Ort»cd", "0:4"},
        {"insert a function", "ab", 0, 1, [](TEditor& e) { e.Caret->InsertFunction(QStringLiteral("Datum")); },
         "aDatumb", "0:2"},
        {"insert text", "ab", 0, 1, [](TEditor& e) { e.Caret->InsertText(QStringLiteral("x y")); }, "ax yb", "0:4"},
        {"typing over a selection", "Hallo Welt", 0, 0,
         [](TEditor& e) {
             // This selection replaces the caret position set by the loop. The characters from
             // offset 1 up to 9 go and "i" takes their place, so "Hit" remains with the caret at
             // 2.
             e.select(0, 1, 0, 9);
             e.type(QStringLiteral("i"));
         },
         "Hit", "0:2"},
        {"deleting a whole paragraph's text", "ab cd\rx", 0, 0,
         [](TEditor& e) {
             // With a selection, DeleteChar removes all of it instead of one character; the
             // paragraph stays, though empty.
             e.select(0, 0, 0, 5);
             e.Caret->DeleteChar();
         },
         "/x", "0:0"},
    };
    for (const TCase& c : cases) {
        TEditor e(c.Text);
        e.at(c.Para, c.Offset);
        c.Edit(e);
        EXPECT_EQ(e.plain(), c.Expected) << c.Name;
        EXPECT_EQ(e.where(), c.Caret) << c.Name;
        EXPECT_TRUE(e.range()->IsEmpty()) << c.Name;
        // Every paragraph still ends in its closing text part.
        for (int i = 0; i < e.Text->ParaCount(); ++i) {
            // Even where a variable comes last, as in "ab x«N»", a text part after it has to carry
            // the paragraph end.
            const TMyFormTextPart* last = e.para(i)->GetPart(e.para(i)->PartsCount() - 1);
            EXPECT_TRUE(last->Terminator() == mfttParaEnd && !last->IsValuePart()) << c.Name;
        }
    }
}

TEST(FormEditCaret, SelectionDeletionKeepsTheCaretAtItsStart)
{
    // Deleting "cd" + "e" across a part boundary: the caret stays before "f", not one further.
    TEditor e;
    TMyFormTextParagraph* p = emptyPara(*e.Text);
    addPart(p, QStringLiteral("ab cd"), mfttNone);
    addPart(p, QStringLiteral("ef"), mfttParaEnd)->SetBold(true);
    e.format(3000);
    // The second part begins at offset 5, so 3 to 6 covers "cd" and "e".
    e.select(0, 3, 0, 6);
    e.range()->DeleteRange();
    EXPECT_EQ(describe(*e.Text), "T'ab'S|T'f'P");
    EXPECT_EQ(e.where(), "0:3");
    // Typing shows where the caret really stands: one place too far would give "ab fX".
    e.type(QStringLiteral("X"));
    EXPECT_EQ(e.plain(), "ab Xf");

    // Deleting "b" of "ab " keeps the blank that follows it.
    TEditor blank;
    p = emptyPara(*blank.Text);
    addPart(p, QStringLiteral("ab"), mfttSpace);
    addPart(p, QStringLiteral("cd"), mfttParaEnd)->SetItalic(true);
    blank.format(3000);
    // The range ends at 2, before the blank terminator, which must survive although its part loses
    // its last letter.
    blank.select(0, 1, 0, 2);
    blank.range()->DeleteRange();
    EXPECT_EQ(blank.plain(), "a cd");
}

TEST(FormEditCaret, InsertCharInAFontOfItsOwn)
{
    TEditor e(QStringLiteral("abc"));
    e.at(0, 1);
    e.Caret->InsertChar(QChar(0x263A), QStringLiteral("DejaVu Sans"));
    EXPECT_EQ(e.plain(), QStringLiteral("a") + QChar(0x263A) + QStringLiteral("bc"));
    // Stops here on a wrong count, since the next lines read part 1. The sign gets a part of its
    // own because its font differs from its neighbours'.
    ASSERT_EQ(e.para(0)->PartsCount(), 3);
    EXPECT_EQ(e.para(0)->GetPart(1)->Text(), QString(QChar(0x263A)));
    EXPECT_EQ(e.para(0)->GetPart(1)->FontName(), "DejaVu Sans");
    EXPECT_EQ(e.where(), "0:2");

    // In the font at the caret it is plain typing.
    TEditor same(QStringLiteral("abc"));
    same.at(0, 1);
    same.Caret->InsertChar(QLatin1Char('x'), QStringLiteral("Arial"));
    EXPECT_EQ(describe(*same.Text), "T'axbc'P");
}

TEST(FormEditCaret, ChangingAVariableAndAFunction)
{
    TEditor e(QStringLiteral("a »Name« b"));
    auto* var = dynamic_cast<TMyFormTextVariable*>(e.para(0)->GetPart(1));
    ASSERT_NE(var, nullptr);
    int changes = 0;
    e.Caret->OnChange = [&](TMyFormCaretPos*) { ++changes; };
    e.Caret->ChangeVarName(var, QStringLiteral("Vorname"));
    EXPECT_EQ(e.plain(), "a «Vorname» b");
    EXPECT_EQ(changes, 1);
    // Undo brings back the old name, so a rename has to be recorded as an undo step.
    e.Caret->CallUndo();
    EXPECT_EQ(e.plain(), "a «Name» b");

    e.at(0, 0);
    e.Caret->InsertFunction(QStringLiteral("Datum"));
    auto* function = dynamic_cast<TMyFormTextFunction*>(e.para(0)->GetPart(0));
    ASSERT_NE(function, nullptr);
    e.Caret->ChangeFunction(function, QStringLiteral("Zeit"));
    EXPECT_EQ(e.plain(), "Zeita «Name» b");
}
