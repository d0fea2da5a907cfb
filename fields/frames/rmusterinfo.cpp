// Pattern frame lines: records in both file forms, the side profiles with their slope forms, and the previews.
#include "fields/frames/rmusterinfo.h"

#include "drawing/gphelpers.h"
#include "drawing/mygraphics.h"
#include "fields/fieldreading.h"
#include "foundation/errors.h"
#include "foundation/filer.h"
#include "foundation/zentral.h"
#include "platform/colors.h"

#include <algorithm>
#include <cmath>

namespace {

// A side never holds more cycles than this; more only come from damaged values and would stall painting.
constexpr int64_t MaxCyclesPerSide = 100000;

int64_t roundLength(double v)
{
    // A length that is not finite counts as 0, and the clamp below keeps the conversion to int64_t
    // defined.
    if (!std::isfinite(v))
        return 0;
    return int64_t(std::nearbyint(std::clamp(v, -1e15, 1e15)));
}

} // namespace

// ---- records

void TRMusterInfo::Write(TWriter& Writer) const
{
    // The order and number forms here must match the current branch of Read; the older form is
    // only read, never written.
    Writer.WriteInteger(int32_t(Typ));
    Writer.WriteInteger(int64_t(Farbe));
    WriteFiniteSingle(Writer, Dicke);
    WriteFiniteSingle(Writer, Abstand);
    Writer.WriteBoolean(Dynamisch);
    WriteFiniteSingle(Writer, HoeheO);
    WriteFiniteSingle(Writer, HoeheU);
    WriteFiniteSingle(Writer, Laenge);
    for (float a : Abschnitt)
        WriteFiniteSingle(Writer, a);
    for (TRSteigType s : Steigung)
        Writer.WriteInteger(int32_t(s));
    Writer.WriteBoolean(Colored);
    Writer.WriteBoolean(Oszilated);
    Writer.WriteInteger(int64_t(Colors.size()));
    for (TARGB c : Colors)
        Writer.WriteInteger(int64_t(c));
    WriteFiniteSingle(Writer, ColorWidth);
}

void TRMusterInfo::Read(TReader& Reader)
{
    const bool current = FileVersion > 32;
    // The older form keeps every length as a whole number and the sections in percent.
    auto length = [&] { return current ? ReadFiniteSingle(Reader) : float(Reader.ReadInteger()); };
    Typ = ReadOrdinal<TRMusterType>(Reader, RMusterTypeLast);
    Farbe = current ? TARGB(Reader.ReadInt64()) : ColorToARGB(TColor(Reader.ReadInteger()));
    Dicke = length();
    Abstand = length();
    Dynamisch = Reader.ReadBoolean();
    HoeheO = length();
    HoeheU = length();
    Laenge = length();
    // The older form's 25 becomes 0.25.
    for (float& a : Abschnitt)
        a = current ? ReadFiniteSingle(Reader) : float(Reader.ReadInteger()) / 100.0f;
    for (TRSteigType& s : Steigung)
        s = ReadOrdinal<TRSteigType>(Reader, RSteigTypeLast);
    Colored = Reader.ReadBoolean();
    Oszilated = Reader.ReadBoolean();
    const int64_t count = current ? Reader.ReadInt64() : Reader.ReadInteger();
    // Every colour takes at least two bytes, so a count the rest of the data cannot hold is damage.
    if (count < 0 || count > MaxMusterColors || count * 2 > Reader.BytesLeft())
        throw EReadError(errmsg::InvalidPropertyValue());
    Colors.assign(size_t(count), 0);
    // Older band colours are taken as ARGB bits unchanged, while the older Farbe above is
    // converted from a TColor.
    for (TARGB& c : Colors)
        c = current ? TARGB(Reader.ReadInt64()) : TARGB(uint32_t(Reader.ReadInteger()));
    ColorWidth = length();
    // Comes last, once every field is read, so both file forms end up in the same ranges.
    ClampStored();
}

