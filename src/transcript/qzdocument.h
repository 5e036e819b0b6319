#pragma once

#include "base/result.h"
#include "storage/defaultdictionary.h"
#include "timecode/timecode.h"
#include "transcript/dataformatstore.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace Qix {

class DocumentDialogs;
class DocumentPreferences;
class ZYL_Broadcaster;

/// The transcript document file ("qixntr") as a set of text elements with a default behind
/// every known key: the carrier between the open document and the key=value file on disk.
/// Opening upgrades the older 1.0 form in memory; only explicit elements are written, sorted,
/// and a file is replaced safely so that a failed save leaves it whole. Paths are absolute,
/// empty for none. Changes are announced as signals and, given a broadcaster, as the messages
/// "element.changed" (the key), "document.dirty" (the new state) and "document.media_changed"
/// (the caller's flag) with the document as sender. Main thread only.
class QZDocument : public QObject
{
    Q_OBJECT

public:
    /// Save results.
    static constexpr qint64 Written = 1;
    static constexpr qint64 Cancelled = 2;
    static constexpr qint64 NotWritten = 3;

    explicit QZDocument(const DocumentPreferences &preferences, DocumentDialogs *dialogs = nullptr,
                        ZYL_Broadcaster *broadcaster = nullptr, QObject *parent = nullptr);

    // --- elements ------------------------------------------------------------------------
    /// The explicit value, else the default; an unknown key logs a warning and gives "".
    QString getElement(const QString &key) const;
    /// The explicit value or "", silently.
    QString getElementSafe(const QString &key) const;
    bool getElementBoolean(const QString &key) const;
    double getElementDouble(const QString &key) const;
    qint64 getElementInteger(const QString &key) const;
    /// Stores the value when the key has no explicit value or holds a different one (letter
    /// case counts), then marks the document dirty and announces the key.
    void setElement(const QString &key, const QString &value);
    void setElementBoolean(const QString &key, bool value);
    void setElementDouble(const QString &key, double value);
    void setElementInteger(const QString &key, qint64 value);
    bool missingElement(const QString &key) const;
    /// The keys with explicit values.
    QStringList explicitKeys() const { return m_elements.keys(); }

    // --- state ---------------------------------------------------------------------------
    void setDirty(bool dirty, bool force);
    /// Dirty and not locked.
    bool isDirty() const { return m_dirty && !m_locked; }
    bool isLocked() const { return m_locked; }

    // --- media (older fields) ------------------------------------------------------------
    std::optional<QString> getMediaFile() const;
    void setMediaFile(const QString &file);
    bool useEmbeddedTimeCode() const;
    void setUseEmbeddedTimeCode(bool use);
    TimeCode getStartTime() const;
    TimeCode getCachedEndTime() const;
    qint64 getFrameRate() const;

    /// False for the older QuickTime-era file kinds.
    bool isMediaEditableDEPRECATED() const;
    QString getLocationDEPRECATED() const;
    /// Announces a media change with the caller's flag; nothing else.
    void docMediaChanged(bool flag);

    QString formatTimeCode(const TimeCode *code) const;
    QString formatRawTimeCode(const TimeCode *code) const;

    // --- export --------------------------------------------------------------------------
    void setDataFormatFactory(DataFormatStore::Factory factory);
    /// The format kept for the id, made once on first request; nothing for an unknown id.
    DocumentDataFormat *getDataFormat(const QString &id) { return m_formats.get(id); }
    void setDataFormat(const DocumentDataFormat &format) { m_formats.set(format); }
    /// The stored export file, else "export.xml" beside the document file (on the desktop
    /// for an untitled document).
    QString getExportFile() const;
    void setExportFile(const QString &file) { m_exportFile = file; }

    // --- identity ------------------------------------------------------------------------
    QString file() const { return m_file; }
    /// Binds the document to file; a media file that resolves is recorded again against it.
    void setFile(const QString &file);
    /// The file name (with " [read-only]" when locked), or "untitled" / "untitled N".
    QString getTitle() const;
    void setUntitledIndex(qint64 index) { m_untitledIndex = index; }
    /// The absolute path of the file, else the title.
    QString getPath() const;

    // --- files ---------------------------------------------------------------------------
    /// Reads file (which becomes the document's file). NotFound / IoError when it cannot be
    /// read, InvalidInput when it is not one of the program's documents (with the message
    /// unless quiet). The file is never written.
    Result<void> open(const QString &file, bool quiet);
    /// Binds to file and marks clean; reads and writes nothing.
    bool create(const QString &file);
    /// Written, Cancelled or NotWritten; see lastSaveError().
    qint64 save();
    /// Asks for a file (proposing the plain file name), binds to it and saves; a written file
    /// goes to the recent files.
    qint64 saveAs();
    /// Told of every file that Save As wrote.
    void setRecentFileHandler(std::function<void(const QString &file)> handler)
    {
        m_addRecentFile = std::move(handler);
    }
    /// Why the last save did not write.
    Error lastSaveError() const { return m_lastSaveError; }

    /// The backup folder, found once per run.
    static QString getBackupFolder();
    static void setBackupFolder(const QString &folder);

signals:
    void elementChanged(const QString &key);
    void dirtyChanged(bool dirty);
    void mediaChanged(bool flag);

protected:
    void assignDefaultElements();
    void assureMinimalDocument();
    void inheritFromPreferences();
    bool isOurDocument();
    void updateFileFormat();
    void updateToVersion1dot1();
    QString convertFieldsToFileData() const;
    void deleteElement(const QString &key);
    QString getType() const { return getElement(QStringLiteral("type")); }
    void docElementChanged(const QString &key, bool markDirty);
    Result<void> saveToFile(const QString &file);

private:
    void storeDirect(const QString &key, const QString &value);
    void broadcast(const QString &type, const QVariant &param);
    void setFromPreferences(bool onlyMissing);

    const DocumentPreferences &m_preferences;
    DocumentDialogs *m_dialogs;
    ZYL_Broadcaster *m_broadcaster;
    DefaultDictionary m_elements;
    DataFormatStore m_formats;
    QString m_exportFile;
    QString m_file;
    qint64 m_untitledIndex = 0;
    bool m_dirty = false;
    bool m_locked = false;
    Error m_lastSaveError;
    std::function<void(const QString &file)> m_addRecentFile;
    static QString s_backupFolder;
};

} // namespace Qix
