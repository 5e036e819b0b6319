/*
 * Reads and writes the public command id through virtual accessors.
 */
#include "base/gui/dialogresult.h"

namespace Qix {

qint64 DialogResult::getCommandID() const
{
    return mCommandID;
}

void DialogResult::setCommandID(qint64 id)
{
    mCommandID = id;
}

} // namespace Qix
