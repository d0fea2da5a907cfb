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

constexpr int StringFormatFlagsDirectionRightToLeft = 0x0001;
constexpr int StringFormatFlagsDirectionVertical = 0x0002;
constexpr int StringFormatFlagsNoFitBlackBox = 0x0004;
constexpr int StringFormatFlagsDisplayFormatControl = 0x0020;
constexpr int StringFormatFlagsNoFontFallback = 0x0400;
constexpr int StringFormatFlagsMeasureTrailingSpaces = 0x0800;
constexpr int StringFormatFlagsNoWrap = 0x1000;
constexpr int StringFormatFlagsLineLimit = 0x2000;
constexpr int StringFormatFlagsNoClip = 0x4000;

constexpr int LANG_NEUTRAL = 0;

// GDI+ measures at most this many character ranges at once.
constexpr int MaxMeasurableCharacterRanges = 32;

// Horizontal alignment and vertical layout of the Windows class library.
enum TAlignment : int { taLeftJustify = 0, taRightJustify = 1, taCenter = 2 };
enum TTextLayout : int { tlTop = 0, tlCenter = 1, tlBottom = 2 };

struct TCharacterRange {
    int First = 0;
    int Length = 0;
};

class TGPStringFormat {
public:
    explicit TGPStringFormat(int formatFlags = 0, int language = LANG_NEUTRAL)
        : FFlags(formatFlags), FLanguage(language)
    {
    }
    TGPStringFormat(const TGPStringFormat&) = default;
    TGPStringFormat& operator=(const TGPStringFormat&) = default;
    TGPStringFormat* Clone() const { return new TGPStringFormat(*this); }

    // The two formats GDI+ keeps: the default pads each line by a sixth of the em on both sides; the
    // typographic one pads nothing, does not clip and keeps whole lines. Copies keep that nature.
    static const TGPStringFormat* GenericDefault();
    static const TGPStringFormat* GenericTypographic();

    int GetFormatFlags() const { return FFlags; }
    TStatus SetFormatFlags(int flags)
    {
        FFlags = flags;
        return Ok;
    }
    bool HasFlag(int flag) const { return (FFlags & flag) != 0; }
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
    // More ranges than GDI+ measures are refused, and the ranges in force stay.
    TStatus SetMeasurableCharacterRanges(const std::vector<TCharacterRange>& ranges);
    const std::vector<TCharacterRange>& GetMeasurableCharacterRanges() const { return FRanges; }
    int GetMeasurableCharacterRangeCount() const { return int(FRanges.size()); }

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
