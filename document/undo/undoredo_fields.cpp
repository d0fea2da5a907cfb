// The undo manager: undo and redo of field, group and selection steps.
#include "document/undo/undosteps.h"

#include "document/docstate.h"
#include "document/editing/edithelper.h"
#include "document/fieldbase/felderbasis.h"
#include "document/fieldbase/feldgruppe.h"
#include "document/layers/layer.h"
#include "document/layers/layers.h"
#include "document/layout/layoutseite.h"
#include "document/layout/seitenpool.h"

#include <algorithm>

// --- Shared helpers

std::unique_ptr<TUndoItem> MakeFieldStep(TUndoAction Single, TUndoAction Group, const QString& Text,
                                         const TFeldBasis* Feld)
{
    if (const auto* gruppe = dynamic_cast<const TFeldGruppe*>(Feld))
        return std::make_unique<TUndoFieldGroup>(Group, Text, *gruppe);
    if (!Feld || !Felder)
        return nullptr;
    return std::make_unique<TUndoField>(Single, Text, Felder->CloneFeld(Feld), Feld);
}

std::unique_ptr<TUndoItem> MakeSelectionStep(TUndoAction Single, TUndoAction Group, TUndoAction Sel,
                                             const QString& Text, const QList<TFeldBasis*>& Selected)
{
    // An empty selection changes nothing; a step without fields could not be put back.
    if (Selected.isEmpty())
        return nullptr;
    if (Selected.size() == 1)
        return MakeFieldStep(Single, Group, Text, Selected.first());
    return std::make_unique<TUndoGroup>(Sel, Text, Selected);
}

TLayoutSeite* UndoPageOf(int SeitenID)
{
    return SeitenPool.FindSeite(SeitenID);
}

TLayer* UndoLayerOf(const TUndoField& Entry)
{
    const TFeldBasis* feld = Entry.Feld();
    const auto* seite = feld ? dynamic_cast<const TLayoutSeite*>(feld->Seite()) : nullptr;
    const TLayers* layers = seite ? seite->Layers() : AktLayers;
    return layers ? layers->Find(Entry.LayerID()) : nullptr;
}

void DeleteLiveField(TFeldBasis* Feld)
{
    TLayer* layer = TLayer::Listing(Feld);
    if (layer)
        layer->DelFeld(Feld);
    Felder->Delete(Feld);
    if (layer)
        layer->FillListBox();
}

void ForgetField(TFeldBasis* Feld)
{
    if (auto* gruppe = dynamic_cast<TFeldGruppe*>(Feld))
        for (int i = 0; i < gruppe->AnzFelder(false); ++i)
            ForgetField(gruppe->GetFeld(i));
    if (EditHelper)
        EditHelper->RemoveSelItem(Feld);
    if (AktFeld == Feld)
        AktFeld = nullptr;
    if (PrevHitFeld == Feld)
        PrevHitFeld = nullptr;
}

namespace {

// The layer a live field takes back with its recorded values: the one listing it, else the recorded one. A field
// recorded on another page of the sheet than the one whose layer lists it now (moved across) goes back into its
// recorded layer at its recorded place.
TLayer* changeLayer(TFeldBasis* Feld, const TUndoField& Entry)
{
    TLayer* recorded = UndoLayerOf(Entry);
    if (TLayer* layer = TLayer::Listing(Feld)) {
        const auto* seite = dynamic_cast<const TLayoutSeite*>(Entry.Feld()->Seite());
        if (!recorded || recorded == layer || !seite || seite->Layers()->IndexOfLayer(layer) >= 0)
            return layer;
        recorded->TakeFeld(Feld, Entry.LayerIdx());
        return recorded;
    }
    return recorded ? recorded : Feld->Layer();
}

// A group entry's members by ascending recorded index, equal ones in recorded order.
QList<const TUndoField*> byLayerIdx(const TUndoFieldGroup& Entry)
{
    QList<const TUndoField*> order;
    for (int i = 0; i < Entry.Count(); ++i)
        order.append(Entry.GetField(i));
    std::stable_sort(order.begin(), order.end(),
                     [](const TUndoField* a, const TUndoField* b) { return a->LayerIdx() < b->LayerIdx(); });
    return order;
}

bool isLive(const TUndoField& Entry)
{
    return Entry.Feld() && Felder && Felder->Find(Entry.Feld()->ID());
}

void select(TFeldBasis* Feld, QList<TFeldBasis*>& SelBuffer)
{
    Feld->SetSelected(true);
    if (!SelBuffer.contains(Feld))
        SelBuffer.append(Feld);
}

} // namespace

// --- Single fields and groups: removing, restoring, changing

