// Tests of CSS lengths, character-format records, font descriptions and paragraph styles.
#include "helpviewer/css/fontinfo.h"
#include "helpviewer/css/parastyle.h"
#include "helpviewer/spell/languages.h"

#include "tests/common/filer_support.h"

#include "foundation/colornames.h"
#include "foundation/errors.h"
#include "foundation/filer.h"

#include <gtest/gtest.h>

#include <QBuffer>

#include <functional>

using namespace helpviewer;
using fwktest::readFrom;
using fwktest::written;

namespace {

// Builds a style from pairs. Names are in the script spelling, such as fontWeight, which is how
// the code under test asks for them.
THtmlStyle styleOf(std::initializer_list<std::pair<const char*, const char*>> props)
{
    THtmlStyle style;
    for (const auto& [name, value] : props)
        style.Set(QString::fromLatin1(name), QString::fromUtf8(value));
    return style;
}

} // namespace

TEST(HtmlValue, ParsesLengths)
{
    struct Case {
        const char* text;
        THtmlValueType typ;
        float value;
    };
    // Point and comma both work as decimal sign and the unit ignores case. Anything not recognised
    // directly after the number, be it a blank as in "12 pt" or letters as in "12abc", leaves the
    // number standing as pixels.
    const Case cases[] = {
        {"", hvtUnused, 0},          {"(Standard)", hvtDefault, 0},
        {"12", hvtPixel, 12},        {"12.5pt", hvtPoint, 12.5f},
        {"12,5PT", hvtPoint, 12.5f}, {"50%", hvtProz, 50},
        {"1.5em", hvtEm, 1.5f},      {"3ex", hvtEx, 3},
        {"12 pt", hvtPixel, 12},     {"12abc", hvtPixel, 12},
        {"2.54cm", hvtCm, 2.54f},    {"1in", hvtInch, 1},
        {"-4px", hvtPixel, -4},
    };
    for (const Case& c : cases) {
        const THtmlValue v = StrToHtmlValue(QString::fromLatin1(c.text));
        EXPECT_EQ(v.Typ, c.typ) << c.text;
        // An exact comparison works here because the values are stored as float and compared with
        // the nearest float of the same decimal number.
        EXPECT_EQ(v.Value, c.value) << c.text;
    }
    // The default mark is case-sensitive; in lower case it is a word without a number.
    EXPECT_THROW(StrToHtmlValue(QStringLiteral("(standard)")), EConvertError);
    EXPECT_THROW(StrToHtmlValue(QStringLiteral("auto")), EConvertError);
    // Trailing letters are forgiven, but a number with two points is not: the numeric part as a
    // whole has to convert.
    EXPECT_THROW(StrToHtmlValue(QStringLiteral("1.2.3px")), EConvertError);
    // A keyword as a style hands it out reads as "not set", so the paragraph stays editable.
    for (const char* keyword : {"auto", "normal", "medium", "inherit"})
        EXPECT_EQ(VarToHtmlValue(QString::fromLatin1(keyword)).Typ, hvtUnused) << keyword;
    EXPECT_EQ(VarToHtmlValue(QStringLiteral("8px")).Value, 8.0f);
}

