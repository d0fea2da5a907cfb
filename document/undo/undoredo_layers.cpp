// The undo manager: undo and redo of layer, layout, area, grid and guide-line steps.
#include "document/undo/undosteps.h"

#include "document/docstate.h"
#include "document/fieldbase/felderbasis.h"
#include "document/fieldbase/feldbasis.h"
#include "document/grid/fuehrungslinie.h"
#include "document/grid/fuehrungslinien.h"
#include "document/grid/gitter.h"
#include "document/layers/layer.h"
#include "document/layers/layers.h"
#include "document/layout/layoutbasis.h"
#include "document/layout/layoutbereich.h"
#include "document/layout/layoutseite.h"
#include "document/mainwindowbasis.h"

#include <QList>
#include <QPair>

namespace {

// The layers of a layer step's page, made the active list in the main window first; nil when the page is gone.
TLayers* pageLayers(int SeitenID)
{
    TLayoutSeite* seite = UndoPageOf(SeitenID);
    if (!seite)
        return nullptr;
    // The main window is optional here: without FrmMain nothing is activated, but the page's own
    // layer list is still returned, so a step can run either way.
    if (FrmMain)
        FrmMain->ActivatePageLayers(seite);
    return seite->Layers();
}

// The page of a grid or guide-line step, made the current page in the main window first.
TLayoutSeite* currentPage(int SeitenID)
{
    TLayoutSeite* seite = UndoPageOf(SeitenID);
    if (seite && FrmMain)
        FrmMain->ActivatePage(seite);
    return seite;
}

// The layer a layer step names on its page (made the active list first); nil when page or layer is gone.
TLayer* stepLayer(const TUndoLayer& Entry, TLayers*& Layers)
{
    // Layers is set even when the layer is not found. Callers need the difference: restoring a
    // layer requires a page that exists and a layer ID that is not in use on it.
    Layers = pageLayers(Entry.SeitenID());
    return Layers ? Layers->Find(Entry.LayerID()) : nullptr;
}

// Through the object overview when there is one, so the layer panel follows.
void deleteLayer(TLayers& Layers, TLayer* Layer, TLayer* NewAktLayer)
{
    if (FrmMain)
        FrmMain->DeleteLayer(Layer, NewAktLayer);
    else
        Layers.DeleteLayer(Layer, NewAktLayer);
}

// The layer is already in Layers when this runs, since layerNew calls AddNewLayer first. Without a
// main window the list itself has to activate the layer and refresh the display.
void showNewLayer(TLayers& Layers, TLayer* Layer)
{
    if (FrmMain) {
        FrmMain->AddLayer(Layer, nullptr);
    } else {
        Layers.ActivateLayer(Layer);
        Layers.ShowLayers();
    }
}

} // namespace

// --- Layers

void TUndoRedo::layerNew(bool FromUndo, bool Remove)
{
    // Leaving the callback before addOpposite records nothing on the other list, so a step that no
    // longer fits the document cannot be redone either.
    workOff<TUndoLayerNew>(FromUndo, uaLayerNew, [&](const TUndoLayerNew& entry) {
        TLayers* layers = nullptr;
        TLayer* layer = stepLayer(entry, layers);
        // Removing needs the layer and at least one other: with Count() at 1 the step returns, so
        // the page keeps its last layer. Restoring needs the ID to be free, otherwise two layers
        // would share it.
        if (!layers || (Remove ? !layer || layers->Count() <= 1 : layer != nullptr))
            return;
        // Looked up by ID, because the layer that was active at recording time may have been
        // deleted since; oldAkt is then nil and is passed on as such.
        TLayer* oldAkt = layers->Find(entry.OldAktLayer());
        if (Remove) {
            // Recorded while the layer still exists, because the step is built from the live
            // object. The restoring branch can only record after AddNewLayer has created one.
            addOpposite(FromUndo, std::make_unique<TUndoLayerNew>(entry.SeitenID(), *layer, oldAkt));
            layer->DelFelder();
            deleteLayer(*layers, layer, oldAkt);
        } else {
            // The old ID is reused, so other steps that name this layer by its ID find it again.
            layer = layers->AddNewLayer(entry.LayerID(), entry.LayerName());
            addOpposite(FromUndo, std::make_unique<TUndoLayerNew>(entry.SeitenID(), *layer, oldAkt));
            showNewLayer(*layers, layer);
        }
    });
}

