// Printf-like formatting with typed arguments and German number separators.
#include "foundation/format.h"

#include "foundation/errors.h"

#include <algorithm>
#include <cmath>

namespace {

// Expands a printf-like text in one pass from left to right. Run copies plain characters and hands
// each percent sign to Specifier, which reads index, width and precision through Number, lets
// Convert turn an argument into text and then pads it. The position travels by reference, so each
// step leaves it behind what it has consumed. The argument index is shared state too: NextArg
// moves it on and an explicit index resets it. Errors leave as EConvertError, so no partial text
// is returned.
constexpr QChar DecimalSeparator = u',';
constexpr QChar ThousandSeparator = u'.';
constexpr int MaxFloatDigits = 18;

class TFormatter {
public:
    TFormatter(const QString& format, const TConstArray& args) : FFormat(format), FArgs(args) {}

    QString Run()
    {
        QString result;
        result.reserve(FFormat.size() + 16);
        int pos = 0;
        while (pos < FFormat.size()) {
            const QChar c = FFormat.at(pos++);
            if (c != u'%') {
                result += c;
                continue;
            }
            if (pos < FFormat.size() && FFormat.at(pos) == u'%') {
                result += u'%';
                ++pos;
                continue;
            }
            result += Specifier(pos);
        }
        return result;
    }

private:
    [[noreturn]] void Invalid() const { throw EConvertError(errmsg::InvalidFormat().arg(FFormat)); }

    // Also catches an explicit index beyond the list, which Specifier stores unchecked: "%5:s"
    // with two arguments raises here.
    const TVarRec& NextArg()
    {
        if (FArgIndex < 0 || FArgIndex >= int(FArgs.size()))
            throw EConvertError(errmsg::ArgumentMissing().arg(FFormat));
        return FArgs[size_t(FArgIndex++)];
    }

    // Digits or "*"; -1 when there is neither.
    int Number(int& pos)
    {
        if (pos < FFormat.size() && FFormat.at(pos) == u'*') {
            ++pos;
            const TVarRec& arg = NextArg();
            if (arg.Kind() != TVarRec::vkInteger)
                Invalid();
            // A negative argument becomes -1 and so counts as not given; the upper limit of
            // 1048576 is the same as for written digits.
            return int(std::clamp<int64_t>(arg.Integer(), -1, 1 << 20));
        }
        int value = -1;
        // isDigit accepts digits of other scripts too; the bound of 128 keeps to ASCII, where
        // subtracting '0' gives the value.
        while (pos < FFormat.size() && FFormat.at(pos).isDigit() && FFormat.at(pos).unicode() < 128) {
            value = (value < 0 ? 0 : value) * 10 + (FFormat.at(pos).unicode() - '0');
            // Tested after each digit, so value is at most 1048576 before the next multiplication
            // and cannot overflow an int.
            if (value > (1 << 20))
                Invalid();
            ++pos;
        }
        return value;
    }

    // The first number is ambiguous until the next character is seen: before a colon it is the
    // argument index, otherwise the width. For "%1:-8d" the 1 becomes FArgIndex, the minus sets
    // leftAlign and the second Number call reads 8; for "%8d" the 8 is kept as the width.
    QString Specifier(int& pos)
    {
        int number = Number(pos);
        if (pos < FFormat.size() && FFormat.at(pos) == u':') {
            if (number < 0)
                Invalid();
            // Later specifiers go on from here: "%1:s %s" takes arguments 1 and 2, counted from 0.
            FArgIndex = number;
            ++pos;
            number = -1;
        }
        bool leftAlign = false;
        if (number < 0 && pos < FFormat.size() && FFormat.at(pos) == u'-') {
            leftAlign = true;
            ++pos;
        }
        const int width = number >= 0 ? number : Number(pos);
        int precision = -1;
        if (pos < FFormat.size() && FFormat.at(pos) == u'.') {
            ++pos;
            precision = Number(pos);
            if (precision < 0)
                precision = 0;
        }
        if (pos >= FFormat.size())
            Invalid();
        const char type = char(FFormat.at(pos++).toLower().unicode());
        QString text = Convert(type, precision);
        if (width > text.size())
            text = leftAlign ? text.leftJustified(width) : text.rightJustified(width);
        return text;
    }

    QString Convert(char type, int precision)
    {
        switch (type) {
        case 'd':
        case 'u':
        case 'x': return IntegerText(type, NextArg(), precision);
        case 'e':
        case 'f':
        case 'g':
        case 'n':
        case 'm': return FloatText(type, NextArg(), precision);
        case 's': {
            const TVarRec& arg = NextArg();
            if (arg.Kind() != TVarRec::vkString)
                Invalid();
            // For texts the precision is a maximum length: "%.3s" makes "abc" of "abcdef".
            return precision >= 0 ? arg.String().left(precision) : arg.String();
        }
        case 'p': {
            const TVarRec& arg = NextArg();
            if (arg.Kind() != TVarRec::vkPointer)
                Invalid();
            return QStringLiteral("%1").arg(quintptr(arg.Pointer()), int(sizeof(void*) * 2), 16, QChar(u'0')).toUpper();
        }
        default: Invalid();
        }
    }

    QString IntegerText(char type, const TVarRec& arg, int precision)
    {
        if (arg.Kind() != TVarRec::vkInteger)
            Invalid();
        const int64_t value = arg.Integer();
        QString digits;
        bool negative = false;
        if (type == 'd') {
            negative = value < 0;
            // Negating in unsigned arithmetic also works for the smallest int64_t, whose magnitude
            // 9223372036854775808 does not fit the signed type.
            digits = QString::number(negative ? uint64_t(0) - uint64_t(value) : uint64_t(value));
        } else {
            // Negative values show their two's-complement pattern at the argument's own width.
            const uint64_t pattern = arg.Is64() ? uint64_t(value) : uint64_t(uint32_t(value));
            digits = type == 'u' ? QString::number(pattern) : QString::number(pattern, 16).toUpper();
        }
        // Zeros go in before the sign is added, so -7 with "%.4d" gives -0007.
        if (precision > digits.size())
            digits = digits.rightJustified(precision, u'0');
        return negative ? u'-' + digits : digits;
    }

