// The device context a metafile plays on: mapping, objects, saved states, paths, clipping and drawing.
#pragma once

#include "platform/gdiplus/gdiplus.h"
#include "platform/wintypes.h"

#include <QHash>
#include <QImage>
#include <QPainterPath>
#include <QString>
#include <QTransform>

#include <vector>

class TGPGraphics;

struct TMfPen {
    int Style = 0;   // PS_SOLID .. PS_INSIDEFRAME and PS_USERSTYLE in the low bits, end cap and join above
    float Width = 0; // logical units; 0 draws one device pixel
    TARGB Color = 0xFF000000;
    std::vector<float> Dashes; // PS_USERSTYLE: dash, gap, dash … in logical units (device pixels for width 0)
};

// Brush styles of the player: GDI's solid, hollow and hatched, and pattern brushes with their bitmap.
enum : int { mbsSolid = 0, mbsNull = 1, mbsHatched = 2, mbsPattern = 3 };

struct TMfBrush {
    int Style = mbsSolid;
    TARGB Color = 0xFFFFFFFF;
    int Hatch = 0;
    QImage Pattern;    // mbsPattern: the tile, one pixel per pattern pixel
    bool Mono = false; // a monochrome pattern: dark pixels take the text colour, light ones the background colour
};

struct TMfFont {
    int Height = 0;
    int Width = 0; // average character width; 0 the face's own

    int Escapement = 0; // tenths of a degree, counter-clockwise
    int Weight = 400;
    bool Italic = false;
    bool Underline = false;
    bool StrikeOut = false;
    QString Face;
};

struct TMfObject {
    enum TKind { okPen, okBrush, okFont, okOther } Kind = okOther;
    TMfPen Pen;
    TMfBrush Brush;
    TMfFont Font;
};

// GDI text alignment bits.
enum : unsigned { mtaRight = 2, mtaCenter = 6, mtaBottom = 8, mtaBaseline = 24 };

class TMetafileCanvas {
public:
    // DeviceToDest takes the metafile's device space (WMF: its logical units) to the graphics'
    // world units at the start of playback.
    TMetafileCanvas(TGPGraphics* graphics, const QTransform& deviceToDest, bool wmf);
    ~TMetafileCanvas();
    TMetafileCanvas(const TMetafileCanvas&) = delete;
    TMetafileCanvas& operator=(const TMetafileCanvas&) = delete;

    // Mapping.
    void SetMapMode(int mode);
    void SetWindowOrg(QPointF org);
    void SetWindowExt(QSizeF ext);
    void SetViewportOrg(QPointF org);
    void SetViewportExt(QSizeF ext);
    void OffsetWindowOrg(QPointF delta) { SetWindowOrg(FState.WinOrg + delta); }
    void OffsetViewportOrg(QPointF delta) { SetViewportOrg(FState.VpOrg + delta); }
    void ScaleWindowExt(int xNum, int xDenom, int yNum, int yDenom);
    void ScaleViewportExt(int xNum, int xDenom, int yNum, int yDenom);
    void SetWorldTransform(const QTransform& t);
    // EMF MWT_IDENTITY 1, MWT_LEFTMULTIPLY 2, MWT_RIGHTMULTIPLY 3, MWT_SET 4.
    void ModifyWorldTransform(const QTransform& t, int mode);
    // Reference device pixels per millimetre (EMF metric map modes).
    void SetDeviceResolution(double pixelsPerMmX, double pixelsPerMmY);
    // Where one pixel of a pattern brush lands in the destination (EMF: a reference device pixel, as the
    // picture was drawn); anchored at its origin.
    void SetPatternPixel(const QTransform& pixelToDest) { FPatternToDest = pixelToDest; }

    // Saved states: a negative number counts back from the top, a positive one names a level.
    void SaveDC();
    void RestoreDC(int which);

    // Objects. WMF puts a new object into the lowest free slot; EMF names its slot.
    void CreateObject(const TMfObject& object);
    void CreateObjectAt(uint32_t index, const TMfObject& object);
    void SelectObject(uint32_t index);
    void DeleteObject(uint32_t index);

    void SetTextColor(TARGB color) { FState.TextColor = color; }
    void SetBkColor(TARGB color) { FState.BkColor = color; }
    void SetBkMode(int mode) { FState.BkMode = mode; }
    void SetPolyFillMode(int mode) { FState.PolyFillMode = mode; }
    void SetTextAlign(unsigned align) { FState.TextAlign = align; }
    // HALFTONE (4) smooths stretched bitmaps; the other modes take the nearest pixel, as GDI does.
    void SetStretchBltMode(int mode) { FState.StretchMode = mode; }

