/*
 * Checks what a transcript window does with time codes: routing shortcut actions, stamping the
 * media time into the text, colouring codes, moving between them and seeking by click. The media
 * is a fake provider whose position the tests set and read; its starting time goes into setUpFake
 * before the window is opened. The parsed view of the text can lag behind the editor until
 * updateDOM(), the style timer or an operation brings it up to date, so some tests force the
 * update and others leave the view behind on purpose. Positions are character offsets, and a code
 * such as [00:00:05.00] takes 13 of them.
 */
#include "textpoints.h"
#include "windowtesting.h"

#include "controls/transcriptsyntaxmanager.h"
#include "ui/menuitem.h"
#include "ui/menumodel.h"
#include "input/actioncommand.h"
#include "input/qz_shortcut.h"
#include "input/shortcutservice.h"
#include "timecode/timecode.h"
#include "transcript/transcriptdom.h"
#include "timecode/gui/timecodefield.h"
#include "window/gui/gototimedialog.h"

#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QScrollBar>
#include <QTextBlock>

#include <gtest/gtest.h>

using namespace Qix;
using namespace QixTest;
using namespace Qt::StringLiterals;

namespace {

// A window that records what its commands ask for instead of doing it.
class RecordingWindow : public TranscriptWindow
{
public:
    using TranscriptWindow::TranscriptWindow;
    // The requested commands as text, in order. The Dispatch cases compare with these exact
    // strings, so a change in one of the overrides has to be made there too.
    QStringList calls;
    void insertCurrentTime() override { calls << u"insert time"_s; }
    void doInsertSnippet() override { calls << u"select snippet"_s; }
    void setMediaSize(const QString &percent) override { calls << u"size "_s + percent; }
    void insertSnippet(const QString &snippet, const QString &name) override
    {
        calls << u"snippet "_s + snippet + u" / "_s + name;
    }
    void selectNextPrevTime(bool forward) override
    {
        calls << (forward ? u"select next"_s : u"select previous"_s);
    }
    void goNextPrevTime(bool forward) override
    {
        calls << (forward ? u"go next"_s : u"go previous"_s);
    }
};

// Builds a shortcut as the window receives it. The default name reappears in the insert_snippet
// case, where the window passes it on with the text.
std::shared_ptr<QZ_Shortcut> shortcut(qint64 action, const QStringList &params = {},
                                      const QString &name = u"My Key"_s)
{
    auto made = std::make_shared<QZ_Shortcut>();
    made->action = action;
    made->name = name;
    made->setParams(params);
    return made;
}

TimeCode seconds(double value)
{
    TimeCode time;
    time.setTime(value);
    return time;
}

class TimeCodes : public testing::Test
{
protected:
    // A shown window whose fake media stands at the given time.
    TranscriptWindow *window(const QString &text, double at = 65)
    {
        // Wraps the set-up already installed. The init-capture copies the old function before the
        // assignment; calling f.setUpFake from inside would make the lambda call itself. The old
        // one runs first, so the time given here wins, also when a test calls window() several
        // times and the wrappers nest. It has to be in place before the window opens.
        f.setUpFake = [at, base = f.setUpFake](FakeProvider &fake) {
            base(fake);
            fake.position = seconds(at);
        };
        TranscriptWindow *w = f.openShown(f.documentWithMedia(text));
        // Set for tests that turn character positions into points in the view.
        QixTest::useTestFont(w->MyTranscript());
        w->MyTranscript()->setFocus();
        return w;
    }
    static void caret(TranscriptWindow *w, int position, int length = 0)
    {
        QTextCursor cursor = w->MyTranscript()->textCursor();
        // The first call moves anchor and caret together, the second moves the caret alone. A
        // length of 0 therefore leaves a plain caret without a selection.
        cursor.setPosition(position);
        cursor.setPosition(position + length, QTextCursor::KeepAnchor);
        w->MyTranscript()->setTextCursor(cursor);
    }
    static QString selected(TranscriptWindow *w)
    {
        return w->MyTranscript()->textCursor().selectedText();
    }
    double mediaSeconds(TranscriptWindow *w) const { return f.fake(w)->position.getSeconds(); }
    static QWidget *viewport(TranscriptWindow *w) { return w->MyTranscript()->viewport(); }

    WindowFixture f;
};

} // namespace

// --- dispatch ------------------------------------------------------------------------------

namespace {

// An action with its parameters, and who has to carry it out: the window, named by the text
// RecordingWindow logs, or the pane.
struct DispatchCase
{
    const char *name;
    qint64 action;
    QStringList params;
    const char *call; ///< the window's own call; empty: the pane gets it
};

class Dispatch : public testing::TestWithParam<DispatchCase>
{};

} // namespace

TEST_P(Dispatch, runs_the_windows_actions_and_hands_the_rest_to_the_pane)
{
    const DispatchCase &c = GetParam();
    WindowFixture f;
    auto *w = f.open<RecordingWindow>(f.documentWithMedia());
    auto *pane = dynamic_cast<WindowPane *>(w->getCurrentContainer());
    w->doShortcut(shortcut(c.action, c.params));
    // Sent for every case, because a release goes to the pane even when the window handled the
    // press itself.
    w->doShortcutRelease(shortcut(c.action, c.params));
    const QString call = QString::fromUtf8(c.call);
    if (call.isEmpty()) {
        // The two sides exclude each other: an action the window does not take reaches the pane
        // once and leaves the window's log empty, and the other way round.
        EXPECT_TRUE(w->calls.isEmpty());
        ASSERT_EQ(pane->commands.size(), 1);
        EXPECT_EQ(pane->commands.first().actionId, c.action);
    } else {
        EXPECT_EQ(w->calls, QStringList{call});
        EXPECT_TRUE(pane->commands.isEmpty());
    }
    ASSERT_EQ(pane->releases.size(), 1) << "every release goes to the pane";
    EXPECT_EQ(pane->releases.first().actionId, c.action);
}

