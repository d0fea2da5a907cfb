// Tests of the formatted-text model: plain-text import and export, inheritance, default colour, copies.
#include "tests/text/formtext_support.h"

#include "platform/gdiplus/font.h"

#include <gtest/gtest.h>

#include <QSet>

#include <cmath>

using namespace fttest;

namespace {

// Each test builds its own texts, either with newText or with a constructor, changes them through
// SetText, setters or a copy, and then compares the outcome through getters or the one-line form
// that describe gives. Fonts are the exception to this separation: two texts asking for the same
// font get the same cached object, so the colour test checks that one text cannot disturb another.
// Where a handler decides about functions it has to be set before SetText, because the text is
// split during that call.
struct TSetTextCase {
    const char* name;
    QString input;
    QStringList accepted; // function texts the owner accepts; empty: no handler at all
    // Written as describe prints it: T, V or F for text, variable or function, the quoted text,
    // then the terminator: S blank, N none, V variable break, P paragraph end. A bar separates
    // parts, a slash paragraphs.
    QString expected;
};

} // namespace

TEST(FormTextModel, SetTextSplitsVariablesAndLosesNothingOfUnbalancedMarks)
{
    const QString soft = QString(QChar(0x00A6));
    // In "Liebe »Name« !" the blank before the variable becomes the terminator S of "Liebe", while
    // the blank after it stays as text in " !". A paragraph ending in a variable or function still
    // gets an empty text part, T''P, to carry the paragraph end.
    const TSetTextCase cases[] = {
        {"two words in one part", QStringLiteral("Hallo Welt"), {}, QStringLiteral("T'Hallo Welt'P")},
        {"CR LF: two paragraphs, LF dropped", QStringLiteral("a\r\nb"), {}, QStringLiteral("T'a'P / T'b'P")},
        {"LF alone ends a paragraph too",
         QStringLiteral("a\nb\n\nc"),
         {},
         QStringLiteral("T'a'P / T'b'P / T''P / T'c'P")},
        {"blank before a variable is its terminator",
         QStringLiteral("Liebe »Name« !"),
         {},
         QStringLiteral("T'Liebe'S|V'Name'V|T' !'P")},
        {"braces without a handler stay", QStringLiteral("{x}"), {}, QStringLiteral("T'{x}'P")},
        {"accepted function, no empty part before",
         QStringLiteral("{x}"),
         {QStringLiteral("x")},
         QStringLiteral("F'x'V|T''P")},
        {"second brace drops the first", QStringLiteral("{a{b}"), {QStringLiteral("b")}, QStringLiteral("F'b'V|T''P")},
        {"refused function stays literal", QStringLiteral("{y} z"), {QStringLiteral("x")}, QStringLiteral("T'{y} z'P")},
        {"closing brace alone", QStringLiteral("a}b"), {}, QStringLiteral("T'a}b'P")},
        {"open brace before CR", QStringLiteral("{ab\rc"), {}, QStringLiteral("T'{ab'P / T'c'P")},
        {"open brace at the end", QStringLiteral("{ab"), {}, QStringLiteral("T'{ab'P")},
        {"text ends at #0", QStringLiteral("ab") + QChar(0) + QStringLiteral("cd"), {}, QStringLiteral("T'ab'P")},
        {"soft hyphen is a character",
         QStringLiteral("Sil") + soft + QStringLiteral("be"),
         {},
         QStringLiteral("T'Sil") + soft + QStringLiteral("be'P")},
        // Unbalanced guillemets: nothing is lost and no empty part is made.
        {"closing guillemet alone", QStringLiteral("a«b"), {}, QStringLiteral("T'a«b'P")},
        {"second opener: the first was text", QStringLiteral("»a»b«"), {}, QStringLiteral("T'»a'N|V'b'V|T''P")},
        {"CR inside a name", QStringLiteral("x »Na\rY"), {}, QStringLiteral("T'x'S|T'»Na'P / T'Y'P")},
        {"name open at the end", QStringLiteral("ab »Na"), {}, QStringLiteral("T'ab'S|T'»Na'P")},
        {"brace inside an open name", QStringLiteral("»a{b"), {}, QStringLiteral("T'»a{b'P")},
        {"braces inside a name are name",
         QStringLiteral("»a{f}b«"),
         {QStringLiteral("f")},
         QStringLiteral("V'a{f}b'V|T''P")},
    };
    for (const TSetTextCase& c : cases) {
        auto text = newText();
        // An empty list leaves the handler unset, which is a different case from a handler that
        // refuses, as in the "{y} z" row. Both keep the braces as text.
        if (!c.accepted.isEmpty()) {
            const QSet<QString> accepted(c.accepted.begin(), c.accepted.end());
            // The set is captured by value because the local one is gone when this block ends,
            // before SetText calls the handler.
            text->OnFuncTextOK = [accepted](TMyFormText*, const QString& funcText, bool& ok) {
                ok = accepted.contains(funcText);
            };
        }
        text->SetText(c.input, btjustCenter);
        EXPECT_EQ(describe(*text), c.expected) << c.name;
        // The justification given to SetText must reach the paragraphs made at CR and LF too, not
        // just the first.
        for (int p = 0; p < text->ParaCount(); ++p)
            EXPECT_EQ(text->GetPara(p)->Justification(), btjustCenter) << c.name;
    }

    auto text = newText();
    // An empty string removes even the paragraph a new text starts with, so the count is 0 rather
    // than 1.
    text->SetText(QString(), btjustLeft);
    EXPECT_EQ(text->ParaCount(), 0);
    EXPECT_FALSE(text->IsEmpty()) << "empty needs exactly one paragraph";
}

