#pragma once

#include <QString>

#include <condition_variable>
#include <mutex>
#include <thread>

namespace Qix {

class SyntaxManager;

/// One background parse of a snapshot of the text, for a SyntaxManager. The snapshot is taken
/// on the main thread when the thread is made; the thread never reads the control. Runs once;
/// its owner joins it (the destructor does, after stopping it).
class SyntaxThread
{
public:
    /// Takes the snapshot through the manager's getContents(); main thread.
    explicit SyntaxThread(SyntaxManager &manager);
    ~SyntaxThread();
    SyntaxThread(const SyntaxThread &) = delete;
    SyntaxThread &operator=(const SyntaxThread &) = delete;

    /// Milliseconds to sleep before parsing (a test aid); 0 parses at once. Set before start().
    qint64 debugDelay() const { return m_debugDelay; }
    void setDebugDelay(qint64 milliseconds) { m_debugDelay = milliseconds; }

    void start();
    /// Cuts the delay short and skips the parse when it has not begun; the processing flag is
    /// still cleared. Any thread.
    void requestStop();
    /// Waits at most milliseconds (below 0: without limit) for the run to end; true when it
    /// has ended (or never started).
    bool wait(qint64 milliseconds = -1);
    bool isRunning();

private:
    void run();

    SyntaxManager &m_manager;
    const QString m_contents;
    qint64 m_debugDelay = 0;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_stopRequested = false;
    bool m_started = false;
    bool m_finished = false;
    std::thread m_thread;
};

} // namespace Qix
