// The screen's logical resolution.
#include "platform/gdiplus/gpscreen.h"

#include <atomic>

namespace {
// Qt scales by the device pixel ratio itself, so logical pixels stay at 96 per inch.
std::atomic<int> screenDpi{96};
} // namespace

int ScreenPixelsPerInch()
{
    return screenDpi.load();
}

void SetScreenPixelsPerInch(int dpi)
{
    if (dpi > 0)
        screenDpi.store(dpi);
}
