// What the undo manager's files share: building field steps and finding what a step names.
#pragma once

#include "document/undo/undoredo.h"

#include <type_traits>

class TLayoutSeite;

// One field's step: a group entry (kind Group) for a group, else a field entry (kind Single); nil for nil.
std::unique_ptr<TUndoItem> MakeFieldStep(TUndoAction Single, TUndoAction Group, const QString& Text,
                                         const TFeldBasis* Feld);
// A selection's step: as MakeFieldStep for exactly one field, a TUndoGroup of kind Sel for more, nothing for none.
std::unique_ptr<TUndoItem> MakeSelectionStep(TUndoAction Single, TUndoAction Group, TUndoAction Sel,
                                             const QString& Text, const QList<TFeldBasis*>& Selected);
// The layer a field entry names, looked up in its page's layers (the shown page's for a field without area).
TLayer* UndoLayerOf(const TUndoField& Entry);
// The page of a step by its ID, nil when it is gone.
TLayoutSeite* UndoPageOf(int SeitenID);
// Takes a live field out of its layer and the field list and frees it (a group with its members); the list tells
// whoever holds it.
void DeleteLiveField(TFeldBasis* Feld);
// A field that joins a group: it leaves the selection and stops being the current or last hit field.
void ForgetField(TFeldBasis* Feld);

template <typename T>
T* TUndoRedo::newest(bool FromUndo, TUndoAction Aktion) const
{
    const TObjPool<TUndoItem>& list = FromUndo ? FUndoList : FRedoList;
    TUndoItem* last = list.Last();
    return last && last->Action() == Aktion ? dynamic_cast<T*>(last) : nullptr;
}

// Works off the newest step of its kind: Apply checks that what the step names still exists, records the
// opposite step and puts the recorded state back, or answers at once when the step can no longer be put
// back. The step leaves its list either way. Nothing happens when the newest step is of another kind.
template <typename T, typename Apply>
auto TUndoRedo::workOff(bool FromUndo, TUndoAction Kind, Apply&& apply)
{
    using Result = std::invoke_result_t<Apply, const T&>;
    const T* entry = newest<T>(FromUndo, Kind);
    if constexpr (std::is_void_v<Result>) {
        if (entry) {
            apply(*entry);
            dropNewest(FromUndo);
        }
    } else {
        Result result{};
        if (entry) {
            result = apply(*entry);
            dropNewest(FromUndo);
        }
        return result;
    }
}
