// Graphic font pool: loading the fonts folder, lookup by name, and the program-wide pool and cache.
#include "text/graphicfonts/graphicfontspool.h"

#include "foundation/errors.h"
#include "foundation/systemservices.h"
#include "text/graphicfonts/graphicfont.h"

#include <QDir>
#include <QFileInfo>
#include <QtDebug>

namespace {

// Keeps the graphic fonts of a folder in a vector sorted by compareNames, so that a name is found
// by binary search. LoadFonts() hands each font to AddNewFont(), which asks Locate() for the
// insert position and refuses a name already there; FindFont() searches through the same Locate().
// Names count as equal only when both the locale order of their lower-case forms and the caseless
// comparison give 0. One static object, built on first use, holds the program's pool and glyph
// image cache.
int compareNames(const QString& a, const QString& b)
{
    const int byLocale = QString::localeAwareCompare(a.toLower(), b.toLower());
    return byLocale != 0 ? byLocale : QString::compare(a, b, Qt::CaseInsensitive);
}

// Owns the image cache and the pool. The cache goes first at shut-down, so no glyph freed with the
// pool holds a picture or reaches back into a freed cache.
class TGraphicFontsUnit {
public:
    TGraphicFontsUnit()
        : FFolder(CommonMakerFolder() + QStringLiteral("Grafik-Schriften/")), FCharPool(std::make_unique<TGFCharPool>())
    {
    }
    ~TGraphicFontsUnit()
    {
        FCharPool.reset();
        FFontsPool.reset();
    }

    const QString& Folder() const { return FFolder; }
    TGFCharPool* CharPool() const { return FCharPool.get(); }
    TGraphicsFontsPool* FontsPool()
    {
        // Built on the first call and not in the constructor, so unit() is already initialised
        // while fonts load and can be called again from there.
        if (!FFontsPool)
            FFontsPool = std::make_unique<TGraphicsFontsPool>(FFolder);
        return FFontsPool.get();
    }

private:
    QString FFolder;
    std::unique_ptr<TGraphicsFontsPool> FFontsPool;
    std::unique_ptr<TGFCharPool> FCharPool;
};

TGraphicFontsUnit& unit()
{
    static TGraphicFontsUnit instance;
    return instance;
}

} // namespace

QString GraphicFontsFolder()
{
    return unit().Folder();
}

TGraphicsFontsPool* GraphicFontsPool()
{
    return unit().FontsPool();
}

TGFCharPool* GFCharPool()
{
    return unit().CharPool();
}

TGraphicsFontsPool::TGraphicsFontsPool(const QString& folder) : FFolder(folder)
{
    LoadFonts();
}

TGraphicsFontsPool::~TGraphicsFontsPool()
{
    Clear();
}

void TGraphicsFontsPool::LoadFonts()
{
    const QDir dir(FFolder);
    if (FFolder.isEmpty() || !dir.exists())
        return;
    const QStringList files = dir.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& file : files) {
        if (!file.endsWith(QStringLiteral(".qmb"), Qt::CaseInsensitive))
            continue;
        // The name keeps everything before the last dot; the extension is matched in any case.
        const QString name = file.left(file.lastIndexOf(QLatin1Char('.')));
        auto font = std::make_unique<TGraphicFont>();
        try {
            // Takes the path as found on disk; loading by name would append ".qmb" and miss
            // "X.QMB" on a case-sensitive file system.
            font->LoadFromPath(dir.filePath(file), name);
        } catch (const Exception& error) {
            qWarning().noquote() << "Grafik-Schrift" << dir.filePath(file) << "übersprungen:" << error.Message();
            continue;
        }
        // When two files differ only in case, the second is refused and freed at the end of this
        // pass. A repeated LoadFonts() likewise keeps the fonts already there.
        AddNewFont(std::move(font));
    }
}

void TGraphicsFontsPool::Clear()
{
    FFonts.clear();
}

int TGraphicsFontsPool::Locate(const QString& name, bool& found) const
{
    // With a, c, e and the name d: mid 1 (c) moves low to 2, mid 2 (e) moves high to 1, and low =
    // 2 is the place before e. An empty pool skips the loop and gives 0.
    int low = 0;
    int high = Count() - 1;
    while (low <= high) {
        const int mid = (low + high) / 2;
        const int c = compareNames(FFonts[size_t(mid)].name, name);
        if (c == 0) {
            found = true;
            return mid;
        }
        if (c < 0)
            low = mid + 1;
        else
            high = mid - 1;
    }
    found = false;
    return low;
}

bool TGraphicsFontsPool::AddNewFont(std::unique_ptr<TGraphicFont>&& graphicFont)
{
    bool found;
    const int index = Locate(graphicFont->Filename(), found);
    // Returning before the move leaves the font with the caller.
    if (found)
        return false;
    QString name = graphicFont->Filename();
    // Inserting may move the entries but not the fonts they point to, so pointers handed out
    // earlier stay valid until Clear() or the pool's end.
    FFonts.insert(FFonts.begin() + index, TEntry{std::move(name), std::move(graphicFont)});
    return true;
}

std::vector<TGraphicsFontsPool::TFontEntry> TGraphicsFontsPool::FillStrings() const
{
    std::vector<TFontEntry> result;
    result.reserve(FFonts.size());
    for (const TEntry& entry : FFonts)
        result.emplace_back(entry.name, entry.font.get());
    return result;
}

TGraphicFont* TGraphicsFontsPool::FindFont(const QString& fontName) const
{
    bool found;
    const int index = Locate(fontName, found);
    // The index is used only when found; otherwise it may equal Count().
    return found ? FFonts[size_t(index)].font.get() : nullptr;
}

TGraphicFont* TGraphicsFontsPool::First() const
{
    return FFonts.empty() ? nullptr : FFonts.front().font.get();
}

TGraphicFont* TGraphicsFontsPool::LoadFont(const QString& fontName)
{
    bool found;
    const int index = Locate(fontName, found);
    if (!found)
        return nullptr;
    TEntry& entry = FFonts[size_t(index)];
    if (!entry.font) {
        entry.font = std::make_unique<TGraphicFont>();
        entry.font->LoadFromFile(FFolder, entry.name);
    }
    return entry.font.get();
}