// The last two rows have an empty call, so they must reach the pane: one is an action the window
// leaves to the media, the other an id it does not know and passes on unchanged.
INSTANTIATE_TEST_SUITE_P(
    Actions, Dispatch,
    testing::Values(DispatchCase{"insert_time", 6, {}, "insert time"},
                    DispatchCase{"select_snippet", 51, {}, "select snippet"},
                    DispatchCase{"set_size", 30, {u"50"_s}, "size 50"},
                    DispatchCase{"insert_snippet", 50, {u"Hi there"_s}, "snippet Hi there / My Key"},
                    DispatchCase{"select_next", 60, {}, "select next"},
                    DispatchCase{"select_previous", 61, {}, "select previous"},
                    DispatchCase{"go_next", 62, {}, "go next"},
                    DispatchCase{"go_previous", 63, {}, "go previous"},
                    DispatchCase{"toggle_play", 3, {u"0"_s}, ""},
                    DispatchCase{"unknown", 99, {u"7"_s}, ""}),
    [](const testing::TestParamInfo<DispatchCase> &info) { return std::string(info.param.name); });

// The clock is a variable, so the gaps between presses are exact. They put the limit at 45 ticks:
// a gap of 44 still counts up, and 45 starts again at 1.
TEST_F(TimeCodes, quick_skip_back_presses_are_counted)
{
    qint64 now = 10000;
    f.services.ticks = [&] { return now; };
    TranscriptWindow *w = f.open(f.documentWithMedia());
    auto *pane = dynamic_cast<WindowPane *>(w->getCurrentContainer());
    // The first press comes at tick 10000 with nothing before it and counts as 1. Then 30 and 30
    // give 2 and 3, 45 goes back to 1, and 44 gives 2.
    for (qint64 gap : {0, 30, 30, 45, 44}) {
        now += gap;
        w->doShortcut(shortcut(4, {u"3"_s}));
    }
    ASSERT_EQ(pane->commands.size(), 5);
    QList<double> counts;
    // Parameter 0 carries the seconds to skip and has to stay 3; the window adds the count as
    // parameter 1.
    for (const RemoteCommand &command : std::as_const(pane->commands)) {
        EXPECT_EQ(command.param(0), 3) << "the seconds stay";
        counts << command.param(1);
    }
    EXPECT_EQ(counts, (QList<double>{1, 2, 3, 1, 2})) << "0.5 s apart counts up, 0.75 s starts over";

    // A command without its name gets the count as parameter 1.
    ActionCommand bare(4);
    bare.addParam(2.0);
    // 100 ticks are past the limit, so the count starts at 1 again, whatever the earlier presses
    // reached.
    now += 100;
    w->processSkipback(bare);
    EXPECT_EQ(bare.getParamAsNumber(1), 1);
    EXPECT_EQ(bare.getParamAsNumber(0), 2);
}

namespace {

class SizingWindow : public TranscriptWindow
{
public:
    using TranscriptWindow::TranscriptWindow;
    QList<int> requests;
    // Notes the width asked for and then lets the real method run, so the test can tell the
    // request from the width the column ends up with.
    void resizeLeftColumn(int width, bool growWindow) override
    {
        requests << width;
        EXPECT_TRUE(growWindow);
        TranscriptWindow::resizeLeftColumn(width, growWindow);
    }
};

} // namespace

// The natural width is 640, so 50 percent asks for 320, and 33.3 percent (213.12) asks for 213.
// Text that is not a number asks for 0, and the column then stops at its smallest width of 240.
TEST_F(TimeCodes, set_size_is_a_share_of_the_natural_width)
{
    auto *w = f.openShown<SizingWindow>(f.documentWithMedia());
    w->setMediaSize(u"50"_s);
    EXPECT_EQ(w->getCurrentContainer()->width(), 320) << "half of 640";
    w->setMediaSize(u"33.3"_s);
    w->setMediaSize(u"big"_s);
    EXPECT_EQ(w->requests, (QList<int>{320, 213, 0}));
    EXPECT_EQ(w->getCurrentContainer()->width(), 240) << "no number: the smallest column";
    // The same path entered through a command: without a parameter the size counts as unreadable
    // and asks for 0.
    ActionCommand size(30);
    w->doRemoteCommand(size);
    EXPECT_EQ(w->requests.last(), 0) << "no parameter reads as no number";
}

