// The program's drawing surface: a graphics in millimetre-based units with the factor of its device.
#pragma once

#include "drawing/textlayout.h"
#include "foundation/fontdesc.h"
#include "platform/gdiplus/font.h"
#include "platform/gdiplus/gdiplus.h"
#include "platform/wintypes.h"

#include <QStringList>

#include <memory>
#include <vector>

class QPainter;
class QPaintDevice;
class TPrinter;
class TGPFontInfo;

using TGPColors = std::vector<TARGB>;
using TTxtPos = std::vector<TGPPointF>;
using TGPFontPtr = std::unique_ptr<TGPFont>;

// A GDI+ font from a platform font: Faktor 1 gives its pixel height, any other a millimetre size.
TGPFontPtr CreateGPFont(const TFontDesc& font, float faktor);

class TMyGraphics : public TGPGraphics {
public:
    // A screen canvas (image or widget painted at the screen's resolution). InPixel: pixel units;
    // otherwise millimetres at the scale Faktor, so one world unit is one screen pixel.
    TMyGraphics(QPaintDevice* canvas, bool DoClear, bool InPixel);
    // The same on a painter that someone else opened.
    TMyGraphics(QPainter* canvas, bool DoClear, bool InPixel);
    // The running job of the printer at its resolution, millimetre units: one world unit is one logical unit of
    // the printer. Borrows the job's painter; without a job the graphics draws nothing.
    TMyGraphics(TPrinter* printer, bool DoClear);
    // An image, in pixel units with the default hints.
    explicit TMyGraphics(TGPImage* image);

    // Millimetres per device pixel, 25.4 / dots per inch.
    float Faktor() const { return FFaktor; }
    void SetFaktor(float faktor) { FFaktor = faktor; }

    // Transforms (prepended, so they act before the transform in force).
    void RotateDeg(const TGPPointF& Center, float Angle);
    void RotateRad(const TGPPointF& Center, double Angle);
    // Turns the world transform back by the rotation it holds.
    void NoRotation();
    void MultiplyMatrix(const TGPMatrix* Matrix, TMatrixOrder Order);
    TRect GetRegionRect(const TGPRegion* Region) const;

    // Images and bitmaps.
    // Pixel units: Width × Height pixels; otherwise tenths of a millimetre at this device's resolution.
    TGPBitmap* CreateBitmap(float Width, float Height) const;
    TStatus DrawImage(TGPBitmap* Bitmap, const TRect& DestRect, bool GrayScale);
    TStatus DrawImage(TGPBitmap* Bitmap, const TGPRectF& DestRect, bool Transparent, bool GrayScale, bool WMS);
    TStatus DrawImage(TGPBitmap* Bitmap, const TGPRectF& DestRect, const TGPRectF& SrcRect, TUnit SrcUnit,
                      bool Transparent, bool GrayScale, bool WMS);
    TStatus DrawScaledImage(TGPImage* Image, const TRect& OutRect);
    TStatus DrawScaledImage(TGPImage* Image, const TGPRectF& OutRect);
    TGPRectF PaintImage(TGPImage* Image, const TGPRectF& OutRect);
    using TGPGraphics::DrawImage;

    // Paths at an offset; the given path stays as it is.
    TStatus DrawPath(const TGPPen* pen, const TGPGraphicsPath* path, const TGPPointF& Pos);
    TStatus FillPath(const TGPBrush* brush, const TGPGraphicsPath* path, const TGPPointF& Pos);
    using TGPGraphics::DrawPath;
    using TGPGraphics::FillPath;

