/*
 * Logs labelled and unlabelled lines to a LoggingTextarea, then checks the plain text, the bold
 * and plain runs, and the final cursor position.
 */
#include "controls/gui/loggingtextarea.h"

#include "support/printers.h"

#include <QTextBlock>
#include <QTextCursor>

#include <gtest/gtest.h>

using namespace Qix;
using namespace Qt::StringLiterals;

namespace {

// The runs of the text as "bold:text" or "plain:text", block by block.
QStringList runs(const LoggingTextarea &area)
{
    QStringList list;
    for (QTextBlock block = area.document()->begin(); block.isValid(); block = block.next()) {
        // A block's iterator yields one fragment per stretch of equal formatting, so a label and
        // its text come out as two runs. An empty block, such as the one after the last newline,
        // yields none.
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const bool bold = fragment.charFormat().fontWeight() >= QFont::Bold;
            list << (bold ? u"bold:"_s : u"plain:"_s) + fragment.text();
        }
    }
    return list;
}

} // namespace

TEST(LoggingTextarea, lines_come_in_call_order_with_bold_labels)
{
    LoggingTextarea area;
    area.log(u"Found /media/a.wav"_s, u"Native Path"_s);
    // The user selects something in between; the next line still goes at the end.
    QTextCursor cursor(area.document());
    // Positions 2 to 5 lie inside the first bold label; inserting at this selection would
    // overwrite part of it.
    cursor.setPosition(2);
    cursor.setPosition(5, QTextCursor::KeepAnchor);
    area.setTextCursor(cursor);
    area.log(u"Could not get a folderitem"_s, QString());
    // An empty text still prints its label and colon, whereas an empty label above prints neither.
    area.log(QString(), u"SaveInfo"_s);
    area.log(u"two\nlines"_s, u"Relative Path"_s);

    EXPECT_EQ(area.toPlainText(), u"Native Path: Found /media/a.wav\n"
                                  u"Could not get a folderitem\n"
                                  u"SaveInfo: \n"
                                  u"Relative Path: two\nlines\n"_s);
    EXPECT_EQ(runs(area),
              (QStringList{u"bold:Native Path: "_s, u"plain:Found /media/a.wav"_s,
                           u"plain:Could not get a folderitem"_s, u"bold:SaveInfo: "_s,
                           u"bold:Relative Path: "_s, u"plain:two"_s, u"plain:lines"_s}));
    // characterCount() includes the final block separator, so the last cursor position is one
    // less.
    EXPECT_EQ(area.textCursor().position(), area.document()->characterCount() - 1);
}