    // Drawing, in logical units.
    void MoveTo(QPointF p);
    void LineTo(QPointF p);
    void Polyline(const std::vector<QPointF>& points);
    void PolylineTo(const std::vector<QPointF>& points);
    void Polygon(const std::vector<QPointF>& points);
    void PolyPolygon(const std::vector<std::vector<QPointF>>& polygons);
    void PolyPolyline(const std::vector<std::vector<QPointF>>& lines);
    void PolyBezier(const std::vector<QPointF>& points);
    void PolyBezierTo(const std::vector<QPointF>& points);
    void Rectangle(const QRectF& rect);
    void RoundRect(const QRectF& rect, QSizeF corner);
    void Ellipse(const QRectF& rect);
    // Kind: 0 arc, 1 chord, 2 pie, 3 arc from the current position (ArcTo).
    void Arc(const QRectF& rect, QPointF start, QPointF end, int kind);
    // Dx, when given, holds each character's advance in logical units (one per UTF-16 unit).
    void TextOut(QPointF ref, const QString& text, const QRectF* opaqueRect, const std::vector<double>& dx = {});
    // Source rectangle in the picture's pixels (top-down); Rop the raster operation.
    void DrawBitmap(const QRectF& dest, const QImage& image, const QRectF& source, uint32_t rop);
    // A raster operation without source: the brush, black or white over the rectangle.
    void PatBlt(const QRectF& dest, uint32_t rop);

    // Paths (EMF).
    void BeginPath();
    void EndPath();
    void AbortPath();
    void CloseFigure();
    void FillPath();
    void StrokePath();
    void StrokeAndFillPath();
    // Region modes: RGN_AND 1, RGN_OR 2, RGN_XOR 3, RGN_DIFF 4, RGN_COPY 5.
    void SelectClipPath(int mode);

    // Clipping in logical units, or device units for regions.
    void IntersectClipRect(const QRectF& rect);
    void ExcludeClipRect(const QRectF& rect);
    void SelectClipRegion(const QPainterPath& deviceRegion, int mode);
    // Fills a region of device units with the current brush.
    void FillRegion(const QPainterPath& deviceRegion);
    void ResetClip();
    void OffsetClip(QPointF delta);

    QPointF CurrentPosition() const { return FState.Current; }

private:
    struct TState {
        int MapMode = 1;
        QPointF WinOrg;
        QSizeF WinExt{1, 1};
        QPointF VpOrg;
        QSizeF VpExt{1, 1};
        QTransform World;
        TMfPen Pen;
        TMfBrush Brush;
        TMfFont Font;
        TARGB TextColor = 0xFF000000;
        TARGB BkColor = 0xFFFFFFFF;
        int BkMode = 2;       // OPAQUE
        int PolyFillMode = 1; // ALTERNATE
        unsigned TextAlign = 0;
        int StretchMode = 1;
        QPointF Current;
        bool Clipped = false;
        QPainterPath Clip; // in destination units
    };

    QTransform PageToDevice() const;
    QTransform LogicalToDest() const;
    // Sets the graphics to draw logical units under the clip.
    void Prepare();
    void Changed() { FDirty = true; }
    // Adds to the open path, or fills and strokes at once.
    void Shape(const QPainterPath& path, bool fill, bool stroke);
    void FillShape(const QPainterPath& path);
    void StrokeShape(const QPainterPath& path);
    void CombineClip(const QPainterPath& destArea, int mode);
    // The pattern brush's tile in its colours and the brush that repeats it from the pattern origin.
    void FillPattern(const TGPGraphicsPath& path, const TMfBrush& brush);
    // OR, AND or XOR of the bitmap with the pixels under it, where the graphics paints on a picture in
    // memory; false where those pixels cannot be read.
    bool CombineWithDestination(const QRectF& dest, const QImage& image, const QRectF& source, uint32_t rop);
    // Begins a figure of the open path at the current position unless the last one goes on from there.
    void ContinueFigure();
    static QPainterPath Poly(const std::vector<QPointF>& points, bool close);

    TGPGraphics* FGraphics;
    QTransform FDeviceToDest;
    QTransform FPatternToDest;
    QTransform FBase;
    bool FWmf;
    unsigned FSaved = 0;
    bool FDirty = true;
    double FPxPerMmX = 1;
    double FPxPerMmY = 1;
    TState FState;
    std::vector<TState> FStack;
    std::vector<TMfObject> FWmfObjects;
    std::vector<bool> FWmfUsed;
    size_t FWmfFirstFree = 0;
    QHash<uint32_t, TMfObject> FEmfObjects;
    bool FInPath = false;
    QPainterPath FPath;
    bool FNewFigure = true; // the next line or curve of the path begins a figure
};
