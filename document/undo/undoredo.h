// The undo manager: the undo list (at most FMaxUndo steps) and the redo list, recording, captions, and the
// undo and redo of every kind of step.
#pragma once

#include "document/undo/undoitems.h"
#include "foundation/objpool.h"

#include <QList>
#include <QStringList>

#include <functional>
#include <memory>

class TFeldBasis;
class TFeldGruppe;
class TFuehrungslinie;
class TFuehrungslinien;
class TGitter;
class TLayer;
class TLayers;
class TLayoutBasis;
class TLayoutBasisSeite;
class TLayoutBereich;
class TLayoutSeite;

// Tells the main window whether its undo (redo) action is enabled.
using TActionEnabler = std::function<void(bool Enabled)>;

class TUndoRedo {
public:
    explicit TUndoRedo(int MaxUndo) : FMaxUndo(MaxUndo) {}
    TUndoRedo(const TUndoRedo&) = delete;
    TUndoRedo& operator=(const TUndoRedo&) = delete;

    // --- Lists
    // Appends a step, dropping the oldest beyond the limit; ClearRedo empties the redo list.
    void AddUndo(std::unique_ptr<TUndoItem> Item, bool ClearRedo);
    void Clear();
    void ClearRedo();
    int UndoCount() const { return FUndoList.Count(); }
    int RedoCount() const { return FRedoList.Count(); }
    const TUndoItem* UndoItem(int Index) const { return FUndoList.Items(Index); }
    const TUndoItem* RedoItem(int Index) const { return FRedoList.Items(Index); }
    // The kind of the newest step; uaNoAction for an empty list.
    TUndoAction GetUndoAction() const;
    TUndoAction GetRedoAction() const;
    // The caption of the newest step; "Rückgängig" ("Wiederholen") for an empty list.
    QString GetUndoText() const;
    QString GetRedoText() const;
    // The captions of every step, newest first.
    void FillUndoSteps(QStringList& Strings) const;
    void FillRedoSteps(QStringList& Strings) const;
    static QString GetItemText(const TUndoItem& Item) { return UndoItemCaption(Item); }

    // The main window's two actions; each is told its enabled state after every change of the lists.
    void SetUndoAction(TActionEnabler Action);
    void SetRedoAction(TActionEnabler Action);

    // --- Recording (Text is a short German phrase; Clone means the field list's CloneFeld)
    // New fields after they were placed, changed ones before the change, deleted ones before the deletion.
    // A list of exactly one field records as that field; any other count as one group of the selection.
    void AddUndoNew(const QString& Text, const TFeldBasis* Feld, bool ClearRedo);
    void AddUndoNew(const QString& Text, const QList<TFeldBasis*>& Selected, bool ClearRedo);
    void AddUndoChanged(const QString& Text, const TFeldBasis* Feld, bool ClearRedo);
    void AddUndoChanged(const QString& Text, const QList<TFeldBasis*>& Selected, bool ClearRedo);
    void AddUndoDeleted(const QString& Text, const TFeldBasis* Feld, bool ClearRedo);
    void AddUndoDeleted(const QString& Text, const QList<TFeldBasis*>& Selected, bool ClearRedo);
    // Grouping: the new group, still without members, and every field it is made of as it was.
    void AddUndoGrouped(const TFeldGruppe& Feld, const QList<TFeldBasis*>& Selected, bool ClearRedo);
    // Before a group is dissolved.
    void AddUndoRemoved(const TFeldGruppe& Feld, bool ClearRedo);
    void AddUndoFields(const QString& Text, const QList<TFeldBasis*>& Felder, bool ClearRedo);

