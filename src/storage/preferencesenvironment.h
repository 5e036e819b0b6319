#pragma once

#include <QDateTime>
#include <QString>

namespace Qix {

/// What the preferences ask of the rest of the program: the clock, the build, the beta data
/// notice and the screen's appearance. The base class answers for this build (no beta, light
/// appearance, real clock); the application or a test overrides what it needs.
class PreferencesEnvironment
{
public:
    /// The build number that the welcome wizard stores once it has been seen.
    static constexpr qint64 BuildNumber = QIX_BUILD_NUMBER;

    virtual ~PreferencesEnvironment();

    /// The current local date and time.
    virtual QDateTime now() const;
    virtual bool isBetaBuild() const;
    /// The four version numbers joined by ".": the program version and the build number, as
    /// the build sets them ("3.0.1.430").
    virtual QString dottedVersion() const;
    /// Shows the notice on data collected from beta builds; here only a log line, as no window
    /// exists in the core.
    virtual void showBetaDataNotice();
    /// Whether the screen uses the dark appearance (named colours have a pair).
    virtual bool darkAppearance() const;

    /// The shared instance used when a caller gives none.
    static PreferencesEnvironment &standard();
};

} // namespace Qix
