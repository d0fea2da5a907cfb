// The colour chooser's views: the palette and its grid, the colour-space map and value strip, the opacity previews,
// the user colour tiles and the pipette's pixel source.
#include "widgets/colordlg.h"
#include "widgets/colordlg_grid.h"

#include "drawing/gpblendfill.h"
#include "drawing/gphelpers.h"
#include "drawing/mygraphics.h"
#include "foundation/basics.h"
#include "foundation/colornames.h"
#include "foundation/systemservices.h"
#include "platform/colors.h"
#include "widgets/colorset.h"
#include "widgets/orvpanel.h"
#include "widgets/paintbox.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QScreen>

#include <cmath>

namespace {

// clang-format off
constexpr uint32_t Palette[PaletteRows][PaletteCols] = {
    {0x800000, 0x8B0000, 0xFF0000, 0xFF4500, 0xB22222, 0xDC143C, 0xFF6347, 0xFF7F50, 0xCD5C5C, 0xFA8072, 0xE9967A, 0xFFA07A, 0xF08080},
    {0xBC8F8F, 0xFFE4E1, 0xFFF0F5, 0x8B4513, 0xA0522D, 0xA52A2A, 0xD2691E, 0xB8860B, 0xCD853F, 0xDAA520, 0xD2B48C, 0xFFDEAD, 0xF5DEB3},
    {0xFFE4B5, 0xFFE4C4, 0xFFEBCD, 0xFAEBD7, 0xF5F5DC, 0xFAF0E6, 0xFF8000, 0xFF8C00, 0xFFA500, 0xF4A460, 0xFFD700, 0xF0E68C, 0xFFFF00},
    {0xEEE8AA, 0xFFFACD, 0xFAFAD2, 0xFFEFD5, 0xFFDAB9, 0xFFF8DC, 0xFFFFE0, 0xFFF5EE, 0xFDF5E6, 0xDED887, 0xBDB76B, 0xBFBF00, 0x808000},
    {0x006400, 0x6B8E23, 0x556B2F, 0x008000, 0x228B22, 0x2E8B57, 0x3CB371, 0x32CD32, 0x9ACD32, 0x90EE90, 0x00FA9A, 0x98FB98, 0x7CFC00},
    {0x00FF00, 0xADFF2F, 0x7FFF00, 0x00FF7F, 0x7FFF7F, 0x8FBC8B, 0xF0FFF0, 0xE6E6FA, 0xF5FFFA, 0xF0F8FF, 0x008080, 0x008B8B, 0x5F9EA0},
    {0x20B2AA, 0x66CDAA, 0x48D1CC, 0x40E0D0, 0x00CED1, 0x87CEFA, 0x87CEEB, 0x7FFFD4, 0x00F0F0, 0x00FFFF, 0xAFEEEE, 0xE0FFFF, 0xF0FFFF},
    {0x191970, 0x000080, 0x00008B, 0x483D8B, 0x0000CD, 0x6A5ACD, 0x4682B4, 0x0000FF, 0x4169E1, 0x7B68EE, 0x6495ED, 0xADD8E6, 0x1E90FF},
    {0x00BFFF, 0xB0C4DE, 0xB0E0E6, 0x9370DB, 0x8A2BE2, 0x4B0082, 0x800080, 0x8B008B, 0x9932CC, 0x9400D3, 0xBA55D3, 0xFF00FF, 0xDA70D6},
    {0xEE82EE, 0xDDA0DD, 0xD8BFD8, 0xFFB6C1, 0xFFC0CB, 0xFF69B4, 0xDB7093, 0xFF1493, 0xC71585, 0xDCDCDC, 0xFFFAF0, 0xF8F8FF, 0xFFFFF0},
    {0x000000, 0x2F4F4F, 0x555555, 0x808080, 0x708090, 0x778899, 0xA9A9A9, 0xC0C0C0, 0xD3D3D3, 0xEEEEEE, 0xF5F5F5, 0xFFFAFA, 0xFFFFFF},
};
// clang-format on

// The desktop through the screens Qt knows; unreadable where the platform grabs nothing.
class TScreenPixels : public TScreenPixelSource {
public:
    // True only if a trial grab of one pixel gives a picture. The offscreen platform is ruled out
    // by name first, so nothing is grabbed there.
    bool Available() const override
    {
        QScreen* screen = QGuiApplication::primaryScreen();
        return QGuiApplication::platformName() != QStringLiteral("offscreen") && screen
               && !screen->grabWindow(0, 0, 0, 1, 1).isNull();
    }
    // Color is written only on success; on false the caller's value stays as it was.
    bool PixelAt(const QPoint& GlobalPos, TColor& Color) const override
    {
        QScreen* screen = QGuiApplication::screenAt(GlobalPos);
        // A position on no screen, such as a gap between monitors of different height, has no
        // pixel.
        if (!screen)
            return false;
        // The grab counts from the corner of its own screen: with a second screen starting at x
        // 1920, global x 2000 becomes local x 80.
        const QPoint local = GlobalPos - screen->geometry().topLeft();
        const QImage pixel = screen->grabWindow(0, local.x(), local.y(), 1, 1).toImage();
        if (pixel.isNull())
            return false;
        // On a scaled screen the grab of one logical pixel may hold several device pixels; the top
        // left one counts.
        Color = ARGBToColor(pixel.pixel(0, 0));
        return true;
    }
};

// Not owned: whoever installs a source keeps it alive until another one or nullptr is set.
TScreenPixelSource* InstalledSource = nullptr;

QImage MakeColorSpace()
{
    // x is the hue on a scale of 0 to 255. The rows are folded: down to row 127 the saturation
    // climbs from 0 to 254 at full value, from row 128 the value falls from 255 to 1 at full
    // saturation. RowToSV and both markers rely on this fold.
    QImage image(256, 256, QImage::Format_RGB32);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) {
            uint8_t r = 0;
            uint8_t g = 0;
            uint8_t b = 0;
            if (y < 128)
                HSVToRGB(x, 2 * y, 255, r, g, b);
            else
                HSVToRGB(x, 255, 255 - 2 * (y - 128), r, g, b);
            image.setPixel(x, y, qRgb(r, g, b));
        }
    return image;
}

} // namespace