TEST(FormTextModel, AsStringEmptinessAndFirstLine)
{
    auto text = newText();
    EXPECT_TRUE(text->IsEmpty());
    text->SetText(QStringLiteral("A »N«B"), btjustLeft);
    EXPECT_EQ(describe(*text), QStringLiteral("T'A'S|V'N'V|T'B'P"));
    // SetText takes a name between » and «, but AsString writes it between « and ». The blank
    // comes back from the terminator of "A", and the paragraph end becomes CR LF.
    EXPECT_EQ(text->AsString(), QStringLiteral("A «N»B\r\n"));
    EXPECT_FALSE(text->IsEmpty()) << "a variable alone is content";

    // Blanks and tabs do not count as content as long as there is a single paragraph.
    text->SetText(QStringLiteral(" \t "), btjustLeft);
    EXPECT_TRUE(text->IsEmpty());
    text->SetText(QStringLiteral("Erste Zeile\rZweite"), btjustLeft);
    EXPECT_FALSE(text->IsEmpty());
    EXPECT_EQ(text->FirstLineText(), QStringLiteral("Erste Zeile"));
    TMyFormText none;
    EXPECT_EQ(none.FirstLineText(), QString());
    EXPECT_FALSE(none.DefaultFont());

    // From a GDI+ font: family, size taken as points, style bits; opaque black.
    const TGPFont font(QStringLiteral("Times New Roman"), 14, FontStyleBold | FontStyleItalic);
    TMyFormText fromFont(&font);
    ASSERT_TRUE(fromFont.DefaultFont());
    EXPECT_EQ(fromFont.DefaultFontName(), QStringLiteral("Times New Roman"));
    EXPECT_EQ(fromFont.DefaultFontSize(), 14);
    EXPECT_TRUE(fromFont.DefaultBold());
    EXPECT_TRUE(fromFont.DefaultItalic());
    EXPECT_EQ(fromFont.DefaultColor(), 0xFF000000u);
    // The constructor taking a font must also make the one empty paragraph, or IsEmpty would
    // answer false.
    EXPECT_TRUE(fromFont.IsEmpty());

    // A manual line break exports as LF, a function as its text without braces.
    TMyFormTextParagraph* para = emptyPara(*text);
    addPart(para, QStringLiteral("a"), mfttReturn);
    para->PartList().Add(new TMyFormTextFunction(para, nullptr, QStringLiteral("Datum")));
    addPart(para, QString(), mfttParaEnd);
    EXPECT_EQ(para->AsString(), QStringLiteral("a\nDatum\r\n"));
    // "a" counts 1 plus 1 for its line break, the function counts 1 whatever the length of
    // "Datum", and the empty last part counts 0 because a paragraph end adds nothing.
    EXPECT_EQ(para->CharCount(), 2 + 1 + 0);
}

