// String format: the generic formats, character ranges, alignment from the class library's values.
#include "platform/gdiplus/gpstringformat.h"

const TGPStringFormat* TGPStringFormat::GenericDefault()
{
    // Built on the first call and shared by every caller, who must not delete it; Clone gives a
    // copy to change.
    static const TGPStringFormat format;
    return &format;
}

const TGPStringFormat* TGPStringFormat::GenericTypographic()
{
    static const TGPStringFormat format = [] {
        // FTypographic has no setter, so this lambda sets it on a local before the shared object
        // becomes const.
        TGPStringFormat f(StringFormatFlagsNoFitBlackBox | StringFormatFlagsLineLimit | StringFormatFlagsNoClip);
        f.FTypographic = true;
        f.FTrimming = StringTrimmingNone;
        return f;
    }();
    return &format;
}

TStatus TGPStringFormat::SetMeasurableCharacterRanges(const std::vector<TCharacterRange>& ranges)
{
    // 32 ranges pass and 33 are refused; an empty list clears the ranges.
    if (int(ranges.size()) > MaxMeasurableCharacterRanges)
        return InvalidParameter;
    FRanges = ranges;
    return Ok;
}

void TGPStringFormat::SetAlignments(int alignment, int textLayout)
{
    // Not a cast: taRightJustify is 1 but StringAlignmentFar is 2, and taCenter is 2 but
    // StringAlignmentCenter is 1. Unknown values keep the alignment in force.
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
