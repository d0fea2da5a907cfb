// The main window's shared editing state.
#include "app/mainstate.h"

#include "foundation/zentral.h"

TSeitenTyp AktSeitenTyp = stSeite1;
TSeiten AktSeiten;
TKartenSeite* TabSeite = nullptr;
bool BereichModus = false;
QString LayoutName;
QString LayoutFileBase;
QString& LastLayoutDir = OldLayoutPath;
float& KeyMoveStep = MoveSizeStep;
