// The about window, also the start-up splash, and the floating tips window's contents.
#include "support/loglines.h"
#include "support/printers.h"
#include "support/shots.h"

#include "base/logger.h"
#include "ui/gui/aboutwindow.h"
#include "ui/gui/floatingwindows.h"
#include "ui/gui/tipswindow.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRandomGenerator>
#include <QSet>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

using namespace Qix;
using namespace Qt::StringLiterals;

namespace {

// Fixture that gives the about window its contents, records the pages it asks to open and captures
// the log. The window is shared through getWindow, so each test has to leave none behind for the
// next.
class About : public testing::Test
{
protected:
    void SetUp() override
    {
        QApplication::setFont(QFont(u"DejaVu Sans"_s, 9));
        backdrop = QIcon(picture(QSize(500, 400), Qt::lightGray));
        // The contents keep a pointer to the fixture's icon, so backdrop must stay alive as long
        // as a window uses them. Its 500 by 400 picture is also the window size the first test
        // expects.
        contents.backdrop = &backdrop;
        contents.version = u"3.0.1.430"_s;
        contents.copyright = u"Copyright Quorvex"_s;
        contents.homePageText = u"qixnoterra.com"_s;
        // Stands in for the browser: the address is recorded in opened and reported as opened, so
        // a click on a link never leaves the test.
        contents.web = QixWeb(u"https://svc.example"_s, [this](const QUrl &address) {
            opened << address.toString();
            return true;
        });
        Logger::setLevel(LogLevel::Debug);
        // The logger is given the address of a fixture member, so TearDown has to reset it before
        // the fixture is destroyed.
        Logger::setLogWindow(&log);
    }
    void TearDown() override
    {
        // Deletes an about window that a test left open or hidden. Otherwise getWindow would hand
        // the old one, with its old role, to the next test. The loop runs over a returned list, so
        // deleting a window does not disturb it.
        for (QWidget *window : QApplication::topLevelWidgets()) {
            if (qobject_cast<AboutWindow *>(window))
                delete window;
        }
        Logger::reset();
    }

    static QPixmap picture(const QSize &size, const QColor &colour)
    {
        QPixmap made(size);
        made.fill(colour);
        return made;
    }
    // Shown and active, as keys need.
    AboutWindow *shown(bool splash)
    {
        // Reuses a window that already exists, hidden or not, and makes one only if there is none.
        // A test that wants a fresh window must first see the old one gone.
        AboutWindow *window = AboutWindow::getWindow(contents);
        if (splash)
            window->showSplash();
        else
            window->show();
        QApplication::setActiveWindow(window);
        // EXPECT rather than ASSERT, because ASSERT returns without a value and cannot be used in
        // a function that returns a pointer.
        EXPECT_TRUE(QTest::qWaitForWindowActive(window));
        return window;
    }
    // The window is gone once its deletion has run.
    static bool gone(const QPointer<AboutWindow> &window)
    {
        // Qt runs deferred deletions only from an event loop, and the test has none running here.
        // Sending that event type explicitly, to all receivers, carries them out now, after which
        // the QPointer reads null.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return window.isNull();
    }

    QIcon backdrop;
    AboutContents contents;
    QStringList opened;
    LogLines log;
};

} // namespace

