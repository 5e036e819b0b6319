/*
 * Keeps a whole tree in one flat map from a lower-cased, normalized path to its entry, so folders
 * hold no child lists and ancestry is read from the path text. Lookups must go through key(),
 * while the entry itself keeps the spelling it was made with. Adding an entry first adds its
 * parents, up to a root that is also recorded as a volume. Locks and the failure switches are
 * consulted by the FileSystem calls that change the tree, but not by the add and remove helpers.
 */
#include "base/util/memoryfilesystem.h"

using namespace Qt::StringLiterals;

namespace Qix {

// Accepts "C:" and "C:\" alike, and nothing longer.
static bool isRootText(const QString &p)
{
    return (p.size() == 2 || (p.size() == 3 && p.at(2) == u'\\')) && p.at(1) == u':'
           && p.at(0).isLetter();
}

// Gives each path one spelling: "C:" becomes "C:\", and "C:\Docs\" becomes "C:\Docs". The length
// limit of 3 keeps the backslash of a root.
QString MemoryFileSystem::normalized(const QString &path)
{
    if (isRootText(path))
        return path.left(2) + u'\\';
    QString p = path;
    while (p.size() > 3 && p.endsWith(u'\\'))
        p.chop(1);
    return p;
}

QString MemoryFileSystem::key(const QString &path)
{
    return normalized(path).toLower();
}

void MemoryFileSystem::addFolder(const QString &path)
{
    const QString p = normalized(path);
    // An existing entry ends the recursion, and also keeps its first spelling and stops a volume
    // from being listed twice.
    if (p.isEmpty() || m_entries.contains(key(p)))
        return;
    const QString parent = parentPath(p);
    // A path without a parent is taken as a new volume.
    if (parent.isEmpty()) {
        m_volumes.append(p);
    } else {
        addFolder(parent);
    }
    m_entries.insert(key(p), Entry{p, true, {}});
}

void MemoryFileSystem::addFile(const QString &path, const QByteArray &data)
{
    const QString p = normalized(path);
    addFolder(parentPath(p));
    m_entries.insert(key(p), Entry{p, false, data});
}

void MemoryFileSystem::removeEntry(const QString &path)
{
    const QString k = key(path);
    // The added backslash keeps siblings apart: removing "c:\docs" takes "c:\docs\a.txt" but
    // leaves "c:\docs2".
    const QString inside = k + u'\\';
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        if (it.key() == k || it.key().startsWith(inside))
            it = m_entries.erase(it);
        else
            ++it;
    }
}

// Locks are kept by key apart from the entries, so a path can be locked before it exists, and the
// lock outlasts the entry.
void MemoryFileSystem::setLocked(const QString &path, bool locked)
{
    if (locked)
        m_locked.insert(key(path));
    else
        m_locked.remove(key(path));
}

QChar MemoryFileSystem::separator() const
{
    return u'\\';
}

Qt::CaseSensitivity MemoryFileSystem::caseSensitivity() const
{
    return Qt::CaseInsensitive;
}

bool MemoryFileSystem::isAbsolute(const QString &path) const
{
    // A drive letter alone is not enough: "C:\talk" and "C:" are absolute, "C:talk" is not.
    return isRootText(path.left(2)) && (path.size() == 2 || path.at(2) == u'\\');
}

bool MemoryFileSystem::exists(const QString &path) const
{
    return m_entries.contains(key(path));
}

bool MemoryFileSystem::isFolder(const QString &path) const
{
    const auto it = m_entries.constFind(key(path));
    return it != m_entries.cend() && it->folder;
}

QString MemoryFileSystem::parentPath(const QString &path) const
{
    const QString p = normalized(path);
    if (p.isEmpty() || isRootText(p))
        return {};
    const qsizetype cut = p.lastIndexOf(u'\\');
    if (cut < 0)
        return {};
    // Normalizing again restores a root: "C:\Docs" is cut to "C:", which becomes "C:\".
    return normalized(p.left(cut));
}

QString MemoryFileSystem::name(const QString &path) const
{
    const QString p = normalized(path);
    if (isRootText(p))
        return p.left(2);
    return p.mid(p.lastIndexOf(u'\\') + 1);
}

QString MemoryFileSystem::childPath(const QString &folder, const QString &name) const
{
    if (folder.isEmpty() || name.isEmpty() || name.contains(u'\\'))
        return {};
    const QString f = normalized(folder);
    const QString p = f.endsWith(u'\\') ? f + name : f + u'\\' + name;
    const auto it = m_entries.constFind(key(p));
    // An existing entry answers with its stored spelling, so "TALK.mp4" finds "C:\Docs\talk.mp4";
    // otherwise the given spelling stands.
    return it != m_entries.cend() ? it->path : p;
}

QStringList MemoryFileSystem::volumes() const
{
    return m_volumes;
}

QString MemoryFileSystem::workingFolder() const
{
    return m_workingFolder;
}

bool MemoryFileSystem::moveToTrash(const QString &path)
{
    if (!m_trashAvailable || m_locked.contains(key(path)) || !exists(path))
        return false;
    // Recorded before removal, in the caller's letter case and not the entry's.
    m_trashed.append(normalized(path));
    removeEntry(path);
    return true;
}

bool MemoryFileSystem::remove(const QString &path)
{
    if (m_locked.contains(key(path)) || !exists(path) || isFolder(path))
        return false;
    removeEntry(path);
    return true;
}

Result<QByteArray> MemoryFileSystem::readAll(const QString &path) const
{
    const auto it = m_entries.constFind(key(path));
    if (it == m_entries.cend() || it->folder)
        return makeError(ErrorCode::NotFound, u"%1: no such file"_s.arg(path));
    return it->data;
}

Result<void> MemoryFileSystem::writeAllSafely(const QString &path, const QByteArray &data)
{
    // Refusal is tested before the parent folder, so a locked path in a missing folder reports
    // AccessDenied.
    if (m_writesFail || m_locked.contains(key(path)))
        return makeError(ErrorCode::AccessDenied, u"%1: cannot write"_s.arg(path));
    // Unlike addFile, a write does not make missing folders.
    if (!isFolder(parentPath(path)))
        return makeError(ErrorCode::NotFound, u"%1: no such folder"_s.arg(parentPath(path)));
    addFile(path, data);
    return {};
}

} // namespace Qix