void SetScreenPixelSource(TScreenPixelSource* Source)
{
    InstalledSource = Source;
}

TScreenPixelSource* ScreenPixelSource()
{
    // Created on the first call and kept until the program ends; callers must not delete what they
    // get.
    static TScreenPixels screen;
    return InstalledSource ? InstalledSource : &screen;
}

uint32_t PaletteRGB(int Row, int Col)
{
    // Unchecked: Row must be 0 to 10 and Col 0 to 12.
    return Palette[Row][Col];
}

const QImage& ColorSpaceImage()
{
    // Computed once, on first use, so repaints cost no conversion and the returned reference stays
    // valid.
    static const QImage image = MakeColorSpace();
    return image;
}

// ---- palette grid ----

static_assert(TPaletteGrid::Columns == 2 * PaletteCols + 1 && TPaletteGrid::Rows == 2 * PaletteRows + 1);

TPaletteGrid::TPaletteGrid(TDlgColors* Owner, QWidget* Parent) : QWidget(Parent), FOwner(Owner)
{
    setObjectName(QStringLiteral("DGColors"));
}

int TPaletteGrid::HeaderSize()
{
    return ScaleToDpi(20);
}
int TPaletteGrid::GapSize()
{
    return ScaleToDpi(4);
}
int TPaletteGrid::CellSize()
{
    return ScaleToDpi(20);
}

// Before a column or row lie the header, Index / 2 gaps and (Index - 1) / 2 cells. At 96 dpi index
// 2 starts at 20 + 4 = 24 and index 4 at 20 + 8 + 20 = 48. The sizes are scaled one by one and
// then added, so each stretch ends exactly where the next begins.
int TPaletteGrid::Offset(int Index)
{
    if (Index <= 0)
        return 0;
    // Header, then gap and cell alternating.
    return HeaderSize() + (Index / 2) * GapSize() + ((Index - 1) / 2) * CellSize();
}

