// Graphics: a drawing surface with world and page transforms, clip, state stack, strokes, fills and images.
#pragma once

#include "platform/gdiplus/gptypes.h"
#include "platform/gdiplus/gpmatrix.h"
#include "platform/wintypes.h"

#include <QImage>
#include <QPainterPath>
#include <QTransform>

#include <memory>
#include <optional>
#include <vector>

class QPainter;
class QPaintDevice;
class QString;
class TGPBrush;
class TGPFont;
class TGPGraphicsPath;
class TGPStringFormat;
class TGPImage;
class TGPImageAttributes;
class TGPPen;
class TGPRegion;

namespace fontfaces {
struct TFontFace;
}

// One glyph of a face, its origin at X, Y (world units), drawn X-scaled by ScaleX about its origin.
struct TGlyphPlace {
    uint32_t glyph = 0;
    float x = 0;
    float y = 0;
    float scaleX = 1;
};

// How far apart a world's scales across and down may be for glyphs drawn from the glyph cache (as a fraction): a
// window's sheet rounded to whole pixels, not a device of another resolution across.
constexpr double MaxGlyphStretch = 0.01;

enum TCoordinateSpace : int { CoordinateSpaceWorld = 0, CoordinateSpacePage = 1, CoordinateSpaceDevice = 2 };
using TGraphicsState = unsigned;

class TGPGraphics {
public:
    // A graphics on a paint device; dpi 0 takes the device's own resolution. The painter starts
    // with the first drawing, so a graphics used only for measuring never opens the device.
    explicit TGPGraphics(QPaintDevice* device, float dpiX = 0, float dpiY = 0);
    // A graphics on a painter someone else opened (a widget's paint event); its transform is the base.
    explicit TGPGraphics(QPainter* painter, float dpiX = 0, float dpiY = 0);
    // A graphics on an image; the image's resolution is the graphics' resolution.
    explicit TGPGraphics(TGPImage* image);
    TGPGraphics(const TGPGraphics&) = delete;
    TGPGraphics& operator=(const TGPGraphics&) = delete;
    virtual ~TGPGraphics();

    static TGPGraphics* FromImage(TGPImage* image) { return new TGPGraphics(image); }

    TStatus GetLastStatus() const { return FLastStatus; }
    // What this graphics draws on; null for a graphics on nothing.
    QPaintDevice* device() const;
    float GetDpiX() const { return FDpiX; }
    float GetDpiY() const { return FDpiY; }

    TStatus SetPageUnit(TUnit unit);
    TUnit GetPageUnit() const { return FState.pageUnit; }
    TStatus SetPageScale(float scale);
    float GetPageScale() const { return FState.pageScale; }

    TStatus SetSmoothingMode(TSmoothingMode mode);
    TSmoothingMode GetSmoothingMode() const { return FState.smoothing; }
    TStatus SetTextRenderingHint(TTextRenderingHint hint);
    TTextRenderingHint GetTextRenderingHint() const { return FState.textHint; }
    TStatus SetInterpolationMode(TInterpolationMode mode);
    TInterpolationMode GetInterpolationMode() const { return FState.interpolation; }
    TStatus SetPixelOffsetMode(TPixelOffsetMode mode);
    TPixelOffsetMode GetPixelOffsetMode() const { return FState.pixelOffset; }
    TStatus SetCompositingMode(TCompositingMode mode);
    TCompositingMode GetCompositingMode() const { return FState.compositing; }

    // World transform; operations default to prepend (applied before the transform in force).
    TStatus SetTransform(const TGPMatrix* matrix);
    TStatus GetTransform(TGPMatrix* matrix) const;
    TStatus ResetTransform();
    TStatus MultiplyTransform(const TGPMatrix* matrix, TMatrixOrder order = MatrixOrderPrepend);
    TStatus TranslateTransform(float dx, float dy, TMatrixOrder order = MatrixOrderPrepend);
    TStatus ScaleTransform(float sx, float sy, TMatrixOrder order = MatrixOrderPrepend);
    TStatus RotateTransform(float angle, TMatrixOrder order = MatrixOrderPrepend);
    TStatus TransformPoints(TCoordinateSpace destSpace, TCoordinateSpace srcSpace, TGPPointF* points, int count) const;