void TRMusterInfo::ClampStored()
{
    // The :: is needed: inside this class the plain name finds the member without parameters and
    // hides the free function.
    Dicke = ::ClampStored(Dicke, RMusterDickeRange);
    Abstand = ::ClampStored(Abstand, RMusterAbstandRange);
    HoeheO = ::ClampStored(HoeheO, RMusterHoeheRange);
    HoeheU = ::ClampStored(HoeheU, RMusterHoeheRange);
    Laenge = ::ClampStored(Laenge, RMusterLaengeRange);
    ColorWidth = ::ClampStored(ColorWidth, RMusterColorWidthRange);
    // A, then the slopes B, D, F, H and the flat parts C, E, G; I is kept as stored, the painter gives it the rest.
    for (size_t k = 0; k < 8; ++k)
        Abschnitt[k] = ::ClampStored(Abschnitt[k], k == 0       ? RMusterAbschnittARange
                                                   : k % 2 == 1 ? RMusterSteigungRange
                                                                : RMusterFlachRange);
}

std::vector<TARGB> MusterBandColors(const TRMusterInfo& Info)
{
    std::vector<TARGB> colors = Info.Colors;
    // Red, yellow, green becomes red, yellow, green, yellow, so a repeat runs on into red without
    // doubling an end colour. The size test also keeps size() - 2 from wrapping below zero on an
    // empty or one-colour list.
    if (Info.Oszilated && colors.size() > 2)
        for (size_t i = colors.size() - 2; i >= 1; --i)
            colors.push_back(Info.Colors[i]);
    return colors;
}

TRMusterInfos::TRMusterInfos()
{
    Add(std::make_unique<TRMusterInfo>());
}

void TRMusterInfos::Copy(const TRMusterInfos& Source)
{
    // Copying onto itself would otherwise clear the very lines it is about to copy.
    if (&Source == this)
        return;
    FInfos.clear();
    for (const auto& info : Source.FInfos)
        Add(std::make_unique<TRMusterInfo>(info.get()));
}

void TRMusterInfos::Read(TReader& Reader)
{
    // The old lines go before the count is checked: a refused count leaves the list empty, and a
    // failure in a later line leaves those read before it.
    FInfos.clear();
    const int32_t count = Reader.ReadInteger();
    // A pattern line takes more than twenty bytes.
    if (count < 0 || int64_t(count) * 20 > Reader.BytesLeft())
        throw EReadError(errmsg::InvalidPropertyValue());
    for (int32_t i = 0; i < count; ++i)
        Add(std::make_unique<TRMusterInfo>(Reader));
}

void TRMusterInfos::Write(TWriter& Writer) const
{
    Writer.WriteInteger(int32_t(FInfos.size()));
    for (const auto& info : FInfos)
        info->Write(Writer);
}

// ---- profiles

// One side in its own terms: positions along the side and levels across it, mapped back to x and y.
struct TRMusterInfo::TProfile {
    bool Vertical = false;
    double Dir = 1;   // +1: along grows, -1: along shrinks
    double Along = 0; // current position along the side
    double Level = 0; // current level across it
    double Start = 0, End = 0, Length = 0;
    double Outer = 0, Base = 0, Inner = 0;
    double L = 0; // cycle length

    // The only place where the two axes are exchanged; the rest of the profile works the same for
    // horizontal and vertical sides.
    TGPPointF pt(double along, double level) const
    {
        return Vertical ? TGPPointF(float(level), float(along)) : TGPPointF(float(along), float(level));
    }
    void lineTo(TGPGraphicsPath& path, double along, double level)
    {
        path.AddLineTo(pt(along, level));
        Along = along;
        Level = level;
    }
    // Moves by s relative to the current position, in the direction of travel, whereas lineTo
    // takes an absolute one. A negative s steps back.
    void straight(TGPGraphicsPath& path, double s, double level) { lineTo(path, Along + Dir * s, level); }

