// The tiles pattern: holds one pattern tile (bricks, lozenges, hexagons ...) and hands the painting to it.
#pragma once

#include "fills/patterns/patternbasic.h"

#include <memory>

class TPatternTileBasic;

class TPatternTiles : public TPatternBasic {
public:
    // A default rectangle tile.
    TPatternTiles();
    explicit TPatternTiles(TReader& Reader);
    explicit TPatternTiles(const TPatternBasic* Source);
    // A copy of Tile; the caller keeps its own.
    explicit TPatternTiles(const TPatternTileBasic* Tile);
    ~TPatternTiles() override;

    TPatternPtr Clone() const override;
    void CopyValues(const TPatternBasic* Source) override;
    void ReadValues(TReader& Reader) override;
    void Draw(TMyGraphics* Graphics, const TGPRectF& OutRect) override;
    void Draw(TMyGraphics* Graphics, const TGPRectF& OutRect, TFillBasic* FillBasic) override;
    void Write(TWriter& Writer) const override;

    TPatternTileBasic* Tile() const { return FTile.get(); }
    // Replaces the tile, freeing the previous one.
    void SetTile(std::unique_ptr<TPatternTileBasic> Value);

private:
    std::unique_ptr<TPatternTileBasic> FTile;
};
