// Small helpers on texts, numbers, rectangles and points that the whole program calls.
#pragma once

#include "foundation/boolstate.h"
#include "foundation/programtypes.h"
#include "platform/wintypes.h"

#include <QByteArray>
#include <QList>
#include <QPointF>
#include <QString>
#include <QStringList>

#include <cmath>
#include <cstdint>
#include <initializer_list>

using TIntegers = QList<int32_t>;

// Where a form is placed.
enum TDlgPos { poDefault, poScreenCenter, poAppCenter, poParentCenter, poActiveCenter };

// Texts

// The character at the 1-based index; QChar(0) outside the text.
QChar CharAt(const QString& S, int Index);
QString IncludeTrailingChar(const QString& S, QChar C);
QString ExcludeTrailingChar(const QString& S, QChar C);
// Removes every character up to code 255 that occurs in Chars; wider characters always stay.
QString RemoveChars(const QString& S, const QString& Chars);
bool IsDigitChar(QChar C);
// From the 1-based index: "-" and digits, skipping the locale's thousands separator, up to the first other character.
QString ExtractNumberText(const QString& P, int Index);
int TextToIntDef(const QString& S, int Default);
// Reads the locale's decimal separator and, for stored texts written elsewhere, the other one too.
double TextToFloatDef(const QString& S, double Default);
QString IntToThousandsText(int N);
QString IntToStrZero(int Value, int Digits);
QString FileSizeToText(int64_t Bytes);
inline QString IfThenStr(bool Cond, const QString& A, const QString& B)
{
    return Cond ? A : B;
}
inline int IfThenInt(bool Cond, int A, int B)
{
    return Cond ? A : B;
}
// Locale-aware, case-insensitive sort in place.
void SortStrings(QStringList& Strings);

// Numbers and lists

inline int IntMax(int A, int B)
{
    return A > B ? A : B;
}
inline int IntMin(int A, int B)
{
    return A < B ? A : B;
}
inline void IncSingle(float& S, float X)
{
    S = S + X;
}
inline void DecSingle(float& S, float X)
{
    S = S - X;
}
inline TIntegers IntArray(std::initializer_list<int32_t> Values)
{
    return TIntegers(Values);
}
template <typename List>
void CopyListItems(const List& Source, List& Dest)
{
    Dest = Source;
}
// Sum (wrapping) of the stream's bytes as little-endian 32-bit words; a trailing remainder is not counted.
int32_t StreamWordSum(const QByteArray& Stream);

// Geometry

float PointAngle(const QPointF& P1, const QPointF& P2);
void NormalizeRect(TRect& R);
bool RectInRect(const TRect& Inner, const TRect& Outer);
TRect CenterRectInRect(const TRect& R, const TRect& Box);
// HMode 0 left, 1 right, 2 centre; VMode 0 top, 1 centre, 2 bottom.
TRect AlignRectInRect(const TRect& R, const TRect& Box, int HMode, int VMode);
TRect SquareInRect(const TRect& Box, int HMode, int VMode);
TRect FitRectProportional(const TRect& Source, const TRect& Box);
THitArea RectHitZone(const TRect& R, int X, int Y, int Distance, int Margin);
void RotatePointSinCos(int& X, int& Y, int CX, int CY, double Sin, double Cos);
void RotatePoint(int& X, int& Y, int CX, int CY, double Angle);

// Round half to even, the program's rounding everywhere.
inline int RoundInt(double Value)
{
    return int(std::nearbyint(Value));
}
