/*
 * Tells the user that a job's full transcription cannot be used and offers to save the raw output
 * file. explainError runs the dialog modally; the constructor lays out the text and wires the two
 * buttons. The output file is not read until Save Output is clicked, when saveOutput loads it and
 * passes the bytes to the shared job dialog helpers. OK accepts the dialog, while saving leaves it
 * open.
 */
#include "transcription/gui/invalidwhisperoutputdialog.h"

#include "base/gui/dialogrunner.h"
#include "base/util/boundedfile.h"
#include "transcription/gui/jobdialogsupport.h"

#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace Qix {

InvalidWhisperOutputDialog::InvalidWhisperOutputDialog(const WhisperJob &job,
                                                       const QString &outputFile,
                                                       DialogRunner &dialogs, QWidget *parent)
    : QDialog(parent)
    , m_job(job)
    , m_outputFile(outputFile)
    , m_dialogs(dialogs)
{
    JobDialogSupport::setUpWindow(*this, u"Full Transcript Unavailable"_s, {600, 320}, {64, 64});
    m_title = JobDialogSupport::headingLabel(
        this, u"Full Transcription Unavailable for "_s + m_job.name(), {20, 20, 560, 20});
    m_title->setObjectName(u"TitleLabel"_s);

    m_explanation = new QLabel(explanationText(), this);
    m_explanation->setObjectName(u"Label2"_s);
    m_explanation->setGeometry(20, 52, 560, 216);
    // Plain text keeps the line breaks between the paragraphs as written; rich text would treat
    // them as ordinary space.
    m_explanation->setTextFormat(Qt::PlainText);
    m_explanation->setWordWrap(true);
    m_explanation->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_explanation->setTextInteractionFlags(Qt::NoTextInteraction);

    m_saveOutput = new QPushButton(u"Save Output"_s, this);
    m_saveOutput->setObjectName(u"SaveOutputButton"_s);
    m_saveOutput->setGeometry(371, 280, 117, 20);
    // Keeps Enter with OK even while this button has the focus.
    m_saveOutput->setAutoDefault(false);
    m_ok = new QPushButton(u"OK"_s, this);
    m_ok->setObjectName(u"OKButton"_s);
    m_ok->setGeometry(500, 280, 80, 20);
    m_ok->setDefault(true);
    // OK comes first in the tab order although it is created second and stands on the right.
    setTabOrder(m_ok, m_saveOutput);

    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_saveOutput, &QPushButton::clicked, this, [this] { saveOutput(); });
}

void InvalidWhisperOutputDialog::explainError(const WhisperJob &job, const QString &outputFile,
                                              DialogRunner &dialogs)
{
    InvalidWhisperOutputDialog dialog(job, outputFile, dialogs);
    // Blocks until the dialog ends; the result is ignored because there is no choice to report
    // back.
    dialog.exec();
}

QString InvalidWhisperOutputDialog::explanationText()
{
    // Adjacent literals merge into one paragraph, and the "\n\n" pieces put a blank line between
    // paragraphs. The text names the Save Output button by its label, so a change to that label in
    // the constructor has to be made here too.
    return u"The full transcription with per-word timing is unavailable due to a known issue "
           "that results in invalid JSON data. This sometimes occurs with multi-byte languages "
           "like Chinese. We are working on a solution."_s
           + u"\n\n"_s
           + u"While the full transcription is not available, you can use the \"View Preview\" "
             "button in the transcription window to access the preview version of the "
             "transcription, which should be complete. Within the Preview window, use the "
             "\"Export to QixNoterra\" button to open the preview transcription in a new "
             "QixNoterra document."_s
           + u"\n\n"_s
           + u"Use the \"Save Output\" button in this window to save a copy of the invalid "
             "transcription JSON file for debugging purposes."_s;
}

void InvalidWhisperOutputDialog::saveOutput()
{
    // Reads at most DocumentMaxBytes, and only at the click, so the file must still exist then. On
    // failure the reason is reported and the dialog stays open, so the user can try again.
    const Result<QByteArray> source
        = BoundedFile::read(m_outputFile, BoundedFile::DocumentMaxBytes);
    if (!source) {
        JobDialogSupport::reportFailure(m_dialogs, this, m_outputFile, source.error().detail);
        return;
    }
    // The bytes go on as read, with no JSON parsing, since the content is expected to be invalid.
    // A job named "Interview" suggests "Interview.json".
    JobDialogSupport::saveBytes(m_dialogs, this, JobDialogSupport::JsonFilter,
                                m_job.name() + u".json"_s, source.value());
}

void InvalidWhisperOutputDialog::keyPressEvent(QKeyEvent *event)
{
    // OK is no cancel button: Escape leaves the dialog open.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        // Returning here keeps a bare Escape from QDialog, whose own handler would reject the
        // dialog. Other keys go on to it, so Enter still presses the default button.
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace Qix