// Undo and redo are the same exchange of values. If the step holds "A", visible, and the layer is
// now "B", hidden, the opposite step takes "B", hidden, and the layer becomes "A", visible.
void TUndoRedo::layerChanged(bool FromUndo)
{
    workOff<TUndoLayerChanged>(FromUndo, uaLayerChanged, [&](const TUndoLayerChanged& entry) {
        TLayers* layers = nullptr;
        TLayer* layer = stepLayer(entry, layers);
        if (!layer)
            return;
        // Must come before the setters: it reads the layer's present values, which the next lines
        // overwrite.
        addOpposite(FromUndo, std::make_unique<TUndoLayerChanged>(entry, *layer));
        layer->SetName(entry.LayerName());
        layer->SetSichtbar(entry.Sichtbar());
        layer->SetDruckbar(entry.Druckbar());
        layer->UpdateFrame();
    });
}

void TUndoRedo::layerFields(bool FromUndo)
{
    workOff<TUndoLayerFields>(FromUndo, uaLayerFields, [&](const TUndoLayerFields& entry) {
        TLayers* layers = nullptr;
        TLayer* layer = stepLayer(entry, layers);
        if (!layer)
            return;
        // The present order is recorded before UpdateFelderSort changes it; recorded afterwards,
        // the opposite step would hold the order just restored and redo would have no effect.
        addOpposite(FromUndo, std::make_unique<TUndoLayerFields>(entry.SeitenID(), *layer));
        layer->UpdateFelderSort(entry.Felder());
    });
}

void TUndoRedo::layerFldMoved(bool FromUndo)
{
    workOff<TUndoLayerFldMoved>(FromUndo, uaLayerFldMoved, [&](const TUndoLayerFldMoved& entry) {
        TLayers* layers = pageLayers(entry.SeitenID());
        TLayer* source = layers ? layers->Find(entry.LayerID()) : nullptr;
        TLayer* target = layers ? layers->Find(entry.ToLayerID()) : nullptr;
        if (!source || !target)
            return;
        // One step captures both layers before either is updated. Taken between the two updates,
        // it would show a state in which the fields had moved on one side only.
        addOpposite(FromUndo, std::make_unique<TUndoLayerFldMoved>(entry.SeitenID(), *source, *target));
        target->UpdateFelder(entry.Target());
        source->UpdateFelder(entry.Source());
    });
}

void TUndoRedo::layerFldCopied(bool FromUndo, bool Remove)
{
    workOff<TUndoLayerFldCopied>(FromUndo, uaLayerFldCopied, [&](const TUndoLayerFldCopied& entry) {
        TLayers* layers = pageLayers(entry.SeitenID());
        // In this step LayerID names the layer holding the copies; the layer they were copied from
        // is FromLayerID.
        TLayer* target = layers ? layers->Find(entry.LayerID()) : nullptr;
        bool complete = target != nullptr;
        // All or nothing: removing needs every copy to be live, restoring needs none to be. If one
        // of three copies has been deleted since, the undo stops here and leaves the other two in
        // place.
        for (int i = 0; complete && i < entry.Count(); ++i)
            complete = (entry.GetField(i)->TUndoField::GetField() != nullptr) == Remove;
        if (!complete)
            return;
        auto opposite =
            std::make_unique<TUndoLayerFldCopied>(entry.Text(), entry.SeitenID(), entry.FromLayerID(), entry.LayerID());
        for (int i = 0; i < entry.Count(); ++i) {
            const TUndoField* item = entry.GetField(i);
            if (Remove) {
                TFeldBasis* feld = item->TUndoField::GetField();
                // The field joins the opposite step first, because DeleteLiveField destroys it and
                // the pointer must not be used afterwards.
                opposite->AddField(feld);
                DeleteLiveField(feld);
            } else if (TFeldBasis* feld = item->CloneField()) {
                target->InsertFeld(feld, -1);
                opposite->AddField(feld);
            }
        }
        addOpposite(FromUndo, std::move(opposite));
        target->FillListBox();
        // The source layer becomes the active one in both directions, not the layer that gained or
        // lost the copies.
        layers->ActivateLayer(entry.FromLayerID());
    });
}

