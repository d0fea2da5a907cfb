// Parameter holders of outline forms: bulged sides, regular polygons and stars, rounded corners.
#pragma once

#include "foundation/storedrange.h"

#include <cstdint>
#include <functional>

class TReader;
class TWriter;

// Common base, so that one change handler can serve all three holders of an owner.
class TShapeInfos {
public:
    virtual ~TShapeInfos() = default;
};

using TShapeInfosChanged = std::function<void(TShapeInfos* Sender)>;

// What the form panels offer (lengths in tenths of a millimetre, the rounding as a fraction). A stored value outside
// is brought into the range when read: a bulge, rounding or sharpness of 1e9 makes outlines whose drawing has no
// bound, and so does a corner count of 2^31.
constexpr TStoredRange BuchtungRange{-300, 300};
constexpr int PolygonEckenMin = 3;
constexpr int PolygonEckenMax = 99;
// The three-dimensional star offers fewer points: each is drawn as faces of its own.
constexpr int Stern3DEckenMax = 8;
constexpr TStoredRange PolygonDrehungRange{-180, 360};
constexpr TStoredRange PolygonSchaerfeRange{0, 99};
constexpr TStoredRange PolygonAbrundungRange{0, 0.99f};
constexpr TStoredRange RundungRange{0, 300};

// Bulges of the top, right, bottom and left side.
class TBuchtungenInfos : public TShapeInfos {
public:
    // Every value zero, no handler: a container for copying and persisting.
    TBuchtungenInfos() = default;
    // The form's defaults, reporting every change to onChanged.
    explicit TBuchtungenInfos(TShapeInfosChanged onChanged);

    float BuchtungO() const { return FBuchtungO; }
    float BuchtungR() const { return FBuchtungR; }
    float BuchtungU() const { return FBuchtungU; }
    float BuchtungL() const { return FBuchtungL; }
    void SetBuchtungO(float value);
    void SetBuchtungR(float value);
    void SetBuchtungU(float value);
    void SetBuchtungL(float value);

    // Copies the values and the source's handler, then reports once.
    void Assign(const TBuchtungenInfos& source);
    // Copies the values (bit for bit, a -0 stays -0), keeping this holder's own handler, then reports once.
    void CopyValues(const TBuchtungenInfos& source);
    // Stores the values as they come, without reporting.
    void Read(TReader& reader);
    void Write(TWriter& writer) const;
    // Brings every value into the range its panel offers (see the ranges above); Read does so itself.
    void ClampStored();

private:
    void Changed();

    float FBuchtungO = 0;
    float FBuchtungR = 0;
    float FBuchtungU = 0;
    float FBuchtungL = 0;
    TShapeInfosChanged FOnChanged;
};

// Regular polygons and stars: corners, rotation, sharpness, rounding and relative sizing.
class TPolygonInfos : public TShapeInfos {
public:
    TPolygonInfos() = default;
    explicit TPolygonInfos(TShapeInfosChanged onChanged);

    int32_t Ecken() const { return FEcken; }
    float Drehung() const { return FDrehung; }
    float Schaerfe() const { return FSchaerfe; }
    float Abrundung() const { return FAbrundung; }
    bool Relativ() const { return FRelativ; }
    int32_t RelValue() const { return FRelValue; }
    void SetEcken(int32_t value);
    void SetDrehung(float value);
    void SetSchaerfe(float value);
    void SetAbrundung(float value);
    void SetRelativ(bool value);
    void SetRelValue(int32_t value);

    void Assign(const TPolygonInfos& source);
    void CopyValues(const TPolygonInfos& source);
    void Read(TReader& reader);
    void Write(TWriter& writer) const;
    // Brings every value into the range its panel offers (see the ranges above); Read does so itself.
    void ClampStored();

private:
    void Changed();

    int32_t FEcken = 0;
    float FDrehung = 0;
    float FSchaerfe = 0;
    float FAbrundung = 0;
    bool FRelativ = false;
    int32_t FRelValue = 0;
    TShapeInfosChanged FOnChanged;
};

// Rounded corners: which corners (top left, top right, bottom left, bottom right) and the rounding settings.
class TRundungenInfos : public TShapeInfos {
public:
    TRundungenInfos() = default;
    explicit TRundungenInfos(TShapeInfosChanged onChanged);

    bool EckeOL() const { return FEckeOL; }
    bool EckeOR() const { return FEckeOR; }
    bool EckeUL() const { return FEckeUL; }
    bool EckeUR() const { return FEckeUR; }
    bool RundungG() const { return FRundungG; }
    float RundungA() const { return FRundungA; }
    float RundungH() const { return FRundungH; }
    float RundungV() const { return FRundungV; }
    void SetEckeOL(bool value);
    void SetEckeOR(bool value);
    void SetEckeUL(bool value);
    void SetEckeUR(bool value);
    void SetRundungG(bool value);
    void SetRundungA(float value);
    void SetRundungH(float value);
    void SetRundungV(float value);

    void Assign(const TRundungenInfos& source);
    void CopyValues(const TRundungenInfos& source);
    void Read(TReader& reader);
    void Write(TWriter& writer) const;
    // Brings every value into the range its panel offers (see the ranges above); Read does so itself.
    void ClampStored();

private:
    void Changed();

    bool FEckeOL = false;
    bool FEckeOR = false;
    bool FEckeUL = false;
    bool FEckeUR = false;
    bool FRundungG = false;
    float FRundungA = 0;
    float FRundungH = 0;
    float FRundungV = 0;
    TShapeInfosChanged FOnChanged;
};
