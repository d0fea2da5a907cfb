// Text arrangement settings of a text-bearing field: direction, alignment, block switches, circle and path text.
#include "texteffects/textinfo.h"

#include "drawing/gphelpers.h"
#include "drawing/images/imagefiler.h"
#include "drawing/mygraphics.h"
#include "foundation/filer.h"
#include "foundation/zentral.h"

#include <algorithm>

namespace {

TTextPointList pointsOf(std::initializer_list<std::pair<float, float>> values)
{
    TTextPointList points;
    for (auto [x, y] : values)
        points.emplace_back(x, y);
    return points;
}

// Points are stored relative to the text rectangle, so they scale with it. With X = 10 and Width =
// 200, a stored 0.5 lands at 110. PointAdd() and PointMove() do the reverse.
TGPPointF mapPoint(const TGPPointF& p, const TGPRectF& r)
{
    return TGPPointF(r.X + r.Width * p.X, r.Y + r.Height * p.Y);
}

// count must not exceed the number of stored points; callers check that first.
std::vector<TGPPointF> mapPoints(const TTextPointList& points, size_t count, const TGPRectF& r)
{
    std::vector<TGPPointF> mapped;
    for (size_t i = 0; i < count; ++i)
        mapped.push_back(mapPoint(points[i], r));
    return mapped;
}

// The least number of points each editable kind draws with; a shorter stored list gives no path.
size_t requiredPoints(TTextPfadTyp kind)
{
    // The arc kinds return 0, which CanEditTextPath() takes as "no points to edit". For tptKurve
    // the 3 is a minimum and further points are used; the Bézier kinds use exactly this many.
    switch (kind) {
    case tptKurve:
    case tptBezier3: return 3;
    case tptBezier4: return 4;
    case tptBezier5: return 5;
    case tptBezier7: return 7;
    default: return 0;
    }
}

void writePoints(TWriter& writer, const TTextPointList& points)
{
    TQPointFArray values;
    for (const TGPPointF& p : points)
        values.emplace_back(p.X, p.Y);
    WritePointFArray(writer, values);
}

TTextPointList readPoints(TReader& reader)
{
    TTextPointList points;
    for (const QPointF& p : ReadPointFArray(reader))
        points.emplace_back(float(p.x()), float(p.y()));
    return points;
}

// The set every new text info starts with, shared until a field changes a point.
const std::shared_ptr<TTextPoints>& defaultPoints()
{
    // The lists stand in the order Curve, Bezier3, Bezier4, Bezier5, Bezier7. The static pointer
    // holds one reference for good, so an object using this set sees a use count of at least 2,
    // and ownPoints() makes a copy before a change.
    static const std::shared_ptr<TTextPoints> points = std::make_shared<TTextPoints>(TTextPoints{
        pointsOf({{0, 0.5f}, {0.5f, 0.2f}, {1, 0.5f}}),
        pointsOf({{0, 0.5f}, {0.5f, 0.2f}, {1, 0.5f}}),
        pointsOf({{0, 0.5f}, {0.25f, 0.2f}, {0.75f, 0.8f}, {1, 0.5f}}),
        pointsOf({{0, 0.5f}, {0.25f, 0.2f}, {0.5f, 0.5f}, {0.75f, 0.8f}, {1, 0.5f}}),
        pointsOf({{0, 0.5f}, {0.17f, 0.2f}, {0.33f, 0.8f}, {0.5f, 0.5f}, {0.67f, 0.2f}, {0.83f, 0.8f}, {1, 0.5f}})});
    return points;
}

QString defaultLFExChars()
{
    return QStringLiteral(" \u00B7 ");
}

// The curve runs through all stored points, not just the required three. Too few points give null,
// which callers have to check.
std::unique_ptr<TGPGraphicsPath> curvePath(const TTextPointList& points, const TGPRectF& rect)
{
    if (points.size() < requiredPoints(tptKurve))
        return nullptr;
    auto path = std::make_unique<TGPGraphicsPath>(FillModeAlternate);
    const std::vector<TGPPointF> mapped = mapPoints(points, points.size(), rect);
    path->AddCurve(mapped.data(), int(mapped.size()));
    return path;
}

} // namespace

