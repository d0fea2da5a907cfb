// Event processing for long work that keeps user input for later.
#include "widgets/processmessages.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>

#include <memory>
#include <utility>
#include <vector>

namespace {

// Long work calls ProcessPendingMessages to let timers and repaints run while a filter on the
// application takes user input out of the flow. The filter is installed before the events are
// processed and removed before its copies are queued again. IsUserInput decides what is held back.
bool IsUserInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::Wheel:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
    case QEvent::TabletMove:
    case QEvent::ContextMenu: return true;
    default: return false;
    }
}

// Swallows user input while installed and posts copies of it again, in order, when released.
class TUserInputHold : public QObject {
public:
    void Release()
    {
        // The queue takes ownership of a posted event; the copy for a receiver destroyed meanwhile
        // stays here and is freed by the clear.
        for (auto& [receiver, event] : FHeld)
            if (receiver)
                QCoreApplication::postEvent(receiver, event.release());
        FHeld.clear();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!IsUserInput(event->type()))
            return false;
        // A copy is kept because Qt destroys the original once its delivery ends.
        FHeld.emplace_back(QPointer<QObject>(watched), std::unique_ptr<QEvent>(event->clone()));
        return true;
    }

private:
    std::vector<std::pair<QPointer<QObject>, std::unique_ptr<QEvent>>> FHeld;
};

} // namespace

void ProcessPendingMessages()
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app)
        return;
    TUserInputHold hold;
    app->installEventFilter(&hold);
    // The flag leaves window system input waiting but still delivers posted input events, which
    // the filter catches.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    app->removeEventFilter(&hold);
    hold.Release();
}
