// Adjustable values of a shape: setters that reach the current polygon, copy and record.
#include "vectorshapes/polygoninfos.h"

#include "foundation/filer.h"
#include "vectorshapes/extpolygon.h"

#include <algorithm>
#include <cmath>

namespace {

// A stored value in the range its inputs offer (0 to 100 %); one that is no number takes the default.
float percentInRange(double stored)
{
    // The NaN test has to come first, because clamp would let NaN through: its comparisons are all
    // false. A stored 150 becomes 100 and -5 becomes 0.
    return std::isnan(stored) ? TGPExtPolygonInfos::DefaultPercent : float(std::clamp(stored, 0.0, 100.0));
}

} // namespace

void TGPExtPolygonInfos::SetAltValue(float value)
{
    if (value == FAltValue)
        return;
    FAltValue = value;
    // While the separate values are in use the new common value only waits in its field;
    // SetSymetrisch brings it to the polygon later.
    if (FSymetrisch && FParent)
        FParent->SetAlterValues(value);
}

// Shared body of the four separate setters; apply names the polygon's setter for the same value.
// The flag is tested the opposite way to SetAltValue.
void TGPExtPolygonInfos::setSeparate(float& field, float value, void (TGPExtPolygon::*apply)(float))
{
    if (value == field)
        return;
    field = value;
    if (!FSymetrisch && FParent)
        (FParent->*apply)(value);
}

void TGPExtPolygonInfos::SetAltValue1(float value)
{
    setSeparate(FAltValue1, value, &TGPExtPolygon::SetValue1);
}
void TGPExtPolygonInfos::SetAltValue2(float value)
{
    setSeparate(FAltValue2, value, &TGPExtPolygon::SetValue2);
}
void TGPExtPolygonInfos::SetAltValue3(float value)
{
    setSeparate(FAltValue3, value, &TGPExtPolygon::SetValue3);
}
void TGPExtPolygonInfos::SetAltValue4(float value)
{
    setSeparate(FAltValue4, value, &TGPExtPolygon::SetValue4);
}

void TGPExtPolygonInfos::SetSymetrisch(bool value)
{
    if (value == FSymetrisch)
        return;
    FSymetrisch = value;
    // Values changed while they were not in use reach the polygon here.
    UpdatePolygon();
}

void TGPExtPolygonInfos::UpdatePolygon()
{
    if (!FParent)
        return;
    if (FSymetrisch)
        FParent->SetAlterValues(FAltValue);
    else
        FParent->SetAlterValues(FAltValue1, FAltValue2, FAltValue3, FAltValue4);
}

void TGPExtPolygonInfos::Fractions(float& value1, float& value2, float& value3, float& value4) const
{
    if (FSymetrisch) {
        // The default of 20 percent comes out as 0.2.
        value1 = value2 = value3 = value4 = FAltValue / 100;
    } else {
        value1 = FAltValue1 / 100;
        value2 = FAltValue2 / 100;
        value3 = FAltValue3 / 100;
        value4 = FAltValue4 / 100;
    }
}

// The polygon is not told; UpdatePolygon does that when it should follow.
void TGPExtPolygonInfos::Assign(const TGPExtPolygonInfos& source)
{
    FAltValue = source.FAltValue;
    FAltValue1 = source.FAltValue1;
    FAltValue2 = source.FAltValue2;
    FAltValue3 = source.FAltValue3;
    FAltValue4 = source.FAltValue4;
    FSymetrisch = source.FSymetrisch;
}

void TGPExtPolygonInfos::Read(TReader& reader)
{
    // The order of the fields is the record's format and has to match Write.
    for (float* value : {&FAltValue, &FAltValue1, &FAltValue2, &FAltValue3, &FAltValue4})
        *value = percentInRange(reader.ReadFloat());
    FSymetrisch = reader.ReadBoolean();
}

void TGPExtPolygonInfos::Write(TWriter& writer) const
{
    // Values go out unclamped, so one set outside 0 to 100 comes back limited after Read.
    for (float value : {FAltValue, FAltValue1, FAltValue2, FAltValue3, FAltValue4})
        writer.WriteFloat(double(value));
    writer.WriteBoolean(FSymetrisch);
}
