// The confetti pattern: leaf records, the colour and size choices, the density map and the cached painting.
#include "fills/patterns/patternkonfetti.h"

#include "drawing/gphelpers.h"
#include "drawing/mygraphics.h"
#include "fills/fillfiler.h"
#include "fills/patterns/patternhelpers.h"
#include "foundation/filer.h"
#include "foundation/random.h"
#include "foundation/zentral.h"
#include "platform/colors.h"
#include "platform/gdiplus/gpbitmap.h"

#include <QImage>
#include <QPaintDevice>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

constexpr int DefaultLeaves = 1000;
constexpr int MapSide = 1000;
constexpr int LeafBytes = 3 * MinFloatBytes + MinIntegerBytes;
// The cached picture is at most this many pixels; a larger output is painted directly.
constexpr double MaxCachePixels = 64.0 * 1024 * 1024;
// Drawing one leaf costs about as much as blending this many pixels of a picture, besides the leaf's own pixels.
constexpr double LeafCostInPixels = 5000;
// Leaves at most this many pixels across are laid onto the picture as the pixels they cover, not drawn as discs.
constexpr double SplatDiameter = 3;
// Cells of the coverage kept while leaves are laid from the top down, in pixels; a cell covered this many times
// over by the leaves above hides a leaf below it (all but about one pixel in 100,000 stays covered).
constexpr int CoverCell = 16;
constexpr double HiddenCover = 12;

// A leaf of at most SplatDiameter pixels: a square of its area, its colour blended into each pixel by the share it
// covers.
void splatLeaf(QImage& image, const TPlacedLeaf& leaf)
{
    const double half = leaf.Diameter * 0.886226925 / 2; // the side of a square as large as the disc, halved
    const double x0 = leaf.X - half, x1 = leaf.X + half, y0 = leaf.Y - half, y1 = leaf.Y + half;
    const int left = std::max(0, int(std::floor(x0))), right = std::min(image.width() - 1, int(std::floor(x1)));
    const int top = std::max(0, int(std::floor(y0))), bottom = std::min(image.height() - 1, int(std::floor(y1)));
    const double alpha = ARGBAlpha(leaf.Color) / 255.0;
    const double r = ARGBRed(leaf.Color) * alpha, g = ARGBGreen(leaf.Color) * alpha, b = ARGBBlue(leaf.Color) * alpha;
    for (int y = top; y <= bottom; ++y) {
        const double cy = std::min(y1, y + 1.0) - std::max(y0, double(y));
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = left; x <= right; ++x) {
            const double cover = cy * (std::min(x1, x + 1.0) - std::max(x0, double(x)));
            if (!(cover > 0))
                continue;
            const QRgb d = line[x];
            const double keep = 1 - alpha * cover;
            auto mix = [&](double source, int target) { return int(std::lround(source * cover + target * keep)); };
            line[x] = qRgba(mix(r, qRed(d)), mix(g, qGreen(d)), mix(b, qBlue(d)), mix(alpha * 255, qAlpha(d)));
        }
    }
}

