// The layout window: the sheet view with rulers, unit text, bevels and two page-size scroll bars, and the zoom.
#pragma once

#include "printui/preview.h"
#include "widgets/controlevents.h"
#include "widgets/orvpanel.h"

#include <QColor>
#include <QFont>
#include <QWidget>

#include <climits>
#include <functional>

class TScrollBar95;

class TLayoutWindow : public QWidget {
    Q_OBJECT
public:
    // PrinterPage as for the sheet view's constructor.
    explicit TLayoutWindow(QWidget* Parent = nullptr, bool PrinterPage = true);
    ~TLayoutWindow() override;

    TPreview* Layout() const { return FPreview; }
    TPreview* Preview() const { return FPreview; }
    TScrollBar95* HorzScrollBar() const { return FHorzScrollBar; }
    TScrollBar95* VertScrollBar() const { return FVertScrollBar; }
    TLayoutCanvas LayoutCanvas() const { return FPreview->PaintCanvas(); }

    // --- Frame
    TBevelCut BevelInner() const { return FBevelInner; }
    void SetBevelInner(TBevelCut Value);
    TBevelCut BevelOuter() const { return FBevelOuter; }
    void SetBevelOuter(TBevelCut Value);
    int BevelWidth() const { return FBevelWidth; }
    void SetBevelWidth(int Value);
    int BorderWidth() const { return FBorderWidth; }
    void SetBorderWidth(int Value);
    // 12 to 64 pixels.
    int RulerWidth() const { return FRulerWidth; }
    void SetRulerWidth(int Value);
    int RulerHeight() const { return FRulerHeight; }
    void SetRulerHeight(int Value);
    bool ShowRuler() const { return FShowRuler; }
    void SetShowRuler(bool Value);
    // Hidden bars keep their space.
    bool ShowScrollBars() const { return FShowScrollBars; }
    void SetShowScrollBars(bool Value);
    QString UnitText() const { return FUnitText; }
    void SetUnitText(const QString& Value);
    // True: the view follows every scroll step; False: only the end of a scroll.
    bool UpdateRuler() const { return FUpdateRuler; }
    void SetUpdateRuler(bool Value) { FUpdateRuler = Value; }
    QColor Color() const { return FColor; }
    void SetColor(const QColor& Value);
    // The font of the ruler texts.
    QFont RulerFont() const { return FRulerFont; }
    void SetRulerFont(const QFont& Value);
    // Reported positions move by 10 × Origin sheet units.
    int OriginX() const { return FOriginX; }
    void SetOriginX(int Value) { FOriginX = Value; }
    int OriginY() const { return FOriginY; }
    void SetOriginY(int Value) { FOriginY = Value; }

    // The area given to the view and the rulers, as ArrangeParts left them.
    TRect GetClientRect() const { return FClientRect; }
    TRect HRulerRect() const { return FHRulerRect; }
    TRect VRulerRect() const { return FVRulerRect; }
    // Where the ruler markers stand (window pixels of the frame); INT_MAX while none is shown.
    int MarkerX() const { return FOldMousePosX; }
    int MarkerY() const { return FOldMousePosY; }

    // --- The view's values
    int Zoom() const { return FZoom; }
    void SetZoom(int Value);
    void SetUserSize(int Height, int Width, int BorderX, int BorderY);
    void SetUserBorderX(int Value);
    void SetUserBorderY(int Value);
    void SetUserHeight(int Value);
    void SetUserWidth(int Value);
    void SetCentered(bool Value);
    void SetViewport(double Width, double Height, double OffsetX, double OffsetY);
    TRect VisibleSheetRect() const { return FPreview->VisibleSheetRect(); }
    void DrawSelectRect(const TRect& R) { FPreview->DrawSelectRect(R); }
    void DrawSelectRect(int Left, int Top, int Right, int Bottom)
    {
        FPreview->DrawSelectRect(Left, Top, Right, Bottom);
    }
    void SetPrinterPage(bool Value) { FPreview->SetPrinterPage(Value); }
    void SetSheetColor(const QColor& Value) { FPreview->SetSheetColor(Value); }
    void SetShowPrintRect(bool Value) { FPreview->SetShowPrintRect(Value); }
    void SetTransparent(bool Value) { FPreview->SetTransparent(Value); }
    void SetAcceptFiles(bool Value) { FPreview->SetAcceptFiles(Value); }
    // The view's cursor.
    void SetCursor(const QCursor& Value) { FPreview->setCursor(Value); }
    int PrintScale() const { return FPreview->PrintScale(); }
    void SetPrintScale(int Value) { FPreview->SetPrintScale(Value); }
    int PrintWidth() const { return FPreview->PrintWidth(); }
    int PrintHeight() const { return FPreview->PrintHeight(); }
    // The view's visible rectangle moved back by the origin.
    TRect VisibleRect() const;