int TPaletteGrid::Extent(int Index)
{
    return Index == 0 ? HeaderSize() : Index % 2 ? GapSize() : CellSize();
}

QRect TPaletteGrid::CellRect(int Col, int Row)
{
    return QRect(Offset(Col), Offset(Row), Extent(Col), Extent(Row));
}

// Takes the row first, while CellRect takes the column first. Entry (0, 0) lands on grid index 2,
// 2, behind the header and the first gap.
QRect TPaletteGrid::PaletteCellRect(int Row, int Col)
{
    return CellRect(2 * Col + 2, 2 * Row + 2);
}

int TPaletteGrid::IndexAt(int Pos, int Count)
{
    // Gaps count as hits and give odd indexes: at 96 dpi position 22 gives 1 and position 24 gives
    // 2. Callers sort out headers and gaps themselves.
    for (int i = 0; i < Count; ++i)
        if (Pos >= Offset(i) && Pos < Offset(i) + Extent(i))
            return i;
    return -1;
}

void TPaletteGrid::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), ColorToQColor(clBtnFace));
    painter.setPen(palette().color(QPalette::WindowText));
    for (int c = 2; c < Columns; c += 2)
        painter.drawText(CellRect(c, 0), Qt::AlignCenter | Qt::TextSingleLine, QString(QChar('A' + c / 2 - 1)));
    for (int r = 2; r < Rows; r += 2) {
        // Grid row 2 is palette row 0; grid row 22 is palette row 10, the one labelled "-".
        const int row = r / 2 - 1;
        painter.drawText(CellRect(0, r), Qt::AlignCenter | Qt::TextSingleLine,
                         row < 10 ? QString::number(row) : QStringLiteral("-"));
    }
    for (int row = 0; row < PaletteRows; ++row)
        for (int col = 0; col < PaletteCols; ++col)
            painter.fillRect(PaletteCellRect(row, col),
                             ColorToQColor(RGBToColor(uint8_t(Palette[row][col] >> 16), uint8_t(Palette[row][col] >> 8),
                                                      uint8_t(Palette[row][col]))));
    // FIdxX is the column and FIdxY the row, -1 for no palette cell. While the transparent box is
    // ticked no cell is marked.
    if (FOwner->FIdxX >= 0 && FOwner->FIdxY >= 0 && !FOwner->TransparentTicked()) {
        const QRect cell = PaletteCellRect(FOwner->FIdxY, FOwner->FIdxX);
        painter.setPen(Qt::black);
        painter.setBrush(Qt::NoBrush);
        // An outline drawn with a pen of one pixel reaches one pixel past the rectangle's width
        // and height, hence the -1. The white outline lies one pixel further in, so the pair shows
        // on dark and light cells alike.
        painter.drawRect(cell.adjusted(0, 0, -1, -1));
        painter.setPen(Qt::white);
        painter.drawRect(cell.adjusted(1, 1, -2, -2));
    }
}

void TPaletteGrid::mousePressEvent(QMouseEvent* Event)
{
    const QPoint pos = Event->position().toPoint();
    // The rows end before the columns do: a click below the last row is on no cell.
    FOwner->FColClicked = IndexAt(pos.x(), Columns);
    FOwner->FRowClicked = IndexAt(pos.y(), Rows);
    // The indexes stay in the owner after the press, since the double click handler decides by
    // them.
    const int c = FOwner->FColClicked;
    const int r = FOwner->FRowClicked;
    // Only even indexes from 2 are palette cells; the header (0), the gaps (odd) and a miss (-1)
    // drop out. Grid column 4 becomes palette column 1.
    if (c > 0 && r > 0 && c % 2 == 0 && r % 2 == 0)
        FOwner->SelectPaletteCell(r / 2 - 1, c / 2 - 1);
}