// Lays the leaves onto a premultiplied picture in their order, the last on top, at a cost bounded by its pixels:
// leaves hidden under those above are left out, and leaves of a few pixels are laid as the pixels they cover.
void paintLeaves(QImage& image, const std::vector<TPlacedLeaf>& leaves)
{
    const int columns = (image.width() + CoverCell - 1) / CoverCell,
              rows = (image.height() + CoverCell - 1) / CoverCell;
    if (columns <= 0 || rows <= 0)
        return;
    std::vector<float> cover(size_t(columns) * size_t(rows), 0);
    std::vector<bool> shown(leaves.size(), false);
    for (size_t i = leaves.size(); i-- > 0;) {
        const TPlacedLeaf& leaf = leaves[i];
        const double r = leaf.Diameter / 2;
        if (ARGBAlpha(leaf.Color) == 0 || !(r > 0) || !std::isfinite(leaf.X + leaf.Y + r) || leaf.X + r <= 0
            || leaf.Y + r <= 0 || leaf.X - r >= image.width() || leaf.Y - r >= image.height())
            continue;
        auto cell = [](double v, int count) { return std::clamp(int(std::floor(v / CoverCell)), 0, count - 1); };
        const int c0 = cell(leaf.X - r, columns), c1 = cell(leaf.X + r, columns);
        const int r0 = cell(leaf.Y - r, rows), r1 = cell(leaf.Y + r, rows);
        bool hidden = true;
        for (int y = r0; y <= r1 && hidden; ++y)
            for (int x = c0; x <= c1 && hidden; ++x)
                hidden = cover[size_t(y) * size_t(columns) + size_t(x)] >= HiddenCover;
        if (hidden)
            continue;
        shown[i] = true;
        // What the disc covers of each cell, as a share of the cell and by its opacity.
        const double weight = 0.785398 * ARGBAlpha(leaf.Color) / 255.0 / (double(CoverCell) * CoverCell);
        for (int y = r0; y <= r1; ++y) {
            const double oy = std::min(leaf.Y + r, (y + 1.0) * CoverCell) - std::max(leaf.Y - r, double(y) * CoverCell);
            for (int x = c0; x <= c1; ++x) {
                const double ox =
                    std::min(leaf.X + r, (x + 1.0) * CoverCell) - std::max(leaf.X - r, double(x) * CoverCell);
                cover[size_t(y) * size_t(columns) + size_t(x)] += float(std::max(0.0, ox) * std::max(0.0, oy) * weight);
            }
        }
    }
    QImage target = PaintTarget(image);
    QPainter painter(&target);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    for (size_t i = 0; i < leaves.size(); ++i) {
        if (!shown[i])
            continue;
        const TPlacedLeaf& leaf = leaves[i];
        if (leaf.Diameter <= SplatDiameter) {
            splatLeaf(image, leaf);
            continue;
        }
        painter.setBrush(QColor::fromRgba(leaf.Color));
        const double r = leaf.Diameter / 2;
        painter.drawEllipse(QRectF(leaf.X - r, leaf.Y - r, leaf.Diameter, leaf.Diameter));
    }
}

} // namespace

// --- leaf

TPatternKonfettiBlatt::TPatternKonfettiBlatt(TARGB Farbe, float Groesse)
    : FSize(Groesse), FColor(Farbe), FHalfSize(Groesse / 2)
{
}

TPatternKonfettiBlatt::TPatternKonfettiBlatt(TReader& Reader)
{
    FRelPosX = float(Reader.ReadFloat());
    FRelPosY = float(Reader.ReadFloat());
    FSize = float(Reader.ReadFloat());
    FColor = ReadUnsigned(Reader);
    FHalfSize = FSize / 2;
}

TPatternKonfettiBlatt::TPatternKonfettiBlatt(const TPatternKonfettiBlatt* Source)
    : FRelPosX(Source->FRelPosX), FRelPosY(Source->FRelPosY), FSize(Source->FSize), FColor(Source->FColor),
      FHalfSize(Source->FHalfSize)
{
}

void TPatternKonfettiBlatt::SetSize(float Value)
{
    if (Value == FSize)
        return;
    FSize = Value;
    FHalfSize = Value / 2;
}

void TPatternKonfettiBlatt::Draw(TGPGraphics* Graphics, const TGPRectF& Q) const
{
    TGPSolidBrush* brush = SharedSolidBrush();
    brush->SetColor(FColor);
    Graphics->FillEllipse(brush, Q.X + Q.Width * FRelPosX - FHalfSize, Q.Y + Q.Height * FRelPosY - FHalfSize, FSize,
                          FSize);
}

void TPatternKonfettiBlatt::Write(TWriter& Writer) const
{
    Writer.WriteFloat(FRelPosX);
    Writer.WriteFloat(FRelPosY);
    Writer.WriteFloat(FSize);
    WriteUnsigned(Writer, FColor);
}

// --- pattern

TPatternKonfetti::TPatternKonfetti() : TPatternBasic(ptKonfetti, false)
{
    makeDefaultLeaves();
}

void TPatternKonfetti::makeDefaultLeaves()
{
    FBlaettchen.clear();
    FBlaettchen.reserve(DefaultLeaves);
    for (int i = 0; i < DefaultLeaves; ++i)
        FBlaettchen.push_back(std::make_unique<TPatternKonfettiBlatt>(newColor(), FMinGroesse));
    Verteilen();
}

TPatternKonfetti::TPatternKonfetti(TReader& Reader) : TPatternBasic(ptKonfetti, false)
{
    ReadValues(Reader);
}

TPatternKonfetti::TPatternKonfetti(const TPatternBasic* Source) : TPatternBasic(ptKonfetti, false)
{
    if (dynamic_cast<const TPatternKonfetti*>(Source))
        CopyValues(Source);
    else
        makeDefaultLeaves();
}