TEST(HtmlValue, FormatsComparesAndSteps)
{
    // Two decimals are always written here, and the flag decides about the unit. A default value
    // has no text for the user but becomes 0.00 in CSS, so the two functions cannot replace each
    // other.
    EXPECT_EQ(HtmlValueToText(MakeHtmlValue(hvtEm, 1.5f), true), QStringLiteral("1.50em"));
    EXPECT_EQ(HtmlValueToText(MakeHtmlValue(hvtPoint, 12), false), QStringLiteral("12.00"));
    EXPECT_EQ(HtmlValueToText(HtmlValueDefault, true), QString());
    EXPECT_EQ(HtmlValueToCss(HtmlValueDefault), QStringLiteral("0.00"));
    EXPECT_EQ(HtmlValueToCss(MakeHtmlValue(hvtProz, 50)), QStringLiteral("50.00%"));

    // For a default value the number carries no meaning and is ignored. Otherwise the type counts
    // too, so 12pt and 12px differ.
    EXPECT_TRUE(SameHtmlValue({hvtDefault, 3}, {hvtDefault, 7}));
    EXPECT_FALSE(SameHtmlValue(MakeHtmlValue(hvtPoint, 12), MakeHtmlValue(hvtPixel, 12)));
    EXPECT_TRUE(SameHtmlValueText(QStringLiteral("12,5pt"), MakeHtmlValue(hvtPoint, 12.5f)));

    struct Step {
        THtmlValue in;
        THtmlValue out;
    };
    // The step is 10 and the minimum 1: 20 gives 10, and 5 would give -5 and is held at 1. A value
    // already at the minimum becomes "unused", so stepping down ends with no value at all, and a
    // default goes there at once.
    const Step decs[] = {{{hvtPixel, 20}, {hvtPixel, 10}},
                         {{hvtPixel, 5}, {hvtPixel, 1}},
                         {{hvtPixel, 1}, HtmlValueUnused},
                         {HtmlValueDefault, HtmlValueUnused}};
    for (const Step& s : decs) {
        const THtmlValue r = DecHtmlValue(s.in, 10, 1);
        EXPECT_TRUE(r.Typ == s.out.Typ && r.Value == s.out.Value) << s.in.Value;
    }
    // The step is 20 and the maximum 500: 490 would give 510 and is held at 500. An unset value
    // starts from zero in the unit passed as last argument and becomes 20 pixels.
    const Step incs[] = {
        {HtmlValueUnused, {hvtPixel, 20}}, {{hvtPixel, 490}, {hvtPixel, 500}}, {{hvtPixel, 500}, {hvtPixel, 500}}};
    for (const Step& s : incs) {
        const THtmlValue r = IncHtmlValue(s.in, 20, 500, hvtPixel);
        EXPECT_TRUE(r.Typ == s.out.Typ && r.Value == s.out.Value) << s.in.Value;
    }
    EXPECT_EQ(IncHtmlValueText(QString(), 20, 500, hvtPixel), QStringLiteral("20.00px"));
    EXPECT_EQ(DecHtmlValueText(QStringLiteral("1px"), 10, 1), QString());
    // Text that cannot be read as a length ends as an empty string and not as an exception, unlike
    // StrToHtmlValue with the same word.
    EXPECT_EQ(DecHtmlValueText(QStringLiteral("auto"), 10, 1), QString());
}

TEST(HtmlFontStyles, ComparesFamiliesWithoutCaseAndColoursWithCase)
{
    THtmlFontStyles a, b;
    // The comparison covers the other fields too, so both records must start from the same known
    // state.
    SetDefaultFontStyles(a);
    a.fsFamily = QStringLiteral("Arial");
    a.fsFgColor = QStringLiteral("#ff0000");
    b = a;
    b.fsFamily = QStringLiteral("ARIAL");
    EXPECT_TRUE(SameFontStyles(a, b));
    // Colours are compared as plain text: the same red in capitals counts as a different format.
    b.fsFgColor = QStringLiteral("#FF0000");
    EXPECT_FALSE(SameFontStyles(a, b));
    b = a;
    b.fsFamily.clear();
    EXPECT_FALSE(SameFontStyles(a, b));
}

