// The syntax manager with its parse on a worker thread. Workers are held at a gate the test
// opens, so nothing here sleeps for a fixed time.
#include "controls/syntaxmanager.h"

#include "fakesyntaxtext.h"
#include "runsmanager.h"
#include "storage/logcapture.h"
#include "support/printers.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <thread>

using namespace Qix;
using namespace Qt::StringLiterals;

namespace {

using State = SyntaxManager::UpdateState;

// Holds a parse until opened; counts the parses that reached it.
class Gate
{
public:
    void pass()
    {
        std::unique_lock lock(m_mutex);
        ++m_arrived;
        m_changed.notify_all();
        m_changed.wait(lock, [this] { return m_open; });
    }
    void open()
    {
        std::lock_guard lock(m_mutex);
        m_open = true;
        m_changed.notify_all();
    }
    void waitForArrivals(int count)
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [&] { return m_arrived >= count; });
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_open = false;
    int m_arrived = 0;
};

class SyntaxWorker : public testing::Test
{
protected:
    SyntaxWorker()
    {
        text.text = u"a #\nb\nc #"_s;
        manager->setThreadType(SyntaxManager::UpdateThreadType::PreemptiveThread);
    }
    void waitForParse()
    {
        for (int i = 0; i < 5000 && manager->getThreadProcessing(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ASSERT_FALSE(manager->getThreadProcessing());
    }

    FakeSyntaxText text;
    std::unique_ptr<RunsManager> manager = std::make_unique<RunsManager>(text);
    Gate gate;
};

} // namespace

TEST_F(SyntaxWorker, text_changes_during_a_parse_cause_one_new_launch)
{
    manager->onParseLinesArray = [this] { gate.pass(); };
    manager->updateField(200);
    gate.waitForArrivals(1);
    EXPECT_TRUE(manager->getThreadProcessing());
    text.text = u"x #\ny"_s;
    for (int i = 0; i < 3; ++i)
        manager->handleTextChanged();
    manager->updateField(200); // still parsing: nothing happens
    EXPECT_EQ(manager->state(), State::ThreadOutdated);
    EXPECT_TRUE(text.colours.isEmpty());

    gate.open();
    waitForParse();
    manager->updateField(200); // the stale parse is dropped for a new one
    EXPECT_EQ(manager->launches, 2);
    EXPECT_EQ(manager->state(), State::PendingThread);
    waitForParse();
    manager->updateField(200);
    EXPECT_EQ(manager->launches, 2);
    EXPECT_EQ(manager->state(), State::UpdatingLines);
    ASSERT_EQ(manager->lineRecords().size(), 2u);
    EXPECT_EQ(manager->lineRecords()[1].contents.stringValue(), u"y"_s);
    EXPECT_TRUE(text.colours.contains(FakeSyntaxText::Colour{0, 5, 0xFFFF0000}));
}

TEST_F(SyntaxWorker, deferred_lines_come_before_thread_processing_complete)
{
    manager->setLogStats(true);
    manager->onParseLinesArray = [this] { gate.pass(); };
    manager->updateField(200);
    gate.open();
    waitForParse();
    manager->updateField(200);
    ASSERT_GE(manager->logged.size(), 2);
    EXPECT_TRUE(manager->logged[0].startsWith(u"[flushed] Parsed field into 3 lines in "_s))
        << manager->logged[0].toStdString();
    EXPECT_EQ(manager->logged[1], u"Thread processing complete"_s);
}

TEST_F(SyntaxWorker, a_style_change_waits_for_the_parse_and_uses_it)
{
    manager->onParseLinesArray = [this] { gate.pass(); };
    manager->updateField(200);
    gate.waitForArrivals(1);
    std::thread opener([this] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        gate.open();
    });
    manager->handleStyleChanged(); // waits for the worker, then styles its result
    opener.join();
    EXPECT_EQ(manager->launches, 1);
    EXPECT_EQ(manager->state(), State::UpdatingLines);
    EXPECT_TRUE(text.colours.contains(FakeSyntaxText::Colour{2, 1, 0xFF0000FF}));
}

TEST_F(SyntaxWorker, a_style_change_after_an_edit_mid_parse_parses_on_the_main_thread)
{
    const std::thread::id mainThread = std::this_thread::get_id();
    std::thread::id lastParser;
    manager->onParseLinesArray = [&] {
        lastParser = std::this_thread::get_id();
        if (lastParser != mainThread)
            gate.pass();
    };
    manager->updateField(200);
    gate.waitForArrivals(1);
    text.text = u"new #"_s;
    manager->handleTextChanged();
    std::thread opener([this] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        gate.open();
    });
    manager->handleStyleChanged();
    opener.join();
    EXPECT_EQ(lastParser, mainThread);
    EXPECT_EQ(manager->launches, 2);
    EXPECT_EQ(manager->threadType(), SyntaxManager::UpdateThreadType::PreemptiveThread);
    EXPECT_TRUE(text.colours.contains(FakeSyntaxText::Colour{4, 1, 0xFF0000FF}));
}

TEST_F(SyntaxWorker, a_throwing_parse_clears_the_flag_and_starts_over)
{
    LogCapture log;
    bool fail = true;
    manager->onParseLinesArray = [&] {
        if (fail)
            throw std::runtime_error("broken parser");
    };
    manager->updateField(200);
    waitForParse();
    EXPECT_EQ(manager->state(), State::Invalid);
    EXPECT_EQ(log.countContaining(u"ERROR [syntax] Parsing the text for colouring failed: "
                                  u"broken parser"_s),
              1);

    manager->handleStyleChanged(); // fails again, now on the main thread: nothing is styled
    EXPECT_EQ(manager->state(), State::Invalid);
    EXPECT_TRUE(text.colours.isEmpty());

    fail = false;
    manager->updateField(200);
    waitForParse();
    manager->updateField(200);
    EXPECT_EQ(manager->state(), State::UpdatingLines);
    EXPECT_FALSE(text.colours.isEmpty());
}

TEST_F(SyntaxWorker, a_delayed_worker_keeps_the_manager_waiting)
{
    manager->setDebugThreadDelay(60000);
    manager->updateField(200);
    EXPECT_TRUE(manager->getThreadProcessing());
    manager->updateField(200);
    EXPECT_EQ(manager->state(), State::PendingThread);
    EXPECT_TRUE(text.colours.isEmpty());
    // Destroying the manager cuts the delay short instead of waiting a minute.
    const auto start = std::chrono::steady_clock::now();
    manager.reset();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}

TEST_F(SyntaxWorker, destroying_the_manager_mid_parse_waits_for_the_worker)
{
    bool finished = false;
    manager->onParseLinesArray = [&] {
        gate.pass();
        finished = true;
    };
    manager->updateField(200);
    gate.waitForArrivals(1);
    std::thread opener([this] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        gate.open();
    });
    manager.reset();
    opener.join();
    EXPECT_TRUE(finished);
}
