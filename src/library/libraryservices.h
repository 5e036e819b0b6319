#pragma once

#include <QDateTime>
#include <QString>

#include <functional>
#include <optional>

namespace Qix {

class DialogRunner;
struct DocumentServices;
class MediaReference;
class TranscriptDocument;
class ZYL_Broadcaster;

/// Why "Library.db" could not be used; the numbers are the load-error dialog's reasons.
enum class LibraryLoadReason : qint64 {
    OpenFailed = 0,   ///< the existing file did not open as a database
    NotALibrary = 1,  ///< it carries no library schema
    OlderSchema = 2,  ///< its schema is older than this version reads
    NewerSchema = 3,  ///< its schema is newer
    CannotCreate = 4, ///< there is no file and none can be made
    Damaged = 5,      ///< a library whose pages fail the database's check: moved aside, replaced
};

/// Tells the user why the library runs in memory; returns once they have dismissed it.
/// The GUI shows LibraryLoadErrorDialog; tests record the reasons.
class LibraryLoadErrorNotifier
{
public:
    virtual ~LibraryLoadErrorNotifier();
    /// detail: for Damaged the name the damaged file was moved to, for CannotCreate the
    /// failing call's reason; empty for the others.
    virtual void notifyUser(LibraryLoadReason reason, const QString &detail) = 0;
};

/// The recent-files list as the library's import reads it, entries counted from 1. The
/// recent-files subsystem fills it in.
class RecentFileList
{
public:
    virtual ~RecentFileList();
    virtual qsizetype countItems() const = 0;
    /// The entry's file; none when the entry cannot be resolved.
    virtual std::optional<QString> fileAt(qsizetype n) const = 0;
};

/// What the document windows record in the library: a document they show or saved under a new
/// name, and their media. Failures are reported by the library itself.
class LibraryRecorder
{
public:
    virtual ~LibraryRecorder();
    /// Nothing for no document, or one without an existing file.
    virtual void addDocument(const TranscriptDocument *document) = 0;
    /// Nothing for no reference, or one that is not an existing media file.
    virtual void addMedia(const MediaReference *reference) = 0;
};

/// Everything the library works through; each pointer may be null, which turns that part off
/// (no announcements, no message boxes, no load-error dialog, no import of recent files).
struct LibraryServices
{
    /// Where "library.changed" goes, with the library as sender.
    ZYL_Broadcaster *broadcaster = nullptr;
    /// Shows the message of a failed insert or update.
    DialogRunner *dialogs = nullptr;
    LibraryLoadErrorNotifier *loadErrors = nullptr;
    /// Read once, when a new library file has been made.
    const RecentFileList *recentFiles = nullptr;
    /// The preferences and file back ends to read recent documents with; the library opens
    /// them quietly (no broadcaster, no backups).
    const DocumentServices *documents = nullptr;
    std::function<QDateTime()> now = [] { return QDateTime::currentDateTime(); };
};

} // namespace Qix
