// The pool of installed graphic fonts, the fonts folder and the program-wide owner of pool and image cache.
#pragma once

#include <QString>

#include <memory>
#include <utility>
#include <vector>

class TGFCharPool;
class TGraphicFont;

// All graphic fonts of one folder, sorted by name without regard to case; the pool owns them.
class TGraphicsFontsPool {
public:
    using TFontEntry = std::pair<QString, TGraphicFont*>;

    // Reads every "*.qmb" of the folder; a file that cannot be read is skipped and logged.
    explicit TGraphicsFontsPool(const QString& folder);
    ~TGraphicsFontsPool();
    TGraphicsFontsPool(const TGraphicsFontsPool&) = delete;
    TGraphicsFontsPool& operator=(const TGraphicsFontsPool&) = delete;

    void LoadFonts();
    void Clear();
    // Takes the font under its Filename(); false, and the caller's pointer keeps the font, when the
    // name is there already.
    bool AddNewFont(std::unique_ptr<TGraphicFont>&& graphicFont);
    int Count() const { return int(FFonts.size()); }
    // Names and fonts in pool order; the fonts stay the pool's.
    std::vector<TFontEntry> FillStrings() const;
    TGraphicFont* FindFont(const QString& fontName) const;
    TGraphicFont* First() const;
    TGraphicFont* LoadFont(const QString& fontName);
    const QString& Folder() const { return FFolder; }

private:
    struct TEntry {
        QString name;
        std::unique_ptr<TGraphicFont> font;
    };
    // Position of the name, or where it would be inserted; found tells which.
    int Locate(const QString& name, bool& found) const;

    QString FFolder;
    std::vector<TEntry> FFonts;
};

// CommonMakerFolder() + "Grafik-Schriften/".
QString GraphicFontsFolder();
// The program's pool, filled from GraphicFontsFolder() on first use.
TGraphicsFontsPool* GraphicFontsPool();
// The program's glyph image cache.
TGFCharPool* GFCharPool();
