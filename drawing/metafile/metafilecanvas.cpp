// The metafile device context: GDI's mapping, objects and state, drawn through the graphics layer.
#include "drawing/metafile/metafilecanvas.h"

#include "drawing/images/pixelops.h"
#include "platform/gdiplus/font.h"
#include "platform/gdiplus/fontmetrics.h"
#include "platform/gdiplus/gpbitmap.h"
#include "platform/gdiplus/gpbrush.h"
#include "platform/gdiplus/gpgraphics.h"
#include "platform/gdiplus/gphatchbrush.h"
#include "platform/gdiplus/gpmatrix.h"
#include "platform/gdiplus/gppath.h"
#include "platform/gdiplus/gppen.h"
#include "platform/gdiplus/gpstringformat.h"
#include "platform/gdiplus/gptexturebrush.h"
#include "platform/straightargb.h"

#include <QPaintEngine>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <numeric>

namespace {

// Nesting and object counts a sound metafile never comes near.
constexpr size_t MaxSavedStates = 1000;
constexpr size_t MaxObjects = 65535;

constexpr int PsUserStyle = 7;
// Dash and gap lengths in pen widths: a zero entry still makes the pattern move on.
constexpr float MinDashLength = 0.01f;
// A font's width is at most this many times its face's own average width, or this part of it.
constexpr double MaxWidthScale = 100;

// Raster operations the player knows.
constexpr uint32_t RopSrcAnd = 0x008800C6;
constexpr uint32_t RopSrcPaint = 0x00EE0086;
constexpr uint32_t RopSrcInvert = 0x00660046;
constexpr uint32_t RopBlackness = 0x00000042;
constexpr uint32_t RopWhiteness = 0x00FF0062;
constexpr uint32_t RopDstInvert = 0x00550009;
constexpr uint32_t RopPatCopy = 0x00F00021;

// Millimetres per unit of the metric map modes 2 to 6.
double MillimetresPerUnit(int mode)
{
    // The 0 for other modes tells PageToDevice that the mode is not metric.
    switch (mode) {
    case 2: return 0.1;
    case 3: return 0.01;
    case 4: return 0.254;
    case 5: return 0.0254;
    case 6: return 25.4 / 1440;
    default: return 0;
    }
}

TGPGraphicsPath ToGPPath(const QPainterPath& path, int polyFillMode)
{
    TGPGraphicsPath gp(polyFillMode == 2 ? FillModeWinding : FillModeAlternate);
    gp.AddQPainterPath(path);
    return gp;
}

QRectF Normalised(const QRectF& r)
{
    return r.normalized();
}

uint8_t RasterOp(uint32_t rop, int under, int source)
{
    // XOR is the default, so a caller must let through just the three operations that combine with
    // the destination; DrawBitmap does that test.
    switch (rop) {
    case RopSrcPaint: return uint8_t(under | source);
    case RopSrcAnd: return uint8_t(under & source);
    default: return uint8_t(under ^ source);
    }
}

// A raster operation on one premultiplied pixel. An opaque pixel takes it as GDI does; a translucent one
// becomes the pixel that gives the operation's result both over black and over white behind it.
QRgb CombinePixel(QRgb under, QRgb source, uint32_t rop)
{
    const int alpha = qAlpha(under);
    const int d[3] = {qRed(under), qGreen(under), qBlue(under)};
    const int s[3] = {qRed(source), qGreen(source), qBlue(source)};
    if (alpha == 255)
        return qRgb(RasterOp(rop, d[0], s[0]), RasterOp(rop, d[1], s[1]), RasterOp(rop, d[2], s[2]));
    int overBlack[3];
    int leastSpread = 255;
    for (int c = 0; c < 3; ++c) {
        overBlack[c] = RasterOp(rop, d[c], s[c]);
        // Behind a premultiplied pixel, white adds 255 - alpha to a channel. The gap between the
        // results over white and over black is therefore what the new pixel must let through. Grey
        // 200 ORed onto an empty pixel gives 200 over black and 255 over white: the gap is 55 and
        // the new alpha 200.
        leastSpread = std::min(leastSpread, RasterOp(rop, d[c] + 255 - alpha, s[c]) - overBlack[c]);
    }
    // The channels can disagree on the gap, and XOR can make it negative: white on an empty pixel
    // gives 255 over black and 0 over white. The smallest gap gives the highest alpha, and the
    // limits keep the channels from exceeding it, as premultiplied pixels require.
    const int a = std::clamp(255 - leastSpread, 0, 255);
    return qRgba(std::min(overBlack[0], a), std::min(overBlack[1], a), std::min(overBlack[2], a), a);
}

int Mix(int from, int to, int coverage)
{
    // Coverage 0 gives From and 255 gives To; from 100 to 200 at coverage 51 is 100 + 100 * 51 /
    // 255 = 120.
    return from + (to - from) * coverage / 255;
}

// The layer (premultiplied, its alpha the bitmap's coverage) combined into Target at At.
void CombinePixels(QImage& target, QPoint at, const QImage& layer, uint32_t rop)
{
    // Pixels are addressed as 32-bit values without bounds checks, so Target must have one of the
    // three formats CombineWithDestination accepts, and the layer placed at At must lie inside it.
    const QImage::Format format = target.format();
    for (int y = 0; y < layer.height(); ++y) {
        const QRgb* source = reinterpret_cast<const QRgb*>(layer.constScanLine(y));
        QRgb* pixels = reinterpret_cast<QRgb*>(target.scanLine(at.y() + y)) + at.x();
        for (int x = 0; x < layer.width(); ++x) {
            const int coverage = qAlpha(source[x]);
            if (coverage == 0)
                continue;
            const QRgb under = format == QImage::Format_ARGB32  ? qPremultiply(pixels[x])
                               : format == QImage::Format_RGB32 ? pixels[x] | 0xFF000000u
                                                                : pixels[x];
            // The layer's alpha says how much of the pixel the bitmap covers and is no part of its
            // colour. The operation therefore runs on the colour with the alpha divided out, and
            // the coverage then blends between the old pixel and the result, which keeps partly
            // covered edges smooth.
            QRgb result = CombinePixel(under, qUnpremultiply(source[x]), rop);
            if (coverage < 255)
                result =
                    qRgba(Mix(qRed(under), qRed(result), coverage), Mix(qGreen(under), qGreen(result), coverage),
                          Mix(qBlue(under), qBlue(result), coverage), Mix(qAlpha(under), qAlpha(result), coverage));
            pixels[x] = format == QImage::Format_ARGB32 ? qUnpremultiply(result) : result;
        }
    }
}

// OR with pixels that cannot be read: white as opaque as the source's brightest channel, which is exact over
// black and over white, and so a grey source lightens what lies below.
QImage Lightening(const QImage& picture)
{
    QImage result(picture.size(), QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < picture.height(); ++y) {
        const QRgb* source = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
        QRgb* target = reinterpret_cast<QRgb*>(result.scanLine(y));
        for (int x = 0; x < picture.width(); ++x) {
            const int r = qRed(source[x]), g = qGreen(source[x]), b = qBlue(source[x]);
            // The brightest channel is the lowest alpha that keeps the pixel a valid premultiplied
            // one. Black becomes fully transparent; grey 200 gives 200 over black and 200 + 55 =
            // 255 over white, just as OR does.
            target[x] = qRgba(r, g, b, std::max({r, g, b}));
        }
    }
    return result;
}

// The face's own average character width (its OS/2 table's) at the font's size; 0 when the face has none.
double AverageCharWidth(const TGPFont& font)
{
    const fontfaces::TFontFace* face = font.Face();
    if (!face || face->tables.unitsPerEm == 0)
        return 0;
    const QByteArray os2 = face->raw.fontTable("OS/2");
    if (os2.size() < 4)
        return 0;
    // Font tables are big-endian, and the average width is the signed 16-bit value at offset 2. An
    // average of 1024 in a face of 2048 units per em gives 10 at font size 20.
    const int16_t average = int16_t(uint8_t(os2[2]) << 8 | uint8_t(os2[3]));
    return average > 0 ? double(font.GetSize()) * average / face->tables.unitsPerEm : 0;
}

} // namespace

