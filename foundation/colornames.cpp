// Colour tables and colour-space conversions.
#include "foundation/colornames.h"

#include "foundation/random.h"
#include "platform/colors.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iterator>

// Keeps one table of named colours, builds a German and an English list from it, and converts
// colours between TColor, HTML text, HSV and ARGB. The two lists are shared global state:
// ColorToName and HtmlColorToColor fill theirs on first use, while EnglishColorName only reads a
// list that is already there. TColor holds red in its lowest byte, the reverse of the table and of
// HTML notation, so values swap bytes on the way in and out. The HSV functions use two scales:
// HSVToRGB and HSVToColor take 0..255 throughout, the others use degrees and percentages.
std::unique_ptr<TColorNameList> ColorNamesGerman;
std::unique_ptr<TColorNameList> ColorNamesEnglish;

namespace {

// One table row feeds both languages, so the two lists have the same order and colours. The names
// are UTF-8 and must be read with fromUtf8.
struct TColorRow {
    const char* English;
    const char* German;
    uint32_t Rgb; // 0xRRGGBB, as the names are usually quoted
};

constexpr TColorRow ColorRows[] = {
    {"Black", "Schwarz", 0x000000},
    {"DarkSlateGray", "Dunkles Schiefergrau", 0x2F4F4F},
    {"DimGray", "Mattes Grau", 0x696969},
    {"Gray", "Grau", 0x808080},
    {"SlateGray", "Schiefergrau", 0x708090},
    {"LightSlateGray", "Helles Schiefergrau", 0x778899},
    {"DarkGray", "Dunkelgrau", 0x555555},
    {"Silver", "Silbern", 0xC0C0C0},
    {"Gainsboro", "Gainsboro", 0xDCDCDC},
    {"LightGrey", "Hellgrau", 0xD3D3D3},
    {"WhiteSmoke", "Weißer Rauch", 0xF5F5F5},
    {"White", "Weiß", 0xFFFFFF},
    {"FloralWhite", "Blütenweiß", 0xFFFAF0},
    {"Ivory", "Elfenbein", 0xFFFFF0},
    {"Snow", "Schneeweiß", 0xFFFAFA},
    {"GhostWhite", "Gespenster-Weiß", 0xF8F8FF},
    {"MediumGray", "Mittleres Grau", 0xA9A9A9},
    {"DirtyWhite", "Dreckiges Weiß", 0xEEEEEE},
    {"Maroon", "Kastanienbraun", 0x800000},
    {"DarkRed", "Dunkelrot", 0x8B0000},
    {"Red", "Rot", 0xFF0000},
    {"OrangeRed", "Orangerot", 0xFF4500},
    {"Firebrick", "Schamotte", 0xB22222},
    {"Crimson", "Karmesinrot", 0xDC143C},
    {"Tomato", "Tomatenrot", 0xFF6347},
    {"Coral", "Korallenrot", 0xFF7F50},
    {"IndianRed", "Indian-Red", 0xCD5C5C},
    {"Salmon", "Salmrot", 0xFA8072},
    {"DarkSalmon", "Dunkeles Salmrot", 0xE9967A},
    {"LightSalmon", "Helles Salmrot", 0xFFA07A},
    {"LightCoral", "Helles Korallenrot", 0xF08080},
    {"RosyBrown", "Rostbraun", 0xBC8F8F},
    {"MistyRose", "Leichtrosa", 0xFFE4E1},
    {"LavenderBlush", "Blassrosa", 0xFFF0F5},
    {"SaddleBrown", "Sattelbraun", 0x8B4513},
    {"Sienna", "Sienna", 0xA0522D},
    {"Brown", "Braun", 0xA52A2A},
    {"Chocolate", "Schokoladenbraun", 0xD2691E},
    {"DarkGoldenrod", "Dunkles Goldgelb", 0xB8860B},
    {"Peru", "Peru", 0xCD853F},
    {"Goldenrod", "Goldgelb", 0xDAA520},
    {"Tan", "Gelbbraun", 0xD2B48C},
    {"NavajoWhite", "Navajo-Weiß", 0xFFDEAD},
    {"Wheat", "Weizen-Gelb", 0xF5DEB3},
    {"Moccasin", "Mokasin-Braun", 0xFFE4B5},
    {"Bisque", "Bisque", 0xFFE4C4},
    {"BlancedAlmond", "Mandelfarben", 0xFFEBCD},
    {"AntiqueWhite", "Altweiß", 0xFAEBD7},
    {"Beige", "Beige", 0xF5F5DC},
    {"Linen", "Leinen", 0xFAF0E6},
    {"Orange", "Orange", 0xFF8000},
    {"DarkOrange", "Dunkelorange", 0xFF8C00},
    {"LightOrange", "Hellorange", 0xFFA500},
    {"SandyBrown", "Sandbraun", 0xF4A460},
    {"Gold", "Gold", 0xFFD700},
    {"Khaki", "Khaki", 0xF0E68C},
    {"Yellow", "Gelb", 0xFFFF00},
    {"PaleGoldenrod", "Blasses Goldgelb", 0xEEE8AA},
    {"LemonChiffon", "Zitronen-Chiffon", 0xFFFACD},
    {"LightGoldenrodYellow", "Helles Goldgelb", 0xFAFAD2},
    {"PapayaWhip", "Papaya", 0xFFEFD5},
    {"Peachpuff", "Zartpfirsich", 0xFFDAB9},
    {"Cornsilk", "Maisgelb", 0xFFF8DC},
    {"LightYellow", "Hellgelb", 0xFFFFE0},
    {"Seashell", "Altrosa", 0xFFF5EE},
    {"Oldlace", "Hellbeige", 0xFDF5E6},
    {"Burlywood", "Burlywood", 0xDED887},
    {"DarkKhaki", "Dunkelkhaki", 0xBDB76B},
    {"DarkYellow", "Dunkelgelb", 0xBFBF00},
    {"Olive", "Olive", 0x808000},
    {"DarkGreen", "Dunkelgrün", 0x006400},
    {"OliveDrab", "Olivgrün", 0x6B8E23},
    {"DarkOliveGreen", "Dunkles Olivgrün", 0x556B2F},
    {"Green", "Grün", 0x008000},
    {"ForestGreen", "Waldgrün", 0x228B22},
    {"SeaGreen", "Meeresgrün", 0x2E8B57},
    {"MediumSeaGreen", "Mittleres Meeresgrün", 0x3CB371},
    {"LimeGreen", "Dunkeles Lindgrün", 0x32CD32},
    {"YellowGreen", "Gelbgrün", 0x9ACD32},
    {"LightGreen", "Hellgrün", 0x90EE90},
    {"MediumSpringGreen", "Mittleres Frühlingsgrün", 0x00FA9A},
    {"PaleGreen", "Blassgrün", 0x98FB98},
    {"LawnGreen", "Rasengrün", 0x7CFC00},
    {"Lime", "Lindgrün", 0x00FF00},
    {"GreenYellow", "Grüngelb", 0xADFF2F},
    {"Chartreuse", "Chartreuse", 0x7FFF00},
    {"SpringGreen", "Frühlingsgrün", 0x00FF7F},
    {"LightLime", "Helles Lindgrün", 0x7FFF7F},
    {"DarkSeaGreen", "Dunkles Meeresgrün", 0x8FBC8B},
    {"Honeydew", "Honigtau", 0xF0FFF0},
    {"Lavender", "Blasslila", 0xE6E6FA},
    {"MintCream", "Helles Minzgrün", 0xF5FFFA},
    {"AliceBlue", "Blassblau", 0xF0F8FF},
    {"Teal", "Blaugrün", 0x008080},
    {"DarkCyan", "Dunkles Cyan", 0x008B8B},
    {"CadetBlue", "Kadetten Blau", 0x5F9EA0},
    {"LightSeaGreen", "Helles Meeresgrün", 0x20B2AA},
    {"MediumAquamarin", "Mittleres Aquamarin", 0x66CDAA},
    {"MediumTurquoise", "Mittleres Türkis", 0x48D1CC},
    {"Turquoise", "Türkis", 0x40E0D0},
    {"DarkTurquoise", "Dunkles Türkis", 0x00CED1},
    {"LightSkyBlue", "Helles Himmelblau", 0x87CEFA},
    {"SkyBlue", "Himmelblau", 0x87CEEB},
    {"Aquamarine", "Aquamarin", 0x7FFFD4},
    {"Cyan", "Cyan", 0x00FFFF},
    {"MediumCyan", "Mittleres Cyan", 0x00F0F0},
    {"PaleTurquoise", "Blasstürkis", 0xAFEEEE},
    {"LightCyan", "Helles Cyan", 0xE0FFFF},
    {"Azure", "Azurblau", 0xF0FFFF},
    {"MidnightBlue", "Mitternachtsblau", 0x191970},
    {"Navy", "Marineblau", 0x000080},
    {"DarkBlue", "Dunkelblau", 0x00008B},
    {"DarkSlateBlue", "Dunkles Schieferblau", 0x483D8B},
    {"MediumBlue", "Mittleres Blau", 0x0000CD},
    {"SlateBlue", "Schieferblau", 0x6A5ACD},
    {"SteelBlue", "Stahlblau", 0x4682B4},
    {"Blue", "Blau", 0x0000FF},
    {"RoyalBlue", "Königsblau", 0x4169E1},
    {"MediumSlateBlue", "Mittleres Schieferblau", 0x7B68EE},
    {"CornflowerBlue", "Kornblumenblau", 0x6495ED},
    {"LightBlue", "Hellblau", 0xADD8E6},
    {"DodgerBlue", "Dodger Blau", 0x1E90FF},
    {"DeepSkyBlue", "Dunkles Himmelblau", 0x00BFFF},
    {"LightSteelBlue", "Helles Stahlblau", 0xB0C4DE},
    {"PowderBlue", "Puderblau", 0xB0E0E6},
    {"MediumPurple", "Mittleres Purpurrot", 0x9370DB},
    {"BlueViolet", "Blauviolett", 0x8A2BE2},
    {"Inidigo", "Inidigo", 0x4B0082},
    {"Purple", "Purpurrot", 0x800080},
    {"DarkMagenta", "Dunkles Magenta", 0x8B008B},
    {"DarkOrchid", "Orchidee (dunkel)", 0x9932CC},
    {"DarkViolet", "Dunkles Violett", 0x9400D3},
    {"MediumOrchid", "Orchidee (mittel)", 0xBA55D3},
    {"Fuchsia", "Fuchsie", 0xFF00FF},
    {"Orchid", "Orchidee", 0xDA70D6},
    {"Violet", "Violett", 0xEE82EE},
    {"Plum", "Pflaume", 0xDDA0DD},
    {"Thistle", "Hellviolett", 0xD8BFD8},
    {"LightPink", "Hellrosa", 0xFFB6C1},
    {"Pink", "Rosa", 0xFFC0CB},
    {"HotPink", "Intensivrosa", 0xFF69B4},
    {"PaleVioletRed", "Blasses Violettrot", 0xDB7093},
    {"DeepPink", "Dunkelrosa", 0xFF1493},
    {"MediumVioletRed", "Mittleres Violettrot", 0xC71585},
};
// Stops the build when a row is added or lost without adjusting the count here.
static_assert(std::size(ColorRows) == 144);

// Moves red from the top byte to the lowest: Orange, 0xFF8000 in the table, becomes the TColor
// 0x0080FF.
TColor rowColor(const TColorRow& row)
{
    return RGBToColor(uint8_t(row.Rgb >> 16), uint8_t(row.Rgb >> 8), uint8_t(row.Rgb));
}

// Both bounds are inclusive and are compared with the result of ColorBrightness. Neighbouring
// classes share their limits, so brightness 128 counts as light and as dark.
struct TBrightnessClass {
    const char* Caption;
    int Low;
    int High;
};

// The position in this array is the class number that FillBrightnessClasses hands out and
// RandomColor takes, so reordering rows changes the meaning of existing numbers. Entry 0 accepts
// every brightness.
constexpr TBrightnessClass BrightnessClasses[BrightnessClassCount] = {
    {"Alle möglichen Farben", 0, 255}, {"nur sehr helle Farben", 192, 255},
    {"nur helle Farben", 128, 255},    {"nur Farben mit mittlerer Helligkeit", 64, 192},
    {"nur dunkle Farben", 0, 128},     {"nur sehr dunkle Farben", 0, 64},
};

int roundEven(double v)
{
    return int(std::nearbyint(v));
}

// Like green and blue, works on the raw bytes; a system colour has to go through ColorToRGB first.
int red(TColor c)
{
    return int(c & 0xFF);
}
int green(TColor c)
{
    return int((c >> 8) & 0xFF);
}
int blue(TColor c)
{
    return int((c >> 16) & 0xFF);
}

// Needs an exact match and returns the first one. The pointer leads into the list and is valid
// only until that list is refilled or freed.
const TColorName* findByColor(const TColorNameList& list, TColor color)
{
    for (const TColorName& entry : list)
        if (entry.Color == color)
            return &entry;
    return nullptr;
}

} // namespace

