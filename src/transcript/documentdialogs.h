#pragma once

#include <QString>

#include <optional>

namespace Qix {

/// The common dialogs a document asks: the save dialog and a message. gui/ fills it in over
/// DialogUtilities; tests script the answers. Main thread only.
class DocumentDialogs
{
public:
    virtual ~DocumentDialogs();

    /// The save dialog for a transcript document, starting beside currentFile (may be empty),
    /// proposing suggestedName; the chosen absolute path, or nothing when cancelled.
    virtual std::optional<QString> saveDocumentAs(const QString &currentFile,
                                                  const QString &suggestedName)
        = 0;
    virtual void displayMessage(const QString &message, const QString &explanation,
                                const QString &title)
        = 0;
};

} // namespace Qix
