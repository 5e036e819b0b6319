#include "base/gui/winnative.h"

#include "base/qixassert.h"

#include <QAbstractScrollArea>
#include <QMargins>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

namespace Qix {

// The margins go on the viewport, as the native control keeps them outside the text: a change
// of the document's frame format would enter the undo history.
class ViewportMarginsAccess : public QAbstractScrollArea
{
public:
    static QMargins get(const QAbstractScrollArea &area)
    {
        QMargins (QAbstractScrollArea::*getter)() const = &ViewportMarginsAccess::viewportMargins;
        return (area.*getter)();
    }
    static void set(QAbstractScrollArea &area, const QMargins &margins)
    {
        // Naming the protected member through this subclass is allowed; the pointer is then
        // one to a member of the base and may be used on any scroll area.
        void (QAbstractScrollArea::*setter)(const QMargins &)
            = &ViewportMarginsAccess::setViewportMargins;
        (area.*setter)(margins);
    }
};

static void setMargins(QTextEdit &control, quint64 which, qint64 lParam)
{
    QMargins margins = ViewportMarginsAccess::get(control);
    const quint32 packed = static_cast<quint32>(lParam);
    if (which & WinNative::EC_LEFTMARGIN)
        margins.setLeft(int(packed & 0xFFFF));
    if (which & WinNative::EC_RIGHTMARGIN)
        margins.setRight(int(packed >> 16));
    ViewportMarginsAccess::set(control, margins);
}

qint64 WinNative::SendMessage(QTextEdit *control, quint64 message, quint64 wParam, qint64 lParam)
{
    QIX_ASSERT(control, return 0);
    switch (message) {
    case EM_CANUNDO:
        return control->document()->isUndoAvailable() ? 1 : 0;
    case EM_CANREDO:
        return control->document()->isRedoAvailable() ? 1 : 0;
    case EM_UNDO:
        control->undo();
        return 1;
    case EM_REDO:
        control->redo();
        return 1;
    case EM_SETMARGINS:
        setMargins(*control, wParam, lParam);
        return 1;
    case WM_CUT:
        control->cut();
        return 1;
    case WM_COPY:
        control->copy();
        return 1;
    case WM_PASTE:
        control->paste();
        return 1;
    case WM_CLEAR:
        if (!control->isReadOnly())
            control->textCursor().removeSelectedText();
        return 1;
    case WM_SETREDRAW:
        control->viewport()->setUpdatesEnabled(wParam != 0);
        if (wParam != 0)
            control->viewport()->update();
        return 1;
    default:
        return 0;
    }
}

} // namespace Qix
