// The transcript's text as the user typed it, read from a text document.
#include "controls/gui/typedtext.h"

#include "support/printers.h"

#include <QTextCursor>
#include <QTextDocument>

#include <gtest/gtest.h>

using namespace Qix;
using namespace Qt::StringLiterals;

static const QChar nbsp(0x00A0);

TEST(TypedText, keeps_no_break_spaces_and_says_each_break_as_a_line_end)
{
    QTextDocument document;
    document.setPlainText(u"10"_s + nbsp + u"km\nnext line"_s);
    QTextCursor cursor(&document);
    // A new cursor stands at position 0, so this goes in front of "10".
    cursor.insertText(u"soft"_s + QChar(QChar::LineSeparator));
    const QString expected = u"soft\n10"_s + nbsp + u"km\nnext line"_s;
    EXPECT_EQ(typedText(document), expected);
    // characterCount includes the document's final paragraph separator, hence the one less.
    EXPECT_EQ(typedText(document).size(), document.characterCount() - 1)
        << "one unit per position";
    // Position 5 follows "soft" and its break; the ten units after it end with "next".
    cursor.setPosition(5);
    cursor.setPosition(15, QTextCursor::KeepAnchor);
    EXPECT_EQ(typedText(cursor), u"10"_s + nbsp + u"km\nnext"_s);
    cursor.clearSelection();
    // Without a selection the cursor version returns an empty string.
    EXPECT_EQ(typedText(cursor), QString());
}
