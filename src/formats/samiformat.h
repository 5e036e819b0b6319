#pragma once

#include "formats/foreigndataformat.h"

namespace Qix {

/// "sami": known by id and name only; in no menu, and its export writes nothing.
class SAMIFormat : public ForeignDataFormat
{
};

} // namespace Qix
