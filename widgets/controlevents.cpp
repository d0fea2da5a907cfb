// Raising a child's mouse events on the compound control that holds it.
#include "widgets/controlevents.h"

#include <QMouseEvent>
#include <QWidget>

void RaiseChildMouse(const TMouseEvent& Handler, QWidget* Target, QWidget* Source, const QMouseEvent* Event)
{
    if (!Handler)
        return;
    const QPoint p = Source->mapTo(Target, Event->position().toPoint());
    Handler(Target, Event->button(), Event->modifiers(), p.x(), p.y());
}

void RaiseChildMouseEvent(QWidget* Target, QWidget* Source, const QEvent* Event, const TMouseEvent& OnMouseDown,
                          const TMouseEvent& OnMouseMove, const TMouseEvent& OnMouseUp)
{
    // Only mouse events may be seen as one: the filter sees every event of the child.
    const auto mouse = [Event] { return static_cast<const QMouseEvent*>(Event); };
    switch (Event->type()) {
    case QEvent::MouseButtonPress: RaiseChildMouse(OnMouseDown, Target, Source, mouse()); break;
    case QEvent::MouseMove: RaiseChildMouse(OnMouseMove, Target, Source, mouse()); break;
    case QEvent::MouseButtonRelease: RaiseChildMouse(OnMouseUp, Target, Source, mouse()); break;
    default: break;
    }
}

TMouseEvent ForwardChildMouse(QWidget* Target, QWidget* Child, const TMouseEvent& Handler)
{
    return [Target, Child, &Handler](QObject*, Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y) {
        if (Handler) {
            const QPoint p = Child->mapTo(Target, QPoint(x, y));
            Handler(Target, button, shift, p.x(), p.y());
        }
    };
}
