/*
 * Reads and writes a document's dictionary as a JSON file marked with a type and a schema number.
 * Reading loads into a local dictionary and checks the markers before it touches the document, so
 * a failed read leaves the document as it was. Writing stamps the markers on a clone, not on the
 * document itself.
 */
#include "transcript/filebackendversion3.h"

#include "transcript/transcriptdocument.h"

#include <QFileInfo>
#include <QJsonObject>

using namespace Qt::StringLiterals;

namespace Qix {

QString FileBackendVersion3::extension() const
{
    return u"qixnoterra3"_s;
}

Result<void> FileBackendVersion3::read(TranscriptDocument &document, const QString &file)
{
    if (!QFileInfo(file).isFile())
        return makeError(ErrorCode::NotFound, u"Could not open the file: %1"_s.arg(file));
    TypedDictionary loaded;
    const Result<void> result = loaded.loadJSONFile(file);
    if (!result)
        return makeError(result.error().code,
                         u"Could not open the file: %1 (%2)"_s.arg(file, result.error().detail));
    if (!loaded.hasFileType(QString::fromLatin1(FileType), Schema))
        return makeError(ErrorCode::InvalidInput,
                         u"Could not open the file: %1 is not a transcript document"_s.arg(file));
    // The markers belong to the file, not to the model; write sets them again on each save.
    loaded.removeKey(QString::fromLatin1(TypedDictionary::TypeKey));
    loaded.removeKey(QString::fromLatin1(TypedDictionary::SchemaKey));
    document.setInternalDictionary(loaded.copyInternalDictionary());
    return {};
}

Result<void> FileBackendVersion3::write(TranscriptDocument &document, const QString &file)
{
    TypedDictionary copy = document.clone();
    copy.setFileType(QString::fromLatin1(FileType), Schema);
    return copy.toJSONFile(file);
}

} // namespace Qix
