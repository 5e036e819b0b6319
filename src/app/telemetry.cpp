/*
 * Turns things that happen in the program into small JSON events and posts them to a collector.
 * The methods for the different events start from baseObject, add their own fields and end in
 * postEvent, which serialises the event, asks sharingAllowed and passes the bytes to send for
 * signing and posting. Replies arrive later and reach only the log, so callers learn nothing of
 * the outcome. The set of errors already reported lasts as long as the object.
 */
#include "app/telemetry.h"

#include "base/logger.h"
#include "base/qixexception.h"
#include "base/systeminformation.h"
#include "base/util/servicerequest.h"
#include "base/util/stringutils.h"
#include "base/zyl_debug.h"
#include "media/mediaattributes.h"
#include "storage/apppreferences.h"
#include "transcript/mediareference.h"
#include "transcript/transcriptcontent.h"
#include "transcript/transcriptdocument.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <QMessageAuthenticationCode>
#include <QRegularExpression>

#include <typeinfo>

using namespace Qt::StringLiterals;

namespace Qix {

static const QString s_category = u"telemetry"_s;

// The error's number as the program's exceptions carry it; 0 for every other.
static int errorNumber(const std::exception_ptr &error)
{
    try {
        std::rethrow_exception(error);
    } catch (const QixException &e) {
        return e.errorNumber();
    } catch (...) {
        return 0;
    }
}

// Rethrowing is how the content of an exception_ptr is reached, and a null one must not get here;
// errored returns before that. typeid on the caught reference names the class that was thrown, not
// std::exception.
static QString errorType(const std::exception_ptr &error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception &e) {
        return ZYL_Debug::demangledName(typeid(e).name());
    } catch (...) {
        return u"unknown"_s;
    }
}

Telemetry::Telemetry(TelemetryServices services, QObject *parent)
    : QObject(parent)
    , m_services(std::move(services))
{}

Telemetry::~Telemetry() = default;

TelemetryEvent Telemetry::baseObject(const QString &name) const
{
    TelemetryEvent event;
    event.setString(u"name"_s, name);
    const SystemInformation *system = m_services.system;
    event.setString(u"os"_s,
                    system ? u"Linux %1 (%2)"_s.arg(system->kernelVersion(), system->productName())
                           : u"Linux"_s);
    event.setString(u"app"_s, m_services.version);
    return event;
}

// The machine's lines that "launch" and "whisper" share.
static void addMachine(TelemetryEvent &event, const SystemInformation &system)
{
    event.setString(u"cpu"_s, system.cpuBrand());
    event.setInteger(u"cores"_s, system.coreCount());
    event.setString(u"ram"_s, StringUtils::formatSize(system.physicalMemory()));
}

void Telemetry::launched()
{
    TelemetryEvent event = baseObject(u"launch"_s);
    if (const SystemInformation *system = m_services.system) {
        event.setString(u"browser"_s, system->browserVersion());
        addMachine(event, *system);
        event.setString(u"locale"_s, system->locale());
    }
    postEvent(event);
}

void Telemetry::errored(std::exception_ptr error)
{
    if (!error)
        return;
    const QString type = errorType(error);
    const QString message = withoutPaths(describeException(error));
    // A failure that repeats (a timer, a redraw) is one fact, not a flood of events.
    const QString identity = type + u'\n' + message;
    if (m_reportedErrors.contains(identity))
        return;
    // Remembered before postEvent checks the sharing setting: an error first met while sharing is
    // off is not sent if it repeats after sharing is turned on.
    m_reportedErrors.insert(identity);
    TelemetryEvent event = baseObject(u"error"_s);
    event.setString(u"type"_s, type);
    event.setInteger(u"code"_s, errorNumber(error));
    event.setString(u"msg"_s, message);
    event.setStrings(u"stack"_s, firstStackEntries(ZYL_Debug::exceptionStack(error)));
    postEvent(event);
}

void Telemetry::exported(const QString &format, const TranscriptDocument &document)
{
    // The window counts its Labs member too, which only opens a web page: nothing exported.
    if (format == u"labs"_s)
        return;
    TelemetryEvent event = baseObject(u"export"_s);
    event.setString(u"format"_s, format);
    event.setInteger(u"length"_s, document.transcript().getLength());
    postEvent(event);
}

void Telemetry::imported(const QString &format)
{
    TelemetryEvent event = baseObject(u"import"_s);
    event.setString(u"format"_s, format);
    postEvent(event);
}

// For "media/talk.mp3?sig=a.b" the cut leaves "media/talk.mp3", the last segment is "talk.mp3" and
// the result is "mp3"; without the cut it would be "b". A segment that ends in a dot gives an
// empty string, not nullopt.
std::optional<QString> Telemetry::urlExtension(const QString &url)
{
    // A query or fragment is no part of the name, and may hold a token.
    const qsizetype end = url.indexOf(QRegularExpression(u"[?#]"_s));
    const QString address = end < 0 ? url : url.left(end);
    const QString segment = address.mid(address.lastIndexOf(u'/') + 1);
    const qsizetype dot = segment.lastIndexOf(u'.');
    if (dot < 0)
        return std::nullopt;
    return segment.mid(dot + 1);
}

