// Numbers as text in the regional format.
#include "printing/numberformat.h"

#include "foundation/regionalsettings.h"

#include <cmath>
#include <cstdio>

// Copies the text piece by piece into a plain form with a point as decimal separator, then
// converts that. With a comma as the regional separator, " -1,5E3 " becomes "-1.5e3" and gives
// -1500. On failure value keeps what it held.
bool TryStrToFloat(const QString& text, double& value)
{
    const QChar sep = RegionalSettings().DecimalSeparator;
    const QString s = text.trimmed();
    QByteArray normal;
    int i = 0;
    const int n = s.size();
    if (i < n && (s[i] == QLatin1Char('+') || s[i] == QLatin1Char('-')))
        normal.append(char(s[i++].unicode()));
    // Counts digits on both sides of the separator, so one side may be empty, but a sign or
    // separator alone is refused.
    int digits = 0;
    while (i < n && s[i] >= QLatin1Char('0') && s[i] <= QLatin1Char('9')) {
        normal.append(char(s[i++].unicode()));
        ++digits;
    }
    if (i < n && s[i] == sep) {
        normal.append('.');
        ++i;
        while (i < n && s[i] >= QLatin1Char('0') && s[i] <= QLatin1Char('9')) {
            normal.append(char(s[i++].unicode()));
            ++digits;
        }
    }
    if (digits == 0)
        return false;
    if (i < n && (s[i] == QLatin1Char('e') || s[i] == QLatin1Char('E'))) {
        normal.append('e');
        ++i;
        if (i < n && (s[i] == QLatin1Char('+') || s[i] == QLatin1Char('-')))
            normal.append(char(s[i++].unicode()));
        // An exponent needs at least one digit: "1e" and "1e+" fail.
        int expDigits = 0;
        while (i < n && s[i] >= QLatin1Char('0') && s[i] <= QLatin1Char('9')) {
            normal.append(char(s[i++].unicode()));
            ++expDigits;
        }
        if (expDigits == 0)
            return false;
    }
    // Anything left over fails the whole text, thousands separators included: with a decimal
    // comma, "1.234,5" stops at the point.
    if (i != n)
        return false;
    bool ok = false;
    const double result = normal.toDouble(&ok);
    // A number too large for a double, such as 1e999, is refused rather than returned as infinity.
    if (!ok || !std::isfinite(result))
        return false;
    value = result;
    return true;
}

QString FloatToStrGeneral(double value)
{
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    if (value == 0)
        return QStringLiteral("0");

    // 15 significant digits, then the trailing zeros go.
    char buffer[64];
    // One digit before the point and 14 after it. The absolute value keeps the sign out, so the
    // point is at index 1: 1234.5 gives the digits 12345 and exponent 3.
    std::snprintf(buffer, sizeof buffer, "%.14e", std::fabs(value));
    const QByteArray text(buffer);
    const int ePos = text.indexOf('e');
    QByteArray digits = text.left(ePos);
    digits.remove(1, 1); // the point
    const int exponent = text.mid(ePos + 1).toInt();
    while (digits.size() > 1 && digits.endsWith('0'))
        digits.chop(1);

    const QChar sep = RegionalSettings().DecimalSeparator;
    QString result = value < 0 ? QStringLiteral("-") : QString();
    // Exponents from -5 to 14 are written out, others in scientific form: 0.00001 stays in full,
    // 0.000001 becomes 1E-6 and 10 to the 15th becomes 1E15.
    if (exponent >= 15 || exponent < -5) {
        result += QLatin1Char(digits[0]);
        if (digits.size() > 1)
            result += sep + QString::fromLatin1(digits.mid(1));
        result += QLatin1Char('E') + QString::number(exponent);
    } else if (exponent < 0) {
        // Exponent -3 puts two zeros between separator and digits, as in 0.005.
        result +=
            QLatin1Char('0') + QString(sep) + QString(-exponent - 1, QLatin1Char('0')) + QString::fromLatin1(digits);
    } else if (digits.size() <= exponent + 1) {
        // No digits remain for a fraction; zeros dropped above are put back. Digits 12 with
        // exponent 3 give 1200.
        result += QString::fromLatin1(digits) + QString(exponent + 1 - digits.size(), QLatin1Char('0'));
    } else {
        result += QString::fromLatin1(digits.left(exponent + 1)) + sep + QString::fromLatin1(digits.mid(exponent + 1));
    }
    return result;
}

QString FloatToStrFixed(double value, int decimals)
{
    if (std::isnan(value) || std::isinf(value))
        return FloatToStrGeneral(value);
    decimals = std::clamp(decimals, 0, 18);
    QString text = QString::number(value, 'f', decimals);
    // A value that rounds to zero shows no sign.
    if (text.startsWith(QLatin1Char('-'))) {
        // With two decimals -0.004 arrives as "-0.00" and leaves as "0.00". The test looks for a
        // point, so it must run before the regional separator is put in.
        bool allZero = true;
        for (int i = 1; i < text.size(); ++i)
            if (text[i] != QLatin1Char('0') && text[i] != QLatin1Char('.'))
                allZero = false;
        if (allZero)
            text.remove(0, 1);
    }
    text.replace(QLatin1Char('.'), RegionalSettings().DecimalSeparator);
    return text;
}
