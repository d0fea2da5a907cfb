// Field base painting: the paint frame with its underlay, and the cached show and move bitmaps.
#include "document/fieldbase/feldbasis.h"

#include "document/docstate.h"
#include "document/fieldbase/feldresources.h"
#include "drawing/gphelpers.h"
#include "drawing/mygraphics.h"
#include "foundation/services.h"
#include "foundation/zentral.h"
#include "platform/gdiplus/gpbitmap.h"
#include "platform/gdiplus/gpstateguard.h"
#include "platform/gdiplus/gpinplace.h"

#include <QPaintDevice>
#include <QPainter>

#include <atomic>
#include <cmath>

namespace {

// Pixel counts of a bitmap that may be made; False beyond the cap (the field then paints directly).
bool bitmapSize(double Width, double Height, int& W, int& H)
{
    if (!std::isfinite(Width) || !std::isfinite(Height) || Width > MaxFieldBitmapSide || Height > MaxFieldBitmapSide)
        return false;
    W = std::max(1, RoundClamped(Width));
    H = std::max(1, RoundClamped(Height));
    return qint64(W) * H <= MaxFieldBitmapPixels;
}

} // namespace

// On a high-density device the painter scales by the pixel ratio on top of the graphics' own transform.
void DeviceScale(TMyGraphics& Graphics, float& ScaleX, float& ScaleY)
{
    const QTransform t = Graphics.worldToDevice();
    const QPaintDevice* device = Graphics.painter().device();
    const double ratio = device ? device->devicePixelRatio() : 1.0;
    ScaleX = float(std::hypot(t.m11(), t.m12()) * ratio);
    ScaleY = float(std::hypot(t.m21(), t.m22()) * ratio);
}

void TFeldBasis::CalcRelRect()
{
    CalcWinRect();
    const TGPPointF c = RectFCenter(FWinRect);
    FRelRect = TGPRectF(FWinRect.X - c.X, FWinRect.Y - c.Y, FWinRect.Width, FWinRect.Height);
}

unsigned TFeldBasis::BeginPaint(TMyGraphics& Graphics)
{
    CalcRelRect();
    const unsigned state = Graphics.Save();
    const TGPPointF c = RectFCenter(FWinRect);
    Graphics.TranslateTransform(c.X, c.Y);
    return state;
}

void TFeldBasis::PaintUnderlay(TMyGraphics& Graphics)
{
    clearMarks();
    if (AnzeigeEntwurf)
        Graphics.FillRectangle(&DraftBrush(), FRelRect);
    else
        PaintSchatten(Graphics);
    // Counted only: letting window messages through here would run user input in the middle of a paint.
    if (!PrintOutput)
        if (TProgressService* progress = ProgressService())
            progress->CountStep();
}

void TFeldBasis::PaintFramed(TMyGraphics& Graphics, const TPaintPlan& Plan, const std::function<void()>& Draw)
{
    const TGraphicsStateGuard frame(&Graphics, BeginPaint(Graphics));
    if (!Plan.UnderlayAfter || AnzeigeEntwurf)
        PaintUnderlay(Graphics);
    if (Plan.Backdrop)
        Plan.Backdrop();
    if (AnzeigeEntwurf) {
        if (!Plan.Draft.isEmpty())
            Graphics.DrawString(Plan.Draft, -1, &DraftFont(), FRelRect, &DraftStringFormat(), &DraftTextBrush());
        return;
    }
    if (!Plan.Visible)
        return;
    if (Plan.AlwaysLive || (IsSelectedInGroup() && !ShowBitmap()) || PrintOutput)
        Draw();
    else
        PaintShowBitmap(Graphics);
    if (Plan.UnderlayAfter)
        PaintUnderlay(Graphics);
}