const std::vector<TTextPfadTypCaption>& TextPfadTypen()
{
    // The caption for tptKurve still contains %d; nothing here fills in the number of points.
    static const std::vector<TTextPfadTypCaption> captions = {
        {tptEllipseObenO, QStringLiteral("Obere Hälfte einer Ellipse (obere Objektfläche)")},
        {tptEllipseObenU, QStringLiteral("Obere Hälfte einer Ellipse (untere Objektfläche)")},
        {tptEllipseUntenO, QStringLiteral("Untere Hälfte einer Ellipse (obere Objektfläche)")},
        {tptEllipseUntenU, QStringLiteral("Untere Hälfte einer Ellipse (untere Objektfläche)")},
        {tptKreisObenO, QStringLiteral("Obere Hälfte eines Kreises (obere Objektfläche)")},
        {tptKreisObenU, QStringLiteral("Obere Hälfte eines Kreises (untere Objektfläche)")},
        {tptKreisUntenO, QStringLiteral("Untere Hälfte eines Kreises (obere Objektfläche)")},
        {tptKreisUntenU, QStringLiteral("Untere Hälfte eines Kreises (untere Objektfläche)")},
        {tptKurve, QStringLiteral("Eine Kurve mit %d Verlaufspunkten")},
        {tptBezier3, QStringLiteral("Einer Bézierkurve mit einem Stützpunkt")},
        {tptBezier4, QStringLiteral("Einer Bézierkurve mit zwei Stützpunkten")},
        {tptBezier5, QStringLiteral("Zweier Bézierkurven mit je einem Stützpunkt")},
        {tptBezier7, QStringLiteral("Zweier Bézierkurven mit je zwei Stützpunkten")},
    };
    return captions;
}

TTextInfo::TTextInfo()
    : FLFExChars(defaultLFExChars()), FPoints(defaultPoints())
{
}

// The defaults are set first, so a null Source leaves a usable object with default settings.
TTextInfo::TTextInfo(const TTextInfo* Source) : TTextInfo()
{
    Assign(Source);
}

TTextInfo::~TTextInfo() = default;

void TTextInfo::Assign(const TTextInfo* s)
{
    if (!s || s == this)
        return;
    FTextRichtung = s->FTextRichtung;
    FAlignmentV = s->FAlignmentV;
    FNeueAusricht = s->FNeueAusricht;
    FJustification = s->FJustification;
    FZeilenhoehe = s->FZeilenhoehe;
    FAddDescent = s->FAddDescent;
    FVarCharWidth = s->FVarCharWidth;
    FTextFill = s->FTextFill;
    FLFExchange = s->FLFExchange;
    FLFExChars = s->FLFExChars;
    FAlignmentH = s->FAlignmentH;
    FWordBreak = s->FWordBreak;
    FMultiLines = s->FMultiLines;
    FAngle = s->FAngle;
    FKreisTextArt = s->FKreisTextArt;
    FVonWinkel = s->FVonWinkel;
    FBisWinkel = s->FBisWinkel;
    FUmgekehrt = s->FUmgekehrt;
    FTextPfadTyp = s->FTextPfadTyp;
    // Only the pointer is copied, and both objects share the set until one of them changes a
    // point. FStringFormat is left out because StringFormat() creates and fills it on demand.
    FPoints = s->FPoints;
    FRotateChars = s->FRotateChars;
}