namespace {

// The step of the same kind (new, changed, deleted) for Feld, whether field or group.
std::unique_ptr<TUndoItem> sameKindStep(TUndoAction Kind, const QString& Text, const TFeldBasis* Feld)
{
    const auto single = TUndoAction((Kind - uaFieldNew) % 3 + uaFieldNew);
    return MakeFieldStep(single, TUndoAction(single + 3), Text, Feld);
}

} // namespace

// Undo of a new field (group), redo of a deleted one: the live field goes, its state to the other list.
TFeldBasis* TUndoRedo::removeStep(bool FromUndo, TUndoAction Kind)
{
    return workOff<TUndoField>(FromUndo, Kind, [&](const TUndoField& entry) -> TFeldBasis* {
        TFeldBasis* feld = entry.TUndoField::GetField();
        if (!feld)
            return nullptr;
        if (!TLayer::Listing(feld))
            if (TLayer* layer = UndoLayerOf(entry))
                feld->SetLayer(layer);
        addOpposite(FromUndo, sameKindStep(Kind, entry.Text(), feld));
        DeleteLiveField(feld);
        return nullptr;
    });
}

// Redo of a new field (group), undo of a deleted one: a clone of the recorded field, with its members, at its
// place in its layer.
TFeldBasis* TUndoRedo::restoreStep(bool FromUndo, TUndoAction Kind)
{
    return workOff<TUndoField>(FromUndo, Kind, [&](const TUndoField& entry) -> TFeldBasis* {
        TLayer* layer = UndoLayerOf(entry);
        if (!layer || isLive(entry))
            return nullptr;
        TFeldBasis* feld = entry.CloneField();
        if (!feld)
            return nullptr;
        layer->InsertFeld(feld, entry.LayerIdx());
        addOpposite(FromUndo, sameKindStep(Kind, entry.Text(), feld));
        feld->UpdateInspektorNode();
        layer->FillListBox();
        return feld;
    });
}

TFeldBasis* TUndoRedo::changeStep(bool FromUndo, TUndoAction Kind)
{
    return workOff<TUndoField>(FromUndo, Kind, [&](const TUndoField& entry) -> TFeldBasis* {
        TFeldBasis* feld = entry.GetField();
        if (!feld)
            return nullptr;
        addOpposite(FromUndo, sameKindStep(Kind, entry.Text(), feld));
        entry.ChangeField(changeLayer(feld, entry));
        feld->UpdateInspektorNode();
        return feld;
    });
}

TFeldBasis* TUndoRedo::GetUndoFieldNew()
{
    return removeStep(true, uaFieldNew);
}
TFeldBasis* TUndoRedo::GetRedoFieldNew()
{
    return restoreStep(false, uaFieldNew);
}
TFeldBasis* TUndoRedo::GetUndoFieldChanged()
{
    return changeStep(true, uaFieldChanged);
}
TFeldBasis* TUndoRedo::GetRedoFieldChanged()
{
    return changeStep(false, uaFieldChanged);
}
TFeldBasis* TUndoRedo::GetUndoFieldDeleted()
{
    return restoreStep(true, uaFieldDeleted);
}
TFeldBasis* TUndoRedo::GetRedoFieldDeleted()
{
    return removeStep(false, uaFieldDeleted);
}

TFeldGruppe* TUndoRedo::GetUndoFldGroupNew()
{
    return static_cast<TFeldGruppe*>(removeStep(true, uaFldGroupNew));
}
TFeldGruppe* TUndoRedo::GetRedoFldGroupNew()
{
    return dynamic_cast<TFeldGruppe*>(restoreStep(false, uaFldGroupNew));
}
TFeldGruppe* TUndoRedo::GetUndoFldGroupChanged()
{
    return dynamic_cast<TFeldGruppe*>(changeStep(true, uaFldGroupChanged));
}
TFeldGruppe* TUndoRedo::GetRedoFldGroupChanged()
{
    return dynamic_cast<TFeldGruppe*>(changeStep(false, uaFldGroupChanged));
}
TFeldGruppe* TUndoRedo::GetUndoFldGroupDeleted()
{
    return dynamic_cast<TFeldGruppe*>(restoreStep(true, uaFldGroupDeleted));
}
TFeldGruppe* TUndoRedo::GetRedoFldGroupDeleted()
{
    return static_cast<TFeldGruppe*>(removeStep(false, uaFldGroupDeleted));
}

// --- Grouping and dissolving

