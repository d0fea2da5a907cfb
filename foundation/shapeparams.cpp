// Defaults, change reporting, copying and persistence of the outline-form parameter holders.
#include "foundation/shapeparams.h"

#include "foundation/filer.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

namespace {

// Stores value and reports when it differs; floats compare as doubles, so a NaN always differs.
template <typename V, typename Field, typename Report>
void setAndReport(Field& field, V value, Report report)
{
    // V comes from the value passed in, so int and bool take the plain comparison. As 0 equals -0,
    // setting one over the other neither stores nor reports.
    if constexpr (std::is_floating_point_v<V>) {
        if (double(field) == double(value))
            return;
    } else {
        if (field == value)
            return;
    }
    // Stored before the report, so a handler that reads the holder already sees the new value.
    field = value;
    report();
}

} // namespace

// --- TBuchtungenInfos

TBuchtungenInfos::TBuchtungenInfos(TShapeInfosChanged onChanged)
    : FBuchtungO(50), FBuchtungR(0), FBuchtungU(50), FBuchtungL(0), FOnChanged(std::move(onChanged))
{
}

// Default-made holders have no handler, and calling an empty std::function would throw. The
// handler gets this holder as Sender, so one that serves several holders can tell which of them
// changed.
void TBuchtungenInfos::Changed()
{
    if (FOnChanged)
        FOnChanged(this);
}

// The setters take the value as it comes; the panel's range is applied only by ClampStored, which
// Read calls.
void TBuchtungenInfos::SetBuchtungO(float value)
{
    setAndReport(FBuchtungO, value, [this] { Changed(); });
}
void TBuchtungenInfos::SetBuchtungR(float value)
{
    setAndReport(FBuchtungR, value, [this] { Changed(); });
}
void TBuchtungenInfos::SetBuchtungU(float value)
{
    setAndReport(FBuchtungU, value, [this] { Changed(); });
}
void TBuchtungenInfos::SetBuchtungL(float value)
{
    setAndReport(FBuchtungL, value, [this] { Changed(); });
}

// Writes the fields directly, as going through the setters could report up to four times with half
// the values copied. The one report comes even when nothing differs.
void TBuchtungenInfos::CopyValues(const TBuchtungenInfos& source)
{
    FBuchtungO = source.FBuchtungO;
    FBuchtungR = source.FBuchtungR;
    FBuchtungU = source.FBuchtungU;
    FBuchtungL = source.FBuchtungL;
    Changed();
}

// The handler is taken over first, so the report of CopyValues already goes to the source's
// handler and the former one hears nothing. From a source without a handler, this holder falls
// silent for later changes too.
void TBuchtungenInfos::Assign(const TBuchtungenInfos& source)
{
    FOnChanged = source.FOnChanged;
    CopyValues(source);
}

// The order of the reads must match Write. The fields are set directly, so loading does not call
// the handler; an owner that needs to react must do so itself.
void TBuchtungenInfos::Read(TReader& reader)
{
    FBuchtungO = float(reader.ReadFloat());
    FBuchtungR = float(reader.ReadFloat());
    FBuchtungU = float(reader.ReadFloat());
    FBuchtungL = float(reader.ReadFloat());
    ClampStored();
}

void TBuchtungenInfos::ClampStored()
{
    // The leading :: picks the free function; inside the class the plain name would find this
    // member, which takes no arguments.
    for (float* value : {&FBuchtungO, &FBuchtungR, &FBuchtungU, &FBuchtungL})
        *value = ::ClampStored(*value, BuchtungRange);
}

// The sequence top, right, bottom, left is the stored format: changing it here means changing Read
// as well, and data already saved would load into the wrong sides.
void TBuchtungenInfos::Write(TWriter& writer) const
{
    writer.WriteFloat(FBuchtungO);
    writer.WriteFloat(FBuchtungR);
    writer.WriteFloat(FBuchtungU);
    writer.WriteFloat(FBuchtungL);
}