void TUndoRedo::layerMoved(bool FromUndo)
{
    workOff<TUndoLayerMoved>(FromUndo, uaLayerMoved, [&](const TUndoLayerMoved& entry) {
        TLayers* layers = nullptr;
        TLayer* layer = stepLayer(entry, layers);
        if (!layer)
            return;
        // Built from the present list before UpdateLayerPos rearranges it, so the opposite step
        // leads back to this arrangement.
        addOpposite(FromUndo, std::make_unique<TUndoLayerMoved>(*layers, *layer));
        layers->UpdateLayerPos(entry.Layer());
        layers->ActivateLayer(layer);
    });
}

namespace {

// A deleted layer back at its place with its settings, still empty.
TLayer* reinsertLayer(TLayers& Layers, const TUndoLayerRemoved& Entry)
{
    // The layer returns under its old ID, which UndoLayerOf needs to find the layer of older field
    // steps.
    TLayer* layer = Layers.InsertNewLayer(Entry.LayerID(), Entry.LayerIdx(), Entry.Name());
    layer->SetSichtbar(Entry.Sichtbar());
    layer->SetDruckbar(Entry.Druckbar());
    return layer;
}

// The layer's fields with these IDs become selected again, in the layer's saved selection too.
void restoreSelection(TLayer& Layer, const QList<int>& IDs)
{
    // Only adds to the selection: fields not named in IDs keep their state, and IDs without a
    // field in this layer have no effect in this loop.
    for (int i = 0; i < Layer.Count(); ++i)
        if (IDs.contains(Layer.GetFeld(i)->ID()))
            Layer.GetFeld(i)->SetSelected(true);
    Layer.UpdateSelFelder(IDs);
    Layer.FillListBox();
}

} // namespace

void TUndoRedo::layerDeleted(bool FromUndo, bool Restore)
{
    workOff<TUndoLayerDeleted>(FromUndo, uaLayerDeleted, [&](const TUndoLayerDeleted& entry) {
        TLayers* layers = nullptr;
        TLayer* layer = stepLayer(entry, layers);
        // Restoring needs the page and an unused layer ID; deleting needs the layer and a second
        // one beside it, so the page is not left without layers.
        bool complete = layers && (Restore ? layer == nullptr : layer && layers->Count() > 1);
        // Clones come back with their recorded IDs, so none may be live already. If a layer held
        // fields 4 and 7 and field 7 exists again, the whole step is dropped and not even the
        // empty layer returns.
        for (int i = 0; complete && Restore && i < entry.Count(); ++i)
            complete = entry.GetField(i)->TUndoField::GetField() == nullptr;
        if (!complete)
            return;
        if (Restore) {
            layer = reinsertLayer(*layers, entry);
            for (int i = 0; i < entry.Count(); ++i)
                if (TFeldBasis* feld = entry.GetField(i)->CloneField())
                    layer->InsertFeld(feld, entry.GetField(i)->LayerIdx());
            // Has to follow the insertion of the fields, since it selects among those the layer
            // lists by then.
            restoreSelection(*layer, entry.SelFelder());
            layers->ShowLayers();
            layers->ActivateLayer(layer);
            // Recorded last here, so that the opposite step sees the layer filled again; the
            // deleting branch records first, before the fields go.
            addOpposite(FromUndo, std::make_unique<TUndoLayerDeleted>(*layers, *layer));
        } else {
            addOpposite(FromUndo, std::make_unique<TUndoLayerDeleted>(*layers, *layer));
            layer->DelFelder();
            deleteLayer(*layers, layer, nullptr);
        }
    });
}

