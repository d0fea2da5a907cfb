// Object pool: ownership, sentinel, sorted insertion, lower-bound search, order operations, locking.
#include "foundation/objpool.h"

#include <QThread>

#include <gtest/gtest.h>

#include <set>

namespace {

// Records its own deletion in a shared set, so tests see what the pool freed.
struct TItem {
    int Key;
    // Tells items with equal keys apart, so a test can see which of them comes first.
    char Tag;
    // Null means that the deletion isn't recorded. A set given here has to outlive the item, whose
    // destructor writes to it.
    std::set<const TItem*>* Deleted = nullptr;
    TItem(int key, char tag = ' ', std::set<const TItem*>* deleted = nullptr) : Key(key), Tag(tag), Deleted(deleted) {}
    // Only the address is stored, and it is never dereferenced afterwards, just compared.
    ~TItem()
    {
        if (Deleted)
            Deleted->insert(this);
    }
};

// The subtraction is fine for the small keys used here; keys far apart near the limits of int
// would overflow.
int byKey(const TItem* a, const TItem* b)
{
    return a->Key - b->Key;
}
QString nameOf(const TItem* item)
{
    return QString::number(item->Key);
}

using TPool = TObjPool<TItem>;

std::vector<int> keys(const TPool& pool)
{
    std::vector<int> result;
    // The pool may hold null entries, for instance after growing through SetCount; -999 makes them
    // visible.
    for (TItem* item : pool.List())
        result.push_back(item ? item->Key : -999);
    return result;
}

// Unlike keys(), this reads every entry without a null check, so it suits only pools without empty
// slots.
std::string tags(const TPool& pool)
{
    std::string result;
    for (TItem* item : pool.List())
        result += item->Tag;
    return result;
}

} // namespace

TEST(ObjPool, EmptyLookupsGiveTheSentinel)
{
    // The last two arguments are ownership and locking: this pool frees its items and doesn't
    // lock.
    TPool pool(TPool::TListSortCompare(byKey), nullptr, true, false);
    TItem key(1);
    EXPECT_EQ(pool.First(), nullptr);
    EXPECT_EQ(pool.Last(), nullptr);
    EXPECT_EQ(pool.FindItem(&key), nullptr);

    TItem sentinel(-1);
    // From now on lookups that find nothing return this object and no longer null. Searches for an
    // index are unaffected and still give -1.
    pool.SetNoItem(&sentinel);
    EXPECT_EQ(pool.First(), &sentinel);
    EXPECT_EQ(pool.Last(), &sentinel);
    EXPECT_EQ(pool.FindItem(&key), &sentinel);
    EXPECT_EQ(pool.SearchObject(&key, byKey), &sentinel);
    EXPECT_EQ(pool.IndexOf(&key), -1);
}

TEST(ObjPool, SortedPoolFindsTheLowerBoundAndInsertsBeforeEquals)
{
    TPool pool(TPool::TListSortCompare(byKey), nullptr, true, false);
    EXPECT_TRUE(pool.Sorted());
    // Added out of order: the pool keeps them sorted.
    pool.Add(new TItem(3, 'd'));
    pool.Add(new TItem(1, 'a'));
    pool.Add(new TItem(2, 'b'));
    pool.Add(new TItem(2, 'c'));
    EXPECT_EQ(keys(pool), (std::vector<int>{1, 2, 2, 3}));
    EXPECT_EQ(tags(pool), "acbd"); // the later 2 went before the earlier one

    // A start value that no search can return, so a Find that left the index untouched would be
    // noticed.
    int index = -7;
    TItem two(2), zero(0), four(4);
    // On a hit, the index is that of the first equal item. On a miss, it is the place where the
    // key would be inserted: 0 before all the others, 4 (the count) behind the last.
    EXPECT_TRUE(pool.Find(&two, index));
    EXPECT_EQ(index, 1);
    EXPECT_FALSE(pool.Find(&zero, index));
    EXPECT_EQ(index, 0);
    EXPECT_FALSE(pool.Find(&four, index));
    EXPECT_EQ(index, 4);

    // Add returns the position. The new 2 lands at the lower bound, index 1, and so is also the
    // one FindItem returns.
    EXPECT_EQ(pool.Add(new TItem(2, 'e')), 1);
    EXPECT_EQ(pool.IndexOfKey(&two), 1);
    EXPECT_EQ(pool.FindItem(&two)->Tag, 'e');

    // Insert ignores the index of a sorted pool.
    pool.Insert(0, new TItem(5, 'f'));
    EXPECT_EQ(keys(pool), (std::vector<int>{1, 2, 2, 2, 3, 5}));
}

