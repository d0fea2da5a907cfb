// Text on the GDI+ graphics and path: measuring, drawing, character ranges and glyph outlines.
#include "platform/gdiplus/font.h"
#include "platform/gdiplus/fonttextlayout.h"
#include "platform/gdiplus/gpbrush.h"
#include "platform/gdiplus/gpgraphics.h"
#include "platform/gdiplus/gppath.h"
#include "platform/gdiplus/gpregion.h"
#include "platform/gdiplus/gpstringformat.h"

#include "platform/colors.h"
#include "platform/gdiplus/fontoutlinecache.h"

#include <QGlyphRun>
#include <QPaintEngine>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

QString partOf(const QString& text, int length)
{
    return length < 0 || length >= text.size() ? text : text.left(length);
}

const TGPStringFormat& formatOrDefault(const TGPStringFormat* format)
{
    return format ? *format : *TGPStringFormat::GenericDefault();
}

// Text in one solid colour, anti-aliased, on a raster device the world maps onto by a plain scale: Qt's
// glyph cache draws it from the same unhinted outlines at the device size, far faster than filling them
// as paths. Returns false, drawing nothing, when the text needs the paths (printers and PDF files keep
// getting the outlines).
bool drawGlyphRuns(QPainter& p, const fontfaces::TFontFace& face, const fontlayout::TLaidOutText& layout,
                   const TGPBrush& brush)
{
    const auto* solid = dynamic_cast<const TGPSolidBrush*>(&brush);
    const QTransform t = p.worldTransform();
    if (!solid || layout.synthetic != 0 || !p.paintEngine() || p.paintEngine()->type() != QPaintEngine::Raster
        || !p.testRenderHint(QPainter::TextAntialiasing) || p.compositionMode() != QPainter::CompositionMode_SourceOver
        || t.type() > QTransform::TxScale || !(t.m11() > 0) || std::abs(t.m22() - t.m11()) > 1e-9 * t.m11())
        return false;
    const double pixelSize = layout.emSize * t.m11();
    if (!(pixelSize >= 0.5))
        return false;
    // One run per face: characters the font lacks come from others.
    struct TRun {
        const fontfaces::TFontFace* face;
        QList<quint32> glyphs;
        QList<QPointF> positions;
    };
    std::vector<TRun> runs;
    for (const fontlayout::TLine& line : layout.lines)
        for (const fontlayout::TPlacedChar& c : line.chars) {
            if (!c.hasGlyph)
                continue;
            const fontfaces::TFontFace* glyphFace = c.fallback ? c.fallback : &face;
            auto run = std::find_if(runs.begin(), runs.end(), [&](const TRun& r) { return r.face == glyphFace; });
            if (run == runs.end())
                run = runs.insert(runs.end(), TRun{glyphFace, {}, {}});
            run->glyphs.append(c.glyph);
            run->positions.append(t.map(QPointF(c.Left, line.Baseline)));
        }
    p.save();
    p.setWorldTransform(QTransform());
    p.setPen(ARGBToQColor(solid->GetColor()));
    for (const TRun& r : runs) {
        QGlyphRun run;
        run.setRawFont(fontlayout::rawFontAt(*r.face, pixelSize));
        run.setGlyphIndexes(r.glyphs);
        run.setPositions(r.positions);
        p.drawGlyphRun(QPointF(0, 0), run);
    }
    p.restore();
    return true;
}

} // namespace

