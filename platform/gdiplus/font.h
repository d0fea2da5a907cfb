// GDI+-shaped font family and font over the installed faces: names, styles, design metrics, em sizes and units.
#pragma once

#include "platform/gdiplus/fontmetrics.h"
#include "platform/gdiplus/gptypes.h"

#include <QString>

#include <cstdint>

// GDI+ font styles.
enum : int {
    FontStyleRegular = 0,
    FontStyleBold = 1,
    FontStyleItalic = 2,
    FontStyleBoldItalic = 3,
    FontStyleUnderline = 4,
    FontStyleStrikeout = 8,
};

// One Unit in inches; pixel-like units at Dpi.
double UnitToInches(int unit, double dpi);

class TGPFontFamily {
public:
    // An empty family: no name, every query fails.
    TGPFontFamily() = default;
    // A family by name; the common Windows names find their metric-compatible substitutes. A symbol font
    // without a real symbol-encoded face draws the look-alikes of its codes (fontsymbols.h).
    explicit TGPFontFamily(const QString& name, const void* fontCollection = nullptr);

    static const TGPFontFamily* GenericSansSerif();
    static const TGPFontFamily* GenericSerif();
    static const TGPFontFamily* GenericMonospace();

    TGPFontFamily* Clone() const { return new TGPFontFamily(*this); }
    TStatus GetLastStatus() const { return FStatus; }
    bool IsAvailable() const { return !FInstalled.isEmpty(); }

    // The name as asked for (in the installed spelling when it names an installed family).
    TStatus GetFamilyName(QString& name, int language = 0) const;
    QString FamilyName() const { return FName; }
    // The installed family the name resolved to.
    QString InstalledName() const { return FInstalled; }

    bool IsStyleAvailable(int style) const;
    // Design metrics of a style (its nearest face); 0 for an empty or unknown family.
    uint16_t GetEmHeight(int style) const;
    uint16_t GetCellAscent(int style) const;
    uint16_t GetCellDescent(int style) const;
    uint16_t GetLineSpacing(int style) const;

    // The face that draws the style; null for an empty or unknown family.
    const fontfaces::TFontFace* Face(int style) const;

private:
    QString FName;
    QString FInstalled;
    fontfaces::TSymbolSet FSymbols = fontfaces::ssNone;
    // The status of the construction; the shared generic families are read from several threads.
    TStatus FStatus = Ok;
};

class TGPFont {
public:
    TGPFont(const TGPFontFamily* family, float emSize, int style = FontStyleRegular, TUnit unit = UnitPoint);
    // A family name the system does not know gives a font of the generic sans-serif family, as GDI+ does.
    TGPFont(const QString& familyName, float emSize, int style = FontStyleRegular, TUnit unit = UnitPoint,
            const void* fontCollection = nullptr);

    TGPFont* Clone() const { return new TGPFont(*this); }
    TStatus GetLastStatus() const { return FStatus; }
    bool IsAvailable() const { return FFamily.IsAvailable(); }

    TStatus GetFamily(TGPFontFamily* family) const;
    const TGPFontFamily& Family() const { return FFamily; }
    int GetStyle() const { return FStyle; }
    float GetSize() const { return FEmSize; }
    TUnit GetUnit() const { return FUnit; }

    // Line spacing in pixels at Dpi.
    float GetHeight(float dpi) const;
    // Line spacing in the graphics' page units.
    float GetHeight(const class TGPGraphics* graphics) const;
    // The em size in a target unit (pixel-like units at Dpi), the base of every placement.
    double EmSizeIn(int unit, double dpi) const;

    const fontfaces::TFontFace* Face() const { return FFamily.Face(FStyle & FontStyleBoldItalic); }

private:
    TGPFontFamily FFamily;
    float FEmSize = 0;
    int FStyle = 0;
    TUnit FUnit = UnitPoint;
    TStatus FStatus = Ok;
};
