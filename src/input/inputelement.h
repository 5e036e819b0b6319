#pragma once

#include "input/gameinput.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace Qix {

class DeviceRecordSource;
class GameCombo;
class TypedDictionary;

/// The older design's binding of a device trigger: elements (buttons, pedals) of one named
/// device that are held together, named by one code, so that an older shortcut could name a
/// pedal by a number as it named a key. Device elements have codes below -10, handed out by the
/// element registry. Written as one line of text (the code, the percent-encoded device name and
/// element names, tab-separated) or as a dictionary of "format" 20. Bound to the live elements
/// of a connected device it tells whether it is held. Shared by reference; main thread only.
class InputElement
{
public:
    static constexpr qint64 DictFormat = 20;
    /// Kind of binding: a combination of buttons, the only kind there is.
    static constexpr qint64 ButtonCombination = 1;

    InputElement() = default;
    virtual ~InputElement() = default;

    /// Adds a live element: its name joins the names, its device becomes the binding's.
    void addElement(const GameInputElement &element);
    /// Binds to the elements of the first device of that name that bear the names; none found
    /// (or no manager) leaves the binding unbound. The held state starts over.
    void setElements(const GameInputManager *manager);
    /// Every live element reads 128 (a pressed button); never for an unbound binding.
    bool isPressed() const { return buttonDown(); }
    /// Edge detection over the held state: true once when it goes down and once when it comes
    /// up again (mTriggered tells which), false while it stays.
    bool poll();
    /// Same device name and element names, letter case ignored.
    bool equals(const InputElement &other) const;
    /// The other binds fewer of this one's elements on the same device.
    bool overrides(const InputElement &other) const;
    /// The element names joined with ",".
    QString getElementName() const;
    /// The text form: code, device, element names, tab-separated, fields percent-encoded.
    QString toString() const;
    /// Reads the text form; never fails: missing fields take their defaults and a code that is
    /// not a number reads 0. Leaves the binding unbound.
    void fromString(const QString &line);
    TypedDictionary saveAsDict() const;
    /// None unless "format" is 20; the element is unbound.
    static std::shared_ptr<InputElement> createFromDict(const TypedDictionary &dict);
    /// The current form of the trigger: the device and one element trigger per name, each at
    /// the value a pressed button reads (128). Modifiers are left to the caller.
    std::shared_ptr<GameCombo> toGameCombo(const std::weak_ptr<const DeviceRecordSource> &records
                                           = {}) const;

    /// The live elements the binding holds now.
    const QList<GameInputElement> &elements() const { return mElements; }

    qint64 mVirtualKey = -1;
    QString mDeviceName;
    /// Kept sorted, letter case ignored.
    QStringList mElementNames;
    bool mTriggered = false;

protected:
    bool buttonDown() const;
    bool triggered() const;
    bool released() const;
    std::shared_ptr<GameInputDevice> getDevice(const GameInputManager &manager) const;
    /// The identity of a binding: the device name, a tab, the element names joined by tabs.
    QString signature() const;

    QList<GameInputElement> mElements;
    qint64 mType = ButtonCombination;

private:
    void sortNames();
};

} // namespace Qix
