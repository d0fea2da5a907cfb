// Tests of the FormText stream: golden bytes, write-read-write, the version-1 form and damaged streams.
#include "tests/text/formtext_support.h"

#include "foundation/filer.h"
#include "tests/common/filer_support.h"
#include "tests/common/test_support.h"

#include <gtest/gtest.h>

#include <QBuffer>

#include <cmath>
#include <limits>

using fwktest::hex;
using namespace fttest;

namespace {

QByteArray streamOf(const TMyFormText& text)
{
    return fwktest::written(text);
}

bool readInto(TMyFormText& text, const QByteArray& bytes)
{
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    TReader reader(&buffer);
    return text.Read(reader);
}

// Row by row from the stream table. Floats are 80-bit extended values (8 bytes significand, 2 bytes
// sign and exponent), 64-bit integers take the short forms when they fit.
const QByteArray Version2 = hex("02 02");
const QByteArray Version1 = hex("02 01");
// Rows 2.7.5 to 2.7.12 of a part that inherits everything.
const QByteArray InheritedAttributes = hex("12 00000000"             // font name ""
                                           "05 0000000000000080FF7F" // size +infinity
                                           "02 02 02 02"             // bold, italic indefinite
                                           "02 00"                   // font colour 0
                                           "08 08"                   // upper case, small capitals
                                           "02 01"                   // no underline
                                           "08"                      // word underline
                                           "02 00 02 00");           // underline and back colour 0
const QByteArray EmptyText = hex("12 00000000");
const QByteArray VarPartText = hex("12 01000000 A400"); // "¤"
const QByteArray End = hex("08");

// What Create (FontInfo) makes: one paragraph, one empty part ending the paragraph.
const QByteArray CreatedText =
    Version2 + ParaDefaults + hex("09 02 00") + EmptyText + hex("02 09") + InheritedAttributes + End + End;

// Every attribute set, a variable and a function; the default font is italic so that "not italic"
// is a value of its own.
const QByteArray FullText = Version2 + hex("09 02 03")       // a paragraph follows, full justification
                            + hex("05 00000000000000A00240") // margin top 10
                            + hex("05 00000000000000A00040") // margin bottom 2.5
                            + hex("05 00000000000000800140") // indent first 4
                            + hex("05 0000000000000080FE3F") // indent left 0.5
                            + hex("05 0000000000000080FD3F") // indent right 0.25
                            + hex("02 06")                   // mftldDurchschuss
                            + hex("05 00000000000000C0FF3F") // proportional 1.5
                            + hex("05 00000000000000A00340") // min line height 20
                            + hex("05 00000000000000800240") // leading 8
                            + hex("13 00FFFFFF00000000")     // back colour $FFFFFF00, beyond 32 bits signed
                            // part 1: text
                            + hex("09 02 00") + hex("06 05 48616C6C6F")   // "Hallo"
                            + hex("02 04")                                // mfttSpace
                            + hex("06 0F 54696D6573204E657720526F6D616E") // "Times New Roman"
                            + hex("05 00000000000000C00240")              // 12 points
                            + hex("02 01 02 00")                          // bold, not italic
                            + hex("13 FF0000FF00000000")                  // colour $FF0000FF
                            + hex("09 08")                                // upper case, no small capitals
                            + hex("02 03")                                // double underline
                            + hex("09")                                   // word underline
                            + hex("13 0000FF8000000000")                  // underline colour $80FF0000
                            + hex("02 00")                                // no back colour
                            // part 2: variable
                            + hex("09 02 01") + VarPartText + hex("02 01") // mfttVarBreak
                            + EmptyText + hex("05 0000000000000080FF7F 02 02 02 02 02 00")
                            + hex("08 09")                               // small capitals
                            + hex("02 01 08 02 00") + hex("04 FFFFFF7F") // back colour $7FFFFFFF fits 32 bits
                            + hex("06 04 4E616D65")                      // "Name"
                            // part 3: function
                            + hex("09 02 02") + VarPartText + hex("02 01") + InheritedAttributes
                            + hex("06 05 446174756D") // "Datum"
                            // part 4: the paragraph's end
                            + hex("09 02 00 06 01 21 02 09") + InheritedAttributes + End + End;

std::unique_ptr<TMyFormText> fullText()
{
    TGPFontInfo info(QStringLiteral("Arial"), 10, 0xFF000000);
    info.SetItalic(true);
    auto text = std::make_unique<TMyFormText>(&info);
    TMyFormTextParagraph* para = emptyPara(*text);
    para->SetJustification(btjustFull);
    para->SetMarginTop(10);
    para->SetMarginBottom(2.5f);
    para->SetIndentFirst(4);
    para->SetIndentLeft(0.5f);
    para->SetIndentRight(0.25f);
    para->SetLineDistance(mftldDurchschuss);
    para->SetProportional(1.5f);
    para->SetMinLineHeight(20);
    para->SetLeading(8);
    para->SetBackColor(0xFFFFFF00);
    TMyFormTextPart* hallo = addPart(para, QStringLiteral("Hallo"), mfttSpace);
    hallo->SetFontName(QStringLiteral("Times New Roman"));
    hallo->SetFontSize(12);
    hallo->SetBold(true);
    hallo->SetItalic(false);
    hallo->SetFontColor(0xFF0000FF);
    hallo->SetUppercase(true);
    hallo->SetUnderline(mftuDouble);
    hallo->SetUnderWord(true);
    hallo->SetUnderColor(0x80FF0000);
    TMyFormTextVariable* name = addVariable(para, QStringLiteral("Name"));
    name->SetSmallCaps(true);
    name->SetBackColor(0x7FFFFFFF);
    para->PartList().Add(new TMyFormTextFunction(para, nullptr, QStringLiteral("Datum")));
    addPart(para, QStringLiteral("!"), mfttParaEnd);
    return text;
}

} // namespace