void TUndoRedo::layerDelMoved(bool FromUndo, bool Restore)
{
    workOff<TUndoLayerDelMoved>(FromUndo, uaLayerDelMoved, [&](const TUndoLayerDelMoved& entry) {
        TLayers* layers = nullptr;
        TLayer* layer = stepLayer(entry, layers);
        TLayer* target = layers ? layers->Find(entry.ToLayerID()) : nullptr;
        // A target other than the layer itself must exist, which also guarantees that a layer
        // remains after the deletion. Live fields are no obstacle as in layerDeleted, because they
        // were moved, not deleted.
        if (!target || (Restore ? layer != nullptr : !layer || layer == target))
            return;
        // The empty layer must exist before the opposite step is built from it. Say fields 5 and 6
        // went to a target holding 3: undo records the target with 3, 5, 6 and an empty layer,
        // then gives the target 3 and the layer 5 and 6. Redo applies the recorded state and
        // deletes the layer.
        if (Restore)
            layer = reinsertLayer(*layers, entry);
        addOpposite(FromUndo, std::make_unique<TUndoLayerDelMoved>(*layers, *layer, *target));
        target->UpdateFelder(entry.Target());
        layer->UpdateFelder(entry.Source());
        if (Restore) {
            restoreSelection(*layer, entry.SelFelder());
            layers->ShowLayers();
            layers->ActivateLayer(layer);
        } else {
            // UpdateFelder has applied the recorded field lists to both layers by now, so the
            // layer is deleted only after its fields have been handed over.
            deleteLayer(*layers, layer, target);
            layers->ActivateLayer(target);
        }
    });
}

void TUndoRedo::UndoLayerNew()
{
    // The first argument picks the list to work off, the second the effect: undoing a new layer
    // removes it, redoing it creates it again.
    layerNew(true, true);
}
void TUndoRedo::RedoLayerNew()
{
    layerNew(false, false);
}
void TUndoRedo::UndoLayerChanged()
{
    layerChanged(true);
}
void TUndoRedo::RedoLayerChanged()
{
    layerChanged(false);
}
void TUndoRedo::UndoLayerFields()
{
    layerFields(true);
}
void TUndoRedo::RedoLayerFields()
{
    layerFields(false);
}
void TUndoRedo::UndoLayerFldMoved()
{
    layerFldMoved(true);
}
void TUndoRedo::RedoLayerFldMoved()
{
    layerFldMoved(false);
}
void TUndoRedo::UndoLayerFldCopied()
{
    layerFldCopied(true, true);
}
void TUndoRedo::RedoLayerFldCopied()
{
    layerFldCopied(false, false);
}
void TUndoRedo::UndoLayerMoved()
{
    layerMoved(true);
}
void TUndoRedo::RedoLayerMoved()
{
    layerMoved(false);
}
void TUndoRedo::UndoLayerDeleted()
{
    // Here the second argument means Restore, so its sense is reversed against layerNew: undoing a
    // deletion brings the layer back, redoing it deletes the layer again.
    layerDeleted(true, true);
}
void TUndoRedo::RedoLayerDeleted()
{
    layerDeleted(false, false);
}
void TUndoRedo::UndoLayerDelMoved()
{
    layerDelMoved(true, true);
}
void TUndoRedo::RedoLayerDelMoved()
{
    layerDelMoved(false, false);
}

// --- Layout and area

void TUndoRedo::layout(bool FromUndo)
{
    workOff<TUndoLayout>(FromUndo, uaLayoutChanged, [&](const TUndoLayout& entry) {
        if (!Layout)
            return;
        // The present state is recorded before the first of the three restoring calls, since
        // together they replace layout values, layers and fields.
        addOpposite(FromUndo, std::make_unique<TUndoLayout>(entry.Text(), *Layout));
        Layout->RestoreValues(entry.Layout());
        entry.RestoreLayers();
        entry.RestoreFelder();
    });
}