    // --- Operations
    // Repaints the view only: the owner's OnPaint paints the layout again.
    void LayoutUpdate() { FPreview->update(); }
    void ArrangeParts();
    void UpdateScrollBars();
    void UpdateUserSize();
    // With Shift the horizontal bar, else the vertical one, one small change down (or up); the view follows at once.
    void MouseWheelDown(TShiftState Shift, const QPoint& MousePos);
    void MouseWheelUp(TShiftState Shift, const QPoint& MousePos);
    // The zoom at which an area of that size fills the printable area.
    int OptimalZoom(double Breite, double Hoehe) const;
    bool PtInLayoutRect(int X, int Y) const;
    // Sheet millimetres to window pixels of the view (scroll applied).
    int SheetXToPixel(double MM) const;
    int SheetYToPixel(double MM) const;

    // A ruler's scale: tick steps and the label step, in millimetres.
    struct TRulerScale {
        int Minor = 1;
        int Middle = 5;
        int Major = 10;
        int Label = 10;
    };
    TRulerScale HRulerScale() const;
    TRulerScale VRulerScale() const;
    // The labels the horizontal ruler draws: their rectangle (frame pixels) and text.
    QList<QPair<QRect, QString>> HRulerLabels() const;

    TPreviewNotifyEvent OnClick;
    TPreviewNotifyEvent OnLayoutDblClick;
    TPreviewMouseEvent OnLayoutMouseDown;
    TPreviewMouseEvent OnLayoutMouseUp;
    TPreviewMouseMoveEvent OnLayoutMouseMove;
    TPreviewNotifyEvent OnLayoutMouseLeaving;
    TPreviewNotifyEvent OnPaint;
    TOnAcceptFiles OnAcceptFiles;
    TOnDropFiles OnDropFiles;
    // The bar is the sender.
    TScrollEvent OnHorzScroll;
    TScrollEvent OnVertScroll;

protected:
    void paintEvent(QPaintEvent* Event) override;
    void resizeEvent(QResizeEvent* Event) override;

private:
    struct TTick {
        int Pos;     // x (horizontal ruler) or y
        int Start;   // where the tick starts across the ruler
        QRect Label; // empty without a label
        QString Text;
    };
    QList<TTick> rulerTicks(bool Horizontal) const;
    void paintHRuler(QPainter& P, bool Erase);
    void paintVRuler(QPainter& P, bool Erase);
    void paintMarkers(QPainter& P);
    void draw3DFrame(QPainter& P, QRect R, TBevelCut Cut);
    void hScroll(QObject* Sender, TScrollCode Code, int& Pos);
    void vScroll(QObject* Sender, TScrollCode Code, int& Pos);
    void layoutMouseMove(QObject* Sender, TShiftState Shift, int X, int Y);
    void layoutMouseLeaving();
    void wheel(bool Down, TShiftState Shift);
    void updateRulers();
    void updateMarkers();
    int viewSheetLeft() const;
    int viewSheetTop() const;

    TBevelCut FBevelInner = bvNone;
    TBevelCut FBevelOuter = bvRaised;
    int FBevelWidth = 1;
    int FBorderWidth = 0;
    int FRulerWidth = 24;
    int FRulerHeight = 24;
    bool FShowRuler = true;
    bool FShowScrollBars = true;
    TRect FClientRect;
    TScrollBar95* FHorzScrollBar = nullptr;
    TScrollBar95* FVertScrollBar = nullptr;
    TPreview* FPreview = nullptr;
    int FZoom = 100;
    QString FUnitText = QStringLiteral("cm");
    bool FUpdateRuler = false;
    TRect FHRulerRect;
    TRect FVRulerRect;
    int FOriginX = 0;
    int FOriginY = 0;
    int FOldMousePosX = INT_MAX;
    int FOldMousePosY = INT_MAX;
    QColor FColor;
    QFont FRulerFont;
};
