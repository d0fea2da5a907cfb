// Scoped saving of program-wide values: the base of the state guards.
#pragma once

#include <tuple>

// Keeps copies of the given variables and writes them back when the scope ends, however it ends.
template <typename... T>
class TSavedValues {
public:
    explicit TSavedValues(T&... values) : FPlaces(values...), FSaved(values...) {}
    ~TSavedValues() { FPlaces = FSaved; }
    TSavedValues(const TSavedValues&) = delete;
    TSavedValues& operator=(const TSavedValues&) = delete;

private:
    std::tuple<T&...> FPlaces;
    std::tuple<T...> FSaved;
};
