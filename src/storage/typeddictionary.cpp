/*
 * Wraps a JSON object as a dictionary with typed access. Scalar getters fall back to the caller's
 * default when a key is missing or holds another kind, and scalar setters refuse to replace a
 * value of another kind. Lookups go through findEntry(), which ignores letter case, and setters
 * end in store(), which keeps the spelling a key already has, followed by notifyKeyChange().
 * Colours and dates are held as text, and points, rectangles and sizes as nested dictionaries, so
 * they build on the text and dictionary accessors. Loading replaces the entries only once the file
 * has parsed to an object, and saving hands the printed JSON to SafeFileSwapper.
 */
#include "storage/typeddictionary.h"

#include "base/logger.h"
#include "base/util/boundedfile.h"
#include "base/util/fileerrorcode.h"
#include "storage/numberkind.h"
#include "storage/safefileswapper.h"

#include <QCborValue>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QMetaType>

#include <cmath>
#include <functional>
#include <limits>

using namespace Qt::StringLiterals;

namespace Qix {

// Conversions of a stored value to the kind a getter or a setter's change test needs. Numbers
// read from a file come back as integers or doubles, so both number kinds serve both getters.
static std::optional<bool> asBoolean(const QJsonValue &v)
{
    // Only a JSON true or false counts; a stored 1 or 0 is not taken for a boolean.
    if (v.isBool())
        return v.toBool();
    return std::nullopt;
}

static std::optional<qint64> asInteger(const QJsonValue &v)
{
    if (!v.isDouble())
        return std::nullopt;
    // Integers are held exactly; going through double would round them beyond 2^53.
    const QCborValue exact = QCborValue::fromJsonValue(v);
    if (exact.isInteger())
        return exact.toInteger();
    const double d = v.toDouble();
    // 2^63 is exact as a double and is the first value too large, while -2^63 still fits, hence
    // ">=" on one side and "<" on the other. Casting anything outside would be undefined.
    constexpr double limit = 9223372036854775808.0; // 2^63
    if (!std::isfinite(d) || d >= limit || d < -limit)
        return std::nullopt;
    // A fraction is cut toward zero: 2.9 gives 2 and -2.9 gives -2.
    return static_cast<qint64>(std::trunc(d));
}

static std::optional<double> asDouble(const QJsonValue &v)
{
    // isDouble() is true for each JSON number, integers included; an integer beyond 2^53 may be
    // rounded here.
    if (v.isDouble())
        return v.toDouble();
    return std::nullopt;
}

static std::optional<QString> asString(const QJsonValue &v)
{
    if (v.isString())
        return v.toString();
    return std::nullopt;
}

// The kind completes the sentence and so brings its own article, as in "a boolean". Both arguments
// are filled in by one call, so a "%2" inside a key is left alone.
static Error typeMismatch(const QString &key, const char *kind)
{
    return makeError(ErrorCode::InvalidInput,
                     u"The value under \"%1\" is not %2."_s.arg(key, QLatin1StringView(kind)));
}

// Alpha comes last in the text although it is the top byte of the number, and is left out when 0:
// 0x00FF8000 gives "#ff8000" and 0x80FF8000 gives "#ff800080". textToColor() reads both forms
// back.
static QString colorToText(quint32 color)
{
    // The mask cuts off the higher bytes that a shift leaves in place, so callers need not do so.
    const auto hex = [](quint32 byte) { return u"%1"_s.arg(byte & 0xff, 2, 16, QChar(u'0')); };
    QString text = u'#' + hex(color >> 16) + hex(color >> 8) + hex(color);
    if ((color >> 24) != 0)
        text += hex(color >> 24);
    return text;
}

static int hexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

// Malformed text gives 0 (opaque black), never an error.
static quint32 textToColor(const QString &input)
{
    QString text = input.trimmed();
    if (text.startsWith(u'#'))
        text.remove(0, 1);
    // Six digits mean that no alpha was written, which stands for alpha 0.
    if (text.size() == 6)
        text += u"00"_s;
    if (text.size() != 8)
        return 0;
    quint32 bytes[4];
    for (int i = 0; i < 4; ++i) {
        const int high = hexDigit(text.at(2 * i));
        const int low = hexDigit(text.at(2 * i + 1));
        if (high < 0 || low < 0)
            return 0;
        bytes[i] = quint32(high * 16 + low);
    }
    // The text order is red, green, blue, alpha, so the last byte moves to the top: "#ff800080"
    // becomes 0x80FF8000.
    return bytes[3] << 24 | bytes[0] << 16 | bytes[1] << 8 | bytes[2];
}

// Accepts ASCII digits only, with no sign or blank. An empty text would give 0 and a long one
// could overflow, so callers pass short fields of fixed length, as fromISODate() does.
static std::optional<int> decimalField(QStringView text)
{
    int value = 0;
    for (const QChar c : text) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        value = value * 10 + (c.unicode() - u'0');
    }
    return value;
}

