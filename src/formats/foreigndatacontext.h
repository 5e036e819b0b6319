#pragma once

#include "storage/typeddictionary.h"
#include "transcript/captionsdom.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace Qix {

class DialogRunner;
class FileType;
class PluginDialogs;
class TranscriptDocument;

/// The settings a window's plug-in jobs share ("scc.channel", "scc.prefix", "scc.export_file"
/// ...). Keys ignore letter case. It cannot be assigned, so the context keeps the one object it
/// was made with for its whole life.
class PluginSettings : public TypedDictionary
{
public:
    PluginSettings() = default;
    PluginSettings(const PluginSettings &) = delete;
    PluginSettings &operator=(const PluginSettings &) = delete;

    /// Stores the value under key, replacing an entry of any kind (a setting of the wrong kind
    /// is overwritten rather than kept).
    void put(const QString &key, qint64 value);
    void put(const QString &key, const QString &value);
};

/// The job context a document window hands a plug-in format: the document, settings that last
/// from job to job, the errors and import text of the last job, and the services the plug-ins
/// use (caption records from the document, a save dialog that remembers its choice, the
/// plug-ins' own dialogs). One per window, made on its first plug-in job and kept for the
/// window's life; nothing of it is saved. Main thread only.
///
/// A window's export: setDocument once, then prepareForExport(), getPlugin(id)->
/// exportTranscript(context), and when hasErrors() show errors() under "Export Error". Import:
/// prepareForImport(), importTranscript(context); errors as above under "Import Error", else
/// when hasImportContent() select all when importReplacesEverything() and insert importContent().
class ForeignDataContext
{
public:
    /// Both services must outlive the context.
    ForeignDataContext(DialogRunner &fileDialogs, PluginDialogs &dialogs);

    /// The document of the jobs; the window sets it before the first job. Not owned.
    TranscriptDocument *document() const { return m_document; }
    void setDocument(TranscriptDocument *document) { m_document = document; }

    QString importContent() const { return m_importContent; }
    void setImportContent(const QString &content) { m_importContent = content; }
    /// Whether the import replaces the whole transcript rather than the selection.
    bool importReplacesEverything() const { return m_importReplacesEverything; }
    void setImportReplacesEverything(bool everything) { m_importReplacesEverything = everything; }

    PluginSettings &pluginSettings() { return m_pluginSettings; }
    const PluginSettings &pluginSettings() const { return m_pluginSettings; }

    /// Caption records set up for the document: out points on, no speakers, ":" as speaker
    /// delimiter, source and target rate the document's. The plug-in may change the target
    /// rate before populateExportDOM.
    CaptionsDOM createExportDOM() const;
    /// Parses the document's transcript into dom; the last record ends at the media's end
    /// (its start plus its duration). Without a document the records are left empty.
    void populateExportDOM(CaptionsDOM &dom) const;

    /// Empties the errors; the import text and the replace flag stay.
    void prepareForExport();
    /// Empties the errors and the import text and clears the replace flag.
    void prepareForImport();

    void reportError(const QString &message);
    /// The errors of the job in the order reported, joined by the platform's line ending;
    /// "" without errors.
    QString errors() const;
    QStringList errorList() const { return m_errors; }
    bool hasErrors() const { return !m_errors.isEmpty(); }
    bool hasImportContent() const { return !m_importContent.isEmpty(); }

    /// Asks for an export file with a save dialog whose button reads "Export", filtered to
    /// type and proposing the file stored under key, else the document's file with type's
    /// first extension, else "export.<ext>" on the desktop. The choice (an absolute path) is
    /// stored under key and returned; none when cancelled, the settings then unchanged. The
    /// dialog itself asks before replacing a file.
    std::optional<QString> selectExportFile(const QString &key, const FileType *type);

    /// Writes bytes to file whole or not at all (an existing file stays as it was on failure).
    /// A failure is logged and reported as "Could not create the export file."; false then.
    bool writeExportFile(const QString &file, const QByteArray &bytes);

    DialogRunner &fileDialogs() const { return m_fileDialogs; }
    PluginDialogs &dialogs() const { return m_dialogs; }

    /// The dialog filter of a file type ("SCC Files (*.scc)"); "" for none.
    static QString dialogFilter(const FileType *type);

private:
    DialogRunner &m_fileDialogs;
    PluginDialogs &m_dialogs;
    TranscriptDocument *m_document = nullptr;
    QStringList m_errors;
    QString m_importContent;
    bool m_importReplacesEverything = false;
    PluginSettings m_pluginSettings;
};

} // namespace Qix
