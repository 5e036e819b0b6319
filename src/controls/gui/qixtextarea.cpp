#include "controls/gui/qixtextarea.h"

#include "controls/gui/textareatarget.h"

#include <QContextMenuEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QTextDocument>

namespace Qix {

QixTextArea::QixTextArea(QWidget *parent, QixTextServices services)
    : ModeAwareTextArea(parent)
    , m_behaviour(*this, std::make_unique<TextAreaTarget>(this, [this] { SelectAll(); }),
                  std::move(services), [this] { SelectAll(); })
{
    document()->setUndoRedoEnabled(false);
    connect(this, &QTextEdit::selectionChanged, this, [this] { m_behaviour.selectionChanged(); });
    connect(this, &QTextEdit::cursorPositionChanged, this,
            [this] { m_behaviour.selectionChanged(); });
}

QixTextArea::~QixTextArea() = default;

bool QixTextArea::_EditSelectAll_Action()
{
    SelectAll();
    return true;
}

void QixTextArea::SelectAll()
{
    const qint64 firstLine = scrollPosition();
    setSelectionRange(0, document()->characterCount() - 1);
    setScrollPosition(firstLine);
}

void QixTextArea::setSelectionRange(qint64 start, qint64 length)
{
    manager().finishTyping();
    manager().field().setSelection(start, length);
}

bool QixTextArea::event(QEvent *event)
{
    if (event->type() == QEvent::ShortcutOverride
        && m_behaviour.shortcutOverride(*static_cast<QKeyEvent *>(event)))
        return true;
    return ModeAwareTextArea::event(event);
}

void QixTextArea::keyPressEvent(QKeyEvent *event)
{
    m_behaviour.keyPress(*event, [&] { ModeAwareTextArea::keyPressEvent(event); });
}

void QixTextArea::inputMethodEvent(QInputMethodEvent *event)
{
    m_behaviour.inputMethod([&] { ModeAwareTextArea::inputMethodEvent(event); });
}

void QixTextArea::mousePressEvent(QMouseEvent *event)
{
    m_behaviour.mousePress(*event, [&] { ModeAwareTextArea::mousePressEvent(event); });
}

void QixTextArea::mouseMoveEvent(QMouseEvent *event)
{
    m_behaviour.mouseMove(*event, [&] { ModeAwareTextArea::mouseMoveEvent(event); });
}

void QixTextArea::mouseReleaseEvent(QMouseEvent *event)
{
    m_behaviour.mouseRelease(*event, [&] { ModeAwareTextArea::mouseReleaseEvent(event); });
}

void QixTextArea::focusOutEvent(QFocusEvent *event)
{
    m_behaviour.focusOut([&] { ModeAwareTextArea::focusOutEvent(event); });
}

void QixTextArea::enterEvent(QEnterEvent *event)
{
    m_behaviour.enter([&] { ModeAwareTextArea::enterEvent(event); });
}

void QixTextArea::contextMenuEvent(QContextMenuEvent *event)
{
    m_behaviour.contextMenu(*event);
}

void QixTextArea::dragEnterEvent(QDragEnterEvent *event)
{
    m_behaviour.dragEnter(*event, [&] { ModeAwareTextArea::dragEnterEvent(event); });
}

void QixTextArea::dropEvent(QDropEvent *event)
{
    m_behaviour.drop(*event, [this] {
        QDragLeaveEvent leave;
        ModeAwareTextArea::dragLeaveEvent(&leave);
    });
}

} // namespace Qix