TMetafileCanvas::TMetafileCanvas(TGPGraphics* graphics, const QTransform& deviceToDest, bool wmf)
    : FGraphics(graphics), FDeviceToDest(deviceToDest), FPatternToDest(deviceToDest), FWmf(wmf)
{
    // The caller's transform is read once and multiplied onto the end of the matrices set later,
    // so the picture lands in the caller's world units. FSaved marks the state that Prepare goes
    // back to and that the destructor restores.
    TGPMatrix base;
    FGraphics->GetTransform(&base);
    FBase = base.transform();
    FSaved = FGraphics->Save();
}

TMetafileCanvas::~TMetafileCanvas()
{
    FGraphics->Restore(FSaved);
}

// --- mapping

QTransform TMetafileCanvas::PageToDevice() const
{
    const TState& s = FState;
    double sx = 1, sy = 1;
    if (FWmf) {
        // A WMF is played with its window as the picture: the window maps onto the unit square,
        // which the destination mapping stretches over the frame.
        return QTransform::fromTranslate(-s.WinOrg.x(), -s.WinOrg.y())
               * QTransform::fromScale(1 / s.WinExt.width(), 1 / s.WinExt.height());
    }
    if (const double mm = MillimetresPerUnit(s.MapMode); mm > 0) {
        // The metric modes have y pointing up, hence the minus sign. In mode 3 at 4 pixels per
        // millimetre, 100 units are 1 mm and so 4 pixels, which is why the resolution has to be
        // set before such a picture plays.
        sx = mm * FPxPerMmX;
        sy = -mm * FPxPerMmY;
    } else if (s.MapMode == 7 || s.MapMode == 8) {
        sx = s.WinExt.width() != 0 ? s.VpExt.width() / s.WinExt.width() : 1;
        sy = s.WinExt.height() != 0 ? s.VpExt.height() / s.WinExt.height() : 1;
        if (s.MapMode == 7) {
            // Mode 7 keeps proportions by using the smaller scale on both axes, while each axis
            // keeps its own direction: 2 and -0.5 become 0.5 and -0.5.
            const double m = std::min(std::abs(sx), std::abs(sy));
            sx = std::copysign(m, sx);
            sy = std::copysign(m, sy);
        }
    }
    return QTransform::fromTranslate(-s.WinOrg.x(), -s.WinOrg.y()) * QTransform::fromScale(sx, sy)
           * QTransform::fromTranslate(s.VpOrg.x(), s.VpOrg.y());
}

QTransform TMetafileCanvas::LogicalToDest() const
{
    // A point goes through the world transform first, then window and viewport, then into the
    // destination. Swapping factors would apply the world transform in the wrong units.
    return FState.World * PageToDevice() * FDeviceToDest;
}

void TMetafileCanvas::SetMapMode(int mode)
{
    FState.MapMode = mode;
    Changed();
}

void TMetafileCanvas::SetWindowOrg(QPointF org)
{
    FState.WinOrg = org;
    Changed();
}

void TMetafileCanvas::SetWindowExt(QSizeF ext)
{
    if (ext.width() == 0 || ext.height() == 0)
        return; // no mapping can divide by it
    FState.WinExt = ext;
    Changed();
}

void TMetafileCanvas::SetViewportOrg(QPointF org)
{
    FState.VpOrg = org;
    Changed();
}

void TMetafileCanvas::SetViewportExt(QSizeF ext)
{
    FState.VpExt = ext;
    Changed();
}

