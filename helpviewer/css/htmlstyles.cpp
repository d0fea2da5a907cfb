// CSS lengths and character-format records: parsing, formatting, comparison, stepping and the stream layout.
#include "helpviewer/css/htmlstyles.h"

#include "foundation/errors.h"
#include "foundation/filer.h"

#include <algorithm>
#include <cmath>

namespace helpviewer {

namespace {

// Converts CSS lengths and character formats between text, small records and a binary stream. Text
// is split into number and unit, becomes a THtmlValue, can be stepped up or down and is formatted
// again with two decimals. The kinds "unused" and "default" carry no number, and comparison and
// stepping treat them apart. Font records are compared field by field and streamed in one fixed
// order that reader and writer share. The unit table is indexed by the ordinals of THtmlValueType,
// so both must change together.
const char* const htmlValueUnits[HtmlValueTypeCount] = {"", "", "px", "pt", "%", "em", "ex", "mm", "cm", "pc", "in"};

// Signs are left out because StrToHtmlValue only looks for the last character of the number,
// scanning from the right.
bool isNumberChar(QChar c)
{
    return c.isDigit() || c == u',' || c == u'.';
}

// Keeps a stored number from becoming an invalid enum value: a length type of 11, above hvtInch
// (10), gives the fallback.
template <typename E>
E enumFromOrdinal(int32_t ordinal, E maxValue, E fallback)
{
    return ordinal >= 0 && ordinal <= int32_t(maxValue) ? E(ordinal) : fallback;
}

} // namespace

QString HtmlValueUnit(THtmlValueType typ)
{
    return QString::fromLatin1(htmlValueUnits[typ < HtmlValueTypeCount ? typ : 0]);
}

// The search starts at hvtPixel because the two table entries before it are empty. A missing or
// unknown unit counts as pixels, so "12" means 12px.
THtmlValueType HtmlValueTypeFromUnit(const QString& unit)
{
    const QString lower = unit.toLower();
    if (!lower.isEmpty())
        for (int t = hvtPixel; t < HtmlValueTypeCount; ++t)
            if (lower == QLatin1String(htmlValueUnits[t]))
                return THtmlValueType(t);
    return hvtPixel;
}

// Empty text and the default mark give their own kinds and ignore typ.
THtmlValue StrToHtmlNumber(const QString& text, THtmlValueType typ)
{
    if (text.isEmpty())
        return HtmlValueUnused;
    if (text == DefaultValueText)
        return HtmlValueDefault;
    // The first point counts as the decimal comma; any further point or comma is no number.
    QString number = text.trimmed();
    const int point = number.indexOf(u'.');
    if (point >= 0)
        number[point] = u',';
    // "1.5" is now "1,5" and passes; "1.2.3" is "1,2.3" and fails on the remaining point, "1,2,3"
    // on its second comma.
    bool ok = !number.isEmpty() && !number.contains(u'.') && number.count(u',') <= 1;
    double value = 0;
    if (ok) {
        number.replace(u',', u'.');
        for (QChar c : number)
            if (!(c.isDigit() || c == u'.' || c == u'-' || c == u'+' || c == u'e' || c == u'E'))
                ok = false;
        if (ok)
            value = number.toDouble(&ok);
        // The limit lies below the float maximum of about 3.4e38, so the narrowing cast cannot
        // overflow.
        ok = ok && std::isfinite(value) && std::fabs(value) <= 3.0e38;
    }
    if (!ok)
        throw EConvertError(QStringLiteral("'%1' ist kein gültiger Gleitkommawert").arg(text));
    return THtmlValue{typ, float(value)};
}

THtmlValue StrToHtmlValue(const QString& text)
{
    if (text.isEmpty())
        return HtmlValueUnused;
    if (text == DefaultValueText)
        return HtmlValueDefault;
    // Cuts behind the last digit, comma or point: "1.5em" gives end 3, the number "1.5" and the
    // unit "em".
    int end = int(text.size());
    while (end > 0 && !isNumberChar(text[end - 1]))
        --end;
    if (end == 0)
        throw EConvertError(QStringLiteral("'%1' ist kein gültiger Gleitkommawert").arg(text));
    return StrToHtmlNumber(text.left(end), HtmlValueTypeFromUnit(text.mid(end)));
}

// Text with a digit but no valid number before its unit still raises EConvertError.
THtmlValue VarToHtmlValue(const QString& text)
{
    // A keyword has no digit at all; it cannot be edited as a length, so it reads as "not set".
    if (!text.isEmpty() && text != DefaultValueText
        && std::none_of(text.begin(), text.end(), [](QChar c) { return c.isDigit(); }))
        return HtmlValueUnused;
    return StrToHtmlValue(text);
}

THtmlValue MakeHtmlValue(THtmlValueType typ, float value)
{
    return THtmlValue{typ, value};
}

QString CssNumber(double value)
{
    return QString::number(value, 'f', 2);
}

// Unused and default both come out empty, so the text no longer tells them apart.
QString HtmlValueToText(const THtmlValue& value, bool withUnit)
{
    if (value.Typ == hvtUnused || value.Typ == hvtDefault)
        return QString();
    return withUnit ? CssNumber(value.Value) + HtmlValueUnit(value.Typ) : CssNumber(value.Value);
}

// Does not test for an unset kind, which would give a bare "0.00"; BorderText, for one, checks the
// type first.
QString HtmlValueToCss(const THtmlValue& value)
{
    return CssNumber(value.Value) + HtmlValueUnit(value.Typ);
}

// The number of an unset value is ignored. Different units never compare as equal, not even 10mm
// and 1cm.
bool SameHtmlValue(const THtmlValue& a, const THtmlValue& b)
{
    return a.Typ == b.Typ && (a.Typ == hvtUnused || a.Typ == hvtDefault || a.Value == b.Value);
}

bool SameHtmlValueText(const QString& text, const THtmlValue& value)
{
    return SameHtmlValue(StrToHtmlValue(text), value);
}

// Stops at the minimum first and becomes unused on the next step: with step 5 and minimum 0, 3px
// goes to 0px, then to unused.
THtmlValue DecHtmlValue(const THtmlValue& value, int step, int minimum)
{
    if (value.Typ == hvtUnused || value.Typ == hvtDefault || value.Value == float(minimum))
        return HtmlValueUnused;
    return THtmlValue{value.Typ, std::max(value.Value - float(step), float(minimum))};
}

// An unset value starts from zero in defaultType: step 5 with maximum 100 gives 5. A set value
// keeps its unit.
THtmlValue IncHtmlValue(const THtmlValue& value, int step, int maximum, THtmlValueType defaultType)
{
    if (value.Typ == hvtUnused || value.Typ == hvtDefault)
        return THtmlValue{defaultType, float(std::min(step, maximum))};
    return THtmlValue{value.Typ, std::min(value.Value + float(step), float(maximum))};
}

QString DecHtmlValueText(const QString& text, int step, int minimum)
{
    return HtmlValueToText(DecHtmlValue(VarToHtmlValue(text), step, minimum), true);
}

QString IncHtmlValueText(const QString& text, int step, int maximum, THtmlValueType defaultType)
{
    return HtmlValueToText(IncHtmlValue(VarToHtmlValue(text), step, maximum, defaultType), true);
}

// The number is read even when the type is out of range, so that the stream stays aligned for the
// next field.
THtmlValue ReadHtmlValue(TReader& reader)
{
    THtmlValue value;
    value.Typ = enumFromOrdinal(reader.ReadInteger(), hvtInch, hvtUnused);
    value.Value = float(reader.ReadFloat());
    return value;
}

void WriteHtmlValue(TWriter& writer, const THtmlValue& value)
{
    writer.WriteInteger(int32_t(value.Typ));
    writer.WriteFloat(double(value.Value));
}

// The check states stay grayed and the colours empty, as the record's initialisers leave them.
void SetDefaultFontStyles(THtmlFontStyles& styles)
{
    styles = THtmlFontStyles();
    styles.fsFamily = DefaultFontFamily;
    styles.fsSize = HtmlValueDefault;
    styles.fsVertAlign = fvaNormal;
    styles.fsLtrSpacing = HtmlValueDefault;
}

void SetUnspecifiedFontStyles(THtmlFontStyles& styles)
{
    styles = THtmlFontStyles();
    styles.fsFamily = UnspecifiedFontFamily;
    styles.fsFgColor = QStringLiteral("*");
    styles.fsBgColor = QStringLiteral("*");
    // "Various" leaves the vertical alignment alone: a change of weight must not undo a subscript.
    styles.fsVertAlign = fvaVarious;
}

bool SameFontStyles(const THtmlFontStyles& a, const THtmlFontStyles& b)
{
    const bool sameFamily =
        a.fsFamily == b.fsFamily
        || (!a.fsFamily.isEmpty() && !b.fsFamily.isEmpty() && a.fsFamily.compare(b.fsFamily, Qt::CaseInsensitive) == 0);
    return sameFamily && a.fsBold == b.fsBold && a.fsItalic == b.fsItalic && a.fsSmallCaps == b.fsSmallCaps
           && a.fsFgColor == b.fsFgColor && a.fsBgColor == b.fsBgColor && a.fsUnderline == b.fsUnderline
           && a.fsOverline == b.fsOverline && a.fsThrough == b.fsThrough && a.fsCapitalize == b.fsCapitalize
           && a.fsUppercase == b.fsUppercase && a.fsLowercase == b.fsLowercase && a.fsVertAlign == b.fsVertAlign
           && SameHtmlValue(a.fsSize, b.fsSize) && SameHtmlValue(a.fsLtrSpacing, b.fsLtrSpacing);
}

namespace {

TCheckBoxState readCheckState(TReader& reader)
{
    return enumFromOrdinal(reader.ReadInteger(), cbGrayed, cbGrayed);
}

} // namespace

// Fields must be read in exactly the order WriteFontStyles writes them, as the stream carries no
// field names here.
void ReadFontStyles(THtmlFontStyles& styles, TReader& reader)
{
    styles.fsFamily = reader.ReadString();
    styles.fsSize = ReadHtmlValue(reader);
    styles.fsBold = readCheckState(reader);
    styles.fsItalic = readCheckState(reader);
    styles.fsSmallCaps = readCheckState(reader);
    styles.fsFgColor = reader.ReadString();
    styles.fsBgColor = reader.ReadString();
    styles.fsUnderline = readCheckState(reader);
    styles.fsOverline = readCheckState(reader);
    styles.fsThrough = readCheckState(reader);
    styles.fsCapitalize = readCheckState(reader);
    styles.fsUppercase = readCheckState(reader);
    styles.fsLowercase = readCheckState(reader);
    styles.fsVertAlign = enumFromOrdinal(reader.ReadInteger(), fvaSuperScript, fvaVarious);
    styles.fsLtrSpacing = ReadHtmlValue(reader);
}

void WriteFontStyles(const THtmlFontStyles& styles, TWriter& writer)
{
    writer.WriteString(styles.fsFamily);
    WriteHtmlValue(writer, styles.fsSize);
    for (TCheckBoxState s : {styles.fsBold, styles.fsItalic, styles.fsSmallCaps})
        writer.WriteInteger(int32_t(s));
    writer.WriteString(styles.fsFgColor);
    writer.WriteString(styles.fsBgColor);
    for (TCheckBoxState s : {styles.fsUnderline, styles.fsOverline, styles.fsThrough, styles.fsCapitalize,
                             styles.fsUppercase, styles.fsLowercase})
        writer.WriteInteger(int32_t(s));
    writer.WriteInteger(int32_t(styles.fsVertAlign));
    WriteHtmlValue(writer, styles.fsLtrSpacing);
}

// The grayed state gives empty text.
QString CheckStateToText(TCheckBoxState state, const QString& checkedText, const QString& uncheckedText)
{
    switch (state) {
    case cbChecked: return checkedText;
    case cbUnchecked: return uncheckedText;
    default: return QString();
    }
}

// Every caller shares this one object, and changes persist between calls. It starts with an empty
// family, not with the "leave unchanged" mark.
THtmlFontStyles& HtmlFontStylesRequest()
{
    static THtmlFontStyles request;
    return request;
}

} // namespace helpviewer
