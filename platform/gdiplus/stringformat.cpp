// GDI+-shaped string format: alignments, flags, trimming and measurable character ranges.
#include "platform/gdiplus/stringformat.h"

TGPStringFormat::TGPStringFormat(int formatFlags, uint16_t language)
    : FFlags(formatFlags), FLanguage(language)
{
}

const TGPStringFormat* TGPStringFormat::GenericDefault()
{
    // One shared object, made on the first call and never deleted by callers; to alter it, take a
    // Clone, which the caller then owns.
    static const TGPStringFormat format;
    return &format;
}

const TGPStringFormat* TGPStringFormat::GenericTypographic()
{
    static const TGPStringFormat format = [] {
        // Finished as a local in the lambda, because the shared object is const and FTypographic
        // has no setter.
        TGPStringFormat f(StringFormatFlagsNoFitBlackBox | StringFormatFlagsLineLimit | StringFormatFlagsNoClip);
        f.FTrimming = StringTrimmingNone;
        f.FTypographic = true;
        return f;
    }();
    return &format;
}

int TGPStringFormat::SetMeasurableCharacterRanges(int count, const TCharacterRange* ranges)
{
    // GDI+ takes at most 32 ranges and refuses more (status InvalidParameter).
    constexpr int maxRanges = 32;
    // Checked before anything is cleared, so a refused call keeps the old ranges. A count of 0 may
    // come with a null pointer and empties the list.
    if (count < 0 || count > maxRanges || (count > 0 && !ranges))
        return 2;
    FRanges.clear();
    for (int i = 0; i < count; ++i)
        FRanges.append(ranges[i]);
    return 0;
}

void TGPStringFormat::SetAlignments(int alignment, int textLayout)
{
    // Right is 1 here but 2 as StringAlignmentFar, and centre the reverse, so the number cannot be
    // passed through. Other values change nothing.
    switch (alignment) {
    case 0: FAlignment = StringAlignmentNear; break;
    case 1: FAlignment = StringAlignmentFar; break;
    case 2: FAlignment = StringAlignmentCenter; break;
    default: break;
    }
    switch (textLayout) {
    case 0: FLineAlignment = StringAlignmentNear; break;
    case 1: FLineAlignment = StringAlignmentCenter; break;
    case 2: FLineAlignment = StringAlignmentFar; break;
    default: break;
    }
}
