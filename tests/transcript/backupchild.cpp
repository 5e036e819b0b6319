// Edits a saved document with automatic backups on, one edit after another, until killed.
// Every third edit writes the backup ("backup N"), every tenth saves the document ("saved N").
// Arguments: document file, backup folder.
#include "transcript/documentbackups.h"
#include "transcript/documentdialogs.h"
#include "transcript/documentpreferences.h"
#include "transcript/documentservices.h"
#include "transcript/transcriptdocument.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QString>

#include <cstdio>

namespace {

// Answers the save dialog with one fixed file, so the first save of the untitled document reaches
// the path from the command line without a user. Messages are dropped.
class SaveTo : public Qix::DocumentDialogs
{
public:
    explicit SaveTo(QString file)
        : m_file(std::move(file))
    {}
    std::optional<QString> saveDocumentAs(const QString &, const QString &) override
    {
        return m_file;
    }
    void displayMessage(const QString &, const QString &, const QString &) override {}

private:
    QString m_file;
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s document backup-folder\n", argv[0]);
        return 2;
    }
    const QString file = QString::fromLocal8Bit(argv[1]);
    Qix::DefaultDocumentPreferences preferences;
    SaveTo dialogs(file);
    Qix::DocumentBackups backups(QString::fromLocal8Bit(argv[2]), QDateTime::currentDateTime());
    Qix::DocumentServices services{preferences, &dialogs, nullptr, &backups, {}, {}};
    Qix::TranscriptDocument document(services);
    QString text;
    document.setTranscript(Qix::TranscriptContent::fromPlainText(text));
    // Has to succeed before "ready" goes out, because from then on the parent may kill the process
    // and still expects a document that opens. The text is empty here, so that document holds zero
    // edits.
    if (document.save() != Qix::TranscriptDocument::Written)
        return 1;
    std::printf("ready\n");
    // Output to a pipe is block-buffered, so without the flush a line would stay in the process
    // and vanish with a kill.
    std::fflush(stdout);
    for (long long edit = 1;; ++edit) {
        text += QStringLiteral("edit %1 = \\n\r\n").arg(edit);
        document.setTranscript(Qix::TranscriptContent::fromPlainText(text));
        if (edit % 3 == 0) {
            if (!document.saveBackup())
                return 1;
            // Printed after saveBackup has returned true, so the number never runs ahead of the
            // backup.
            std::printf("backup %lld\n", edit);
            std::fflush(stdout);
        }
        if (edit % 10 == 0) {
            if (document.save() != Qix::TranscriptDocument::Written)
                return 1;
            std::printf("saved %lld\n", edit);
            std::fflush(stdout);
        }
    }
}
