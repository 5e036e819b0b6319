/*
 * Passes the start-up's settings calls on to an AppPreferences object that is made only when
 * needed. Loading, saving and the setters create it through ensure(), while the getters never do:
 * until it exists they answer with fixed defaults. Reading a setting early therefore cannot create
 * the preferences before the broadcaster is there.
 */
#include "app/preferencessettings.h"

#include "storage/apppreferences.h"

#include <QDesktopServices>

namespace Qix {

PreferencesSettings::PreferencesSettings(std::function<ZYL_Broadcaster *()> broadcaster,
                                         PreferencesEnvironment *environment)
    : m_broadcaster(std::move(broadcaster))
    , m_environment(environment)
{}

PreferencesSettings::~PreferencesSettings() = default;

AppPreferences &PreferencesSettings::ensure()
{
    // The broadcaster is asked for once, at this moment; whatever it returns then, null included,
    // is what the preferences are built with.
    if (!m_preferences)
        m_preferences = std::make_unique<AppPreferences>(m_broadcaster ? m_broadcaster() : nullptr,
                                                         m_environment);
    return *m_preferences;
}

void PreferencesSettings::setFile(const std::optional<QString> &file)
{
    ensure().setFile(file.value_or(QString()));
}

void PreferencesSettings::load()
{
    ensure().load();
}

bool PreferencesSettings::save()
{
    return bool(ensure().save());
}

bool PreferencesSettings::firstRun() const
{
    // Without preferences the answer is true, as on a first run; the other yes-or-no getters
    // default to true in the same way.
    return !m_preferences || m_preferences->firstRun();
}

QString PreferencesSettings::logLevel() const
{
    return m_preferences ? m_preferences->logLevel() : QStringLiteral("warning");
}

bool PreferencesSettings::autoUpdateEnabled() const
{
    return !m_preferences || m_preferences->autoUpdateEnabled();
}

bool PreferencesSettings::shortcutsEnabled() const
{
    return !m_preferences || m_preferences->shortcutsEnabled();
}

void PreferencesSettings::setShortcutsEnabled(bool value)
{
    ensure().setShortcutsEnabled(value);
}

bool PreferencesSettings::restoreDocumentWindows() const
{
    return !m_preferences || m_preferences->restoreDocumentWindows();
}

QString PreferencesSettings::serverURL() const
{
    return m_preferences ? m_preferences->serverURL() : AppPreferences::productionServerURL();
}

QixWeb PreferencesSettings::web() const
{
    // Built anew on each call from the current serverURL(), so call again after the preferences
    // are loaded rather than keeping an early result.
    return QixWeb(serverURL(),
                  [](const QUrl &address) { return QDesktopServices::openUrl(address); });
}

bool PreferencesSettings::firstTimeLibrary() const
{
    return !m_preferences || m_preferences->firstTimeLibrary();
}

void PreferencesSettings::setFirstTimeLibrary(bool value)
{
    ensure().setFirstTimeLibrary(value);
}

bool PreferencesSettings::showWelcomeSetup() const
{
    return !m_preferences || m_preferences->showWelcomeSetup();
}

void PreferencesSettings::notifyHiddenPreferences()
{
    // Does nothing before the preferences exist; it does not create them.
    if (m_preferences)
        m_preferences->notifyHiddenPreferences();
}

} // namespace Qix
