// The type group nodes of the object overview tree and the routines that keep them.
#pragma once

#include "document/fieldbase/feldtypes.h"

#include <QString>

#include <array>

class TInspektorNodeBasis;

// One group node per field type from ftGruppe on (index: type - 1); nil where the tree has none.
extern std::array<TInspektorNodeBasis*, FeldTypeCount - 1> InspektorTypNodes;
TInspektorNodeBasis*& InspektorTypNode(TFeldType Typ);

// A top-level node before the first whose Order is greater than Order (nodes of equal Order stay in front);
// nil without an overview window.
TInspektorNodeBasis* InsertTypeNode(const QString& Text, int Order, int ImageIndex);
void ResetTypNodes();
// Empties the overview tree; fields forget their nodes first, so that none keeps one that is gone.
void ClearInspektorTree();
