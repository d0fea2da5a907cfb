// Windows with a dialog border.
#include "widgets/fixedwindowsize.h"

#include <QLayout>
#include <QWidget>

void SetFixedWindowSize(QWidget* Window, QSize Size)
{
    // A window with bounds of its own takes no least size from its layout any more; it gets that room here.
    if (QLayout* layout = Window->layout())
        Size = Size.expandedTo(layout->totalMinimumSize());
    // Both bounds change before the window takes the size, so the window system hears of one pair of equal bounds
    // and never of a window that may be resized meanwhile.
    Window->setFixedSize(Size);
}
