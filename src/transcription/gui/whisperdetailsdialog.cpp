#include "transcription/gui/whisperdetailsdialog.h"

#include "base/gui/dialogrunner.h"
#include "base/logger.h"
#include "controls/gui/edgeanchors.h"
#include "transcription/gui/jobdialogsupport.h"
#include "transcription/gui/whisperpaneroles.h"

#include <QJsonDocument>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace Qix {

WhisperDetailsDialog::WhisperDetailsDialog(const WhisperJob &job, DialogRunner &dialogs,
                                           TranscriptPreviewHost *host, QWidget *parent)
    : QDialog(parent)
    , m_job(job)
    , m_dialogs(dialogs)
    , m_host(host)
{
    JobDialogSupport::setUpWindow(*this, u"Untitled"_s, {960, 640}, {320, 240});
    m_label = JobDialogSupport::headingLabel(this, u"Untitled"_s, {20, 20, 920, 20});
    m_label->setObjectName(u"DetailsLabel"_s);

    m_content = new QPlainTextEdit(this);
    m_content->setObjectName(u"Content"_s);
    m_content->setGeometry(20, 52, 920, 535);
    m_content->setReadOnly(true);
    m_content->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    m_content->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_content->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_content->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    QPalette white = m_content->palette();
    white.setColor(QPalette::Base, Qt::white);
    white.setColor(QPalette::Text, Qt::black);
    m_content->setPalette(white);

    m_close = new QPushButton(u"Close"_s, this);
    m_close->setObjectName(u"CloseButton"_s);
    m_close->setGeometry(860, 599, 80, 20);
    m_close->setDefault(true);
    m_save = new QPushButton(u"Save As..."_s, this);
    m_save->setObjectName(u"SaveButton"_s);
    m_save->setGeometry(20, 599, 90, 20);
    m_save->setAutoDefault(false);
    m_export = new QPushButton(u"Export to QixNoterra"_s, this);
    m_export->setObjectName(u"ExportButton"_s);
    m_export->setGeometry(690, 600, 158, 20);
    m_export->setAutoDefault(false);
    m_export->setVisible(false);

    EdgeAnchors::setLocks(m_label, AnchorEdge::Left | AnchorEdge::Top);
    EdgeAnchors::setLocks(m_content, AnchorEdge::Left | AnchorEdge::Top | AnchorEdge::Right
                                         | AnchorEdge::Bottom);
    EdgeAnchors::setLocks(m_close, AnchorEdge::Right | AnchorEdge::Bottom);
    EdgeAnchors::setLocks(m_save, AnchorEdge::Left | AnchorEdge::Bottom);
    EdgeAnchors::setLocks(m_export, AnchorEdge::Left | AnchorEdge::Bottom);

    setTabOrder(m_content, m_close);
    setTabOrder(m_close, m_save);
    setTabOrder(m_save, m_export);

    // Close, Return and Escape all end the modal run by hiding the dialog.
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_save, &QPushButton::clicked, this, [this] { saveToFile(); });
    connect(m_export, &QPushButton::clicked, this, [this] { exportToQixNoterra(); });
}

void WhisperDetailsDialog::showLog(const WhisperJob &job, const QString &text,
                                   DialogRunner &dialogs, TranscriptPreviewHost *host)
{
    WhisperDetailsDialog dialog(job, dialogs, host);
    dialog.displayLog(text);
    dialog.exec();
}

void WhisperDetailsDialog::showRawOutput(const WhisperJob &job, const QString &text,
                                         DialogRunner &dialogs, TranscriptPreviewHost *host)
{
    WhisperDetailsDialog dialog(job, dialogs, host);
    dialog.displayRawOutput(text);
    dialog.exec();
}

void WhisperDetailsDialog::showRawData(const WhisperJob &job, const QJsonObject &data,
                                       DialogRunner &dialogs, TranscriptPreviewHost *host)
{
    WhisperDetailsDialog dialog(job, dialogs, host);
    dialog.displayRawData(data);
    dialog.exec();
}

void WhisperDetailsDialog::displayLog(const QString &text)
{
    display(DisplayType::Log, u"Whisper Logs"_s,
            u"Debugging/error logs from transcoding and transcribing "_s, text);
}

void WhisperDetailsDialog::displayRawData(const QJsonObject &data)
{
    const QString text = data.isEmpty()
                             ? u"{}"_s
                             : QString::fromUtf8(QJsonDocument(data).toJson(QJsonDocument::Indented));
    display(DisplayType::Data, u"Whisper Output"_s,
            u"Raw JSON output from Whisper transcription of "_s, text);
}

void WhisperDetailsDialog::displayRawOutput(const QString &text)
{
    display(DisplayType::Output, u"Whisper Transcription Raw Output"_s,
            u"Raw Transcription Output for "_s, text);
    m_export->setVisible(m_host != nullptr);
}

void WhisperDetailsDialog::display(DisplayType type, const QString &title, const QString &label,
                                   const QString &text)
{
    setWindowTitle(title);
    m_displayType = type;
    m_label->setText(label + m_job.mediaName());
    m_content->setPlainText(text);
}

QString WhisperDetailsDialog::defaultFileName(DisplayType type)
{
    switch (type) {
    case DisplayType::Log:
        return u"log.txt"_s;
    case DisplayType::Data:
        return u"output.json"_s;
    case DisplayType::Output:
        return u"raw_output.txt"_s;
    case DisplayType::None:
        break;
    }
    return {};
}

QString WhisperDetailsDialog::fileFilter(DisplayType type)
{
    return type == DisplayType::Data ? JobDialogSupport::JsonFilter : JobDialogSupport::TextFilter;
}

void WhisperDetailsDialog::saveToFile()
{
    if (m_displayType == DisplayType::None)
        return;
    JobDialogSupport::saveBytes(m_dialogs, this, fileFilter(m_displayType),
                        defaultFileName(m_displayType), m_content->toPlainText().toUtf8());
}

void WhisperDetailsDialog::exportToQixNoterra()
{
    if (!m_host)
        return;
    m_host->openTranscriptionPreview(m_job, m_content->toPlainText());
    accept();
}

} // namespace Qix