    // Puts a separator wherever the number of digits still to come is a multiple of three: 1234567
    // gets one at i = 1 and i = 4 and becomes 1.234.567. The input must be bare digits, because a
    // sign would be counted as one.
    static QString Grouped(const QString& integerDigits)
    {
        QString result;
        const int n = int(integerDigits.size());
        for (int i = 0; i < n; ++i) {
            if (i > 0 && (n - i) % 3 == 0)
                result += ThousandSeparator;
            result += integerDigits.at(i);
        }
        return result;
    }

    // Fixed notation with German separators; grouping for %n and %m.
    static QString Fixed(double value, int decimals, bool grouping)
    {
        QString text = QString::number(std::fabs(value), 'f', decimals);
        const qsizetype dot = text.indexOf(u'.');
        QString integerPart = dot < 0 ? text : text.left(dot);
        const QString fraction = dot < 0 ? QString() : text.mid(dot + 1);
        if (grouping)
            integerPart = Grouped(integerPart);
        QString result = integerPart;
        if (!fraction.isEmpty())
            result += DecimalSeparator + fraction;
        // The sign depends on the rounded digits, not on the value: -0.001 with two decimals shows
        // 0,00 and not -0,00.
        const bool showsNonZero =
            std::any_of(result.begin(), result.end(), [](QChar c) { return c > u'0' && c <= u'9'; });
        return (std::signbit(value) && showsNonZero) ? u'-' + result : result;
    }

    // "E" with sign and at least MinDigits exponent digits.
    static QString Exponent(int exponent, bool alwaysSign, int minDigits)
    {
        QString digits = QString::number(std::abs(exponent)).rightJustified(minDigits, u'0');
        if (exponent < 0)
            return QStringLiteral("E-") + digits;
        return (alwaysSign ? QStringLiteral("E+") : QStringLiteral("E")) + digits;
    }

    // The digits count includes the one before the comma: 1234.5 with 5 digits is 1.2345e+03 in
    // Qt's form and becomes 1,2345E+003.
    static QString Scientific(double value, int digits)
    {
        const QString text = QString::number(value, 'e', digits - 1);
        const qsizetype e = text.indexOf(u'e');
        QString mantissa = text.left(e);
        mantissa.replace(u'.', DecimalSeparator);
        return mantissa + Exponent(text.mid(e + 1).toInt(), true, 3);
    }

    // Zeros are cut only behind a point, so 2.500 becomes 2,5 and 3.000 becomes 3, while 100 keeps
    // its zeros.
    static QString TrimmedZeros(QString text)
    {
        if (text.contains(u'.')) {
            while (text.endsWith(u'0'))
                text.chop(1);
            if (text.endsWith(u'.'))
                text.chop(1);
        }
        return text.replace(u'.', DecimalSeparator);
    }

    // Fixed notation unless the exponent is below -5 or not below the digits; no trailing zeros.
    static QString General(double value, int digits)
    {
        if (value == 0)
            return QStringLiteral("0");
        // The exponent is read after rounding, which can raise it: 99.9 with 2 digits becomes
        // 1.0e+02, so the exponent 2 reaches the digit count and the result is 1E2.
        const QString text = QString::number(value, 'e', digits - 1);
        const qsizetype e = text.indexOf(u'e');
        const int roundedExponent = text.mid(e + 1).toInt();
        if (roundedExponent < -5 || roundedExponent >= digits)
            return TrimmedZeros(text.left(e)) + Exponent(roundedExponent, false, 1);
        return TrimmedZeros(QString::number(value, 'f', std::max(0, digits - 1 - roundedExponent)));
    }

    QString FloatText(char type, const TVarRec& arg, int precision)
    {
        if (arg.Kind() != TVarRec::vkFloat)
            Invalid();
        const double value = arg.Float();
        if (std::isnan(value))
            return QStringLiteral("NAN");
        if (std::isinf(value))
            return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
        switch (type) {
        // Here precision counts significant digits, at least 1 and by default 15; for the fixed
        // types below it counts decimals, by default 2.
        case 'e': return Scientific(value, std::clamp(precision < 0 ? 15 : precision, 1, MaxFloatDigits));
        case 'g': return General(value, std::clamp(precision < 0 ? 15 : precision, 1, MaxFloatDigits));
        case 'f': return Fixed(value, std::clamp(precision < 0 ? 2 : precision, 0, MaxFloatDigits), false);
        case 'n': return Fixed(value, std::clamp(precision < 0 ? 2 : precision, 0, MaxFloatDigits), true);
        default:
            return Fixed(value, std::clamp(precision < 0 ? 2 : precision, 0, MaxFloatDigits), true)
                   + QStringLiteral(" €");
        }
    }

    // References, not copies: both must outlive the formatter, which holds in Format because it is
    // created and run in one expression.
    const QString& FFormat;
    const TConstArray& FArgs;
    int FArgIndex = 0;
};

} // namespace

QString Format(const QString& FormatText, const TConstArray& Args)
{
    return TFormatter(FormatText, Args).Run();
}

QString FormatStrings(const QString& FormatText, const QStringList& Args)
{
    TConstArray args;
    args.reserve(size_t(Args.size()));
    for (const QString& arg : Args)
        args.emplace_back(arg);
    return Format(FormatText, args);
}
