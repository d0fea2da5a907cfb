// The squares pattern: square and row records, the block layout, colouring and turning from gradient maps.
#include "fills/patterns/patternquadrate.h"

#include "drawing/gpblendfill.h"
#include "drawing/mygraphics.h"
#include "fills/fillfiler.h"
#include "platform/gdiplus/gpstateguard.h"
#include "fills/patterns/patternhelpers.h"
#include "foundation/filer.h"
#include "foundation/random.h"
#include "platform/colors.h"

#include <QPaintDevice>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// The fewest bytes one stored square can take: two colours and the gradient kind as integers, the
// turn as a float. It has to follow TPatternQuadratInfo::Write when a field is added there.
constexpr int SquareBytes = 3 * MinIntegerBytes + MinFloatBytes;

// Painted squares and gradient maps both come through here, so a gradient kind has the same shape
// inside one square as across the whole block.
void fillBlend(TGPGraphics* graphics, const TGPRectF& rect, TARGB color1, TARGB color2, TBlendFillType kind)
{
    FillRectBlend(graphics, rect, color1, color2, kind, false, 0.75f, 0.75f);
}

// The gradient over a block of W × H units at Scale pixels per unit: one per unit, or fewer for a block too large
// for a picture of MaxGradientPixels, whose squares then take the colour of their place all the same.
struct TGradientMap {
    QImage Picture;
    double Scale = 1;
};

constexpr double MaxGradientPixels = 1024.0 * 1024.0;

// A null picture for sides below a unit.
TGradientMap gradientMap(double w, double h, TARGB color1, TARGB color2, TBlendFillType kind)
{
    // Written as a negation so that a NaN side is turned away too, since NaN fails both
    // comparisons. Halves round to even: a side of 0.5 counts as 0 and gives no picture, 0.6
    // counts as 1.
    if (!(std::nearbyint(w) >= 1 && std::nearbyint(h) >= 1) || !std::isfinite(w * h))
        return {};
    // Both sides shrink by the same factor, hence the square root: 2000 × 2000 units give
    // sqrt(1048576 / 4000000) = 0.512 and a picture of 1024 × 1024, while 390 × 390 keeps scale 1.
    const double scale = std::min(1.0, std::sqrt(MaxGradientPixels / (w * h)));
    // The lower bound of 1 stops the short side of a long, thin block from rounding to 0 once it
    // is scaled.
    const double width = std::max(1.0, std::nearbyint(w * scale)), height = std::max(1.0, std::nearbyint(h * scale));
    TGPBitmap bitmap{int(width), int(height)};
    {
        // The graphics has its own scope so that it is finished with the bitmap before the pixels
        // are taken out below.
        TMyGraphics g(&bitmap);
        fillBlend(&g, TGPRectF(0, 0, float(width), float(height)), color1, color2, kind);
    }
    return {bitmap.toStraightImage(), scale};
}

// The colour at (X, Y) units of the block.
TARGB mapPixel(const TGradientMap& map, double x, double y)
{
    // The picture must not be null, because std::clamp needs an upper bound of at least 0; Faerben
    // and Drehen check this first. A place on the far edge falls back to the last pixel: with 390
    // pixels at scale 1, x = 390 gives 389.
    const QImage& picture = map.Picture;
    const int px = std::clamp(int(std::nearbyint(x * map.Scale)), 0, picture.width() - 1);
    const int py = std::clamp(int(std::nearbyint(y * map.Scale)), 0, picture.height() - 1);
    return TARGB(picture.pixel(px, py));
}

} // namespace

// --- square

TPatternQuadratInfo::TPatternQuadratInfo(TARGB Farbe1, TARGB Farbe2, TBlendFillType Verlauf)
    : FColor1(Farbe1), FColor2(Farbe2), FVerlauf(Verlauf)
{
}

// Reads the fields in the order Write stores them; nothing in between marks which is which, so
// both must change together.
TPatternQuadratInfo::TPatternQuadratInfo(TReader& Reader)
{
    FColor1 = ReadUnsigned(Reader);
    FColor2 = ReadUnsigned(Reader);
    FVerlauf = TBlendFillType(Reader.ReadInteger());
    FDrehung = float(Reader.ReadFloat());
}

