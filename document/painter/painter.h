// The painter of the layout workspace: the interactive frames of moving, sizing, guide-line dragging and text editing,
// composed off-screen from pictures cached for the drag and copied to the window in one piece.
#pragma once

#include "document/fieldbase/feldtypes.h"
#include "foundation/systemservices.h"
#include "platform/gdiplus/gppen.h"

#include <QImage>

#include <memory>

class TLayoutBereich;
class TMyGraphics;
class TPreviewBasis;

class TPainter {
public:
    explicit TPainter(TPreviewBasis* LWPreview);
    virtual ~TPainter();
    TPainter(const TPainter&) = delete;
    TPainter& operator=(const TPainter&) = delete;

    // One frame of the current mode into the window's frame. Runs no events of its own.
    void Paint(bool MouseDown);

    void StartMoving(bool Mouse);
    void StartSizing(bool Mouse);
    void StartLineMoving(bool Mouse);
    void BeginMoving();
    void BeginSizing();
    void BeginLineMoving();
    // The drag pictures are freed, the grid picture stays until the next drag replaces it.
    void EndMoving();
    void EndSizing();
    void EndLineMoving();
    // The selection's move pictures are made again before the next sizing frame.
    void UpdateSizing();
    // Ctrl (17) starts and ends moving, Shift (16) sizing; nothing without a selection or with a mouse button held.
    void KeyDown(int& Key, TShiftState Shift);
    void KeyUp(int& Key, TShiftState Shift);
    // The window scrolled or zoomed: the pictures of the workspace are made again at the next frame; a move keeps
    // the selection's move pictures, a size drag makes them again.
    void AfterScrolling();
    void AfterZooming();
    void ClearEditBGBitmap();

    // Green and white dashes where other fields share an edge with the current field.
    void PaintAlignLines(TMyGraphics& Graphics, int Zoom);
    // The red "X" on the current field's snap point, the red "+" on the point a guide line holds.
    void PaintSnapPos(TMyGraphics& Graphics, int Zoom);
    void PaintTouchPos(TMyGraphics& Graphics, int Zoom, TTouchPos TouchPos, const TLayoutBereich* Bereich);

    void PaintMoving();
    void PaintSizing();
    void PaintLineMoving();
    void PaintTextEdit(bool MouseDown);

    bool Zoomed() const { return FZoomed; }
    void SetZoomed(bool Value) { FZoomed = Value; }
    bool Moving() const { return FMoving; }
    bool Sizing() const { return FSizing; }
    bool LineMoving() const { return FLineMoving; }
    TPreviewBasis* LWPreview() const { return FLWPreview; }
    // The cached pictures, for tests and the program's painter; null while not made.
    const QImage& BmpBackground() const { return FBmpBackground; }
    const QImage& BmpForeground() const { return FBmpForeground; }
    const QImage& BmpGitter() const { return FBmpGitter; }
    const QImage& BmpLineMoving() const { return FBmpLineMoving; }
    const QImage& EditBGBitmap() const { return FEditBGBitmap; }

protected:
    virtual void PaintGitter(TMyGraphics& Graphics);
    virtual void PaintFelder(TMyGraphics& Graphics);
    virtual void PaintHelpers(TMyGraphics& Graphics);
    virtual void AfterForeground(TMyGraphics& Graphics) {}
    virtual void AfterLayers(TMyGraphics& Graphics) {}
    virtual void BeforeForeground(TMyGraphics& Graphics) {}
    virtual void PaintSeitenHintergrund(TMyGraphics& Graphics) {}
    virtual void PaintGuidelines(TMyGraphics& Graphics);
    virtual void AfterLineBackground(TMyGraphics& Graphics) {}
    virtual void PaintMovedFields(TMyGraphics& Graphics);
    virtual void PaintSizedFields(TMyGraphics& Graphics);
    virtual void AfterFrame() {}
    virtual void BeforeBackground(TMyGraphics& Graphics) {}
    // The normal frame belongs to the program's painter.
    virtual void PaintNormal() {}
    // The whole workspace; passes a pending zoom change on to the zoom thread. Overrides call this first.
    virtual void PaintWorkSpace(TMyGraphics& Graphics);

    // A picture of the window's frame size (premultiplied, with its pixel ratio) filled with Color.
    QImage NewFrameImage(uint32_t Color) const;
    // A graphics on a frame-sized picture with the window's transform: layout units onto the frame's pixels.
    std::unique_ptr<TMyGraphics> WindowGraphics(QImage& Image) const;
    // Copies a composed frame into the window's frame in one piece.
    void ShowFrame(const QImage& Frame);

    TPreviewBasis* FLWPreview;

private:
    void createBackground();
    void createForeground();
    void createGitterBitmap();
    void createLineBackground();
    void createMoveBitmaps();
    void paintDragFrame(bool Moving);
    void paintFieldsOfLayer(TMyGraphics& Graphics);
    void dropWorkspaceBitmaps();
    void drawSnapLine(TMyGraphics& Graphics, float X1, float Y1, float X2, float Y2);
    // Marker pens at the zoom; the answer is the length of a marker arm.
    float setMarkerPens(int Zoom);
    void endDrag();
    int zoom() const;
    void invalidate() const;

    QImage FEditBGBitmap;
    QImage FBmpBackground;
    QImage FBmpForeground;
    QImage FBmpGitter;
    QImage FBmpLineMoving;
    bool FZoomed = false;
    bool FMoving = false;
    bool FSizing = false;
    bool FLineMoving = false;
    bool FCreateFieldBmp = false;
    bool FCreateMoveBmp = false;
    TGPPen FDashPen;
    TGPPen FSnapPen;
};

// The painter of the layout window; nil until the main window made it.
extern TPainter* Painter;
