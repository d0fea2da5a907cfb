// The program-wide current objects of the layout window.
#include "document/docstate.h"

#include "document/layers/layers.h"

TLayoutBasis* Layout = nullptr;
TLayoutBereich* AktBereich = nullptr;
TFeldBasis* AktFeld = nullptr;
TLayers* AktLayers = nullptr;
TGitter* AktGitter = nullptr;
TEditHelper* EditHelper = nullptr;
bool AnzeigeEntwurf = false;

TLayer* GetAktLayer()
{
    return AktLayers ? AktLayers->AktLayer() : nullptr;
}