void TUndoRedo::page(bool FromUndo)
{
    workOff<TUndoPage>(FromUndo, uaPageChanged, [&](const TUndoPage& entry) {
        // The live page is looked up by its place, not through the recorded object, which is a
        // separate copy that only supplies values.
        TLayoutBasisSeite* seite =
            Layout && entry.Seite() ? Layout->GetSeite(entry.BlattArt(), entry.SeitenIdx()) : nullptr;
        if (!seite)
            return;
        std::unique_ptr<TLayoutBasisSeite> now = seite->Clone();
        // Without a copy of the present page there is no opposite step, so the page stays
        // unchanged rather than being changed with no way back.
        if (!now)
            return;
        addOpposite(FromUndo, std::make_unique<TUndoPage>(uaPageChanged, std::move(now)));
        seite->Assign(*entry.Seite());
    });
}

void TUndoRedo::region(bool FromUndo)
{
    workOff<TUndoRegion>(FromUndo, uaRegionChanged, [&](const TUndoRegion& entry) {
        // Found again by their places: an area object may have been replaced since.
        const auto live = [](const TUndoRegion& Part) {
            return Layout && Part.Bereich()
                       ? Layout->GetBereich(Part.BlattArt(), Part.SeitenIdx(), Part.Bereich()->BereichTyp())
                       : nullptr;
        };
        QList<const TUndoRegion*> parts{&entry};
        for (const auto& weitere : entry.Weitere())
            parts.append(weitere.get());
        // Every area as it is now first, then the recorded values.
        std::unique_ptr<TUndoRegion> opposite;
        QList<QPair<TLayoutBereich*, const TLayoutBereich*>> restore;
        for (const TUndoRegion* part : parts) {
            TLayoutBereich* bereich = live(*part);
            // A missing area is skipped, unlike a missing field in a selection step, which drops
            // the whole step. With the second of three areas gone, the first and third are
            // restored and the opposite step holds those two.
            if (!bereich)
                continue;
            auto now = std::make_unique<TUndoRegion>(uaRegionChanged, bereich->Clone());
            // The first area found becomes the opposite step itself and later ones are attached to
            // it, the same shape as the recorded step, so redo can walk it in the same way.
            if (opposite)
                opposite->AddWeitere(std::move(now));
            else
                opposite = std::move(now);
            // Pairs the live area with the recorded values; both pointers are borrowed, and the
            // recorded one belongs to the step.
            restore.append({bereich, part->Bereich()});
        }
        if (!opposite)
            return;
        addOpposite(FromUndo, std::move(opposite));
        for (const auto& [bereich, alt] : restore)
            bereich->Assign(*alt);
    });
}

void TUndoRedo::UndoLayout()
{
    // Layout, page and area steps need no second flag: each exchanges recorded and present values,
    // so undo and redo differ only in the list they work off.
    layout(true);
}
void TUndoRedo::RedoLayout()
{
    layout(false);
}
void TUndoRedo::UndoPage()
{
    page(true);
}
void TUndoRedo::RedoPage()
{
    page(false);
}
void TUndoRedo::UndoRegion()
{
    region(true);
}
void TUndoRedo::RedoRegion()
{
    region(false);
}

// --- Grid and guide lines

void TUndoRedo::grid(bool FromUndo)
{
    workOff<TUndoGrid>(FromUndo, uaGridChanged, [&](const TUndoGrid& entry) {
        TLayoutSeite* seite = currentPage(entry.SeitenID());
        if (!seite || !seite->Gitter())
            return;
        // The copy is taken first because Assign writes into the page's existing grid object
        // instead of replacing it.
        addOpposite(FromUndo, std::make_unique<TUndoGrid>(entry.SeitenID(), seite->Gitter()->Clone()));
        seite->Gitter()->Assign(entry.Gitter());
    });
}