// --- TPolygonInfos

TPolygonInfos::TPolygonInfos(TShapeInfosChanged onChanged)
    : FEcken(5), FDrehung(0), FSchaerfe(50), FAbrundung(0.2f), FRelativ(true), FRelValue(25),
      FOnChanged(std::move(onChanged))
{
}

void TPolygonInfos::Changed()
{
    if (FOnChanged)
        FOnChanged(this);
}

// Any count is accepted here, even below three; the limits are applied in ClampStored.
void TPolygonInfos::SetEcken(int32_t value)
{
    setAndReport(FEcken, value, [this] { Changed(); });
}
void TPolygonInfos::SetDrehung(float value)
{
    setAndReport(FDrehung, value, [this] { Changed(); });
}
void TPolygonInfos::SetSchaerfe(float value)
{
    setAndReport(FSchaerfe, value, [this] { Changed(); });
}
void TPolygonInfos::SetAbrundung(float value)
{
    setAndReport(FAbrundung, value, [this] { Changed(); });
}
void TPolygonInfos::SetRelativ(bool value)
{
    setAndReport(FRelativ, value, [this] { Changed(); });
}
void TPolygonInfos::SetRelValue(int32_t value)
{
    setAndReport(FRelValue, value, [this] { Changed(); });
}

// A new field must be added here as well as in Read and Write, or copies lose it without notice.
void TPolygonInfos::CopyValues(const TPolygonInfos& source)
{
    FEcken = source.FEcken;
    FDrehung = source.FDrehung;
    FSchaerfe = source.FSchaerfe;
    FAbrundung = source.FAbrundung;
    FRelativ = source.FRelativ;
    FRelValue = source.FRelValue;
    Changed();
}

// Use CopyValues instead when this holder must go on reporting to its own owner.
void TPolygonInfos::Assign(const TPolygonInfos& source)
{
    FOnChanged = source.FOnChanged;
    CopyValues(source);
}

// One integer, three floats, a Boolean and an integer, in the order Write puts them. Clamping
// comes last, once all values are in.
void TPolygonInfos::Read(TReader& reader)
{
    FEcken = reader.ReadInteger();
    FDrehung = float(reader.ReadFloat());
    FSchaerfe = float(reader.ReadFloat());
    FAbrundung = float(reader.ReadFloat());
    FRelativ = reader.ReadBoolean();
    FRelValue = reader.ReadInteger();
    ClampStored();
}

void TPolygonInfos::ClampStored()
{
    // A stored 2 becomes 3 and a stored 120 becomes 99.
    FEcken = std::clamp(FEcken, PolygonEckenMin, PolygonEckenMax);
    // A turn outside the panel's range looks the same by whole turns less.
    if (!std::isfinite(FDrehung))
        FDrehung = 0;
    else if (FDrehung < PolygonDrehungRange.Min || FDrehung > PolygonDrehungRange.Max) {
        // fmod keeps the sign and gives a result strictly between -360 and 360, so the upper limit
        // holds at once: 750 becomes 30 and -500 becomes -140. Infinities and NaN must be gone by
        // now, as fmod would turn an infinity into NaN.
        FDrehung = float(std::fmod(double(FDrehung), 360.0));
        // One added turn is enough: -350 becomes 10 and -200 becomes 160.
        if (FDrehung < PolygonDrehungRange.Min)
            FDrehung += 360;
    }
    FSchaerfe = ::ClampStored(FSchaerfe, PolygonSchaerfeRange);
    FAbrundung = ::ClampStored(FAbrundung, PolygonAbrundungRange);
}

// Values go out as they are, unclamped; the range is enforced on reading.
void TPolygonInfos::Write(TWriter& writer) const
{
    writer.WriteInteger(FEcken);
    writer.WriteFloat(FDrehung);
    writer.WriteFloat(FSchaerfe);
    writer.WriteFloat(FAbrundung);
    writer.WriteBoolean(FRelativ);
    writer.WriteInteger(FRelValue);
}