TPatternKonfetti::~TPatternKonfetti() = default;

TPatternPtr TPatternKonfetti::Clone() const
{
    return TPatternPtr(new TPatternKonfetti(this));
}

void TPatternKonfetti::CopyValues(const TPatternBasic* Source)
{
    const auto* s = dynamic_cast<const TPatternKonfetti*>(Source);
    if (!s || s == this)
        return;
    TPatternBasic::CopyValues(Source);
    FBlaettchen.clear();
    FBlaettchen.reserve(s->FBlaettchen.size());
    for (const auto& leaf : s->FBlaettchen)
        FBlaettchen.push_back(std::make_unique<TPatternKonfettiBlatt>(leaf.get()));
    FVerteilMuster = s->FVerteilMuster;
    FVerteilInverse = s->FVerteilInverse;
    FFarben = s->FFarben;
    FFarbeFest = s->FFarbeFest;
    FFarbenListe = s->FFarbenListe;
    FFarbenZufall = s->FFarbenZufall;
    FFarbenGrau = s->FFarbenGrau;
    FMinGroesse = s->FMinGroesse;
    FMaxGroesse = s->FMaxGroesse;
    FVollstaendig = s->FVollstaendig;
    updateSizes();
    dropPicture();
}

void TPatternKonfetti::ReadValues(TReader& Reader)
{
    TPatternBasic::ReadValues(Reader);
    const int count = ReadRecordCount(Reader, LeafBytes);
    FBlaettchen.clear();
    FBlaettchen.reserve(size_t(count));
    for (int i = 0; i < count; ++i)
        FBlaettchen.push_back(std::make_unique<TPatternKonfettiBlatt>(Reader));
    FVerteilMuster = TBlendFillType(Reader.ReadInteger());
    FVerteilInverse = Reader.ReadBoolean();
    FFarben = TPatternKonfettiFarben(Reader.ReadInteger());
    FFarbeFest = ReadUnsigned(Reader);
    FFarbenListe = ReadColorList(Reader);
    FFarbenZufall = TRandomColorRange(Reader.ReadInteger());
    FFarbenGrau = Reader.ReadBoolean();
    FMinGroesse = float(Reader.ReadFloat());
    FMaxGroesse = float(Reader.ReadFloat());
    FVollstaendig = Reader.ReadBoolean();
    updateSizes();
    dropPicture();
}

void TPatternKonfetti::Write(TWriter& Writer) const
{
    TPatternBasic::Write(Writer);
    Writer.WriteInteger(int32_t(FBlaettchen.size()));
    for (const auto& leaf : FBlaettchen)
        leaf->Write(Writer);
    Writer.WriteInteger(int32_t(FVerteilMuster));
    Writer.WriteBoolean(FVerteilInverse);
    Writer.WriteInteger(int32_t(FFarben));
    WriteUnsigned(Writer, FFarbeFest);
    WriteColorList(Writer, FFarbenListe);
    Writer.WriteInteger(int32_t(FFarbenZufall));
    Writer.WriteBoolean(FFarbenGrau);
    Writer.WriteFloat(FMinGroesse);
    Writer.WriteFloat(FMaxGroesse);
    Writer.WriteBoolean(FVollstaendig);
}

const TPatternKonfettiBlatt* TPatternKonfetti::Blatt(int Index) const
{
    return Index >= 0 && Index < int(FBlaettchen.size()) ? FBlaettchen[size_t(Index)].get() : nullptr;
}

TARGB TPatternKonfetti::newColor() const
{
    switch (FFarben) {
    case pkfAuswahl:
        // Without a list the fixed colour stands in.
        if (FFarbenListe.empty())
            return FFarbeFest;
        return FFarbenListe[size_t(Random(int(FFarbenListe.size())))];
    case pkfZufaellig: return ColorToARGB(RandomColor(uint8_t(FFarbenZufall), FFarbenGrau)) | 0xFF000000u;
    default: return FFarbeFest;
    }
}

float TPatternKonfetti::newSize() const
{
    // A minimum above the maximum (a damaged file) gives every leaf the minimum.
    if (FFesteGroesse || FDeltaGroesse <= 0)
        return FMinGroesse;
    return FMinGroesse + float(Random(FDeltaGroesse)) / 10;
}

