#pragma once

#include "storage/preferencesenvironment.h"

#include <functional>

namespace Qix {

/// The preferences' view of the running program: its build (beta or not) and the beta data
/// notice as a window.
class ProgramPreferencesEnvironment : public PreferencesEnvironment
{
public:
    /// openTelemetryPage: the page on collected usage data, for the notice's button.
    explicit ProgramPreferencesEnvironment(std::function<void()> openTelemetryPage,
                                           bool beta = false);

    bool isBetaBuild() const override { return m_beta; }
    /// The "Beta Releases and Data Collection" notice, modal; returns once it is dismissed.
    void showBetaDataNotice() override;

private:
    std::function<void()> m_openTelemetryPage;
    bool m_beta;
};

} // namespace Qix
