#pragma once

#include "formats/foreigndataformat.h"

namespace Qix {

/// "quicktime": known by id and name only; in no menu, and its export writes nothing.
class QuickTimeFormat : public ForeignDataFormat
{
};

} // namespace Qix
