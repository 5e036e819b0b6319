#pragma once

#include "controls/gui/transcriptfield.h"

#include <QFont>
#include <QFontInfo>
#include <QPoint>
#include <QRect>
#include <QTextCursor>

#include <gtest/gtest.h>

namespace QixTest {

// The tests' own font on the text (the document's family may stand for any font on this
// machine), so that what is measured and clicked is laid out the same everywhere.
inline void useTestFont(Qix::TranscriptField *field)
{
    field->setFont(QFont(QStringLiteral("DejaVu Sans"), 12));
}

// A point well inside the character at a position, in the text's viewport: a third of the way
// across, so a click there places the caret before it whatever the font's rounding.
inline QPoint insideCharacter(Qix::TranscriptField *field, int position)
{
    EXPECT_EQ(QFontInfo(field->font()).family(), QStringLiteral("DejaVu Sans"))
        << "measured in a font this machine chose";
    QTextCursor cursor(field->document());
    cursor.setPosition(position);
    const QRect left = field->cursorRect(cursor);
    cursor.setPosition(position + 1);
    const QRect right = field->cursorRect(cursor);
    EXPECT_EQ(left.y(), right.y()) << "the character ends its line";
    return QPoint(left.x() + (right.x() - left.x()) / 3, left.center().y());
}

} // namespace QixTest
