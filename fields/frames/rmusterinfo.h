// Pattern frame lines: one profiled line of a pattern frame, the list of them, and the side profiles.
#pragma once

#include "foundation/storedrange.h"
#include "platform/gdiplus/gdiplus.h"

#include <QPainter>

#include <array>
#include <memory>
#include <vector>

class TMyGraphics;
class TReader;
class TWriter;

// Which level the first and the second excursion of a cycle reach.
enum TRMusterType : int32_t { rmType1, rmType2, rmType3, rmType4 };
constexpr int RMusterTypeLast = rmType4;
// The shape of a transition between levels.
enum TRSteigType : int32_t {
    rstTypeA,
    rstTypeB,
    rstTypeC,
    rstTypeD,
    rstTypeE,
    rstTypeF,
    rstTypeG,
    rstTypeH,
    rstTypeI,
    rstTypeJ,
    rstTypeK
};
constexpr int RSteigTypeLast = rstTypeK;

// A coloured line's colour count beyond this is a damaged file (each colour takes at least two bytes anyway).
constexpr int MaxMusterColors = 4096;

// What the pattern-line grid and dialogs offer, lengths in tenths of a millimetre, sections as fractions of the cycle.
// A line read from a file comes into these ranges.
constexpr TStoredRange RMusterDickeRange{1, 20};
constexpr TStoredRange RMusterAbstandRange{0, 100};
constexpr TStoredRange RMusterLaengeRange{10, 500};
constexpr TStoredRange RMusterHoeheRange{0, 100};
constexpr TStoredRange RMusterColorWidthRange{10, 500};
constexpr TStoredRange RMusterAbschnittARange{0, 0.5f};
constexpr TStoredRange RMusterSteigungRange{-0.9f, 1.5f};
constexpr TStoredRange RMusterFlachRange{-0.5f, 0.7f};

class TRMusterInfo {
public:
    TRMusterInfo() = default;
    explicit TRMusterInfo(TReader& Reader) { Read(Reader); }
    explicit TRMusterInfo(const TRMusterInfo* Source) { Copy(Source); }

    void Copy(const TRMusterInfo* Source) { *this = *Source; }
    void Read(TReader& Reader);
    void Write(TWriter& Writer) const;
    // Every length and section in the range the grid and the dialogs offer.
    void ClampStored();

    // One side of the profile appended to Path from its last point: the top side left to right (bottom side,
    // Unten, right to left); the right side top to bottom (left side, Links, bottom to top).
    void DrawMusterH(TGPGraphicsPath& Path, const TGPRectF& OutRect, bool Unten, float HoeheO, float HoeheU,
                     float MLaenge, float LDicke) const;
    void DrawMusterV(TGPGraphicsPath& Path, const TGPRectF& OutRect, bool Links, float HoeheO, float HoeheU,
                     float MLaenge, float LDicke) const;
    // The whole closed profile round R (the start point included).
    void BuildFramePath(TGPGraphicsPath& Path, const TGPRectF& R) const;
    // Previews: two cycles in a cell of a widget, and the top side in OutRect.
    void DrawMuster(QPainter& Canvas, const QRect& CellRect) const;
    void DrawMuster(TMyGraphics& Graphics, const TGPRectF& OutRect) const;

    TRMusterType Typ = rmType1;
    TARGB Farbe = 0xFF008000;
    float Dicke = 2.0f;
    float Abstand = 50.0f;
    bool Dynamisch = false;
    float HoeheO = 25.0f;
    float HoeheU = 25.0f;
    float Laenge = 100.0f;
    // Sections A to I as fractions of the cycle; I is stored, the painter gives I the rest of the cycle.
    std::array<float, 9> Abschnitt{0.12f, 0.0f, 0.25f, 0.0f, 0.25f, 0.0f, 0.25f, 0.0f, 0.13f};
    // Transitions B, D, F, H.
    std::array<TRSteigType, 4> Steigung{rstTypeA, rstTypeA, rstTypeA, rstTypeA};
    bool Colored = false;
    bool Oszilated = true;
    std::vector<TARGB> Colors{0xFFFF0000, 0xFFFFFF00, 0xFF008000};
    float ColorWidth = 100.0f;

    bool operator==(const TRMusterInfo&) const = default;

private:
    struct TProfile;
    void drawProfile(TGPGraphicsPath& Path, TProfile& P) const;
};

// The colours a coloured line runs through: forth and, above two colours when oscillating, back without the ends.
std::vector<TARGB> MusterBandColors(const TRMusterInfo& Info);

class TRMusterInfos {
public:
    // One default pattern line.
    TRMusterInfos();
    void Copy(const TRMusterInfos& Source);
    void Read(TReader& Reader);
    void Write(TWriter& Writer) const;
    int Count() const { return int(FInfos.size()); }
    TRMusterInfo* GetInfo(int Idx) const { return FInfos.at(size_t(Idx)).get(); }
    void Add(std::unique_ptr<TRMusterInfo> Info) { FInfos.push_back(std::move(Info)); }
    // Index is clamped into 0..Count.
    void Insert(int Index, std::unique_ptr<TRMusterInfo> Info);
    void Delete(int Index);
    void Move(int FromIndex, int ToIndex);
    void Clear() { FInfos.clear(); }

private:
    std::vector<std::unique_ptr<TRMusterInfo>> FInfos;
};