void TMetafileCanvas::ScaleWindowExt(int xNum, int xDenom, int yNum, int yDenom)
{
    // An extent of 300 scaled by 2/3 becomes 200. Going through SetWindowExt means that a zero
    // numerator leaves the old extent in place.
    if (xDenom != 0 && yDenom != 0)
        SetWindowExt(QSizeF(FState.WinExt.width() * xNum / xDenom, FState.WinExt.height() * yNum / yDenom));
}

void TMetafileCanvas::ScaleViewportExt(int xNum, int xDenom, int yNum, int yDenom)
{
    if (xDenom != 0 && yDenom != 0)
        SetViewportExt(QSizeF(FState.VpExt.width() * xNum / xDenom, FState.VpExt.height() * yNum / yDenom));
}

void TMetafileCanvas::SetWorldTransform(const QTransform& t)
{
    // A matrix that cannot be inverted is ignored and the previous one stays, since filling
    // patterns and regions needs the way back to logical units.
    if (t.isInvertible()) {
        FState.World = t;
        Changed();
    }
}

void TMetafileCanvas::ModifyWorldTransform(const QTransform& t, int mode)
{
    // Mode 2 applies the new matrix before the current one, mode 3 after it. With a current scale
    // of 2 and a shift of 10, x = 1 becomes 22 in mode 2 and 12 in mode 3. Mode 1 goes back to the
    // identity and does not look at the matrix.
    switch (mode) {
    case 1: SetWorldTransform(QTransform()); break;
    case 2: SetWorldTransform(t * FState.World); break;
    case 3: SetWorldTransform(FState.World * t); break;
    case 4: SetWorldTransform(t); break;
    default: break;
    }
}

void TMetafileCanvas::SetDeviceResolution(double pixelsPerMmX, double pixelsPerMmY)
{
    FPxPerMmX = pixelsPerMmX;
    FPxPerMmY = pixelsPerMmY;
    Changed();
}

void TMetafileCanvas::SaveDC()
{
    // FState holds the mapping, the selected pen, brush and font, the clip and the current
    // position, so they are saved together. The path being built lives outside it and is not
    // saved. Saves beyond the limit are dropped.
    if (FStack.size() < MaxSavedStates)
        FStack.push_back(FState);
}

void TMetafileCanvas::RestoreDC(int which)
{
    // -1 the last saved state; a positive number the state saved at that depth.
    const int64_t depth = int64_t(FStack.size());
    // With three saved states, -1 gives index 2 and 1 gives index 0; 0 and -4 both give -1 and are
    // ignored. The restored state and those saved after it leave the stack, so they cannot be
    // restored again.
    const int64_t target = which < 0 ? depth + which : int64_t(which) - 1;
    if (target < 0 || target >= depth)
        return;
    FState = FStack[size_t(target)];
    FStack.resize(size_t(target));
    Changed();
}

// --- objects

void TMetafileCanvas::CreateObject(const TMfObject& object)
{
    // Slots below FWmfFirstFree are taken, so files that only create do not search the table each time.
    for (size_t i = FWmfFirstFree; i < FWmfUsed.size(); ++i) {
        // WMF records name an object by its slot, and a new object takes the lowest free one.
        // After slots 0 to 2 are filled and 1 is deleted, the next object becomes 1. Any other
        // choice would make later selections pick the wrong object.
        if (!FWmfUsed[i]) {
            FWmfObjects[i] = object;
            FWmfUsed[i] = true;
            FWmfFirstFree = i + 1;
            return;
        }
    }
    if (FWmfObjects.size() < MaxObjects) {
        FWmfObjects.push_back(object);
        FWmfUsed.push_back(true);
        FWmfFirstFree = FWmfUsed.size();
    }
}

void TMetafileCanvas::CreateObjectAt(uint32_t index, const TMfObject& object)
{
    // At the limit an existing index can still be replaced, but a new one is dropped; selecting it
    // later then changes nothing.
    if (FEmfObjects.contains(index) || size_t(FEmfObjects.size()) < MaxObjects)
        FEmfObjects.insert(index, object);
}

void TMetafileCanvas::SelectObject(uint32_t index)
{
    // This lives at function level because the pointer below may refer to it until the final
    // switch has copied from it.
    TMfObject stock;
    const TMfObject* object = nullptr;
    if (!FWmf && (index & 0x80000000u)) {
        // Stock objects.
        const uint32_t n = index & 0x7FFFFFFFu;
        static const TARGB brushColours[] = {0xFFFFFFFF, 0xFFC0C0C0, 0xFF808080, 0xFF404040, 0xFF000000};
        if (n <= 4) {
            stock.Kind = TMfObject::okBrush;
            stock.Brush.Color = brushColours[n];
        } else if (n == 5) {
            stock.Kind = TMfObject::okBrush;
            stock.Brush.Style = 1;
        } else if (n == 6 || n == 7) {
            stock.Kind = TMfObject::okPen;
            stock.Pen.Color = n == 6 ? 0xFFFFFFFF : 0xFF000000;
        } else if (n == 8) {
            stock.Kind = TMfObject::okPen;
            // StrokeShape draws nothing for style 5, so this is the pen without a line.
            stock.Pen.Style = 5;
        } else if (n >= 10 && n <= 17 && n != 15) {
            stock.Kind = TMfObject::okFont;
        } else {
            // Numbers 9, 15 and those above 17 leave the current selection as it is.
            return;
        }
        object = &stock;
    } else if (FWmf) {
        if (index < FWmfUsed.size() && FWmfUsed[index])
            object = &FWmfObjects[index];
    } else {
        auto it = FEmfObjects.constFind(index);
        if (it != FEmfObjects.constEnd())
            object = &it.value();
    }
    if (!object)
        return;
    // The attributes are copied into the state, so deleting or replacing the object later does not
    // change what is selected, and SaveDC and RestoreDC carry the selection along.
    switch (object->Kind) {
    case TMfObject::okPen: FState.Pen = object->Pen; break;
    case TMfObject::okBrush: FState.Brush = object->Brush; break;
    case TMfObject::okFont: FState.Font = object->Font; break;
    case TMfObject::okOther: break;
    }
}

