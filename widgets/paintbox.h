// A plain drawing surface whose painting and mouse handling are left to its owner's handlers.
#pragma once

#include <QWidget>

#include <functional>

// Hands painting and the four mouse events to handlers that the owner assigns. The mouse overrides
// go through Call, which does nothing while a handler is empty, and QWidget's own mouse handling
// is not run.
class QMouseEvent;

class TPaintBox : public QWidget {
public:
    using TPaintHandler = std::function<void(QPainter& Canvas)>;
    using TMouseHandler = std::function<void(QMouseEvent* Event)>;

    explicit TPaintBox(QWidget* Parent = nullptr) : QWidget(Parent) {}

    TPaintHandler OnPaint;
    TMouseHandler OnMouseDown;
    TMouseHandler OnMouseMove;
    TMouseHandler OnMouseUp;
    TMouseHandler OnDblClick;

protected:
    void paintEvent(QPaintEvent* Event) override;
    void mousePressEvent(QMouseEvent* Event) override { Call(OnMouseDown, Event); }
    void mouseMoveEvent(QMouseEvent* Event) override { Call(OnMouseMove, Event); }
    void mouseReleaseEvent(QMouseEvent* Event) override { Call(OnMouseUp, Event); }
    // QWidget would pass a double click on to mousePressEvent; here its second press reaches
    // OnDblClick and not OnMouseDown.
    void mouseDoubleClickEvent(QMouseEvent* Event) override { Call(OnDblClick, Event); }

private:
    static void Call(const TMouseHandler& Handler, QMouseEvent* Event)
    {
        if (Handler)
            Handler(Event);
    }
};
