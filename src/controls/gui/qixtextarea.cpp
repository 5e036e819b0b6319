/*
 * Adds selection commands to the managed text control, routed through its manager so that they
 * also end the open typing group.
 */
#include "controls/gui/qixtextarea.h"

#include <QTextDocument>

namespace Qix {

QixTextArea::QixTextArea(QWidget *parent, QixTextServices services)
    : ManagedTextControl(parent, std::move(services), [this] { SelectAll(); })
{
    document()->setUndoRedoEnabled(false);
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
    // characterCount() includes the closing paragraph separator, so "abc" gives 4 - 1 = 3.
    setSelectionRange(0, document()->characterCount() - 1);
    setScrollPosition(firstLine);
}

void QixTextArea::setSelectionRange(qint64 start, qint64 length)
{
    manager().finishTyping();
    manager().field().setSelection(start, length);
}

} // namespace Qix