// Undo of a grouping: the group goes and its members come back as they were before, at their old places in
// the drawing order, selected.
void TUndoRedo::ungroup(bool FromUndo, QList<TFeldBasis*>& SelBuffer)
{
    workOff<TUndoFieldGroup>(FromUndo, uaFldGroupGrouped, [&](const TUndoFieldGroup& entry) {
        auto* gruppe = dynamic_cast<TFeldGruppe*>(entry.TUndoField::GetField());
        TLayer* layer = UndoLayerOf(entry);
        if (!gruppe || !layer || TLayer::Listing(gruppe) != layer)
            return;
        // The present members go first: their clones come back with the same IDs.
        QList<TFeldBasis*> members;
        for (int i = 0; i < gruppe->AnzFelder(false); ++i)
            members.append(gruppe->GetFeld(i));
        gruppe->ClearFelder();
        for (TFeldBasis* member : members)
            Felder->Delete(member);
        // Recorded with the group in the layer; put back by ascending index while it still is.
        QList<TFeldBasis*> restored;
        for (const TUndoField* member : byLayerIdx(entry))
            if (TFeldBasis* feld = member->CloneField()) {
                layer->InsertFeld(feld, member->LayerIdx());
                restored.append(feld);
            }
        // The opposite step as the grouping recorded it: the group without members beside the fields it takes.
        auto opposite = std::make_unique<TUndoFieldGroup>(uaFldGroupGrouped, QString(), *gruppe);
        for (TFeldBasis* feld : restored) {
            opposite->AddField(feld);
            select(feld, SelBuffer);
        }
        addOpposite(FromUndo, std::move(opposite));
        DeleteLiveField(gruppe);
        layer->FillListBox();
    });
}

// Redo of a grouping, undo of a dissolving: the group comes back at its place and takes its members again.
TFeldGruppe* TUndoRedo::regroup(bool FromUndo, TUndoAction Kind)
{
    return workOff<TUndoFieldGroup>(FromUndo, Kind, [&](const TUndoFieldGroup& entry) -> TFeldGruppe* {
        TLayer* layer = UndoLayerOf(entry);
        bool complete = layer && !isLive(entry);
        for (int i = 0; complete && i < entry.Count(); ++i)
            complete = entry.GetField(i)->TUndoField::GetField() != nullptr;
        if (!complete)
            return nullptr;
        auto* gruppe = static_cast<TFeldGruppe*>(entry.TUndoField::CloneField());
        layer->InsertFeld(gruppe, entry.LayerIdx());
        auto opposite = std::make_unique<TUndoFieldGroup>(Kind, QString(), *gruppe);
        // Members in drawing order, as grouping makes them (fields recorded inside a group keep their order).
        // All are recorded before the first leaves its layer, so each keeps its own index.
        const QList<const TUndoField*> order = byLayerIdx(entry);
        for (const TUndoField* item : order)
            opposite->AddField(item->GetField());
        for (const TUndoField* item : order) {
            TFeldBasis* member = item->GetField();
            if (TLayer* own = TLayer::Listing(member))
                own->DelFeld(member);
            ForgetField(member);
            member->DeleteInspektorNode();
            member->SetGruppe(gruppe);
            gruppe->AddFeld(member);
        }
        addOpposite(FromUndo, std::move(opposite));
        layer->FillListBox();
        return gruppe;
    });
}

// Redo of a dissolving: the members take the group's place in the layer, selected; the group goes.
void TUndoRedo::dissolve(bool FromUndo, QList<TFeldBasis*>& SelBuffer)
{
    workOff<TUndoFieldGroup>(FromUndo, uaFldGroupRemoved, [&](const TUndoFieldGroup& entry) {
        auto* gruppe = dynamic_cast<TFeldGruppe*>(entry.GetField());
        TLayer* layer = UndoLayerOf(entry);
        if (!gruppe || !layer || TLayer::Listing(gruppe) != layer)
            return;
        addOpposite(FromUndo, std::make_unique<TUndoFieldGroup>(uaFldGroupRemoved, QString(), *gruppe));
        const int index = layer->IndexOfFeld(gruppe);
        for (int i = 0; i < gruppe->AnzFelder(false); ++i) {
            TFeldBasis* member = gruppe->GetFeld(i);
            member->SetGruppe(nullptr);
            layer->InsertFeld(member, index + i);
            select(member, SelBuffer);
        }
        gruppe->ClearFelder();
        DeleteLiveField(gruppe);
    });
}

TFeldGruppe* TUndoRedo::GetUndoFldGroupGrouped(QList<TFeldBasis*>& SelBuffer)
{
    ungroup(true, SelBuffer);
    return nullptr;
}
TFeldGruppe* TUndoRedo::GetRedoFldGroupGrouped()
{
    return regroup(false, uaFldGroupGrouped);
}
TFeldGruppe* TUndoRedo::GetUndoFldGroupRemoved()
{
    return regroup(true, uaFldGroupRemoved);
}

TFeldGruppe* TUndoRedo::GetRedoFldGroupRemoved(QList<TFeldBasis*>& SelBuffer)
{
    dissolve(false, SelBuffer);
    return nullptr;
}

// --- Selections