    // Clip, kept in device space so that later transforms do not move it.
    TStatus SetClip(const TGPRectF& rect, TCombineMode mode = CombineModeReplace);
    TStatus SetClip(const TGPGraphicsPath* path, TCombineMode mode = CombineModeReplace);
    TStatus SetClip(const TGPRegion* region, TCombineMode mode = CombineModeReplace);
    TStatus ResetClip();
    TStatus IntersectClip(const TGPRectF& rect) { return SetClip(rect, CombineModeIntersect); }
    TStatus IntersectClip(const TGPRegion* region) { return SetClip(region, CombineModeIntersect); }
    TStatus ExcludeClip(const TGPRectF& rect) { return SetClip(rect, CombineModeExclude); }
    TStatus ExcludeClip(const TGPRegion* region) { return SetClip(region, CombineModeExclude); }
    TStatus TranslateClip(float dx, float dy);
    TStatus GetClip(TGPRegion* region) const;
    TStatus GetClipBounds(TGPRectF& rect) const;
    // The clip's bounds within the device, in world units: what drawing can still reach.
    TStatus GetVisibleClipBounds(TGPRectF& rect) const;
    bool IsClipEmpty() const;
    bool IsVisible(float x, float y) const;
    // Bounds of a region (world units) in device units on this graphics.
    TStatus GetRegionBounds(const TGPRegion* region, TGPRectF& rect) const;

    TGraphicsState Save();
    TStatus Restore(TGraphicsState state);

    TStatus Clear(TARGB color);

    TStatus DrawLine(const TGPPen* pen, float x1, float y1, float x2, float y2);
    TStatus DrawLine(const TGPPen* pen, const TGPPointF& pt1, const TGPPointF& pt2);
    TStatus DrawLines(const TGPPen* pen, const TGPPointF* points, int count);
    TStatus DrawArc(const TGPPen* pen, float x, float y, float width, float height, float startAngle, float sweepAngle);
    TStatus DrawArc(const TGPPen* pen, const TGPRectF& rect, float startAngle, float sweepAngle);
    TStatus DrawBezier(const TGPPen* pen, const TGPPointF& pt1, const TGPPointF& pt2, const TGPPointF& pt3,
                       const TGPPointF& pt4);
    TStatus DrawRectangle(const TGPPen* pen, const TGPRectF& rect);
    TStatus DrawRectangle(const TGPPen* pen, float x, float y, float width, float height);
    TStatus DrawEllipse(const TGPPen* pen, const TGPRectF& rect);
    TStatus DrawEllipse(const TGPPen* pen, float x, float y, float width, float height);
    TStatus DrawPie(const TGPPen* pen, const TGPRectF& rect, float startAngle, float sweepAngle);
    TStatus DrawPolygon(const TGPPen* pen, const TGPPointF* points, int count);
    TStatus DrawCurve(const TGPPen* pen, const TGPPointF* points, int count, float tension = 0.5f);
    TStatus DrawClosedCurve(const TGPPen* pen, const TGPPointF* points, int count, float tension = 0.5f);
    TStatus DrawPath(const TGPPen* pen, const TGPGraphicsPath* path);

    TStatus FillRectangle(const TGPBrush* brush, const TGPRectF& rect);
    TStatus FillRectangle(const TGPBrush* brush, float x, float y, float width, float height);
    TStatus FillEllipse(const TGPBrush* brush, const TGPRectF& rect);
    TStatus FillEllipse(const TGPBrush* brush, float x, float y, float width, float height);
    TStatus FillPie(const TGPBrush* brush, const TGPRectF& rect, float startAngle, float sweepAngle);
    TStatus FillPolygon(const TGPBrush* brush, const TGPPointF* points, int count,
                        TFillMode fillMode = FillModeAlternate);
    TStatus FillClosedCurve(const TGPBrush* brush, const TGPPointF* points, int count,
                            TFillMode fillMode = FillModeAlternate, float tension = 0.5f);
    TStatus FillPath(const TGPBrush* brush, const TGPGraphicsPath* path);
    TStatus FillRegion(const TGPBrush* brush, const TGPRegion* region);

    // At its physical size (its pixels over its resolution).
    TStatus DrawImage(TGPImage* image, float x, float y);
    TStatus DrawImage(TGPImage* image, const TGPRectF& destRect);
    TStatus DrawImage(TGPImage* image, float x, float y, float width, float height);
    TStatus DrawImage(TGPImage* image, const TGPRectF& destRect, float srcX, float srcY, float srcWidth,
                      float srcHeight, TUnit srcUnit, const TGPImageAttributes* attributes = nullptr);
    TStatus DrawImage(TGPImage* image, const TGPRect& destRect, int srcX, int srcY, int srcWidth, int srcHeight,
                      TUnit srcUnit, const TGPImageAttributes* attributes = nullptr);

