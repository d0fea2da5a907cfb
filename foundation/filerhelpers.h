// Persistence of font descriptions and float arrays through the value reader and writer.
#pragma once

#include "foundation/fontdesc.h"

#include <QList>

class TReader;
class TWriter;

using TSingleDynArray = QList<float>;

// String face name, Integer size in points, Integer colour (system colours are negative), then the style.
void WriteFont(TWriter& writer, const TFontDesc& font);
// Sets name, size, colour and style in this order; the character set is left as it is.
void ReadFont(TReader& reader, TFontDesc& font);

// Bold and italic as two Booleans; underline and strike-out are not stored.
void WriteFontStyle(TWriter& writer, TFontStyles style);
TFontStyles ReadFontStyle(TReader& reader);

// The count, then one Float per element.
void WriteSingleArray(TWriter& writer, const TSingleDynArray& values);
// A count that the rest of the stream cannot hold is a read error before anything is allocated.
void ReadSingleArray(TReader& reader, TSingleDynArray& values);
