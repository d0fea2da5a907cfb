// The tiles pattern: the tile's record inside the pattern frame, copies, and painting through the tile.
#include "fills/patterns/patterntiles.h"

#include "fills/tiles/patterntiles.h"
#include "foundation/filer.h"

// Wraps one owned tile as a pattern: a record holds the base class's values first and the tile's
// own after them, and both forms of Draw pass straight to the tile. Copies clone the tile, so no
// two patterns share one. Draw, Write and CopyValues use the tile unchecked, so a constructor has
// to set it before they run.
TPatternTiles::TPatternTiles() : TPatternBasic(ptTiles, false), FTile(std::make_unique<TPatternTileRechteck>()) {}

TPatternTiles::TPatternTiles(TReader& Reader) : TPatternBasic(ptTiles, false)
{
    ReadValues(Reader);
}

TPatternTiles::TPatternTiles(const TPatternBasic* Source) : TPatternBasic(ptTiles, false)
{
    // A source that is null or of another kind gives the default rectangle; CopyValues alone would
    // return early and leave no tile here.
    if (dynamic_cast<const TPatternTiles*>(Source))
        CopyValues(Source);
    else
        FTile = std::make_unique<TPatternTileRechteck>();
}

TPatternTiles::TPatternTiles(const TPatternTileBasic* Tile)
    : TPatternBasic(ptTiles, false),
      FTile(Tile ? Tile->Clone() : std::unique_ptr<TPatternTileBasic>(std::make_unique<TPatternTileRechteck>()))
{
}

TPatternTiles::~TPatternTiles() = default;

TPatternPtr TPatternTiles::Clone() const
{
    return TPatternPtr(new TPatternTiles(static_cast<const TPatternBasic*>(this)));
}

void TPatternTiles::CopyValues(const TPatternBasic* Source)
{
    const auto* s = dynamic_cast<const TPatternTiles*>(Source);
    if (!s || s == this)
        return;
    TPatternBasic::CopyValues(Source);
    FTile = s->FTile->Clone();
}

void TPatternTiles::ReadValues(TReader& Reader)
{
    TPatternBasic::ReadValues(Reader);
    FTile = TPatternTileBasic::Load(Reader);
}

void TPatternTiles::Write(TWriter& Writer) const
{
    TPatternBasic::Write(Writer);
    FTile->Write(Writer);
}

void TPatternTiles::SetTile(std::unique_ptr<TPatternTileBasic> Value)
{
    // An empty pointer keeps the current tile, as painting needs one.
    if (Value)
        FTile = std::move(Value);
}

void TPatternTiles::Draw(TMyGraphics* Graphics, const TGPRectF& OutRect)
{
    FTile->Draw(Graphics, OutRect);
}

void TPatternTiles::Draw(TMyGraphics* Graphics, const TGPRectF& OutRect, TFillBasic* FillBasic)
{
    FTile->Draw(Graphics, OutRect, FillBasic);
}