// Month and day are padded to two digits because fromISODate() finds its fields by position: 5
// March 2024 is "2024-03-05".
static QString toISODate(const QDate &date)
{
    return u"%1-%2-%3"_s.arg(date.year())
        .arg(date.month(), 2, 10, QChar(u'0'))
        .arg(date.day(), 2, 10, QChar(u'0'));
}

// Exactly "YYYY-MM-DD"; the separators are not looked at.
static std::optional<QDate> fromISODate(const QString &text)
{
    if (text.size() != 10)
        return std::nullopt;
    const QStringView view(text);
    const auto year = decimalField(view.mid(0, 4));
    const auto month = decimalField(view.mid(5, 2));
    const auto day = decimalField(view.mid(8, 2));
    if (!year || !month || !day)
        return std::nullopt;
    // Digits alone do not make a date; QDate turns down one such as 2023-02-30.
    const QDate date(*year, *month, *day);
    if (!date.isValid())
        return std::nullopt;
    return date;
}

TypedDictionary::~TypedDictionary() = default;

// The copy is a plain TypedDictionary: it takes the entries and the event switch, but not what a
// derived class adds. Later changes on either side do not reach the other.
TypedDictionary TypedDictionary::clone() const
{
    TypedDictionary copy;
    copy.m_dict = m_dict;
    copy.m_sendChangeEvents = m_sendChangeEvents;
    return copy;
}

// Empties the entries without calling notifyKeyChange(); the event switch stays as it is.
void TypedDictionary::resetDictionary()
{
    m_dict = QJsonObject();
}

QJsonObject::const_iterator TypedDictionary::findEntry(const QString &key) const
{
    // The exact spelling is tried first, both for speed and because a loaded object may hold
    // "Name" and "name" side by side; each is then found by its own spelling. Another spelling
    // such as "NAME" gets the first match in the object's sorted order.
    const auto exact = m_dict.constFind(key);
    if (exact != m_dict.constEnd())
        return exact;
    for (auto it = m_dict.constBegin(); it != m_dict.constEnd(); ++it) {
        if (it.key().compare(key, Qt::CaseInsensitive) == 0)
            return it;
    }
    return m_dict.constEnd();
}

bool TypedDictionary::hasKey(const QString &key) const
{
    return findEntry(key) != m_dict.constEnd();
}

void TypedDictionary::removeKey(const QString &key)
{
    // QJsonObject compares keys exactly, so the stored spelling has to be passed for the removal
    // to take effect. No change event is sent.
    const auto it = findEntry(key);
    if (it != m_dict.constEnd())
        m_dict.remove(it.key());
}

void TypedDictionary::store(const QString &key, const QJsonValue &value)
{
    // Reuses the stored spelling: with "Width" present, storing under "width" updates "Width"
    // instead of adding a second entry that differs only in case. Sending the event is left to the
    // caller.
    const auto it = findEntry(key);
    m_dict.insert(it != m_dict.constEnd() ? it.key() : key, value);
}

// Call it after store(), so that keyChanged() already sees the new value. The key is passed on as
// the caller spelled it, which may differ from the stored spelling in case.
void TypedDictionary::notifyKeyChange(const QString &key)
{
    if (m_sendChangeEvents)
        keyChanged(key);
}

void TypedDictionary::keyChanged(const QString &) {}

