#pragma once

#include "transcript/filebackend.h"

namespace Qix {

/// The "qixnoterra3" file: the document's model as one JSON object, marked with "__type__"
/// "transcript" and "__schema__" 1, replaced safely on save.
class FileBackendVersion3 : public FileBackend
{
public:
    static constexpr const char *FileType = "transcript";
    static constexpr qint64 Schema = 1;

    QString extension() const override;
    Result<void> read(TranscriptDocument &document, const QString &file) override;
    Result<void> write(TranscriptDocument &document, const QString &file) override;
};

} // namespace Qix
