// The fills' part of the program start: loading the texture and structure folders for the foundation's start-up.
#pragma once

// Registers the loading of the program's texture and structure lists as the foundation's fill-folder service;
// the start-up calls this once before the central state is initialised.
void InstallFillFolderService();
// Removes it again (program end, tests).
void RemoveFillFolderService();