void TPatternKonfetti::updateSizes()
{
    FFesteGroesse = FMinGroesse == FMaxGroesse;
    const double delta = std::nearbyint(double(FMaxGroesse) * 10) - std::nearbyint(double(FMinGroesse) * 10);
    FDeltaGroesse = std::isfinite(delta) ? int(std::clamp(delta, -1e9, 1e9)) : 0;
}

void TPatternKonfetti::SetMinGroesse(float Value)
{
    if (Value == FMinGroesse)
        return;
    FMinGroesse = Value;
    updateSizes();
}

void TPatternKonfetti::SetMaxGroesse(float Value)
{
    if (Value == FMaxGroesse)
        return;
    FMaxGroesse = Value;
    updateSizes();
}

void TPatternKonfetti::SetVollstaendig(bool Value)
{
    if (Value == FVollstaendig)
        return;
    FVollstaendig = Value;
    dropPicture();
}

void TPatternKonfetti::SetBlaettchenMenge(int Value)
{
    Value = std::clamp(Value, 0, MaxKonfettiLeaves);
    if (Value < int(FBlaettchen.size())) {
        FBlaettchen.resize(size_t(Value));
        return;
    }
    while (int(FBlaettchen.size()) < Value) {
        const TARGB color = newColor();
        FBlaettchen.push_back(std::make_unique<TPatternKonfettiBlatt>(color, newSize()));
    }
}

void TPatternKonfetti::Verteilen()
{
    dropPicture();
    QImage map(MapSide, MapSide, QImage::Format_RGB32);
    map.fill(Qt::black); // the blend leaves the last row and column, which the draws below also reach
    {
        QPainter painter(&map);
        const bool whiteFirst = FVerteilMuster == bfColor1 || FVerteilInverse;
        const TColor first = whiteFirst ? 0xFFFFFF : 0, second = whiteFirst ? 0 : 0xFFFFFF;
        const TRect rect{0, 0, MapSide - 1, MapSide - 1};
        BlendFillRectGDI(painter, rect, rect, first, second, FVerteilMuster, 250, 2);
    }
    for (auto& leaf : FBlaettchen) {
        int x = 0, y = 0;
        for (int t = 0; t < 6; ++t) {
            x = Random(MapSide);
            y = Random(MapSide);
            if (t == 5 || Random(256) <= qBlue(reinterpret_cast<const QRgb*>(map.constScanLine(y))[x]))
                break;
        }
        leaf->SetRelPosX((float(x) + float(Random(100)) / 100) / MapSide);
        leaf->SetRelPosY((float(y) + float(Random(100)) / 100) / MapSide);
    }
}

void TPatternKonfetti::Faerben()
{
    dropPicture();
    for (auto& leaf : FBlaettchen)
        leaf->SetColor(newColor());
}

void TPatternKonfetti::NeueGroessen()
{
    dropPicture();
    for (auto& leaf : FBlaettchen)
        leaf->SetSize(newSize());
}

void TPatternKonfetti::FarbeAdd(TARGB Color)
{
    AddGPColor(FFarbenListe, Color);
}

void TPatternKonfetti::FarbeInsert(TARGB Color, int Index)
{
    InsertGPColor(FFarbenListe, Color, Index);
}

void TPatternKonfetti::FarbeDelete(int Index)
{
    DeleteGPColor(FFarbenListe, Index);
}

void TPatternKonfetti::FarbeMove(int FromIndex, int ToIndex)
{
    MoveGPColor(FFarbenListe, FromIndex, ToIndex);
}

void TPatternKonfetti::FarbenAnzahl(int Anzahl)
{
    FFarbenListe.resize(size_t(std::clamp(Anzahl, 0, MaxKonfettiLeaves)), 0);
}

double TPatternKonfetti::directCostInPixels(float Dpi) const
{
    const double pixelsPerUnit = double(Dpi) / 254;
    double cost = 0;
    for (const auto& leaf : FBlaettchen) {
        const double d = double(leaf->Size()) * pixelsPerUnit;
        cost += LeafCostInPixels + 0.785 * d * d;
    }
    return cost;
}

