/*
 * Carries the control's text into the document and from there to disk, as a save, a Save As or a
 * backup, and decides whether a window with unsaved changes may close. Both doSave and autoSave
 * call updateDocument first, because the document writes its own copy of the text and not the
 * control's. The warning about a locked file can lead back into doSave as a Save As. Closing
 * judges a save by the document's dirty mark, not by the number doSave returns.
 */
#include "window/gui/transcriptwindow.h"

#include "base/gui/dialogfactory.h"
#include "base/logger.h"
#include "controls/gui/transcriptfield.h"
#include "controls/gui/typedtext.h"
#include "library/libraryservices.h"
#include "storage/apppreferences.h"
#include "transcript/transcriptcontent.h"
#include "transcript/transcriptdocument.h"

#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace Qix {

bool TranscriptWindow::isLocked(const QString &file) const
{
    if (m_services.fileIsLocked)
        return m_services.fileIsLocked(file);
    // A file that is not there is not locked: saving makes it anew.
    const QFileInfo info(file);
    return info.exists() && !info.isWritable();
}

void TranscriptWindow::updateDocument()
{
    // Cleared by a destructor, so the block also ends when setTranscript leaves through an
    // exception.
    fBlockUpdates = true;
    // The document's notices about the new text must not write it back into the control.
    struct Unblock
    {
        bool &flag;
        ~Unblock() { flag = false; }
    } unblock{fBlockUpdates};
    mDocument.setTranscript(
        TranscriptContent::fromPlainText(typedText(*mMyTranscript->document())));
}

qint64 TranscriptWindow::doSave(bool saveAs)
{
    updateDocument();
    // Kept from before the save, so that a new location can be told from the old one afterwards.
    const QString file = mDocument.file();
    // A Save As skips this check, since the locked file need not be its target. The 0 returned
    // here stands even when the warning's own Save As wrote the document.
    if (!saveAs && !file.isEmpty() && isLocked(file)) {
        doSaveAsWarning(u"Could not save because \""_s + QFileInfo(file).fileName()
                            + u"\" is locked."_s,
                        u"Use File > Save As... to save the document to another location."_s,
                        u"File is Locked"_s);
        return 0;
    }
    const qint64 result = saveAs ? mDocument.saveAs() : mDocument.save();
    const QString saved = mDocument.file();
    // Only a changed path is recorded: a first save from no path to "a.txt" is added, saving
    // "a.txt" again is not.
    if (!saved.isEmpty() && saved != file && m_services.library)
        m_services.library->addDocument(&mDocument);
    if (result == TranscriptDocument::NotWritten)
        displayMessage(u"Could not save the transcript."_s, mDocument.lastSaveError().detail,
                       u"Could Not Save"_s);
    return result;
}

void TranscriptWindow::doSaveAsWarning(const QString &message, const QString &explanation,
                                       const QString &title)
{
    MessageRequest request;
    request.title = title;
    request.message = message;
    request.explanation = explanation;
    request.icon = MessageIcon::Note;
    request.actionCaption = u"Got It"_s;
    request.alternateVisible = true;
    request.alternateCaption = u"Save As..."_s;
    // Escape counts as "Got It", so dismissing the warning saves nothing.
    request.escapePressesAction = true;
    request.parent = this;
    // This goes one level deep at most, because doSave(true) passes over the lock check that leads
    // here.
    if (host().dialogRunner().runMessage(request) == DialogAnswer::Alternate)
        doSave(true);
}

void TranscriptWindow::autoSave()
{
    if (!preferences().autosaveEnabled())
        return;
    updateDocument();
    // A failed backup is only logged, so no dialog interrupts the typing.
    if (const Result<void> written = mDocument.saveBackup(); !written)
        Logger::error(u"file"_s, u"Could not write the backup of "_s + mDocument.title()
                                     + u": "_s + written.error().detail);
}

void TranscriptWindow::checkFileStatus()
{
    if (mDocument.fileIsModified())
        displayMessage(u"File has changed on disk..."_s, QString(), QString());
    updateTitle();
}

// True means the close is cancelled and the window stays.
bool TranscriptWindow::handleCancelClose()
{
    if (!mDocument.isDirty())
        return false;
    switch (askSaveChanges(mDocument.title(), m_services.dialogs)) {
    case SaveChangesPrompt::DontSave:
        // With the mark cleared, a further close request passes the first test and does not ask
        // again.
        mDocument.setDirty(false, false);
        return false;
    case SaveChangesPrompt::Save:
        doSave(false);
        // A failed write or a dismissed Save As keeps the window, its text and its backup.
        return mDocument.isDirty();
    // Every other answer counts as a cancel and falls through to true.
    default:
        break;
    }
    return true;
}

} // namespace Qix
