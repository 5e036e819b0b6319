/*
 * Runs six sorting algorithms over arrays of item pointers, with checks on order, stability,
 * recursion depth, searching and error reporting. Each item carries its starting index as an id,
 * so a test can see where it went even when keys are equal. A sorter takes its order from a
 * compare hook set before the sort; a second hook hears of exceptions on their way out.
 * Parameterized suites repeat the same checks per algorithm, while a recording subclass watches
 * the inner calls.
 */
#include "base/util/arraysorter.h"

#include "support/printers.h"

#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

using namespace Qt::StringLiterals;
using namespace Qix;

namespace {

struct Item
{
    qint64 key;
    int id;
};

using Sorter = ArraySorter<Item>;
using Array = Sorter::Array;

// Items numbered by their starting index, holding the given keys.
class Items
{
public:
    // Owns the items through m_items and hands out raw pointers in array. The items live on the
    // heap, so the pointers stay valid when the vector grows or the object moves.
    explicit Items(const std::vector<qint64> &keys)
    {
        for (size_t i = 0; i < keys.size(); ++i)
            m_items.push_back(std::make_unique<Item>(Item{keys[i], int(i)}));
        for (auto &item : m_items)
            array.append(item.get());
    }
    std::vector<int> ids() const
    {
        std::vector<int> out;
        for (const Item *e : array)
            out.push_back(e->id);
        return out;
    }
    std::vector<qint64> keys() const
    {
        std::vector<qint64> out;
        for (const Item *e : array)
            out.push_back(e->key);
        return out;
    }

