// Small helpers on texts, numbers, rectangles and points.
#include "foundation/basics.h"

#include <QCollator>
#include <QLocale>

#include <algorithm>
#include <numbers>

// Converts texts to numbers and back, places rectangles inside others and rotates points, using
// free functions that keep no state between calls. Number texts follow the default QLocale, so one
// input can read differently under another locale, and a text that cannot be converted yields the
// caller's default. The placement functions share one core: centring and squares both go through
// AlignRectInRect, while RotatePoint only supplies sine and cosine to RotatePointSinCos.
QChar CharAt(const QString& S, int Index)
{
    if (Index < 1 || Index > S.size())
        return QChar(0);
    return S.at(Index - 1);
}

QString IncludeTrailingChar(const QString& S, QChar C)
{
    if (!S.isEmpty() && S.back() == C)
        return S;
    return S + C;
}

QString ExcludeTrailingChar(const QString& S, QChar C)
{
    // Takes off one occurrence at most: "a//" without "/" becomes "a/".
    if (!S.isEmpty() && S.back() == C)
        return S.left(S.size() - 1);
    return S;
}

QString RemoveChars(const QString& S, const QString& Chars)
{
    QString result;
    result.reserve(S.size());
    for (QChar c : S)
        if (c.unicode() > 255 || !Chars.contains(c))
            result.append(c);
    return result;
}

bool IsDigitChar(QChar C)
{
    // Accepts ASCII digits only; QChar::isDigit would also let through digits of other scripts.
    return C >= QLatin1Char('0') && C <= QLatin1Char('9');
}

QString ExtractNumberText(const QString& P, int Index)
{
    QString result;
    if (Index < 1)
        Index = 1;
    const QString thousands = QLocale().groupSeparator();
    for (qsizetype i = Index - 1; i < P.size(); ++i) {
        const QChar c = P.at(i);
        // A minus is kept at any position, so "12-5" comes back whole and TextToIntDef then falls
        // back to its default.
        if (c == QLatin1Char('-') || IsDigitChar(c))
            result.append(c);
        else if (thousands.size() == 1 && c == thousands.at(0))
            continue;
        else
            break;
    }
    return result;
}

int TextToIntDef(const QString& S, int Default)
{
    bool ok = false;
    // Text after the number is ignored: "12 px" gives 12. No digits, or a value beyond int, gives
    // Default.
    const int value = ExtractNumberText(S, 1).toInt(&ok, 10);
    return ok ? value : Default;
}

double TextToFloatDef(const QString& S, double Default)
{
    const QString text = S.trimmed();
    if (text.isEmpty())
        return Default;
    bool ok = false;
    double value = QLocale().toDouble(text, &ok);
    if (ok)
        return value;
    // Texts written under another locale: a single "," or "." is the decimal separator.
    QString c = text;
    // Reached only when the locale's own reading failed. "1,5" becomes "1.5" for the C locale; a
    // text that also holds a point keeps its commas.
    if (c.count(QLatin1Char(',')) == 1 && !c.contains(QLatin1Char('.')))
        c.replace(QLatin1Char(','), QLatin1Char('.'));
    value = QLocale::c().toDouble(c, &ok);
    return ok ? value : Default;
}

QString IntToThousandsText(int N)
{
    // Widened first, because negating the smallest int would overflow in 32 bits.
    const int64_t value = N;
    const QString digits = QString::number(value < 0 ? -value : value);
    const QString separator = QLocale().groupSeparator();
    QString result;
    for (qsizetype i = 0; i < digits.size(); ++i) {
        // Counts the digits still to come: 1234567 gets separators at i = 1 (six left) and i = 4
        // (three left).
        if (i > 0 && (digits.size() - i) % 3 == 0)
            result += separator;
        result += digits.at(i);
    }
    return value < 0 ? QLatin1Char('-') + result : result;
}

QString IntToStrZero(int Value, int Digits)
{
    // The precision pads the digits and leaves out the sign: -5 with three digits gives "-005".
    return QString::asprintf("%.*d", Digits, Value);
}

namespace {

// "%.1n": one decimal (rounded half to even) with the locale's separators.
QString OneDecimal(double Value)
{
    // Rounding comes before formatting so that ties go to the even digit: 0.25 becomes 2.5, then
    // 2, and shows as 0.2.
    return QLocale().toString(std::nearbyint(Value * 10.0) / 10.0, 'f', 1);
}

} // namespace

QString FileSizeToText(int64_t Bytes)
{
    if (Bytes < 10240)
        return QLocale().toString(qlonglong(Bytes)) + QStringLiteral(" Bytes");
    if (Bytes / 1024 < 1024)
        return OneDecimal(Bytes / 1024.0) + QStringLiteral(" KB");
    // Whole kilobytes are taken first, dropping the remainder: 1572864 bytes are 1536 KB and show
    // as 1.5 MB.
    return OneDecimal((Bytes / 1024) / 1024.0) + QStringLiteral(" MB");
}