void TMetafileCanvas::DeleteObject(uint32_t index)
{
    if (FWmf) {
        if (index < FWmfUsed.size()) {
            // The slot is freed but not removed, as removal would shift the indices of the objects
            // behind it. Lowering FWmfFirstFree lets the next CreateObject find the gap.
            FWmfUsed[index] = false;
            FWmfFirstFree = std::min<size_t>(FWmfFirstFree, index);
        }
    } else {
        FEmfObjects.remove(index);
    }
}

// --- drawing

void TMetafileCanvas::Prepare()
{
    if (!FDirty)
        return;
    // Clips are intersected into the graphics, so a changed clip cannot simply be set on top of
    // the last one: it could only shrink. Going back to the saved state drops the old clip and
    // transform, and saving again keeps a state to go back to next time.
    FGraphics->Restore(FSaved);
    FSaved = FGraphics->Save();
    if (FState.Clipped) {
        // The clip is kept in destination units, so it has to be set while the caller's own
        // transform is in force, before the logical mapping replaces it below.
        const TGPGraphicsPath clip = ToGPPath(FState.Clip, 2);
        FGraphics->SetClip(&clip, CombineModeIntersect);
    }
    const TGPMatrix full(LogicalToDest() * FBase);
    FGraphics->SetTransform(&full);
    FDirty = false;
}

void TMetafileCanvas::FillShape(const QPainterPath& path)
{
    const TMfBrush& b = FState.Brush;
    if (b.Style == mbsNull)
        return;
    Prepare();
    const TGPGraphicsPath gp = ToGPPath(path, FState.PolyFillMode);
    if (b.Style == mbsPattern) {
        FillPattern(gp, b);
    } else if (b.Style == mbsHatched) {
        // In background mode 2 the gaps between the hatch lines get the background colour;
        // otherwise 0 leaves them fully transparent.
        const TARGB back = FState.BkMode == 2 ? FState.BkColor : 0;
        const TGPHatchBrush brush(THatchStyle(std::clamp(b.Hatch, 0, 5)), b.Color, back);
        FGraphics->FillPath(&brush, &gp);
    } else {
        const TGPSolidBrush brush(b.Color);
        FGraphics->FillPath(&brush, &gp);
    }
}

void TMetafileCanvas::FillPattern(const TGPGraphicsPath& path, const TMfBrush& brush)
{
    // The recolouring below works on a copy: the first scanLine call detaches it from the brush's
    // image. A mono pattern can thus take the text and background colours in force at each fill.
    QImage tile = brush.Pattern;
    if (brush.Mono) {
        const QRgb text = FState.TextColor, back = FState.BkColor;
        for (int y = 0; y < tile.height(); ++y) {
            QRgb* line = reinterpret_cast<QRgb*>(tile.scanLine(y));
            for (int x = 0; x < tile.width(); ++x)
                line[x] = qGray(line[x]) < 128 ? text : back;
        }
    }
    // The brush works in logical units, the graphics' world while drawing.
    const QTransform logicalToDest = LogicalToDest();
    if (!logicalToDest.isInvertible())
        return;
    TGPBitmap bitmap(tile);
    TGPTextureBrush texture(&bitmap, WrapModeTile);
    // The graphics will apply the logical mapping to the texture as well, so its inverse is put in
    // here to cancel it. If 10 logical units make one destination unit and a pattern pixel is one
    // destination unit, the pixel becomes 10 logical units and is drawn 1 wide, whatever the
    // mapping does to the shape.
    const TGPMatrix pixelToLogical(FPatternToDest * logicalToDest.inverted());
    texture.SetTransform(&pixelToLogical);
    FGraphics->FillPath(&texture, &path);
}

void TMetafileCanvas::StrokeShape(const QPainterPath& path)
{
    const TMfPen& p = FState.Pen;
    // The style packs several fields: the line style in the low four bits, the cap from bit 8, the
    // join from bit 12 and the geometric flag at 0x10000. For example, 0x12201 is a geometric
    // dashed pen with flat caps and mitred joins.
    const int style = p.Style & 0x0F;
    if (style == 5)
        return;
    Prepare();
    // Width 0 (and cosmetic pens) draw one device pixel, whatever the mapping.
    TGPPen pen(p.Color, (p.Style & 0x10000) ? p.Width : (p.Width > 0 ? p.Width : 0.0f));
    if (style >= 1 && style <= 4) {
        // GDI's styles 1 to 4 (dash, dot, dash-dot, dash-dot-dot) have the same numbers in GDI+,
        // so the value can be cast.
        pen.SetDashStyle(TDashStyle(style));
    } else if (style == PsUserStyle && !p.Dashes.empty()) {
        // The pen's pattern counts in widths; a cosmetic pen's entries are pixels, its width one.
        const float unit = p.Width > 0 ? p.Width : 1.0f;
        // A pen 4 wide with entries 12 and 4 gets the pattern 3, 1; an entry of 0 becomes 0.01.
        std::vector<float> pattern;
        for (const float length : p.Dashes)
            pattern.push_back(std::max(length / unit, MinDashLength));
        pen.SetDashPattern(pattern);
    }
    const int cap = (p.Style >> 8) & 0x0F;
    const TLineCap lineCap = cap == 1 ? LineCapSquare : (cap == 2 ? LineCapFlat : LineCapRound);
    pen.SetLineCap(lineCap, lineCap, cap == 0 ? DashCapRound : DashCapFlat);
    const int join = (p.Style >> 12) & 0x0F;
    pen.SetLineJoin(join == 1 ? LineJoinBevel : (join == 2 ? LineJoinMiter : LineJoinRound));
    // Style 6 is GDI's inside frame: the line's width stays within the outline.
    if (style == 6)
        pen.SetAlignment(PenAlignmentInset);
    const TGPGraphicsPath gp = ToGPPath(path, FState.PolyFillMode);
    FGraphics->DrawPath(&pen, &gp);
}

