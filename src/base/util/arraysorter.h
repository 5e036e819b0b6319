/*
 * Sorts, checks and searches lists of pointers in an order supplied at run time. The whole-array
 * sorts mostly pass 0..upper to a range version whose two bounds are inclusive; quicksort,
 * introsort and merge sort finish short ranges with insertion sort, and introsort falls back on
 * heap sort. The sorts, order checks and searches run inside guarded, which reports a failure and
 * throws it on, and they index the array through the bounds-checked at and put. The compare hook
 * is shared by these operations, so set it before the first call and do not change it while one
 * runs.
 */
#pragma once

#include "base/assertionexception.h"
#include "base/postconditionexception.h"
#include "base/preconditionexception.h"

#include <QHash>
#include <QList>
#include <QString>

#include <cmath>
#include <exception>
#include <functional>
#include <stdexcept>

namespace Qix {

/// Sorts arrays of object pointers in place and searches sorted ones, ordered by hooks.
/// Hooks are function objects; a hook that is not set behaves as "every comparison is 0".
/// A failure inside any operation (a hook that throws, a range outside the array) is reported
/// to ExceptionRaised once per operation frame, innermost first, and then thrown on to the
/// caller; the array is left as far as the sort had got. Elements may be null.
/// Recursion depth stays logarithmic in every sort, quicksort included.
template<typename T> class ArraySorter
{
public:
    using Array = QList<T *>;
    using CompareHook = std::function<qint64(T *a, T *b)>;
    using BSCompareHook = std::function<qint64(T *element, const QString &key)>;
    using ExceptionHook = std::function<void(std::exception_ptr, const QString &location)>;

    // Operations call each other through virtual methods, so a subclass that replaces
    // pInsertionSort also changes quicksort, introsort and merge sort.
    virtual ~ArraySorter() = default;

    void setCompare(CompareHook hook) { m_compare = std::move(hook); }
    void setBSCompare(BSCompareHook hook) { m_bsCompare = std::move(hook); }
    void setExceptionRaised(ExceptionHook hook) { m_exceptionRaised = std::move(hook); }
    /// "BSCompare", "Compare" or "ExceptionRaised".
    bool IsEventImplemented(const QString &hook) const
    {
        // Names must match exactly, case included; an unknown name gives false, not an error.
        if (hook == QLatin1String("BSCompare"))
            return bool(m_bsCompare);
        if (hook == QLatin1String("Compare"))
            return bool(m_compare);
        if (hook == QLatin1String("ExceptionRaised"))
            return bool(m_exceptionRaised);
        return false;
    }

    virtual bool ArrayContainsNoNilObjects(const Array &a)
    {
        return guarded("ArrayContainsNoNilObjects", [&] {
            for (T *e : a)
                if (e == nullptr)
                    return false;
            return true;
        });
    }

    /// Index of the first equal element, or -(insertion point) - 1.
    virtual qint64 BinarySearch(const Array &a, T *key)
    {
        // The array must already be sorted by the same compare hook. The element is the hook's
        // first argument and the key its second, so a negative result sends the search to the
        // right.
        return guarded("BinarySearch",
                       [&] { return search(a, [&](T *e) { return compare(e, key); }); });
    }
    virtual qint64 BinarySearch(const Array &a, const QString &key)
    {
        // Asks the BSCompare hook, not Compare. With none set each probe counts as equal, and a
        // non-empty array gives index 0.
        return guarded("BinarySearch", [&] {
            return search(a, [&](T *e) { return m_bsCompare ? m_bsCompare(e, key) : qint64(0); });
        });
    }

    // Check, Ensure and Require throw without going through guarded, so ExceptionRaised hears of
    // it only if an enclosing operation reports it.
    virtual void Check(bool condition)
    {
        if (!condition)
            throw AssertionException();
    }
    virtual void Ensure(bool condition)
    {
        if (!condition)
            throw PostconditionException();
    }
    virtual void Require(bool condition)
    {
        if (!condition)
            throw PreconditionException();
    }

    /// Tells ExceptionRaised, then throws the exception on.
    virtual void HandleException(std::exception_ptr error, const QString &location)
    {
        // An exception thrown by the hook itself leaves from here and takes the place of the
        // original.
        if (m_exceptionRaised)
            m_exceptionRaised(error, location);
        std::rethrow_exception(error);
    }

    virtual void HeapSort(Array &a)
    {
        guarded("HeapSort", [&] { pHeapSort(a, 0, upper(a)); });
    }
    virtual void InsertionSort(Array &a)
    {
        guarded("InsertionSort", [&] { pInsertionSort(a, 0, upper(a)); });
    }
    virtual void IntroSort(Array &a)
    {
        // The outer frame reports this name and pIntroSort reports "IntroSort", so a hook can tell
        // them apart.
        guarded("SortLibIntroSort", [&] {
            const qint64 n = upper(a) + 1;
            // The depth limit is twice the base-2 logarithm of the length, cut to a whole number:
            // 1000 elements give 19. An empty array must skip the logarithm, which is not finite
            // at 0.
            const qint64 depth = n > 0 ? qint64(2.0 * std::log(double(n)) / std::log(2.0)) : 0;
            pIntroSort(a, 0, upper(a), depth);
        });
    }

    virtual bool IsHSorted(const Array &a, qint64 h)
    {
        return guarded("IsHSorted", [&] {
            // Each i starts one of h interleaved chains i, i + h, i + 2h and so on, and each chain
            // must be in order. An h below 1 gives true without a comparison.
            for (qint64 i = 0; i < h; ++i)
                for (qint64 j = h + i; j <= upper(a); j += h)
                    if (compare(at(a, j - h), at(a, j)) > 0)
                        return false;
            return true;
        });
    }
    virtual bool IsSorted(const Array &a)
    {
        return guarded("IsSorted", [&] { return IsSorted(a, 0, upper(a)); });
    }
    virtual bool IsSorted(const Array &a, qint64 first, qint64 last)
    {
        return guarded("IsSorted", [&] {
            for (qint64 i = first; i < last; ++i)
                if (compare(at(a, i), at(a, i + 1)) > 0)
                    return false;
            return true;
        });
    }
    virtual bool IsTopDownHeap(const Array &a, qint64 first, qint64 last)
    {
        return guarded("IsTopDownHeap", [&] {
            // Without this exit (last - first - 1) / 2 would be -1 / 2, which C++ rounds to 0, and
            // the loop would read a child beyond last.
            if (first == last)
                return true;
            // Visits only positions that have a child: for 0..5 the last one is (5 - 0 - 1) / 2 =
            // 2, whose left child is 5, so l stays within last.
            for (qint64 i = first; i <= first + (last - first - 1) / 2; ++i) {
                const qint64 l = first + 2 * (i - first) + 1;
                if (compare(at(a, i), at(a, l)) < 0)
                    return false;
                if (l + 1 <= last && compare(at(a, i), at(a, l + 1)) < 0)
                    return false;
            }
            return true;
        });
    }

    /// Merges the sorted runs first..middle and middle+1..last; stable.
    virtual void Merge(Array &a, qint64 first, qint64 middle, qint64 last)
    {
        guarded("Merge", [&] {
            // The runs are in order as they stand when the left one's last element is not greater
            // than the right one's first. Needs first <= middle < last.
            if (compare(at(a, middle), at(a, middle + 1)) <= 0)
                return;
            const qint64 size = last - first + 1;
            const qint64 t = middle - first + 1;
            Array tmp(size);
            for (qint64 j = 0; j < t; ++j)
                tmp[j] = at(a, first + j);
            // The right run is stored backwards: 1 4 and 2 3 become 1 4 3 2. Then l walks up from
            // the front and k down from the back, each meeting its run's smallest element first.
            for (qint64 j = t; j < size; ++j)
                tmp[j] = at(a, last + t - j);
            qint64 l = 0;
            qint64 k = last - first;
            for (qint64 w = first;; ++w) {
                // The left run is used up, so the rest of the right one is copied. This is the
                // loop's only normal exit.
                if (l > middle - first) {
                    for (; k >= t; --k, ++w)
                        put(a, w, tmp[k]);
                    return;
                }
                if (k > middle - first) {
                    // On a tie the left element goes first, which keeps the merge stable.
                    if (compare(tmp[l], tmp[k]) <= 0)
                        put(a, w, tmp[l++]);
                    else
                        put(a, w, tmp[k--]);
                } else {
                    put(a, w, tmp[l++]);
                }
            }
        });
    }
    virtual void MergeSort(Array &a)
    {
        guarded("MergeSort", [&] { pMergeSort(a, 0, upper(a)); });
    }

    /// Number of distinct pointers (null counts as one).
    virtual qint64 pDistinctObjectCount(const Array &a)
    {
        return guarded("pDistinctObjectCount", [&] {
            // The keys are addresses, so two objects that compare equal still count as two.
            QHash<T *, int> seen;
            for (T *e : a)
                seen.insert(e, 0);
            return qint64(seen.size());
        });
    }

    /// Bottom-up heap sort of first..last; not stable.
    virtual void pHeapSort(Array &a, qint64 first, qint64 last)
    {
        guarded("HeapSort", [&] {
            if (last - first < 1)
                return;
            // Builds the heap from the last parent back to first. Child positions are counted from
            // first, so a range inside the array works too.
            for (qint64 i = first + (last - first - 1) / 2; i >= first; --i) {
                qint64 p = i;
                for (;;) {
                    const qint64 c = largerChild(a, first, last, p);
                    if (c < 0 || compare(at(a, p), at(a, c)) >= 0)
                        break;
                    swap(a, p, c);
                    p = c;
                }
            }
            while (last >= first + 1) {
                // The greatest element goes behind the shrinking heap, and an element from the
                // bottom lands in the root.
                swap(a, first, last);
                --last;
                qint64 p = first;
                // Sinks that element to a leaf without comparing it with the children it passes,
                // then lets it climb to its place below. It usually belongs near the bottom, so
                // this saves comparisons.
                for (qint64 c; (c = largerChild(a, first, last, p)) >= 0; p = c)
                    swap(a, p, c);
                for (qint64 q = parent(first, p); p != q; p = q, q = parent(first, q)) {
                    if (compare(at(a, q), at(a, p)) >= 0)
                        break;
                    swap(a, q, p);
                }
            }
        });
    }

    /// Stable insertion sort of first..last.
    virtual void pInsertionSort(Array &a, qint64 first, qint64 last)
    {
        guarded("pInsertionSort", [&] {
            for (qint64 j = first + 1; j <= last; ++j) {
                T *x = at(a, j);
                qint64 k = j - 1;
                // Only strictly greater elements move, so equal ones keep their order.
                for (; k >= first && compare(at(a, k), x) > 0; --k)
                    put(a, k + 1, at(a, k));
                put(a, k + 1, x);
            }
        });
    }

    /// Introsort of first..last; at depth below 1 the range is heap-sorted.
    virtual void pIntroSort(Array &a, qint64 first, qint64 last, qint64 depth)
    {
        guarded("IntroSort", [&] {
            if (last - first < 10) {
                pInsertionSort(a, first, last);
                return;
            }
            // The depth is used up when partitions were too uneven; heap sort then keeps the worst
            // case at n log n.
            if (depth < 1) {
                pHeapSort(a, first, last);
                return;
            }
            const auto [e, g] = partition(a, first, last);
            // Elements e + 1..g - 1 equal the pivot and are already in place, so neither call
            // includes them.
            pIntroSort(a, first, e, depth - 1);
            pIntroSort(a, g, last, depth - 1);
        });
    }

    /// Top-down merge sort of first..last; stable.
    virtual void pMergeSort(Array &a, qint64 first, qint64 last)
    {
        guarded("pMergeSort", [&] {
            if (last - first < 10) {
                pInsertionSort(a, first, last);
                return;
            }
            const qint64 middle = (first + last) / 2;
            pMergeSort(a, first, middle);
            pMergeSort(a, middle + 1, last);
            // Merge relies on both halves being sorted by now.
            Merge(a, first, middle, last);
        });
    }

    /// Quicksort of first..last. The smaller side is recursed into and the larger one looped
    /// over, so the stack stays logarithmic even for inputs that partition badly; the result is
    /// the same as recursing into both.
    virtual void qsort(Array &a, qint64 first, qint64 last)
    {
        guarded("qsort", [&] {
            while (last - first >= 10) {
                const auto [e, g] = partition(a, first, last);
                // The recursive call gets at most half of the range, whatever the input.
                if (e - first <= last - g) {
                    qsort(a, first, e);
                    first = g;
                } else {
                    qsort(a, g, last);
                    last = e;
                }
            }
            pInsertionSort(a, first, last);
        });
    }
    virtual void QuickSort(Array &a)
    {
        guarded("QuickSort", [&] { qsort(a, 0, upper(a)); });
    }

    /// Shell sort with the gaps 4193, 1073, 281, 77, 23, 8, 1 (those above a third of the upper
    /// bound skipped); not stable.
    virtual void ShellSort(Array &a)
    {
        guarded("ShellSort", [&] {
            const qint64 gaps[7] = {4193, 1073, 281, 77, 23, 8, 1};
            const qint64 u = upper(a);
            if (u < 1)
                return;
            // For 100 elements u is 99 and the limit 33, so the gaps used are 23, 8 and 1.
            const qint64 limit = qint64(std::ceil(double(u) / 3.0));
            for (const qint64 h : gaps) {
                if (h > limit && h != 1)
                    continue;
                for (qint64 j = 0; j < h; ++j) {
                    for (qint64 f = j + h; f <= u; f += h) {
                        T *x = at(a, f);
                        qint64 l = f - h;
                        // The slot is found before anything moves, so a compare hook that throws
                        // interrupts no half-done shift.
                        while (l >= j && compare(at(a, l), x) > 0)
                            l -= h;
                        for (qint64 m = f - h; m > l; m -= h)
                            put(a, m + h, at(a, m));
                        put(a, l + h, x);
                    }
                }
            }
        });
    }

protected:
    // A negative result puts x before y, 0 makes them equal, and a positive one puts x after y.
    qint64 compare(T *x, T *y) const { return m_compare ? m_compare(x, y) : 0; }

    // Gives -1 for an empty array, which makes 0..upper an empty range.
    static qint64 upper(const Array &a) { return qint64(a.size()) - 1; }
    static T *at(const Array &a, qint64 i)
    {
        // QList::at checks its index only by a debug assertion, so the test here is what turns a
        // bad range into an exception.
        if (i < 0 || i >= qint64(a.size()))
            throw std::out_of_range("array index out of bounds");
        return a.at(qsizetype(i));
    }
    static void put(Array &a, qint64 i, T *value)
    {
        if (i < 0 || i >= qint64(a.size()))
            throw std::out_of_range("array index out of bounds");
        a[qsizetype(i)] = value;
    }
    static void swap(Array &a, qint64 i, qint64 j)
    {
        T *x = at(a, i);
        put(a, i, at(a, j));
        put(a, j, x);
    }

private:
    template<typename F> auto guarded(const char *location, F &&body) -> decltype(body())
    {
        try {
            return body();
        } catch (...) {
            HandleException(std::current_exception(), QString::fromLatin1(location));
            // Reached only when an override of HandleException returns; the original exception is
            // thrown on all the same.
            throw;
        }
    }

    template<typename Cmp> static qint64 search(const Array &a, Cmp cmp)
    {
        const qint64 u = upper(a);
        // Here u is -1, which also reads as "not found, insert at 0".
        if (u < 0)
            return u;
        qint64 low = 0;
        qint64 high = u;
        // A match does not end the loop; high moves onto it and the search goes on to the left, so
        // the first of several equal elements is found.
        while (high - low > 0) {
            const qint64 mid = (low + high) / 2;
            if (cmp(at(a, mid)) < 0)
                low = mid + 1;
            else
                high = mid;
        }
        const qint64 c = cmp(at(a, low));
        if (c == 0)
            return low;
        // In 10 20 30, key 25 ends at index 2 with c > 0 and gives -3 (insertion point 2); key 40
        // ends there with c < 0 and gives -4 (insertion point 3).
        return c > 0 ? -low - 1 : -low - 2;
    }

    // For p == first, -1 / 2 rounds to 0, so the root is its own parent; the climb in pHeapSort
    // stops on that.
    static qint64 parent(qint64 first, qint64 p) { return first + (p - first - 1) / 2; }

    // The greater child of p (ties pick the left), or -1 at a leaf.
    qint64 largerChild(const Array &a, qint64 first, qint64 last, qint64 p) const
    {
        const qint64 left = first + 2 * (p - first) + 1;
        if (left > last)
            return -1;
        if (left + 1 <= last && compare(at(a, left), at(a, left + 1)) < 0)
            return left + 1;
        return left;
    }

    struct Split
    {
        qint64 e; ///< last index below the pivot
        qint64 g; ///< first index above the pivot
    };

    // Median of three from 22 elements up, then a three-way partition (Bentley-McIlroy).
    Split partition(Array &a, qint64 first, qint64 last)
    {
        const qint64 mid = (first + last) / 2;
        if (last - first > 20) {
            if (compare(at(a, first), at(a, mid)) > 0)
                swap(a, first, mid);
            if (compare(at(a, mid), at(a, last)) > 0) {
                swap(a, mid, last);
                if (compare(at(a, first), at(a, mid)) > 0)
                    swap(a, first, mid);
            }
        }
        T *pivot = at(a, mid);
        // Parks the pivot at last, outside the scan, as the first member of the right-hand equal
        // block.
        swap(a, mid, last);
        qint64 p = first - 1;
        qint64 q = last;
        qint64 i = first;
        qint64 j = last - 1;
        // During the scan first..p and q..last equal the pivot, p + 1..i - 1 are smaller, j + 1..q
        // - 1 are greater, and i..j are still unread.
        for (;;) {
            for (; i <= j; ++i) {
                const qint64 c = compare(at(a, i), pivot);
                if (c > 0)
                    break;
                if (c == 0)
                    swap(a, ++p, i);
            }
            for (; i <= j; --j) {
                const qint64 c = compare(at(a, j), pivot);
                if (c < 0)
                    break;
                if (c == 0)
                    swap(a, --q, j);
            }
            if (i >= j)
                break;
            swap(a, i++, j--);
        }
        // Swaps the equal blocks from both ends into the middle. The pivot is among them, so each
        // remaining side is shorter than the range and the sorts end. If all elements are equal, e
        // is first - 1 and g is last + 1, leaving nothing to sort.
        qint64 e = i - 1;
        for (qint64 m = first; m <= p; ++m)
            swap(a, m, e--);
        qint64 g = i;
        for (qint64 m = last; m >= q; --m)
            swap(a, m, g++);
        return {e, g};
    }

    CompareHook m_compare;
    BSCompareHook m_bsCompare;
    ExceptionHook m_exceptionRaised;
};

} // namespace Qix
