// The painter of the layout workspace: cached drag pictures, the composed frames of the modes, helpers and markers.
#include "document/painter/painter.h"

#include "document/docstate.h"
#include "document/editing/edithelper.h"
#include "document/fieldbase/feldbasis.h"
#include "document/grid/fuehrungslinien.h"
#include "document/grid/gitter.h"
#include "document/layers/layer.h"
#include "document/layers/layers.h"
#include "document/layout/layoutbereich.h"
#include "document/painter/zoomthread.h"
#include "document/previewbasis.h"
#include "drawing/bitmapfilters/bmptone.h"
#include "drawing/gphelpers.h"
#include "drawing/mygraphics.h"
#include "platform/gdiplus/gpmatrix.h"

#include <QPainter>

#include <algorithm>
#include <limits>

// Composes the picture of the layout window and copies it into the window's frame. Paint chooses
// one route from the text editing flags and the mode flags, which the Start, Begin and End methods
// set and clear. The drag routes build each frame from cached pictures and draw only the changing
// parts anew. A null picture means "build it at the next paint", so ending a mode, scrolling or
// zooming just drops pictures and lets the paint routes make them again.
TPainter* Painter = nullptr;

namespace {

constexpr uint32_t WorkspaceGrey = 0xFFF0F0F0;
// Start and end values of an alignment line that GetAlignLines left unset; PaintAlignLines passes
// them in and compares against them afterwards.
constexpr float NoStart = -1;
constexpr float NoEnd = std::numeric_limits<float>::max();

} // namespace

TPainter::TPainter(TPreviewBasis* LWPreview) : FLWPreview(LWPreview), FDashPen(0xFF008000, 1), FSnapPen(0xFFFF0000, 1)
{
    // GDI+ measures dashes in pen widths, so 4 on and 4 off keep their proportions when
    // PaintAlignLines changes the width with the zoom.
    const float dashes[] = {4, 4};
    FDashPen.SetDashPattern(dashes, 2);
}

TPainter::~TPainter()
{
    // A painter that is not the current one must leave the global pointer alone.
    if (Painter == this)
        Painter = nullptr;
}

int TPainter::zoom() const
{
    // Never below 1, because pen widths and marker sizes are divided by the zoom.
    return FLWPreview ? std::max(FLWPreview->Zoom(), 1) : 100;
}

void TPainter::invalidate() const
{
    if (FLWPreview)
        FLWPreview->InvalidateAll();
}

// --- Frames and the window transform

