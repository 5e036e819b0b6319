#pragma once

#include "timecode/timecode.h"
#include "transcript/documentdataformat.h"

#include <QMap>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace Qix {

class CaptionsDOM;
class FileType;
class TranscriptDocument;
class TranscriptImporter;

/// A built-in format a transcript is exported to or imported from, with its options (text
/// values by key; Booleans as "1" and "0"), the file of the next export and the error state
/// of the last export or import. Expected failures are reported through the error state and
/// the call returns normally. The class-level functions are the registry of format ids.
/// Main thread only.
class ForeignDataFormat : public DocumentDataFormat
{
public:
    ForeignDataFormat() = default;
    ~ForeignDataFormat() override;

    // --- registry --------------------------------------------------------------------------
    /// A new format with default options for a registered id (letter case ignored, the id
    /// keeps the argument's case); nothing for any other text.
    static std::unique_ptr<ForeignDataFormat> create(const QString &id);
    /// The name the user sees; "UNKNOWN" for an id that is not registered.
    static QString displayName(const QString &id);
    /// Ids of File > Export in menu order; "-" is a separator.
    static QStringList exportMenuList();
    /// Ids of File > Import in menu order.
    static QStringList importMenuList();

    // --- the format object -----------------------------------------------------------------
    QString id() const override { return m_id; }
    /// A new format of the same id with the same options and export file, without error.
    std::unique_ptr<DocumentDataFormat> clone() const override;
    /// clone() as a format.
    std::unique_ptr<ForeignDataFormat> cloneFormat() const;

    /// Writes the document's transcript to the export file: caption records at the
    /// document's rate, closed by end, given to exportDOM. Clears the error state first.
    virtual void exportTranscript(const TranscriptDocument &document, const TimeCode &end);
    /// The transcript text the importer's file gives; empty, with the error state set, on
    /// failure. This class imports nothing.
    virtual QString importTranscript(TranscriptImporter &importer);

    /// The type offered in the save dialog; the text file type here.
    virtual const FileType *getFileType() const;
    /// The first extension of getFileType, with its dot; ".txt" without a file type.
    QString getPreferredExtension() const;
    /// What the import wizard says about this format; empty here.
    virtual QString getImportDescription() const;

    /// The file the next export writes (absolute path); empty for none.
    void setExportFIle(const QString &file) { mExportFile = file; }
    QString getExportFile() const { return mExportFile; }

    void clearError();
    bool isError() const { return mError; }
    QString getErrorMessage() const { return mErrorStr; }
    QString getErrorExplanation() const { return mErrorExplanation; }

    /// The stored options by key (lower case).
    const QMap<QString, QString> &options() const { return mOptions; }

protected:
    /// Changes the caption records' parse settings before the transcript is parsed.
    virtual void configureDOM(CaptionsDOM &dom);
    /// Writes the filled caption records to the export file; nothing here.
    virtual void exportDOM(const CaptionsDOM &dom);

    /// Replaces the target's options and export file by this format's.
    void copyOptions(ForeignDataFormat &target) const;
    /// True only for a stored "1"; def when the key is absent.
    bool getBooleanOption(const QString &key, bool def) const;
    void setBooleanOption(const QString &key, bool value);
    QString getStringOption(const QString &key, const QString &def) const;
    void setStringOption(const QString &key, const QString &value);
    bool hasOption(const QString &key) const;

    void setError(const QString &message, const QString &explanation);
    /// The importer's file as text; none, with its message as this format's error, when the
    /// file is missing or unreadable.
    std::optional<QString> readImportText(TranscriptImporter &importer);

    /// The document being exported, only while exportTranscript runs.
    const TranscriptDocument *mDocument = nullptr;
    QString mExportFile;

private:
    QString m_id;
    bool mError = false;
    QString mErrorStr;
    QString mErrorExplanation;
    QMap<QString, QString> mOptions;
};

} // namespace Qix