TEST(FormTextStream, CreatedTextGivesTheGoldenBytes)
{
    const auto text = newText();
    EXPECT_EQ(streamOf(*text).toHex(' '), CreatedText.toHex(' '));
}

TEST(FormTextStream, EveryAttributeVariableAndFunctionGiveTheGoldenBytes)
{
    const auto text = fullText();
    EXPECT_EQ(streamOf(*text).toHex(' '), FullText.toHex(' '));
}

TEST(FormTextStream, WriteReadWriteIsIdenticalAndRestoresEveryAttribute)
{
    for (const QByteArray& golden : {CreatedText, FullText}) {
        auto text = newText();
        ASSERT_TRUE(readInto(*text, golden));
        EXPECT_EQ(streamOf(*text).toHex(' '), golden.toHex(' '));
    }
    auto text = newText();
    ASSERT_TRUE(readInto(*text, FullText));
    ASSERT_EQ(describe(*text), QStringLiteral("T'Hallo'S|V'Name'V|F'Datum'V|T'!'P"));
    const TMyFormTextParagraph* para = text->GetPara(0);
    EXPECT_EQ(para->Justification(), btjustFull);
    EXPECT_EQ(para->IndentFirst(), 4);
    EXPECT_EQ(para->LineDistance(), mftldDurchschuss);
    EXPECT_EQ(para->BackColor(), 0xFFFFFF00u);
    const TMyFormTextPart* hallo = para->GetPart(0);
    EXPECT_EQ(hallo->FontSize(), 12);
    EXPECT_EQ(hallo->Bold(), bsTrue);
    EXPECT_EQ(hallo->Italic(), bsFalse);
    EXPECT_EQ(hallo->FontColor(), 0xFF0000FFu);
    EXPECT_EQ(hallo->UnderColor(), 0x80FF0000u);
    EXPECT_TRUE(hallo->UnderWord());
    EXPECT_EQ(hallo->Underline(), mftuDouble);
    EXPECT_TRUE(std::isinf(para->GetPart(1)->FontSize()));
    EXPECT_EQ(para->GetPart(1)->BackColor(), 0x7FFFFFFFu);
    EXPECT_EQ(para->GetPart(1)->Text(), QString(QChar(0x00A4)));
    EXPECT_EQ(text->AsString(), QStringLiteral("Hallo «Name»Datum!\r\n"));
}

