// The program's edit helper: moves and sizes the selection with snapping, one undo step per drag, rotates the
// current field, sizes to the area shown alone, and hides and shows the selection marks.
#pragma once

#include "document/editing/edithelper.h"

class TFWKEditHelper : public TEditHelper {
public:
    // Width (height) of the area shown alone, else every field that of its own area.
    void BreiteWieSeite() override;
    void HoeheWieSeite() override;
    // Turns the current field; no undo step (the dialogs and the drag record their own).
    void ChangeAngle(double NewRotate) override;
    // Selection through the main window: ChangeField keeps the selection, EditFeld starts a new one and opens
    // the properties on a second click.
    void ChangeField(TFeldBasis* Feld) override;
    void EditFeld(TFeldBasis* Feld) override;
    // One step of a move. The first step of a drag (Undo set) records the positions before it; the guide
    // lines catch the current field first, else (without Shift) the grid snaps the step.
    void ChangePos(float dx, float dy, bool ShiftKey, bool Undo, bool CanFlip) override;
    // One step of a size change by keys: every selected field grows by dx, dy.
    void ChangeSize(float dx, float dy, bool Undo) override;
    // One step of a size drag at the handles; always recorded once per drag.
    void ChangeSize(float dx, float dy, TSizeTypeSet SizeTypeSet, bool ShiftKey, bool AllowRotate,
                    bool CanFlip) override;
    // Takes the selection marks away and empties the selection.
    void ClearSelBuffer() override;
    // The marks of the selected fields of the area shown alone (none while whole pages are shown).
    void ShowMarks() override;
};
