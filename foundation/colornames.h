// Colour names (German and English), brightness classes, random colours, mixing and HSV conversions.
#pragma once

#include "platform/wintypes.h"

#include <QList>
#include <QPair>
#include <QString>

#include <memory>
#include <vector>

struct TColorName {
    QString Name;
    TColor Color; // 0x00BBGGRR
};
using TColorNameList = std::vector<TColorName>;

// The 144 named colours, absent until built; the German list is built on first use by ColorToName.
extern std::unique_ptr<TColorNameList> ColorNamesGerman;
extern std::unique_ptr<TColorNameList> ColorNamesEnglish;

void FillColorNamesGerman();
// The caller checks first that the list does not exist yet.
void FillColorNamesEnglish();
// Frees both lists (German first), as at shutdown.
void FreeColorNames();

// The German name of a colour: "(keine)" for clNone, "Automatisch" for clDefault, "<Ohne Namen>" when unnamed.
QString ColorToName(TColor Color);
// The English name of the resolved colour, empty when none (the list must have been built).
QString EnglishColorName(TColor Color);
// A colour as pages write it: "" clDefault, "*" clNone, "#rrggbb", or an English colour name in any case
// (clDefault when unknown or unreadable).
TColor HtmlColorToColor(const QString& Text);
// The reverse: "#" and six lower-case hex digits (red, green, blue), "" for clDefault, "*" for clNone.
QString ColorToHtmlColor(TColor Color);

// Captions with their class number, as a chooser lists them.
using TCaptionItems = QList<QPair<QString, int>>;
constexpr int BrightnessClassCount = 6;
// The brightness classes by name, as fills store them (an Integer).
enum TRandomColorRange : int32_t { rcrAll, rcrVeryBright, rcrBright, rcrMiddle, rcrDark, rcrVeryDark };
void FillBrightnessClasses(TCaptionItems& Items);

// Perceived brightness 0..255 of the resolved colour.
uint8_t ColorBrightness(TColor Color);
// A random colour whose brightness lies in the class (0..5; others count as 0); channels never reach 255.
// Without GrayAllowed every two channels differ by at least 33.
TColor RandomColor(uint8_t BrightnessClass, bool GrayAllowed);
// Per channel Color1 + Percent × (Color2 − Color1) / 100; the inputs are taken as they stand.
TColor BlendColors(TColor Color1, TColor Color2, int Percent);
int ColorMaxChannel(TColor Color);
TColor RGBToColor(uint8_t R, uint8_t G, uint8_t B);

// Hue, saturation and value all on 0..255.
void HSVToRGB(int H, int S, int V, uint8_t& R, uint8_t& G, uint8_t& B);
TColor HSVToColor(int H, int S, int V);
// Hue in degrees 0..360, saturation and value in percent.
void RGBToHSV(uint8_t R, uint8_t G, uint8_t B, int& H, uint8_t& S, uint8_t& V);
void HSVToRGBFloat(int H, uint8_t S, uint8_t V, float& R, float& G, float& B);
void GPColorToHSV(TARGB Color, int& H, uint8_t& S, uint8_t& V);
TARGB HSVToGPColor(int H, uint8_t S, uint8_t V);