TEST_F(TimeCodes, shortcut_keys_pass_while_shortcuts_are_off)
{
    // A local service is destroyed when the test body ends, before the fixture and the windows it
    // keeps. That is why the test deletes its window by hand.
    struct Service : ShortcutService
    {
        bool enabled() const override { return on; }
        bool on = false;
    } service;
    f.services.shortcuts = &service;
    TranscriptWindow *w = window(QString());
    // The answer is false with the service off and also with it on, so the text widget keeps the
    // keys; the typed "ab" shows it.
    EXPECT_FALSE(w->checkForShortcut(u"a"_s, 9));
    service.on = true;
    EXPECT_FALSE(w->checkForShortcut(u"a"_s, 9)) << "keys arrive through the key filter only";
    QTest::keyClicks(w->MyTranscript(), u"ab"_s);
    EXPECT_EQ(w->MyTranscript()->toPlainText(), u"ab"_s);
    delete w; // before the service it uses
}

TEST_F(TimeCodes, the_window_is_the_shortcut_target_while_active_and_polls_the_devices)
{
    // Records the calls the window makes. pollGameCombos() writes to a separate field because a
    // timer repeats it and would flood the log.
    struct Service : ShortcutService
    {
        void setTarget(ShortcutReceiver *w) override { calls << (w ? u"target"_s : u"none"_s); }
        void removeTarget(ShortcutReceiver *) override { calls << u"remove"_s; }
        void pollGameCombos(ShortcutReceiver *w) override { polled = w; }
        QStringList calls;
        ShortcutReceiver *polled = nullptr;
    } service;
    f.services.shortcuts = &service;
    TranscriptWindow *w = window(QString());
    w->activateWindow();
    // Returns as soon as the timer has polled once; the long limit matters just on a slow machine.
    EXPECT_TRUE(QTest::qWaitFor([&] { return service.polled == w; }, 30000))
        << "the 50 ms timer polls";
    // Sent by hand after hiding, so the window handles the change at once and the test need not
    // wait for the window system.
    QEvent deactivate(QEvent::ActivationChange);
    w->hide();
    QCoreApplication::sendEvent(w, &deactivate);
    EXPECT_TRUE(service.calls.contains(u"remove"_s));
    delete w; // before the service it uses
    // The last entry must be a removal, or the service would be left with a pointer to a deleted
    // window.
    EXPECT_EQ(service.calls.last(), u"remove"_s) << "a destroyed window is no target";
}

// --- insertion -----------------------------------------------------------------------------

namespace {

struct InsertCase
{
    const char *name;
    int start, length;
    const char *result;
};

class Insertion : public testing::TestWithParam<InsertCase>
{};

// "Hello " then the code [00:00:05.00] (positions 6 to 18) then " world".
const QString kText = u"Hello [00:00:05.00] world"_s;

} // namespace

TEST_P(Insertion, replaces_the_code_the_caret_stands_in)
{
    const InsertCase &c = GetParam();
    WindowFixture f;
    // Same wrapping as in the TimeCodes fixture: the installed set-up runs first, then the media
    // is put at 65 s, which is stamped as [00:01:05.00].
    f.setUpFake = [base = f.setUpFake](FakeProvider &fake) {
        base(fake);
        fake.position = seconds(65);
    };
    TranscriptWindow *w = f.openShown(f.documentWithMedia(kText));
    QTextCursor cursor = w->MyTranscript()->textCursor();
    cursor.setPosition(c.start);
    cursor.setPosition(c.start + c.length, QTextCursor::KeepAnchor);
    w->MyTranscript()->setTextCursor(cursor);
    w->insertCurrentTime();
    const QString result = QString::fromUtf8(c.result);
    EXPECT_EQ(w->MyTranscript()->toPlainText(), result);
    // The new code is 13 characters long, so the caret belongs 13 behind its start. For plain_text
    // that is 2 + 13 = 15.
    const int end = int(result.indexOf(u"[00:01:05.00]"_s)) + 13;
    EXPECT_EQ(w->MyTranscript()->textCursor().position(), end) << "the caret after the new code";
    EXPECT_FALSE(w->MyTranscript()->textCursor().hasSelection());
    // Removing the old code and inserting the new one have to form one edit, or this single undo
    // would stop halfway.
    w->MyTranscript()->undo();
    EXPECT_EQ(w->MyTranscript()->toPlainText(), kText) << "one undo step, old code and new";
}

// A caret counts as inside from 7 to 18, between the two brackets; at 6 and 19 it touches the code
// from outside, and the stamp goes beside it. A selection lying within the code replaces the whole
// code. One that runs out of it, 10 to 22, replaces just the selected characters, so "Hello [00:"
// and "rld" remain.
INSTANTIATE_TEST_SUITE_P(
    Carets, Insertion,
    testing::Values(
        InsertCase{"plain_text", 2, 0, "He[00:01:05.00]llo [00:00:05.00] world"},
        InsertCase{"between_digits", 10, 0, "Hello [00:01:05.00] world"},
        InsertCase{"before_the_bracket", 6, 0, "Hello [00:01:05.00][00:00:05.00] world"},
        InsertCase{"after_the_bracket", 19, 0, "Hello [00:00:05.00][00:01:05.00] world"},
        InsertCase{"before_the_closing_bracket", 18, 0, "Hello [00:01:05.00] world"},
        InsertCase{"selection_running_out", 10, 12, "Hello [00:[00:01:05.00]rld"},
        InsertCase{"selection_inside", 8, 3, "Hello [00:01:05.00] world"},
        InsertCase{"selection_of_the_whole_code", 6, 13, "Hello [00:01:05.00] world"}),
    [](const testing::TestParamInfo<InsertCase> &info) { return std::string(info.param.name); });

