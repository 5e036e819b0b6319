#pragma once

#include "base/result.h"

#include <QString>

namespace Qix {

class TranscriptDocument;

/// How a document reaches its file: reads a file into a fresh document and writes a document
/// to a file, replacing it safely. Holds the document's file.
class FileBackend
{
public:
    virtual ~FileBackend();

    /// The extension of the files this back end writes, without ".".
    virtual QString extension() const = 0;
    /// Fills the fresh document from file; the document is dropped on failure.
    virtual Result<void> read(TranscriptDocument &document, const QString &file) = 0;
    /// Writes the whole document to file; the file keeps its old content on failure.
    virtual Result<void> write(TranscriptDocument &document, const QString &file) = 0;

    QString file() const { return m_file; }
    void setFile(const QString &file) { m_file = file; }

private:
    QString m_file;
};

} // namespace Qix
