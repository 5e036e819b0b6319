#pragma once

#include "controls/gui/transcriptfield.h"

#include <QPoint>
#include <QRect>
#include <QTextCursor>

namespace QixTest {

// A point well inside the character at a position, in the text's viewport: a third of the way
// across, so a click there places the caret before it whatever the font's rounding.
inline QPoint characterCentre(Qix::TranscriptField *field, int position)
{
    QTextCursor cursor(field->document());
    cursor.setPosition(position);
    const QRect left = field->cursorRect(cursor);
    cursor.setPosition(position + 1);
    const QRect right = field->cursorRect(cursor);
    return QPoint(left.x() + (right.x() - left.x()) / 3, left.center().y());
}

} // namespace QixTest
