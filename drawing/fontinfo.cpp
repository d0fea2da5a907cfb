// Font description: family, size in points, style, ARGB colour, the family's variants, class and metrics.
#include "drawing/fontinfo.h"

#include "drawing/mygraphics.h"
#include "foundation/fonthelpers.h"
#include "foundation/zentral.h"
#include "platform/codepage.h"
#include "platform/gdiplus/fontmetrics.h"
#include "platform/gdiplus/fonttextlayout.h"

#include <QHash>
#include <QPair>

#include <cmath>

// Keeps a font description (name, size, style, colour) together with what is derived from it: the
// family object, the faces it has, its class and its metrics. A new name goes through
// UpdateFamily, which rebuilds the family, may adjust the style and ends in UpdateMetrics; a new
// size, bold or italic needs UpdateMetrics alone. Metrics scale with SizeMM, which counts tenths
// of a millimetre: 72 points give 254. The remaining methods hand the description to a TMyGraphics
// as a font, or turn it into a logical font record.
TGPFontInfo::TGPFontInfo()
{
    SetDefaultFields();
    UpdateFamily();
}

TGPFontInfo::TGPFontInfo(const TGPFontInfo* source)
{
    SetDefaultFields();
    // While this constructor runs, the call reaches TGPFontInfo's own Assign even if a descendant
    // is being built, so a descendant has to call Assign again in its own constructor, as
    // TFontInfo does.
    Assign(source);
}

TGPFontInfo::TGPFontInfo(const QString& fontName, float fontSize, TARGB fontColor)
    : FName(fontName), FSize(fontSize), FColor(fontColor)
{
    UpdateFamily();
}

TGPFontInfo::TGPFontInfo(float fontSize, TFontStyles fontStyle, TARGB fontColor)
    : FName(QStringLiteral("Arial")), FSize(fontSize), FStyle(fontStyle), FColor(fontColor)
{
    UpdateFamily();
}

TGPFontInfo::TGPFontInfo(const TFontDesc& font)
    : FName(font.Name), FSize(float(font.Size)), FStyle(font.Style), FColor(ColorToARGB(font.Color))
{
    UpdateFamily();
}

TGPFontInfo::~TGPFontInfo() = default;

// Sets the four description fields only; the family and metrics follow when the caller runs
// UpdateFamily.
void TGPFontInfo::SetDefaultFields()
{
    FName = QStringLiteral("Arial");
    FSize = 10;
    FColor = 0xFF000000;
    FStyle = TFontStyles();
}

// A null source changes nothing. The family object is not copied, since each description owns its
// own; UpdateFamily builds one from the copied name. OnColorChanged is neither copied nor called.
void TGPFontInfo::Assign(const TGPFontInfo* fontInfo)
{
    if (!fontInfo)
        return;
    FName = fontInfo->FName;
    FSize = fontInfo->FSize;
    FStyle = fontInfo->FStyle;
    FColor = fontInfo->FColor;
    // UpdateFamily below works out the class and these face flags afresh from the name.
    FFontClass = fontInfo->FFontClass;
    FHasRegular = fontInfo->FHasRegular;
    FHasBold = fontInfo->FHasBold;
    FHasItalic = fontInfo->FHasItalic;
    UpdateFamily();
}

void TGPFontInfo::SetDefault()
{
    SetDefaultFields();
    UpdateFamily();
}

void TGPFontInfo::SetName(const QString& value)
{
    if (value == FName)
        return;
    FName = value;
    UpdateFamily();
}

void TGPFontInfo::SetSize(float value)
{
    // Size has no influence on which faces exist, so the family object can stay.
    if (value == FSize)
        return;
    FSize = value;
    UpdateMetrics();
}

void TGPFontInfo::SetStyle(TFontStyles value)
{
    if (value == FStyle)
        return;
    FStyle = value;
    UpdateMetrics();
}

void TGPFontInfo::SetColor(TARGB value)
{
    if (value == FColor)
        return;
    FColor = value;
    // Called after the new value is stored, so the handler can read Color(). Only this setter
    // notifies; Assign and SetDefault write FColor directly. The test is needed because calling an
    // empty std::function throws.
    if (OnColorChanged)
        OnColorChanged(this);
}

void TGPFontInfo::SetBold(bool value)
{
    if (value)
        FStyle.Include(fsBold);
    else
        FStyle.Exclude(fsBold);
    // UpdateFamily itself calls this setter and SetItalic, so both must stop at UpdateMetrics; a
    // call to UpdateFamily here would re-enter it.
    UpdateMetrics();
}

void TGPFontInfo::SetItalic(bool value)
{
    if (value)
        FStyle.Include(fsItalic);
    else
        FStyle.Exclude(fsItalic);
    UpdateMetrics();
}

