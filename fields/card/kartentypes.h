// Card kinds, card panels and the sets of kinds the card layout asks about.
#pragma once

#include "document/enumset.h"

#include <cstdint>

// The 24 card kinds in their stored order; kaUnbekannt: no card chosen yet.
enum TKartenArt : uint8_t {
    kaUnbekannt,
    kaA4_A4_Hochformat,
    kaA4_A4_Querformat,
    kaA4_A4_GedritteltH,
    kaA4_A5_KlappHoch,
    kaA4_A5_KlappQuer,
    kaA4_DL_KlappHochZ,
    kaA4_DL_KlappQuerZ,
    kaA4_A6_FaltKHoch,
    kaA4_A6_FaltKQuer,
    kaA4_A6_FaltLHoch,
    kaA4_A6_FaltLQuer,
    kaA4_A4_GedritteltQ,
    kaA4_DL_KlappHochN,
    kaA4_DL_KlappQuerN,
    kaA4_A6_KlappKHoch,
    kaA4_A6_KlappKQuer,
    kaA4_A6_KlappLHoch,
    kaA4_A6_KlappLQuer,
    kaA4_A5_Hochformat,
    kaA4_A5_Querformat,
    kaA5_A5_Hochformat,
    kaA5_A5_Querformat,
    kaA5_A6_KlappHoch,
    kaA5_A6_KlappQuer,
};
constexpr int KartenArtCount = int(kaA5_A6_KlappQuer);

// The card panels (front, inside left, inside right, back; or the strips of a sheet in three) and the two pages.
enum TSeitenTyp : uint8_t { stSeite1, stSeite2, stSeite3, stSeite4, stAussenS, stInnenS };
using TSeiten = TEnumSet<TSeitenTyp>;
using TKartenArten = TEnumSet<TKartenArt>;

namespace kartenarten_detail {
constexpr TKartenArten range(int from, int to, TKartenArten set = {})
{
    for (int k = from; k <= to; ++k)
        set.Include(TKartenArt(k));
    return set;
}
} // namespace kartenarten_detail

// Kinds with more than one area.
constexpr TKartenArten KartenMitBereichen =
    kartenarten_detail::range(3, 18, TKartenArten{kaA5_A6_KlappHoch, kaA5_A6_KlappQuer});
// Kinds with an outside and an inside page.
constexpr TKartenArten ZweiseitigeKarten = kartenarten_detail::range(
    4, 11, kartenarten_detail::range(13, 18, TKartenArten{kaA5_A6_KlappHoch, kaA5_A6_KlappQuer}));
// Folded cards: the layout window shows their outside spread with the back panel turned (not the sheets in three).
constexpr TKartenArten KlappKartenArten = ZweiseitigeKarten;
// Kinds printed on an A4 or an A5 sheet.
constexpr TKartenArten A4Karten = kartenarten_detail::range(1, 20);
constexpr TKartenArten A5Karten = kartenarten_detail::range(21, 24);
// Kinds whose sheet is printed in landscape.
constexpr TKartenArten QuerformatKarten{kaA4_A4_Querformat, kaA4_A5_KlappHoch,   kaA4_DL_KlappHochZ, kaA4_A6_FaltKQuer,
                                        kaA4_A6_FaltLQuer,  kaA4_A4_GedritteltQ, kaA4_DL_KlappHochN, kaA4_A6_KlappKQuer,
                                        kaA4_A6_KlappLQuer, kaA4_A5_Hochformat,  kaA5_A5_Querformat, kaA5_A6_KlappHoch};
