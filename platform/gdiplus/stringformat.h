// GDI+-shaped string format: alignments, flags, trimming and measurable character ranges.
#pragma once

#include <QList>

#include <cstdint>

enum TStringAlignment : int {
    StringAlignmentNear = 0,
    StringAlignmentCenter = 1,
    StringAlignmentFar = 2,
};

enum TStringTrimming : int {
    StringTrimmingNone = 0,
    StringTrimmingCharacter = 1,
    StringTrimmingWord = 2,
    StringTrimmingEllipsisCharacter = 3,
    StringTrimmingEllipsisWord = 4,
    StringTrimmingEllipsisPath = 5,
};

enum : int {
    StringFormatFlagsDirectionRightToLeft = 0x0001,
    StringFormatFlagsDirectionVertical = 0x0002,
    StringFormatFlagsNoFitBlackBox = 0x0004,
    StringFormatFlagsDisplayFormatControl = 0x0020,
    StringFormatFlagsNoFontFallback = 0x0400,
    StringFormatFlagsMeasureTrailingSpaces = 0x0800,
    StringFormatFlagsNoWrap = 0x1000,
    StringFormatFlagsLineLimit = 0x2000,
    StringFormatFlagsNoClip = 0x4000,
};

constexpr uint16_t LANG_NEUTRAL = 0;

struct TCharacterRange {
    int First = 0;
    int Length = 0;
};

class TGPStringFormat {
public:
    explicit TGPStringFormat(int formatFlags = 0, uint16_t language = LANG_NEUTRAL);
    TGPStringFormat(const TGPStringFormat& format) = default;
    TGPStringFormat& operator=(const TGPStringFormat& format) = default;

    // The two formats GDI+ keeps: the default pads each line by a sixth of the em on both sides,
    // the typographic one pads nothing, does not clip and keeps whole lines.
    static const TGPStringFormat* GenericDefault();
    static const TGPStringFormat* GenericTypographic();
    TGPStringFormat* Clone() const { return new TGPStringFormat(*this); }

    int SetFormatFlags(int flags) { FFlags = flags; return 0; }
    int GetFormatFlags() const { return FFlags; }
    int SetAlignment(int align) { FAlignment = align; return 0; }
    int GetAlignment() const { return FAlignment; }
    int SetLineAlignment(int align) { FLineAlignment = align; return 0; }
    int GetLineAlignment() const { return FLineAlignment; }
    int SetTrimming(int trimming) { FTrimming = trimming; return 0; }
    int GetTrimming() const { return FTrimming; }
    uint16_t GetLanguage() const { return FLanguage; }
    int SetMeasurableCharacterRanges(int count, const TCharacterRange* ranges);
    int GetMeasurableCharacterRangeCount() const { return int(FRanges.size()); }
    const QList<TCharacterRange>& CharacterRanges() const { return FRanges; }

    // Horizontal VCL alignment (0 left, 1 right, 2 centre) and vertical layout (0 top, 1 centre, 2 bottom).
    void SetAlignments(int alignment, int textLayout);

    // True for the typographic format and its copies: no padding around lines.
    bool IsTypographic() const { return FTypographic; }
    bool HasFlag(int flag) const { return (FFlags & flag) != 0; }

private:
    int FFlags = 0;
    uint16_t FLanguage = LANG_NEUTRAL;
    int FAlignment = StringAlignmentNear;
    int FLineAlignment = StringAlignmentNear;
    int FTrimming = StringTrimmingCharacter;
    bool FTypographic = false;
    QList<TCharacterRange> FRanges;
};
