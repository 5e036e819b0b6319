#pragma once

#include "base/result.h"
#include "storage/dictionary.h"

#include <QMetaType>
#include <QString>
#include <QVariant>

namespace Qix {

/// A colour held by the older settings store; written as decimal "red,green,blue" (alpha is
/// not kept). ARGB in 32 bits, alpha 0 for opaque.
struct SettingsColor
{
    quint32 argb = 0;

    friend bool operator==(const SettingsColor &, const SettingsColor &) = default;
};

/// Key/value store of the older design bound to one file of "key=value" lines (the escapes of
/// the document files, the dictionary's own order, numbers in the user's locale). A changed flag
/// keeps write() from touching the file when nothing changed. Keys ignore letter case.
/// Main thread only.
class Settings
{
public:
    Settings();
    virtual ~Settings();

    virtual bool exists(const QString &key) const;
    /// The stored value; NotFound for a missing key.
    virtual Result<QVariant> get(const QString &key) const;
    /// The stored value, or defaultValue (not stored) when the key is missing.
    virtual QVariant getDefault(const QString &key, const QVariant &defaultValue) const;
    /// Stores the value and marks the store changed, unless the key already holds a value that
    /// is written the same way (after read() every value is text, while setters pass numbers).
    virtual void set(const QString &key, const QVariant &value);

    virtual const Dictionary &getDictionary() const { return m_settings; }
    /// Replaces the entries; the changed flag stays as it is.
    virtual void setDictionary(const Dictionary &settings) { m_settings = settings; }
    virtual QString getFile() const { return m_file; }
    virtual void setFile(const QString &file) { m_file = file; }
    /// Number patterns: "-" for a sign, "#" digits, "." then one "#" per decimal at most.
    virtual QString getDoubleFormat() const { return m_doubleFormat; }
    virtual void setDoubleFormat(const QString &format) { m_doubleFormat = format; }
    virtual QString getIntegerFormat() const { return m_integerFormat; }
    virtual void setIntegerFormat(const QString &format) { m_integerFormat = format; }

    /// Replaces the entries with the file's lines (every value as text) and clears the changed
    /// flag. NotFound or AccessDenied when the file cannot be opened, IoError when reading broke
    /// off; the store is then kept as it was.
    virtual Result<void> read();
    /// Writes every entry in place when the store changed; success without touching the file
    /// when it did not. On failure the store stays changed, so a later write tries again.
    virtual Result<void> write();
    /// The text a value is written as: integers and doubles by the patterns (the user's decimal
    /// separator), colours as "r,g,b", booleans "True"/"False", anything else its text.
    virtual QString toString(const QVariant &value) const;

    bool isDirty() const { return m_dirty; }

    /// The number a stored text begins with (after blanks), taking "." or "," as the decimal
    /// separator: files written under a locale with a decimal comma hold "0,5". 0 when there is
    /// none. Never fails.
    static double textToDouble(const QString &text);
    /// textToDouble truncated toward zero, exact over the 64-bit range and held at its ends.
    static qint64 textToInteger(const QString &text);
    /// "True" (any letter case) or a non-zero number; anything else is false.
    static bool textToBoolean(const QString &text);

    /// A stored value (text after read(), or the kind a setter passed) as a number or boolean.
    static double valueToDouble(const QVariant &value);
    static qint64 valueToInteger(const QVariant &value);
    static bool valueToBoolean(const QVariant &value);

private:
    bool m_dirty = false;
    QString m_doubleFormat;
    QString m_file;
    QString m_integerFormat;
    Dictionary m_settings;
};

} // namespace Qix

Q_DECLARE_METATYPE(Qix::SettingsColor)
