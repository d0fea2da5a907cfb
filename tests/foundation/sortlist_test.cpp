// Sorted list: first-hit search, FindFirst, disposal callbacks, string filling; the FIFO list under threads.
#include "foundation/fifolist.h"
#include "foundation/sortlist.h"

#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <set>

namespace {

// Exercises a sorted pointer list and a thread-safe queue through their public calls alone. Each
// sorted-list test builds its list with the callbacks it needs (compare, name, free or clear),
// adds heap records and reads the order back as plain keys. Lists given the ownership flag or a
// free callback dispose of their records, so records on the stack serve as search keys or as the
// excluded sentinel. The queue tests use pointers into storage that outlives the queue's use of
// them, first on one thread, then on four.
struct TRec {
    int Key;
    QString Name;
};

// Only the sign matters: negative puts a first, zero makes the two equal. The keys used here are
// small, so the subtraction cannot overflow.
int byKey(const TRec* a, const TRec* b, uint32_t)
{
    return a->Key - b->Key;
}

using TList = TSortList<TRec>;

std::vector<int> keys(const TList& list)
{
    std::vector<int> result;
    for (TRec* r : list.List())
        result.push_back(r->Key);
    return result;
}

} // namespace

TEST(SortList, FindStopsAtTheFirstHitAndFindFirstStepsBack)
{
    TList list(byKey, nullptr, nullptr, true);
    // Added out of order with key 2 three times, so the equal keys end up side by side at indexes
    // 1 to 3.
    for (int k : {3, 2, 1, 2, 2})
        list.Add(new TRec{k, {}});
    EXPECT_EQ(keys(list), (std::vector<int>{1, 2, 2, 2, 3}));

    TRec two{2, {}};
    int index = -1;
    EXPECT_TRUE(list.Find(&two, index));
    EXPECT_EQ(index, 2); // the middle entry is met first
    // From the hit at index 2 it steps back over equal neighbours to the first of them, index 1.
    EXPECT_TRUE(list.FindFirst(&two, index, byKey));
    EXPECT_EQ(index, 1);
    TRec four{4, {}};
    // A miss still sets the index, to the place where the key would go: 4 is above every key, so
    // that is 5, the count.
    EXPECT_FALSE(list.Find(&four, index));
    EXPECT_EQ(index, 5);
    // 77 is a marker: without a compare function the search fails and must leave the index as it
    // was.
    index = 77;
    EXPECT_FALSE(list.FindFirst(&two, index, nullptr));
    EXPECT_EQ(index, 77);
    EXPECT_EQ(list.FindItem(&four), nullptr);
}

TEST(SortList, AddNewInsertDeleteAndErrors)
{
    TList list(byKey, nullptr, nullptr, true);
    TRec* a = new TRec{1, {}};
    list.Add(a);
    list.Add(new TRec{5, {}});
    // The same pointer is already held, so its index comes back and nothing is added.
    EXPECT_EQ(list.AddNew(a), 0);
    EXPECT_EQ(list.Count(), 2);
    list.Insert(0, new TRec{3, {}}); // sorted: goes to its place
    EXPECT_EQ(keys(list), (std::vector<int>{1, 3, 5}));
    try {
        // With three entries the valid indexes are 0 to 2, so 3 is the first one refused. FAIL is
        // reached only if nothing is thrown.
        list.Delete(3);
        FAIL();
    } catch (const EListError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Der Index 3 liegt außerhalb der Grenzen"));
    }
    // The index is checked even though a sorted list does not use it to place the item.
    EXPECT_THROW(list.Insert(-1, nullptr), EListError);
    EXPECT_THROW(list.Remove(3), EListError);
    // Only Key is compared, so a stack record can stand for the entry to delete; the list's own
    // record goes, not this one.
    TRec key{3, {}};
    list.DeleteWithKey(&key);
    EXPECT_EQ(keys(list), (std::vector<int>{1, 5}));
}

