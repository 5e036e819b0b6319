#pragma once

#include "base/util/boundedfile.h"

#include <QDialog>

#include <optional>

QT_BEGIN_NAMESPACE
class QPushButton;
QT_END_NAMESPACE

namespace Qix {

class DialogRunner;
class DocumentDialogs;
class DocumentPreferences;
class LoggingTextarea;

/// "Media File": a diagnostic report on a transcript document file's saved media reference:
/// what it holds and whether each of its three ways of finding the file (native path, path
/// from the document, save info) finds it, each tried on its own. It only reads the chosen
/// file; no document window opens and no open document is consulted. Main thread.
class DebugMediaFileReferenceDialog : public QDialog
{
    Q_OBJECT

public:
    /// Larger files are no transcript of ours; the report says it could not open them. The
    /// document reader's own cap.
    static constexpr qint64 MaximumFileBytes = BoundedFile::DocumentMaxBytes;

    /// Asks for a transcript document and, unless cancelled, shows the report on it modally
    /// with no parent; returns when it is closed. dialogs shows the document model's message
    /// for a file that is not one of the program's documents (none: no message).
    static void inspectFile(DialogRunner &runner, const DocumentPreferences &preferences,
                            DocumentDialogs *dialogs);

    DebugMediaFileReferenceDialog(const DocumentPreferences &preferences, DocumentDialogs *dialogs,
                                  QWidget *parent = nullptr);
    ~DebugMediaFileReferenceDialog() override;

    /// Writes the whole report on file (none: an error line) into the log.
    void openFile(const std::optional<QString> &file);
    /// One line under label: whether file names an existing item.
    void reportOnFile(const std::optional<QString> &file, const QString &label);

    QPushButton *DoneButton() const { return mDoneButton; }
    LoggingTextarea *LogField() const { return mLogField; }

private:
    void DoneButton_Action();

    const DocumentPreferences &m_preferences;
    DocumentDialogs *m_dialogs;
    QPushButton *mDoneButton = nullptr;
    LoggingTextarea *mLogField = nullptr;
};

} // namespace Qix
