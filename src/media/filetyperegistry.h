#pragma once

#include "media/filetype.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>

namespace Qix {

/// The program's registered file types by Name; turns a ";"-separated list of type names into
/// file-dialog name filters and extension lists. Main thread only.
class FileTypeRegistry
{
public:
    static FileTypeRegistry &instance();

    /// Registers the type unless one of that Name is known already.
    void registerType(const FileType &type);
    std::optional<FileType> find(const QString &name) const;
    /// Extensions without dots and blanks, e.g. "mov"; empty for "Any File" and unknown names.
    QStringList extensions(const QString &name) const;
    /// Dialog name filters, one per named type: "Name (*.a *.b)"; a type without extensions
    /// offers every file ("Name (*)").
    QStringList nameFilters(const QString &typeList) const;
    /// Whether a file name matches one of the named types.
    bool matches(const QString &typeList, const QString &fileName) const;

private:
    QHash<QString, FileType> m_types;
};

} // namespace Qix
