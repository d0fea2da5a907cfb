// Character formatting as CSS declarations and its transfer between records and inline styles.
#include "helpviewer/css/fontinfo.h"

#include "foundation/colornames.h"
#include "foundation/filer.h"

namespace helpviewer {

namespace {

// Converts character formatting between THtmlFontStyles records, inline styles and CSS
// declarations. The check states carry three meanings: cbChecked is on, cbUnchecked is explicitly
// off, and cbGrayed is unstated or, after a merge, mixed. The free functions read a style into a
// record, overlay it, merge it or write it back, while TFontInfo owns one record and hands most of
// its work to them. For a selection, the first element is read with GetFromStyle and the others
// are folded in with ComputeStyles, which marks fields that differ.
TCheckBoxState parseKeyword(const QString& text, const char* keyword, const char* offWord)
{
    if (text == QLatin1String(keyword))
        return cbChecked;
    if (text == QLatin1String(offWord))
        return cbUnchecked;
    return cbGrayed;
}

// These are the property names of THtmlStyle, in camel case; AsText writes the hyphenated CSS
// names instead. Both sets must cover the same fields.
const QString pFontFamily = QStringLiteral("fontFamily");
const QString pFontSize = QStringLiteral("fontSize");
const QString pFontWeight = QStringLiteral("fontWeight");
const QString pFontStyle = QStringLiteral("fontStyle");
const QString pFontVariant = QStringLiteral("fontVariant");
const QString pColor = QStringLiteral("color");
const QString pBackgroundColor = QStringLiteral("backgroundColor");
const QString pTextDecoration = QStringLiteral("textDecoration");
const QString pTextTransform = QStringLiteral("textTransform");
const QString pVerticalAlign = QStringLiteral("verticalAlign");
const QString pLetterSpacing = QStringLiteral("letterSpacing");

// Keeps the field only while each merged style agrees with it. Once grayed it stays grayed: a
// checked field that meets "normal" becomes cbGrayed, and a later "bold" does not bring it back.
void mergeCheckState(TCheckBoxState& field, TCheckBoxState parsed)
{
    if (parsed != field)
        field = cbGrayed;
}

// Overlays instead of comparing: a text that says nothing about this flag leaves the field alone.
void addStatedCheckState(TCheckBoxState& field, TCheckBoxState parsed)
{
    if (parsed != cbGrayed)
        field = parsed;
}

} // namespace

TCheckBoxState ParseFontWeight(const QString& text)
{
    return parseKeyword(text, "bold", "normal");
}
TCheckBoxState ParseFontStyle(const QString& text)
{
    return parseKeyword(text, "italic", "normal");
}
TCheckBoxState ParseFontVariant(const QString& text)
{
    return parseKeyword(text, "small-caps", "normal");
}
TCheckBoxState ParseUnderline(const QString& text)
{
    return parseKeyword(text, "underline", "none");
}
TCheckBoxState ParseOverline(const QString& text)
{
    return parseKeyword(text, "overline", "none");
}
TCheckBoxState ParseLineThrough(const QString& text)
{
    return parseKeyword(text, "line-through", "none");
}
TCheckBoxState ParseCapitalize(const QString& text)
{
    return parseKeyword(text, "capitalize", "none");
}
TCheckBoxState ParseUppercase(const QString& text)
{
    return parseKeyword(text, "uppercase", "none");
}
TCheckBoxState ParseLowercase(const QString& text)
{
    return parseKeyword(text, "lowercase", "none");
}

// Any other text, the empty one included, counts as normal; fvaVarious never comes from here, only
// from merging.
TFontVertAlign ParseFontVertAlign(const QString& text)
{
    if (text == QLatin1String("super"))
        return fvaSuperScript;
    if (text == QLatin1String("sub"))
        return fvaSubScript;
    return fvaNormal;
}

// Overwrites every field listed here, so nothing of the record's earlier content shows through. A
// property missing from the style gives cbGrayed for the flags and an empty text for the colours.
void FontStylesFromStyle(const THtmlStyle& style, THtmlFontStyles& fs)
{
    fs.fsFamily = style.Get(pFontFamily);
    // A missing family is recorded as DefaultFontFamily, because an empty family is what merging
    // uses for differing fonts.
    if (fs.fsFamily.isEmpty())
        fs.fsFamily = DefaultFontFamily;
    fs.fsSize = VarToHtmlValue(style.Get(pFontSize));
    fs.fsBold = ParseFontWeight(style.Get(pFontWeight));
    fs.fsItalic = ParseFontStyle(style.Get(pFontStyle));
    fs.fsSmallCaps = ParseFontVariant(style.Get(pFontVariant));
    fs.fsFgColor = style.Get(pColor);
    fs.fsBgColor = style.Get(pBackgroundColor);
    const QString decoration = style.Get(pTextDecoration);
    fs.fsUnderline = ParseUnderline(decoration);
    fs.fsOverline = ParseOverline(decoration);
    fs.fsThrough = ParseLineThrough(decoration);
    const QString transform = style.Get(pTextTransform);
    fs.fsCapitalize = ParseCapitalize(transform);
    fs.fsUppercase = ParseUppercase(transform);
    fs.fsLowercase = ParseLowercase(transform);
    fs.fsVertAlign = ParseFontVertAlign(style.Get(pVerticalAlign));
    fs.fsLtrSpacing = VarToHtmlValue(style.Get(pLetterSpacing));
}

// Lays the style over the record: a property that is not set leaves its field untouched, unlike in
// FontStylesFromStyle, which resets it. The emptiness tests matter most for the flags, since
// parsing an empty text would turn a known state into cbGrayed.
void AddFontStylesFromStyle(THtmlFontStyles& fs, const THtmlStyle& style)
{
    if (const QString v = style.Get(pFontFamily); !v.isEmpty())
        fs.fsFamily = v;
    if (const QString v = style.Get(pFontSize); !v.isEmpty())
        fs.fsSize = VarToHtmlValue(v);
    if (const QString v = style.Get(pFontWeight); !v.isEmpty())
        fs.fsBold = ParseFontWeight(v);
    if (const QString v = style.Get(pFontStyle); !v.isEmpty())
        fs.fsItalic = ParseFontStyle(v);
    if (const QString v = style.Get(pFontVariant); !v.isEmpty())
        fs.fsSmallCaps = ParseFontVariant(v);
    if (const QString v = style.Get(pColor); !v.isEmpty())
        fs.fsFgColor = v;
    if (const QString v = style.Get(pBackgroundColor); !v.isEmpty())
        fs.fsBgColor = v;
    // One property feeds three flags. "underline" checks fsUnderline and leaves the other two as
    // they were, while "none" unchecks all three.
    if (const QString v = style.Get(pTextDecoration); !v.isEmpty()) {
        addStatedCheckState(fs.fsUnderline, ParseUnderline(v));
        addStatedCheckState(fs.fsOverline, ParseOverline(v));
        addStatedCheckState(fs.fsThrough, ParseLineThrough(v));
    }
    if (const QString v = style.Get(pTextTransform); !v.isEmpty()) {
        addStatedCheckState(fs.fsCapitalize, ParseCapitalize(v));
        addStatedCheckState(fs.fsUppercase, ParseUppercase(v));
        addStatedCheckState(fs.fsLowercase, ParseLowercase(v));
    }
    if (const QString v = style.Get(pVerticalAlign); !v.isEmpty())
        fs.fsVertAlign = ParseFontVertAlign(v);
    if (const QString v = style.Get(pLetterSpacing); !v.isEmpty())
        fs.fsLtrSpacing = VarToHtmlValue(v);
}

// Compares the style with a record that already describes earlier elements and marks each
// differing field as mixed. The marks are an empty family, hvtUnused for size and spacing,
// cbGrayed for the flags, "*" for the colours and fvaVarious for the vertical position. The record
// must be filled from a first element beforehand; merging into a fresh one would compare against
// its initial values.
void MergeFontStylesFromStyle(THtmlFontStyles& fs, const THtmlStyle& style)
{
    const QString family = style.Get(pFontFamily);
    // A style without a family matches only a record that holds DefaultFontFamily, the value
    // FontStylesFromStyle stores for that case.
    if ((!family.isEmpty() && family != fs.fsFamily) || (family.isEmpty() && fs.fsFamily != DefaultFontFamily))
        fs.fsFamily.clear();
    const QString size = style.Get(pFontSize);
    // Only the type is changed, so the old number stays in the record but no longer counts; a
    // missing size agrees only with hvtDefault.
    if ((!size.isEmpty() && !SameHtmlValue(VarToHtmlValue(size), fs.fsSize))
        || (size.isEmpty() && fs.fsSize.Typ != hvtDefault))
        fs.fsSize.Typ = hvtUnused;
    mergeCheckState(fs.fsBold, ParseFontWeight(style.Get(pFontWeight)));
    mergeCheckState(fs.fsItalic, ParseFontStyle(style.Get(pFontStyle)));
    mergeCheckState(fs.fsSmallCaps, ParseFontVariant(style.Get(pFontVariant)));
    const QString decoration = style.Get(pTextDecoration);
    mergeCheckState(fs.fsUnderline, ParseUnderline(decoration));
    mergeCheckState(fs.fsOverline, ParseOverline(decoration));
    mergeCheckState(fs.fsThrough, ParseLineThrough(decoration));
    const QString transform = style.Get(pTextTransform);
    mergeCheckState(fs.fsCapitalize, ParseCapitalize(transform));
    mergeCheckState(fs.fsUppercase, ParseUppercase(transform));
    mergeCheckState(fs.fsLowercase, ParseLowercase(transform));
    // "*" cannot be confused with an unset colour, which is the empty text. FontStylesToStyle and
    // AsText both skip it.
    if (style.Get(pColor) != fs.fsFgColor)
        fs.fsFgColor = QStringLiteral("*");
    if (style.Get(pBackgroundColor) != fs.fsBgColor)
        fs.fsBgColor = QStringLiteral("*");
    // fvaVarious matches none of these conditions, so a mixed position stays mixed.
    const QString vertAlign = style.Get(pVerticalAlign);
    if ((fs.fsVertAlign == fvaNormal && !vertAlign.isEmpty())
        || (fs.fsVertAlign == fvaSubScript && vertAlign != QLatin1String("sub"))
        || (fs.fsVertAlign == fvaSuperScript && vertAlign != QLatin1String("super")))
        fs.fsVertAlign = fvaVarious;
    if (!SameHtmlValue(VarToHtmlValue(style.Get(pLetterSpacing)), fs.fsLtrSpacing))
        fs.fsLtrSpacing.Typ = hvtUnused;
}

// Writes the record into the style. The mixed marks for size, colours, vertical position and
// spacing leave the element's own property in place, so applying a merged record does not flatten
// those differences. An empty colour, by contrast, removes the property.
void FontStylesToStyle(const THtmlFontStyles& fs, THtmlStyle& style)
{
    // The default family is expressed by having no property at all, which is how
    // FontStylesFromStyle reads it back.
    if (fs.fsFamily != UnspecifiedFontFamily)
        style.Set(pFontFamily, fs.fsFamily == DefaultFontFamily ? QString() : fs.fsFamily);
    if (fs.fsSize.Typ != hvtUnused)
        style.Set(pFontSize, HtmlValueToText(fs.fsSize, true));
    style.Set(pFontWeight, CheckStateToText(fs.fsBold, QStringLiteral("bold"), QStringLiteral("normal")));
    style.Set(pFontStyle, CheckStateToText(fs.fsItalic, QStringLiteral("italic"), QStringLiteral("normal")));
    style.Set(pFontVariant, CheckStateToText(fs.fsSmallCaps, QStringLiteral("small-caps"), QStringLiteral("normal")));
    if (fs.fsFgColor != QLatin1String("*"))
        style.Set(pColor, fs.fsFgColor);
    if (fs.fsBgColor != QLatin1String("*"))
        style.Set(pBackgroundColor, fs.fsBgColor);
    // Cleared first so that only words set by the three flags remain; with underline and overline
    // checked the text becomes "underline overline".
    style.Set(pTextDecoration, QString());
    style.SetTextDecorationFlag(QStringLiteral("underline"), fs.fsUnderline == cbChecked);
    style.SetTextDecorationFlag(QStringLiteral("overline"), fs.fsOverline == cbChecked);
    style.SetTextDecorationFlag(QStringLiteral("line-through"), fs.fsThrough == cbChecked);
    // The property holds a single keyword here, so the first checked flag wins: with capitalize
    // and uppercase both checked, "capitalize" is written. With none checked the text stays empty
    // and the property is removed.
    QString transform;
    if (fs.fsCapitalize == cbChecked)
        transform = QStringLiteral("capitalize");
    else if (fs.fsUppercase == cbChecked)
        transform = QStringLiteral("uppercase");
    else if (fs.fsLowercase == cbChecked)
        transform = QStringLiteral("lowercase");
    style.Set(pTextTransform, transform);
    if (fs.fsVertAlign != fvaVarious)
        style.Set(pVerticalAlign, fs.fsVertAlign == fvaSubScript     ? QStringLiteral("sub")
                                  : fs.fsVertAlign == fvaSuperScript ? QStringLiteral("super")
                                                                     : QString());
    if (fs.fsLtrSpacing.Typ != hvtUnused)
        style.Set(pLetterSpacing, HtmlValueToText(fs.fsLtrSpacing, true));
}

// Fills gaps only: a property the target already states is kept, and one that both lack stays
// unset. With "color" set in both and "fontSize" only in the source, the target keeps its colour
// and gains the size.
void CompleteFontStyle(const THtmlStyle& source, THtmlStyle& target)
{
    for (const QString* name : {&pFontFamily, &pFontSize, &pFontWeight, &pFontStyle, &pFontVariant, &pColor,
                                &pBackgroundColor, &pTextDecoration, &pTextTransform, &pVerticalAlign, &pLetterSpacing})
        if (target.Get(*name).isEmpty())
            target.Set(*name, source.Get(*name));
}

// The other constructors delegate to this one, so the record exists before they read or copy into
// it.
TFontInfo::TFontInfo(bool popup) : FFontStyles(std::make_unique<THtmlFontStyles>())
{
    if (popup)
        FFontStyles->fsSize = THtmlValue{hvtPixel, 10.0f};
}

TFontInfo::TFontInfo(TReader& reader, int fileVersion) : TFontInfo(false)
{
    // Inside a constructor a virtual call does not reach a derived class, so a subclass has to
    // read its own additional data itself.
    TFontInfo::Read(reader, fileVersion);
}

TFontInfo::TFontInfo(const TFontInfo* source) : TFontInfo(false)
{
    // A null source leaves the freshly built record as it is.
    Copy(source);
}

TFontInfo::TFontInfo(const THtmlFontStyles* fontStyles) : TFontInfo(false)
{
    Copy(fontStyles);
}

// The file version is not used here; it is part of the signature for overrides.
void TFontInfo::Read(TReader& reader, int)
{
    ReadFontStyles(*FFontStyles, reader);
}

void TFontInfo::Write(TWriter& writer) const
{
    WriteFontStyles(*FFontStyles, writer);
}

QString FontInfoAsText(const TFontInfo* fontInfo, bool cssFile)
{
    return fontInfo ? fontInfo->AsText(cssFile) : QStringLiteral(" ");
}

// Lists the stated fields as declarations, each closed by a semicolon, and by a line break too
// when cssFile is set. Unstated or mixed flags and colours produce no text.
QString TFontInfo::AsText(bool cssFile) const
{
    const THtmlFontStyles& fs = *FFontStyles;
    const QString sep = cssFile ? QStringLiteral("\r\n") : QString();
    auto decl = [&](const char* name, const QString& value) { return QLatin1String(name) + value + u';' + sep; };
    // Starts as one blank, so the result is never empty. A stated family replaces the blank; all
    // other declarations are appended, giving " font-weight:bold;" when bold is the only stated
    // field.
    QString result = QStringLiteral(" ");
    if (!fs.fsFamily.isEmpty() && fs.fsFamily != DefaultFontFamily)
        result = decl("font-family:", fs.fsFamily);
    if (fs.fsSize.Typ != hvtUnused)
        result += decl("font-size:", HtmlValueToText(fs.fsSize, true));
    if (fs.fsBold != cbGrayed)
        result += decl("font-weight:", fs.fsBold == cbChecked ? QStringLiteral("bold") : QStringLiteral("normal"));
    if (fs.fsItalic != cbGrayed)
        result += decl("font-style:", fs.fsItalic == cbChecked ? QStringLiteral("italic") : QStringLiteral("normal"));
    if (fs.fsSmallCaps != cbGrayed)
        result += decl("font-variant:",
                       fs.fsSmallCaps == cbChecked ? QStringLiteral("small-caps") : QStringLiteral("normal"));
    if (!fs.fsFgColor.isEmpty() && fs.fsFgColor != QLatin1String("*"))
        result += decl("color:", fs.fsFgColor);
    if (!fs.fsBgColor.isEmpty() && fs.fsBgColor != QLatin1String("*"))
        result += decl("background-color:", fs.fsBgColor);
    // One stated flag is enough to write the property. If none of them is checked the value is
    // "none", which switches off a decoration set by another rule for the same element.
    if (fs.fsUnderline != cbGrayed || fs.fsOverline != cbGrayed || fs.fsThrough != cbGrayed) {
        QString words;
        if (fs.fsUnderline == cbChecked)
            words += QLatin1String("underline ");
        if (fs.fsOverline == cbChecked)
            words += QLatin1String("overline ");
        if (fs.fsThrough == cbChecked)
            words += QLatin1String("line-through ");
        result += decl("text-decoration:", words.isEmpty() ? QStringLiteral("none") : words);
    }
    if (fs.fsCapitalize != cbGrayed || fs.fsUppercase != cbGrayed || fs.fsLowercase != cbGrayed) {
        // As in FontStylesToStyle, capitalize comes before uppercase and uppercase before
        // lowercase.
        const QString transform = fs.fsCapitalize == cbChecked  ? QStringLiteral("capitalize")
                                  : fs.fsUppercase == cbChecked ? QStringLiteral("uppercase")
                                  : fs.fsLowercase == cbChecked ? QStringLiteral("lowercase")
                                                                : QStringLiteral("none");
        result += decl("text-transform:", transform);
    }
    if (fs.fsVertAlign != fvaVarious)
        result += decl("vertical-align:", fs.fsVertAlign == fvaSubScript     ? QStringLiteral("sub")
                                          : fs.fsVertAlign == fvaSuperScript ? QStringLiteral("super")
                                                                             : QStringLiteral("normal"));
    if (fs.fsLtrSpacing.Typ != hvtUnused)
        result += decl("letter-spacing:", HtmlValueToText(fs.fsLtrSpacing, true));
    return result;
}

// Merges, not replaces: call GetFromStyle for the first element, then this for each further one.
void TFontInfo::ComputeStyles(const THtmlElement& element)
{
    MergeFontStylesFromStyle(*FFontStyles, element.Style);
}

// Lays the other description over this one, so that what it states wins and the rest stays. A null
// description changes nothing. AddStyle is another name for it.
void TFontInfo::CurrentStyles(const TFontInfo* fontInfo)
{
    if (!fontInfo)
        return;
    const THtmlFontStyles& src = *fontInfo->FFontStyles;
    THtmlFontStyles& fs = *FFontStyles;
    if (src.fsFamily != DefaultFontFamily)
        fs.fsFamily = src.fsFamily;
    if (src.fsSize.Typ != hvtDefault)
        fs.fsSize = src.fsSize;
    // Grayed means unstated here, while cbUnchecked is copied and can switch off a flag that was
    // on.
    auto flag = [](TCheckBoxState& to, TCheckBoxState from) {
        if (from != cbGrayed)
            to = from;
    };
    flag(fs.fsBold, src.fsBold);
    flag(fs.fsItalic, src.fsItalic);
    flag(fs.fsSmallCaps, src.fsSmallCaps);
    flag(fs.fsUnderline, src.fsUnderline);
    flag(fs.fsOverline, src.fsOverline);
    flag(fs.fsThrough, src.fsThrough);
    flag(fs.fsCapitalize, src.fsCapitalize);
    flag(fs.fsUppercase, src.fsUppercase);
    flag(fs.fsLowercase, src.fsLowercase);
    if (!src.fsFgColor.isEmpty())
        fs.fsFgColor = src.fsFgColor;
    if (!src.fsBgColor.isEmpty())
        fs.fsBgColor = src.fsBgColor;
    if (src.fsVertAlign != fvaNormal)
        fs.fsVertAlign = src.fsVertAlign;
    if (src.fsLtrSpacing.Typ != hvtUnused)
        fs.fsLtrSpacing = src.fsLtrSpacing;
}

void TFontInfo::Copy(const THtmlFontStyles* source)
{
    if (source)
        *FFontStyles = *source;
}

void TFontInfo::Copy(const TFontInfo* source)
{
    if (source)
        *FFontStyles = *source->FFontStyles;
}

// A null description is unequal to everything. Size and spacing go through SameHtmlValue, the
// comparison merging also uses. A field added to the record must be added here as well, or a
// change to it goes unnoticed.
bool TFontInfo::Equal(const TFontInfo* fontInfo) const
{
    if (!fontInfo)
        return false;
    const THtmlFontStyles& a = *FFontStyles;
    const THtmlFontStyles& b = *fontInfo->FFontStyles;
    return a.fsFamily == b.fsFamily && SameHtmlValue(a.fsSize, b.fsSize)
           && SameHtmlValue(a.fsLtrSpacing, b.fsLtrSpacing) && a.fsBold == b.fsBold && a.fsItalic == b.fsItalic
           && a.fsSmallCaps == b.fsSmallCaps && a.fsUnderline == b.fsUnderline && a.fsOverline == b.fsOverline
           && a.fsThrough == b.fsThrough && a.fsCapitalize == b.fsCapitalize && a.fsUppercase == b.fsUppercase
           && a.fsLowercase == b.fsLowercase && a.fsFgColor == b.fsFgColor && a.fsBgColor == b.fsBgColor
           && a.fsVertAlign == b.fsVertAlign;
}

void TFontInfo::GetFromStyle(const THtmlStyle& style)
{
    FontStylesFromStyle(style, *FFontStyles);
}

void TFontInfo::SetDefaults()
{
    SetDefaultFontStyles(*FFontStyles);
}

void TFontInfo::SetToStyle(THtmlElement& element) const
{
    FontStylesToStyle(*FFontStyles, element.Style);
}

// Works on a copy, so the stored text keeps its quotes: 'Courier New' in single quotes comes back
// as plain Courier New.
QString TFontInfo::FontFamily() const
{
    return QString(FFontStyles->fsFamily).remove(u'\'');
}

TColor TFontInfo::TextColor() const
{
    return HtmlColorToColor(FFontStyles->fsFgColor);
}

// The record holds colours as HTML text, so the value is converted on the way in and TextColor
// converts it back.
void TFontInfo::SetTextColor(TColor value)
{
    FFontStyles->fsFgColor = ColorToHtmlColor(value);
}

// Searches the sheets in order, and the rules of each in order. THtmlStyleSheet::AddRule
// capitalizes the leading element name, so a rule added as "ol.x" is found only as "OL.x". The
// pointer leads into the sheet's list, so do not keep it across adding or removing rules or
// sheets.
THtmlStyleRule* FindStyleRule(THtmlDocument& document, const QString& selectorText)
{
    for (int s = 0; s < document.StyleSheetCount(); ++s) {
        THtmlStyleSheet& sheet = document.StyleSheet(s);
        for (int r = 0; r < sheet.RuleCount(); ++r)
            if (sheet.Rule(r).SelectorText == selectorText)
                return &sheet.Rule(r);
    }
    return nullptr;
}

QString MakeCssClassName(const QString& text)
{
    // The leading letter keeps the class name from starting with a digit or a hyphen, which CSS
    // restricts.
    QString name = QStringLiteral("c");
    // "Größe 1" becomes "cGroesse_1". Different texts can give the same name: "a b" and "a_b" both
    // become "ca_b".
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if ((u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || u == '-')
            name += c;
        else if (u == 0xC4)
            name += QLatin1String("Ae");
        else if (u == 0xD6)
            name += QLatin1String("Oe");
        else if (u == 0xDC)
            name += QLatin1String("Ue");
        else if (u == 0xE4)
            name += QLatin1String("ae");
        else if (u == 0xF6)
            name += QLatin1String("oe");
        else if (u == 0xFC)
            name += QLatin1String("ue");
        else if (u == 0xDF)
            name += QLatin1String("ss");
        else
            name += u'_';
        // Checked after each character, so a name of 30 may still grow by a two-letter replacement
        // to 32. Longer texts are cut, and those that differ only after the cut share a name.
        if (name.size() > 30)
            break;
    }
    return name;
}

} // namespace helpviewer
