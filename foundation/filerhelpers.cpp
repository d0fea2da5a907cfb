// Font description and float array values on the value reader and writer.
#include "foundation/filerhelpers.h"

#include "foundation/filer.h"

namespace {

// The shortest form a Float can take in a stream: a tag and one byte of a small Integer.
constexpr qint64 kMinFloatBytes = 2;

} // namespace

void WriteFont(TWriter& writer, const TFontDesc& font)
{
    writer.WriteString(font.Name);
    writer.WriteInteger(int32_t(font.Size));
    writer.WriteInteger(int32_t(font.Color));
    WriteFontStyle(writer, font.Style);
}

void ReadFont(TReader& reader, TFontDesc& font)
{
    font.Name = reader.ReadString();
    font.Size = reader.ReadInteger();
    font.Color = TColor(reader.ReadInteger());
    font.Style = ReadFontStyle(reader);
}

void WriteFontStyle(TWriter& writer, TFontStyles style)
{
    writer.WriteBoolean(style.Contains(fsBold));
    writer.WriteBoolean(style.Contains(fsItalic));
}

TFontStyles ReadFontStyle(TReader& reader)
{
    TFontStyles style;
    if (reader.ReadBoolean())
        style.Include(fsBold);
    if (reader.ReadBoolean())
        style.Include(fsItalic);
    return style;
}

void WriteSingleArray(TWriter& writer, const TSingleDynArray& values)
{
    writer.WriteInteger(int64_t(values.size()));
    for (float v : values)
        writer.WriteFloat(v);
}

void ReadSingleArray(TReader& reader, TSingleDynArray& values)
{
    const int32_t count = reader.ReadInteger();
    reader.CheckCount(count, kMinFloatBytes);
    values.resize(count);
    for (int32_t i = 0; i < count; ++i)
        values[i] = float(reader.ReadFloat());
}