// Fixes the stored layout of a font record. The fields have no names in the stream, so changing
// their order or number would make existing data unreadable without a new version.
TEST(HtmlFontStyles, StreamsByteForByte)
{
    THtmlFontStyles fs;
    fs.fsFamily = QStringLiteral("Arial");
    fs.fsSize = MakeHtmlValue(hvtPoint, 12);
    fs.fsBold = cbChecked;
    fs.fsItalic = cbUnchecked;
    fs.fsFgColor = QStringLiteral("#ff0000");
    fs.fsUnderline = cbChecked;
    fs.fsVertAlign = fvaSuperScript;
    const QByteArray data = written([&](TWriter& w) { WriteFontStyles(fs, w); });
    // An integer is tag 02 and a byte, a string tag 06, length and letters, a float tag 05 and ten
    // bytes, lowest first. 12 is 1.5 times 2 to the power 3, hence the top byte C0 and the
    // exponent 16383 + 3 = 4002 in hex. Three-state fields hold 0 for off, 1 for on and 2 for
    // unspecified.
    const QByteArray golden = fwktest::hex("06 05 417269616C"                    // family
                                           "02 03 05 00000000000000C0 0240"      // 12pt
                                           "02 01 02 00 02 02"                   // bold, italic, small caps
                                           "06 07 23666630303030"                // #ff0000
                                           "12 00000000"                         // no background
                                           "02 01 02 02 02 02 02 02 02 02 02 02" // decorations, transforms
                                           "02 03"                               // superscript
                                           "02 00 05 00000000000000000000");     // letter spacing unset
    // Comparing as hex text makes a failure show the differing bytes in readable form.
    EXPECT_EQ(QString::fromLatin1(data.toHex(' ')), QString::fromLatin1(golden.toHex(' ')));

    // 0.1 has no exact binary form. The ten-byte float in the stream is wider than a float and
    // holds it without loss, so the value must come back identical.
    fs.fsLtrSpacing = MakeHtmlValue(hvtEm, 0.1f);
    THtmlFontStyles back;
    readFrom(written([&](TWriter& w) { WriteFontStyles(fs, w); }), [&](TReader& r) { ReadFontStyles(back, r); });
    EXPECT_TRUE(SameFontStyles(fs, back));
    EXPECT_EQ(back.fsLtrSpacing.Value, 0.1f);
}

TEST(FontInfo, KeywordParsers)
{
    // Only the whole text counts: two decorations together, or a numeric weight, say nothing.
    EXPECT_EQ(ParseFontWeight(QStringLiteral("bold")), cbChecked);
    EXPECT_EQ(ParseFontWeight(QStringLiteral("normal")), cbUnchecked);
    EXPECT_EQ(ParseFontWeight(QStringLiteral("700")), cbGrayed);
    EXPECT_EQ(ParseFontStyle(QStringLiteral("italic")), cbChecked);
    EXPECT_EQ(ParseFontVariant(QStringLiteral("small-caps")), cbChecked);
    EXPECT_EQ(ParseLineThrough(QStringLiteral("none")), cbUnchecked);
    EXPECT_EQ(ParseCapitalize(QStringLiteral("capitalize")), cbChecked);
    // The keywords are matched with their case, so a capital letter is enough to make the text say
    // nothing.
    EXPECT_EQ(ParseUppercase(QStringLiteral("Uppercase")), cbGrayed);
    EXPECT_EQ(ParseLowercase(QStringLiteral("lowercase")), cbChecked);
    const QString both = QStringLiteral("underline overline");
    EXPECT_EQ(ParseUnderline(both), cbGrayed);
    EXPECT_EQ(ParseOverline(both), cbGrayed);
    EXPECT_EQ(ParseLineThrough(both), cbGrayed);

    THtmlFontStyles fs;
    SetDefaultFontStyles(fs);
    fs.fsUnderline = cbChecked;
    // The adding variant lets a field stand when the style says nothing definite about it, so the
    // underline set before survives.
    AddFontStylesFromStyle(fs, styleOf({{"textDecoration", "underline overline"}}));
    EXPECT_EQ(fs.fsUnderline, cbChecked);
    // The reading variant overwrites the record instead: an undecided text becomes cbGrayed, and
    // the missing family becomes the "default font" mark.
    FontStylesFromStyle(styleOf({{"textDecoration", "underline overline"}, {"fontWeight", "700"}}), fs);
    EXPECT_EQ(fs.fsUnderline, cbGrayed);
    EXPECT_EQ(fs.fsOverline, cbGrayed);
    EXPECT_EQ(fs.fsBold, cbGrayed);
    EXPECT_EQ(fs.fsFamily, DefaultFontFamily);
}

