// Image lists: storage, size checks, PNG and scaled additions, greyed, fitted and turned drawing.
#include "widgets/myimagelist.h"

#include "drawing/images/imagecodecs.h"
#include "drawing/images/imageloading.h"
#include "drawing/mygraphics.h"
#include "foundation/basics.h"
#include "foundation/errors.h"
#include "platform/gdiplus/gpbitmap.h"
#include "platform/straightargb.h"

#include <QFile>
#include <QIODevice>
#include <QPainter>
#include <QPalette>

namespace {

// Reads from the stream's current position to its end, so the device has to be open and positioned
// at the picture beforehand.
QImage Decoded(QIODevice& stream)
{
    return DecodeImage(stream.readAll()).Image;
}

} // namespace

TCustomImageList::TCustomImageList(int Width, int Height, QObject* Owner)
    : QObject(Owner), FWidth(std::max(Width, 1)), FHeight(std::max(Height, 1))
{
}

void TCustomImageList::SetSize(int Width, int Height)
{
    // Both limits are applied before the comparison: SetSize(0, 0) on a 1 × 1 list becomes (1, 1),
    // counts as unchanged and keeps the images.
    Width = std::max(Width, 1);
    Height = std::max(Height, 1);
    if (Width == FWidth && Height == FHeight)
        return;
    FWidth = Width;
    FHeight = Height;
    // Images of the old size would break the rule that the stored images match FWidth and FHeight,
    // so they go together with the old size.
    FImages.clear();
    emit Changed();
}

void TCustomImageList::SetCount(int Value)
{
    // A negative value or one not below the present count returns without a signal. With five
    // images, SetCount(2) keeps indexes 0 and 1.
    if (Value < 0 || Value >= Count())
        return;
    FImages.resize(Value);
    emit Changed();
}

QImage TCustomImageList::Image(int Index) const
{
    return ValidIndex(Index) ? FImages.at(Index) : QImage();
}

int TCustomImageList::Add(const QImage& Image)
{
    if (!FitsSize(Image))
        return -1;
    // Images are stored in one premultiplied format, so the drawing and copying code can rely on
    // it whatever format the caller passes.
    FImages.append(Normalized(Image));
    emit Changed();
    return Count() - 1;
}

void TCustomImageList::Clear()
{
    FImages.clear();
    emit Changed();
}

void TCustomImageList::Draw(QPainter& Canvas, int X, int Y, int Index, bool Enabled) const
{
    Q_UNUSED(Enabled);
    if (ValidIndex(Index))
        Canvas.drawImage(X, Y, FImages.at(Index));
}

QImage TCustomImageList::Normalized(const QImage& Image)
{
    return Image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

QImage TCustomImageList::Stretched(const QImage& Image) const
{
    QImage result(FWidth, FHeight, QImage::Format_ARGB32_Premultiplied);
    // A QImage made from a size starts with undefined pixels, so it is filled before painting;
    // otherwise translucent parts of the image would blend with leftover memory.
    result.fill(QColor(255, 255, 255, 0));
    QPainter painter(&result);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRectF(0, 0, FWidth, FHeight), Image);
    return result;
}

TMyImageList::TMyImageList(QObject* Owner, int Width, int Height) : TCustomImageList(Width, Height, Owner) {}

int TMyImageList::AddPngImage(const QImage& Image)
{
    // Add emits Changed itself when it takes the image, so the signal below belongs to the refused
    // case and a call emits it once either way.
    if (FitsSize(Image))
        return Add(Image);
    emit Changed();
    return -1;
}

int TMyImageList::AddPngImage(const TGPBitmap& Image)
{
    return AddPngImage(Image.toStraightImage());
}

int TMyImageList::AddPngImage(QIODevice& Stream)
{
    return AddPngImage(Decoded(Stream));
}

int TMyImageList::AddPngImageRes(const QString& ResName)
{
    // A name without a leading colon is no Qt resource path and goes through the resource loader;
    // one with a colon is opened as a file and decoded from its bytes.
    if (!ResName.startsWith(u':'))
        return AddPngImage(LoadGPBitmapFromResName(ResName).Image);
    QFile file(ResName);
    if (!file.open(QIODevice::ReadOnly))
        throw EResNotFound(errmsg::ResourceNotFound().arg(ResName));
    return AddPngImage(file);
}

int TMyImageList::AddScaled(const QImage& Image)
{
    return AddPngImage(FitsSize(Image) ? Image : Stretched(Image));
}

int TMyImageList::AddScaled(const TGPBitmap& Image)
{
    return AddScaled(Image.toStraightImage());
}

int TMyImageList::AddScaled(QIODevice& Stream)
{
    return AddScaled(Decoded(Stream));
}

void TMyImageList::InsertPngImage(int Index, const QImage& Image)
{
    // With three images, Index 9 becomes 3 and appends, and Index -1 becomes 0 and inserts at the
    // front. Stretching first keeps the stored sizes uniform.
    FImages.insert(std::clamp(Index, 0, Count()), Normalized(FitsSize(Image) ? Image : Stretched(Image)));
    emit Changed();
}

void TMyImageList::InsertPngImage(int Index, QIODevice& Stream)
{
    InsertPngImage(Index, Decoded(Stream));
}

void TMyImageList::ReplacePngImage(int Index, const QImage& Image)
{
    if (ValidIndex(Index) && FitsSize(Image))
        FImages[Index] = Normalized(Image);
    emit Changed();
}

void TMyImageList::ReplacePngImage(int Index, QIODevice& Stream)
{
    ReplacePngImage(Index, Decoded(Stream));
}

