#pragma once

#include "transcription/whisperjob.h"

#include <QDialog>
#include <QJsonObject>
#include <QString>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace Qix {

class DialogRunner;
class TranscriptPreviewHost;

/// Shows one text of a transcription job for reading: its log, its raw output (the preview of
/// the transcription) or the raw JSON data of its result, which the user can save to a file.
/// The raw output can also be opened as a new transcript ("Export to QixNoterra").
class WhisperDetailsDialog : public QDialog
{
    Q_OBJECT

public:
    enum class DisplayType { None, Log, Data, Output };

    /// dialogs runs the save dialog and the failure box; host (may be null, which hides the
    /// export) opens the preview. Both are held by reference.
    WhisperDetailsDialog(const WhisperJob &job, DialogRunner &dialogs,
                         TranscriptPreviewHost *host = nullptr, QWidget *parent = nullptr);

    /// Each shows a new dialog modally and returns once it is dismissed.
    static void showLog(const WhisperJob &job, const QString &text, DialogRunner &dialogs,
                        TranscriptPreviewHost *host = nullptr);
    static void showRawOutput(const WhisperJob &job, const QString &text, DialogRunner &dialogs,
                              TranscriptPreviewHost *host = nullptr);
    static void showRawData(const WhisperJob &job, const QJsonObject &data,
                            DialogRunner &dialogs, TranscriptPreviewHost *host = nullptr);

    void displayLog(const QString &text);
    /// The object in expanded form; {} shows as "{}".
    void displayRawData(const QJsonObject &data);
    void displayRawOutput(const QString &text);

    /// "Save As...": the shown text, as it stands, in UTF-8. A failure is logged ("whisper")
    /// and shown as "Save failed: " and the reason; the dialog stays open either way.
    void saveToFile();
    /// Opens the shown text as a new transcript and closes the dialog.
    void exportToQixNoterra();

    DisplayType displayType() const { return m_displayType; }
    /// What "Save As..." proposes for the view.
    static QString defaultFileName(DisplayType type);
    static QString fileFilter(DisplayType type);

    QLabel *detailsLabel() const { return m_label; }
    QPlainTextEdit *content() const { return m_content; }
    QPushButton *closeButton() const { return m_close; }
    QPushButton *saveButton() const { return m_save; }
    QPushButton *exportButton() const { return m_export; }

private:
    void display(DisplayType type, const QString &title, const QString &label,
                 const QString &text);

    WhisperJob m_job;
    DialogRunner &m_dialogs;
    TranscriptPreviewHost *m_host;
    DisplayType m_displayType = DisplayType::None;
    QLabel *m_label = nullptr;
    QPlainTextEdit *m_content = nullptr;
    QPushButton *m_close = nullptr;
    QPushButton *m_save = nullptr;
    QPushButton *m_export = nullptr;
};

} // namespace Qix
