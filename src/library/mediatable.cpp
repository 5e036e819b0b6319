/*
 * Records viewed media files as rows keyed by URL. addMedia reduces a reference to a path and
 * passes it to addMediaFile, which finds or creates the row, refreshes it and saves it. A missing
 * reference or file counts as success with nothing written, so an error comes only from the lookup
 * or the save.
 */
#include "library/mediatable.h"

#include "library/librarydatabase.h"
#include "library/libraryfields.h"
#include "library/libraryurl.h"
#include "transcript/mediareference.h"

#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace Qix {

MediaTable::MediaTable(QString name, LibraryDatabase &library)
    : UrlKeyedTable(std::move(name), library)
{
    defineFields();
}

void MediaTable::defineFields()
{
    addField<LibraryTextField>(MediaObject::Name);
    addField<LibraryTextField>(MediaObject::Url).unique = true;
    addField<LibraryIntegerField>(MediaObject::Size).allowNull = true;
    addField<LibraryDateTimeField>(MediaObject::LastViewed);
    addField<LibraryBooleanField>(MediaObject::Trash).defaultTavuValue = false;
}

Result<void> MediaTable::addMedia(const MediaReference *reference)
{
    if (!reference)
        return {};
    const std::optional<QString> file = reference->getFile();
    if (!file)
        return {};
    return addMediaFile(*file);
}

Result<void> MediaTable::addMediaFile(const QString &file)
{
    const QFileInfo info(file);
    if (file.isEmpty() || !info.exists())
        return {};
    // Made absolute so that a relative and a full spelling of one path share a row; symbolic links
    // are not resolved.
    const QString url = libraryURL(info.absoluteFilePath());
    Result<MediaObject> row = getOrCreate(url);
    if (!row)
        return row.error();
    row->setName(info.fileName());
    row->setUrl(url);
    row->setSize(info.size());
    row->setLastViewed(library().now());
    return row->save();
}

} // namespace Qix