void TMetafileCanvas::Shape(const QPainterPath& path, bool fill, bool stroke)
{
    // Inside a path bracket shapes are collected in logical units instead of drawn. Whether they
    // are filled or stroked is then up to the call that uses the path, with the pen and brush
    // selected at that time.
    if (FInPath) {
        FPath.addPath(path);
        FNewFigure = true;
        return;
    }
    if (fill)
        FillShape(path);
    if (stroke)
        StrokeShape(path);
}

QPainterPath TMetafileCanvas::Poly(const std::vector<QPointF>& points, bool close)
{
    QPainterPath path;
    if (points.empty())
        return path;
    path.moveTo(points[0]);
    for (size_t i = 1; i < points.size(); ++i)
        path.lineTo(points[i]);
    if (close)
        path.closeSubpath();
    return path;
}

void TMetafileCanvas::MoveTo(QPointF p)
{
    FState.Current = p;
    // The path itself is not touched until a line or curve follows, so a run of moves adds no
    // figures to it.
    FNewFigure = true;
}

// Lines and curves that go on from the current position continue the open figure; after a move, a closed
// figure or a shape of its own they begin a new one there.
void TMetafileCanvas::ContinueFigure()
{
    if (FNewFigure || FPath.elementCount() == 0 || FPath.currentPosition() != FState.Current)
        FPath.moveTo(FState.Current);
    FNewFigure = false;
}

void TMetafileCanvas::LineTo(QPointF p)
{
    if (FInPath) {
        ContinueFigure();
        FPath.lineTo(p);
    } else {
        StrokeShape(Poly({FState.Current, p}, false));
    }
    FState.Current = p;
}

void TMetafileCanvas::Polyline(const std::vector<QPointF>& points)
{
    // Unlike PolylineTo, this leaves the current position where it was.
    if (points.size() >= 2)
        Shape(Poly(points, false), false, true);
}

void TMetafileCanvas::PolylineTo(const std::vector<QPointF>& points)
{
    for (const QPointF& p : points)
        LineTo(p);
}

void TMetafileCanvas::Polygon(const std::vector<QPointF>& points)
{
    if (points.size() >= 2)
        Shape(Poly(points, true), true, true);
}

void TMetafileCanvas::PolyPolygon(const std::vector<std::vector<QPointF>>& polygons)
{
    // The polygons go into one path so that the fill mode sees them together: in alternate mode a
    // polygon inside another is a hole. Filled one by one, the inner one would be painted over.
    QPainterPath path;
    for (const auto& points : polygons)
        path.addPath(Poly(points, true));
    Shape(path, true, true);
}

void TMetafileCanvas::PolyPolyline(const std::vector<std::vector<QPointF>>& lines)
{
    QPainterPath path;
    for (const auto& points : lines)
        path.addPath(Poly(points, false));
    Shape(path, false, true);
}

void TMetafileCanvas::PolyBezier(const std::vector<QPointF>& points)
{
    if (points.size() < 4)
        return;
    QPainterPath path(points[0]);
    // The first point is the start and each curve takes three more. Of 8 points, 0 to 6 make two
    // curves and the last one is ignored.
    for (size_t i = 1; i + 2 < points.size(); i += 3)
        path.cubicTo(points[i], points[i + 1], points[i + 2]);
    Shape(path, false, true);
}

void TMetafileCanvas::PolyBezierTo(const std::vector<QPointF>& points)
{
    if (points.size() < 3)
        return;
    QPainterPath path(FState.Current);
    if (FInPath)
        ContinueFigure();
    QPainterPath& target = FInPath ? FPath : path;
    size_t i = 0;
    for (; i + 2 < points.size(); i += 3)
        target.cubicTo(points[i], points[i + 1], points[i + 2]);
    // The position moves to the end of the last whole curve: with 7 points the loop stops at i = 6
    // and the sixth point is taken. The size check above makes sure that at least one curve was
    // added, so i - 1 is valid.
    FState.Current = points[i - 1];
    if (!FInPath)
        StrokeShape(path);
}

void TMetafileCanvas::Rectangle(const QRectF& rect)
{
    QPainterPath path;
    path.addRect(Normalised(rect));
    Shape(path, true, true);
}

void TMetafileCanvas::RoundRect(const QRectF& rect, QSizeF corner)
{
    QPainterPath path;
    // GDI gives the full width and height of the corner ellipse and Qt wants its radii, so a 20 by
    // 10 corner becomes 10 and 5.
    path.addRoundedRect(Normalised(rect), std::abs(corner.width()) / 2, std::abs(corner.height()) / 2);
    Shape(path, true, true);
}

void TMetafileCanvas::Ellipse(const QRectF& rect)
{
    QPainterPath path;
    path.addEllipse(Normalised(rect));
    Shape(path, true, true);
}

