/*
 * Matches key combinations and device triggers against the ordered shortcut list and hands the
 * matches to the current target, a document window or a capture dialog. Keys arrive through
 * filterCombo and devices through pollGameCombos; both record what they fire in m_pressedShortcuts
 * and take it off again once the window has had the release. A command runs inside these calls and
 * can replace the target, so both paths compare the target again after each command. The list is
 * filled from the JSON file, the built-in defaults or older text, and getModel turns it back into
 * the file's content. The device records must be set before load, and the command table registered
 * before the defaults are created.
 */
#include "input/shortcutmanager.h"

#include "base/logger.h"
#include "base/qixassert.h"
#include "base/util/boundedfile.h"
#include "base/zyl_broadcaster.h"
#include "base/zyl_message.h"
#include "input/gamecombo.h"
#include "input/gamedevicerecord.h"
#include "input/inputdevicemanager.h"
#include "input/keyboardstate.h"
#include "input/keycombo.h"
#include "input/legacyinputdevicemanager.h"
#include "input/oldershortcutimporter.h"
#include "input/qz_shortcut.h"
#include "input/remoteutils.h"
#include "input/shortcutreceiver.h"
#include "storage/typeddictionary.h"
#include "storage/version2to3migrator.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

using namespace Qt::StringLiterals;

