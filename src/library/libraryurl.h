#pragma once

#include <QString>

#include <optional>

namespace Qix {

/// The URL text that keys a file in the library ("file:///home/a/talk%20one.qixntr"): the same
/// form as a media reference's URL, the same text for the same path every time.
QString libraryURL(const QString &file);
/// The local file of a library URL text; none for any other kind of address.
std::optional<QString> libraryFile(const QString &url);

} // namespace Qix
