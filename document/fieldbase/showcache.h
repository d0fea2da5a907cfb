// The fields' cached show pictures under one memory budget, the least recently drawn given up first.
#pragma once

#include <QtGlobal>

class TFeldBasis;

// A field's place in the list of cached pictures. The field tells it when it draws from its pictures; a field
// that is freed leaves the list.
class TShowCacheEntry {
public:
    explicit TShowCacheEntry(TFeldBasis* Owner) : FOwner(Owner) {}
    ~TShowCacheEntry();
    TShowCacheEntry(const TShowCacheEntry&) = delete;
    TShowCacheEntry& operator=(const TShowCacheEntry&) = delete;

    // The pictures were drawn and now hold Bytes: the entry becomes the most recent, and older ones beyond the
    // budget give theirs up (never this one). Only on the GUI thread, where fields are drawn; elsewhere nothing.
    void Used(qint64 Bytes);
    // The pictures are gone.
    void Leave();
    bool Listed() const { return FListed; }

private:
    friend class TShowCache;
    TFeldBasis* FOwner;
    TShowCacheEntry* FNewer = nullptr;
    TShowCacheEntry* FOlder = nullptr;
    qint64 FBytes = 0;
    bool FListed = false;
};

// Bytes all listed fields' pictures hold, and the budget they are kept under.
qint64 ShowCacheBytes();
qint64 ShowCacheBudget();
// Sets the budget (tests try small ones) and returns the one before; pictures beyond it go at the next drawing.
qint64 SetShowCacheBudget(qint64 Bytes);
