// A scroll box that pans its content with the right mouse button, scrolls by wheel in pixels and reports scrolls.
#pragma once

#include "widgets/controlevents.h"

#include <QImage>
#include <QPointer>
#include <QScrollArea>

class QPainter;

class TOrvScrollBox : public QScrollArea {
    Q_OBJECT
public:
    explicit TOrvScrollBox(QWidget* Parent = nullptr);
    ~TOrvScrollBox() override;

    // The widget the children are placed on; its size follows the children's extent (UpdateScrollBars).
    QWidget* Client() const { return FClient; }

    bool CanPan() const { return FCanPan; }
    void SetCanPan(bool Value) { FCanPan = Value; }
    // True while a pan runs (a snapshot of the visible content exists).
    bool Panning() const { return !FBuffer.isNull(); }

    // Starts a pan at (X, Y): in Control's coordinates with a control (which is hidden until EndMoving), else in
    // the box's. Ignored while a pan runs or when neither scroll bar is shown.
    void StartMoving(QWidget* Control, int X, int Y);
    // Shows the snapshot shifted by the way the pointer went since the start, on white.
    void Moving(int X, int Y);
    // Scrolls by the way the pointer went and shows the real content again.
    void EndMoving(int X, int Y);
    // Recalculates the scroll ranges from the children's extents.
    void UpdateScrollBars();

    int HorzPosition() const;
    int VertPosition() const;
    void SetHorzPosition(int Value);
    void SetVertPosition(int Value);

    TScrollEvent OnScrollHorz;
    TScrollEvent OnScrollVert;
    TMouseEvent OnMouseDown;
    TMouseEvent OnMouseMove;
    TMouseEvent OnMouseUp;

protected:
    // Paint hook for descendants, called for every paint of the visible area; the box itself paints nothing.
    virtual void PaintClient(QPainter& Canvas);

    void paintEvent(QPaintEvent* Event) override;
    void mousePressEvent(QMouseEvent* Event) override;
    void mouseMoveEvent(QMouseEvent* Event) override;
    void mouseReleaseEvent(QMouseEvent* Event) override;
    void wheelEvent(QWheelEvent* Event) override;
    void resizeEvent(QResizeEvent* Event) override;
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    class TPanOverlay;
    void reportScroll(QScrollBar* Bar, int Action, const TScrollEvent& Handler);
    bool anyBarShown() const;

    QWidget* FClient;
    TPanOverlay* FOverlay;
    QImage FBuffer;
    QPoint FPanOffset;
    int FClickedX = 0;
    int FClickedY = 0;
    QPointer<QWidget> FMoveControl;
    bool FCanPan = true;
    bool FRangesSuspended = false;
    // A right press that may turn into a pan; without a pan its release opens the context menu.
    bool FRightPressed = false;
    bool FPanMoved = false;
    QPoint FRightPressPos;
};
