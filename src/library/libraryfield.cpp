/*
 * Keeps a column's name and builds its part of CREATE TABLE, with the type word supplied by the
 * subclass.
 */
#include "library/libraryfield.h"

using namespace Qt::StringLiterals;

namespace Qix {

LibraryField::LibraryField(QString name)
    : m_name(std::move(name))
{}

LibraryField::~LibraryField() = default;

QString LibraryField::createStatement() const
{
    QString text = m_name + u' ' + fieldType();
    if (unique)
        text += u" UNIQUE"_s;
    // NOT NULL is the default: an untouched text column t gives "t TEXT NOT NULL".
    if (!allowNull)
        text += u" NOT NULL"_s;
    return text;
}

QString LibraryField::fieldType() const
{
    return u"UNKNOWN"_s;
}

QVariant LibraryField::getDefaultTavuValue() const
{
    return defaultTavuValue;
}

} // namespace Qix
