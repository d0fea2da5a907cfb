// Values of the FormText stream that need checking or widening: enumeration ordinals, colours, font sizes, paragraph
// values.
#include "text/formtext/formtextstream.h"

#include "foundation/errors.h"
#include "foundation/filer.h"
#include "text/formtext/formtextpart.h"

namespace {

// Far beyond any card: a letter this size is over 35 metres tall.
constexpr double MaxStoredFontSize = 10000.0;

} // namespace

int ReadMFTOrdinal(TReader& reader, int maxValue)
{
    const int32_t value = reader.ReadInteger();
    if (value < 0 || value > maxValue)
        throw EReadError(errmsg::InvalidPropertyValue());
    return value;
}

TARGB ReadMFTColor(TReader& reader)
{
    return TARGB(uint64_t(reader.ReadInt64()));
}

void WriteMFTColor(TWriter& writer, TARGB color)
{
    writer.WriteInteger(int64_t(color));
}

float ReadMFTFontSize(TReader& reader)
{
    const double size = reader.ReadFloat();
    // Anything else would disorder the font cache or realise a font no one can draw.
    if (!(size > 0) || size > MaxStoredFontSize)
        return MFTInheritedSize;
    return ClampStored(float(size), MFTFontSizeRange);
}

float ReadMFTParaLength(TReader& reader)
{
    return ClampStored(float(reader.ReadFloat()), MFTParaLengthRange);
}

float ReadMFTProportional(TReader& reader)
{
    const float factor = float(reader.ReadFloat());
    return factor > 0 ? ClampStored(factor, MFTProportionalRange) : 1.0f;
}