void TPaletteGrid::mouseDoubleClickEvent(QMouseEvent*)
{
    // Qt sends the second press of a double click here and not to mousePressEvent. The cell is
    // therefore the one from the first press, which has already made it current; only closing with
    // result 1 remains.
    const int c = FOwner->FColClicked;
    const int r = FOwner->FRowClicked;
    if (c > 0 && r > 0 && c % 2 == 0 && r % 2 == 0)
        FOwner->done(1);
}

// ---- colour space map and value strip ----

void TDlgColors::BuildSlider()
{
    // The strip depends on the hue alone and must be built again when FColorH changes. The colours
    // fill columns 4 to 15 and rows 2 to 257; the rest stays white.
    FBmpSlider = QImage(25, 260, QImage::Format_RGB32);
    FBmpSlider.fill(Qt::white);
    const int hue = RoundInt(FColorH / 360.0 * 255);
    for (int i = 0; i < 256; ++i) {
        // The same fold as in the map: i = 127 gives saturation 254 at full value, i = 128 the
        // full colour, i = 255 value 1.
        const int s = i < 128 ? std::min(2 * i, 255) : 255;
        const int v = i < 128 ? 255 : 255 - std::min(2 * i - 256, 255);
        const QRgb color = ColorToQColor(HSVToColor(hue, s, v)).rgb();
        for (int x = 4; x < 16; ++x)
            FBmpSlider.setPixel(x, i + 2, color);
    }
}

void TDlgColors::PaintFarbraum(QPainter& Canvas)
{
    const int size = ScaleToDpi(256);
    const QImage& space = ColorSpaceImage();
    if (size == 256)
        Canvas.drawImage(0, 0, space);
    else
        Canvas.drawImage(QRect(0, 0, size, size), space);
    // The marker's place is worked out from hue 0 to 360 and saturation and value 0 to 100. At
    // full value the saturation sets the row: 50 gives 128 / 2 = 64. Otherwise the value alone
    // does: 50 gives (255 - 128) / 2 + 128 = 191, whatever the saturation.
    const int x = ScaleToDpi(RoundInt(FColorH / 360.0 * 255));
    const int y = FColorV == 100 ? ScaleToDpi(RoundInt(FColorS / 100.0 * 255) / 2)
                                 : ScaleToDpi((255 - RoundInt(FColorV / 100.0 * 255)) / 2 + 128);
    // Grey while the mouse is down, otherwise black on the light upper half and white on the
    // darker lower half.
    const QColor color = FMouseDown ? QColor(0xC0, 0xC0, 0xC0) : FColorV == 100 ? QColor(Qt::black) : QColor(Qt::white);
    Canvas.setPen(QPen(color, 3));
    // Four strokes leave the middle open, so the chosen colour stays visible. Their lengths are
    // not scaled with the resolution.
    Canvas.drawLine(x, y - 8, x, y - 3);
    Canvas.drawLine(x, y + 3, x, y + 8);
    Canvas.drawLine(x - 8, y, x - 3, y);
    Canvas.drawLine(x + 3, y, x + 8, y);
}

void TDlgColors::PaintSlider(QPainter& Canvas)
{
    if (ScreenDpi() == 96)
        Canvas.drawImage(0, 0, FBmpSlider);
    else
        Canvas.drawImage(PBSlider->rect(), FBmpSlider);
    // The row of the map marker plus the 2 rows above the strip's first colour, hence 130 instead
    // of 128.
    const int m = FColorV == 100 ? ScaleToDpi(RoundInt(FColorS / 100.0 * 255) / 2 + 2)
                                 : ScaleToDpi((255 - RoundInt(FColorV / 100.0 * 255)) / 2 + 130);
    // A raised frame from (1, m - 1) to (20, m + 1).
    Canvas.setPen(ColorToQColor(clBtnHighlight));
    Canvas.drawLine(1, m - 1, 19, m - 1);
    Canvas.drawLine(1, m - 1, 1, m + 1);
    Canvas.setPen(ColorToQColor(clBtnShadow));
    Canvas.drawLine(1, m + 1, 19, m + 1);
    Canvas.drawLine(19, m - 1, 19, m + 1);
}

