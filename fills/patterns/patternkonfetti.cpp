// The confetti pattern: leaf records, the colour and size choices, the density map and the cached painting.
#include "fills/patterns/patternkonfetti.h"

#include "drawing/gphelpers.h"
#include "drawing/mygraphics.h"
#include "fills/fillfiler.h"
#include "fills/patterns/patternhelpers.h"
#include "fills/patterns/patternranges.h"
#include "foundation/filer.h"
#include "foundation/random.h"
#include "foundation/zentral.h"
#include "platform/colors.h"

#include <QImage>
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

} // namespace

// --- leaf

TPatternKonfettiBlatt::TPatternKonfettiBlatt(TARGB Farbe, float Groesse)
    : FSize(Groesse), FColor(Farbe), FHalfSize(Groesse / 2)
{
}

TPatternKonfettiBlatt::TPatternKonfettiBlatt(TReader& Reader)
{
    FRelPosX = ReadRanged(Reader, KonfettiPlaceRange, 0);
    FRelPosY = ReadRanged(Reader, KonfettiPlaceRange, 0);
    FSize = ReadRanged(Reader, KonfettiSizeRange, KonfettiSizeRange.Min);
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
    FMinGroesse = ReadRanged(Reader, KonfettiSizeRange, KonfettiSizeRange.Min);
    FMaxGroesse = ReadRanged(Reader, KonfettiSizeRange, KonfettiSizeRange.Max);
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
            if (t == 5 || Random(256) <= qBlue(map.pixel(x, y)))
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

void TPatternKonfetti::Draw(TMyGraphics* Graphics, const TGPRectF& OutRect)
{
    if (!Graphics)
        return;
    const double w = std::nearbyint(double(OutRect.Width) * 0.003937 * Graphics->GetDpiX());
    const double h = std::nearbyint(double(OutRect.Height) * 0.003937 * Graphics->GetDpiY());
    // While printing, the leaves go straight onto the graphics and centre on the area's edges.
    if (PrintOutput) {
        for (const auto& leaf : FBlaettchen)
            leaf->Draw(Graphics, OutRect);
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
        const TGPRectF placed(OutRect.X + leaves.X, OutRect.Y + leaves.Y, leaves.Width, leaves.Height);
        for (const auto& leaf : FBlaettchen)
            leaf->Draw(Graphics, placed);
        return;
    }
    if (!FBitmap || OutRect.Width != FOutWidth || OutRect.Height != FOutHeight) {
        // Only painted on and drawn: premultiplied from the start.
        FBitmap = std::make_unique<TGPBitmap>(int(w), int(h), PixelFormat32bppPARGB);
        FBitmap->SetResolution(Graphics->GetDpiX(), Graphics->GetDpiY());
        FOutWidth = OutRect.Width;
        FOutHeight = OutRect.Height;
        TMyGraphics g(FBitmap.get());
        g.SetFaktor(0.1f);
        g.SetPageUnit(UnitMillimeter);
        g.SetPageScale(0.1f);
        g.SetSmoothingMode(SmoothingModeAntiAlias);
        g.Clear(0x00FFFFFF);
        for (const auto& leaf : FBlaettchen)
            leaf->Draw(&g, leaves);
    }
    Graphics->DrawImage(FBitmap.get(), OutRect, false, false, false);
}