TEST(FontInfo, ReadsMergesAndWritesStyles)
{
    TFontInfo info;
    info.GetFromStyle(styleOf({{"fontFamily", "'Times New Roman'"},
                               {"fontSize", "12pt"},
                               {"fontStyle", "italic"},
                               {"color", "#0000ff"},
                               {"verticalAlign", "sub"},
                               {"letterSpacing", "normal"}}));
    EXPECT_EQ(info.Styles()->fsFamily, QStringLiteral("'Times New Roman'"));
    // The record keeps the family as the style spells it, with its quotes; the accessor takes them
    // off.
    EXPECT_EQ(info.FontFamily(), QStringLiteral("Times New Roman"));
    EXPECT_EQ(info.FontSize(), QStringLiteral("12.00pt"));
    EXPECT_EQ(info.Styles()->fsVertAlign, fvaSubScript);
    // A TColor has blue in its high byte and red in its low one, so #0000ff turns into 0xFF0000.
    EXPECT_EQ(info.TextColor(), TColor(0xFF0000));

    // A second element with another size and colour: the common formatting keeps only what both share.
    THtmlElement other;
    other.Style = styleOf({{"fontFamily", "'Times New Roman'"},
                           {"fontSize", "10pt"},
                           {"fontStyle", "italic"},
                           {"color", "#00ff00"},
                           {"verticalAlign", "sub"}});
    // Each field has its own way to say "differs": the size becomes unused and the colour becomes
    // "*". An empty colour could not serve for that, as it already means "no colour".
    info.ComputeStyles(other);
    EXPECT_EQ(info.Styles()->fsFamily, QStringLiteral("'Times New Roman'"));
    EXPECT_EQ(info.Styles()->fsSize.Typ, hvtUnused);
    EXPECT_EQ(info.Styles()->fsItalic, cbChecked);
    EXPECT_EQ(info.Styles()->fsFgColor, QStringLiteral("*"));
    EXPECT_EQ(info.Styles()->fsVertAlign, fvaSubScript);

    // Writing: "(Standardschriftart)" clears a family, "(ohne Angabe)" keeps it; "*" leaves colours alone.
    THtmlElement target;
    target.Style = styleOf({{"fontFamily", "Arial"}, {"color", "#123456"}, {"textDecoration", "overline"}});
    THtmlFontStyles request;
    // Starts from a request that changes nothing, so that the three fields set below are the whole
    // order.
    SetUnspecifiedFontStyles(request);
    request.fsUnderline = cbChecked;
    request.fsThrough = cbChecked;
    request.fsBold = cbChecked;
    FontStylesToStyle(request, target.Style);
    EXPECT_EQ(target.Style.Get(QStringLiteral("fontFamily")), QStringLiteral("Arial"));
    EXPECT_EQ(target.Style.Get(QStringLiteral("color")), QStringLiteral("#123456"));
    // The decorations share one CSS property, so it is rebuilt from the request as a whole.
    // Underline and line-through are written together and the overline that was there goes.
    EXPECT_EQ(target.Style.Get(QStringLiteral("textDecoration")), QStringLiteral("underline line-through"));
    EXPECT_EQ(target.Style.Get(QStringLiteral("fontWeight")), QStringLiteral("bold"));
    request.fsFamily = DefaultFontFamily;
    request.fsFgColor.clear();
    FontStylesToStyle(request, target.Style);
    EXPECT_EQ(target.Style.Get(QStringLiteral("fontFamily")), QString());
    EXPECT_EQ(target.Style.Get(QStringLiteral("color")), QString());

    THtmlStyle source = styleOf({{"fontFamily", "Verdana"}, {"fontSize", "9pt"}});
    THtmlStyle completed = styleOf({{"fontSize", "14px"}});
    // Only gaps are filled: the family is taken over, while the size 14px already set stays ahead
    // of the 9pt of the source.
    CompleteFontStyle(source, completed);
    EXPECT_EQ(completed.Get(QStringLiteral("fontFamily")), QStringLiteral("Verdana"));
    EXPECT_EQ(completed.Get(QStringLiteral("fontSize")), QStringLiteral("14px"));
}

