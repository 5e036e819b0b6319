/*
 * Builds a line's record; contents is declared first because both lengths are read from it.
 */
#include "controls/linerecord.h"

namespace Qix {

LineRecord::LineRecord(const QString &text, qint64 offsetChars, qint64 offsetPoints)
    : contents(text)
    , lengthChars(contents.lengthChars())
    , lengthPoints(contents.lengthPoints())
    , offsetChars(offsetChars)
    , offsetPoints(offsetPoints)
{}

} // namespace Qix
