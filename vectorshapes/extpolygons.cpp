// Outline set: construction, forms, polygons, paths, drawing, warp, whole-set transforms and the
// text rectangle with its frame editing.
#include "vectorshapes/extpolygons.h"

#include "drawing/gphelpers.h"
#include "drawing/gppath2.h"
#include "drawing/mygraphics.h"
#include "vectorshapes/outlineunit.h"

#include <algorithm>
#include <cmath>

namespace {

// Reach of a click on the text rectangle's frame, in the owner's units.
constexpr float FrameReach = 3;
// Smallest width and height the text rectangle keeps while its frame is dragged.
constexpr float MinTextRectSide = 0.1f;
// Flatness of the outlined inner path.
constexpr float InnerPathFlatness = 0.25f;

} // namespace

// ---------------------------------------------------------------------------------------------
// Construction and form

TGPExtPolygons::TGPExtPolygons() = default;

// Add has to come first: the text rectangle is read from Polygon(0), which does not exist until
// the form has been built.
TGPExtPolygons::TGPExtPolygons(TGPExtShapeForm clipForm)
{
    Add(clipForm);
    textRectFromFirstPolygon();
}

TGPExtPolygons::TGPExtPolygons(TReader& reader, int version)
{
    Read(reader, version);
    // A stored text rectangle that the user placed stays; the standard one follows the outline.
    if (FStandardTR)
        textRectFromFirstPolygon();
}

TGPExtPolygons::TGPExtPolygons(const TGPExtPolygons& source)
{
    Copy(source);
}

TGPExtPolygons::~TGPExtPolygons()
{
    // The shared target pointers are cleared where they name this set and left alone where another
    // set holds them, so none of the three dangles once this one is gone.
    if (KeyboardTarget == this)
        KeyboardTarget = nullptr;
    if (RotatePolygons == this)
        RotatePolygons = nullptr;
    if (EditMenuTarget == this)
        EditMenuTarget = nullptr;
    // FPolygonInfos lets go of the current polygon here, before the members are destroyed.
    FPolygonInfos.SetParent(nullptr);
}

// An empty set keeps the text rectangle it has.
void TGPExtPolygons::textRectFromFirstPolygon()
{
    if (Count() > 0)
        FTextRect = Polygon(0)->InnerRect();
}

void TGPExtPolygons::SetClipForm(TGPExtShapeForm value)
{
    if (value == FClipForm)
        return;
    // Clear must run before Add: Add records the form for an empty set, while on a set that still
    // holds polygons it would fall back to esfUserForm. Choosing the form already set does
    // nothing, so edits to the polygons survive it.
    Clear();
    Add(value);
}

// Adds the outline of a preset to the set. The first one gives the set its form; any further one
// makes the whole set a user form, since no single preset describes it any more.
void TGPExtPolygons::Add(TGPExtShapeForm clipForm)
{
    if (Count() > 0)
        ResetClipForm();
    else
        FClipForm = clipForm;
    const TCompositeFormBuilder composite = IsCompositeForm(clipForm) ? CompositeFormBuilder(clipForm) : nullptr;
    // A composite form without a builder yields null here and is built as a single polygon like
    // the others.
    if (composite) {
        (this->*composite)(clipForm);
    } else {
        float v1, v2, v3, v4;
        FPolygonInfos.Fractions(v1, v2, v3, v4);
        auto polygon = std::make_unique<TGPExtPolygon>(this, clipForm, v1, v2, v3, v4);
        // An inner rectangle without width leaves no room for text, so the set then refuses it.
        FTextAllowed = polygon->InnerRect().Width > 0;
        // The raw pointer is taken before release hands the polygon over to the list; afterwards
        // the unique_ptr is empty.
        FCurrent = polygon.get();
        FPolygons.Add(polygon.release());
    }
    FHitAnchor = 255;
    SetCurrent(FCurrent);
}

void TGPExtPolygons::Add(const TGPRectF& relRect)
{
    ResetClipForm();
    auto polygon = std::make_unique<TGPExtPolygon>(this, relRect);
    FCurrent = polygon.get();
    FPolygons.Add(polygon.release());
    FHitAnchor = 255;
    SetCurrent(FCurrent);
}

