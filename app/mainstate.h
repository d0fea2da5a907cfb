// The main window's editing state that the painter and the window's handlers share.
#pragma once

#include "document/docstate.h"
#include "fields/card/kartentypes.h"
#include "foundation/savedvalues.h"

#include <QString>

class TKartenSeite;

// What the layout window shows: stAussenS the outside spread, stInnenS the inside spread, any other value the current
// area alone.
extern TSeitenTyp AktSeitenTyp;
// The page types of the areas shown; a field shows when its area's page type is in it.
extern TSeiten AktSeiten;
// The page the selected page tab shows.
extern TKartenSeite* TabSeite;
// The card's parts are called "Bereich" rather than "Seite": the sheets in three.
extern bool BereichModus;
// Name of the open layout without folder and extension; empty for a new layout and after a template.
extern QString LayoutName;
// Full file name of the open layout without extension; empty for a new or template layout.
extern QString LayoutFileBase;
// Folder of the last layout chosen in the open or save dialog; kept in the options as "OldLayoutPath".
extern QString& LastLayoutDir;
// The distance of one arrow-key step in tenths of a millimetre (the option "MoveSizeStep").
extern float& KeyMoveStep;

// Puts the main window's editing state back as it was when the scope ends: the current document and the values
// above (LastLayoutDir and KeyMoveStep are kept by the folder and option guards of foundation/zentral.h).
using TMainWindowValues = TSavedValues<TSeitenTyp, TSeiten, TKartenSeite*, bool, QString, QString>;
class TMainStateGuard : TCurrentDocumentGuard, TMainWindowValues {
public:
    TMainStateGuard() : TMainWindowValues(AktSeitenTyp, AktSeiten, TabSeite, BereichModus, LayoutName, LayoutFileBase)
    {
    }
};

// Kinds with a second and a third area (the folded kinds have a fourth: KlappKartenArten).
constexpr TKartenArten DreiBereichArten = KartenMitBereichen;
// Kinds of one page: no page layout command.
constexpr TKartenArten EinSeitenArten{kaA4_A4_Hochformat, kaA4_A4_Querformat, kaA4_A5_Hochformat,
                                      kaA4_A5_Querformat, kaA5_A5_Hochformat, kaA5_A5_Querformat};
