// Shared font, colour, geometry and file helpers: symbol fonts, style lists, contrast colours, arcs, dropped files.
#include "foundation/fonthelpers.h"

#include "platform/gdiplus/font.h"
#include "platform/gdiplus/fontmetrics.h"

#include <QFileInfo>

#include <algorithm>
#include <cmath>

// Small helpers for font choice, colour contrast, arc geometry and sorting of dropped files. Font
// names are collected through AddSortedUnique, which keeps the caller's list in case-insensitive
// order, while style lists pair a GDI+ style number with its German name. Both contrast functions
// share one luminance formula and differ only in the byte order of their colour type.
QString FontStyleName(int style)
{
    switch (style) {
    case 1: return QStringLiteral("Fett");
    case 2: return QStringLiteral("Kursiv");
    case 3: return QStringLiteral("Fett Kursiv");
    case 4: return QStringLiteral("Unterstrichen");
    case 8: return QStringLiteral("Durchgestrichen");
    default: return QStringLiteral("Standard");
    }
}

void AddSortedUnique(QStringList& list, const QString& name)
{
    auto less = [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; };
    // The binary search needs a list already sorted by this same comparison. It stops at the first
    // entry not below the name, the only place a duplicate can begin; an existing entry keeps its
    // spelling.
    auto it = std::lower_bound(list.begin(), list.end(), name, less);
    if (it != list.end() && it->compare(name, Qt::CaseInsensitive) == 0)
        return;
    list.insert(it, name);
}

void EnumSymbolFonts(QStringList& symbolFontNames)
{
    // Names are cut to 32 characters before the comparison, so longer ones that agree up to there
    // become one entry.
    for (const TFontNameItem& item : GetFontFamilyList())
        if (item.Family == fontfaces::fcSymbolClass)
            AddSortedUnique(symbolFontNames, item.Name.left(32));
}

void FillFontStyles(const QString& familyName, TFontNameItems& strings)
{
    strings.clear();
    const TGPFontFamily family(familyName);
    for (int style = 0; style <= 3; ++style)
        if (family.IsStyleAvailable(style))
            strings.append({FontStyleName(style), style});
    // Keeps the result from ever being empty, even for a family that offers none of the four
    // styles.
    if (strings.isEmpty())
        strings.append({FontStyleName(0), 0});
}

void AddUsedFontNameOfFont(const TFontDesc& font, QStringList& usedFontNames)
{
    const TGPFontFamily family(font.Name);
    // The mask keeps bold (1) and italic (2), which match the GDI+ style numbers 0 to 3; underline
    // and strike-out select no other face.
    const fontfaces::TFontFace* face = family.Face(font.Style.Bits() & 3);
    if (face && !face->tables.fullName.isEmpty())
        AddSortedUnique(usedFontNames, face->tables.fullName);
}

namespace {

int luminance(int r, int g, int b)
{
    return int(std::nearbyint(r * 0.3 + g * 0.6 + b * 0.1));
}

} // namespace

TColor ContrastPanelColor(TColor fontColor)
{
    // TColor holds red in the lowest byte, TARGB in bits 16 to 23. Pure green gives 153 and so
    // white; yellow gives about 230 and so grey.
    const int l = luminance(fontColor & 0xFF, (fontColor >> 8) & 0xFF, (fontColor >> 16) & 0xFF);
    return l < 192 ? TColor(0xFFFFFF) : TColor(0x808080);
}

TARGB ContrastColorARGB(TARGB color)
{
    const int l = luminance((color >> 16) & 0xFF, (color >> 8) & 0xFF, color & 0xFF);
    return l < 192 ? TARGB(0xFFFFFFFF) : TARGB(0xFF808080);
}

float ArcFromChord(float height, float chord, float& radius, float& angle)
{
    const double h = height, c = chord;
    // Height must not be zero, as it divides here. Height 1 over chord 4 gives radius 20 / 8 =
    // 2.5, an angle of about 106.3 degrees and a centre distance of 1.5.
    const double r = (4 * h * h + c * c) / (8 * h);
    radius = float(r);
    // A half circle (height half the chord) may round the ratio a hair above 1.
    angle = float(2 * std::asin(std::clamp(c / (2 * r), -1.0, 1.0)) * 57.29577951308232);
    return float(r - h);
}

bool SplitGraphicFiles(const QStringList& files, QStringList& pictures, QStringList& metafiles)
{
    pictures.clear();
    metafiles.clear();
    // Whole extensions: a part of one (".jp", ".t") names no picture.
    static const QStringList pictureKinds{QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("png"),
                                          QStringLiteral("tif"), QStringLiteral("tiff"), QStringLiteral("bmp")};
    static const QStringList metafileKinds{QStringLiteral("wmf"), QStringLiteral("emf")};
    for (qsizetype i = files.size() - 1; i >= 0; --i) {
        // Only the part after the last dot counts, in lower case, so "A.JPG" is a picture; files
        // of other kinds are left out of both lists.
        const QString suffix = QFileInfo(files[i]).suffix().toLower();
        if (pictureKinds.contains(suffix))
            pictures.append(files[i]);
        else if (metafileKinds.contains(suffix))
            metafiles.append(files[i]);
    }
    return !pictures.isEmpty() || !metafiles.isEmpty();
}
