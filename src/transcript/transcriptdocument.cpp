/*
 * Holds a transcript's text, media reference and settings in a keyed model and moves them to and
 * from disk through a file backend. Setters store under a key, and keyChanged() turns a reported
 * change into the dirty flag, a Qt signal and a broadcast. Getters for settings fall back to the
 * application preferences while the document has no value of its own. The current backend also
 * holds the file path, so opening, saving under a new name and forgetting the file all work by
 * replacing the backend.
 */
#include "transcript/transcriptdocument.h"

#include "base/logger.h"
#include "base/zyl_broadcaster.h"
#include "base/zyl_message.h"
#include "storage/apppreferences.h"
#include "timecode/timecode.h"
#include "transcript/documentbackups.h"
#include "transcript/documentdialogs.h"
#include "transcript/documentpreferences.h"
#include "transcript/filebackendversion2.h"
#include "transcript/filebackendversion3.h"
#include "transcript/qzdocument.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

using namespace Qt::StringLiterals;

namespace Qix {

namespace Key {
// These names are the model's storage keys and are also what listeners receive in changed(), so
// renaming one affects both.
static const QString Transcript = u"transcript"_s;
static const QString Media = u"media"_s;
static const QString Fps = u"timecode.fps"_s;
static const QString Format = u"timecode.format"_s;
static const QString OmitFrames = u"timecode.omit.frames"_s;
static const QString IncludeSource = u"timecode.include.source"_s;
static const QString AllowUnbracketed = u"timecode.allow.unbracketed"_s;
static const QString Font = u"transcript.font"_s;
static const QString FontSize = u"transcript.font.size"_s;
static const QString PrintMargins = u"print.margins"_s;
static const QString PrintUnits = u"print.units"_s;
static const QString BackupName = u"backup.name"_s;
static const QString WarnedFps = u"already.warned.fps.conflict"_s;
// Only announced, not stored here: it tells listeners that file() and title() may give something
// new.
static const QString VirtualFile = u"virtual.file"_s;
} // namespace Key

static const QString DocumentExtension = u".qixntr"_s;

TranscriptDocument::TranscriptDocument(DocumentServices &services, QObject *parent)
    : QObject(parent)
    , m_services(services)
    , m_backend(std::make_unique<FileBackendVersion2>())
    , m_formats(services.createDataFormat)
{}

TranscriptDocument::~TranscriptDocument() = default;

Result<std::unique_ptr<TranscriptDocument>> TranscriptDocument::openFile(const QString &file,
                                                                         DocumentServices &services)
{
    // The suffix alone picks the backend, letter case ignored; the content is not examined at this
    // point.
    const QString suffix = QFileInfo(file).suffix();
    std::unique_ptr<FileBackend> backend;
    if (suffix.compare(u"qixntr"_s, Qt::CaseInsensitive) == 0)
        backend = std::make_unique<FileBackendVersion2>();
    else if (suffix.compare(u"qixnoterra3"_s, Qt::CaseInsensitive) == 0)
        backend = std::make_unique<FileBackendVersion3>();
    else
        return makeError(ErrorCode::Unsupported, u"unknown file type"_s);
    return openWithBackend(file, std::move(backend), services);
}

Result<std::unique_ptr<TranscriptDocument>>
TranscriptDocument::openWithBackend(const QString &file, std::unique_ptr<FileBackend> backend,
                                    DocumentServices &services)
{
    const QString path = QFileInfo(file).absoluteFilePath();
    auto document = std::make_unique<TranscriptDocument>(services);
    // Reading builds the model; nobody listens yet, and nothing of it is an edit.
    document->disableChangeEvents();
    const Result<void> read = backend->read(*document, path);
    document->enableChangeEvents();
    // Checked after change events are on again. On failure the half-filled document is destroyed
    // with its pointer and the caller gets only the error.
    if (!read)
        return read.error();
    // The path and backend are attached only after a successful read; until then the document
    // keeps the backend from its constructor.
    backend->setFile(path);
    document->m_backend = std::move(backend);
    document->awaitingNewMediaLoad = false;
    // Set directly instead of through setDirty(), so opening sends no dirty notice.
    document->m_dirty = false;
    return document;
}

QString TranscriptDocument::file() const
{
    return m_backend ? m_backend->file() : QString();
}

void TranscriptDocument::forgetFile()
{
    // The new backend has been given no path, so title() falls back to "untitled" and the next
    // save() asks for a name. The dirty flag is left alone.
    m_backend = std::make_unique<FileBackendVersion2>();
    announceChange(Key::VirtualFile);
}

QString TranscriptDocument::title() const
{
    const QString path = file();
    if (!path.isEmpty())
        return QFileInfo(path).fileName();
    // The first untitled document carries no number; index 2 gives "untitled 2".
    if (m_untitledIndex < 2)
        return u"untitled"_s;
    return u"untitled "_s + QString::number(m_untitledIndex);
}

void TranscriptDocument::setDirty(bool dirty, bool force)
{
    // Repeated calls with the same state are silent unless force is set, which sends the notices
    // again.
    if (dirty == m_dirty && !force)
        return;
    m_dirty = dirty;
    emit dirtyChanged(m_dirty);
    broadcast(u"transcript.dirty"_s, {m_dirty});
}

void TranscriptDocument::announceChange(const QString &key)
{
    emit changed(key);
    broadcast(u"transcript.change"_s, {key});
}

void TranscriptDocument::broadcast(const QString &type, const QVariantList &params)
{
    if (m_services.broadcaster)
        m_services.broadcaster->broadcastMessage(ZYL_Message(this, type, params));
}

void TranscriptDocument::keyChanged(const QString &key)
{
    // The flag is set before the announcement, so a listener reacting to the key already finds the
    // document dirty. The announcement goes out even when the flag was set before.
    setDirty(true, false);
    announceChange(key);
}

TranscriptContent TranscriptDocument::transcript() const
{
    return TranscriptContent::fromDicts(getDictArray(Key::Transcript));
}

void TranscriptDocument::setTranscript(const TranscriptContent &content)
{
    // An absent key reads as content without runs, which equals an empty content; without the
    // hasKey test such a content would not be stored the first time. Equality is run by run, so
    // the same text split differently is stored as a change.
    if (hasKey(Key::Transcript) && transcript() == content)
        return;
    setDictArray(Key::Transcript, content.toDicts());
}

MediaReference TranscriptDocument::media() const
{
    const QList<TypedDictionary> list = getDictArray(Key::Media);
    // Without a stored entry the caller still gets a reference, an undefined one. Only the first
    // entry of the array counts, and the setters write just one.
    if (list.isEmpty())
        return MediaReference::newUndefinedReference(file(), m_services.preferences);
    return MediaReference::fromDict(&list.first(), file(), m_services.preferences);
}

void TranscriptDocument::setMedia(MediaReference reference)
{
    // The stored relative path is taken from this document's file.
    reference.documentFile = file();
    // The old reference has to be read before the array is overwritten, since the reload decision
    // compares the two.
    const MediaReference current = media();
    const bool reload = MediaReference::needsReload(&current, &reference);
    if (reload)
        setAlreadyWarnedFPSConflict(false);
    setDictArray(Key::Media, {reference.toDict()});
    // Sent after storing, so that listeners calling media() get the new reference.
    emit mediaChanged(reload);
    broadcast(u"transcript.media.change"_s, {reload});
    setDirty(true, false);
}

void TranscriptDocument::setMeasuredMediaDuration(double seconds)
{
    MediaReference reference = media();
    // Written as !(seconds > 0) so that NaN is refused along with zero and negative values. An
    // unchanged duration is not stored again.
    if (!(seconds > 0) || !(reference.isKind("file") || reference.isKind("url"))
        || reference.duration == seconds)
        return;
    reference.duration = seconds;
    // Storing with change events off keeps a measurement from being reported as an edit. They are
    // switched on again only if they were on before, so a caller that had disabled them is not
    // overruled.
    const bool announcing = changeEventsEnabled();
    disableChangeEvents();
    setDictArray(Key::Media, {reference.toDict()});
    if (announcing)
        enableChangeEvents();
}

void TranscriptDocument::assignNewMedia(MediaReference reference)
{
    setAlreadyWarnedFPSConflict(false);
    // Must be set before setMedia(), whose signal can reach listeners that look at the flag. The
    // frame rate warning is reset above even if setMedia() finds no reload necessary.
    awaitingNewMediaLoad = true;
    setMedia(std::move(reference));
}

qint64 TranscriptDocument::timecodeFPS() const
{
    return getInteger(Key::Fps, m_services.preferences.timecodeFPS());
}

void TranscriptDocument::setTimecodeFPS(qint64 rate)
{
    setInteger(Key::Fps, rate);
}

QString TranscriptDocument::timecodeFormat() const
{
    return getString(Key::Format, m_services.preferences.timecodeFormat());
}

void TranscriptDocument::setTimecodeFormat(const QString &format)
{
    setString(Key::Format, format);
}

bool TranscriptDocument::timecodeOmitFrames() const
{
    return getBoolean(Key::OmitFrames, m_services.preferences.timecodeOmitFrames());
}

void TranscriptDocument::setTimecodeOmitFrames(bool omit)
{
    setBoolean(Key::OmitFrames, omit);
}

bool TranscriptDocument::timecodeIncludeSource() const
{
    return getBoolean(Key::IncludeSource, m_services.preferences.timecodeIncludeSource());
}

void TranscriptDocument::setTimecodeIncludeSource(bool include)
{
    setBoolean(Key::IncludeSource, include);
}

bool TranscriptDocument::timecodeAllowUnbracketed() const
{
    return getBoolean(Key::AllowUnbracketed, m_services.preferences.timecodeAllowUnbracketed());
}

void TranscriptDocument::setTimecodeAllowUnbracketed(bool allow)
{
    setBoolean(Key::AllowUnbracketed, allow);
}

QString TranscriptDocument::transcriptFont() const
{
    return getString(Key::Font, m_services.preferences.transcriptFont());
}

void TranscriptDocument::setTranscriptFont(const QString &font)
{
    setString(Key::Font, font);
}

qint64 TranscriptDocument::transcriptFontSize() const
{
    return getInteger(Key::FontSize, m_services.preferences.transcriptFontSize());
}

void TranscriptDocument::setTranscriptFontSize(qint64 size)
{
    setInteger(Key::FontSize, size);
}

qint64 TranscriptDocument::printUnits() const
{
    // Stored units are abbreviations that need converting, while the preference is already a unit
    // number; this is why the usual default argument is not used.
    if (!hasKey(Key::PrintUnits))
        return m_services.preferences.printUnits();
    return AppPreferences::abbrevToUnit(getString(Key::PrintUnits, QString()));
}

void TranscriptDocument::setPrintUnits(qint64 units)
{
    setString(Key::PrintUnits, AppPreferences::unitToAbbrev(units));
}

QRectF TranscriptDocument::printMargins() const
{
    return getRect(Key::PrintMargins, m_services.preferences.printMargins());
}

void TranscriptDocument::setPrintMargins(const QRectF &margins)
{
    setRect(Key::PrintMargins, margins);
}

bool TranscriptDocument::alreadyWarnedFPSConflict() const
{
    return getBoolean(Key::WarnedFps, false);
}

void TranscriptDocument::setAlreadyWarnedFPSConflict(bool warned)
{
    setBoolean(Key::WarnedFps, warned);
}

QString TranscriptDocument::backupName() const
{
    return getString(Key::BackupName, QString());
}

void TranscriptDocument::setBackupName(const QString &name)
{
    setString(Key::BackupName, name);
}

QRectF TranscriptDocument::newPrintMargins(double top, double left, double bottom, double right)
{
    // The rectangle only carries four margins. Width and height are differences, so right() and
    // bottom() return the margins given: left 20 and right 50 give width 30 and right() 50. A
    // right margin smaller than the left gives a negative width and still reads back correctly.
    return QRectF(left, top, right - left, bottom - top);
}

QString TranscriptDocument::formatTimeCode(const TimeCode *code) const
{
    if (!code)
        return {};
    return code->toFormattedString(timecodeFormat(), timecodeFPS(), timecodeIncludeSource(),
                                   timecodeOmitFrames());
}

QString TranscriptDocument::formatRawTimeCode(const TimeCode *code) const
{
    if (!code)
        return {};
    // Unlike formatTimeCode(), this applies no template; rate, source name and frames follow the
    // same settings.
    return code->toString(timecodeFPS(), timecodeIncludeSource(), timecodeOmitFrames(), u'.');
}

QString TranscriptDocument::exportFile() const
{
    if (!m_exportFile.isEmpty())
        return m_exportFile;
    const QString path = file();
    if (!path.isEmpty()) {
        const QFileInfo info(path);
        // Only the last suffix is replaced, so "talk.v2.qixntr" suggests "talk.v2.xml" in the same
        // folder.
        return info.dir().absoluteFilePath(info.completeBaseName() + u".xml"_s);
    }
    const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    return QDir(desktop).absoluteFilePath(title() + u".xml"_s);
}

qint64 TranscriptDocument::save()
{
    const QString path = file();
    if (path.isEmpty())
        return saveAs();
    // Writes through the backend the document was opened or last saved with, so its format is
    // kept; saveAs() switches to version 2.
    const Result<void> written = m_backend->write(*this, path);
    if (!written) {
        // On failure the document stays dirty and its backup is kept, so the unsaved work still
        // has a copy.
        m_lastSaveError = written.error();
        Logger::error(u"file"_s, u"Error saving "_s + title() + u": "_s + written.error().detail);
        return NotWritten;
    }
    m_lastSaveError = {};
    setDirty(false, false);
    if (m_services.backups)
        m_services.backups->removeBackup(*this);
    return Written;
}

qint64 TranscriptDocument::saveAs()
{
    QString suggested = title();
    if (!suggested.endsWith(DocumentExtension, Qt::CaseInsensitive))
        suggested += DocumentExtension;
    // Without a dialog service the result is the same as a cancelled dialog. Cancelling leaves the
    // last save error untouched.
    const std::optional<QString> chosen
        = m_services.dialogs ? m_services.dialogs->saveDocumentAs(file(), suggested) : std::nullopt;
    if (!chosen || chosen->isEmpty())
        return Cancelled;
    QString target = *chosen;
    // Appended, not substituted: "notes.txt" becomes "notes.txt.qixntr".
    if (!target.endsWith(DocumentExtension, Qt::CaseInsensitive))
        target += DocumentExtension;
    target = QFileInfo(target).absoluteFilePath();

    auto backend = std::make_unique<FileBackendVersion2>();
    // The new backend writes before it replaces the current one, so a failed write leaves the
    // document attached to its former file.
    const Result<void> written = backend->write(*this, target);
    if (!written) {
        m_lastSaveError = written.error();
        Logger::error(u"file"_s, u"Error saving "_s + QFileInfo(target).fileName() + u": "_s
                                     + written.error().detail);
        return NotWritten;
    }
    m_lastSaveError = {};
    backend->setFile(target);
    m_backend = std::move(backend);
    setDirty(false, false);
    if (m_services.backups)
        m_services.backups->removeBackup(*this);
    if (m_services.addRecentFile)
        m_services.addRecentFile(target);
    // Comes last, when path and dirty flag are settled, and bypasses keyChanged(), which would
    // mark the freshly saved document dirty again.
    announceChange(Key::VirtualFile);
    return Written;
}

// Drops the backup even when the document is dirty and saves nothing, so unsaved changes must be
// dealt with before the call.
void TranscriptDocument::close()
{
    if (m_services.backups)
        m_services.backups->removeBackup(*this);
}

Result<void> TranscriptDocument::saveBackup()
{
    // A clean document or a missing backup service counts as success. The dirty flag stays set
    // after a backup, since the document's own file is still behind.
    if (!m_dirty || !m_services.backups)
        return {};
    return m_services.backups->backupDocument(*this);
}

Result<void> TranscriptDocument::writeVersion2(const QString &file, bool asBackup)
{
    // A temporary element document receives a copy of the model and is then saved. The backend,
    // dirty flag and last save error of this document are not touched, which lets the same routine
    // serve backups.
    QZDocument elements(m_services.preferences, nullptr, m_services.broadcaster);
    elements.setFile(file);
    FileBackendVersion2::copyToElements(*this, elements, QFileInfo(file).absoluteFilePath(),
                                        asBackup);
    if (elements.save() != QZDocument::Written)
        return elements.lastSaveError();
    return {};
}

} // namespace Qix
