#pragma once

#include "app/appsettings.h"
#include "base/util/qixweb.h"

#include <functional>
#include <memory>

namespace Qix {

class AppPreferences;
class PreferencesEnvironment;
class ZYL_Broadcaster;

/// The start-up's view of the application preferences. The preferences are made on the first
/// setFile(), when the program's broadcaster exists, so their change messages reach it.
class PreferencesSettings : public AppSettings
{
public:
    /// environment: the build and the beta data notice, not owned; none: the standard one.
    explicit PreferencesSettings(std::function<ZYL_Broadcaster *()> broadcaster,
                                 PreferencesEnvironment *environment = nullptr);
    ~PreferencesSettings() override;

    /// None before start-up has reached the preferences.
    AppPreferences *preferences() const { return m_preferences.get(); }

    void setFile(const std::optional<QString> &file) override;
    void load() override;
    bool save() override;
    bool firstRun() const override;
    QString logLevel() const override;
    bool autoUpdateEnabled() const override;
    bool shortcutsEnabled() const override;
    void setShortcutsEnabled(bool value) override;
    bool restoreDocumentWindows() const override;
    QString serverURL() const override;
    /// The maker's pages under serverURL(), opened in the desktop's browser.
    QixWeb web() const;
    bool firstTimeLibrary() const override;
    void setFirstTimeLibrary(bool value) override;
    bool showWelcomeSetup() const override;
    void notifyHiddenPreferences() override;

private:
    AppPreferences &ensure();

    std::function<ZYL_Broadcaster *()> m_broadcaster;
    PreferencesEnvironment *m_environment = nullptr;
    std::unique_ptr<AppPreferences> m_preferences;
};

} // namespace Qix
