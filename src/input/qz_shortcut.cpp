/*
 * Implements a shortcut: an optional trigger, an action number and the action's parameters, with
 * matching, command building and storage. Parameters are kept as texts in mParams and become typed
 * values through the definition that belongs to action, so action has to be set before setParam is
 * called. getModel and loadVersion3 write and read the same dictionary keys. The two older line
 * formats both end in createOlderTrigger, which needs a legacy manager whose bindings have already
 * been read.
 */
#include "input/qz_shortcut.h"

#include "base/logger.h"
#include "base/util/storageutilities.h"
#include "input/actioncommand.h"
#include "input/gamecombo.h"
#include "input/inputelement.h"
#include "input/keycombo.h"
#include "input/legacyinputdevicemanager.h"
#include "input/oldertext.h"
#include "input/paramvalue.h"
#include "input/remoteutils.h"
#include "storage/typeddictionary.h"

using namespace Qt::StringLiterals;

namespace Qix {

// A local static exists from its first use, so the reporter can be set at any point of start-up.
// It is empty until then.
static std::function<void(const QString &)> &messageReporter()
{
    static std::function<void(const QString &)> reporter;
    return reporter;
}

// Passing an empty function sends the messages back to the log.
void QZ_Shortcut::setMessageReporter(std::function<void(const QString &)> reporter)
{
    messageReporter() = std::move(reporter);
}

static void reportMessage(const QString &message)
{
    if (messageReporter())
        messageReporter()(message);
    else
        Logger::warning(u"shortcut"_s, message);
}

const QLocale &QZ_Shortcut::localeUS()
{
    static const QLocale sLocaleUS(QLocale::English, QLocale::UnitedStates);
    return sLocaleUS;
}

// --- trigger -------------------------------------------------------------------------------

QString QZ_Shortcut::getTriggerLabel() const
{
    if (!trigger)
        return u"unassigned"_s;
    return trigger->description() + (trigger->ignoreModifiers ? u"!"_s : QString());
}

bool QZ_Shortcut::matchesKeyPress(const KeyCombo &combo) const
{
    // The cast gives null both for a device trigger and for no trigger at all, so neither matches
    // a key.
    const auto *key = dynamic_cast<const KeyCombo *>(trigger.get());
    if (!key)
        return false;
    // A trigger that ignores modifiers fires on its key alone, as its "!" label says.
    if (key->ignoreModifiers)
        return key->triggerDescription() == combo.triggerDescription();
    return key->Operator_Compare(&combo) == 0;
}

// Compares the key code alone, because modifiers may come up before the key: after Ctrl+K with
// Ctrl released first, the release of K still matches.
bool QZ_Shortcut::matchesKeyRelease(const KeyCombo &combo) const
{
    const auto *key = dynamic_cast<const KeyCombo *>(trigger.get());
    return key && key->keyCode == combo.keyCode;
}

bool QZ_Shortcut::matchesTrigger(const InputCombo *other) const
{
    return trigger && trigger->Operator_Compare(other) == 0;
}

bool QZ_Shortcut::matchModifierFlags(qint64 flags) const
{
    if (!trigger)
        return false;
    // The flags must be equal, not merely included: one extra modifier held makes the match fail
    // unless the trigger ignores modifiers.
    return trigger->ignoreModifiers || flags == trigger->modifiers();
}

bool QZ_Shortcut::overrides(const QZ_Shortcut &other) const
{
    return trigger && trigger->overrides(other.trigger.get());
}

// --- action --------------------------------------------------------------------------------

std::shared_ptr<const RemoteDefinition> QZ_Shortcut::getDefinition() const
{
    return RemoteUtils::getRemoteDefinition(action);
}

bool QZ_Shortcut::isBackgroundSafe() const
{
    // An action without a definition answers false.
    const auto definition = getDefinition();
    return definition && definition->isBackgroundSafe();
}

QString QZ_Shortcut::getTitle(const QLocale &locale) const
{
    if (!name.isEmpty())
        return name;
    return RemoteUtils::getRemoteDefinitionDescription(*this, locale);
}

// The command receives the stored parameters in order, or the default when none is stored, and the
// name last. For a numeric action, mParams of "5" with the name "Back" gives the number 5, then
// "Back".
ActionCommand QZ_Shortcut::getCommand() const
{
    const auto definition = getDefinition();
    ActionCommand command(action);
    for (const QString &text : mParams) {
        // An action the table lacks keeps its texts as they are.
        command.addParam(definition
                             ? RemoteDefinition::stringUStoParam(text, definition->paramType())
                             : QVariant(text));
    }
    // A shortcut that stores no parameter runs with the default its title shows: without it
    // the name would stand first and read as the parameter ("Skip Back (5 sec)" skipping 0 s).
    if (mParams.isEmpty() && definition && definition->hasParam())
        command.addParam(definition->paramDefault());
    // Added even when empty, and after the parameters so that they keep their positions from the
    // first on.
    command.addParam(QVariant(name));
    return command;
}

// --- parameters ----------------------------------------------------------------------------

QVariant QZ_Shortcut::getParam(qsizetype index) const
{
    const auto definition = getDefinition();
    // An index out of range is not an error. It gives the action's default, or the empty text when
    // the action has no definition.
    const bool stored = index >= 0 && index < mParams.size();
    if (!definition)
        return QVariant(stored ? mParams.at(index) : QString());
    if (!stored)
        return definition->paramDefault();
    return RemoteDefinition::stringUStoParam(mParams.at(index), definition->paramType());
}

// A parameter that is text still counts by its leading number: "10 sec" gives 10.
double QZ_Shortcut::getParamAsNumber(qsizetype index) const
{
    return paramToNumber(getParam(index));
}

// Replaces the whole list by one value, so further parameters are dropped. A value the definition
// refuses is reported and the default stored in its place; the previous value is not kept.
void QZ_Shortcut::setParam(const QVariant &value)
{
    const auto definition = getDefinition();
    if (!definition) {
        // Without a definition there is no type to check against, so the value is stored in its
        // plain text form.
        mParams = QStringList{paramToText(value)};
        return;
    }
    QVariant stored = value;
    if (!definition->validateParam(value)) {
        reportMessage(u"Invalid param type for shortcut!"_s);
        stored = definition->paramDefault();
    }
    // Stored in the US form that getParam and getCommand read back, so the text does not change
    // with the user's locale.
    mParams = QStringList{RemoteDefinition::paramToStringUS(stored, definition->paramType())};
}

// --- storage -------------------------------------------------------------------------------

TypedDictionary QZ_Shortcut::getModel() const
{
    // loadVersion3 reads these same keys. One renamed only here would silently load as its
    // default.
    TypedDictionary model;
    model.setString(u"name"_s, name);
    model.setInteger(u"action"_s, action);
    model.setString(u"description"_s, description);
    model.setDict(u"trigger"_s, getTriggerModel());
    model.setStringArray(u"params"_s, mParams);
    return model;
}

TypedDictionary QZ_Shortcut::getTriggerModel() const
{
    TypedDictionary model;
    // The empty dictionary has neither "key" nor "device", so createTrigger reads it back as no
    // trigger.
    if (!trigger)
        return model;
    // For a name the key table lacks, keyName gives back the raw text, so an unknown key keeps its
    // name through loading and saving.
    if (const auto *key = dynamic_cast<const KeyCombo *>(trigger.get()))
        model.setString(u"key"_s, key->keyName());
    if (const auto *game = dynamic_cast<const GameCombo *>(trigger.get())) {
        model.setString(u"device"_s, game->deviceName());
        QList<TypedDictionary> elements;
        for (const GameElementTrigger &element : game->elements) {
            TypedDictionary entry;
            entry.setString(u"element"_s, element.elementName());
            entry.setInteger(u"value"_s, element.triggerValue);
            elements << entry;
        }
        model.setDictArray(u"elements"_s, elements);
    }
    // Only flags that are set get written; createTrigger takes a missing one as false.
    const std::pair<const char *, bool> flags[] = {{"control", trigger->controlKey},
                                                   {"shift", trigger->shiftKey},
                                                   {"command", trigger->commandKey},
                                                   {"alt", trigger->altKey()},
                                                   {"ignoreModifiers", trigger->ignoreModifiers}};
    for (const auto &[key, set] : flags) {
        if (set)
            model.setBoolean(QString::fromLatin1(key), true);
    }
    return model;
}

void QZ_Shortcut::dump() const
{
    Logger::debug(u"shortcut"_s, u"Shortcut: "_s + getModel().toJSONString());
}

std::shared_ptr<QZ_Shortcut>
QZ_Shortcut::loadVersion3(const std::optional<TypedDictionary> &model,
                          const std::weak_ptr<const DeviceRecordSource> &records)
{
    // A missing model gives null, whereas a model with missing fields gives a shortcut with
    // defaults, such as action 0.
    if (!model)
        return {};
    auto shortcut = std::make_shared<QZ_Shortcut>();
    shortcut->name = model->getString(u"name"_s, QString());
    shortcut->action = model->getInteger(u"action"_s, 0);
    shortcut->description = model->getString(u"description"_s, QString());
    shortcut->trigger = createTrigger(model->getDict(u"trigger"_s), records);
    shortcut->setParamsFromArray(model->getStringArray(u"params"_s));
    return shortcut;
}

std::shared_ptr<InputCombo>
QZ_Shortcut::createTrigger(const std::optional<TypedDictionary> &model,
                           const std::weak_ptr<const DeviceRecordSource> &records)
{
    if (!model)
        return {};
    std::shared_ptr<InputCombo> trigger;
    // "key" is tested first, so a model that holds both kinds loads as a key trigger and its
    // device is ignored.
    if (model->hasKey(u"key"_s)) {
        auto key = std::make_shared<KeyCombo>();
        key->setKeyName(model->getString(u"key"_s, QString()));
        trigger = key;
    } else if (model->hasKey(u"device"_s)) {
        auto game = std::make_shared<GameCombo>(records);
        game->setDeviceName(model->getString(u"device"_s, QString()));
        for (const TypedDictionary &entry : model->getDictArray(u"elements"_s)) {
            GameElementTrigger element;
            element.setElementName(entry.getString(u"element"_s, QString()));
            element.triggerValue = entry.getInteger(u"value"_s, 0);
            game->elements << element;
        }
        trigger = game;
    } else {
        // Without either key there is no object to carry the modifiers, so flags in such a model
        // are dropped.
        return {};
    }
    // Both kinds of trigger share these flags, so they are read once, after the object exists.
    trigger->controlKey = model->getBoolean(u"control"_s, false);
    trigger->shiftKey = model->getBoolean(u"shift"_s, false);
    trigger->optionKey = model->getBoolean(u"alt"_s, false);
    trigger->commandKey = model->getBoolean(u"command"_s, false);
    trigger->ignoreModifiers = model->getBoolean(u"ignoreModifiers"_s, false);
    return trigger;
}

// --- the older design's shortcut text ------------------------------------------------------

std::shared_ptr<QZ_Shortcut> QZ_Shortcut::importOlderVersion(const QString &line, qint64 version,
                                                             const LegacyInputDeviceManager &legacy)
{
    if (version == 1)
        return importVersion1(line, legacy);
    if (version == 2)
        return importVersion2(line, legacy);
    // Any other version number gives null, as a version 1 line with too few fields does, so
    // callers must expect it.
    return {};
}

// Takes code, modifiers, action and parameter from the first, third, fourth and fifth fields; the
// second is cut out but not read. "65 x 4 7 30" gives key code 65, modifiers 4, action 7 and the
// parameter "30".
std::shared_ptr<QZ_Shortcut> QZ_Shortcut::importVersion1(const QString &line,
                                                         const LegacyInputDeviceManager &legacy)
{
    // Only the five fields are cut out; the rest of a long line is never looked at.
    constexpr int FieldCount = 5;
    QStringView fields[FieldCount];
    const QStringView text(line);
    qsizetype start = 0;
    for (int i = 0; i < FieldCount; ++i) {
        // After the last field start is one past the end, so a line of four fields returns null.
        // With a blank after the fourth, start equals the size and the fifth field is empty but
        // accepted.
        if (start > text.size())
            return {};
        const qsizetype blank = text.indexOf(u' ', start);
        const qsizetype end = blank < 0 ? text.size() : blank;
        fields[i] = text.sliced(start, end - start);
        start = end + 1;
    }
    auto shortcut = std::make_shared<QZ_Shortcut>();
    shortcut->trigger = createOlderTrigger(OlderText::toInteger(fields[0]),
                                           OlderText::toInteger(fields[2]), legacy);
    shortcut->action = OlderText::toInteger(fields[3]);
    // An empty fifth field sets no parameter.
    if (!fields[4].isEmpty())
        shortcut->setParams({fields[4].toString()});
    return shortcut;
}

std::shared_ptr<QZ_Shortcut> QZ_Shortcut::importVersion2(const QString &line,
                                                         const LegacyInputDeviceManager &legacy)
{
    const QMap<QString, QString> values
        = StorageUtilities::QixStringToDictionary(StorageUtilities::dictDecode(line));
    // The fallback is for an absent key only. A key that is there but holds no number reads as 0,
    // so "keycode" gives -1 when absent and 0 when unreadable.
    const auto integer = [&values](const QString &key, qint64 missing) {
        const auto it = values.constFind(key);
        return it == values.constEnd() ? missing : OlderText::toInteger(*it);
    };
    auto shortcut = std::make_shared<QZ_Shortcut>();
    shortcut->name = values.value(u"name"_s);
    shortcut->action = integer(u"id"_s, -1);
    shortcut->trigger
        = createOlderTrigger(integer(u"keycode"_s, -1), integer(u"modifiers"_s, 0), legacy);
    QStringList params;
    // Gaps close up: param1 and param3 without param2 become the first and second parameters.
    for (int digit = 1; digit <= 5; ++digit) {
        const auto it = values.constFind(u"param"_s + QString::number(digit));
        if (it != values.constEnd())
            params << *it;
    }
    if (params.isEmpty() && shortcut->action == SnippetAction)
        params << QString();
    shortcut->setParamsFromArray(params);
    return shortcut;
}

std::shared_ptr<InputCombo> QZ_Shortcut::createOlderTrigger(qint64 code, qint64 oldModifiers,
                                                            const LegacyInputDeviceManager &legacy)
{
    // The registry has to be asked before the sign test below, which would drop a negative device
    // code. A code of -5 with a binding gives a device trigger and without one gives none; 65
    // without a binding gives a key trigger.
    if (const std::shared_ptr<InputElement> element = legacy.getElement(code)) {
        std::shared_ptr<GameCombo> game = element->toGameCombo();
        game->setOldModifiers(oldModifiers);
        return game;
    }
    if (code < 0)
        return {};
    auto key = std::make_shared<KeyCombo>();
    key->keyCode = code;
    key->setOldModifiers(oldModifiers);
    return key;
}

// Each modifier is one bit: 1 control, 2 alt, 4 shift, 8 command. A value of 5 sets control and
// shift, and higher bits are ignored.
static std::shared_ptr<KeyCombo> olderKey(qint64 code, qint64 oldModifiers)
{
    auto key = std::make_shared<KeyCombo>();
    key->keyCode = code;
    key->commandKey = (oldModifiers & 8) != 0;
    key->controlKey = (oldModifiers & 1) != 0;
    key->setAltKey((oldModifiers & 2) != 0);
    key->shiftKey = (oldModifiers & 4) != 0;
    return key;
}

std::shared_ptr<KeyCombo> QZ_Shortcut::keyCodeToCombo(qint64 code, qint64 oldModifiers)
{
    return olderKey(code, oldModifiers);
}

// An unknown name still gives a combo, not null: its code is NoKey, so callers test isDefined().
// The name itself is not kept, and keyName() answers "undef".
std::shared_ptr<KeyCombo> QZ_Shortcut::keyNameToCombo(const QString &name, qint64 oldModifiers)
{
    return olderKey(KeyCombo::keyNameToCode(name), oldModifiers);
}

qint64 QZ_Shortcut::getModifiersDEPRECATED() const
{
    return trigger ? trigger->modifiers() : 0;
}

void QZ_Shortcut::copyFromDEPRECATED(const QZ_Shortcut &other)
{
    action = other.action;
    // Both shortcuts now share one trigger object, so changing its modifiers through one shows in
    // the other. Assign a new trigger to change just one of them.
    trigger = other.trigger;
    name = other.name;
    description = other.description;
    setParamsFromArray(other.mParams);
}

} // namespace Qix
