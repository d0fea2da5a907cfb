// Whether a process started earlier still runs: what waiting a moment on its process handle tells on Windows.
#pragma once

#include <QtGlobal>

// True while the process with this id runs; false for 0, an ended process, or one that has ended but was not yet
// reaped by its parent.
bool ProcessAlive(qint64 Pid);
