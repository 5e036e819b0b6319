#pragma once

#include <QString>

namespace Qix {

/// Settings of the build for the maker's web services, read from "service.json" beside the
/// program, which the build writes from its cache variables. They are no preferences: the
/// program never writes them, never logs them and never puts them into a report or an event.
struct ServiceSettings
{
    /// The support e-mail address that bug reports name.
    QString supportEmail;
    /// The telemetry collector's base address (scheme and host); events go to its "/collector/".
    QString collectorUrl;
    /// The shared secret that signs usage events: 64 hexadecimal digits, used as text.
    QString signingKey;
    /// Sent as "X-Beta" with the update feed's request in a beta build: seven lower-case letters.
    QString betaWord;
    /// The Ed25519 public key (44 Base64 characters) that a downloaded update file must be
    /// signed with before anything of it is used.
    QString updateKey;
    /// The update feeds' paths under the service base address.
    QString updateFeed;
    QString updateFeedBeta;

    static constexpr qint64 MaxFileBytes = 64 * 1024;

    /// The settings in the file; a missing or damaged file (logged at WARN) gives empty values.
    static ServiceSettings load(const QString &path);
    /// "service.json" in folder.
    static QString fileIn(const QString &folder);
};

} // namespace Qix