namespace {

// Saturation and value of a map row, 0-255 scale rows folded as the map draws them.
void RowToSV(int Y, int& S, int& V)
{
    // Reverses the fold to percentages: row 64 gives saturation 50 at value 100, row 192
    // saturation 100 at value 50. Rows outside the map are clamped, negative ones to white and
    // those past 255 to black, so a drag may leave the map.
    if (Y < 128) {
        S = RoundInt(std::min(std::max(2 * Y, 0), 255) / 255.0 * 100);
        V = 100;
    } else {
        S = 100;
        V = RoundInt((255 - std::min(std::max(2 * Y - 256, 0), 255)) / 255.0 * 100);
    }
}

int Unscaled(int Value)
{
    // Back to the 96 dpi scale of the map: at 144 dpi position 150 becomes 100.
    return ScreenDpi() == 96 ? Value : RoundInt(Value * 96.0 / ScreenDpi());
}

} // namespace

void TDlgColors::PointToHSV(int X, int Y)
{
    X = Unscaled(X);
    Y = Unscaled(Y);
    // Columns outside the map stick to its edge. Column 128 gives 181 degrees, column 255 gives
    // 360.
    TakeMapPoint(RoundInt(std::min(std::max(X, 0), 255) / 255.0 * 360), Y);
}

// The hue passes through the map's 256 columns and back, which can move it by a degree: 2 degrees
// falls on column 1 and returns as 1.
void TDlgColors::StripToSV(int Y)
{
    // The hue column stays where it is at every resolution; only the row is taken.
    TakeMapPoint(RoundInt(RoundInt(FColorH / 360.0 * 255) / 255.0 * 360), Unscaled(Y));
}

void TDlgColors::TakeMapPoint(int Hue, int Row)
{
    int s = 0;
    int v = 0;
    RowToSV(Row, s, v);
    // Hue, saturation and value are stored as picked and not worked back from the RGB colour: row
    // 0 is white for every hue, so the hue would be lost there. FColorA is left alone.
    FColorH = Hue;
    FColorS = uint8_t(s);
    FColorV = uint8_t(v);
    FAktColor = HSVToGPColor(FColorH, FColorS, FColorV);
    FColorR = uint8_t(ARGBRed(FAktColor));
    FColorG = uint8_t(ARGBGreen(FAktColor));
    FColorB = uint8_t(ARGBBlue(FAktColor));
    // Called only once all colour fields agree, since both work from the finished state.
    UpdateViews();
    UpdateControls();
}

// ---- opacity previews ----

void TDlgColors::BuildTransBG()
{
    // Grounds from left to right at 96 dpi: checkers to 40, black to 80, white to 120, then a
    // rainbow to 225, so an opacity can be judged on each.
    const int band = ScaleToDpi(40);
    const int height = ScaleToDpi(28);
    FBmpTransBG = QImage(ScaleToDpi(225), height, QImage::Format_ARGB32_Premultiplied);
    FBmpTransBG.fill(Qt::transparent);
    // Left unfilled here; DrawTransPreview clears it before each use.
    FBmpBuffer = QImage(FBmpTransBG.size(), QImage::Format_ARGB32_Premultiplied);
    TMyGraphics graphics(&FBmpTransBG, false, true);
    graphics.FillRectangle(SharedCheckerBrush(), TGPRectF(0, 0, float(band), float(height)));
    TGPSolidBrush black(0xFF000000);
    TGPSolidBrush white(0xFFFFFFFF);
    graphics.FillRectangle(&black, TGPRectF(float(band), 0, float(band), float(height)));
    graphics.FillRectangle(&white, TGPRectF(float(2 * band), 0, float(band), float(height)));
    FillRainbowRect(&graphics, TGPRectF(float(ScaleToDpi(120)), 0, float(ScaleToDpi(105)), float(height)));
}

