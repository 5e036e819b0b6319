#pragma once

#include "storage/version2reportsources.h"

#include <functional>

namespace Qix {

class InputDeviceManager;
class ShortcutManager;

/// The older preferences' report sections from the run's managers: the shortcut set's lines,
/// the device manager's bindings and its devices' elements. A manager the start-up has not
/// made yet gives an empty section.
class ProgramVersion2ReportSources : public Version2ReportSources
{
public:
    /// Each function gives the run's manager, or none; asked afresh for every section.
    ProgramVersion2ReportSources(std::function<const ShortcutManager *()> shortcuts,
                                 std::function<const InputDeviceManager *()> devices);

    QString shortcutsText() const override;
    QString inputMappingsText() const override;
    QString inputDeviceElementsText() const override;

private:
    std::function<const ShortcutManager *()> m_shortcuts;
    std::function<const InputDeviceManager *()> m_devices;
};

} // namespace Qix
