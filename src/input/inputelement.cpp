/*
 * Keeps a device binding in two forms, names that can be stored and live elements that can be
 * read, and turns the state of the live ones into press and release edges. A binding starts from
 * live elements through addElement, or from text or a dictionary, which give names alone;
 * setElements must then find those names on a connected device before poll can report a press. The
 * code here sorts the names after changing them, because the comparison of two bindings relies on
 * their order.
 */
#include "input/inputelement.h"

#include "input/gamecombo.h"
#include "input/oldertext.h"
#include "storage/typeddictionary.h"

#include <QUrl>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace Qix {

// A tab inside a name becomes %09, so it cannot be mistaken for the separator between fields. The
// encoded bytes are ASCII, which makes the Latin-1 conversion lossless.
static QString encoded(const QString &text)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

// The -1 for other characters lets decoded tell them from the digit 0.
static int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

static QString decoded(QStringView field)
{
    // Qt's decoder makes a byte of any two characters after "%"; here a "%" without two hex
    // digits stays as it stands. The bytes read as UTF-8, a broken sequence as U+FFFD.
    const QByteArray bytes = field.toUtf8();
    QByteArray out;
    out.reserve(bytes.size());
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        // Both digits must lie inside the field, so a "%4" at its end is copied as it stands.
        // "%2C" gives 2 * 16 + 12 = 44, a comma.
        if (bytes[i] == '%' && i + 2 < bytes.size() && hexDigit(bytes[i + 1]) >= 0
            && hexDigit(bytes[i + 2]) >= 0) {
            out += char(hexDigit(bytes[i + 1]) * 16 + hexDigit(bytes[i + 2]));
            i += 2;
        } else {
            out += bytes[i];
        }
    }
    // The bytes are converted together at the end because one character may span several escapes:
    // "%C3%A9" is a single "é".
    return QString::fromUtf8(out);
}

void InputElement::sortNames()
{
    // With the names in a fixed order, signature gives the same text whichever element was added
    // first. Names that differ only in letter case keep their order of arrival.
    std::stable_sort(mElementNames.begin(), mElementNames.end(),
                     [](const QString &a, const QString &b) {
                         return QString::compare(a, b, Qt::CaseInsensitive) < 0;
                     });
}

void InputElement::addElement(const GameInputElement &element)
{
    mElements.append(element);
    mElementNames.append(element.name());
    sortNames();
    // The element added last decides the device name, and one without a device empties it.
    mDeviceName = element.device ? element.device->name() : QString();
}

std::shared_ptr<GameInputDevice> InputElement::getDevice(const GameInputManager &manager) const
{
    const int count = manager.deviceCount();
    for (int i = 0; i < count; ++i) {
        std::shared_ptr<GameInputDevice> device = manager.device(i);
        if (device && device->name().compare(mDeviceName, Qt::CaseInsensitive) == 0)
            return device;
    }
    return {};
}

void InputElement::setElements(const GameInputManager *manager)
{
    // Clearing before the lookup means that a device no longer connected leaves nothing bound,
    // rather than elements of the earlier device.
    mElements.clear();
    // A button that is still held after rebinding therefore counts as a new press at the next
    // poll.
    mTriggered = false;
    const std::shared_ptr<GameInputDevice> device = manager ? getDevice(*manager) : nullptr;
    if (!device)
        return;
    const int count = device->elementCount();
    for (int i = 0; i < count; ++i) {
        const std::optional<QString> name = device->elementName(i);
        if (name && mElementNames.contains(*name, Qt::CaseInsensitive))
            mElements.append(GameInputElement{device, i});
    }
}

bool InputElement::buttonDown() const
{
    // std::all_of is true for an empty list, so without this check an unbound binding would read
    // as pressed.
    if (mElements.isEmpty())
        return false;
    return std::all_of(mElements.cbegin(), mElements.cend(),
                       [](const GameInputElement &element) { return element.value() == 128; });
}

bool InputElement::triggered() const
{
    return mType == ButtonCombination && buttonDown();
}

