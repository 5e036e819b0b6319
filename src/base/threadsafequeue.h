#pragma once

#include <QMutex>
#include <QVariant>

#include <deque>
#include <optional>
#include <utility>

namespace Qix {

/// A first-in, first-out queue that any number of threads may use at once. Each operation holds
/// the queue's own lock for the list operation only. T defaults to QVariant; for objects store a
/// std::shared_ptr, which the queue keeps alive until the value is taken.
template<typename T = QVariant> class ThreadSafeQueue
{
public:
    void enqueue(T value)
    {
        QMutexLocker lock(&m_mutex);
        m_items.push_back(std::move(value));
    }

    /// May be stale by the time the caller acts on it; dequeue() is the reliable emptiness test.
    qint64 count() const
    {
        QMutexLocker lock(&m_mutex);
        return qint64(m_items.size());
    }

    /// The oldest value, removed; nullopt when the queue is empty.
    std::optional<T> dequeue()
    {
        QMutexLocker lock(&m_mutex);
        if (m_items.empty())
            return std::nullopt;
        T value = std::move(m_items.front());
        m_items.pop_front();
        return value;
    }

    /// The newest value; every older one is dropped. nullopt when the queue is empty.
    std::optional<T> dequeueTail()
    {
        QMutexLocker lock(&m_mutex);
        if (m_items.empty())
            return std::nullopt;
        T value = std::move(m_items.back());
        m_items.clear();
        return value;
    }

    /// Flag forms: empty is always written; the result is T() when the queue held nothing, so a
    /// stored empty value is told apart only by the flag.
    T dequeue(bool &empty)
    {
        std::optional<T> value = dequeue();
        empty = !value.has_value();
        return value ? std::move(*value) : T();
    }

    T dequeueTail(bool &empty)
    {
        std::optional<T> value = dequeueTail();
        empty = !value.has_value();
        return value ? std::move(*value) : T();
    }

private:
    mutable QMutex m_mutex;
    std::deque<T> m_items;
};

} // namespace Qix