TEST_F(TimeCodes, a_stamp_is_coloured_by_the_colouring_and_leaves_typing_plain)
{
    TranscriptWindow *w = window(u"Start "_s);
    caret(w, 6);
    // Taken before the stamp, as the base for the check that stamping and typing did create undo
    // steps.
    const int steps = w->MyTranscript()->document()->availableUndoSteps();
    w->insertCurrentTime();
    QTest::keyClicks(w->MyTranscript(), u" next"_s);
    EXPECT_EQ(w->MyTranscript()->toPlainText(), u"Start [00:01:05.00] next"_s);
    // Walks the formats stored in the document itself. A colour found here would belong to the
    // text and could be carried on to what is typed behind the stamp.
    for (QTextBlock block = w->MyTranscript()->document()->begin(); block.isValid();
         block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it)
            EXPECT_FALSE(it.fragment().charFormat().hasProperty(QTextFormat::ForegroundBrush))
                << "no colour in the text itself";
    }
    // Does by hand what otherwise happens over time: a timer tick, the parse, and two more ticks,
    // after which the colour is in the layout.
    w->StyleTextTimer()->timeout({});
    w->syntax()->parseImmediately();
    w->StyleTextTimer()->timeout({});
    w->StyleTextTimer()->timeout({});
    const QList<QTextLayout::FormatRange> runs
        = w->MyTranscript()->document()->firstBlock().layout()->formats();
    // The run covers the code alone: it starts at 6, behind "Start ", and is 13 long.
    ASSERT_EQ(runs.size(), 1) << "the code's colour is a layout format";
    EXPECT_EQ(runs.first().start, 6);
    EXPECT_EQ(runs.first().length, 13);
    EXPECT_GT(w->MyTranscript()->document()->availableUndoSteps(), steps);
    const int afterTyping = w->MyTranscript()->document()->availableUndoSteps();
    w->StyleTextTimer()->timeout({});
    EXPECT_EQ(w->MyTranscript()->document()->availableUndoSteps(), afterTyping)
        << "colouring is no edit";
}

TEST_F(TimeCodes, undo_takes_back_the_typing_after_a_stamp_then_the_stamp_and_the_colours_follow)
{
    TranscriptWindow *w = window(u"Start "_s);
    caret(w, 6);
    w->insertCurrentTime();
    QTest::keyClicks(w->MyTranscript(), u" next words"_s);
    // Brings the colouring up to date as in the test above and gives the number of coloured runs
    // in the first paragraph, so it can be asked again after every undo and redo.
    const auto colourRuns = [w] {
        w->StyleTextTimer()->timeout({});
        w->syntax()->parseImmediately();
        w->StyleTextTimer()->timeout({});
        w->StyleTextTimer()->timeout({});
        return w->MyTranscript()->document()->firstBlock().layout()->formats().size();
    };
    ASSERT_EQ(colourRuns(), 1);
    // The typing made the document dirty; clearing the mark here lets the later check show that
    // the undo itself sets it.
    w->transcriptDocument().setDirty(false, true);

    // The first undo must stop at the stamp although the typing followed it directly: stamp and
    // typing are separate steps. The second undo removes the stamp, and with it the coloured run.
    ASSERT_TRUE(f.menus.choose(w, u"EditUndo"_s));
    EXPECT_EQ(w->MyTranscript()->toPlainText(), u"Start [00:01:05.00]"_s) << "the typing alone";
    EXPECT_EQ(colourRuns(), 1);
    EXPECT_TRUE(w->isWindowModified());
    ASSERT_TRUE(f.menus.choose(w, u"EditUndo"_s));
    EXPECT_EQ(w->MyTranscript()->toPlainText(), u"Start "_s) << "then the stamp";
    EXPECT_EQ(colourRuns(), 0);
    ASSERT_TRUE(f.menus.choose(w, u"EditRedo"_s));
    EXPECT_EQ(colourRuns(), 1);
    ASSERT_TRUE(f.menus.choose(w, u"EditRedo"_s));
    EXPECT_EQ(w->MyTranscript()->toPlainText(), u"Start [00:01:05.00] next words"_s);
}

TEST_F(TimeCodes, copy_time_puts_the_formatted_time_on_the_clipboard)
{
    // window() puts the media at 65 s by default, hence 00:01:05.00 in both checks.
    TranscriptWindow *w = window(QString());
    ASSERT_TRUE(f.menus.choose(w, u"EditCopyTime"_s));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), u"[00:01:05.00]"_s);
    EXPECT_TRUE(w->MyTranscript()->toPlainText().isEmpty());
    ASSERT_TRUE(f.menus.choose(w, u"EditPasteTime"_s));
    EXPECT_EQ(w->MyTranscript()->toPlainText(), u"[00:01:05.00]"_s);
}