void FillColorNamesGerman()
{
    // A repeated call replaces the old list rather than appending to it, which invalidates
    // pointers into it.
    ColorNamesGerman = std::make_unique<TColorNameList>();
    for (const TColorRow& row : ColorRows)
        ColorNamesGerman->push_back({QString::fromUtf8(row.German), rowColor(row)});
}

void FillColorNamesEnglish()
{
    ColorNamesEnglish = std::make_unique<TColorNameList>();
    for (const TColorRow& row : ColorRows)
        ColorNamesEnglish->push_back({QString::fromUtf8(row.English), rowColor(row)});
}

void FreeColorNames()
{
    // ColorToName and HtmlColorToColor rebuild their lists after this, whereas EnglishColorName
    // returns an empty text until the English list is filled again.
    ColorNamesGerman.reset();
    ColorNamesEnglish.reset();
}

QString ColorToName(TColor Color)
{
    // The two special values are handled before ColorToRGB, as they stand for "no colour" and
    // "automatic" and not for a shade to look up.
    if (Color == clNone)
        return QStringLiteral("(keine)");
    if (Color == clDefault)
        return QStringLiteral("Automatisch");
    if (!ColorNamesGerman)
        FillColorNamesGerman();
    const TColorName* entry = findByColor(*ColorNamesGerman, ColorToRGB(Color));
    return entry ? entry->Name : QStringLiteral("<Ohne Namen>");
}

