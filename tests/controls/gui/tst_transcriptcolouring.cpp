// The transcript colouring on a real TranscriptField: runs become layout formats of the blocks.
#include "controls/gui/transcriptfieldsyntaxtext.h"

#include "base/gui/mycolors.h"
#include "controls/colouringsettings.h"
#include "controls/gui/textareaplugin.h"
#include "controls/gui/transcriptfield.h"
#include "controls/transcriptsyntaxmanager.h"
#include "storage/logcapture.h"

#include "support/printers.h"

#include <QApplication>
#include <QFileInfo>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using namespace Qix;
using namespace Qt::StringLiterals;

namespace {

// A layout format cut down to what the tests compare. The start counts UTF-16 units from the start
// of its block, not of the document, and the colour includes alpha.
struct ColourRun
{
    int start;
    int length;
    QRgb color;
    friend bool operator==(const ColourRun &, const ColourRun &) = default;
    // googletest finds this by argument lookup when an expectation fails. The stream goes back to
    // decimal so that numbers printed afterwards do not come out in hex.
    friend void PrintTo(const ColourRun &r, std::ostream *os)
    {
        *os << "{" << r.start << ", " << r.length << ", 0x" << std::hex << r.color << std::dec
            << "}";
    }
};

// Counts the paint events of a widget.
class Paints : public QObject
{
public:
    // Returning false lets each event go on to the widget, so counting does not hold back any
    // painting.
    bool eventFilter(QObject *, QEvent *event) override
    {
        count += event->type() == QEvent::Paint ? 1 : 0;
        return false;
    }
    int count = 0;
};

QRgb blue(bool dark = false)
{
    return namedRunColor("blue", dark);
}

class Colouring : public testing::Test, protected ColouringSettings
{
protected:
    // Builds the chain field, text, manager, each step taking the one before. Without the plug-in,
    // text receives a null pointer, which is the case ColouringWithoutPlugin tests.
    explicit Colouring(bool withPlugin = true)
    {
        if (withPlugin) {
            auto loaded
                = TextAreaPlugin::load(QFileInfo(QStringLiteral(QIX_EXTRAS_PATH)).absolutePath());
            // EXPECT does not leave the constructor, so the check below is still needed before the
            // value is moved out of a failed load.
            EXPECT_TRUE(loaded);
            if (loaded)
                plugin = std::move(loaded).value();
        }
        text = std::make_unique<TranscriptFieldSyntaxText>(field, plugin.get());
        manager = std::make_unique<TranscriptSyntaxManager>(*text, &window, preferences);
        // The lambda reads manager at each change, so the field's text must not be changed once
        // manager has been reset. Using field as the context ends the connection with it.
        QObject::connect(&field, &QTextEdit::textChanged, &field,
                         [this] { manager->handleTextChanged(); });
        field.resize(500, 300);
        field.show();
    }
    // Runs the style timer's calls until the worker's parse is applied everywhere.
    void colour()
    {
        manager->updateField(200);
        // The wait is bounded at 5000 sleeps, so a stuck worker ends in failed expectations rather
        // than a hang. No events are processed here, so queued calls to this thread would not
        // arrive meanwhile.
        for (int i = 0; i < 5000 && manager->getThreadProcessing(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        manager->updateField(0);
        manager->updateField(0);
    }
    void setText(const QString &transcript)
    {
        field.setPlainText(transcript);
        colour();
    }
    // Reads the formats kept on the block's layout. These are not part of the document's content,
    // which is why colouring can leave the undo history and the modified flag alone. Comparing the
    // whole list also checks the order of the runs.
    QList<ColourRun> runs(int blockNumber) const
    {
        QList<ColourRun> result;
        const QTextBlock block = field.document()->findBlockByNumber(blockNumber);
        for (const QTextLayout::FormatRange &range : block.layout()->formats())
            result.append(
                ColourRun{range.start, range.length, range.format.foreground().color().rgba()});
        return result;
    }
    // Takes a document position, where a paragraph break counts as one. Real key events are sent
    // so that the field's own key handling runs; a line feed has to go as the Return key to start
    // a paragraph.
    void typeAt(int position, const QString &keys)
    {
        QTextCursor cursor(field.document());
        cursor.setPosition(position);
        field.setTextCursor(cursor);
        field.setFocus();
        for (const QChar key : keys) {
            if (key == u'\n')
                QTest::keyClick(&field, Qt::Key_Return);
            else
                QTest::keyClicks(&field, QString(key));
        }
    }

    // Members are destroyed from last to first, so manager goes before the text it refers to, and
    // text before the plug-in and the field. Keep this order.
    TranscriptField field;
    std::unique_ptr<TextAreaPlugin> plugin;
    std::unique_ptr<TranscriptFieldSyntaxText> text;
    std::unique_ptr<TranscriptSyntaxManager> manager;
};

class ColouringWithoutPlugin : public Colouring
{
protected:
    ColouringWithoutPlugin()
        : Colouring(false)
    {}
};

} // namespace

TEST_F(Colouring, codes_take_their_colour_without_undo_steps_modification_or_text_changes)
{
    field.setPlainText(u"a [01:02:03.04] hello\nno code\n(Bob 01:02) \U0001F600 [00:03] end"_s);
    field.document()->setModified(false);
    // The baseline is taken after the text is set, and the signal is connected after it too, so
    // what is measured below comes from the colouring pass alone.
    const int undoSteps = field.document()->availableUndoSteps();
    int textChanges = 0;
    QObject::connect(&field, &QTextEdit::textChanged, &field, [&] { ++textChanges; });
    colour();
    EXPECT_EQ(runs(0), (QList<ColourRun>{{2, 13, blue()}}));
    EXPECT_TRUE(runs(1).isEmpty());
    // The emoji takes two UTF-16 units, 12 and 13, so the second code starts at 15 and not at 14.
    EXPECT_EQ(runs(2), (QList<ColourRun>{{0, 11, blue()}, {15, 7, blue()}}));
    EXPECT_EQ(field.document()->availableUndoSteps(), undoSteps);
    EXPECT_FALSE(field.document()->isModified());
    EXPECT_EQ(textChanges, 0);
    // A pass must leave both counters where they were: each suspension of undo resumed and no
    // handle reference left over.
    EXPECT_EQ(field.undoSuspensionDepth(), 0);
    EXPECT_EQ(field.handleReferences(), 0);
    // The text itself carries no character formats.
    for (QTextBlock block = field.document()->begin(); block.isValid(); block = block.next()) {
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it)
            EXPECT_FALSE(it.fragment().charFormat().hasProperty(QTextFormat::ForegroundBrush));
    }
}

TEST_F(Colouring, runs_follow_typing_until_the_next_pass)
{
    // The codes start at 3 and 14. Two characters typed at 0 move them to 5 and 16 without a new
    // pass.
    setText(u"ab [00:01] cd [00:02]"_s);
    typeAt(0, u"xy"_s); // before both codes: they shift
    EXPECT_EQ(runs(0), (QList<ColourRun>{{5, 7, blue()}, {16, 7, blue()}}));
    typeAt(12, u"z"_s); // right after the first code: typed text stays plain
    EXPECT_EQ(runs(0), (QList<ColourRun>{{5, 7, blue()}, {17, 7, blue()}}));
    // Position 8 lies three units into the run at 5, so the run keeps its first 3 characters and
    // the rest turns plain. The second code moves on by one, to 18.
    typeAt(8, u"q"_s); // inside the first code: the run ends there
    EXPECT_EQ(runs(0), (QList<ColourRun>{{5, 3, blue()}, {18, 7, blue()}}));

    // The text now reads "[00q:01]", which is no longer a code, so the pass also takes away the
    // shortened run.
    colour(); // the next pass colours what the text now holds
    EXPECT_EQ(runs(0), (QList<ColourRun>{{18, 7, blue()}}));
}

TEST_F(Colouring, a_paragraph_break_leaves_no_colour_on_wrong_characters)
{
    setText(u"ab [00:01] cd\n[00:02]"_s);
    typeAt(3, u"\n"_s);
    EXPECT_TRUE(runs(0).isEmpty());
    EXPECT_TRUE(runs(1).isEmpty()); // the moved code waits for the next pass
    typeAt(0, u"\n"_s);
    EXPECT_TRUE(runs(0).isEmpty());
    QTextCursor cursor(field.document());
    // After the two breaks the text is "\nab \n[00:01] cd\n[00:02]". Removing the first 10 units
    // takes the empty line, "ab ", its break and "[00:0", which leaves "1] cd" as the first line.
    cursor.setPosition(0);
    cursor.setPosition(10, QTextCursor::KeepAnchor);
    cursor.removeSelectedText(); // joins lines, cutting into the first code
    ASSERT_EQ(field.toPlainText(), u"1] cd\n[00:02]"_s);
    EXPECT_TRUE(runs(0).isEmpty());
    EXPECT_EQ(runs(1), (QList<ColourRun>{{0, 7, blue()}})); // untouched line keeps its colour
    colour();
    EXPECT_TRUE(runs(0).isEmpty());
    EXPECT_EQ(runs(1), (QList<ColourRun>{{0, 7, blue()}}));
}

TEST_F(Colouring, undo_and_redo_undo_the_typing_only)
{
    setText(u"one [00:01]\ntwo [00:02]"_s);
    typeAt(3, u" more"_s);
    // A pass between the typing and its undo would show up as an extra undo step if it were
    // recorded.
    colour();
    // One undo removes all of " more", and the run moves back from 9 to 4 with no pass in between.
    field._EditUndo_Action();
    EXPECT_EQ(field.toPlainText(), u"one [00:01]\ntwo [00:02]"_s);
    EXPECT_EQ(runs(0), (QList<ColourRun>{{4, 7, blue()}}));
    field._EditRedo_Action();
    EXPECT_EQ(field.toPlainText(), u"one more [00:01]\ntwo [00:02]"_s);
    EXPECT_EQ(runs(0), (QList<ColourRun>{{9, 7, blue()}}));
    field._EditUndo_Action();
    // The typing was the only step: setPlainText clears the history and the passes added nothing
    // to it.
    EXPECT_FALSE(field.document()->isUndoAvailable());
}

TEST_F(Colouring, a_pass_that_changes_nothing_repaints_nothing_and_keeps_the_scroll)
{
    QStringList lines;
    for (int i = 0; i < 300; ++i)
        lines.append(u"[00:%1] line %1"_s.arg(i % 60, 2, 10, QLatin1Char('0')));
    setText(lines.join(u'\n'));
    field.verticalScrollBar()->setValue(field.verticalScrollBar()->maximum() / 2);
    const int scroll = field.verticalScrollBar()->value();
    // Paints still pending from setting the text and scrolling are delivered before the filter is
    // installed, so they are not counted.
    QCoreApplication::processEvents();
    Paints paints;
    field.viewport()->installEventFilter(&paints);
    // Asks for a styling pass although neither text nor settings have changed. The count of zero
    // shows that formats equal to the old ones are not applied again.
    manager->handleStyleChanged();
    manager->updateField(0);
    QCoreApplication::processEvents();
    EXPECT_EQ(paints.count, 0);
    EXPECT_EQ(field.verticalScrollBar()->value(), scroll);
    EXPECT_EQ(runs(150), (QList<ColourRun>{{0, 7, blue()}}));
}

TEST_F(Colouring, the_appearance_recolours_plain_text_and_codes)
{
    preferences.setTimecodeColorName(u"red"_s);
    setText(u"x [00:01]"_s);
    const QRgb lightRed
        = TranscriptSyntaxManager::runColor(*AppPreferences::textColor(u"red"_s, false));
    EXPECT_EQ(runs(0), (QList<ColourRun>{{2, 7, lightRed}}));

    // The application palette is shared by the tests in this process, so it is saved here and put
    // back below. The checks in between are EXPECTs, which do not return early and skip the
    // restoring.
    const QPalette saved = QApplication::palette();
    QPalette dark = saved;
    dark.setColor(QPalette::Window, QColor(0x20, 0x20, 0x20));
    dark.setColor(QPalette::WindowText, QColor(0xEE, 0xEE, 0xEE));
    QApplication::setPalette(dark);
    appearance.dark = true;
    // The style change recolours the existing runs at once: the expectations follow with no call
    // to updateField.
    manager->handleStyleChanged();
    EXPECT_EQ(field.palette().color(QPalette::Text), MyColors::transcriptText().dark());
    EXPECT_EQ(runs(0), (QList<ColourRun>{{2, 7,
                                          TranscriptSyntaxManager::runColor(
                                              *AppPreferences::textColor(u"red"_s, true))}}));
    QApplication::setPalette(saved);

    preferences.setTimecodeColoring(false);
    // Turning the preference off has to take away runs already applied, not just stop new ones.
    manager->handleStyleChanged();
    EXPECT_TRUE(runs(0).isEmpty());
}

TEST_F(ColouringWithoutPlugin, colours_all_the_same_and_says_so_once)
{
    LogCapture log;
    setText(u"a [00:01]"_s);
    // A second edit and a second pass give the message another chance to appear, so the counts of
    // 1 below show that it is not repeated.
    typeAt(0, u"b"_s);
    colour();
    EXPECT_EQ(runs(0), (QList<ColourRun>{{3, 7, blue()}}));
    // One line with ERROR in total, and the next check finds the plug-in message once, so there is
    // no other error in the log.
    EXPECT_EQ(log.countContaining(u"ERROR"_s), 1);
    EXPECT_EQ(log.countContaining(u"ERROR [syntax] The text-area plug-in is not loaded"_s), 1);
}

TEST_F(Colouring, closing_the_window_mid_parse_is_safe)
{
    QStringList lines;
    for (int i = 0; i < 2000; ++i)
        lines.append(u"[00:00:%1.00] words and more words"_s.arg(i % 60));
    field.setPlainText(lines.join(u'\n'));
    // The delay and the 2000 lines keep the worker busy long enough for the next check to find the
    // parse still running.
    manager->setDebugThreadDelay(50);
    manager->updateField(200);
    EXPECT_TRUE(manager->getThreadProcessing());
    // The manager goes first because it holds a reference to text. The test passes by getting
    // through both resets while the parse is under way.
    manager.reset();
    text.reset();
}
