/*
 * Turns the run's shortcut and device managers into report texts. The managers are looked up at
 * each call, so one made after construction is still found. The stored function is tested before
 * the call, because calling an empty std::function throws; an empty function then counts as no
 * manager.
 */
#include "app/programversion2reportsources.h"

#include "input/inputdevicemanager.h"
#include "input/shortcutmanager.h"

namespace Qix {

ProgramVersion2ReportSources::ProgramVersion2ReportSources(
    std::function<const ShortcutManager *()> shortcuts,
    std::function<const InputDeviceManager *()> devices)
    : m_shortcuts(std::move(shortcuts))
    , m_devices(std::move(devices))
{}

QString ProgramVersion2ReportSources::shortcutsText() const
{
    const ShortcutManager *shortcuts = m_shortcuts ? m_shortcuts() : nullptr;
    return shortcuts ? shortcuts->toString() : QString();
}

QString ProgramVersion2ReportSources::inputMappingsText() const
{
    const InputDeviceManager *devices = m_devices ? m_devices() : nullptr;
    return devices ? devices->toString() : QString();
}

QString ProgramVersion2ReportSources::inputDeviceElementsText() const
{
    const InputDeviceManager *devices = m_devices ? m_devices() : nullptr;
    return devices ? devices->listAllElements() : QString();
}

} // namespace Qix
