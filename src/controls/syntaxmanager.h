#pragma once

#include "controls/linerange.h"
#include "controls/linerecord.h"
#include "controls/lineremovalcollection.h"

#include <QString>
#include <QStringList>

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

namespace Qix {

class MillisecondClock;
class SyntaxText;
class SyntaxThread;

/// Keeps the colouring of one text control current while the user types. Every parse covers
/// the whole text, split into a line table; styling is incremental: only lines marked invalid
/// are restyled, the visible ones at once and the rest a slice of time at a time. Subclasses
/// fill the hooks; the base colours nothing meaningful.
///
/// The owner calls handleTextChanged() on every text change, handleStyleChanged() when the
/// appearance or the preferences change, and updateField() from a repeating timer. With a
/// worker thread type the parse runs on a SyntaxThread over a snapshot of the text; hooks that
/// the worker runs are marked so below. Main thread, apart from those hooks.
///
/// A subclass whose hooks run on the worker must call stopWorker() in its destructor, so
/// that no parse is still using it while it is destroyed.
class SyntaxManager
{
public:
    enum class UpdateState {
        Invalid = 0,
        PendingThread = 1,
        ThreadOutdated = 2,
        UpdatingLines = 3,
        Complete = 4,
    };
    enum class UpdateThreadType {
        MainThread = 0,
        CooperativeThread = 1, ///< runs as PreemptiveThread: Qt threads are all preemptive
        PreemptiveThread = 2,
        MainThreadDeferredLines = 3,
    };

    /// Longest wait of parseImmediately() for a running parse, in milliseconds.
    static constexpr int ParseWaitLimitMs = 5000;

    /// Neither is owned; both outlive the manager. No clock: the steady clock.
    explicit SyntaxManager(SyntaxText &field, const MillisecondClock *clock = nullptr);
    virtual ~SyntaxManager();
    SyntaxManager(const SyntaxManager &) = delete;
    SyntaxManager &operator=(const SyntaxManager &) = delete;

    /// Records that the text changed; cheap.
    void handleTextChanged();
    /// Parses at once when the text is not current, recolours the runs, marks every line
    /// invalid and restyles with a 10 ms budget.
    void handleStyleChanged();
    /// One step of the state machine; a styling pass takes budget milliseconds (below 1: no
    /// limit).
    void updateField(qint64 budget);
    /// Waits (bounded) for a running parse, then parses the current text on this thread when
    /// it is not current.
    void parseImmediately();

    bool updateComplete() const { return state() == UpdateState::Complete; }
    UpdateState state() const { return m_state.load(std::memory_order_acquire); }
    void setState(UpdateState state) { m_state.store(state, std::memory_order_release); }
    /// "Invalid", "Pending Thread", "Thread Outdated", "Updating Lines", "Complete"; empty for
    /// any other value.
    static QString stateDisplay(UpdateState state);
    QString getStateDisplay() const { return stateDisplay(state()); }
    bool getThreadProcessing() const { return m_processing.load(std::memory_order_acquire); }

    UpdateThreadType threadType() const { return m_threadType; }
    void setThreadType(UpdateThreadType type) { m_threadType = type; }
    /// Milliseconds a worker sleeps before it parses (a test aid); set before a launch.
    qint64 debugThreadDelay() const { return m_debugThreadDelay; }
    void setDebugThreadDelay(qint64 milliseconds) { m_debugThreadDelay = milliseconds; }
    /// Statistics lines of parses and passes; set before a launch.
    bool logStats() const { return m_logStats; }
    void setLogStats(bool on) { m_logStats = on; }

    /// The control's current text; the worker's snapshot is taken through it.
    QString getContents() const;
    /// The worker's entry: parses text, then clears the processing flag. Worker thread.
    void parseFieldThread(const QString &text);
    /// The line holding a position in points (binary search).
    qint64 positionToLine(qint64 position) const;
    /// The lines visible in the control; logged.
    LineRange calcVisibleLineRange();
    /// The text's length in points.
    qint64 countCodepoints(const QString &text) const;
    virtual double milliseconds() const;

    /// Stops the worker for good: a parse that has not begun is skipped, one under way
    /// finishes. Returns when no worker runs, so the worker's hooks are done. For destructors.
    void stopWorker();

    const std::vector<LineRecord> &lineRecords() const { return m_lineRecords; }
    const LineRemovalCollection &invalidLines() const { return m_invalidLines; }

protected:
    /// Writes a log line, or keeps it back while a parse is processing. Main or worker.
    void log(const QString &line);
    /// The whole text's length in points; valid during a styling pass only (else logged, 0).
    qint64 getCachedFieldLength();
    /// The position limited to 0 .. the cached length; outside a pass logged, 0.
    qint64 clampFieldPosition(qint64 position);
    void invalidateCachedFieldLength() { m_cachedFieldLengthPoints = -1; }
    bool usingThreads() const;
    void stylingStart();
    void stylingEnd();

    // Hooks.
    /// Writes one line (main thread); the base logs it at DEBUG under "syntax".
    virtual void logMessage(const QString &line);
    /// Before a parse is launched, main thread: the place to read what the parse needs.
    virtual void parseFieldPrep() {}
    /// Adds the record's runs and marks it parsed. Worker, or main thread.
    virtual void parseLine(LineRecord &record);
    /// Whole-text parse after the split, before the per-line parse. Worker, or main thread.
    virtual void parseLinesArray() {}
    /// The plain style of the whole text, at the start of a pass that resets. Main thread.
    virtual void resetTextStyles();
    virtual void updateEnd() {}
    /// Recolours the existing runs for new settings. Main thread.
    virtual void updateRunStyles() {}
    virtual void updateStart() {}

    SyntaxText &m_field;
    LineRemovalCollection m_invalidLines;
    QString m_lineDelimiter;
    std::vector<LineRecord> m_lineRecords;
    QStringList m_lines;
    qint64 m_cachedFieldLengthPoints = 0;

private:
    friend class SyntaxThread;
    class StylingBracket;

    // The worker's exit when it was stopped before parsing.
    void abandonParse();
    void calcLineLengths(const QString &text);
    void flushLog();
    void launchParsingThread();
    void parseField(const QString &text, bool deferLines);
    void parseGuarded(const QString &text, bool deferLines);
    void parseFieldFromMainUI(bool deferLines);
    void setCachedFieldLength();
    void updateLine(qint64 index);
    void updateLines(qint64 budget, bool resetStyles);

    const MillisecondClock &m_clock;
    std::atomic<UpdateState> m_state{UpdateState::Invalid};
    std::atomic<bool> m_processing{false};
    UpdateThreadType m_threadType = UpdateThreadType::MainThread;
    qint64 m_debugThreadDelay = 0;
    bool m_logStats = false;
    qint64 m_savedScrollPosition = 0;
    int m_undoSuspended = 0;
    std::unique_ptr<SyntaxThread> m_thread;
    std::mutex m_threadLogsMutex;
    QStringList m_threadLogs;
};

} // namespace Qix