void TGPFontInfo::SetUnderline(bool value)
{
    // No metrics update is needed: they depend on GPStyle, which masks the style down to bold and
    // italic.
    if (value)
        FStyle.Include(fsUnderline);
    else
        FStyle.Exclude(fsUnderline);
}

void TGPFontInfo::SetStrikeOut(bool value)
{
    if (value)
        FStyle.Include(fsStrikeOut);
    else
        FStyle.Exclude(fsStrikeOut);
}

std::unique_ptr<TGPFontFamily> TGPFontInfo::CreateFamily() const
{
    return std::make_unique<TGPFontFamily>(FName);
}

void TGPFontInfo::UpdateFamily()
{
    // The new family must be in place before the flags are read and before SetBold or SetItalic
    // run, because those measure with FFontFamily.
    FFontFamily = CreateFamily();
    FHasRegular = FFontFamily->IsStyleAvailable(FontStyleRegular);
    FHasBold = FFontFamily->IsStyleAvailable(FontStyleBold);
    FHasItalic = FFontFamily->IsStyleAvailable(FontStyleItalic);
    FHasBldIt = FFontFamily->IsStyleAvailable(FontStyleBoldItalic);
    // A family without its regular face shows one it has; only known families have faces to choose from.
    if (FFontFamily->IsAvailable()) {
        if (!FHasRegular && FStyle.IsEmpty()) {
            // Italic is preferred to bold. A family with nothing but a bold face gets fsBold here,
            // and the checks below keep it because FHasBold is true.
            if (FHasItalic)
                SetItalic(true);
            else
                SetBold(true);
        }
        // With a bold italic face both bits stay as they are. Without one, each bit lacking its
        // own face is dropped: bold italic in a family with regular and italic faces becomes
        // italic.
        if (!FHasBldIt) {
            if (!FHasBold && Bold())
                SetBold(false);
            if (!FHasItalic && Italic())
                SetItalic(false);
        }
    }
    // The class comes from the face's own tables: symbol code page or cmap, PANOSE, family class, pitch.
    FFontClass = fcDontCare;
    // Read from the regular face whatever the current style; without such a face the class stays
    // fcDontCare.
    if (const fontfaces::TFontFace* face = FFontFamily->Face(FontStyleRegular))
        FFontClass = TFontClass(face->tables.faceClass());
    UpdateMetrics();
}

void TGPFontInfo::UpdateMetrics()
{
    // A family the system does not know measures like the generic sans-serif family, so nothing divides by 0.
    const TGPFontFamily* family =
        FFontFamily && FFontFamily->IsAvailable() ? FFontFamily.get() : TGPFontFamily::GenericSansSerif();
    const int s = GPStyle();
    const double m = SizeMM();
    // These four are in the font's design units, and m / e scales them to the unit of SizeMM. At
    // 72 points m is 254; an em of 2000, ascent 1800, descent 400 and line spacing 2300 give
    // 228.6, 50.8 and 292.1, so the internal leading is 25.4 and the external leading 12.7.
    const double e = family->GetEmHeight(s);
    const double a = family->GetCellAscent(s);
    const double d = family->GetCellDescent(s);
    const double l = family->GetLineSpacing(s);
    // Written as a negation so that NaN is caught too. RealHeight relies on the zero line spacing
    // set here to return 0 instead of dividing.
    if (!(e > 0)) {
        FEmHeight = float(m);
        FAscent = FDescent = FLineSpacing = FIntLeading = FExtLeading = FCellHeight = FxHeight = 0;
        return;
    }
    FEmHeight = float(m);
    FAscent = float(m * a / e);
    FDescent = float(m * d / e);
    FLineSpacing = float(m * l / e);
    FIntLeading = FAscent + FDescent - FEmHeight;
    FExtLeading = FLineSpacing - (FAscent + FDescent);
    FCellHeight = FIntLeading + FAscent + FDescent;
    // The x-height is the ink height of an "x" laid out with the default format, to a tenth of a millimetre.
    FxHeight = 0;
    if (const fontfaces::TFontFace* face = family->Face(s)) {
        // Every field makes a font description: laid out once per face and size (faces are per thread).
        thread_local QHash<QPair<const fontfaces::TFontFace*, double>, float> xHeights;
        const auto known = xHeights.constFind({face, m});
        if (known != xHeights.constEnd()) {
            FxHeight = *known;
            // This leaves the whole method, so any metric computed after this block would be
            // skipped whenever the x-height is already known.
            return;
        }
        const fontlayout::TLaidOutText layout =
            fontlayout::layoutText(*face, m, QStringLiteral("x"), QRectF(), *TGPStringFormat::GenericDefault());
        // The height is cut to a whole number and then divided by ten: 18.7 becomes 18, then 1.8.
        // Unlike the other metrics, xHeight is therefore in whole millimetres and tenths, not in
        // tenths as the unit.
        FxHeight = float(std::trunc(fontlayout::textPath(*face, layout).boundingRect().height())) / 10.0f;
        xHeights.insert({face, m}, FxHeight);
    }
}