void TUndoRedo::guidelines(bool FromUndo)
{
    workOff<TUndoGuidelines>(FromUndo, uaGuidelinesChanged, [&](const TUndoGuidelines& entry) {
        TLayoutSeite* seite = currentPage(entry.SeitenID());
        if (!seite || !seite->FLinien())
            return;
        addOpposite(FromUndo, std::make_unique<TUndoGuidelines>(entry.SeitenID(), seite->FLinien()->Clone()));
        seite->FLinien()->Assign(entry.Linien());
    });
}

// Undo of a new line and redo of a deleted one take the line away (Remove); the others bring it back as the
// active line with its old ID.
void TUndoRedo::guidelineNew(bool FromUndo, TUndoAction Kind, bool Remove)
{
    workOff<TUndoGline>(FromUndo, Kind, [&](const TUndoGline& entry) {
        TLayoutSeite* seite = currentPage(entry.SeitenID());
        TFuehrungslinien* linien = seite ? seite->FLinien() : nullptr;
        const TFuehrungslinie* live = linien && entry.Linie() ? linien->FindLine(entry.Linie()->ID()) : nullptr;
        // Removing needs the line to be live; restoring needs its ID to be free, so a line is not
        // added twice.
        if (!linien || !entry.Linie() || (Remove ? !live : live != nullptr))
            return;
        // On removal the live line is recorded, so changes made to it since the step was recorded
        // survive into the opposite step. On restoring there is no live line and the recorded one
        // serves.
        const TFuehrungslinie& linie = Remove ? *live : *entry.Linie();
        // Cloned before DelLinie, because linie refers to the live object that is about to be
        // deleted.
        addOpposite(FromUndo, std::make_unique<TUndoGline>(Kind, entry.SeitenID(), entry.OldAktID(), linie.Clone()));
        if (Remove) {
            linien->DelLinie(entry.Linie()->ID());
            linien->ActivateLine(entry.OldAktID());
        } else {
            // The list gets a clone of its own; the step keeps its line.
            linien->AddActiveLine(entry.Linie()->Clone(), false);
        }
    });
}

void TUndoRedo::guidelineChanged(bool FromUndo)
{
    workOff<TUndoGline>(FromUndo, uaGuidelineChanged, [&](const TUndoGline& entry) {
        TLayoutSeite* seite = currentPage(entry.SeitenID());
        TFuehrungslinien* linien = seite ? seite->FLinien() : nullptr;
        if (!linien || !entry.Linie() || !linien->FindLine(entry.Linie()->ID()))
            return;
        // ActivateLine supplies the line to change, so a changed line also becomes the active one.
        // The FindLine check above is what allows the result to be used directly.
        TFuehrungslinie* linie = linien->ActivateLine(entry.Linie()->ID());
        addOpposite(FromUndo,
                    std::make_unique<TUndoGline>(uaGuidelineChanged, entry.Text(), entry.SeitenID(), linie->Clone()));
        linie->Assign(*entry.Linie());
        linie->ShowHint();
    });
}

void TUndoRedo::UndoGrid()
{
    grid(true);
}
void TUndoRedo::RedoGrid()
{
    grid(false);
}
void TUndoRedo::UndoGuidelines()
{
    guidelines(true);
}
void TUndoRedo::RedoGuidelines()
{
    guidelines(false);
}
void TUndoRedo::UndoGuidelineNew()
{
    guidelineNew(true, uaGuidelineNew, true);
}
void TUndoRedo::RedoGuidelineNew()
{
    guidelineNew(false, uaGuidelineNew, false);
}
void TUndoRedo::UndoGuidelineChanged()
{
    guidelineChanged(true);
}
void TUndoRedo::RedoGuidelineChanged()
{
    guidelineChanged(false);
}
void TUndoRedo::UndoGuidelineDeleted()
{
    // Kind goes unchanged into the opposite step, so the redo of this step ends in
    // RedoGuidelineDeleted, which passes the reverse Remove.
    guidelineNew(true, uaGuidelineDeleted, false);
}
void TUndoRedo::RedoGuidelineDeleted()
{
    guidelineNew(false, uaGuidelineDeleted, true);
}
