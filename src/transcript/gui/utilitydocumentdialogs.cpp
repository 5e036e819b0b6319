/*
 * Forwards the document's save and message requests to the common dialogs with the arguments
 * unchanged, and returns the chosen file, or nothing, just as the save dialog gives it.
 */
#include "transcript/gui/utilitydocumentdialogs.h"

#include "base/gui/dialogutilities.h"

namespace Qix {

std::optional<QString> UtilityDocumentDialogs::saveDocumentAs(const QString &currentFile,
                                                              const QString &suggestedName)
{
    return m_dialogs.dlgSaveDocumentAs(currentFile, suggestedName);
}

void UtilityDocumentDialogs::displayMessage(const QString &message, const QString &explanation,
                                            const QString &title)
{
    m_dialogs.dlgDisplayMessage(message, explanation, title);
}

} // namespace Qix
