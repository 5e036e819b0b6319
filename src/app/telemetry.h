#pragma once

#include "app/telemetryevent.h"
#include "transcription/whisperusage.h"

#include <QByteArray>
#include <QNetworkAccessManager>
#include <QObject>
#include <QSet>
#include <QString>
#include <QUrl>

#include <exception>
#include <functional>
#include <optional>

namespace Qix {

class AppPreferences;
class SystemInformation;
class TranscriptDocument;
struct MediaAttributes;
class MediaReference;

/// What the usage events are sent with.
struct TelemetryServices
{
    /// The preferences as they are at each event; none drops the event.
    std::function<AppPreferences *()> preferences;
    /// Held by reference; must outlive the telemetry.
    SystemInformation *system = nullptr;
    /// The collector's base address; events go to its "/collector/". Empty: nothing is sent.
    QString collectorUrl;
    /// The signing key, 64 hexadecimal digits used as text. Empty: nothing is sent.
    QString signingKey;
    /// The program's display version ("3.0.1.430").
    QString version;
    /// Lets events reach a plain-http server on 127.0.0.1: the tests' server only.
    bool loopbackHttpAllowed = false;
};

/// The usage events: "launch", "error", "export", "import", "media" and "whisper", each one small
/// JSON object posted once, signed, to the maker's collector. An event goes out only while the
/// user shares usage data ("share.telemetry"), never in the run that started without a settings
/// file (the user has not chosen yet), in beta builds too. Nothing is retried; an outcome is
/// only a DEBUG line in "telemetry". Events carry no document text, name or path. Main thread.
class Telemetry : public QObject, public WhisperUsageSink
{
    Q_OBJECT

public:
    static constexpr int TimeoutMs = 10000;

    explicit Telemetry(TelemetryServices services, QObject *parent = nullptr);
    ~Telemetry() override;

    void launched();
    /// Once per run for an error of the same type and message.
    void errored(std::exception_ptr error);
    void exported(const QString &format, const TranscriptDocument &document);
    void imported(const QString &format);
    void mediaSelected(const MediaReference &media, const MediaAttributes &attributes);
    bool sharingAllowed() const override;
    void whispered(const WhisperUsage &usage) override;

    /// "name", "os" and "app".
    TelemetryEvent baseObject(const QString &name) const;
    /// Serialises the event and sends it when the user allows it.
    void postEvent(const TelemetryEvent &event);

    /// The "Authentication" header: Base64 of the HMAC-SHA-256 of body under key (as text).
    static QByteArray signature(const QByteArray &body, const QString &key);
    /// The entries of a stack listing that an "error" event carries: at most the first nine.
    static QStringList firstStackEntries(const QStringList &listing);
    /// Absolute paths in an error's message replaced by "<path>".
    static QString withoutPaths(const QString &message);
    /// The extension of a media address: after the last "." of its last segment, before any
    /// "?" or "#"; none when the segment has no ".".
    static std::optional<QString> urlExtension(const QString &url);

private:
    void send(const QByteArray &body);

    TelemetryServices m_services;
    QNetworkAccessManager m_network;
    QSet<QString> m_reportedErrors;
};

} // namespace Qix
