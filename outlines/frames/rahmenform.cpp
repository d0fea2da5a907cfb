// Frame form: outlines of the form types, the outer and inner paths made from them, bulge room and persistence.
#include "outlines/frames/rahmenform.h"

#include "drawing/gphelpers.h"
#include "drawing/gppath2.h"
#include "foundation/filer.h"
#include "foundation/zentral.h"
#include "outlines/frames/rahmeninfos.h"
#include "outlines/frames/shapeformen.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace {

using formoutline::addPolygon;
using formoutline::pt;

// Files up to this version knew only the 45-degree hexagons and stored no flag for them.
constexpr int LastVersionWithoutHexagonFlag = 35;

// The tolerance of a hundredth absorbs float rounding, so a contour that just touches the outer
// bounds still counts as inside.
bool boundsInside(const TGPRectF& inner, const TGPRectF& outer)
{
    constexpr float tolerance = 0.01f;
    return inner.X >= outer.X - tolerance && inner.Y >= outer.Y - tolerance
           && inner.Right() <= outer.Right() + tolerance && inner.Bottom() <= outer.Bottom() + tolerance;
}

// The small points of the Christmas star stand between its big ones and poke only a little beyond the
// big star's sides; the offset leaves their traces on the inner contour as slivers: short bumps between
// two sharp inward corners. A bump narrower than the band that reaches less than half the band beyond
// the line between its corners is cut off along that line.
void cutSpurs(TGPGraphicsPath& contour, float halfBand)
{
    // Limits how far the search for the second corner goes, so that a long stretch of real outline
    // is not measured as a bump.
    constexpr size_t maxBumpPoints = 16;
    // All points are handled as one closed ring, with indices taken modulo the size, so the
    // contour should consist of a single figure.
    std::vector<TGPPointF> pts = contour.Points();
    if (pts.size() < 4)
        return;
    // Twice the signed area of the ring. Only its sign is used: it tells which way the points run
    // and so which side is outside. The square (0,0), (10,0), (10,10), (0,10) gives 200.
    double orientation = 0;
    for (size_t i = 0; i < pts.size(); ++i) {
        const TGPPointF& p = pts[i];
        const TGPPointF& q = pts[(i + 1) % pts.size()];
        orientation += double(p.X) * q.Y - double(q.X) * p.Y;
    }
    // A corner turning inwards with less than 135° between its sides.
    auto sharpInward = [&](size_t i) {
        const size_t n = pts.size();
        const TGPPointF& a = pts[(i + n - 1) % n];
        const TGPPointF& b = pts[i % n];
        const TGPPointF& c = pts[(i + 1) % n];
        const double abX = b.X - a.X, abY = b.Y - a.Y, bcX = c.X - b.X, bcY = c.Y - b.Y;
        const double lengths = std::hypot(abX, abY) * std::hypot(bcX, bcY);
        // A cross product of opposite sign to the area marks an inward turn. The negated dot
        // product over the lengths is the cosine of the angle between the sides, and above -0.707
        // that angle is below 135 degrees. Zero lengths, from doubled points, are refused before
        // the division.
        return (abX * bcY - abY * bcX) * orientation < 0 && lengths > 0
               && -(abX * bcX + abY * bcY) / lengths > -std::sqrt(0.5);
    };
    // One bump at a time; the scan starts again after each cut.
    auto cutOne = [&] {
        const size_t n = pts.size();
        for (size_t i = 0; i < n; ++i) {
            if (!sharpInward(i))
                continue;
            // j may run beyond the last index and is reduced only when a point is fetched, so j -
            // i stays the true distance across the ring's seam.
            size_t j = i + 1;
            while (j - i <= maxBumpPoints && !sharpInward(j))
                ++j;
            // Neighbouring corners have no points between them to remove; past the limit no second
            // corner was found near enough.
            if (j - i < 2 || j - i > maxBumpPoints)
                continue;
            const TGPPointF& a = pts[i];
            const TGPPointF& b = pts[j % n];
            const double dx = b.X - a.X, dy = b.Y - a.Y, width = std::hypot(dx, dy);
            // A width of 0 also covers a ring with a single sharp corner, where the search comes
            // all the way round to i itself.
            if (width == 0 || width >= 2 * halfBand)
                continue;
            double depth = 0; // beyond the line from corner to corner, outwards
            // Signed distance of each point from the line a-b, with the sign turned so that
            // outwards is positive. For a ring with positive area, a at (0,0), b at (4,0) and a
            // point at (2,-1) give -4 / 4 times -1, a depth of 1.
            for (size_t k = i + 1; k < j; ++k)
                depth = std::max(depth, (dx * (pts[k % n].Y - a.Y) - dy * (pts[k % n].X - a.X)) / width
                                            * (orientation > 0 ? -1 : 1));
            // A depth of 0 or less means nothing stands out beyond the line; half the band or more
            // is taken for a real point of the star and stays.
            if (depth <= 0 || depth >= halfBand)
                continue;
            std::vector<size_t> bump;
            for (size_t k = i + 1; k < j; ++k)
                bump.push_back(k % n);
            // Erasing from the highest index down keeps the lower ones valid. The order matters
            // when the bump crosses the seam: 8, 9, 0 must go as 9, 8, 0.
            std::sort(bump.rbegin(), bump.rend());
            for (size_t k : bump)
                pts.erase(pts.begin() + std::ptrdiff_t(k));
            return true;
        }
        return false;
    };
    bool cut = false;
    // Each cut removes at least one point, so the loop ends; it also stops once only a triangle is
    // left.
    while (pts.size() > 3 && cutOne())
        cut = true;
    // Rebuilt only after a cut, so a contour without spurs is handed back exactly as it came.
    if (cut)
        contour = TGPGraphicsPath::fromPolygons({pts}, contour.GetFillMode());
}

} // namespace