TEST_F(TimeCodes, time_items_follow_what_the_media_can_do)
{
    const auto enabled = [](WindowFixture &fixture, const QString &name) {
        return fixture.menus.model().item(name)->isEnabled();
    };
    bool position = true;
    bool seek = false;
    // The two flags are captured by reference and read when a provider is set up, so changing them
    // later affects the second window and not the first.
    f.setUpFake = [&](FakeProvider &fake) {
        fake.attributes().canGetPosition = position;
        fake.attributes().canSetPosition = seek;
    };
    TranscriptWindow *w = f.openShown(f.documentWithMedia());
    // The items are enabled or disabled in this pass for the window given. Both windows share one
    // menu model, so the pass for the second replaces the first one's states.
    f.menus.runPass(w);
    EXPECT_TRUE(enabled(f, u"EditPasteTime"_s));
    EXPECT_TRUE(enabled(f, u"EditCopyTime"_s));
    EXPECT_TRUE(enabled(f, u"TranscriptSyncOnce"_s));
    EXPECT_FALSE(enabled(f, u"MediaGo"_s));
    EXPECT_TRUE(enabled(f, u"MediaShowInformation"_s));
    position = false;
    seek = true;
    TranscriptWindow *other = f.openShown(f.documentWithMedia());
    f.menus.runPass(other);
    EXPECT_FALSE(enabled(f, u"EditPasteTime"_s));
    EXPECT_FALSE(enabled(f, u"EditCopyTime"_s));
    EXPECT_FALSE(enabled(f, u"TranscriptSyncOnce"_s));
    EXPECT_TRUE(enabled(f, u"MediaGo"_s));
}

TEST_F(TimeCodes, menu_keys_beat_the_texts_own_keys)
{
    // At 70 s the code to find is the one at 1 s: the next one, at 2 minutes, still lies ahead.
    TranscriptWindow *w = window(u"[00:00:01.00] one\n[00:02:00.00] two"_s, 70);
    caret(w, 2);
    // Qt's text editors delete to the end of the line on Ctrl+K, so an unchanged text shows that
    // the menu command got the key first.
    QTest::keyClick(w->MyTranscript(), Qt::Key_K, Qt::ControlModifier);
    EXPECT_EQ(selected(w), u"[00:00:01.00]"_s) << "Ctrl+K brings the text to the media time";
    EXPECT_EQ(w->MyTranscript()->toPlainText(), u"[00:00:01.00] one\n[00:02:00.00] two"_s)
        << "and deletes nothing";
    // Queued before the key, since the file dialog opens while the key is being handled.
    f.runner.addAnswer(DialogAnswer::Cancel);
    QTest::keyClick(w->MyTranscript(), Qt::Key_D, Qt::ControlModifier);
    EXPECT_EQ(f.runner.fileDialogs().size(), 1) << "Ctrl+D asks for the media";
    caret(w, int(w->MyTranscript()->toPlainText().size()));
    // The stamp for 70 s is 00:01:10.00, inserted at the end of the text where the caret was put.
    QTest::keyClick(w->MyTranscript(), Qt::Key_Semicolon, Qt::ControlModifier);
    EXPECT_TRUE(w->MyTranscript()->toPlainText().endsWith(u"two[00:01:10.00]"_s));
}

// --- the parsed view -------------------------------------------------------------------------

TEST_F(TimeCodes, the_view_follows_the_text_when_an_operation_needs_it)
{
    TranscriptWindow *w = window(u"[00:00:10.00] a [00:00:05.00] b"_s);
    const QList<TimeCode> times = w->getTranscriptTimeCodes();
    ASSERT_EQ(times.size(), 2);
    EXPECT_EQ(times.at(0).getSeconds(), 5) << "in time order";
    EXPECT_EQ(times.at(1).getSeconds(), 10);
    EXPECT_EQ(w->timeCodeCount(), 2);

    // Typed within the style timer's second: the selection finds it all the same.
    caret(w, int(w->MyTranscript()->toPlainText().size()));
    w->MyTranscript()->insert(u" [00:00:20.00]"_s);
    // Position 31 is the end of the original text, in front of the typed code. No timer has run
    // since the insertion, so the code can be found just if the operation reads the text afresh.
    caret(w, 31);
    w->selectNextPrevTime(true);
    EXPECT_EQ(selected(w), u"[00:00:20.00]"_s);
    EXPECT_EQ(w->timeCodeCount(), 3);
}

TEST_F(TimeCodes, parses_are_taken_once_and_never_twice)
{
    TranscriptWindow *w = window(u"[00:00:01.00] a"_s);
    w->updateDOM();
    // Addresses stand for identity here: the same address means the view was kept, another one
    // that a new view took its place. The old pointer is compared but not read again.
    const TranscriptDOM *first = &w->dom();
    w->updateDOM();
    EXPECT_EQ(&w->dom(), first) << "an unchanged text parses nothing";
    w->MyTranscript()->insert(u"x"_s);
    w->updateDOM();
    const TranscriptDOM *second = &w->dom();
    EXPECT_NE(second, first);
    EXPECT_EQ(&w->dom(), second);
    // An unclaimed result here would mean that an update had parsed a text without taking the view
    // it produced.
    EXPECT_FALSE(w->syntax()->queue.dequeueTail().has_value()) << "nothing left waiting";
}

// --- navigation ----------------------------------------------------------------------------

namespace {

enum class Nav { SelectNext, SelectPrevious, GoNext, GoPrevious, Sync };

// A caret or selection, a media time, one command, and the selection and media time expected after
// it.
struct NavCase
{
    const char *name;
    const char *text;
    int caret, length;
    double media;
    Nav act;
    const char *selection; ///< after; nullptr: a beep and nothing changes
    double mediaAfter;
};

class Navigation : public testing::TestWithParam<NavCase>
{};

// The codes start at 0, 18 and 36, and the words at 14, 32 and 50; the caret values in the cases
// refer to these offsets.
const char *kThree = "[00:00:01.00] one [00:00:02.00] two [00:00:03.00] three";

} // namespace

