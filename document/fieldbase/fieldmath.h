// Number helpers of the field geometry: clamped rounding and normalised rectangles.
#pragma once

#include "platform/gdiplus/gptypes.h"

// Rounds half to even into the range the window's integer geometry can add and subtract without overflow;
// NaN gives 0. Stored positions may be any finite value, so every float-to-integer step goes through it.
int RoundClamped(double Value);
// The same area with a non-negative width and height.
TGPRectF NormalizedRectF(TGPRectF R);

class TReader;
class TWriter;
// A stored length or angle; a value that is not finite (or does not fit a Single) would poison every later
// calculation, so it ends the read with EReadError.
float ReadFiniteSingle(TReader& Reader);
// Writes a value that ReadFiniteSingle reads back: finite values of the Single range as they are, NaN as 0 and
// anything beyond that range as the largest Single of its sign.
void WriteFiniteSingle(TWriter& Writer, double Value);