// Undo of new fields, redo of deleted ones: every field of the step goes.
void TUndoRedo::selGroupRemove(bool FromUndo, TUndoAction Kind)
{
    workOff<TUndoGroup>(FromUndo, Kind, [&](const TUndoGroup& entry) {
        QList<TFeldBasis*> felder;
        for (int i = 0; i < entry.Count(); ++i)
            if (TFeldBasis* feld = entry.GetField(i)->TUndoField::GetField())
                felder.append(feld);
        if (felder.size() != entry.Count())
            return;
        // Recorded before any goes, so every field keeps its index.
        addOpposite(FromUndo, std::make_unique<TUndoGroup>(Kind, entry.Text(), felder));
        for (TFeldBasis* feld : felder)
            DeleteLiveField(feld);
    });
}

// Redo of new fields, undo of deleted ones: clones of the recorded fields at their places in their own layers
// (a selection may span several), selected.
void TUndoRedo::selGroupRestore(bool FromUndo, TUndoAction Kind, QList<TFeldBasis*>& SelBuffer, bool ActivateFirst)
{
    workOff<TUndoGroup>(FromUndo, Kind, [&](const TUndoGroup& entry) {
        QList<TLayer*> layers;
        for (int i = 0; i < entry.Count(); ++i)
            layers.append(UndoLayerOf(*entry.GetField(i)));
        bool complete = !layers.isEmpty();
        for (int i = 0; complete && i < entry.Count(); ++i)
            complete = layers[i] && !isLive(*entry.GetField(i));
        if (!complete)
            return;
        if (ActivateFirst && AktLayers && AktLayers->IndexOfLayer(layers.first()) >= 0)
            AktLayers->ActivateLayer(layers.first());
        auto opposite = std::make_unique<TUndoGroup>(Kind, entry.Text());
        // Ascending indexes: each field lands where it was.
        for (int i = 0; i < entry.Count(); ++i) {
            const TUndoField* item = entry.GetField(i);
            TFeldBasis* feld = item->CloneField();
            if (!feld)
                continue;
            layers[i]->InsertFeld(feld, item->LayerIdx());
            opposite->AddField(feld);
            select(feld, SelBuffer);
            feld->UpdateInspektorNode();
        }
        addOpposite(FromUndo, std::move(opposite));
        std::sort(layers.begin(), layers.end());
        layers.erase(std::unique(layers.begin(), layers.end()), layers.end());
        for (TLayer* layer : std::as_const(layers))
            layer->FillListBox();
    });
}

// Changed selections (SelBuffer set: the fields are selected again) and changed field lists: every live field
// takes its recorded values.
void TUndoRedo::changeList(bool FromUndo, TUndoAction Kind, QList<TFeldBasis*>* SelBuffer)
{
    workOff<TUndoFieldList>(FromUndo, Kind, [&](const TUndoFieldList& entry) {
        QList<TFeldBasis*> felder;
        for (int i = 0; i < entry.Count(); ++i)
            if (TFeldBasis* feld = entry.GetField(i)->GetField())
                felder.append(feld);
        if (felder.size() != entry.Count())
            return;
        if (Kind == uaFieldsChanged)
            addOpposite(FromUndo, std::make_unique<TUndoFields>(Kind, entry.Text(), felder));
        else
            addOpposite(FromUndo, std::make_unique<TUndoGroup>(Kind, entry.Text(), felder));
        for (int i = 0; i < entry.Count(); ++i) {
            const TUndoField* item = entry.GetField(i);
            item->ChangeField(changeLayer(felder[i], *item));
            if (SelBuffer)
                select(felder[i], *SelBuffer);
            felder[i]->UpdateInspektorNode();
        }
    });
}

void TUndoRedo::UndoGroupNew(QList<TFeldBasis*>&)
{
    selGroupRemove(true, uaSelGroupNew);
}
void TUndoRedo::RedoGroupNew(QList<TFeldBasis*>& SelBuffer)
{
    selGroupRestore(false, uaSelGroupNew, SelBuffer, false);
}
void TUndoRedo::UndoGroupChanged(QList<TFeldBasis*>& SelBuffer)
{
    changeList(true, uaSelGroupChanged, &SelBuffer);
}
void TUndoRedo::RedoGroupChanged(QList<TFeldBasis*>& SelBuffer)
{
    changeList(false, uaSelGroupChanged, &SelBuffer);
}
void TUndoRedo::UndoGroupDeleted(QList<TFeldBasis*>& SelBuffer)
{
    selGroupRestore(true, uaSelGroupDeleted, SelBuffer, true);
}
void TUndoRedo::RedoGroupDeleted(QList<TFeldBasis*>&)
{
    selGroupRemove(false, uaSelGroupDeleted);
}
void TUndoRedo::UndoFieldsChanged()
{
    changeList(true, uaFieldsChanged, nullptr);
}
void TUndoRedo::RedoFieldsChanged()
{
    changeList(false, uaFieldsChanged, nullptr);
}
