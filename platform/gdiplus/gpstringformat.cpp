// String format alignment from the class library's alignment values.
#include "platform/gdiplus/gpstringformat.h"

void TGPStringFormat::SetAlignments(int alignment, int textLayout)
{
    switch (alignment) {
    case taLeftJustify: FAlignment = StringAlignmentNear; break;
    case taRightJustify: FAlignment = StringAlignmentFar; break;
    case taCenter: FAlignment = StringAlignmentCenter; break;
    default: break;
    }
    switch (textLayout) {
    case tlTop: FLineAlignment = StringAlignmentNear; break;
    case tlCenter: FLineAlignment = StringAlignmentCenter; break;
    case tlBottom: FLineAlignment = StringAlignmentFar; break;
    default: break;
    }
}