TEST_P(Navigation, moves_between_the_codes)
{
    const NavCase &c = GetParam();
    WindowFixture f;
    f.setUpFake = [&c, base = f.setUpFake](FakeProvider &fake) {
        base(fake);
        fake.position = seconds(c.media);
    };
    TranscriptWindow *w = f.openShown(f.documentWithMedia(QString::fromUtf8(c.text)));
    QTextCursor cursor = w->MyTranscript()->textCursor();
    cursor.setPosition(c.caret);
    cursor.setPosition(c.caret + c.length, QTextCursor::KeepAnchor);
    w->MyTranscript()->setTextCursor(cursor);
    const QString before = w->MyTranscript()->textCursor().selectedText();
    switch (c.act) {
    // Selecting works from the caret. From 22, inside the second code, next gives the third and
    // previous gives the second itself; from 18, right at its start, previous gives the first. A
    // caret at 0 before a code selects that code. The media moves to the code selected.
    case Nav::SelectNext:
        w->selectNextPrevTime(true);
        break;
    case Nav::SelectPrevious:
        w->selectNextPrevTime(false);
        break;
    // Going works from the media time and not from the caret or the order in the text. With the
    // media at 7, next is 10 and previous is 5, although 10 is written first; with the media
    // exactly at 2, next is 3.
    case Nav::GoNext:
        w->goNextPrevTime(true);
        break;
    case Nav::GoPrevious:
        w->goNextPrevTime(false);
        break;
    // Works the other way round: the text follows and the media stays. At 60 s it selects the last
    // code; at 1 s, before all of them, the first.
    case Nav::Sync:
        w->syncTranscriptToMedia();
        break;
    }
    // A null selection stands for a refused command. It differs from an empty string, which stands
    // for a command that moved the media and left nothing selected.
    if (!c.selection) {
        EXPECT_EQ(f.beeps, c.act == Nav::Sync ? 0 : 1) << "sync says nothing";
        EXPECT_EQ(w->MyTranscript()->textCursor().selectedText(), before);
    } else {
        EXPECT_EQ(f.beeps, 0);
        EXPECT_EQ(w->MyTranscript()->textCursor().selectedText(), QString::fromUtf8(c.selection));
    }
    EXPECT_DOUBLE_EQ(f.fake(w)->position.getSeconds(), c.mediaAfter);
}

// The rows without codes must leave the caret and the media alone for all five commands. In
// past_the_last the caret is at 50, behind the third code, so there is no next one to select.
// adjacent_codes starts with the first code selected, 0 to 13, and has to find the second directly
// at 13.
INSTANTIATE_TEST_SUITE_P(
    Cases, Navigation,
    testing::Values(
        NavCase{"none_select_next", "no codes here", 2, 0, 4, Nav::SelectNext, nullptr, 4},
        NavCase{"none_select_previous", "no codes here", 2, 0, 4, Nav::SelectPrevious, nullptr, 4},
        NavCase{"none_go_next", "no codes here", 2, 0, 4, Nav::GoNext, nullptr, 4},
        NavCase{"none_go_previous", "no codes here", 2, 0, 4, Nav::GoPrevious, nullptr, 4},
        NavCase{"none_sync", "no codes here", 2, 0, 4, Nav::Sync, nullptr, 4},
        NavCase{"inside_second_previous", kThree, 22, 0, 9, Nav::SelectPrevious,
                "[00:00:02.00]", 2},
        NavCase{"inside_second_next", kThree, 22, 0, 9, Nav::SelectNext, "[00:00:03.00]", 3},
        NavCase{"text_begins_with_a_code", kThree, 0, 0, 9, Nav::SelectNext, "[00:00:01.00]", 1},
        NavCase{"adjacent_codes", "[00:00:01.00][00:00:02.00] x", 0, 13, 9, Nav::SelectNext,
                "[00:00:02.00]", 2},
        NavCase{"code_at_the_caret_previous", kThree, 18, 0, 9, Nav::SelectPrevious,
                "[00:00:01.00]", 1},
        NavCase{"past_the_last", kThree, 50, 0, 9, Nav::SelectNext, nullptr, 9},
        NavCase{"out_of_order_next", "[00:00:10.00] a [00:00:05.00] b", 0, 0, 7, Nav::GoNext,
                "", 10},
        NavCase{"out_of_order_previous", "[00:00:10.00] a [00:00:05.00] b", 0, 0, 7,
                Nav::GoPrevious, "", 5},
        NavCase{"at_a_code_goes_past_it", kThree, 0, 0, 2, Nav::GoNext, "", 3},
        NavCase{"sync_after_all", kThree, 0, 0, 60, Nav::Sync, "[00:00:03.00]", 60},
        NavCase{"sync_before_all", "[00:00:05.00] a [00:00:09.00] b", 0, 0, 1, Nav::Sync,
                "[00:00:05.00]", 1}),
    [](const testing::TestParamInfo<NavCase> &info) { return std::string(info.param.name); });

