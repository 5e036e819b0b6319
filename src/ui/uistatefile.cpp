/*
 * Reads and writes the list of saved windows as one JSON file, tolerating damage piece by piece. A
 * file that fails to load is moved aside and gives an empty list, while a bad value inside an
 * entry costs just that value. Each entry passes through a TypedDictionary in both directions, so
 * the keys used in read() and write() must stay the same.
 */
#include "ui/uistatefile.h"

#include "base/logger.h"
#include "base/util/boundedfile.h"
#include "storage/typeddictionary.h"

#include <QFile>
#include <QJsonObject>
#include <QJsonValue>

#include <limits>

using namespace Qt::StringLiterals;

namespace Qix::UIStateFile {

namespace {

// A fraction is cut toward zero, so 12.7 gives 12. The range test comes before the cast because
// converting a double that does not fit is undefined.
std::optional<qint64> integer(const QJsonObject &entry, const QString &key)
{
    const QJsonValue value = entry.value(key);
    if (!value.isDouble())
        return std::nullopt;
    const double number = value.toDouble();
    if (number < double(std::numeric_limits<qint32>::min())
        || number > double(std::numeric_limits<qint32>::max()))
        return std::nullopt;
    return qint64(number);
}

// The test sees the cut value: a width of 0.5 becomes 0 and so none.
std::optional<qint64> size(const QJsonObject &entry, const QString &key)
{
    const std::optional<qint64> value = integer(entry, key);
    if (value && *value <= 0)
        return std::nullopt;
    return value;
}

void moveAside(const QString &file)
{
    const QString aside = file + u".damaged"_s;
    // QFile::rename does not overwrite, so an older damaged copy has to go first.
    QFile::remove(aside);
    if (!QFile::rename(file, aside))
        Logger::error(u"ui"_s, u"Could not move the damaged window state aside"_s);
}

} // namespace

QList<UIStateEntry> read(const QString &file)
{
    QList<UIStateEntry> entries;
    if (!QFile::exists(file))
        return entries;
    TypedDictionary state;
    if (const Result<void> loaded = state.loadJSONFile(file, BoundedFile::SettingsMaxBytes);
        !loaded) {
        Logger::error(u"ui"_s, u"Failed to load UI state: "_s + loaded.error().detail);
        moveAside(file);
        return entries;
    }
    // A damaged entry loses that window alone; the others come back.
    qsizetype skipped = 0;
    const QList<TypedDictionary> windows = state.getDictElements(u"windows"_s, &skipped);
    if (skipped > 0)
        Logger::warning(u"ui"_s, u"Skipped %1 window entries that are no objects"_s.arg(skipped));
    for (const TypedDictionary &dict : windows) {
        const QJsonObject entry = dict.copyInternalDictionary();
        UIStateEntry e;
        e.type = entry.value(u"type"_s).toString();
        e.path = entry.value(u"path"_s).toString();
        if (entry.value(u"visible"_s).isBool())
            e.visible = entry.value(u"visible"_s).toBool();
        e.left = integer(entry, u"left"_s);
        e.top = integer(entry, u"top"_s);
        e.width = size(entry, u"width"_s);
        e.height = size(entry, u"height"_s);
        entries.append(e);
    }
    return entries;
}

Result<void> write(const QString &file, const QList<UIStateEntry> &entries)
{
    QList<TypedDictionary> windows;
    for (const UIStateEntry &e : entries) {
        TypedDictionary dict;
        // Absent values are written as false or 0. On reading, a width or height of 0 turns back
        // into none through size(), but left 0 and top 0 come back as real positions.
        dict.setBoolean(u"visible"_s, e.visible.value_or(false));
        dict.setInteger(u"left"_s, e.left.value_or(0));
        dict.setInteger(u"top"_s, e.top.value_or(0));
        dict.setInteger(u"width"_s, e.width.value_or(0));
        dict.setInteger(u"height"_s, e.height.value_or(0));
        dict.setString(u"type"_s, e.type);
        if (e.type == u"transcript"_s)
            dict.setString(u"path"_s, e.path);
        windows.append(dict);
    }
    TypedDictionary state;
    state.setDictArray(u"windows"_s, windows);
    return state.toJSONFile(file);
}

} // namespace Qix::UIStateFile
