// The undo manager: the undo list (at most FMaxUndo steps) and the redo list, and the recording operations.
#pragma once

#include "document/undo/undoitems.h"
#include "foundation/objpool.h"

#include <QList>

#include <memory>

class TFeldBasis;
class TFeldGruppe;
class TFuehrungslinie;
class TLayer;

class TUndoRedo {
public:
    explicit TUndoRedo(int MaxUndo) : FMaxUndo(MaxUndo) {}
    TUndoRedo(const TUndoRedo&) = delete;
    TUndoRedo& operator=(const TUndoRedo&) = delete;

    // Appends a step, dropping the oldest beyond the limit; ClearRedo empties the redo list.
    void AddUndo(std::unique_ptr<TUndoItem> Item, bool ClearRedo);
    void Clear();

    // Before fields change: one field gives a field step (a group step for a group), several a selection step
    // holding a snapshot of each.
    void AddUndoChanged(const QString& Text, const TFeldBasis* Feld, bool ClearRedo);
    void AddUndoChanged(const QString& Text, const QList<TFeldBasis*>& Selected, bool ClearRedo);
    // After fields were made (the step names them for their removal), and before fields are deleted.
    void AddUndoNew(const QString& Text, const QList<TFeldBasis*>& Selected, bool ClearRedo);
    void AddUndoDeleted(const QString& Text, const QList<TFeldBasis*>& Selected, bool ClearRedo);
    // Undoes the newest step, a selection step of changed fields: the fields get their kept values back and are
    // put into Selected; the step moves to the redo list holding the values they had.
    void UndoGroupChanged(QList<TFeldBasis*>& Selected);

    // Before the drawing order of a layer changes.
    void AddUndoLayerFields(int SeitenID, const TLayer* Layer, bool ClearRedo);
    // Grouping: the new group, still without members, and every field it is made of as it was.
    void AddUndoGrouped(const TFeldGruppe& Feld, const QList<TFeldBasis*>& Selected, bool ClearRedo);

    // Guide lines: after a line was made, before it changes, before it is deleted; each keeps a copy of the line.
    void AddUndoGuidelineNew(int SeitenID, int OldAktID, const TFuehrungslinie& Linie, bool ClearRedo);
    void AddUndoGuidelineChanged(const QString& Text, int SeitenID, const TFuehrungslinie& Linie, bool ClearRedo);
    void AddUndoGuidelineDeleted(int SeitenID, int OldAktID, const TFuehrungslinie& Linie, bool ClearRedo);

    int UndoCount() const { return FUndoList.Count(); }
    int RedoCount() const { return FRedoList.Count(); }
    const TUndoItem* UndoItem(int Index) const { return FUndoList.Items(Index); }
    // The kind of the newest step; uaNoAction for an empty list.
    TUndoAction GetUndoAction() const;

private:
    void addFieldsStep(TUndoAction One, TUndoAction OneGroup, TUndoAction Several, const QString& Text,
                       const QList<TFeldBasis*>& Selected, bool ClearRedo);

    TObjPool<TUndoItem> FUndoList{true, false};
    TObjPool<TUndoItem> FRedoList{true, false};
    int FMaxUndo;
};