bool InputElement::released() const
{
    return mType != ButtonCombination || !buttonDown();
}

// A caller that needs presses alone must check mTriggered after a true result. Polls that find the
// buttons up, down, down, up return false, true, false, true. A press that begins and ends between
// two polls is not seen.
bool InputElement::poll()
{
    if (!mTriggered) {
        if (!triggered())
            return false;
        mTriggered = true;
        return true;
    }
    if (!released())
        return false;
    mTriggered = false;
    return true;
}

QString InputElement::signature() const
{
    return mDeviceName + u'\t' + mElementNames.join(u'\t');
}

bool InputElement::equals(const InputElement &other) const
{
    return signature().compare(other.signature(), Qt::CaseInsensitive) == 0;
}

bool InputElement::overrides(const InputElement &other) const
{
    if (other.mDeviceName.compare(mDeviceName, Qt::CaseInsensitive) != 0)
        return false;
    // The other must have strictly fewer names, so two equal bindings do not override each other.
    // "Left" and "Right" together override "Left" alone on the same device.
    if (other.mElementNames.size() >= mElementNames.size())
        return false;
    return std::all_of(
        other.mElementNames.cbegin(), other.mElementNames.cend(),
        [this](const QString &name) { return mElementNames.contains(name, Qt::CaseInsensitive); });
}

QString InputElement::getElementName() const
{
    return mElementNames.join(u',');
}

QString InputElement::toString() const
{
    // The code is written as a plain decimal number: code -11 on "Foot Pedal" with the element
    // "Left" gives the fields -11, Foot%20Pedal and Left.
    QStringList fields{QString::number(mVirtualKey), encoded(mDeviceName)};
    for (const QString &name : mElementNames)
        fields << encoded(name);
    return fields.join(u'\t');
}

void InputElement::fromString(const QString &line)
{
    const QList<QStringView> fields = QStringView(line).split(u'\t');
    // QStringView::split gives one empty field for an empty line, as the older reader did.
    mVirtualKey = fields.isEmpty() ? -1 : OlderText::toInteger(fields.first());
    mDeviceName = fields.size() >= 2 ? decoded(fields.at(1)) : QString();
    mElementNames.clear();
    mElements.clear();
    for (qsizetype i = 2; i < fields.size(); ++i)
        mElementNames << decoded(fields.at(i));
    // The line may list its names in another order, and signature needs them sorted.
    sortNames();
}

TypedDictionary InputElement::saveAsDict() const
{
    TypedDictionary dict;
    dict.setInteger(u"format"_s, DictFormat);
    dict.setInteger(u"vkey"_s, mVirtualKey);
    dict.setString(u"device"_s, mDeviceName);
    dict.setStringArray(u"elements"_s, mElementNames);
    return dict;
}

std::shared_ptr<InputElement> InputElement::createFromDict(const TypedDictionary &dict)
{
    // A dictionary without a "format" entry reads as 0 here and is refused as well.
    if (dict.getInteger(u"format"_s, 0) != DictFormat)
        return {};
    auto element = std::make_shared<InputElement>();
    element->mVirtualKey = dict.getInteger(u"vkey"_s, 0);
    element->mDeviceName = dict.getString(u"device"_s, QString());
    element->mElementNames = dict.getStringArray(u"elements"_s);
    element->sortNames();
    return element;
}

std::shared_ptr<GameCombo>
InputElement::toGameCombo(const std::weak_ptr<const DeviceRecordSource> &records) const
{
    // The numeric code is not carried over; the combination identifies its trigger by device and
    // element names.
    auto combo = std::make_shared<GameCombo>(records);
    combo->setDeviceName(mDeviceName);
    for (const QString &name : mElementNames) {
        GameElementTrigger trigger;
        trigger.setElementName(name);
        // The value a pressed button reads; the older binding's 1 would never match.
        trigger.useDefaultTriggerValue();
        combo->elements << trigger;
    }
    return combo;
}

} // namespace Qix