    // Goes from the current level to y while moving len along the side. The two points p1 and p2
    // are corners for types B and C and Bezier control points for the types from D on.
    void transition(TGPGraphicsPath& path, double len, double y, TRSteigType k)
    {
        const double s = Dir * len;
        // A zero length makes a jump straight across the side, whatever the type.
        if (k == rstTypeA || len == 0) {
            straight(path, len, y);
            return;
        }
        const double x0 = Along, y0 = Level, x1 = x0 + s, ym = (y0 + y) / 2;
        // Both levels are the same when a height is 0; all the points then lie on one level and
        // only their positions along the side differ.
        const bool changes = y != y0;
        double p1x = 0, p1y = 0, p2x = 0, p2y = 0;
        auto set = [&](double ax, double ay, double bx, double by) { p1x = ax, p1y = ay, p2x = bx, p2y = by; };
        switch (k) {
        case rstTypeB:
        case rstTypeC:
        case rstTypeD: changes ? set(x0, ym, x0 + s / 2, y) : set(x0 + s / 2, y0, x1, ym); break;
        case rstTypeE: changes ? set(x0 + s / 2, y0, x1, ym) : set(x0, ym, x0 + s / 2, y); break;
        case rstTypeF: changes ? set(x0, y, x0, y) : set(x1, y0, x1, y0); break;
        case rstTypeG: changes ? set(x1, y0, x1, y0) : set(x0, y, x0, y); break;
        case rstTypeH: set(x0, y, x1, y0); break;
        case rstTypeI: set(x1, y0, x0, y); break;
        // The control points lie beyond both levels: from 0 to 100 they are 200 and -100, so the
        // curve rises to about 72, falls back to about 28 and then ends at 100.
        case rstTypeJ: set(x0, 2 * y - y0, x1, 2 * y0 - y); break;
        // The same swing as type J, but along the side: the curve runs forward, doubles back and
        // runs forward again.
        default: // rstTypeK
            set(x1 + s, y0, x0 - s, y);
            break;
        }
        // From (0, 0) to (10, 20), type B cuts the corner through (0, 10) and (5, 20), while type
        // C climbs in two steps through (0, 10), (5, 10) and (5, 20).
        if (k == rstTypeB) {
            path.AddLineTo(pt(p1x, p1y));
            path.AddLineTo(pt(p2x, p2y));
            path.AddLineTo(pt(x1, y));
        } else if (k == rstTypeC) {
            path.AddLineTo(pt(p1x, p1y));
            path.AddLineTo(changes ? pt(p2x, p1y) : pt(p1x, p2y));
            path.AddLineTo(pt(p2x, p2y));
            path.AddLineTo(pt(x1, y));
        } else {
            path.AddBezierTo(pt(p1x, p1y), pt(p2x, p2y), pt(x1, y));
        }
        // The points above were added without lineTo, so the position has to be brought up to date
        // here for the next piece.
        Along = x1;
        Level = y;
    }
};

void TRMusterInfo::drawProfile(TGPGraphicsPath& Path, TProfile& P) const
{
    TGPPointF last;
    if (Path.GetLastPoint(last) == Ok)
        P.Level = P.Vertical ? last.X : last.Y;
    else
        P.Level = P.Base;
    P.Along = P.Start;
    // Cycles are counted in whole units. A cycle that rounds to 0 or a count above the limit gives
    // n = 0, and the side becomes one straight line on Base.
    const int64_t cycle = roundLength(P.L);
    int64_t n = cycle > 0 ? roundLength(P.Length) / cycle : 0;
    if (n > MaxCyclesPerSide)
        n = 0;
    if (n > 0) {
        double L = P.L;
        double rest = P.Length - L * double(n);
        // Length 1000 with L 300 holds 3 cycles and leaves 100. Dynamisch lengthens each cycle by
        // 100 / 3 = 33 to 333, leaving 1; without it the 100 stays and is split between both ends.
        if (Dynamisch && rest > 2.0) {
            L += double(roundLength(rest) / n);
            rest = P.Length - L * double(n);
        }
        P.straight(Path, rest / 2, P.Base);
        std::array<double, 8> sec{};
        double sum = 0;
        for (size_t i = 0; i < 8; ++i) {
            sec[i] = double(Abschnitt[i]) * L;
            sum += sec[i];
        }
        // Whatever the sections add up to, this makes each cycle exactly L long; it turns
        // negative, and the line runs back, when they exceed the cycle.
        const double rem = L - sum;
        // Type 1 goes outward then inward, type 2 inward then outward, type 3 outward twice and
        // type 4 inward twice.
        const bool firstOuter = Typ == rmType1 || Typ == rmType3;
        const bool secondOuter = Typ == rmType2 || Typ == rmType3;
        const double l1 = firstOuter ? P.Outer : P.Inner;
        const double l2 = secondOuter ? P.Outer : P.Inner;
        // With the default sections and L 100, a cycle is 12 on Base, 25 on l1, 25 on Base, 25 on
        // l2 and 13 on Base, joined by four jumps of zero length.
        for (int64_t c = 0; c < n; ++c) {
            P.straight(Path, sec[0], P.Base);
            P.transition(Path, sec[1], l1, Steigung[0]);
            P.straight(Path, sec[2], l1);
            P.transition(Path, sec[3], P.Base, Steigung[1]);
            P.straight(Path, sec[4], P.Base);
            P.transition(Path, sec[5], l2, Steigung[2]);
            P.straight(Path, sec[6], l2);
            P.transition(Path, sec[7], P.Base, Steigung[3]);
            P.straight(Path, rem, P.Base);
        }
    }
    // An absolute target: it covers the second half of the rest and puts the corner exactly where
    // the next side begins.
    P.lineTo(Path, P.End, P.Base);
}

