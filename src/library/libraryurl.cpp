/*
 * Converts between local paths and encoded URL text, refusing on the way back whatever does not
 * name a file on this machine.
 */
#include "library/libraryurl.h"

#include <QUrl>

namespace Qix {

QString libraryURL(const QString &file)
{
    return QUrl::fromLocalFile(file).toString(QUrl::FullyEncoded);
}

std::optional<QString> libraryFile(const QString &url)
{
    const QUrl address(url, QUrl::StrictMode);
    if (!address.isValid() || !address.isLocalFile() || !address.host().isEmpty())
        return std::nullopt;
    const QString file = address.toLocalFile();
    if (file.isEmpty())
        return std::nullopt;
    return file;
}

} // namespace Qix