void TTextInfo::Read(TReader& Reader)
{
    // The fields must be read in exactly the stored order, and the version decides which ones are
    // there. Below version 23 the direction is set only where a flag or the angle asks for it;
    // otherwise the value held before the call stays.
    const int v = FileVersion;
    if (v >= 22) {
        if (v >= 23)
            FTextRichtung = TTextRichtung(Reader.ReadInteger());
        FAlignmentH = TStringAlignment(Reader.ReadInteger());
        FAlignmentV = TStringAlignment(Reader.ReadInteger());
    } else {
        // Old codes: horizontal 0 left, 1 right, 2 centre; vertical 0 top, 1 centre, 2 bottom.
        const int h = Reader.ReadInteger();
        // An unknown code leaves the alignment as it was.
        if (h == 0)
            FAlignmentH = StringAlignmentNear;
        else if (h == 1)
            FAlignmentH = StringAlignmentFar;
        else if (h == 2)
            FAlignmentH = StringAlignmentCenter;
        const int vert = Reader.ReadInteger();
        if (vert == 0)
            FAlignmentV = StringAlignmentNear;
        else if (vert == 1)
            FAlignmentV = StringAlignmentCenter;
        else if (vert == 2)
            FAlignmentV = StringAlignmentFar;
    }
    FWordBreak = Reader.ReadBoolean();
    FMultiLines = Reader.ReadBoolean();
    // Up to version 12 the angle is a whole number of tenths of a degree: 450 becomes 45.0.
    if (v <= 12)
        FAngle = float(Reader.ReadInteger()) / 10.0f;
    else
        FAngle = float(Reader.ReadFloat());
    if (v >= 23) {
        FNeueAusricht = Reader.ReadBoolean();
        FJustification = TBTJustification(Reader.ReadInteger());
        // Older files carry no factor: the owning field puts its font's old line height in place of the 0.
        FZeilenhoehe = v >= 28 ? float(Reader.ReadFloat()) : 0.0f;
        FAddDescent = Reader.ReadBoolean();
        FVarCharWidth = Reader.ReadBoolean();
        FTextFill = Reader.ReadBoolean();
        FLFExchange = Reader.ReadBoolean();
        FLFExChars = Reader.ReadString();
        // Nearly every field keeps the default: it shares the program's text rather than holding a copy.
        if (FLFExChars == defaultLFExChars())
            FLFExChars = defaultLFExChars();
    } else {
        // Files before version 23 know only the old alignment, so FAlignmentH has to be the one in
        // force.
        FNeueAusricht = false;
        if (Reader.ReadBoolean())
            FTextRichtung = trSenkrecht;
    }
    if (v >= 12) {
        // The flag is in the stream only up to version 22, and the short-circuit keeps newer files
        // from reading it. Coming after the vertical flag, it wins if both are set.
        if (v <= 22 && Reader.ReadBoolean())
            FTextRichtung = trKreisfoermig;
        FKreisTextArt = TKreisTextArt(Reader.ReadInteger());
        FVonWinkel = float(Reader.ReadFloat());
        FBisWinkel = float(Reader.ReadFloat());
        FUmgekehrt = Reader.ReadBoolean();
    }
    if (v >= 23) {
        FTextPfadTyp = TTextPfadTyp(Reader.ReadInteger());
        TTextPoints points;
        // These five reads have to match the order in which Write() puts the lists out.
        points.Curve = readPoints(Reader);
        points.Bezier3 = readPoints(Reader);
        points.Bezier4 = readPoints(Reader);
        points.Bezier5 = readPoints(Reader);
        points.Bezier7 = readPoints(Reader);
        // An unchanged set goes back to the shared one, so loaded objects don't each hold a copy
        // of the defaults.
        if (points == *defaultPoints())
            FPoints = defaultPoints();
        else
            FPoints = std::make_shared<TTextPoints>(std::move(points));
        FRotateChars = Reader.ReadBoolean();
    } else if (FTextRichtung == trNormal) {
        // Older files hold just an angle, from which the direction is derived if neither the
        // vertical nor the circular flag was set. A stored 900 in version 10 was read as 90 and
        // gives trNachOben, while 30 degrees gives trGedreht.
        if (FAngle == 90)
            FTextRichtung = trNachOben;
        else if (FAngle == 270)
            FTextRichtung = trNachUnten;
        else if (FAngle != 0)
            FTextRichtung = trGedreht;
    }
}

// Writes the layout that Read() expects from version 28 on. A change in order or type here needs
// the same change there, tied to a new version.
void TTextInfo::Write(TWriter& Writer) const
{
    Writer.WriteInteger(int32_t(FTextRichtung));
    Writer.WriteInteger(int32_t(FAlignmentH));
    Writer.WriteInteger(int32_t(FAlignmentV));
    Writer.WriteBoolean(FWordBreak);
    Writer.WriteBoolean(FMultiLines);
    Writer.WriteFloat(FAngle);
    Writer.WriteBoolean(FNeueAusricht);
    Writer.WriteInteger(int32_t(FJustification));
    Writer.WriteFloat(FZeilenhoehe);
    Writer.WriteBoolean(FAddDescent);
    Writer.WriteBoolean(FVarCharWidth);
    Writer.WriteBoolean(FTextFill);
    Writer.WriteBoolean(FLFExchange);
    Writer.WriteString(FLFExChars);
    Writer.WriteInteger(int32_t(FKreisTextArt));
    Writer.WriteFloat(FVonWinkel);
    Writer.WriteFloat(FBisWinkel);
    Writer.WriteBoolean(FUmgekehrt);
    Writer.WriteInteger(int32_t(FTextPfadTyp));
    writePoints(Writer, FPoints->Curve);
    writePoints(Writer, FPoints->Bezier3);
    writePoints(Writer, FPoints->Bezier4);
    writePoints(Writer, FPoints->Bezier5);
    writePoints(Writer, FPoints->Bezier7);
    Writer.WriteBoolean(FRotateChars);
}