// A text of many parts repeats its words: equal words read into a paragraph share one string (a hundred thousand
// parts of a thousand words hold a thousand strings), and a part edited afterwards changes only its own text.
TEST(FormTextStream, RepeatedWordsReadShareOneStringAndStayApartWhenEdited)
{
    auto written = newText();
    TMyFormTextParagraph* para = emptyPara(*written);
    for (int i = 0; i < 6; ++i)
        addPart(para, i % 2 ? QStringLiteral("Wort") : QStringLiteral("Satz"), mfttSpace)->SetBold(i % 3 == 0);
    addPart(para, QStringLiteral("Wort"), mfttParaEnd);
    const QByteArray bytes = streamOf(*written);

    auto text = newText();
    ASSERT_TRUE(readInto(*text, bytes));
    EXPECT_EQ(streamOf(*text), bytes);
    const TMyFormTextParagraph* read = text->GetPara(0);
    ASSERT_EQ(read->PartsCount(), 7);
    const QChar* wort = read->GetPart(1)->Text().constData();
    EXPECT_EQ(read->GetPart(3)->Text().constData(), wort);
    EXPECT_EQ(read->GetPart(6)->Text().constData(), wort);
    EXPECT_EQ(read->GetPart(2)->Text().constData(), read->GetPart(0)->Text().constData());
    EXPECT_NE(read->GetPart(0)->Text().constData(), wort);

    read->GetPart(3)->InsertChar(1, QLatin1Char('X'));
    EXPECT_EQ(read->GetPart(3)->Text(), QStringLiteral("XWort"));
    EXPECT_EQ(read->GetPart(1)->Text(), QStringLiteral("Wort"));
    EXPECT_EQ(read->GetPart(6)->Text(), QStringLiteral("Wort"));
}

TEST(FormTextStream, VersionOneTellsVariablesByABoolean)
{
    const QByteArray v1 =
        Version1 + ParaDefaults + hex("09 08 06 02 4869 02 04") + InheritedAttributes             // text "Hi", blank
        + hex("09 09") + VarPartText + hex("02 01") + InheritedAttributes + hex("06 04 4E616D65") // variable "Name"
        + hex("09 08 06 01 21 02 09") + InheritedAttributes // "!" ends the paragraph
        + End + End;
    auto text = newText();
    ASSERT_TRUE(readInto(*text, v1));
    EXPECT_EQ(describe(*text), QStringLiteral("T'Hi'S|V'Name'V|T'!'P"));
    // Written back in the newest form.
    auto again = newText();
    ASSERT_TRUE(readInto(*again, streamOf(*text)));
    EXPECT_EQ(describe(*again), describe(*text));
}

TEST(FormTextStream, ParagraphReaderTakesTheVersionItIsGiven)
{
    // A version-1 text read first leaves nothing behind: the paragraph reader is told the version.
    auto text = newText();
    const QByteArray v1 = Version1 + ParaDefaults + hex("09 09") + VarPartText + hex("02 01") + InheritedAttributes
                          + hex("06 01 78") + hex("09 08") + EmptyText + hex("02 09") + InheritedAttributes + End + End;
    ASSERT_TRUE(readInto(*text, v1));
    EXPECT_EQ(describe(*text), QStringLiteral("V'x'V|T''P"));

    // The same paragraph bytes read as version 2 by the paragraph reader itself: "09" is no kind.
    QByteArray paraBytes = v1.mid(Version1.size() + 1); // after the version and the paragraph's True
    QBuffer buffer(&paraBytes);
    buffer.open(QIODevice::ReadOnly);
    TReader reader(&buffer);
    EXPECT_THROW(TMyFormTextParagraph(text.get(), reader, 2), EReadError);

    QByteArray again = v1.mid(Version1.size() + 1);
    QBuffer buffer1(&again);
    buffer1.open(QIODevice::ReadOnly);
    TReader reader1(&buffer1);
    TMyFormTextParagraph para(text.get(), reader1, 1);
    ASSERT_EQ(para.PartsCount(), 2);
    EXPECT_EQ(para.GetPart(0)->PartKind(), mftpkVariable);
}