void TMetafileCanvas::Arc(const QRectF& box, QPointF start, QPointF end, int kind)
{
    const QRectF rect = Normalised(box);
    if (rect.width() <= 0 || rect.height() <= 0)
        return;
    const QPointF c = rect.center();
    // Start and End give just a direction from the centre; they need not lie on the ellipse.
    const double a0 = std::atan2(start.y() - c.y(), start.x() - c.x()) * 180 / std::numbers::pi;
    const double a1 = std::atan2(end.y() - c.y(), end.x() - c.x()) * 180 / std::numbers::pi;
    // GDI runs counter-clockwise on the device; angles here grow clockwise where y points down.
    double sweep = a1 - a0;
    // This brings the sweep into the range from -360 up to, but not including, 0. From 0 to 90
    // degrees it becomes -270, the counter-clockwise way where y points down. A mapping that
    // mirrors one axis turns the direction round, and adding 360 makes it 90.
    while (sweep >= 0)
        sweep -= 360;
    if (LogicalToDest().determinant() < 0)
        sweep += 360;
    // Equal directions mean the whole ellipse. They give -360 above, but 0 under a mirrored
    // mapping, which would draw nothing without this.
    if (sweep == 0)
        sweep = 360;
    const QPointF startPoint = c
                               + QPointF(rect.width() / 2 * std::cos(a0 * std::numbers::pi / 180),
                                         rect.height() / 2 * std::sin(a0 * std::numbers::pi / 180));
    if (kind == 3 && FInPath) {
        // An arc from the current position goes on with the open figure.
        ContinueFigure();
        FPath.lineTo(startPoint);
        FPath.arcTo(rect, -a0, -sweep);
        FState.Current = FPath.currentPosition();
        return;
    }
    QPainterPath path;
    // A pie begins at the centre, so closing it draws the second radius; a chord begins on the arc
    // and closes with a straight line between its ends.
    if (kind == 2)
        path.moveTo(c), path.lineTo(startPoint);
    else if (kind == 3)
        path.moveTo(FState.Current), path.lineTo(startPoint);
    else
        path.moveTo(startPoint);
    // Qt's angles grow counter-clockwise with y up, so both signs flip.
    path.arcTo(rect, -a0, -sweep);
    if (kind == 1 || kind == 2)
        path.closeSubpath();
    if (kind == 3)
        FState.Current = path.currentPosition();
    Shape(path, kind == 1 || kind == 2, true);
}

void TMetafileCanvas::TextOut(QPointF ref, const QString& text, const QRectF* opaqueRect, const std::vector<double>& dx)
{
    if (FInPath)
        return;
    // The background box is painted before the check for empty text, so a record with a box and no
    // characters still fills it.
    if (opaqueRect) {
        QPainterPath box;
        box.addRect(Normalised(*opaqueRect));
        Prepare();
        const TGPSolidBrush back(FState.BkColor);
        const TGPGraphicsPath gp = ToGPPath(box, 1);
        FGraphics->FillPath(&back, &gp);
    }
    if (text.isEmpty())
        return;
    const TMfFont& f = FState.Font;
    int style = FontStyleRegular;
    if (f.Weight >= 600)
        style |= FontStyleBold;
    if (f.Italic)
        style |= FontStyleItalic;
    if (f.Underline)
        style |= FontStyleUnderline;
    if (f.StrikeOut)
        style |= FontStyleStrikeout;
    TGPFontFamily family(f.Face.isEmpty() ? QStringLiteral("Arial") : f.Face);
    const TGPFontFamily* use = family.IsAvailable() ? &family : TGPFontFamily::GenericSansSerif();
    const double ascent = use->GetCellAscent(style), descent = use->GetCellDescent(style);
    const double em = use->GetEmHeight(style);
    // A negative height is the em height, a positive one the cell height; 0 a default size.
    double emSize = std::abs(double(f.Height));
    // The cell height covers ascent and descent. For a face with ascent 1800, descent 600 and em
    // 2000, a height of 24 gives an em size of 24 * 2000 / 2400 = 20.
    if (f.Height > 0 && ascent + descent > 0)
        emSize = f.Height * em / (ascent + descent);
    if (emSize <= 0)
        emSize = 12;
    const TGPFont font(use, float(emSize), style, UnitWorld);
    // A width other than the face's own average stretches or condenses the glyphs.
    double stretch = 1;
    if (f.Width != 0) {
        // A requested width of 12 where the face averages 8 gives a stretch of 1.5. A face without
        // a usable average keeps its own widths.
        if (const double natural = AverageCharWidth(font); natural > 0)
            stretch = std::clamp(std::abs(double(f.Width)) / natural, 1 / MaxWidthScale, MaxWidthScale);
    }
    // Text goes upright, in logical units, but never upside down under a flipped y axis.
    Prepare();
    const QTransform t = LogicalToDest();
    const double flipY = t.m22() < 0 || (t.m22() == 0 && t.m21() > 0) ? -1 : 1;
    TGPRectF box;
    FGraphics->MeasureString(text, -1, &font, TGPPointF(0, 0), TGPStringFormat::GenericTypographic(), box);
    // With advances of its own each character goes where the writer put it, and the text is as wide as they say.
    const bool placed = !dx.empty() && dx.size() >= size_t(text.size());
    double advance = box.Width * stretch;
    if (placed)
        advance = std::accumulate(dx.begin(), dx.begin() + text.size(), 0.0);
    double x = 0, y = 0;
    const unsigned align = FState.TextAlign;
    // GDI's centre flag contains the bit of the right flag, and its baseline flag the bit of the
    // bottom flag. So the wider one is compared in full and tested first; otherwise centred text
    // would be taken as right-aligned. An advance of 80 then starts at -40.
    if ((align & mtaCenter) == mtaCenter)
        x = -advance / 2;
    else if (align & mtaRight)
        x = -advance;
    const double cellAscent = em > 0 ? emSize * ascent / em : emSize;
    if ((align & mtaBaseline) == mtaBaseline)
        y = -cellAscent;
    else if (align & mtaBottom)
        y = -box.Height;
    QTransform local = QTransform::fromScale(1, flipY);
    local.rotate(-double(f.Escapement) / 10.0 * flipY);
    local *= QTransform::fromTranslate(ref.x(), ref.y());
    // Positions along the baseline are logical units; the stretch applies to the glyphs only.
    const TGPMatrix full(QTransform::fromScale(stretch, 1) * local * t * FBase);
    FGraphics->SetTransform(&full);
    const TGPSolidBrush brush(FState.TextColor);
    if (!placed) {
        // The matrix stretches positions too, so x is divided by the stretch first: with a stretch
        // of 2, a position of 50 is passed as 25 and lands at 50.
        FGraphics->DrawString(text, -1, &font, TGPPointF(float(x / stretch), float(y)),
                              TGPStringFormat::GenericTypographic(), &brush);
    } else {
        double at = x;
        for (qsizetype i = 0; i < text.size();) {
            // A surrogate pair is drawn as one character, since its halves have no glyphs of their
            // own, and the advances of both halves are added before the next one.
            const qsizetype n =
                text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate() ? 2 : 1;
            FGraphics->DrawString(text.mid(i, n), -1, &font, TGPPointF(float(at / stretch), float(y)),
                                  TGPStringFormat::GenericTypographic(), &brush);
            for (qsizetype k = i; k < i + n; ++k)
                at += dx[size_t(k)];
            i += n;
        }
    }
    // The transform set above belongs to this text alone. Marking the state dirty makes the next
    // Prepare put the logical mapping back.
    FDirty = true;
}

