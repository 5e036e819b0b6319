/*
 * Passes each question about a path to the item's file system. A null item answers with an empty
 * name, a null item or false and never touches the pointer, so chains of parent and child calls
 * need no checks between them.
 */
#include "base/util/fileitem.h"

#include "base/util/filesystem.h"

namespace Qix {

FileItem::FileItem(FileSystem &fs, QString nativePath)
    : m_fs(&fs)
    , m_path(std::move(nativePath))
{}

QString FileItem::name() const
{
    return isNull() ? QString() : m_fs->name(m_path);
}

FileItem FileItem::parent() const
{
    if (isNull())
        return {};
    const QString p = m_fs->parentPath(m_path);
    return p.isEmpty() ? FileItem() : FileItem(*m_fs, p);
}

bool FileItem::isFolder() const
{
    return !isNull() && m_fs->isFolder(m_path);
}

bool FileItem::exists() const
{
    return !isNull() && m_fs->exists(m_path);
}

FileItem FileItem::child(const QString &name) const
{
    if (isNull())
        return {};
    const QString p = m_fs->childPath(m_path, name);
    return p.isEmpty() ? FileItem() : FileItem(*m_fs, p);
}

} // namespace Qix