// --- TFormBasis

TGPGraphicsPath* TFormBasis::GetFormPath()
{
    // Made empty at first request and owned by this object. The pointer is good only until
    // VoidPaths, so callers should fetch it anew instead of keeping it.
    if (!FFormPath)
        FFormPath = std::make_unique<TGPGraphicsPath>(FillModeAlternate);
    return FFormPath.get();
}

TGPGraphicsPath* TFormBasis::GetOuterPath()
{
    if (!FOuterPath)
        FOuterPath = std::make_unique<TGPGraphicsPath>(FillModeAlternate);
    return FOuterPath.get();
}

TGPGraphicsPath* TFormBasis::GetInnerPath()
{
    if (!FInnerPath)
        FInnerPath = std::make_unique<TGPGraphicsPath>(FillModeAlternate);
    return FInnerPath.get();
}

// After this the getters return new, empty paths: nothing is recalculated here, and
// TRahmenForm::CreateFormPaths has to fill them again. Pointers fetched earlier are dead.
void TFormBasis::VoidPaths()
{
    FFormPath.reset();
    FOuterPath.reset();
    FInnerPath.reset();
}

// Adds to the outer path instead of replacing it, so VoidPaths must come before a second run or
// two contours end up in one path. The form path has to be filled already. Without an offset, or
// with an empty form, the outer path is simply the form.
void TFormBasis::SetOuterPath(float Offset)
{
    TGPGraphicsPath* form = GetFormPath();
    TGPGraphicsPath* target = GetOuterPath();
    if (Offset <= 0 || form->GetPointCount() == 0) {
        target->AddPath(form, false);
        return;
    }
    TGPGraphicsPath contour;
    // The last argument selects the side of the widened outline: true here for the outer contour,
    // false in SetInnerPath for the inner one.
    ExtractWidenedSubpath(form, &contour, Offset, true);
    target->AddPath(&contour, false);
}

// Counterpart of SetOuterPath, under the same conditions on order and empty paths. It differs in
// that its result may stay empty.
void TFormBasis::SetInnerPath(float Offset)
{
    TGPGraphicsPath* form = GetFormPath();
    TGPGraphicsPath* target = GetInnerPath();
    if (Offset <= 0 || form->GetPointCount() == 0) {
        target->AddPath(form, false);
        return;
    }
    TGPGraphicsPath contour;
    ExtractWidenedSubpath(form, &contour, Offset, false);
    // Without a hole the helper hands back the outer contour, which reaches beyond the form.
    TGPRectF formBounds, contourBounds;
    form->GetBounds(formBounds);
    contour.GetBounds(contourBounds);
    // Leaves the inner path empty, which happens when the offset is so large that nothing of the
    // form's inside remains.
    if (!boundsInside(contourBounds, formBounds))
        return;
    target->AddPath(&contour, false);
}

// --- free routines

int AngleQuadrant(float Angle)
{
    // Each quadrant is centred on a multiple of 90 degrees and includes its upper limit when the
    // angle is positive: 45 gives 0, 46 and 135 give 1, 180 gives 2, 270 and -90 both give 3.
    // Angles are expected from -180 to 360; anything beyond falls to 0.
    const double a = Angle;
    if (a > 45 && a <= 135)
        return 1;
    if ((a > 135 && a <= 225) || (a >= -180 && a < -135))
        return 2;
    if ((a > 225 && a <= 315) || (a >= -135 && a < -45))
        return 3;
    return 0;
}

// --- TRahmenForm

TRahmenForm::TRahmenForm(TFormBasis* Parent, TFormTyp Form) : FParent(Parent), FForm(Form) {}