TEST(SortList, DisposalGoesThroughTheCallbacks)
{
    // Declared outside the block because the list's destructor still calls the callback that
    // writes to it.
    std::set<int> freed;
    {
        TList list(byKey, nullptr, [&](TRec*& r) {
            // The key has to be noted before the delete, as the record cannot be read afterwards.
            freed.insert(r->Key);
            delete r;
            r = nullptr;
        });
        EXPECT_TRUE(list.AutoFree());
        for (int k : {1, 2, 3, 4})
            list.Add(new TRec{k, {}});
        // Accept every even key: deleted from the end, each disposed of.
        list.DeleteItems([](const TRec* r) { return r->Key % 2 == 0; });
        EXPECT_EQ(keys(list), (std::vector<int>{1, 3}));
        EXPECT_EQ(freed, (std::set<int>{2, 4}));
        // Remove hands the record back without calling the free callback, so the test has to
        // delete it itself.
        TRec* kept = list.Remove(0);
        EXPECT_EQ(freed.count(1), 0u);
        delete kept;
        list.DeleteItems([](const TRec*) { return true; });
        EXPECT_EQ(list.Count(), 0);
        // Left in the list on purpose: 9 can reach the set only through the destructor. Key 1
        // stays out because it was removed.
        list.Add(new TRec{9, {}});
    }
    EXPECT_EQ(freed, (std::set<int>{2, 3, 4, 9}));

    // Without a free callback the clear callback runs before the item goes.
    std::vector<QString> cleared;
    {
        TList list(
            nullptr, nullptr, [&](TRec* r) { cleared.push_back(r->Name); }, true);
        list.Add(new TRec{1, QStringLiteral("x")});
        // This record lives on the stack, so Clear must not delete it. Naming it as the no-item
        // keeps it from both the clear callback and disposal.
        TRec sentinel{0, QStringLiteral("sentinel")};
        list.Add(&sentinel);
        list.SetNoItem(&sentinel);
        list.Clear();
    }
    EXPECT_EQ(cleared, (std::vector<QString>{QStringLiteral("x")}));
}

TEST(SortList, SortingFlags)
{
    TList list(byKey, nullptr, nullptr, true);
    for (int k : {1, 2, 3})
        list.Add(new TRec{k, {}});
    // A compare function passed in reverses the order for this sort, and the list still counts as
    // sorted. Reverse, by contrast, drops the flag.
    list.Sort([](const TRec* a, const TRec* b, uint32_t) { return b->Key - a->Key; });
    EXPECT_EQ(keys(list), (std::vector<int>{3, 2, 1}));
    EXPECT_TRUE(list.Sorted());
    list.Reverse();
    EXPECT_FALSE(list.Sorted());

    TList plain(nullptr, nullptr, nullptr, true);
    plain.Add(new TRec{2, {}});
    plain.Add(new TRec{1, {}});
    // The flag can be set without a compare function and moves nothing; Sort without one clears it
    // again.
    plain.SetSorted(true);
    EXPECT_TRUE(plain.Sorted());
    plain.Add(new TRec{0, {}}); // no place to find: appended
    EXPECT_EQ(keys(plain), (std::vector<int>{2, 1, 0}));
    plain.Sort();
    EXPECT_FALSE(plain.Sorted());
}

TEST(SortList, AssignCopiesOrShares)
{
    TList source(byKey, nullptr, nullptr, true);
    for (int k : {2, 1})
        source.Add(new TRec{k, {}});
    TList copies(byKey, nullptr, nullptr, true);
    copies.Add(new TRec{9, {}});
    // Assign drops the old entry 9 first. The copy function makes new records, so each list can
    // free its own.
    copies.Assign(source, [](const TRec* r) { return new TRec(*r); });
    EXPECT_EQ(keys(copies), (std::vector<int>{1, 2}));
    EXPECT_NE(copies.Items(0), source.Items(0));

    // Without a copy function the pointers themselves are taken over. This list must not own them,
    // or both lists would free the same records.
    TList shared(byKey, nullptr, nullptr, false);
    shared.Assign(source);
    EXPECT_EQ(shared.Items(1), source.Items(1));
}