TEST_F(TimeCodes, go_to_time_seeks_and_scrolls_as_chosen)
{
    // No value stands for a cancelled dialog. The callback returns whatever is in here at the
    // time, so the test changes it between the calls.
    std::optional<GoToTimeChoice> answer;
    TimeCode offered;
    f.services.goToTime = [&](QWidget *, const TimeCodeFormatter &formatter, const TimeCode &start,
                              const TranscriptDOM &view) {
        offered = start;
        EXPECT_EQ(view.spanCount(), 3);
        EXPECT_EQ(formatter.rate(), 30);
        return answer;
    };
    TranscriptWindow *w = window(QString::fromUtf8(kThree), 9);
    // Places the caret in the third code, so the selection of the second at the end must come from
    // the chosen time.
    caret(w, 40);
    w->doGoTime();
    EXPECT_EQ(offered.getSeconds(), 9);
    EXPECT_EQ(mediaSeconds(w), 9) << "cancelled: the media stays";
    answer = GoToTimeChoice{seconds(2.5), false};
    w->doGoTime();
    EXPECT_EQ(mediaSeconds(w), 2.5);
    EXPECT_FALSE(w->MyTranscript()->textCursor().hasSelection()) << "no scroll: the text stays";
    // The same time, now with scrolling: 2.5 s lies between the second and the third code, and the
    // last one already reached is at 2 s.
    answer = GoToTimeChoice{seconds(2.5), true};
    w->doGoTime();
    EXPECT_EQ(selected(w), u"[00:00:02.00]"_s);
}

TEST_F(TimeCodes, go_to_time_dialog_offers_the_current_time_and_the_scroll_box)
{
    TimeCodeFormatter formatter(30, false);
    formatter.setWrapper(u"[x]"_s);
    TranscriptDOM view(30);
    GoToTimeDialog dialog;
    dialog.setup(formatter, seconds(62.5), view);
    EXPECT_EQ(dialog.windowTitle(), u"Set Current Media Time"_s);
    EXPECT_TRUE(dialog.ScrollAsNeededCheck()->isChecked());
    EXPECT_EQ(dialog.ScrollAsNeededCheck()->text(), u"Scroll Transcript If Necessary"_s);
    // The field shows whole frames, so the time read back may be off by part of a frame; one frame
    // at 30 fps is 0.033 s, within the tolerance.
    EXPECT_NEAR(dialog.TimeField()->getTime().getSeconds(), 62.5, 0.05);
}

// --- links ---------------------------------------------------------------------------------

namespace {

QPoint insideCharacter(TranscriptWindow *w, int position)
{
    return QixTest::insideCharacter(w->MyTranscript(), position);
}

struct LinkCase
{
    const char *name;
    int position; ///< in "Hello [00:00:05.00] world": the code is 6 to 18
    bool link;
};

class Links : public testing::TestWithParam<LinkCase>
{};

} // namespace

TEST_P(Links, the_hand_shows_where_a_click_seeks)
{
    const LinkCase &c = GetParam();
    WindowFixture f;
    f.setUpFake = [base = f.setUpFake](FakeProvider &fake) {
        base(fake);
        fake.position = seconds(30);
    };
    TranscriptWindow *w = f.openShown(f.documentWithMedia(kText));
    QixTest::useTestFont(w->MyTranscript());
    // Brings the view up to the text before the mouse moves; while the view is behind, no hand is
    // shown over a code.
    w->updateDOM();
    QWidget *viewport = w->MyTranscript()->viewport();
    // The point lies inside the glyph of that character, which keeps the cases at the edges of the
    // code apart.
    const QPoint at = insideCharacter(w, c.position);
    QTest::mouseMove(viewport, at);
    EXPECT_EQ(w->showsLinkCursor(), c.link);
    EXPECT_EQ(viewport->cursor().shape(), c.link ? Qt::PointingHandCursor : Qt::IBeamCursor);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr) << "never application-wide";
    // Compared after the click: a link has to seek without moving the caret, and a click beside it
    // has to move the caret without seeking.
    const int caretBefore = w->MyTranscript()->textCursor().position();
    QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier, at);
    if (c.link) {
        EXPECT_EQ(f.fake(w)->position.getSeconds(), 5);
        EXPECT_EQ(w->MyTranscript()->textCursor().position(), caretBefore) << "the caret stays";
    } else {
        EXPECT_EQ(f.fake(w)->position.getSeconds(), 30);
        EXPECT_NE(w->MyTranscript()->textCursor().position(), caretBefore) << "a plain click";
    }
    EXPECT_EQ(f.beeps, 0);
    // Sent by hand, since no real pointer leaves the view; the hand must not remain afterwards.
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(viewport, &leave);
    EXPECT_EQ(viewport->cursor().shape(), Qt::IBeamCursor);
}

// The edges matter: 18 is the closing bracket and still a link, 19 is the space behind it and no
// longer one.
INSTANTIATE_TEST_SUITE_P(Characters, Links,
                         testing::Values(LinkCase{"first", 6, true}, LinkCase{"middle", 12, true},
                                         LinkCase{"last", 18, true},
                                         LinkCase{"just_after", 19, false},
                                         LinkCase{"plain", 2, false}),
                         [](const testing::TestParamInfo<LinkCase> &info) {
                             return std::string(info.param.name);
                         });

