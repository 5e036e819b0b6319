#include "input/gamecombo.h"

#include "input/devicerecordsource.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace Qix {

GameCombo::GameCombo(std::weak_ptr<const DeviceRecordSource> records)
    : m_records(std::move(records))
{}

void GameCombo::setRecords(std::weak_ptr<const DeviceRecordSource> records)
{
    m_records = std::move(records);
}

QString GameCombo::elementDescription() const
{
    QStringList names;
    for (const GameElementTrigger &element : elements)
        names << element.elementName();
    return names.join(u" + "_s);
}

QString GameCombo::triggerDescription() const
{
    QString device = mDeviceName;
    if (const auto source = m_records.lock()) {
        if (const auto state = source->deviceState(mDeviceName))
            device = state->displayName;
    }
    return elementDescription() + u" on "_s + device;
}

bool GameCombo::overrides(const InputCombo *other) const
{
    const auto *game = dynamic_cast<const GameCombo *>(other);
    if (!game)
        return false;
    if (game->deviceName().compare(mDeviceName, Qt::CaseInsensitive) != 0)
        return false;
    if (elements.size() <= game->elements.size())
        return false;
    for (const GameElementTrigger &element : game->elements) {
        if (!findElementByName(element.elementName()))
            return false;
    }
    return true;
}

const GameElementTrigger *GameCombo::findElementByName(const QString &name) const
{
    for (const GameElementTrigger &element : elements) {
        if (element.elementName().compare(name, Qt::CaseInsensitive) == 0)
            return &element;
    }
    return nullptr;
}

std::shared_ptr<const DeviceRecordSource> GameCombo::usableSource() const
{
    auto source = m_records.lock();
    if (!source || elements.isEmpty())
        return {};
    const auto state = source->deviceState(mDeviceName);
    if (!state || !state->connected || !state->active)
        return {};
    return source;
}

bool GameCombo::allElementsArePressed(const DeviceRecordSource &source) const
{
    for (const GameElementTrigger &element : elements) {
        const std::optional<qint64> value = source.elementValue(mDeviceName, element.elementName());
        if (!value || *value != element.triggerValue)
            return false;
    }
    return true;
}

bool GameCombo::isTriggered(qint64 heldModifiers) const
{
    if (!ignoreModifiers && heldModifiers != modifiers())
        return false;
    const auto source = usableSource();
    return source && allElementsArePressed(*source);
}

bool GameCombo::isReleased(qint64 heldModifiers) const
{
    Q_UNUSED(heldModifiers);
    const auto source = usableSource();
    return !source || !allElementsArePressed(*source);
}

} // namespace Qix
