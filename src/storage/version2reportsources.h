#pragma once

#include <QString>

namespace Qix {

/// What the older preferences' diagnostic report lists beside the stored keys; supplied by the
/// shortcut and input-device subsystems. Each text holds its own line breaks.
class Version2ReportSources
{
public:
    virtual ~Version2ReportSources() = default;

    /// One "name: trigger" line per shortcut of the user's set.
    virtual QString shortcutsText() const = 0;
    /// One line per input element of the device manager.
    virtual QString inputMappingsText() const = 0;
    /// One line per game-input device, with "(ignored, active)" marks.
    virtual QString inputDeviceElementsText() const = 0;
};

} // namespace Qix
