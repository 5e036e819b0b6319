#pragma once

#include "base/result.h"
#include "input/devicerecordsource.h"
#include "input/gameinput.h"
#include "input/inputelementregistry.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace Qix {

class AppPreferences;
class GameCombo;
class GameDeviceRecord;
class GameInputManager;
class KeyboardState;
class TypedDictionary;

/// The one registry of the input devices that can trigger shortcuts (foot pedals, game
/// controllers): a record per device name, merging the devices connected at start-up with those
/// the user set up before ("devices.known" in the preferences), a block list of devices that are
/// no pedals, and the combination held on a device now. Device triggers read it as their record
/// source. Made once at start-up and held by std::shared_ptr (triggers keep a weak reference).
/// Main thread only.
class InputDeviceManager : public DeviceRecordSource,
                           public std::enable_shared_from_this<InputDeviceManager>
{
public:
    /// Makes the device facility; an empty function (or a null result) gives one without
    /// devices.
    using GameInputFactory = Qix::GameInputFactory;

    /// Builds the block list, the device facility and the record table. preferences (not owned)
    /// may be null: no known devices, nothing saved. keyboard (not owned) gives the modifiers of
    /// captured combinations; null: none held.
    InputDeviceManager(AppPreferences *preferences, GameInputFactory makeGameInput,
                       const KeyboardState *keyboard = nullptr);
    ~InputDeviceManager() override;

    QList<std::shared_ptr<GameDeviceRecord>> activeDeviceRecords() const;
    QList<std::shared_ptr<GameDeviceRecord>> connectedDeviceRecords() const;
    QList<std::shared_ptr<GameDeviceRecord>> preferredDeviceRecords() const;
    /// The record under the name, letter case ignored; none when there is none.
    std::shared_ptr<GameDeviceRecord> getDeviceRecord(const QString &deviceName) const;
    bool isActiveDeviceName(const QString &deviceName) const;
    /// True for none and for a blocked name.
    bool isInvalidDevice(const GameDeviceRecord *record) const;
    /// The block list: the trimmed name contains a pattern or equals a name (case ignored).
    bool isInvalidDeviceName(const QString &deviceName) const;
    /// The elements moved away from their rest value on that device now, with the modifiers
    /// held; none when nothing is moved, for a blocked device and for none.
    std::shared_ptr<GameCombo> currentDeviceCombo(GameDeviceRecord *record);
    /// The combination held now on the first active device that has one.
    std::shared_ptr<GameCombo> currentGameCombo();
    /// Marks the record (one of the table's) as known and saves the known devices; the
    /// preferences file's failure (also logged), success without preferences.
    Result<void> updateDeviceRecord(GameDeviceRecord &record);
    /// Makes the device facility when there is none; does nothing once it is made.
    void reset();
    GameInputManager *getManager() const { return mManager.get(); }
    /// One line per device the facility reports, tagged "ignored" and "active", LF between.
    QString listAllElements() const;
    /// The virtual-key codes from 8 to 254 without the modifier keys (238 codes).
    const QList<qint64> &keycodes() const { return mKeycodes; }
    /// The older binding model's registry; nothing fills it in this version.
    InputElementRegistry &elements() { return mElements; }
    /// The registry's text, one binding per line, for the reportable preferences.
    QString toString() const { return mElements.toString(); }
    /// Reads the devices' current state; the polls call it once per tick.
    void updateDevices();

    // DeviceRecordSource
    std::optional<DeviceState> deviceState(const QString &deviceName) const override;
    std::optional<qint64> elementValue(const QString &deviceName,
                                       const QString &elementName) const override;

protected:
    void loadDeviceRecords();
    Result<void> savePreferredDevices();

private:
    void setupDeviceBlocklist();
    void loadConnectedDevices();
    void loadOfficialDevices();
    void loadPreferredDevices();
    void addPreferredDevice(const TypedDictionary &entry);
    void storeRecord(const QString &deviceName, std::shared_ptr<GameDeviceRecord> record);
    std::shared_ptr<GameCombo> comboOf(GameDeviceRecord *record);
    QList<std::shared_ptr<GameDeviceRecord>>
    recordsWhere(bool (*wanted)(const GameDeviceRecord &)) const;

    QStringList blockedDeviceNames;
    QStringList blockedDevicePatterns;
    /// The record table in insertion order, and the position of each lower-case name.
    QList<std::shared_ptr<GameDeviceRecord>> deviceRecords;
    QHash<QString, qsizetype> m_positions;
    QList<qint64> mKeycodes;
    InputElementRegistry mElements;
    std::unique_ptr<GameInputManager> mManager;
    GameInputFactory m_makeGameInput;
    AppPreferences *mPreferences;
    const KeyboardState *m_keyboard;
};

} // namespace Qix
