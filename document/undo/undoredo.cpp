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

// --- Lists

void TUndoRedo::AddUndo(std::unique_ptr<TUndoItem> Item, bool ClearRedo)
{
    if (!Item)
        return;
    FUndoList.Add(Item.release());
    while (FUndoList.Count() > FMaxUndo)
        FUndoList.Delete(0);
    if (ClearRedo)
        FRedoList.Clear();
    UpdateActions();
}

void TUndoRedo::AddRedo(std::unique_ptr<TUndoItem> Item)
{
    if (!Item)
        return;
    FRedoList.Add(Item.release());
    UpdateActions();
}

void TUndoRedo::Clear()
{
    FUndoList.Clear();
    FRedoList.Clear();
    UpdateActions();
}

void TUndoRedo::ClearRedo()
{
    FRedoList.Clear();
    UpdateActions();
}

void TUndoRedo::SetUndoAction(TActionEnabler Action)
{
    FUndoAction = std::move(Action);
    UpdateActions();
}

void TUndoRedo::SetRedoAction(TActionEnabler Action)
{
    FRedoAction = std::move(Action);
    UpdateActions();
}

void TUndoRedo::UpdateActions()
{
    if (FUndoAction)
        FUndoAction(FUndoList.Count() > 0);
    if (FRedoAction)
        FRedoAction(FRedoList.Count() > 0);
}

TUndoAction TUndoRedo::GetUndoAction() const
{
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
    for (int i = FUndoList.Count() - 1; i >= 0; --i)
        Strings.append(GetItemText(*FUndoList.Items(i)));
}

void TUndoRedo::FillRedoSteps(QStringList& Strings) const
{
    Strings.clear();
    for (int i = FRedoList.Count() - 1; i >= 0; --i)
        Strings.append(GetItemText(*FRedoList.Items(i)));
}

// --- Recording of fields

void TUndoRedo::AddUndoNew(const QString& Text, const TFeldBasis* Feld, bool ClearRedo)
{
    AddUndo(MakeFieldStep(uaFieldNew, uaFldGroupNew, Text, Feld), ClearRedo);
}

void TUndoRedo::AddUndoNew(const QString& Text, const QList<TFeldBasis*>& Selected, bool ClearRedo)
{
    AddUndo(MakeSelectionStep(uaFieldNew, uaFldGroupNew, uaSelGroupNew, Text, Selected), ClearRedo);
}

void TUndoRedo::AddUndoChanged(const QString& Text, const TFeldBasis* Feld, bool ClearRedo)
{
    AddUndo(MakeFieldStep(uaFieldChanged, uaFldGroupChanged, Text, Feld), ClearRedo);
}

void TUndoRedo::AddUndoChanged(const QString& Text, const QList<TFeldBasis*>& Selected, bool ClearRedo)
{
    AddUndo(MakeSelectionStep(uaFieldChanged, uaFldGroupChanged, uaSelGroupChanged, Text, Selected), ClearRedo);
}

void TUndoRedo::AddUndoDeleted(const QString& Text, const TFeldBasis* Feld, bool ClearRedo)
{
    AddUndo(MakeFieldStep(uaFieldDeleted, uaFldGroupDeleted, Text, Feld), ClearRedo);
}

void TUndoRedo::AddUndoDeleted(const QString& Text, const QList<TFeldBasis*>& Selected, bool ClearRedo)
{
    AddUndo(MakeSelectionStep(uaFieldDeleted, uaFldGroupDeleted, uaSelGroupDeleted, Text, Selected), ClearRedo);
}

void TUndoRedo::AddUndoGrouped(const TFeldGruppe& Feld, const QList<TFeldBasis*>& Selected, bool ClearRedo)
{
    auto item = std::make_unique<TUndoFieldGroup>(uaFldGroupGrouped, QString(), Feld);
    for (const TFeldBasis* feld : Selected)
        item->AddField(feld);
    AddUndo(std::move(item), ClearRedo);
}

void TUndoRedo::AddUndoRemoved(const TFeldGruppe& Feld, bool ClearRedo)
{
    AddUndo(std::make_unique<TUndoFieldGroup>(uaFldGroupRemoved, QString(), Feld), ClearRedo);
}

void TUndoRedo::AddUndoFields(const QString& Text, const QList<TFeldBasis*>& Felder, bool ClearRedo)
{
    AddUndo(std::make_unique<TUndoFields>(uaFieldsChanged, Text, Felder), ClearRedo);
}

// --- Recording of layers

void TUndoRedo::AddUndoLayerNew(int SeitenID, const TLayer* Layer, const TLayer* OldAktLayer, bool ClearRedo)
{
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
    if (FromLayer && ToLayer)
        AddUndo(std::make_unique<TUndoLayerFldCopied>(SeitenID, *FromLayer, *ToLayer), ClearRedo);
}

void TUndoRedo::AddUndoLayerMoved(const TLayers* Layers, const TLayer* MovedLayer, bool ClearRedo)
{
    if (Layers && MovedLayer)
        AddUndo(std::make_unique<TUndoLayerMoved>(*Layers, *MovedLayer), ClearRedo);
}

void TUndoRedo::AddUndoLayerDeleted(const TLayers* Layers, const TLayer* Layer, bool ClearRedo)
{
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
    if (Seite)
        AddUndo(std::make_unique<TUndoPage>(uaPageChanged, Seite->Clone()), ClearRedo);
}

void TUndoRedo::AddUndoRegion(const TLayoutBereich* Bereich, bool ClearRedo)
{
    if (Bereich)
        AddUndo(std::make_unique<TUndoRegion>(uaRegionChanged, Bereich->Clone()), ClearRedo);
}