TypedDictionary TypedDictionary::CoreDictToTypedDict(const QJsonObject &entries)
{
    TypedDictionary dictionary;
    dictionary.m_dict = entries;
    return dictionary;
}

QJsonObject TypedDictionary::TypedDictToCoreDict(const TypedDictionary &dictionary)
{
    return dictionary.copyInternalDictionary();
}

bool TypedDictionary::AreEqual(const TypedDictionary *a, const TypedDictionary *b)
{
    // Two null pointers are equal, and a null pointer differs from any dictionary, even an empty
    // one. setDict() relies on this to store an empty dictionary under a missing key.
    if (!a || !b)
        return !a && !b;
    // A change of letter case inside a nested value is a change like any other.
    return a->toJSON() == b->toJSON();
}

bool TypedDictionary::AreDifferent(const TypedDictionary *a, const TypedDictionary *b)
{
    return !AreEqual(a, b);
}

QByteArray TypedDictionary::toJSON() const
{
    // QJsonObject keeps its members sorted, so equal entries print the same whatever the order
    // they were set in.
    return QJsonDocument(m_dict).toJson(QJsonDocument::Indented);
}

QString TypedDictionary::toJSONString() const
{
    return QString::fromUtf8(toJSON());
}

Result<void> TypedDictionary::toJSONFile(const QString &file) const
{
    // writeJSONFile() does the work without logging; this wrapper adds the log line and still
    // returns the error to the caller.
    const Result<void> saved = writeJSONFile(file);
    if (!saved)
        Logger::error(u"typedict"_s, writeFailureText(file, saved.error()));
    return saved;
}

Result<void> TypedDictionary::writeJSONFile(const QString &file) const
{
    return SafeFileSwapper::saveData(file, toJSON());
}

QString TypedDictionary::writeFailureText(const QString &file, const Error &error)
{
    return u"Unable to write JSON to %1: %2"_s.arg(QDir::toNativeSeparators(file), error.detail);
}

Result<void> TypedDictionary::loadJSONFile(const QString &file, qint64 maxBytes)
{
    // The path in native form is only for messages; the file is opened by the path as given.
    const QString nativePath = QDir::toNativeSeparators(file);
    const Result<QByteArray> read = BoundedFile::read(file, maxBytes);
    if (!read) {
        Logger::error(u"typedict"_s,
                      u"Error loading JSON from %1: %2"_s.arg(nativePath, read.error().detail));
        return read.error();
    }
    const QByteArray &data = read.value();

    QJsonParseError parseError;
    // The parse result stays local until each check has passed, so a failed load keeps the present
    // entries.
    const QJsonDocument document = QJsonDocument::fromJson(data, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        const QString reason
            = u"%1 at byte %2"_s.arg(parseError.errorString()).arg(parseError.offset);
        Logger::error(u"typedict"_s, u"Invalid JSON file %1: %2"_s.arg(nativePath, reason));
        return makeError(ErrorCode::InvalidInput,
                         u"%1 is not a valid JSON file: %2"_s.arg(nativePath, reason));
    }
    // An array at the top level is valid JSON too, but has no keys to look up.
    if (!document.isObject()) {
        return makeError(ErrorCode::InvalidInput,
                         u"%1 does not hold a JSON object."_s.arg(nativePath));
    }
    // Replaces the entries as a whole rather than merging them, and sends no change events.
    m_dict = document.object();
    return {};
}

// The error itself is not handed on; a caller who must tell a missing file from a malformed one
// uses loadJSONFile().
std::optional<TypedDictionary> TypedDictionary::CreateFromJSONFile(const QString &file,
                                                                   qint64 maxBytes)
{
    TypedDictionary dictionary;
    if (!dictionary.loadJSONFile(file, maxBytes))
        return std::nullopt;
    return dictionary;
}

// The type is compared without regard to letter case, the schema number exactly. A missing or
// non-numeric schema reads as 0 and therefore matches only schema 0.
bool TypedDictionary::hasFileType(const QString &type, qint64 schema) const
{
    return getString(QLatin1StringView(TypeKey), QString()).compare(type, Qt::CaseInsensitive) == 0
           && getInteger(QLatin1StringView(SchemaKey), 0) == schema;
}