QString EnglishColorName(TColor Color)
{
    // Does not fill the list itself: FillColorNamesEnglish, or a name lookup in HtmlColorToColor,
    // must have run before. An empty result therefore means either no list or no matching name.
    if (!ColorNamesEnglish)
        return QString();
    const TColorName* entry = findByColor(*ColorNamesEnglish, ColorToRGB(Color));
    return entry ? entry->Name : QString();
}

void FillBrightnessClasses(TCaptionItems& Items)
{
    Items.clear();
    // Each item carries its class index as value, ready to be passed to RandomColor.
    for (int i = 0; i < BrightnessClassCount; ++i)
        Items.append({QString::fromUtf8(BrightnessClasses[i].Caption), i});
}

uint8_t ColorBrightness(TColor Color)
{
    const TColor c = ColorToRGB(Color);
    // The weights add up to 256, so the shift by 8 brings the sum back to 0..255: white gives 255,
    // pure green 38505 >> 8 = 150 and pure red 76.
    return uint8_t((77 * red(c) + 151 * green(c) + 28 * blue(c)) >> 8);
}

TColor RandomColor(uint8_t BrightnessClass, bool GrayAllowed)
{
    // An unknown class number falls back to class 0 instead of reading past the array.
    const TBrightnessClass& cls = BrightnessClasses[BrightnessClass < BrightnessClassCount ? BrightnessClass : 0];
    // Draws again until a colour meets both conditions, so a narrow class takes more rounds on
    // average.
    for (;;) {
        const int b = Random(255);
        const int g = Random(255);
        const int r = Random(255);
        // Without grays, every pair of channels must differ by more than 32. One close pair is
        // enough for rejection, so 200, 190, 20 is dropped although it is no gray.
        if (!GrayAllowed && (std::abs(b - g) <= 32 || std::abs(b - r) <= 32 || std::abs(g - r) <= 32))
            continue;
        const TColor color = RGBToColor(uint8_t(r), uint8_t(g), uint8_t(b));
        const int brightness = ColorBrightness(color);
        if (brightness >= cls.Low && brightness <= cls.High)
            return color;
    }
}