TPatternQuadratInfo::TPatternQuadratInfo(const TPatternQuadratInfo* Source)
    : FColor1(Source->FColor1), FColor2(Source->FColor2), FVerlauf(Source->FVerlauf), FDrehung(Source->FDrehung)
{
}

// The second colour and the turn keep their old values, and both are still written to the file.
void TPatternQuadratInfo::SetEinfarbig(TARGB Farbe)
{
    FColor1 = Farbe;
    FVerlauf = bfColor1;
}

void TPatternQuadratInfo::SetVerlauf(TARGB Farbe1, TARGB Farbe2, TBlendFillType Verlauf)
{
    FColor1 = Farbe1;
    FColor2 = Farbe2;
    FVerlauf = Verlauf;
}

void TPatternQuadratInfo::Draw(TGPGraphics* Graphics, float X, float Y, float HalfSize, float Size) const
{
    if (FDrehung == 0) {
        fillBlend(Graphics, TGPRectF(X - HalfSize, Y - HalfSize, Size, Size), FColor1, FColor2, FVerlauf);
        return;
    }
    // Moving the origin to the centre before rotating turns the square about its own centre, so
    // the rectangle is given around (0, 0). The guard puts the transform back; otherwise the next
    // square would be placed relative to this one.
    TGraphicsStateGuard state(Graphics);
    Graphics->TranslateTransform(X, Y);
    Graphics->RotateTransform(FDrehung);
    fillBlend(Graphics, TGPRectF(-HalfSize, -HalfSize, Size, Size), FColor1, FColor2, FVerlauf);
}

void TPatternQuadratInfo::Write(TWriter& Writer) const
{
    WriteUnsigned(Writer, FColor1);
    WriteUnsigned(Writer, FColor2);
    Writer.WriteInteger(int32_t(FVerlauf));
    Writer.WriteFloat(FDrehung);
}

// --- row

TPatternQuadrateReihe::TPatternQuadrateReihe(int Spalten, TARGB Farbe1, TARGB Farbe2, TBlendFillType Verlauf)
{
    for (int i = 0; i < Spalten; ++i)
        FQuadrate.push_back(std::make_unique<TPatternQuadratInfo>(Farbe1, Farbe2, Verlauf));
}

TPatternQuadrateReihe::TPatternQuadrateReihe(TReader& Reader)
{
    // SquareBytes tells ReadRecordCount how small each of the squares that follow the count can
    // be.
    const int count = ReadRecordCount(Reader, SquareBytes);
    FQuadrate.reserve(size_t(count));
    for (int i = 0; i < count; ++i)
        FQuadrate.push_back(std::make_unique<TPatternQuadratInfo>(Reader));
}

TPatternQuadrateReihe::TPatternQuadrateReihe(const TPatternQuadrateReihe* Source)
{
    for (const auto& square : Source->FQuadrate)
        FQuadrate.push_back(std::make_unique<TPatternQuadratInfo>(square.get()));
}

TPatternQuadratInfo* TPatternQuadrateReihe::GetItem(int Index) const
{
    return Index >= 0 && Index < int(FQuadrate.size()) ? FQuadrate[size_t(Index)].get() : nullptr;
}

// Squares past the new width are freed, which ends any pointer GetItem gave to them; the kept ones
// stay where they are. Growing needs the loop because resizing the vector would add null pointers.
// New squares start plain white, and SetSpalten then colours and turns the whole block.
void TPatternQuadrateReihe::ChangeSpalten(int Spalten)
{
    Spalten = std::max(0, Spalten);
    if (Spalten < int(FQuadrate.size()))
        FQuadrate.resize(size_t(Spalten));
    while (int(FQuadrate.size()) < Spalten)
        FQuadrate.push_back(std::make_unique<TPatternQuadratInfo>(0xFFFFFFFF, 0xFF000000, bfColor1));
}

void TPatternQuadrateReihe::Write(TWriter& Writer) const
{
    Writer.WriteInteger(int32_t(FQuadrate.size()));
    for (const auto& square : FQuadrate)
        square->Write(Writer);
}

// --- pattern

TPatternQuadrate::TPatternQuadrate() : TPatternBasic(ptQuadrate, false)
{
    for (int r = 0; r < FReihen; ++r)
        FQuadrate.push_back(std::make_unique<TPatternQuadrateReihe>(FSpalten, FFarbe1, FFarbe2, bfColor1));
}

