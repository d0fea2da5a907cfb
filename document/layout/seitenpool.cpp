// Every living layout page by its program-wide unique ID.
#include "document/layout/seitenpool.h"

#include "document/layout/layoutseite.h"

// Keeps a list of pages it does not own, sorted by ID, so that FindSeite can halve the range at
// each step and NextSeitenID needs only the last entry.
TSeitenPool SeitenPool;

TSeitenPool::TSeitenPool()
    : FSeiten([](const TLayoutSeite* item, const TLayoutSeite* key) { return item->SeitenID() - key->SeitenID(); },
              nullptr, false, false)
{
}

void TSeitenPool::AddSeite(TLayoutSeite* Seite)
{
    // The ID must be set before Add, because the list sorts by it.
    Seite->SetSeitenID(NextSeitenID());
    FSeiten.Add(Seite);
}

void TSeitenPool::DelSeite(TLayoutSeite* Seite)
{
    const int index = FSeiten.IndexOf(Seite);
    if (index >= 0)
        FSeiten.Remove(index);
}

TLayoutSeite* TSeitenPool::FindSeite(int SeitenID) const
{
    // Sorted by ID: a binary search over the list.
    int lo = 0, hi = FSeiten.Count() - 1;
    while (lo <= hi) {
        // With IDs 1, 2 and 5, a search for 5 tries index 1, then index 2.
        const int mid = (lo + hi) / 2;
        const int id = FSeiten.Items(mid)->SeitenID();
        if (id == SeitenID)
            return FSeiten.Items(mid);
        if (id < SeitenID)
            lo = mid + 1;
        else
            hi = mid - 1;
    }
    return nullptr;
}

int TSeitenPool::NextSeitenID() const
{
    return FSeiten.Count() > 0 ? FSeiten.Last()->SeitenID() + 1 : 1;
}
