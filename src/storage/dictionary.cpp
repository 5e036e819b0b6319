/*
 * Keeps the entries in a list, which gives the order, and a hash from case-folded key to list
 * position, which makes lookups fast. Reads and changes by key find their position through
 * indexOf(). Every change to the list's length must update the hash in the same call, or later
 * lookups reach the wrong entry.
 */
#include "storage/dictionary.h"

namespace Qix {

Dictionary::Dictionary(std::initializer_list<std::pair<QString, QVariant>> entries)
{
    // A repeated key keeps its first place and spelling but takes the last value: "A" 1, "b" 2,
    // "a" 3 gives "A" 3, "b" 2.
    for (const auto &[key, value] : entries)
        setValue(key, value);
}

Dictionary::~Dictionary() = default;

qsizetype Dictionary::indexOf(const QString &key) const
{
    return m_index.value(folded(key), -1);
}

QString Dictionary::key(qsizetype index) const
{
    if (index < 0 || index >= m_entries.size())
        return {};
    return m_entries.at(index).key;
}

QStringList Dictionary::keys() const
{
    QStringList result;
    result.reserve(m_entries.size());
    for (const Entry &entry : m_entries)
        result.append(entry.key);
    return result;
}

QVariantList Dictionary::values() const
{
    QVariantList result;
    result.reserve(m_entries.size());
    for (const Entry &entry : m_entries)
        result.append(entry.value);
    return result;
}

QVariant Dictionary::lookup(const QString &key, const QVariant &fallback) const
{
    const qsizetype index = indexOf(key);
    return index < 0 ? fallback : m_entries.at(index).value;
}

std::optional<QVariant> Dictionary::value(const QString &key) const
{
    const qsizetype index = indexOf(key);
    if (index < 0)
        return std::nullopt;
    return m_entries.at(index).value;
}

void Dictionary::setValue(const QString &key, const QVariant &value)
{
    const qsizetype index = indexOf(key);
    if (index >= 0) {
        m_entries[index].value = value;
        return;
    }
    // The size before the append is the new entry's position, so this must come first.
    m_index.insert(folded(key), m_entries.size());
    m_entries.append(Entry{key, value});
}

bool Dictionary::remove(const QString &key)
{
    const qsizetype index = indexOf(key);
    if (index < 0)
        return false;
    m_index.remove(folded(m_entries.at(index).key));
    m_entries.removeAt(index);
    // Later entries have moved down by one: removing position 1 of 4 rewrites the old positions 2
    // and 3 as 1 and 2.
    for (qsizetype i = index; i < m_entries.size(); ++i)
        m_index[folded(m_entries.at(i).key)] = i;
    return true;
}

void Dictionary::removeAll()
{
    m_entries.clear();
    m_index.clear();
}

Dictionary Dictionary::clone() const
{
    Dictionary copy;
    copy.m_entries = m_entries;
    copy.m_index = m_index;
    return copy;
}

} // namespace Qix
