#pragma once

#include "base/result.h"

#include <QString>

#include <memory>

namespace Qix {

/// What the application needs of an open transcript document. The transcript document
/// implements it through an adapter; tests use small fakes.
class AppDocument
{
public:
    enum class SaveOutcome { Written = 1, Cancelled = 2, NotWritten = 3 };

    virtual ~AppDocument();

    /// The file name, or "untitled" / "untitled N" while it has no file.
    virtual QString title() const = 0;
    /// The document's file, empty while it was never saved.
    virtual QString file() const = 0;
    virtual QString text() const = 0;
    virtual void setText(const QString &text) = 0;
    virtual bool isDirty() const = 0;
    virtual void setDirty(bool dirty) = 0;
    virtual qint64 untitledIndex() const = 0;
    virtual void setUntitledIndex(qint64 index) = 0;
    /// Saves to its file, asking for one when it has none.
    virtual SaveOutcome save() = 0;
    /// Why the last save did not write; empty after a cancelled one.
    virtual QString lastSaveError() const = 0;
    /// Gives the document a new media file (a file reference of no document folder).
    virtual void assignNewMedia(const QString &mediaFile) = 0;
    virtual QString mediaFile() const = 0;
    /// Sets the media file as it is (a file reference of no document folder): unlike
    /// assignNewMedia, its first load asks nothing. Documents without media ignore it.
    virtual void setMediaFile(const QString &mediaFile) { Q_UNUSED(mediaFile); }
    /// The time-code rate code (1000: milliseconds). Documents without settings ignore it.
    virtual void setTimecodeFPS(qint64 rate) { Q_UNUSED(rate); }
    /// Whether time codes without brackets count. Documents without settings ignore it.
    virtual void setTimecodeAllowUnbracketed(bool allow) { Q_UNUSED(allow); }
    /// Removes the automatic backup; called when its window closes.
    virtual void close() {}
};

/// Reads and makes documents.
class DocumentSource
{
public:
    virtual ~DocumentSource();
    /// A document read from file; an error for anything that cannot be read.
    virtual Result<std::unique_ptr<AppDocument>> openFile(const QString &file) = 0;
    /// A new, clean document with default settings and no file.
    virtual std::unique_ptr<AppDocument> newDocument() = 0;
};

} // namespace Qix
