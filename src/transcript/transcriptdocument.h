#pragma once

#include "base/result.h"
#include "storage/typeddictionary.h"
#include "transcript/dataformatstore.h"
#include "transcript/documentservices.h"
#include "transcript/mediareference.h"
#include "transcript/transcriptcontent.h"

#include <QObject>
#include <QRectF>
#include <QString>

#include <memory>

namespace Qix {

class FileBackend;
class TimeCode;

/// The open transcript document: its settings, text and media in a typed-dictionary model,
/// bound to a file through a file back end. Every changed key is announced as
/// "transcript.change" (and changed()), the dirty state as "transcript.dirty" (dirtyChanged())
/// and new media as "transcript.media.change" (mediaChanged()), on the services' broadcaster
/// with the document as sender, before the changing call returns.
/// Settings the model does not hold fall back to the preferences. Main thread only.
class TranscriptDocument : public QObject, public TypedDictionary
{
    Q_OBJECT

public:
    /// Save results.
    static constexpr qint64 Written = 1;
    static constexpr qint64 Cancelled = 2;
    static constexpr qint64 NotWritten = 3;

    /// A new, clean document without a file; it writes the "qixntr" form.
    explicit TranscriptDocument(DocumentServices &services, QObject *parent = nullptr);
    ~TranscriptDocument() override;

    /// A new document read from file: "qixntr" through the key=value back end, "qixnoterra3"
    /// through the JSON back end. Unsupported for any other extension ("unknown file type");
    /// the back end's error when the file cannot be read or is not a document. The file is
    /// never written.
    static Result<std::unique_ptr<TranscriptDocument>> openFile(const QString &file,
                                                                DocumentServices &services);

    /// As openFile, through the given back end whatever the extension (older backups).
    static Result<std::unique_ptr<TranscriptDocument>>
    openWithBackend(const QString &file, std::unique_ptr<FileBackend> backend,
                    DocumentServices &services);

    DocumentServices &services() const { return m_services; }

    // --- file and title ------------------------------------------------------------------
    /// The document's file, empty while it was never saved.
    QString file() const;
    /// The file name, else "untitled" (index below 2) or "untitled N".
    QString title() const;
    qint64 untitledIndex() const { return m_untitledIndex; }
    void setUntitledIndex(qint64 index) { m_untitledIndex = index; }
    /// Unbinds the document from its file (a recovered backup starts untitled).
    void forgetFile();
    /// Stands for a change of the file on disk; never detected.
    bool fileIsModified() const { return false; }

    // --- state ---------------------------------------------------------------------------
    bool isDirty() const { return m_dirty; }
    void setDirty(bool dirty, bool force);

    // --- content -------------------------------------------------------------------------
    TranscriptContent transcript() const;
    /// Stores a different text (letter case counts); an equal one changes nothing.
    void setTranscript(const TranscriptContent &content);

    /// Never undefined-less: an undefined reference when the document names no media.
    MediaReference media() const;
    void setMedia(MediaReference reference);
    /// New media chosen by the user: clears the frame-rate warning, awaits the load, sets it.
    void assignNewMedia(MediaReference reference);
    /// The length that the player measured for the document's file or web media, in seconds,
    /// becomes its reference's duration, so that exports end at the media's end. It is no
    /// edit: nothing is announced, a clean document stays clean. Other kinds of media and
    /// lengths of 0 or less change nothing.
    void setMeasuredMediaDuration(double seconds);
    bool awaitingNewMediaLoad = false;

    // --- settings (the preferences' values until set) ------------------------------------
    qint64 timecodeFPS() const;
    void setTimecodeFPS(qint64 rate);
    QString timecodeFormat() const;
    void setTimecodeFormat(const QString &format);
    bool timecodeOmitFrames() const;
    void setTimecodeOmitFrames(bool omit);
    bool timecodeIncludeSource() const;
    void setTimecodeIncludeSource(bool include);
    bool timecodeAllowUnbracketed() const;
    void setTimecodeAllowUnbracketed(bool allow);
    QString transcriptFont() const;
    void setTranscriptFont(const QString &font);
    qint64 transcriptFontSize() const;
    void setTranscriptFontSize(qint64 size);
    /// 1 inches, 2 centimetres, 3 millimetres.
    qint64 printUnits() const;
    void setPrintUnits(qint64 units);
    QRectF printMargins() const;
    void setPrintMargins(const QRectF &margins);
    bool alreadyWarnedFPSConflict() const;
    void setAlreadyWarnedFPSConflict(bool warned);
    /// The title of the document a recovered backup was made from; empty otherwise.
    QString backupName() const;
    void setBackupName(const QString &name);

    /// Margins as a rectangle whose edges give the four numbers back.
    static QRectF newPrintMargins(double top, double left, double bottom, double right);

    // --- time codes ----------------------------------------------------------------------
    /// In the document's template at its rate; "" for none.
    QString formatTimeCode(const TimeCode *code) const;
    /// Without the template, "." before the frames; "" for none.
    QString formatRawTimeCode(const TimeCode *code) const;

    // --- export --------------------------------------------------------------------------
    /// The kept format of the id (owned by the document), or nothing for an unknown id.
    DocumentDataFormat *getDataFormat(const QString &id) { return m_formats.get(id); }
    void setDataFormat(const DocumentDataFormat &format) { m_formats.set(format); }
    /// The chosen export file; else the document file with the extension "xml"; else the
    /// title plus ".xml" on the desktop. Held in memory only.
    QString exportFile() const;
    void setExportFile(const QString &file) { m_exportFile = file; }

    // --- saving --------------------------------------------------------------------------
    /// Writes the document to its file (Save As without one). Written: clean, backup removed.
    /// NotWritten: logged, still dirty, backup kept. Cancelled: nothing changed.
    qint64 save();
    /// Asks for a file, writes the "qixntr" form there and moves the document to it. A failed
    /// write leaves the document on its old file.
    qint64 saveAs();
    /// Why the last save did not write.
    Error lastSaveError() const { return m_lastSaveError; }
    /// Removes the automatic backup; the object stays usable.
    void close();
    /// Writes the automatic backup when the document is dirty.
    Result<void> saveBackup();

    /// The automatic backup file of this document, empty while it has none.
    QString backupFile() const { return m_backupFile; }
    void setBackupFile(const QString &file) { m_backupFile = file; }

    /// Writes the document in the "qixntr" form to file, as a backup (with "backup.name")
    /// when asked. Does not change the document.
    Result<void> writeVersion2(const QString &file, bool asBackup);

signals:
    void changed(const QString &key);
    void dirtyChanged(bool dirty);
    void mediaChanged(bool needsReload);

protected:
    void keyChanged(const QString &key) override;

private:
    void announceChange(const QString &key);
    void broadcast(const QString &type, const QVariantList &params);

    DocumentServices &m_services;
    std::unique_ptr<FileBackend> m_backend;
    DataFormatStore m_formats;
    QString m_exportFile;
    QString m_backupFile;
    qint64 m_untitledIndex = 0;
    bool m_dirty = false;
    Error m_lastSaveError;
};

} // namespace Qix
