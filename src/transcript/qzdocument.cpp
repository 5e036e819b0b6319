/*
 * Text elements form the whole document state here: typed getters and setters convert to and from
 * strings in one dictionary, which is loaded from and saved to a key=value file. An edit passes
 * through setElement(), which stores the value, marks the document dirty and announces the key.
 * Opening binds the path, clears and loads the elements, then recognises and upgrades them before
 * the document is marked clean. The media file is recorded relative to the document's own path, so
 * setFile() must resolve it before changing that path.
 */
#include "transcript/qzdocument.h"

#include "base/applocations.h"
#include "base/logger.h"
#include "base/util/fileitem.h"
#include "base/util/savedfilereference.h"
#include "base/zyl_broadcaster.h"
#include "base/zyl_message.h"
#include "storage/zyl_dictionaryfile.h"
#include "transcript/documentdialogs.h"
#include "transcript/documentpreferences.h"
#include "transcript/savedfiledescription.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringList>

using namespace Qt::StringLiterals;

namespace Qix {

// Shared by all documents; empty means not looked up yet, or not found.
QString QZDocument::s_backupFolder;

// Kinds and methods need this because their letter case varies: the default timer method is
// "none", while the 1.0 upgrade writes "NONE".
static bool sameText(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

static const QString Extension = u".qixntr"_s;

// Base64 in lines of 76 characters, as the older files hold it.
static QString base64Lines(const QByteArray &data)
{
    // 57 bytes encode to exactly 76 characters and stay on one line; 58 bytes give 80, so lines of
    // 76 and 4. Lines are joined, not terminated, so there is no trailing line break, and empty
    // data gives an empty string.
    const QString flat = QString::fromLatin1(data.toBase64());
    QStringList lines;
    for (qsizetype i = 0; i < flat.size(); i += 76)
        lines.append(flat.mid(i, 76));
    return lines.join(u"\r\n"_s);
}

// Read-only: not writeable by us, or marked so by having no write permission at all (which
// also holds for the administrator, who may write anything).
static bool isLockedFile(const QString &path)
{
    const QFileInfo info(path);
    // The owner, group and other bits are the file's own; the "user" bits say what we may do.
    constexpr QFileDevice::Permissions anyWrite
        = QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther;
    return !info.isWritable() || !(info.permissions() & anyWrite);
}

// An untitled document has an empty path and becomes a default-constructed item, so media is then
// resolved and recorded without a document to relate it to.
static FileItem itemOf(const QString &path)
{
    return path.isEmpty() ? FileItem() : FileItem(SavedFileDescription::defaultFileSystem(), path);
}

QZDocument::QZDocument(const DocumentPreferences &preferences, DocumentDialogs *dialogs,
                       ZYL_Broadcaster *broadcaster, QObject *parent)
    : QObject(parent)
    , m_preferences(preferences)
    , m_dialogs(dialogs)
    , m_broadcaster(broadcaster)
{
    // The last step is forced because filling in the preferences goes through setElement() and
    // leaves the new document dirty.
    assignDefaultElements();
    assureMinimalDocument();
    setDirty(false, true);
}

void QZDocument::assignDefaultElements()
{
    // These sit behind the explicit values and do not count as present for missingElement(). "app"
    // and "version" default to empty so that a file lacking both is not taken for one of ours.
    // updateFileFormat() dereferences the defaults of "file.start" and "url.start", so those two
    // must stay registered.
    const std::pair<const char *, QString> defaults[] = {
        {"app", QString()},
        {"version", QString()},
        {"type", u"none"_s},
        {"file.data", QString()},
        {"file.embedded_tc", u"1"_s},
        {"file.start", u"0:00:00.00"_s},
        {"file.description", QString()},
        {"url", QString()},
        {"url.embedded_tc", u"1"_s},
        {"url.start", u"0:00:00.00"_s},
        {"url.description", QString()},
        {"record.audiosettings", QString()},
        {"record.videosettings", QString()},
        {"record.audioflag", u"0"_s},
        {"record.videoflag", u"0"_s},
        {"record.stopflag", u"0"_s},
        {"record.duration", u"1:00:00"_s},
        {"record.description", QString()},
        {"offline.title", u"Untitled"_s},
        {"offline.timermethod", u"none"_s},
        {"offline.start", u"0:00:00"_s},
        {"offline.end", u"1:00:00"_s},
        {"offline.description", QString()},
        {"cache.mediastart", u"0:00:00"_s},
        {"cache.mediaend", u"1:00:00"_s},
        {"name", u"default"_s},
        {"text", QString()},
        {"timecode.fps", u"30"_s},
        {"tc.unbracketed", u"0"_s},
        {"tc.format", u"DEFAULT x DEFAULT"_s},
        {"tc.includesourcename", u"0"_s},
        {"tc.omitframes", u"0"_s},
        {"font.name", m_preferences.transcriptFont()},
        {"font.size", ZYL_DictionaryFile::integerToString(m_preferences.transcriptFontSize())},
        {"warned.fpsconflict", u"0"_s},
        {"state.windowpos", u"0,0,0,0"_s},
        {"state.aspectratio", u"0.0"_s},
        {"state.leftcolwidth", u"240"_s},
        {"state.mediawidth", u"0"_s},
        {"state.mediaheight", u"0"_s},
    };
    for (const auto &[key, value] : defaults)
        m_elements.setDefault(QString::fromLatin1(key), value);
}

// Bypasses setElement(): no dirty mark and no announcement, for values the document stamps on
// itself.
void QZDocument::storeDirect(const QString &key, const QString &value)
{
    m_elements.setValue(key, value);
}

void QZDocument::broadcast(const QString &type, const QVariant &param)
{
    if (m_broadcaster)
        m_broadcaster->broadcastMessage(ZYL_Message(this, type, {param}));
}

void QZDocument::setFromPreferences(bool onlyMissing)
{
    // Values are written as explicit elements, so they are saved with the document and later
    // changes to the preferences do not alter it. With onlyMissing, a key that has just a default
    // still counts as missing: a file without "timecode.fps" gets the preferred rate, not the
    // default 30.
    const QRectF margins = m_preferences.printMargins();
    auto apply = [&](const char *key, auto setter) {
        const QString name = QString::fromLatin1(key);
        if (!onlyMissing || missingElement(name))
            setter(name);
    };
    apply("font.name", [&](const QString &k) { setElement(k, m_preferences.transcriptFont()); });
    apply("font.size",
          [&](const QString &k) { setElementInteger(k, m_preferences.transcriptFontSize()); });
    apply("print.units",
          [&](const QString &k) { setElementInteger(k, m_preferences.printUnits()); });
    apply("print.left", [&](const QString &k) { setElementDouble(k, margins.left()); });
    apply("print.top", [&](const QString &k) { setElementDouble(k, margins.top()); });
    apply("print.right", [&](const QString &k) { setElementDouble(k, margins.right()); });
    apply("print.bottom", [&](const QString &k) { setElementDouble(k, margins.bottom()); });
    apply("timecode.fps",
          [&](const QString &k) { setElementInteger(k, m_preferences.timecodeFPS()); });
    apply("tc.format", [&](const QString &k) { setElement(k, m_preferences.timecodeFormat()); });
    apply("tc.omitframes",
          [&](const QString &k) { setElementBoolean(k, m_preferences.timecodeOmitFrames()); });
    apply("tc.includesourcename",
          [&](const QString &k) { setElementBoolean(k, m_preferences.timecodeIncludeSource()); });
    apply("tc.unbracketed", [&](const QString &k) {
        setElementBoolean(k, m_preferences.timecodeAllowUnbracketed());
    });
}

// Runs for new documents and again after each recognised file is loaded, since loading starts from
// cleared elements. Existing explicit settings are kept; only the version and program name are
// overwritten.
void QZDocument::assureMinimalDocument()
{
    storeDirect(u"version"_s, u"1.1"_s);
    storeDirect(u"app"_s, u"QixNoterra"_s);
    setFromPreferences(true);
}

void QZDocument::inheritFromPreferences()
{
    setFromPreferences(false);
}

QString QZDocument::getElement(const QString &key) const
{
    const std::optional<QVariant> value = m_elements.value(key);
    if (!value) {
        Logger::warning(u"doc"_s, u"QixNoterra: unknown document key: "_s + key);
        return {};
    }
    return value->toString();
}

QString QZDocument::getElementSafe(const QString &key) const
{
    // Unlike getElement(), this does not fall back to the registered default: without an explicit
    // "name" it gives "", not "default".
    return m_elements.lookup(key, QString()).toString();
}

bool QZDocument::getElementBoolean(const QString &key) const
{
    // Only the exact text "1" is true; "true", "yes" or an empty value all read as false.
    return getElement(key) == u"1"_s;
}

double QZDocument::getElementDouble(const QString &key) const
{
    return ZYL_DictionaryFile::stringToDouble(getElement(key));
}

qint64 QZDocument::getElementInteger(const QString &key) const
{
    return ZYL_DictionaryFile::stringToInteger(getElement(key));
}

void QZDocument::setElement(const QString &key, const QString &value)
{
    // Letter case counts: "john" to "John" is an edit the user expects to be kept.
    if (m_elements.hasKey(key) && m_elements.lookup(key, QString()).toString() == value)
        return;
    // Reached also when the value equals the default but was not explicit: setting "type" to
    // "none" on a document without that key stores it and marks the document dirty.
    m_elements.setValue(key, value);
    docElementChanged(key, true);
}

void QZDocument::setElementBoolean(const QString &key, bool value)
{
    setElement(key, value ? u"1"_s : u"0"_s);
}

void QZDocument::setElementDouble(const QString &key, double value)
{
    setElement(key, ZYL_DictionaryFile::doubleToString(value));
}

void QZDocument::setElementInteger(const QString &key, qint64 value)
{
    setElement(key, ZYL_DictionaryFile::integerToString(value));
}

bool QZDocument::missingElement(const QString &key) const
{
    return !m_elements.hasKey(key);
}

// Silent: neither marks the document dirty nor announces the key. The upgrade uses it to drop old
// fields.
void QZDocument::deleteElement(const QString &key)
{
    m_elements.remove(key);
}

// The state is updated before the key is announced, so a listener reacting to the key already sees
// the document as dirty. Callers pass false for markDirty when the change is not to stored
// content, as with the title.
void QZDocument::docElementChanged(const QString &key, bool markDirty)
{
    if (markDirty)
        setDirty(true, false);
    emit elementChanged(key);
    broadcast(u"element.changed"_s, key);
}

void QZDocument::setDirty(bool dirty, bool force)
{
    // Repeated edits announce the dirty state once. Force announces it even when unchanged, which
    // tells listeners about a freshly opened or created document that was clean before too.
    if (dirty == m_dirty && !force)
        return;
    m_dirty = dirty;
    emit dirtyChanged(m_dirty);
    broadcast(u"document.dirty"_s, m_dirty);
}

std::optional<QString> QZDocument::getMediaFile() const
{
    const QString data = getElement(u"file.data"_s);
    if (data.isEmpty())
        return std::nullopt;
    // The stored text is resolved against the document's own file, so the result depends on m_file
    // as well as on "file.data".
    const FileItem found = FileUtilities::retrieveFileFromFullSaveInfo(
        SavedFileDescription::defaultFileSystem(), data, itemOf(m_file));
    if (found.isNull())
        return std::nullopt;
    return found.nativePath();
}

void QZDocument::setMediaFile(const QString &file)
{
    if (file.isEmpty()) {
        setElement(u"file.data"_s, QString());
        return;
    }
    // The record is made relative to the current m_file; when that changes it has to be made
    // again, which setFile() does.
    setElement(u"file.data"_s, FileUtilities::getFullSaveInfo(itemOf(file), itemOf(m_file)));
}

bool QZDocument::useEmbeddedTimeCode() const
{
    const QString type = getElement(u"type"_s);
    if (sameText(type, u"file"_s))
        return getElementBoolean(u"file.embedded_tc"_s);
    if (sameText(type, u"url"_s))
        return getElementBoolean(u"url.embedded_tc"_s);
    return false;
}

void QZDocument::setUseEmbeddedTimeCode(bool use)
{
    // Each kind keeps its own flag, so switching between file and URL does not lose the other's
    // choice. For other kinds the call does nothing, matching the getter, which gives false for
    // them.
    const QString type = getElement(u"type"_s);
    if (sameText(type, u"file"_s))
        setElementBoolean(u"file.embedded_tc"_s, use);
    else if (sameText(type, u"url"_s))
        setElementBoolean(u"url.embedded_tc"_s, use);
}

TimeCode QZDocument::getStartTime() const
{
    // Zero stands unless the kind has a start of its own in use. With "file.embedded_tc" at "0"
    // and "file.start" at "0:10:00.00" the result is ten minutes; with the flag at "1" the stored
    // start is ignored. Offline documents use theirs only for the stopwatch method.
    QString start = u"0:00:00.00"_s;
    const QString type = getElement(u"type"_s);
    if (sameText(type, u"file"_s) && getElement(u"file.embedded_tc"_s) == u"0"_s)
        start = getElement(u"file.start"_s);
    else if (sameText(type, u"url"_s) && getElement(u"url.embedded_tc"_s) == u"0"_s)
        start = getElement(u"url.start"_s);
    else if (sameText(type, u"offline"_s)
             && sameText(getElement(u"offline.timermethod"_s), u"stopwatch"_s))
        start = getElement(u"offline.start"_s);
    TimeCode code;
    code.setTime(start, getFrameRate());
    return code;
}

TimeCode QZDocument::getCachedEndTime() const
{
    TimeCode code;
    code.setTime(getElement(u"cache.mediaend"_s), getFrameRate());
    return code;
}

qint64 QZDocument::getFrameRate() const
{
    return getElementInteger(u"timecode.fps"_s);
}

bool QZDocument::isMediaEditableDEPRECATED() const
{
    static const QStringList fixed
        = {u"AIFF File"_s, u"MP3 File"_s, u"MPEG File"_s, u"QuickTime File"_s, u"WAV File"_s};
    return !fixed.contains(getElement(u"type"_s), Qt::CaseInsensitive);
}

QString QZDocument::getLocationDEPRECATED() const
{
    return getElement(u"location"_s);
}

void QZDocument::docMediaChanged(bool flag)
{
    emit mediaChanged(flag);
    broadcast(u"document.media_changed"_s, flag);
}

void QZDocument::setDataFormatFactory(DataFormatStore::Factory factory)
{
    // Replaces the whole store, so formats made or set earlier are dropped. Set the factory before
    // calling setDataFormat().
    m_formats = DataFormatStore(std::move(factory));
}

QString QZDocument::getExportFile() const
{
    if (!m_exportFile.isEmpty())
        return m_exportFile;
    const QString folder = m_file.isEmpty()
                               ? QStandardPaths::writableLocation(QStandardPaths::DesktopLocation)
                               : QFileInfo(m_file).absolutePath();
    return QDir(folder).absoluteFilePath(u"export.xml"_s);
}

QString QZDocument::getPath() const
{
    return m_file.isEmpty() ? getTitle() : m_file;
}

QString QZDocument::formatTimeCode(const TimeCode *code) const
{
    if (!code)
        return {};
    return code->toFormattedString(getElement(u"tc.format"_s), getFrameRate(),
                                   getElementBoolean(u"tc.includesourcename"_s),
                                   getElementBoolean(u"tc.omitframes"_s));
}

QString QZDocument::formatRawTimeCode(const TimeCode *code) const
{
    // Follows the same source name and frame options as formatTimeCode(), but does not use
    // "tc.format". A null code gives an empty string in both.
    if (!code)
        return {};
    return code->toString(getFrameRate(), getElementBoolean(u"tc.includesourcename"_s),
                          getElementBoolean(u"tc.omitframes"_s), u'.');
}

void QZDocument::setFile(const QString &file)
{
    // Must be resolved while m_file is still the old path, because the stored record may only make
    // sense from there. It is then recorded again against the new path; media that cannot be found
    // keeps its old record untouched.
    const std::optional<QString> media = getMediaFile();
    m_file = file.isEmpty() ? QString() : QFileInfo(file).absoluteFilePath();
    if (media)
        setMediaFile(*media);
    // "title" is not a stored element; it is announced so that listeners read getTitle() again.
    // This call does not mark the document dirty, though recording the media again can.
    docElementChanged(u"title"_s, false);
}

QString QZDocument::getTitle() const
{
    if (!m_file.isEmpty()) {
        QString title = QFileInfo(m_file).fileName();
        if (m_locked)
            title += u" [read-only]"_s;
        return title;
    }
    // Numbering becomes visible from the second document on: indexes 0 and 1 give "untitled", 2
    // gives "untitled 2".
    if (m_untitledIndex < 2)
        return u"untitled"_s;
    return u"untitled "_s + QString::number(m_untitledIndex);
}

// More than a test: a recognised document is upgraded on the spot, which changes elements and
// marks it dirty. Version 1.0 is accepted without the program name.
bool QZDocument::isOurDocument()
{
    const bool ours = sameText(getElement(u"app"_s), u"QixNoterra"_s)
                      || sameText(getElement(u"version"_s), u"1.0"_s);
    if (ours)
        updateFileFormat();
    return ours;
}

void QZDocument::updateFileFormat()
{
    // The 1.0 conversion comes first because the loop below looks at the start times it writes.
    if (sameText(getElement(u"version"_s), u"1.0"_s))
        updateToVersion1dot1();
    for (const char *kind : {"file", "url"}) {
        const QString prefix = QString::fromLatin1(kind);
        const QString embedded = prefix + u".embedded_tc"_s;
        const QString start = prefix + u".start"_s;
        // Without a flag, a start time that differs from the default implies that embedded
        // timecode is not in use. For example, "file.start" of "0:05:00.00" sets
        // "file.embedded_tc" to "0", so getStartTime() honours it. The comparison is of text, so
        // "0:00:00" also differs from "0:00:00.00".
        if (missingElement(embedded)
            && !sameText(getElement(start), m_elements.defaultValue(start)->toString()))
            setElementBoolean(embedded, false);
    }
    assureMinimalDocument();
}

QString QZDocument::convertFieldsToFileData() const
{
    QString path = getElementSafe(u"mediapath"_s);
    if (path.isEmpty())
        path = getElementSafe(u"location"_s);
    // Builds the tab-separated record kept in "file.data": media_os, path, alias and, only if
    // present, the relative path. All but the alias are encoded here. Base64 contains no tabs, so
    // those fields cannot break the separation.
    QStringList fields = {base64Lines(getElement(u"media_os"_s).toUtf8()),
                          base64Lines(path.toUtf8()), getElement(u"alias"_s)};
    const QString relative = getElementSafe(u"relativePath"_s);
    if (!relative.isEmpty())
        fields.append(base64Lines(relative.toUtf8()));
    return fields.join(u'\t');
}

void QZDocument::updateToVersion1dot1()
{
    // Old values are read before anything is written or deleted. The safe getter is used for
    // optional fields so that absent ones give "" without a warning.
    const QString type = getElement(u"type"_s);
    const QString description = getElementSafe(u"description"_s);
    const QString mediaStart = getElementSafe(u"mediastart"_s);
    const QString location = getElementSafe(u"location"_s);
    static const QStringList fileTypes
        = {u"QuickTime File"_s, u"AIFF File"_s, u"MP3 File"_s, u"MPEG File"_s, u"WAV File"_s};
    if (fileTypes.contains(type, Qt::CaseInsensitive)) {
        setElement(u"file.data"_s, convertFieldsToFileData());
        setElement(u"file.description"_s, description);
        setElement(u"file.start"_s, mediaStart);
        setElement(u"type"_s, u"file"_s);
    } else if (sameText(type, u"QuickTime URL"_s)) {
        setElement(u"url"_s, location);
        setElement(u"url.description"_s, description);
        setElement(u"url.start"_s, mediaStart);
        setElement(u"type"_s, u"url"_s);
    } else {
        // Any other kind becomes offline, including a missing one, which reads as "none". A
        // location has no field of its own there, so it is put before the description: "Oslo" and
        // "Interview" become "Location: Oslo", a line break, then "Interview".
        setElement(u"offline.title"_s, getElementSafe(u"name"_s));
        setElement(u"offline.timermethod"_s, u"NONE"_s);
        setElement(u"offline.start"_s, mediaStart);
        setElement(u"offline.description"_s,
                   location.isEmpty() ? description
                                      : u"Location: "_s + location + u"\r\n"_s + description);
        setElement(u"type"_s, u"offline"_s);
    }
    // Deletion must wait until the branches above are done, since convertFieldsToFileData() reads
    // several of these keys itself.
    for (const char *old : {"media", "description", "location", "name", "media_os", "mediapath",
                            "relativePath", "mediastart"})
        deleteElement(QString::fromLatin1(old));
    // Marks the conversion as done. Run a second time, it would find the kind "file" or "url",
    // match neither old list and turn the document into an offline one.
    setElement(u"version"_s, u"1.1"_s);
}

Result<void> QZDocument::open(const QString &file, bool quiet)
{
    setFile(file);
    // Clearing follows setFile(), which may have recorded the previous document's media again;
    // that value must not mix with the loaded ones.
    m_elements.removeAll();
    const Result<void> loaded = ZYL_DictionaryFile().load(m_elements, m_file);
    if (!loaded)
        return loaded;
    if (isOurDocument()) {
        m_locked = isLockedFile(m_file);
        // The upgrade and the filled-in preferences have marked the document dirty, though the
        // user has changed nothing. Forcing announces the clean state in every case.
        setDirty(false, true);
        return {};
    }
    const QString notOurs = u"This does not appear to be a QixNoterra file."_s;
    // The message is optional, but the error is returned either way, so a quiet caller still
    // learns of the failure.
    if (!quiet && m_dialogs)
        m_dialogs->displayMessage(notOurs, QString(), u"Error Opening File"_s);
    return makeError(ErrorCode::InvalidInput, notOurs);
}

bool QZDocument::create(const QString &file)
{
    setFile(file);
    setDirty(false, true);
    return false;
}

Result<void> QZDocument::saveToFile(const QString &file)
{
    return ZYL_DictionaryFile().saveReplacing(m_elements, file, ZYL_DictionaryFile::Order::Sorted);
}

qint64 QZDocument::save()
{
    // saveAs() calls back into this method, but only after binding a non-empty path, so the two do
    // not loop.
    if (m_file.isEmpty())
        return saveAs();
    const Result<void> written = saveToFile(m_file);
    if (!written) {
        // Still dirty: the changes are only in memory.
        m_lastSaveError = written.error();
        return NotWritten;
    }
    m_lastSaveError = {};
    setDirty(false, false);
    return Written;
}

qint64 QZDocument::saveAs()
{
    // The plain file name: " [read-only]" belongs to the title, never to a new file's name.
    QString suggested = m_file.isEmpty() ? getTitle() : QFileInfo(m_file).fileName();
    // Compared without regard to case: "notes" becomes "notes.qixntr", while "Notes.QIXNTR" stays
    // as it is. The chosen name gets the same treatment below, as the user may type one without
    // the extension.
    if (!suggested.endsWith(Extension, Qt::CaseInsensitive))
        suggested += Extension;
    const std::optional<QString> chosen
        = m_dialogs ? m_dialogs->saveDocumentAs(m_file, suggested) : std::nullopt;
    // Also the result when there are no dialogs to ask with; the document keeps its file and its
    // dirty state.
    if (!chosen)
        return Cancelled;
    QString target = *chosen;
    if (!target.endsWith(Extension, Qt::CaseInsensitive))
        target += Extension;
    // Binding comes before saving because save() writes to m_file, and the media record must
    // already relate to the new place when it is written.
    setFile(target);
    const qint64 result = save();
    if (result == Written && m_addRecentFile)
        m_addRecentFile(m_file);
    return result;
}

QString QZDocument::getBackupFolder()
{
    // A failed lookup leaves the folder empty, so the next call tries again. Setting an empty
    // folder likewise brings back the lookup.
    if (s_backupFolder.isEmpty())
        s_backupFolder = AppLocations::backupFolder().value_or(QString());
    return s_backupFolder;
}

void QZDocument::setBackupFolder(const QString &folder)
{
    s_backupFolder = folder;
}

} // namespace Qix