TEST(FontInfo, CssTextAndColours)
{
    TFontInfo fresh;
    // Nothing set gives a single blank and not an empty string, and a null pointer gives the same,
    // so callers can join the text without a check.
    EXPECT_EQ(fresh.AsText(false), QStringLiteral(" "));
    EXPECT_EQ(FontInfoAsText(nullptr, true), QStringLiteral(" "));
    EXPECT_EQ(TFontInfo(true).Styles()->fsSize.Value, 10.0f);
    EXPECT_EQ(TFontInfo(false).Styles()->fsSize.Typ, hvtUnused);

    TFontInfo info;
    info.Styles()->fsFamily = QStringLiteral("Arial");
    EXPECT_EQ(info.AsText(false), QStringLiteral("font-family:Arial;"));
    info.Styles()->fsSize = MakeHtmlValue(hvtPoint, 11);
    // Unchecked is a definite value and is written as font-weight:normal; an unspecified field,
    // such as italic here, leaves no trace in the text.
    info.Styles()->fsBold = cbUnchecked;
    info.Styles()->fsUnderline = cbChecked;
    info.Styles()->fsThrough = cbChecked;
    info.Styles()->fsUppercase = cbChecked;
    info.Styles()->fsVertAlign = fvaNormal;
    info.Styles()->fsLtrSpacing = MakeHtmlValue(hvtPixel, 1);
    info.SetTextColor(RGBToColor(0x12, 0xAB, 0xFF));
    EXPECT_EQ(info.AsText(true),
              QStringLiteral("font-family:Arial;\r\nfont-size:11.00pt;\r\nfont-weight:normal;\r\n"
                             "color:#12abff;\r\ntext-decoration:underline line-through ;\r\n"
                             "text-transform:uppercase;\r\nvertical-align:normal;\r\nletter-spacing:1.00px;\r\n"));
    // The two special colours must not be mixed up: clNone becomes "*", which leaves a colour
    // alone when written to a style, and clDefault becomes the empty text, which removes it.
    info.SetTextColor(clNone);
    EXPECT_EQ(info.FontColor(), QStringLiteral("*"));
    info.SetTextColor(clDefault);
    EXPECT_EQ(info.FontColor(), QString());
    EXPECT_EQ(ColorToHtmlColor(RGBToColor(1, 2, 3)), QStringLiteral("#010203"));
}

TEST(FontInfo, StyleRulesAndClassNames)
{
    THtmlDocument doc;
    doc.CreateStyleSheet(QString(), 0).AddRule(QStringLiteral("SPAN.x"), QStringLiteral("color:red"));
    doc.CreateStyleSheet(QString(), 1).AddRule(QStringLiteral(".FormTempl1"), QStringLiteral("color:blue"));
    // The search goes through the sheets of the document, so a rule in the second one is found as
    // well. Selectors are compared with their case.
    ASSERT_NE(FindStyleRule(doc, QStringLiteral(".FormTempl1")), nullptr);
    EXPECT_EQ(FindStyleRule(doc, QStringLiteral(".FormTempl1"))->CssText, QStringLiteral("color:blue"));
    EXPECT_EQ(FindStyleRule(doc, QStringLiteral(".formtempl1")), nullptr);
    // Element names read back in capitals, as the engine reports them.
    EXPECT_NE(FindStyleRule(doc, QStringLiteral("SPAN.x")), nullptr);

    // The name gets a leading c, umlauts and the sharp s are spelled out with two letters, and
    // other signs become an underscore, while the hyphen stays.
    EXPECT_EQ(MakeCssClassName(QStringLiteral("Grüße 1")), QStringLiteral("cGruesse_1"));
    EXPECT_EQ(MakeCssClassName(QString()), QStringLiteral("c"));
    EXPECT_EQ(MakeCssClassName(QStringLiteral("ÄÖÜ-a€")), QStringLiteral("cAeOeUe-a_"));
    // The walk stops once the name is longer than 30: a spelled-out umlaut can make it 32.
    EXPECT_EQ(MakeCssClassName(QString(100, u'ä')).size(), 31);
    EXPECT_EQ(MakeCssClassName(u'a' + QString(100, u'ä')).size(), 32);
    EXPECT_EQ(MakeCssClassName(QString(100, u'x')).size(), 31);
}