TEST(ObjPool, KeyLookupsNeedACompareCallback)
{
    // Without a compare callback, Find fails and leaves the index at 42. IndexOf works all the
    // same because it compares the pointers.
    TPool pool(true, false);
    TItem* item = new TItem(1);
    pool.Add(item);
    int index = 42;
    EXPECT_FALSE(pool.Find(item, index));
    EXPECT_EQ(index, 42);
    EXPECT_EQ(pool.IndexOfKey(item), -1);
    EXPECT_EQ(pool.IndexOf(item), 0);

    // With nothing to sort by, the request has no effect.
    pool.SetSorted(true);
    EXPECT_FALSE(pool.Sorted());
}

TEST(ObjPool, AddNewRefusesAKnownKey)
{
    TPool pool(TPool::TListSortCompare(byKey), nullptr, true, false);
    pool.Add(new TItem(1));
    pool.Add(new TItem(2));
    // Lives on the stack, so the owning pool must not keep it: it would delete it at the end of
    // the test. Whoever calls AddNew still has the object when the result is -1.
    TItem duplicate(2);
    EXPECT_EQ(pool.AddNew(&duplicate), -1);
    EXPECT_EQ(pool.Count(), 2);
    EXPECT_EQ(pool.AddNew(new TItem(0)), 0);
}

TEST(ObjPool, BadIndexesRaiseListErrors)
{
    TPool pool(true, false);
    for (int i = 0; i < 5; ++i)
        pool.Add(new TItem(i));
    // Also on the stack. Insert has to raise its error before taking the item over.
    TItem refused(9);
    try {
        // With five items, the valid positions for Insert are 0 to 5, as 5 appends; 6 is the first
        // bad one.
        pool.Insert(6, &refused);
        FAIL();
    } catch (const EListError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Der Index 6 liegt außerhalb der Grenzen"));
    }
    try {
        pool.Delete(-1);
        FAIL();
    } catch (const EListError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Der Index -1 liegt außerhalb der Grenzen"));
    }
    try {
        // Reading stops one earlier than inserting, so 5 is already out of range here, and the
        // error has a wording of its own.
        pool.Items(5);
        FAIL();
    } catch (const EListError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Listenindex außerhalb des gültigen Bereichs (5)"));
    }
    EXPECT_EQ(pool.Count(), 5);

    // Insert at Count appends.
    TItem* last = new TItem(7);
    pool.Insert(5, last);
    EXPECT_EQ(pool.Last(), last);
}

