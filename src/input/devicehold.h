#pragma once

#include <QtGlobal>

#include <memory>

namespace Qix {

class GameCombo;
class InputCombo;

/// Capture of a device input by holding it, as the trigger-capture dialog and the foot-pedal
/// assistant do it: a combination seen as the same (InputCombo comparison) for more than
/// HoldTicks ticks, counted from the first scan that saw it, is taken. Another combination
/// starts the count again; nothing held ends it. The caller scans (every 100 ms) and shows the
/// progress on a countdown.
class DeviceHold
{
public:
    static constexpr qint64 HoldTicks = 40;

    enum class Outcome {
        Idle,      ///< nothing held: no hold runs (any hold ended)
        Unchanged, ///< the held combination is the current trigger: nothing starts or changes
        Holding,   ///< a hold runs (or has just started); progress says how far
        Complete,  ///< the hold is taken: the caller assigns the combination; no hold runs now
    };
    struct Scan
    {
        Outcome outcome = Outcome::Idle;
        /// elapsed ÷ HoldTicks × maximum, rounded, while Holding; 0 otherwise.
        qint64 progress = 0;
    };

    /// One scan at tick now: held is what is pressed (none: nothing), current the trigger it
    /// would replace (none: no trigger), maximum the countdown's full value.
    Scan scan(const std::shared_ptr<GameCombo> &held, const InputCombo *current, qint64 now,
              qint64 maximum);
    /// Ends a running hold.
    void reset();

    bool isHolding() const { return bool(m_lastCombo); }
    const std::shared_ptr<GameCombo> &lastCombo() const { return m_lastCombo; }
    qint64 lastComboTicks() const { return m_lastComboTicks; }

private:
    std::shared_ptr<GameCombo> m_lastCombo;
    qint64 m_lastComboTicks = 0;
};

} // namespace Qix
