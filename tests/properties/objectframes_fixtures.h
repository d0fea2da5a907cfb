// The panel showing form, line and graphic fields.
#pragma once

#include "tests/properties/panel_fixtures.h"

#include "fields/forms/feldform.h"
#include "fields/lines/feldlinie.h"
#include "fields/picture/feldgrafik.h"
#include "outlines/frames/rahmeninfos.h"

namespace panelstest {

struct ObjectPanelTest : PanelTest {
    TFeldForm* form(TFormTyp Typ = ftRechteck)
    {
        auto* feld = listed(new TFeldForm(bereich(0), &window, 0, 0));
        feld->FormInfos()->Form().SetForm(Typ);
        return feld;
    }
    TFeldLinie* line(bool Muster = false)
    {
        auto* feld = listed(new TFeldLinie(bereich(0), &window, 0, 0), 200, 300, 800, 50);
        feld->SetMuster(Muster);
        if (Muster)
            feld->SetMusterType(mtOval);
        return feld;
    }
    TFeldGrafik* graphic() { return listed(new TFeldGrafik(bereich(0), &window, 0, 0)); }
};

} // namespace panelstest
