// The undo manager: lists and recording.
#include "document/undo/undoredo.h"

#include "document/docstate.h"
#include "document/fieldbase/felderbasis.h"
#include "document/fieldbase/feldgruppe.h"
#include "document/grid/fuehrungslinie.h"
#include "document/layers/layer.h"

void TUndoRedo::AddUndo(std::unique_ptr<TUndoItem> Item, bool ClearRedo)
{
    FUndoList.Add(Item.release());
    while (FUndoList.Count() > FMaxUndo)
        FUndoList.Delete(0);
    if (ClearRedo)
        FRedoList.Clear();
}

void TUndoRedo::Clear()
{
    FUndoList.Clear();
    FRedoList.Clear();
}

void TUndoRedo::AddUndoChanged(const QString& Text, const TFeldBasis* Feld, bool ClearRedo)
{
    const bool gruppe = dynamic_cast<const TFeldGruppe*>(Feld) != nullptr;
    if (auto item = MakeUndoField(gruppe ? uaFldGroupChanged : uaFieldChanged, Text, Feld))
        AddUndo(std::move(item), ClearRedo);
}

void TUndoRedo::addFieldsStep(TUndoAction One, TUndoAction OneGroup, TUndoAction Several, const QString& Text,
                              const QList<TFeldBasis*>& Selected, bool ClearRedo)
{
    if (Selected.size() == 1) {
        const bool gruppe = dynamic_cast<const TFeldGruppe*>(Selected.first()) != nullptr;
        if (auto item = MakeUndoField(gruppe ? OneGroup : One, Text, Selected.first()))
            AddUndo(std::move(item), ClearRedo);
        return;
    }
    auto item = std::make_unique<TUndoGroup>(Several, Text);
    for (const TFeldBasis* feld : Selected)
        item->AddField(feld);
    AddUndo(std::move(item), ClearRedo);
}

void TUndoRedo::AddUndoChanged(const QString& Text, const QList<TFeldBasis*>& Selected, bool ClearRedo)
{
    addFieldsStep(uaFieldChanged, uaFldGroupChanged, uaSelGroupChanged, Text, Selected, ClearRedo);
}

void TUndoRedo::AddUndoNew(const QString& Text, const QList<TFeldBasis*>& Selected, bool ClearRedo)
{
    addFieldsStep(uaFieldNew, uaFldGroupNew, uaSelGroupNew, Text, Selected, ClearRedo);
}

void TUndoRedo::AddUndoDeleted(const QString& Text, const QList<TFeldBasis*>& Selected, bool ClearRedo)
{
    addFieldsStep(uaFieldDeleted, uaFldGroupDeleted, uaSelGroupDeleted, Text, Selected, ClearRedo);
}

void TUndoRedo::UndoGroupChanged(QList<TFeldBasis*>& Selected)
{
    const auto* step = dynamic_cast<const TUndoGroup*>(FUndoList.Last());
    if (!step || step->Action() != uaSelGroupChanged || !Felder)
        return;
    auto redo = std::make_unique<TUndoGroup>(uaSelGroupChanged, step->Text());
    for (int i = 0; i < step->Count(); ++i) {
        const TFeldBasis* kept = step->GetField(i)->Feld();
        TFeldBasis* feld = kept ? Felder->Find(kept->ID()) : nullptr;
        if (!feld)
            continue;
        redo->AddField(feld);
        feld->CopyValues(*kept);
        Selected.append(feld);
    }
    FUndoList.Delete(FUndoList.Count() - 1);
    FRedoList.Add(redo.release());
}

void TUndoRedo::AddUndoLayerFields(int SeitenID, const TLayer* Layer, bool ClearRedo)
{
    AddUndo(std::make_unique<TUndoLayerFields>(SeitenID, *Layer), ClearRedo);
}

void TUndoRedo::AddUndoGrouped(const TFeldGruppe& Feld, const QList<TFeldBasis*>& Selected, bool ClearRedo)
{
    auto item = std::make_unique<TUndoFieldGroup>(uaFldGroupGrouped, QString(), Feld);
    for (const TFeldBasis* feld : Selected)
        item->AddField(feld);
    AddUndo(std::move(item), ClearRedo);
}

TUndoAction TUndoRedo::GetUndoAction() const
{
    const TUndoItem* last = FUndoList.Last();
    return last ? last->Action() : uaNoAction;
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