TColor BlendColors(TColor Color1, TColor Color2, int Percent)
{
    auto mix = [Percent](int c1, int c2) {
        // Going from 0 to 200 at 25 percent, step is 2 and the channel becomes 50. Rounding
        // absorbs the small float error, so 100 percent gives exactly c2.
        const float step = float(c2 - c1) / 100.0f;
        // The mask wraps and does not clamp, so Percent has to stay within 0..100 for a value
        // between the two colours.
        return TColor(roundEven(double(c1) + double(Percent) * double(step)) & 0xFF);
    };
    // The channels are read without ColorToRGB, so callers pass resolved colours.
    return mix(red(Color1), red(Color2)) | (mix(green(Color1), green(Color2)) << 8)
           | (mix(blue(Color1), blue(Color2)) << 16);
}

int ColorMaxChannel(TColor Color)
{
    // Resolved first, so that system colours are measured by their actual channels.
    const TColor c = ColorToRGB(Color);
    return std::max({red(c), green(c), blue(c)});
}

TColor RGBToColor(uint8_t R, uint8_t G, uint8_t B)
{
    return TColor(R) + TColor(G) * 256 + TColor(B) * 65536;
}

void HSVToRGB(int H, int S, int V, uint8_t& R, uint8_t& G, uint8_t& B)
{
    // Without saturation the hue has no effect and all channels equal V.
    if (S == 0) {
        R = G = B = uint8_t(V);
        return;
    }
    double h = double(H) / 255.0 * 360.0;
    // Hue 255 maps to 360 degrees, the same red as 0. Left alone, it would give sector 6 and end
    // in the default branch, where q equals v and red turns into magenta.
    if (h == 360.0)
        h = 0;
    // i is the 60-degree sector and f the position within it. H = 51 with full S and V is 72
    // degrees, so i = 1 and f = 0.2; q becomes 204 and the result is 204, 255, 0.
    const int i = int(std::floor(h / 60.0));
    const double f = h / 60.0 - i;
    const double v = V / 255.0, s = S / 255.0;
    // p is the lowest channel, q falls and t rises across the sector; the switch decides which
    // channel takes which value.
    const uint8_t p = uint8_t(roundEven(v * (1 - s) * 255));
    const uint8_t q = uint8_t(roundEven(v * (1 - s * f) * 255));
    const uint8_t t = uint8_t(roundEven(v * (1 - s * (1 - f)) * 255));
    const uint8_t vv = uint8_t(V);
    switch (i) {
    case 0: R = vv, G = t, B = p; break;
    case 1: R = q, G = vv, B = p; break;
    case 2: R = p, G = vv, B = t; break;
    case 3: R = p, G = q, B = vv; break;
    case 4: R = t, G = p, B = vv; break;
    default: R = vv, G = p, B = q; break;
    }
}

