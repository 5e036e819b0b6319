/*
 * Joins file type names into semicolon-separated text and builds owned sets of types. Converting a
 * type to text also registers it, so composing a filter changes the registry too.
 */
#include "media/filetype.h"

#include "base/qixassert.h"
#include "media/filetyperegistry.h"

using namespace Qt::StringLiterals;

namespace Qix {

QString FileType::toString() const
{
    FileTypeRegistry::instance().registerType(*this);
    return Name;
}

QString operator+(const QString &filter, const FileType &b)
{
    QString joined = filter + u';' + b.toString();
    // One pass is not enough: ";;;" first becomes ";;" and only then ";".
    while (joined.contains(u";;"_s))
        joined.replace(u";;"_s, u";"_s);
    return joined;
}

QString operator+(const FileType &a, const FileType &b)
{
    return a.toString() + b;
}

void buildFileTypeSet(std::span<std::unique_ptr<FileType>> members, QList<const FileType *> &all,
                      std::span<const FileType> types)
{
    QIX_ASSERT(members.size() == types.size(), return );
    all.clear();
    for (std::size_t i = 0; i < types.size(); ++i) {
        // Copied, so the set does not depend on the lifetime of the caller's array.
        members[i] = std::make_unique<FileType>(types[i]);
        all.append(members[i].get());
        members[i]->toString(); // registers it
    }
}

} // namespace Qix