// The angle is in degrees and counter-clockwise. FAngle counts only for trGedreht; with other
// directions it may hold a value that has no effect.
float TTextInfo::AktAngle() const
{
    switch (FTextRichtung) {
    case trNachUnten: return 270;
    case trNachOben: return 90;
    case trGedreht: return FAngle;
    default: return 0;
    }
}

TAlignment TTextInfo::AktHorzAlignment() const
{
    // Two settings exist for the horizontal alignment, and FNeueAusricht picks the one in force.
    // TAlignment has just three values here, so a justification other than centre or right is
    // reported as left.
    if (FNeueAusricht)
        return FJustification == btjustCenter ? taCenter
                                              : (FJustification == btjustRight ? taRightJustify : taLeftJustify);
    if (FAlignmentH == StringAlignmentCenter)
        return taCenter;
    return FAlignmentH == StringAlignmentFar ? taRightJustify : taLeftJustify;
}

TBTJustification TTextInfo::AktJustification() const
{
    // Gives the full justification, including values that AktHorzAlignment() and AktAlignmentH()
    // turn into left or near.
    if (FNeueAusricht)
        return FJustification;
    if (FAlignmentH == StringAlignmentCenter)
        return btjustCenter;
    return FAlignmentH == StringAlignmentFar ? btjustRight : btjustLeft;
}

TStringAlignment TTextInfo::AktAlignmentH() const
{
    if (!FNeueAusricht)
        return FAlignmentH;
    if (FJustification == btjustCenter)
        return StringAlignmentCenter;
    return FJustification == btjustRight ? StringAlignmentFar : StringAlignmentNear;
}

void TTextInfo::SetHorzAlignment(TStringAlignment Alignment)
{
    // Writes to the setting in force, so AktAlignmentH() returns the new value afterwards. The
    // other setting is left alone. With FNeueAusricht any earlier justification is replaced.
    if (!FNeueAusricht) {
        FAlignmentH = Alignment;
        return;
    }
    if (Alignment == StringAlignmentNear)
        FJustification = btjustLeft;
    else if (Alignment == StringAlignmentCenter)
        FJustification = btjustCenter;
    else if (Alignment == StringAlignmentFar)
        FJustification = btjustRight;
}

// Value is in tenths of a degree: 300 stores 30.0 and sets trGedreht.
void TTextInfo::SetAngle(int Value)
{
    FAngle = float(Value) / 10.0f;
    if (Value == 0) {
        FAngle = 45;
    } else if (Value == 900) {
        // AktAngle() now takes the 90 degrees from the direction, so FAngle is no longer needed
        // for it and goes to 45.
        FTextRichtung = trNachOben;
        FAngle = 45;
    } else if (Value == 2700) {
        FTextRichtung = trNachUnten;
        FAngle = 45;
    } else {
        FTextRichtung = trGedreht;
    }
}

const TGPStringFormat* TTextInfo::StringFormat() const
{
    // Created at the first call and kept by this object, which also owns it. Callers must not
    // delete the pointer.
    if (!FStringFormat)
        FStringFormat = std::make_unique<TGPStringFormat>(0, 0);
    // All properties are set again at each call, as the settings may have changed since. A pointer
    // obtained earlier refers to the same object and changes with it.
    FStringFormat->SetAlignment(AktAlignmentH());
    FStringFormat->SetLineAlignment(FAlignmentV);
    FStringFormat->SetFormatFlags(FWordBreak ? 0 : StringFormatFlagsNoWrap);
    FStringFormat->SetTrimming(FMultiLines ? StringTrimmingEllipsisWord : StringTrimmingEllipsisCharacter);
    return FStringFormat.get();
}

bool TTextInfo::OnlyOneLine(const QString& Text) const
{
    // With the new alignment the text decides: a carriage return makes it more than one line, a
    // line feed alone does not. With the old one only the switch counts and the text isn't looked
    // at.
    if (FNeueAusricht)
        return !Text.contains(QChar(13));
    return !FMultiLines;
}