// Takes ownership and notes the polygon as current, but leaves selection mode and FPolygonInfos
// alone. Those follow when SetCurrent runs, as it does at the end of Add after a composite
// builder.
void TGPExtPolygons::AddPolygon(std::unique_ptr<TGPExtPolygon> polygon)
{
    FCurrent = polygon.get();
    FPolygons.Add(polygon.release());
}

// Turns each closed figure of the path into a polygon of its own; open figures are left out. The
// caller's path is itself transformed onto the unit square, so it does not keep its old
// coordinates.
void TGPExtPolygons::AddFromPath(TGPGraphicsPath& sourcePath)
{
    ResetClipForm();
    TGPRectF bounds;
    sourcePath.GetBounds(bounds);
    // A path without width or height stays unscaled, as the matrix would divide by zero. With X =
    // 10 and Width = 20 the matrix maps x = 10 to 10/20 - 10/20 = 0 and x = 30 to 30/20 - 10/20 =
    // 1.
    if (bounds.Width != 0 && bounds.Height != 0) {
        // Onto the unit square: translate to the origin, then scale.
        const TGPMatrix matrix(1 / bounds.Width, 0, 0, 1 / bounds.Height, -bounds.X / bounds.Width,
                               -bounds.Y / bounds.Height);
        sourcePath.Transform(&matrix);
    }
    const auto& pts = sourcePath.Points();
    const auto& types = sourcePath.Types();
    const size_t n = pts.size();
    for (size_t s = 0; s < n;) {
        // The figure runs from s to e, where e is the last point before the next start point or
        // the end of the path.
        size_t e = s;
        while (e + 1 < n && (types[e + 1] & PathPointTypePathTypeMask) != PathPointTypeStart)
            ++e;
        // The close flag sits on a figure's last point, hence the test at e.
        if (types[e] & PathPointTypeCloseSubpath) {
            auto polygon = std::make_unique<TGPExtPolygon>(this);
            FCurrent = polygon.get();
            // Runs of one kind: lines point to point, Béziers in triples after their start.
            for (size_t i = s; i < e;) {
                size_t j = i + 1;
                if ((types[j] & PathPointTypePathTypeMask) == PathPointTypeBezier && i + 3 <= e) {
                    // A curve takes three points after its start. With i = 0, e = 6 and Bézier
                    // points throughout, j goes to 3 and then 6, and AddBeziers receives 7 points
                    // for two curves. Fewer than three points left go to the line branch instead.
                    j = i + 3;
                    while (j + 3 <= e && (types[j + 1] & PathPointTypePathTypeMask) == PathPointTypeBezier)
                        j += 3;
                    polygon->AddBeziers(&pts[i], int(j - i + 1));
                } else {
                    while (j + 1 <= e && (types[j + 1] & PathPointTypePathTypeMask) != PathPointTypeBezier)
                        ++j;
                    polygon->AddLines(&pts[i], int(j - i + 1), false);
                }
                // The end point of one run is also the start of the next, so i moves to j and not
                // past it.
                i = j;
            }
            // The closing side is added as a part of its own, unless the figure already ends on
            // its start point, where it would have no length.
            if (!(pts[e] == pts[s]))
                polygon->AddLine(pts[e], pts[s]);
            polygon->CloseFigure();
            FPolygons.Add(polygon.release());
        }
        s = e + 1;
    }
}

void TGPExtPolygons::ResetClipForm()
{
    if (FClipForm == esfUserForm)
        return;
    // The form changes before the callback, so a listener that asks the set already sees
    // esfUserForm. The early return above keeps the callback to real changes.
    FClipForm = esfUserForm;
    if (FOnClipFormChanged)
        FOnClipFormChanged(this, esfUserForm);
}

