// Tests of the formatted-text clipboard: the own format's three forms byte for byte, plain text, pasting, damaged payloads.
#include "tests/text/formedit_support.h"

#include "drawing/images/extclipboard.h"
#include "foundation/errors.h"
#include "tests/common/test_support.h"

#include <gtest/gtest.h>

using fwktest::hex;
using namespace fttest;

namespace {

// The records of the FormText stream: a part's attribute block with everything inherited, and a
// paragraph's attribute record with the defaults (floats as 80-bit extended values).
const QByteArray Inherited = hex("12 00000000"             // font name ""
                                 "05 0000000000000080FF7F" // size +infinity
                                 "02 02 02 02"             // bold, italic indefinite
                                 "02 00"                   // font colour 0
                                 "08 08"                   // upper case, small capitals
                                 "02 01"                   // no underline
                                 "08"                      // word underline
                                 "02 00 02 00");           // underline and back colour 0
const QByteArray BoldAttributes = hex("12 00000000 05 0000000000000080FF7F"
                                      "02 01 02 02" // bold, italic inherited
                                      "02 00 08 08 02 01 08 02 00 02 00");
const QByteArray False = hex("08");
const QByteArray True = hex("09");

// A text part record: True, kind 0, the text (ASCII: short string), the terminator, the attributes.
QByteArray textPart(const QByteArray& ascii, int terminator, const QByteArray& attributes = Inherited)
{
    return True + hex("02 00") + hex("06") + QByteArray(1, char(ascii.size())) + ascii + hex("02")
           + QByteArray(1, char(terminator)) + attributes;
}

// "ab " plain, "cd " bold, "ef" plain.
struct TThreeParts : TEditor {
    TThreeParts()
    {
        TMyFormTextParagraph* p = emptyPara(*Text);
        addPart(p, QStringLiteral("ab"), mfttSpace);
        addPart(p, QStringLiteral("cd"), mfttSpace)->SetBold(true);
        addPart(p, QStringLiteral("ef"), mfttParaEnd);
        format(3000);
    }
};

void putOnClipboard(const QByteArray& payload)
{
    TExtClipboard& clipboard = ExtClipboard();
    clipboard.Open();
    clipboard.SetAsText(QStringLiteral("ersatz"));
    clipboard.SetMemoryStream(FormTextClipboardFormat, payload);
    clipboard.Close();
}

QString clipboardText()
{
    return ExtClipboard().GetAsText();
}

// Pastes into a fresh editor and selects what came in.
struct TPasted : TEditor {
    explicit TPasted(const QString& text = QString(), int offset = 0) : TEditor(text)
    {
        at(0, offset);
        range()->PasteFromClipboard();
        EndPara = Caret->ParaIdx();
        EndOffset = Caret->Offset();
        select(0, offset, EndPara, EndOffset);
    }
    int EndPara = 0;
    int EndOffset = 0;
};

} // namespace

TEST(FormEditClipboard, FormAGoldenBytes)
{
    TEditor e(QStringLiteral("Hallo Welt"));
    e.select(0, 2, 0, 5);
    const QByteArray expected = False + textPart("llo", 0) + False;
    EXPECT_EQ(e.range()->RangeData().toHex(' '), expected.toHex(' '));
    EXPECT_EQ(e.range()->SelText(), "llo");

    e.range()->CopyToClipboard();
    EXPECT_EQ(clipboardText(), "llo");
    QByteArray onClipboard;
    ASSERT_TRUE(ExtClipboard().GetMemoryStream(FormTextClipboardFormat, onClipboard));
    EXPECT_EQ(onClipboard, expected);
    // Write, read, write: pasted and copied again, the same bytes.
    TPasted pasted;
    EXPECT_EQ(pasted.range()->RangeData(), expected);
}

TEST(FormEditClipboard, FormBGoldenBytes)
{
    TThreeParts e;
    e.select(0, 1, 0, 7); // "b " "cd " "e"
    const QByteArray expected =
        True + textPart("b", 4) + textPart("cd", 4, BoldAttributes) + textPart("e", 0) + False + False;
    EXPECT_EQ(e.range()->RangeData().toHex(' '), expected.toHex(' '));
    EXPECT_EQ(e.range()->SelText(), "b cd e");
    e.range()->CopyToClipboard();
    TPasted pasted;
    EXPECT_EQ(pasted.range()->RangeData(), expected);
    EXPECT_EQ(pasted.range()->SelText(), "b cd e");
}

