// CSS lengths with their unit and the character-format record of a piece of HTML, with text forms and streaming.
#pragma once

#include <QString>

#include <cstdint>

class TReader;
class TWriter;

namespace helpviewer {

// Same ordinals as the check boxes that show these states.
enum TCheckBoxState : uint8_t { cbUnchecked, cbChecked, cbGrayed };

enum THtmlValueType : uint8_t {
    hvtUnused,
    hvtDefault,
    hvtPixel,
    hvtPoint,
    hvtProz,
    hvtEm,
    hvtEx,
    hvtMm,
    hvtCm,
    hvtPica,
    hvtInch
};
constexpr int HtmlValueTypeCount = hvtInch + 1;

struct THtmlValue {
    THtmlValueType Typ = hvtUnused;
    float Value = 0;
};

constexpr THtmlValue HtmlValueDefault{hvtDefault, 0};
constexpr THtmlValue HtmlValueUnused{hvtUnused, 0};

enum TFontVertAlign : uint8_t { fvaVarious, fvaNormal, fvaSubScript, fvaSuperScript };

struct THtmlFontStyles {
    QString fsFamily;
    THtmlValue fsSize;
    TCheckBoxState fsBold = cbGrayed;
    TCheckBoxState fsItalic = cbGrayed;
    TCheckBoxState fsSmallCaps = cbGrayed;
    QString fsFgColor;
    QString fsBgColor;
    TCheckBoxState fsUnderline = cbGrayed;
    TCheckBoxState fsOverline = cbGrayed;
    TCheckBoxState fsThrough = cbGrayed;
    TCheckBoxState fsCapitalize = cbGrayed;
    TCheckBoxState fsUppercase = cbGrayed;
    TCheckBoxState fsLowercase = cbGrayed;
    TFontVertAlign fsVertAlign = fvaVarious;
    THtmlValue fsLtrSpacing;
};
using PHtmlFontStyles = THtmlFontStyles*;

// The marks of a family: the default font, and "leave unchanged" in a change request.
inline const QString DefaultFontFamily = QStringLiteral("(Standardschriftart)");
inline const QString UnspecifiedFontFamily = QStringLiteral("(ohne Angabe)");
inline const QString DefaultValueText = QStringLiteral("(Standard)");

QString HtmlValueUnit(THtmlValueType typ);
THtmlValueType HtmlValueTypeFromUnit(const QString& unit);
// Raise EConvertError when the number part is no decimal number.
THtmlValue StrToHtmlNumber(const QString& text, THtmlValueType typ);
THtmlValue StrToHtmlValue(const QString& text);
// As a style object hands out a property; a keyword value ("auto", "normal", "medium") gives the unset value.
THtmlValue VarToHtmlValue(const QString& text);
THtmlValue MakeHtmlValue(THtmlValueType typ, float value);
QString HtmlValueToText(const THtmlValue& value, bool withUnit);
QString HtmlValueToCss(const THtmlValue& value);
bool SameHtmlValue(const THtmlValue& a, const THtmlValue& b);
bool SameHtmlValueText(const QString& text, const THtmlValue& value);
THtmlValue DecHtmlValue(const THtmlValue& value, int step, int minimum);
THtmlValue IncHtmlValue(const THtmlValue& value, int step, int maximum, THtmlValueType defaultType);
QString DecHtmlValueText(const QString& text, int step, int minimum);
QString IncHtmlValueText(const QString& text, int step, int maximum, THtmlValueType defaultType);
THtmlValue ReadHtmlValue(TReader& reader);
void WriteHtmlValue(TWriter& writer, const THtmlValue& value);

// Two decimals and a point whatever the locale, as all CSS numbers are written.
QString CssNumber(double value);

void SetDefaultFontStyles(THtmlFontStyles& styles);
void SetUnspecifiedFontStyles(THtmlFontStyles& styles);
bool SameFontStyles(const THtmlFontStyles& a, const THtmlFontStyles& b);
void ReadFontStyles(THtmlFontStyles& styles, TReader& reader);
void WriteFontStyles(const THtmlFontStyles& styles, TWriter& writer);
QString CheckStateToText(TCheckBoxState state, const QString& checkedText, const QString& uncheckedText);

// The program-wide change request of the formatting commands.
THtmlFontStyles& HtmlFontStylesRequest();

} // namespace helpviewer