bool TGPGraphics::DrawGlyphs(const fontfaces::TFontFace& face, double emSize, const std::vector<TGlyphPlace>& glyphs,
                             TARGB color)
{
    if (imageLocked() || !device() || FState.compositing != CompositingModeSourceOver)
        return false;
    // Where FillPath would put the outlines. A window's scales across and down differ by the rounding of its sheet
    // to whole pixels: the glyphs are drawn at the scale down and stretched across by the little difference.
    const QTransform t = shapeTransform();
    if (t.type() > QTransform::TxScale || !(t.m11() > 0) || !(t.m22() > 0))
        return false;
    const double stretch = t.m11() / t.m22();
    if (std::abs(stretch - 1) > MaxGlyphStretch)
        return false;
    const double pixelSize = emSize * t.m22();
    if (!(pixelSize >= 0.5 && pixelSize <= 4096))
        return false;
    QPainter& p = painter();
    const QPaintEngine* engine = p.isActive() ? p.paintEngine() : nullptr;
    if (!engine)
        return false;
    QRawFont raw;
    if (engine->type() == QPaintEngine::Raster) {
        // Outlines filled without smoothing would show hard edges.
        if (FState.smoothing != SmoothingModeAntiAlias && FState.smoothing != SmoothingModeHighQuality)
            return false;
        raw = fontlayout::rawFontAt(face, pixelSize);
    } else if (engine->type() == QPaintEngine::Pdf) {
        // A PDF file takes the glyphs as text in the embedded font: the same curves, far fewer bytes.
        raw = fontlayout::systemRawFontAt(face, pixelSize);
    }
    if (!raw.isValid())
        return false;
    p.save();
    // The outlines would be filled smoothed whatever the text rendering hint says.
    p.setRenderHint(QPainter::TextAntialiasing, true);
    p.setPen(ARGBToQColor(color));
    // One run per stretch of glyphs that share their squeeze; a squeezed run is drawn through a scaled world.
    QList<quint32> ids;
    QList<QPointF> places;
    for (size_t i = 0; i < glyphs.size();) {
        const float scaleX = glyphs[i].scaleX;
        const double across = scaleX * stretch;
        const double k = scaleX > 0 ? 1.0 / across : 1.0;
        ids.clear();
        places.clear();
        for (; i < glyphs.size() && glyphs[i].scaleX == scaleX; ++i) {
            const QPointF at = t.map(QPointF(glyphs[i].x, glyphs[i].y));
            ids.append(glyphs[i].glyph);
            places.append(QPointF(at.x() * k, at.y()));
        }
        if (!(scaleX > 0))
            continue;
        p.setWorldTransform(across == 1 ? QTransform() : QTransform::fromScale(across, 1));
        QGlyphRun run;
        run.setRawFont(raw);
        run.setGlyphIndexes(ids);
        run.setPositions(places);
        p.drawGlyphRun(QPointF(0, 0), run);
    }
    p.restore();
    setStatus(Ok);
    return true;
}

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
    const fontlayout::TLaidOutText layout =
        fontlayout::layoutText(*face, FontEmSize(font), partOf(text, length), layoutRect.toQRectF(),
                               formatOrDefault(format), font->GetStyle());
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
                                            const TGPRectF& layoutRect, const TGPStringFormat* format, int regionCount,
                                            TGPRegion* regions) const
{
    const fontfaces::TFontFace* face = font ? font->Face() : nullptr;
    const TGPStringFormat& f = formatOrDefault(format);
    if (!face || !regions || regionCount < f.GetMeasurableCharacterRangeCount())
        return InvalidParameter;
    const fontlayout::TLaidOutText layout = fontlayout::layoutText(*face, FontEmSize(font), partOf(text, length),
                                                                   layoutRect.toQRectF(), f, font->GetStyle());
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
    const fontlayout::TLaidOutText layout = fontlayout::layoutText(*face, FontEmSize(font), partOf(text, length),
                                                                   layoutRect.toQRectF(), f, font->GetStyle());
    if (layout.lines.empty() || !device())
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
    if (!drawGlyphRuns(p, *face, layout, *brush))
        brush->FillPath(p, fontlayout::textPath(*face, layout));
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
    const fontlayout::TLaidOutText layout = fontlayout::layoutText(
        *face, emSize, partOf(text, length), layoutRect.toQRectF(), formatOrDefault(format), style);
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