    // Rounded rectangles; RX, RY, RoundW, RoundH are corner radii.
    TStatus DrawRoundedRect(const TGPPen* Pen, const TGPRectF& Rect, float RX, float RY);
    TStatus DrawRoundedRect(const TGPPen* Pen, float X, float Y, float Width, float Height, float RX, float RY);
    TStatus DrawRoundedRect(const TGPPen* Pen, const TGPRect& Rect, int RX, int RY);
    // Eight separate strokes; stops at the first that fails.
    TStatus DrawRoundedRect(const TGPPen* Pen, int X, int Y, int Width, int Height, int RX, int RY);
    TStatus FillRoundRect(const TGPBrush* brush, const TGPRectF& Rect, float RoundW, float RoundH);
    TStatus FillRoundRect(const TGPBrush* brush, const TGPRect& Rect, int RoundW, int RoundH);
    TStatus FillRoundRect(const TGPBrush* brush, const TRect& Rect, int RoundW, int RoundH);
    TStatus FillRoundedRect(const TGPBrush* Brush, const TGPRectF& Rect, float RX, float RY);
    TStatus FillRoundedRect(const TGPBrush* Brush, float X, float Y, float Width, float Height, float RX, float RY);

    // Fonts (the caller owns them). Points become tenths of a millimetre times Faktor in millimetre mode,
    // screen pixels in pixel mode; a float size of a family is in tenths of a millimetre.
    TGPFontPtr CreateFont(const QString& FontName, float SizeInPt, bool Bold, bool Italic) const;
    TGPFontPtr CreateFont(const QString& FontName, float SizeInPt, TFontStyles Styles) const;
    TGPFontPtr CreateFont(const QString& FontName, float SizeInPt, int Style) const;
    TGPFontPtr CreateFont(const TGPFontFamily* FontFamily, float SizeInMM, int Style) const;
    TGPFontPtr CreateFont(const TGPFontFamily* FontFamily, int SizeInPt, int Style) const;
    TGPFontPtr CreateFontAscent(const TGPFontFamily* FontFamily, float Ascent, int Style) const;
    TGPFontPtr CreateFontAscent(const TGPFontFamily* FontFamily, float Ascent, int Style, TUnit Unit_) const;
    TGPFontPtr CreateFontPx(const QString& FontName, float SizeInPx, bool Bold, bool Italic) const;

    // Keep the held font when it fits, else free it and make a new one.
    void FontChangeOrCreate(TGPFontPtr& GPFont, const TFontDesc& Font) const;
    void FontChangeOrCreate(TGPFontPtr& GPFont, const TFontDesc& Font, const QString& Fontname) const;
    void FontChangeOrCreate(TGPFontPtr& GPFont, const TFontDesc& Font, int NewStyle) const;
    void FontChangeOrCreate(TGPFontPtr& GPFont, const TGPFontFamily* FontFamily, int NewSize, int NewStyle) const;
    void FontChangeOrCreate(TGPFontPtr& GPFont, const QString& Fontname, int NewSize, int NewStyle) const;
    void FontChangeOrCreate(TGPFontPtr& GPFont, const TGPFontInfo* FontInfo) const;
    void FontChangeOrCreate(TGPFontPtr& GPFont, const TGPFontInfo* FontInfo, const QString& Fontname) const;
    void FontChangeOrCreate(TGPFontPtr& GPFont, const TGPFontInfo* FontInfo, int NewStyle) const;

    // Measuring; text is measured over its whole length.
    TGPSizeF TextSize(const QString& Text, const TGPFont* Font) const;
    TGPSizeF TextSize(const QString& Text, const TFontDesc& Font) const;
    TGPSizeF TextSize(const QString& Text, const TGPFontFamily* FontFamily, float FontSize, int FontStyle) const;
    TGPSize TextSize(const QString& Text, const TGPFontFamily* FontFamily, int FontSizeInPt, int FontStyle) const;
    TGPSizeF TextSize(const QString& Text, const TGPFont* Font, float MaxWidth,
                      const TGPStringFormat* StringFormat) const;
    // One box per character, the text centred on Center; each box is also filled green.
    float TextSize(const QString& Text, const TGPFont* Font, std::vector<TGPRectF>& CharRects, const TGPPointF& Center);
    float TextWidth(const TGPFont* Font, const QString& Text) const;
    float TextWidth(const TGPFont* Font, const QString& Text, std::vector<float>& Widths) const;
    // Each character's advance in Text laid out on one straight line (kerned, blanks counted), and the ellipsis's.
    TCharWidths LineCharWidths(const TGPFont* Font, const QString& Text) const;
    TGPRectF TextRect(const QString& Text, const TGPFont* Font, bool Typographic) const;
    TGPRectF TextRect(const QString& Text, const TGPFont* Font, const TGPRectF& TxtRect, bool Typographic) const;
    TGPRectF TextRect(const QString& Text, const TFontDesc& Font, bool Typographic) const;
    TGPRectF TextRect(const QString& Text, const TGPFontFamily* FontFamily, float FontSize, int FontStyle) const;
    TGPRectF TextRect(const QString& Text, const TGPRectF& TxtRect, const TGPFontFamily* FontFamily, float FontSize,
                      int FontStyle) const;