TEST(ParaStyle, ReadsBordersFromStyles)
{
    TParaStyle para;
    // One border text covers the whole box: its colour, width and style are copied to the four
    // sides as well, so code that looks at a single side finds the same values.
    para.GetFromStyle(styleOf({{"border", "#ff0000 2px solid"}, {"marginLeft", "auto"}, {"textIndent", "1.5em"}}));
    ASSERT_NE(para.Border(), nullptr);
    EXPECT_TRUE(para.Border()->Boxed);
    EXPECT_EQ(para.Border()->Color, TColor(0x0000FF));
    EXPECT_EQ(para.Border()->Width.Value, 2.0f);
    EXPECT_EQ(para.Border()->Style, bsSolid);
    for (int s = 0; s < BoxSideCount; ++s) {
        EXPECT_EQ(para.Border()->Styles[s], bsSolid);
        EXPECT_EQ(para.Border()->Colors[s], TColor(0x0000FF));
        EXPECT_EQ(para.Border()->Widths[s].Value, 2.0f);
    }
    // The keyword auto is no length and counts as not set.
    EXPECT_EQ(para.Margin()[bsLeft].Typ, hvtUnused);
    EXPECT_EQ(para.TextIndent().Typ, hvtEm);

    // Only top and left: not boxed, both sides filled, the whole border from the left side.
    para.GetFromStyle(styleOf({{"borderTop", "#00ff00 1px dotted"}, {"borderLeft", "#0000ff 3px dashed"}}));
    ASSERT_NE(para.Border(), nullptr);
    EXPECT_FALSE(para.Border()->Boxed);
    EXPECT_EQ(para.Border()->Styles[bsTop], bsDotted);
    EXPECT_EQ(para.Border()->Styles[bsLeft], bsDashed);
    EXPECT_EQ(para.Border()->Styles[bsRight], bsUnused);
    EXPECT_EQ(para.Border()->Style, bsDashed);
    EXPECT_EQ(para.Border()->Width.Value, 3.0f);
    EXPECT_EQ(para.Border()->Color, TColor(0xFF0000));

    // A side given by its style and colour only has no width.
    para.GetFromStyle(styleOf({{"borderBottomStyle", "double"}, {"borderBottomColor", "#000000"}}));
    EXPECT_EQ(para.Border()->Styles[bsBottom], bsDouble);
    EXPECT_EQ(para.Border()->Widths[bsBottom].Typ, hvtUnused);

    para.GetFromStyle(styleOf({{"backgroundImage", "url(../images/pic.png)"}, {"whiteSpace", "pre-wrap"}}));
    // With no border in the style there is no border object at all, so callers have to check for
    // nullptr.
    EXPECT_EQ(para.Border(), nullptr);
    // The path is dropped and the bare file name kept; a folder is put in front again when CSS
    // text is made.
    EXPECT_EQ(para.BgImage(), QStringLiteral("pic.png"));
    EXPECT_EQ(para.WhiteSpace(), wsNormal);
    EXPECT_FALSE(para.PreFormText());
    para.GetFromStyle(
        styleOf({{"whiteSpace", "nowrap"}, {"backgroundPositionX", "center"}, {"backgroundPositionY", "10px"}}));
    // Of the two values tried here nowrap counts as preformatted, but pre-wrap is read as normal.
    EXPECT_TRUE(para.PreFormText());
    EXPECT_EQ(para.BgPositionH(), bpCenter);
    EXPECT_EQ(para.BgPositionV(), bpUnused);

    // The width parser expects a width alone; with a style word behind it the text counts as not
    // set.
    EXPECT_EQ(BorderWidthFromText(QStringLiteral("1px solid")).Typ, hvtUnused);
    EXPECT_EQ(BorderColorFromText(QString()), clDefault);
    EXPECT_EQ(BorderStyleFromText(QStringLiteral("groove")), bsGroove);
}