void TMyImageList::ReplaceScaled(int Index, const QImage& Image)
{
    ReplacePngImage(Index, FitsSize(Image) ? Image : Stretched(Image));
}

void TMyImageList::ReplaceScaled(int Index, QIODevice& Stream)
{
    ReplaceScaled(Index, Decoded(Stream));
}

std::unique_ptr<TGPBitmap> TMyImageList::CreateImage(int Index) const
{
    if (!ValidIndex(Index))
        return nullptr;
    return std::make_unique<TGPBitmap>(FImages.at(Index));
}

void TMyImageList::Draw(QPainter& Canvas, int X, int Y, int Index, bool Enabled) const
{
    if (!ValidIndex(Index))
        return;
    Canvas.drawImage(X, Y, Enabled ? FImages.at(Index) : GreyedImage(FImages.at(Index)));
}

TRect TMyImageList::FittedRect(const TRect& OutRect) const
{
    return FitRectProportional(Rect(0, 0, Width(), Height()), OutRect);
}

void TMyImageList::Draw(QPainter& Canvas, const TRect& OutRect, int Index, bool Enabled) const
{
    const TRect fitted = FittedRect(OutRect);
    // When the fitted rectangle has the list's own size, the pixels are copied unscaled through
    // the (X, Y) overload, which also checks the index; other sizes need the scaling of
    // TMyGraphics.
    if (fitted.Width() == Width() && fitted.Height() == Height()) {
        Draw(Canvas, fitted.Left, fitted.Top, Index, Enabled);
        return;
    }
    TMyGraphics graphics(&Canvas, false, true);
    Draw(graphics, OutRect, Index, Enabled);
}

void TMyImageList::Draw(TMyGraphics& Graphics, const TRect& OutRect, int Index, bool Enabled) const
{
    std::unique_ptr<TGPBitmap> bitmap = CreateImage(Index);
    if (bitmap)
        Graphics.DrawImage(bitmap.get(), FittedRect(OutRect), !Enabled);
}

void TMyImageList::DrawRotate(TMyGraphics& Graphics, const TRect& OutRect, int Index, int Direction) const
{
    std::unique_ptr<TGPBitmap> bitmap = CreateImage(Index);
    if (!bitmap)
        return;
    const TRect fitted = FittedRect(OutRect);
    // A Direction other than 1, 2 or 3 gives angle 0, so the image is drawn upright.
    const float angle = Direction == 1 ? 90.0f : Direction == 2 ? 180.0f : Direction == 3 ? -90.0f : 0.0f;
    // The rotation changes the state of the caller's graphics, so it is saved here and restored
    // after the drawing; otherwise later drawing would be turned too.
    const TGraphicsState state = Graphics.Save();
    // The pivot is computed in floating point: Left 10 and Right 33 give 21.5, not 21.
    Graphics.RotateDeg(TGPPointF{(fitted.Left + fitted.Right) / 2.0f, (fitted.Top + fitted.Bottom) / 2.0f}, angle);
    Graphics.DrawImage(bitmap.get(), fitted, false);
    Graphics.Restore(state);
}

QImage GreyedImage(const QImage& Image)
{
    // The weights need straight colours. In premultiplied form the channels are already scaled by
    // alpha, so the pixels are converted here and premultiplied again at the end.
    QImage result = StraightArgb32(Image);
    for (int y = 0; y < result.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(result.scanLine(y));
        for (int x = 0; x < result.width(); ++x) {
            const QRgb c = line[x];
            // Red 200, green 100, blue 0 gives 60 + 59 + 0 = 119 for all three channels. The upper
            // limit keeps a rounded sum within one byte.
            const int grey = std::min(255, RoundInt(0.3 * qRed(c) + 0.59 * qGreen(c) + 0.11 * qBlue(c)));
            line[x] = qRgba(grey, grey, grey, qAlpha(c));
        }
    }
    return result.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

void PaintEnabledOrGreyed(QPainter& Painter, const QRect& Rect, bool Enabled, const QPalette& Palette,
                          const std::function<void(QPainter&)>& Paint)
{
    if (Enabled) {
        Paint(Painter);
        return;
    }
    if (Rect.isEmpty())
        return;
    // The picture is made in device pixels to stay sharp on scaled screens: a 100 × 20 rectangle
    // at ratio 1.5 needs 150 × 30 pixels. Setting the same ratio on the picture lets Paint keep
    // using logical units.
    const qreal ratio = Painter.device() ? Painter.device()->devicePixelRatioF() : 1.0;
    QImage picture((QSizeF(Rect.size()) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    picture.setDevicePixelRatio(ratio);
    picture.fill(Qt::transparent);
    {
        // The inner block ends this painter before the picture is read for greying.
        QPainter painter(&picture);
        painter.setRenderHints(Painter.renderHints());
        painter.setFont(Painter.font());
        painter.setPen(Painter.pen());
        painter.setBrush(Painter.brush());
        // Paint keeps its usual coordinates: with Rect at (30, 40), something drawn there lands at
        // (0, 0) of the picture. Drawing outside Rect is cut off by the picture's edges.
        painter.translate(-Rect.topLeft());
        Paint(painter);
    }
    Painter.drawImage(Rect.topLeft(), GreyedImage(picture));
    QColor veil = Palette.color(QPalette::Window);
    // Alpha 150 of 255 covers the grey picture with roughly 59 percent window colour, so its
    // shapes still show through.
    veil.setAlpha(150);
    Painter.fillRect(Rect, veil);
}