QString TTextInfo::UseLFExChars() const
{
    // An empty result means that line breaks are not exchanged. Directions outside this list give
    // it even when FLFExchange is set.
    switch (FTextRichtung) {
    case trNormal:
    case trNachUnten:
    case trNachOben:
    case trGedreht:
    case trFormFuellung: return FLFExchange ? FLFExChars : QString();
    default: return QString();
    }
}

bool TTextInfo::CanEditTextPath() const
{
    return FTextRichtung == trGeschwungen && requiredPoints(FTextPfadTyp) > 0;
}

TTextPoints& TTextInfo::ownPoints()
{
    // The default set is always held by the program as well, so it is never changed in place.
    if (FPoints.use_count() > 1)
        FPoints = std::make_shared<TTextPoints>(*FPoints);
    return *FPoints;
}

TTextPointList* TTextInfo::editablePoints()
{
    // Asking the const version first avoids copying the shared set for a kind without points.
    if (!std::as_const(*this).editablePoints())
        return nullptr;
    ownPoints();
    // Fetched again after ownPoints(), since the copy has moved the lists to another place.
    return const_cast<TTextPointList*>(std::as_const(*this).editablePoints());
}

// The pointer leads into a set that other objects may share, so it is for reading only. It serves
// until FPoints is replaced.
const TTextPointList* TTextInfo::editablePoints() const
{
    switch (FTextPfadTyp) {
    case tptKurve: return &FPoints->Curve;
    case tptBezier3: return &FPoints->Bezier3;
    case tptBezier4: return &FPoints->Bezier4;
    case tptBezier5: return &FPoints->Bezier5;
    case tptBezier7: return &FPoints->Bezier7;
    default: return nullptr;
    }
}

// Builds the line the text runs along. The arc kinds come from the rectangle alone, the others
// from stored points. The result belongs to the caller and is null if the list is too short.
std::unique_ptr<TGPGraphicsPath> TTextInfo::CreatePath(const TGPRectF& TxtRect, float Offset) const
{
    const float x = TxtRect.X, y = TxtRect.Y, w = TxtRect.Width, h = TxtRect.Height;
    const bool upper = FTextPfadTyp == tptEllipseObenO || FTextPfadTyp == tptKreisObenO
                       || FTextPfadTyp == tptEllipseObenU || FTextPfadTyp == tptKreisObenU;
    const bool lower = FTextPfadTyp == tptEllipseUntenO || FTextPfadTyp == tptKreisUntenO
                       || FTextPfadTyp == tptEllipseUntenU || FTextPfadTyp == tptKreisUntenU;
    if (upper || lower) {
        float x1 = x, w1 = w;
        if (w * 1.8f > Offset) {
            // The inset applies on both sides: with w = 100 and Offset = 10 the arc starts 10
            // further right and is 80 wide.
            x1 = x + Offset;
            w1 = w - 2 * Offset;
        }
        float top = 0;
        // top places the box of the full ellipse, of which only one half is drawn, so the box may
        // reach beyond TxtRect. With y = 0 and h = 100, tptEllipseObenU has a box from 50 to 150
        // and an arc from 50 to 100; tptEllipseUntenU has a box from -50 to 50 and an arc from 0
        // to 50.
        switch (FTextPfadTyp) {
        case tptEllipseObenO:
        case tptKreisObenO: top = h * 1.8f > Offset ? y + Offset : y + 0.25f * h; break;
        case tptEllipseUntenO:
        case tptKreisUntenO: top = h * 1.8f > Offset ? y - Offset : y - 0.25f * h; break;
        case tptEllipseObenU:
        case tptKreisObenU: top = y + h / 2; break;
        default: top = y - h / 2; break;
        }
        const bool circle = FTextPfadTyp == tptKreisObenO || FTextPfadTyp == tptKreisUntenO
                            || FTextPfadTyp == tptKreisObenU || FTextPfadTyp == tptKreisUntenU;
        TGPRectF box(x1, top, w1, h);
        if (circle) {
            // The largest circle that fits is centred in the box. With w1 = 80 and h = 100 the
            // diameter is 80 and the circle starts 10 below top.
            const float d = std::min(w1, h);
            box = TGPRectF(x1 + (w1 - d) / 2, top + (h - d) / 2, d, d);
        }
        auto path = std::make_unique<TGPGraphicsPath>(FillModeAlternate);
        // Both arcs start at the left end, at 180 degrees. A positive sweep passes over the top, a
        // negative one along the bottom, so either way the path runs from left to right.
        path->AddArc(box, 180, upper ? 180.0f : -180.0f);
        return path;
    }
    if (FTextPfadTyp == tptKurve)
        return curvePath(FPoints->Curve, TxtRect);
    const TTextPointList* list = editablePoints();
    const size_t needed = requiredPoints(FTextPfadTyp);
    // Has to come before the mapping, which reads as many points as the kind needs. Surplus points
    // are ignored.
    if (!list || list->size() < needed)
        return nullptr;
    const std::vector<TGPPointF> p = mapPoints(*list, needed, TxtRect);
    auto path = std::make_unique<TGPGraphicsPath>(FillModeAlternate);
    switch (FTextPfadTyp) {
    // A single control point is used for both handles of the cubic curve.
    case tptBezier3: path->AddBezier(p[0], p[1], p[1], p[2]); break;
    case tptBezier4: path->AddBezier(p[0], p[1], p[2], p[3]); break;
    // The two curves meet in p[2], which ends the first and starts the second.
    case tptBezier5:
        path->AddBezier(p[0], p[1], p[1], p[2]);
        path->AddBezier(p[2], p[3], p[3], p[4]);
        break;
    default:
        path->AddBezier(p[0], p[1], p[2], p[3]);
        path->AddBezier(p[3], p[4], p[5], p[6]);
        break;
    }
    return path;
}