std::vector<TPlacedLeaf> TPatternKonfetti::placedLeaves(const QTransform& ToPicture, const TGPRectF& Q) const
{
    const double scale = std::sqrt(std::abs(ToPicture.determinant()));
    std::vector<TPlacedLeaf> placed;
    placed.reserve(FBlaettchen.size());
    for (const auto& leaf : FBlaettchen) {
        const QPointF center = ToPicture.map(
            QPointF(double(Q.X) + double(Q.Width) * leaf->RelPosX(), double(Q.Y) + double(Q.Height) * leaf->RelPosY()));
        placed.push_back({center.x(), center.y(), double(leaf->Size()) * scale, leaf->Color()});
    }
    return placed;
}

void TPatternKonfetti::drawLeaves(TMyGraphics* Graphics, const TGPRectF& Q) const
{
    const QTransform toDevice = Graphics->worldToDevice();
    const QPaintDevice* device = Graphics->device();
    const double grow = FMaxGroesse;
    const QRect shown = toDevice.mapRect(QRectF(Q.X - grow, Q.Y - grow, Q.Width + 2 * grow, Q.Height + 2 * grow))
                            .intersected(device ? QRectF(0, 0, device->width(), device->height()) : QRectF())
                            .toAlignedRect();
    // Leaves are drawn one by one while they cost no more than a few times the pixels they cover; many more are
    // laid onto a picture of those pixels, which costs the pixels however many leaves there are.
    if (!device || double(FBlaettchen.size()) * LeafCostInPixels <= 10.0 * shown.width() * shown.height()) {
        for (const auto& leaf : FBlaettchen)
            leaf->Draw(Graphics, Q);
        return;
    }
    if (shown.isEmpty())
        return;
    QImage layer = NewZeroedImage(shown.width(), shown.height(), QImage::Format_ARGB32_Premultiplied);
    if (layer.isNull())
        return;
    paintLeaves(layer, placedLeaves(toDevice * QTransform::fromTranslate(-shown.x(), -shown.y()), Q));
    QPainter& painter = Graphics->painter();
    painter.save();
    painter.setWorldTransform(QTransform());
    painter.drawImage(shown.topLeft(), layer);
    painter.restore();
}

void TPatternKonfetti::Draw(TMyGraphics* Graphics, const TGPRectF& OutRect)
{
    if (!Graphics)
        return;
    const double w = std::nearbyint(double(OutRect.Width) * 0.003937 * Graphics->GetDpiX());
    const double h = std::nearbyint(double(OutRect.Height) * 0.003937 * Graphics->GetDpiY());
    // While printing, the leaves go straight onto the graphics and centre on the area's edges.
    if (PrintOutput) {
        drawLeaves(Graphics, OutRect);
        return;
    }
    // On screen whole leaves stay inside the area.
    const float m = FVollstaendig ? FMaxGroesse / 2 : 0;
    const TGPRectF leaves = FVollstaendig ? TGPRectF(m, m, OutRect.Width - FMaxGroesse, OutRect.Height - FMaxGroesse)
                                          : TGPRectF(0, 0, OutRect.Width, OutRect.Height);
    // A picture as large as the page costs more to make and to blend than the leaves cost to draw: then, and for
    // an output too large to cache, the leaves are drawn directly.
    const double pixels = w * h;
    const bool cachePays =
        pixels <= double(FBlaettchen.size()) * LeafCostInPixels || pixels <= directCostInPixels(Graphics->GetDpiX());
    if (!(w >= 1 && h >= 1 && pixels <= MaxCachePixels && cachePays)) {
        dropPicture();
        drawLeaves(Graphics, TGPRectF(OutRect.X + leaves.X, OutRect.Y + leaves.Y, leaves.Width, leaves.Height));
        return;
    }
    if (!FBitmap || OutRect.Width != FOutWidth || OutRect.Height != FOutHeight) {
        // Only painted on and drawn: premultiplied from the start.
        QImage picture = NewZeroedImage(int(w), int(h), QImage::Format_ARGB32_Premultiplied);
        if (picture.isNull())
            return;
        const double unitsX = Graphics->GetDpiX() / 254.0, unitsY = Graphics->GetDpiY() / 254.0;
        paintLeaves(picture, placedLeaves(QTransform::fromScale(unitsX, unitsY), leaves));
        FBitmap = std::make_unique<TGPBitmap>(picture);
        FBitmap->SetResolution(Graphics->GetDpiX(), Graphics->GetDpiY());
        FOutWidth = OutRect.Width;
        FOutHeight = OutRect.Height;
    }
    Graphics->DrawImage(FBitmap.get(), OutRect, false, false, false);
}
