// Tests of Format: specifiers, German separators and the errors for mismatched or missing arguments.
#include "foundation/format.h"

#include "foundation/errors.h"

#include <gtest/gtest.h>

namespace {

// One row of the table below. Both texts are UTF-8 literals and go through QString::fromUtf8
// before use, as they contain umlauts and the euro sign.
struct TFormatCase {
    const char* Format;
    TConstArray Args;
    const char* Expected;
};

TEST(Format, SpecifiersTakeWidthsPrecisionsAndIndexes)
{
    const int local = 0;
    // Some rows need a second look. In %*d the width comes from the arguments, before the value.
    // After %0:s a plain %s continues with argument 1, hence the final b. A negative number wraps
    // at the width of its type, 32 or 64 bits. For %e the precision counts all digits, so 3 gives
    // 1,23. A value rounded to zero loses its minus sign.
    const std::vector<TFormatCase> cases = {
        {"Es werden nun %d Karten ausgedruckt.", {12}, "Es werden nun 12 Karten ausgedruckt."},
        {"Version (%s) verfügbar!", {QStringLiteral("5.1")}, "Version (5.1) verfügbar!"},
        {"%d%%", {50}, "50%"},
        {"[%5d|%-5d|%.3d|%-6.2d]", {42, 42, 7, -3}, "[   42|42   |007|-03   ]"},
        {"%*d", {4, 9}, "   9"},
        {"%1:s-%0:s-%s", {"a", "b"}, "b-a-b"},
        {"%u %x %x", {-1, 255, (long long)-1}, "4294967295 FF FFFFFFFFFFFFFFFF"},
        {"%.4x", {26}, "001A"},
        {"%f|%.1f|%.0f", {3.14159, 2.26, 2.6}, "3,14|2,3|3"},
        {"%n|%m", {1234567.891, 1234.5}, "1.234.567,89|1.234,50 €"},
        {"%e", {1234.5}, "1,23450000000000E+003"},
        {"%.3e", {-0.00012345}, "-1,23E-004"},
        {"%g|%g|%g|%g", {0.5, 100.0, 1e20, 1.5e-7}, "0,5|100|1E20|1,5E-7"},
        {"%.3s|%6s|%-6s|", {"abcdef", "ab", "ab"}, "abc|    ab|ab    |"},
        {"%s", {QChar(u'ß')}, "ß"},
        {"%f", {-0.001}, "0,00"},
    };
    for (const TFormatCase& c : cases)
        EXPECT_EQ(Format(QString::fromUtf8(c.Format), c.Args), QString::fromUtf8(c.Expected)) << c.Format;
    // The address differs from run to run, so just the length is checked: two hex digits per byte
    // of a pointer.
    EXPECT_EQ(Format(QStringLiteral("%p"), {static_cast<const void*>(&local)}).size(), int(sizeof(void*) * 2));
}

TEST(Format, MismatchAndMissingArgumentsRaiseConversionErrors)
{
    struct TBad {
        const char* Format;
        TConstArray Args;
        const char* Message;
    };
    // Arguments are not converted to fit: an integer is refused for %s and %f, and a float for %x.
    // Too few arguments and an index past the end get a message of their own, and both messages
    // quote the whole format string.
    const std::vector<TBad> cases = {
        {"%d Karten", {QStringLiteral("zwölf")}, "Format '%d Karten' ungültig oder nicht kompatibel mit Argument"},
        {"%s", {5}, "Format '%s' ungültig oder nicht kompatibel mit Argument"},
        {"%f", {5}, "Format '%f' ungültig oder nicht kompatibel mit Argument"},
        {"%x", {1.5}, "Format '%x' ungültig oder nicht kompatibel mit Argument"},
        {"%q", {5}, "Format '%q' ungültig oder nicht kompatibel mit Argument"},
        {"abc %", {5}, "Format 'abc %' ungültig oder nicht kompatibel mit Argument"},
        {"%s und %s", {"eins"}, "Kein Argument für Format '%s und %s'"},
        {"%3:d", {1, 2}, "Kein Argument für Format '%3:d'"},
    };
    for (const TBad& c : cases) {
        try {
            Format(QString::fromUtf8(c.Format), c.Args);
            // Reached when Format returns normally; without it a missing exception would go
            // unnoticed.
            ADD_FAILURE() << c.Format << " did not raise";
        } catch (const EConvertError& e) {
            EXPECT_EQ(e.Message(), QString::fromUtf8(c.Message));
        }
    }
    EXPECT_EQ(FormatStrings(QStringLiteral("%s: %s"), {QStringLiteral("a"), QStringLiteral("b")}),
              QStringLiteral("a: b"));
    // The arguments stay strings, so %d is refused even though the text "1" looks like a number.
    EXPECT_THROW(FormatStrings(QStringLiteral("%d"), {QStringLiteral("1")}), EConvertError);
}

} // namespace
