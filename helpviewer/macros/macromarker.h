// Program-wide markers (named topics) and key accelerators that help-file macros set.
#pragma once

#include <QString>

#include <cstdint>

namespace helpviewer {

class TTopic;

struct TMacroMarker {
    QString mmID;
    TTopic* mmTopic = nullptr;
};

struct TMacroAccel {
    uint16_t maKeyCode = 0;
    uint16_t maShift = 0;
    QString maMacro;
};

// True and the new entry when no marker has that name (case ignored); false and the existing entry otherwise.
bool AddMacroMarker(const QString& name, TMacroMarker*& marker);
TMacroMarker* FindMacroMarker(const QString& name);
void DeleteMacroMarker(TMacroMarker* marker);

// True and the new entry when the pair is new; false and the existing entry otherwise.
bool AddMacroAccel(uint16_t keyCode, uint16_t shift, TMacroAccel*& accel);
TMacroAccel* FindMacroAccel(uint16_t keyCode, uint16_t shift);
void DeleteMacroAccel(TMacroAccel* accel);
int MacroAccelCount();

// Drops every marker and accelerator (a new help file, and tests).
void ClearMacroMarkers();

} // namespace helpviewer