TEST_F(About, is_one_hidden_borderless_window_with_the_version_and_the_copyright)
{
    AboutWindow *window = AboutWindow::getWindow(contents);
    EXPECT_FALSE(window->isVisible()) << "getWindow never shows";
    EXPECT_EQ(AboutWindow::getWindow(contents), window);
    EXPECT_EQ(window->windowTitle(), u"About QixNoterra"_s);
    EXPECT_TRUE(window->windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_EQ(window->size(), QSize(500, 400));
    // Equal limits mean the user cannot resize the window.
    EXPECT_EQ(window->minimumSize(), window->maximumSize());
    EXPECT_EQ(window->VersionField()->text(), u"Version 3.0.1.430"_s);
    EXPECT_EQ(window->CopyrightNotice()->text(), u"Copyright Quorvex"_s);
    EXPECT_EQ(window->HomePageText()->text(), u"qixnoterra.com"_s);
    EXPECT_EQ(window->OpenSourceNotice()->text(), u"Open source acknowledgements"_s);
    EXPECT_EQ(window->QixLink()->geometry(), QRect(12, 348, 124, 43));
    EXPECT_EQ(window->QixLink()->toolTip(), u"Go To Quorvex Web Site"_s);
    for (const QLabel *label : {window->VersionField(), window->CopyrightNotice(),
                                window->HomePageText(), window->OpenSourceNotice()})
        EXPECT_EQ(label->palette().color(QPalette::WindowText), QColor(0x66, 0x66, 0x66));
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    // Asking again while the window is open returns that window instead of making a second one, so
    // the caller may simply call getWindow each time.
    EXPECT_EQ(AboutWindow::getWindow(contents), window) << "About twice: the same window";
    const QImage shot = window->grab().toImage();
    EXPECT_EQ(shot.pixelColor(250, 200), QColor(Qt::lightGray)) << "the backdrop is drawn";
    keepShot(shot, u"about.png"_s);
}

struct CloseCase
{
    const char *name;
    // One user input to send to the window. The same input is tried on both roles, since only the
    // about role should react by closing.
    std::function<void(AboutWindow *)> act;
};
class AboutCloses : public About, public testing::WithParamInterface<CloseCase>
{
};

TEST_P(AboutCloses, the_about_window_but_not_the_splash)
{
    QPointer<AboutWindow> about = shown(false);
    GetParam().act(about);
    EXPECT_TRUE(gone(about));
    // With the old window deleted, getWindow has to build another, and that one starts hidden and
    // without the splash role.
    AboutWindow *fresh = AboutWindow::getWindow(contents);
    EXPECT_FALSE(fresh->isVisible()) << "a new one, hidden";
    EXPECT_FALSE(fresh->isSplash());

    // Shows the window made just above, since getWindow finds it, and turns it into the splash.
    QPointer<AboutWindow> splash = shown(true);
    GetParam().act(splash);
    // The check runs pending deletions first, so a window that survives it had none queued, rather
    // than one still waiting.
    EXPECT_FALSE(gone(splash));
    EXPECT_TRUE(splash->isVisible());
    EXPECT_EQ(AboutWindow::getWindow(contents), splash) << "About during the splash finds it";
    // The splash ignores keys and presses, so this call is what ends it.
    splash->closeSplash();
    EXPECT_TRUE(gone(splash));
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, AboutCloses,
    testing::Values(CloseCase{"key", [](AboutWindow *w) { QTest::keyClick(w, Qt::Key_A); }},
                    CloseCase{"escape", [](AboutWindow *w) { QTest::keyClick(w, Qt::Key_Escape); }},
                    CloseCase{"press", [](AboutWindow *w) {
                                  QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(250, 150));
                              }}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(About, the_links_open_their_pages_and_leave_the_window_open_in_both_roles)
{
    for (bool splash : {false, true}) {
        // The list belongs to the fixture, so without this the second round would compare against
        // the addresses of both rounds.
        opened.clear();
        QPointer<AboutWindow> window = shown(splash);
        // The casts give the list a single element type, as a braced range needs. The order here
        // is the order of the addresses expected below.
        for (QWidget *link : {window->QixLink(), static_cast<QWidget *>(window->HomePageText()),
                              static_cast<QWidget *>(window->OpenSourceNotice())})
            QTest::mouseClick(link, Qt::LeftButton, {}, QPoint(4, link->height() / 2));
        EXPECT_EQ(opened, (QStringList{u"https://svc.example/applink/win/3.0/quorvex/"_s,
                                       u"https://svc.example/applink/win/3.0/home/"_s,
                                       u"https://svc.example/applink/win/3.0/opensource/"_s}));
        EXPECT_FALSE(gone(window)) << splash;
        // Ends the window in the about role as well as the splash, so the second round starts with
        // a new one.
        window->closeSplash();
        EXPECT_TRUE(gone(window));
    }
}

TEST_F(About, closing_the_splash_when_none_is_open_shows_nothing)
{
    // Made but never shown: closing must delete the hidden window without bringing it up first.
    QPointer<AboutWindow> window = AboutWindow::getWindow(contents);
    window->closeSplash();
    EXPECT_TRUE(gone(window));
    for (QWidget *top : QApplication::topLevelWidgets())
        EXPECT_EQ(qobject_cast<AboutWindow *>(top), nullptr);
    EXPECT_TRUE(log.lines.filter(u"Splash closing"_s).isEmpty()) << "the start-up logs that";
}

TEST_F(About, the_splash_logs_its_activation_the_about_window_does_not)
{
    QPointer<AboutWindow> about = shown(false);
    EXPECT_TRUE(log.lines.filter(u"Splash activated"_s).isEmpty());
    about->close();
    // Must hold before going on, since otherwise shown(true) would reuse the about window and the
    // splash would not be tested on a window of its own.
    ASSERT_TRUE(gone(about));
    // The activation is logged against this timer, so it has to be running before the splash is
    // shown.
    Logger::time(u"startup"_s);
    shown(true);
    // Waits up to 10 seconds for the activation to be logged. Asking for exactly 1 keeps a splash
    // that logs its activation twice from passing unnoticed.
    QTRY_VERIFY_WITH_TIMEOUT(log.lines.filter(u"DEBUG [timer:startup]"_s).size() == 1, 10000);
    // The elapsed time in the line differs on each run, so only its prefix and its ending are
    // compared.
    EXPECT_TRUE(log.lines.filter(u"DEBUG [timer:startup]"_s).first().endsWith(u"s: Splash activated"_s));
}

namespace {

// The tips window's contents in a shell of their own, the first tip drawn as the test says.
struct Tips
{
    explicit Tips(const TipsWindow::RandomInRange &random)
        : shell(u"QixNoterra Tips"_s, QSize(240, 160))
        , tips(new TipsWindow(&shell, random))
    {
        QApplication::setFont(QFont(u"DejaVu Sans"_s, 9));
    }
    // Declared before tips because members are built in this order and the tips constructor is
    // given the shell's address.
    FloatingWindow shell;
    TipsWindow *tips;
};

TipsWindow::RandomInRange fixed(qint64 index)
{
    return [index](qint64, qint64) { return index; };
}

} // namespace

TEST(TipsWindow, holds_fourteen_tips_in_order_and_counts_them)
{
    const QStringList tips = TipsWindow::tips();
    ASSERT_EQ(tips.size(), 14);
    EXPECT_EQ(tips.first(),
              u"A fast way to select a media file is to drag it into the document window."_s);
    EXPECT_EQ(tips.at(3), u"Did you know QixNoterra can display web-based movies and audio? Change "
                          u"the media type to \"Media URL\" and enter the URL of the movie in the "
                          u"Media URL field."_s);
    EXPECT_EQ(tips.last(), u"You can use the choices in the Help menu to visit the QixNoterra "
                           u"website, ask questions, and suggest features."_s);
    for (const QString &tip : tips)
        EXPECT_FALSE(tip.trimmed().isEmpty());

    Tips t(fixed(2));
    // Indexes start at 0 and the counter at 1, so index 2 shows the third tip and reads 3 / 14.
    EXPECT_EQ(t.tips->MyTip()->text(), tips.at(2));
    EXPECT_EQ(t.tips->Counter()->text(), u"3 / 14"_s);
    EXPECT_EQ(t.tips->PrevTipButton()->text(), u"< prev"_s);
    EXPECT_EQ(t.tips->NextTipButton()->text(), u"next >"_s);
    // As a floating window opens: buttons 3 lower and 2 taller, the counter 2 lower.
    EXPECT_EQ(t.tips->PrevTipButton()->geometry(), QRect(9, 136, 54, 19));
    EXPECT_EQ(t.tips->NextTipButton()->geometry(), QRect(133, 136, 54, 19));
    EXPECT_EQ(t.tips->Counter()->geometry(), QRect(72, 135, 54, 19));
    EXPECT_FALSE(t.tips->NextTipButton()->isDefault());
}

TEST(TipsWindow, steps_round_the_ring_at_both_ends)
{
    // Starts on the last tip, index 13. One step forward wraps to index 0, shown as 1 / 14, and
    // below one step back from index 0 wraps to 13, shown as 14 / 14.
    Tips last(fixed(13));
    QTest::mouseClick(last.tips->NextTipButton(), Qt::LeftButton);
    EXPECT_EQ(last.tips->Counter()->text(), u"1 / 14"_s);
    EXPECT_EQ(last.tips->MyTip()->text(), TipsWindow::tips().first());
    Tips first(fixed(0));
    QTest::mouseClick(first.tips->PrevTipButton(), Qt::LeftButton);
    EXPECT_EQ(first.tips->Counter()->text(), u"14 / 14"_s);
    EXPECT_EQ(first.tips->MyTip()->text(), TipsWindow::tips().last());
    QTest::mouseClick(first.tips->NextTipButton(), Qt::LeftButton);
    EXPECT_EQ(first.tips->Counter()->text(), u"1 / 14"_s);
}

TEST(TipsWindow, the_first_tip_can_be_any_of_the_fourteen)
{
    QSet<qint64> firsts;
    // Fixed seeds give the same 400 draws on each run, so the test cannot pass on one run and fail
    // on another.
    for (quint32 seed = 1; seed <= 400; ++seed) {
        QRandomGenerator generator(seed);
        // No valid bound is -1, so the checks below also fail if the window never asks for a
        // number.
        qint64 low = -1;
        qint64 high = -1;
        Tips t([&](qint64 from, qint64 to) {
            low = from;
            high = to;
            // The window asks for an inclusive range, 0 to 13, but bounded leaves out its upper
            // limit. Without the + 1 the last tip would never be drawn.
            return generator.bounded(from, to + 1);
        });
        EXPECT_EQ(low, 0);
        EXPECT_EQ(high, 13);
        firsts.insert(t.tips->tipIndex());
    }
    EXPECT_EQ(firsts.size(), 14);
}

TEST(TipsWindow, the_close_box_hides_it_and_it_comes_back_on_the_same_tip)
{
    Tips t(fixed(5));
    t.shell.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&t.shell));
    QTest::mouseClick(t.tips->NextTipButton(), Qt::LeftButton);
    // A false result means the close was refused, yet the window is hidden: the close box puts it
    // away without ending it, so its state survives.
    EXPECT_FALSE(t.shell.close());
    EXPECT_FALSE(t.shell.isVisible());
    t.shell.show();
    // The start index 5 reads 6 / 14, and the one step before closing makes it 7 / 14. Neither
    // hiding nor showing draws a new tip.
    EXPECT_EQ(t.tips->Counter()->text(), u"7 / 14"_s);
    // The shell asks this check when it is closed. Once it answers true, the close is accepted
    // instead of being turned into hiding.
    t.shell.setQuittingCheck([] { return true; });
    EXPECT_TRUE(t.shell.close()) << "quitting closes it";
}