    // Layers: after a new layer was added; before a layer's name, visibility or printability, its field
    // order, or the layer order changes; before fields move between layers; after copies were added; before a
    // layer is deleted with its fields or after moving them.
    void AddUndoLayerNew(int SeitenID, const TLayer* Layer, const TLayer* OldAktLayer, bool ClearRedo);
    void AddUndoLayerChanged(const QString& Text, int SeitenID, const TLayer* Layer, bool ClearRedo);
    void AddUndoLayerFields(int SeitenID, const TLayer* Layer, bool ClearRedo);
    void AddUndoLayerFldMoved(int SeitenID, const TLayer* FromLayer, const TLayer* ToLayer, bool ClearRedo);
    void AddUndoLayerFldCopied(int SeitenID, const TLayer* FromLayer, const TLayer* ToLayer, bool ClearRedo);
    void AddUndoLayerMoved(const TLayers* Layers, const TLayer* MovedLayer, bool ClearRedo);
    void AddUndoLayerDeleted(const TLayers* Layers, const TLayer* Layer, bool ClearRedo);
    void AddUndoLayerDelMoved(const TLayers* Layers, const TLayer* DelLayer, const TLayer* ToLayer, bool ClearRedo);

    // Layout, page, area, grid and guide lines, before they change.
    void AddUndoLayout(const QString& Text, const TLayoutBasis* Layout, bool ClearRedo);
    void AddUndoPage(const TLayoutBasisSeite* Seite, bool ClearRedo);
    void AddUndoRegion(const TLayoutBereich* Bereich, bool ClearRedo);
    // One step for several areas that one change sets together; the first names the step.
    void AddUndoRegions(const QList<const TLayoutBereich*>& Bereiche, bool ClearRedo);
    void AddUndoGrid(int SeitenID, const TGitter* Gitter, bool ClearRedo);
    void AddUndoGuidelines(int SeitenID, const TFuehrungslinien* Linien, bool ClearRedo);
    // Guide lines: after a line was made, before it changes, before it is deleted; each keeps a copy of the line.
    void AddUndoGuidelineNew(int SeitenID, int OldAktID, const TFuehrungslinie& Linie, bool ClearRedo);
    void AddUndoGuidelineChanged(const QString& Text, int SeitenID, const TFuehrungslinie& Linie, bool ClearRedo);
    void AddUndoGuidelineDeleted(int SeitenID, int OldAktID, const TFuehrungslinie& Linie, bool ClearRedo);

    // --- Undo and redo of the newest step of their kind. The field operations answer the restored field (for
    // the main window to make current), nil when the step removed it. A step whose page, layer, field or guide
    // line no longer exists is dropped without changing anything.
    TFeldBasis* GetUndoFieldNew();
    TFeldBasis* GetUndoFieldChanged();
    TFeldBasis* GetUndoFieldDeleted();
    TFeldBasis* GetRedoFieldNew();
    TFeldBasis* GetRedoFieldChanged();
    TFeldBasis* GetRedoFieldDeleted();
    TFeldGruppe* GetUndoFldGroupNew();
    TFeldGruppe* GetUndoFldGroupChanged();
    TFeldGruppe* GetUndoFldGroupDeleted();
    TFeldGruppe* GetRedoFldGroupNew();
    TFeldGruppe* GetRedoFldGroupChanged();
    TFeldGruppe* GetRedoFldGroupDeleted();
    // The restored single fields join SelBuffer, selected.
    TFeldGruppe* GetUndoFldGroupGrouped(QList<TFeldBasis*>& SelBuffer);
    TFeldGruppe* GetRedoFldGroupGrouped();
    TFeldGruppe* GetUndoFldGroupRemoved();
    TFeldGruppe* GetRedoFldGroupRemoved(QList<TFeldBasis*>& SelBuffer);
    void UndoGroupNew(QList<TFeldBasis*>& SelBuffer);
    void UndoGroupChanged(QList<TFeldBasis*>& SelBuffer);
    void UndoGroupDeleted(QList<TFeldBasis*>& SelBuffer);
    void RedoGroupNew(QList<TFeldBasis*>& SelBuffer);
    void RedoGroupChanged(QList<TFeldBasis*>& SelBuffer);
    void RedoGroupDeleted(QList<TFeldBasis*>& SelBuffer);
    void UndoFieldsChanged();
    void RedoFieldsChanged();

