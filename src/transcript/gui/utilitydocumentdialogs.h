/*
 * Declares an adapter that lets document code ask for dialogs through an abstract interface while
 * the program's shared dialog object does the work.
 */
#pragma once

#include "transcript/documentdialogs.h"

namespace Qix {

class DialogUtilities;

/// The document's dialogs through the program's common dialogs.
class UtilityDocumentDialogs : public DocumentDialogs
{
public:
    explicit UtilityDocumentDialogs(DialogUtilities &dialogs)
        : m_dialogs(dialogs)
    {}

    std::optional<QString> saveDocumentAs(const QString &currentFile,
                                          const QString &suggestedName) override;
    void displayMessage(const QString &message, const QString &explanation,
                        const QString &title) override;

private:
    // Not owned; it must outlive this adapter.
    DialogUtilities &m_dialogs;
};

} // namespace Qix