TEST(ParaStyle, CssTextAndWritingToStyles)
{
    TParaStyle para;
    // A new paragraph style is not empty: its white space starts as normal and is written. Set to
    // wsUnused it leaves the single blank.
    EXPECT_EQ(para.AsBodyStyle(QString(), true, clNone), QStringLiteral(" white-space:normal;\r\n"));
    para.SetWhiteSpace(wsUnused);
    EXPECT_EQ(para.AsBodyStyle(QString(), false, clNone), QStringLiteral(" "));

    para.SetTextIndent(HtmlValueDefault);
    para.SetBgColor(RGBToColor(0xFF, 0, 0));
    para.SetBgImage(QStringLiteral("bg.png"));
    para.SetMargin(bsTop, 4.0f);
    para.SetPadding(bsRight, MakeHtmlValue(hvtEm, 1));
    TBorder* border = para.CreateBorder();
    border->Style = bsSolid;
    border->Width = MakeHtmlValue(hvtPixel, 1);
    border->Color = clBlack;
    // With clNone the paragraph's own background is used, and with an empty path the picture is
    // looked for under ..\images. A margin given as a bare number is in pixels, and a text indent
    // set to default is written as 0.00.
    EXPECT_EQ(para.AsBodyStyle(QString(), true, clNone),
              QStringLiteral(
                  " text-indent:0.00;\r\nbackground-color:#ff0000;\r\nbackground-image:url(..\\images\\bg.png);\r\n"
                  "margin-top:4.00px;\r\npadding-right:1.00em;\r\nborder:#000000 1.00px solid;\r\n"));
    // An explicit colour wins; clDefault writes none.
    EXPECT_TRUE(para.AsBodyStyle(QStringLiteral("/img/"), false, clWhite)
                    .contains(QStringLiteral("background-color:#ffffff;")));
    EXPECT_FALSE(para.AsBodyStyle(QString(), false, clDefault).contains(QStringLiteral("background-color")));
    EXPECT_TRUE(para.AsBodyStyle(QStringLiteral("/img/"), false, clNone).contains(QStringLiteral("url(/img/bg.png)")));

    THtmlElement element;
    element.Style = styleOf({{"lineHeight", "2em"}, {"textAlign", "right"}});
    // Updating writes what the paragraph sets and leaves the rest of the element alone, so its
    // line height stays.
    para.UpdateToStyle(element);
    EXPECT_EQ(element.Style.Get(QStringLiteral("lineHeight")), QStringLiteral("2em"));
    EXPECT_EQ(element.Style.Get(QStringLiteral("marginTop")), QStringLiteral("4.00px"));
    EXPECT_EQ(element.Style.Get(QStringLiteral("borderStyle")), QStringLiteral("solid"));
    EXPECT_EQ(element.Style.Get(QStringLiteral("borderColor")), QStringLiteral("#000000"));
    // Setting makes the element match the paragraph completely: line height and alignment, unset
    // in the paragraph, are removed.
    para.SetToStyle(element);
    EXPECT_EQ(element.Style.Get(QStringLiteral("lineHeight")), QString());
    EXPECT_EQ(element.Style.Get(QStringLiteral("textAlign")), QString());
    EXPECT_EQ(element.Style.Get(QStringLiteral("border")), QStringLiteral("#000000 1.00px solid"));

    // What was written reads back the same.
    TParaStyle back;
    back.GetFromStyle(element.Style);
    EXPECT_EQ(back.Border()->Style, bsSolid);
    EXPECT_EQ(back.Margin()[bsTop].Value, 4.0f);
    EXPECT_EQ(back.BgColor(), para.BgColor());
}

