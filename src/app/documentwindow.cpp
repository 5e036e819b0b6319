/*
 * Ties a window to the one document it owns and decides what happens when the window is closed. A
 * close request goes through closeEvent, which lets the host answer first and only then asks the
 * subclass's handleCancelClose; an accepted close deletes the window, and its destructor closes
 * the document. In the plain window, typing flows from the editor into the document and marks it
 * dirty, while refresh carries title and text back the other way. The m_loading flag keeps the
 * second direction from setting off the first.
 */
#include "app/documentwindow.h"

#include "base/gui/dialogfactory.h"
#include "base/gui/dialogrunner.h"
#include "base/gui/dialogutilities.h"
#include "controls/gui/typedtext.h"
#include "ui/gui/menuregistry.h"
#include "ui/menuhandlers.h"
#include "ui/menumodel.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace Qix {

DocumentWindowHost::~DocumentWindowHost() = default;

// --- DocumentWindow -----------------------------------------------------------------------

DocumentWindow::DocumentWindow(std::unique_ptr<AppDocument> document, DocumentWindowHost &host,
                               QWidget *parent)
    : QMainWindow(parent)
    , m_document(std::move(document))
    , m_host(host)
{
    // An accepted close destroys the window, so it must be created with new, and a pointer kept
    // elsewhere is dangling afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
}

DocumentWindow::~DocumentWindow()
{
    // The subclass part is already destroyed at this point, so closing the document must not lead
    // back to its controls or overrides.
    if (m_document)
        m_document->close();
}

int DocumentWindow::askSaveChanges(const QString &title, DialogUtilities *dialogs)
{
    // Dialogs passed in win over the host's; with neither, the question is put as a message
    // through the host's dialog runner.
    if (DialogUtilities *common = dialogs ? dialogs : m_host.dialogUtilities())
        return common->dlgSaveChanges(title, this);
    return DialogUtilities::saveChangesByMessage(m_host.dialogRunner(), title, this);
}

bool DocumentWindow::sameFile(const QString &a, const QString &b)
{
    if (a.isEmpty() || b.isEmpty())
        return a.isEmpty() && b.isEmpty();
    auto canonical = [](const QString &path) {
        const QFileInfo info(path);
        // canonicalFilePath() resolves symbolic links but is empty for a file that does not exist;
        // a missing "/tmp/a/../b.txt" is then compared as "/tmp/b.txt".
        const QString resolved = info.canonicalFilePath();
        return resolved.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : resolved;
    };
    return canonical(a) == canonical(b);
}

bool DocumentWindow::representsFile(const QString &file) const
{
    return m_document && sameFile(file, m_document->file());
}

QString DocumentWindow::windowGeometry() const
{
    // geometry() leaves out the window frame: a client area at 100,80 sized 640 by 480 gives
    // "100,80,640,480".
    const QRect frame = geometry();
    return QStringLiteral("%1,%2,%3,%4")
        .arg(frame.left())
        .arg(frame.top())
        .arg(frame.width())
        .arg(frame.height());
}

void DocumentWindow::setDefaultWindow()
{
    m_defaultNewWindow = true;
    // A snapshot for untouched() to compare with, so call this once the window has its final place
    // and size.
    m_defaultGeometry = windowGeometry();
}

bool DocumentWindow::untouched() const
{
    if (!m_document || m_document->isDirty() || !m_document->file().isEmpty()
        || !m_defaultNewWindow)
        return false;
    return windowGeometry() == m_defaultGeometry;
}

void DocumentWindow::closeEvent(QCloseEvent *event)
{
    if (m_host.appQuitting()) {
        event->accept();
        return;
    }
    // The order matters: when the host turns the close into a quit, the short circuit skips
    // handleCancelClose and no question is asked here. Either true answer leaves the window open.
    if (m_host.isLastAppWindowClosing(this) || handleCancelClose()) {
        event->ignore();
        return;
    }
    event->accept();
}

// --- PlainDocumentWindow ------------------------------------------------------------------

