// GDI+-shaped font family and font over the installed faces: names, styles, design metrics, em sizes and units.
#include "platform/gdiplus/font.h"

// Resolves a requested family name to an installed one in the constructor; later style, face and
// metric queries work from that stored result. A style selects a loaded face by its bold and
// italic bits, and the design metrics come from that face's tables. A font holds its own copy of a
// family, so the caller's object need not outlive it. Em sizes convert between units by way of
// inches.
double UnitToInches(int unit, double dpi)
{
    switch (unit) {
    case UnitPoint: return 1.0 / 72.0;
    case UnitInch: return 1.0;
    case UnitDocument: return 1.0 / 300.0;
    case UnitMillimeter: return 1.0 / 25.4;
    default: return dpi > 0 ? 1.0 / dpi : 1.0 / 96.0; // world, display and pixel
    }
}

TGPFontFamily::TGPFontFamily(const QString& name, const void*)
    : FName(name), FInstalled(fontfaces::resolveFamily(name)), FSymbols(fontfaces::symbolSetOf(name))
{
    if (FSymbols != fontfaces::ssNone && FInstalled.compare(name, Qt::CaseInsensitive) != 0) {
        // A symbol font counts as installed under its own name, or where a real symbol-encoded face answers
        // for it; a text face that fontconfig offers in its place would show letters where symbols belong.
        // Without one the look-alikes of its codes stand in.
        const fontfaces::TFontFace* substitute = FInstalled.isEmpty() ? nullptr : fontfaces::face(FInstalled, 0);
        if (!substitute || !substitute->tables.symbolCmap) {
            FInstalled = fontfaces::resolveFamily(fontfaces::lookAlikeFamily());
            // The last resort can still be empty when no usable font is installed; the check below
            // then sets the status.
            if (FInstalled.isEmpty())
                FInstalled = GenericSansSerif()->InstalledName();
        }
    }
    // If "Arial" resolves to "Liberation Sans", FName stays "Arial"; only a match in all but case
    // takes the installed spelling.
    if (FInstalled.isEmpty())
        FStatus = FontFamilyNotFound;
    else if (FInstalled.compare(name, Qt::CaseInsensitive) == 0)
        FName = FInstalled;
}

namespace {

// The generic families stay on the Windows-metric fonts so layouts measure alike everywhere.
TGPFontFamily genericFamily(const char* preferred)
{
    TGPFontFamily family{QString::fromLatin1(preferred)};
    if (!family.IsAvailable()) {
        // The list is sorted without regard to case, so the same fonts give the same choice on
        // each start.
        const QStringList installed = fontfaces::installedFamilies();
        family = TGPFontFamily(installed.isEmpty() ? QString() : installed.first());
    }
    return family;
}

} // namespace

const TGPFontFamily* TGPFontFamily::GenericSansSerif()
{
    // Built on the first call and shared by all threads, so callers must not delete the result.
    static const TGPFontFamily family = genericFamily("Liberation Sans");
    return &family;
}

const TGPFontFamily* TGPFontFamily::GenericSerif()
{
    static const TGPFontFamily family = genericFamily("Liberation Serif");
    return &family;
}

const TGPFontFamily* TGPFontFamily::GenericMonospace()
{
    static const TGPFontFamily family = genericFamily("Liberation Mono");
    return &family;
}

TStatus TGPFontFamily::GetFamilyName(QString& name, int) const
{
    name = FName;
    return FStatus;
}

bool TGPFontFamily::IsStyleAvailable(int style) const
{
    return IsAvailable() && fontfaces::hasStyle(FInstalled, style & FontStyleBoldItalic);
}

const fontfaces::TFontFace* TGPFontFamily::Face(int style) const
{
    // The mask drops underline and strikeout: style 5 (bold, underlined) asks for 1. The face
    // belongs to the calling thread's cache and must not be handed to another thread.
    return IsAvailable() ? fontfaces::face(FInstalled, style & FontStyleBoldItalic, FSymbols) : nullptr;
}

uint16_t TGPFontFamily::GetEmHeight(int style) const
{
    const fontfaces::TFontFace* f = Face(style);
    return f ? f->tables.unitsPerEm : 0;
}

uint16_t TGPFontFamily::GetCellAscent(int style) const
{
    const fontfaces::TFontFace* f = Face(style);
    return f ? f->tables.winAscent : 0;
}

uint16_t TGPFontFamily::GetCellDescent(int style) const
{
    const fontfaces::TFontFace* f = Face(style);
    return f ? f->tables.winDescent : 0;
}

uint16_t TGPFontFamily::GetLineSpacing(int style) const
{
    const fontfaces::TFontFace* f = Face(style);
    // Line spacing adds only the part of the line gap that the cell does not already cover: cell
    // 1200, hhea cell 1100 and gap 150 give 1250.
    return f ? f->tables.lineSpacing() : 0;
}

TGPFont::TGPFont(const TGPFontFamily* family, float emSize, int style, TUnit unit)
    : FEmSize(emSize), FStyle(style), FUnit(unit)
{
    if (family)
        FFamily = *family;
    // The negated comparison below also rejects a NaN size.
    if (!family || !family->IsAvailable())
        FStatus = InvalidParameter;
    else if (!(emSize > 0))
        FStatus = InvalidParameter;
}

TGPFont::TGPFont(const QString& familyName, float emSize, int style, TUnit unit, const void* fontCollection)
    : FFamily(familyName, fontCollection), FEmSize(emSize), FStyle(style), FUnit(unit)
{
    // Falling back leaves the status Ok, unlike the constructor above, which reports an
    // unavailable family.
    if (!FFamily.IsAvailable())
        FFamily = *TGPFontFamily::GenericSansSerif();
    if (!(emSize > 0))
        FStatus = InvalidParameter;
}

TStatus TGPFont::GetFamily(TGPFontFamily* family) const
{
    if (!family)
        return InvalidParameter;
    *family = FFamily;
    return Ok;
}

double TGPFont::EmSizeIn(int unit, double dpi) const
{
    // 12 points at 96 dpi are 12/72 inch, divided by 1/96 gives 16 pixels.
    return double(FEmSize) * UnitToInches(FUnit, dpi) / UnitToInches(unit, dpi);
}

float TGPFont::GetHeight(float dpi) const
{
    const fontfaces::TFontFace* f = Face();
    if (!f)
        return 0;
    // A face is returned only with a positive unitsPerEm, so the division holds. At 16 pixels,
    // spacing 1250 on an em of 1000 gives 20.
    return float(EmSizeIn(UnitPixel, dpi) * f->tables.lineSpacing() / f->tables.unitsPerEm);
}
