// The fields' cached show pictures under one memory budget, the least recently drawn given up first.
#include "document/fieldbase/showcache.h"

#include "document/fieldbase/feldbasis.h"
#include "platform/gdiplus/gpinplace.h"

#include <QCoreApplication>
#include <QThread>

// A window of 1920 x 1080 at 100 % full of fields holds about 45 MB of their pictures (one pixel per layout unit
// and the window's copy); what stays beyond them is for fields drawn a while ago, made again when they come back
// into view.
constexpr qint64 DefaultShowCacheBudget = qint64(64) << 20;

class TShowCache {
public:
    static TShowCache& instance()
    {
        static TShowCache cache;
        return cache;
    }

    void used(TShowCacheEntry& Entry, qint64 Bytes)
    {
        unlink(Entry);
        Entry.FBytes = Bytes;
        Entry.FOlder = FNewest;
        Entry.FNewer = nullptr;
        if (FNewest)
            FNewest->FNewer = &Entry;
        FNewest = &Entry;
        if (!FOldest)
            FOldest = &Entry;
        Entry.FListed = true;
        FBytes += Bytes;
        trim(&Entry);
    }

    void unlink(TShowCacheEntry& Entry)
    {
        if (!Entry.FListed)
            return;
        (Entry.FNewer ? Entry.FNewer->FOlder : FNewest) = Entry.FOlder;
        (Entry.FOlder ? Entry.FOlder->FNewer : FOldest) = Entry.FNewer;
        Entry.FNewer = Entry.FOlder = nullptr;
        FBytes -= Entry.FBytes;
        Entry.FBytes = 0;
        Entry.FListed = false;
    }

    void trim(const TShowCacheEntry* Keep)
    {
        while (FBytes > FBudget && FOldest && FOldest != Keep) {
            TShowCacheEntry* oldest = FOldest;
            unlink(*oldest);
            // The field's own pictures only: a group's members are listed by themselves.
            oldest->FOwner->TFeldBasis::FreeShowBitmap();
            oldest->FOwner->FreeDrawCaches();
        }
    }

    qint64 FBytes = 0;
    qint64 FBudget = DefaultShowCacheBudget;

private:
    TShowCacheEntry* FNewest = nullptr;
    TShowCacheEntry* FOldest = nullptr;
};

namespace {

// Fields are drawn for the GUI thread (on a thread of the fill pool while it waits, see PaintInPlace) and freed on
// it; pictures made for clones on a worker are never listed.
bool onGuiThread()
{
    const QCoreApplication* app = QCoreApplication::instance();
    return !app || PaintingThread() == app->thread();
}

} // namespace

TShowCacheEntry::~TShowCacheEntry()
{
    Leave();
}

void TShowCacheEntry::Used(qint64 Bytes)
{
    if (onGuiThread())
        TShowCache::instance().used(*this, Bytes);
}

void TShowCacheEntry::Leave()
{
    if (FListed)
        TShowCache::instance().unlink(*this);
}

qint64 ShowCacheBytes()
{
    return TShowCache::instance().FBytes;
}

qint64 ShowCacheBudget()
{
    return TShowCache::instance().FBudget;
}

qint64 SetShowCacheBudget(qint64 Bytes)
{
    TShowCache& cache = TShowCache::instance();
    const qint64 before = cache.FBudget;
    cache.FBudget = std::max<qint64>(Bytes, 0);
    return before;
}
