// Program-wide markers (named topics) and key accelerators that help-file macros set.
#include "helpviewer/macros/macromarker.h"

#include "helpviewer/model/topics.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace helpviewer {

namespace {

// Sorted by name without regard to case; entries keep their address while they live.
std::vector<std::unique_ptr<TMacroMarker>>& markerList()
{
    // Function-local static: the list is built on first use, and every caller gets the same object
    // by reference, so a change made by one function is seen by the others.
    static std::vector<std::unique_ptr<TMacroMarker>> list;
    return list;
}

// Sorted by key code, then shift state.
std::vector<std::unique_ptr<TMacroAccel>>& accelList()
{
    static std::vector<std::unique_ptr<TMacroAccel>> list;
    return list;
}

// Returns the first entry whose name is not less than the key. That is the match if there is one,
// otherwise the insertion point, so callers must check for end() and for equality themselves.
auto markerPosition(const QString& name)
{
    auto& list = markerList();
    return std::lower_bound(list.begin(), list.end(), name,
                            [](const std::unique_ptr<TMacroMarker>& item, const QString& key) {
                                return QString::compare(item->mmID, key, Qt::CaseInsensitive) < 0;
                            });
}

auto accelPosition(uint16_t keyCode, uint16_t shift)
{
    auto& list = accelList();
    // The key code takes the high 16 bits and so outranks the shift state: code 0x70 with shift 2
    // gives 0x00700002, which sorts before code 0x71 with shift 0 (0x00710000).
    const uint32_t key = (uint32_t(keyCode) << 16) | shift;
    return std::lower_bound(list.begin(), list.end(), key, [](const std::unique_ptr<TMacroAccel>& item, uint32_t k) {
        return ((uint32_t(item->maKeyCode) << 16) | item->maShift) < k;
    });
}

} // namespace

// An existing marker is handed back unchanged, keeping its topic and the spelling it was first
// added with.
bool AddMacroMarker(const QString& name, TMacroMarker*& marker)
{
    auto pos = markerPosition(name);
    if (pos != markerList().end() && QString::compare((*pos)->mmID, name, Qt::CaseInsensitive) == 0) {
        marker = pos->get();
        return false;
    }
    auto entry = std::make_unique<TMacroMarker>();
    entry->mmID = name;
    entry->mmTopic = NoTopic();
    // The address is taken before the move, since entry is null afterwards. The object itself
    // stays put when the vector shifts its pointers.
    marker = entry.get();
    // Nothing has altered the list since pos was computed, so it is still valid, and inserting
    // there keeps the order the binary search needs.
    markerList().insert(pos, std::move(entry));
    return true;
}

TMacroMarker* FindMacroMarker(const QString& name)
{
    auto pos = markerPosition(name);
    if (pos != markerList().end() && QString::compare((*pos)->mmID, name, Qt::CaseInsensitive) == 0)
        return pos->get();
    return nullptr;
}

// Matches by address, not by name. A pointer that is not in the list removes nothing; after a
// match the caller's pointer is dangling.
void DeleteMacroMarker(TMacroMarker* marker)
{
    auto& list = markerList();
    list.erase(std::remove_if(list.begin(), list.end(), [&](const auto& item) { return item.get() == marker; }),
               list.end());
}

// A new entry has an empty maMacro, to be filled through accel. For an existing pair the old macro
// text stays until the caller replaces it.
bool AddMacroAccel(uint16_t keyCode, uint16_t shift, TMacroAccel*& accel)
{
    auto pos = accelPosition(keyCode, shift);
    if (pos != accelList().end() && (*pos)->maKeyCode == keyCode && (*pos)->maShift == shift) {
        accel = pos->get();
        return false;
    }
    auto entry = std::make_unique<TMacroAccel>();
    entry->maKeyCode = keyCode;
    entry->maShift = shift;
    accel = entry.get();
    accelList().insert(pos, std::move(entry));
    return true;
}

TMacroAccel* FindMacroAccel(uint16_t keyCode, uint16_t shift)
{
    auto pos = accelPosition(keyCode, shift);
    if (pos != accelList().end() && (*pos)->maKeyCode == keyCode && (*pos)->maShift == shift)
        return pos->get();
    return nullptr;
}

void DeleteMacroAccel(TMacroAccel* accel)
{
    auto& list = accelList();
    list.erase(std::remove_if(list.begin(), list.end(), [&](const auto& item) { return item.get() == accel; }),
               list.end());
}

int MacroAccelCount()
{
    return int(accelList().size());
}

// Destroys the entries, so pointers obtained earlier from the Add and Find functions must not be
// used afterwards.
void ClearMacroMarkers()
{
    markerList().clear();
    accelList().clear();
}

} // namespace helpviewer
