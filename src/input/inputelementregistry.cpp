/*
 * Holds device bindings in one list and hands out the negative codes by which callers refer to
 * them. Bindings come in from live elements, from callers or from text, and are then looked up by
 * code, by equality or in list order. Codes are derived from the list itself, so a binding has to
 * be appended before the next code is requested. The device facility set by setManager is passed
 * on to the entries, whose own poll and press tests do the reading.
 */
#include "input/inputelementregistry.h"

#include "base/logger.h"
#include "input/gameinput.h"
#include "input/inputelement.h"
#include "input/keyboardstate.h"
#include "storage/typeddictionary.h"

#include <QSet>
#include <QStringList>

#include <algorithm>
#include <limits>

using namespace Qt::StringLiterals;

namespace Qix {

InputElementRegistry::InputElementRegistry(QList<qint64> keycodes, const KeyboardState *keyboard)
    : mKeycodes(std::move(keycodes))
    , m_keyboard(keyboard)
{}

InputElementRegistry::~InputElementRegistry() = default;

void InputElementRegistry::setManager(GameInputManager *manager)
{
    // The pointer is also used for entries added later, so it must stay valid until another one is
    // set. Null unbinds the entries.
    mManager = manager;
    for (const auto &element : mElements)
        element->setElements(mManager);
}

std::shared_ptr<InputElement> InputElementRegistry::findEqual(const InputElement &element) const
{
    // Codes play no part in the comparison, so a new binding is recognised before it has a code of
    // its own.
    for (const auto &registered : mElements) {
        if (registered->equals(element))
            return registered;
    }
    return {};
}

qint64 InputElementRegistry::addElement(const std::shared_ptr<InputElement> &element)
{
    if (!element)
        return -1;
    // The caller's object is neither changed nor stored in this case, so the returned code must be
    // used, not the one in the object.
    if (const auto registered = findEqual(*element))
        return registered->mVirtualKey;
    element->mVirtualKey = getUniqueKeyCode();
    element->setElements(mManager);
    mElements.append(element);
    return element->mVirtualKey;
}

std::shared_ptr<InputElement>
InputElementRegistry::registerHeld(const std::shared_ptr<InputElement> &element)
{
    // The binding must not be null here, unlike in addElement.
    if (const auto registered = findEqual(*element))
        return registered;
    // setElements is not called, because it would drop the live elements already held and search
    // for them again by name.
    element->mVirtualKey = getUniqueKeyCode();
    mElements.append(element);
    return element;
}

std::shared_ptr<InputElement>
InputElementRegistry::retrieveInputElement(const GameInputElement &element)
{
    // This binding is a probe as well: when an equal one is registered, that one is returned and
    // this one is discarded.
    auto binding = std::make_shared<InputElement>();
    binding->addElement(element);
    return registerHeld(binding);
}

std::shared_ptr<InputElement> InputElementRegistry::getElement(qint64 code) const
{
    for (const auto &element : mElements) {
        if (element->mVirtualKey == code)
            return element;
    }
    return {};
}

qint64 InputElementRegistry::getUniqueKeyCode() const
{
    // Starting at -10 makes the first code -11, and positive codes read from text have no
    // influence. With -11, -14 and 65 in the table the next code is -15; gaps such as -12 are not
    // filled.
    qint64 lowest = -10;
    for (const auto &element : mElements)
        lowest = std::min(lowest, element->mVirtualKey);
    // A table that reached the bottom of the range reuses it rather than wrapping round.
    return lowest == std::numeric_limits<qint64>::min() ? lowest : lowest - 1;
}

bool InputElementRegistry::isPressed(qint64 code) const
{
    const auto element = getElement(code);
    return element && element->isPressed();
}

QString InputElementRegistry::keycodeToLabel(qint64 code) const
{
    const auto element = getElement(code);
    if (!element)
        return u"UNDEFINED"_s;
    return element->getElementName() + u" on "_s + element->mDeviceName;
}

QList<qint64> InputElementRegistry::poll()
{
    QList<qint64> pressed;
    for (const auto &element : mElements) {
        // The entry's poll has to run first, since it updates mTriggered. It is also true on a
        // release, which the second test filters out.
        if (element->poll() && element->mTriggered)
            pressed << element->mVirtualKey;
    }
    return pressed;
}

qint64 InputElementRegistry::pollKeyboard() const
{
    if (!m_keyboard)
        return -1;
    // When several keys are down, the order of the list decides which one is reported.
    for (const qint64 code : mKeycodes) {
        if (m_keyboard->isKeyDown(code))
            return code;
    }
    return -1;
}

TypedDictionary InputElementRegistry::saveAsDict(const QList<qint64> &codes) const
{
    QList<TypedDictionary> saved;
    // Walking the table rather than the codes saves an entry once even if its code is listed
    // twice, and leaves out codes without an entry.
    for (const auto &element : mElements) {
        if (codes.contains(element->mVirtualKey))
            saved << element->saveAsDict();
    }
    TypedDictionary dict;
    dict.setDictArray(u"elements"_s, saved);
    return dict;
}

void InputElementRegistry::fromString(const QString &text)
{
    mElements.clear();
    QString unified = text;
    // With the line endings unified, no carriage return is left at the end of a line's last
    // element name. Blank lines are skipped by the split.
    unified.replace(u"\r\n"_s, u"\n"_s);
    unified.replace(u'\r', u'\n');
    const QStringList lines = unified.split(u'\n', Qt::SkipEmptyParts);
    QSet<qint64> taken;
    for (const QString &line : lines) {
        auto element = std::make_shared<InputElement>();
        element->fromString(line);
        // The first line with a code wins. Codes that are not numbers read as 0, so of several
        // such lines one is kept.
        if (taken.contains(element->mVirtualKey)) {
            Logger::warning(u"input"_s, u"ignoring duplicate virtual key item: "_s + line);
            continue;
        }
        taken.insert(element->mVirtualKey);
        element->setElements(mManager);
        mElements.append(element);
    }
}

QString InputElementRegistry::toString() const
{
    QStringList lines;
    lines.reserve(mElements.size());
    for (const auto &element : mElements)
        lines << element->toString();
    return lines.join(u'\n');
}

void InputElementRegistry::dumpElements() const
{
    // The developer log keeps nothing in this program; nothing is written.
}

QList<qint64> InputElementRegistry::keyboardCodes()
{
    QList<qint64> codes;
    for (qint64 code = 8; code <= 254; ++code) {
        // The range holds 247 codes; leaving out these 3 and the 6 sided ones gives 238. Otherwise
        // pollKeyboard, given this list, would report a held Shift (16) before the letter (65 and
        // up) pressed with it.
        if (code == 16 || code == 17 || code == 18 || (code >= 160 && code <= 165))
            continue;
        codes.append(code);
    }
    return codes;
}

bool InputElementRegistry::isKeyboard(const GameInputDevice &device)
{
    return device.name().compare(u"Keyboard"_s, Qt::CaseInsensitive) == 0;
}

} // namespace Qix