void TypedDictionary::setFileType(const QString &type, qint64 schema)
{
    const QString schemaKey = QLatin1StringView(SchemaKey);
    const QString typeKey = QLatin1StringView(TypeKey);
    // A damaged entry of another kind must not keep the file from naming its type.
    if (!setInteger(schemaKey, schema)) {
        // The setter refuses to overwrite another kind, so the entry is removed and set once more;
        // with the key gone there is no old value left to object to.
        removeKey(schemaKey);
        setInteger(schemaKey, schema);
    }
    if (!setString(typeKey, type)) {
        removeKey(typeKey);
        setString(typeKey, type);
    }
}

template<typename T, typename Convert>
T TypedDictionary::scalarOr(const QString &key, const T &defaultValue, Convert convert) const
{
    // A missing key, a null and a value the conversion turns down all end in the default, so the
    // caller cannot tell them apart; hasKey() can at least show whether the entry exists.
    const auto it = findEntry(key);
    if (it == m_dict.constEnd())
        return defaultValue;
    return convert(*it).value_or(defaultValue);
}

bool TypedDictionary::getBoolean(const QString &key, bool defaultValue) const
{
    return scalarOr(key, defaultValue, asBoolean);
}

qint64 TypedDictionary::getInteger(const QString &key, qint64 defaultValue) const
{
    return scalarOr(key, defaultValue, asInteger);
}

double TypedDictionary::getDouble(const QString &key, double defaultValue) const
{
    return scalarOr(key, defaultValue, asDouble);
}

QString TypedDictionary::getString(const QString &key, const QString &defaultValue) const
{
    return scalarOr(key, defaultValue, asString);
}

quint32 TypedDictionary::getColor(const QString &key, quint32 defaultValue) const
{
    // A missing, empty or non-text entry gives the default, but a text that is present and
    // malformed gives 0 from textToColor(), not the default.
    const QString text = getString(key, QString());
    if (text.isEmpty())
        return defaultValue;
    return textToColor(text);
}

QDateTime TypedDictionary::getDate(const QString &key, const QDateTime &defaultValue) const
{
    // Unlike a colour, a malformed date falls back to the default as well.
    const QString text = getString(key, QString());
    if (text.isEmpty())
        return defaultValue;
    const std::optional<QDate> date = fromISODate(text);
    if (!date)
        return defaultValue;
    // Only the day is stored, so the result is midnight in local time.
    return QDateTime(*date, QTime(0, 0));
}

// Returns a copy of the nested entries. Changes to it reach this dictionary only when it is passed
// back through setDict().
std::optional<TypedDictionary>
TypedDictionary::getDict(const QString &key, std::optional<TypedDictionary> defaultValue) const
{
    const auto it = findEntry(key);
    if (it == m_dict.constEnd() || !it->isObject())
        return defaultValue;
    return CoreDictToTypedDict(it->toObject());
}

QPointF TypedDictionary::getPoint(const QString &key, const QPointF &defaultValue) const
{
    // The default serves only when there is no nested dictionary at all; a single missing or
    // non-numeric coordinate counts as 0.
    const std::optional<TypedDictionary> d = getDict(key);
    if (!d)
        return defaultValue;
    return QPointF(d->getDouble(u"x"_s, 0), d->getDouble(u"y"_s, 0));
}

QRectF TypedDictionary::getRect(const QString &key, const QRectF &defaultValue) const
{
    const std::optional<TypedDictionary> d = getDict(key);
    if (!d)
        return defaultValue;
    return QRectF(d->getDouble(u"left"_s, 0), d->getDouble(u"top"_s, 0),
                  d->getDouble(u"width"_s, 0), d->getDouble(u"height"_s, 0));
}

QSizeF TypedDictionary::getSize(const QString &key, const QSizeF &defaultValue) const
{
    const std::optional<TypedDictionary> d = getDict(key);
    if (!d)
        return defaultValue;
    return QSizeF(d->getDouble(u"width"_s, 0), d->getDouble(u"height"_s, 0));
}

