// A plain font description value: face name, size in points, colour, style and character set.
#pragma once

#include "platform/wintypes.h"

#include <QString>

#include <cstdint>
#include <initializer_list>

enum TFontStyle : uint8_t { fsBold, fsItalic, fsUnderline, fsStrikeOut };

// A set of font styles; bit n stands for the style of ordinal n.
class TFontStyles {
public:
    constexpr TFontStyles() = default;
    constexpr TFontStyles(std::initializer_list<TFontStyle> styles)
    {
        for (TFontStyle s : styles)
            FBits |= uint8_t(1u << s);
    }

    constexpr bool Contains(TFontStyle style) const { return (FBits >> style) & 1u; }
    constexpr void Include(TFontStyle style) { FBits |= uint8_t(1u << style); }
    constexpr void Exclude(TFontStyle style) { FBits &= uint8_t(~(1u << style)); }
    constexpr bool IsEmpty() const { return FBits == 0; }
    constexpr uint8_t Bits() const { return FBits; }
    static constexpr TFontStyles FromBits(uint8_t bits)
    {
        TFontStyles result;
        result.FBits = bits & 0x0F;
        return result;
    }
    friend constexpr bool operator==(TFontStyles, TFontStyles) = default;

private:
    uint8_t FBits = 0;
};

// Stands for a platform font where only its description is kept and persisted.
struct TFontDesc {
    QString Name;
    int32_t Size = 10; // points
    TColor Color = clBlack;
    TFontStyles Style;
    uint8_t Charset = 1; // the default character set
    friend bool operator==(const TFontDesc&, const TFontDesc&) = default;
};
