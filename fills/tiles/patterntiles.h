// Pattern tiles: bricks, lozenges, hexagons, octagons, herringbone and parquet with their values and record.
#pragma once

#include "fills/patterns/patternfill.h"
#include "fills/patterns/patternhelpers.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

class TFillBasic;
class TGPTextureBrush;
class TMyGraphics;
class TReader;
class TWriter;
struct TTileShapes;

// One grid point of a tiling run, in the unrotated tile frame.
using TTileVisit = std::function<void(const TGPPointF& P)>;

enum TPatternTileType : int32_t { pttRechteck, pttRaute, pttSechseck, pttAchteck, pttEllenbogen, pttParkett };
enum TPatternTileRechteckVersatz : uint8_t { ptrvKein, ptrvViertel, ptrvHalbe, ptrvDreiViertel };
enum TTileParkettAnordnung : uint8_t { tpaHHVV, tpaVVHH };
enum TTileParkettVersatz : uint8_t { tpvOhne, tpvRechts, tpvLinks, tpvUnten, tpvOben };

constexpr TARGB DefaultFugenFarbe = 0xFF808080;
// What the tile pages offer, lengths in tenths of a millimetre: sizes of 5 to 100 mm, joints up to 100 mm, turns of a
// half circle either way. A stored value outside comes into its range when read.
constexpr TPatternRange TileLengthRange{50, 1000};
constexpr TPatternRange TileFugenRange{0, 1000};
constexpr TPatternRange TileDrehungRange{-180, 180};
// The lozenge texture's limits in pixels (4 MB at most); past them (many colours, huge lozenges) the tiling paints
// directly, which looks the same.
constexpr int MaxTextureSide = 4096;
constexpr double MaxTexturePixels = 1024.0 * 1024.0;

class TPatternTileBasic {
public:
    virtual ~TPatternTileBasic();
    TPatternTileBasic(const TPatternTileBasic&) = delete;
    TPatternTileBasic& operator=(const TPatternTileBasic&) = delete;

    TPatternTileType TileType() const { return FTileType; }

    // The joints between the elements and the turn of the whole tiling, shared by every kind.
    float FugenBreite() const { return FFugenBreite; }
    void SetFugenBreite(float Value) { FFugenBreite = Value; }
    TARGB FugenFarbe() const { return FFugenFarbe; }
    void SetFugenFarbe(TARGB Value) { FFugenFarbe = Value; }
    float Drehung() const { return FDrehung; }
    void SetDrehung(float Value) { FDrehung = Value; }

    // The type code's low byte picks the kind; an unknown code reads a rectangle tile.
    static std::unique_ptr<TPatternTileBasic> Load(TReader& Reader);
    // A tile of Kind (an unknown kind gives a rectangle tile): a copy of Source when it is of that kind, else the
    // kind's defaults.
    static std::unique_ptr<TPatternTileBasic> Make(int Kind, const TPatternTileBasic* Source = nullptr);
    // A tile of the same kind with copied values and fills and a texture of its own.
    virtual std::unique_ptr<TPatternTileBasic> Clone() const = 0;
    // The type code, then the kind's values; fills always come last.
    virtual void Write(TWriter& Writer) const;
    // Rebuilds the cached texture after a value changed; callers call it before the next drawing.
    virtual void CreateTexture();

    // Paints the tiling into OutRect with the tile's own fills (or its cached texture); the caller has
    // clipped to the area.
    virtual void Draw(TMyGraphics* Graphics, const TGPRectF& OutRect);
    // Paints the joints and fills all elements at once with FillBasic; colour positions stay untouched.
    virtual void Draw(TMyGraphics* Graphics, const TGPRectF& OutRect, TFillBasic* FillBasic);

protected:
    TPatternTileBasic(TPatternTileType Type, float FugenBreite) : FFugenBreite(FugenBreite), FTileType(Type) {}
    // Joint width, joint colour and turn of a tile of the same kind.
    void copyJoints(const TPatternTileBasic& Source);
    virtual void ReadValues(TReader& Reader) = 0;

    // The tiling run with the element fills: rotation, joints, elements, colour steps per row.
    void DrawTiles(TMyGraphics* Graphics, const TGPRectF& Rect);

    // The kind's element outlines and, WithJoints, its joint rings, in tile-local coordinates.
    virtual void buildShapes(TTileShapes& Shapes, bool WithJoints) const = 0;
    // Visits the grid points that cover B; StepColours moves the fills' row positions after each row.
    virtual void visitGrid(const TGPRectF& B, const TTileVisit& At, bool StepColours) = 0;
    virtual std::vector<TPatternFill*> tileFills() const = 0;

