// The guide lines of a page: shared settings, pens and pivot image, the active line and its mouse dragging,
// capture of moved fields, undo steps and the guide-line record.
#pragma once

#include "document/fieldbase/feldtypes.h"
#include "foundation/objpool.h"
#include "foundation/systemservices.h"
#include "platform/gdiplus/gppen.h"
#include "platform/gdiplus/gptypes.h"

#include <QString>

#include <memory>

class TFeldBasis;
class TFuehrungslinie;
class TGPBitmap;
class TLayoutBereich;
class TMyGraphics;
class TPreviewBasis;
class TReader;
class TWriter;

class TFuehrungslinien {
public:
    // Hidden, no lines, the default colours and capture, zoom 100.
    explicit TFuehrungslinien(TPreviewBasis* Preview);
    // A copy for editing and undo: no window and zoom 0 (so it builds no hit regions); its lines keep the source's
    // list as owner.
    explicit TFuehrungslinien(const TFuehrungslinien* Source);
    ~TFuehrungslinien();
    TFuehrungslinien(const TFuehrungslinien&) = delete;
    TFuehrungslinien& operator=(const TFuehrungslinien&) = delete;

    std::unique_ptr<TFuehrungslinien> Clone() const { return std::make_unique<TFuehrungslinien>(this); }

    void Read(TReader& Reader);
    void Write(TWriter& Writer) const;
    // Copies of Source's lines and its settings; the active line stays active when the copy still has its ID.
    void Assign(const TFuehrungslinien& Source);
    // No lines, the creation values (ObjRastPunkt excepted), zoom 100.
    void Clear();

    // --- The lines
    // Inserts in ID order, the list owns the line; NewID gives it the next free ID first.
    TFuehrungslinie* AddLinie(std::unique_ptr<TFuehrungslinie> Linie, bool NewID);
    void AddActiveLine(std::unique_ptr<TFuehrungslinie> Linie, bool NewID);
    TFuehrungslinie* ActivateLine(int ID);
    void ClearAktLinie();
    void CreateNewLine(int SeitenID, float X, float Y, float Drehung);
    bool DeleteAktLinie(int SeitenID);
    void DelLinie(TFuehrungslinie* Linie);
    void DelLinie(int ID);
    TFuehrungslinie* FindLine(int ID) const;
    // The highest ID plus 1; 1 for an empty list.
    int NewID() const;
    int Count() const { return FLinien.Count(); }
    TFuehrungslinie* Linie(int Index) const { return FLinien.Items(Index); }
    bool HatLinien() const { return FLinien.Count() > 0; }
    void FillStrings(TStringObjects<TFuehrungslinie>& Strings) const;

    // --- Drawing
    // Every line, inside an area clipped to the area and its bleed (DoOffset: the graphics is in area coordinates).
    void DrawLines(TMyGraphics& Graphics, int Zoom, const TLayoutBereich* Bereich, bool DoOffset);
    void DrawTouched(TMyGraphics& Graphics) const;

    // --- Mouse
    bool IsHitLinie(float X, float Y);
    bool Touched(int SeitenID, float X, float Y, TShiftState Shift);
    bool EndMoving();
    void EndLineMoving() {}
    bool ShiftKeyDown();
    bool ShiftKeyUp();

    // --- Capture of a moved field
    void StartObjMoving();
    void EndObjMoving();
    bool FeldEinfangen(TFeldBasis* Feld, float& dx, float& dy, bool ShiftKey);

    // The page rectangle the segments are clipped to; recomputes every line and its capture band.
    void UpdatePosition(const TGPRectF& OutRect);
    void UpdateZoom(int Zoom);

    // --- Settings
    bool Sichtbar() const { return FSichtbar; }
    void SetSichtbar(bool Value);
    TARGB Farbe() const { return FFarbe; }
    void SetFarbe(TARGB Value);
    TARGB AktFarbe() const { return FAktFarbe; }
    void SetAktFarbe(TARGB Value);
    TARGB BerFarbe() const { return FBerFarbe; }
    void SetBerFarbe(TARGB Value);
    float FangDelta() const { return FFangDelta; }
    void SetFangDelta(float Value) { FFangDelta = Value; }
    bool Einfangen() const { return FEinfangen; }
    void SetEinfangen(bool Value) { FEinfangen = Value; }
    bool ObjRastPunkt() const { return FObjRastPunkt; }
    void SetObjRastPunkt(bool Value) { FObjRastPunkt = Value; }

    // --- State read by the lines and the painter
    TFuehrungslinie* AktLinie() const { return FAktLinie; }
    void SetAktLinie(TFuehrungslinie* Value) { FAktLinie = Value; }
    TPreviewBasis* Preview() const { return FPreview; }
    const TGPRectF& OutRect() const { return FOutRect; }
    int AktZoom() const { return FAktZoom; }
    TTouchPos TouchPos() const { return FTouchPos; }
    TFuehrungslinie* TouchedHLine() const { return FTouchedHLine; }
    TFuehrungslinie* TouchedVLine() const { return FTouchedVLine; }
    TFuehrungslinie* TouchedDLine() const { return FTouchedDLine; }
    void SetTouchPoint(float X, float Y)
    {
        FTouchPosX = X;
        FTouchPosY = Y;
    }
    bool LineMoving() const { return FLineMoving || FPointMoving || FRotating; }
    const QString& Aktion() const { return FAktion; }
    const TGPPen& WhitePen() const { return FWhitePen; }
    const TGPPen& LinePen() const { return FLinePen; }
    const TGPPen& ALinePen() const { return FALinePen; }
    const TGPPen& TLinePen() const { return FTLinePen; }
    // The pivot image, made on demand at the current zoom; nil for a list without zoom.
    TGPBitmap* DrehPunkt();

private:
    void invalidate() const;
    void lineChanged();
    // A point of the window moved into page coordinates when one area is shown alone.
    void toPage(float& X, float& Y) const;

    TObjPool<TFuehrungslinie> FLinien;
    bool FSichtbar = false;
    TARGB FFarbe = 0xFF0000FF;
    TARGB FAktFarbe = 0xFFFF0000;
    TARGB FBerFarbe = 0xFFFFA500;
    float FFangDelta = 20;
    bool FEinfangen = true;
    bool FObjRastPunkt = false;
    TGPPen FWhitePen;
    TGPPen FLinePen;
    TGPPen FALinePen;
    TGPPen FTLinePen;
    std::unique_ptr<TGPBitmap> FDrehPunkt;
    TPreviewBasis* FPreview;
    TGPRectF FOutRect;
    int FAktZoom = 0;
    TFuehrungslinie* FAktLinie = nullptr;
    bool FLineMoving = false;
    bool FPointMoving = false;
    bool FRotating = false;
    bool FIsTouched = false;
    TTouchPos FTouchPos = tpNone;
    TFuehrungslinie* FTouchedDLine = nullptr;
    TFuehrungslinie* FTouchedHLine = nullptr;
    TFuehrungslinie* FTouchedVLine = nullptr;
    float FTouchPosX = 0;
    float FTouchPosY = 0;
    float FLastPosX = 0;
    float FLastPosY = 0;
    float FDeltaX = 0;
    float FDeltaY = 0;
    QString FAktion;
};