void TRMusterInfo::DrawMusterH(TGPGraphicsPath& Path, const TGPRectF& OutRect, bool Unten, float HoeheO, float HoeheU,
                               float MLaenge, float LDicke) const
{
    // The heights, cycle length and thickness come from the parameters, which hide the fields of
    // the same names; Typ, Abschnitt, Steigung and Dynamisch still come from the object.
    const double O = HoeheO, U = HoeheU, D = LDicke;
    const double top = OutRect.Y + D, bottom = OutRect.Y + OutRect.Height - D;
    const double left = OutRect.X + O, width = OutRect.Width - 2 * O;
    TProfile p;
    p.L = MLaenge;
    p.Length = width;
    // Outward is downward here, so the levels count back from the bottom edge, and Dir -1 makes
    // the run go right to left.
    if (Unten) {
        p.Outer = bottom;
        p.Base = bottom - O;
        p.Inner = bottom - O - U;
        p.Dir = -1;
        p.Start = left + width;
        p.End = left + D;
    } else {
        p.Outer = top;
        p.Base = top + O;
        p.Inner = top + O + U;
        p.Start = left;
        // Stopping D short puts the end on the right side's Base: for a width of 1000, O 25 and D
        // 2, both are at 973.
        p.End = left + width - D;
    }
    drawProfile(Path, p);
}

void TRMusterInfo::DrawMusterV(TGPGraphicsPath& Path, const TGPRectF& OutRect, bool Links, float HoeheO, float HoeheU,
                               float MLaenge, float LDicke) const
{
    const double O = HoeheO, U = HoeheU, D = LDicke;
    const double left = OutRect.X + D, right = OutRect.X + OutRect.Width - D;
    const double top = OutRect.Y + O, height = OutRect.Height - 2 * O;
    TProfile p;
    // From here on, along means y and level means x; the ends meet the Base of the bottom and top
    // sides as in DrawMusterH.
    p.Vertical = true;
    p.L = MLaenge;
    p.Length = height;
    if (Links) {
        p.Outer = left;
        p.Base = left + O;
        p.Inner = left + O + U;
        p.Dir = -1;
        p.Start = top + height;
        p.End = top + D;
    } else {
        p.Outer = right;
        p.Base = right - O;
        p.Inner = right - O - U;
        p.Start = top;
        p.End = top + height - D;
    }
    drawProfile(Path, p);
}

void TRMusterInfo::BuildFramePath(TGPGraphicsPath& Path, const TGPRectF& R) const
{
    Path.Reset();
    // This is the corner where the left side ends, so CloseFigure has no gap to bridge. The four
    // sides must follow clockwise, since each one continues from the last point of the one before.
    Path.AddMoveTo(R.X + HoeheO + Dicke, R.Y + HoeheO + Dicke);
    DrawMusterH(Path, R, false, HoeheO, HoeheU, Laenge, Dicke);
    DrawMusterV(Path, R, false, HoeheO, HoeheU, Laenge, Dicke);
    DrawMusterH(Path, R, true, HoeheO, HoeheU, Laenge, Dicke);
    DrawMusterV(Path, R, true, HoeheO, HoeheU, Laenge, Dicke);
    Path.CloseFigure();
}

