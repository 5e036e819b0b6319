/*
 * Carries the state that a window's plug-in jobs share and offers the steps they have in common.
 * Errors add up in one list until prepareForExport() or prepareForImport() empties it, so one of
 * the two has to run before each job. An export gets its records from createExportDOM() and then
 * populateExportDOM(), and can use selectExportFile() and writeExportFile() for the output. The
 * settings outlast both prepare calls, which is how a chosen file is proposed again in the next
 * job.
 */
#include "formats/foreigndatacontext.h"

#include "base/gui/dialogrunner.h"
#include "base/logger.h"
#include "base/qixassert.h"
#include "base/util/fileutilities.h"
#include "base/util/localfilesystem.h"
#include "formats/basetextformat.h"
#include "media/filetype.h"
#include "media/filetyperegistry.h"
#include "timecode/timecode.h"
#include "transcript/transcriptdocument.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

using namespace Qt::StringLiterals;

namespace Qix {

void PluginSettings::put(const QString &key, qint64 value)
{
    // A refused value is stored by dropping the entry first, so that the second attempt starts
    // from a free key.
    if (!setInteger(key, value)) {
        removeKey(key);
        setInteger(key, value);
    }
}

void PluginSettings::put(const QString &key, const QString &value)
{
    if (!setString(key, value)) {
        removeKey(key);
        setString(key, value);
    }
}

ForeignDataContext::ForeignDataContext(DialogRunner &fileDialogs, PluginDialogs &dialogs)
    : m_fileDialogs(fileDialogs)
    , m_dialogs(dialogs)
{}

CaptionsDOM ForeignDataContext::createExportDOM() const
{
    CaptionsDOM dom;
    dom.setParseOutPoints(true);
    dom.setParseSpeakers(false);
    dom.setSpeakerDelimiter(u":"_s);
    // Without a document the records still come back with the parse settings above, but with
    // neither rate set.
    QIX_ASSERT(m_document, return dom);
    dom.setSourceFPS(m_document->timecodeFPS());
    dom.setTargetFPS(m_document->timecodeFPS());
    return dom;
}

void ForeignDataContext::populateExportDOM(CaptionsDOM &dom) const
{
    QIX_ASSERT(m_document, return );
    // The target rate is left alone here, so a rate the plug-in set after createExportDOM() holds
    // during the parse.
    const TimeCode end = TimeCode::fromSeconds(m_document->media().finish());
    dom.parse(m_document->transcript().toString(), m_document->timecodeAllowUnbracketed(), end);
}

void ForeignDataContext::prepareForExport()
{
    m_errors.clear();
}

void ForeignDataContext::prepareForImport()
{
    m_errors.clear();
    m_importContent.clear();
    m_importReplacesEverything = false;
}

void ForeignDataContext::reportError(const QString &message)
{
    m_errors.append(message);
}

QString ForeignDataContext::errors() const
{
    return m_errors.join(BaseTextFormat::nativeLineEnding());
}

bool ForeignDataContext::writeExportFile(const QString &file, const QByteArray &bytes)
{
    QSaveFile target(file);
    // The order matters: a failed open or a short write skips commit(), and QSaveFile then
    // discards its temporary file and leaves the existing one untouched.
    if (target.open(QIODevice::WriteOnly) && target.write(bytes) == bytes.size() && target.commit())
        return true;
    Logger::warning(u"formats"_s, u"Could not write "_s + file + u": "_s + target.errorString());
    reportError(u"Could not create the export file."_s);
    return false;
}

QString ForeignDataContext::dialogFilter(const FileType *type)
{
    if (!type)
        return {};
    return FileTypeRegistry::instance().nameFilters(type->toString()).join(u";;"_s);
}

std::optional<QString> ForeignDataContext::selectExportFile(const QString &key,
                                                            const FileType *type)
{
    // Takes the first entry of the semicolon-separated list without its dot, so ".scc;.txt" gives
    // "scc". The desktop proposal below adds its own dot.
    QString ext = type ? type->Extensions.section(u';', 0, 0).trimmed() : QString();
    if (ext.startsWith(u'.'))
        ext.remove(0, 1);

    QString proposal = m_pluginSettings.getString(key, QString());
    if (proposal.isEmpty() && m_document && !m_document->file().isEmpty()) {
        static LocalFileSystem disk;
        const Result<FileItem> sibling
            = FileUtilities::changeExtension(FileItem(disk, m_document->file()), ext);
        if (sibling)
            proposal = sibling->nativePath();
    }
    // Also reached when changeExtension() fails, since the proposal is then still empty.
    if (proposal.isEmpty()) {
        const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
        proposal = QDir(desktop).absoluteFilePath(u"export."_s + ext);
    }

    const QFileInfo info(proposal);
    FileDialogRequest request;
    request.kind = FileDialogKind::Save;
    request.actionCaption = u"Export"_s;
    request.startFolder = info.absolutePath();
    request.suggestedName = info.fileName();
    request.filter = dialogFilter(type);
    const std::optional<QString> chosen = m_fileDialogs.runFileDialog(request);
    if (!chosen || chosen->isEmpty())
        return std::nullopt;
    const QString file = QFileInfo(*chosen).absoluteFilePath();
    // Stored before anything is written, so the choice is proposed again even if the export then
    // fails.
    m_pluginSettings.put(key, file);
    return file;
}

} // namespace Qix
