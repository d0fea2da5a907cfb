// The selection and editing helper of the layout window: the selection, sizing to the area with undo, the undo
// and redo of selection steps, and the editing commands the program's helper carries out.
#pragma once

#include "document/fieldbase/feldtypes.h"

#include <QList>
#include <QString>

class TFeldBasis;

class TEditHelper {
public:
    TEditHelper() = default;
    virtual ~TEditHelper() = default;
    TEditHelper(const TEditHelper&) = delete;
    TEditHelper& operator=(const TEditHelper&) = delete;

    // Selects Feld, after the old selection is cleared (DoClear) or when it lies on another page, so that the
    // selection never spans two pages. AktFeld stays as it is.
    void AddSelBuffer(TFeldBasis* Feld, bool DoClear);
    // The current field leaves the selection state; the program's helper also empties the selection.
    virtual void ClearSelBuffer();

    int SelCount() const { return int(FSelBuffer.size()); }
    // The selected field at an index, nil outside.
    TFeldBasis* GetSelItem(int Index) const { return Index >= 0 && Index < FSelBuffer.size() ? FSelBuffer[Index] : nullptr; }
    bool IsInSelBuffer(const TFeldBasis* Feld) const;
    // Takes a field that is about to be freed out of the selection.
    void RemoveSelItem(const TFeldBasis* Feld) { FSelBuffer.removeAll(Feld); }
    // The number of selected fields as the status line words it.
    QString AnzahlObjekte() const;

    // --- Editing commands of the program's helper (nothing here)
    virtual void BreiteWieSeite() {}
    virtual void HoeheWieSeite() {}
    // NewRotate in radians.
    virtual void ChangeAngle(double NewRotate) {}
    virtual void ChangeField(TFeldBasis* Feld) {}
    virtual void EditFeld(TFeldBasis* Feld) {}
    virtual void ChangePos(float dx, float dy, bool ShiftKey, bool Undo, bool CanFlip) {}
    virtual void ChangeSize(float dx, float dy, bool Undo) {}
    virtual void ChangeSize(float dx, float dy, TSizeTypeSet SizeTypeSet, bool ShiftKey, bool AllowRotate,
                            bool CanFlip) {}
    virtual void ShowMarks() {}

    // --- Sizes, one undo step each: every selected field the width (height) of its own area, or a given one.
    void BreiteWieBereich();
    void SetSelBreite(float Breite);
    void HoeheWieBereich();
    void SetSelHoehe(float Hoehe);

    // --- Undo and redo of grouping and selection steps: the selection is cleared, and the restored fields
    // become the selection.
    void UndoFldGroupGrouped();
    void UndoGroupNew();
    void UndoGroupChanged();
    void UndoGroupDeleted();
    void RedoFldGroupRemoved();
    void RedoGroupNew();
    void RedoGroupChanged();
    void RedoGroupDeleted();

protected:
    // The selection in selection order; the fields belong to the field list.
    QList<TFeldBasis*> FSelBuffer;

private:
    // Records the selection before a size change: the current (single) field, or one step of them all.
    void recordSizes(const QString& Einzeln, const QString& Mehrere);
};
