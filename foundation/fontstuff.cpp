// Lists of the installed TrueType fonts with their family classes, and logical-font helpers for canvas fonts.
#include "foundation/fontstuff.h"

#include "platform/gdiplus/font.h"
#include "platform/gdiplus/fontmetrics.h"

#include <QMutex>
#include <QMutexLocker>

#include <algorithm>
#include <cmath>

namespace {

struct TFontLists {
    QStringList names;
    TFontNameItems families;
};

// Both lists are built together on the first request and kept for the run.
const TFontLists& fontLists()
{
    static const TFontLists lists = [] {
        TFontLists l;
        for (const QString& name : fontfaces::installedFamilies()) {
            // Vertical faces and repeats never reach the lists.
            if (name.startsWith(QLatin1Char('@')))
                continue;
            if (!l.names.isEmpty() && l.names.last().compare(name, Qt::CaseInsensitive) == 0)
                continue;
            const fontfaces::TFontFace* face = fontfaces::face(name, 0);
            l.names.append(name);
            l.families.append({name, face ? int(face->tables.faceClass()) : 0});
        }
        return l;
    }();
    return lists;
}

// Windows rounding of Round(): halves go to the even neighbour.
int roundHalfEven(double v)
{
    return int(std::nearbyint(v));
}

} // namespace

const QStringList& GetTrueTypeFontList()
{
    return fontLists().names;
}

const TFontNameItems& GetFontFamilyList()
{
    return fontLists().families;
}

int GetFontFamily(const QString& name)
{
    for (const TFontNameItem& item : GetFontFamilyList())
        if (item.Name.compare(name, Qt::CaseInsensitive) == 0)
            return item.Family;
    return 0;
}

void FillFontNames(TFontNameItems& items, unsigned families, const QString& always)
{
    items.clear();
    for (const TFontNameItem& item : GetFontFamilyList()) {
        const bool inSet = item.Family >= 0 && item.Family < 32 && (families & (1u << item.Family));
        if (inSet || item.Name == always)
            items.append(item);
    }
}

void FontToLogFont(const TFont* font, TLogFont& logFont)
{
    if (!font)
        return;
    logFont = TLogFont{};
    logFont.Height = font->Height();
    logFont.Weight = (font->Style & fsBold) ? FW_BOLD : FW_NORMAL;
    logFont.Italic = (font->Style & fsItalic) ? 1 : 0;
    logFont.Underline = (font->Style & fsUnderline) ? 1 : 0;
    logFont.StrikeOut = (font->Style & fsStrikeOut) ? 1 : 0;
    logFont.CharSet = font->Charset;
    logFont.FaceName = font->Name.compare(QStringLiteral("Default"), Qt::CaseInsensitive) == 0
                           ? TGPFontFamily::GenericSansSerif()->FamilyName()
                           : font->Name;
    logFont.OutPrecision = OUT_DEFAULT_PRECIS;
    logFont.ClipPrecision = CLIP_DEFAULT_PRECIS;
    logFont.Quality = PROOF_QUALITY;
    logFont.PitchAndFamily = font->Pitch == fpVariable ? VARIABLE_PITCH : font->Pitch == fpFixed ? FIXED_PITCH : DEFAULT_PITCH;
}

std::optional<TLogFont> CreateRotatedFont(const TFont* font, int angle)
{
    if (!font)
        return std::nullopt;
    TLogFont logFont;
    FontToLogFont(font, logFont);
    logFont.Escapement = angle;
    logFont.Orientation = angle;
    return logFont;
}

int RotatedFontAngle(int angle, bool viewportMirroredBothWays)
{
    return viewportMirroredBothWays ? (angle + 1800) % 3600 : angle;
}

void SetFontHeightForMapMode(TFont& font, int mapMode)
{
    if (mapMode == MM_LOMETRIC)
        font.SetHeight(roundHalfEven(-std::fabs(font.Size() * 254.0 / 72.0)));
    else if (mapMode == MM_HIMETRIC)
        font.SetHeight(roundHalfEven(-std::fabs(font.Size() * 2540.0 / 72.0)));
}
