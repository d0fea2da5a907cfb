// The program-wide current objects of the layout window.
#include "document/docstate.h"

#include "document/layers/layers.h"

// Defines the shared state through which editing and painting find the current document. The
// pointers own nothing here and start as nil, so their readers check them before use.
TLayoutBasis* Layout = nullptr;
TLayoutBereich* AktBereich = nullptr;
TFeldBasis* AktFeld = nullptr;
TFeldBasis* PrevHitFeld = nullptr;
TFelderBasis* Felder = nullptr;
TFeldInspektorBasis* FrmFeldInspektor = nullptr;
TUndoRedo* UndoRedo = nullptr;
TLayers* AktLayers = nullptr;
TGitter* AktGitter = nullptr;
TFuehrungslinien* AktFuehrungslinien = nullptr;
TEditHelper* EditHelper = nullptr;
int ScreenCursor = crDefault;
bool EditTextPathAktiv = false;
bool EditTextRectAktiv = false;

TLayer* GetAktLayer()
{
    // Without a shown page there is no layer list to ask.
    return AktLayers ? AktLayers->AktLayer() : nullptr;
}