void TDlgColors::DrawTransPreview(QPainter& Canvas, TARGB Color)
{
    // Needs the images from BuildTransBG. The buffer still holds the last preview, which would
    // otherwise shine through wherever the background does not cover it.
    FBmpBuffer.fill(Qt::transparent);
    QPainter buffer(&FBmpBuffer);
    buffer.drawImage(0, 0, FBmpTransBG);
    // Blended over the grounds by the colour's own alpha: 255 hides them, 0 leaves them unchanged.
    buffer.fillRect(FBmpBuffer.rect(), ARGBToQColor(Color));
    buffer.end();
    Canvas.drawImage(0, 0, FBmpBuffer);
}

// ---- user colour tiles ----

namespace {

// One user colour: a bordered tile painted over checkers when see-through; a click takes its colour.
class TUserColorTile : public TOrvPanel {
public:
    TUserColorTile(TARGB Color, TDlgColors* Owner, QWidget* Parent) : TOrvPanel(Parent), FColor(Color), FOwner(Owner)
    {
        setProperty("argb", QVariant::fromValue(uint(Color)));
        // The handler belongs to the tile itself, so the captured pointer cannot outlive it.
        OnPaint = [this](QObject*, QPainter& Canvas) {
            const QRect r = rect().adjusted(4, 4, -4, -4);
            TMyGraphics graphics(&Canvas, false, true);
            const TGPRectF area(float(r.x()), float(r.y()), float(r.width()), float(r.height()));
            // An opaque colour would cover the checkers completely, so they are skipped.
            if (ARGBAlpha(FColor) != 255)
                graphics.FillRectangle(SharedCheckerBrush(), area);
            TGPSolidBrush brush(FColor);
            graphics.FillRectangle(&brush, area);
        };
    }
    TARGB Color() const { return FColor; }

protected:
    void mouseReleaseEvent(QMouseEvent* Event) override
    {
        // Qt delivers the release to the tile that was pressed even when the pointer has left it;
        // letting go outside cancels the click.
        if (Event->button() == Qt::LeftButton && rect().contains(Event->position().toPoint())) {
            FOwner->TakeUserColor(FColor);
        }
    }

private:
    TARGB FColor;
    TDlgColors* FOwner;
};

} // namespace

void TDlgColors::BuildUserColorTiles()
{
    // Deleted at once and not later, so that ArrangeUserColorTiles finds only the new tiles. The
    // loop runs over a list of its own, which the deletions do not change.
    for (TUserColorTile* tile : FPUsedColors->findChildren<TUserColorTile*>(Qt::FindDirectChildrenOnly))
        delete tile;
    for (const TARGB color : UserColors()) {
        auto* tile = new TUserColorTile(color, this, FPUsedColors);
        tile->SetBorderWidth(ScaleToDpi(3));
        tile->resize(ScaleToDpi(53), ScaleToDpi(24));
        // A child added to a panel that is already visible stays hidden until it is shown.
        tile->show();
    }
    ArrangeUserColorTiles();
}

void TDlgColors::ArrangeUserColorTiles()
{
    // Left to right, wrapping; each tile keeps a margin of 3 on every side, as aligned controls with margins do.
    const int margin = 3;
    const QRect area = FPUsedColors->InnerRect().toQRect();
    int x = area.left();
    int y = area.top();
    // Children come in the order they were created, which is the order of UserColors().
    for (QWidget* tile : FPUsedColors->findChildren<TUserColorTile*>(Qt::FindDirectChildrenOnly)) {
        const int w = tile->width() + 2 * margin;
        // right() is the last pixel inside, hence the + 1. The first test keeps a tile wider than
        // the area from wrapping at the start of a row. With tiles of 53 by 24 and an area 120
        // wide, two fit (2 * 59 = 118) and the third starts 30 lower.
        if (x > area.left() && x + w > area.right() + 1) {
            x = area.left();
            y += tile->height() + 2 * margin;
        }
        tile->move(x + margin, y + margin);
        x += w;
    }
}