TEST(FormTextModel, AttributesEqualToTheDefaultAreStoredAsInherited)
{
    auto text = newText(QStringLiteral("Arial"), 10);
    TMyFormTextPart* part = text->GetPara(0)->GetPart(0);
    part->SetFontSize(10);
    // Infinity marks an inherited size. The other markers are an empty name, bsIndefinite and
    // colour 0.
    EXPECT_TRUE(std::isinf(part->FontSize()));
    part->SetFontName(QStringLiteral("Arial"));
    EXPECT_TRUE(part->FontName().isEmpty());
    part->SetBold(false);
    EXPECT_EQ(part->Bold(), bsIndefinite);
    part->SetFontColor(0xFF000000);
    EXPECT_EQ(part->FontColor(), 0u);

    // Inherited values follow a later change of the default font.
    TGPFontInfo bigger(QStringLiteral("Times New Roman"), 14, 0xFF00FF00);
    bigger.SetBold(true);
    text->ChangeDefaultFont(&bigger);
    // The Akt getters resolve the markers against the present default, so the part shows 14 points
    // without having been touched.
    EXPECT_EQ(part->AktFontSize(), 14);
    EXPECT_EQ(part->AktFontName(), QStringLiteral("Times New Roman"));
    EXPECT_TRUE(part->AktBold());
    EXPECT_EQ(part->AktFontColor(), 0xFF00FF00u);

    // Set values stay; the underline colour follows the font colour until it is set.
    part->SetFontSize(10);
    part->SetFontColor(0xFF123456);
    // The same 10 was stored as inherited while the default was 10. With the default now 14 it is
    // a value of its own.
    EXPECT_EQ(part->FontSize(), 10);
    EXPECT_EQ(part->AktUnderlineColor(), 0xFF123456u);
    part->SetUnderColor(0xFF654321);
    EXPECT_EQ(part->AktUnderlineColor(), 0xFF654321u);
    part->SetDefault();
    EXPECT_TRUE(std::isinf(part->FontSize()));
    EXPECT_EQ(part->FontColor(), 0u);
    EXPECT_EQ(part->Underline(), mftuNone);

    TGPFontInfo same(QStringLiteral("Times New Roman"), 12, 0xFF000000);
    same.SetBold(true);
    // Name and bold match the default and become inherited; only the size, 12 against 14, is
    // stored.
    part->ChangeFont(&same);
    EXPECT_TRUE(part->FontName().isEmpty());
    EXPECT_EQ(part->FontSize(), 12);
    EXPECT_EQ(part->Bold(), bsIndefinite);
}

TEST(FormTextModel, DefaultColourBelongsToEachText)
{
    auto first = newText(QStringLiteral("Arial"), 13, 0xFF000000);
    auto second = newText(QStringLiteral("Arial"), 13, 0xFF000000);
    // The rest of the test means nothing unless both texts really share one cached font.
    ASSERT_EQ(first->DefaultFont(), second->DefaultFont());
    const TGPFontInfo* shared = first->DefaultFont()->FontInfo();
    const TARGB sharedColor = shared->Color();

    first->SetDefaultColor(0xFFFF0000);
    EXPECT_EQ(first->DefaultColor(), 0xFFFF0000u);
    EXPECT_EQ(second->DefaultColor(), 0xFF000000u) << "one text's colour never reaches another";
    EXPECT_EQ(shared->Color(), sharedColor) << "the cached font is not written";
    EXPECT_EQ(second->GetPara(0)->GetPart(0)->AktFontColor(), 0xFF000000u);
    EXPECT_FALSE(shared->OnColorChanged) << "no text hooks the shared font";

    // The shared font is read again after this, so destroying a text must neither take the font
    // along nor leave a callback on it.
    first.reset();
    EXPECT_FALSE(shared->OnColorChanged);
    EXPECT_EQ(second->DefaultColor(), 0xFF000000u);

    // Taking a font as default takes the colour of its description.
    TMyFormText copy;
    copy.SetDefaultFont(second->DefaultFont());
    // Compared with the font's own colour, not with that of second, since a text keeps its default
    // colour apart from the font.
    EXPECT_EQ(copy.DefaultColor(), sharedColor);
}

