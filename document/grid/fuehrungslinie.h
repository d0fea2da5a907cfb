// One guide line of a page: a straight line through a pivot at an angle, its visible segment, hit regions,
// capture band and record.
#pragma once

#include "document/fieldbase/feldtypes.h"
#include "foundation/programtypes.h"
#include "foundation/systemservices.h"
#include "platform/gdiplus/gptypes.h"

#include <QPoint>
#include <QString>

#include <array>
#include <memory>

class TFeldBasis;
class TFuehrungslinien;
class TGPRegion;
class TMyGraphics;
class TReader;
class TRegion;
class TWriter;

class TFuehrungslinie {
public:
    // A new line with the owner's next ID, shown and capturing. The segment follows with UpdatePosition.
    TFuehrungslinie(TFuehrungslinien* Owner, float X, float Y, float Drehung);
    // A line read from its record, with the owner's next ID.
    TFuehrungslinie(TFuehrungslinien* Owner, TReader& Reader);
    // A full copy (owner and ID included); the copy has no capture band.
    explicit TFuehrungslinie(const TFuehrungslinie* Source);
    ~TFuehrungslinie();
    TFuehrungslinie(const TFuehrungslinie&) = delete;
    TFuehrungslinie& operator=(const TFuehrungslinie&) = delete;

    std::unique_ptr<TFuehrungslinie> Clone() const { return std::make_unique<TFuehrungslinie>(this); }
    void Assign(const TFuehrungslinie& Source) { CopyFrom(Source); }

    // Reads pivot, angle (normalised) and the two flags; a value that is not finite ends the read.
    void Read(TReader& Reader);
    // The line record, beginning with True.
    void Write(TWriter& Writer) const;

    // Recomputes the segment in the output rectangle (origin 0, 0) and the hit-band offsets; drops the hit regions.
    void UpdatePosition(const TGPRectF& OutRect);
    // The band of half-width Delta around the visible segment in which moved fields are captured.
    void CreateRgnCatch(const TGPRectF& OutRect, float Delta);
    void ClearRgnCatch();
    // Drops the line hit region (the pivot region stays).
    void ClearRegions();
    // The rounded point lies in the line's hit band; never for a hidden line.
    bool IsHitLinie(float X, float Y);
    // The rounded point lies in the pivot circle, also for a hidden line.
    bool IsHitPunkt(float X, float Y);
    // Hit test that sets the screen cursor for what a drag would do.
    bool Touched(float X, float Y, TShiftState Shift);
    // Moves the pivot by the non-zero deltas.
    void MoveLine(float DeltaX, float DeltaY);
    // Keeps the point held on a rotated line on it while the field moves by dx, dy.
    void MoveOnLine(const TFeldBasis* Feld, float& TouchX, float& TouchY, float& dx, float& dy) const;
    // Capture of one step of a moving field: by its snap point (CheckSnapPos) or by the points of its rotated bounds.
    bool FeldEinfangen(TFeldBasis* Feld, bool CheckSnapPos, float& dx, float& dy, TTouchPos& TouchPos);
    // Corrects dx or dy so that the point (AktX, AktY) of the field lands on the line.
    void UpdateMovingPos(TFeldBasis* Feld, float AktX, float AktY, float& dx, float& dy);

    // The segment in the white pen, the pivot image of the active line, the segment in the line's pen.
    void DrawLine(TMyGraphics& Graphics, bool Aktiv);
    // A capturing line: white, then the touched-line pen.
    void DrawTouchedLine(TMyGraphics& Graphics) const;

    QString Name() const;
    QString GetBezeichnung() const { return QStringLiteral("~Führunglinie:~ ") + Name(); }
    void ShowHint() const;
    bool IstHorizontal() const { return FDrehung == 0; }
    bool IstVertikal() const { return FDrehung == 90; }

    TFuehrungslinien* Owner() const { return FOwner; }
    void SetOwner(TFuehrungslinien* Value) { FOwner = Value; }
    int ID() const { return FID; }
    void SetID(int Value) { FID = Value; }
    float DrehPosX() const { return FDrehPosX; }
    float DrehPosY() const { return FDrehPosY; }
    TGPPointF DrehPos() const { return TGPPointF(FDrehPosX, FDrehPosY); }
    void SetDrehPosX(float Value);
    void SetDrehPosY(float Value);
    void SetDrehPos(const TGPPointF& Value);
    float Drehung() const { return FDrehung; }
    // Normalises into -45 .. 135 by one half turn and sets tangent and line type; the segment is left for the owner.
    void SetDrehung(float D);
    bool Sichtbar() const { return FSichtbar; }
    void SetSichtbar(bool Value) { FSichtbar = Value; }
    bool Einfangen() const { return FEinfangen; }
    void SetEinfangen(bool Value) { FEinfangen = Value; }
    double Tangenz() const { return FTangenz; }
    TLineType LineType() const { return FLineType; }
    float StartX() const { return FStartX; }
    float StartY() const { return FStartY; }
    float EndeX() const { return FEndeX; }
    float EndeY() const { return FEndeY; }
    const TGPRegion* RgnCatch() const { return FRgnCatch.get(); }
    const TRegion* RgnLinie() const { return FRgnLinie.get(); }

private:
    void CopyFrom(const TFuehrungslinie& Source);
    // The line's hit band at the owner's zoom; none for a list without zoom (a copy).
    void createRgnLinie();
    void createRgnPunkt();

    TFuehrungslinien* FOwner;
    int FID = 0;
    float FDrehPosX = 0;
    float FDrehPosY = 0;
    float FDrehung = 0;
    bool FSichtbar = true;
    bool FEinfangen = true;
    double FTangenz = 0;
    TLineType FLineType = ltHorizontal;
    float FStartX = 0;
    float FStartY = 0;
    float FEndeX = 0;
    float FEndeY = 0;
    std::array<QPoint, 4> FDelta{};
    std::unique_ptr<TGPRegion> FRgnCatch;
    std::unique_ptr<TRegion> FRgnLinie;
    std::unique_ptr<TRegion> FRgnPunkt;
};
