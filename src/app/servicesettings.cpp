/*
 * Reads the service settings from a small JSON file in one pass. Each early return logs a warning
 * and hands back default settings, so a caller sees empty strings rather than an error.
 */
#include "app/servicesettings.h"

#include "base/logger.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

using namespace Qt::StringLiterals;

namespace Qix {

QString ServiceSettings::fileIn(const QString &folder)
{
    return QDir(folder).filePath(u"service.json"_s);
}

ServiceSettings ServiceSettings::load(const QString &path)
{
    const QString category = u"app"_s;
    const QFileInfo info(path);
    // The limit is inclusive: a file of 65536 bytes is read, one of 65537 is refused before it is
    // opened. A folder of that name fails isFile().
    if (!info.isFile() || info.size() > MaxFileBytes) {
        Logger::warning(category, u"No usable service settings at %1"_s.arg(path));
        return {};
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        Logger::warning(category, u"Cannot read %1: %2"_s.arg(path, file.errorString()));
        return {};
    }
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(file.read(MaxFileBytes), &error);
    // Valid JSON with an array at the top is refused as well.
    if (!document.isObject()) {
        Logger::warning(category,
                        u"Damaged service settings in %1: %2"_s.arg(path, error.errorString()));
        return {};
    }
    const QJsonObject object = document.object();
    ServiceSettings settings;
    // A key that is absent or holds something other than a string becomes an empty string, without
    // a log line.
    settings.supportEmail = object.value(u"support_email"_s).toString();
    settings.collectorUrl = object.value(u"collector"_s).toString();
    settings.signingKey = object.value(u"signing_key"_s).toString();
    settings.betaWord = object.value(u"beta_word"_s).toString();
    settings.updateKey = object.value(u"update_key"_s).toString();
    settings.updateFeed = object.value(u"update_feed"_s).toString();
    settings.updateFeedBeta = object.value(u"update_feed_beta"_s).toString();
    return settings;
}

} // namespace Qix