TEST(FormEditClipboard, FormCGoldenBytes)
{
    TEditor e(QStringLiteral("ab\rx\rcd"));
    e.select(0, 1, 2, 1);
    const QByteArray expected = True + textPart("b", 9) + False + True + ParaDefaults + textPart("x", 9) + False + False
                                + ParaDefaults + textPart("c", 0) + False;
    EXPECT_EQ(e.range()->RangeData().toHex(' '), expected.toHex(' '));
    EXPECT_EQ(e.range()->SelText(), "b\r\nx\r\nc");
    e.range()->CopyToClipboard();
    TPasted pasted;
    EXPECT_EQ(pasted.range()->RangeData(), expected);
    EXPECT_EQ(pasted.plain(), "b/x/c");
}

TEST(FormEditClipboard, PlainTextOfASelection)
{
    TEditor e(QStringLiteral("a »N« b\rc"));
    e.select(0, 0, 1, 1);
    EXPECT_EQ(e.range()->SelText(), QStringLiteral("a ¤ b\r\nc"));
    e.range()->CopyToClipboard();
    EXPECT_EQ(clipboardText(), QStringLiteral("a ¤ b\r\nc"));
    // A selection reaching behind a part's blank takes the blank; one ending before it does not.
    TThreeParts t;
    t.select(0, 3, 0, 6);
    EXPECT_EQ(t.range()->SelText(), "cd ");
    t.select(0, 3, 0, 5);
    EXPECT_EQ(t.range()->SelText(), "cd");
    // No selection, no text.
    t.at(0, 2);
    EXPECT_EQ(t.range()->SelText(), "");
}

TEST(FormEditClipboard, PastingGivesBackWhatWasCopied)
{
    // Whatever was copied comes in as it was: no blank behind the last part, no paragraph break in
    // front of the text behind the caret, attributes and variable names kept.
    struct TCase {
        const char* Name;
        int FromPara, FromOffset, ToPara, ToOffset;
    };
    const TCase cases[] = {
        {"inside one part", 0, 1, 0, 2},
        {"parts of one paragraph", 0, 1, 0, 6},
        {"from a word's end into a bold word", 0, 4, 0, 8},
        {"a variable alone", 0, 11, 0, 12},
        {"over a paragraph end", 0, 6, 1, 2},
        {"over three paragraphs", 0, 2, 2, 3},
        {"a paragraph end alone", 0, 12, 1, 0},
    };
    for (const TCase& c : cases) {
        TEditor source;
        TMyFormTextParagraph* p = emptyPara(*source.Text);
        addPart(p, QStringLiteral("Liebe"), mfttSpace);
        addPart(p, QStringLiteral("gute"), mfttSpace)->SetBold(true);
        addVariable(p, QStringLiteral("Name"))->SetFontColor(0xFF0000FF);
        addPart(p, QString(), mfttParaEnd);
        source.Text->ParaList().Add(new TMyFormTextParagraph(source.Text.get(), true));
        source.Text->GetPara(1)->GetPart(0)->SetText(QStringLiteral("zwei"));
        source.Text->ParaList().Add(new TMyFormTextParagraph(source.Text.get(), true));
        source.Text->GetPara(2)->GetPart(0)->SetText(QStringLiteral("drei"));
        source.format(3000);
        source.select(c.FromPara, c.FromOffset, c.ToPara, c.ToOffset);
        const QString copied = source.range()->SelText();
        source.range()->CopyToClipboard();

        TPasted pasted(QStringLiteral("xy"), 1);
        EXPECT_EQ(pasted.range()->SelText(), copied) << c.Name;
        EXPECT_EQ(pasted.Text->ParaCount(), 1 + copied.count(QStringLiteral("\r\n"))) << c.Name;
        EXPECT_TRUE(pasted.plain().startsWith(QLatin1Char('x'))) << c.Name;
        EXPECT_TRUE(pasted.plain().endsWith(QLatin1Char('y'))) << c.Name;
        for (int pi = 0; pi < pasted.Text->ParaCount(); ++pi)
            for (int k = 0; k < pasted.para(pi)->PartsCount(); ++k) {
                const TMyFormTextPart* part = pasted.para(pi)->GetPart(k);
                if (part->Text().contains(QStringLiteral("gut"))) {
                    EXPECT_EQ(part->Bold(), bsTrue) << c.Name;
                }
                if (auto* v = dynamic_cast<const TMyFormTextVariable*>(part)) {
                    EXPECT_EQ(v->VarName(), "Name") << c.Name;
                    EXPECT_EQ(v->FontColor(), 0xFF0000FFu) << c.Name;
                }
            }
    }
}

