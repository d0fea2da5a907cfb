// Outline polygon: construction, form and values, inner rectangle, edges, paths, editing and transforms.
#include "vectorshapes/extpolygon.h"

#include "drawing/gphelpers.h"
#include "drawing/gppath2.h"
#include "vectorshapes/extpolygons.h"
#include "vectorshapes/presets/presetcatalogue.h"
#include "vectorshapes/outlinehelpers.h"
#include "vectorshapes/outlineunit.h"

#include <algorithm>

namespace {

// Flatness at which edges are scanned for the inner rectangle and sampled for the warp.
constexpr float EdgeFlatness = 0.05f;
// A fraction: SetValue1 would store the same value when given 20 percent.
constexpr float DefaultFormValue = 0.2f;

// The item is released only after Insert has returned, so if Insert throws, the unique_ptr still
// owns the item and frees it.
template <typename Pool, typename T>
void insertOwned(Pool& pool, int index, std::unique_ptr<T> item)
{
    pool.Insert(index, item.get());
    item.release();
}

template <typename Pool, typename T>
void appendOwned(Pool& pool, std::unique_ptr<T> item)
{
    pool.Add(item.get());
    item.release();
}

// Sides given in the wrong order are swapped, so the size is never negative: left 0.7 and right
// 0.4 give X 0.4 and width 0.3.
TGPRectF normalizedRect(float left, float top, float right, float bottom)
{
    return TGPRectF(std::min(left, right), std::min(top, bottom), std::abs(right - left), std::abs(bottom - top));
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Construction

TGPExtPolygon::TGPExtPolygon(TGPExtPolygons* parent, bool withPath) : FParent(parent)
{
    // Without a path, UpdatePath returns at once and Draw and SetClip do nothing; the parts can
    // still be written into a caller's path through AddPath or GetSizedPath.
    if (withPath)
        FPath = std::make_unique<TGPGraphicsPath>(FillModeAlternate);
}

TGPExtPolygon::TGPExtPolygon(TGPExtShapeForm clipForm) : TGPExtPolygon(nullptr, false)
{
    // The values must be in place before SetClipForm, because the builder runs inside it and may
    // read them.
    FValue1 = FValue2 = FValue3 = FValue4 = DefaultFormValue;
    SetClipForm(clipForm);
}

TGPExtPolygon::TGPExtPolygon(TGPExtPolygons* parent) : TGPExtPolygon(parent, true) {}

TGPExtPolygon::TGPExtPolygon(TGPExtPolygons* parent, float value1, float value2, float value3, float value4)
    : TGPExtPolygon(parent, true)
{
    FValue1 = value1;
    FValue2 = value2;
    FValue3 = value3;
    FValue4 = value4;
}

TGPExtPolygon::TGPExtPolygon(TGPExtPolygons* parent, const TGPRectF& r) : TGPExtPolygon(parent, true)
{
    // Neighbouring lines share a corner, so each part ends exactly where the next begins and the
    // last returns to the first. The editing methods rely on this ring.
    const TGPPointF tl(r.X, r.Y), tr(r.Right(), r.Y), br(r.Right(), r.Bottom()), bl(r.X, r.Bottom());
    AddLine(tl, tr);
    AddLine(tr, br);
    AddLine(br, bl);
    AddLine(bl, tl);
    Update();
}

TGPExtPolygon::TGPExtPolygon(TGPExtPolygons* parent, TGPExtShapeForm clipForm, float value1, float value2, float value3,
                             float value4)
    : TGPExtPolygon(parent, value1, value2, value3, value4)
{
    // SetClipForm only builds parts, so Update has to follow to give the path, bounds and anchors.
    SetClipForm(clipForm);
    Update();
}

TGPExtPolygon::TGPExtPolygon(TGPExtPolygons* parent, TReader& reader) : TGPExtPolygon(parent, true)
{
    Read(reader);
}

TGPExtPolygon::TGPExtPolygon(TGPExtPolygons* parent, const TGPExtPolygon& source) : TGPExtPolygon(parent, true)
{
    // The form stays esfUserForm, as Copy does not take it over; RestorePreset can set it
    // afterwards without touching the cloned parts.
    Copy(source);
}

TGPExtPolygon::~TGPExtPolygon()
{
    // RotatePolygon outlives this object, so it is cleared here to keep it from pointing at a
    // destroyed polygon.
    if (RotatePolygon == this)
        RotatePolygon = nullptr;
}

// ---------------------------------------------------------------------------------------------
// Form and values

void TGPExtPolygon::SetClipForm(TGPExtShapeForm clipForm)
{
    FClipForm = clipForm;
    // Reset before the builder runs; done afterwards, it would overwrite a text rectangle set by
    // the builder.
    FInnerRect = TGPRectF(0, 0, 1, 1);
    // A builder in code, else the catalogue's row, else the rectangle.
    if (const TSingleFormBuilder builder = SingleFormBuilder(clipForm))
        (this->*builder)();
    else if (!BuildPresetFromRow(*this, clipForm))
        BuildRectangle();
}

void TGPExtPolygon::SetValue1(float percent)
{
    // Only this value changes and the other three are passed on as they are. Percent becomes a
    // fraction here, so 35 is stored as 0.35.
    changeValues(percent / 100, FValue2, FValue3, FValue4);
}

void TGPExtPolygon::SetValue2(float percent)
{
    changeValues(FValue1, percent / 100, FValue3, FValue4);
}

void TGPExtPolygon::SetValue3(float percent)
{
    changeValues(FValue1, FValue2, percent / 100, FValue4);
}

void TGPExtPolygon::SetValue4(float percent)
{
    changeValues(FValue1, FValue2, FValue3, percent / 100);
}

void TGPExtPolygon::SetAlterValues(float percent)
{
    SetAlterValues(percent, percent, percent, percent);
}

void TGPExtPolygon::SetAlterValues(float percent1, float percent2, float percent3, float percent4)
{
    changeValues(percent1 / 100, percent2 / 100, percent3 / 100, percent4 / 100);
}

void TGPExtPolygon::UpdateForm()
{
    // Held as an int for the range tests below. They depend on the numeric order of the form
    // enumerators: a form whose value falls between esfRaute and esfZwoelfeck is handled by
    // ApplyDellungPolygon.
    const int form = FClipForm;
    if (form == esfRoundRect)
        MakeRoundRect(true);
    else if (form == esfRoundRect1)
        MakeRoundRect1(true);
    else if (form == esfRoundRect2)
        MakeRoundRect2(true);
    else if (form == esfInvRoundRect)
        MakeInvRoundRect(true);
    else if (form == esfRectHKoncav)
        MakeRectHKoncav();
    else if (form == esfRectVKoncav)
        MakeRectVKoncav();
    else if (form == esfRectKoncav)
        MakeRectKoncav();
    else if (form == esfRectHKonvex)
        MakeRectHKonvex();
    else if (form == esfRectVKonvex)
        MakeRectVKonvex();
    else if (form == esfRectKonvex)
        MakeRectKonvex();
    else if ((form >= esfRaute && form <= esfZwoelfeck) || (form >= esfSpitzeO && form <= esfSpitzeL))
        ApplyDellungPolygon();
    else if (form >= esfStern03 && form <= esfStern60)
        ApplyDellungStar();
    else
        return;
    // Reached only when a branch above has re-shaped the outline; for other forms the method has
    // already returned and the set is not told.
    if (FParent)
        FParent->PolygonReshaped(*this);
}

void TGPExtPolygon::RestorePreset(TGPExtShapeForm clipForm, float value1, float value2, float value3, float value4)
{
    FClipForm = clipForm;
    FValue1 = value1;
    FValue2 = value2;
    FValue3 = value3;
    FValue4 = value4;
}

bool TGPExtPolygon::HatDellung() const
{
    // The set's form decides, not this polygon's own FClipForm; without a set the answer is false.
    return FParent && FormHasDellung(FParent->ClipForm());
}

void TGPExtPolygon::becomeUserForm()
{
    FClipForm = esfUserForm;
    if (FParent)
        FParent->ResetClipForm();
}

float TGPExtPolygon::parentScale() const
{
    // Zero stands for no set. UpdatePath then still rebuilds path and bounds but skips the
    // anchors.
    return FParent ? FParent->Scale() : 0;
}

// ---------------------------------------------------------------------------------------------
// Inner rectangle and edges

std::unique_ptr<TGPGraphicsPath> TGPExtPolygon::edgePath(const TIntegerDynArray& parts, const TGPRectF& outRect) const
{
    auto path = std::make_unique<TGPGraphicsPath>();
    // Parts are joined in list order, and connecting draws a line across a gap between two of
    // them, so the indices must be valid and follow the ring.
    for (int32_t index : parts)
        path->AddPath(&Part(index)->Path(), true);
    MovePathTo(*path, outRect);
    return path;
}

// The four getters differ only in their index list. As CalcInnerRect reads them, TL is the top
// edge, RL the right, BL the bottom and LL the left. An empty list gives an empty path.
std::unique_ptr<TGPGraphicsPath> TGPExtPolygon::GetTLPath(const TGPRectF& outRect) const
{
    return edgePath(FTLParts, outRect);
}
std::unique_ptr<TGPGraphicsPath> TGPExtPolygon::GetRLPath(const TGPRectF& outRect) const
{
    return edgePath(FRLParts, outRect);
}
std::unique_ptr<TGPGraphicsPath> TGPExtPolygon::GetBLPath(const TGPRectF& outRect) const
{
    return edgePath(FBLParts, outRect);
}
std::unique_ptr<TGPGraphicsPath> TGPExtPolygon::GetLLPath(const TGPRectF& outRect) const
{
    return edgePath(FLLParts, outRect);
}

void TGPExtPolygon::CalcInnerRect()
{
    // The extreme coordinate of an edge's flattened points, starting from the unit square's side.
    auto scan = [this](const TIntegerDynArray& parts, bool alongX, bool largest, float start) {
        // An edge without parts leaves its side of the rectangle on the unit square.
        if (parts.empty())
            return start;
        std::unique_ptr<TGPGraphicsPath> path = edgePath(parts, TGPRectF(0, 0, 1, 1));
        // Flattening replaces curves by points on them. Without it the scan would also read Bezier
        // control points, which can lie well off the curve.
        path->Flatten(nullptr, EdgeFlatness);
        float value = start;
        for (const TGPPointF& p : path->Points()) {
            const float v = alongX ? p.X : p.Y;
            value = largest ? std::max(value, v) : std::min(value, v);
        }
        return value;
    };
    // Each side moves inwards to the deepest point of its edge, and the start value stops it from
    // leaving the unit square. A left edge reaching x 0.15 and a right edge reaching back to 0.8
    // give X 0.15 and width 0.65; a left edge bulging out to -0.1 still gives 0.
    const float left = scan(FLLParts, true, true, 0);
    const float top = scan(FTLParts, false, true, 0);
    const float right = scan(FRLParts, true, false, 1);
    const float bottom = scan(FBLParts, false, false, 1);
    // Deep edges can cross, which puts left beyond right; normalizing keeps the width and height
    // from going negative.
    FInnerRect = normalizedRect(left, top, right, bottom);
}

void TGPExtPolygon::SetInnerRectPoints(const TGPPointF& topLeft, const TGPPointF& bottomRight)
{
    // The differences are taken without reordering, so topLeft has to lie to the left of and above
    // bottomRight.
    FInnerRect = TGPRectF(topLeft.X, topLeft.Y, bottomRight.X - topLeft.X, bottomRight.Y - topLeft.Y);
}

void TGPExtPolygon::SetInnerRectParts(int index1, int index2)
{
    SetInnerRectPoints(PartMidPoint(*Part(index1)), PartMidPoint(*Part(index2)));
}

TGPRectF TGPExtPolygon::GetInnerRect(const TGPRectF& r) const
{
    // Maps unit coordinates into r: an inner rectangle of (0.25, 0.1, 0.5, 0.8) in r (100, 50,
    // 200, 100) gives (150, 60, 100, 80).
    return TGPRectF(r.X + FInnerRect.X * r.Width, r.Y + FInnerRect.Y * r.Height, FInnerRect.Width * r.Width,
                    FInnerRect.Height * r.Height);
}

// ---------------------------------------------------------------------------------------------
// Paths and drawing

void TGPExtPolygon::Update()
{
    UpdatePath(parentScale());
}

void TGPExtPolygon::UpdatePath(float scale)
{
    if (!FPath)
        return;
    // The path is rebuilt from the parts each time, so whatever changes a part must end in Update
    // or UpdatePath for the path and bounds to follow.
    FPath->Reset();
    for (const TGPPolyBasisPart* part : FParts.List())
        FPath->AddPath(&part->Path(), true);
    FPath->CloseFigure();
    FBounds = GetPathOutlineBounds(FPath.get());
    // A scale of 0 leaves the anchors as they were.
    if (scale != 0)
        CalcAnchors(scale);
}

const TGPGraphicsPath* TGPExtPolygon::GetPath(const TGPRectF&)
{
    // The path is rebuilt on each call and stays in the parts' own coordinates, since the
    // rectangle is not used. The polygon keeps ownership; a polygon without a path returns
    // nullptr.
    Update();
    return FPath.get();
}

std::unique_ptr<TGPGraphicsPath> TGPExtPolygon::GetSizedPath(int width, int height) const
{
    auto path = std::make_unique<TGPGraphicsPath>();
    for (const TGPPolyBasisPart* part : FParts.List())
        part->AddPath(*path, width, height);
    path->CloseFigure();
    return path;
}

void TGPExtPolygon::AddPath(TGPGraphicsPath& path, const TGPRectF& outRect) const
{
    // Works from the parts and not from FPath, so it also serves polygons made from a form alone.
    for (const TGPPolyBasisPart* part : FParts.List())
        part->AddPath(path, outRect);
    path.CloseFigure();
}

void TGPExtPolygon::MovePathTo(TGPGraphicsPath& path, const TGPRectF& r)
{
    // Scale first, then translate.
    const TGPMatrix matrix(r.Width, 0, 0, r.Height, r.X, r.Y);
    // With r (10, 20, 200, 100) the unit point (0.5, 0.25) lands on (110, 45).
    path.Transform(&matrix);
}

void TGPExtPolygon::GetInnerPath(TGPGraphicsPath& innerPath, const TGPRectF& outRect, float space) const
{
    // The outline is built in a path of its own, so that only the contour drawn from it reaches
    // the caller's path, as a separate figure.
    TGPGraphicsPath outline, contour;
    AddPath(outline, outRect);
    ExtractWidenedSubpath(&outline, &contour, space, false);
    innerPath.AddPath(&contour, false);
}

void TGPExtPolygon::GetOuterPath(TGPGraphicsPath& outerPath, const TGPRectF& outRect, float space) const
{
    TGPGraphicsPath outline, contour;
    AddPath(outline, outRect);
    ExtractWidenedContour(&outline, &contour, space, false);
    outerPath.AddPath(&contour, false);
}

void TGPExtPolygon::DrawToBitmap(TGPGraphicsPath& fillPath, int outWidth, int outHeight) const
{
    fillPath.AddPath(GetSizedPath(outWidth, outHeight).get(), false);
}

void TGPExtPolygon::Draw(TGPGraphics& graphics, const TGPPen& pen) const
{
    if (FPath)
        graphics.DrawPath(&pen, FPath.get());
}

void TGPExtPolygon::SetClip(TGPGraphics& graphics) const
{
    // Replaces the clip region already set on graphics instead of intersecting with it.
    if (FPath)
        graphics.SetClip(FPath.get(), CombineModeReplace);
}

void TGPExtPolygon::GetProgText(QStringList& text, const QString& parent) const
{
    for (const TGPPolyBasisPart* part : FParts.List())
        part->GetProgText(text, parent);
}

// ---------------------------------------------------------------------------------------------
// Building by hand

void TGPExtPolygon::AddLine(const TGPPointF& ps, const TGPPointF& pe)
{
    appendOwned(FParts, std::make_unique<TGPPolyLinePart>(ps, pe, this));
}

void TGPExtPolygon::AddLines(const TGPPointF* points, int pointCount, bool close)
{
    // Gives one line fewer than there are points, and none for zero or one point.
    for (int i = 0; i + 1 < pointCount; ++i)
        AddLine(points[i], points[i + 1]);
    // Two points would only give a line back over the first, and a last point equal to the first
    // would give a line of no length. Four distinct points, or five with the first repeated at the
    // end, both give four lines.
    if (close && pointCount > 2 && !(points[pointCount - 1] == points[0]))
        AddLine(points[pointCount - 1], points[0]);
}

void TGPExtPolygon::AddBeziers(const TGPPointF* points, int pointCount)
{
    if (pointCount < 1)
        return;
    TGPPointF start = points[0];
    // Each curve takes three more points after the start: seven points give two curves, and an
    // eighth is left over and ignored.
    for (int i = 1; i + 2 < pointCount; i += 3) {
        appendOwned(FParts, std::make_unique<TGPPolyBezier4Part>(start, points[i], points[i + 1], points[i + 2], this));
        start = points[i + 2];
    }
}

void TGPExtPolygon::CloseFigure()
{
    // Adds no part; the figure of the path is closed in UpdatePath.
    Update();
}

// ---------------------------------------------------------------------------------------------
// Editing

TGPPolyBasisPart* TGPExtPolygon::previousPart(int index) const
{
    // The ring wraps around: with four parts, the one before part 0 is part 3.
    return Part(index == 0 ? PartCount() - 1 : index - 1);
}

void TGPExtPolygon::insertPart(int index, std::unique_ptr<TGPPolyBasisPart> part)
{
    insertOwned(FParts, index, std::move(part));
    // Indices at or after the new part move up by one, so an edge {1, 2} becomes {1, 3} after an
    // insertion at 2. The new part itself joins no edge.
    for (TIntegerDynArray* edge : {&FTLParts, &FRLParts, &FBLParts, &FLLParts})
        for (int32_t& i : *edge)
            if (i >= index)
                ++i;
}

void TGPExtPolygon::deletePart(int index)
{
    FParts.Delete(index);
    // An edge that named the deleted part loses it, so that a stored outline never names a part
    // that is not there.
    for (TIntegerDynArray* edge : {&FTLParts, &FRLParts, &FBLParts, &FLLParts}) {
        // Erasing must come before the shift: deleting part 2 turns {1, 2, 3} into {1, 2}, whereas
        // shifting first would make the old 3 look like the deleted part.
        std::erase(*edge, index);
        for (int32_t& i : *edge)
            if (i > index)
                --i;
    }
}

int TGPExtPolygon::OutlineParts() const
{
    int parts = 0;
    for (const TGPPolyBasisPart* part : FParts.List())
        parts += OutlinePartWeight(*part);
    return parts;
}

bool TGPExtPolygon::roomForPart() const
{
    if (!FParent)
        return OutlineParts() < MaxOutlineParts;
    int parts = 0;
    // The limit covers the whole set, this polygon included, and an empty polygon still counts as
    // one.
    for (int i = 0; i < FParent->Count(); ++i)
        parts += std::max(1, FParent->Polygon(i)->OutlineParts());
    return parts < MaxOutlineParts;
}

void TGPExtPolygon::AddPoint(int partIdx, const TGPPointF& p, float scale)
{
    if (!roomForPart())
        return;
    TGPPolyBasisPart* part = Part(partIdx);
    // The new line takes over the stretch from p to the old end, so that end must be read before
    // the existing part is pulled back to p.
    insertPart(partIdx + 1, std::make_unique<TGPPolyLinePart>(p, part->Pe(), this));
    part->MoveEPointTo(p);
    UpdatePath(scale);
    becomeUserForm();
}

void TGPExtPolygon::AddCurvePoint(float x, float y, int partIdx, int index)
{
    auto* curve = dynamic_cast<TGPPolyCurvePart*>(Part(partIdx));
    if (!curve || !roomForPart())
        return;
    curve->AddPoint(x, y, index);
    Update();
    becomeUserForm();
}

bool TGPExtPolygon::DelCurvePoint(float x, float y, int partIdx)
{
    auto* curve = dynamic_cast<TGPPolyCurvePart*>(Part(partIdx));
    // A part that is not a curve and a miss on a curve both give -1, and the outline stays
    // untouched.
    const int index = curve ? curve->HitCtrlPtIndex(x, y) : -1;
    if (index < 0)
        return false;
    curve->DelPoint(index);
    UpdatePath(parentScale());
    return true;
}

void TGPExtPolygon::DelPoint(int pointIdx, float scale)
{
    if (PartCount() > 3) {
        // Point n is the start of part n. In the ring A-B, B-C, C-D, D-A, deleting point 1
        // stretches part 0 to A-C and then drops B-C, so B disappears. The end point is read
        // before its part is deleted.
        previousPart(pointIdx)->MoveEPointTo(Part(pointIdx)->Pe());
        deletePart(pointIdx);
    }
    UpdatePath(scale);
    becomeUserForm();
}

void TGPExtPolygon::DeletePart(int partIdx)
{
    // Like DelPoint, a ring keeps at least three parts.
    if (PartCount() > 3) {
        // The following part is pulled back to the deleted part's start. In the ring A-B, B-C,
        // C-D, D-A, deleting part 1 turns C-D into B-D, so C disappears; after the last part, part
        // 0 follows.
        Part(partIdx == PartCount() - 1 ? 0 : partIdx + 1)->MoveSPointTo(Part(partIdx)->Ps());
        deletePart(partIdx);
    }
    Update();
    becomeUserForm();
}

void TGPExtPolygon::ChangePartTo(int partIdx, TGPPolyPartType newType, float scale)
{
    std::unique_ptr<TGPPolyBasisPart> converted = ConvertPart(*Part(partIdx), newType);
    if (!converted)
        return;
    // Takes over the replaced part, which is freed on return, once the new one is in its place.
    // The index does not change, so the warp edges need no adjustment.
    const std::unique_ptr<TGPPolyBasisPart> old(Part(partIdx));
    FParts.SetItem(partIdx, converted.release());
    UpdatePath(scale);
    becomeUserForm();
}

void TGPExtPolygon::SplitPart(int partIdx, float posX, float posY)
{
    // A curve split at a new point grows by that point and by the second copy of it.
    if (!roomForPart())
        return;
    TGPPolyBasisPart* part = Part(partIdx);
    if (auto* curve = dynamic_cast<TGPPolyCurvePart*>(part)) {
        // An existing control point under the position becomes the split point; otherwise a new
        // one is added to the segment that was hit, and a miss on both ends the split.
        int index = curve->HitCtrlPtIndex(posX, posY);
        if (index < 0) {
            const int segment = curve->HitCurvePartIndex(posX, posY);
            if (segment < 0)
                return;
            index = segment + 1;
            curve->AddPoint(posX, posY, index);
        }
        const TPointFDynArray& points = curve->CtrlPoints();
        // Both halves keep the split point, so they still meet: five points split at index 2 give
        // 0 to 2 and 2 to 4. They are copies, as points refers into the curve that is about to be
        // freed.
        const TPointFDynArray head(points.begin(), points.begin() + index + 1),
            tail(points.begin() + index, points.end());
        insertPart(partIdx + 1, std::make_unique<TGPPolyCurvePart>(tail, this));
        const std::unique_ptr<TGPPolyBasisPart> old(part);
        FParts.SetItem(partIdx, std::make_unique<TGPPolyCurvePart>(head, this).release());
    } else {
        const TGPPointF pos(posX, posY);
        // For parts that are not curves the second half is a straight line. It needs the old end,
        // so it is made before SetPe shortens the part.
        insertPart(partIdx + 1, std::make_unique<TGPPolyLinePart>(pos, part->Pe(), this));
        part->SetPe(pos);
    }
    Update();
    becomeUserForm();
}

void TGPExtPolygon::MovePointTo(int pointIdx, float x, float y, float scale)
{
    const TGPPointF p(x - FCorrX, y - FCorrY);
    // A corner belongs to two parts, so the start of one and the end of the one before move
    // together; moving just one would open the ring.
    Part(pointIdx)->MoveSPointTo(p);
    previousPart(pointIdx)->MoveEPointTo(p);
    UpdatePath(scale);
    becomeUserForm();
}

void TGPExtPolygon::MoveCtrlPointTo(int partIdx, int pointIdx, float x, float y, float scale)
{
    // Takes off the same correction as MovePointTo; a control point belongs to one part, so no
    // neighbour has to follow.
    Part(partIdx)->MoveCtrlPointTo(pointIdx, TGPPointF(x - FCorrX, y - FCorrY));
    UpdatePath(scale);
    becomeUserForm();
}

// ---------------------------------------------------------------------------------------------
// Transforms

void TGPExtPolygon::Rotate(float angle)
{
    Rotate(angle, FBounds);
}

void TGPExtPolygon::Rotate(float angle, const TGPRectF& bounds)
{
    const TGPPointF center = RectFCenter(bounds);
    Rotate(angle, center.X, center.Y);
}

void TGPExtPolygon::Rotate(float angle, float cx, float cy)
{
    // The parts turn about one common centre, which keeps their shared end points together.
    for (TGPPolyBasisPart* part : FParts.List())
        part->Rotate(angle, cx, cy);
    Update();
}

void TGPExtPolygon::SpiegelnHorz()
{
    // FBounds is passed by reference and refreshed by Update only after the loop, so the parts are
    // mirrored within the same bounds.
    SpiegelnHorz(FBounds);
}

void TGPExtPolygon::SpiegelnHorz(const TGPRectF& bounds)
{
    for (TGPPolyBasisPart* part : FParts.List())
        part->SpiegelnHorz(bounds);
    Update();
}

void TGPExtPolygon::SpiegelnVert()
{
    SpiegelnVert(FBounds);
}

void TGPExtPolygon::SpiegelnVert(const TGPRectF& bounds)
{
    for (TGPPolyBasisPart* part : FParts.List())
        part->SpiegelnVert(bounds);
    Update();
}

void TGPExtPolygon::MoveTo(float x, float y)
{
    // Turns the target for the top left of the bounds into a distance: from bounds at X 0.2, a
    // target of 0.5 moves the parts by 0.3.
    EndMove(x - FBounds.X, y - FBounds.Y);
}

void TGPExtPolygon::EndMove(float deltaX, float deltaY)
{
    for (TGPPolyBasisPart* part : FParts.List())
        part->MoveAndSize(FBounds.X, FBounds.Y, deltaX, deltaY, 1, 1);
    // Drops the gesture's preview, so PathData returns nullptr again.
    FPathData.reset();
    Update();
}

// ---------------------------------------------------------------------------------------------
// Copy

void TGPExtPolygon::Copy(const TGPExtPolygon& source)
{
    FValue1 = source.FValue1;
    FValue2 = source.FValue2;
    FValue3 = source.FValue3;
    FValue4 = source.FValue4;
    FDellung = source.FDellung;
    FInnerRect = source.FInnerRect;
    FDeformKind = source.FDeformKind;
    // The index lists can be copied as they are because the parts are cloned below in the same
    // order.
    FTLParts = source.FTLParts;
    FRLParts = source.FRLParts;
    FBLParts = source.FBLParts;
    FLLParts = source.FLLParts;
    // The source must be another polygon, as its parts would otherwise be gone before they are
    // cloned.
    FParts.Clear();
    for (const TGPPolyBasisPart* part : source.FParts.List())
        appendOwned(FParts, part->Clone(this));
    Update();
}
