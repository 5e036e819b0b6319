#pragma once

#include "timecode/timecode.h"

#include <QString>

#include <optional>

namespace Qix {

/// One record read from an import file. Unlike a caption record, its in point may be missing
/// (an empty first field, a scene without one).
struct ImportRecord
{
    std::optional<TimeCode> timeIN;
    std::optional<TimeCode> timeOUT;
    QString speaker;
    QString text;
};

} // namespace Qix
