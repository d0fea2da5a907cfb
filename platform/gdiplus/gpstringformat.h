// String format: alignments, flags, trimming and measurable character ranges of text layout.
#pragma once

#include "platform/gdiplus/gptypes.h"

#include <vector>

enum TStringTrimming : int {
    StringTrimmingNone = 0,
    StringTrimmingCharacter = 1,
    StringTrimmingWord = 2,
    StringTrimmingEllipsisCharacter = 3,
    StringTrimmingEllipsisWord = 4,
    StringTrimmingEllipsisPath = 5,
};

constexpr int StringFormatFlagsNoWrap = 0x1000;
constexpr int StringFormatFlagsMeasureTrailingSpaces = 0x800;
constexpr int StringFormatFlagsNoClip = 0x4000;
constexpr int StringFormatFlagsLineLimit = 0x2000;
constexpr int StringFormatFlagsNoFitBlackBox = 0x4;

// Horizontal alignment and vertical layout of the Windows class library.
enum TAlignment : int { taLeftJustify = 0, taRightJustify = 1, taCenter = 2 };
enum TTextLayout : int { tlTop = 0, tlCenter = 1, tlBottom = 2 };

struct TCharacterRange {
    int First = 0;
    int Length = 0;
};

class TGPStringFormat {
public:
    explicit TGPStringFormat(int formatFlags = 0, int language = 0) : FFlags(formatFlags), FLanguage(language) {}
    TGPStringFormat* Clone() const { return new TGPStringFormat(*this); }

    // Generic formats: the default pads each line, the typographic one measures tight.
    static TGPStringFormat GenericDefault() { return TGPStringFormat(0); }
    static TGPStringFormat GenericTypographic()
    {
        TGPStringFormat f(StringFormatFlagsNoFitBlackBox | StringFormatFlagsLineLimit | StringFormatFlagsNoClip);
        f.FTypographic = true;
        f.FTrimming = StringTrimmingNone;
        return f;
    }

    int GetFormatFlags() const { return FFlags; }
    TStatus SetFormatFlags(int flags)
    {
        FFlags = flags;
        return Ok;
    }
    TStringAlignment GetAlignment() const { return FAlignment; }
    TStatus SetAlignment(TStringAlignment a)
    {
        FAlignment = a;
        return Ok;
    }
    TStringAlignment GetLineAlignment() const { return FLineAlignment; }
    TStatus SetLineAlignment(TStringAlignment a)
    {
        FLineAlignment = a;
        return Ok;
    }
    TStringTrimming GetTrimming() const { return FTrimming; }
    TStatus SetTrimming(TStringTrimming t)
    {
        FTrimming = t;
        return Ok;
    }
    int GetLanguage() const { return FLanguage; }
    bool IsTypographic() const { return FTypographic; }
    TStatus SetMeasurableCharacterRanges(const std::vector<TCharacterRange>& ranges)
    {
        FRanges = ranges;
        return Ok;
    }
    const std::vector<TCharacterRange>& GetMeasurableCharacterRanges() const { return FRanges; }

    // Program addition: alignments from the class library's horizontal alignment and vertical layout.
    void SetAlignments(int alignment, int textLayout);

private:
    int FFlags;
    int FLanguage;
    bool FTypographic = false;
    TStringAlignment FAlignment = StringAlignmentNear;
    TStringAlignment FLineAlignment = StringAlignmentNear;
    TStringTrimming FTrimming = StringTrimmingCharacter;
    std::vector<TCharacterRange> FRanges;
};