TEST(FormTextStream, NewerVersionAndUnknownPartKindAnswerFalse)
{
    auto text = newText();
    EXPECT_FALSE(readInto(*text, hex("02 03") + ParaDefaults.mid(1)));
    EXPECT_EQ(text->ParaCount(), 0);

    // The first paragraph is whole, the second holds a part of kind 3: the first one stays.
    const QByteArray firstPara = CreatedText.mid(Version2.size(), CreatedText.size() - Version2.size() - 1);
    const QByteArray badKind = Version2 + firstPara + ParaDefaults + hex("09 02 03") + EmptyText + hex("02 09")
                               + InheritedAttributes + End + End;
    EXPECT_FALSE(readInto(*text, badKind));
    EXPECT_EQ(text->ParaCount(), 1);
    EXPECT_TRUE(readInto(*text, Version2 + firstPara + firstPara + End));
    EXPECT_EQ(text->ParaCount(), 2);
}

TEST(FormTextStream, StoredFontSizesThatAreNoSizesReadAsInherited)
{
    TMyFormTextFonts& fonts = FormTextFonts();
    const double sizes[] = {std::numeric_limits<double>::quiet_NaN(), 0.0, -5.0, 1e30,
                            -std::numeric_limits<double>::infinity()};
    for (double size : sizes) {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        {
            TWriter w(&buffer);
            w.WriteInteger(int32_t(2));
            w.Write(ParaDefaults.constData(), ParaDefaults.size());
            const QByteArray head = hex("09 02 00 06 01 61 02 09 12 00000000"); // part "a", font name ""
            w.Write(head.constData(), head.size());
            w.WriteFloat(size);
            const QByteArray rest = InheritedAttributes.mid(16) + End + End;
            w.Write(rest.constData(), rest.size());
        }
        auto text = newText();
        ASSERT_TRUE(readInto(*text, buffer.data())) << size;
        const TMyFormTextPart* part = text->GetPara(0)->GetPart(0);
        EXPECT_TRUE(std::isinf(part->FontSize()) && part->FontSize() > 0) << size;
        EXPECT_EQ(part->AktFontSize(), 10) << size;
        const int before = fonts.Count();
        TGPRectF rect(0, 0, 500, 100);
        text->FormatText(rect, false, false);
        EXPECT_EQ(part->Font(), text->DefaultFont()) << size;
        EXPECT_EQ(fonts.Count(), before) << size;
    }
}

TEST(FormTextStream, EveryTruncationAnswersFalseAndDamageNeverCrashes)
{
    for (int n = 0; n < FullText.size(); ++n) {
        auto text = newText();
        EXPECT_FALSE(readInto(*text, FullText.left(n))) << n;
    }
    // Each byte changed: whatever reads must lay out, draw-ready, and write again.
    for (int i = 0; i < FullText.size(); ++i) {
        for (int value : {0x00, 0x05, 0x09, 0x13, 0x7F, 0xFF}) {
            QByteArray damaged = FullText;
            damaged[i] = char(value);
            auto text = newText();
            readInto(*text, damaged);
            for (int p = 0; p < text->ParaCount(); ++p) {
                const TMyFormTextParagraph* para = text->GetPara(p);
                ASSERT_GT(para->PartsCount(), 0);
                EXPECT_EQ(para->GetPart(para->PartsCount() - 1)->Terminator(), mfttParaEnd);
            }
            TGPRectF rect(0, 0, 300, 100);
            text->FormatText(rect, false, true);
            text->FormatText(rect, true, false);
            EXPECT_FALSE(streamOf(*text).isEmpty());
        }
    }
}