TEST_F(TimeCodes, alt_turns_the_links_off)
{
    TranscriptWindow *w = window(kText, 30);
    w->updateDOM();
    QWidget *viewport = w->MyTranscript()->viewport();
    const QPoint at = insideCharacter(w, 12);
    QTest::mouseMove(viewport, at);
    ASSERT_TRUE(w->showsLinkCursor());
    // The mouse does not move between here and the release, so the cursor has to react to the key
    // alone, both when Alt goes down and when it comes up.
    QTest::keyPress(w->MyTranscript(), Qt::Key_Alt, Qt::AltModifier);
    EXPECT_FALSE(w->showsLinkCursor()) << "Alt down: the text cursor";
    QTest::mouseClick(viewport, Qt::LeftButton, Qt::AltModifier, at);
    EXPECT_EQ(mediaSeconds(w), 30) << "no seek";
    EXPECT_EQ(w->MyTranscript()->textCursor().position(), 12) << "the caret in the code";
    QTest::keyRelease(w->MyTranscript(), Qt::Key_Alt, Qt::NoModifier);
    EXPECT_TRUE(w->showsLinkCursor());
}

TEST_F(TimeCodes, a_click_seeks_by_the_text_as_it_is_now)
{
    // "Hello world" has 11 characters, so the inserted code runs from 12 to 24, and position 15
    // used below lies inside it.
    TranscriptWindow *w = window(u"Hello world"_s, 30);
    caret(w, 11);
    w->MyTranscript()->insert(u" [00:00:07.00]"_s);
    const QPoint at = insideCharacter(w, 15);
    QTest::mouseMove(viewport(w), at);
    EXPECT_FALSE(w->showsLinkCursor()) << "the view is behind the text: no hand yet";
    // Baseline for the two clicks that follow: the first may parse once, the second must reuse
    // that result.
    qint64 parses = w->parsesMade();
    QTest::mouseClick(viewport(w), Qt::LeftButton, Qt::NoModifier, at);
    EXPECT_EQ(mediaSeconds(w), 7) << "the click read the text as it is";
    EXPECT_TRUE(w->showsLinkCursor());
    EXPECT_EQ(w->parsesMade(), parses + 1) << "one parse, of that paragraph";
    QTest::mouseClick(viewport(w), Qt::LeftButton, Qt::NoModifier, at);
    EXPECT_EQ(w->parsesMade(), parses + 1) << "an unchanged text parses nothing";

    // Once the view has caught up, clicks read it.
    w->updateDOM();
    w->dom();
    parses = w->parsesMade();
    // Puts the media elsewhere first; it already stood at 7, and without this the check could not
    // show that the click did a seek.
    f.fake(w)->position = seconds(30);
    QTest::mouseClick(viewport(w), Qt::LeftButton, Qt::NoModifier, at);
    EXPECT_EQ(mediaSeconds(w), 7);
    EXPECT_EQ(w->parsesMade(), parses);

    // Position 2 is in "Hello". A command click there beeps and leaves the media where it is.
    w->doCommandClick(2);
    EXPECT_EQ(f.beeps, 1) << "off any code";
    EXPECT_EQ(mediaSeconds(w), 7);
}

TEST_F(TimeCodes, a_stamp_right_after_typing_lands_in_the_paragraph_of_the_caret)
{
    // "One [00:00:01.00] two" is 21 characters: the second paragraph starts at 22, its code at
    // 28, its end at 46. Each stamp follows typing, so its paragraph is read afresh for it.
    const struct
    {
        const char *name;
        // In the first case the x goes in above, so everything in the second paragraph moves by
        // one: the code then starts at 29, and a caret at 31 is still inside it. In the last case
        // x follows "Three", and the caret at 24 stands behind "Th", so the stamp splits the word.
        int typedAt, caret;
        QString result;
    } cases[] = {
        {"typed_above_then_in_the_code", 21, 31,
         u"One [00:00:01.00] twox\nThree [00:01:05.00] four"_s},
        {"typed_in_it_then_in_the_code", 46, 31,
         u"One [00:00:01.00] two\nThree [00:01:05.00] fourx"_s},
        {"typed_in_it_then_at_its_end", 46, 47,
         u"One [00:00:01.00] two\nThree [00:00:02.00] fourx[00:01:05.00]"_s},
        {"typed_in_it_then_between_its_words", 27, 24,
         u"One [00:00:01.00] two\nTh[00:01:05.00]reex [00:00:02.00] four"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TranscriptWindow *w = window(u"One [00:00:01.00] two\nThree [00:00:02.00] four"_s);
        caret(w, c.typedAt);
        // A real key press, so the stamp meets a text whose view has not caught up yet.
        QTest::keyClick(w->MyTranscript(), Qt::Key_X);
        caret(w, c.caret);
        w->insertCurrentTime();
        EXPECT_EQ(w->MyTranscript()->toPlainText(), c.result);
        delete w;
    }
}

TEST_F(TimeCodes, a_stamp_right_after_typing_parses_at_most_once)
{
    TranscriptWindow *w = window(u"One [00:00:01.00] two\nThree [00:00:02.00] four"_s);
    caret(w, 21);
    QTest::keyClick(w->MyTranscript(), Qt::Key_X);
    // Position 8 is inside the first code, 4 to 16. The x at 21 comes behind it and does not move
    // it.
    caret(w, 8);
    // Counted after the typing and the caret move, so the comparison covers the stamp alone.
    const qint64 parses = w->parsesMade();
    w->insertCurrentTime();
    EXPECT_LE(w->parsesMade(), parses + 1);
    EXPECT_EQ(w->MyTranscript()->toPlainText(), u"One [00:01:05.00] twox\nThree [00:00:02.00] four"_s)
        << "the code the caret is in went whole";
}
