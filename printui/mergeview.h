// What the mail-merge dialogs ask of the main window: show the current record, and hold back the status-bar hints
// while the record list is open.
#pragma once

#include <functional>

struct TMergeViewHooks {
    // The layout window shows the current record at once.
    std::function<void()> ShowRecord;
};

// Installed once by the main window (and by tests); empty hooks do nothing.
void SetMergeViewHooks(TMergeViewHooks Hooks);
void MergeShowRecord();

// True while the record list is open: the main window does not forward hints to its status bar then.
bool MergeStatusHintsPaused();
void SetMergeStatusHintsPaused(bool Value);