// --- TRundungenInfos

TRundungenInfos::TRundungenInfos(TShapeInfosChanged onChanged)
    : FEckeOL(true), FEckeOR(true), FEckeUL(true), FEckeUR(true), FRundungG(true), FRundungA(50), FRundungH(50),
      FRundungV(100), FOnChanged(std::move(onChanged))
{
}

// Called by the setters after a real change and by CopyValues each time; Read and ClampStored stay
// silent.
void TRundungenInfos::Changed()
{
    if (FOnChanged)
        FOnChanged(this);
}

void TRundungenInfos::SetEckeOL(bool value)
{
    setAndReport(FEckeOL, value, [this] { Changed(); });
}
void TRundungenInfos::SetEckeOR(bool value)
{
    setAndReport(FEckeOR, value, [this] { Changed(); });
}
void TRundungenInfos::SetEckeUL(bool value)
{
    setAndReport(FEckeUL, value, [this] { Changed(); });
}
void TRundungenInfos::SetEckeUR(bool value)
{
    setAndReport(FEckeUR, value, [this] { Changed(); });
}
// Changes the flag alone; the three rounding values keep what they hold.
void TRundungenInfos::SetRundungG(bool value)
{
    setAndReport(FRundungG, value, [this] { Changed(); });
}
void TRundungenInfos::SetRundungA(float value)
{
    setAndReport(FRundungA, value, [this] { Changed(); });
}
void TRundungenInfos::SetRundungH(float value)
{
    setAndReport(FRundungH, value, [this] { Changed(); });
}
void TRundungenInfos::SetRundungV(float value)
{
    setAndReport(FRundungV, value, [this] { Changed(); });
}

// Eight fields but a single report, made after the last one, so the handler never sees a mix of
// old and new corners.
void TRundungenInfos::CopyValues(const TRundungenInfos& source)
{
    FEckeOL = source.FEckeOL;
    FEckeOR = source.FEckeOR;
    FEckeUL = source.FEckeUL;
    FEckeUR = source.FEckeUR;
    FRundungG = source.FRundungG;
    FRundungA = source.FRundungA;
    FRundungH = source.FRundungH;
    FRundungV = source.FRundungV;
    Changed();
}

// Replaces this holder's handler before the values are reported, as in the other two holders.
void TRundungenInfos::Assign(const TRundungenInfos& source)
{
    FOnChanged = source.FOnChanged;
    CopyValues(source);
}

// Five Booleans come first, then three floats. The corners run top left, top right, bottom left,
// bottom right: row by row, not clockwise.
void TRundungenInfos::Read(TReader& reader)
{
    FEckeOL = reader.ReadBoolean();
    FEckeOR = reader.ReadBoolean();
    FEckeUL = reader.ReadBoolean();
    FEckeUR = reader.ReadBoolean();
    FRundungG = reader.ReadBoolean();
    FRundungA = float(reader.ReadFloat());
    FRundungH = float(reader.ReadFloat());
    FRundungV = float(reader.ReadFloat());
    ClampStored();
}

// Only the three floats need limits, and they share one range. Going through pointers changes the
// fields in place.
void TRundungenInfos::ClampStored()
{
    for (float* value : {&FRundungA, &FRundungH, &FRundungV})
        *value = ::ClampStored(*value, RundungRange);
}

// Must stay in step with Read, field by field, as the values are told apart only by their
// position.
void TRundungenInfos::Write(TWriter& writer) const
{
    writer.WriteBoolean(FEckeOL);
    writer.WriteBoolean(FEckeOR);
    writer.WriteBoolean(FEckeUL);
    writer.WriteBoolean(FEckeUR);
    writer.WriteBoolean(FRundungG);
    writer.WriteFloat(FRundungA);
    writer.WriteFloat(FRundungH);
    writer.WriteFloat(FRundungV);
}
