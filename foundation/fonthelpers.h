// Shared font, colour, geometry and file helpers: symbol fonts, style lists, contrast colours, arcs, dropped files.
#pragma once

#include "foundation/fontstuff.h"
#include "platform/wintypes.h"

#include <QStringList>

// German name of a GDI+ style number: 1 "Fett", 2 "Kursiv", 3 "Fett Kursiv", 4 "Unterstrichen",
// 8 "Durchgestrichen", anything else "Standard".
QString FontStyleName(int style);

// Adds the installed TrueType faces of the symbol character set to the sorted list, each once.
void EnumSymbolFonts(QStringList& symbolFontNames);
// The styles (0 regular .. 3 bold italic) the family offers, with their German names; "Standard" when none.
void FillFontStyles(const QString& familyName, TFontNameItems& strings);
// Adds the face name a canvas font really gets to the sorted list, unless it is there already.
void AddUsedFontNameOfFont(const TFontDesc& font, QStringList& usedFontNames);
// Adds a name to a sorted list that ignores duplicates (case-insensitive order).
void AddSortedUnique(QStringList& list, const QString& name);

// A panel background that keeps a font colour readable: white below luminance 192, else grey.
TColor ContrastPanelColor(TColor fontColor);
// The same for an ARGB colour: opaque white or opaque grey.
TARGB ContrastColorARGB(TARGB color);

// Circle through an arc of Height over Chord: sets Radius and Angle (degrees), returns the centre's
// distance from the chord.
float ArcFromChord(float height, float chord, float& radius, float& angle);

// Splits dropped files (from the last to the first) into pictures and metafiles; True when any was taken.
bool SplitGraphicFiles(const QStringList& files, QStringList& pictures, QStringList& metafiles);
