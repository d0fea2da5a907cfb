// Frame line: one line of a frame with colour, width, distance and the corner figure of its corner type.
#pragma once

#include "foundation/storedrange.h"
#include "platform/gdiplus/gdiplus.h"

class TMyGraphics;
class TReader;
class TWriter;
class TRahmenInfos;

enum TRLEckenTyp : int32_t {
    rletEckig,
    rletSchraeg,
    rletRund,
    rletKonkavEcke1,
    rletKonkavRund1,
    rletKonkavRund2,
    rletKonkavEcke2,
    rletKonkavRund3,
    rletKonkavEcke3,
    rletKonkavRund4,
    rletKonkavKreis90,
    rletKonvexQuadrat,
    rletKonvexKreis1,
    rletKonvexKreis2,
    rletKonvexKreis90,
    rletKonkavRund5,
    rletKonkavRund6
};
constexpr int RLEckenTypCount = 17;

// What the frame-lines panel offers, in tenths of a millimetre; a stored line reads with its width and distance in these
// ranges, its corner size no larger (smaller corners cost nothing, and older layouts hold them). Each line is thus at
// least a tenth of a millimetre inside the one before, so that no more lines are drawn than the frame has room for.
constexpr TStoredRange RLinienDickeRange{1, 90};
constexpr TStoredRange RLinienAbstandRange{0, 100};
constexpr TStoredRange RLinienDeltaRange{10, 500};

class TRLinienInfo {
public:
    TRLinienInfo(TRahmenInfos* Parent, TARGB Farbe, float Dicke, float Abstand);
    TRLinienInfo(TRahmenInfos* Parent, TRLEckenTyp Typ, TARGB Farbe, float Dicke, float Abstand, float Delta);
    // Same parent and values as Source.
    TRLinienInfo(const TRLinienInfo& Source);
    TRLinienInfo(TRahmenInfos* Parent, TReader& Reader);
    TRLinienInfo& operator=(const TRLinienInfo&) = delete;
    virtual ~TRLinienInfo() = default;

    virtual void Copy(const TRLinienInfo& Source);
    virtual void Write(TWriter& Writer) const;
    void Read(TReader& Reader);

    TRahmenInfos* Parent() const { return FParent; }
    void SetParent(TRahmenInfos* Parent) { FParent = Parent; }
    TARGB Farbe() const { return FFarbe; }
    void SetFarbe(TARGB Value);
    float Dicke() const { return FDicke; }
    void SetDicke(float Value);
    float Abstand() const { return FAbstand; }
    void SetAbstand(float Value) { FAbstand = Value; }
    TRLEckenTyp Typ() const { return FTyp; }
    void SetTyp(TRLEckenTyp Value);
    float Delta() const { return FDelta; }
    void SetDelta(float Value);
    const TGPPen* LinePen() const { return &FLinePen; }

    float Breite() const { return FDicke + FAbstand; }
    TGPRectF DeflateRect(const TGPRectF& Rect) const;
    void InflateRect(TGPRectF& Rect) const;

    // Resets Path and builds the line's outline in OutRect with corner size Delta.
    void CreateFramePath(TGPGraphicsPath* Path, const TGPRectF& OutRect, float Delta) const;
    // The area inside the line, to clip fills and pictures of a rectangular frame.
    void CreateClippingPath(TGPGraphicsPath* Path, const TGPRectF& OutRect) const;

    void Draw(TMyGraphics* Graphics, const TGPRectF& OutRect) const;
    void DrawPath(TMyGraphics* Graphics, const TGPGraphicsPath* Path) const;
    // Draws Path shrunk by Offset on every side, nothing where that leaves nothing of it; then moves Offset on by this
    // line's width and distance.
    void DrawPath(TMyGraphics* Graphics, const TGPGraphicsPath* Path, float& Offset) const;
    void DrawCornerMarks(TMyGraphics* Graphics, const TGPRectF& Rect) const;

private:
    void makePen();
    // Width, distance and corner within what the panel offers (see the ranges above).
    void clampStored();
    void voidParent() const;

    TRahmenInfos* FParent;
    TARGB FFarbe = 0xFF000000;
    float FDicke = 0;
    float FAbstand = 0;
    TRLEckenTyp FTyp = rletEckig;
    float FDelta = 10;
    TGPPen FLinePen{0xFF000000, 1.0f};
};
