#pragma once

#include "controls/gui/transcriptfield.h"

#include <QPoint>
#include <QRect>
#include <QTextCursor>

namespace QixTest {

// The middle of the character at a position, in the text's viewport.
inline QPoint characterCentre(Qix::TranscriptField *field, int position)
{
    QTextCursor cursor(field->document());
    cursor.setPosition(position);
    const QRect left = field->cursorRect(cursor);
    cursor.setPosition(position + 1);
    const QRect right = field->cursorRect(cursor);
    return QPoint((left.x() + right.x()) / 2, left.center().y());
}

} // namespace QixTest