// No default block is built first, since ReadValues replaces the rows anyway.
TPatternQuadrate::TPatternQuadrate(TReader& Reader) : TPatternBasic(ptQuadrate, false)
{
    ReadValues(Reader);
}

// Goes through the default constructor so that a Source of another pattern type, which CopyValues
// passes over, still leaves a complete 10 × 10 block.
TPatternQuadrate::TPatternQuadrate(const TPatternBasic* Source) : TPatternQuadrate()
{
    CopyValues(Source);
}

TPatternQuadrate::~TPatternQuadrate() = default;

TPatternPtr TPatternQuadrate::Clone() const
{
    return TPatternPtr(new TPatternQuadrate(this));
}

void TPatternQuadrate::CopyValues(const TPatternBasic* Source)
{
    // A null Source or another pattern type fails the cast and leaves this pattern untouched, base
    // values included. Copying onto itself must stop here as well, because clearing the rows below
    // would destroy the source.
    const auto* s = dynamic_cast<const TPatternQuadrate*>(Source);
    if (!s || s == this)
        return;
    TPatternBasic::CopyValues(Source);
    FQuadrate.clear();
    for (const auto& row : s->FQuadrate)
        FQuadrate.push_back(std::make_unique<TPatternQuadrateReihe>(row.get()));
    // Colours and turns came over with the squares. Running Faerben here would draw new random
    // colours, and the copy would differ from its source.
    FReihen = s->FReihen;
    FSpalten = s->FSpalten;
    FGroesse = s->FGroesse;
    FZwischenraum = s->FZwischenraum;
    FDrehung = s->FDrehung;
    FDrehVerlauf = s->FDrehVerlauf;
    FDrehInverse = s->FDrehInverse;
    FDrehZufall = s->FDrehZufall;
    FFarben = s->FFarben;
    FFarbVerlauf = s->FFarbVerlauf;
    FFarbe1 = s->FFarbe1;
    FFarbe2 = s->FFarbe2;
    FFarbenListe = s->FFarbenListe;
    FFarbenZufall = s->FFarbenZufall;
    FFarbenGrau = s->FFarbenGrau;
    FHAbstand = s->FHAbstand;
    FVAbstand = s->FVAbstand;
    FHAlign = s->FHAlign;
    FVAlign = s->FVAlign;
}

// An alignment outside the three the block knows is read as centred, the default.
TRectAlign TPatternQuadrate::readAlign(TReader& Reader)
{
    const int32_t value = Reader.ReadInteger();
    return value >= raNear && value <= raFar ? TRectAlign(value) : raCenter;
}

void TPatternQuadrate::ReadValues(TReader& Reader)
{
    TPatternBasic::ReadValues(Reader);
    // The number of stored rows is kept apart from FReihen, read further down; the two may differ,
    // which forEachSquare allows for. A row takes at least the integer of its own count, hence
    // MinIntegerBytes.
    const int rows = ReadRecordCount(Reader, MinIntegerBytes);
    FQuadrate.clear();
    for (int r = 0; r < rows; ++r)
        FQuadrate.push_back(std::make_unique<TPatternQuadrateReihe>(Reader));
    // The settings go straight into the fields, in the order of Write, and not through the
    // setters, which would recolour and turn the squares just read.
    FReihen = Reader.ReadInteger();
    FSpalten = Reader.ReadInteger();
    FGroesse = float(Reader.ReadFloat());
    FZwischenraum = float(Reader.ReadFloat());
    FDrehung = float(Reader.ReadFloat());
    FDrehVerlauf = TBlendFillType(Reader.ReadInteger());
    FDrehInverse = Reader.ReadBoolean();
    FDrehZufall = Reader.ReadBoolean();
    FFarben = TPatternQuadrateFarben(Reader.ReadInteger());
    FFarbVerlauf = TBlendFillType(Reader.ReadInteger());
    FFarbe1 = ReadUnsigned(Reader);
    FFarbe2 = ReadUnsigned(Reader);
    FFarbenListe = ReadColorList(Reader);
    FFarbenZufall = TRandomColorRange(Reader.ReadInteger());
    FFarbenGrau = Reader.ReadBoolean();
    FHAbstand = float(Reader.ReadFloat());
    FVAbstand = float(Reader.ReadFloat());
    FHAlign = readAlign(Reader);
    FVAlign = readAlign(Reader);
}