// Copy ends by voiding the parent's paths, so Parent must already be a constructed object here, or
// null.
TRahmenForm::TRahmenForm(TFormBasis* Parent, const TRahmenForm& Source) : FParent(Parent)
{
    Copy(Source);
}

TRahmenForm::TRahmenForm(TFormBasis* Parent, TReader& Reader) : FParent(Parent)
{
    Read(Reader);
}

namespace {

// The values a form starts with; forms that keep them share these (no handler: they never change).
const TPolygonInfos& DefaultPolygon()
{
    // Built at first use, so it does not depend on the order in which static objects of different
    // source files are set up.
    static const TPolygonInfos infos{TShapeInfosChanged()};
    return infos;
}

const TRundungenInfos& DefaultRundungen()
{
    static const TRundungenInfos infos{TShapeInfosChanged()};
    return infos;
}

const TBuchtungenInfos& DefaultBuchtungen()
{
    static const TBuchtungenInfos infos{TShapeInfosChanged()};
    return infos;
}

// Bit for bit, so that a set read as -0 is not taken for the default 0 and is written back as it came.
bool SameBits(float a, float b)
{
    return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
}

// Has to compare every value that the set stores. One left out would be lost on reading whenever
// the others equal the defaults, because ReadShapeInfos then throws the set away.
bool SameShapeValues(const TPolygonInfos& a, const TPolygonInfos& b)
{
    return a.Ecken() == b.Ecken() && SameBits(a.Drehung(), b.Drehung()) && SameBits(a.Schaerfe(), b.Schaerfe())
           && SameBits(a.Abrundung(), b.Abrundung()) && a.Relativ() == b.Relativ() && a.RelValue() == b.RelValue();
}

bool SameShapeValues(const TRundungenInfos& a, const TRundungenInfos& b)
{
    return a.EckeOL() == b.EckeOL() && a.EckeOR() == b.EckeOR() && a.EckeUL() == b.EckeUL() && a.EckeUR() == b.EckeUR()
           && a.RundungG() == b.RundungG() && SameBits(a.RundungA(), b.RundungA())
           && SameBits(a.RundungH(), b.RundungH()) && SameBits(a.RundungV(), b.RundungV());
}

bool SameShapeValues(const TBuchtungenInfos& a, const TBuchtungenInfos& b)
{
    return SameBits(a.BuchtungO(), b.BuchtungO()) && SameBits(a.BuchtungR(), b.BuchtungR())
           && SameBits(a.BuchtungU(), b.BuchtungU()) && SameBits(a.BuchtungL(), b.BuchtungL());
}

// Reads a set into the holder's own one, or, for a holder without one, into a new set that it keeps only when the
// values differ from the defaults.
template <typename Infos>
void ReadShapeInfos(TReader& reader, std::unique_ptr<Infos>& own, const std::function<std::unique_ptr<Infos>()>& make,
                    const Infos& defaults)
{
    // A holder that already has its own set keeps it, even when the values read are the defaults,
    // so references to it stay valid.
    if (own) {
        own->Read(reader);
        return;
    }
    // The set must be read from the stream in any case, or everything after it would be read from
    // the wrong position.
    std::unique_ptr<Infos> read = make();
    read->Read(reader);
    if (!SameShapeValues(*read, defaults))
        own = std::move(read);
}

} // namespace

// Creates the form's own set at first request, for callers that may change it. Code that only
// reads should use polygon(), which falls back to the shared defaults and creates nothing.
TPolygonInfos& TRahmenForm::FormInfos()
{
    if (!FFormInfos)
        FFormInfos = makePolygon();
    return *FFormInfos;
}

TRundungenInfos& TRahmenForm::Rundungen()
{
    if (!FRundungen)
        FRundungen = makeRundungen();
    return *FRundungen;
}

TBuchtungenInfos& TRahmenForm::Buchtungen()
{
    if (!FBuchtungen)
        FBuchtungen = makeBuchtungen();
    return *FBuchtungen;
}

// Read access without creating a set. The reference may be to the shared defaults, so it does not
// follow a set that FormInfos() creates later.
const TPolygonInfos& TRahmenForm::polygon() const
{
    return FFormInfos ? *FFormInfos : DefaultPolygon();
}

const TRundungenInfos& TRahmenForm::rundungen() const
{
    return FRundungen ? *FRundungen : DefaultRundungen();
}

const TBuchtungenInfos& TRahmenForm::buchtungen() const
{
    return FBuchtungen ? *FBuchtungen : DefaultBuchtungen();
}