TEST(SortList, FillStringsPutsABlankForAnEmptyName)
{
    TList list(
        nullptr, [](const TRec* r) { return r->Name; }, nullptr, true);
    TRec* named = new TRec{1, QStringLiteral("Eins")};
    TRec* unnamed = new TRec{2, QString()};
    list.Add(named);
    list.Add(unnamed);
    TStringObjects<TRec> strings;
    list.FillStrings(strings, nullptr, true);
    ASSERT_EQ(strings.size(), 2);
    EXPECT_EQ(strings[1], qMakePair(QStringLiteral(" "), unnamed));

    // The earlier two entries are replaced, not added to, and the empty string stays empty here
    // instead of becoming a blank.
    list.FillListItems(strings, named);
    ASSERT_EQ(strings.size(), 1);
    EXPECT_EQ(strings[0].first, QString());
}

TEST(ThreadFiFoList, AddIsAUnionAndGetTakesTheOldest)
{
    int a = 0, b = 0, c = 0;
    TThreadFiFoList<int> queue;
    queue.Put(&b);
    // b is already waiting and keeps its place at the front; only a and c are appended, giving b,
    // a, c.
    queue.Add({&a, &b, &c});
    EXPECT_EQ(queue.Count(), 3);
    EXPECT_EQ(queue.Get(), &b);
    EXPECT_EQ(queue.Get(), &a);
    EXPECT_EQ(queue.Get(), &c);
    EXPECT_EQ(queue.Get(), nullptr);

    queue.Put(&a);
    // Put does not look for duplicates, unlike Add. Remove then takes out one of the two entries
    // for a, which leaves two items.
    queue.Put(&a);
    queue.Put(&c);
    queue.Remove(&a);
    EXPECT_EQ(queue.Count(), 2);
    queue.Clear();
    EXPECT_EQ(queue.Get(), nullptr);
}

// Two producers and two consumers: every item comes out exactly once.
TEST(ThreadFiFoList, ProducersAndConsumersLoseAndDuplicateNothing)
{
    constexpr int kPerProducer = 20000;
    std::vector<int> items(2 * kPerProducer);
    TThreadFiFoList<int> queue;
    std::atomic<int> taken{0};
    std::vector<std::atomic<int>> seen(items.size());

    auto producer = [&](int first) {
        // The start index is captured by value because the parameter is gone by the time the
        // thread runs. The two producers cover 0 to 19999 and 20000 to 39999.
        return QThread::create([&, first] {
            for (int i = first; i < first + kPerProducer; ++i)
                queue.Put(&items[size_t(i)]);
        });
    };
    auto consumer = [&] {
        return QThread::create([&] {
            // Get returns null while the queue is empty, so a consumer keeps asking until both
            // together have taken all 40000 items.
            while (taken.load() < int(items.size())) {
                if (int* item = queue.Get()) {
                    // The distance from the start of the vector gives the item's index; the vector
                    // is never resized, so the pointers stay valid.
                    seen[size_t(item - items.data())]++;
                    taken++;
                }
            }
        });
    };
    std::vector<std::unique_ptr<QThread>> threads;
    threads.emplace_back(producer(0));
    threads.emplace_back(producer(kPerProducer));
    threads.emplace_back(consumer());
    threads.emplace_back(consumer());
    for (auto& t : threads)
        t->start();
    // A lost item would keep the consumers looping for ever; the time limit turns that into a
    // failure.
    for (auto& t : threads)
        ASSERT_TRUE(t->wait(60000));
    EXPECT_EQ(taken.load(), int(items.size()));
    for (size_t i = 0; i < seen.size(); ++i)
        ASSERT_EQ(seen[i].load(), 1) << i;
    EXPECT_EQ(queue.Count(), 0);
}
