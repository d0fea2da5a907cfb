// Lists of the installed TrueType fonts with their family classes, and logical-font helpers for canvas fonts.
#pragma once

#include "foundation/fontdesc.h"
#include "platform/gdiplus/fontlogfont.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// A face name with its family number (0 don't care, 1 roman, 2 swiss, 3 modern, 4 script, 5 decorative, 6 symbol).
struct TFontNameItem {
    QString Name;
    int Family = 0;
    friend bool operator==(const TFontNameItem&, const TFontNameItem&) = default;
};
using TFontNameItems = QList<TFontNameItem>;

// Mapping modes the height helper knows.
constexpr int MM_LOMETRIC = 2;
constexpr int MM_HIMETRIC = 3;

// Starts reading the system's font configuration on a thread of its own; needs no application object, so the
// program calls it first. Reading it takes several milliseconds that the first text drawn on any thread would
// otherwise spend; two threads starting at once would each read it.
void PrepareFontConfiguration();
// Waits until the configuration started above is read; at once when it was never started. A thread about to use
// fonts first calls this rather than reading the configuration a second time beside it.
void AwaitFontConfiguration();

// The face names of all TrueType families, each once, sorted without regard to case; built on first use.
const QStringList& GetTrueTypeFontList();
// The program-wide list of installed font families, as the screen enumerates them; built on first use.
const QStringList& InstalledFontNames();
// The same names, each with its family number.
const TFontNameItems& GetFontFamilyList();
// The family number of a listed face (any case); 0 when it is not listed.
int GetFontFamily(const QString& name);
// Bit n of Families selects family number n; Always is added whatever its family (exact name).
void FillFontNames(TFontNameItems& items, unsigned families, const QString& always);

// Pixel height of a canvas font at the screen resolution: negative, the character height.
int FontHeight(const TFontDesc& font);
// The logical font of a canvas font; "Default" stands for the platform's default face.
void FontToLogFont(const TFontDesc* font, TLogFont& logFont);
// A logical font turned by Angle tenths of a degree; none without a font.
std::optional<TLogFont> CreateRotatedFont(const TFontDesc* font, int angle);
// A view turned by half a turn (both viewport extents negative) turns the text back upright.
int RotatedFontAngle(int angle, bool viewportMirroredBothWays);
// Height of a canvas font for the metric mapping modes (0.1 mm and 0.01 mm); other modes keep the screen height.
int FontHeightForMapMode(const TFontDesc& font, int mapMode);