float TGPFontInfo::RealHeight(const QRectF& pathRect) const
{
    if (!(FLineSpacing > 0))
        return 0;
    // Counts the started lines, at least one, and leaves out the external leading below the last.
    // With line spacing 292.1 and external leading 12.7, a height of 300 gives two lines: 584.2 -
    // 12.7 = 571.5. Height 0 gives one line, 279.4.
    const int n = int(std::trunc(pathRect.height() / FLineSpacing)) + 1;
    return float(n) * FLineSpacing - FExtLeading;
}

TLogFont TGPFontInfo::GetLogFont() const
{
    TLogFont lf;
    // A negative height in a logical font means the em height, not the cell height. 10 points are
    // 35.28 tenths of a millimetre, stored as -35.
    lf.Height = -int(std::nearbyint(SizeMM()));
    lf.Weight = Bold() ? FW_BOLD : FW_NORMAL;
    lf.Italic = Italic() ? 1 : 0;
    lf.CharSet = DEFAULT_CHARSET;
    lf.OutPrecision = OUT_TT_PRECIS;
    lf.ClipPrecision = CLIP_DEFAULT_PRECIS;
    lf.Quality = DEFAULT_QUALITY;
    lf.PitchAndFamily = VARIABLE_PITCH;
    // The record holds the name in the ANSI code page, 31 characters and the terminating zero. A name that passes
    // unchanged stays the description's own (fields keep a record each).
    const QString face = codepage::fromAnsi(codepage::toAnsi(FName).left(31));
    lf.FaceName = face == FName ? FName : face;
    return lf;
}

float TGPFontInfo::RealHeight(const TGPGraphicsPath* path) const
{
    TGPRectF bounds;
    if (path)
        path->GetBounds(bounds);
    return RealHeight(bounds.toQRectF());
}

std::unique_ptr<TGPFont> TGPFontInfo::CreateFont(const TMyGraphics* graphics) const
{
    return CreateFont(graphics, FName);
}

std::unique_ptr<TGPFont> TGPFontInfo::CreateFont(const TMyGraphics* graphics, const QString& fontName) const
{
    if (!graphics)
        return nullptr;
    // The size goes in as points here, while paths are built with SizeMM. The style is passed on
    // without checking that the other family has that face.
    return graphics->CreateFont(fontName, FSize, GPStyle());
}

TGPSizeF TGPFontInfo::TextSize(const TMyGraphics* graphics, const QString& text) const
{
    const std::unique_ptr<TGPFont> font = CreateFont(graphics);
    // CreateFont returns null for null graphics, so testing the font also guards the graphics
    // call.
    return font ? graphics->TextSize(text, font.get()) : TGPSizeF{};
}

void TGPFontInfo::DrawMultiColorText(TMyGraphics* graphics, const TGPRectF& outRect, const QStringList& texte,
                                     const TGPColors& colors, TStringAlignment horzJustify,
                                     TStringAlignment vertJustify, bool square, TGPGraphicsPath* path) const
{
    const std::unique_ptr<TGPFont> font = CreateFont(graphics);
    if (font)
        graphics->DrawMultiColorText(font.get(), FColor, outRect, texte, colors, horzJustify, vertJustify, square,
                                     path);
}

void TGPFontInfo::DrawMultiColorText(TMyGraphics* graphics, const TGPRectF& outRect, const QStringList& texte,
                                     const TGPColors& colors, const std::vector<THatchStyle>& muster,
                                     TStringAlignment horzJustify, TStringAlignment vertJustify, int newLineBefore,
                                     bool square, TGPGraphicsPath* path) const
{
    const std::unique_ptr<TGPFont> font = CreateFont(graphics);
    if (font)
        graphics->DrawMultiColorText(font.get(), FColor, outRect, texte, colors, muster, horzJustify, vertJustify,
                                     newLineBefore, square, path);
}

void AddUsedFontName(const TGPFontInfo* fontInfo, QStringList& usedFontNames)
{
    if (!fontInfo)
        return;
    TFontDesc font;
    font.Name = fontInfo->Name();
    // Halves round to the even number in the default rounding mode: 10.5 becomes 10 and 11.5
    // becomes 12.
    font.Size = int32_t(std::nearbyint(fontInfo->Size()));
    font.Style = fontInfo->Style();
    AddUsedFontNameOfFont(font, usedFontNames);
}

void AddUsedFontName(const TGPFontInfo* fontInfo)
{
    AddUsedFontName(fontInfo, UsedFontNames);
}
