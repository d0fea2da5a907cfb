// The squares pattern: one aligned block of squares, each with its stored colours, gradient kind and turn.
#pragma once

#include "drawing/blendfill.h"
#include "drawing/gphelpers.h"
#include "fills/patterns/patternbasic.h"
#include "foundation/colornames.h"

#include <memory>
#include <vector>

// Stored as an Integer.
enum TPatternQuadrateFarben : int32_t { pqfEinfarbig, pqfAuswahl, pqfZufaellig, pqfVerlaufQ, pqfVerlaufF };

// Rows and columns a block may have; the setters keep to it.
constexpr int MaxQuadrateSide = 1000;

// One square as it is painted and stored: it holds the results of Faerben and Drehen, not the
// settings behind them. It knows neither its place nor its size; Draw is handed both, with the
// centre in X and Y and HalfSize as half of Size.
class TPatternQuadratInfo {
public:
    TPatternQuadratInfo(TARGB Farbe1, TARGB Farbe2, TBlendFillType Verlauf);
    explicit TPatternQuadratInfo(TReader& Reader);
    explicit TPatternQuadratInfo(const TPatternQuadratInfo* Source);

    TARGB Color1() const { return FColor1; }
    TARGB Color2() const { return FColor2; }
    TBlendFillType Verlauf() const { return FVerlauf; }
    float Drehung() const { return FDrehung; }
    void SetDrehung(float Value) { FDrehung = Value; }
    void SetEinfarbig(TARGB Farbe);
    void SetVerlauf(TARGB Farbe1, TARGB Farbe2, TBlendFillType Verlauf);

    void Draw(TGPGraphics* Graphics, float X, float Y, float HalfSize, float Size) const;
    void Write(TWriter& Writer) const;

private:
    TARGB FColor1;
    TARGB FColor2;
    TBlendFillType FVerlauf;
    // In degrees, clockwise as GDI+ turns, about the square's centre. Newly made squares start
    // unturned.
    float FDrehung = 0;
};

class TPatternQuadrateReihe {
public:
    TPatternQuadrateReihe(int Spalten, TARGB Farbe1, TARGB Farbe2, TBlendFillType Verlauf);
    explicit TPatternQuadrateReihe(TReader& Reader);
    explicit TPatternQuadrateReihe(const TPatternQuadrateReihe* Source);

    int Count() const { return int(FQuadrate.size()); }
    // The row keeps ownership; an index outside it gives nullptr. Reducing the columns below Index
    // ends the pointer.
    TPatternQuadratInfo* GetItem(int Index) const;
    void ChangeSpalten(int Spalten);
    void Write(TWriter& Writer) const;

private:
    // Holds no null pointers: Write and the copying constructor follow the entries unchecked.
    std::vector<std::unique_ptr<TPatternQuadratInfo>> FQuadrate;
};

// Keeps two layers: the settings, and the squares that carry the colours and turns worked out from
// them. Faerben and Drehen carry the settings over into the squares, most setters call the one
// that concerns them, and Draw paints what the squares hold. Copying and storing take both layers,
// so a random result survives them unchanged.
class TPatternQuadrate : public TPatternBasic {
public:
    TPatternQuadrate();
    explicit TPatternQuadrate(TReader& Reader);
    explicit TPatternQuadrate(const TPatternBasic* Source);
    ~TPatternQuadrate() override;

    TPatternPtr Clone() const override;
    void CopyValues(const TPatternBasic* Source) override;
    void ReadValues(TReader& Reader) override;
    void Draw(TMyGraphics* Graphics, const TGPRectF& OutRect) override;
    void Write(TWriter& Writer) const override;

    void Faerben();
    void Drehen();
    // The square of column Col in row Row; nullptr where the stored rows have none.
    TPatternQuadratInfo* GetQuadrat(int Col, int Row) const;
    // Top-left corner of the block in OutRect.
    TGPPointF BlockOrigin(const TGPRectF& OutRect) const;
    float BlockWidth() const;
    float BlockHeight() const;

