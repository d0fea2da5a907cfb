// The main window's side of the object overview: creating and docking it, the shown page's layers, layer changes.
#include "app/frmfeldinspektor.h"
#include "app/frmmain.h"

#include "document/docstate.h"
#include "document/layers/layers.h"
#include "printui/layoutwindow.h"

void TFrmMain::createOverview()
{
    // Made before the card layout, so that every layer gets its frame; docked at the first idle pass.
    FFeldInspektor = new TFrmFeldInspektor(this);
    FFeldInspektor->hide();
}

void TFrmMain::dockOverview()
{
    if (!FFeldInspektor)
        return;
    FFeldInspektor->DockToMain(PnFeldInspektor);
    FFeldInspektor->SetOnSelectField(
        [this](TFeldBasis* Feld, bool ClearSelBuffer, bool DoEdit) { ChangeFeld(Feld, ClearSelBuffer, true, DoEdit); });
    FFeldInspektor->SetPreview(LWPreview->Preview());
}

void TFrmMain::showLayers(TLayers* Layers)
{
    if (AktLayers != Layers)
        SetAktLayers(Layers);
    else if (Layers && FShownLayers != Layers)
        Layers->ShowLayers();
    if (FShownLayers == Layers)
        return;
    FShownLayers = Layers;
    if (Layers) {
        // The list was scrolled for another page's layers, or another layout's: this page's active layer shows.
        if (TLayer* layer = Layers->AktLayer())
            Layers->ScrollIntoView(layer);
        // The tree shows the fields of the page shown.
        Layers->FillInspektorTree();
    }
    if (FFeldInspektor)
        FFeldInspektor->CheckLayerBtns();
}

void TFrmMain::AddLayer(TLayer* NewLayer, TLayer* FieldsFromLayer)
{
    if (FFeldInspektor)
        FFeldInspektor->AddLayer(NewLayer, FieldsFromLayer);
    else if (AktLayers)
        AktLayers->ActivateLayer(NewLayer);
    LayoutUpdate();
}

void TFrmMain::DeleteLayer(TLayer* DelLayer, TLayer* NewAktLayer)
{
    if (FFeldInspektor)
        FFeldInspektor->DeleteLayer(DelLayer, NewAktLayer);
    else if (AktLayers)
        AktLayers->DeleteLayer(DelLayer, NewAktLayer);
    LayoutUpdate();
}
