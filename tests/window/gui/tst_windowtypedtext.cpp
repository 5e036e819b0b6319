// Every character typed into the transcript survives what reads the text as a whole: saving,
// find and replace, the time-code rewrites and the word count. A no-break space is the one that
// Qt's plain-text readers turn into a plain space.
#include "menutesting.h"

#include "app/transcriptdocumentsource.h"
#include "controls/gui/typedtext.h"
#include "timecode/gui/timecodefield.h"

#include <QFile>

#include <functional>

#include <gtest/gtest.h>

using namespace Qix;
using namespace QixTest;
using namespace Qt::StringLiterals;

namespace {

// Kept as a named QChar and joined with + so that each no-break space can be seen in the test
// strings, where the character itself would look like a plain space.
const QChar nbsp(0x00A0);

// Goes through typedText and not toPlainText, which would return a plain space for U+00A0 and let
// the comparisons below pass or fail for the wrong reason.
QString typed(TranscriptWindow *w)
{
    return typedText(*w->MyTranscript()->document());
}

// Shifts every code, or the selected ones, by a second.
void adjustBySecond(AdjustFixture &f, TranscriptWindow *w, bool selectionOnly)
{
    f.adjust(w, [selectionOnly](AdjustTimesDialog *dialog) {
        dialog->AdjustField()->setText(u"00:00:01.00"_s);
        // Set in both directions, so the outcome does not depend on how the dialog fills the box
        // when it opens.
        dialog->SelectionOnly()->setChecked(selectionOnly);
        dialog->AdjustButton()->click();
    });
}

// One rewrite to try: the text the document starts with, the command run on its window, and the
// whole text expected afterwards.
struct RewriteCase
{
    const char *name;
    QString text;
    // Gets the fixture as well as the window, because the search strings and the menus that drive
    // a command live in the fixture.
    std::function<void(AdjustFixture &, TranscriptWindow *)> rewrite;
    QString expected;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// RewriteCase. Without it a failing case is printed as the raw bytes of the struct.
void PrintTo(const RewriteCase &c, std::ostream *os)
{
    *os << c.name;
}

class WholeTextRewrites : public testing::TestWithParam<RewriteCase>
{
protected:
    // GoogleTest builds a new test object for each case, so every rewrite starts with its own
    // fixture and windows.
    AdjustFixture f;
};

} // namespace

TEST(TypedTextWindow, a_typed_no_break_space_is_saved_and_read_back)
{
    AdjustFixture f;
    TranscriptWindow *w = f.openShown(f.newDocument());
    w->MyTranscript()->setFocus();
    QTest::keyClicks(w->MyTranscript(), u"10"_s + nbsp + u"km"_s);
    const QString expected = u"10"_s + nbsp + u"km"_s;
    ASSERT_EQ(typed(w), expected) << "typed as a no-break space";

    const QString file = f.dir.filePath(u"spaces.qixntr"_s);
    // The answer is queued before doSave, since the scripted runner has to hold it when the save
    // asks for a file.
    f.runner.addAnswer(ChosenFile{file});
    ASSERT_EQ(w->doSave(true), TranscriptDocument::Written);
    EXPECT_EQ(f.doc(w).transcript().toString(), expected) << "what the exports read";
    QFile saved(file);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    // U+00A0 is the two bytes C2 A0 in UTF-8. The escape \xa0 ends at the k, which is no hex
    // digit; a letter from a to f in its place would be read as part of the number.
    EXPECT_TRUE(saved.readAll().contains("10\xc2\xa0km"));

    Result<std::unique_ptr<AppDocument>> opened = f.source.openFile(file);
    ASSERT_TRUE(opened.hasValue());
    TranscriptWindow *again = f.openShown(std::move(opened.value()));
    EXPECT_EQ(typed(again), expected);
}

TEST_P(WholeTextRewrites, keep_every_no_break_space)
{
    const RewriteCase &c = GetParam();
    TranscriptWindow *w = f.openShown(f.documentWithMedia(c.text));
    // Checks the starting text first, so that a space lost while the document was opened is not
    // blamed on the rewrite.
    ASSERT_EQ(typed(w), c.text);
    // An ASSERT that fails inside the rewrite returns from that lambda only, so the comparison
    // below still runs.
    c.rewrite(f, w);
    EXPECT_EQ(typed(w), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WholeTextRewrites,
    testing::Values(
        RewriteCase{"replace_all", u"one"_s + nbsp + u"two, one"_s + nbsp + u"three"_s,
                    [](AdjustFixture &f, TranscriptWindow *w) {
                        f.search.setFindString(u"one"_s);
                        f.search.setReplaceString(u"1"_s);
                        ASSERT_TRUE(f.menus.choose(w, u"FindReplaceAll"_s));
                    },
                    u"1"_s + nbsp + u"two, 1"_s + nbsp + u"three"_s},
        RewriteCase{"replace_all_finds_and_puts_no_break_spaces",
                    u"10 km, 10"_s + nbsp + u"km"_s,
                    [](AdjustFixture &f, TranscriptWindow *w) {
                        // The search text ends in a no-break space, so the first "10 km" with its
                        // plain space must stay as it is and only the second 10 becomes 12.
                        f.search.setFindString(u"10"_s + nbsp);
                        f.search.setReplaceString(u"12"_s + nbsp);
                        ASSERT_TRUE(f.menus.choose(w, u"FindReplaceAll"_s));
                    },
                    u"10 km, 12"_s + nbsp + u"km"_s},
        RewriteCase{"adjust_timecodes",
                    u"[00:00:01.00]"_s + nbsp + u"a\n[00:00:02.00] b"_s + nbsp + u"c"_s,
                    [](AdjustFixture &f, TranscriptWindow *w) { adjustBySecond(f, w, false); },
                    u"[00:00:02.00]"_s + nbsp + u"a\n[00:00:03.00] b"_s + nbsp + u"c"_s},
        RewriteCase{"adjust_the_selected_timecodes",
                    u"[00:00:01.00] a\n[00:00:02.00]"_s + nbsp + u"b"_s,
                    [](AdjustFixture &f, TranscriptWindow *w) {
                        // The first line has 15 characters and its line break is at position 15,
                        // so the second line starts at 16. Its code takes 13 characters, the
                        // no-break space and b two more: 16 and 15 select exactly that line, and
                        // the first code keeps its 01.
                        selectText(w, 16, 15);
                        adjustBySecond(f, w, true);
                    },
                    u"[00:00:01.00] a\n[00:00:03.00]"_s + nbsp + u"b"_s},
        RewriteCase{"frame_rate_conversion",
                    u"[00:00:01.15]"_s + nbsp + u"a"_s,
                    [](AdjustFixture &, TranscriptWindow *w) {
                        // Frame 15 at 30 frames a second is half a second, which is frame 30 at
                        // 60, so .15 becomes .30.
                        w->convertExistingTimeCodes(30, 60);
                    },
                    u"[00:00:01.30]"_s + nbsp + u"a"_s}),
    [](const testing::TestParamInfo<RewriteCase> &info) { return std::string(info.param.name); });

TEST(TypedTextWindow, word_count_and_find_read_the_text_as_typed)
{
    AdjustFixture f;
    const QString text = u"10 km and 10"_s + nbsp + u"km"_s;
    TranscriptWindow *w = f.openShown(f.documentWithMedia(text));
    // "10 km and " is 10 characters long, so this selects the last five, the 10 and km joined by
    // the no-break space.
    selectText(w, 10, 5);
    EXPECT_FALSE(f.menus.choose(w, u"TranscriptWordCount"_s));
    // The entry holds the selection, a bar and then the whole text, so both readings are checked
    // at once.
    EXPECT_EQ(f.factory2.wordCounts, QStringList{u"10"_s + nbsp + u"km|"_s + text});

    // A length of zero drops the selection and puts the caret at the start, so the search meets
    // the 10 with the plain space first and has to pass over it.
    selectText(w, 0, 0);
    f.search.setFindString(u"10"_s + nbsp);
    ASSERT_TRUE(f.menus.choose(w, u"FindNext"_s));
    EXPECT_EQ(w->MyTranscript()->textCursor().selectionStart(), 10) << "not the plain space";
    f.search.setReplaceString(u"12"_s + nbsp);
    // Replaces the match that FindNext left selected, so the two commands have to run in this
    // order.
    ASSERT_TRUE(f.menus.choose(w, u"FindReplace"_s));
    EXPECT_EQ(typed(w), u"10 km and 12"_s + nbsp + u"km"_s);
    EXPECT_TRUE(f.runner.messages().isEmpty()) << "the selection matched what is replaced";
}