TEST(ParaStyle, MergesStyles)
{
    TParaStyle a, b;
    a.SetTextAlign(taCenter);
    b.SetTextAlign(taCenter);
    a.SetMargin(bsLeft, 10.0f);
    b.SetMargin(bsLeft, 12.0f);
    a.CreateBorder()->Style = bsSolid;
    TBorder* bb = b.CreateBorder();
    bb->Style = bsSolid;
    // The styles of the two borders are equal, so this flag alone makes them differ, and that is
    // enough for the merged result to have no border.
    bb->Boxed = false;
    // Merging keeps what both paragraphs share. The alignment stays, and the left margins of 10
    // and 12 cancel to unused.
    a.ComputeStyles(&b);
    EXPECT_EQ(a.TextAlign(), taCenter);
    EXPECT_EQ(a.Margin()[bsLeft].Typ, hvtUnused);
    EXPECT_EQ(a.Border(), nullptr);

    TParaStyle c;
    TLanguageInfo other(QStringLiteral("en-US"), QStringLiteral("Englisch (USA)"));
    c.SetLanguageInfo(&other);
    // Two different languages have no common one, so the result is the special entry for any
    // language and not a null pointer.
    a.ComputeStyles(&c);
    EXPECT_EQ(a.LanguageInfo(), AnyLanguage());

    TParaStyle d;
    d.SetBgImage(QStringLiteral("x.png"));
    TBorder* db = d.CreateBorder();
    db->Styles[bsTop] = bsDashed;
    db->Boxed = false;
    TParaStyle e;
    e.SetTextAlign(taRight);
    // Adding fills in what the other style has to offer. Its alignment is unset, so the right
    // alignment here survives.
    e.AddStyle(&d);
    EXPECT_EQ(e.TextAlign(), taRight);
    EXPECT_EQ(e.BgImage(), QStringLiteral("x.png"));
    ASSERT_NE(e.Border(), nullptr);
    EXPECT_EQ(e.Border()->Styles[bsTop], bsDashed);
    // This takes over the other style as it is, including what it leaves open, and so the
    // alignment is lost.
    e.CurrentStyles(&d);
    EXPECT_EQ(e.TextAlign(), taUnused);
    EXPECT_EQ(e.WhiteSpace(), wsNormal); // d's own white space
}

TEST(ParaStyle, StreamsVersionsFourAndFive)
{
    // The language comes from the pool because reading looks it up there by its code. That makes
    // the comparison of pointers after the round trip meaningful.
    TLanguageInfo* english = LanguagePool().FindOrCreate(QStringLiteral("en-US"));
    TParaStyle para;
    para.SetTextAlign(taJustify);
    para.SetMargin(bsBottom, 6.0f);
    para.SetBgColor(clDefault);
    para.SetBgPositionH(bpValue);
    para.SetBgPositionX(MakeHtmlValue(hvtProz, 30));
    para.SetLanguageInfo(english);
    TBorder* border = para.CreateBorder();
    border->Boxed = false;
    border->Styles[bsLeft] = bsRidge;
    border->Colors[bsLeft] = RGBToColor(1, 2, 3);
    const QByteArray data = written([&](TWriter& w) { para.Write(w); });

    TParaStyle back;
    readFrom(data, [&](TReader& r) { back.Read(r, 5); });
    // Writing the copy again and comparing the bytes covers the fields that are not checked one by
    // one.
    EXPECT_EQ(written([&](TWriter& w) { back.Write(w); }), data);
    EXPECT_EQ(back.LanguageInfo(), english);

    // Version 4: a retired Boolean after the white space, no language at the end.
    QByteArray old = data;
    // Rebuilds the start of the record up to the white space to find out how many bytes it takes,
    // since that is where version 4 has its extra Boolean.
    const QByteArray head = written([&](TWriter& w) {
        for (int i = 0; i < 3; ++i)
            WriteHtmlValue(w, HtmlValueUnused);
        w.WriteInteger(0);
        w.WriteInteger(int32_t(taJustify));
        w.WriteInteger(int32_t(wsNormal));
    });
    // Guards the cut: if the layout changes, the test stops here instead of inserting the byte in
    // a wrong place.
    ASSERT_TRUE(old.startsWith(head));
    old.insert(head.size(), char(vaTrue));
    const QByteArray language = written([&](TWriter& w) { w.WriteString(QStringLiteral("en-US")); });
    ASSERT_TRUE(old.endsWith(language));
    old.chop(language.size());
    TParaStyle v4;
    // Set beforehand so that the check below means something: version 4 has no language in the
    // stream, and reading must leave the present one alone.
    v4.SetLanguageInfo(NoLanguage());
    readFrom(old, [&](TReader& r) { v4.Read(r, 4); });
    EXPECT_EQ(v4.LanguageInfo(), NoLanguage());
    EXPECT_EQ(v4.TextAlign(), taJustify);
    EXPECT_EQ(v4.Border()->Colors[bsLeft], RGBToColor(1, 2, 3));

    // A stream cut short is a read error, not a crash.
    EXPECT_THROW(readFrom(data.left(data.size() - 5), [&](TReader& r) { TParaStyle s(r, 5); }), EReadError);
}
