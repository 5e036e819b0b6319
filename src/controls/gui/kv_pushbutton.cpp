/*
 * Gives a push button window-wide Return, Enter and Escape keys through shortcuts that are created
 * disabled and switched by the role setters. An activated shortcut ends in pressByKey, which turns
 * it into an ordinary click. The height is corrected during the first showEvent, so the alignment
 * has to be set before then.
 */
#include "controls/gui/kv_pushbutton.h"

#include "controls/gui/zyl_controls.h"

#include <QShortcut>

namespace Qix {

KV_PushButton::KV_PushButton(QWidget *parent)
    : KV_PushButton(QString(), parent)
{}

KV_PushButton::KV_PushButton(const QString &text, QWidget *parent)
    : QPushButton(text, parent)
{
    // One shortcut per role and button; a role that is off keeps its shortcut disabled, so
    // two buttons never compete for one key.
    const auto make = [this](Qt::Key key) {
        auto *shortcut = new QShortcut(QKeySequence(key), this);
        shortcut->setContext(Qt::WindowShortcut);
        shortcut->setEnabled(false);
        connect(shortcut, &QShortcut::activated, this, &KV_PushButton::pressByKey);
        return shortcut;
    };
    m_return = make(Qt::Key_Return);
    m_enter = make(Qt::Key_Enter);
    m_escape = make(Qt::Key_Escape);
}

KV_PushButton *KV_PushButton::create(QWidget *parent, const QString &name, const QString &caption,
                                     const QRect &at, qint64 verticalAlign)
{
    auto *button = new KV_PushButton(caption, parent);
    button->setObjectName(name);
    // A button inside a QDialog is auto-default unless told otherwise, and could then take Return
    // away from the button that has the default role.
    button->setAutoDefault(false);
    button->setVerticalAlign(verticalAlign);
    button->setGeometry(at);
    return button;
}

void KV_PushButton::setDefaultRole(bool on)
{
    setDefault(on);
    m_return->setEnabled(on);
    m_enter->setEnabled(on);
}

void KV_PushButton::setCancelRole(bool on)
{
    m_cancelRole = on;
    m_escape->setEnabled(on);
}

void KV_PushButton::pressByKey()
{
    if (isVisible() && isEnabled())
        click();
}

void KV_PushButton::showEvent(QShowEvent *event)
{
    // The flag is set once and never cleared, so hiding and showing the button again does not
    // adjust its height a second time.
    if (!m_adjusted) {
        m_adjusted = true;
        ZYL_Controls::Alignments alignment = ZYL_Controls::Alignments::Top;
        if (m_verticalAlign == 1)
            alignment = ZYL_Controls::Alignments::Center;
        else if (m_verticalAlign == 2)
            alignment = ZYL_Controls::Alignments::Bottom;
        ZYL_Controls::adjustButtonHeight(this, alignment);
    }
    QPushButton::showEvent(event);
}

} // namespace Qix
