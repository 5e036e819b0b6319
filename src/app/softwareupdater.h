#pragma once

#include "base/result.h"
#include "base/util/servicerequest.h"
#include "storage/updatecheckswitch.h"

#include <QByteArray>
#include <QList>
#include <QNetworkAccessManager>
#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>
#include <memory>

namespace Qix {

class AppPreferences;
class DialogRunner;

/// What the update checker works with.
struct SoftwareUpdaterServices
{
    /// The preferences as they are at each check: the automatic check's date. None: no check.
    std::function<AppPreferences *()> preferences;
    /// The service base address, read at each check (the preferences' one, staging when asked).
    std::function<QString()> serverUrl;
    /// Held by reference; must outlive the updater.
    DialogRunner *dialogs = nullptr;
    /// Opens the program's home page, where a newer version is offered.
    std::function<void()> openHomePage;
    /// The installed version, four dotted numbers.
    QString dottedVersion;
    bool beta = false;
    /// The feeds' paths under the service address.
    QString feedPath;
    QString betaFeedPath;
    /// Sent as "X-Beta" with a beta build's request.
    QString betaWord;
    /// The Ed25519 public key, 44 Base64 characters.
    QString updateKey;
    /// Lets the feed come from a plain-http server on 127.0.0.1: the tests' server only.
    bool loopbackHttpAllowed = false;
};

/// Says when a newer version of the program is out and sends the user to its page. It reads the
/// update feed (an appcast) by itself once a week while automatic checks are on, and when the
/// user chooses Help > Check for Updates.... It never downloads or runs anything: the offer opens
/// the home page, never an address from the feed (a download would first have to pass the
/// Ed25519 check against the update key). Without usable settings it is disabled and a manual
/// check shows how to find new versions on the website. Log lines in "sparkle". Main thread.
class SoftwareUpdater : public QObject, public UpdateCheckSwitch
{
    Q_OBJECT

public:
    static constexpr int TimeoutMs = 30000;
    static constexpr qint64 MaxFeedBytes = 1024 * 1024;
    /// How often a long run looks whether the week is over.
    static constexpr int AutomaticLookMs = 6 * 60 * 60 * 1000;

    explicit SoftwareUpdater(SoftwareUpdaterServices services, QObject *parent = nullptr);
    ~SoftwareUpdater() override;

    /// Whether the settings allow checks (a service address, the update key, the beta word).
    bool isEnabled() const { return m_enabled; }
    /// False while disabled.
    bool automaticUpdateCheck() const { return m_enabled && m_automatic; }
    /// Ignored while disabled; switching on checks at once when the week is over.
    void setAutomaticUpdateCheck(bool enabled) override;
    /// A check the user asked for; says so also when there is nothing newer.
    void manualUpdateCheck();
    /// Stops a check under way (the program is closing).
    void cleanup();
    bool isChecking() const { return m_request && m_request->isRunning(); }

    /// The feed's address: the service address and the build's feed path.
    QUrl feedUrl() const;
    /// The newest version the feed offers, four or fewer dotted numbers. Fails for a feed that
    /// is no appcast, holds a document type declaration, or offers no version.
    static Result<QString> newestVersion(const QByteArray &feed);
    /// Below 0 when a is older than b, 0 when equal, above 0 when newer (missing parts are 0).
    static int compareVersions(const QString &a, const QString &b);
    /// Whether text is a Base64 Ed25519 public key (32 bytes).
    static bool isUpdateKey(const QString &text);

signals:
    /// A check has ended, whatever its outcome (tests).
    void checkFinished();

private:
    enum class Kind { Automatic, Manual };

    void check(Kind kind);
    void automaticCheckIfDue();
    void feedArrived(const ServiceRequest::Reply &reply);
    void failed(const QString &why);
    void offer(const QString &version);
    void notifyDisabledUpdater();
    void tell(const QString &message, const QString &explanation);

    SoftwareUpdaterServices m_services;
    QNetworkAccessManager m_network;
    std::unique_ptr<ServiceRequest> m_request;
    QTimer m_weekly;
    Kind m_kind = Kind::Automatic;
    bool m_enabled = false;
    bool m_automatic = false;
};

} // namespace Qix