    // Strings; the result is the measured box.
    TGPRectF DrawString(const QString& Text, const TGPFont* Font, TARGB Color, const TGPRectF& TxtRect,
                        TStringAlignment HAlignment, TStringAlignment VAlignment);
    TGPRectF DrawString(const QString& Text, const TGPFont* Font, TARGB Color, float X, float Y,
                        TStringAlignment HAlignment, TStringAlignment VAlignment);
    TGPRectF DrawString(const QString& Text, const TGPFont* Font, TARGB FontColor, TARGB BkGrColor, float X, float Y,
                        TStringAlignment HAlignment, TStringAlignment VAlignment);
    TGPRectF DrawString(const QString& Text, const TGPFont* Font, TARGB FontColor, TARGB BkGrColor,
                        const TGPRectF& TxtRect, const TGPStringFormat* StringFormat);
    TGPRectF DrawString(const QString& Text, const TGPFont* Font, TARGB FontColor, TARGB BkGrColor,
                        const TGPRectF& TxtRect, TStringAlignment HAlignment, TStringAlignment VAlignment);
    TGPRectF DrawString(const QString& Text, const TGPFontFamily* FontFamily, float FontSizeInMM, int FontStyle,
                        TARGB Color, const TGPRectF& TxtRect, TStringAlignment HAlignment, TStringAlignment VAlignment);
    TGPRectF DrawString(const QString& Text, const TGPFontFamily* FontFamily, float FontSizeInMM, int FontStyle,
                        TARGB FontColor, TARGB BkGrColor, const TGPRectF& TxtRect, TStringAlignment HAlignment,
                        TStringAlignment VAlignment);
    TGPRectF DrawString(const QString& Text, const TGPFontFamily* FontFamily, float FontSizeInMM, int FontStyle,
                        TARGB Color, const TGPRectF& TxtRect, const TGPStringFormat* Format);
    TGPRectF DrawString(const QString& Text, const TGPFontFamily* FontFamily, int FontSizeInPt, int FontStyle,
                        TARGB Color, const TGPRectF& TxtRect, TStringAlignment HAlignment, TStringAlignment VAlignment);
    TGPRectF DrawString(const QString& Text, const TGPFontFamily* FontFamily, int FontSizeInPt, int FontStyle,
                        TARGB FontColor, TARGB BkGrColor, const TGPRectF& TxtRect, TStringAlignment HAlignment,
                        TStringAlignment VAlignment);
    TGPRectF DrawString(const QString& Text, const TGPFontFamily* FontFamily, int FontSizeInPt, int FontStyle,
                        TARGB Color, float X, float Y, TStringAlignment HAlignment, TStringAlignment VAlignment);
    TGPRectF DrawString(const QString& Text, const TGPFontFamily* FontFamily, int FontSizeInPt, int FontStyle,
                        TARGB Color, const TGPRectF& TxtRect, const TGPStringFormat* Format);
    using TGPGraphics::DrawString;

