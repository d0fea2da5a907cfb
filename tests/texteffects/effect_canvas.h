// A drawing surface as fields get it: tenths of a millimetre as world units, origin at the field's centre.
#pragma once

#include "drawing/fontinfopersistent.h"
#include "drawing/mygraphics.h"
#include "platform/gdiplus/gdiplus.h"

#include "tests/common/canvas.h"

#include <QImage>

#include <memory>

// A white canvas at 254 dpi, so one world unit of a tenth of a millimetre is one pixel.
struct TEffectCanvas : fwktest::CanvasOf<TMyGraphics> {
    TEffectCanvas(int width, int height) : CanvasOf(width, height, {.textAntiAlias = false, .smooth = true, .dpi = 254})
    {
        g.SetPageUnit(UnitMillimeter);
        g.SetPageScale(0.1f);
        g.SetFaktor(0.1f);
        g.TranslateTransform(float(width) / 2, float(height) / 2);
    }
    // The pixel at a point of the field frame (world units relative to the centre).
    QColor at(float x, float y)
    {
        const QImage picture = image();
        return picture.pixelColor(int(x + float(picture.width()) / 2), int(y + float(picture.height()) / 2));
    }
};

inline std::unique_ptr<TFontInfo> effectFont(float size = 20, bool bold = false)
{
    auto font = std::make_unique<TFontInfo>();
    font->SetName(QStringLiteral("Liberation Sans"));
    font->SetSize(size);
    font->SetBold(bold);
    return font;
}