std::unique_ptr<TPolygonInfos> TRahmenForm::makePolygon()
{
    // Fewer than three corners make no polygon (and none divide by zero): a smaller value is raised at once.
    return std::make_unique<TPolygonInfos>([this](TShapeInfos*) {
        // FFormInfos is still null while ReadShapeInfos fills a new set, so no correction happens
        // then; ClampStored does it after reading. If SetEcken calls this handler again, the test
        // fails the second time, as the value is then MinFormCorners.
        if (FFormInfos && FFormInfos->Ecken() < MinFormCorners)
            FFormInfos->SetEcken(MinFormCorners);
        voidParent();
    });
}

std::unique_ptr<TRundungenInfos> TRahmenForm::makeRundungen()
{
    // The handler holds this form's address, so a set must stay with the form that made it; that
    // is why sets are copied by value between forms and never handed over.
    return std::make_unique<TRundungenInfos>([this](TShapeInfos*) { voidParent(); });
}

std::unique_ptr<TBuchtungenInfos> TRahmenForm::makeBuchtungen()
{
    return std::make_unique<TBuchtungenInfos>([this](TShapeInfos*) { voidParent(); });
}

// Every change to the form ends here, because the parent's paths were made from the old values. A
// form without a parent is allowed.
void TRahmenForm::voidParent() const
{
    if (FParent)
        FParent->VoidPaths();
}

void TRahmenForm::SetForm(TFormTyp Value)
{
    // An unchanged value keeps the parent's finished paths, which would otherwise have to be built
    // again for nothing.
    if (FForm == Value)
        return;
    FForm = Value;
    voidParent();
}

// Chooses the construction used by CreateSechseckH and CreateSechseckV: true gives slants of 45
// degrees, false the outlines from the AddSechseck routines.
void TRahmenForm::SetAlt6EckForm(bool Value)
{
    if (FAlt6EckForm == Value)
        return;
    FAlt6EckForm = Value;
    voidParent();
}

// The order is that of Write and must stay so: form type, polygon, roundings, bulges, hexagon
// flag.
void TRahmenForm::Read(TReader& Reader)
{
    // Any integer is accepted; a number that is no known type later yields an empty outline in
    // CreateFormPath.
    FForm = TFormTyp(Reader.ReadInteger());
    ReadShapeInfos<TPolygonInfos>(
        Reader, FFormInfos, [this] { return makePolygon(); }, DefaultPolygon());
    ReadShapeInfos<TRundungenInfos>(
        Reader, FRundungen, [this] { return makeRundungen(); }, DefaultRundungen());
    ReadShapeInfos<TBuchtungenInfos>(
        Reader, FBuchtungen, [this] { return makeBuchtungen(); }, DefaultBuchtungen());
    // Up to version 35 nothing may be read here, since the next value belongs to whatever follows
    // the form; those files get the 45-degree hexagons.
    if (FileVersion > LastVersionWithoutHexagonFlag)
        FAlt6EckForm = Reader.ReadBoolean();
    else
        FAlt6EckForm = true;
    // Comes last because the corner limit depends on the form type and the polygon values
    // together.
    ClampStored();
}

void TRahmenForm::ClampStored()
{
    // The shared defaults lie within the ranges.
    if (FFormInfos)
        FFormInfos->ClampStored();
    if (FRundungen)
        FRundungen->ClampStored();
    if (FBuchtungen)
        FBuchtungen->ClampStored();
    // A damaged or hand-edited file must not bring a polygon of fewer than three corners.
    if (polygon().Ecken() < MinFormCorners)
        FormInfos().SetEcken(MinFormCorners);
    // Tested through polygon() so that an own set is created only when the number really has to be
    // lowered.
    if (FForm == ftStern3D && polygon().Ecken() > Stern3DEckenMax)
        FormInfos().SetEcken(Stern3DEckenMax);
}

void TRahmenForm::Write(TWriter& Writer) const
{
    Writer.WriteInteger(int32_t(FForm));
    // The shared defaults are written out in full as well, so the layout of the file does not
    // depend on which sets the form owns.
    polygon().Write(Writer);
    rundungen().Write(Writer);
    buchtungen().Write(Writer);
    Writer.WriteBoolean(FAlt6EckForm);
}

void TRahmenForm::Copy(const TRahmenForm& Source)
{
    FForm = Source.FForm;
    // The values only (Assign would take over the source's handler): each holder keeps reporting to this form.
    // Sets that both forms share stay shared.
    if (FFormInfos || Source.FFormInfos)
        FormInfos().CopyValues(Source.polygon());
    // If only this form has its own set, rundungen() of the source supplies the defaults, and
    // these overwrite the old values instead of leaving them in place.
    if (FRundungen || Source.FRundungen)
        Rundungen().CopyValues(Source.rundungen());
    if (FBuchtungen || Source.FBuchtungen)
        Buchtungen().CopyValues(Source.buchtungen());
    FAlt6EckForm = Source.FAlt6EckForm;
    voidParent();
}