TEST(TipsWindow, resizing_moves_only_the_text_and_keeps_the_buttons_at_the_lower_left)
{
    Tips t(fixed(7));
    t.shell.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&t.shell));
    const QRect tip = t.tips->MyTip()->geometry();
    const QRect prev = t.tips->PrevTipButton()->geometry();
    const QRect next = t.tips->NextTipButton()->geometry();
    const QRect counter = t.tips->Counter()->geometry();
    // Taken before the resize, so that the kept picture shows the window at its opening size.
    const QImage small = t.shell.grab().toImage();
    t.shell.resize(340, 260);
    // The shell grows from 240 by 160 by 100 each way. The tip keeps its top left corner and takes
    // up all the growth, while the buttons and the counter only move down by 100. The wait allows
    // for a resize that reaches the layout later.
    QTRY_COMPARE_WITH_TIMEOUT(t.tips->MyTip()->geometry(), tip.adjusted(0, 0, 100, 100), 10000);
    EXPECT_EQ(t.tips->PrevTipButton()->geometry(), prev.translated(0, 100));
    EXPECT_EQ(t.tips->NextTipButton()->geometry(), next.translated(0, 100));
    EXPECT_EQ(t.tips->Counter()->geometry(), counter.translated(0, 100));
    keepShot(small, u"tips.png"_s);
}
