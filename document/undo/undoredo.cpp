// The undo manager: lists, captions, actions and recording.
#include "document/undo/undoredo.h"

#include "document/docstate.h"
#include "document/fieldbase/felderbasis.h"
#include "document/fieldbase/feldgruppe.h"
#include "document/grid/fuehrungslinie.h"
#include "document/grid/fuehrungslinien.h"
#include "document/grid/gitter.h"
#include "document/layers/layer.h"
#include "document/layers/layers.h"
#include "document/layout/layoutbasis.h"
#include "document/layout/layoutbasisseite.h"
#include "document/layout/layoutbereich.h"
#include "document/undo/undosteps.h"

#include <functional>
#include <type_traits>

// --- Lists

void TUndoRedo::AddUndo(std::unique_ptr<TUndoItem> Item, bool ClearRedo)
{
    // A nil entry records nothing: the redo list and the actions stay as they are, even when
    // ClearRedo is set. The recording methods below can therefore pass on whatever their step
    // maker answers.
    if (!Item)
        return;
    // The list takes over the entry; Item is empty from here on.
    FUndoList.Add(Item.release());
    // New entries go to the end, so index 0 is the oldest step. With FMaxUndo at 3 and a fourth
    // entry just added, 4 > 3 drops the first one and the newest three remain.
    while (FUndoList.Count() > FMaxUndo)
        FUndoList.Delete(0);
    // After a fresh change the undone steps no longer fit the document. Redo itself records with
    // ClearRedo false, or the steps still waiting to be redone would be lost.
    if (ClearRedo)
        FRedoList.Clear();
    // Called once both lists are settled, so the enablers see the final counts.
    UpdateActions();
}

void TUndoRedo::AddRedo(std::unique_ptr<TUndoItem> Item)
{
    if (!Item)
        return;
    // FMaxUndo is not applied here, and the undo list is left alone.
    FRedoList.Add(Item.release());
    UpdateActions();
}

void TUndoRedo::Clear()
{
    FUndoList.Clear();
    FRedoList.Clear();
    UpdateActions();
}

// For changes that make the undone steps unusable without recording a step of their own; the undo
// steps stay.
void TUndoRedo::ClearRedo()
{
    FRedoList.Clear();
    UpdateActions();
}

void TUndoRedo::SetUndoAction(TActionEnabler Action)
{
    // The new enabler is called at once through UpdateActions, so the action starts in the right
    // state instead of waiting for the next step.
    FUndoAction = std::move(Action);
    UpdateActions();
}

void TUndoRedo::SetRedoAction(TActionEnabler Action)
{
    FRedoAction = std::move(Action);
    UpdateActions();
}

// Has to follow every change of either list, or an action stays enabled with nothing behind it.
// The enablers are called each time, also when the state is the same as before, so they must bear
// repeated calls.
void TUndoRedo::UpdateActions()
{
    if (FUndoAction)
        FUndoAction(FUndoList.Count() > 0);
    if (FRedoAction)
        FRedoAction(FRedoList.Count() > 0);
}

TUndoAction TUndoRedo::GetUndoAction() const
{
    // Only looks at the newest entry, which stays in the list. An empty list gives uaNoAction, for
    // which the table of step pairs has no row, so Undo then does nothing.
    const TUndoItem* last = FUndoList.Last();
    return last ? last->Action() : uaNoAction;
}

TUndoAction TUndoRedo::GetRedoAction() const
{
    const TUndoItem* last = FRedoList.Last();
    return last ? last->Action() : uaNoAction;
}

QString TUndoRedo::GetUndoText() const
{
    // With no step to name, the general caption is answered, so a menu item always has a text.
    const TUndoItem* last = FUndoList.Last();
    return last ? GetItemText(*last) : QStringLiteral("Rückgängig");
}

QString TUndoRedo::GetRedoText() const
{
    const TUndoItem* last = FRedoList.Last();
    return last ? GetItemText(*last) : QStringLiteral("Wiederholen");
}

void TUndoRedo::FillUndoSteps(QStringList& Strings) const
{
    Strings.clear();
    // Runs backwards because the newest step is last in the list: steps recorded as A, B, C are
    // listed as C, B, A. The first string is thus the step the next Undo takes back.
    for (int i = FUndoList.Count() - 1; i >= 0; --i)
        Strings.append(GetItemText(*FUndoList.Items(i)));
}

void TUndoRedo::FillRedoSteps(QStringList& Strings) const
{
    Strings.clear();
    // Newest first as well: the step undone last heads the list and is the one Redo takes next.
    for (int i = FRedoList.Count() - 1; i >= 0; --i)
        Strings.append(GetItemText(*FRedoList.Items(i)));
}