void TUndoRedo::AddUndoGrid(int SeitenID, const TGitter* Gitter, bool ClearRedo)
{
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
    AddUndo(std::make_unique<TUndoGline>(uaGuidelineNew, SeitenID, OldAktID, Linie.Clone()), ClearRedo);
}

void TUndoRedo::AddUndoGuidelineChanged(const QString& Text, int SeitenID, const TFuehrungslinie& Linie,
                                        bool ClearRedo)
{
    AddUndo(std::make_unique<TUndoGline>(uaGuidelineChanged, Text, SeitenID, Linie.Clone()), ClearRedo);
}

void TUndoRedo::AddUndoGuidelineDeleted(int SeitenID, int OldAktID, const TFuehrungslinie& Linie, bool ClearRedo)
{
    AddUndo(std::make_unique<TUndoGline>(uaGuidelineDeleted, SeitenID, OldAktID, Linie.Clone()), ClearRedo);
}

// --- The frame every undo and redo shares

void TUndoRedo::addOpposite(bool FromUndo, std::unique_ptr<TUndoItem> Item)
{
    if (FromUndo)
        AddRedo(std::move(Item));
    else
        AddUndo(std::move(Item), false);
}

void TUndoRedo::dropNewest(bool FromUndo)
{
    TObjPool<TUndoItem>& list = FromUndo ? FUndoList : FRedoList;
    if (list.Count() > 0)
        list.Delete(list.Count() - 1);
    UpdateActions();
}

// --- Dispatch by kind

TFeldBasis* TUndoRedo::Undo(QList<TFeldBasis*>& SelBuffer)
{
    switch (GetUndoAction()) {
    case uaFieldNew: return GetUndoFieldNew();
    case uaFieldChanged: return GetUndoFieldChanged();
    case uaFieldDeleted: return GetUndoFieldDeleted();
    case uaFldGroupNew: return GetUndoFldGroupNew();
    case uaFldGroupChanged: return GetUndoFldGroupChanged();
    case uaFldGroupDeleted: return GetUndoFldGroupDeleted();
    case uaFldGroupGrouped: return GetUndoFldGroupGrouped(SelBuffer);
    case uaFldGroupRemoved: return GetUndoFldGroupRemoved();
    case uaSelGroupNew: UndoGroupNew(SelBuffer); break;
    case uaSelGroupChanged: UndoGroupChanged(SelBuffer); break;
    case uaSelGroupDeleted: UndoGroupDeleted(SelBuffer); break;
    case uaFieldsChanged: UndoFieldsChanged(); break;
    case uaLayerNew: UndoLayerNew(); break;
    case uaLayerChanged: UndoLayerChanged(); break;
    case uaLayerFields: UndoLayerFields(); break;
    case uaLayerFldMoved: UndoLayerFldMoved(); break;
    case uaLayerFldCopied: UndoLayerFldCopied(); break;
    case uaLayerMoved: UndoLayerMoved(); break;
    case uaLayerDeleted: UndoLayerDeleted(); break;
    case uaLayerDelMoved: UndoLayerDelMoved(); break;
    case uaLayoutChanged: UndoLayout(); break;
    case uaRegionChanged: UndoRegion(); break;
    case uaGridChanged: UndoGrid(); break;
    case uaGuidelinesChanged: UndoGuidelines(); break;
    case uaGuidelineNew: UndoGuidelineNew(); break;
    case uaGuidelineChanged: UndoGuidelineChanged(); break;
    case uaGuidelineDeleted: UndoGuidelineDeleted(); break;
    case uaNoAction:
    case uaPageChanged: break;
    }
    return nullptr;
}

TFeldBasis* TUndoRedo::Redo(QList<TFeldBasis*>& SelBuffer)
{
    switch (GetRedoAction()) {
    case uaFieldNew: return GetRedoFieldNew();
    case uaFieldChanged: return GetRedoFieldChanged();
    case uaFieldDeleted: return GetRedoFieldDeleted();
    case uaFldGroupNew: return GetRedoFldGroupNew();
    case uaFldGroupChanged: return GetRedoFldGroupChanged();
    case uaFldGroupDeleted: return GetRedoFldGroupDeleted();
    case uaFldGroupGrouped: return GetRedoFldGroupGrouped();
    case uaFldGroupRemoved: return GetRedoFldGroupRemoved(SelBuffer);
    case uaSelGroupNew: RedoGroupNew(SelBuffer); break;
    case uaSelGroupChanged: RedoGroupChanged(SelBuffer); break;
    case uaSelGroupDeleted: RedoGroupDeleted(SelBuffer); break;
    case uaFieldsChanged: RedoFieldsChanged(); break;
    case uaLayerNew: RedoLayerNew(); break;
    case uaLayerChanged: RedoLayerChanged(); break;
    case uaLayerFields: RedoLayerFields(); break;
    case uaLayerFldMoved: RedoLayerFldMoved(); break;
    case uaLayerFldCopied: RedoLayerFldCopied(); break;
    case uaLayerMoved: RedoLayerMoved(); break;
    case uaLayerDeleted: RedoLayerDeleted(); break;
    case uaLayerDelMoved: RedoLayerDelMoved(); break;
    case uaLayoutChanged: RedoLayout(); break;
    case uaRegionChanged: RedoRegion(); break;
    case uaGridChanged: RedoGrid(); break;
    case uaGuidelinesChanged: RedoGuidelines(); break;
    case uaGuidelineNew: RedoGuidelineNew(); break;
    case uaGuidelineChanged: RedoGuidelineChanged(); break;
    case uaGuidelineDeleted: RedoGuidelineDeleted(); break;
    case uaNoAction:
    case uaPageChanged: break;
    }
    return nullptr;
}