void TMetafileCanvas::DrawBitmap(const QRectF& dest, const QImage& image, const QRectF& source, uint32_t rop)
{
    if (FInPath || image.isNull())
        return;
    QImage picture = StraightArgb32(image);
    // These three operations depend on the pixels below. The exact way is tried first, and when it
    // returns false the code goes on to an approximation by transparency.
    const bool combines = rop == RopSrcPaint || rop == RopSrcAnd || rop == RopSrcInvert;
    if (combines && CombineWithDestination(dest, picture, source, rop))
        return;
    // Where the pixels underneath cannot be read: what AND with white or OR and XOR with black leave unchanged
    // is see-through, which makes the mask pairs of old clip art right. OR lightens by the source's brightest
    // channel, exact over black and over white, so grey levels stay translucent.
    if (rop == RopSrcAnd)
        MakeColorRangeTransparent(picture, qRgb(255, 255, 255), qRgb(255, 255, 255));
    else if (rop == RopSrcPaint)
        picture = Lightening(picture);
    else if (rop == RopSrcInvert)
        MakeColorRangeTransparent(picture, qRgb(0, 0, 0), qRgb(0, 0, 0));
    // Any other operation with a source draws the source as it is.
    Prepare();
    TGPBitmap bitmap(picture);
    const QRectF d = dest;
    // The mode is put back after drawing because Prepare does not reset the graphics while the
    // state is clean, so it would carry over into later drawing.
    const TInterpolationMode before = FGraphics->GetInterpolationMode();
    FGraphics->SetInterpolationMode(FState.StretchMode == 4 ? InterpolationModeHighQualityBilinear
                                                            : InterpolationModeNearestNeighbor);
    FGraphics->DrawImage(&bitmap, TGPRectF(float(d.x()), float(d.y()), float(d.width()), float(d.height())),
                         float(source.x()), float(source.y()), float(source.width()), float(source.height()),
                         UnitPixel);
    FGraphics->SetInterpolationMode(before);
}

bool TMetafileCanvas::CombineWithDestination(const QRectF& dest, const QImage& image, const QRectF& source,
                                             uint32_t rop)
{
    // The result is true when the bitmap has been dealt with, even if no pixel was visible, and
    // false when the target cannot be read or written directly, so that DrawBitmap takes its other
    // way. Prepare comes first because the painter's transform and clip are read below.
    Prepare();
    QRect box;
    QImage layer;
    {
        QPainter& painter = FGraphics->painter();
        const QPaintDevice* device = painter.device();
        // Direct access needs a plain QImage under the raster engine, with one image pixel per
        // device unit. The cast to QImage further down relies on this test.
        if (!painter.isActive() || !device || device->devType() != QInternal::Image || device->devicePixelRatio() != 1
            || !painter.paintEngine() || painter.paintEngine()->type() != QPaintEngine::Raster)
            return false;
        const QImage::Format format = static_cast<const QImage*>(device)->format();
        if (format != QImage::Format_ARGB32_Premultiplied && format != QImage::Format_ARGB32
            && format != QImage::Format_RGB32)
            return false;
        // The bitmap as the graphics would place it, drawn alone: its pixels and where they land.
        const QTransform toDevice = painter.combinedTransform();
        // Cutting the box to the device keeps CombinePixels within the image's rows, whatever the
        // metafile gives as Dest.
        box = toDevice.mapRect(Normalised(dest))
                  .toAlignedRect()
                  .intersected(QRect(0, 0, device->width(), device->height()));
        QPainterPath clip;
        if (painter.hasClipping()) {
            // The painter reports its clip in its own coordinates, so it is mapped to device
            // pixels before it is compared with the box.
            clip = toDevice.map(painter.clipPath());
            box = box.intersected(clip.boundingRect().toAlignedRect());
        }
        if (box.isEmpty())
            return true;
        layer = QImage(box.size(), QImage::Format_ARGB32_Premultiplied);
        // Alpha 0 marks pixels the bitmap does not reach, and CombinePixels skips those.
        layer.fill(0);
        QPainter drawer(&layer);
        // The clip is in device pixels and needs just the shift to the layer's corner. It is set
        // before setTransform replaces that shift with the full mapping. The block ends the
        // layer's painter before the layer's pixels are read.
        drawer.translate(-box.topLeft());
        if (painter.hasClipping())
            drawer.setClipPath(clip);
        drawer.setTransform(toDevice * QTransform::fromTranslate(-box.x(), -box.y()));
        drawer.setRenderHint(QPainter::SmoothPixmapTransform, FState.StretchMode == 4);
        drawer.drawImage(dest, image, source);
    }
    // The pixels underneath are read and written while nothing paints on them.
    FGraphics->endPainting();
    QPaintDevice* device = FGraphics->device();
    // If something else still paints on the device, its pixels are left alone and the caller falls
    // back.
    if (!device || device->paintingActive())
        return false;
    CombinePixels(*static_cast<QImage*>(device), box.topLeft(), layer, rop);
    return true;
}

