// A laid-out text as one glyph path per character: splitting, twisting, glow, multi-colour fills, line rectangles.
#pragma once

#include "drawing/gphelpers.h"
#include "foundation/objpool.h"
#include "platform/gdiplus/gdiplus.h"

#include <QImage>
#include <QString>

#include <memory>
#include <vector>

class TMyGraphics;

using TCharAngles = std::vector<float>;
using TPointFDynArray = std::vector<TGPPointF>;
using TRectFDynArray = std::vector<TGPRectF>;

// Path effects painted by the fills library; the text engine draws through this interface so it
// needs no link to the library above it. Nothing is drawn until the fills library installs one.
class TTextPathEffects {
public:
    virtual ~TTextPathEffects() = default;
    // A fading border around Path: a solid core of CoreFraction × Size, then wider translucent pens.
    virtual void DrawPathSoftBorder(TMyGraphics* graphics, const TGPGraphicsPath* path, TARGB color, float size,
                                    float coreFraction, bool flag) = 0;
};
void SetTextPathEffects(TTextPathEffects* effects);
TTextPathEffects* TextPathEffects();

class TGPTextCharInfo {
public:
    explicit TGPTextCharInfo(const TGPGraphicsPath* path);
    // Turns Path (the caller's) by −Rotate about its bounds' centre and moves it by Offset.
    TGPTextCharInfo(TGPGraphicsPath* path, float rotate, const TGPPointF& offset);
    // Path is built about the origin, which lands on Center; the cell takes LineRect's top and height.
    TGPTextCharInfo(const TGPGraphicsPath* path, const TGPPointF& center, float rotate, const TGPRectF& lineRect);
    TGPTextCharInfo(const TGPGraphicsPath* path, const TGPRectF& bounds);

    const TGPGraphicsPath* CharPath() const { return FCharPath.get(); }
    TGPGraphicsPath* CharPath() { return FCharPath.get(); }
    const TGPRectF& CharRect() const { return FCharRect; }
    float Rotate() const { return FRotate; }
    void SetRotate(float value) { FRotate = value; }
    TGPPointF Center() const { return FCenter; }
    void SetCenter(const TGPPointF& value) { FCenter = value; }
    bool NewLine() const { return FNewLine; }
    void SetNewLine(bool value) { FNewLine = value; }

    void MoveAndRotate(const TGPPointF& charPos, float angle);
    float HalfWidth() const { return FCenter.X - FCharRect.X; }

    // The character thickened by Thickness, united into Region, with its extreme points.
    void AddOversized(TGPRegion* region, float thickness, TGPPointF& ptl, TGPPointF& pbl, TGPPointF& ptr,
                      TGPPointF& pbr) const;
    // The same area as overlapping runs filled by the winding rule, with its extreme points.
    TGPGraphicsPath OversizedRuns(float thickness, TGPPointF& ptl, TGPPointF& pbl, TGPPointF& ptr,
                                  TGPPointF& pbr) const;
    void AddBoundsPath(TGPGraphicsPath* boundsPath, float thickness, TGPPointF& ptl, TGPPointF& pbl, TGPPointF& ptr,
                       TGPPointF& pbr) const;
    void DrawOversized(TMyGraphics* graphics, TARGB color, float thickness) const;
    void AddOversized(TMyGraphics* graphics, TARGB color, float thickness) const;

    friend class TGPTextCharPaths;

private:
    std::unique_ptr<TGPGraphicsPath> FCharPath;
    float FRotate = 0;
    TGPRectF FCharRect;
    TGPPointF FCenter;
    bool FNewLine = false;
};

