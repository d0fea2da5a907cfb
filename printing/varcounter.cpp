// Counter variables: stepping in their number base, overflow, the shown text and the edit mask.
#include "printing/variables.h"

#include "printing/numberformat.h"

#include <climits>

namespace {

// Characters other than these five are literals in a free format. WithFormat, WithoutFormat, Step
// and EditMask share this test, so a new placeholder also needs a case in kindOfPlaceholder.
bool isPlaceholder(QChar c)
{
    return c == QLatin1Char('0') || c == QLatin1Char('A') || c == QLatin1Char('B') || c == QLatin1Char('a')
           || c == QLatin1Char('b');
}

// One digit position: its base and how its digits are written.
struct TDigitKind {
    int Base;
    bool Letters; // digits 0-25 are the letters A-Z (no figures)
    bool LowerCase;
};

TDigitKind kindOfBasis(TZaehlerBasis basis)
{
    switch (basis) {
    case zbDezimal: return {10, false, false};
    case zbHexadezimal: return {16, false, false};
    case zbGrossbuchstaben: return {26, true, false};
    case zbKleinbuchstaben: return {26, true, true};
    case zbAlphaNumGross: return {36, false, false};
    case zbAlphaNumKlein: return {36, false, true};
    case zbFreiesFormat: break;
    }
    // Reached for zbFreiesFormat, where Step replaces this kind with that of the placeholder at
    // each position.
    return {10, false, false};
}

TDigitKind kindOfPlaceholder(QChar placeholder)
{
    switch (placeholder.unicode()) {
    case 'A': return {36, false, false};
    case 'a': return {36, false, true};
    case 'B': return {26, true, false};
    case 'b': return {26, true, true};
    default: return {10, false, false};
    }
}

// A character that is no digit of the kind counts as 0.
int digitValue(QChar c, const TDigitKind& kind)
{
    int value = -1;
    const char16_t u = c.unicode();
    if (kind.Letters) {
        if (u >= 'A' && u <= 'Z')
            value = u - 'A';
        else if (u >= 'a' && u <= 'z')
            value = u - 'a';
    } else if (u >= '0' && u <= '9') {
        value = u - '0';
    } else if (u >= 'A' && u <= 'Z') {
        value = u - 'A' + 10;
    } else if (u >= 'a' && u <= 'z') {
        value = u - 'a' + 10;
    }
    // A valid character can still be too large for the base: "G" gives 16, which base 16 turns
    // into 0.
    return value >= 0 && value < kind.Base ? value : 0;
}

// The value must lie between 0 and Base - 1. With Letters, 0 is "A"; without, 10 is "A".
QChar digitChar(int value, const TDigitKind& kind)
{
    const char base = kind.LowerCase ? 'a' : 'A';
    if (kind.Letters)
        return QLatin1Char(char(base + value));
    return value < 10 ? QLatin1Char(char('0' + value)) : QLatin1Char(char(base + value - 10));
}

} // namespace

TVarZaehler::TVarZaehler(const QString& name) : TVarBasis(vtZaehler, name)
{
    FIstNum = true;
}

void TVarZaehler::SetBasis(TZaehlerBasis basis)
{
    FBasis = basis;
    FIstNum = basis == zbDezimal;
}

// Basis and format must be set first, because WithoutFormat uses both to strip the literals. The
// shown text stays as entered until UpdateAktText next runs.
void TVarZaehler::SetStartWert(const QString& value)
{
    FStartWert = WithoutFormat(value);
    FAktWert = FStartWert;
    FAktText = value;
}

