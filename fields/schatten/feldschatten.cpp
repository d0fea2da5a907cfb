// The field shadow: its record and its painting by kind.
#include "fields/schatten/feldschatten.h"

#include "document/fieldbase/fieldmath.h"
#include "drawing/mygraphics.h"
#include "platform/gdiplus/gpstateguard.h"
#include "foundation/errors.h"
#include "foundation/filer.h"

#include <cmath>
#include <limits>

namespace {

TARGB readColour(TReader& Reader)
{
    // Colours are stored as unsigned 32-bit values; a signed 32-bit form means the same bits.
    const int64_t v = Reader.ReadInt64();
    // The range spans both forms: 4278190335 and -16776961 both yield 0xFF0000FF, since the
    // conversion to unsigned works modulo 2 to the power of 32.
    if (v < std::numeric_limits<int32_t>::min() || v > int64_t(std::numeric_limits<uint32_t>::max()))
        throw EReadError(errmsg::InvalidPropertyValue());
    return TARGB(uint32_t(v));
}

// Checks only the two bounds, so it relies on enumerators that run from 0 to Last without gaps.
template <typename E>
E readOrdinal(TReader& Reader, E Last)
{
    const int32_t v = Reader.ReadInteger();
    if (v < 0 || v > int32_t(Last))
        throw EReadError(errmsg::InvalidPropertyValue());
    return E(v);
}

} // namespace

// A source of another shadow class, or the object itself, changes nothing.
void TFeldSchatten::Assign(const TFeldSchattenBasis& Source)
{
    const auto* source = dynamic_cast<const TFeldSchatten*>(&Source);
    if (!source || source == this)
        return;
    FSchattenArt = source->FSchattenArt;
    FSchattenRichtung = source->FSchattenRichtung;
    FBreite = source->FBreite;
    FSchattenFarbe = source->FSchattenFarbe;
    FGluehFarbe = source->FGluehFarbe;
    FVerlaufFarbe = source->FVerlaufFarbe;
    FHarterSchatten = source->FHarterSchatten;
}

void TFeldSchatten::Read(TReader& Reader)
{
    FSchattenArt = readOrdinal(Reader, saVerlauf);
    FSchattenRichtung = readOrdinal(Reader, sdTopRight);
    FBreite = ReadFiniteSingle(Reader);
    FSchattenFarbe = readColour(Reader);
    FGluehFarbe = readColour(Reader);
    FVerlaufFarbe = readColour(Reader);
    FHarterSchatten = Reader.ReadBoolean();
}

void TFeldSchatten::Write(TWriter& Writer) const
{
    Writer.WriteInteger(int32_t(FSchattenArt));
    Writer.WriteInteger(int32_t(FSchattenRichtung));
    WriteFiniteSingle(Writer, FBreite);
    // Widening the unsigned colour keeps it positive even with a high alpha value, which is the
    // upper part of the range readColour accepts.
    Writer.WriteInteger(int64_t(FSchattenFarbe));
    Writer.WriteInteger(int64_t(FGluehFarbe));
    Writer.WriteInteger(int64_t(FVerlaufFarbe));
    Writer.WriteBoolean(FHarterSchatten);
}

void TFeldSchatten::Paint(TMyGraphics& Graphics, const TGPGraphicsPath& Path, float Angle) const
{
    const TGraphicsStateGuard state(&Graphics);
    switch (FSchattenArt) {
    case saKeine: break;
    case saSchatten:
        // The drop shadow takes the angle itself, so nothing is rotated here. The last argument is
        // the inverse of the hard setting.
        DrawPathDropShadow(&Graphics, &Path, Angle, FBreite, FSchattenFarbe, FSchattenRichtung, !FHarterSchatten);
        break;
    // Glow and halo share one routine and differ only in their colour and core fraction, 0 against
    // 0.2.
    case saGluehen: paintBorder(Graphics, Path, Angle, FGluehFarbe, 0); break;
    case saVerlauf: paintBorder(Graphics, Path, Angle, FVerlaufFarbe, 0.2f); break;
    }
}

void TFeldSchatten::paintBorder(TMyGraphics& Graphics, const TGPGraphicsPath& Path, float Angle, TARGB Color,
                                float CoreFraction) const
{
    const TGraphicsStateGuard state(&Graphics);
    // Must come before the clip: GDI+ places a clip path using the transformation in force at that
    // moment, so the other order would cut out the unturned outline.
    if (Angle != 0)
        Graphics.RotateTransform(-Angle);
    // Excluding the path keeps the soft border off the field's own area, so a field with
    // transparent parts shows no colour through them.
    Graphics.SetClip(&Path, CombineModeExclude);
    DrawPathSoftBorder(&Graphics, &Path, Color, FBreite, CoreFraction, true);
}

void InstallFeldSchatten()
{
    // The factory builds a new object on each call, so shadows made through it share no settings.
    SetFeldSchattenFactory([] { return std::make_unique<TFeldSchatten>(); });
}
