// A drawing surface as fields get it: tenths of a millimetre as world units, origin at the field's centre.
#pragma once

#include "drawing/fontinfopersistent.h"
#include "drawing/mygraphics.h"
#include "platform/gdiplus/gdiplus.h"

#include <QImage>

#include <memory>

// 254 dpi, so one world unit of a tenth of a millimetre is one pixel.
inline std::unique_ptr<TGPBitmap> makeEffectBitmap(int width, int height)
{
    auto bitmap = std::make_unique<TGPBitmap>(width, height);
    bitmap->SetResolution(254, 254);
    return bitmap;
}

struct TEffectCanvas {
    TEffectCanvas(int width, int height) : bitmap(makeEffectBitmap(width, height)), g(bitmap.get())
    {
        g.SetPageUnit(UnitMillimeter);
        g.SetPageScale(0.1f);
        g.SetFaktor(0.1f);
        g.SetSmoothingMode(SmoothingModeAntiAlias);
        g.Clear(0xFFFFFFFF);
        g.TranslateTransform(float(width) / 2, float(height) / 2);
    }
    // The pixel at a point of the field frame (world units relative to the centre).
    QColor at(float x, float y)
    {
        g.endPainting();
        const QImage image = bitmap->toStraightImage();
        return image.pixelColor(int(x + float(image.width()) / 2), int(y + float(image.height()) / 2));
    }
    QImage image()
    {
        g.endPainting();
        return bitmap->toStraightImage();
    }

    std::unique_ptr<TGPBitmap> bitmap;
    TMyGraphics g;
};

inline std::unique_ptr<TFontInfo> effectFont(float size = 20, bool bold = false)
{
    auto font = std::make_unique<TFontInfo>();
    font->SetName(QStringLiteral("Liberation Sans"));
    font->SetSize(size);
    font->SetBold(bold);
    return font;
}