// With the format "00-00", "123" becomes "1-23", while "12" stays "12" because the digits run out
// before the dash. Digits beyond the last placeholder are left out.
QString TVarZaehler::WithFormat(const QString& raw) const
{
    if (FBasis != zbFreiesFormat)
        return raw;
    // Filled from the right end; filling stops when the format or the value is used up.
    QString out;
    int vi = int(raw.size()) - 1;
    for (int fi = int(FFormat.size()) - 1; fi >= 0 && vi >= 0; --fi) {
        const QChar f = FFormat[fi];
        if (isPlaceholder(f)) {
            QChar c = raw[vi--];
            if (f == QLatin1Char('a') && c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
                c = c.toLower();
            out.prepend(c);
        } else {
            out.prepend(f);
        }
    }
    return out;
}

QString TVarZaehler::WithoutFormat(const QString& value) const
{
    // Only a value laid out like the format carries literal characters.
    if (FBasis != zbFreiesFormat || value.size() != FFormat.size())
        return value;
    QString raw;
    for (int i = 0; i < value.size(); ++i)
        if (isPlaceholder(FFormat[i]))
            raw += value[i];
    // "12-34" with the format "00-00" gives "1234".
    return raw;
}

void TVarZaehler::UpdateAktText()
{
    if (FBasis == zbFreiesFormat) {
        FAktText = WithFormat(FAktWert);
        return;
    }
    if (!FKeineNullen) {
        FAktText = FAktWert;
        return;
    }
    // "0007" becomes "7", or three blanks and "7" with FFuelleBlanks, which keeps the width. A
    // value of zeros alone keeps no figure.
    int zeros = 0;
    while (zeros < FAktWert.size() && FAktWert[zeros] == QLatin1Char('0'))
        ++zeros;
    FAktText = (FFuelleBlanks ? QString(zeros, QLatin1Char(' ')) : QString()) + FAktWert.mid(zeros);
}

void TVarZaehler::Step()
{
    // Negative steps are not provided for; they leave the value alone.
    if (FSchrittweite <= 0)
        return;
    // Adds from the right like written addition, with a base that may differ at each position.
    // Decimal "0098" plus 5: 8 + 5 writes 3 and carries 1, 9 + 1 writes 0 and carries 1, and the
    // result is "0103". The number of digits never changes.
    QString value = FAktWert;
    int64_t step = FSchrittweite;
    int carry = 0;
    int fi = int(FFormat.size()) - 1;
    for (int i = int(value.size()) - 1; i >= 0; --i) {
        TDigitKind kind = kindOfBasis(FBasis);
        if (FBasis == zbFreiesFormat) {
            // The raw value holds no literals, so the format index skips them to stay level with
            // the digit. Digits left of the first placeholder count as decimal.
            while (fi >= 0 && !isPlaceholder(FFormat[fi]))
                --fi;
            kind = kindOfPlaceholder(fi >= 0 ? FFormat[fi] : QLatin1Char('0'));
            --fi;
        }
        const int sum = digitValue(value[i], kind) + int(step % kind.Base) + carry;
        // What is left of the step is now counted in units of the next position to the left.
        step /= kind.Base;
        value[i] = digitChar(sum % kind.Base, kind);
        carry = sum / kind.Base;
    }
    // A step too large for the digits overflows like a carry past the first one.
    const bool overflow = carry > 0 || step > 0 || QString::compare(value, FMaxWert, Qt::CaseSensitive) > 0;
    if (overflow)
        FAktWert = FZuruecksetzen == zrUeberlaufStart ? FStartWert : FMinWert;
    else
        FAktWert = value;
    UpdateAktText();
}

double TVarZaehler::AsValue(double neutral)
{
    double value = 0;
    if (FIstNum && TryStrToFloat(FAktText, value))
        return value;
    return neutral;
}

// Without a reset at the start of printing, a countdown still above 0 causes one step. Either way
// the countdown starts again at the full interval.
void TVarZaehler::Druckbeginn()
{
    if (FZuruecksetzen == zrDruckbeginn) {
        FAktWert = FStartWert;
        UpdateAktText();
    } else if (FAktIntervall > 0) {
        Step();
    }
    FAktIntervall = FIntervall;
}

void TVarZaehler::NaechstesEtikett()
{
    // With an interval of 3 the countdown runs 3, 2, 1, and the third call steps. A countdown that
    // starts at 0 or below never meets 1, so the counter stands still; the INT_MIN test keeps the
    // decrement from overflowing.
    const int was = FAktIntervall;
    if (FAktIntervall > INT_MIN)
        --FAktIntervall;
    if (was == 1) {
        Step();
        FAktIntervall = FIntervall;
    }
}

QString TVarZaehler::EditMask() const
{
    if (FBasis == zbFreiesFormat) {
        QString mask;
        for (QChar c : FFormat) {
            // The backslash makes a literal stand for itself in the mask: "00-00" becomes
            // "00\-00".
            if (!isPlaceholder(c))
                mask += QLatin1Char('\\');
            mask += c;
        }
        return mask;
    }
    // Indexed by the basis, so the order must match TZaehlerBasis. The free format has already
    // returned and has no entry.
    static const char kMaskChars[] = {'0', 'X', 'G', 'K', 'A', 'a'};
    return QString(std::clamp(FAnzahlStellen, 0, 1000), QLatin1Char(kMaskChars[FBasis]));
}
