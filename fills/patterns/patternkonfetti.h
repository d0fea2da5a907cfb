// The confetti pattern: stored leaves at relative positions, scattered by a density map and painted through a cache.
#pragma once

#include "drawing/blendfill.h"
#include "fills/patterns/patternbasic.h"
#include "foundation/colornames.h"
#include "platform/gdiplus/gdiplus.h"

#include <QTransform>

#include <memory>
#include <vector>

// Stored as an Integer: how a new leaf gets its colour.
enum TPatternKonfettiFarben : int32_t { pkfEinfarbig = 0, pkfAuswahl = 1, pkfZufaellig = 2 };

// One leaf: its centre as shares of the area, its diameter and colour.
class TPatternKonfettiBlatt {
public:
    TPatternKonfettiBlatt(TARGB Farbe, float Groesse);
    explicit TPatternKonfettiBlatt(TReader& Reader);
    explicit TPatternKonfettiBlatt(const TPatternKonfettiBlatt* Source);

    float RelPosX() const { return FRelPosX; }
    void SetRelPosX(float Value) { FRelPosX = Value; }
    float RelPosY() const { return FRelPosY; }
    void SetRelPosY(float Value) { FRelPosY = Value; }
    float Size() const { return FSize; }
    void SetSize(float Value);
    TARGB Color() const { return FColor; }
    void SetColor(TARGB Value) { FColor = Value; }

    // The disc in Q at its relative position.
    void Draw(TGPGraphics* Graphics, const TGPRectF& Q) const;
    void Write(TWriter& Writer) const;

private:
    float FRelPosX = 0;
    float FRelPosY = 0;
    float FSize = 0;
    TARGB FColor = 0;
    float FHalfSize = 0;
};

// A leaf in the pixels of the picture it is laid onto: its centre and diameter.
struct TPlacedLeaf {
    double X = 0, Y = 0, Diameter = 0;
    TARGB Color = 0;
};

class TPatternKonfetti : public TPatternBasic {
public:
    // 1000 leaves of the smallest size in colours of the colour choice, then scattered.
    TPatternKonfetti();
    explicit TPatternKonfetti(TReader& Reader);
    explicit TPatternKonfetti(const TPatternBasic* Source);
    ~TPatternKonfetti() override;

    TPatternPtr Clone() const override;
    void CopyValues(const TPatternBasic* Source) override;
    void ReadValues(TReader& Reader) override;
    void Draw(TMyGraphics* Graphics, const TGPRectF& OutRect) override;
    void Write(TWriter& Writer) const override;

    // New random positions, colours or sizes for every leaf; each drops the cached picture.
    void Verteilen();
    void Faerben();
    void NeueGroessen();

    int BlaettchenMenge() const { return int(FBlaettchen.size()); }
    // Frees the leaves past Value or appends new ones at (0, 0); the cached picture stays.
    void SetBlaettchenMenge(int Value);
    const TPatternKonfettiBlatt* Blatt(int Index) const;

    TBlendFillType VerteilMuster() const { return FVerteilMuster; }
    void SetVerteilMuster(TBlendFillType Value) { FVerteilMuster = Value; }
    bool VerteilInverse() const { return FVerteilInverse; }
    void SetVerteilInverse(bool Value) { FVerteilInverse = Value; }
    TPatternKonfettiFarben Farben() const { return FFarben; }
    void SetFarben(TPatternKonfettiFarben Value) { FFarben = Value; }
    TARGB FarbeFest() const { return FFarbeFest; }
    void SetFarbeFest(TARGB Value) { FFarbeFest = Value; }
    const std::vector<TARGB>& FarbenListe() const { return FFarbenListe; }
    void SetFarbenListe(const std::vector<TARGB>& Value) { FFarbenListe = Value; }
    TRandomColorRange FarbenZufall() const { return FFarbenZufall; }
    void SetFarbenZufall(TRandomColorRange Value) { FFarbenZufall = Value; }
    bool FarbenGrau() const { return FFarbenGrau; }
    void SetFarbenGrau(bool Value) { FFarbenGrau = Value; }
    float MinGroesse() const { return FMinGroesse; }
    void SetMinGroesse(float Value);
    float MaxGroesse() const { return FMaxGroesse; }
    void SetMaxGroesse(float Value);
    bool Vollstaendig() const { return FVollstaendig; }
    void SetVollstaendig(bool Value);

    void FarbeAdd(TARGB Color);
    void FarbeInsert(TARGB Color, int Index);
    void FarbeDelete(int Index);
    void FarbeMove(int FromIndex, int ToIndex);
    void FarbenAnzahl(int Anzahl);

    // Whether a painted picture is kept for the next screen paint.
    bool HasCachedPicture() const { return FBitmap != nullptr; }

private:
    void makeDefaultLeaves();
    TARGB newColor() const;
    float newSize() const;
    void updateSizes();
    void dropPicture() { FBitmap.reset(); }
    // What drawing every leaf directly costs, in pixels of a picture blended.
    double directCostInPixels(float Dpi) const;
    // Every leaf at its place in Q, in the pixels of a picture that ToPicture maps the world onto.
    std::vector<TPlacedLeaf> placedLeaves(const QTransform& ToPicture, const TGPRectF& Q) const;
    // The leaves at their places in Q, onto the graphics.
    void drawLeaves(TMyGraphics* Graphics, const TGPRectF& Q) const;

    std::vector<std::unique_ptr<TPatternKonfettiBlatt>> FBlaettchen;
    TBlendFillType FVerteilMuster = bfColor1;
    bool FVerteilInverse = false;
    TPatternKonfettiFarben FFarben = pkfZufaellig;
    TARGB FFarbeFest = 0xFFFFD700;
    std::vector<TARGB> FFarbenListe{0xFFFF0000, 0xFF0000FF, 0xFF008000, 0xFFFFFF00};
    TRandomColorRange FFarbenZufall = rcrBright;
    bool FFarbenGrau = false;
    float FMinGroesse = 25;
    float FMaxGroesse = 25;
    bool FVollstaendig = true;
    float FOutWidth = 0;
    float FOutHeight = 0;
    std::unique_ptr<TGPBitmap> FBitmap;
    bool FFesteGroesse = true;
    int FDeltaGroesse = 0;
};

// Counts of leaves from a file or the editor are kept to at most this many.
constexpr int MaxKonfettiLeaves = 1000000;