void TTextInfo::DrawPath(TMyGraphics* Graphics, const TGPRectF& TxtRect, float Size) const
{
    // A path that comes back also proves that the list has the required points, on which the fixed
    // guide indexes below rely.
    const std::unique_ptr<TGPGraphicsPath> path = CreatePath(TxtRect, 0);
    if (!path)
        return;
    const TGPPen pathPen(0xFFFF0000, 1);
    Graphics->DrawPath(&pathPen, path.get());
    const TTextPointList* list = editablePoints();
    // The arc kinds have no points to show and end here with just the red line.
    if (!list)
        return;
    const std::vector<TGPPointF> p = mapPoints(*list, list->size(), TxtRect);
    TGPPen guidePen(0xFF008000, 1);
    guidePen.SetDashStyle(DashStyleDash);
    auto guide = [&](size_t a, size_t b) { Graphics->DrawLine(&guidePen, p[a], p[b]); };
    // Guides join each control point to the curve end it pulls on. A single control point is
    // joined to both ends, and tptKurve has no guides since its points lie on the line.
    switch (FTextPfadTyp) {
    case tptBezier3:
        guide(0, 1);
        guide(1, 2);
        break;
    case tptBezier4:
        guide(0, 1);
        guide(2, 3);
        break;
    case tptBezier5:
        guide(0, 1);
        guide(1, 2);
        guide(2, 3);
        guide(3, 4);
        break;
    case tptBezier7:
        guide(0, 1);
        guide(2, 3);
        guide(3, 4);
        guide(5, 6);
        break;
    default: break;
    }
    const TGPSolidBrush black(0xFF000000);
    const float s = Size;
    for (size_t i = 0; i < p.size(); ++i) {
        const float x = p[i].X, y = p[i].Y;
        // End points appear as diamonds and inner points as dots, matching PointMove(), which
        // moves end points only vertically.
        if (i == 0 || i + 1 == p.size()) {
            const TGPPointF diamond[4] = {{x, y - s}, {x + s, y}, {x, y + s}, {x - s, y}};
            Graphics->FillPolygon(&black, diamond, 4);
        } else {
            Graphics->FillEllipse(&black, x - s, y - s, 2 * s + 1, 2 * s + 1);
        }
    }
}

// Returns the index of the point under the mouse, -1 for the last point and -2 for none.
// PointMove() understands the -1. Size is the reach to each side, so the hit area is a square.
int TTextInfo::FindCtrlPoint(const TGPPointF& MousePos, const TGPRectF& TxtRect, float Size) const
{
    const TTextPointList* list = editablePoints();
    if (!list || list->size() < requiredPoints(FTextPfadTyp))
        return -2;
    auto hit = [&](const TGPPointF& point) {
        const TGPPointF p = mapPoint(point, TxtRect);
        return p.X - Size <= MousePos.X && MousePos.X <= p.X + Size && p.Y - Size <= MousePos.Y
               && MousePos.Y <= p.Y + Size;
    };
    // The first match wins, so of overlapping points the one with the lower index is taken, and
    // the last point comes last.
    for (size_t i = 0; i + 1 < list->size(); ++i)
        if (hit((*list)[i]))
            return int(i);
    return hit(list->back()) ? -1 : -2;
}

