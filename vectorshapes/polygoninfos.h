// Adjustable values of a shape in percent: one common value or four separate ones for the current polygon.
#pragma once

class TGPExtPolygon;
class TReader;
class TWriter;

class TGPExtPolygonInfos {
public:
    // Every value of a new shape.
    static constexpr float DefaultPercent = 20;

    TGPExtPolygonInfos() = default;

    // The polygon that receives value changes; set by the outline set, not owned.
    TGPExtPolygon* Parent() const { return FParent; }
    void SetParent(TGPExtPolygon* parent) { FParent = parent; }

    float AltValue() const { return FAltValue; }
    float AltValue1() const { return FAltValue1; }
    float AltValue2() const { return FAltValue2; }
    float AltValue3() const { return FAltValue3; }
    float AltValue4() const { return FAltValue4; }
    bool Symetrisch() const { return FSymetrisch; }
    // Each setter stores a changed value; the polygon hears of it only while the value is in use.
    void SetAltValue(float value);
    void SetAltValue1(float value);
    void SetAltValue2(float value);
    void SetAltValue3(float value);
    void SetAltValue4(float value);
    void SetSymetrisch(bool value);
    // Hands the values in use to the polygon.
    void UpdatePolygon();
    // The values as fractions: the common one four times while symmetric.
    void Fractions(float& value1, float& value2, float& value3, float& value4) const;

    // Values and flag; the parent stays.
    void Assign(const TGPExtPolygonInfos& source);
    // Stores the fields, each value brought into 0 to 100 %, without telling the polygon.
    void Read(TReader& reader);
    void Write(TWriter& writer) const;

private:
    void setSeparate(float& field, float value, void (TGPExtPolygon::*apply)(float));

    TGPExtPolygon* FParent = nullptr;
    float FAltValue = DefaultPercent;
    float FAltValue1 = DefaultPercent, FAltValue2 = DefaultPercent, FAltValue3 = DefaultPercent,
          FAltValue4 = DefaultPercent;
    bool FSymetrisch = true;
};
