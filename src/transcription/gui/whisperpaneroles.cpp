/*
 * Puts real Qt windows behind the pane's role interfaces: the one-line question becomes a
 * QInputDialog, and each job view goes to a static function of a dialog class. The forwarding
 * object adds just the dialog runner and, for the log and raw views, the preview host.
 */
#include "transcription/gui/whisperpaneroles.h"

#include "transcription/gui/invalidwhisperoutputdialog.h"
#include "transcription/gui/whisperdetailsdialog.h"

#include <QInputDialog>
#include <QLineEdit>

namespace Qix {

OneLineQuestion::~OneLineQuestion() = default;
TranscriptPreviewHost::~TranscriptPreviewHost() = default;
WhisperJobDialogs::~WhisperJobDialogs() = default;

std::optional<QString> InputDialogQuestion::ask(const QString &title, const QString &prompt,
                                                const QString &answer)
{
    bool confirmed = false;
    // The guarded parent reads as null once its widget is destroyed, and the question then opens
    // without a parent.
    const QString text = QInputDialog::getText(m_parent ? m_parent->window() : nullptr, title,
                                               prompt, QLineEdit::Normal, answer, &confirmed);
    // The flag alone tells Cancel from a confirmed empty line, which comes back as an empty
    // string.
    if (!confirmed)
        return std::nullopt;
    return text;
}

void ModalWhisperJobDialogs::showLog(const WhisperJob &job, const QString &log)
{
    WhisperDetailsDialog::showLog(job, log, m_dialogs, m_host);
}

void ModalWhisperJobDialogs::showRawOutput(const WhisperJob &job, const QString &output)
{
    WhisperDetailsDialog::showRawOutput(job, output, m_dialogs, m_host);
}

void ModalWhisperJobDialogs::showRawData(const WhisperJob &job, const QJsonObject &data)
{
    WhisperDetailsDialog::showRawData(job, data, m_dialogs, m_host);
}

void ModalWhisperJobDialogs::explainError(const WhisperJob &job, const QString &outputFile)
{
    InvalidWhisperOutputDialog::explainError(job, outputFile, m_dialogs);
}

} // namespace Qix