PlainDocumentWindow::PlainDocumentWindow(std::unique_ptr<AppDocument> doc,
                                         DocumentWindowHost &host, QWidget *parent)
    : DocumentWindow(std::move(doc), host, parent)
{
    resize(640, 480);
    auto *central = new QWidget(this);
    setCentralWidget(central);
    auto *layout = new QVBoxLayout(central);
    installMenus();
    m_titleLabel = new QLabel(central);
    m_titleLabel->setObjectName(QStringLiteral("TitleLabel"));
    QFont bold = m_titleLabel->font();
    bold.setBold(true);
    m_titleLabel->setFont(bold);
    m_text = new QPlainTextEdit(central);
    m_text->setObjectName(QStringLiteral("TranscriptText"));
    layout->addWidget(m_titleLabel);
    layout->addWidget(m_text, 1);
    connect(m_text, &QPlainTextEdit::textChanged, this, [this] {
        // Filling the editor from refresh() emits textChanged too; without the m_loading test,
        // merely showing a document would mark it dirty.
        if (m_loading || !document())
            return;
        document()->setText(typedText(*m_text->document()));
        document()->setDirty(true);
        setWindowModified(true);
    });
    // Comes last because it uses both the label and the editor.
    refresh();
}

PlainDocumentWindow::~PlainDocumentWindow() = default;

void PlainDocumentWindow::installMenus()
{
    MenuRegistry *menus = host().menuRegistry();
    if (!menus)
        return;
    setMenuBar(menus->buildMenuBar(this));
    auto *handlers = new MenuHandlers(MenuHandlers::Role::Window, this);
    handlers->bind(QStringLiteral("FileClose"), [this] {
        // WA_DeleteOnClose deletes through the event loop, so the window still exists when this
        // handler returns.
        close();
        return true;
    });
    handlers->bind(QStringLiteral("FileSave"), [this] {
        save();
        return true;
    });
    handlers->setEnabler([](MenuModel &items) {
        items.setEnabled(QStringLiteral("FileClose"), true);
        items.setEnabled(QStringLiteral("FileSave"), true);
    });
}

void PlainDocumentWindow::refresh()
{
    if (!document())
        return;
    const QString title = document()->title();
    // Qt shows its modified mark at "[*]"; setWindowModified() has no place to show it without
    // that.
    setWindowTitle(title + QStringLiteral("[*] - QixNoterra"));
    setWindowModified(document()->isDirty());
    m_titleLabel->setText(title);
    // setPlainText() resets the cursor and the undo history, so text that already matches, as
    // after a save, is left alone.
    if (typedText(*m_text->document()) != document()->text()) {
        m_loading = true;
        m_text->setPlainText(document()->text());
        m_loading = false;
    }
}

bool PlainDocumentWindow::handleCancelClose()
{
    if (!document() || !document()->isDirty())
        return false;
    switch (askSaveChanges(document()->title())) {
    case SaveChangesPrompt::Save:
        break;
    case SaveChangesPrompt::DontSave:
        // Marks the changes as given up, so another close request does not ask about them again.
        document()->setDirty(false);
        return false;
    default:
        // A question closed without an answer keeps the work, as Cancel does.
        return true;
    }
    // Only a document that was really written may be closed.
    return save() != AppDocument::SaveOutcome::Written;
}

AppDocument::SaveOutcome PlainDocumentWindow::save()
{
    if (!document())
        return AppDocument::SaveOutcome::Cancelled;
    const AppDocument::SaveOutcome outcome = document()->save();
    // A cancelled save falls through both branches: the user already knows, so nothing is
    // reported.
    if (outcome == AppDocument::SaveOutcome::Written)
        refresh();
    else if (outcome == AppDocument::SaveOutcome::NotWritten)
        reportSaveFailure();
    return outcome;
}

void PlainDocumentWindow::reportSaveFailure()
{
    MessageRequest failed;
    failed.title = QStringLiteral("Error Saving File");
    failed.message
        = QStringLiteral("The document \"%1\" could not be saved.").arg(document()->title());
    failed.explanation = document()->lastSaveError();
    failed.icon = MessageIcon::Caution;
    failed.actionCaption = QStringLiteral("OK");
    failed.parent = this;
    host().dialogRunner().runMessage(failed);
}

} // namespace Qix