// Crosses, parallelograms and trapezia get both rectangles, the other forms only FormRect. Except
// for the crosses, which reset Path first, the forms drawn here directly add to what Path already
// holds.
void TRahmenForm::CreateFormPath(TGPGraphicsPath* Path, const TGPRectF& OuterRect, const TGPRectF& FormRect) const
{
    switch (FForm) {
    case ftRechteck: CreateRechteck(Path, FormRect); break;
    case ftRoundRect: CreateRoundRect(Path, FormRect); break;
    case ftAchteck: CreateAchteck(Path, FormRect); break;
    case ftOval: CreateOval(Path, FormRect); break;
    case ftEllipse: CreateEllipse(Path, FormRect); break;
    case ftRaute: CreateRaute(Path, FormRect); break;
    case ftSechseckH: CreateSechseckH(Path, FormRect); break;
    case ftSechseckV: CreateSechseckV(Path, FormRect); break;
    case ftPolygon: CreatePolygon(Path, FormRect); break;
    case ftStern: CreateStern(Path, FormRect); break;
    case ftSternPoly: CreateSternPoly(Path, FormRect); break;
    case ftKreuz1:
    case ftKreuz2:
    case ftKreuz3: CreateKreuz(Path, OuterRect, FormRect); break;
    case ftParallel: CreateParallel(Path, OuterRect, FormRect); break;
    case ftTrapez: CreateTrapez(Path, OuterRect, FormRect); break;
    case ftSternAbger: CreateSternAbger(Path, FormRect); break;
    case ftSternKonkav: CreateSternKonkav(Path, FormRect); break;
    case ftStern3D: CreateStern3D(Path, FormRect); break;
    case ftSternWeihn: CreateSternWeihn(Path, FormRect); break;
    case ftKissen: CreateKissen(Path, FormRect); break;
    case ftZylinder: CreateZylinder(Path, FormRect); break;
    default: break; // boards and stripes are drawn by the form field; unknown values have no outline
    }
}

// Fills all three paths of the parent: the form path first, because the outer and inner contours
// are derived from it. The paths should be empty beforehand, since everything is added. Without a
// parent there is nowhere to put them.
void TRahmenForm::CreateFormPaths(const TGPRectF& OutRect, const TGPRectF& PathRect, float DeltaO, float DeltaI)
{
    if (!FParent)
        return;
    TGPGraphicsPath* form = FParent->GetFormPath();
    if (FForm == ftRechteck) {
        // Rectangles need no widening: the outer path is the whole rectangle, the inner one inset.
        form->AddRectangle(PathRect);
        FParent->GetOuterPath()->AddRectangle(OutRect);
        // The inset is measured from OutRect, not from PathRect as in the other forms, and DeltaO
        // plays no part.
        FParent->GetInnerPath()->AddRectangle(DeflateRectF(OutRect, DeltaI, DeltaI));
        return;
    }
    // This star consists of many separate triangles, not one outline that could be widened, so its
    // frame contours are made from a rounded rectangle.
    if (FForm == ftStern3D)
        CreateRoundRect(form, PathRect);
    else
        CreateFormPath(form, OutRect, PathRect);
    FParent->SetOuterPath(DeltaO);
    FParent->SetInnerPath(DeltaI);
    // The limit is half the band: with DeltaI 10, bumps narrower than 10 and lower than 5 are cut.
    // An inner path left empty by SetInnerPath passes through unchanged.
    if (FForm == ftSternWeihn && DeltaI > 0)
        cutSpurs(*FParent->GetInnerPath(), DeltaI / 2);
}

void TRahmenForm::CreateRechteck(TGPGraphicsPath* Path, const TGPRectF& PathRect) const
{
    Path->AddRectangle(PathRect);
}

void TRahmenForm::CreateRoundRect(TGPGraphicsPath* Path, const TGPRectF& PathRect) const
{
    AddRoundRectForm(Path, PathRect, rundungen());
}

void TRahmenForm::CreateAchteck(TGPGraphicsPath* Path, const TGPRectF& PathRect) const
{
    AddAchteckForm(Path, PathRect, rundungen());
}

void TRahmenForm::CreateOval(TGPGraphicsPath* Path, const TGPRectF& PathRect) const
{
    AddOvalForm(Path, PathRect);
}

void TRahmenForm::CreateEllipse(TGPGraphicsPath* Path, const TGPRectF& PathRect) const
{
    // Begins a new figure so that the ellipse is not joined by a line to what the path already
    // holds.
    Path->StartFigure();
    Path->AddEllipse(PathRect);
}

void TRahmenForm::CreateRaute(TGPGraphicsPath* Path, const TGPRectF& PathRect) const
{
    AddRauteForm(Path, PathRect);
}

