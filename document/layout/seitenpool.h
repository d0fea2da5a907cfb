// Every living layout page by its program-wide unique ID, through which undo steps find their page again.
#pragma once

#include "foundation/objpool.h"

class TLayoutSeite;

class TSeitenPool {
public:
    TSeitenPool();
    TSeitenPool(const TSeitenPool&) = delete;
    TSeitenPool& operator=(const TSeitenPool&) = delete;

    // Gives the page the next ID and adds it; the pool never owns pages.
    void AddSeite(TLayoutSeite* Seite);
    void DelSeite(TLayoutSeite* Seite);
    int Count() const { return FSeiten.Count(); }
    // In ID order.
    TLayoutSeite* GetSeite(int Index) const { return FSeiten.Items(Index); }
    // Nil for an ID no living page has.
    TLayoutSeite* FindSeite(int SeitenID) const;
    // The highest ID plus 1; 1 for an empty pool. Freed IDs at the top are given again.
    int NextSeitenID() const;

private:
    TObjPool<TLayoutSeite> FSeiten;
};

// The program's one page pool.
extern TSeitenPool SeitenPool;
