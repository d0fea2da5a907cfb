// Installed font faces found through fontconfig, and the GDI metrics read from each face's own tables.
#pragma once

#include <QHash>
#include <QRawFont>
#include <QString>
#include <QStringList>

#include "platform/gdiplus/fontsymbols.h"

#include <array>
#include <cstdint>

namespace fontfaces {

// GDI+ style bits of a face: 1 bold, 2 italic.
constexpr int fsBoldBit = 1;
constexpr int fsItalicBit = 2;

// GDI family numbers (pitch-and-family byte >> 4) and the symbol class above them.
enum TFaceClass : int {
    fcDontCareClass = 0,
    fcRomanClass = 1,
    fcSwissClass = 2,
    fcModernClass = 3,
    fcScriptClass = 4,
    fcDecorativeClass = 5,
    fcSymbolClass = 6,
};

// What the 'head', 'hhea', 'OS/2', 'post', 'cmap' and 'kern' tables say, in font design units.
struct TFontTables {
    bool valid = false;
    uint16_t unitsPerEm = 0;
    uint16_t winAscent = 0;
    uint16_t winDescent = 0;
    int16_t hheaAscender = 0;
    int16_t hheaDescender = 0;
    int16_t hheaLineGap = 0;
    int16_t familyClass = 0; // OS/2 sFamilyClass: class in the high byte, subclass in the low byte
    std::array<uint8_t, 10> panose{};
    uint32_t codePageRange1 = 0;
    bool fixedPitch = false;
    bool symbolCmap = false;            // a (3, 0) cmap subtable: the face uses the symbol character set
    QHash<uint32_t, int16_t> kernPairs; // (left glyph << 16 | right glyph) -> adjustment
    QString fullName;                   // 'name' table entry 4, the face name outline metrics report

    // GDI line spacing: cell height plus the part of the hhea line gap the cell does not already cover.
    uint16_t lineSpacing() const;
    int16_t kerning(uint32_t leftGlyph, uint32_t rightGlyph) const;
    bool isSymbol() const;
    // GDI family number from PANOSE, the OS/2 family class and the pitch.
    TFaceClass faceClass() const;
};

TFontTables readFontTables(const QRawFont& font);

// One loaded face: its outlines at one pixel per design unit, unhinted, and its tables.
struct TFontFace {
    QString family;
    int style = 0;           // the GDI+ style this face really has
    uint32_t fileNumber = 0; // the face file, numbered alike in every thread (each thread loads its own faces)
    // The face at its em size, for metrics, tables and outlines; no other font object shares its FreeType face,
    // whose state (size, hinting) would otherwise follow whatever was drawn last.
    QRawFont raw;
    // The face file's bytes (shared with the registry), for faces of other sizes.
    QByteArray data;
    TFontTables tables;
    TSymbolSet lookAlike = ssNone; // the face stands in for a symbol font and shows its codes' look-alikes

    // The character the face shows for one of the text: its look-alike where the face stands in for a
    // symbol font, else the character itself.
    char32_t shownCharacter(char32_t character) const;
    // The glyph of a character (0 when the face lacks it) and a glyph's advance in design units, asked
    // of the font once: each thread has faces of its own, so no lock is needed.
    uint32_t glyphOf(char32_t character) const;
    double advanceOf(uint32_t glyph) const;

private:
    mutable QHash<char32_t, uint32_t> FGlyphs;
    mutable QHash<uint32_t, double> FAdvances;
};

// The installed family a name stands for (exact name, any case, or a fontconfig alias of equal binding,
// such as Arial -> Liberation Sans); empty when the system has no such family. A family counts as installed
// only with a face the layer can measure: an sfnt face (TrueType or CFF outlines) with an em size.
QString resolveFamily(const QString& name);

// The installed families, each once, sorted without regard to case.
QStringList installedFamilies();

// True when the installed family has a face of exactly that style (0..3).
bool hasStyle(const QString& family, int style);

// The face of an installed family for a style; a missing style falls back to the nearest face, a file
// that cannot be loaded to the next best. Null for an unknown family. LookAlike: the symbol font the face
// stands in for, unless it is symbol-encoded itself. Faces are loaded once and kept for the run.
const TFontFace* face(const QString& family, int style, TSymbolSet lookAlike = ssNone);

// The class of an installed family's regular face (its family number, or the symbol class), read from the
// few table bytes it rests on without loading the face; fcDontCareClass for an unknown family. Cheap enough to
// ask of every installed family at the start.
TFaceClass familyClass(const QString& family);

// A face of another installed family that has the character, for text the asked face cannot show;
// DejaVu Sans is tried first, symbol-encoded faces never. Null when no installed face has it.
const TFontFace* fallbackFace(char32_t character, int style);

} // namespace fontfaces
