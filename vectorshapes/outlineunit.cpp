// Unit-wide objects of the outline editor: pens, copy buffers, keyboard target, rotation arming.
#include "vectorshapes/outlineunit.h"

#include "drawing/gphelpers.h"
#include "vectorshapes/extpolygon.h"
#include "vectorshapes/extpolygons.h"

TGPExtPolygons* KeyboardTarget = nullptr;
TGPExtPolygon* RotatePolygon = nullptr;
TGPExtPolygons* RotatePolygons = nullptr;
TGPExtPolygons* EditMenuTarget = nullptr;

namespace {

// These own the copies. Pointers handed out by the functions below stay valid only until the
// buffer is next set or cleared.
std::unique_ptr<TGPExtPolygon> polygonBuffer;
std::unique_ptr<TGPExtPolygons> polygonsBuffer;

} // namespace

TOutlinePens::TOutlinePens()
    : HitPen(0xFF000000, 5), HandlePen(0xFFFFFFFF, 1), DragPen(0xFFFF0000, 1), HelperPen(0xFFFFFFFF, 1)
{
    HelperPen.SetDashStyle(DashStyleDash);
}

// The pens are built on a thread's first call and destroyed when it ends, so a pen pointer must
// not outlive its thread.
TOutlinePens& OutlinePens()
{
    thread_local TOutlinePens pens;
    return pens;
}

bool OutlineWithinReach(const TGPGraphicsPath& path, float x, float y)
{
    // Widen replaces a path by the outline of its stroke, so it works on a copy.
    TGPGraphicsPath stroke(path);
    // The pen's current width sets the reach: at 5, a point up to 2.5 units either side of the
    // line counts.
    stroke.Widen(HitPen());
    return stroke.IsVisible(x, y);
}

void DrawRotatedPaths(TGPGraphics& graphics, const TGPRectF& bounds, float angle,
                      const std::vector<const TGPGraphicsPath*>& paths)
{
    SetSharedPenColor(clWhite, 1, DashStyleDash);
    const TGPPointF center = RectFCenter(bounds);
    const TGraphicsState state = graphics.Save();
    // Each call is prepended, so points pass through these three in reverse: centre to origin,
    // rotation, then back. With centre (50, 50) and 90 degrees, (60, 50) becomes (10, 0), then (0,
    // 10), then (50, 60).
    graphics.TranslateTransform(center.X, center.Y);
    graphics.RotateTransform(angle);
    graphics.TranslateTransform(-center.X, -center.Y);
    for (const TGPGraphicsPath* path : paths)
        graphics.DrawPath(SharedPen(), path);
    // Gives the caller back the transform it had before the call.
    graphics.Restore(state);
}

TGPExtPolygon* PolygonBuffer()
{
    return polygonBuffer.get();
}
TGPExtPolygons* PolygonsBuffer()
{
    return polygonsBuffer.get();
}

TGPExtPolygon* SetBufferPolygon(const TGPExtPolygon& source)
{
    // Copied first, so that copying the buffer onto itself cannot read a freed polygon.
    polygonBuffer = std::make_unique<TGPExtPolygon>(nullptr, source);
    return polygonBuffer.get();
}

TGPExtPolygons* SetBufferPolygons(const TGPExtPolygons& source)
{
    // The new copy is complete before the old one is freed, so source may be the buffer itself.
    polygonsBuffer = std::make_unique<TGPExtPolygons>(source);
    return polygonsBuffer.get();
}

std::unique_ptr<TGPExtPolygon> PasteBufferPolygon(TGPExtPolygons* parent)
{
    if (!polygonBuffer)
        return nullptr;
    // Copies instead of handing the buffer over, so the same polygon can be pasted repeatedly.
    return std::make_unique<TGPExtPolygon>(parent, *polygonBuffer);
}

void ClearOutlineBuffers()
{
    polygonBuffer.reset();
    polygonsBuffer.reset();
}
