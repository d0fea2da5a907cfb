// Counts the paints a widget has finished, for the start benchmarks that time a window until it shows.
#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QObject>

class TPaintCounter : public QObject {
public:
    int Count = 0;
    bool eventFilter(QObject* Watched, QEvent* Event) override
    {
        if (Event->type() == QEvent::Paint) {
            // Counted once the widget's own handler has run.
            Watched->removeEventFilter(this);
            QCoreApplication::sendEvent(Watched, Event);
            Watched->installEventFilter(this);
            ++Count;
            return true;
        }
        return false;
    }
};