    // Each tile keeps at most one cached texture brush (only the lozenge builds one).
    std::unique_ptr<TGPTextureBrush> FBrush;
    float FFugenBreite;
    TARGB FFugenFarbe = DefaultFugenFarbe;
    float FDrehung = 0;

private:
    TPatternTileType FTileType;
};

class TPatternTileRechteck : public TPatternTileBasic {
public:
    TPatternTileRechteck();
    explicit TPatternTileRechteck(TReader& Reader);
    // A tile of another kind gives the defaults.
    explicit TPatternTileRechteck(const TPatternTileBasic* Source);
    ~TPatternTileRechteck() override;

    std::unique_ptr<TPatternTileBasic> Clone() const override;
    void Write(TWriter& Writer) const override;
    void CreateTexture() override;

    float SizeX() const { return FSizeX; }
    void SetSizeX(float Value) { FSizeX = Value; }
    float SizeY() const { return FSizeY; }
    void SetSizeY(float Value) { FSizeY = Value; }
    // The rectangle's joint width.
    float SizeF() const { return FFugenBreite; }
    void SetSizeF(float Value) { FFugenBreite = Value; }
    TPatternTileRechteckVersatz Versatz() const { return FVersatz; }
    void SetVersatz(TPatternTileRechteckVersatz Value) { FVersatz = Value; }
    bool Fortlaufend() const { return FFortlaufend; }
    void SetFortlaufend(bool Value) { FFortlaufend = Value; }
    TPatternFill* KachelFuellung() const { return FKachelFuellung.get(); }

protected:
    void ReadValues(TReader& Reader) override;
    void buildShapes(TTileShapes& Shapes, bool WithJoints) const override;
    void visitGrid(const TGPRectF& B, const TTileVisit& At, bool StepColours) override;
    std::vector<TPatternFill*> tileFills() const override;

private:
    void setDefaults();

    float FSizeX = 100;
    float FSizeY = 50;
    TPatternTileRechteckVersatz FVersatz = ptrvViertel;
    bool FFortlaufend = true;
    std::unique_ptr<TPatternFill> FKachelFuellung;
};

class TPatternTileRaute : public TPatternTileBasic {
public:
    TPatternTileRaute();
    explicit TPatternTileRaute(TReader& Reader);
    explicit TPatternTileRaute(const TPatternTileBasic* Source);
    ~TPatternTileRaute() override;

    std::unique_ptr<TPatternTileBasic> Clone() const override;
    void Write(TWriter& Writer) const override;
    void CreateTexture() override;
    // The texture is made when first drawn.
    void Draw(TMyGraphics* Graphics, const TGPRectF& OutRect) override;
    using TPatternTileBasic::Draw;
    // The lozenge texture, built now if one is due; nullptr while none is built.
    const TGPTextureBrush* Brush();
    // Whether the texture has been built.
    bool TextureBuilt() const;

    float RautenBreite() const { return FRautenBreite; }
    void SetRautenBreite(float Value) { FRautenBreite = Value; }
    float RautenHoehe() const { return FRautenHoehe; }
    void SetRautenHoehe(float Value) { FRautenHoehe = Value; }
    TPatternFill* RautenFuellung() const { return FRautenFuellung.get(); }

protected:
    void ReadValues(TReader& Reader) override;
    void buildShapes(TTileShapes& Shapes, bool WithJoints) const override;
    void visitGrid(const TGPRectF& B, const TTileVisit& At, bool StepColours) override;
    std::vector<TPatternFill*> tileFills() const override;

private:
    void setDefaults();
    void buildTexture();

    float FRautenBreite = 90;
    float FRautenHoehe = 150;
    std::unique_ptr<TPatternFill> FRautenFuellung;
    // The size of the texture due, 0 x 0 for none. It is made when first drawn or asked for: reading a layout
    // builds none. Pictures of fields are also drawn on a worker thread.
    double FTextureWidth = 0;
    double FTextureHeight = 0;
    bool FTextureDue = false;
    mutable std::mutex FTextureLock;
};

class TPatternTileSechseck : public TPatternTileBasic {
public:
    TPatternTileSechseck();
    explicit TPatternTileSechseck(TReader& Reader);
    explicit TPatternTileSechseck(const TPatternTileBasic* Source);
    ~TPatternTileSechseck() override;

    std::unique_ptr<TPatternTileBasic> Clone() const override;
    void Write(TWriter& Writer) const override;

    float Groesse() const { return FGroesse; }
    void SetGroesse(float Value) { FGroesse = Value; }
    TPatternFill* Fuellung() const { return FFuellung.get(); }
    bool AufSpitze() const { return FAufSpitze; }
    void SetAufSpitze(bool Value) { FAufSpitze = Value; }

protected:
    void ReadValues(TReader& Reader) override;
    void buildShapes(TTileShapes& Shapes, bool WithJoints) const override;
    void visitGrid(const TGPRectF& B, const TTileVisit& At, bool StepColours) override;
    std::vector<TPatternFill*> tileFills() const override;

private:
    float FGroesse = 150;
    std::unique_ptr<TPatternFill> FFuellung;
    bool FAufSpitze = false;
};

