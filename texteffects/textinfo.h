// Text arrangement settings of a text-bearing field: direction, alignment, block switches, circle and path text.
#pragma once

#include "platform/gdiplus/gdiplus.h"
#include "platform/gdiplus/gpstringformat.h"
#include "text/glyphs/justification.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class TMyGraphics;
class TReader;
class TWriter;

enum TTextRichtung : int {
    trNormal,
    trNachUnten,
    trNachOben,
    trGedreht,
    trSenkrecht,
    trKreisfoermig,
    trGeschwungen,
    trFormFuellung,
    trDeformiert
};
enum TKreisTextArt : int { ktaVollkreis, ktaHalbOben, ktaHalbUnten };
enum TTextPfadTyp : int {
    tptEllipseObenO,
    tptEllipseUntenO,
    tptKreisObenO,
    tptKreisUntenO,
    tptKurve,
    tptBezier3,
    tptBezier4,
    tptBezier5,
    tptBezier7,
    tptEllipseObenU,
    tptEllipseUntenU,
    tptKreisObenU,
    tptKreisUntenU
};

using TTextPointList = std::vector<TGPPointF>;

// The control points of the path kinds that can be edited. Most fields keep the defaults: they share one set, and a
// field gets its own copy when it changes a point.
struct TTextPoints {
    TTextPointList Curve, Bezier3, Bezier4, Bezier5, Bezier7;
    bool operator==(const TTextPoints&) const = default;
};

// One caption per path kind, in the order the settings frames list them.
struct TTextPfadTypCaption {
    TTextPfadTyp kind;
    QString caption;
};
// The program-wide caption list; the curve's caption keeps its "%d" for the caller to fill.
const std::vector<TTextPfadTypCaption>& TextPfadTypen();

class TTextInfo {
public:
    TTextInfo();
    explicit TTextInfo(const TTextInfo* Source);
    ~TTextInfo();
    TTextInfo(const TTextInfo&) = delete;
    TTextInfo& operator=(const TTextInfo&) = delete;

    void Assign(const TTextInfo* TextInfo);
    // The layout of the current file version.
    void Read(TReader& Reader);
    void Write(TWriter& Writer) const;

    float AktAngle() const;
    TAlignment AktHorzAlignment() const;
    TBTJustification AktJustification() const;
    TStringAlignment AktAlignmentH() const;
    TStringAlignment GetHorzAlignment() const { return AktAlignmentH(); }
    void SetHorzAlignment(TStringAlignment Alignment);
    // Tenths of a degree.
    void SetAngle(int Value);
    // Filled anew on every call; use it before asking again.
    const TGPStringFormat* StringFormat() const;
    bool OnlyOneLine(const QString& Text) const;
    QString UseLFExChars() const;
    bool CanEditTextPath() const;
    bool CanEditTextRect() const { return FTextRichtung != trFormFuellung; }
    bool Senkrecht() const { return FTextRichtung == trSenkrecht; }
    bool Kreisfoermig() const { return FTextRichtung == trKreisfoermig; }

    // The text path of the current kind in TxtRect; null for an unknown kind or too few points.
    std::unique_ptr<TGPGraphicsPath> CreatePath(const TGPRectF& TxtRect, float Offset) const;
    void DrawPath(TMyGraphics* Graphics, const TGPRectF& TxtRect, float Size) const;
    // Index of the control point under MousePos, -1 for the last point, -2 for none.
    int FindCtrlPoint(const TGPPointF& MousePos, const TGPRectF& TxtRect, float Size) const;
    bool CurveIsHit(const TGPPointF& MousePos, const TGPRectF& TxtRect) const;
    int PointAdd(const TGPPointF& MousePos, const TGPRectF& TxtRect);
    void PointDel(int PointIdx);
    void PointMove(const TGPPointF& MousePos, const TGPRectF& TxtRect, int PointIdx);

