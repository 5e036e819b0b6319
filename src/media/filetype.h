#pragma once

#include <QString>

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

} // namespace Qix
