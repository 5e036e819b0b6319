#pragma once

#include "input/inputcombo.h"

#include <QHash>
#include <QString>

#include <memory>

namespace Qix {

class KeyboardState;

/// The program's vocabulary of key names: Windows virtual-key codes and their names, the same
/// on every keyboard layout (punctuation keys carry their US-layout characters). The shortcuts
/// file stores key triggers by these names. Building one logs the names given to two codes.
class KeyCodeTable
{
public:
    KeyCodeTable();

    /// The name of the code, or "Key" and the code in decimal.
    QString name(qint64 code) const;
    /// The code of the name, letter case ignored; -999 when the table lacks it.
    qint64 code(const QString &name) const;
    qsizetype countCodes() const { return m_names.size(); }
    qsizetype countNames() const { return m_codes.size(); }

    /// The one table of the run, built on first use.
    static const KeyCodeTable &shared();

private:
    /// Whether a name that is already taken is a known double of the table itself.
    enum class SharedName { Unexpected, Known };
    void addKeyboardIndependentCodesWin();
    void addKeyCode(qint64 code, const QString &name, SharedName shared = SharedName::Unexpected);

    QHash<qint64, QString> m_names;
    QHash<QString, qint64> m_codes; ///< keyed by the lower-case name
};

/// A keyboard trigger: one key by its Windows virtual-key code, plus the modifiers.
class KeyCombo : public InputCombo
{
public:
    static constexpr qint64 NoKey = -999;

    KeyCombo() = default;

    QString triggerDescription() const override;

    bool isDefined() const { return keyCode != NoKey; }
    /// Undefined again, modifiers cleared; ignoreModifiers and rawKeyName stay.
    void reset();
    /// rawKeyName while undefined, otherwise the table's name of keyCode.
    QString keyName() const;
    /// Keeps the text as rawKeyName and looks its code up (-999 for a name the table lacks).
    void setKeyName(const QString &name);

    static QString keyCodeToName(qint64 code);
    static qint64 keyNameToCode(const QString &name);
    /// The trigger of a key event: the code, and Shift, Control and Alt as held at this moment.
    static std::shared_ptr<KeyCombo> fromWindowsEvent(qint64 code, const KeyboardState &keyboard);

    QString rawKeyName = QStringLiteral("undef");
    qint64 keyCode = NoKey;
};

} // namespace Qix
