// Colour conversions and the fixed table of system colours.
#include "platform/colors.h"

#include <array>

namespace {

// The classic Windows system colours (COLOR_SCROLLBAR .. COLOR_MENUBAR) as 0x00BBGGRR.
constexpr std::array<TColor, 31> SystemColors = {
    0xC8C8C8, 0x000000, 0xD1B499, 0xDBCDBF, 0xF0F0F0, 0xFFFFFF, 0x646464, 0x000000, 0x000000, 0x000000, 0xB4B4B4,
    0xFCF7F4, 0xABABAB, 0xD77800, 0xFFFFFF, 0xF0F0F0, 0xA0A0A0, 0x6D6D6D, 0x000000, 0x000000, 0xFFFFFF, 0x696969,
    0xE3E3E3, 0x000000, 0xE1FFFF, 0x000000, 0xCC6600, 0xEAD1B9, 0xF2E4D7, 0xFF9933, 0xF0F0F0,
};

} // namespace

TColor ColorToRGB(TColor color)
{
    if (color & 0x80000000u) {
        const unsigned index = color & 0xFF;
        // clBtnFace, 0x8000000F, has index 15 and gives 0xF0F0F0. An index past the table gives
        // black.
        return index < SystemColors.size() ? SystemColors[index] : 0;
    }
    return color;
}

TARGB ColorToARGB(TColor color)
{
    // Tested before the conversion, which makes everything opaque: 0x10FFFFFF would come out as
    // opaque white.
    if (color == clTransparentMarker || color == clNone || color == clDefault)
        return 0;
    const TColor rgb = ColorToRGB(color);
    // Red moves from the low byte to the third: clRed, 0x0000FF, becomes 0xFFFF0000.
    return MakeARGB(0xFF, rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
}

TColor ARGBToColor(TARGB argb)
{
    // A fully transparent 0 comes back as black, not as a marker.
    return TColor(ARGBRed(argb)) | (TColor(ARGBGreen(argb)) << 8) | (TColor(ARGBBlue(argb)) << 16);
}