    // Public so that a sorter can reorder it in place; m_items keeps the starting order and the
    // ownership.
    Array array;

private:
    std::vector<std::unique_ptr<Item>> m_items;
};

// The sign of the difference gives the order: keys 2 and 5 give -3, so the first goes before. Keys
// must be small enough for the subtraction not to overflow.
void byKey(Sorter &s)
{
    s.setCompare([](Item *a, Item *b) { return a->key - b->key; });
}

enum class Algo { Insertion, Shell, Heap, Intro, Merge, Quick };

void run(Sorter &s, Algo algo, Array &a)
{
    switch (algo) {
    case Algo::Insertion:
        s.InsertionSort(a);
        break;
    case Algo::Shell:
        s.ShellSort(a);
        break;
    case Algo::Heap:
        s.HeapSort(a);
        break;
    case Algo::Intro:
        s.IntroSort(a);
        break;
    case Algo::Merge:
        s.MergeSort(a);
        break;
    case Algo::Quick:
        s.QuickSort(a);
        break;
    }
}

struct AlgoCase
{
    const char *name;
    Algo algo;
    // Whether the algorithm must keep items with equal keys in their starting order.
    bool stable;
};

class EverySort : public testing::TestWithParam<AlgoCase>
{
};

TEST_P(EverySort, sorts_random_arrays_with_many_equal_keys)
{
    const AlgoCase &c = GetParam();
    // A fixed seed gives the same keys on each run, so a failure can be repeated.
    QRandomGenerator rng(1234);
    for (const int n : {0, 1, 2, 10, 11, 21, 22, 23, 100, 1000, 5000}) {
        // bounded(1) gives 0 every time, so the first pass sorts arrays whose keys are all equal.
        for (const int distinct : {1, 3, 50}) {
            std::vector<qint64> keys(size_t(n), 0);
            for (auto &k : keys)
                k = rng.bounded(distinct);
            Items items(keys);
            Sorter s;
            byKey(s);
            run(s, c.algo, items.array);
            ASSERT_TRUE(s.IsSorted(items.array)) << n << " " << distinct;
            std::vector<int> ids = items.ids();
            // Being in order is not enough, as an array holding one pointer twice could pass too.
            // Sorted ids must read 0 to n - 1, which proves that the result is a permutation.
            std::sort(ids.begin(), ids.end());
            for (int i = 0; i < n; ++i)
                ASSERT_EQ(ids[size_t(i)], i) << "element lost or doubled";
            if (c.stable) {
                for (qsizetype i = 1; i < items.array.size(); ++i) {
                    // Ids follow the starting order, so within a run of equal keys they must rise.
                    if (items.array[i - 1]->key == items.array[i]->key) {
                        ASSERT_LT(items.array[i - 1]->id, items.array[i]->id);
                    }
                }
            }
        }
    }
}

TEST_P(EverySort, two_elements_come_out_in_order)
{
    Items items({2, 1});
    Sorter s;
    byKey(s);
    EXPECT_FALSE(s.IsSorted(items.array));
    run(s, GetParam().algo, items.array);
    EXPECT_EQ(items.keys(), (std::vector<qint64>{1, 2}));
}

INSTANTIATE_TEST_SUITE_P(Algorithms, EverySort,
                         testing::Values(AlgoCase{"insertion", Algo::Insertion, true},
                                         AlgoCase{"shell", Algo::Shell, false},
                                         AlgoCase{"heap", Algo::Heap, false},
                                         AlgoCase{"intro", Algo::Intro, false},
                                         AlgoCase{"merge", Algo::Merge, true},
                                         AlgoCase{"quick", Algo::Quick, false}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(ArraySorterOrder, heap_sort_of_equal_keys_gives_the_documented_order)
{
    Items items(std::vector<qint64>(10, 5));
    Sorter s;
    byKey(s);
    s.HeapSort(items.array);
    // Read from the back, the ids begin 0, 1, 3, 7, the chain of left children (2i + 1) down from
    // the root. This pins how ties are resolved, which a check of the keys cannot see.
    EXPECT_EQ(items.ids(), (std::vector<int>{2, 4, 5, 6, 8, 9, 7, 3, 1, 0}));
}

TEST(ArraySorterOrder, partition_of_equal_keys_moves_only_the_pivot)
{
    for (const Algo algo : {Algo::Intro, Algo::Quick}) {
        Items ten(std::vector<qint64>(10, 1));
        Sorter s;
        // No compare hook is set yet, so the array must come back untouched.
        run(s, algo, ten.array);
        EXPECT_EQ(ten.ids(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));

        for (const int n : {11, 30}) {
            Items items(std::vector<qint64>(size_t(n), 1));
            byKey(s);
            run(s, algo, items.array);
            std::vector<int> expected(static_cast<size_t>(n));
            for (int i = 0; i < n; ++i)
                expected[size_t(i)] = i;
            // The middle element is swapped with the last one and nothing else moves: with 11
            // items ids 5 and 10 trade places, with 30 items ids 14 and 29.
            std::swap(expected[size_t((n - 1) / 2)], expected[size_t(n - 1)]);
            EXPECT_EQ(items.ids(), expected) << n;
        }
    }
}

TEST(ArraySorterOrder, merge_sort_is_stable_over_alternating_keys)
{
    std::vector<qint64> keys;
    for (int i = 0; i < 25; ++i)
        keys.push_back(i % 2 == 0 ? 2 : 1);
    Items items(keys);
    Sorter s;
    byKey(s);
    s.MergeSort(items.array);
    std::vector<int> expected;
    for (int i = 1; i < 25; i += 2)
        expected.push_back(i);
    for (int i = 0; i < 25; i += 2)
        expected.push_back(i);
    EXPECT_EQ(items.ids(), expected);

    Items equal(std::vector<qint64>(40, 3));
    s.MergeSort(equal.array);
    const std::vector<int> unchanged = equal.ids();
    // The ids started in rising order without repeats, so still being sorted means that nothing
    // moved.
    EXPECT_TRUE(std::is_sorted(unchanged.begin(), unchanged.end()));
}

TEST(ArraySorterOrder, insertion_sort_is_stable)
{
    Items items({2, 1, 2, 1});
    Sorter s;
    byKey(s);
    s.InsertionSort(items.array);
    EXPECT_EQ(items.ids(), (std::vector<int>{1, 3, 0, 2}));
}

// Overrides the inner steps to note their arguments, then passes each call on to the real sorter.
// Recursive calls made through the virtual methods come back through these overrides.
class RecordingSorter : public Sorter
{
public:
    void pIntroSort(Array &a, qint64 first, qint64 last, qint64 depth) override
    {
        // Only the outermost call is kept, as it carries the full range and the starting depth
        // limit.
        if (introCalls.empty())
            introCalls.push_back({first, last, depth});
        Sorter::pIntroSort(a, first, last, depth);
    }
    void pHeapSort(Array &a, qint64 first, qint64 last) override
    {
        heapCalls.push_back({first, last, 0});
        Sorter::pHeapSort(a, first, last);
    }
    void qsort(Array &a, qint64 first, qint64 last) override
    {
        // Counts the nesting of active calls: raised before the real call and lowered after it,
        // while maxDepth keeps the peak.
        maxDepth = std::max(maxDepth, ++depth);
        Sorter::qsort(a, first, last);
        --depth;
    }

    std::vector<std::array<qint64, 3>> introCalls;
    std::vector<std::array<qint64, 3>> heapCalls;
    int depth = 0;
    int maxDepth = 0;
};

TEST(ArraySorterRanges, intro_sort_depth_limit_and_heap_fallback)
{
    Items items(std::vector<qint64>(1000, 0));
    RecordingSorter s;
    byKey(s);
    s.IntroSort(items.array);
    ASSERT_FALSE(s.introCalls.empty());
    // The range is inclusive, 0 to 999 for 1000 items, and the depth limit starts at 19.
    EXPECT_EQ(s.introCalls.front(), (std::array<qint64, 3>{0, 999, 19}));

    RecordingSorter direct;
    byKey(direct);
    Items twelve({5, 3, 9, 1, 7, 2, 8, 4, 6, 0, 11, 10});
    // A depth limit of 0 is already used up, so the whole range 0 to 11 must go to heap sort in a
    // single call.
    direct.pIntroSort(twelve.array, 0, 11, 0);
    ASSERT_EQ(direct.heapCalls.size(), 1u);
    EXPECT_EQ(direct.heapCalls.front(), (std::array<qint64, 3>{0, 11, 0}));
    EXPECT_TRUE(direct.IsSorted(twelve.array));
}

TEST(ArraySorterRanges, quicksort_recursion_stays_shallow_on_a_lopsided_order)
{
    // Every element "sorts before" the pivot, so each partition peels off one element.
    const int n = 3000;
    Items items(std::vector<qint64>(size_t(n), 0));
    RecordingSorter s;
    // This order contradicts itself, so the test checks only the recursion depth and that no
    // element is lost.
    s.setCompare([](Item *, Item *) { return qint64(-1); });
    s.QuickSort(items.array);
    // 12 is log2(3000) rounded up, which allows 26 levels. One level per peeled element would need
    // thousands.
    EXPECT_LE(s.maxDepth, 2 * 12 + 2);
    std::vector<int> ids = items.ids();
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids.front(), 0);
    EXPECT_EQ(ids.back(), n - 1);
    // With 3000 ids running from 0 to 2999 and no two neighbours alike, each id is there exactly
    // once.
    EXPECT_EQ(std::adjacent_find(ids.begin(), ids.end()), ids.end());
}

TEST(ArraySorterSearch, binary_search_gives_first_index_or_insertion_point)
{
    Items items({10, 20, 20, 30});
    Sorter s;
    byKey(s);
    // A missing key gives -(insertion point) - 1: 25 belongs at index 3, hence -4, and 5 at index
    // 0, hence -1. The extra 1 keeps a miss at the front apart from a hit at index 0. Of the two
    // 20s the first, index 1, is returned.
    const std::pair<qint64, qint64> cases[] = {{20, 1}, {25, -4}, {5, -1}, {35, -5}, {10, 0}};
    for (const auto &[key, expected] : cases) {
        Item k{key, -1};
        EXPECT_EQ(s.BinarySearch(items.array, &k), expected) << key;
    }
    Items one({7});
    for (const auto &[key, expected] : {std::pair<qint64, qint64>{7, 0}, {3, -1}, {9, -2}}) {
        Item k{key, -1};
        EXPECT_EQ(s.BinarySearch(one.array, &k), expected) << key;
    }
    Item k{1, -1};
    Array empty;
    EXPECT_EQ(s.BinarySearch(empty, &k), -1);
    EXPECT_EQ(s.BinarySearch(empty, u"x"_s), -1);

    Sorter none;
    // Without the matching compare hook the search of a filled array returns 0, the same number as
    // a hit on the first element, so callers must set the hook first.
    EXPECT_EQ(none.BinarySearch(items.array, &k), 0);
    EXPECT_EQ(s.BinarySearch(items.array, u"x"_s), 0) << "text search needs BSCompare";
    s.setBSCompare([](Item *e, const QString &key) { return e->key - key.toLongLong(); });
    EXPECT_EQ(s.BinarySearch(items.array, u"30"_s), 3);
    EXPECT_TRUE(s.IsEventImplemented(u"BSCompare"_s));
    EXPECT_FALSE(none.IsEventImplemented(u"Compare"_s));
}

TEST(ArraySorterChecks, order_heap_and_identity_checks)
{
    Sorter s;
    byKey(s);
    Items h({3, 1, 4, 2});
    // Step 2 compares 3 with 4 and 1 with 2, both in order; step 1 meets 3 before 1. A step of
    // zero or below counts as sorted.
    EXPECT_TRUE(s.IsHSorted(h.array, 2));
    EXPECT_FALSE(s.IsHSorted(h.array, 1));
    EXPECT_TRUE(s.IsHSorted(h.array, 0));
    EXPECT_TRUE(s.IsHSorted(h.array, -3));
    Items heap({9, 5, 8, 1});
    // Each parent must be no smaller than its children: 9 over 5 and 8, then 5 over 1. The bounds
    // are inclusive, so the range 1 to 1 below holds one element and passes.
    EXPECT_TRUE(s.IsTopDownHeap(heap.array, 0, 3));
    Items notHeap({5, 9});
    EXPECT_FALSE(s.IsTopDownHeap(notHeap.array, 0, 1));
    EXPECT_TRUE(s.IsTopDownHeap(notHeap.array, 1, 1));

    Item a{1, 0};
    Item b{2, 1};
    // Counts different pointers, not entries, so the repeated item a counts once.
    EXPECT_EQ(s.pDistinctObjectCount(Array{&a, &b, &a}), 2);
    EXPECT_EQ(s.pDistinctObjectCount(Array{}), 0);
    EXPECT_FALSE(s.ArrayContainsNoNilObjects(Array{&a, nullptr, &b}));
    EXPECT_TRUE(s.ArrayContainsNoNilObjects(Array{}));
    EXPECT_TRUE(s.IsSorted(Array{}));

    Sorter none;
    Items any({3, 1, 2});
    // Without a compare hook, sorting leaves the array alone and IsSorted accepts any order.
    none.InsertionSort(any.array);
    none.ShellSort(any.array);
    EXPECT_EQ(any.ids(), (std::vector<int>{0, 1, 2}));
    EXPECT_TRUE(none.IsSorted(any.array));
}

TEST(ArraySorterChecks, contract_checks_throw_without_the_hook)
{
    Sorter s;
    int reported = 0;
    s.setExceptionRaised([&](std::exception_ptr, const QString &) { ++reported; });
    EXPECT_THROW(s.Require(false), PreconditionException);
    EXPECT_THROW(s.Ensure(false), PostconditionException);
    EXPECT_THROW(s.Check(false), AssertionException);
    EXPECT_NO_THROW(s.Require(true));
    // A failed contract check throws its own exception type directly; the exception hook is not
    // told.
    EXPECT_EQ(reported, 0);
}

struct FailureCase
{
    const char *name;
    Algo algo;
    int elements;
    // Names the hook should receive, innermost frame first.
    QStringList locations;
};

class SortFailures : public testing::TestWithParam<FailureCase>
{
};

// The compare hook throws on its first use. Each sorting frame that the exception passes reports
// its name and throws it on, so the test sees the whole chain and still catches the original type.
TEST_P(SortFailures, hook_error_is_reported_per_frame_then_thrown_on)
{
    const FailureCase &c = GetParam();
    std::vector<qint64> keys;
    for (int i = c.elements; i > 0; --i)
        keys.push_back(i);
    Items items(keys);
    Sorter s;
    s.setCompare([](Item *, Item *) -> qint64 { throw std::runtime_error("compare failed"); });
    QStringList seen;
    s.setExceptionRaised([&](std::exception_ptr, const QString &where) { seen.append(where); });
    EXPECT_THROW(run(s, c.algo, items.array), std::runtime_error);
    EXPECT_EQ(seen, c.locations);
}

// The expected names show which path ran: five items under intro sort end in the insertion sort,
// while 30 under quick sort fail in qsort itself. Heap sort reports the same name from two frames,
// shell sort has only one.
INSTANTIATE_TEST_SUITE_P(
    Locations, SortFailures,
    testing::Values(
        FailureCase{
            "intro", Algo::Intro, 5, {u"pInsertionSort"_s, u"IntroSort"_s, u"SortLibIntroSort"_s}},
        FailureCase{"heap", Algo::Heap, 5, {u"HeapSort"_s, u"HeapSort"_s}},
        FailureCase{"insertion", Algo::Insertion, 3, {u"pInsertionSort"_s, u"InsertionSort"_s}},
        FailureCase{"quick_partition", Algo::Quick, 30, {u"qsort"_s, u"QuickSort"_s}},
        FailureCase{"shell", Algo::Shell, 3, {u"ShellSort"_s}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(SortFailures, range_outside_the_array_is_reported_not_a_crash)
{
    Items items({1, 2});
    Sorter s;
    byKey(s);
    QStringList seen;
    s.setExceptionRaised([&](std::exception_ptr, const QString &where) { seen.append(where); });
    // The array ends at index 1 but the range runs to 5. The inner method is called directly, so
    // just one frame reports before the exception reaches the caller.
    EXPECT_THROW(s.pInsertionSort(items.array, 0, 5), std::out_of_range);
    EXPECT_EQ(seen, QStringList{u"pInsertionSort"_s});
}

} // namespace
