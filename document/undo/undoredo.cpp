// The undo manager: lists and recording.
#include "document/undo/undoredo.h"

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