// ---- previews

void TRMusterInfo::DrawMuster(QPainter& Canvas, const QRect& CellRect) const
{
    // A very light line gets a grey ground, as it would hardly show on white.
    const QColor ground = ColorLuminance(Farbe) > 223 ? QColor(0x80, 0x80, 0x80) : QColor(Qt::white);
    Canvas.fillRect(CellRect, ground);
    const double w = std::ceil(2.0 * Laenge + 2.0 * HoeheO + 2.0 * Dicke);
    const double h = std::ceil(double(HoeheO) + HoeheU + 2.0 * Dicke);
    // Put as a negated condition so that a NaN size is refused too; the last term limits the
    // bitmap to four million pixels.
    if (!(w >= 1 && h >= 1 && w * h <= 4e6))
        return;
    TGPBitmap bitmap{int(w), int(h)};
    {
        TMyGraphics g(&bitmap);
        g.SetPageUnit(UnitPixel);
        g.Clear(QColorToARGB(ground));
        TGPGraphicsPath path;
        path.AddMoveTo(HoeheO, HoeheO + Dicke);
        // The profile takes HoeheO off at both ends, so a Laenge of 100 leaves a length of 200 for
        // two cycles.
        DrawMusterH(path, TGPRectF(0, 0, 2 * Laenge + 2 * HoeheO, HoeheO + HoeheU), false, HoeheO, HoeheU, Laenge,
                    Dicke);
        const TGPPen pen(Farbe, Dicke);
        g.DrawPath(&pen, &path);
    }
    const QImage image = bitmap.toStraightImage();
    const QSize fit = image.size().scaled(CellRect.size(), Qt::KeepAspectRatio);
    const QRect target(CellRect.x() + (CellRect.width() - fit.width()) / 2,
                       CellRect.y() + (CellRect.height() - fit.height()) / 2, fit.width(), fit.height());
    Canvas.drawImage(target, image);
}

void TRMusterInfo::DrawMuster(TMyGraphics& Graphics, const TGPRectF& OutRect) const
{
    TGPGraphicsPath path;
    // Starts on the Base of the rectangle below, which is inset by 10 on each side.
    path.AddMoveTo(OutRect.X + HoeheO + 10, OutRect.Y + HoeheO + Dicke + 10);
    DrawMusterH(path, TGPRectF(OutRect.X + 10, OutRect.Y + 10, OutRect.Width - 20, OutRect.Height - 20), false, HoeheO,
                HoeheU, Laenge, Dicke);
    const TGPPen pen(Farbe, Dicke);
    Graphics.DrawPath(&pen, &path);
}

void TRMusterInfos::Insert(int Index, std::unique_ptr<TRMusterInfo> Info)
{
    Index = std::clamp(Index, 0, Count());
    FInfos.insert(FInfos.begin() + Index, std::move(Info));
}

void TRMusterInfos::Delete(int Index)
{
    // An index out of range is ignored here, while GetInfo throws for one. Deleting frees the
    // line, so pointers from GetInfo to it end with it.
    if (Index >= 0 && Index < Count())
        FInfos.erase(FInfos.begin() + Index);
}

void TRMusterInfos::Move(int FromIndex, int ToIndex)
{
    if (FromIndex < 0 || FromIndex >= Count() || ToIndex < 0 || ToIndex >= Count() || FromIndex == ToIndex)
        return;
    // Taken out before the erase, which would otherwise free the line; the object itself stays
    // where it is, so pointers to it remain valid.
    std::unique_ptr<TRMusterInfo> info = std::move(FInfos[size_t(FromIndex)]);
    FInfos.erase(FInfos.begin() + FromIndex);
    // ToIndex is the line's final position: moving 0 to 2 in A B C D gives B C A D.
    FInfos.insert(FInfos.begin() + ToIndex, std::move(info));
}
