// Values of the FormText stream that need checking or widening: enumeration ordinals, colours, font sizes, paragraph
// lengths.
#pragma once

#include "foundation/storedrange.h"
#include "platform/wintypes.h"

class TReader;
class TWriter;

// An Integer ordinal; a value outside 0..MaxValue is a damaged stream (EReadError).
int ReadMFTOrdinal(TReader& reader, int maxValue);
// Colours are unsigned 32-bit values stored as 64-bit integers and read back truncated.
TARGB ReadMFTColor(TReader& reader);
void WriteMFTColor(TWriter& writer, TARGB color);
// The font sizes the font dialog offers, in points.
constexpr TStoredRange MFTFontSizeRange{4, 1500};
// A font size in points; NaN, a size that is not positive or an absurd one reads as inherited, any other comes
// into MFTFontSizeRange: a text of tiny letters would stack its lines at one place.
float ReadMFTFontSize(TReader& reader);

// The program makes paragraphs of no margins or indents and single spacing only. What a stream holds beyond that
// comes into these ranges (tenths of a millimetre, the factor of proportional spacing): nothing negative moves a
// line up over the one before, and no spacing stacks many lines at one place, so the lines laid out and kept stay
// those the device shows.
constexpr TStoredRange MFTParaLengthRange{0, 1000};
constexpr TStoredRange MFTProportionalRange{0.25f, 10};
float ReadMFTParaLength(TReader& reader);
// A factor of nothing, below nothing or no number is damage, not a close spacing: it reads as single spacing.
float ReadMFTProportional(TReader& reader);
