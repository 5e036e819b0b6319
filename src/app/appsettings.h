#pragma once

#include <QString>

#include <optional>

namespace Qix {

/// What start-up reads and writes of the application preferences ("settings.json").
class AppSettings
{
public:
    virtual ~AppSettings();

    virtual void setFile(const std::optional<QString> &file) = 0;
    /// Reads the file; missing or rejected, every key reads its default.
    virtual void load() = 0;
    virtual bool save() = 0;

    /// True until load() read an existing settings file.
    virtual bool firstRun() const = 0;
    virtual QString logLevel() const = 0;       ///< "log.level", default "warning"
    virtual bool autoUpdateEnabled() const = 0; ///< "autoupdate.enabled", default true
    virtual bool shortcutsEnabled() const = 0;  ///< "shortcuts.enabled", default true
    virtual void setShortcutsEnabled(bool value) = 0;
    /// "restore.documents", default true: documents reopen at launch.
    virtual bool restoreDocumentWindows() const = 0;
    /// The service base address of the maker's web pages (no trailing "/").
    virtual QString serverURL() const = 0;
    virtual bool firstTimeLibrary() const = 0;  ///< "first.time.library", default true
    virtual void setFirstTimeLibrary(bool value) = 0;
    virtual bool showWelcomeSetup() const = 0; ///< "welcome.last_build" below 390
    /// Logs a NOTIFY line for each hidden preference that is set.
    virtual void notifyHiddenPreferences() = 0;
};

} // namespace Qix