// Makes a polygon the current one, or none for null, and keeps selection mode and FPolygonInfos in
// step with it.
void TGPExtPolygons::SetCurrent(TGPExtPolygon* polygon)
{
    // FCurrent is looked up in the list first, so that a polygon no longer in it is not touched.
    if (FCurrent && FPolygons.IndexOf(FCurrent) >= 0)
        FCurrent->SetSelMode(esmSelNone);
    FCurrent = polygon;
    FPolygonInfos.SetParent(polygon);
    if (!polygon) {
        FSelMode = esmSelNone;
        return;
    }
    // The mode moves on with each call: from none, the first polygon made current gets esmSelAll;
    // the next call turns that, or esmSelEdit, into esmSelOne. Other modes carry over to the new
    // polygon unchanged.
    if (FSelMode == esmSelNone)
        FSelMode = esmSelAll;
    else if (FSelMode == esmSelAll || FSelMode == esmSelEdit)
        FSelMode = esmSelOne;
    polygon->SetSelMode(FSelMode);
}

void TGPExtPolygons::Clear()
{
    // Deselecting comes before the list is emptied, while the current polygon can still be told
    // and FPolygonInfos can still let go of it. The form and the text rectangle are not reset.
    SetCurrent(nullptr);
    FHitAnchor = 255;
    FPolygons.Clear();
    // No gesture survives its polygons.
    FPartIdx = FPtIdx = FCtrlPtIdx = -1;
    FHandleHeld = false;
    FNewX = FNewY = -1;
}

// Takes over form, values, scale and text rectangle and clones each polygon with this set as its
// parent. Selection and gestures are not copied: Clear leaves no current polygon.
void TGPExtPolygons::Copy(const TGPExtPolygons& source)
{
    FClipForm = source.FClipForm;
    FPolygonInfos.Assign(source.FPolygonInfos);
    FScale = source.FScale;
    FClipBkGrd = source.FClipBkGrd;
    FTextAllowed = source.FTextAllowed;
    FTextRect = source.FTextRect;
    // A text rectangle placed by hand stays placed in the copy, also when it is saved and read back.
    FStandardTR = source.FStandardTR;
    Clear();
    for (const TGPExtPolygon* polygon : source.FPolygons.List())
        FPolygons.Add(std::make_unique<TGPExtPolygon>(this, *polygon).release());
    // This waits until the clones are in the list, because it looks for exactly one polygon.
    restorePreset();
}

// Gives the polygon the form and the four value fractions of the set, and ties FPolygonInfos to it
// again after Clear detached it. User forms, composite forms and sets with more or fewer than one
// polygon are left as they are.
void TGPExtPolygons::restorePreset()
{
    const bool singlePreset = FClipForm > esfUserForm && FClipForm < esfMaxForm && !IsCompositeForm(FClipForm);
    if (!singlePreset || Count() != 1)
        return;
    TGPExtPolygon* polygon = Polygon(0);
    float v1, v2, v3, v4;
    FPolygonInfos.Fractions(v1, v2, v3, v4);
    polygon->RestorePreset(FClipForm, v1, v2, v3, v4);
    FPolygonInfos.SetParent(polygon);
}

// Called by a polygon after it has been rebuilt. The text rectangle follows the first polygon
// while it is the standard one; once placed by hand it stays put.
void TGPExtPolygons::PolygonReshaped(const TGPExtPolygon& polygon)
{
    if (FStandardTR && Count() > 0 && Polygon(0) == &polygon)
        FTextRect = polygon.InnerRect();
}

// ---------------------------------------------------------------------------------------------
// Paths and drawing

void TGPExtPolygons::GetPath(TGPGraphicsPath& path, const TGPRectF& targetRect) const
{
    path.Reset();
    AddToPath(path, targetRect);
}

void TGPExtPolygons::AddToPath(TGPGraphicsPath& path, const TGPRectF& targetRect) const
{
    for (const TGPExtPolygon* polygon : FPolygons.List())
        polygon->AddPath(path, targetRect);
}

void TGPExtPolygons::Draw(TGPGraphics& graphics, const TGPPen& pen) const
{
    // Drawn from last to first, so the first polygon ends up on top.
    for (int i = Count() - 1; i >= 0; --i)
        Polygon(i)->Draw(graphics, pen);
}

void TGPExtPolygons::Draw(TGPGraphics& graphics, const TGPPen& pen, const TGPRectF& outRect) const
{
    TGPGraphicsPath path;
    GetPath(path, outRect);
    graphics.DrawPath(&pen, &path);
}

