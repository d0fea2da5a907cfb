// Windows with a dialog border.
#include "widgets/fixedwindowsize.h"

#include <QEvent>
#include <QLayout>
#include <QWidget>

namespace {

void fixAt(QWidget* Window, QSize Size)
{
    // A window with bounds of its own takes no least size from its layout any more; it gets that room here.
    if (QLayout* layout = Window->layout())
        Size = Size.expandedTo(layout->totalMinimumSize());
    // Both bounds change before the window takes the size, so the window system hears of one pair of equal bounds
    // and never of a window that may be resized meanwhile.
    Window->setFixedSize(Size);
}

// Grows a fixed window when its layout asks for more room than the window has, as a window without bounds of its
// own would grow.
class TFixedSizeGrowth : public QObject {
public:
    explicit TFixedSizeGrowth(QWidget* Window) : QObject(Window) { setObjectName(Name()); }
    static QString Name() { return QStringLiteral("FixedSizeGrowth"); }

    bool eventFilter(QObject* Watched, QEvent* Event) override
    {
        if (Event->type() == QEvent::LayoutRequest && Watched == parent()) {
            auto* window = static_cast<QWidget*>(Watched);
            fixAt(window, window->size());
        }
        return false;
    }
};

} // namespace

void SetFixedWindowSize(QWidget* Window, QSize Size)
{
    if (!Window->findChild<QObject*>(TFixedSizeGrowth::Name(), Qt::FindDirectChildrenOnly))
        Window->installEventFilter(new TFixedSizeGrowth(Window));
    fixAt(Window, Size);
}
