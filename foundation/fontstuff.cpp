// Lists of the installed TrueType fonts with their family classes, and logical-font helpers for canvas fonts.
#include "foundation/fontstuff.h"

#include "foundation/basics.h"
#include "platform/gdiplus/font.h"
#include "platform/gdiplus/fontmetrics.h"
#include "platform/gdiplus/gpscreen.h"

#include <QFontDatabase>
#include <QMutex>
#include <QMutexLocker>

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cmath>
#include <future>
#include <system_error>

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
            // Only the few table bytes the class rests on are read: loading every face would read every
            // installed font file whole on each start.
            l.names.append(name);
            l.families.append({name, int(fontfaces::familyClass(name))});
        }
        return l;
    }();
    return lists;
}

struct TFontConfiguration {
    QMutex Lock;
    std::shared_future<void> Read;
};

TFontConfiguration& fontConfiguration()
{
    static TFontConfiguration configuration;
    return configuration;
}

} // namespace

void PrepareFontConfiguration()
{
    TFontConfiguration& configuration = fontConfiguration();
    QMutexLocker locker(&configuration.Lock);
    if (configuration.Read.valid())
        return;
    try {
        configuration.Read = std::async(std::launch::async, [] { FcInit(); }).share();
    } catch (const std::system_error&) {
        // no thread to be had: read by the first use of fonts
    }
}

void AwaitFontConfiguration()
{
    TFontConfiguration& configuration = fontConfiguration();
    std::shared_future<void> read;
    {
        QMutexLocker locker(&configuration.Lock);
        read = configuration.Read;
    }
    if (read.valid())
        read.wait();
}

const QStringList& GetTrueTypeFontList()
{
    return fontLists().names;
}

const QStringList& InstalledFontNames()
{
    static const QStringList names = QFontDatabase::families();
    return names;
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

int FontHeight(const TFontDesc& font)
{
    // The class library's MulDiv: rounded half away from zero.
    const double pixels = double(font.Size) * ScreenPixelsPerInch() / 72.0;
    return -int(pixels < 0 ? -std::floor(-pixels + 0.5) : std::floor(pixels + 0.5));
}

void FontToLogFont(const TFontDesc* font, TLogFont& logFont)
{
    if (!font)
        return;
    logFont = TLogFont{};
    logFont.Height = FontHeight(*font);
    logFont.Weight = font->Style.Contains(fsBold) ? FW_BOLD : FW_NORMAL;
    logFont.Italic = font->Style.Contains(fsItalic) ? 1 : 0;
    logFont.Underline = font->Style.Contains(fsUnderline) ? 1 : 0;
    logFont.StrikeOut = font->Style.Contains(fsStrikeOut) ? 1 : 0;
    logFont.CharSet = font->Charset;
    logFont.FaceName = font->Name.compare(QStringLiteral("Default"), Qt::CaseInsensitive) == 0
                           ? TGPFontFamily::GenericSansSerif()->FamilyName()
                           : font->Name;
    logFont.OutPrecision = OUT_DEFAULT_PRECIS;
    logFont.ClipPrecision = CLIP_DEFAULT_PRECIS;
    logFont.Quality = PROOF_QUALITY;
    // The description keeps no pitch: the default pitch, no family bits.
    logFont.PitchAndFamily = DEFAULT_PITCH;
}

std::optional<TLogFont> CreateRotatedFont(const TFontDesc* font, int angle)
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

int FontHeightForMapMode(const TFontDesc& font, int mapMode)
{
    if (mapMode == MM_LOMETRIC)
        return RoundInt(-std::fabs(font.Size * 254.0 / 72.0));
    if (mapMode == MM_HIMETRIC)
        return RoundInt(-std::fabs(font.Size * 2540.0 / 72.0));
    return FontHeight(font);
}
