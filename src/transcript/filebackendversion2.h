#pragma once

#include "transcript/filebackend.h"

namespace Qix {

class MediaReference;
class QZDocument;

/// The "qixntr" key=value file: the document's settings are copied into a fresh QZDocument to
/// save and read out of one after opening; the media reference maps to the "file.", "url." and
/// "offline." elements.
class FileBackendVersion2 : public FileBackend
{
public:
    QString extension() const override;
    Result<void> read(TranscriptDocument &document, const QString &file) override;
    Result<void> write(TranscriptDocument &document, const QString &file) override;

    /// Fills elements from the document as it would be written to file (the media's relative
    /// path is taken from file); with asBackup also "backup.name".
    static void copyToElements(TranscriptDocument &document, QZDocument &elements,
                               const QString &file, bool asBackup);
    /// The document's settings from opened elements; call with change events off.
    static void copyFromElements(const QZDocument &elements, TranscriptDocument &document,
                                 const QString &file);
};

} // namespace Qix