// The polygons are filled as one path, so where they overlap the path's fill mode decides, rather
// than the brush painting twice.
void TGPExtPolygons::Fill(TGPGraphics& graphics, const TGPBrush& brush, const TGPRectF& outRect) const
{
    TGPGraphicsPath path;
    GetPath(path, outRect);
    graphics.FillPath(&brush, &path);
}

void TGPExtPolygons::Clipping(TGPGraphics& graphics) const
{
    graphics.ResetClip();
    if (Count() == 0)
        return;
    // After ResetClip the region is unbounded, and a union with it would still clip nothing. The
    // last polygon therefore sets the clip through its own method, and the others are joined to
    // that.
    Polygon(Count() - 1)->SetClip(graphics);
    for (int i = Count() - 2; i >= 0; --i)
        if (const TGPGraphicsPath* path = Polygon(i)->Path())
            graphics.SetClip(path, CombineModeUnion);
}

void TGPExtPolygons::GetInnerPath(const TGPGraphicsPath& path, TGPGraphicsPath& innerPath, const TGPRectF& outRect,
                                  float space) const
{
    // Forms that work per polygon derive the inner path from their polygons and outRect and ignore
    // the path passed in; the others widen that path and ignore outRect.
    if (FormWorksPerPolygon(FClipForm)) {
        for (const TGPExtPolygon* polygon : FPolygons.List())
            polygon->GetInnerPath(innerPath, outRect, space);
    } else {
        ExtractWidenedSubpath(&path, &innerPath, space, false);
    }
    // Outline reduces the result to the border of its filled area, which merges overlapping
    // pieces, and turns curves into lines.
    innerPath.Outline(nullptr, InnerPathFlatness);
}

void TGPExtPolygons::GetOuterPath(const TGPGraphicsPath& path, TGPGraphicsPath& outerPath, const TGPRectF& outRect,
                                  float space) const
{
    if (FormOuterPerPolygon(FClipForm)) {
        for (const TGPExtPolygon* polygon : FPolygons.List())
            polygon->GetOuterPath(outerPath, outRect, space);
    } else {
        ExtractWidenedContour(&path, &outerPath, space, false);
    }
}