// --- Recording of fields

void TUndoRedo::AddUndoNew(const QString& Text, const TFeldBasis* Feld, bool ClearRedo)
{
    // Both the kind for a single field and the kind for a group go along. The one the entry ends
    // up with decides which pair of methods Undo and Redo run for it later.
    AddUndo(MakeFieldStep(uaFieldNew, uaFldGroupNew, Text, Feld), ClearRedo);
}

void TUndoRedo::AddUndoNew(const QString& Text, const QList<TFeldBasis*>& Selected, bool ClearRedo)
{
    // A selection needs a third kind, for several fields recorded together as one step.
    AddUndo(MakeSelectionStep(uaFieldNew, uaFldGroupNew, uaSelGroupNew, Text, Selected), ClearRedo);
}

void TUndoRedo::AddUndoChanged(const QString& Text, const TFeldBasis* Feld, bool ClearRedo)
{
    // Has to run before the field changes: the entry clones the field as it is now, and undo
    // brings back exactly that.
    AddUndo(MakeFieldStep(uaFieldChanged, uaFldGroupChanged, Text, Feld), ClearRedo);
}

void TUndoRedo::AddUndoChanged(const QString& Text, const QList<TFeldBasis*>& Selected, bool ClearRedo)
{
    AddUndo(MakeSelectionStep(uaFieldChanged, uaFldGroupChanged, uaSelGroupChanged, Text, Selected), ClearRedo);
}

void TUndoRedo::AddUndoDeleted(const QString& Text, const TFeldBasis* Feld, bool ClearRedo)
{
    // Call this while the field still exists, since the entry is cloned from it.
    AddUndo(MakeFieldStep(uaFieldDeleted, uaFldGroupDeleted, Text, Feld), ClearRedo);
}

void TUndoRedo::AddUndoDeleted(const QString& Text, const QList<TFeldBasis*>& Selected, bool ClearRedo)
{
    AddUndo(MakeSelectionStep(uaFieldDeleted, uaFldGroupDeleted, uaSelGroupDeleted, Text, Selected), ClearRedo);
}

void TUndoRedo::AddUndoGrouped(const TFeldGruppe& Feld, const QList<TFeldBasis*>& Selected, bool ClearRedo)
{
    auto item = std::make_unique<TUndoFieldGroup>(uaFldGroupGrouped, QString(), Feld);
    // Every selected field becomes a member entry of the same kind, uaFldGroupGrouped; a group
    // within the selection becomes a group entry with members of its own.
    for (const TFeldBasis* feld : Selected)
        item->AddField(feld);
    AddUndo(std::move(item), ClearRedo);
}

void TUndoRedo::AddUndoRemoved(const TFeldGruppe& Feld, bool ClearRedo)
{
    // The member entries come from the group itself, so it has to be recorded while it still holds
    // its members.
    AddUndo(std::make_unique<TUndoFieldGroup>(uaFldGroupRemoved, QString(), Feld), ClearRedo);
}

void TUndoRedo::AddUndoFields(const QString& Text, const QList<TFeldBasis*>& Felder, bool ClearRedo)
{
    // Keeps the fields in the order given, unlike a selection step, which sorts them by layer
    // index. An empty list still makes a step.
    AddUndo(std::make_unique<TUndoFields>(uaFieldsChanged, Text, Felder), ClearRedo);
}

// --- Recording of layers

void TUndoRedo::AddUndoLayerNew(int SeitenID, const TLayer* Layer, const TLayer* OldAktLayer, bool ClearRedo)
{
    // Only Layer is needed as a reference and is checked for nil; OldAktLayer is handed on as a
    // pointer.
    if (Layer)
        AddUndo(std::make_unique<TUndoLayerNew>(SeitenID, *Layer, OldAktLayer), ClearRedo);
}

void TUndoRedo::AddUndoLayerChanged(const QString& Text, int SeitenID, const TLayer* Layer, bool ClearRedo)
{
    if (Layer)
        AddUndo(std::make_unique<TUndoLayerChanged>(Text, SeitenID, *Layer), ClearRedo);
}

void TUndoRedo::AddUndoLayerFields(int SeitenID, const TLayer* Layer, bool ClearRedo)
{
    // Keeps field IDs, not clones: the step can bring back an order, but not a field's values.
    if (Layer)
        AddUndo(std::make_unique<TUndoLayerFields>(SeitenID, *Layer), ClearRedo);
}