void Telemetry::mediaSelected(const MediaReference &media, const MediaAttributes &attributes)
{
    TelemetryEvent event = baseObject(u"media"_s);
    event.setString(u"type"_s, media.type);
    if (media.isKind("file")) {
        if (const std::optional<QString> file = media.getFile()) {
            const QFileInfo info(*file);
            // A missing file or a folder adds no size or extension, but the event still goes out
            // with its type and duration.
            if (info.isFile()) {
                event.setInteger(u"size"_s, info.size());
                event.setString(u"ext"_s, info.suffix());
            }
        }
    } else if (media.isKind("url")) {
        if (const std::optional<QString> extension = urlExtension(media.url))
            event.setString(u"ext"_s, *extension);
    }
    event.setReal(u"duration"_s, attributes.duration);
    if (attributes.hasAudio) {
        // Made directly and not by baseObject, so the nested object carries no name, os or app of
        // its own.
        TelemetryEvent audio;
        audio.setString(u"format"_s, attributes.audioFormat);
        audio.setReal(u"rate"_s, attributes.audioRate);
        event.setObject(u"audio"_s, audio);
    }
    if (attributes.hasVideo) {
        TelemetryEvent video;
        video.setString(u"format"_s, attributes.videoFormat);
        video.setReal(u"fps"_s, attributes.videoFrameRate);
        video.setReal(u"rate"_s, attributes.videoRate);
        video.setInteger(u"height"_s, attributes.height);
        video.setInteger(u"width"_s, attributes.width);
        event.setObject(u"video"_s, video);
    }
    postEvent(event);
}

void Telemetry::whispered(const WhisperUsage &usage)
{
    TelemetryEvent event = baseObject(u"whisper"_s);
    if (const SystemInformation *system = m_services.system)
        addMachine(event, *system);
    event.setString(u"model"_s, usage.model);
    event.setString(u"lang"_s, usage.language);
    event.setBoolean(u"translate"_s, usage.translate);
    event.setBoolean(u"error"_s, usage.error);
    event.setReal(u"duration"_s, usage.mediaDuration);
    event.setReal(u"processing"_s, usage.processingTime);
    // Media time handled per unit of processing time: a duration of 600 processed in 120 gives 5.
    // Zero processing time gives 0.0, since a division by zero would yield a value that JSON
    // cannot hold.
    event.setReal(u"rate"_s,
                  usage.processingTime > 0 ? usage.mediaDuration / usage.processingTime : 0.0);
    postEvent(event);
}

bool Telemetry::sharingAllowed() const
{
    // Fetched anew for each event instead of being kept. With no function set, or a null result,
    // sharing counts as refused.
    const AppPreferences *preferences = m_services.preferences ? m_services.preferences() : nullptr;
    // In the run without a settings file the user has not been asked yet: the default "on"
    // is no consent. A beta build asks the same consent as a release.
    return preferences && !preferences->firstRun() && preferences->shareTelemetryData();
}

void Telemetry::postEvent(const TelemetryEvent &event)
{
    const QByteArray body = event.toJson();
    if (sharingAllowed())
        send(body);
}

// The key's characters are the key bytes: 64 hexadecimal digits make a 64-byte key, and decoding
// them to 32 bytes first would give a different signature. The 32-byte digest becomes 44 Base64
// characters.
QByteArray Telemetry::signature(const QByteArray &body, const QString &key)
{
    return QMessageAuthenticationCode::hash(body, key.toUtf8(), QCryptographicHash::Sha256)
        .toBase64();
}

void Telemetry::send(const QByteArray &body)
{
    if (m_services.collectorUrl.isEmpty() || m_services.signingKey.isEmpty())
        return;
    auto *request = new ServiceRequest(m_network, this);
    request->setLoopbackHttpAllowed(m_services.loopbackHttpAllowed);
    // A request serves one event and is released here, later and not at once because this runs
    // inside its own signal. Status 200 leaves no log line.
    connect(request, &ServiceRequest::finished, this,
            [request](const ServiceRequest::Reply &reply) {
                if (reply.hasStatus() && reply.status != 200)
                    Logger::debug(s_category, u"Unexpected response: %1"_s.arg(reply.status));
                else if (!reply.hasStatus())
                    Logger::debug(s_category,
                                  u"Error %1: %2"_s.arg(reply.errorCode).arg(reply.errorText));
                request->deleteLater();
            });
    const QUrl collector(m_services.collectorUrl + u"/collector/"_s);
    // The signature covers exactly the bytes that are posted, so body must not be changed or
    // serialised again between here and post.
    const QList<ServiceRequest::Header> headers
        = {{"X-Client", "qixnoterra"}, {"Authentication", signature(body, m_services.signingKey)}};
    if (!request->post(collector, body, "application/json", headers, TimeoutMs)) {
        Logger::debug(s_category, u"Not sent: the collector's address is not https"_s);
        request->deleteLater();
    }
}

// mid stops at the end of the list, so a listing of four entries comes back whole.
QStringList Telemetry::firstStackEntries(const QStringList &listing)
{
    return listing.mid(0, 9);
}

// A match may not start after a word character, slash, tilde or dot, so "and/or" stays as it is.
// The last character matched may not be closing punctuation: in "Cannot open /tmp/a.txt: denied"
// only "/tmp/a.txt" is replaced and the colon remains. In a web address the part after the
// scheme's colon is replaced as well.
QString Telemetry::withoutPaths(const QString &message)
{
    // A folder or file name of the user's ("/home/ann/Interviews/x.qixntr", "~/x",
    // "C:\Users\ann\x"), up to a blank or quote; a closing colon, comma or full stop stays.
    static const QRegularExpression path(
        uR"((?<![\w/~.])(?:~?/|[A-Za-z]:[\\/])[^\s"'<>|]*[^\s"'<>|:.,;)\]])"_s);
    QString scrubbed = message;
    scrubbed.replace(path, u"<path>"_s);
    return scrubbed;
}

} // namespace Qix
