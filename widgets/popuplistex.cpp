// Watches popup menus application-wide and sends the menu events to the active form.
#include "widgets/popuplistex.h"

#include <QApplication>
#include <QMenu>
#include <QPointer>

namespace {

// An event filter on the application sees the show and hide of each QMenu that is a window of its
// own. It sends the matching events straight to the window active at that moment, and to nobody if
// none is active. InstallPopupListEx creates the one filter and hands it to the application as
// owner.
class TPopupListEx : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override
    {
        auto* menu = qobject_cast<QMenu*>(Watched);
        // Submenus are windows too, so each sends its own enter and exit.
        if (!menu || !menu->isWindow())
            return false;
        if (Event->type() == QEvent::Show) {
            Send(UM_POPUPMENUENTER);
        } else if (Event->type() == QEvent::Hide) {
            Send(UM_POPUPMENUCLOSED);
            Send(UM_POPUPMENUEXIT);
        }
        return false;
    }

private:
    static void Send(QEvent::Type type)
    {
        if (QWidget* form = QApplication::activeWindow()) {
            QEvent event(type);
            QCoreApplication::sendEvent(form, &event);
        }
    }
};

} // namespace

void InstallPopupListEx()
{
    static QPointer<TPopupListEx> instance;
    if (instance || !QCoreApplication::instance())
        return;
    instance = new TPopupListEx(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(instance);
}
