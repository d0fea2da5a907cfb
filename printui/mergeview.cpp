// The main window's hooks for the mail-merge dialogs.
#include "printui/mergeview.h"

namespace {

// Keeps the main window's callbacks and the pause flag in function-local statics, which exist from
// their first use; the setters replace them and the other functions read them.
TMergeViewHooks& mergeHooks()
{
    static TMergeViewHooks hooks;
    return hooks;
}

bool& hintsPaused()
{
    static bool paused = false;
    return paused;
}

} // namespace

void SetMergeViewHooks(TMergeViewHooks Hooks)
{
    mergeHooks() = std::move(Hooks);
}

void MergeShowRecord()
{
    if (mergeHooks().ShowRecord)
        mergeHooks().ShowRecord();
}

bool MergeStatusHintsPaused()
{
    return hintsPaused();
}

void SetMergeStatusHintsPaused(bool Value)
{
    hintsPaused() = Value;
}