    TGPRectF DrawStringCentered(const QString& Text, const TGPFont* Font, TARGB Color, float X, float Y,
                                TARGB Background);
    TGPRectF DrawStringCentered(const QString& Text, const TGPFont* Font, TARGB Color, const TGPRectF& TxtRect,
                                TARGB Background);
    TGPRectF DrawStringCentered(const QString& Text, const TGPFontInfo* FontInfo, const TGPRectF& TxtRect,
                                TARGB Background);
    // The baseline of the text on Y; the result is the text's typographic width.
    float DrawStringOnBaseline(const QString& Text, const TGPFont* Font, TARGB Color, float X, float Y,
                               TStringAlignment HAlignment);
    float DrawStringOnBaseline(const QString& Text, const TGPFontFamily* FontFamily, const TGPFont* Font, TARGB Color,
                               float X, float Y, TStringAlignment HAlignment);
    float DrawStringOnBaseline(const QString& Text, const TGPFontFamily* FontFamily, float FontHeight, int FontStyle,
                               TARGB Color, float X, float Y, TStringAlignment HAlignment);
    // Labels centred on a white box.
    TGPRectF DrawText(const QString& Text, const TGPRectF& OutRect, const TGPFont* Font, TARGB TextColor);
    TGPRectF DrawText(const QString& Text, const TGPRectF& OutRect, TARGB TextColor);
    TGPRectF DrawText(const QString& Text, const TGPRectF& OutRect, int FontSizePt, TARGB TextColor);
    TGPRectF DrawText(const QString& Text, const TGPRectF& OutRect, TARGB TextColor, float FontSize);
    TGPRectF DrawText(const QString& Text, const TRect& OutRect, TARGB TextColor, float FontSize);

    // Text turned clockwise by Angle degrees about the centre of OutRect; the result is the unturned box.
    TGPRectF DrawRotateText(const TGPFont* Font, TARGB Color, const QString& Text, const TGPRectF& OutRect,
                            const TGPStringFormat* StringFormat, float Angle);
    TGPRectF DrawRotateText(const TGPFont* Font, TARGB Color, const QString& Text, const TGPRectF& OutRect,
                            TStringAlignment AlignmentH, TStringAlignment AlignmentV, float Angle);
    TGPRectF DrawRotateText(const TFontDesc& Font, TColor Color, const QString& Text, const TRect& OutRect,
                            const TGPStringFormat* StringFormat, float Angle);
    TGPRectF DrawRotateText(const TFontDesc& Font, TARGB Color, const QString& Text, const TGPRectF& OutRect,
                            const TGPStringFormat* StringFormat, float Angle);
    TGPRectF DrawRotateText(const TFontDesc& Font, TColor Color, const QString& Text, const TRect& OutRect,
                            TStringAlignment AlignmentH, TStringAlignment AlignmentV, float Angle);
    TGPRectF DrawRotateText(const TFontDesc& Font, TARGB Color, const QString& Text, const TGPRectF& OutRect,
                            TStringAlignment AlignmentH, TStringAlignment AlignmentV, float Angle);
    TGPRectF DrawRotateText(const QString& FontName, float FontSize, TFontStyles FontStyle, TARGB Color,
                            const QString& Text, const TGPRectF& OutRect, TStringAlignment AlignmentH,
                            TStringAlignment AlignmentV, float Angle);
    // The same laid out in the bounds of OutRect turned by Angle about its centre.
    TGPRectF DrawRotateTextRect(const TGPFont* Font, TARGB Color, const QString& Text, const TGPRectF& OutRect,
                                const TGPStringFormat* StringFormat, float Angle);
    TGPRectF DrawRotateTextRect(const TGPFont* Font, TARGB Color, const QString& Text, const TGPRectF& OutRect,
                                TStringAlignment AlignmentH, TStringAlignment AlignmentV, float Angle);