TEST(ObjPool, OwnershipFollowsAutoFreeAndSparesTheSentinel)
{
    // Declared before the sentinel and the pool, so it is still there when their destructors
    // record deletions.
    std::set<const TItem*> deleted;
    TItem sentinel(-1, 's', &deleted);
    std::vector<TItem*> items;
    {
        TPool pool(true, false);
        for (int i = 0; i < 5; ++i)
            items.push_back(new TItem(i, 'a', &deleted));
        for (TItem* item : items)
            pool.Add(item);
        // The sentinel is an ordinary entry as well, so Clear comes across it and has to leave it
        // alone. Being on the stack, it must not be deleted.
        pool.Add(&sentinel);
        pool.SetNoItem(&sentinel);

        pool.Delete(0);
        EXPECT_EQ(deleted.count(items[0]), 1u);

        // Remove hands the item back without freeing it, in contrast to Delete; from here on the
        // caller owns it.
        TItem* removed = pool.Remove(0);
        EXPECT_EQ(removed, items[1]);
        EXPECT_EQ(deleted.count(items[1]), 0u);
        delete removed;

        pool.Clear();
        EXPECT_EQ(pool.Count(), 0);
        // Five in all: one freed by Delete, one by the test itself after Remove, and three by
        // Clear.
        EXPECT_EQ(deleted.size(), 5u);
        EXPECT_EQ(deleted.count(&sentinel), 0u);
    }
    EXPECT_EQ(deleted.count(&sentinel), 0u);

    // A pool that does not own leaves its objects alone, except on FreeAndClear.
    deleted.clear();
    {
        TPool pool(false, false);
        TItem kept(1, 'k', &deleted);
        pool.Add(&kept);
        // Takes only the entry out. This has to happen before FreeAndClear, which deletes whatever
        // is still in the pool regardless of ownership and would hit the stack object.
        pool.Delete(0);
        pool.Add(new TItem(2, 'f', &deleted));
        pool.FreeAndClear();
        EXPECT_EQ(deleted.size(), 1u);
        EXPECT_EQ(deleted.count(&kept), 0u);
    }
    EXPECT_EQ(deleted.size(), 2u); // "kept" is gone with the scope
}

TEST(ObjPool, ShrinkingCountFreesTheTailAndUnsorts)
{
    std::set<const TItem*> deleted;
    TPool pool(TPool::TListSortCompare(byKey), nullptr, true, false);
    std::vector<TItem*> items;
    // The raw pointers are kept so that the addresses of the freed items can be compared
    // afterwards.
    for (int i = 0; i < 5; ++i)
        pool.Add(items.emplace_back(new TItem(i, 'x', &deleted)));
    // Cuts off indexes 2 to 4 and frees their items.
    pool.SetCount(2);
    EXPECT_FALSE(pool.Sorted());
    EXPECT_EQ(keys(pool), (std::vector<int>{0, 1}));
    EXPECT_EQ(deleted, (std::set<const TItem*>{items[2], items[3], items[4]}));
    // Growing fills up with null entries and doesn't bring the freed items back.
    pool.SetCount(3);
    EXPECT_EQ(pool.Items(2), nullptr);
}

TEST(ObjPool, OrderOperations)
{
    TPool pool(TPool::TListSortCompare(byKey), nullptr, true, false);
    std::vector<TItem*> items;
    for (int i = 0; i < 5; ++i)
        pool.Add(items.emplace_back(new TItem(i, char('A' + i))));
    EXPECT_EQ(tags(pool), "ABCDE");

    // Changing the order by hand clears the sorted state; SetSorted(true) sorts again with the
    // pool's own compare callback.
    pool.Reverse();
    EXPECT_EQ(tags(pool), "EDCBA");
    EXPECT_FALSE(pool.Sorted());
    pool.SetSorted(true);
    EXPECT_TRUE(pool.Sorted());
    EXPECT_EQ(tags(pool), "ABCDE");

    pool.MoveFirst(items[3]);
    EXPECT_EQ(tags(pool), "DABCE");
    EXPECT_FALSE(pool.Sorted());
    // MoveUp swaps an item with the one before it, so E passes C. MoveDown below swaps with the
    // one behind.
    pool.MoveUp(items[4]);
    EXPECT_EQ(tags(pool), "DABEC");
    pool.MoveDown(items[3]);
    EXPECT_EQ(tags(pool), "ADBEC");
    pool.MoveLast(items[0]);
    EXPECT_EQ(tags(pool), "DBECA");
    pool.MoveLast(items[0]);  // already last
    pool.MoveFirst(items[3]); // already first
    EXPECT_EQ(tags(pool), "DBECA");
    TItem stranger(9);
    pool.MoveDown(&stranger); // not in the pool: nothing happens
    pool.MoveLast(&stranger);
    EXPECT_EQ(tags(pool), "DBECA");
    // Move takes D out and inserts it at index 4, so the items between shift left by one. Exchange
    // below swaps just the two ends and leaves the middle alone: BECAD becomes DECAB.
    pool.Move(0, 4);
    EXPECT_EQ(tags(pool), "BECAD");
    pool.Exchange(0, 4);
    EXPECT_EQ(tags(pool), "DECAB");
    EXPECT_THROW(pool.Exchange(0, 7), EListError);

    // A one-off order leaves the pool unsorted; its own Sort sorts again.
    pool.Sort(TPool::TListSortCompare([](const TItem* a, const TItem* b) { return b->Key - a->Key; }));
    EXPECT_EQ(tags(pool), "EDCBA");
    EXPECT_FALSE(pool.Sorted());
    pool.Sort();
    EXPECT_EQ(tags(pool), "ABCDE");
    EXPECT_TRUE(pool.Sorted());

    TPool single(TPool::TListSortCompare(byKey), nullptr, true, false);
    single.Add(new TItem(1));
    // With a single item there is nothing to reorder: the index 7 raises no error here, and the
    // pool stays sorted.
    single.Exchange(0, 7);
    single.Reverse();
    EXPECT_TRUE(single.Sorted());
}

