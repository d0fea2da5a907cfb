// The sheet view: one sheet scaled into a window, the mapping between window pixels and sheet units, a back buffer.
#pragma once

#include "document/fieldbase/feldbasis.h"
#include "document/previewbasis.h"
#include "foundation/systemservices.h"
#include "platform/wintypes.h"

#include <QColor>
#include <QImage>
#include <QStringList>
#include <QTransform>
#include <QWidget>

#include <functional>
#include <memory>

class QFont;

using TPreviewNotifyEvent = std::function<void(QObject* Sender)>;
// X and Y in sheet units (window pixels with RawMousePos).
using TPreviewMouseEvent =
    std::function<void(QObject* Sender, Qt::MouseButton Button, TShiftState Shift, int X, int Y)>;
using TPreviewMouseMoveEvent = std::function<void(QObject* Sender, TShiftState Shift, int X, int Y)>;
using TOnAcceptFiles = std::function<void(QObject* Sender, const QStringList& Files, bool& Accept)>;
using TOnDropFiles = std::function<void(QObject* Sender, const QStringList& Files, const TPoint& Pos)>;

// Modifier keys and held buttons of a Qt event as a shift state.
TShiftState ShiftStateOf(Qt::KeyboardModifiers Keys, Qt::MouseButtons Buttons);

class TPreview : public QWidget, public TPreviewBasis {
    Q_OBJECT
public:
    // PrinterPage False: the sheet comes from the user's size from the start, and no printer is asked.
    explicit TPreview(QWidget* Parent = nullptr, bool PrinterPage = true);
    ~TPreview() override;

    // --- TPreviewBasis
    int Zoom() const override { return FZoom; }
    QImage& Frame() override
    {
        resizeBuffer();
        return FBuffer;
    }
    // The sheet mapping without turning, in device pixels of the back buffer.
    QTransform LayoutToDevice() const override;
    void Invalidate(const TRect& Rect) override;
    void InvalidateAll() override { update(); }

    // --- Conversions; sheet units are 1/PrintScale mm.
    int MouseXToMM(int X) const;
    int MouseYToMM(int Y) const;
    int PixelsToUnitsX(int V) const;
    int PixelsToUnitsY(int V) const;
    TPoint SheetPosToWinPos(const TPoint& P) const;
    TRect SheetRectToWinRect(const TRect& R) const;
    float GetOffsetH() const;
    float GetOffsetV() const;
    TRect PageRect() const;
    TRect VisibleRect() override;
    TRect VisibleSheetRect() const;

    // --- Mapping onto the back buffer
    // The mapping in logical pixels of the window; with RotRect turned by 180 degrees so that the window origin lands
    // on its corner (Right, Bottom).
    QTransform Mapping(const TRect* RotRect = nullptr) const;
    // Handles and focus outlines of the caller drawn into the back buffer under the mapping; pair with RestoreCanvas.
    TLayoutCanvas PrepareCanvas(const TRect* RotRect = nullptr);
    void RestoreCanvas();
    int PaintCnt() const { return FPaintCnt; }
    // The back buffer under the mapping, where OnPaint draws; drawing keeps to PaintClip.
    TLayoutCanvas PaintCanvas()
    {
        resizeBuffer();
        return TLayoutCanvas{&FBuffer, LayoutToDevice()};
    }
    // The sheet rectangle and one pixel more (window pixels): the part of the buffer the sheet mapping draws on.
    QRect PaintClip() const;

    // Inverting outlines: a second identical call removes the first.
    void DrawFocusRect(const TRect& FocusRect, const TRect* RotRect = nullptr);
    void DrawSelectRect(const TRect& SelectRect);
    void DrawSelectRect(int Left, int Top, int Right, int Bottom);
    // The rectangle (sheet units) that Text needs in TextFont (its pixel size in sheet units) from TextRect's top
    // left, laid out with Qt alignment and wrap flags.
    void GetTextRect(const QString& Text, const QFont& TextFont, TRect& TextRect, int Flags) const;