std::unique_ptr<TGPBitmap> TFeldBasis::CreateBitmap(float ScaleX, float ScaleY)
{
    FBmpRect = InflatedRectF(FRotBounds, 2, 2);
    int w = 0, h = 0;
    if (HasImage()) {
        if (!(ScaleX > 0) || !(ScaleY > 0)
            || !bitmapSize(double(FBmpRect.Width) * ScaleX, double(FBmpRect.Height) * ScaleY, w, h))
            return nullptr;
    } else {
        // One pixel per layout unit (0.1 mm).
        ScaleX = ScaleY = 1;
        if (!bitmapSize(FBmpRect.Width, FBmpRect.Height, w, h))
            return nullptr;
    }
    // Kept until the field changes; starts transparent.
    auto bitmap = std::make_unique<TGPBitmap>(w, h, PixelFormat32bppPARGB, true);
    {
        TMyGraphics g(bitmap.get());
        // One layout unit = ScaleX pixels.
        const float scale = 25.4f / g.GetDpiX() * ScaleX;
        g.SetPageUnit(UnitMillimeter);
        g.SetPageScale(scale);
        g.SetFaktor(scale);
        g.SetTextRenderingHint(TextRenderingHintAntiAlias);
        g.SetSmoothingMode(SmoothingModeAntiAlias);
        g.TranslateTransform(w / 2.0f / ScaleX, h / 2.0f / ScaleX);
        if (!FGruppe)
            CalcRelRect();
        // A field is many small fills; see PaintInPlace.
        PaintInPlace(g, [&] { PaintOnBitmap(g); });
    }
    FBmpRect.X = FRelRect.X + (FRelRect.Width - FBmpRect.Width) / 2;
    FBmpRect.Y = FRelRect.Y + (FRelRect.Height - FBmpRect.Height) / 2;
    return bitmap;
}

std::unique_ptr<TGPBitmap> TFeldBasis::CreateBitmap(TMyGraphics& Graphics)
{
    float scaleX = 1, scaleY = 1;
    if (HasImage())
        DeviceScale(Graphics, scaleX, scaleY);
    return CreateBitmap(scaleX, scaleY);
}

TGPBitmap* TFeldBasis::CreateShowBitmap(TMyGraphics& Graphics)
{
    FShowBitmap = CreateBitmap(Graphics);
    FShowGeneration = NextShowGeneration();
    return FShowBitmap.get();
}

void TFeldBasis::PaintShowBitmap(TMyGraphics& Graphics)
{
    // A field out of view needs no picture: memory then follows what is shown, not how many fields there are.
    if (!FShowBitmap && outsideDevice(Graphics))
        return;
    if (!FShowBitmap && !CreateShowBitmap(Graphics)) {
        PaintOnBitmap(Graphics);
        return;
    }
    if (!paintScaledShowBitmap(Graphics))
        Graphics.DrawImage(FShowBitmap.get(), FBmpRect, 0, 0, float(FShowBitmap->GetWidth()),
                           float(FShowBitmap->GetHeight()), UnitPixel);
    FShowCache.Used(showPictureBytes());
}

qint64 TFeldBasis::showPictureBytes() const
{
    return (FShowBitmap ? FShowBitmap->image().sizeInBytes() : 0) + FShowScaled.sizeInBytes();
}

bool TFeldBasis::outsideDevice(TMyGraphics& Graphics) const
{
    const QPaintDevice* device = Graphics.painter().device();
    if (!device || device->width() <= 0 || device->height() <= 0)
        return false;
    const double ratio = device->devicePixelRatio();
    const QTransform t = Graphics.worldToDevice() * QTransform::fromScale(ratio, ratio);
    // The picture's rectangle as CreateBitmap places it, about the field's centre.
    const TGPRectF bounds = InflatedRectF(FRotBounds, 2, 2);
    const TGPPointF c = RectFCenter(FRelRect);
    const QRectF picture(c.X - bounds.Width / 2, c.Y - bounds.Height / 2, bounds.Width, bounds.Height);
    const QRectF target = t.mapRect(picture).adjusted(-1, -1, 1, 1);
    return !target.intersects(QRectF(0, 0, device->width() * ratio, device->height() * ratio));
}