// All or nothing: one element that does not convert discards the whole list and logs an error, as
// does an entry that is no array. A missing key gives an empty list without logging.
template<typename T, typename Convert>
QList<T> TypedDictionary::arrayOf(const QString &key, const QString &failure, Convert convert) const
{
    const auto it = findEntry(key);
    if (it == m_dict.constEnd())
        return {};
    QList<T> result;
    bool ok = it->isArray();
    if (ok) {
        const QJsonArray array = it->toArray();
        result.reserve(array.size());
        for (const QJsonValue &element : array) {
            std::optional<T> converted = convert(element);
            if (!converted) {
                ok = false;
                break;
            }
            result.append(std::move(*converted));
        }
    }
    if (!ok) {
        Logger::error(u"typedict"_s, failure + key);
        return {};
    }
    return result;
}

QList<TypedDictionary> TypedDictionary::getDictArray(const QString &key) const
{
    return arrayOf<TypedDictionary>(
        key, u"Error getting dict array for key: "_s, [](const QJsonValue &element) {
            return element.isObject() ? std::optional(CoreDictToTypedDict(element.toObject()))
                                      : std::nullopt;
        });
}

// The lenient counterpart of getDictArray(): elements that are no objects are left out and counted
// instead of spoiling the list. For [{}, 5, {}] it returns two dictionaries and sets skipped to 1.
QList<TypedDictionary> TypedDictionary::getDictElements(const QString &key,
                                                        qsizetype *skipped) const
{
    QList<TypedDictionary> elements;
    qsizetype others = 0;
    const auto it = findEntry(key);
    if (it != m_dict.constEnd() && it->isArray()) {
        for (const QJsonValue &element : it->toArray()) {
            if (element.isObject())
                elements.append(CoreDictToTypedDict(element.toObject()));
            else
                ++others;
        }
    } else if (it != m_dict.constEnd()) {
        // An entry that is no array counts as one skipped element, so the caller can tell it from
        // a missing key, which gives 0.
        others = 1;
    }
    // The count is optional; callers may pass null.
    if (skipped)
        *skipped = others;
    return elements;
}

QStringList TypedDictionary::getStringArray(const QString &key) const
{
    return arrayOf<QString>(key, u"Error getting string array for key: "_s, asString);
}

// A null entry (only from a file) compares with nothing and is simply replaced.
template<typename T, typename Convert, typename Same>
Result<void> TypedDictionary::storeScalar(const QString &key, const T &value, Convert convert,
                                          const char *kind, Same same)
{
    // A value of another kind is refused and kept: setInteger() over a stored "abc" returns
    // InvalidInput. An equal value counts as success but sends no event, so listeners hear of real
    // changes only.
    const auto it = findEntry(key);
    if (it != m_dict.constEnd() && !it->isNull()) {
        const std::optional<T> old = convert(*it);
        if (!old)
            return typeMismatch(key, kind);
        if (same(*old, value))
            return {};
    }
    store(key, QJsonValue(value));
    notifyKeyChange(key);
    return {};
}

Result<void> TypedDictionary::setBoolean(const QString &key, bool value)
{
    return storeScalar(key, value, asBoolean, "a boolean", std::equal_to<>());
}

Result<void> TypedDictionary::setInteger(const QString &key, qint64 value)
{
    return storeScalar(key, value, asInteger, "an integer", std::equal_to<>());
}

Result<void> TypedDictionary::setDouble(const QString &key, double value)
{
    return storeScalar(key, value, asDouble, "a number", [](double old, double value) {
        // JSON has no NaN: keep the number rather than write an unreadable null over it.
        // A stored NaN (set while the key was absent) is replaced by any number.
        return std::isnan(value) || (!std::isnan(old) && old == value);
    });
}

Result<void> TypedDictionary::setString(const QString &key, const QString &value)
{
    // Compared code by code: a change of letter case must reach the file.
    return storeScalar(key, value, asString, "a text", std::equal_to<>());
}

Result<void> TypedDictionary::setColor(const QString &key, quint32 color)
{
    // The comparison is made on the text, so a stored "#FF8000" counts as changed when the same
    // colour is set, since colorToText() writes lower case.
    return setString(key, colorToText(color));
}