TEST(ObjPool, DataWordCompareAndSameItems)
{
    // The data word chooses the direction.
    TPool pool(TPool::TSortListCompare([](const TItem* a, const TItem* b, uint32_t data) {
                   return data ? b->Key - a->Key : a->Key - b->Key;
               }),
               nullptr, true, false);
    // Set before the first Add, because each insertion compares with the data word of that moment.
    // A value of 1 sorts in descending order.
    pool.SetData(1);
    for (int k : {2, 5, 1})
        pool.Add(new TItem(k));
    EXPECT_EQ(keys(pool), (std::vector<int>{5, 2, 1}));

    TItem equalToTwo(2);
    // Without a SameItems callback IndexOf goes by identity, so another object with an equal key
    // isn't found.
    EXPECT_EQ(pool.IndexOf(&equalToTwo), -1);
    pool.SetSameItems([](const TItem* a, const TItem* b) { return a->Key == b->Key; });
    EXPECT_EQ(pool.IndexOf(&equalToTwo), 1);
    pool.Add(new TItem(2));
    // Keys are now 5, 2, 2, 1; the direction of the search decides which of the two equal items is
    // reported.
    EXPECT_EQ(pool.IndexOfItem(&equalToTwo, FromBeginning), 1);
    EXPECT_EQ(pool.IndexOfItem(&equalToTwo, FromEnd), 2);
}

TEST(ObjPool, AssignCombinesWithoutFreeing)
{
    // Owns the items, while the pools only refer to them. The pools have no compare callbacks, so
    // they have to share the same objects for Assign to recognise common entries.
    std::vector<std::unique_ptr<TItem>> store;
    for (int i = 1; i <= 7; ++i)
        store.push_back(std::make_unique<TItem>(i));
    auto pool = [&](std::initializer_list<int> ks) {
        auto p = std::make_unique<TPool>(false, false);
        for (int k : ks)
            p->Add(store[size_t(k - 1)].get());
        return p;
    };
    struct Case {
        TListAssignOp op;
        std::vector<int> expected;
    };
    // Destination 1 2 3 4 5, source 3 4 6.
    for (const Case& c : {Case{laCopy, {3, 4, 6}}, Case{laAnd, {3, 4}}, Case{laOr, {1, 2, 3, 4, 5, 6}},
                          Case{laXor, {1, 2, 5, 6}}, Case{laSrcUnique, {1, 2, 5}}, Case{laDestUnique, {6}}}) {
        // Assign changes the destination, so every operation starts with fresh pools. Note the two
        // unique operations: laSrcUnique keeps what only the destination had (1 2 5), laDestUnique
        // what only the source had (6).
        auto dest = pool({1, 2, 3, 4, 5});
        auto source = pool({3, 4, 6});
        dest->Assign(*source, c.op);
        EXPECT_EQ(keys(*dest), c.expected) << c.op;
    }
    // With a second list: the first one's entries combined with the second.
    auto dest = pool({7});
    auto a = pool({1, 2, 3});
    auto b = pool({2, 5});
    // The old content, 7, is dropped; 1 2 3 joined with 2 5 gives 1 2 3 5.
    dest->Assign(*a, laOr, b.get());
    EXPECT_EQ(keys(*dest), (std::vector<int>{1, 2, 3, 5}));
}