    int Reihen() const { return FReihen; }
    void SetReihen(int Value);
    int Spalten() const { return FSpalten; }
    void SetSpalten(int Value);
    float Groesse() const { return FGroesse; }
    // Draw uses a new size or gap at once, but colours and turns taken from a gradient map stay as
    // sampled until Faerben or Drehen runs again.
    void SetGroesse(float Value) { FGroesse = Value; }
    float Zwischenraum() const { return FZwischenraum; }
    void SetZwischenraum(float Value) { FZwischenraum = Value; }
    float Drehung() const { return FDrehung; }
    void SetDrehung(float Value);
    TBlendFillType DrehVerlauf() const { return FDrehVerlauf; }
    void SetDrehVerlauf(TBlendFillType Value);
    bool DrehInverse() const { return FDrehInverse; }
    void SetDrehInverse(bool Value);
    bool DrehZufall() const { return FDrehZufall; }
    void SetDrehZufall(bool Value);
    TPatternQuadrateFarben Farben() const { return FFarben; }
    void SetFarben(TPatternQuadrateFarben Value);
    TBlendFillType FarbVerlauf() const { return FFarbVerlauf; }
    void SetFarbVerlauf(TBlendFillType Value);
    TARGB Farbe1() const { return FFarbe1; }
    void SetFarbe1(TARGB Value);
    TARGB Farbe2() const { return FFarbe2; }
    void SetFarbe2(TARGB Value);
    const std::vector<TARGB>& FarbenListe() const { return FFarbenListe; }
    // Replaces the list without recolouring; the squares take it up at the next Faerben.
    void SetFarbenListe(const std::vector<TARGB>& Value) { FFarbenListe = Value; }
    TRandomColorRange FarbenZufall() const { return FFarbenZufall; }
    void SetFarbenZufall(TRandomColorRange Value);
    bool FarbenGrau() const { return FFarbenGrau; }
    void SetFarbenGrau(bool Value);
    float HAbstand() const { return FHAbstand; }
    void SetHAbstand(float Value) { FHAbstand = Value; }
    float VAbstand() const { return FVAbstand; }
    void SetVAbstand(float Value) { FVAbstand = Value; }
    TRectAlign HAlign() const { return FHAlign; }
    void SetHAlign(TRectAlign Value) { FHAlign = Value; }
    TRectAlign VAlign() const { return FVAlign; }
    void SetVAlign(TRectAlign Value) { FVAlign = Value; }

    void FarbeAdd(TARGB Color);
    void FarbeInsert(TARGB Color, int Index);
    void FarbeDelete(int Index);
    void FarbeMove(int FromIndex, int ToIndex);
    void FarbenAnzahl(int Anzahl);

private:
    template <typename T>
    void recolourOnChange(T& field, T value);
    template <typename T>
    void rotateOnChange(T& field, T value);
    template <typename TVisit>
    void forEachSquare(TVisit&& Visit) const;

    // After reading a file this may hold more or fewer rows than FReihen, so reach the squares
    // through forEachSquare or GetQuadrat and do not index by FReihen.
    std::vector<std::unique_ptr<TPatternQuadrateReihe>> FQuadrate;
    int FReihen = 10;
    int FSpalten = 10;
    float FGroesse = 30;
    float FZwischenraum = 10;
    // The full turn in degrees, of which Drehen gives each square a share between none and all.
    float FDrehung = 0;
    // With bfColor1 there is no gradient to follow: each square gets the whole of FDrehung, or a
    // random share of it with FDrehZufall.
    TBlendFillType FDrehVerlauf = bfColor1;
    // Swaps which end of the gradient is fully turned; it changes nothing with bfColor1.
    bool FDrehInverse = false;
    bool FDrehZufall = false;
    TPatternQuadrateFarben FFarben = pqfEinfarbig;
    TBlendFillType FFarbVerlauf = bfColor1;
    TARGB FFarbe1 = 0xFFBA55D3;
    // White with alpha 0, so a gradient towards it fades out to transparent.
    TARGB FFarbe2 = 0x00FFFFFF;
    std::vector<TARGB> FFarbenListe{0xFFDB7093, 0xFFD2B48C, 0xFFDA70D6, 0xFFBDB76B};
    TRandomColorRange FFarbenZufall = rcrMiddle;
    bool FFarbenGrau = false;
    // Distances from the near or far edge, without effect on an axis that is centred, as both are
    // by default.
    float FHAbstand = 20;
    float FVAbstand = 20;
    static TRectAlign readAlign(TReader& Reader);

    TRectAlign FHAlign = raCenter;
    TRectAlign FVAlign = raCenter;
};
