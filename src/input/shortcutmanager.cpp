#include "input/shortcutmanager.h"

#include "base/logger.h"
#include "base/qixassert.h"
#include "input/keycombo.h"
#include "input/qz_shortcut.h"
#include "input/remoteutils.h"
#include "storage/typeddictionary.h"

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

void ShortcutManager::setDeviceRecords(std::weak_ptr<const DeviceRecordSource> records)
{
    m_records = std::move(records);
}

// --- the list ------------------------------------------------------------------------------

void ShortcutManager::add(std::shared_ptr<QZ_Shortcut> shortcut)
{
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
    QIX_ASSERT(position >= 1 && position <= countShortcuts(), return );
    mShortcuts.removeAt(position - 1);
}

std::shared_ptr<QZ_Shortcut> ShortcutManager::getNthShortcut(qint64 position) const
{
    QIX_ASSERT(position >= 1 && position <= countShortcuts(), return {});
    return mShortcuts.at(position - 1);
}

// --- names ---------------------------------------------------------------------------------

QString ShortcutManager::getShortcutName(const QZ_Shortcut *shortcut, const QLocale &locale) const
{
    if (!shortcut)
        return QString();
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
    if (mFile.isEmpty() || !QFileInfo::exists(mFile)) {
        createDefaultShortcuts();
        return;
    }
    const std::optional<TypedDictionary> root = TypedDictionary::CreateFromJSONFile(mFile);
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
    const QList<TypedDictionary> sets = root->getDictArray(u"sets"_s);
    if (sets.isEmpty())
        return;
    loadShortcutSet(sets.first());
}

void ShortcutManager::keepDamagedFile() const
{
    const QString copy = mFile + QString::fromLatin1(DamagedSuffix);
    const QString shown = QDir::toNativeSeparators(copy);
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
    for (const TypedDictionary &model : set.getDictArray(u"shortcuts"_s)) {
        if (auto shortcut = QZ_Shortcut::loadVersion3(model, m_records))
            mShortcuts.append(std::move(shortcut));
    }
}

Result<void> ShortcutManager::save()
{
    if (mFile.isEmpty())
        return {};
    return getModel().toJSONFile(mFile);
}

TypedDictionary ShortcutManager::getModel() const
{
    TypedDictionary root;
    root.setFileType(QString::fromLatin1(FileType), Schema);
    TypedDictionary set;
    set.setString(u"name"_s, u"Default"_s);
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

} // namespace Qix