void TRahmenForm::CreateSechseckH(TGPGraphicsPath* Path, const TGPRectF& PathRect) const
{
    if (!FAlt6EckForm) {
        AddSechseckHForm(Path, PathRect);
        return;
    }
    const double L = PathRect.X, T = PathRect.Y, R = PathRect.Right(), B = PathRect.Bottom();
    // The slants run half the height sideways, which makes them 45 degrees. A form 100 by 60 has c
    // 30 and its upper corners at x 30 and 70. When the form is higher than wide, min and max stop
    // both corners at the centre and a rhombus results: at 40 by 60 both stand at x 20.
    const double cx = L + PathRect.Width / 2.0, cy = T + PathRect.Height / 2.0, c = PathRect.Height / 2.0;
    addPolygon(Path, {pt(L, cy), pt(std::min(L + c, cx), T), pt(std::max(R - c, cx), T), pt(R, cy),
                      pt(std::max(R - c, cx), B), pt(std::min(L + c, cx), B)});
}

void TRahmenForm::CreateSechseckV(TGPGraphicsPath* Path, const TGPRectF& PathRect) const
{
    if (!FAlt6EckForm) {
        AddSechseckVForm(Path, PathRect);
        return;
    }
    const double L = PathRect.X, T = PathRect.Y, R = PathRect.Right(), B = PathRect.Bottom();
    // The upright counterpart with c from the width: 60 by 100 gives side corners at y 30 and 70.
    // A form wider than high collapses to a rhombus at cy.
    const double cx = L + PathRect.Width / 2.0, cy = T + PathRect.Height / 2.0, c = PathRect.Width / 2.0;
    addPolygon(Path, {pt(cx, T), pt(R, std::min(T + c, cy)), pt(R, std::max(B - c, cy)), pt(cx, B),
                      pt(L, std::max(B - c, cy)), pt(L, std::min(T + c, cy))});
}

void TRahmenForm::CreatePolygon(TGPGraphicsPath* Path, const TGPRectF& PathRect) const
{
    AddPolygonForm(Path, PathRect, polygon());
}

void TRahmenForm::CreateStern(TGPGraphicsPath* Path, const TGPRectF& PathRect) const
{
    AddSternForm(Path, PathRect, polygon());
}

void TRahmenForm::CreateSternPoly(TGPGraphicsPath* Path, const TGPRectF& PathRect) const
{
    AddSternPolyForm(Path, PathRect, polygon());
}

void TRahmenForm::CreateSternAbger(TGPGraphicsPath* Path, const TGPRectF& PathRect) const
{
    const double cx = PathRect.X + PathRect.Width / 2.0, cy = PathRect.Y + PathRect.Height / 2.0;
    const int n = FormCorners(polygon().Ecken());
    // The shorter side sets the radius, so the star stays round and centred in an oblong
    // rectangle.
    const double f = std::min(PathRect.Width, PathRect.Height) / 2.0;
    // Schaerfe is a percentage taken off the radius for the valleys: 60 puts them at 0.4 of f, and
    // 0 puts them on the same circle as the points.
    const double m = f * (100 - double(polygon().Schaerfe())) / 100;
    // Abrundung is a fraction of the radius, not a percentage; with 0 the handles fall onto the
    // end points and the sides become straight.
    const double k = f * double(polygon().Abrundung());
    const double h = 360.0 / n / 2;
    constexpr double degToRad = std::numbers::pi / 180;
    // Tangent of the circle in the direction of growing angle, so points and valleys stay smooth.
    auto handle = [k](const TGPPointF& p, double d, double sign) {
        const double a = d * degToRad;
        return pt(p.X + sign * k * -std::sin(a), p.Y + sign * k * -std::cos(a));
    };
    // The added 90 degrees start the star at the top when Drehung is 0. With five corners h is 36,
    // so d runs through 90 for a point, 126 for a valley and 162 for the next point.
    double d = double(polygon().Drehung()) + 90;
    TGPPointF outer = PolarPoint(cx, cy, f, f, d);
    Path->StartFigure();
    for (int i = 0; i < n; ++i) {
        const double dOuter = d;
        d += h;
        const TGPPointF inner = PolarPoint(cx, cy, m, m, d);
        // The handle after a point has sign 1 and the one before it -1, so both lie on one tangent
        // and neighbouring curves join without a kink.
        Path->AddBezier(outer, handle(outer, dOuter, 1), handle(inner, d, -1), inner);
        const double dInner = d;
        d += h;
        const TGPPointF next = PolarPoint(cx, cy, f, f, d);
        Path->AddBezier(inner, handle(inner, dInner, 1), handle(next, d, -1), next);
        outer = next;
    }
    Path->CloseFigure();
}

void TRahmenForm::CreateSternKonkav(TGPGraphicsPath* Path, const TGPRectF& PathRect) const
{
    AddSternKonkavForm(Path, PathRect, polygon());
}