void TUndoRedo::AddUndoLayerFldMoved(int SeitenID, const TLayer* FromLayer, const TLayer* ToLayer, bool ClearRedo)
{
    if (FromLayer && ToLayer)
        AddUndo(std::make_unique<TUndoLayerFldMoved>(SeitenID, *FromLayer, *ToLayer), ClearRedo);
}

void TUndoRedo::AddUndoLayerFldCopied(int SeitenID, const TLayer* FromLayer, const TLayer* ToLayer, bool ClearRedo)
{
    // Recorded after the copying, as the entry picks the copies out of ToLayer; called earlier, it
    // would miss them.
    if (FromLayer && ToLayer)
        AddUndo(std::make_unique<TUndoLayerFldCopied>(SeitenID, *FromLayer, *ToLayer), ClearRedo);
}

void TUndoRedo::AddUndoLayerMoved(const TLayers* Layers, const TLayer* MovedLayer, bool ClearRedo)
{
    // Record before the move, while Layers still has the old order.
    if (Layers && MovedLayer)
        AddUndo(std::make_unique<TUndoLayerMoved>(*Layers, *MovedLayer), ClearRedo);
}

void TUndoRedo::AddUndoLayerDeleted(const TLayers* Layers, const TLayer* Layer, bool ClearRedo)
{
    // The entry clones the layer's fields, so it must be made before the layer and its fields go.
    if (Layers && Layer)
        AddUndo(std::make_unique<TUndoLayerDeleted>(*Layers, *Layer), ClearRedo);
}

void TUndoRedo::AddUndoLayerDelMoved(const TLayers* Layers, const TLayer* DelLayer, const TLayer* ToLayer,
                                     bool ClearRedo)
{
    if (Layers && DelLayer && ToLayer)
        AddUndo(std::make_unique<TUndoLayerDelMoved>(*Layers, *DelLayer, *ToLayer), ClearRedo);
}

// --- Recording of layout, page, area, grid and guide lines

void TUndoRedo::AddUndoLayout(const QString& Text, const TLayoutBasis* Layout, bool ClearRedo)
{
    if (Layout)
        AddUndo(std::make_unique<TUndoLayout>(Text, *Layout), ClearRedo);
}

void TUndoRedo::AddUndoPage(const TLayoutBasisSeite* Seite, bool ClearRedo)
{
    // The entry gets a copy of its own, so later edits of the live page do not reach the recorded
    // values.
    if (Seite)
        AddUndo(std::make_unique<TUndoPage>(uaPageChanged, Seite->Clone()), ClearRedo);
}

void TUndoRedo::AddUndoRegion(const TLayoutBereich* Bereich, bool ClearRedo)
{
    if (Bereich)
        AddUndo(std::make_unique<TUndoRegion>(uaRegionChanged, Bereich->Clone()), ClearRedo);
}

void TUndoRedo::AddUndoRegions(const QList<const TLayoutBereich*>& Bereiche, bool ClearRedo)
{
    // The first area that is not nil becomes the step and the others hang on it, so one Undo takes
    // them all back. The areas A, nil, B, C give a single entry for A with B and C as further
    // areas.
    std::unique_ptr<TUndoRegion> step;
    for (const TLayoutBereich* bereich : Bereiche) {
        if (!bereich)
            continue;
        auto part = std::make_unique<TUndoRegion>(uaRegionChanged, bereich->Clone());
        if (step)
            step->AddWeitere(std::move(part));
        else
            step = std::move(part);
    }
    // Still nil when the list was empty or held nothing but nil.
    if (step)
        AddUndo(std::move(step), ClearRedo);
}

void TUndoRedo::AddUndoGrid(int SeitenID, const TGitter* Gitter, bool ClearRedo)
{
    // The entry hands its grid out as a reference, so it is not made without one.
    if (Gitter)
        AddUndo(std::make_unique<TUndoGrid>(SeitenID, Gitter->Clone()), ClearRedo);
}

void TUndoRedo::AddUndoGuidelines(int SeitenID, const TFuehrungslinien* Linien, bool ClearRedo)
{
    if (Linien)
        AddUndo(std::make_unique<TUndoGuidelines>(SeitenID, Linien->Clone()), ClearRedo);
}

void TUndoRedo::AddUndoGuidelineNew(int SeitenID, int OldAktID, const TFuehrungslinie& Linie, bool ClearRedo)
{
    // OldAktID goes along so that undo can also make the previously active line active again.
    AddUndo(std::make_unique<TUndoGline>(uaGuidelineNew, SeitenID, OldAktID, Linie.Clone()), ClearRedo);
}

