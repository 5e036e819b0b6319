/*
 * Runs one parse on its own std::thread, over a copy of the text taken in the constructor, so the
 * worker never has to ask the manager for it. One mutex guards the started, stop and finished
 * flags, and the condition variable announces both a stop request and the end of the run. A second
 * start() does nothing, and destruction requests a stop and then joins.
 */
#include "controls/syntaxthread.h"

#include "controls/syntaxmanager.h"

#include <chrono>

namespace Qix {

SyntaxThread::SyntaxThread(SyntaxManager &manager)
    : m_manager(manager)
    , m_contents(manager.getContents())
{}

SyntaxThread::~SyntaxThread()
{
    requestStop();
    if (m_thread.joinable())
        m_thread.join();
}

void SyntaxThread::start()
{
    {
        std::lock_guard lock(m_mutex);
        if (m_started)
            return;
        m_started = true;
    }
    m_thread = std::thread([this] { run(); });
}

void SyntaxThread::requestStop()
{
    std::lock_guard lock(m_mutex);
    m_stopRequested = true;
    m_changed.notify_all();
}

bool SyntaxThread::wait(qint64 milliseconds)
{
    std::unique_lock lock(m_mutex);
    const auto done = [this] { return !m_started || m_finished; };
    if (milliseconds < 0)
        m_changed.wait(lock, done);
    else if (!m_changed.wait_for(lock, std::chrono::milliseconds(milliseconds), done))
        return false;
    lock.unlock();
    if (m_thread.joinable())
        m_thread.join();
    return true;
}

bool SyntaxThread::isRunning()
{
    std::lock_guard lock(m_mutex);
    return m_started && !m_finished;
}

void SyntaxThread::run()
{
    bool stop = false;
    {
        std::unique_lock lock(m_mutex);
        if (m_debugDelay > 0) {
            // The predicate ends the delay as soon as requestStop() sets the flag; the mutex is
            // released while waiting, so that call can get in.
            m_changed.wait_for(lock, std::chrono::milliseconds(m_debugDelay),
                               [this] { return m_stopRequested; });
        }
        stop = m_stopRequested;
    }
    if (stop)
        m_manager.abandonParse();
    else
        m_manager.parseFieldThread(m_contents);
    // Set only after the manager call has returned, so a wait() that sees it knows this run is
    // done with the manager.
    std::lock_guard lock(m_mutex);
    m_finished = true;
    m_changed.notify_all();
}

} // namespace Qix
