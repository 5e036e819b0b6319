#pragma once

#include "app/appdocument.h"
#include "base/gui/dialogrunner.h"

#include <QMainWindow>
#include <QString>

#include <memory>

class QLabel;
class QPlainTextEdit;

namespace Qix {

class DialogRunner;
class DialogUtilities;
class MenuRegistry;
class WhisperJob;

/// What a document window asks of the application when it is closed.
class DocumentWindowHost
{
public:
    virtual ~DocumentWindowHost();
    virtual bool appQuitting() const = 0;
    /// True (and the quit scheduled) when window is the only visible application window.
    virtual bool isLastAppWindowClosing(QWidget *window) = 0;
    virtual DialogRunner &dialogRunner() = 0;
    /// The program's menu bar, from which the window takes its own; none shows no bar.
    virtual MenuRegistry *menuRegistry() = 0;
    /// The common dialogs; none asks through the dialog runner alone.
    virtual DialogUtilities *dialogUtilities() { return nullptr; }
};

/// The window of one open document, as the application sees it: it owns the document, answers
/// the close question, tells whether it shows a file and whether it is the untouched first
/// window of a run. Its controls sit in the central widget. Made hidden; deletes itself when
/// closed.
class DocumentWindow : public QMainWindow
{
    Q_OBJECT

public:
    ~DocumentWindow() override;

    AppDocument *document() const { return m_document.get(); }
    /// Shows a recorded transcription job without running anything; a window without a
    /// transcription pane ignores it.
    virtual void handleOpenWhisper(const WhisperJob &job) { Q_UNUSED(job); }
    /// Whether the window could take a transcription request for its media now.
    virtual bool readyToTranscribe() const { return false; }

    /// The close question: true refuses.
    virtual bool handleCancelClose() = 0;
    /// Whether the document lives in file (sameFile).
    virtual bool representsFile(const QString &file) const;
    void setDefaultWindow();
    bool isDefaultWindow() const { return m_defaultNewWindow; }
    /// The first untitled window of a run, not typed into, saved, moved or resized.
    virtual bool untouched() const;
    /// Left, top, width and height joined by ",".
    QString windowGeometry() const;
    /// Shows the document's title and text again (after a save or a new media file).
    virtual void refresh() = 0;

    /// Two paths name one file: canonical paths when they exist, cleaned absolute ones else;
    /// letter case counts. Two empty paths (no file) are the same, one empty one is not.
    static bool sameFile(const QString &a, const QString &b);

protected:
    DocumentWindow(std::unique_ptr<AppDocument> document, DocumentWindowHost &host,
                   QWidget *parent = nullptr);

    DocumentWindowHost &host() const { return m_host; }
    /// The save-changes question for the document over this window, through dialogs (none:
    /// the host's): SaveChangesPrompt::Save, DontSave or Cancel.
    int askSaveChanges(const QString &title, DialogUtilities *dialogs = nullptr);

    /// The close request: while the application quits the window closes without asking; the
    /// last visible application window turns its close into a quit; else handleCancelClose.
    void closeEvent(QCloseEvent *event) override;

private:
    std::unique_ptr<AppDocument> m_document;
    DocumentWindowHost &m_host;
    bool m_defaultNewWindow = false;
    QString m_defaultGeometry;
};

/// The simplest document window: the title and the text, editable, under the program's menu
/// bar, where it answers Close Window and Save. The application makes it when no other kind of
/// window is given.
class PlainDocumentWindow : public DocumentWindow
{
    Q_OBJECT

public:
    PlainDocumentWindow(std::unique_ptr<AppDocument> document, DocumentWindowHost &host,
                        QWidget *parent = nullptr);
    ~PlainDocumentWindow() override;

    /// A dirty document asks Save / Don't Save / Cancel; Save refuses unless the document was
    /// really written.
    bool handleCancelClose() override;
    void refresh() override;
    /// File > Save: saves the document, telling the user when it could not be written.
    AppDocument::SaveOutcome save();

private:
    void installMenus();
    void reportSaveFailure();

    QLabel *m_titleLabel = nullptr;
    QPlainTextEdit *m_text = nullptr;
    bool m_loading = false;
};

} // namespace Qix
