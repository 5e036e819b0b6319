#include "controls/gui/qixtextfield.h"

#include "controls/gui/textfieldtarget.h"

#include <QContextMenuEvent>
#include <QDropEvent>
#include <QKeyEvent>

namespace Qix {

QixTextField::QixTextField(QWidget *parent, QixTextServices services)
    : QLineEdit(parent)
    , m_behaviour(*this, std::make_unique<TextFieldTarget>(this), std::move(services))
{
    connect(this, &QLineEdit::selectionChanged, this, [this] { m_behaviour.selectionChanged(); });
    connect(this, &QLineEdit::cursorPositionChanged, this,
            [this] { m_behaviour.selectionChanged(); });
}

QixTextField::~QixTextField() = default;

bool QixTextField::event(QEvent *event)
{
    if (event->type() == QEvent::ShortcutOverride
        && m_behaviour.shortcutOverride(*static_cast<QKeyEvent *>(event)))
        return true;
    return QLineEdit::event(event);
}

void QixTextField::keyPressEvent(QKeyEvent *event)
{
    m_behaviour.keyPress(*event, [&] { QLineEdit::keyPressEvent(event); });
}

void QixTextField::inputMethodEvent(QInputMethodEvent *event)
{
    m_behaviour.inputMethod([&] { QLineEdit::inputMethodEvent(event); });
}

void QixTextField::mousePressEvent(QMouseEvent *event)
{
    m_behaviour.mousePress(*event, [&] { QLineEdit::mousePressEvent(event); });
}

void QixTextField::mouseMoveEvent(QMouseEvent *event)
{
    m_behaviour.mouseMove(*event, [&] { QLineEdit::mouseMoveEvent(event); });
}

void QixTextField::mouseReleaseEvent(QMouseEvent *event)
{
    m_behaviour.mouseRelease(*event, [&] { QLineEdit::mouseReleaseEvent(event); });
}

void QixTextField::focusOutEvent(QFocusEvent *event)
{
    m_behaviour.focusOut([&] { QLineEdit::focusOutEvent(event); });
}

void QixTextField::enterEvent(QEnterEvent *event)
{
    m_behaviour.enter([&] { QLineEdit::enterEvent(event); });
}

void QixTextField::contextMenuEvent(QContextMenuEvent *event)
{
    m_behaviour.contextMenu(*event);
}

void QixTextField::dragEnterEvent(QDragEnterEvent *event)
{
    m_behaviour.dragEnter(*event, [&] { QLineEdit::dragEnterEvent(event); });
}

void QixTextField::dropEvent(QDropEvent *event)
{
    m_behaviour.drop(*event, [this] {
        QDragLeaveEvent leave;
        QLineEdit::dragLeaveEvent(&leave);
    });
}

} // namespace Qix