void TRahmenForm::CreateStern3D(TGPGraphicsPath* Path, const TGPRectF& PathRect) const
{
    const double cx = PathRect.X + PathRect.Width / 2.0, cy = PathRect.Y + PathRect.Height / 2.0;
    const TGPPointF centre = pt(cx, cy);
    const int n = FormCorners(polygon().Ecken());
    const double f = std::min(PathRect.Width, PathRect.Height) / 2.0;
    const double m = f * (100 - double(polygon().Schaerfe())) / 100;
    const double h = 360.0 / n / 2;
    double d = double(polygon().Drehung()) + 90;
    TGPPointF outer = PolarPoint(cx, cy, f, f, d);
    // Each round adds two closed triangles that share the side from the centre to the valley, so
    // five corners give ten facets. They stay separate figures instead of forming a single
    // outline.
    for (int i = 0; i < n; ++i) {
        d += h;
        const TGPPointF inner = PolarPoint(cx, cy, m, m, d);
        addPolygon(Path, {centre, outer, inner});
        d += h;
        const TGPPointF next = PolarPoint(cx, cy, f, f, d);
        addPolygon(Path, {centre, inner, next});
        outer = next;
    }
}

void TRahmenForm::CreateSternWeihn(TGPGraphicsPath* Path, const TGPRectF& PathRect) const
{
    AddSternWeihnForm(Path, PathRect, polygon());
}

void TRahmenForm::CreateKissen(TGPGraphicsPath* Path, const TGPRectF& PathRect) const
{
    AddKissenForm(Path, PathRect, buchtungen());
}

void TRahmenForm::CreateZylinder(TGPGraphicsPath* Path, const TGPRectF& PathRect) const
{
    AddZylinderForm(Path, PathRect, buchtungen());
}

void TRahmenForm::CreateKreuz(TGPGraphicsPath* Path, const TGPRectF& OutRect, const TGPRectF& PathRect) const
{
    // Unlike the other builders this one empties Path first, so anything added before a cross is
    // lost.
    Path->Reset();
    // The crosses have no size field of their own and take it from the rounding set's RundungA.
    const float size = rundungen().RundungA();
    switch (FForm) {
    case ftKreuz1: AddKreuz1Form(Path, PathRect, polygon(), size); break;
    case ftKreuz2: AddKreuz2Form(Path, PathRect, polygon(), size); break;
    case ftKreuz3: AddKreuz3Form(Path, PathRect, polygon(), size); break;
    default: break;
    }
}

void TRahmenForm::CreateParallel(TGPGraphicsPath* Path, const TGPRectF& OutRect, const TGPRectF& PathRect) const
{
    // The rotation is used only by quadrant: 0 and 2 lean the form sideways in opposite
    // directions, 1 and 3 shift its left and right sides up or down.
    const int q = AngleQuadrant(polygon().Drehung());
    const double side = (q == 0 || q == 2) ? OutRect.Width : OutRect.Height;
    // The shift is what RelValue leaves to 100 percent of the side: 80 on a width of 200 gives 40.
    // It is measured on OutRect while the corners lie on PathRect, so insetting the path does not
    // change the shift.
    const double s = side * (100 - double(polygon().RelValue())) / 100;
    const double L = PathRect.X, T = PathRect.Y, R = PathRect.Right(), B = PathRect.Bottom();
    switch (q) {
    case 0: addPolygon(Path, {pt(L, B), pt(L + s, T), pt(R, T), pt(R - s, B)}); break;
    case 1: addPolygon(Path, {pt(L, T), pt(R, T + s), pt(R, B), pt(L, B - s)}); break;
    case 2: addPolygon(Path, {pt(L + s, B), pt(L, T), pt(R - s, T), pt(R, B)}); break;
    default: addPolygon(Path, {pt(L, B), pt(L, T + s), pt(R, T), pt(R, B - s)}); break;
    }
}

void TRahmenForm::CreateTrapez(TGPGraphicsPath* Path, const TGPRectF& OutRect, const TGPRectF& PathRect) const
{
    const int q = AngleQuadrant(polygon().Drehung());
    const double side = (q == 0 || q == 2) ? OutRect.Width : OutRect.Height;
    // Divided by 200 because both ends are shortened: 80 on a width of 200 gives 20 at each end,
    // and with equal rectangles the short side is 160, or 80 percent.
    const double s = side * (100 - double(polygon().RelValue())) / 200;
    const double L = PathRect.X, T = PathRect.Y, R = PathRect.Right(), B = PathRect.Bottom();
    // The quadrant says where the short side lies: 0 top, 1 right, 2 bottom, 3 left.
    switch (q) {
    case 0: addPolygon(Path, {pt(L, B), pt(L + s, T), pt(R - s, T), pt(R, B)}); break;
    case 1: addPolygon(Path, {pt(L, T), pt(R, T + s), pt(R, B - s), pt(L, B)}); break;
    case 2: addPolygon(Path, {pt(L, T), pt(R, T), pt(R - s, B), pt(L + s, B)}); break;
    default: addPolygon(Path, {pt(L, B - s), pt(L, T + s), pt(R, T), pt(R, B)}); break;
    }
}

