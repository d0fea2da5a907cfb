// A scroll box whose scrollable content is one paint box; paint and mouse events pass through overridable members.
#pragma once

#include "platform/wintypes.h"

#include <QScrollArea>

class QPainter;
class TOrvScrollingPaintBox;

// The content: paints opaquely and hands every event to its scroll box.
class TScrollingPaintBoxContent : public QWidget {
    Q_OBJECT
public:
    explicit TScrollingPaintBoxContent(TOrvScrollingPaintBox* Owner);

protected:
    void paintEvent(QPaintEvent* Event) override;
    void mousePressEvent(QMouseEvent* Event) override;
    void mouseMoveEvent(QMouseEvent* Event) override;
    void mouseReleaseEvent(QMouseEvent* Event) override;
    void enterEvent(QEnterEvent* Event) override;
    void leaveEvent(QEvent* Event) override;

private:
    TOrvScrollingPaintBox* FOwner;
};

class TOrvScrollingPaintBox : public QScrollArea {
    Q_OBJECT
    friend class TScrollingPaintBoxContent;

public:
    explicit TOrvScrollingPaintBox(QWidget* Parent = nullptr);

    bool AutoSize() const { return FAutoSize; }
    void SetAutoSize(bool Value) { FAutoSize = Value; }

    QWidget* PaintBox() const { return FPaintBox; }
    // The buttons held at the last mouse event on the content (the move events' shift state lacks them).
    Qt::MouseButtons MouseButtons() const { return FMouseButtons; }

    // Content size in paint-box pixels.
    int ScrollWidth() const;
    int ScrollHeight() const;
    virtual void SetScrollWidth(int Value);
    virtual void SetScrollHeight(int Value);
    void SetScrollSize(int W, int H);

    // The scroll bars' margins that MakeVisible(R) keeps around a rectangle.
    void SetScrollBarMargins(int Horizontal, int Vertical);

    void MakeVisible(int X, int Y);
    void MakeVisible(const TRect& R);
    TRect ScrollRect() const;
    TRect VisibleRect() const;

signals:
    // Painted on the scroll box's own surface after the free space around the content is filled.
    void OnPaint(TOrvScrollingPaintBox* Sender, QPainter& Canvas);
    void OnMouseEnter(TOrvScrollingPaintBox* Sender);
    void OnMouseLeave(TOrvScrollingPaintBox* Sender);
    // Mouse events on the content, in the content's coordinates.
    void OnMouseDown(TOrvScrollingPaintBox* Sender, Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y);
    void OnMouseMove(TOrvScrollingPaintBox* Sender, Qt::KeyboardModifiers Shift, int X, int Y);
    void OnMouseUp(TOrvScrollingPaintBox* Sender, Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y);

protected:
    virtual void PaintBoxMouseDown(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y);
    virtual void PaintBoxMouseMove(Qt::KeyboardModifiers Shift, int X, int Y);
    virtual void PaintBoxMouseUp(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y);
    // Paints the content; Clip is the part that needs it.
    virtual void PaintBoxPaint(QPainter& Canvas, const TRect& Clip);
    virtual void PaintCanvas(QPainter& Canvas);
    // Called after every change of the content's size.
    virtual void SizeChanged();

    void paintEvent(QPaintEvent* Event) override;
    void resizeEvent(QResizeEvent* Event) override;
    void enterEvent(QEnterEvent* Event) override;
    void leaveEvent(QEvent* Event) override;

private:
    int clientWidth() const;
    int clientHeight() const;
    void afterContentResize();

    bool FAutoSize = false;
    int FHorzMargin = 0;
    int FVertMargin = 0;
    Qt::MouseButtons FMouseButtons;
    TScrollingPaintBoxContent* FPaintBox;
};
