#pragma once

#include <QLocale>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>

namespace Qix {

class ActionCommand;
class DeviceRecordSource;
class InputCombo;
class KeyCombo;
class LegacyInputDeviceManager;
class RemoteDefinition;
class TypedDictionary;

/// One shortcut of the user's set: an action of the command table with its parameters (kept
/// as en-US texts, so the shortcuts file reads the same in every locale), the trigger that runs
/// it, a name and a description. Action 50 makes it a snippet. Shortcuts are shared by
/// reference (the manager's list, its pressed list and the dialogs); main thread only.
class QZ_Shortcut
{
public:
    static constexpr qint64 SnippetAction = 50;

    QZ_Shortcut() = default;

    // --- trigger ---------------------------------------------------------------------------
    bool hasTrigger() const { return trigger != nullptr; }
    void clearTrigger() { trigger.reset(); }
    /// "unassigned", or the trigger's description with "!" when it ignores modifiers.
    QString getTriggerLabel() const;
    /// A key trigger equal to the combination; one that ignores modifiers matches its key
    /// whatever modifiers the combination carries.
    bool matchesKeyPress(const KeyCombo &combo) const;
    /// A key trigger of the same key code; modifiers are not compared.
    bool matchesKeyRelease(const KeyCombo &combo) const;
    /// The trigger compares equal to the other (of either kind).
    bool matchesTrigger(const InputCombo *other) const;
    /// flags in the bits of InputCombo::modifiers().
    bool matchModifierFlags(qint64 flags) const;
    /// Whether this shortcut's trigger supersedes the other's (device triggers only).
    bool overrides(const QZ_Shortcut &other) const;

    // --- action ----------------------------------------------------------------------------
    /// None when the command table lacks the action.
    std::shared_ptr<const RemoteDefinition> getDefinition() const;
    bool isUnknownAction() const { return getDefinition() == nullptr; }
    bool isSnippet() const { return action == SnippetAction; }
    bool isCommand() const { return !isSnippet(); }
    bool isBackgroundSafe() const;
    /// name, or the automatic name of the action, or "(Unknown shortcut)".
    QString getTitle(const QLocale &locale = QLocale()) const;
    /// A new command: the action, every stored parameter read for the action's type (the
    /// action's default when it takes one and none is stored), and the name as the last
    /// parameter.
    ActionCommand getCommand() const;

    // --- parameters ------------------------------------------------------------------------
    /// The stored text at the index read for the action's type, or the action's default beyond
    /// the last one. For an action the table lacks, the stored text itself (empty beyond).
    QVariant getParam(qsizetype index) const;
    double getParamAsNumber(qsizetype index) const;
    /// Stores the value as the one parameter. A value that does not suit the action's type is
    /// reported ("Invalid param type for shortcut!") and the action's default stored instead.
    void setParam(const QVariant &value);
    void setParams(const QStringList &texts) { mParams = texts; }
    void setParamsFromArray(const QStringList &texts) { mParams = texts; }
    void clearParams() { mParams.clear(); }
    /// The stored en-US texts.
    const QStringList &params() const { return mParams; }

    // --- storage ---------------------------------------------------------------------------
    /// The shortcut object of the shortcuts file.
    TypedDictionary getModel() const;
    /// The trigger object; empty without a trigger.
    TypedDictionary getTriggerModel() const;
    /// Logs the shortcut object at DEBUG in "shortcut".
    void dump() const;
    /// A shortcut read from its object; none when given none. Device triggers read their
    /// devices through records.
    static std::shared_ptr<QZ_Shortcut>
    loadVersion3(const std::optional<TypedDictionary> &model,
                 const std::weak_ptr<const DeviceRecordSource> &records = {});
    /// A key or device trigger read from its object; none when it names neither.
    static std::shared_ptr<InputCombo>
    createTrigger(const std::optional<TypedDictionary> &model,
                  const std::weak_ptr<const DeviceRecordSource> &records = {});

    // --- the older design's shortcut text ------------------------------------------------
    /// The shortcut of one line of the older text in its format (1 or 2); none for another
    /// format and for a version 1 line of fewer than five fields. legacy resolves device codes.
    static std::shared_ptr<QZ_Shortcut> importOlderVersion(const QString &line, qint64 version,
                                                           const LegacyInputDeviceManager &legacy);
    /// "<code> <unused> <modifier word> <action> <parameter>", fields split at every blank; the
    /// fields after the fifth are ignored. None for fewer than five fields.
    static std::shared_ptr<QZ_Shortcut> importVersion1(const QString &line,
                                                       const LegacyInputDeviceManager &legacy);
    /// An escaped key=value list: "name", "id", "keycode", "modifiers", "param1" to "param5".
    static std::shared_ptr<QZ_Shortcut> importVersion2(const QString &line,
                                                       const LegacyInputDeviceManager &legacy);
    /// The trigger of an older code with a modifier word of the older layout: the device
    /// trigger of the binding registered under the code, none for another negative code, else
    /// the key of that virtual-key code.
    static std::shared_ptr<InputCombo> createOlderTrigger(qint64 code, qint64 oldModifiers,
                                                          const LegacyInputDeviceManager &legacy);
    /// A key trigger of the code (or of the key's name) with Command, Control, Alt and Shift
    /// from the older modifier bits 8, 1, 2 and 4.
    static std::shared_ptr<KeyCombo> keyCodeToCombo(qint64 code, qint64 oldModifiers);
    static std::shared_ptr<KeyCombo> keyNameToCombo(const QString &name, qint64 oldModifiers);
    /// The trigger's modifiers in the bits of InputCombo::modifiers(); 0 without a trigger.
    qint64 getModifiersDEPRECATED() const;
    /// Takes the other's action, trigger (the same object), name, description and parameters.
    void copyFromDEPRECATED(const QZ_Shortcut &other);

    /// The locale "en-US" of the parameter texts.
    static const QLocale &localeUS();
    /// Where "Invalid param type for shortcut!" goes; by default a warning in the log. The
    /// GUI shows it to the user. An empty function restores the default.
    static void setMessageReporter(std::function<void(const QString &)> reporter);

    QString name;
    qint64 action = 0;
    QString description;
    std::shared_ptr<InputCombo> trigger;

private:
    QStringList mParams;
};

} // namespace Qix