TEST(FormEditClipboard, PastedPlainTextKeepsLineEndsAndSeparatesVariables)
{
    ExtClipboard().SetAsText(QStringLiteral("a\r\nb"));
    TPasted pasted(QStringLiteral("xy"), 1);
    EXPECT_EQ(pasted.plain(), "xa/by");
    EXPECT_EQ(QStringLiteral("%1:%2").arg(pasted.EndPara).arg(pasted.EndOffset), "1:1");

    // Line ends of this desktop's programs are LF alone.
    ExtClipboard().SetAsText(QStringLiteral("eins zwei\ndrei"));
    TPasted lf(QStringLiteral("xy"), 2);
    EXPECT_EQ(lf.plain(), "xyeins zwei/drei");

    // In front of a variable the text gets a part of its own.
    ExtClipboard().SetAsText(QStringLiteral("ab"));
    TPasted var(QStringLiteral("»N«"), 0);
    EXPECT_EQ(describe(*var.Text), "T'ab'N|V'N'V|T''P");
}

TEST(FormEditClipboard, PasteOverASelectionRecordsTwoSteps)
{
    ExtClipboard().SetAsText(QStringLiteral("neu"));
    TEditor e(QStringLiteral("Hallo Welt"));
    e.select(0, 0, 0, 5);
    e.range()->PasteFromClipboard();
    EXPECT_EQ(e.plain(), "neu Welt");
    EXPECT_EQ(e.undo()->Count(), 2);
    e.Caret->CallUndo();
    e.Caret->CallUndo();
    EXPECT_EQ(e.plain(), "Hallo Welt");
}

TEST(FormEditClipboard, CopyOrCutWithoutSelectionLeavesTheClipboard)
{
    ExtClipboard().SetAsText(QStringLiteral("alt"));
    TEditor e(QStringLiteral("Hallo"));
    e.at(0, 2);
    e.range()->CopyToClipboard();
    e.range()->CutToClipboard();
    EXPECT_EQ(clipboardText(), "alt");
    EXPECT_FALSE(ExtClipboard().HasFormat(FormTextClipboardFormat));
    EXPECT_EQ(e.plain(), "Hallo");

    e.select(0, 1, 0, 3);
    int redraws = 0;
    e.Caret->OnRedraw = [&](TMyFormCaretPos*) { ++redraws; };
    e.range()->CutToClipboard();
    EXPECT_EQ(clipboardText(), "al");
    EXPECT_EQ(e.plain(), "Hlo");
    EXPECT_EQ(e.where(), "0:1");
    EXPECT_GT(redraws, 0);
}

TEST(FormEditClipboard, ADamagedPayloadChangesNothing)
{
    TEditor source(QStringLiteral("ab\rx\rcd"));
    source.select(0, 1, 2, 1);
    const QByteArray payload = source.range()->RangeData();
    TEditor e(QStringLiteral("Hallo Welt"));
    e.select(0, 1, 0, 4);
    const QString before = describe(*e.Text);
    for (int cut = 1; cut < payload.size(); ++cut) {
        putOnClipboard(payload.left(cut));
        EXPECT_THROW(e.range()->PasteFromClipboard(), EReadError) << cut;
        ASSERT_EQ(describe(*e.Text), before) << cut;
        EXPECT_EQ(e.range()->SelText(), "all") << cut;
        EXPECT_EQ(e.where(), "0:4") << cut;
        EXPECT_EQ(e.undo()->Count(), 0) << cut;
    }
    // An unknown part kind, a terminator out of range.
    putOnClipboard(False + True + hex("02 07"));
    EXPECT_THROW(e.range()->PasteFromClipboard(), EReadError);
    putOnClipboard(False + True + hex("02 00 06 01 61 02 0A") + Inherited + False);
    EXPECT_THROW(e.range()->PasteFromClipboard(), EReadError);
    EXPECT_EQ(describe(*e.Text), before);
    // Bytes behind a whole payload are left alone, as the clipboard may hand out more than was put.
    putOnClipboard(payload + QByteArray(16, '\0'));
    e.range()->PasteFromClipboard();
    EXPECT_EQ(e.plain(), "Hb/x/co Welt");
}