    // --- Properties
    bool AcceptFiles() const { return FAcceptFiles; }
    void SetAcceptFiles(bool Value);
    bool Centered() const { return FCentered; }
    void SetCentered(bool Value);
    bool PrinterPage() const { return FPrinterPage; }
    // True only with a printer that has settings.
    void SetPrinterPage(bool Value);
    bool RawMousePos() const { return FRawMousePos; }
    void SetRawMousePos(bool Value) { FRawMousePos = Value; }
    QColor SheetColor() const { return FSheetColor; }
    void SetSheetColor(const QColor& Value);
    bool ShowPrintRect() const { return FShowPrintRect; }
    void SetShowPrintRect(bool Value);
    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool Value);
    int UserBorderX() const { return FUserBorderX; }
    void SetUserBorderX(int Value);
    int UserBorderY() const { return FUserBorderY; }
    void SetUserBorderY(int Value);
    int UserWidth() const { return FUserWidth; }
    void SetUserWidth(int Value);
    int UserHeight() const { return FUserHeight; }
    void SetUserHeight(int Value);
    void SetUserSize(int Height, int Width);
    void SetUserSize(int Height, int Width, int BorderX, int BorderY);
    // Millimetres: the sheet part from (OffsetX, OffsetY) of Width × Height.
    void SetViewport(double Width, double Height, double OffsetX, double OffsetY);
    // Values up to 50 become 50.
    void SetZoom(int Value);
    int UserOffsetX() const { return FUserOffsetX; }
    void SetUserOffsetX(int Value);
    int UserOffsetY() const { return FUserOffsetY; }
    void SetUserOffsetY(int Value);
    int OffsetH() const { return FOffsetH; }
    void SetOffsetH(int Value);
    int OffsetV() const { return FOffsetV; }
    void SetOffsetV(int Value);
    int PrintScale() const { return FPrintScale; }
    void SetPrintScale(int Value) { FPrintScale = Value; }

    double Dx() const { return FDx; }
    double Dy() const { return FDy; }
    double Scale() const { return FScale; }
    double ScaleX() const { return FScaleX; }
    double ScaleY() const { return FScaleY; }
    double PixelsPerInch() const { return FPixelsPerInch; }
    const TRect& SheetRect() const { return FSheetRect; }
    const TRect& PrintRect() const { return FPrintRect; }
    int PageWidth() const { return FPageWidth; }
    int PageHeight() const { return FPageHeight; }
    int PrintWidth() const { return FPrintWidth; }
    int PrintHeight() const { return FPrintHeight; }

    // The mouse stays with the view until it leaves the window (then OnMouseLeaving) or ReleaseCapture.
    void SetCapture() { FCaptured = true; }
    void ReleaseCapture() { FCaptured = false; }
    bool HasCapture() const { return FCaptured; }

    // Lays the sheet out for the window's size.
    void Relayout();

    TPreviewNotifyEvent OnClick;
    TPreviewNotifyEvent OnDblClick;
    TPreviewMouseEvent OnMouseDown;
    TPreviewMouseEvent OnMouseUp;
    TPreviewMouseMoveEvent OnMouseMove;
    TPreviewNotifyEvent OnMouseLeaving;
    TPreviewNotifyEvent OnPaint;
    TOnAcceptFiles OnAcceptFiles;
    TOnDropFiles OnDropFiles;

protected:
    void paintEvent(QPaintEvent* Event) override;
    void resizeEvent(QResizeEvent* Event) override;
    void mousePressEvent(QMouseEvent* Event) override;
    void mouseReleaseEvent(QMouseEvent* Event) override;
    void mouseDoubleClickEvent(QMouseEvent* Event) override;
    void mouseMoveEvent(QMouseEvent* Event) override;
    void leaveEvent(QEvent* Event) override;
    void dragEnterEvent(QDragEnterEvent* Event) override;
    void dragMoveEvent(QDragMoveEvent* Event) override;
    void dropEvent(QDropEvent* Event) override;

private:
    // Draws the back buffer's background and sheet, then raises OnPaint under the mapping.
    void composeBuffer();
    // The buffer at the window's size: a buffer being made for it is taken over, otherwise one is made now.
    void resizeBuffer();
    // A buffer for the window's new size made on a pool thread until the first use asks for it.
    void prepareBuffer();
    QSize bufferSize(qreal Ratio) const;
    void drawInverted(const QRectF& Rect, const QColor& Color, Qt::PenStyle Style);
    void leaving();
    static bool printerUsable();

    bool FTransparent = false;
    QColor FSheetColor = Qt::white;
    bool FShowPrintRect = false;
    bool FPrinterPage = false;
    int FUserHeight = 100;
    int FUserWidth = 100;
    int FUserBorderX = 0;
    int FUserBorderY = 0;
    int FUserOffsetX = 0;
    int FUserOffsetY = 0;
    bool FCentered = true;
    int FPageWidth = 100;
    int FPageHeight = 100;
    double FOffsetX = 0;
    double FOffsetY = 0;
    int FPrintWidth = 100;
    int FPrintHeight = 100;
    int FPrintScale = 100;
    bool FRawMousePos = false;
    TRect FSheetRect;
    TRect FPrintRect;
    double FScale = 1;
    double FScaleX = 1;
    double FScaleY = 1;
    int FZoom = 100;
    double FDx = 1;
    double FDy = 1;
    double FFaktor = 1;
    int FOffsetH = 0;
    int FOffsetV = 0;
    double FPixelsPerInch = 0;
    bool FPainting = false;
    bool FMustRefresh = false;
    bool FAcceptFiles = false;
    bool FCaptured = false;
    QImage FBuffer;
    struct TPendingBuffer;
    std::shared_ptr<TPendingBuffer> FPendingBuffer;
    int FPaintCnt = 0;
};