Result<void> TypedDictionary::setDate(const QString &key, const QDateTime &date)
{
    // An invalid date is refused before anything is stored; of a valid one the time of day is
    // dropped.
    if (!date.isValid())
        return makeError(ErrorCode::InvalidInput, u"No date was given for \"%1\"."_s.arg(key));
    return setString(key, toISODate(date.date()));
}

void TypedDictionary::setDict(const QString &key, const TypedDictionary &value)
{
    // The lookup gives nothing both for a missing key and for an entry of another kind, and either
    // counts as different. So, unlike the scalar setters, this one replaces a text or number with
    // the dictionary.
    const std::optional<TypedDictionary> old = getDict(key);
    if (AreDifferent(old ? &*old : nullptr, &value)) {
        store(key, value.m_dict);
        notifyKeyChange(key);
    }
}

// The inner setDouble() calls meet a fresh dictionary with no value of another kind, so their
// results need no check. setDict() then compares the whole, and setting an unchanged point sends
// no event.
void TypedDictionary::setPoint(const QString &key, const QPointF &point)
{
    TypedDictionary d;
    d.setDouble(u"x"_s, point.x());
    d.setDouble(u"y"_s, point.y());
    setDict(key, d);
}

void TypedDictionary::setRect(const QString &key, const QRectF &rect)
{
    // The order of these calls does not matter for the comparison or the file, because the object
    // sorts its keys.
    TypedDictionary d;
    d.setDouble(u"top"_s, rect.top());
    d.setDouble(u"left"_s, rect.left());
    d.setDouble(u"width"_s, rect.width());
    d.setDouble(u"height"_s, rect.height());
    setDict(key, d);
}

void TypedDictionary::SetSize(const QString &key, const QSizeF &size)
{
    TypedDictionary d;
    d.setDouble(u"width"_s, size.width());
    d.setDouble(u"height"_s, size.height());
    setDict(key, d);
}

// Stores without comparing or checking the old kind, so an event goes out on each call while
// events are on, even for equal contents.
void TypedDictionary::setAutoArray(const QString &key, const QJsonArray &values)
{
    store(key, values);
    notifyKeyChange(key);
}

void TypedDictionary::setStringArray(const QString &key, const QStringList &values)
{
    setAutoArray(key, QJsonArray::fromStringList(values));
}

Result<void> TypedDictionary::setVariantArray(const QString &key, const QVariantList &values)
{
    // The array is completed before anything is stored, so a refused element leaves the old entry
    // untouched.
    QJsonArray array;
    for (const QVariant &v : values) {
        // In the number cases "continue" moves on to the next element of the list; only None
        // breaks out of the switch to the text and boolean tests.
        switch (numberKind(v)) {
        case NumberKind::Signed:
            array.append(QJsonValue(v.toLongLong()));
            continue;
        case NumberKind::Unsigned:
            // JSON integers are held here as qint64, so an unsigned value from 2^63 upwards has no
            // exact place and is refused rather than wrapped to a negative one.
            if (v.toULongLong() > quint64(std::numeric_limits<qint64>::max()))
                return typeMismatch(key, "made of numbers, texts and booleans");
            array.append(QJsonValue(v.toLongLong()));
            continue;
        case NumberKind::Floating:
            array.append(v.toDouble());
            continue;
        case NumberKind::None:
            break;
        }
        if (v.typeId() == QMetaType::QString)
            array.append(v.toString());
        else if (v.typeId() == QMetaType::Bool)
            array.append(v.toBool());
        else
            return typeMismatch(key, "made of numbers, texts and booleans");
    }
    setAutoArray(key, array);
    return {};
}

void TypedDictionary::setDictArray(const QString &key, const QList<TypedDictionary> &values)
{
    // Takes the entries of each dictionary by value, so later changes to the passed list do not
    // show up here. As in setAutoArray(), nothing is compared first.
    QJsonArray array;
    for (const TypedDictionary &value : values)
        array.append(value.m_dict);
    store(key, array);
    notifyKeyChange(key);
}

} // namespace Qix