    // Rows of words with a colour box before each coloured one; with Path their outlines are added to it.
    void DrawMultiColorText(const TGPFont* Font, TARGB FontColor, const TGPRectF& OutRect, const QStringList& Texte,
                            const TGPColors& Colors, TStringAlignment HorzJustify, TStringAlignment VertJustify,
                            bool Square, TGPGraphicsPath* Path);
    void DrawMultiColorText(const TFontDesc& Font, const TGPRectF& OutRect, const QStringList& Texte,
                            const TGPColors& Colors, TStringAlignment HorzJustify, TStringAlignment VertJustify,
                            bool Square);
    // The same with a hatched box of Muster[i] before every text; NewLineBefore starts a new row at that text.
    void DrawMultiColorText(const TGPFont* Font, TARGB FontColor, const TGPRectF& OutRect, const QStringList& Texte,
                            const TGPColors& Colors, const std::vector<THatchStyle>& Muster,
                            TStringAlignment HorzJustify, TStringAlignment VertJustify, int NewLineBefore, bool Square,
                            TGPGraphicsPath* Path);
    void DrawMultiColorText(const TFontDesc& Font, const TGPRectF& OutRect, const QStringList& Texte,
                            const TGPColors& Colors, const std::vector<THatchStyle>& Muster,
                            TStringAlignment HorzJustify, TStringAlignment VertJustify, int NewLineBefore, bool Square);
    void DrawMultiColorText(const TFontDesc& Font, const TRect& OutRect, const QStringList& Texte,
                            const TGPColors& Colors, const std::vector<THatchStyle>& Muster,
                            TStringAlignment HorzJustify, TStringAlignment VertJustify, int NewLineBefore, bool Square);
    void DrawMultiColorText(const TFontDesc& Font, const TRect& OutRect, const QStringList& Texte,
                            const TGPColors& Colors, TStringAlignment HorzJustify, TStringAlignment VertJustify,
                            bool Square);
    // One line of texts, each in its own font and colour; nothing when the counts differ.
    void DrawMultiFontText(const TGPRectF& OutRect, const QStringList& Texte, const std::vector<const TGPFont*>& Fonts,
                           const TGPColors& Colors, int HorzJustify, int VertJustify);
    // Rows of blocks (BlockLen plus the text); draws nothing.
    void GetMultiTextPos(const TGPFont* GPFont, const TGPRectF& OutRect, const QStringList& Texte,
                         TStringAlignment HorzJustify, TStringAlignment VertJustify, float BlockLen, float TxtHeight,
                         TTxtPos& TxtPos) const;

    // Text on concentric arcs inside OutRect, or its outlines in Path (then nothing is drawn).
    TStatus DrawCircularText(const TGPFont* Font, const TGPBrush* Brush, const TGPRectF& OutRect, const QString& Text,
                             float SWinkel, float EWinkel, TStringAlignment Alignment, bool Umgekehrt, bool Umbruch,
                             TGPGraphicsPath* Path);
    TStatus DrawCircularText(const TGPFont* Font, const TGPBrush* Brush, const TRect& OutRect, const QString& Text,
                             float SWinkel, float EWinkel, TStringAlignment Alignment, bool Umgekehrt, bool Umbruch,
                             TGPGraphicsPath* Path);
    void BreakCircularLines(const TGPFont* Font, const TGPStringFormat* Format, const QString& Text, float Radius,
                            float SWinkel, float EWinkel, bool Umgekehrt, bool Umbruch, TTextLines& Lines) const;
    void BreakTextLine(const TGPFont* Font, const TGPStringFormat* Format, const QString& Text, int& Pos,
                       float MaxWidth, bool Umbruch, TTextLines& Lines) const;

private:
    void initCanvas(bool DoClear, bool InPixel);
    bool millimetreMode() const { return GetPageUnit() == UnitMillimeter; }
    float pointsToEm(float SizeInPt) const;
    TUnit pointsUnit() const { return millimetreMode() ? UnitMillimeter : UnitPixel; }

    float FFaktor;
};

// Colours whose red, green and blue each lie in 0xF0..0xFF count as background when drawing transparent.
constexpr TARGB TransparentRangeLow = 0xFFF0F0F0;
constexpr TARGB TransparentRangeHigh = 0xFFFFFFFF;