TEST(FormTextModel, AssignAndWorkingCopyCloneEveryPartOfItsKind)
{
    auto master = newText(QStringLiteral("Arial"), 12, 0xFF0000FF);
    // Accepts any function, so {Datum} becomes a function part instead of staying literal.
    master->OnFuncTextOK = [](TMyFormText*, const QString&, bool& ok) { ok = true; };
    master->SetText(QStringLiteral("Hallo »Name«, heute ist {Datum}\rzweite"), btjustRight);
    master->GetPara(0)->SetMarginTop(7);

    TMyFormText copy;
    // Copies the content and remembers the master for UpdateOrgFormText. The master is declared
    // first and so outlives the copy.
    copy.SetOrgFormText(master.get());
    EXPECT_EQ(copy.OrgFormText(), master.get());
    EXPECT_EQ(describe(copy), describe(*master));
    EXPECT_EQ(copy.DefaultFont(), master->DefaultFont());
    EXPECT_EQ(copy.DefaultColor(), 0xFF0000FFu);
    EXPECT_EQ(copy.GetPara(0)->MarginTop(), 7);
    EXPECT_EQ(copy.GetPara(1)->Justification(), btjustRight);
    EXPECT_FALSE(copy.OnFuncTextOK) << "callbacks are not copied";
    EXPECT_NE(copy.GetPara(0)->GetPart(0), master->GetPara(0)->GetPart(0));
    // A cloned part must point to its new text, not to the master it was cloned from.
    EXPECT_EQ(copy.GetPara(0)->GetPart(1)->FormText(), &copy);

    copy.GetPara(1)->GetPart(0)->SetText(QStringLiteral("neu"));
    EXPECT_EQ(master->GetPara(1)->GetPart(0)->Text(), QStringLiteral("zweite"));
    copy.UpdateOrgFormText();
    // Edits stay in the copy until this call writes them back.
    EXPECT_EQ(master->GetPara(1)->GetPart(0)->Text(), QStringLiteral("neu"));
    EXPECT_EQ(describe(*master), describe(copy));
}

TEST(FormTextModel, EqualAttributesOfTextPartsButNeverOfVariables)
{
    auto text = newText();
    TMyFormTextParagraph* para = emptyPara(*text);
    TMyFormTextPart* a = addPart(para, QStringLiteral("ab"), mfttSpace);
    TMyFormTextPart* b = addPart(para, QStringLiteral("cd"), mfttNone);
    TMyFormTextVariable* v1 = addVariable(para, QStringLiteral("x"));
    TMyFormTextVariable* v2 = addVariable(para, QStringLiteral("y"));
    addPart(para, QString(), mfttParaEnd);
    // Text and terminator differ here, yet neither counts as an attribute.
    EXPECT_TRUE(a->HasSameAttributes(b));
    b->SetFontName(QStringLiteral("arial")); // another spelling of the same cached font
    EXPECT_TRUE(a->HasSameAttributes(b));
    b->SetFontSize(11);
    EXPECT_FALSE(a->HasSameAttributes(b));
    // Both parts inherit everything, so it is the kind alone that makes them unequal.
    EXPECT_FALSE(a->HasSameAttributes(v1));
    EXPECT_FALSE(v1->HasSameAttributes(v2));
    EXPECT_EQ(v1->AsString(), QStringLiteral("«x»"));
}