void TPatternQuadrate::Write(TWriter& Writer) const
{
    TPatternBasic::Write(Writer);
    Writer.WriteInteger(int32_t(FQuadrate.size()));
    for (const auto& row : FQuadrate)
        row->Write(Writer);
    Writer.WriteInteger(int32_t(FReihen));
    Writer.WriteInteger(int32_t(FSpalten));
    Writer.WriteFloat(FGroesse);
    Writer.WriteFloat(FZwischenraum);
    Writer.WriteFloat(FDrehung);
    Writer.WriteInteger(int32_t(FDrehVerlauf));
    Writer.WriteBoolean(FDrehInverse);
    Writer.WriteBoolean(FDrehZufall);
    Writer.WriteInteger(int32_t(FFarben));
    Writer.WriteInteger(int32_t(FFarbVerlauf));
    WriteUnsigned(Writer, FFarbe1);
    WriteUnsigned(Writer, FFarbe2);
    WriteColorList(Writer, FFarbenListe);
    Writer.WriteInteger(int32_t(FFarbenZufall));
    Writer.WriteBoolean(FFarbenGrau);
    Writer.WriteFloat(FHAbstand);
    Writer.WriteFloat(FVAbstand);
    Writer.WriteInteger(int32_t(FHAlign));
    Writer.WriteInteger(int32_t(FVAlign));
}

TPatternQuadratInfo* TPatternQuadrate::GetQuadrat(int Col, int Row) const
{
    if (Row < 0 || Row >= int(FQuadrate.size()))
        return nullptr;
    return FQuadrate[size_t(Row)]->GetItem(Col);
}

// Squares of the block row by row; rows and columns the stored rows lack are passed over.
template <typename TVisit>
void TPatternQuadrate::forEachSquare(TVisit&& Visit) const
{
    // The smaller count wins on both axes, so each square handed to Visit exists: FReihen of 12
    // over 10 stored rows visits 10. A count of 0 or below visits nothing.
    const int rows = std::min(FReihen, int(FQuadrate.size()));
    for (int r = 0; r < rows; ++r) {
        const TPatternQuadrateReihe& row = *FQuadrate[size_t(r)];
        const int columns = std::min(FSpalten, row.Count());
        for (int c = 0; c < columns; ++c)
            Visit(c, r, *row.GetItem(c));
    }
}

// Gaps lie only between squares, so there is one fewer than columns: 10 × 30 + 9 × 10 = 390 by
// default. With no columns the result is minus one gap, -10 here, too small for a gradient map.
float TPatternQuadrate::BlockWidth() const
{
    return float(FSpalten) * FGroesse + float(FSpalten - 1) * FZwischenraum;
}

float TPatternQuadrate::BlockHeight() const
{
    return float(FReihen) * FGroesse + float(FReihen - 1) * FZwischenraum;
}

TGPPointF TPatternQuadrate::BlockOrigin(const TGPRectF& OutRect) const
{
    // Serves both axes; the distance is ignored when centred. For an extent of 1000, a block of
    // 390 and a distance of 20 the block starts at 20 for near, 305 for centred and 590 for far.
    auto edge = [](TRectAlign align, float start, float extent, float distance, float size) {
        switch (align) {
        case raCenter: return start + extent / 2 - size / 2;
        case raFar: return start + extent - distance - size;
        default: return start + distance;
        }
    };
    return TGPPointF(edge(FHAlign, OutRect.X, OutRect.Width, FHAbstand, BlockWidth()),
                     edge(FVAlign, OutRect.Y, OutRect.Height, FVAbstand, BlockHeight()));
}