TEST(ObjPool, FillStrings)
{
    // There is no name callback, so FillStrings has no texts to offer and leaves the list as it
    // was.
    TPool silent(true, false);
    silent.Add(new TItem(1));
    TStringObjects<TItem> strings = {{QStringLiteral("keep"), nullptr}};
    silent.FillStrings(strings, nullptr, false);
    EXPECT_EQ(strings.size(), 1);

    TPool pool(nameOf, true, false);
    TItem* one = new TItem(1);
    TItem* two = new TItem(2);
    pool.Add(one);
    pool.Add(nullptr);
    pool.Add(two);
    TItem empty(0);
    // The extra object comes first and gets its text from the same callback. The null entry is
    // skipped, which makes four: "keep", "0", "1" and "2".
    pool.FillStrings(strings, &empty, false);
    ASSERT_EQ(strings.size(), 4);
    EXPECT_EQ(strings[1], qMakePair(QStringLiteral("0"), &empty));
    EXPECT_EQ(strings[3], qMakePair(QStringLiteral("2"), two));

    // The last argument true empties the list first, so only the given text and the two items
    // remain.
    pool.FillStrings(strings, QStringLiteral("(keins)"), nullptr, true);
    ASSERT_EQ(strings.size(), 3);
    EXPECT_EQ(strings[0].first, QStringLiteral("(keins)"));

    // As the sentinel, this item is now left out of the filling below, although it is still in the
    // pool. A null among the extra objects is passed over too.
    pool.SetNoItem(one);
    TItem before(8), behind(9);
    pool.FillStrings(strings, {&before, nullptr}, {&behind});
    ASSERT_EQ(strings.size(), 3);
    EXPECT_EQ(strings[0].second, &before);
    EXPECT_EQ(strings[1].second, two);
    EXPECT_EQ(strings[2].second, &behind);

    // Leaves out just the given item and any null; here the sentinel is listed.
    pool.FillStringsExclude(strings, two, true);
    ASSERT_EQ(strings.size(), 1);
    EXPECT_EQ(strings[0].second, one);
    // The pool spares its sentinel when it frees its items, so this one would otherwise never be
    // deleted.
    pool.SetNoItem(nullptr);
    pool.RemoveItem(nullptr);
}

// Two threads add into one locked, sorted pool; nothing is lost and the order holds.
TEST(ObjPool, ThreadSafePoolKeepsOrderUnderConcurrentAdds)
{
    TPool pool(TPool::TListSortCompare(byKey), nullptr, true, true);
    auto adder = [&](int start) {
        return QThread::create([&pool, start] {
            // One thread adds the even keys and the other the odd ones, so their insertions fall
            // between each other all the time.
            for (int i = start; i < 4000; i += 2)
                pool.Add(new TItem(i));
        });
    };
    std::unique_ptr<QThread> a(adder(0)), b(adder(1));
    a->start();
    b->start();
    // Both threads have to be finished before the pool is read, and before their QThread objects
    // are destroyed.
    a->wait();
    b->wait();
    ASSERT_EQ(pool.Count(), 4000);
    // With 4000 entries, key equal to index proves at once that none is missing, doubled or out of
    // order.
    for (int i = 0; i < 4000; ++i)
        ASSERT_EQ(pool.Items(i)->Key, i);
}