void TUndoRedo::AddUndoGuidelineChanged(const QString& Text, int SeitenID, const TFuehrungslinie& Linie, bool ClearRedo)
{
    // Linie must still have its old values here; the active line is not part of this step.
    AddUndo(std::make_unique<TUndoGline>(uaGuidelineChanged, Text, SeitenID, Linie.Clone()), ClearRedo);
}

void TUndoRedo::AddUndoGuidelineDeleted(int SeitenID, int OldAktID, const TFuehrungslinie& Linie, bool ClearRedo)
{
    AddUndo(std::make_unique<TUndoGline>(uaGuidelineDeleted, SeitenID, OldAktID, Linie.Clone()), ClearRedo);
}

// --- The frame every undo and redo shares

void TUndoRedo::addOpposite(bool FromUndo, std::unique_ptr<TUndoItem> Item)
{
    // Undoing a step records its counterpart for redo, and redoing records one for undo. The
    // latter passes false to keep the remaining redo steps: with three steps undone, redoing one
    // must leave two.
    if (FromUndo)
        AddRedo(std::move(Item));
    else
        AddUndo(std::move(Item), false);
}

void TUndoRedo::dropNewest(bool FromUndo)
{
    // A reference, so that the manager's own list is shortened. It is the list the step came from,
    // the opposite of the one addOpposite fills.
    TObjPool<TUndoItem>& list = FromUndo ? FUndoList : FRedoList;
    // The entry is gone after this, so a step method has to read all it needs from it first. The
    // check keeps an empty list from being asked for index -1.
    if (list.Count() > 0)
        list.Delete(list.Count() - 1);
    UpdateActions();
}

// --- Dispatch by kind