bool TFeldBasis::paintScaledShowBitmap(TMyGraphics& Graphics)
{
    // Resampling the picture on every paint costs more than the rest of the frame; a copy at the window's scale is
    // kept and copied pixel for pixel. Only for upright transforms (the picture holds any rotation itself).
    const QPaintDevice* device = Graphics.painter().device();
    const double ratio = device ? device->devicePixelRatio() : 1.0;
    const QTransform t = Graphics.worldToDevice() * QTransform::fromScale(ratio, ratio);
    if (t.type() > QTransform::TxScale || t.m11() <= 0 || t.m22() <= 0)
        return false;
    const QRectF target = t.mapRect(FBmpRect.toQRectF());
    // Outside the device nothing is drawn, and nothing needs resampling.
    if (device && !target.intersects(QRectF(0, 0, device->width() * ratio, device->height() * ratio)))
        return true;
    const int w = std::max(1, RoundClamped(target.width())), h = std::max(1, RoundClamped(target.height()));
    if (qint64(w) * h > MaxFieldBitmapPixels || w > MaxFieldBitmapSide || h > MaxFieldBitmapSide)
        return false;
    if (FShowScaled.isNull() || FShowScaledGeneration != FShowGeneration || FShowScaled.width() != w
        || FShowScaled.height() != h) {
        // Resampled as the window would draw it, once.
        FShowScaled = NewZeroedImage(w, h, QImage::Format_ARGB32_Premultiplied);
        if (FShowScaled.isNull())
            return false;
        {
            QImage target = PaintTarget(FShowScaled);
            QPainter scaler(&target);
            scaler.setRenderHint(QPainter::SmoothPixmapTransform,
                                 Graphics.painter().testRenderHint(QPainter::SmoothPixmapTransform));
            scaler.drawImage(QRectF(0, 0, w, h), FShowBitmap->image());
        }
        FShowScaled.setDevicePixelRatio(ratio);
        FShowScaledGeneration = FShowGeneration;
    }
    QPainter& p = Graphics.painter();
    p.save();
    p.resetTransform();
    p.drawImage(QPointF(std::nearbyint(target.x()) / ratio, std::nearbyint(target.y()) / ratio), FShowScaled);
    p.restore();
    return true;
}

void TFeldBasis::FreeShowBitmap()
{
    FShowCache.Leave();
    FShowBitmap.reset();
    FShowScaled = QImage();
    FShowGeneration = NextShowGeneration();
}

unsigned TFeldBasis::NextShowGeneration()
{
    // Shared by all fields (the zoom thread's clones are made on the GUI thread, but counted safely anyway).
    static std::atomic<unsigned> next{0};
    return ++next;
}

void TFeldBasis::CopyValuesKeepingPicture(const TFeldBasis& Source)
{
    // Taken out first: copying values drops the picture, also in the kinds' own steps.
    std::unique_ptr<TGPBitmap> bitmap = std::move(FShowBitmap);
    QImage scaled = std::move(FShowScaled);
    const unsigned scaledGeneration = FShowScaledGeneration, generation = FShowGeneration;
    const TGPRectF bmpRect = FBmpRect;
    CopyValues(Source);
    FShowBitmap = std::move(bitmap);
    FShowScaled = std::move(scaled);
    FShowScaledGeneration = scaledGeneration;
    FShowGeneration = generation;
    FBmpRect = bmpRect;
    if (FShowBitmap)
        FShowCache.Used(showPictureBytes());
}

void TFeldBasis::FreeMoveBitmap()
{
    FMoveBitmap.reset();
}

void TFeldBasis::CreateMoveBitmap(TMyGraphics& Graphics, bool LineMoving)
{
    if (!IsSelectedInGroup() && !LineMoving)
        return;
    if (FShowBitmap)
        FMoveBitmap.reset(FShowBitmap->CloneBitmap());
    else
        FMoveBitmap = CreateBitmap(Graphics);
}

void TFeldBasis::PaintMoveBitmap(TMyGraphics& Graphics, int Zoom)
{
    if (!FMoveBitmap)
        return;
    const float zoom = float(std::max(Zoom, 1));
    if (FRotated) {
        SetSharedPen(0xFFFFFFFF, 700 / zoom, DashStyleSolid);
        Graphics.DrawRectangle(SharedPen(), FRotBounds);
        TGPPen& pen = MovingBoundsPen();
        pen.SetWidth(300 / zoom);
        Graphics.DrawRectangle(&pen, FRotBounds);
    }
    const unsigned state = Graphics.Save();
    const TGPPointF c = RectFCenter(FRotBounds);
    Graphics.TranslateTransform(c.X, c.Y);
    Graphics.DrawImage(FMoveBitmap.get(), FBmpRect, 0, 0, float(FMoveBitmap->GetWidth()),
                       float(FMoveBitmap->GetHeight()), UnitPixel);
    Graphics.Restore(state);
}