TColor HSVToColor(int H, int S, int V)
{
    uint8_t r, g, b;
    HSVToRGB(H, S, V, r, g, b);
    return RGBToColor(r, g, b);
}

void RGBToHSV(uint8_t R, uint8_t G, uint8_t B, int& H, uint8_t& S, uint8_t& V)
{
    const double r = R / 255.0, g = G / 255.0, b = B / 255.0;
    const double mx = std::max({r, g, b}), mn = std::min({r, g, b});
    const double delta = mx - mn;
    // S and V come out as percentages and H in degrees, so they suit HSVToRGBFloat but not
    // HSVToRGB, which expects 0..255.
    V = uint8_t(roundEven(mx * 100));
    // Black has no maximum to divide by and gets saturation 0.
    S = mx != 0 ? uint8_t(roundEven(delta / mx * 100)) : 0;
    // Tests the rounded value, so near-grays such as 255, 254, 254 also get hue 0. This also keeps
    // a delta of zero out of the divisions below.
    if (S == 0) {
        H = 0;
        return;
    }
    double sector;
    // The largest channel picks the base of 0, 2 or 4 sectors, and the difference of the other two
    // shifts it by at most one. For 255, 128, 0 this is about 0.502, hence 30 degrees.
    if (r == mx)
        sector = (g - b) / delta;
    else if (g == mx)
        sector = 2 + (b - r) / delta;
    else
        sector = 4 + (r - g) / delta;
    double h = sector * 60;
    // Reds leaning towards blue come out negative and are moved to the upper end of the circle.
    // Rounding can then reach 360: 255, 0, 1 gives 359.76.
    if (h < 0)
        h += 360;
    H = roundEven(h);
}

