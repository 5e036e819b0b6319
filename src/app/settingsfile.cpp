/*
 * Keeps the settings as one JSON object in memory: load() fills it, the getters read it with a
 * fallback for each key, and save() writes the whole object back, including keys that no getter
 * here knows. A failed type or schema check leaves the object empty and blocks save() until a
 * later load() clears the mark.
 */
#include "app/settingsfile.h"

#include "base/logger.h"

#include <QFile>
#include <QJsonDocument>
#include <QSaveFile>

namespace Qix {

void SettingsFile::load()
{
    // Everything is reset first, so a second load() keeps nothing from the file before.
    m_firstRun = true;
    m_rejected = false;
    m_values = {};
    if (!m_file)
        return;
    QFile file(*m_file);
    if (!file.exists() || !file.open(QIODevice::ReadOnly))
        return;
    // The file could be opened, so this is no first run, even if its content is refused below.
    m_firstRun = false;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    const QJsonObject values = document.object();
    if (error.error != QJsonParseError::NoError || !document.isObject()
        || values.value(QStringLiteral("__type__")).toString() != QLatin1String("settings")
        || values.value(QStringLiteral("__schema__")).toInteger() != 30) {
        Logger::error(QStringLiteral("settings"), QStringLiteral("Settings type/schema invalid"));
        m_rejected = true;
        return;
    }
    m_values = values;
}

bool SettingsFile::save()
{
    // A file we could not read is the user's: keep it rather than replace it.
    if (!m_file || m_rejected)
        return false;
    // load() refuses a file without these two entries, so they are set on each save.
    m_values.insert(QStringLiteral("__schema__"), 30);
    m_values.insert(QStringLiteral("__type__"), QStringLiteral("settings"));
    // QSaveFile writes to a temporary file and replaces the real one in commit(), so a failed
    // write leaves the old settings intact.
    QSaveFile file(*m_file);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(QJsonDocument(m_values).toJson());
    return file.commit();
}

bool SettingsFile::boolValue(const QString &key, bool fallback) const
{
    const QJsonValue value = m_values.value(key);
    // A value of the wrong type counts as absent: the string "false" gives the fallback, not
    // false.
    return value.isBool() ? value.toBool() : fallback;
}

QString SettingsFile::logLevel() const
{
    const QJsonValue value = m_values.value(QStringLiteral("log.level"));
    return value.isString() ? value.toString() : QStringLiteral("warning");
}

bool SettingsFile::autoUpdateEnabled() const
{
    return boolValue(QStringLiteral("autoupdate.enabled"), true);
}

bool SettingsFile::shortcutsEnabled() const
{
    return boolValue(QStringLiteral("shortcuts.enabled"), true);
}

bool SettingsFile::firstTimeLibrary() const
{
    return boolValue(QStringLiteral("first.time.library"), true);
}

void SettingsFile::setFirstTimeLibrary(bool value)
{
    // Changes the object in memory; the file follows with the next save().
    m_values.insert(QStringLiteral("first.time.library"), value);
}

bool SettingsFile::showWelcomeSetup() const
{
    // A missing entry counts as build 0 and shows the setup; 389 shows it too, 390 does not.
    return m_values.value(QStringLiteral("welcome.last_build")).toInteger(0) < 390;
}

void SettingsFile::notifyHiddenPreferences()
{
    for (const char *key : {"debug.server", "log.level", "timeline.idle.interval"}) {
        const QString name = QLatin1String(key);
        if (!m_values.contains(name))
            continue;
        const QJsonValue value = m_values.value(name);
        Logger::notify(QStringLiteral("preferences"),
                       QStringLiteral("Secret preference ") + name + QStringLiteral(" = ")
                           + (value.isString() ? value.toString() : QString()));
    }
}

} // namespace Qix
