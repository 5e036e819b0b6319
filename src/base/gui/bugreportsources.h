#pragma once

#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace Qix {

/// One transcript window as the bug report lists it.
struct BugReportWindow
{
    QString title;
    /// The media information of the window's current provider as JSON text; none when the
    /// window has no provider. May throw.
    std::function<std::optional<QString>()> mediaInformationJson;
};

/// The program state that a bug report describes. Each function may throw; the report guards
/// every section on its own. The defaults describe a program that has loaded nothing.
class BugReportSources
{
public:
    virtual ~BugReportSources() = default;

    /// The preferences as JSON text; none when they are not loaded.
    virtual std::optional<QString> preferencesJson() { return std::nullopt; }
    /// The shortcut set's model as JSON text; none when there is no shortcut manager.
    virtual std::optional<QString> shortcutsJson() { return std::nullopt; }
    /// One line per connected input device; none when there is no input-device manager.
    virtual std::optional<QString> inputDeviceElements() { return std::nullopt; }
    /// The transcript windows, front to back; none when there is no window manager.
    virtual std::optional<QList<BugReportWindow>> transcriptWindows() { return std::nullopt; }
};

} // namespace Qix
