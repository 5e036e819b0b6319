#pragma once

namespace Qix {

/// The update checker's automatic checking, as the preferences switch it. Implemented by the
/// update checker once it exists; the preferences do not own it.
class UpdateCheckSwitch
{
public:
    virtual ~UpdateCheckSwitch() = default;

    virtual void setAutomaticUpdateCheck(bool enabled) = 0;
};

} // namespace Qix
