// The program-wide current objects of the layout window that editing and painting read.
#pragma once

class TEditHelper;
class TFeldBasis;
class TGitter;
class TLayer;
class TLayers;
class TLayoutBasis;
class TLayoutBereich;

// The program's layout document (the card layout); field records look their areas up in it.
extern TLayoutBasis* Layout;
// The area the layout window shows alone, nil while a whole page is shown.
extern TLayoutBereich* AktBereich;
// The current field, normally the first selected one; nil when none.
extern TFeldBasis* AktFeld;
// The layer list of the shown page, nil while none is shown.
extern TLayers* AktLayers;
// The snap grid of the shown page, nil while none is shown.
extern TGitter* AktGitter;
// The program's selection and editing helper.
extern TEditHelper* EditHelper;
// Draft view while painting: fields show a silver underlay and their type name instead of their content.
// Every paint of the layers sets it from the option "Entwurf" unless the layout is being printed.
extern bool AnzeigeEntwurf;

// The active layer of the shown page, nil without one.
TLayer* GetAktLayer();
