// Field types and the small enumerations of placing, sizing, snapping and touching fields.
#pragma once

#include "document/enumset.h"

#include <QList>
#include <QPair>
#include <QString>

#include <cstdint>

enum TFeldType : uint8_t {
    ftKeins,
    ftGruppe,
    ftText,
    ftSammel,
    ftBild,
    ftFlaeche,
    ftForm,
    ftLinie,
    ftGrafik,
    ftObjekt,
    ftDynRahmen,
    ftKalender,
    ftKalBilder,
    ftTuerchen,
    ftTabelle,
    ftStrichCode,
    ftWochenKal,
    ftNotizen,
    ftMengenText,
    ftShape,
    ftGrafikText,
    ftCLP_GHS,
    ft2DBarcode,
    ftVarText,
    ftNWKTabelle,
    ftNWKTonnen,
    ftPassepartout
};
constexpr int FeldTypeCount = 27;
using TFeldTypes = TEnumSet<TFeldType>;

// The sides a size change moves.
enum TSizeType : uint8_t { stLeft, stTop, stRight, stBottom };
using TSizeTypeSet = TEnumSet<TSizeType>;

// The snap point of a field within its rotated bounds.
enum TSnapHPos : uint8_t { shpLeft, shpCenter, shpRight };
enum TSnapVPos : uint8_t { svpTop, svpCenter, svpBottom };

// What a stored position is measured from: the area, or the left, middle or right (top, middle, bottom) of its
// inner rectangle, the frame.
enum TRelXPos : uint8_t { rxpAbsolut, rxpRahmenLinks, rxpRahmenMitte, rxpRahmenRechts };
enum TRelYpos : uint8_t { rypAbsolut, rypRahmenOben, rypRahmenMitte, rypRahmenUnten };

// Handle positions, clockwise from the top left.
enum TMarkPos : uint8_t {
    mpNone,
    mpTopLeft,
    mpTopMiddle,
    mpTopRight,
    mpMiddleRight,
    mpBottomRight,
    mpBottomMiddle,
    mpBottomLeft,
    mpMiddleLeft
};

// Which point of a field a guide line or grid line touches.
enum TTouchPos : uint8_t {
    tpNone,
    tpTopLeft,
    tpTopCenter,
    tpTopRight,
    tpMiddleLeft,
    tpMiddleCenter,
    tpMiddleRight,
    tpBottomLeft,
    tpBottomCenter,
    tpBottomRight
};

// The stream ID that frames a field record of a type: 0xFF00 for a group, one more for each later type.
constexpr int FeldStreamID(TFeldType Typ)
{
    return 0xFF00 + int(Typ) - 1;
}

// The type name ("???" for ftKeins and anything outside the table).
QString FeldTypName(TFeldType Typ);
// The 16- and 22-pixel image-list indexes of a type (-1 for ftKeins).
int FeldTypImg16Idx(TFeldType Typ);
int FeldTypImg22Idx(TFeldType Typ);
// The types whose fields can take a fill.
bool CanBeFilled(TFeldType Typ);

// The object overview's group node of a type: caption (nil for types without a node), sort order, image index.
struct TFeldTypeNode {
    const char16_t* Caption = nullptr;
    int Order = 0;
    int Image = 0;
};
const TFeldTypeNode& FeldTypNode(TFeldType Typ);

// The captions of the position modes with their ordinals, in the order the position editors list them.
using TPosModeCaptions = QList<QPair<QString, int>>;
const TPosModeCaptions& RelXPosCaptions();
const TPosModeCaptions& RelYPosCaptions();