void TMetafileCanvas::PatBlt(const QRectF& dest, uint32_t rop)
{
    if (FInPath)
        return;
    QPainterPath path;
    path.addRect(Normalised(dest));
    // Copying the pattern is the same as filling the rectangle with the selected brush, so null,
    // hatched and pattern brushes behave as they do for shapes.
    if (rop == RopPatCopy) {
        FillShape(path);
        return;
    }
    if (rop != RopBlackness && rop != RopWhiteness && rop != RopDstInvert)
        return;
    Prepare();
    // Inverting the destination cannot be done through the graphics; black is the closest look.
    const TGPSolidBrush brush(rop == RopWhiteness ? 0xFFFFFFFF : 0xFF000000);
    const TGPGraphicsPath gp = ToGPPath(path, 1);
    FGraphics->FillPath(&brush, &gp);
}

// --- paths

void TMetafileCanvas::BeginPath()
{
    FInPath = true;
    // Starting a path drops one that was finished but not used.
    FPath = QPainterPath();
    FNewFigure = true;
}

void TMetafileCanvas::EndPath()
{
    // The path is kept here: filling, stroking or clipping comes after the bracket has ended, and
    // those calls empty it.
    FInPath = false;
}

void TMetafileCanvas::AbortPath()
{
    FInPath = false;
    FPath = QPainterPath();
}

void TMetafileCanvas::CloseFigure()
{
    if (FInPath) {
        FPath.closeSubpath();
        // Closing does not move the current position, so a following line must begin a new figure
        // there instead of at the closed figure's start.
        FNewFigure = true;
    }
}

void TMetafileCanvas::FillPath()
{
    // FillShape is called directly, not through Shape, which would add the path to itself if the
    // bracket were still open. The points are logical, so the mapping in force now decides where
    // they land.
    FillShape(FPath);
    FPath = QPainterPath();
}

void TMetafileCanvas::StrokePath()
{
    StrokeShape(FPath);
    FPath = QPainterPath();
}

void TMetafileCanvas::StrokeAndFillPath()
{
    // The fill goes first because the line straddles the edge and its inner half would be covered
    // otherwise. The path is emptied after both have used it.
    FillShape(FPath);
    StrokeShape(FPath);
    FPath = QPainterPath();
}

void TMetafileCanvas::SelectClipPath(int mode)
{
    // Clips are stored in destination units, so they stay in place when the mapping changes later.
    // The fill rule is set before combining, as it decides which parts of overlapping figures
    // count as inside.
    QPainterPath area = LogicalToDest().map(FPath);
    area.setFillRule(FState.PolyFillMode == 2 ? Qt::WindingFill : Qt::OddEvenFill);
    CombineClip(area, mode);
    FPath = QPainterPath();
}

// --- clipping

void TMetafileCanvas::CombineClip(const QPainterPath& destArea, int mode)
{
    TState& s = FState;
    switch (mode) {
    case 1:
        // Without a clip everything is visible, so the intersection is the area itself.
        s.Clip = s.Clipped ? s.Clip.intersected(destArea) : destArea;
        s.Clipped = true;
        break;
    case 2:
        // Adding to an unlimited area leaves it unlimited, so there is nothing to store.
        if (s.Clipped)
            s.Clip = s.Clip.united(destArea);
        break;
    case 3:
        if (s.Clipped)
            s.Clip = s.Clip.united(destArea).subtracted(s.Clip.intersected(destArea));
        break;
    case 4:
        if (!s.Clipped) {
            // Everything but the area: start from far beyond anything drawn.
            s.Clip = QPainterPath();
            s.Clip.addRect(QRectF(-1e7, -1e7, 2e7, 2e7));
            s.Clipped = true;
        }
        s.Clip = s.Clip.subtracted(destArea);
        break;
    case 5:
        s.Clip = destArea;
        s.Clipped = true;
        break;
    default: return;
    }
    Changed();
}

void TMetafileCanvas::IntersectClipRect(const QRectF& rect)
{
    // The rectangle is mapped as a path because a rotating world transform turns it into a shape
    // that a QRectF could not hold.
    QPainterPath path;
    path.addRect(Normalised(rect));
    CombineClip(LogicalToDest().map(path), 1);
}

void TMetafileCanvas::ExcludeClipRect(const QRectF& rect)
{
    QPainterPath path;
    path.addRect(Normalised(rect));
    CombineClip(LogicalToDest().map(path), 4);
}

void TMetafileCanvas::SelectClipRegion(const QPainterPath& deviceRegion, int mode)
{
    // Region data is already in device units, so the world transform and the window do not apply
    // to it.
    CombineClip(FDeviceToDest.map(deviceRegion), mode);
}

void TMetafileCanvas::FillRegion(const QPainterPath& deviceRegion)
{
    // FillShape draws in logical units, so the device region is taken back through the inverse
    // mapping, which the drawing then undoes. Without an inverse nothing is filled.
    const QTransform toDevice = FState.World * PageToDevice();
    if (toDevice.isInvertible())
        FillShape(toDevice.inverted().map(deviceRegion));
}

void TMetafileCanvas::ResetClip()
{
    // This drops the metafile's own clip. One the caller had set before is part of the saved
    // graphics state and stays in force.
    FState.Clipped = false;
    FState.Clip = QPainterPath();
    Changed();
}

void TMetafileCanvas::OffsetClip(QPointF delta)
{
    if (!FState.Clipped)
        return;
    // Delta is a distance, so the mapped origin is subtracted to remove the shifts. With a scale
    // of 2 and a shift of 100, a delta of 5 gives 110 - 100 = 10.
    const QPointF d = (PageToDevice() * FDeviceToDest).map(delta) - (PageToDevice() * FDeviceToDest).map(QPointF());
    FState.Clip.translate(d);
    Changed();
}
