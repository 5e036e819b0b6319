#pragma once

#include "transcription/whisperjob.h"

#include <QDialog>
#include <QString>

class QLabel;
class QPushButton;

namespace Qix {

class DialogRunner;

/// Tells the user that a job's full transcription cannot be shown because the recognizer wrote
/// a result file that does not read, points to the preview, and offers to save a copy of the
/// file as it is. It never removes the file itself.
class InvalidWhisperOutputDialog : public QDialog
{
    Q_OBJECT

public:
    /// dialogs runs the save dialog and the failure box; held by reference.
    InvalidWhisperOutputDialog(const WhisperJob &job, const QString &outputFile,
                               DialogRunner &dialogs, QWidget *parent = nullptr);

    /// Shows a new dialog modally and returns once it is dismissed.
    static void explainError(const WhisperJob &job, const QString &outputFile,
                             DialogRunner &dialogs);

    /// "Save Output": the result file copied byte for byte to a file the user picks (the job's
    /// name + ".json" proposed), replacing it whole. The dialog stays open.
    void saveOutput();

    /// The three paragraphs of the explanation.
    static QString explanationText();

    QLabel *titleLabel() const { return m_title; }
    QLabel *explanationLabel() const { return m_explanation; }
    QPushButton *saveOutputButton() const { return m_saveOutput; }
    QPushButton *okButton() const { return m_ok; }

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    WhisperJob m_job;
    QString m_outputFile;
    DialogRunner &m_dialogs;
    QLabel *m_title = nullptr;
    QLabel *m_explanation = nullptr;
    QPushButton *m_saveOutput = nullptr;
    QPushButton *m_ok = nullptr;
};

} // namespace Qix
