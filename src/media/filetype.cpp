#include "media/filetype.h"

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
    while (joined.contains(u";;"_s))
        joined.replace(u";;"_s, u";"_s);
    return joined;
}

QString operator+(const FileType &a, const FileType &b)
{
    return a.toString() + b;
}

} // namespace Qix
