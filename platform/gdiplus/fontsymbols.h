// Symbol fonts: which names stand for a symbol character set, and the look-alike characters of their codes.
#pragma once

#include <QString>

namespace fontfaces {

// Character sets of symbol fonts whose codes 0x20..0xFF (also stored moved to 0xF020..0xF0FF) have a
// look-alike table.
enum TSymbolSet : int {
    ssNone = 0,
    ssSymbol = 1,    // the Greek and mathematical symbol font
    ssWingdings = 2, // the default symbol font of frames and bullets
};

TSymbolSet symbolSetOf(const QString& familyName);

// The Unicode character that looks like a code of a symbol set; other characters stay as they are.
char32_t symbolLookAlike(TSymbolSet set, char32_t character);

// The family that draws the look-alikes when no real symbol font answers.
QString lookAlikeFamily();

} // namespace fontfaces
