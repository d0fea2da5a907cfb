// Hatch persistence and painting: solid, device-aligned pattern or texture.
#include "drawing/hatchfill.h"

#include "foundation/filer.h"

#include <QPainter>

namespace {

// A Windows colour holds red in its lowest byte and blue in its third, the reverse of ARGB, so the
// bytes are taken apart one by one: 0x00204080 has red 0x80, green 0x40 and blue 0x20.
TARGB fromWindowsColor(int32_t color, int32_t alpha)
{
    return MakeARGB(alpha & 0xFF, color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

// The solid test comes first, so style 53 does not reach a pattern brush whatever useTexture says.
// The solid colour is a parameter of its own because paths and rectangles choose it differently.
// rotate90 has an effect with the texture alone.
std::unique_ptr<TGPBrush> hatchBrush(THatchStyle style, TARGB fore, TARGB back, bool useTexture, bool rotate90,
                                     TARGB solid)
{
    if (style == HatchStyleSolid)
        return std::make_unique<TGPSolidBrush>(solid);
    if (useTexture)
        return CreateHatchTextureBrush(style, fore, back, rotate90);
    return std::make_unique<TGPHatchBrush>(style, fore, back);
}

} // namespace

bool TGPHatchInfo::IsSolidFill() const
{
    return ARGBAlpha(FForeColor) == 255 && ARGBAlpha(FBackColor) == 255;
}

void TGPHatchInfo::ReadV10(TReader& Reader)
{
    FHatchStyle = THatchStyle(Reader.ReadInteger());
    // Read into named values first: as arguments of one call the reads could run in another order
    // than the stream's.
    const int32_t fore = Reader.ReadInteger();
    const int32_t foreAlpha = Reader.ReadInteger();
    const int32_t back = Reader.ReadInteger();
    const int32_t backAlpha = Reader.ReadInteger();
    FForeColor = fromWindowsColor(fore, foreAlpha);
    FBackColor = fromWindowsColor(back, backAlpha);
}

void TGPHatchInfo::ReadV13(TReader& Reader)
{
    FHatchStyle = THatchStyle(Reader.ReadInteger());
    // An opaque colour such as 0xFFBFBF00 exceeds the signed 32-bit range, hence the 64-bit read;
    // the mask keeps the lower 32 bits.
    FForeColor = TARGB(Reader.ReadInt64() & 0xFFFFFFFF);
    FBackColor = TARGB(Reader.ReadInt64() & 0xFFFFFFFF);
}

// The counterpart of ReadV13; the layout ReadV10 takes is not written here.
void TGPHatchInfo::Write(TWriter& Writer) const
{
    Writer.WriteInteger(int32_t(FHatchStyle));
    Writer.WriteInteger(int64_t(FForeColor));
    Writer.WriteInteger(int64_t(FBackColor));
}

// The same five numbers in the same order as ReadV10, but colour and alpha stay apart as stored.
void ReadHatchInfo(TReader& Reader, THatchInfo& Info)
{
    Info.hiHatchStyle = THatchStyle(Reader.ReadInteger());
    Info.hiForeColor = TColor(Reader.ReadInteger());
    Info.hiForeAlpha = uint8_t(Reader.ReadInteger());
    Info.hiBackColor = TColor(Reader.ReadInteger());
    Info.hiBackAlpha = uint8_t(Reader.ReadInteger());
}

std::unique_ptr<TGPTextureBrush> CreateHatchTextureBrush(THatchStyle Style, TARGB ForeColor, TARGB BackColor,
                                                         bool Rotate90)
{
    // GDI+ hatch patterns repeat every 8 pixels, so one tile of this size joins without a seam.
    TGPBitmap bitmap(8, 8);
    {
        // This graphics ends with its block, before the brush takes the bitmap.
        TGPGraphics g(&bitmap);
        g.SetPageUnit(UnitPixel);
        TGPHatchBrush hatch(Style, ForeColor, BackColor);
        g.FillRectangle(&hatch, 0, 0, 8, 8);
    }
    auto brush = std::make_unique<TGPTextureBrush>(&bitmap, WrapModeTile);
    if (Rotate90)
        brush->RotateTransform(90, MatrixOrderPrepend);
    return brush;
}

void HatchFillPath(TGPGraphics* Graphics, const TGPGraphicsPath* Path, THatchStyle Style, TARGB ForeColor,
                   TARGB BackColor, bool UseTexture, bool Rotate90)
{
    if (!Graphics || !Path)
        return;
    const auto brush = hatchBrush(Style, ForeColor, BackColor, UseTexture, Rotate90, ForeColor);
    Graphics->FillPath(brush.get(), Path);
}

void HatchFillPathInfo(TGPGraphics* Graphics, const TGPGraphicsPath* Path, const TGPHatchInfo& Info, bool UseTexture,
                       bool Rotate90)
{
    HatchFillPath(Graphics, Path, Info.HatchStyle(), Info.ForeColor(), Info.BackColor(), UseTexture, Rotate90);
}

void HatchFillRect(TGPGraphics* Graphics, const TGPRectF& Rect, THatchStyle Style, TARGB ForeColor, TARGB BackColor,
                   bool UseTexture, bool Rotate90)
{
    if (!Graphics)
        return;
    // Transparent white as the foreground would leave a solid fill invisible. The test is exact:
    // 0x00000000 is not replaced. Patterns still get the unchanged ForeColor.
    const TARGB solid = ForeColor == 0x00FFFFFF ? BackColor : ForeColor;
    const auto brush = hatchBrush(Style, ForeColor, BackColor, UseTexture, Rotate90, solid);
    Graphics->FillRectangle(brush.get(), Rect);
}

void HatchFillRectInfo(TGPGraphics* Graphics, const TGPRectF& Rect, const TGPHatchInfo& Info, bool UseTexture,
                       bool Rotate90)
{
    HatchFillRect(Graphics, Rect, Info.HatchStyle(), Info.ForeColor(), Info.BackColor(), UseTexture, Rotate90);
}

void DrawHatchSample(QPainter* Canvas, const TRect& Rect, THatchStyle Style, TARGB ForeColor, TARGB BackColor)
{
    if (!Canvas || !Canvas->isActive())
        return;
    TGPGraphics g(Canvas);
    g.SetPageUnit(UnitPixel);
    // Neither texture nor rotation: the sample shows the pattern on the pixel grid.
    HatchFillRect(&g, TGPRectF(float(Rect.Left), float(Rect.Top), float(Rect.Width()), float(Rect.Height())), Style,
                  ForeColor, BackColor, false, false);
}
