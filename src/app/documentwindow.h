#pragma once

#include "app/appdocument.h"

#include <QString>
#include <QWidget>

#include <memory>

class QLabel;
class QPlainTextEdit;

namespace Qix {

class DialogRunner;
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
};

/// The window of one open document: for now its title and its text, editable, under the
/// program's menu bar, where it answers Close Window and Save. It owns its document and is made
/// hidden.
class DocumentWindow : public QWidget
{
    Q_OBJECT

public:
    DocumentWindow(std::unique_ptr<AppDocument> document, DocumentWindowHost &host,
                   QWidget *parent = nullptr);
    ~DocumentWindow() override;

    AppDocument *document() const { return m_document.get(); }
    /// Shows a recorded transcription job without running anything; a window without a
    /// transcription pane ignores it.
    virtual void handleOpenWhisper(const WhisperJob &job) { Q_UNUSED(job); }

    /// The close question: true refuses. A dirty document asks Save / Don't Save / Cancel;
    /// Save refuses unless the document was really written.
    bool handleCancelClose();
    /// Whether the document lives in file (canonical paths, letter case counts).
    bool representsFile(const QString &file) const;
    void setDefaultWindow();
    bool isDefaultWindow() const { return m_defaultNewWindow; }
    /// The first untitled window of a run, not typed into, saved, moved or resized.
    bool untouched() const;
    /// Left, top, width and height joined by ",".
    QString windowGeometry() const;
    /// Shows the document's title and text again (after a save or a new media file).
    void refresh();
    /// File > Save: saves the document, telling the user when it could not be written.
    AppDocument::SaveOutcome save();

    /// Two paths name one file: canonical paths when they exist, cleaned absolute ones else.
    static bool sameFile(const QString &a, const QString &b);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    std::unique_ptr<AppDocument> m_document;
    DocumentWindowHost &m_host;
    void installMenus();
    void reportSaveFailure();

    QLabel *m_titleLabel = nullptr;
    QPlainTextEdit *m_text = nullptr;
    bool m_loading = false;
    bool m_defaultNewWindow = false;
    QString m_defaultGeometry;
};

} // namespace Qix