namespace Qix {

static const QString s_category = u"shortcut"_s;

ShortcutManager::ShortcutManager(QObject *parent)
    : QObject(parent)
{}

ShortcutManager::~ShortcutManager() = default;

void ShortcutManager::setDeviceManager(std::shared_ptr<InputDeviceManager> manager)
{
    // The manager is shared, while m_records refers to it weakly and does not keep it alive.
    // m_records is taken from the member because the parameter is empty after the move. Of this
    // call and setDeviceRecords, the later one decides which records load uses.
    mDeviceManager = std::move(manager);
    m_records = mDeviceManager;
}

void ShortcutManager::setDeviceRecords(std::weak_ptr<const DeviceRecordSource> records)
{
    m_records = std::move(records);
}

void ShortcutManager::setKeyboardState(const KeyboardState *keyboard)
{
    m_keyboard = keyboard;
}

void ShortcutManager::setForegroundCheck(std::function<bool()> inForeground)
{
    m_inForeground = std::move(inForeground);
}

void ShortcutManager::setConflictQuestion(
    std::function<bool(const QString &, const QString &)> question)
{
    m_conflictQuestion = std::move(question);
}

void ShortcutManager::setBroadcaster(ZYL_Broadcaster *broadcaster)
{
    m_broadcaster = broadcaster;
}

// --- targets -------------------------------------------------------------------------------

ShortcutReceiver *ShortcutManager::targetWindow() const
{
    // The raw pointer outlives its window, so it is handed out only while the QPointer still sees
    // the object. A target that is no QObject cannot be watched this way and is returned as it
    // stands, so it must call removeTarget before it is destroyed.
    return m_targetIsObject && !m_targetObject ? nullptr : m_targetWindow;
}

TriggerReceiver *ShortcutManager::targetDialog() const
{
    return m_targetIsObject && !m_targetObject ? nullptr : m_targetDialog;
}

void ShortcutManager::dropDestroyedTarget()
{
    // The QPointer is null both for a target that never was a QObject and for one that was
    // destroyed; the flag tells the two apart, so a plain target is not dropped by mistake.
    if (!m_targetIsObject || m_targetObject)
        return;
    // Nothing can be delivered to a window that is gone.
    m_targetWindow = nullptr;
    m_targetDialog = nullptr;
    m_targetIsObject = false;
    m_pressedShortcuts.clear();
}

// The callers pass at most one of window and dialog, and all nulls mean no target. The releases
// must go out before the members change, because releaseAllPressedShortcuts finds the old window
// through them.
void ShortcutManager::takeTarget(ShortcutReceiver *window, TriggerReceiver *dialog, QObject *object)
{
    dropDestroyedTarget();
    // Setting the same target again keeps its held shortcuts held. Nulls do not count as the same
    // target, so removeTarget gets past this test and clears everything.
    if ((window && window == m_targetWindow) || (dialog && dialog == m_targetDialog))
        return;
    // The old target still receives the release of what it held.
    releaseAllPressedShortcuts();
    m_targetWindow = window;
    m_targetDialog = dialog;
    m_targetObject = object;
    m_targetIsObject = object != nullptr;
}

void ShortcutManager::setTarget(ShortcutReceiver *window)
{
    // The cast finds the QObject side of a receiver when it has one, which lets its destruction be
    // noticed. A null window stays null and leaves the manager without a target.
    takeTarget(window, nullptr, dynamic_cast<QObject *>(window));
}

void ShortcutManager::setTarget(TriggerReceiver *dialog)
{
    takeTarget(nullptr, dialog, dynamic_cast<QObject *>(dialog));
}

void ShortcutManager::removeTarget(ShortcutReceiver *window)
{
    dropDestroyedTarget();
    // Only the current target can give up the role. When window B has already taken over from
    // window A, a late removeTarget from A changes nothing.
    if (window && window == m_targetWindow)
        takeTarget(nullptr, nullptr, nullptr);
}

void ShortcutManager::removeTarget(TriggerReceiver *dialog)
{
    dropDestroyedTarget();
    if (dialog && dialog == m_targetDialog)
        takeTarget(nullptr, nullptr, nullptr);
}

void ShortcutManager::releaseAllPressedShortcuts()
{
    // Emptied first: a failing release must not leave entries for a target that is gone.
    const QList<std::shared_ptr<QZ_Shortcut>> held = std::exchange(m_pressedShortcuts, {});
    // Only a window is told of releases. With a dialog or no target the list is just emptied.
    ShortcutReceiver *window = targetWindow();
    if (!window)
        return;
    for (const auto &shortcut : held)
        window->doShortcutRelease(shortcut);
}

bool ShortcutManager::isPressedEntry(const QZ_Shortcut *shortcut) const
{
    for (const auto &pressed : m_pressedShortcuts) {
        // Compares the objects themselves, not their triggers: two shortcuts on the same key are
        // two separate entries.
        if (pressed.get() == shortcut)
            return true;
    }
    return false;
}

// --- key dispatch --------------------------------------------------------------------------

bool ShortcutManager::filterCombo(const std::shared_ptr<KeyCombo> &combo, bool keyDown)
{
    // True means the key was consumed, false leaves it to the caller. While shortcuts are off,
    // releases are not handled here either, so what is held stays in the list until a later
    // release or a change of target.
    if (!fEnabled || !combo)
        return false;
    dropDestroyedTarget();
    if (targetWindow())
        return filterForTranscriptWindow(combo, keyDown);
    if (targetDialog())
        return filterForCaptureDialog(combo, keyDown);
    return false;
}

// Predicts filterCombo without running or changing anything. It cannot drop a destroyed target
// because it is const, but targetWindow and targetDialog already hide one. It is not told whether
// the key goes down or up, so with a dialog as target it answers true for both.
bool ShortcutManager::wouldFilterCombo(const KeyCombo &combo) const
{
    if (!fEnabled)
        return false;
    if (targetDialog())
        return true;
    if (!targetWindow())
        return false;
    // Held shortcuts are asked as well as the list, since a shortcut removed from the list while
    // held still swallows its repeats.
    for (const auto &pressed : m_pressedShortcuts) {
        if (pressed->matchesKeyPress(combo))
            return true;
    }
    for (const auto &shortcut : mShortcuts) {
        if (shortcut->matchesKeyPress(combo))
            return true;
    }
    return false;
}

bool ShortcutManager::filterForTranscriptWindow(const std::shared_ptr<KeyCombo> &combo,
                                                bool keyDown)
{
    ShortcutReceiver *window = targetWindow();
    if (keyDown) {
        // A held key repeats: it is swallowed without running again. The same match as a
        // press, so a trigger that ignores modifiers is held like any other.
        for (const auto &pressed : m_pressedShortcuts) {
            if (pressed->matchesKeyPress(*combo))
                return true;
        }
        bool ran = false;
        // The loop runs over a copy because a command may add, remove or reset shortcuts while it
        // runs. The copy shares its data until one side changes, and it keeps the shortcuts alive
        // to the end of the loop.
        const QList<std::shared_ptr<QZ_Shortcut>> shortcuts = mShortcuts;
        // Every shortcut that matches runs, in list order, not just the first one.
        for (const auto &shortcut : shortcuts) {
            if (!shortcut->matchesKeyPress(*combo))
                continue;
            window->doShortcut(shortcut);
            ran = true;
            // The command moved the target (it opened a window): the old target had its held
            // shortcuts released then, and gets this one's release now, not the new target.
            if (targetWindow() != window) {
                window->doShortcutRelease(shortcut);
                return true;
            }
            // The same object can come up twice, when it was added twice or when the command
            // handled the same key in a nested call. One entry is enough, and a second would ask
            // for a second release.
            if (!isPressedEntry(shortcut.get()))
                m_pressedShortcuts.append(shortcut);
        }
        return ran;
    }
    bool released = false;
    // Walking from the end keeps the entries still to be visited in place when one is removed.
    for (qsizetype i = m_pressedShortcuts.size() - 1; i >= 0; --i) {
        // A release handler may have shortened the list. With three held, if the call for index 2
        // empties the list, indexes 1 and 0 are passed over here instead of being read.
        if (i >= m_pressedShortcuts.size())
            continue;
        const std::shared_ptr<QZ_Shortcut> shortcut = m_pressedShortcuts.at(i);
        if (!shortcut->matchesKeyRelease(*combo))
            continue;
        window->doShortcutRelease(shortcut);
        released = true;
        if (targetWindow() != window)
            return true;
        // Removed by identity rather than by index, because the release call may have moved the
        // entries.
        m_pressedShortcuts.removeOne(shortcut);
    }
    return released;
}

bool ShortcutManager::filterForCaptureDialog(const std::shared_ptr<KeyCombo> &combo, bool keyDown)
{
    // The dialog takes the combination on the press. The matching key release is neither passed to
    // it nor swallowed.
    if (!keyDown)
        return false;
    targetDialog()->setTrigger(combo);
    return true;
}

// --- device polling ------------------------------------------------------------------------

void ShortcutManager::pollGameCombos(ShortcutReceiver *window)
{
    if (!fEnabled)
        return;
    // Going to the background releases nothing by itself. A device shortcut held then stays held
    // until a poll in the foreground finds it let go, or the target changes.
    if (m_inForeground && !m_inForeground())
        return;
    dropDestroyedTarget();
    if (!window || window != targetWindow())
        return;
    if (mDeviceManager)
        mDeviceManager->updateDevices();
    const FixedKeyboardState none;
    // Read once, so all tests in this poll see the same modifiers. Without a keyboard state the
    // empty one stands in, which means no modifier is held.
    const qint64 held = InputCombo::getAsyncModifiers(m_keyboard ? *m_keyboard : none);
    const auto gameOf = [](const std::shared_ptr<QZ_Shortcut> &shortcut) {
        // Gives null for a key trigger and for a shortcut without a trigger. The poll therefore
        // leaves keyboard shortcuts in the held list to filterCombo.
        return dynamic_cast<const GameCombo *>(shortcut->trigger.get());
    };
    // Hands a held shortcut's release over; false when the command moved the target away.
    const auto release = [&](const std::shared_ptr<QZ_Shortcut> &shortcut) {
        window->doShortcutRelease(shortcut);
        if (targetWindow() != window)
            return false;
        m_pressedShortcuts.removeOne(shortcut);
        return true;
    };

    for (qsizetype i = m_pressedShortcuts.size() - 1; i >= 0; --i) {
        // value gives a null pointer for an index beyond the end, which covers a list that a
        // release handler has shortened.
        const std::shared_ptr<QZ_Shortcut> shortcut = m_pressedShortcuts.value(i);
        const GameCombo *game = shortcut ? gameOf(shortcut) : nullptr;
        if (game && game->isReleased(held) && !release(shortcut))
            return;
    }

    QList<std::shared_ptr<QZ_Shortcut>> candidates;
    for (const auto &shortcut : mShortcuts) {
        const GameCombo *game = gameOf(shortcut);
        // A shortcut already held is no candidate, so it fires once per press and not again at
        // every poll.
        if (game && !isPressedEntry(shortcut.get()) && game->isTriggered(held))
            candidates << shortcut;
    }
    if (candidates.isEmpty())
        return;
    const auto overriddenBy
        = [](const QList<std::shared_ptr<QZ_Shortcut>> &others, const QZ_Shortcut &shortcut) {
              for (const auto &other : others) {
                  if (other->overrides(shortcut))
                      return true;
              }
              return false;
          };

    // The smaller combination must end before the larger one starts. With button 1 held and button
    // 2 now added, the shortcut for button 1 gets its release here, and the one for both buttons
    // fires in the loop below.
    for (qsizetype i = m_pressedShortcuts.size() - 1; i >= 0; --i) {
        const std::shared_ptr<QZ_Shortcut> shortcut = m_pressedShortcuts.value(i);
        if (shortcut && gameOf(shortcut) && overriddenBy(candidates, *shortcut)
            && !release(shortcut))
            return;
    }

    for (const auto &candidate : candidates) {
        // While both buttons stay down, the shortcut for button 1 alone turns up as a candidate at
        // each poll, and the held larger one keeps it from firing. A candidate is also compared
        // with itself, so overrides must be false for a shortcut and itself, or nothing would
        // fire.
        if (overriddenBy(candidates, *candidate) || overriddenBy(m_pressedShortcuts, *candidate))
            continue;
        window->doShortcut(candidate);
        if (targetWindow() != window) {
            window->doShortcutRelease(candidate);
            return;
        }
        m_pressedShortcuts.append(candidate);
    }
}

// --- the list ------------------------------------------------------------------------------

void ShortcutManager::add(std::shared_ptr<QZ_Shortcut> shortcut)
{
    // Keeps null out of the list. The loops over mShortcuts follow the pointers without testing
    // them.
    QIX_ASSERT(shortcut, return );
    mShortcuts.append(std::move(shortcut));
}

void ShortcutManager::remove(const QZ_Shortcut *shortcut)
{
    for (qsizetype i = 0; i < mShortcuts.size(); ++i) {
        if (mShortcuts.at(i).get() == shortcut) {
            mShortcuts.removeAt(i);
            return;
        }
    }
}

void ShortcutManager::remove(qint64 position)
{
    // Position 1 is index 0, so in a list of three the valid positions are 1 to 3. An empty list
    // has no valid position.
    QIX_ASSERT(position >= 1 && position <= countShortcuts(), return );
    mShortcuts.removeAt(position - 1);
}

std::shared_ptr<QZ_Shortcut> ShortcutManager::getNthShortcut(qint64 position) const
{
    QIX_ASSERT(position >= 1 && position <= countShortcuts(), return {});
    return mShortcuts.at(position - 1);
}

QList<std::shared_ptr<QZ_Shortcut>>
ShortcutManager::getDeviceShortcuts(const QString &deviceName) const
{
    QList<std::shared_ptr<QZ_Shortcut>> found;
    for (const auto &shortcut : mShortcuts) {
        const auto *game = dynamic_cast<const GameCombo *>(shortcut->trigger.get());
        if (game && game->deviceName().compare(deviceName, Qt::CaseInsensitive) == 0)
            found << shortcut;
    }
    return found;
}

QList<std::shared_ptr<GameDeviceRecord>> ShortcutManager::referencedDeviceRecords() const
{
    QList<std::shared_ptr<GameDeviceRecord>> records;
    // This needs the device manager itself; a record source given through setDeviceRecords is not
    // enough.
    QIX_ASSERT(mDeviceManager, return records);
    for (const auto &shortcut : mShortcuts) {
        const auto *game = dynamic_cast<const GameCombo *>(shortcut->trigger.get());
        if (!game)
            continue;
        // Devices without a record are left out, so the result can be shorter than the number of
        // device shortcuts.
        if (auto record = mDeviceManager->getDeviceRecord(game->deviceName()))
            records << record;
    }
    return records;
}

// --- editing and names ---------------------------------------------------------------------

bool ShortcutManager::isTriggerAvailable(const std::shared_ptr<InputCombo> &trigger,
                                         const QZ_Shortcut *edited)
{
    // No trigger means the shortcut is being left without one, which cannot conflict.
    if (!trigger)
        return true;
    // Two shortcuts without a key do not share a key.
    if (const auto *key = dynamic_cast<const KeyCombo *>(trigger.get()); key && !key->isDefined())
        return true;
    QList<std::shared_ptr<QZ_Shortcut>> holders;
    for (const auto &shortcut : mShortcuts) {
        // The edited shortcut is passed over, so confirming the trigger it already has raises no
        // question. With a null edited, the whole list is compared.
        if (shortcut.get() != edited && shortcut->trigger
            && shortcut->trigger->Operator_Compare(trigger.get()) == 0)
            holders << shortcut;
    }
    if (holders.isEmpty())
        return true;
    const QZ_Shortcut &named = *holders.last();
    const bool reassign
        = m_conflictQuestion
          && m_conflictQuestion(getShortcutName(&named), getShortcutTriggerName(named));
    // Both a refusal and a missing question callback end here, before any holder has been touched.
    if (!reassign)
        return false;
    for (const auto &holder : holders)
        holder->clearTrigger();
    // Counts the question answered with yes, not the shortcuts changed: taking a trigger from
    // three holders adds 1.
    ++m_reassignments;
    return true;
}

ZYL_Broadcaster *ShortcutManager::broadcaster() const
{
    return m_broadcaster.data();
}

void ShortcutManager::broadcastChange()
{
    QIX_ASSERT(m_broadcaster, return );
    m_broadcaster->broadcastMessage(ZYL_Message(this, QString::fromLatin1(ChangeMessage)));
}

// Adds one bit per key, so Control with Shift gives 1 + 4 = 5, and all three give 7. Other
// modifier keys are ignored.
static qint64 olderModifiers(Qt::KeyboardModifiers held)
{
    return (held.testFlag(Qt::ControlModifier) ? 1 : 0) + (held.testFlag(Qt::AltModifier) ? 2 : 0)
           + (held.testFlag(Qt::ShiftModifier) ? 4 : 0);
}

qint64 ShortcutManager::getAsyncModifiers() const
{
    return m_keyboard ? olderModifiers(m_keyboard->modifiers()) : 0;
}

qint64 ShortcutManager::getEventModifiers() const
{
    return m_keyboard ? olderModifiers(m_keyboard->eventModifiers()) : 0;
}

std::shared_ptr<QZ_Shortcut> ShortcutManager::getShortcut(const QString &key, qint64 code) const
{
    Q_UNUSED(key);
    Q_UNUSED(code);
    return {};
}

bool ShortcutManager::activeShortcut(const QString &key, qint64 code) const
{
    return getShortcut(key, code) != nullptr;
}

bool ShortcutManager::isPressed(const QZ_Shortcut *shortcut) const
{
    Q_UNUSED(shortcut);
    return false;
}

QString ShortcutManager::getShortcutName(const QZ_Shortcut *shortcut, const QLocale &locale) const
{
    if (!shortcut)
        return QString();
    // A name given to the shortcut wins and does not depend on the locale. Among the defaults, F5
    // shows "Activity Code", while Tab has an empty name and gets its automatic one from the
    // command table.
    if (!shortcut->name.isEmpty())
        return shortcut->name;
    return RemoteUtils::getRemoteDefinitionDescription(*shortcut, locale);
}

QString ShortcutManager::getShortcutTriggerName(const QZ_Shortcut &shortcut) const
{
    return shortcut.getTriggerLabel();
}

// --- the shortcuts file --------------------------------------------------------------------

void ShortcutManager::load()
{
    // The defaults exist only in memory after this; no file is written until save is called.
    if (mFile.isEmpty() || !QFileInfo::exists(mFile)) {
        createDefaultShortcuts();
        return;
    }
    const std::optional<TypedDictionary> root
        = TypedDictionary::CreateFromJSONFile(mFile, BoundedFile::SettingsMaxBytes);
    if (!root) {
        Logger::error(s_category, u"Failed to load shortcuts from JSON"_s);
        keepDamagedFile();
        return;
    }
    if (!root->hasFileType(QString::fromLatin1(FileType), Schema)) {
        Logger::error(s_category, u"Shortcuts type/schema invalid"_s);
        keepDamagedFile();
        return;
    }
    // One damaged entry costs that entry alone, said in the log, never the user's other keys.
    qsizetype skipped = 0;
    const QList<TypedDictionary> sets = root->getDictElements(u"sets"_s, &skipped);
    if (skipped > 0)
        Logger::warning(s_category,
                        u"Skipped %1 damaged entries of the shortcut sets"_s.arg(skipped));
    // A valid file without sets leaves the list as it is. The defaults are for a missing file
    // only.
    if (sets.isEmpty())
        return;
    // Only the first set is read, matching getModel, which writes exactly one. The shortcuts are
    // appended, so a caller that wants to replace the list must clear it first, as resetToVersion2
    // does.
    loadShortcutSet(sets.first());
}

void ShortcutManager::keepDamagedFile() const
{
    const QString copy = mFile + QString::fromLatin1(DamagedSuffix);
    const QString shown = QDir::toNativeSeparators(copy);
    // QFile::copy does not overwrite, so an earlier copy has to go first. For "shortcuts.json" the
    // copy is "shortcuts.json.damaged", and only the latest one is kept.
    if (QFileInfo::exists(copy) && !QFile::remove(copy)) {
        Logger::warning(s_category, u"Could not replace the earlier copy "_s + shown);
        return;
    }
    QFile original(mFile);
    if (!original.copy(copy)) {
        Logger::warning(s_category, u"Could not keep the shortcuts file as %1: %2"_s.arg(
                                        shown, original.errorString()));
        return;
    }
    Logger::warning(s_category, u"Kept the shortcuts file that could not be loaded as "_s + shown);
}

void ShortcutManager::loadShortcutSet(const TypedDictionary &set)
{
    qsizetype skipped = 0;
    for (const TypedDictionary &model : set.getDictElements(u"shortcuts"_s, &skipped)) {
        // m_records is handed over here, so it has to be set before loading for device triggers to
        // find their records. An entry that is an object but yields no shortcut is dropped without
        // being added to the skipped count.
        if (auto shortcut = QZ_Shortcut::loadVersion3(model, m_records))
            mShortcuts.append(std::move(shortcut));
    }
    if (skipped > 0)
        Logger::warning(s_category, u"Skipped %1 damaged shortcuts"_s.arg(skipped));
}

Result<void> ShortcutManager::save()
{
    // Having no file counts as success, so a set kept only in memory can be saved without an
    // error.
    if (mFile.isEmpty())
        return {};
    return getModel().toJSONFile(mFile);
}

TypedDictionary ShortcutManager::getModel() const
{
    TypedDictionary root;
    // load accepts only this type and schema, so both sides use the same constants.
    root.setFileType(QString::fromLatin1(FileType), Schema);
    TypedDictionary set;
    set.setString(u"name"_s, u"Default"_s);
    // This belongs to the stored set and is always true. Whether shortcuts are on, as held in
    // fEnabled, is not written to the file.
    set.setBoolean(u"enabled"_s, true);
    set.setString(u"description"_s, u"Default shortcut set."_s);
    QList<TypedDictionary> shortcuts;
    shortcuts.reserve(mShortcuts.size());
    for (const auto &shortcut : mShortcuts)
        shortcuts << shortcut->getModel();
    set.setDictArray(u"shortcuts"_s, shortcuts);
    root.setDictArray(u"sets"_s, {set});
    return root;
}

// Appends the defaults to whatever the list holds, so reset and resetToVersion2 clear it first.
// The triggers are not checked for conflicts here; each row has to have a key and modifier pair of
// its own.
void ShortcutManager::createDefaultShortcuts()
{
    struct Row
    {
        const char *key;
        qint64 modifiers;
        qint64 action;
        std::optional<QVariant> param; ///< none: no parameter; nil: the action's default
        const char *name;
    };
    // An invalid QVariant marks "use the action's default", which differs from an empty optional.
    // The row for action 25 has its parameter looked up below, while the row for action 22 never
    // reaches setParam.
    const QVariant actionDefault;
    const Row rows[] = {
        {"Tab", 0, 3, QVariant(qint64(0)), ""},
        {"Tab", InputCombo::ControlBit, 5, QVariant(qint64(8)), ""},
        {"9", InputCombo::ControlBit, 40, QVariant(-0.1), ""},
        {"0", InputCombo::ControlBit, 40, QVariant(0.1), ""},
        {"[", InputCombo::ControlBit, 22, std::nullopt, ""},
        {"]", InputCombo::ControlBit, 12, std::nullopt, ""},
        {"[", InputCombo::ControlBit | InputCombo::ShiftBit, 25, actionDefault, ""},
        {"]", InputCombo::ControlBit | InputCombo::ShiftBit, 15, actionDefault, ""},
        {"F5", 0, 50, QVariant(u"(ACTIVITY)"_s), "Activity Code"},
        {"F6", 0, 50, QVariant(u"{$TIME} Interviewer: "_s), "Interviewer"},
    };
    for (const Row &row : rows) {
        auto shortcut = std::make_shared<QZ_Shortcut>();
        shortcut->action = row.action;
        shortcut->name = QString::fromUtf8(row.name);
        if (row.param) {
            QVariant value = *row.param;
            if (!value.isValid()) {
                // The lookup needs the table registered by RemoteUtils. If the action is not
                // there, the parameter is set to an invalid value.
                const auto definition = RemoteUtils::getRemoteDefinition(row.action);
                value = definition ? definition->paramDefault() : QVariant();
            }
            shortcut->setParam(value);
        }
        auto key = std::make_shared<KeyCombo>();
        key->keyCode = KeyCombo::keyNameToCode(QString::fromLatin1(row.key));
        key->setModifiers(row.modifiers);
        shortcut->trigger = key;
        add(std::move(shortcut));
    }
}

void ShortcutManager::reset()
{
    const bool wasEnabled = enabled();
    // Only the list is emptied. Shortcuts held at this moment stay in m_pressedShortcuts, so their
    // release still reaches the window.
    mShortcuts.clear();
    createDefaultShortcuts();
    setEnabled(wasEnabled);
}

QString ShortcutManager::toString() const
{
    QStringList lines;
    for (const auto &shortcut : mShortcuts)
        lines << getShortcutName(shortcut.get()) + u": "_s + getShortcutTriggerName(*shortcut);
    return lines.join(u'\n');
}

void ShortcutManager::dump() const
{
    for (const auto &shortcut : mShortcuts)
        shortcut->dump();
}

// --- the older design's shortcuts ---------------------------------------------------------

std::unique_ptr<ShortcutManager>
ShortcutManager::importOlderVersion(const QString &text, qint64 version,
                                    const LegacyInputDeviceManager &legacy)
{
    auto set = std::make_unique<ShortcutManager>();
    if (text == u"useDefaults"_s) {
        set->createDefaultShortcuts();
    } else {
        QString unified = text;
        // The pairs go first, then the single CRs, so each kind of line end becomes one LF: "a",
        // CR LF, "b", CR, "c" gives three lines.
        unified.replace(u"\r\n"_s, u"\n"_s);
        unified.replace(u'\r', u'\n');
        for (const QStringView line : QStringView(unified).split(u'\n')) {
            if (line.trimmed().isEmpty())
                continue;
            if (auto shortcut = QZ_Shortcut::importOlderVersion(line.toString(), version, legacy))
                set->add(std::move(shortcut));
        }
    }
    // Text that yields no shortcut gives a set that is switched off; the default set is switched
    // on.
    set->setEnabled(set->countShortcuts() > 0);
    return set;
}

void ShortcutManager::resetToVersion2()
{
    const bool wasEnabled = enabled();
    // Emptied before load, which appends.
    mShortcuts.clear();
    OlderShortcutImporter importer;
    MigrationServices services;
    // The services hold only a pointer to the importer, so it is declared first and lives until
    // the function ends.
    services.shortcuts = &importer;
    Version2to3Migrator::resetToVersion2Shortcuts(services);
    // Reads whatever the file now holds. If there is still no file, the default set is created
    // instead.
    load();
    setEnabled(wasEnabled);
}

std::optional<TypedDictionary>
ShortcutManager::findMappingByCode(qint64 code,
                                   const QList<std::optional<TypedDictionary>> &mappings)
{
    const QString key = u"vkey"_s;
    for (const std::optional<TypedDictionary> &mapping : mappings) {
        if (!mapping)
            continue;
        qint64 vkey = 0;
        if (mapping->hasKey(key)) {
            // A value that is no integer gives back whichever default it is asked with.
            vkey = mapping->getInteger(key, 0);
            // Asking with two defaults exposes a value that is no integer: text gives 0 and then
            // 1, which differ, so the entry is skipped. A stored 65 gives 65 both times and goes
            // on to the comparison.
            if (vkey != mapping->getInteger(key, 1))
                continue;
        }
        // An entry without "vkey" still has 0 here, so a search for code 0 finds it.
        if (vkey == code)
            return mapping;
    }
    return std::nullopt;
}

} // namespace Qix