QImage TGPExtPolygons::CreateBitmap(int bmpWidth, int bmpHeight, const TGPBrush& brush) const
{
    // At least one pixel each way, since a QImage without width or height is a null image that
    // cannot be painted on.
    QImage bitmap(std::max(bmpWidth, 1), std::max(bmpHeight, 1), QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so it has to be cleared before anything is painted.
    bitmap.fill(Qt::transparent);
    TGPGraphicsPath path(FillModeAlternate);
    for (const TGPExtPolygon* polygon : FPolygons.List())
        polygon->DrawToBitmap(path, bmpWidth, bmpHeight);
    TMyGraphics graphics(&bitmap, false, true);
    graphics.SetSmoothingMode(SmoothingModeAntiAlias);
    graphics.FillPath(&brush, &path);
    return bitmap;
}

void TGPExtPolygons::GetProgText(QStringList& text) const
{
    const QString owner = Count() < 2 ? QStringLiteral("Self") : QStringLiteral("FCurrent");
    for (const TGPExtPolygon* polygon : FPolygons.List()) {
        polygon->GetProgText(text, owner);
        text.append(QString());
    }
}

// ---------------------------------------------------------------------------------------------
// Warp

bool TGPExtPolygons::CanDeform() const
{
    // The first polygon's deform kind speaks for the whole set, just as DeformPath bends along
    // that polygon alone.
    if (FormNeverDeforms(FClipForm) || Count() == 0)
        return false;
    const TGPExtDeformKind kind = Polygon(0)->DeformKind();
    return kind == edkHorz || kind == edkVert || kind == edkBoth;
}

bool TGPExtPolygons::DeformPath(const TGPRectF& outRect, const TGPGraphicsPath& sourcePath,
                                TGPGraphicsPath& outPath) const
{
    // Here outPath is left untouched, whereas an empty set hands back an unchanged copy of the
    // source. Both return false, so a caller cannot take false to mean that outPath was filled.
    if (FormWorksPerPolygon(FClipForm))
        return false;
    if (Count() == 0) {
        outPath.Reset();
        outPath.AddPath(&sourcePath, false);
        return false;
    }
    return Polygon(0)->DeformPath(outRect, sourcePath, outPath);
}

// ---------------------------------------------------------------------------------------------
// Whole-set transforms

void TGPExtPolygons::Rotate(float angle)
{
    for (TGPExtPolygon* polygon : FPolygons.List())
        polygon->Rotate(angle);
}

void TGPExtPolygons::SpiegelnHorz()
{
    for (TGPExtPolygon* polygon : FPolygons.List())
        polygon->SpiegelnHorz();
}

void TGPExtPolygons::SpiegelnVert()
{
    for (TGPExtPolygon* polygon : FPolygons.List())
        polygon->SpiegelnVert();
}

void TGPExtPolygons::BlowUp()
{
    // The limits start inverted for coordinates in the unit square, so that points there replace
    // them. An empty set keeps maxX below minX and leaves at the test below.
    float minX = 1, maxX = 0, minY = 1, maxY = 0;
    for (const TGPExtPolygon* polygon : FPolygons.List())
        for (const TGPPolyBasisPart* part : polygon->Parts().List())
            part->ExtendMinMax(minX, maxX, minY, maxY);
    // An outline without extent in one direction cannot be stretched onto the square.
    if (!(maxX > minX) || !(maxY > minY))
        return;
    // One common extent serves all polygons, so they keep their places relative to each other.
    // Polygons at x 0.2 to 0.4 and 0.6 to 0.7 share minimum 0.2 and width 0.5, and come out at 0
    // to 0.4 and 0.8 to 1.
    for (TGPExtPolygon* polygon : FPolygons.List()) {
        for (TGPPolyBasisPart* part : polygon->Parts().List())
            part->Normalize(minX, minY, maxX - minX, maxY - minY);
        polygon->Update();
    }
}

// ---------------------------------------------------------------------------------------------
// Text rectangle

TGPRectF TGPExtPolygons::GetInnerRect() const
{
    return Count() > 0 ? Polygon(0)->InnerRect() : TGPRectF();
}

TGPRectF TGPExtPolygons::GetInnerRect(const TGPRectF& innerRect) const
{
    return Count() > 0 ? Polygon(0)->GetInnerRect(innerRect) : TGPRectF();
}

// Maps the text rectangle from unit coordinates into r. With r at (100, 50) sized 200 by 100, a
// text rectangle at (0.1, 0.2) sized 0.8 by 0.6 lands at (120, 70) sized 160 by 60.
TGPRectF TGPExtPolygons::GetTextRect(const TGPRectF& r) const
{
    return TGPRectF(r.X + FTextRect.X * r.Width, r.Y + FTextRect.Y * r.Height, FTextRect.Width * r.Width,
                    FTextRect.Height * r.Height);
}

// Common route of the placement commands: change edits the text rectangle in place, given the
// first polygon's inner rectangle. Clearing FStandardTR afterwards keeps PolygonReshaped from
// overwriting the result.
void TGPExtPolygons::changeTextRect(const std::function<void(TGPRectF& textRect, const TGPRectF& inner)>& change)
{
    if (Count() == 0)
        return;
    change(FTextRect, Polygon(0)->InnerRect());
    FStandardTR = false;
}

void TGPExtPolygons::TextRectStandard()
{
    if (Count() == 0)
        return;
    FTextRect = Polygon(0)->InnerRect();
    // From here on the text rectangle follows the first polygon again when that is reshaped.
    FStandardTR = true;
}

void TGPExtPolygons::TextRectOuter()
{
    changeTextRect([](TGPRectF& tr, const TGPRectF&) { tr = TGPRectF(0, 0, 1, 1); });
}

void TGPExtPolygons::TextRectCenter()
{
    // The size stays and the position alone changes: an inner rectangle at 0.2 with width 0.6 puts
    // a text rectangle of width 0.4 at 0.2 + 0.1 = 0.3.
    changeTextRect([](TGPRectF& tr, const TGPRectF& ir) {
        tr.X = ir.X + (ir.Width - tr.Width) / 2;
        tr.Y = ir.Y + (ir.Height - tr.Height) / 2;
    });
}

void TGPExtPolygons::TextRectCenterH()
{
    changeTextRect([](TGPRectF& tr, const TGPRectF& ir) { tr.X = ir.X + (ir.Width - tr.Width) / 2; });
}

void TGPExtPolygons::TextRectCenterV()
{
    changeTextRect([](TGPRectF& tr, const TGPRectF& ir) { tr.Y = ir.Y + (ir.Height - tr.Height) / 2; });
}

void TGPExtPolygons::TextRectToLeft()
{
    changeTextRect([](TGPRectF& tr, const TGPRectF& ir) { SetRectFLeft(tr, ir.X); });
}

void TGPExtPolygons::TextRectToTop()
{
    changeTextRect([](TGPRectF& tr, const TGPRectF& ir) { SetRectFTop(tr, ir.Y); });
}

void TGPExtPolygons::TextRectToRight()
{
    changeTextRect([](TGPRectF& tr, const TGPRectF& ir) { SetRectFRight(tr, ir.Right()); });
}

void TGPExtPolygons::TextRectToBottom()
{
    changeTextRect([](TGPRectF& tr, const TGPRectF& ir) { SetRectFBottom(tr, ir.Bottom()); });
}

void TGPExtPolygons::DrawEditTextRect(TGPGraphics& graphics, const TGPRectF& innerRect)
{
    // The drawn frame is remembered because frameHitAt tests the mouse against it. Hit testing
    // thus works on the frame as last drawn, in the same coordinates.
    FFrameRect = GetTextRect(innerRect);
    SetSharedPen(0xFFFF0000, 1, DashStyleSolid);
    graphics.DrawRectangle(SharedPen(), FFrameRect);
}

// An edge is hit within FrameReach on either side of it, but not beyond its ends. For a frame from
// (10, 10) to (110, 60), the point (12, 11) first gives left and then top, while (8, 8) lies
// outside both ranges and gives none.
TGPExtFrameHit TGPExtPolygons::frameHitAt(float mouseX, float mouseY) const
{
    const TGPRectF& f = FFrameRect;
    TGPExtFrameHit hit = efhNone;
    if (mouseY >= f.Y && mouseY <= f.Bottom()) {
        if (std::abs(mouseX - f.X) <= FrameReach)
            hit = efhLeft;
        else if (std::abs(mouseX - f.Right()) <= FrameReach)
            hit = efhRight;
    }
    // Top and bottom win over left and right in the corners.
    if (mouseX >= f.X && mouseX <= f.Right()) {
        if (std::abs(mouseY - f.Y) <= FrameReach)
            hit = efhTop;
        else if (std::abs(mouseY - f.Bottom()) <= FrameReach)
            hit = efnBottom;
    }
    return hit;
}

bool TGPExtPolygons::EditTextRectMouseDown(float mouseX, float mouseY)
{
    // The grabbed edge is kept for EditTextRectLineMove. A press away from the frame stores
    // efhNone, so that later moves change nothing.
    FFrameHit = frameHitAt(mouseX, mouseY);
    return FFrameHit != efhNone;
}

// Picks the cursor for hovering without storing the hit, so an edge already grabbed stays grabbed.
Qt::CursorShape TGPExtPolygons::EditTextRectMouseMove(float mouseX, float mouseY) const
{
    switch (frameHitAt(mouseX, mouseY)) {
    case efhLeft:
    case efhRight: return Qt::SplitHCursor;
    case efhTop:
    case efnBottom: return Qt::SplitVCursor;
    default: return Qt::ArrowCursor;
    }
}

void TGPExtPolygons::EditTextRectLineMove(float mouseX, float mouseY, const TGPRectF& innerRect)
{
    // The mouse position is divided by both sides of the rectangle to get unit coordinates, so
    // neither may be zero.
    if (!(innerRect.Width != 0) || !(innerRect.Height != 0))
        return;
    const float u = (mouseX - innerRect.X) / innerRect.Width, v = (mouseY - innerRect.Y) / innerRect.Height;
    TGPRectF& tr = FTextRect;
    // The far edge of the grabbed one stays; a side never gets shorter than MinTextRectSide.
    auto moveNear = [](float& pos, float& size, float to) {
        const float far = pos + size;
        // With pos 0.2 and size 0.5 the far edge is 0.7: a drag to 0.9 stops at 0.6 and leaves
        // size 0.1, one to -0.2 stops at 0 with size 0.7. The inner max keeps the upper bound from
        // falling below 0, which std::clamp does not allow.
        pos = std::clamp(to, 0.0f, std::max(far - MinTextRectSide, 0.0f));
        size = far - pos;
    };
    // The position stays and the size follows the mouse. With pos 0.2, a drag to 0.6 gives size
    // 0.4, to 0.25 the minimum 0.1, and to 1.3 the 0.8 that reaches the square's edge.
    auto moveFar = [](float pos, float& size, float to) {
        if (to > 1)
            size = 1 - pos;
        else if (to < pos + MinTextRectSide)
            size = MinTextRectSide;
        else
            size = to - pos;
    };
    switch (FFrameHit) {
    case efhLeft: moveNear(tr.X, tr.Width, u); break;
    case efhTop: moveNear(tr.Y, tr.Height, v); break;
    case efhRight: moveFar(tr.X, tr.Width, u); break;
    case efnBottom: moveFar(tr.Y, tr.Height, v); break;
    // Without a grabbed edge this leaves before FStandardTR is cleared, so the standard rectangle
    // stays standard.
    default: return;
    }
    FStandardTR = false;
}

// ---------------------------------------------------------------------------------------------
// Delegates to the current polygon

void TGPExtPolygons::AddPoint(int partIdx, const TGPPointF& p)
{
    // Edits go to the current polygon along with the set's scale, as last given by ZoomChanged or
    // Copy; without a current polygon they do nothing.
    if (FCurrent)
        FCurrent->AddPoint(partIdx, p, FScale);
}

void TGPExtPolygons::DelPoint(int pointIdx)
{
    if (FCurrent)
        FCurrent->DelPoint(pointIdx, FScale);
}

void TGPExtPolygons::MovePointTo(int pointIdx, float x, float y)
{
    if (FCurrent)
        FCurrent->MovePointTo(pointIdx, x, y, FScale);
}

void TGPExtPolygons::MoveCtrlPointTo(int partIdx, int pointIdx, float x, float y)
{
    if (FCurrent)
        FCurrent->MoveCtrlPointTo(partIdx, pointIdx, x, y, FScale);
}

int TGPExtPolygons::HitCtrlPtIndex(float x, float y, int partIdx)
{
    // As with the other hit tests below, -1 stands for no hit and is also the answer when there is
    // no current polygon.
    return FCurrent ? FCurrent->HitCtrlPtIndex(x, y, partIdx) : -1;
}

int TGPExtPolygons::HitCurvePartIndex(float x, float y, int partIdx) const
{
    return FCurrent ? FCurrent->HitCurvePartIndex(x, y, partIdx) : -1;
}

int TGPExtPolygons::HitPartIndex(float x, float y) const
{
    return FCurrent ? FCurrent->HitPartIndex(x, y) : -1;
}

int TGPExtPolygons::HitPointIndex(float x, float y)
{
    return FCurrent ? FCurrent->HitPointIndex(x, y) : -1;
}

void TGPExtPolygons::ChangeCurrentPartTo(TGPPolyPartType newType)
{
    ChangeCurrentPartTo(newType, FScale);
}

void TGPExtPolygons::ChangeCurrentPartTo(TGPPolyPartType newType, float scale)
{
    // FPartIdx is -1 while no part is picked, as after Clear, and there is then nothing to change.
    if (FCurrent && FPartIdx >= 0)
        FCurrent->ChangePartTo(FPartIdx, newType, scale);
}

bool TGPExtPolygons::CurrentPartTypeIs(TGPPolyPartType partType) const
{
    return FCurrent && FCurrent->PartTypeIs(FPartIdx, partType);
}

bool TGPExtPolygons::CurrentPartTypeIs(std::initializer_list<TGPPolyPartType> partTypes) const
{
    return FCurrent && FCurrent->PartTypeIs(FPartIdx, partTypes);
}

void TGPExtPolygons::ZoomChanged(float scale)
{
    // The scale is stored even without a current polygon, so that later edits use it. Of the
    // polygons, the current one alone has its path updated here.
    FScale = scale;
    if (FCurrent)
        FCurrent->UpdatePath(scale);
}
