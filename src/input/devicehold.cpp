#include "input/devicehold.h"

#include "input/gamecombo.h"

#include <cmath>

namespace Qix {

DeviceHold::Scan DeviceHold::scan(const std::shared_ptr<GameCombo> &held, const InputCombo *current,
                                  qint64 now, qint64 maximum)
{
    if (!held) {
        reset();
        return {Outcome::Idle, 0};
    }
    // Still holding what already is the trigger: no countdown for it.
    if (held->Operator_Compare(current) == 0)
        return {Outcome::Unchanged, 0};
    if (held->Operator_Compare(m_lastCombo.get()) != 0) {
        m_lastCombo = held;
        m_lastComboTicks = now;
        return {Outcome::Holding, 0};
    }
    const qint64 elapsed = now - m_lastComboTicks;
    if (elapsed > HoldTicks) {
        reset();
        return {Outcome::Complete, 0};
    }
    const double share = double(elapsed) / double(HoldTicks);
    return {Outcome::Holding, qBound<qint64>(0, std::llround(share * double(maximum)), maximum)};
}

void DeviceHold::reset()
{
    m_lastCombo.reset();
    m_lastComboTicks = 0;
}

} // namespace Qix