void HSVToRGBFloat(int H, uint8_t S, uint8_t V, float& R, float& G, float& B)
{
    const float v = V / 100.0f;
    if (S == 0) {
        R = G = B = v;
        return;
    }
    // RGBToHSV can deliver 360, which has to count as 0 to stay within sectors 0 to 5.
    const double h = H == 360 ? 0 : H;
    const int i = int(std::floor(h / 60.0));
    const double f = h / 60.0 - i;
    const double s = S / 100.0;
    // Same sector scheme as HSVToRGB, but the channels stay fractions of 0..1 and are not rounded
    // here.
    const float p = float(v * (1 - s));
    const float q = float(v * (1 - s * f));
    const float t = float(v * (1 - s * (1 - f)));
    switch (i) {
    case 0: R = v, G = t, B = p; break;
    case 1: R = q, G = v, B = p; break;
    case 2: R = p, G = v, B = t; break;
    case 3: R = p, G = q, B = v; break;
    case 4: R = t, G = p, B = v; break;
    default: R = v, G = p, B = q; break;
    }
}

void GPColorToHSV(TARGB Color, int& H, uint8_t& S, uint8_t& V)
{
    // Alpha is not passed on, so a translucent colour gives the same result as its opaque form.
    RGBToHSV(uint8_t(ARGBRed(Color)), uint8_t(ARGBGreen(Color)), uint8_t(ARGBBlue(Color)), H, S, V);
}

TARGB HSVToGPColor(int H, uint8_t S, uint8_t V)
{
    float r, g, b;
    HSVToRGBFloat(H, S, V, r, g, b);
    // The result is fully opaque. As HSV is held in whole degrees and percentages, a colour sent
    // through GPColorToHSV and back may differ slightly.
    return MakeARGB(255, roundEven(r * 255.0), roundEven(g * 255.0), roundEven(b * 255.0));
}

TColor HtmlColorToColor(const QString& Text)
{
    // Empty text and "*" are the forms ColorToHtmlColor writes for clDefault and clNone, so both
    // survive a round trip.
    if (Text.isEmpty())
        return clDefault;
    if (Text == QStringLiteral("*"))
        return clNone;
    if (Text.startsWith(QLatin1Char('#'))) {
        bool ok = false;
        const uint rgb = Text.mid(1).toUInt(&ok, 16);
        if (!ok || Text.size() < 2)
            return clDefault;
        // Swaps red and blue: "#FF8000" is read as 0xFF8000 and becomes 0x0080FF. Bits above the
        // lowest 24 are dropped.
        return TColor(((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF));
    }
    // Built once; the names are few, so a linear scan without regard to case serves as well as a sorted list.
    if (!ColorNamesEnglish)
        FillColorNamesEnglish();
    for (const TColorName& entry : *ColorNamesEnglish)
        if (!entry.Name.isEmpty() && entry.Name.compare(Text, Qt::CaseInsensitive) == 0)
            return entry.Color;
    // Unknown names end here as clDefault, just as unreadable hex digits do above.
    return clDefault;
}

QString ColorToHtmlColor(TColor Color)
{
    // Both special values must be caught before ColorToRGB, or they would be written as ordinary
    // colours and lose their meaning when read back.
    if (Color == clDefault)
        return QString();
    if (Color == clNone)
        return QStringLiteral("*");
    const TColor rgb = ColorToRGB(Color);
    // Red sits in the lowest byte and is written first: 0x0080FF gives "#ff8000". The zero padding
    // keeps two digits per channel; without it the digits would shift into the wrong channels.
    return QStringLiteral("#%1%2%3")
        .arg(rgb & 0xFF, 2, 16, QLatin1Char('0'))
        .arg((rgb >> 8) & 0xFF, 2, 16, QLatin1Char('0'))
        .arg((rgb >> 16) & 0xFF, 2, 16, QLatin1Char('0'));
}
