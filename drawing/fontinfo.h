// Font description: family, size in points, style, ARGB colour, the family's variants, class and metrics.
#pragma once

#include "foundation/fontdesc.h"
#include "platform/gdiplus/font.h"
#include "platform/gdiplus/gphatchbrush.h"
#include "platform/gdiplus/gptypes.h"
#include "platform/gdiplus/fontlogfont.h"
#include "platform/colors.h"

#include <QRectF>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

enum TFontClass : int {
    fcDontCare = 0,
    fcRoman = 1,
    fcSwiss = 2,
    fcModern = 3,
    fcScript = 4,
    fcDecorative = 5,
    fcSymbol = 6,
};

class TGPFontInfo;
class TGPGraphicsPath;
class TMyGraphics;
using TGPColors = std::vector<TARGB>;
using TFontInfoNotify = std::function<void(TGPFontInfo* sender)>;

class TGPFontInfo {
public:
    TGPFontInfo();
    explicit TGPFontInfo(const TGPFontInfo& source) = delete;
    // A copy through the virtual Assign, so descendants copy their own fields too.
    explicit TGPFontInfo(const TGPFontInfo* source);
    TGPFontInfo(const QString& fontName, float fontSize, TARGB fontColor);
    TGPFontInfo(float fontSize, TFontStyles fontStyle, TARGB fontColor);
    explicit TGPFontInfo(const TFontDesc& font);
    virtual ~TGPFontInfo();
    TGPFontInfo& operator=(const TGPFontInfo&) = delete;

    virtual void Assign(const TGPFontInfo* fontInfo);
    virtual void SetDefault();

    QString Name() const { return FName; }
    void SetName(const QString& value);
    float Size() const { return FSize; }
    void SetSize(float value);
    TFontStyles Style() const { return FStyle; }
    void SetStyle(TFontStyles value);
    TARGB Color() const { return FColor; }
    void SetColor(TARGB value);
    bool Bold() const { return FStyle.Contains(fsBold); }
    void SetBold(bool value);
    bool Italic() const { return FStyle.Contains(fsItalic); }
    void SetItalic(bool value);
    bool Underline() const { return FStyle.Contains(fsUnderline); }
    void SetUnderline(bool value);
    bool StrikeOut() const { return FStyle.Contains(fsStrikeOut); }
    void SetStrikeOut(bool value);

    TFontClass FontClass() const { return FFontClass; }
    const TGPFontFamily* FontFamily() const { return FFontFamily.get(); }
    float CellHeight() const { return FCellHeight; }
    float Ascent() const { return FAscent; }
    float Descent() const { return FDescent; }
    float LineSpacing() const { return FLineSpacing; }
    float EmHeight() const { return FEmHeight; }
    float IntLeading() const { return FIntLeading; }
    float ExtLeading() const { return FExtLeading; }
    float xHeight() const { return FxHeight; }
    bool HasRegular() const { return FHasRegular; }
    bool HasBold() const { return FHasBold; }
    bool HasItalic() const { return FHasItalic; }
    bool HasBoldItalic() const { return FHasBldIt; }

    TFontInfoNotify OnColorChanged;

    // A new family object for Name; the caller owns it.
    std::unique_ptr<TGPFontFamily> CreateFamily() const;
    int GPStyle() const { return FStyle.Bits() & 3; }
    float SizeMM() const { return FSize * 254.0f / 72.0f; }
    // Height of the whole lines that cover a rectangle of the given height.
    float RealHeight(const QRectF& pathRect) const;
    float RealHeight(const TGPRectF& pathRect) const { return RealHeight(pathRect.toQRectF()); }
    float RealHeight(const TGPGraphicsPath* path) const;

    // A font of this description for the graphics (the caller owns it), or of another family.
    std::unique_ptr<TGPFont> CreateFont(const TMyGraphics* graphics) const;
    std::unique_ptr<TGPFont> CreateFont(const TMyGraphics* graphics, const QString& fontName) const;
    TGPSizeF TextSize(const TMyGraphics* graphics, const QString& text) const;
    // Words with colour boxes in this description's font and colour.
    void DrawMultiColorText(TMyGraphics* graphics, const TGPRectF& outRect, const QStringList& texte,
                            const TGPColors& colors, TStringAlignment horzJustify, TStringAlignment vertJustify,
                            bool square, TGPGraphicsPath* path) const;
    // The same with hatched boxes.
    void DrawMultiColorText(TMyGraphics* graphics, const TGPRectF& outRect, const QStringList& texte,
                            const TGPColors& colors, const std::vector<THatchStyle>& muster,
                            TStringAlignment horzJustify, TStringAlignment vertJustify, int newLineBefore, bool square,
                            TGPGraphicsPath* path) const;
    TLogFont GetLogFont() const;

    void UpdateFamily();
    void UpdateMetrics();

protected:
    QString FName;
    float FSize = 10;
    TFontStyles FStyle;
    TARGB FColor = 0xFF000000;
    TFontClass FFontClass = fcDontCare;
    std::unique_ptr<TGPFontFamily> FFontFamily;
    float FCellHeight = 0, FAscent = 0, FDescent = 0, FLineSpacing = 0, FEmHeight = 0;
    float FIntLeading = 0, FExtLeading = 0, FxHeight = 0;
    bool FHasRegular = false, FHasBold = false, FHasItalic = false, FHasBldIt = false;

private:
    void SetDefaultFields();
};

// Adds the face name a description's font really gets (its size in whole points, its style) to the sorted list.
void AddUsedFontName(const TGPFontInfo* fontInfo, QStringList& usedFontNames);
// The same into the program's list of used fonts.
void AddUsedFontName(const TGPFontInfo* fontInfo);