class TGPTextCharPaths {
public:
    TGPTextCharPaths();
    TGPTextCharPaths(const TGPGraphicsPath* textPath, const TGPRectF& txtRect, float lineHeight);
    // FirstIndex: the characters of the text before the path's first one, which the tables count too.
    TGPTextCharPaths(const TGPGraphicsPath* textPath, bool rotate, bool offset, const TCharAngles& rotates,
                     const TPointFDynArray& offsets, TGPGraphicsPath* rotPath, const TGPRectF& txtRect,
                     float lineHeight, int firstIndex = 0);
    // Lays Text along Path (one line); characters that do not fit are dropped.
    TGPTextCharPaths(const TMyGraphics* graphics, const TGPGraphicsPath* path, const QString& text,
                     const TGPFontFamily* family, float size, int style, bool rotateChars, TAlignment alignment);
    ~TGPTextCharPaths();
    TGPTextCharPaths(const TGPTextCharPaths&) = delete;
    TGPTextCharPaths& operator=(const TGPTextCharPaths&) = delete;

    TGPTextCharInfo* Items(int index) const { return FChars.Items(index); }
    int Count() const { return FChars.Count(); }
    // Only shortens the list; a negative count empties it.
    void SetCount(int value);

    void AddCharPath(const TGPGraphicsPath* charPath, const TGPPointF& charPos, float angle, const TGPRectF& lineRect);
    void GetTextPath(TGPGraphicsPath* textPath) const;
    void TwistChars(bool doRotate, bool doOffset, const TCharAngles& rotates, const TPointFDynArray& offsets);
    void DrawGlowChars(TMyGraphics* graphics, const TGPRectF& txtRect, TARGB color, float thickness, float offset);
    void FillMultiColors(TMyGraphics* graphics, const TGPGraphicsPath* textPath, const TGPColors& colors,
                         bool oszilierend) const;
    bool GetLineRects(TRectFDynArray& lineRects, bool textBounds) const;
    // A list of the shown lines of a longer text: the bounds of the whole text, which the one rectangle around
    // all lines takes in.
    void SetWholeTextBounds(const TGPRectF& bounds) { FWholeBounds = bounds, FHasWholeBounds = true; }
    bool HasWholeTextBounds() const { return FHasWholeBounds; }
    float TextLen() const;
    void UpdateCharRects(const TGPGraphicsPath* textPath);
    void DumpRects(TMyGraphics* graphics) const;

private:
    void SplitTextPath(const TGPGraphicsPath* textPath, bool twisted, bool rotate, bool offset,
                       const TCharAngles& rotates, const TPointFDynArray& offsets, TGPGraphicsPath* rotPath,
                       int firstIndex = 0);
    void PlaceTextOnPath(const TMyGraphics* graphics, const TGPGraphicsPath* path, const QString& text,
                         const TGPFontFamily* family, float size, int style, bool rotateChars, TAlignment alignment);
    bool placeAlong(const TMyGraphics* graphics, const TPointFDynArray& points, const QString& text,
                    const TGPFontFamily* family, float size, int style, bool rotateChars, TAlignment alignment,
                    float gapFactor);
    void addLineCells(const QString& text, const TGPFontFamily* family, float size, int style, float& barWidth,
                      float& textWidth);
    int middleCharacter(double textWidth, double& offset) const;

    // The glow behind the characters, kept for repaints with the values it was made for.
    struct TGlow {
        float Thickness = -1;
        TARGB Color = 0;
        TGPRectF Rect;
        double Scale = 0;
        QImage Picture;
    };
    // The thickened characters and the bridges between neighbours, one path each (their union is the glow's area).
    std::vector<TGPGraphicsPath> glowPieces(float thickness) const;

    TObjPool<TGPTextCharInfo> FChars;
    TGlow FGlow;
    TGPRectF FWholeBounds;
    bool FHasWholeBounds = false;
};

// Scan-line helpers on flattened path points.
bool SegmentXAtY(float y, const TGPPointF& p1, const TGPPointF& p2, float& x);
bool SegmentYAtX(float x, const TGPPointF& p1, const TGPPointF& p2, float& y);
bool PathRowExtent(const std::vector<TGPPointF>& points, const std::vector<uint8_t>& types, float y, float& minX,
                   float& maxX);
bool PathColumnExtent(const std::vector<TGPPointF>& points, const std::vector<uint8_t>& types, float x, float& minY,
                      float& maxY);

// The characters of Text one below the other (CR LF between them).
QString MakeVerticalText(const QString& text);
