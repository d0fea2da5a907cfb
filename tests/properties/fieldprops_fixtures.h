// The panel's group states as the layout file holds them, for the tests of the panel and of the program's sets.
#pragma once

#include "tests/common/test_support.h"

#include <QByteArray>

#include <initializer_list>
#include <utility>

namespace propstest {

using Group = std::pair<const char*, bool>;

// One set as the file holds it: per group True, the frame class, the open flag; then False.
inline QByteArray setBytes(std::initializer_list<Group> Groups)
{
    // For one open group "TFraBild" the result is 09 06 08, the eight letters, 09 for open, and
    // the closing 08. The 08 after the 06 is a length, not a False.
    QByteArray result;
    for (const auto& [frameClass, open] : Groups) {
        result += fwktest::hex("09 06");
        // The length takes a single byte, so a class name may have at most 255 characters.
        result += char(qstrlen(frameClass));
        // Appends the characters up to the terminating zero, which is itself left out; the length
        // byte before them marks where the name ends.
        result += frameClass;
        result += open ? fwktest::hex("09") : fwktest::hex("08");
    }
    // This False stands where the True of a further group would be, and so ends the set. A set
    // without groups is this one byte.
    return result + fwktest::hex("08");
}

// These two closed groups end ten of the twelve sets below, in this order; the first set has both
// of them open and the seventh is empty.
inline const Group lgClosed{"TFraLageGroesse", false};
inline const Group epClosed{"TFraEinrastpunkt", false};

// The states of a fresh controller, the twelve sets in file order.
inline QByteArray freshBytes()
{
    // The sets follow one another without a name or number, so a set is known by its position
    // alone: the empty seventh one must stay, or the five after it would each move up a place. The
    // order of groups counts too, and it differs even between similar sets: TFraSchrift comes
    // after TFraSchriftEffekte in the fourth set but before TFraTextInfos in the tenth.
    return setBytes({{"TFraLageGroesse", true}, {"TFraEinrastpunkt", true}})
           + setBytes({{"TFraBild", true}, {"TFraBildAusrichtung", true}, {"TFraSchatten", false}, lgClosed, epClosed})
           + setBytes({{"TFraRahmenFuellung", true}, {"TFraSchatten", false}, lgClosed, epClosed})
           + setBytes({{"TFraObjForm", true},
                       {"TFraText", true},
                       {"TFraTextInfos", false},
                       {"TFraSchriftEffekte", false},
                       {"TFraSchrift", false},
                       {"TFraRahmenFuellung", false},
                       {"TFraSchatten", false},
                       lgClosed,
                       epClosed})
           + setBytes({{"TFraObjLinie", true}, lgClosed, epClosed})
           + setBytes(
               {{"TFraObjGrafik", true}, {"TFraRahmenFuellung", false}, {"TFraSchatten", false}, lgClosed, epClosed})
           + setBytes({}) + setBytes({{"TFraObjRahmen", true}, {"TFraInnereFuellung", false}, lgClosed, epClosed})
           + setBytes({{"TFraObjMengentext", true},
                       {"TFraRahmenFuellung", false},
                       {"TFraSchatten", false},
                       lgClosed,
                       epClosed})
           + setBytes({{"TFraObjShape", true},
                       {"TFraText", true},
                       {"TFraSchrift", false},
                       {"TFraTextInfos", false},
                       {"TFraSchriftEffekte", false},
                       {"TFraRahmenFuellung", false},
                       {"TFraSchatten", false},
                       lgClosed,
                       epClosed})
           + setBytes({{"TFraObjGrafikText", true},
                       {"TFraTextFormatierung", false},
                       {"TFraTanzendeZeichen", false},
                       {"TFraRahmenFuellung", false},
                       {"TFraSchatten", false},
                       lgClosed,
                       epClosed})
           + setBytes({{"TFraPPAussen", true},
                       {"TFraPPInnen", false},
                       {"TFraPPRahmenInfos", false},
                       {"TFraPPFuellung", false},
                       {"TFraSchatten", false},
                       lgClosed,
                       epClosed});
}

} // namespace propstest
