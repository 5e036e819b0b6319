/*
 * Merges the devices of several facilities into one list, built once in the constructor.
 * deviceCount and device answer from that list, so indexes stay fixed and a device that a facility
 * gains later is not added. update goes to the facilities themselves.
 */
#include "input/combinedgameinput.h"

#include <QSet>

namespace Qix {

CombinedGameInput::CombinedGameInput(std::vector<std::unique_ptr<GameInputManager>> parts)
    : m_parts(std::move(parts))
{
    QSet<QString> names;
    for (const auto &part : m_parts) {
        if (!part)
            continue;
        const int count = part->deviceCount();
        for (int i = 0; i < count; ++i) {
            std::shared_ptr<GameInputDevice> device = part->device(i);
            if (!device)
                continue;
            const QString name = device->name().toCaseFolded();
            if (names.contains(name))
                continue;
            names.insert(name);
            m_devices << std::move(device);
        }
    }
}

CombinedGameInput::~CombinedGameInput()
{
    m_devices.clear(); // the devices go before the facilities that made them
}

int CombinedGameInput::deviceCount() const
{
    return int(m_devices.size());
}

std::shared_ptr<GameInputDevice> CombinedGameInput::device(int index) const
{
    // QList::value gives a null pointer for an index outside the list.
    return m_devices.value(index);
}

void CombinedGameInput::update()
{
    for (const auto &part : m_parts) {
        if (part)
            part->update();
    }
}

} // namespace Qix
