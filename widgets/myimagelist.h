// Image lists: a plain list of equally sized glyphs and the program's list that greys, fits and turns its images.
#pragma once

#include "platform/wintypes.h"

#include <QImage>
#include <QList>
#include <QObject>

#include <functional>
#include <memory>

class QIODevice;
class QPainter;
class QPalette;
class QRect;
class TGPBitmap;
class TMyGraphics;

// Images of one size, 32-bit with alpha. Images of another size are refused by Add.
class TCustomImageList : public QObject {
    Q_OBJECT
public:
    TCustomImageList(int Width, int Height, QObject* Owner = nullptr);

    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    // A new size empties the list.
    void SetSize(int Width, int Height);
    int Count() const { return int(FImages.size()); }
    // A smaller count deletes images from the end; a larger one changes nothing.
    void SetCount(int Value);
    bool ValidIndex(int Index) const { return Index >= 0 && Index < Count(); }
    // A null image for an index outside the list.
    QImage Image(int Index) const;

    // Appends a copy; -1 and nothing added when the size differs.
    int Add(const QImage& Image);
    void Clear();

    // Draws image Index with its top left at (X, Y) at its own size; nothing for an index outside the list.
    // A plain list has no disabled look of its own: it draws the image as it is.
    virtual void Draw(QPainter& Canvas, int X, int Y, int Index, bool Enabled) const;
    // True when Draw greys disabled images itself; other lists get an embossed look from the button drawing.
    virtual bool GreysItself() const { return false; }

signals:
    // Any change of the images (the lists' change links refresh the controls that show them).
    void Changed();

protected:
    static QImage Normalized(const QImage& Image);
    bool FitsSize(const QImage& Image) const { return Image.width() == FWidth && Image.height() == FHeight; }
    // The image drawn over the list's whole size, stretched, on a transparent white background.
    QImage Stretched(const QImage& Image) const;

    QList<QImage> FImages;

private:
    int FWidth;
    int FHeight;
};

// The program's image list: 22 × 22 by default, greys disabled images with the grey matrix, takes PNG images and
// draws images fitted or turned into any rectangle.
class TMyImageList : public TCustomImageList {
    Q_OBJECT
public:
    explicit TMyImageList(QObject* Owner = nullptr, int Width = 22, int Height = 22);

    // Appends an image of exactly the list's size and returns its index; -1 and nothing added for another size.
    // The change notification fires in both cases. Bytes that are no picture raise EImageError.
    int AddPngImage(const QImage& Image);
    int AddPngImage(const TGPBitmap& Image);
    int AddPngImage(QIODevice& Stream);
    // A picture of the program's resources (a Qt resource path); a missing one raises EResNotFound.
    int AddPngImageRes(const QString& ResName);
    // As AddPngImage, but an image of another size is first stretched over the list's size (aspect not kept).
    int AddScaled(const QImage& Image);
    int AddScaled(const TGPBitmap& Image);
    int AddScaled(QIODevice& Stream);
    // Inserts at Index (clamped into 0 .. Count) without a size check; the image is fitted to the list's size.
    void InsertPngImage(int Index, const QImage& Image);
    void InsertPngImage(int Index, QIODevice& Stream);
    // Replaces the image at Index when the new one has the list's size; the change notification fires always.
    void ReplacePngImage(int Index, const QImage& Image);
    void ReplacePngImage(int Index, QIODevice& Stream);
    void ReplaceScaled(int Index, const QImage& Image);
    void ReplaceScaled(int Index, QIODevice& Stream);
    // A new bitmap of the image at Index (the caller owns it); nullptr outside the list.
    std::unique_ptr<TGPBitmap> CreateImage(int Index) const;

    // Own size at (X, Y); disabled images are greyed.
    void Draw(QPainter& Canvas, int X, int Y, int Index, bool Enabled) const override;
    bool GreysItself() const override { return true; }
    // Fitted proportionally and centred into OutRect; at the list's own size the plain draw runs.
    void Draw(QPainter& Canvas, const TRect& OutRect, int Index, bool Enabled) const;
    void Draw(TMyGraphics& Graphics, const TRect& OutRect, int Index, bool Enabled) const;
    // Fitted as Draw and turned about the fitted rectangle's centre: 1 by 90°, 2 by 180°, 3 by -90°.
    void DrawRotate(TMyGraphics& Graphics, const TRect& OutRect, int Index, int Direction) const;

private:
    TRect FittedRect(const TRect& OutRect) const;
};

// The image in the grey of the grey matrix (0.3 R + 0.59 G + 0.11 B), alpha kept.
QImage GreyedImage(const QImage& Image);
// Runs Paint on Painter while Enabled; otherwise paints the same within Rect greyed and washed out with the
// palette's window colour, as a disabled control shows its owner-drawn rows, fields and swatches.
void PaintEnabledOrGreyed(QPainter& Painter, const QRect& Rect, bool Enabled, const QPalette& Palette,
                          const std::function<void(QPainter&)>& Paint);
