// Effects composed on the device's pixels: where they are used, and that they show what painting each copy or
// ring as a path shows.
#include "fills/effectpixels.h"
#include "fills/patheffects.h"

#include "drawing/mygraphics.h"
#include "platform/gdiplus/font.h"

#include "tests/common/canvas.h"

#include <QBuffer>
#include <QPdfWriter>
#include <QPicture>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

namespace {

// Switches composing on pixels for the scope of a test and back on afterwards.
struct PixelsAllowed {
    explicit PixelsAllowed(bool allow) { AllowEffectsInPixels(allow); }
    ~PixelsAllowed() { AllowEffectsInPixels(true); }
};

// A white canvas of Dpi in tenths of a millimetre, the origin in its top left corner.
struct DpiCanvas : fwktest::CanvasOf<TMyGraphics> {
    DpiCanvas(int width, int height, float dpi)
        : CanvasOf(width, height, {.textAntiAlias = false, .smooth = true, .dpi = dpi})
    {
        g.SetPageUnit(UnitMillimeter);
        g.SetPageScale(0.1f);
    }
};

TGPGraphicsPath wordPath()
{
    const TGPFontFamily family(QStringLiteral("Liberation Sans"));
    TGPGraphicsPath path;
    path.AddString(QStringLiteral("Glück"), -1, &family, FontStyleBold, 120, TGPPointF(60, 40),
                   TGPStringFormat::GenericTypographic());
    return path;
}

struct Difference {
    int largest = 0;
    double mean = 0;
    int changed = 0; // pixels against white
};

Difference compare(const QImage& a, const QImage& b)
{
    Difference d;
    double sum = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            const int most = fwktest::channelDistance(p, q, true);
            d.largest = std::max(d.largest, most);
            sum += most;
            if (q != qRgb(255, 255, 255))
                ++d.changed;
        }
    d.mean = sum / (double(a.width()) * a.height());
    return d;
}

QImage paintAt(float dpi, bool pixels, const std::function<void(TGPGraphics*, const TGPGraphicsPath*)>& effect)
{
    const PixelsAllowed allowed(pixels);
    DpiCanvas canvas(int(std::lround(700 * dpi / 254)), int(std::lround(260 * dpi / 254)), dpi);
    const TGPGraphicsPath path = wordPath();
    effect(&canvas.g, &path);
    return canvas.image();
}

} // namespace

TEST(EffectPixels, ScreenImagesComposeAndPrintsPaintPathByPath)
{
    for (float dpi : {72.0f, 96.0f, 254.0f}) {
        DpiCanvas canvas(20, 20, dpi);
        EXPECT_TRUE(EffectsInPixels(&canvas.g)) << dpi;
        const PixelsAllowed off(false);
        EXPECT_FALSE(EffectsInPixels(&canvas.g)) << dpi;
    }
    for (float dpi : {300.0f, 600.0f}) {
        DpiCanvas canvas(20, 20, dpi);
        EXPECT_FALSE(EffectsInPixels(&canvas.g)) << dpi;
    }
    // A turned view keeps its pens round; a squeezed one does not.
    DpiCanvas turned(20, 20, 96);
    turned.g.RotateTransform(30);
    EXPECT_TRUE(EffectsInPixels(&turned.g));
    turned.g.ScaleTransform(1, 2);
    EXPECT_FALSE(EffectsInPixels(&turned.g));

    // Printers and PDF files (paged devices) and recordings never, whatever their resolution.
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter pdf(&buffer);
    pdf.setResolution(72);
    TGPGraphics onPdf(&pdf);
    EXPECT_FALSE(EffectsInPixels(&onPdf));
    QPicture picture;
    TGPGraphics onPicture(&picture, 96, 96);
    EXPECT_FALSE(EffectsInPixels(&onPicture));
    EXPECT_FALSE(EffectsInPixels(nullptr));
}

// Each effect on screen, composed on pixels and painted path by path: the same picture up to the edge pixels of
// the copies and rings, and at print resolution exactly the same.
TEST(EffectPixels, EffectsShowAsWhenPaintedPathByPath)
{
    struct Case {
        const char* name;
        std::function<void(TGPGraphics*, const TGPGraphicsPath*)> effect;
    };
    const Case cases[] = {
        {"soft extrusion",
         [](TGPGraphics* g, const TGPGraphicsPath* p) { DrawPathExtrude(g, p, 0xFF204080, 8, true, sdBottomRight); }},
        {"plain extrusion up left",
         [](TGPGraphics* g, const TGPGraphicsPath* p) { DrawPathExtrude(g, p, 0xC0800000, 5.5f, false, sdTopLeft); }},
        {"glowing outline",
         [](TGPGraphics* g, const TGPGraphicsPath* p) {
             DrawPathGlowOutline(g, p, 0xFF00FA9A, 0xFFFFFF00, 1, 3, false);
         }},
        {"wide glowing outline",
         [](TGPGraphics* g, const TGPGraphicsPath* p) {
             DrawPathGlowOutline(g, p, 0xFF0000FF, 0xFFFF0000, 6, 5, true);
         }},
        {"soft border",
         [](TGPGraphics* g, const TGPGraphicsPath* p) { DrawPathSoftBorder(g, p, 0xFF008000, 12, 0.3f, true); }},
        {"glow", [](TGPGraphics* g, const TGPGraphicsPath* p) { DrawPathGlow(g, p, 0xFF800080, 9); }},
    };
    for (const Case& c : cases) {
        for (float dpi : {96.0f, 200.0f}) {
            const QImage pixels = paintAt(dpi, true, c.effect);
            const QImage paths = paintAt(dpi, false, c.effect);
            const Difference d = compare(pixels, paths);
            EXPECT_GT(d.changed, 500) << c.name << " at " << dpi;
            EXPECT_LT(d.mean, 0.6) << c.name << " at " << dpi;
            EXPECT_LE(d.largest, 96) << c.name << " at " << dpi;
        }
        EXPECT_EQ(paintAt(300, true, c.effect), paintAt(300, false, c.effect)) << c.name;
    }
}

TEST(EffectPixels, LayersStayInsideTheClipAndOpenFiguresArePaintedAsStrokes)
{
    // Only the right half may change.
    const PixelsAllowed on(true);
    DpiCanvas canvas(280, 100, 96);
    canvas.g.SetClip(TGPRectF(350, 0, 400, 260));
    const TGPGraphicsPath path = wordPath();
    DrawPathExtrude(&canvas.g, &path, 0xFF000000, 8, true, sdBottomLeft);
    DrawPathGlowOutline(&canvas.g, &path, 0xFF000000, 0xFF000000, 2, 4, false);
    const QImage image = canvas.image();
    int leftChanged = 0, rightChanged = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != qRgb(255, 255, 255))
                ++(x < 132 ? leftChanged : rightChanged);
    EXPECT_EQ(leftChanged, 0);
    EXPECT_GT(rightChanged, 200);

    // A stroke of an open line has flat ends, no rings: it is left to the stroke.
    TGPGraphicsPath line;
    line.AddLine(10, 10, 200, 10);
    EXPECT_FALSE(StrokePathRingsInPixels(&canvas.g, &line, 0xFF000000, {3.0f}));
}