bool TTextInfo::CurveIsHit(const TGPPointF& MousePos, const TGPRectF& TxtRect) const
{
    std::unique_ptr<TGPGraphicsPath> path = curvePath(FPoints->Curve, TxtRect);
    if (!path)
        return false;
    // Widening turns the line into an area, so a click up to 4.5 beside the curve still counts.
    // The pen is shared, so its width has to be set before each use.
    SharedPen()->SetWidth(9);
    path->Widen(SharedPen(), nullptr, 0.25f);
    return path->IsVisible(MousePos.X, MousePos.Y);
}

// Inserts a point where the curve was clicked and returns its index, or -1 if the click missed. It
// flattens the curve into short lines and follows them from the start, keeping track of the
// section it is in.
int TTextInfo::PointAdd(const TGPPointF& MousePos, const TGPRectF& TxtRect)
{
    std::unique_ptr<TGPGraphicsPath> path = curvePath(FPoints->Curve, TxtRect);
    if (!path)
        return -1;
    path->Flatten(nullptr, 0.25f);
    const std::vector<TGPPointF>& f = path->Points();
    SharedPen()->SetWidth(9);
    const int lastIndex = int(FPoints->Curve.size()) - 1;
    // i is the index of the next stored point ahead, and also the place where a new point would
    // go. curvePath() has ensured at least three points, so Curve[1] exists.
    int i = 1;
    TGPPointF a = mapPoint(FPoints->Curve[1], TxtRect);
    int result = -1;
    for (size_t j = 0; j + 1 < f.size() && result < 0; ++j) {
        TGPGraphicsPath segment;
        segment.AddLine(f[j], f[j + 1]);
        segment.Widen(SharedPen(), nullptr, 0.25f);
        const bool onSegment = segment.IsVisible(MousePos.X, MousePos.Y);
        const bool nearCurvePoint = PointNear(f[j + 1], a, 0.5f);
        // Decided before i moves on, because a line that ends at a stored point still belongs to
        // the section before it.
        if (onSegment)
            result = i;
        // With three points, passing the middle one raises i to 2, so a click beyond it inserts at
        // 2 and the old last point becomes 3. Stopping at lastIndex keeps the new point in front
        // of the last one.
        if (nearCurvePoint && i < lastIndex) {
            ++i;
            a = mapPoint(FPoints->Curve[size_t(i)], TxtRect);
        }
    }
    if (result > 0) {
        const TGPPointF relative((MousePos.X - TxtRect.X) / TxtRect.Width, (MousePos.Y - TxtRect.Y) / TxtRect.Height);
        // Taken only after a hit, so a missed click doesn't copy a shared set.
        TTextPointList& curve = ownPoints().Curve;
        curve.insert(curve.begin() + result, relative);
    }
    return result;
}

void TTextInfo::PointDel(int PointIdx)
{
    // Deletion needs at least four points, since curvePath() draws nothing with fewer than three.
    // The -1 that FindCtrlPoint() returns for the last point is ignored here.
    if (FPoints->Curve.size() < 4 || PointIdx < 0 || PointIdx >= int(FPoints->Curve.size()))
        return;
    TTextPointList& curve = ownPoints().Curve;
    curve.erase(curve.begin() + PointIdx);
}

void TTextInfo::PointMove(const TGPPointF& MousePos, const TGPRectF& TxtRect, int PointIdx)
{
    TTextPointList* list = editablePoints();
    if (!list || list->size() < requiredPoints(FTextPfadTyp))
        return;
    const int last = int(list->size()) - 1;
    // Translates the -1 from FindCtrlPoint() back into the real index.
    const int index = PointIdx == -1 ? last : PointIdx;
    if (index < 0 || index > last)
        return;
    TGPPointF& p = (*list)[size_t(index)];
    const float ry = (MousePos.Y - TxtRect.Y) / TxtRect.Height;
    // End points keep their X and stay within the height of the rectangle; inner points move
    // freely, even outside it. With Y = 20, Height = 100 and the mouse at 140, ry is 1.2: an end
    // point gets 1.0, an inner point keeps 1.2.
    if (index == 0 || index == last) {
        p.Y = std::clamp(ry, 0.0f, 1.0f);
    } else {
        p.X = (MousePos.X - TxtRect.X) / TxtRect.Width;
        p.Y = ry;
    }
}
