#pragma once

#include <QDateTime>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>

namespace Qix {

class AppDocument;
class AppSettings;
class DialogRunner;
class DialogUtilities;
class DocumentSource;
class DocumentWindow;
class DocumentWindowHost;
class Scheduler;
class StartupHooks;
class TextAreaPlugin;

/// Everything the application object works through, built once by the program (or a test)
/// and outliving the application object.
struct AppServices
{
    Scheduler &scheduler;
    DialogRunner &dialogRunner;
    DialogUtilities &dialogs;
    DocumentSource &documents;
    AppSettings &settings;
    StartupHooks &hooks;
    /// The requirements check; true when the system has what the program needs. It shows its
    /// own dialog when something is missing.
    std::function<bool()> meetsSystemRequirements = {};
    /// Physical key state at this moment.
    std::function<bool()> shiftHeld = {};
    std::function<bool()> altHeld = {};
    /// Ends the event loop with an exit code.
    std::function<void(int)> exitEventLoop = {};
    std::function<QDateTime()> now = [] { return QDateTime::currentDateTime(); };
    /// Hands an address to the desktop (web pages, folders); QDesktopServices when unset.
    std::function<bool(const QUrl &)> openUrl = {};
    /// The program's own folder (debug marker, help folder).
    QString programFolder = {};
    /// The text-area plug-in, loaded at start-up; none when it could not be loaded.
    TextAreaPlugin *textAreaPlugin = nullptr;
    /// Makes the window of a document, hidden, for that host; unset: a PlainDocumentWindow.
    std::function<DocumentWindow *(std::unique_ptr<AppDocument> document,
                                   DocumentWindowHost &host)>
        createDocumentWindow = {};
};

} // namespace Qix