    void UndoLayerNew();
    void UndoLayerChanged();
    void UndoLayerFields();
    void UndoLayerFldMoved();
    void UndoLayerFldCopied();
    void UndoLayerMoved();
    void UndoLayerDeleted();
    void UndoLayerDelMoved();
    void UndoLayout();
    void UndoPage();
    void UndoRegion();
    void UndoGrid();
    void UndoGuidelines();
    void UndoGuidelineNew();
    void UndoGuidelineChanged();
    void UndoGuidelineDeleted();
    void RedoLayerNew();
    void RedoLayerChanged();
    void RedoLayerFields();
    void RedoLayerFldMoved();
    void RedoLayerFldCopied();
    void RedoLayerMoved();
    void RedoLayerDeleted();
    void RedoLayerDelMoved();
    void RedoLayout();
    void RedoPage();
    void RedoRegion();
    void RedoGrid();
    void RedoGuidelines();
    void RedoGuidelineNew();
    void RedoGuidelineChanged();
    void RedoGuidelineDeleted();

    // Runs the undo (redo) of the newest step's kind; the field kinds hand the restored field back.
    TFeldBasis* Undo(QList<TFeldBasis*>& SelBuffer);
    TFeldBasis* Redo(QList<TFeldBasis*>& SelBuffer);

private:
    // The opposite of an undone step goes to the redo list, without limit, clearing nothing.
    void AddRedo(std::unique_ptr<TUndoItem> Item);
    void UpdateActions();
    // Records on the list opposite to the one being worked off.
    void addOpposite(bool FromUndo, std::unique_ptr<TUndoItem> Item);
    // The newest step of a list, of the given kind; nil (and nothing changes) otherwise.
    template <typename T>
    T* newest(bool FromUndo, TUndoAction Aktion) const;
    // Frees the newest step of a list and updates the actions.
    void dropNewest(bool FromUndo);
    // The frame of every undo and redo (undosteps.h).
    template <typename T, typename Apply>
    auto workOff(bool FromUndo, TUndoAction Kind, Apply&& apply);

    // The field kinds, shared by undo and redo (the step kind picks the list entry).
    TFeldBasis* removeStep(bool FromUndo, TUndoAction Kind);
    TFeldBasis* restoreStep(bool FromUndo, TUndoAction Kind);
    TFeldBasis* changeStep(bool FromUndo, TUndoAction Kind);
    void ungroup(bool FromUndo, QList<TFeldBasis*>& SelBuffer);
    TFeldGruppe* regroup(bool FromUndo, TUndoAction Kind);
    void dissolve(bool FromUndo, QList<TFeldBasis*>& SelBuffer);
    void selGroupRemove(bool FromUndo, TUndoAction Kind);
    void selGroupRestore(bool FromUndo, TUndoAction Kind, QList<TFeldBasis*>& SelBuffer, bool ActivateFirst);
    void changeList(bool FromUndo, TUndoAction Kind, QList<TFeldBasis*>* SelBuffer);

    // The layer, grid and guide-line kinds.
    void layerNew(bool FromUndo, bool Remove);
    void layerChanged(bool FromUndo);
    void layerFields(bool FromUndo);
    void layerFldMoved(bool FromUndo);
    void layerFldCopied(bool FromUndo, bool Remove);
    void layerMoved(bool FromUndo);
    void layerDeleted(bool FromUndo, bool Restore);
    void layerDelMoved(bool FromUndo, bool Restore);
    void layout(bool FromUndo);
    void page(bool FromUndo);
    void region(bool FromUndo);
    void grid(bool FromUndo);
    void guidelines(bool FromUndo);
    void guidelineNew(bool FromUndo, TUndoAction Kind, bool Remove);
    void guidelineChanged(bool FromUndo);

    TObjPool<TUndoItem> FUndoList{true, false};
    TObjPool<TUndoItem> FRedoList{true, false};
    int FMaxUndo;
    TActionEnabler FUndoAction;
    TActionEnabler FRedoAction;
};