namespace {

using TStepRunner = TFeldBasis* (*)(TUndoRedo&, QList<TFeldBasis*>&);

// Any undo or redo method as a runner: the selection goes to those that take it, the field kinds answer
// the restored field.
template <auto Method>
TFeldBasis* runStepMethod(TUndoRedo& Manager, QList<TFeldBasis*>& SelBuffer)
{
    // The signature is examined at compile time and only the fitting call is compiled, so methods
    // with and without the selection buffer can share one runner.
    auto call = [&] {
        if constexpr (std::is_invocable_v<decltype(Method), TUndoRedo&, QList<TFeldBasis*>&>)
            return std::invoke(Method, Manager, SelBuffer);
        else
            return std::invoke(Method, Manager);
    };
    // decltype only asks for the type and does not run the step; each branch then calls it exactly
    // once. Methods without a result answer nil.
    if constexpr (std::is_void_v<decltype(call())>) {
        call();
        return nullptr;
    } else {
        return call();
    }
}

// One row per kind. A kind recorded without a row here could not be undone, and its entry would
// stay newest and block every older step.
struct TStepPair {
    TUndoAction Kind;
    TStepRunner Undo;
    TStepRunner Redo;
};

// Every kind of step with its undo and redo.
constexpr TStepPair StepPairs[] = {
    {uaFieldNew, runStepMethod<&TUndoRedo::GetUndoFieldNew>, runStepMethod<&TUndoRedo::GetRedoFieldNew>},
    {uaFieldChanged, runStepMethod<&TUndoRedo::GetUndoFieldChanged>, runStepMethod<&TUndoRedo::GetRedoFieldChanged>},
    {uaFieldDeleted, runStepMethod<&TUndoRedo::GetUndoFieldDeleted>, runStepMethod<&TUndoRedo::GetRedoFieldDeleted>},
    {uaFldGroupNew, runStepMethod<&TUndoRedo::GetUndoFldGroupNew>, runStepMethod<&TUndoRedo::GetRedoFldGroupNew>},
    {uaFldGroupChanged, runStepMethod<&TUndoRedo::GetUndoFldGroupChanged>,
     runStepMethod<&TUndoRedo::GetRedoFldGroupChanged>},
    {uaFldGroupDeleted, runStepMethod<&TUndoRedo::GetUndoFldGroupDeleted>,
     runStepMethod<&TUndoRedo::GetRedoFldGroupDeleted>},
    {uaFldGroupGrouped, runStepMethod<&TUndoRedo::GetUndoFldGroupGrouped>,
     runStepMethod<&TUndoRedo::GetRedoFldGroupGrouped>},
    {uaFldGroupRemoved, runStepMethod<&TUndoRedo::GetUndoFldGroupRemoved>,
     runStepMethod<&TUndoRedo::GetRedoFldGroupRemoved>},
    {uaSelGroupNew, runStepMethod<&TUndoRedo::UndoGroupNew>, runStepMethod<&TUndoRedo::RedoGroupNew>},
    {uaSelGroupChanged, runStepMethod<&TUndoRedo::UndoGroupChanged>, runStepMethod<&TUndoRedo::RedoGroupChanged>},
    {uaSelGroupDeleted, runStepMethod<&TUndoRedo::UndoGroupDeleted>, runStepMethod<&TUndoRedo::RedoGroupDeleted>},
    {uaFieldsChanged, runStepMethod<&TUndoRedo::UndoFieldsChanged>, runStepMethod<&TUndoRedo::RedoFieldsChanged>},
    {uaLayerNew, runStepMethod<&TUndoRedo::UndoLayerNew>, runStepMethod<&TUndoRedo::RedoLayerNew>},
    {uaLayerChanged, runStepMethod<&TUndoRedo::UndoLayerChanged>, runStepMethod<&TUndoRedo::RedoLayerChanged>},
    {uaLayerFields, runStepMethod<&TUndoRedo::UndoLayerFields>, runStepMethod<&TUndoRedo::RedoLayerFields>},
    {uaLayerFldMoved, runStepMethod<&TUndoRedo::UndoLayerFldMoved>, runStepMethod<&TUndoRedo::RedoLayerFldMoved>},
    {uaLayerFldCopied, runStepMethod<&TUndoRedo::UndoLayerFldCopied>, runStepMethod<&TUndoRedo::RedoLayerFldCopied>},
    {uaLayerMoved, runStepMethod<&TUndoRedo::UndoLayerMoved>, runStepMethod<&TUndoRedo::RedoLayerMoved>},
    {uaLayerDeleted, runStepMethod<&TUndoRedo::UndoLayerDeleted>, runStepMethod<&TUndoRedo::RedoLayerDeleted>},
    {uaLayerDelMoved, runStepMethod<&TUndoRedo::UndoLayerDelMoved>, runStepMethod<&TUndoRedo::RedoLayerDelMoved>},
    {uaLayoutChanged, runStepMethod<&TUndoRedo::UndoLayout>, runStepMethod<&TUndoRedo::RedoLayout>},
    {uaPageChanged, runStepMethod<&TUndoRedo::UndoPage>, runStepMethod<&TUndoRedo::RedoPage>},
    {uaRegionChanged, runStepMethod<&TUndoRedo::UndoRegion>, runStepMethod<&TUndoRedo::RedoRegion>},
    {uaGridChanged, runStepMethod<&TUndoRedo::UndoGrid>, runStepMethod<&TUndoRedo::RedoGrid>},
    {uaGuidelinesChanged, runStepMethod<&TUndoRedo::UndoGuidelines>, runStepMethod<&TUndoRedo::RedoGuidelines>},
    {uaGuidelineNew, runStepMethod<&TUndoRedo::UndoGuidelineNew>, runStepMethod<&TUndoRedo::RedoGuidelineNew>},
    {uaGuidelineChanged, runStepMethod<&TUndoRedo::UndoGuidelineChanged>,
     runStepMethod<&TUndoRedo::RedoGuidelineChanged>},
    {uaGuidelineDeleted, runStepMethod<&TUndoRedo::UndoGuidelineDeleted>,
     runStepMethod<&TUndoRedo::RedoGuidelineDeleted>},
};

const TStepPair* stepPairOf(TUndoAction Kind)
{
    // Compares the kinds instead of using the ordinal as an index, so the rows may stand in any
    // order. uaNoAction finds nothing.
    for (const TStepPair& pair : StepPairs)
        if (pair.Kind == Kind)
            return &pair;
    return nullptr;
}

} // namespace

TFeldBasis* TUndoRedo::Undo(QList<TFeldBasis*>& SelBuffer)
{
    // Only the kind is read here; the entry stays in the list, and the chosen method fetches it,
    // applies it and sees to its counterpart.
    const TStepPair* pair = stepPairOf(GetUndoAction());
    // Nil does not mean failure: it is also the answer for an empty list and for steps that have
    // no single field to show.
    return pair ? pair->Undo(*this, SelBuffer) : nullptr;
}

TFeldBasis* TUndoRedo::Redo(QList<TFeldBasis*>& SelBuffer)
{
    // Chosen by the newest redo entry, whose kind need not match that of the newest undo entry.
    const TStepPair* pair = stepPairOf(GetRedoAction());
    return pair ? pair->Redo(*this, SelBuffer) : nullptr;
}