void TPatternQuadrate::Draw(TMyGraphics* Graphics, const TGPRectF& OutRect)
{
    if (!Graphics)
        return;
    const TGPPointF origin = BlockOrigin(OutRect);
    const float step = FGroesse + FZwischenraum, half = FGroesse / 2;
    // A block larger than the device shows only part of its squares: the others are not painted.
    QRectF shown(-1e30, -1e30, 2e30, 2e30);
    bool invertible = false;
    const QTransform toWorld = Graphics->worldToDevice().inverted(&invertible);
    // Without a device or an inverse the huge rectangle stands and no square is skipped. Under a
    // rotated view mapRect gives the enclosing rectangle, which may keep a few hidden squares but
    // drops no visible one.
    if (const QPaintDevice* device = Graphics->device(); device && invertible)
        shown = toWorld.mapRect(QRectF(0, 0, device->width(), device->height()));
    // Half the diagonal, which covers a square at whatever angle it is turned, plus one unit to
    // spare: about 22.2 for size 30.
    const double reach = double(half) * std::numbers::sqrt2 + 1;
    forEachSquare([&](int c, int r, const TPatternQuadratInfo& square) {
        // Squares are placed by their centre, hence the half: column 2 of the default block lies
        // at 15 + 2 × 40 = 95 from the block's left edge.
        const float x = origin.X + half + float(c) * step, y = origin.Y + half + float(r) * step;
        if (x + reach < shown.left() || x - reach > shown.right() || y + reach < shown.top()
            || y - reach > shown.bottom())
            return;
        square.Draw(Graphics, x, y, half, FGroesse);
    });
}

// Writes the colours into the stored squares, which Draw only reads, so random colours stay the
// same from one paint to the next. Each call draws them anew for the whole block. Turns are not
// touched, and an unknown choice changes nothing.
void TPatternQuadrate::Faerben()
{
    const float step = FGroesse + FZwischenraum;
    switch (FFarben) {
    case pqfEinfarbig: forEachSquare([&](int, int, TPatternQuadratInfo& q) { q.SetEinfarbig(FFarbe1); }); break;
    case pqfAuswahl:
        forEachSquare([&](int, int, TPatternQuadratInfo& q) {
            // Without a list the first colour stands in.
            q.SetEinfarbig(FFarbenListe.empty() ? FFarbe1 : FFarbenListe[size_t(Random(int(FFarbenListe.size())))]);
        });
        break;
    case pqfZufaellig:
        forEachSquare([&](int, int, TPatternQuadratInfo& q) {
            // The alpha bits are set here so that the square is opaque whatever alpha the
            // conversion yields.
            q.SetEinfarbig(ColorToARGB(RandomColor(uint8_t(FFarbenZufall), FFarbenGrau)) | 0xFF000000u);
        });
        break;
    case pqfVerlaufQ:
        // Here each square shows the whole gradient itself; in the next case the gradient spans
        // the block and each square gets the one plain colour found at its centre.
        forEachSquare([&](int, int, TPatternQuadratInfo& q) { q.SetVerlauf(FFarbe1, FFarbe2, FFarbVerlauf); });
        break;
    case pqfVerlaufF: {
        const TGradientMap map = gradientMap(BlockWidth(), BlockHeight(), FFarbe1, FFarbe2, FFarbVerlauf);
        // The squares then keep the colours they have.
        if (map.Picture.isNull())
            break;
        forEachSquare([&](int c, int r, TPatternQuadratInfo& q) {
            q.SetEinfarbig(mapPixel(map, FGroesse / 2 + float(c) * step, FGroesse / 2 + float(r) * step));
        });
        break;
    }
    default: break;
    }
}

void TPatternQuadrate::Drehen()
{
    // With no angle to share out the turns are cleared directly, without painting a map.
    if (FDrehung == 0) {
        forEachSquare([](int, int, TPatternQuadratInfo& q) { q.SetDrehung(0); });
        return;
    }
    // White stands for the full turn, black for none. With bfColor1 the map has a single colour,
    // so white must come first there or no square would turn.
    const bool whiteFirst = FDrehVerlauf == bfColor1 || FDrehInverse;
    // The map runs from the first square to the last, not across the outer edges: 390 - 30 + 1 =
    // 361 units by default, so the last column, at 9 × 40 = 360, falls on the last pixel and gets
    // the gradient's end value.
    const TGradientMap map =
        gradientMap(BlockWidth() - FGroesse + 1, BlockHeight() - FGroesse + 1, whiteFirst ? 0xFFFFFFFF : 0xFF000000,
                    whiteFirst ? 0xFF000000 : 0xFFFFFFFF, FDrehVerlauf);
    if (map.Picture.isNull())
        return;
    const float step = FGroesse + FZwischenraum;
    forEachSquare([&](int c, int r, TPatternQuadratInfo& q) {
        // The map is grey, so red alone gives the brightness. Values close to an end snap to it,
        // so that the outermost squares get exactly no turn or the full one: 252 becomes 255.
        int v = ARGBRed(mapPixel(map, float(c) * step, float(r) * step));
        if (v < 5)
            v = 0;
        else if (v > 250)
            v = 255;
        // The share counts in 255ths of the angle: 128 with FDrehung 90 gives about 45.2 degrees.
        // With FDrehZufall the map's value only limits the random share.
        const int share = FDrehZufall ? Random(v) : v;
        q.SetDrehung(float(share) / 255 * FDrehung);
    });
}

