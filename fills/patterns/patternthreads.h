// The threads pattern: a tile of random straight or curved threads, filled as a texture anchored at the origin.
#pragma once

#include "fills/patterns/patternbasic.h"
#include "fills/patterns/patternhelpers.h"
#include "platform/gdiplus/gdiplus.h"

#include <memory>
#include <vector>

// What the fill dialog offers for each value; a stored value outside is brought into the range when read.
using TThreadsRange = TStoredIntRange;
constexpr TThreadsRange ThreadsPatternSizeRange{64, 1024};
constexpr TThreadsRange ThreadsAnzahlRange{50, 10000};
constexpr TThreadsRange ThreadsLaengeRange{50, 1000};
constexpr TThreadsRange ThreadsDrehungRange{0, 360};
constexpr TThreadsRange ThreadsAbweichungRange{0, 45};
constexpr TThreadsRange ThreadsRundungRange{0, 360};
constexpr TThreadsRange ThreadsDickeRange{1, 10};

class TPatternThreads : public TPatternBasic {
public:
    TPatternThreads();
    explicit TPatternThreads(TReader& Reader);
    explicit TPatternThreads(const TPatternBasic* Source);

    TPatternPtr Clone() const override;
    void CopyValues(const TPatternBasic* Source) override;
    void ReadValues(TReader& Reader) override;
    void Draw(TMyGraphics* Graphics, const TGPRectF& OutRect) override;
    void Draw(TMyGraphics*, const TGPRectF&, TFillBasic*) override {}
    void Write(TWriter& Writer) const override;

    // A new tile with new random threads, built when it is next drawn or asked for. A side outside
    // 1 .. MaxThreadTileSide or no colour gives no tile.
    void CreateTexture();
    TGPTextureBrush* Brush() const;

    bool Bezier() const { return FBezier; }
    void SetBezier(bool Value) { FBezier = Value; }
    int PatternSize() const { return FPatternSize; }
    void SetPatternSize(int Value) { FPatternSize = Value; }
    int Anzahl() const { return FAnzahl; }
    void SetAnzahl(int Value) { FAnzahl = Value; }
    int Laenge() const { return FLaenge; }
    void SetLaenge(int Value) { FLaenge = Value; }
    double Drehung() const { return FDrehung; }
    void SetDrehung(double Value) { FDrehung = Value; }
    int Abweichung() const { return FAbweichung; }
    void SetAbweichung(int Value) { FAbweichung = Value; }
    int Rundung() const { return FRundung; }
    void SetRundung(int Value) { FRundung = Value; }
    int Dicke() const { return FDicke; }
    void SetDicke(int Value) { FDicke = Value; }
    bool Zufall() const { return FZufall; }
    void SetZufall(bool Value) { FZufall = Value; }
    bool Quer() const { return FQuer; }
    void SetQuer(bool Value) { FQuer = Value; }

    // 0x00FFFFFF outside the list.
    TARGB GetFarbe(int Index) const;
    void SetFarbe(int Index, TARGB Value);
    void AddFarbe(TARGB Color) { FFarben.push_back(Color); }
    void DeleteFarbe(int Index);
    void MoveFarbe(int FromIndex, int ToIndex);
    int FarbenAnzahl() const { return int(FFarben.size()); }

private:
    // The place in the colour list of a thread's colour.
    size_t randomFarbe() const;
    template <typename TPicture>
    void createLineTexture(TPicture& picture) const;
    template <typename TPicture>
    void createBezierTexture(TPicture& picture) const;
    std::unique_ptr<TGPTextureBrush> buildTexture() const;

    bool FBezier = false;
    int FPatternSize = 256;
    int FAnzahl = 300;
    int FLaenge = 300;
    double FDrehung = 0;
    int FAbweichung = 0;
    int FRundung = 180;
    int FDicke = 1;
    bool FZufall = false;
    bool FQuer = false;
    std::vector<TARGB> FFarben{0xFF008000};
    mutable TLazyTile FTile;
};

// Tiles of the threads pattern are at most this many pixels a side (the working picture is four times that).
constexpr int MaxThreadTileSide = 1024;
