// Text on the GDI+ graphics and path: measuring, drawing, character ranges and glyph outlines.
#include "platform/gdiplus/font.h"
#include "platform/gdiplus/fonttextlayout.h"
#include "platform/gdiplus/gpbrush.h"
#include "platform/gdiplus/gpgraphics.h"
#include "platform/gdiplus/gppath.h"
#include "platform/gdiplus/gpregion.h"
#include "platform/gdiplus/gpstringformat.h"

#include <QPainter>

namespace {

QString partOf(const QString& text, int length)
{
    return length < 0 || length >= text.size() ? text : text.left(length);
}

const TGPStringFormat& formatOrDefault(const TGPStringFormat* format)
{
    return format ? *format : *TGPStringFormat::GenericDefault();
}

} // namespace

double TGPGraphics::FontEmSize(const TGPFont* font) const
{
    if (!font)
        return 0;
    // A world-unit font is already in page units; every other unit goes through device pixels.
    if (font->GetUnit() == UnitWorld)
        return font->GetSize();
    const double dpi = FDpiY;
    const double pagePixels = DevicePerUnit(FState.pageUnit, dpi) * FState.pageScale;
    if (!(pagePixels > 0))
        return 0;
    return font->GetSize() * DevicePerUnit(font->GetUnit(), dpi) / pagePixels;
}

float TGPFont::GetHeight(const TGPGraphics* graphics) const
{
    const fontfaces::TFontFace* f = Face();
    if (!f || !graphics)
        return 0;
    return float(graphics->FontEmSize(this) * f->tables.lineSpacing() / f->tables.unitsPerEm);
}

TStatus TGPGraphics::MeasureString(const QString& text, int length, const TGPFont* font, const TGPRectF& layoutRect,
                                   const TGPStringFormat* format, TGPRectF& boundingBox, int* codepointsFitted,
                                   int* linesFilled) const
{
    const fontfaces::TFontFace* face = font ? font->Face() : nullptr;
    if (!face)
        return InvalidParameter;
    const fontlayout::TLaidOutText layout = fontlayout::layoutText(*face, FontEmSize(font), partOf(text, length),
                                                                   layoutRect.toQRectF(), formatOrDefault(format),
                                                                   font->GetStyle());
    boundingBox = TGPRectF::fromQRectF(layout.box);
    if (codepointsFitted)
        *codepointsFitted = layout.charactersFitted;
    if (linesFilled)
        *linesFilled = int(layout.lines.size());
    return Ok;
}

TStatus TGPGraphics::MeasureString(const QString& text, int length, const TGPFont* font, const TGPPointF& origin,
                                   const TGPStringFormat* format, TGPRectF& boundingBox) const
{
    return MeasureString(text, length, font, TGPRectF(origin.X, origin.Y, 0, 0), format, boundingBox);
}

TStatus TGPGraphics::MeasureCharacterRanges(const QString& text, int length, const TGPFont* font,
                                            const TGPRectF& layoutRect, const TGPStringFormat* format,
                                            int regionCount, TGPRegion* regions) const
{
    const fontfaces::TFontFace* face = font ? font->Face() : nullptr;
    const TGPStringFormat& f = formatOrDefault(format);
    if (!face || !regions || regionCount < f.GetMeasurableCharacterRangeCount())
        return InvalidParameter;
    const fontlayout::TLaidOutText layout =
        fontlayout::layoutText(*face, FontEmSize(font), partOf(text, length), layoutRect.toQRectF(), f, font->GetStyle());
    const auto rects = fontlayout::characterRangeRects(layout, f);
    for (size_t i = 0; i < rects.size(); ++i) {
        regions[i].MakeEmpty();
        for (const QRectF& r : rects[i])
            regions[i].Union(TGPRectF::fromQRectF(r));
    }
    return Ok;
}

TStatus TGPGraphics::DrawString(const QString& text, int length, const TGPFont* font, const TGPRectF& layoutRect,
                                const TGPStringFormat* format, const TGPBrush* brush)
{
    const fontfaces::TFontFace* face = font ? font->Face() : nullptr;
    if (!face || !brush)
        return setStatus(InvalidParameter);
    const TGPStringFormat& f = formatOrDefault(format);
    const fontlayout::TLaidOutText layout =
        fontlayout::layoutText(*face, FontEmSize(font), partOf(text, length), layoutRect.toQRectF(), f, font->GetStyle());
    const QPainterPath glyphs = fontlayout::textPath(*face, layout);
    if (glyphs.isEmpty() || !device())
        return setStatus(Ok);
    QPainter& p = painter();
    if (!p.isActive())
        return setStatus(Win32Error);
    p.save();
    // Text follows the text rendering hint, not the smoothing mode of lines and fills.
    p.setRenderHint(QPainter::Antialiasing, p.testRenderHint(QPainter::TextAntialiasing));
    // A layout rectangle clips what it cannot hold, unless the format says otherwise.
    if (!f.HasFlag(StringFormatFlagsNoClip) && layoutRect.Width > 0 && layoutRect.Height > 0)
        p.setClipRect(layoutRect.toQRectF(), Qt::IntersectClip);
    brush->FillPath(p, glyphs);
    p.restore();
    return setStatus(Ok);
}

TStatus TGPGraphics::DrawString(const QString& text, int length, const TGPFont* font, const TGPPointF& origin,
                                const TGPStringFormat* format, const TGPBrush* brush)
{
    return DrawString(text, length, font, TGPRectF(origin.X, origin.Y, 0, 0), format, brush);
}

TStatus TGPGraphicsPath::AddString(const QString& text, int length, const TGPFontFamily* family, int style,
                                   float emSize, const TGPRectF& layoutRect, const TGPStringFormat* format)
{
    const fontfaces::TFontFace* face = family ? family->Face(style) : nullptr;
    if (!face || !(emSize > 0))
        return InvalidParameter;
    const fontlayout::TLaidOutText layout =
        fontlayout::layoutText(*face, emSize, partOf(text, length), layoutRect.toQRectF(), formatOrDefault(format), style);
    fontlayout::forEachGlyphOutline(*face, layout, [this](int, const QPainterPath& outline) {
        AddQPainterPath(outline);
        SetMarker();
    });
    return Ok;
}

TStatus TGPGraphicsPath::AddString(const QString& text, int length, const TGPFontFamily* family, int style,
                                   float emSize, const TGPPointF& origin, const TGPStringFormat* format)
{
    return AddString(text, length, family, style, emSize, TGPRectF(origin.X, origin.Y, 0, 0), format);
}