void TPatternQuadrate::SetReihen(int Value)
{
    Value = std::clamp(Value, 0, MaxQuadrateSide);
    if (Value == FReihen)
        return;
    if (Value < int(FQuadrate.size()))
        FQuadrate.resize(size_t(Value));
    while (int(FQuadrate.size()) < Value)
        FQuadrate.push_back(std::make_unique<TPatternQuadrateReihe>(FSpalten, FFarbe1, FFarbe2, bfColor1));
    // Must be set before the two calls, since forEachSquare and BlockHeight go by it. Old rows are
    // done again along with new ones, because a gradient over the block shifts with its size.
    FReihen = Value;
    Faerben();
    Drehen();
}

void TPatternQuadrate::SetSpalten(int Value)
{
    Value = std::clamp(Value, 0, MaxQuadrateSide);
    if (Value == FSpalten)
        return;
    // Stored rows past FReihen are changed too, so that they have the right width if FReihen grows
    // to take them in.
    for (auto& row : FQuadrate)
        row->ChangeSpalten(Value);
    FSpalten = Value;
    Faerben();
    Drehen();
}

// The field is a member that Faerben reads, so it is set first. Setting the value it already has
// does nothing, which keeps random colours from being drawn anew.
template <typename T>
void TPatternQuadrate::recolourOnChange(T& field, T value)
{
    if (field == value)
        return;
    field = value;
    Faerben();
}

// The counterpart for settings that Drehen reads; the colours, random ones included, stay as they
// are.
template <typename T>
void TPatternQuadrate::rotateOnChange(T& field, T value)
{
    if (field == value)
        return;
    field = value;
    Drehen();
}

void TPatternQuadrate::SetDrehung(float Value)
{
    rotateOnChange(FDrehung, Value);
}
void TPatternQuadrate::SetDrehVerlauf(TBlendFillType Value)
{
    rotateOnChange(FDrehVerlauf, Value);
}
void TPatternQuadrate::SetDrehInverse(bool Value)
{
    rotateOnChange(FDrehInverse, Value);
}
void TPatternQuadrate::SetDrehZufall(bool Value)
{
    rotateOnChange(FDrehZufall, Value);
}
void TPatternQuadrate::SetFarben(TPatternQuadrateFarben Value)
{
    recolourOnChange(FFarben, Value);
}
void TPatternQuadrate::SetFarbVerlauf(TBlendFillType Value)
{
    recolourOnChange(FFarbVerlauf, Value);
}
void TPatternQuadrate::SetFarbe1(TARGB Value)
{
    recolourOnChange(FFarbe1, Value);
}
void TPatternQuadrate::SetFarbe2(TARGB Value)
{
    recolourOnChange(FFarbe2, Value);
}
void TPatternQuadrate::SetFarbenZufall(TRandomColorRange Value)
{
    recolourOnChange(FFarbenZufall, Value);
}
void TPatternQuadrate::SetFarbenGrau(bool Value)
{
    recolourOnChange(FFarbenGrau, Value);
}

void TPatternQuadrate::FarbeAdd(TARGB Color)
{
    AddGPColor(FFarbenListe, Color);
    Faerben();
}

void TPatternQuadrate::FarbeInsert(TARGB Color, int Index)
{
    InsertGPColor(FFarbenListe, Color, Index);
    Faerben();
}

void TPatternQuadrate::FarbeDelete(int Index)
{
    DeleteGPColor(FFarbenListe, Index);
    Faerben();
}

void TPatternQuadrate::FarbeMove(int FromIndex, int ToIndex)
{
    MoveGPColor(FFarbenListe, FromIndex, ToIndex);
    Faerben();
}

void TPatternQuadrate::FarbenAnzahl(int Anzahl)
{
    // Added entries are 0, fully transparent black, until they are replaced. A count of 0 empties
    // the list, and pqfAuswahl then falls back to FFarbe1.
    FFarbenListe.resize(size_t(std::clamp(Anzahl, 0, MaxQuadrateSide)), 0);
    Faerben();
}
