// Values of the FormText stream that need checking or widening: enumeration ordinals, colours, font sizes.
#pragma once

#include "platform/wintypes.h"

class TReader;
class TWriter;

// An Integer ordinal; a value outside 0..MaxValue is a damaged stream (EReadError).
int ReadMFTOrdinal(TReader& reader, int maxValue);
// Colours are unsigned 32-bit values stored as 64-bit integers and read back truncated.
TARGB ReadMFTColor(TReader& reader);
void WriteMFTColor(TWriter& writer, TARGB color);
// A font size in points; NaN, a size that is not positive or an absurd one reads as inherited.
float ReadMFTFontSize(TReader& reader);
