/*
 * Exercises a queue that is filled at one end and emptied either oldest first or by taking the
 * newest and discarding the rest. Both ways of taking exist in two forms, one setting an empty
 * flag and one returning an optional. The last test shares a queue between several producer
 * threads and the test's own thread as consumer.
 */
#include <gtest/gtest.h>

#include "base/threadsafequeue.h"
#include "support/printers.h"

#include <memory>
#include <thread>
#include <vector>

using namespace Qix;
using namespace Qt::StringLiterals;

TEST(ThreadSafeQueue, takes_oldest_first_and_reports_empty_by_flag)
{
    ThreadSafeQueue<> queue;
    bool empty = false;
    EXPECT_FALSE(queue.dequeue(empty).isValid());
    EXPECT_TRUE(empty);
    EXPECT_EQ(queue.count(), 0);

    queue.enqueue(u"A"_s);
    queue.enqueue(QVariant());
    queue.enqueue(3);
    EXPECT_EQ(queue.count(), 3);
    EXPECT_EQ(queue.dequeue(empty), QVariant(u"A"_s));
    EXPECT_FALSE(empty);
    // A stored empty value is a value: only the flag tells it from an empty queue.
    empty = true;
    EXPECT_FALSE(queue.dequeue(empty).isValid());
    EXPECT_FALSE(empty);
    EXPECT_EQ(queue.dequeue(empty), QVariant(3));
    EXPECT_FALSE(empty);
    queue.dequeue(empty);
    EXPECT_TRUE(empty);
}

TEST(ThreadSafeQueue, tail_takes_newest_and_drops_the_rest)
{
    ThreadSafeQueue<> queue;
    bool empty = false;
    queue.dequeueTail(empty);
    EXPECT_TRUE(empty);

    for (const char *v : {"A", "B", "C"})
        queue.enqueue(QString::fromLatin1(v));
    EXPECT_EQ(queue.dequeueTail(empty), QVariant(u"C"_s));
    EXPECT_FALSE(empty);
    EXPECT_EQ(queue.count(), 0);
    queue.dequeue(empty);
    EXPECT_TRUE(empty);

    queue.enqueue(u"only"_s);
    EXPECT_EQ(queue.dequeueTail(), std::optional<QVariant>(u"only"_s));
    EXPECT_FALSE(queue.dequeue().has_value());
}

TEST(ThreadSafeQueue, releases_stored_objects_when_taken_or_destroyed)
{
    auto first = std::make_shared<int>(1);
    auto second = std::make_shared<int>(2);
    {
        ThreadSafeQueue<std::shared_ptr<int>> queue;
        queue.enqueue(first);
        queue.enqueue(second);
        // One reference is the local pointer, the other is the copy inside the queue.
        EXPECT_EQ(first.use_count(), 2);
        // Taking 2 from the tail also drops the older element, which must release its reference to
        // first at once.
        EXPECT_EQ(*queue.dequeueTail().value(), 2);
        EXPECT_EQ(first.use_count(), 1);
        // Left in the queue on purpose, so that the destructor has something to release.
        queue.enqueue(second);
    }
    EXPECT_EQ(second.use_count(), 1);
}

// Producers may interleave freely, but the values of one producer must arrive in the order it sent
// them.
TEST(ThreadSafeQueue, concurrent_producers_and_a_consumer_see_every_value_once_in_order)
{
    constexpr int producers = 4;
    constexpr int perProducer = 5000;
    ThreadSafeQueue<std::pair<int, int>> queue;
    std::vector<std::thread> threads;
    for (int p = 0; p < producers; ++p) {
        threads.emplace_back([&queue, p] {
            for (int i = 0; i < perProducer; ++i)
                queue.enqueue({p, i});
        });
    }

    std::vector<int> next(producers, 0);
    int received = 0;
    bool outOfOrder = false;
    // Ends only after all 20000 values have arrived, so a lost value shows up as a hang, not as a
    // failed check.
    while (received < producers * perProducer) {
        if (auto v = queue.dequeue()) {
            // next holds the number expected from each producer; a repeated, skipped or swapped
            // value differs from it.
            outOfOrder |= v->second != next[v->first];
            next[v->first] = v->second + 1;
            ++received;
        } else {
            std::this_thread::yield();
        }
    }
    for (auto &t : threads)
        t.join();
    EXPECT_FALSE(outOfOrder);
    EXPECT_EQ(queue.count(), 0);
    for (int p = 0; p < producers; ++p)
        EXPECT_EQ(next[p], perProducer);
}
