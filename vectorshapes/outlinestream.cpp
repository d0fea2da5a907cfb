// The outline stream: the records of a polygon and of an outline set in layout files.
#include "foundation/errors.h"
#include "foundation/filer.h"
#include "vectorshapes/extpolygons.h"

#include <algorithm>

namespace {

// Smallest records, for checking counts against the bytes left: an Integer takes at least two bytes,
// a Float eleven.
constexpr qint64 MinIntegerBytes = 2;
constexpr qint64 MinFloatBytes = 11;
// One integer and four floats make 46 bytes.
constexpr qint64 MinPartBytes = MinIntegerBytes + 4 * MinFloatBytes;
// The floats are FDellung and the inner rectangle; the integers are the deform kind, four edge
// counts and the part count. Together they take 67 bytes, for a polygon with empty lists.
constexpr qint64 MinPolygonBytes = 5 * MinFloatBytes + 6 * MinIntegerBytes;

// Reads the length of a list and checks it before the caller allocates or loops. elementBytes has
// to be a lower bound: a larger value would reject valid short records.
int32_t readCount(TReader& reader, qint64 elementBytes)
{
    const int32_t count = reader.ReadInteger();
    if (count < 0)
        throw EReadError(errmsg::InvalidPropertyValue());
    reader.CheckCount(count, elementBytes);
    return count;
}

// The order X, Y, Width, Height is part of the format and must match readRect.
void writeRect(TWriter& writer, const TGPRectF& r)
{
    for (float value : {r.X, r.Y, r.Width, r.Height})
        writer.WriteFloat(double(value));
}

TGPRectF readRect(TReader& reader)
{
    TGPRectF r;
    for (float* value : {&r.X, &r.Y, &r.Width, &r.Height})
        *value = float(reader.ReadFloat());
    return r;
}

// The count goes first, so an empty list is a single 0 and readIndices knows its size in advance.
void writeIndices(TWriter& writer, const TIntegerDynArray& indices)
{
    writer.WriteInteger(int32_t(indices.size()));
    for (int32_t index : indices)
        writer.WriteInteger(index);
}

TIntegerDynArray readIndices(TReader& reader)
{
    TIntegerDynArray indices(size_t(readCount(reader, MinIntegerBytes)));
    for (int32_t& index : indices)
        index = reader.ReadInteger();
    return indices;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Polygon

void TGPExtPolygon::Write(TWriter& writer) const
{
    // The fields carry no names in the stream; only their order identifies them. Any change here
    // needs the same change in Read.
    writer.WriteFloat(double(FDellung));
    writeRect(writer, FInnerRect);
    writer.WriteInteger(int32_t(FDeformKind));
    // Read walks the four edges in this same order. If the two lists differed, the indices would
    // land in the wrong edges without an error.
    for (const TIntegerDynArray* edge : {&FTLParts, &FRLParts, &FBLParts, &FLLParts})
        writeIndices(writer, *edge);
    writer.WriteInteger(int32_t(PartCount()));
    for (const TGPPolyBasisPart* part : FParts.List())
        part->Write(writer);
}

// Fields are overwritten as they arrive, so an exception leaves the polygon partly filled.
void TGPExtPolygon::Read(TReader& reader)
{
    FDellung = float(reader.ReadFloat());
    FInnerRect = readRect(reader);
    FDeformKind = TGPExtDeformKind(reader.ReadInteger());
    for (TIntegerDynArray* edge : {&FTLParts, &FRLParts, &FBLParts, &FLLParts})
        *edge = readIndices(reader);
    const int32_t partCount = readCount(reader, MinPartBytes);
    // The plain count is limited first; the loop below then limits the summed weights, which can
    // differ from the count.
    if (partCount > MaxOutlineParts)
        throw EReadError(errmsg::InvalidPropertyValue());
    FParts.Clear();
    int parts = 0;
    for (int32_t i = 0; i < partCount; ++i) {
        // The unique_ptr gives the part up here, and FParts holds the raw pointer from the next
        // line on.
        TGPPolyBasisPart* part = ReadPart(reader, this).release();
        FParts.Add(part);
        parts += OutlinePartWeight(*part);
        // Tested after each part, so reading stops at the first one that exceeds the limit.
        if (parts > MaxOutlineParts)
            throw EReadError(errmsg::InvalidPropertyValue());
    }
    // Edges name parts; an index outside them would fail every later warp and text placement.
    for (const TIntegerDynArray* edge : {&FTLParts, &FRLParts, &FBLParts, &FLLParts})
        for (int32_t index : *edge)
            if (index < 0 || index >= partCount)
                throw EReadError(errmsg::InvalidPropertyValue());
    // Reached only when every edge index is known to name an existing part.
    Update();
}

// ---------------------------------------------------------------------------------------------
// Outline set

void TGPExtPolygons::Write(TWriter& writer) const
{
    writer.WriteInteger(int32_t(FClipForm));
    FPolygonInfos.Write(writer);
    writer.WriteBoolean(FTextAllowed);
    writeRect(writer, FTextRect);
    writer.WriteBoolean(FStandardTR);
    writer.WriteInteger(int32_t(Count()));
    for (const TGPExtPolygon* polygon : FPolygons.List())
        polygon->Write(writer);
}

void TGPExtPolygons::Read(TReader& reader, int version)
{
    // Empties the set first, since the loop below only appends polygons.
    Clear();
    FClipForm = TGPExtShapeForm(reader.ReadInteger());
    FPolygonInfos.Read(reader);
    // Up to version 28 the stream has no such flag, and FTextAllowed keeps the value it has after
    // Clear.
    if (version > 28)
        FTextAllowed = reader.ReadBoolean();
    FTextRect = readRect(reader);
    // Up to version 24 the flag may be missing; a Boolean next tells that it is there.
    const TValueType next = version > 24 ? vaFalse : reader.NextValue();
    // Above version 24 next is preset to vaFalse, so the flag is read unconditionally. In older
    // streams a different value type means the polygon count follows directly, and FStandardTR
    // stays as it is.
    if (next == vaFalse || next == vaTrue)
        FStandardTR = reader.ReadBoolean();
    const int32_t count = readCount(reader, MinPolygonBytes);
    int parts = 0;
    for (int32_t i = 0; i < count; ++i) {
        auto* polygon = new TGPExtPolygon(this, reader);
        // Added before the limit is tested, so the set already holds the polygon if the next check
        // throws.
        FPolygons.Add(polygon);
        // An empty polygon still costs a figure.
        parts += std::max(1, polygon->OutlineParts());
        // The sum runs over all polygons: the limit applies to the whole set, not to each polygon.
        if (parts > MaxOutlineParts)
            throw EReadError(errmsg::InvalidPropertyValue());
    }
    // Runs last, when the form, the infos and all polygons have been read.
    restorePreset();
}