class TPatternTileAchteck : public TPatternTileBasic {
public:
    TPatternTileAchteck();
    explicit TPatternTileAchteck(TReader& Reader);
    explicit TPatternTileAchteck(const TPatternTileBasic* Source);
    ~TPatternTileAchteck() override;

    std::unique_ptr<TPatternTileBasic> Clone() const override;
    void Write(TWriter& Writer) const override;

    float Groesse() const { return FGroesse; }
    void SetGroesse(float Value) { FGroesse = Value; }
    TPatternFill* FuellungA() const { return FFuellungA.get(); }
    TPatternFill* FuellungQ() const { return FFuellungQ.get(); }
    bool Gedreht() const { return FGedreht; }
    void SetGedreht(bool Value) { FGedreht = Value; }

protected:
    void ReadValues(TReader& Reader) override;
    void buildShapes(TTileShapes& Shapes, bool WithJoints) const override;
    void visitGrid(const TGPRectF& B, const TTileVisit& At, bool StepColours) override;
    std::vector<TPatternFill*> tileFills() const override;

private:
    float FGroesse = 300;
    std::unique_ptr<TPatternFill> FFuellungA;
    std::unique_ptr<TPatternFill> FFuellungQ;
    bool FGedreht = false;
};

class TPatternTileEllenbogen : public TPatternTileBasic {
public:
    TPatternTileEllenbogen();
    explicit TPatternTileEllenbogen(TReader& Reader);
    explicit TPatternTileEllenbogen(const TPatternTileBasic* Source);
    ~TPatternTileEllenbogen() override;

    std::unique_ptr<TPatternTileBasic> Clone() const override;
    void Write(TWriter& Writer) const override;

    float Laenge() const { return FLaenge; }
    void SetLaenge(float Value) { FLaenge = Value; }
    bool Gespiegelt() const { return FGespiegelt; }
    void SetGespiegelt(bool Value) { FGespiegelt = Value; }
    TPatternFill* FuellungH() const { return FFuellungH.get(); }
    TPatternFill* FuellungV() const { return FFuellungV.get(); }

protected:
    void ReadValues(TReader& Reader) override;
    void buildShapes(TTileShapes& Shapes, bool WithJoints) const override;
    void visitGrid(const TGPRectF& B, const TTileVisit& At, bool StepColours) override;
    std::vector<TPatternFill*> tileFills() const override;

private:
    float FLaenge = 200;
    bool FGespiegelt = false;
    std::unique_ptr<TPatternFill> FFuellungH;
    std::unique_ptr<TPatternFill> FFuellungV;
};

class TPatternTileParkett : public TPatternTileBasic {
public:
    TPatternTileParkett();
    explicit TPatternTileParkett(TReader& Reader);
    explicit TPatternTileParkett(const TPatternTileBasic* Source);
    ~TPatternTileParkett() override;

    std::unique_ptr<TPatternTileBasic> Clone() const override;
    void Write(TWriter& Writer) const override;

    float Laenge() const { return FLaenge; }
    void SetLaenge(float Value) { FLaenge = Value; }
    TPatternFill* FuellungH1() const { return FFuellungH1.get(); }
    TPatternFill* FuellungH2() const { return FFuellungH2.get(); }
    TPatternFill* FuellungV1() const { return FFuellungV1.get(); }
    TPatternFill* FuellungV2() const { return FFuellungV2.get(); }
    TTileParkettAnordnung Anordnung() const { return FAnordnung; }
    void SetAnordnung(TTileParkettAnordnung Value) { FAnordnung = Value; }
    TTileParkettVersatz Versatz() const { return FVersatz; }
    // Cells run in rows for no offset or a sideways one, in columns for an offset up or down.
    void SetVersatz(TTileParkettVersatz Value);
    bool Horizontal() const { return FHorizontal; }

protected:
    void ReadValues(TReader& Reader) override;
    void buildShapes(TTileShapes& Shapes, bool WithJoints) const override;
    void visitGrid(const TGPRectF& B, const TTileVisit& At, bool StepColours) override;
    std::vector<TPatternFill*> tileFills() const override;

private:
    float FLaenge = 100;
    std::unique_ptr<TPatternFill> FFuellungH1;
    std::unique_ptr<TPatternFill> FFuellungH2;
    std::unique_ptr<TPatternFill> FFuellungV1;
    std::unique_ptr<TPatternFill> FFuellungV2;
    TTileParkettAnordnung FAnordnung = tpaVVHH;
    TTileParkettVersatz FVersatz = tpvOhne;
    bool FHorizontal = true;
};
