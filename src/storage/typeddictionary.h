#pragma once

#include "base/result.h"
#include "base/util/boundedfile.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <optional>

namespace Qix {

/// Typed key/value store beneath the saved models (preferences, documents, window state).
/// Keys are opaque texts matched without regard to letter case; the first spelling stays.
/// Every value is held in its JSON form (colours and dates as texts, points, rectangles and sizes
/// as nested objects), so printing the store as JSON is a plain dump. Setters that change a value
/// call keyChanged(); subclasses turn that into their own change messages. Main thread only.
class TypedDictionary
{
public:
    /// Entries of a settings or shortcuts file that name what the file holds.
    static constexpr const char *TypeKey = "__type__";
    static constexpr const char *SchemaKey = "__schema__";

    TypedDictionary() = default;
    TypedDictionary(const TypedDictionary &) = default;
    TypedDictionary &operator=(const TypedDictionary &) = default;
    virtual ~TypedDictionary();

    /// A plain TypedDictionary with a copy of the entries and the same events flag, also when
    /// called on a subclass; it has no keyChanged() handling of its subclass.
    TypedDictionary clone() const;

    // Whole store. None of these calls keyChanged().
    void resetDictionary();
    bool hasKey(const QString &key) const;
    void removeKey(const QString &key);
    /// A flag, not a count: one enable undoes any number of disables.
    void disableChangeEvents() { m_sendChangeEvents = false; }
    void enableChangeEvents() { m_sendChangeEvents = true; }
    bool changeEventsEnabled() const { return m_sendChangeEvents; }
    QJsonObject copyInternalDictionary() const { return m_dict; }
    void setInternalDictionary(const QJsonObject &entries) { m_dict = entries; }

    static TypedDictionary CoreDictToTypedDict(const QJsonObject &entries);
    static QJsonObject TypedDictToCoreDict(const TypedDictionary &dictionary);
    /// Equal when both are missing, or both exist and print the same JSON (letter case counts).
    static bool AreEqual(const TypedDictionary *a, const TypedDictionary *b);
    static bool AreDifferent(const TypedDictionary *a, const TypedDictionary *b);

    /// The entries as one pretty-printed JSON object; equal entries always print the same.
    QString toJSONString() const;
    QByteArray toJSON() const;

    /// Writes toJSON() to the file through SafeFileSwapper; logs and returns the failure.
    Result<void> toJSONFile(const QString &file) const;
    /// toJSONFile without the log line, for callers that report failures themselves.
    Result<void> writeJSONFile(const QString &file) const;
    /// The log line of a failed toJSONFile.
    static QString writeFailureText(const QString &file, const Error &error);
    /// Makes the top-level object of a UTF-8 JSON file the entries. On failure the entries stay
    /// as they were; unreadable and invalid files are logged, a non-object top level is not.
    /// Only a regular file of at most maxBytes is read.
    Result<void> loadJSONFile(const QString &file, qint64 maxBytes = BoundedFile::DocumentMaxBytes);
    /// A new dictionary loaded from the file, or nothing when loading failed (already logged).
    static std::optional<TypedDictionary>
    CreateFromJSONFile(const QString &file, qint64 maxBytes = BoundedFile::DocumentMaxBytes);

    /// Whether "__type__" names type (letter case ignored) and "__schema__" holds schema.
    bool hasFileType(const QString &type, qint64 schema) const;
    /// Stores "__schema__" and then "__type__", as every save of a settings file does.
    void setFileType(const QString &type, qint64 schema);

    // Getters give their default when the key is absent or holds a value of another kind.
    bool getBoolean(const QString &key, bool defaultValue) const;
    /// Accepts an integer or a double entry (truncated toward zero).
    qint64 getInteger(const QString &key, qint64 defaultValue) const;
    /// Accepts a double or an integer entry.
    double getDouble(const QString &key, double defaultValue) const;
    QString getString(const QString &key, const QString &defaultValue) const;
    /// Colour as 0xAARRGGBB with alpha 0 for opaque; a malformed text gives 0, not the default.
    quint32 getColor(const QString &key, quint32 defaultValue) const;
    /// A "YYYY-MM-DD" text as that day at 00:00:00 local time.
    QDateTime getDate(const QString &key, const QDateTime &defaultValue) const;
    std::optional<TypedDictionary> getDict(const QString &key,
                                           std::optional<TypedDictionary> defaultValue = {}) const;
    QPointF getPoint(const QString &key, const QPointF &defaultValue) const;
    QRectF getRect(const QString &key, const QRectF &defaultValue) const;
    QSizeF getSize(const QString &key, const QSizeF &defaultValue) const;
    /// An empty list when absent; logs and gives an empty list when an element is not an object.
    QList<TypedDictionary> getDictArray(const QString &key) const;
    /// For lists whose elements stand on their own (a file's shortcuts, its windows): every
    /// element that is an object, in order; the others are skipped and counted in skipped.
    QList<TypedDictionary> getDictElements(const QString &key, qsizetype *skipped = nullptr) const;
    QStringList getStringArray(const QString &key) const;

    // Scalar setters store and call keyChanged() only on a change. Over an entry of a kind they
    // cannot compare with they fail with InvalidInput and leave the entry.
    Result<void> setBoolean(const QString &key, bool value);
    Result<void> setInteger(const QString &key, qint64 value);
    /// 0 equals -0; a NaN is not stored over a number (JSON cannot hold it), a stored NaN is
    /// replaced by any number.
    Result<void> setDouble(const QString &key, double value);
    /// Letter case counts: "Name" over "name" is a change.
    Result<void> setString(const QString &key, const QString &value);
    /// "#rrggbb", or "#rrggbbaa" when the alpha byte is not 0.
    Result<void> setColor(const QString &key, quint32 color);
    /// The calendar day of the value in its own time zone; an invalid date is refused.
    Result<void> setDate(const QString &key, const QDateTime &date);
    /// Stores a first-level copy when it prints differently from the current nested object.
    void setDict(const QString &key, const TypedDictionary &value);
    void setPoint(const QString &key, const QPointF &point);
    void setRect(const QString &key, const QRectF &rect);
    void SetSize(const QString &key, const QSizeF &size);

    // Array setters store and call keyChanged() on every call.
    void setAutoArray(const QString &key, const QJsonArray &values);
    void setStringArray(const QString &key, const QStringList &values);
    /// Integers, doubles, texts and booleans only; any other element fails and stores nothing.
    Result<void> setVariantArray(const QString &key, const QVariantList &values);
    void setDictArray(const QString &key, const QList<TypedDictionary> &values);

protected:
    /// Called after a setter stored a changed value, while change events are on.
    virtual void keyChanged(const QString &key);

private:
    // These are used by the .cpp only.
    template<typename T, typename Convert>
    T scalarOr(const QString &key, const T &defaultValue, Convert convert) const;
    /// Every element converted, or an empty list and the log line failure + key when the entry
    /// is not an array or an element does not convert.
    template<typename T, typename Convert>
    QList<T> arrayOf(const QString &key, const QString &failure, Convert convert) const;
    /// Stores unless the entry converts to a value that same() finds equal; an entry that does
    /// not convert is a type mismatch.
    template<typename T, typename Convert, typename Same>
    Result<void> storeScalar(const QString &key, const T &value, Convert convert, const char *kind,
                             Same same);
    QJsonObject::const_iterator findEntry(const QString &key) const;
    void store(const QString &key, const QJsonValue &value);
    void notifyKeyChange(const QString &key);

    QJsonObject m_dict;
    bool m_sendChangeEvents = true;
};

} // namespace Qix
