/*
 * Turns format codes and GUIDs into readable names and sizes into short texts. Both name functions
 * go through lookup(), which asks lookups() for a JSON table that is loaded on first need and then
 * kept in one shared state. When the table or a name is missing, the code itself comes back, so
 * callers always have something to show.
 */
#include "media/mediaformats.h"

#include "base/logger.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QLocale>

#include <cmath>
#include <optional>

using namespace Qt::StringLiterals;

namespace Qix::MediaFormats {

namespace {

// There is no lock, so calls from several threads must not overlap.
struct LookupState
{
    std::function<Result<QByteArray>()> loader;
    std::optional<QJsonObject> table;
    bool warned = false;
};

LookupState &state()
{
    static LookupState s;
    return s;
}

Result<QByteArray> readDefaultFile()
{
    // The program embeds the table; a copy in the resources folder serves other builds.
    const QString paths[] = {
        u":/qix/media_lookups.json"_s,
        QDir(QCoreApplication::applicationDirPath()).filePath(u"resources/media_lookups.json"_s)};
    // The first path that opens wins, even if its content later proves unusable.
    for (const QString &path : paths) {
        QFile f(path);
        if (f.open(QIODevice::ReadOnly))
            return f.readAll();
    }
    return Error{ErrorCode::NotFound, u"Cannot read \"%1\""_s.arg(paths[1])};
}

// Returns the key unchanged when the member is no object or the entry no string.
QString lookup(const QString &member, const QString &key)
{
    const QJsonObject table = lookups();
    const QJsonValue names = table.value(member);
    if (!names.isObject())
        return key;
    const QJsonValue name = names.toObject().value(key);
    return name.isString() ? name.toString() : key;
}

} // namespace

// Dropping the table makes the next lookup use the new loader; an empty function brings back the
// default file.
void setLookupsLoader(std::function<Result<QByteArray>()> loader)
{
    state().loader = std::move(loader);
    state().table.reset();
    state().warned = false;
}

void resetLookups()
{
    state().table.reset();
    state().warned = false;
}

// Only success is kept. After a failure each call loads again, but the warning is logged once
// until a reset.
QJsonObject lookups()
{
    LookupState &s = state();
    if (s.table)
        return *s.table;
    const Result<QByteArray> text = s.loader ? s.loader() : readDefaultFile();
    QString problem;
    if (text) {
        QJsonParseError parseError;
        const QJsonDocument doc = QJsonDocument::fromJson(*text, &parseError);
        if (doc.isObject()) {
            s.table = doc.object();
            return *s.table;
        }
        // Valid JSON such as an array has no parse error, hence the separate text.
        problem = parseError.error != QJsonParseError::NoError ? parseError.errorString()
                                                               : u"not a JSON object"_s;
    } else {
        problem = text.error().detail;
    }
    // Format names are a nicety: without the table the codes themselves are shown.
    if (!s.warned) {
        Logger::warning(u"media"_s, u"Media format names unavailable: "_s + problem);
        s.warned = true;
    }
    return {};
}

QString getFourCCName(const QString &code)
{
    return lookup(u"fourccs"_s, code);
}

QString getGUIDName(const QString &guid)
{
    return lookup(u"guids"_s, guid);
}

QString sizeFormat(double value, bool bits)
{
    static const char *const byteUnits[] = {"bytes", "KB", "MB", "GB", "TB", "PB"};
    static const char *const bitUnits[] = {"bits", "Kbits", "Mbits", "Gbits", "Tbits", "Pbits"};
    int unit = 0;
    double scale = 1;
    // Steps of 1024 for bits as well: 1536 gives "1.5 KB", 128000 bits "125.0 Kbits". Beyond the
    // last unit the number just grows.
    while (unit < 5 && value >= scale * 1024) {
        scale *= 1024;
        ++unit;
    }
    const QString number = unit == 0 ? QString::number(std::round(value), 'f', 0)
                                     : QString::number(value / scale, 'f', 1);
    return number + u' ' + QLatin1StringView(bits ? bitUnits[unit] : byteUnits[unit]);
}

} // namespace Qix::MediaFormats