QImage TPainter::NewFrameImage(uint32_t Color) const
{
    // Size and pixel ratio match the window's frame, so the cached pictures can be laid over each
    // other at (0, 0) without scaling.
    const QImage& frame = FLWPreview->Frame();
    QImage image(frame.size(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(frame.devicePixelRatio());
    // fromRgba keeps the alpha byte: 0x00FFFFFF gives a fully transparent picture, 0xFFFFFFFF an
    // opaque white one.
    image.fill(QColor::fromRgba(Color));
    return image;
}

std::unique_ptr<TMyGraphics> TPainter::WindowGraphics(QImage& Image) const
{
    auto g = std::make_unique<TMyGraphics>(&Image, false, true);
    const double dpr = Image.devicePixelRatio();
    // Layout units are mapped to device pixels first and then divided by the pixel ratio, which
    // the image carries itself. At ratio 2, device pixel 300 becomes coordinate 150.
    const TGPMatrix m(FLWPreview->LayoutToDevice() * QTransform::fromScale(1 / dpr, 1 / dpr));
    g->SetTransform(&m);
    return g;
}

void TPainter::ShowFrame(const QImage& Frame)
{
    QPainter p(&FLWPreview->Frame());
    // Source mode replaces the old pixels, alpha included, instead of blending the new frame over
    // the last one.
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(QPointF(0, 0), Frame);
}

void TPainter::Paint(bool MouseDown)
{
    if (!FLWPreview)
        return;
    // The flags are independent of each other, so the order decides: text editing comes before
    // moving, then sizing, then line moving.
    if (EditTextPathAktiv || EditTextRectAktiv)
        PaintTextEdit(MouseDown);
    else if (FMoving)
        PaintMoving();
    else if (FSizing)
        PaintSizing();
    else if (FLineMoving)
        PaintLineMoving();
    else
        PaintNormal();
}

// --- Virtual parts

void TPainter::PaintGitter(TMyGraphics& Graphics)
{
    if (AktGitter)
        AktGitter->DrawGitter(Graphics, *FLWPreview);
}

void TPainter::PaintFelder(TMyGraphics& Graphics)
{
    if (AktLayers)
        AktLayers->Paint(Graphics, AktBereich);
}

void TPainter::PaintGuidelines(TMyGraphics& Graphics)
{
    if (AktFuehrungslinien)
        AktFuehrungslinien->DrawLines(Graphics, zoom(), AktBereich, true);
}

void TPainter::paintFieldsOfLayer(TMyGraphics& Graphics)
{
    TLayer* layer = GetAktLayer();
    if (!layer)
        return;
    if (AktBereich) {
        // MoveToOffset and MoveBack must stay paired around the painting, as the area is the
        // document's own object and not a copy.
        AktBereich->MoveToOffset();
        layer->PaintMoveBitmaps(Graphics, AktBereich, zoom());
        AktBereich->MoveBack();
    } else {
        layer->PaintMoveBitmaps(Graphics, zoom());
    }
}

void TPainter::PaintMovedFields(TMyGraphics& Graphics)
{
    paintFieldsOfLayer(Graphics);
}

void TPainter::PaintSizedFields(TMyGraphics& Graphics)
{
    paintFieldsOfLayer(Graphics);
}

void TPainter::PaintHelpers(TMyGraphics& Graphics)
{
    if (!AktFeld)
        return;
    const int z = zoom();
    if (AktFuehrungslinien) {
        AktFuehrungslinien->DrawLines(Graphics, z, AktBereich, true);
        // A touched guide line takes precedence: the grid's marks further down are drawn only when
        // no guide line is touched or there are none at all.
        if (AktFuehrungslinien->TouchPos() != tpNone) {
            AktFuehrungslinien->DrawTouched(Graphics);
            PaintTouchPos(Graphics, z, AktFuehrungslinien->TouchPos(), nullptr);
        }
    }
    if (!AktFuehrungslinien || AktFuehrungslinien->TouchPos() == tpNone) {
        if (AktGitter) {
            AktGitter->DrawTouched(Graphics, *FLWPreview, AktFeld);
            if (AktGitter->ZeigeSnapPos())
                PaintSnapPos(Graphics, z);
        }
    }
    PaintAlignLines(Graphics, z);
}

void TPainter::PaintWorkSpace(TMyGraphics& Graphics)
{
    if (FZoomed) {
        if (ZoomThread)
            ZoomThread->ZoomChanged(Graphics);
        // The flag is used up by one paint, even when there is no ZoomThread.
        FZoomed = false;
    }
}

// --- Cached pictures

void TPainter::createBackground()
{
    FBmpBackground = NewFrameImage(WorkspaceGrey);
    auto g = WindowGraphics(FBmpBackground);
    BeforeBackground(*g);
    PaintSeitenHintergrund(*g);
    if (AktLayers)
        AktLayers->PaintBackground(*g, AktBereich);
    AfterLayers(*g);
}

void TPainter::createForeground()
{
    // Starts transparent, so that the background and the moved fields show through wherever
    // nothing is painted.
    FBmpForeground = NewFrameImage(0x00FFFFFF);
    {
        // The graphics must be gone before the filter below changes the pixels, hence the inner
        // block.
        auto g = WindowGraphics(FBmpForeground);
        BeforeForeground(*g);
        if (AktLayers)
            AktLayers->PaintForeground(*g, AktBereich);
        AfterLayers(*g);
        AfterForeground(*g);
    }
    // Fields above the moved ones show half transparent.
    BmpLimitAlpha(FBmpForeground, 128);
    FBmpForeground.convertTo(QImage::Format_ARGB32_Premultiplied);
}

void TPainter::createGitterBitmap()
{
    // The grid has its own picture because it lies above the foreground and must not be dimmed
    // with it.
    FBmpGitter = NewFrameImage(0x00FFFFFF);
    auto g = WindowGraphics(FBmpGitter);
    g->SetSmoothingMode(SmoothingModeAntiAlias);
    PaintGitter(*g);
}

void TPainter::createLineBackground()
{
    // PaintGuidelines is not called for this picture: PaintLineMoving draws the lines on each
    // frame, and a line painted in here would stay behind at its old place.
    FBmpLineMoving = NewFrameImage(0x00FFFFFF);
    {
        auto g = WindowGraphics(FBmpLineMoving);
        BeforeBackground(*g);
        PaintSeitenHintergrund(*g);
        PaintFelder(*g);
        AfterLayers(*g);
        PaintGitter(*g);
        AfterLineBackground(*g);
    }
    BmpGrayscaleLimitAlpha(FBmpLineMoving, 255);
    FBmpLineMoving.convertTo(QImage::Format_ARGB32_Premultiplied);
}

void TPainter::createMoveBitmaps()
{
    TLayer* layer = GetAktLayer();
    if (!layer)
        return;
    // The fields only read the scale of the window from this graphics.
    QImage probe(1, 1, QImage::Format_ARGB32_Premultiplied);
    // WindowGraphics divides by this ratio, so without it the fields would read a different scale
    // than in a real frame.
    probe.setDevicePixelRatio(FLWPreview->Frame().devicePixelRatio());
    auto g = WindowGraphics(probe);
    layer->CreateMoveBitmaps(*g);
}

void TPainter::paintDragFrame(bool Moving)
{
    // The background stands for all three pictures: they are built together, so a null background
    // means the foreground and grid are out of date too.
    if (FBmpBackground.isNull()) {
        createBackground();
        createForeground();
        createGitterBitmap();
        if (Moving && FCreateMoveBmp) {
            createMoveBitmaps();
            FCreateMoveBmp = false;
        }
    }
    // Tested outside the block above because UpdateSizing asks for new field pictures while the
    // background stays valid.
    if (!Moving && FCreateFieldBmp) {
        createMoveBitmaps();
        FCreateFieldBmp = false;
    }

    // The fields are painted on a copy, since the cached background serves the following frames
    // too.
    QImage frame = FBmpBackground.copy();
    {
        auto g = WindowGraphics(frame);
        if (Moving) {
            // While moving, pixels of the field pictures are taken over without blending
            // neighbours; sizing keeps the default settings of the graphics.
            g->SetCompositingMode(CompositingModeSourceOver);
            g->SetSmoothingMode(SmoothingModeNone);
            g->SetPixelOffsetMode(PixelOffsetModeHalf);
            g->SetInterpolationMode(InterpolationModeNearestNeighbor);
        }
        if (Moving)
            PaintMovedFields(*g);
        else
            PaintSizedFields(*g);
    }
    {
        // The order gives the stacking: foreground over the dragged fields, grid over both,
        // helpers last. Each step has its own block because a QImage takes only one active painter
        // at a time.
        QPainter p(&frame);
        p.drawImage(QPointF(0, 0), FBmpForeground);
        p.drawImage(QPointF(0, 0), FBmpGitter);
    }
    {
        auto g = WindowGraphics(frame);
        PaintHelpers(*g);
    }
    ShowFrame(frame);
    AfterFrame();
}

void TPainter::PaintMoving()
{
    paintDragFrame(true);
}

void TPainter::PaintSizing()
{
    paintDragFrame(false);
}

void TPainter::PaintLineMoving()
{
    if (FBmpLineMoving.isNull())
        createLineBackground();
    // The line picture starts transparent and is kept unchanged, so each frame begins on a fresh
    // grey ground.
    QImage frame = NewFrameImage(WorkspaceGrey);
    {
        QPainter p(&frame);
        p.drawImage(QPointF(0, 0), FBmpLineMoving);
    }
    {
        auto g = WindowGraphics(frame);
        PaintGuidelines(*g);
    }
    ShowFrame(frame);
}

void TPainter::PaintTextEdit(bool MouseDown)
{
    // The surroundings are painted once and kept until ClearEditBGBitmap, scrolling or zooming
    // drops them; after that only the edited field is drawn per frame.
    if (FEditBGBitmap.isNull()) {
        ScreenCursor = crHourGlass;
        FEditBGBitmap = NewFrameImage(0xFFFFFFFF);
        {
            auto g = WindowGraphics(FEditBGBitmap);
            g->SetTextRenderingHint(TextRenderingHintAntiAlias);
            g->SetSmoothingMode(SmoothingModeAntiAlias);
            PaintWorkSpace(*g);
        }
        BmpGrayscaleLimitAlpha(FEditBGBitmap, 128);
        FEditBGBitmap.convertTo(QImage::Format_ARGB32_Premultiplied);
    }
    // The half transparent background pales against this white: a black pixel at alpha 128 shows
    // as grey 127.
    QImage frame = NewFrameImage(0xFFFFFFFF);
    {
        QPainter p(&frame);
        p.drawImage(QPointF(0, 0), FEditBGBitmap);
    }
    if (AktFeld) {
        auto g = WindowGraphics(frame);
        const TLayoutBereich* bereich = AktFeld->Bereich();
        // Half a turn applies only on the whole page; an area shown alone is drawn upright.
        const bool flip = bereich && bereich->FlipShow() && !AktBereich;
        if (flip) {
            // Shift and mirroring together make half a turn about the middle of the area. In an
            // area of 100 by 50, point (10, 20) lands at (90, 30).
            g->TranslateTransform(bereich->Breite(), bereich->Hoehe());
            g->ScaleTransform(-1, -1);
        }
        const float scale = float(zoom()) / 100.0f;
        if (EditTextPathAktiv)
            AktFeld->DrawEditTextPath(*g, scale, !MouseDown);
        else
            AktFeld->DrawEditTextRect(*g, scale, !MouseDown);
        if (flip) {
            // Undoes the turn in reverse order, mirroring first and then the shift, which brings
            // the transform back to its starting value.
            g->ScaleTransform(-1, -1);
            g->TranslateTransform(-bereich->Breite(), -bereich->Hoehe());
        }
    }
    ShowFrame(frame);
}

// --- Modes

void TPainter::StartMoving(bool Mouse)
{
    // Repeated calls during a drag end here, so the status text is set once per drag. BeginMoving
    // itself sets no text, which suits the keyboard and scrolling.
    if (FMoving)
        return;
    BeginMoving();
    if (Mouse && AktGitter && EditHelper)
        AktGitter->ZeigeStatus(EditHelper->AnzahlObjekte()
                               + QStringLiteral(" mit der Maus verschieben. Mit ~Strg~ nur horizontal oder vertikal. "
                                                "~Umschalt~ + Ziehen löst Objekt von diagonalen Linien."));
}

void TPainter::StartSizing(bool Mouse)
{
    if (FSizing)
        return;
    BeginSizing();
    if (Mouse && AktGitter && EditHelper)
        AktGitter->ZeigeStatus(EditHelper->AnzahlObjekte()
                               + QStringLiteral(" Größe verändern. Mit ~Strg~ nur horizontal oder vertikal."));
}

void TPainter::StartLineMoving(bool Mouse)
{
    if (!FLineMoving)
        BeginLineMoving();
}

void TPainter::BeginMoving()
{
    if (!FMoving)
        FCreateMoveBmp = true;
    FMoving = true;
    invalidate();
}

void TPainter::BeginSizing()
{
    FSizing = true;
    // Set on each call, also when sizing already runs: AfterScrolling relies on this to get field
    // pictures for the new view.
    FCreateFieldBmp = true;
    invalidate();
}

void TPainter::BeginLineMoving()
{
    FLineMoving = true;
    invalidate();
}

void TPainter::endDrag()
{
    // The grid picture can stay, because it is rebuilt along with the background at the next drag.
    FBmpBackground = QImage();
    FBmpForeground = QImage();
    if (TLayer* layer = GetAktLayer())
        layer->FreeMoveBitmaps();
    invalidate();
}

void TPainter::EndMoving()
{
    if (!FMoving)
        return;
    FMoving = false;
    // Still set when the mode ends before a frame was painted; the request must not outlive the
    // mode.
    FCreateMoveBmp = false;
    endDrag();
}

void TPainter::EndSizing()
{
    if (!FSizing)
        return;
    FSizing = false;
    endDrag();
}

void TPainter::EndLineMoving()
{
    if (!FLineMoving)
        return;
    FLineMoving = false;
    FBmpLineMoving = QImage();
    // The guide lines keep a moving state of their own, which has to end together with the
    // painter's.
    if (AktFuehrungslinien)
        AktFuehrungslinien->EndLineMoving();
    invalidate();
}

void TPainter::UpdateSizing()
{
    if (!FSizing)
        return;
    // Only the field pictures are made again; the background, foreground and grid do not depend on
    // the new size.
    FCreateFieldBmp = true;
    if (TLayer* layer = GetAktLayer())
        layer->FreeMoveBitmaps();
    invalidate();
}

void TPainter::KeyDown(int& Key, TShiftState Shift)
{
    // With a mouse button down, the keys neither begin nor end a mode, so a mouse drag keeps the
    // mode it started.
    if (!EditHelper || EditHelper->SelCount() <= 0 || (Shift & (ssLeft | ssRight)))
        return;
    // The mode tests absorb key repeat; otherwise each repeat of key 16 would make the field
    // pictures anew. KeyUp ends each mode with the same key.
    if (Key == 17 && !FMoving)
        BeginMoving();
    else if (Key == 16 && !FSizing)
        BeginSizing();
}

void TPainter::KeyUp(int& Key, TShiftState Shift)
{
    if (!EditHelper || EditHelper->SelCount() <= 0 || (Shift & (ssLeft | ssRight)))
        return;
    if (Key == 17)
        EndMoving();
    else if (Key == 16)
        EndSizing();
}

void TPainter::dropWorkspaceBitmaps()
{
    // The pictures show the window as it was; a scrolled or zoomed window needs them again.
    FEditBGBitmap = QImage();
    FBmpBackground = QImage();
    FBmpForeground = QImage();
    FBmpGitter = QImage();
    FBmpLineMoving = QImage();
}

void TPainter::AfterScrolling()
{
    dropWorkspaceBitmaps();
    // Calling Begin again in a running mode requests the repaint that rebuilds the dropped
    // pictures. Outside moving and sizing nothing is repainted from here.
    if (FMoving)
        BeginMoving();
    else if (FSizing)
        BeginSizing();
}

void TPainter::AfterZooming()
{
    AfterScrolling();
}

void TPainter::ClearEditBGBitmap()
{
    FEditBGBitmap = QImage();
}

// --- Alignment lines and markers

void TPainter::PaintAlignLines(TMyGraphics& Graphics, int Zoom)
{
    if (!AktFeld || !AktLayers)
        return;
    // Dividing by the zoom keeps the line equally wide on screen: 3 layout units at 100 percent,
    // 1.5 at 200.
    const float w = 300.0f / float(std::max(Zoom, 1));
    FDashPen.SetWidth(w);
    // The solid white line lies under the dashes and fills their gaps, so the line shows on dark
    // content too.
    SetSharedPen(0xFFFFFFFF, w, DashStyleSolid);
    const TGPRectF b = AktFeld->RotBounds();
    const float left = b.X, top = b.Y, right = b.X + b.Width, bottom = b.Y + b.Height;
    float leftS = NoStart, topS = NoStart, rightS = NoStart, bottomS = NoStart;
    float leftE = NoEnd, topE = NoEnd, rightE = NoEnd, bottomE = NoEnd;
    AktLayers->GetAlignLines(left, top, right, bottom, leftS, leftE, topS, topE, rightS, rightE, bottomS, bottomE);
    auto draw = [&](float s, float e, float ownS, float ownE, bool vertical, float at) {
        if (!(s > NoStart || e < NoEnd))
            return;
        // At least one end is set here, and a missing one is taken from the field's own edge. For
        // a field from 50 to 80, a start of 10 alone gives a line from 10 to 80, an end of 200
        // alone one from 50 to 200.
        if (s == NoStart)
            s = ownS;
        else if (e == NoEnd)
            e = ownE;
        const float x1 = vertical ? at : s, y1 = vertical ? s : at, x2 = vertical ? at : e, y2 = vertical ? e : at;
        Graphics.DrawLine(SharedPen(), x1, y1, x2, y2);
        Graphics.DrawLine(&FDashPen, x1, y1, x2, y2);
    };
    // Left and right edges give vertical lines that span top to bottom; top and bottom edges give
    // horizontal ones that span left to right.
    draw(leftS, leftE, top, bottom, true, left);
    draw(topS, topE, left, right, false, top);
    draw(rightS, rightE, top, bottom, true, right);
    draw(bottomS, bottomE, left, right, false, bottom);
}

void TPainter::drawSnapLine(TMyGraphics& Graphics, float X1, float Y1, float X2, float Y2)
{
    // Needs the widths from setMarkerPens. The white line is twice as wide as the red one drawn
    // over it, which leaves a white rim.
    Graphics.DrawLine(SharedPen(), X1, Y1, X2, Y2);
    Graphics.DrawLine(&FSnapPen, X1, Y1, X2, Y2);
}

float TPainter::setMarkerPens(int Zoom)
{
    const float z = float(std::max(Zoom, 1));
    // At 100 percent the red pen is 4 wide, the white one 8 and the returned arm length 10; at 200
    // percent each is half of that, so markers keep their size on screen.
    FSnapPen.SetWidth(400 / z);
    SetSharedPen(0xFFFFFFFF, 800 / z, DashStyleSolid);
    return 1000 / z;
}

void TPainter::PaintSnapPos(TMyGraphics& Graphics, int Zoom)
{
    if (!AktFeld)
        return;
    const float d = setMarkerPens(Zoom), x = AktFeld->GetSnapPosX(), y = AktFeld->GetSnapPosY();
    // Two diagonals form an x at the snap position, unlike the upright cross of PaintTouchPos.
    drawSnapLine(Graphics, x - d, y - d, x + d, y + d);
    drawSnapLine(Graphics, x - d, y + d, x + d, y - d);
}

void TPainter::PaintTouchPos(TMyGraphics& Graphics, int Zoom, TTouchPos TouchPos, const TLayoutBereich* Bereich)
{
    if (!AktFeld || TouchPos == tpNone)
        return;
    const float d = setMarkerPens(Zoom);
    const TGPRectF b = AktFeld->RotBounds();
    // The positions count from 1, row by row in threes. Position 6 gives column 2 and row 1, the
    // middle of the right edge: for bounds at (100, 50) of size 40 by 20 that is (140, 60).
    const int column = (int(TouchPos) - 1) % 3, row = (int(TouchPos) - 1) / 3;
    const float x = b.X + b.Width * float(column) / 2, y = b.Y + b.Height * float(row) / 2;
    // With an area given, a marker outside it is left out; PaintHelpers passes nil and so always
    // gets its marker.
    if (Bereich && !Bereich->PtIsInBereichRect(TGPPointF(x, y)))
        return;
    drawSnapLine(Graphics, x - d, y, x + d, y);
    drawSnapLine(Graphics, x, y - d, x, y + d);
}