    // Text with GDI+ placement: the top left of the first line cell at the origin or in the layout
    // rectangle as the format aligns it; Length -1 takes the whole text; no format is the generic default.
    // Program addition: glyphs of Face at EmSize world units (y down) in one colour, drawn from Qt's glyph cache as
    // FillPath would fill their outlines. False, drawing nothing, where only the outlines give that picture: no
    // raster device, no anti-aliasing, a turned or slanted world, scales across and down more than MaxGlyphStretch
    // apart, another compositing mode.
    bool DrawGlyphs(const fontfaces::TFontFace& face, double emSize, const std::vector<TGlyphPlace>& glyphs,
                    TARGB color);
    TStatus DrawString(const QString& text, int length, const TGPFont* font, const TGPRectF& layoutRect,
                       const TGPStringFormat* format, const TGPBrush* brush);
    TStatus DrawString(const QString& text, int length, const TGPFont* font, const TGPPointF& origin,
                       const TGPStringFormat* format, const TGPBrush* brush);
    TStatus MeasureString(const QString& text, int length, const TGPFont* font, const TGPRectF& layoutRect,
                          const TGPStringFormat* format, TGPRectF& boundingBox, int* codepointsFitted = nullptr,
                          int* linesFilled = nullptr) const;
    TStatus MeasureString(const QString& text, int length, const TGPFont* font, const TGPPointF& origin,
                          const TGPStringFormat* format, TGPRectF& boundingBox) const;
    // One region per measurable character range of the format.
    TStatus MeasureCharacterRanges(const QString& text, int length, const TGPFont* font, const TGPRectF& layoutRect,
                                   const TGPStringFormat* format, int regionCount, TGPRegion* regions) const;
    // The font's em size in this graphics' page units (world units before the world transform).
    double FontEmSize(const TGPFont* font) const;

    // Program addition: a rounded rectangle as nine separate strokes (no joins, dashes restart).
    TStatus DrawRoundRect(const TGPPen* pen, const TGPRectF& rect, float roundW, float roundH);
    TStatus DrawRoundRect(const TGPPen* pen, const TGPRect& rect, int roundW, int roundH);
    TStatus DrawRoundRect(const TGPPen* pen, const TRect& rect, int roundW, int roundH);

    // The painter with this graphics' transform, clip and hints applied; begun on first use.
    QPainter& painter();
    // World to device: world transform, then page unit and scale, then the base of a borrowed painter.
    QTransform worldToDevice() const;
    QTransform pageTransform() const;
    // World to device for strokes and fills: anti-aliased with pixel centres on whole coordinates (the
    // default pixel offset), shapes move half a pixel, as Qt puts pixel centres between whole
    // coordinates. A one-pixel line on a whole coordinate then covers one pixel row, not two half ones.
    QTransform shapeTransform() const;
    // Ends painting on an image so that its pixels can be read or locked; drawing begins again later.
    void endPainting();
    // The image under this graphics is being destroyed: stop painting and forget it.
    void imageGone();

protected:
    TStatus setStatus(TStatus status) { return FLastStatus = status; }

private:
    struct State {
        QTransform world;
        TUnit pageUnit = UnitDisplay;
        float pageScale = 1.0f;
        TSmoothingMode smoothing = SmoothingModeDefault;
        TTextRenderingHint textHint = TextRenderingHintSystemDefault;
        TInterpolationMode interpolation = InterpolationModeDefault;
        TPixelOffsetMode pixelOffset = PixelOffsetModeDefault;
        TCompositingMode compositing = CompositingModeSourceOver;
        bool clipInfinite = true;
        QPainterPath clip; // device space
        // Tells clips apart without comparing paths: a new number for every change of the clip.
        unsigned clipSerial = 0;
    };

    void combineClip(const QPainterPath& deviceArea, bool infinite, TCombineMode mode);
    TStatus strokePath(const TGPPen* pen, const TGPGraphicsPath& path);
    TStatus fillPath(const TGPBrush* brush, const QPainterPath& path);
    // The device clip when it is no device rectangle, the painter does not hold it yet and the path, mapped
    // to the device, is a convex polygon that covers it wholly.
    std::optional<QPainterPath> clipWithin(const QPainterPath& path, const QTransform& toDevice) const;
    void beginPainting();
    // The painter with transform and hints but no clip; the next painter() call sets the clip again.
    QPainter& painterWithoutClip();
    void applyState(bool withClip);
    bool imageLocked() const;

    QPaintDevice* FDevice = nullptr;
    TGPImage* FImage = nullptr;
    // What the painter paints on for an image: its pixels, under an image of the painter's own (see PaintTarget).
    QImage FPaintTarget;
    QPainter* FPainter = nullptr;
    std::unique_ptr<QPainter> FOwnedPainter;
    bool FBorrowed = false;
    QTransform FBase;
    // The clip a borrowed painter came with (device space); our clip never reaches beyond it.
    bool FHasBaseClip = false;
    QPainterPath FBaseClip;
    float FDpiX = 96;
    float FDpiY = 96;
    State FState;
    bool FStateDirty = true;
    // The clip the painter holds: rasterising a clip costs as much as a fill, so it is set only when it changed.
    std::optional<unsigned> FPainterClip;
    unsigned FLastClipSerial = 0;
    std::vector<std::pair<TGraphicsState, State>> FSaved;
    TGraphicsState FNextState = 1;
    TStatus FLastStatus = Ok;
};
