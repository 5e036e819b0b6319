/*
 * Declares the columns of the document table and records a document's file as a row looked up by
 * its URL, so opening the same file again refreshes its row instead of adding another.
 */
#include "library/documentstable.h"

#include "library/librarydatabase.h"
#include "library/libraryfields.h"
#include "library/libraryurl.h"
#include "transcript/transcriptdocument.h"

#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace Qix {

DocumentsTable::DocumentsTable(QString name, LibraryDatabase &library)
    : UrlKeyedTable(std::move(name), library)
{
    defineFields();
}

void DocumentsTable::defineFields()
{
    addField<LibraryTextField>(DocumentObject::Filename);
    addField<LibraryTextField>(DocumentObject::Url).unique = true;
    addField<LibraryTextField>(DocumentObject::MediaUrl);
    addField<LibraryDateTimeField>(DocumentObject::LastOpened);
    addField<LibraryBooleanField>(DocumentObject::Trash).defaultTavuValue = false;
}

Result<void> DocumentsTable::addDocument(const TranscriptDocument *document)
{
    if (!document)
        return {};
    return addDocumentFile(document->file(), document->media().getMediaURL());
}

Result<void> DocumentsTable::addDocumentFile(const QString &file, const QString &mediaURL)
{
    const QFileInfo info(file);
    // A file that is gone counts as success, so the caller can't tell it from a saved row.
    if (file.isEmpty() || !info.exists())
        return {};
    // The absolute path keeps the key independent of the working directory.
    const QString url = libraryURL(info.absoluteFilePath());
    Result<DocumentObject> row = getOrCreate(url);
    if (!row)
        return row.error();
    row->setFilename(info.fileName());
    row->setUrl(url);
    // An empty mediaURL replaces the stored one too.
    row->setMediaURL(mediaURL);
    row->setLastOpened(library().now());
    return row->save();
}

} // namespace Qix
