/*
 * Test doubles and file helpers for code that stores preferences. The doubles override the
 * program's interfaces and append what they are called with to public lists, which a test reads
 * afterwards; the fake environment hands out values the test sets. The sandbox moves the program's
 * folder roots into a temporary folder, so it has to exist before code under test asks for a path.
 * The free functions read and write files by full path and need no sandbox.
 */
#pragma once

// Helpers shared by the preferences, settings store and migration tests.

#include "base/applocations.h"
#include "base/zyl_broadcaster.h"
#include "base/zyl_listener.h"
#include "base/zyl_message.h"
#include "storage/preferencesenvironment.h"
#include "storage/updatecheckswitch.h"
#include "storage/version2shortcutimporter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace prefstesting {

// Records every message of a type, as "sender-independent" type and first parameter.
class MessageRecorder : public Qix::ZYL_Listener
{
public:
    MessageRecorder(Qix::ZYL_Broadcaster &broadcaster, const QString &type)
    {
        broadcaster.addTypeListener(this, nullptr, type);
    }
    void handleMessage(const Qix::ZYL_Message &message) override
    {
        // Both lists grow together, so index i in params and in senders belongs to the same
        // message.
        params.append(message.getParam(1).toString());
        senders.append(message.getSender());
    }
    QStringList params;
    QList<QObject *> senders;
};

// A clock fixed at a chosen moment, a switchable beta flag and appearance.
class FakeEnvironment : public Qix::PreferencesEnvironment
{
public:
    QDateTime now() const override { return moment; }
    bool isBetaBuild() const override { return beta; }
    void showBetaDataNotice() override { ++noticesShown; }
    bool darkAppearance() const override { return dark; }

    // Time stands still here until a test assigns another moment.
    QDateTime moment = QDateTime(QDate(2024, 5, 30), QTime(14, 30));
    bool beta = false;
    bool dark = false;
    int noticesShown = 0;
};

class RecordingUpdater : public Qix::UpdateCheckSwitch
{
public:
    void setAutomaticUpdateCheck(bool enabled) override { calls.append(enabled); }
    QList<bool> calls;
};

// The arguments of one importShortcuts call. The recorder fills this by position, so the field
// order must match its braces.
struct ShortcutImport
{
    QString text;
    int version = 0;
    QString inputMapping;
    QString file;
};

// Writes the text it is given, so a test sees that "shortcuts.json" was written.
class RecordingShortcutImporter : public Qix::Version2ShortcutImporter
{
public:
    void importShortcuts(const QString &shortcutText, int formatVersion,
                         const QString &inputMapping, const QString &file) override
    {
        imports.append({shortcutText, formatVersion, inputMapping, file});
        // The call is recorded before the file is opened, so it counts even when the file cannot
        // be written.
        QFile out(file);
        if (out.open(QIODevice::WriteOnly | QIODevice::Truncate))
            out.write(shortcutText.toUtf8());
    }
    QList<ShortcutImport> imports;
};

// Points the program's folders into a temporary folder for the life of the object.
class LocationsSandbox
{
public:
    LocationsSandbox()
    {
        Qix::AppLocations::setApplicationDataFolder(path(QStringLiteral("appdata")));
        Qix::AppLocations::setUserPreferencesFolder(path(QStringLiteral("prefs")));
        QDir().mkpath(path(QStringLiteral("appdata")));
        QDir().mkpath(path(QStringLiteral("prefs")));
    }
    // Runs before m_dir is destroyed, so the roots stop pointing into the temporary folder before
    // that folder is removed.
    ~LocationsSandbox() { Qix::AppLocations::resetRoots(); }
    LocationsSandbox(const LocationsSandbox &) = delete;
    LocationsSandbox &operator=(const LocationsSandbox &) = delete;

    QString path(const QString &relative) const { return QDir(m_dir.path()).filePath(relative); }
    QString settingsFolder() const { return path(QStringLiteral("appdata/QixNoterra")); }
    QString version2Folder() const { return path(QStringLiteral("prefs/QixNoterra")); }
    QString settingsFile() const { return settingsFolder() + QStringLiteral("/settings.json"); }

private:
    QTemporaryDir m_dir;
};

// Creates missing parent folders first. A failed ASSERT leaves only this helper, and the calling
// test carries on.
inline void writeFile(const QString &path, const QByteArray &data)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    f.write(data);
}

// A file that cannot be opened reads the same as an empty one.
inline QByteArray readFile(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

// A missing file, invalid JSON or a top-level array all give an empty object.
inline QJsonObject readJsonObject(const QString &path)
{
    return QJsonDocument::fromJson(readFile(path)).object();
}

} // namespace prefstesting