void SortStrings(QStringList& Strings)
{
    QCollator collator(QLocale{});
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // Stable, so entries that the collator holds equal, such as those differing only in case, keep
    // their order.
    std::stable_sort(Strings.begin(), Strings.end(),
                     [&](const QString& a, const QString& b) { return collator.compare(a, b) < 0; });
}

int32_t StreamWordSum(const QByteArray& Stream)
{
    uint32_t sum = 0;
    const auto* data = reinterpret_cast<const uint8_t*>(Stream.constData());
    const qsizetype words = Stream.size() / 4;
    for (qsizetype i = 0; i < words; ++i) {
        const uint8_t* p = data + 4 * i;
        // Joining single bytes by shifts makes the sum independent of the machine's byte order and
        // of the data's alignment.
        sum += uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
    }
    return int32_t(sum);
}

float PointAngle(const QPointF& P1, const QPointF& P2)
{
    const double dx = P2.x() - P1.x();
    const double dy = P2.y() - P1.y();
    // Vertical lines are settled here; two equal points also land here and give -pi/2.
    if (dx == 0)
        return float(dy > 0 ? std::numbers::pi / 2 : -std::numbers::pi / 2);
    return float(std::atan2(dy, dx));
}

void NormalizeRect(TRect& R)
{
    if (R.Left > R.Right)
        std::swap(R.Left, R.Right);
    if (R.Top > R.Bottom)
        std::swap(R.Top, R.Bottom);
}

bool RectInRect(const TRect& Inner, const TRect& Outer)
{
    return Inner.Left >= Outer.Left && Inner.Top >= Outer.Top && Inner.Right <= Outer.Right
           && Inner.Bottom <= Outer.Bottom;
}

TRect CenterRectInRect(const TRect& R, const TRect& Box)
{
    // The codes differ by axis: the centre is 2 horizontally but 1 vertically.
    return AlignRectInRect(R, Box, 2, 1);
}

TRect AlignRectInRect(const TRect& R, const TRect& Box, int HMode, int VMode)
{
    // Only the size of R counts, not its position. Width 40 in a box from 0 to 100 starts at 0, 60
    // or 30 for HMode 0, 1 or 2; other codes act like 0.
    const int w = R.Width();
    const int h = R.Height();
    int left = Box.Left;
    if (HMode == 1)
        left = Box.Right - w;
    else if (HMode == 2)
        left = (Box.Left + Box.Right - w) / 2;
    int top = Box.Top;
    if (VMode == 1)
        top = (Box.Top + Box.Bottom - h) / 2;
    else if (VMode == 2)
        top = Box.Bottom - h;
    return TRect{left, top, left + w, top + h};
}

TRect SquareInRect(const TRect& Box, int HMode, int VMode)
{
    const int side = std::min(Box.Width(), Box.Height());
    return AlignRectInRect(TRect{0, 0, side, side}, Box, HMode, VMode);
}

TRect FitRectProportional(const TRect& Source, const TRect& Box)
{
    int w = Box.Width();
    int h = Box.Height();
    if (Source.Width() <= 0 || Source.Height() <= 0 || w <= 0 || h <= 0) {
        w = 0; // nothing sensible to fit: an empty rectangle in the box's centre
        h = 0;
    } else {
        const double r = double(Source.Width()) / Source.Height();
        // The relatively wider side fills the box: 200x100 in 100x100 has r = 2 > 1, so w stays
        // 100 and h becomes 50. Small sources are enlarged too.
        if (r > double(w) / h)
            h = RoundInt(w / r);
        else
            w = RoundInt(h * r);
    }
    const int left = (Box.Left + Box.Right - w) / 2;
    const int top = (Box.Top + Box.Bottom - h) / 2;
    return TRect{left, top, left + w, top + h};
}

THitArea RectHitZone(const TRect& R, int X, int Y, int Distance, int Margin)
{
    const TRect w{R.Left - Distance, R.Top - Distance, R.Right + Distance, R.Bottom + Distance};
    if (!w.Contains(X, Y))
        return haNoHit;
    // Margins count from the grown edge: with R from 100 to 200, Distance 5 and Margin 10, X up to
    // 105 is left and from 195 right. Left wins if the bands overlap.
    const int col = X <= w.Left + Margin ? 0 : (X >= w.Right - Margin ? 2 : 1);
    const int row = Y <= w.Top + Margin ? 0 : (Y >= w.Bottom - Margin ? 2 : 1);
    static constexpr THitArea kZones[3][3] = {
        {haTLeft, haTop, haTRight}, {haLeft, haCenter, haRight}, {haBLeft, haBottom, haBRight}};
    return kZones[row][col];
}

void RotatePointSinCos(int& X, int& Y, int CX, int CY, double Sin, double Cos)
{
    // Both offsets are taken before X is overwritten, since Y needs the old X as well.
    const double dx = X - CX;
    const double dy = Y - CY;
    X = CX + RoundInt(dx * Cos - dy * Sin);
    Y = CY + RoundInt(dx * Sin + dy * Cos);
}

void RotatePoint(int& X, int& Y, int CX, int CY, double Angle)
{
    RotatePointSinCos(X, Y, CX, CY, std::sin(Angle), std::cos(Angle));
}
