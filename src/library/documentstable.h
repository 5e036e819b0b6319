#pragma once

#include "library/documentobject.h"
#include "library/urlkeyedtable.h"

namespace Qix {

class TranscriptDocument;

/// The table "document": the transcript documents the user opened or saved.
class DocumentsTable : public UrlKeyedTable<DocumentObject>
{
public:
    DocumentsTable(QString name, LibraryDatabase &library);

    /// Inserts or refreshes the row of the document's file (name, media URL, now) and keeps its
    /// trash flag. Nothing for no document, a document without a file or a file that is gone.
    Result<void> addDocument(const TranscriptDocument *document);
    /// addDocument for a file and the URL text of its media.
    Result<void> addDocumentFile(const QString &file, const QString &mediaURL);

private:
    void defineFields();
};

} // namespace Qix
