// Small types of the layout tree: area types, sheet kinds, bleed sides.
#pragma once

#include "document/enumset.h"

#include <cstdint>

// The type of an area, which is also its index in its page's area list (0..6).
using TBereichTyp = uint8_t;
// The kind of a sheet (0..6); a layout looks its sheets up by it.
using TBlattArt = uint8_t;
constexpr int MaxBereichTyp = 6;
constexpr int MaxBlattArt = 6;

// Sides of a page or area that lie on the outer edge of the printed sheet and get bleed.
enum TAnschnSeite : uint8_t { asLinks, asOben, asRechts, asUnten };
using TAnschnSeiten = TEnumSet<TAnschnSeite>;

// The sides as they lie after half a turn: left and right, top and bottom change places.
constexpr TAnschnSeiten GedrehteSeiten(TAnschnSeiten Seiten)
{
    TAnschnSeiten gedreht;
    constexpr TAnschnSeite gegenueber[] = {asRechts, asUnten, asLinks, asOben};
    for (TAnschnSeite seite : {asLinks, asOben, asRechts, asUnten})
        if (Seiten.Contains(seite))
            gedreht.Include(gegenueber[int(seite)]);
    return gedreht;
}

// A set of area types.
using TBereiche = TEnumSet<TBereichTyp>;