    TTextRichtung TextRichtung() const { return FTextRichtung; }
    void SetTextRichtung(TTextRichtung v) { FTextRichtung = v; }
    TStringAlignment AlignmentH() const { return FAlignmentH; }
    void SetAlignmentH(TStringAlignment v) { FAlignmentH = v; }
    TStringAlignment AlignmentV() const { return FAlignmentV; }
    void SetAlignmentV(TStringAlignment v) { FAlignmentV = v; }
    float TxtAngle() const { return FAngle; }
    void SetTxtAngle(float v) { FAngle = v; }
    bool NeueAusricht() const { return FNeueAusricht; }
    void SetNeueAusricht(bool v) { FNeueAusricht = v; }
    TBTJustification Justification() const { return FJustification; }
    void SetJustification(TBTJustification v) { FJustification = v; }
    float Zeilenhoehe() const { return FZeilenhoehe; }
    void SetZeilenhoehe(float v) { FZeilenhoehe = v; }
    bool AddDescent() const { return FAddDescent; }
    void SetAddDescent(bool v) { FAddDescent = v; }
    bool VarCharWidth() const { return FVarCharWidth; }
    void SetVarCharWidth(bool v) { FVarCharWidth = v; }
    bool TextFill() const { return FTextFill; }
    void SetTextFill(bool v) { FTextFill = v; }
    bool LFExchange() const { return FLFExchange; }
    void SetLFExchange(bool v) { FLFExchange = v; }
    QString LFExChars() const { return FLFExChars; }
    void SetLFExChars(const QString& v) { FLFExChars = v; }
    bool MultiLines() const { return FMultiLines; }
    void SetMultiLines(bool v) { FMultiLines = v; }
    bool WordBreak() const { return FWordBreak; }
    void SetWordBreak(bool v) { FWordBreak = v; }
    TKreisTextArt KreisTextArt() const { return FKreisTextArt; }
    void SetKreisTextArt(TKreisTextArt v) { FKreisTextArt = v; }
    float VonWinkel() const { return FVonWinkel; }
    void SetVonWinkel(float v) { FVonWinkel = v; }
    float BisWinkel() const { return FBisWinkel; }
    void SetBisWinkel(float v) { FBisWinkel = v; }
    bool Umgekehrt() const { return FUmgekehrt; }
    void SetUmgekehrt(bool v) { FUmgekehrt = v; }
    TTextPfadTyp TextPfadTyp() const { return FTextPfadTyp; }
    void SetTextPfadTyp(TTextPfadTyp v) { FTextPfadTyp = v; }
    const TTextPointList& CurvePts() const { return FPoints->Curve; }
    void SetCurvePts(const TTextPointList& v) { ownPoints().Curve = v; }
    const TTextPointList& Bezier3Pts() const { return FPoints->Bezier3; }
    void SetBezier3Pts(const TTextPointList& v) { ownPoints().Bezier3 = v; }
    const TTextPointList& Bezier4Pts() const { return FPoints->Bezier4; }
    void SetBezier4Pts(const TTextPointList& v) { ownPoints().Bezier4 = v; }
    const TTextPointList& Bezier5Pts() const { return FPoints->Bezier5; }
    void SetBezier5Pts(const TTextPointList& v) { ownPoints().Bezier5 = v; }
    const TTextPointList& Bezier7Pts() const { return FPoints->Bezier7; }
    void SetBezier7Pts(const TTextPointList& v) { ownPoints().Bezier7 = v; }
    bool RotateChars() const { return FRotateChars; }
    void SetRotateChars(bool v) { FRotateChars = v; }

private:
    // The points to change: shared ones are copied first.
    TTextPoints& ownPoints();
    // The point list of an editable kind, null for the others.
    TTextPointList* editablePoints();
    const TTextPointList* editablePoints() const;

    TTextRichtung FTextRichtung = trNormal;
    TStringAlignment FAlignmentV = StringAlignmentCenter;
    bool FNeueAusricht = true;
    TBTJustification FJustification = btjustCenter;
    float FZeilenhoehe = 1.0f;
    bool FAddDescent = false;
    bool FVarCharWidth = false;
    bool FTextFill = false;
    bool FLFExchange = true;
    QString FLFExChars;
    TStringAlignment FAlignmentH = StringAlignmentCenter;
    bool FWordBreak = false;
    bool FMultiLines = false;
    float FAngle = 45;
    TKreisTextArt FKreisTextArt = ktaHalbOben;
    float FVonWinkel = 225;
    float FBisWinkel = 45;
    bool FUmgekehrt = false;
    TTextPfadTyp FTextPfadTyp = tptEllipseObenO;
    std::shared_ptr<TTextPoints> FPoints;
    bool FRotateChars = true;
    // Made when first asked for: most fields never lay out through it.
    mutable std::unique_ptr<TGPStringFormat> FStringFormat;
};
