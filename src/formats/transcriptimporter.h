#pragma once

#include "formats/importrecord.h"
#include "formats/textencoding.h"
#include "timecode/timecode.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

namespace Qix {

class ForeignDataFormat;
class TranscriptDocument;
class TranscriptImportTarget;
class TranscriptImportWindow;

/// The import job of one document window: the user's choices from the import wizard, the run
/// that puts a format's text into the transcript field, and the services the formats' imports
/// use to read the file and to write time codes in the document's own form and rate. One per
/// window, kept for the window's life, so one import's choices are the next one's defaults.
/// Main thread only.
class TranscriptImporter
{
public:
    static constexpr qint64 ReplaceEverything = 1;
    static constexpr qint64 ReplaceSelection = 2;

    TranscriptImporter();
    ~TranscriptImporter();

    // --- where the text goes (set by the window; not owned, must outlive the importer) ----
    /// None: the document's own time-code settings stand in for the window's.
    void setWindow(const TranscriptImportWindow *window) { mWindow = window; }
    void setField(TranscriptImportTarget *field) { mField = field; }
    void setDocument(TranscriptDocument *document) { mDocument = document; }
    TranscriptDocument *getDocument() const { return mDocument; }

    // --- the user's choices ----------------------------------------------------------------
    /// Absolute path; empty for none.
    void setFile(const QString &file) { mFile = file; }
    QString getFile() const { return mFile; }
    void setFormatID(const QString &id) { mFormatID = id; }
    QString getFormatID() const { return mFormatID; }
    /// None reads the file as UTF-8 (and keeps UTF-8 from then on).
    void setEncoding(const std::optional<TextEncoding> &encoding) { mEncoding = encoding; }
    std::optional<TextEncoding> getEncoding() const { return mEncoding; }
    /// ReplaceEverything, or any other value for the selection.
    void setReplaceMode(qint64 mode) { mReplaceMode = mode; }
    qint64 getReplaceMode() const { return mReplaceMode; }
    /// Frame-rate code at which the file's time codes are read (30 at first).
    void setImportedFrameRate(qint64 rate) { mImportedFrameRate = rate; }
    qint64 getImportedFrameRate() const { return mImportedFrameRate; }
    void setTimeCodesOnSeparateLines(bool on) { fTimeCodesOnSeparateLines = on; }
    bool getTimeCodesOnSeparateLines() const { return fTimeCodesOnSeparateLines; }
    /// Written after a speaker name (": " at first).
    void setSpeakerDelimiter(const QString &delimiter) { mSpeakerDelimiter = delimiter; }
    QString getSpeakerDelimiter() const { return mSpeakerDelimiter; }

    // --- the run ---------------------------------------------------------------------------
    /// Runs the chosen format over the file and puts its text into the field (all of it
    /// replaced in ReplaceEverything mode, else the selection). On the format's error shows
    /// "Import Error" with its message, leaves the field untouched and returns false.
    bool doImport();
    /// The document's format object for the id; none when the document has none.
    ForeignDataFormat *retrieveDataFormat(const QString &id) const;

    // --- services for the formats' imports -------------------------------------------------
    /// The whole file decoded in the chosen encoding, without a leading byte-order mark.
    /// Bytes that do not decode become U+FFFD. failed and message tell a missing or
    /// unreadable file.
    QString getEncodedText(bool &failed, QString &message);
    /// One time code read at the imported rate; none for empty text, zero for text that is
    /// no time code.
    std::optional<TimeCode> parseTimeCode(const QString &text) const;
    /// The text with every time code rewritten in the window's form at the document's rate.
    QString parseTimeCodes(const QString &text) const;
    /// Records as transcript text, each followed by a blank line.
    QString exportArrayToString(const QList<ImportRecord> &records) const;
    /// Opens the file for reading and closes it again; always empty. Nothing depends on it.
    QString openTextFile(const QString &file) const;

protected:
    /// In the window's form at the document's rate.
    QString formatTimeCode(const TimeCode &timeCode) const;
    /// UTF-16 bytes as text: read big-endian, and byte-swapped unless that gives a leading
    /// U+FEFF, so files without a mark are taken as little-endian.
    QString fixUTF16(const QByteArray &bytes) const;
    /// The bytes with each complete pair swapped; an odd last byte stays.
    static QByteArray flipBytes(const QByteArray &bytes);

private:
    const TranscriptImportWindow &window() const;

    bool fTimeCodesOnSeparateLines = false;
    TranscriptDocument *mDocument = nullptr;
    std::optional<TextEncoding> mEncoding;
    TranscriptImportTarget *mField = nullptr;
    QString mFile;
    QString mFormatID;
    qint64 mImportedFrameRate = 30;
    qint64 mOutputFrameRate = 0;
    qint64 mReplaceMode = 0;
    QString mSpeakerDelimiter;
    const TranscriptImportWindow *mWindow = nullptr;
    mutable std::unique_ptr<TranscriptImportWindow> m_documentWindow;
    mutable const TranscriptDocument *m_documentWindowFor = nullptr;
};

} // namespace Qix
