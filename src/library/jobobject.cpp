/*
 * Turns a job into page JSON; text ids stay exact beyond 2^53, unlike doubles.
 */
#include "library/jobobject.h"

namespace Qix {

QJsonObject JobObject::exportToLibrary() const
{
    QJsonObject exported = data();
    exported.remove(Transcript);
    exported.remove(Log);
    exported.insert(QStringLiteral("id"), QString::number(id()));
    return exported;
}

} // namespace Qix
