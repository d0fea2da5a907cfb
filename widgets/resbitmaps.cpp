// The named bitmap cache, served from the button pictograms.
#include "widgets/resbitmaps.h"

#include "foundation/errors.h"
#include "widgets/imgbuttonkinds.h"
#include "widgets/pictograms.h"

#include <map>

namespace {

// Every kind is requested at this one size, so the cache key needs no size part.
constexpr int GlyphSize = 18;

struct TNamedKind {
    const char* Name;
    TImgButtonKind Kind;
};

// Names stand here in upper case because the lookup key is upper-cased. BM_HELP and BBHELP share a
// kind but are cached as two entries.
constexpr TNamedKind Known[] = {
    {"BM_EXIT", bkExit},  {"BM_BACK", bkBack},    {"BM_HELP", bkHelp}, {"BBOK", bkOK},       {"BBCANCEL", bkCancel},
    {"BBHELP", bkHelp},   {"BBYES", bkYes},       {"BBNO", bkNo},      {"BBCLOSE", bkClose}, {"BBABORT", bkAbort},
    {"BBRETRY", bkRetry}, {"BBIGNORE", bkIgnore}, {"BBALL", bkAll},
};

} // namespace

const QImage& GetResBitmap(const QString& Name)
{
    // Inserting into a std::map moves no element, so references handed out earlier stay valid.
    static std::map<QString, QImage> cache;
    const QString key = Name.toUpper();
    if (auto it = cache.find(key); it != cache.end())
        return it->second;
    for (const TNamedKind& known : Known)
        if (key == QLatin1String(known.Name))
            return cache.emplace(key, KindPictogram(known.Kind, GlyphSize)).first->second;
    // The message carries the name as the caller wrote it, not the upper-cased key.
    throw EResNotFound(errmsg::ResourceNotFound().arg(Name));
}
