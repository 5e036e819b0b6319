#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include <initializer_list>
#include <optional>
#include <utility>

namespace Qix {

/// Map from text keys to values in insertion order. Keys are matched without regard to letter
/// case; an entry keeps the spelling of the key that made it.
class Dictionary
{
public:
    struct Entry
    {
        QString key;
        QVariant value;
    };
    using const_iterator = QList<Entry>::const_iterator;

    Dictionary() = default;
    Dictionary(std::initializer_list<std::pair<QString, QVariant>> entries);
    Dictionary(const Dictionary &) = default;
    Dictionary &operator=(const Dictionary &) = default;
    virtual ~Dictionary();

    qsizetype count() const { return m_entries.size(); }
    bool hasKey(const QString &key) const { return indexOf(key) >= 0; }
    /// Key at index 0 .. count() - 1.
    QString key(qsizetype index) const;
    QStringList keys() const;
    QVariantList values() const;
    /// The entry's value, or fallback when there is none.
    QVariant lookup(const QString &key, const QVariant &fallback) const;
    /// The value of the key, or nothing when the key is not there.
    virtual std::optional<QVariant> value(const QString &key) const;
    /// Sets the value, replacing an entry of the same key (whatever its letter case).
    void setValue(const QString &key, const QVariant &value);
    /// Whether there was an entry to remove.
    bool remove(const QString &key);
    void removeAll();
    void clear() { removeAll(); }
    /// A plain copy of the entries.
    Dictionary clone() const;

    const_iterator begin() const { return m_entries.cbegin(); }
    const_iterator end() const { return m_entries.cend(); }

private:
    qsizetype indexOf(const QString &key) const;
    static QString folded(const QString &key) { return key.toCaseFolded(); }

    QList<Entry> m_entries;
    QHash<QString, qsizetype> m_index; // folded key -> position in m_entries
};

} // namespace Qix
