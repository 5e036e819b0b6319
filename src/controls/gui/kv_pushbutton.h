#pragma once

#include <QPushButton>

QT_BEGIN_NAMESPACE
class QShortcut;
QT_END_NAMESPACE

namespace Qix {

/// The dialogs' push button. Dialog layouts draw it 20 pixels tall; the first time it is shown
/// it makes itself the native 23 pixels, keeping the edge that VerticalAlign names: 0 the top,
/// 1 the vertical centre, 2 the bottom, any other value the top. Later changes of VerticalAlign
/// have no effect. The default role presses it on Return and Enter, the cancel role on Escape,
/// anywhere in its window.
class KV_PushButton : public QPushButton
{
    Q_OBJECT
    Q_PROPERTY(qint64 VerticalAlign READ verticalAlign WRITE setVerticalAlign)

public:
    explicit KV_PushButton(QWidget *parent = nullptr);
    explicit KV_PushButton(const QString &text, QWidget *parent = nullptr);
    /// A button of a dialog's layout: named, captioned, placed at (window coordinates of
    /// parent), never the automatic default, keeping the edge that verticalAlign names.
    static KV_PushButton *create(QWidget *parent, const QString &name, const QString &caption,
                                 const QRect &at, qint64 verticalAlign);

    qint64 verticalAlign() const { return m_verticalAlign; }
    void setVerticalAlign(qint64 value) { m_verticalAlign = value; }

    /// The default button of its window (also QPushButton's default flag).
    void setDefaultRole(bool on);
    /// The cancel button of its window.
    void setCancelRole(bool on);
    bool isCancelRole() const { return m_cancelRole; }

    /// True once the button has taken its native height.
    bool hasAdjusted() const { return m_adjusted; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void pressByKey();

    qint64 m_verticalAlign = 0;
    bool m_cancelRole = false;
    bool m_adjusted = false;
    QShortcut *m_return = nullptr;
    QShortcut *m_enter = nullptr;
    QShortcut *m_escape = nullptr;
};

} // namespace Qix
