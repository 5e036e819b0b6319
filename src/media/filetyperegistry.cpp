/*
 * Holds file types in a hash by Name and answers questions about ";"-separated lists of those
 * names. A type has to be registered before its name yields extensions; nameFilters and matches
 * both get these through extensions, which cleans up the stored text.
 */
#include "media/filetyperegistry.h"

using namespace Qt::StringLiterals;

namespace Qix {

FileTypeRegistry &FileTypeRegistry::instance()
{
    static FileTypeRegistry registry;
    return registry;
}

void FileTypeRegistry::registerType(const FileType &type)
{
    if (!m_types.contains(type.Name))
        m_types.insert(type.Name, type);
}

std::optional<FileType> FileTypeRegistry::find(const QString &name) const
{
    const auto it = m_types.constFind(name);
    if (it == m_types.constEnd())
        return std::nullopt;
    return *it;
}

QStringList FileTypeRegistry::extensions(const QString &name) const
{
    QStringList result;
    const auto type = find(name);
    if (!type)
        return result;
    for (const QString &entry : type->Extensions.split(u';', Qt::SkipEmptyParts)) {
        // ".MOV; .mov" gives just "MOV": the second entry is trimmed, loses its dot and is then
        // found to be a duplicate, ignoring case.
        QString ext = entry.trimmed();
        if (ext.startsWith(u'.'))
            ext.remove(0, 1);
        if (!ext.isEmpty() && !result.contains(ext, Qt::CaseInsensitive))
            result.append(ext);
    }
    return result;
}

QStringList FileTypeRegistry::nameFilters(const QString &typeList) const
{
    QStringList filters;
    for (const QString &name : typeList.split(u';', Qt::SkipEmptyParts)) {
        const QStringList exts = extensions(name);
        QStringList globs;
        for (const QString &e : exts)
            globs.append(u"*."_s + e);
        filters.append(name + u" ("_s + (globs.isEmpty() ? u"*"_s : globs.join(u' ')) + u')');
    }
    return filters;
}

bool FileTypeRegistry::matches(const QString &typeList, const QString &fileName) const
{
    for (const QString &name : typeList.split(u';', Qt::SkipEmptyParts)) {
        const auto type = find(name);
        // extensions() is empty for unknown names too, so they are skipped here; otherwise an
        // unknown name would match every file.
        if (!type)
            continue;
        const QStringList exts = extensions(name);
        if (exts.isEmpty())
            return true;
        for (const QString &e : exts) {
            if (fileName.endsWith(u'.' + e, Qt::CaseInsensitive))
                return true;
        }
    }
    return false;
}

} // namespace Qix
