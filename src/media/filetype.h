#pragma once

#include <QList>
#include <QString>

#include <memory>
#include <span>

namespace Qix {

/// One kind of file the program opens, saves, accepts as a drop or recognises as media.
/// Dialogs and drop targets refer to it by Name.
class FileType
{
public:
    QString Name;
    QString Extensions; ///< with their dots, ";"-separated
    QString MacType;
    QString MacCreator;
    QString MIMEType;
    bool Imported = true;
    QString ConformsTo;
    QString UTI;

    /// Registers the type (first time only) and gives its Name.
    QString toString() const;
};

/// Two types (or a filter text and a type) as one ";"-separated filter text.
QString operator+(const FileType &a, const FileType &b);
QString operator+(const QString &filter, const FileType &b);

/// Builds one file-type set in build order: each member replaces what its slot held, is listed
/// in `all` and is registered. `members` and `types` have the same length.
void buildFileTypeSet(std::span<std::unique_ptr<FileType>> members, QList<const FileType *> &all,
                      std::span<const FileType> types);

} // namespace Qix