TGPRectF TRahmenForm::DeflateRect(const TGPRectF& Rect) const
{
    if (!IsBulged())
        return Rect;
    const TBuchtungenInfos& b = buchtungen();
    // Bulges in either direction take up room, so each side is moved in by the size of its value
    // whatever the sign.
    return DeflateRectFMargins(Rect, std::abs(b.BuchtungO()), std::abs(b.BuchtungR()), std::abs(b.BuchtungU()),
                               std::abs(b.BuchtungL()));
}

TGPRectF TRahmenForm::DeflateRect(const TGPRectF& Rect, const TRahmenInfos* InnerFrame) const
{
    // Two bulged frames nested in each other share part of the room, so the margins come from the
    // Delta methods. If only the inner one is bulged, this form needs no room of its own.
    if (InnerFrame && InnerFrame->Form().IsBulged()) {
        if (!IsBulged())
            return Rect;
        return DeflateRectFMargins(Rect, DeltaO(InnerFrame), DeltaR(InnerFrame), DeltaU(InnerFrame),
                                   DeltaL(InnerFrame));
    }
    return DeflateRect(Rect);
}

float TRahmenForm::delta(float own, float inner, const TRahmenInfos* innerFrame) const
{
    const float value = std::abs(own);
    // Bulges in the same direction run alongside each other, so only the excess counts: own 10 and
    // inner 6 give 4, own 4 and inner 6 give 0. In opposite directions the full size is needed:
    // own -10 and inner 6 give 10. Zero is grouped with the positive values.
    if (innerFrame && IsBulged() && (own < 0) == (inner < 0))
        return std::max(value - std::abs(inner), 0.0f);
    return value;
}

float TRahmenForm::DeltaO(const TRahmenInfos* InnerFrame) const
{
    // Each Delta method compares the same side of both frames, here top with top. Without an inner
    // frame delta returns the plain size of the own bulge.
    return delta(buchtungen().BuchtungO(), InnerFrame ? InnerFrame->Form().Buchtungen().BuchtungO() : 0, InnerFrame);
}

float TRahmenForm::DeltaR(const TRahmenInfos* InnerFrame) const
{
    return delta(buchtungen().BuchtungR(), InnerFrame ? InnerFrame->Form().Buchtungen().BuchtungR() : 0, InnerFrame);
}

float TRahmenForm::DeltaU(const TRahmenInfos* InnerFrame) const
{
    return delta(buchtungen().BuchtungU(), InnerFrame ? InnerFrame->Form().Buchtungen().BuchtungU() : 0, InnerFrame);
}

float TRahmenForm::DeltaL(const TRahmenInfos* InnerFrame) const
{
    return delta(buchtungen().BuchtungL(), InnerFrame ? InnerFrame->Form().Buchtungen().BuchtungL() : 0, InnerFrame);
}

float TRahmenForm::gap(float own, float facing) const
{
    // Only bulges of opposite sign leave a gap between neighbours; with equal signs, a straight
    // side or an unbulged form there is none.
    if (!IsBulged() || own == 0 || facing == 0 || (own < 0) == (facing < 0))
        return 0;
    // The signs differ here, so the smaller value is the negative one and the result is its size:
    // own 8 and facing -5 give 5, and so do own -5 and facing 8.
    return -std::min(own, facing);
}

float TRahmenForm::GapTop(const TRahmenInfos* Neighbor) const
{
    // The own side is paired with the neighbour's side that faces it: its bottom for this top, and
    // correspondingly in the other three methods. Without a neighbour there is no gap.
    return Neighbor ? gap(buchtungen().BuchtungO(), Neighbor->Form().Buchtungen().BuchtungU()) : 0;
}

float TRahmenForm::GapRight(const TRahmenInfos* Neighbor) const
{
    return Neighbor ? gap(buchtungen().BuchtungR(), Neighbor->Form().Buchtungen().BuchtungL()) : 0;
}

float TRahmenForm::GapBottom(const TRahmenInfos* Neighbor) const
{
    return Neighbor ? gap(buchtungen().BuchtungU(), Neighbor->Form().Buchtungen().BuchtungO()) : 0;
}

float TRahmenForm::GapLeft(const TRahmenInfos* Neighbor) const
{
    return Neighbor ? gap(buchtungen().BuchtungL(), Neighbor->Form().Buchtungen().BuchtungR()) : 0;
}
