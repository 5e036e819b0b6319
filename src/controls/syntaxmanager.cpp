/*
 * Colours a text field in two phases: a parse that splits the text into line records, on the
 * calling thread or a worker, and styling passes that apply the records' runs within a time
 * budget. Repeated updateField() calls drive it from Invalid through PendingThread and
 * UpdatingLines to Complete; a text change sends it back. While a parse is marked as running,
 * updateField() leaves the line table alone and log() queues its lines. m_invalidLines holds what
 * is still to be styled, so a pass that runs out of time is carried on by the next call.
 */
#include "controls/syntaxmanager.h"

#include "base/logger.h"
#include "controls/millisecondclock.h"
#include "controls/syntaxtext.h"
#include "controls/syntaxthread.h"

#include <exception>

using namespace Qt::StringLiterals;

namespace Qix {

static const QString &category()
{
    static const QString name = u"syntax"_s;
    return name;
}

// Whole milliseconds ("0") and tenths without a trailing zero ("0.#").
static QString wholeNumber(double value)
{
    return QString::number(qRound64(value));
}

static QString oneDecimal(double value)
{
    // 2.36 becomes 24 tenths and prints as "2.4"; 2.04 becomes 20 tenths and prints as "2".
    return QString::number(qRound64(value * 10.0) / 10.0);
}

// Redraw, undo and scroll position come back on every way out of a styling pass.
class SyntaxManager::StylingBracket
{
public:
    explicit StylingBracket(SyntaxManager &manager)
        : m_manager(manager)
    {
        m_manager.stylingStart();
    }
    ~StylingBracket()
    {
        m_manager.stylingEnd();
        m_manager.invalidateCachedFieldLength();
    }
    StylingBracket(const StylingBracket &) = delete;
    StylingBracket &operator=(const StylingBracket &) = delete;

private:
    SyntaxManager &m_manager;
};

SyntaxText::~SyntaxText() = default;

// A null clock selects the shared steady one; a clock passed in is not owned and must outlive the
// manager.
SyntaxManager::SyntaxManager(SyntaxText &field, const MillisecondClock *clock)
    : m_field(field)
    , m_clock(clock ? *clock : SteadyMillisecondClock::instance())
{}

SyntaxManager::~SyntaxManager()
{
    stopWorker();
}

// The worker is built with a reference to this manager, so the wait has no time limit: the manager
// must not go away while the worker can still use it.
void SyntaxManager::stopWorker()
{
    if (!m_thread)
        return;
    m_thread->requestStop();
    m_thread->wait();
}

QString SyntaxManager::stateDisplay(UpdateState state)
{
    switch (state) {
    case UpdateState::Invalid:
        return u"Invalid"_s;
    case UpdateState::PendingThread:
        return u"Pending Thread"_s;
    case UpdateState::ThreadOutdated:
        return u"Thread Outdated"_s;
    case UpdateState::UpdatingLines:
        return u"Updating Lines"_s;
    case UpdateState::Complete:
        return u"Complete"_s;
    }
    return {};
}

void SyntaxManager::handleTextChanged()
{
    // A parse under way or just finished belongs to the old text. Marking it outdated makes
    // updateField() parse again instead of styling its result.
    const UpdateState current = state();
    if (current == UpdateState::PendingThread || current == UpdateState::ThreadOutdated)
        setState(UpdateState::ThreadOutdated);
    else
        setState(UpdateState::Invalid);
}

void SyntaxManager::handleStyleChanged()
{
    parseImmediately();
    // A parse that is still running, failed or timed out leaves the line table alone: the
    // next updateField styles (or launches) it.
    const UpdateState current = state();
    if (getThreadProcessing() || current == UpdateState::Invalid
        || current == UpdateState::ThreadOutdated)
        return;
    updateRunStyles();
    m_invalidLines.setRange(0, qint64(m_lineRecords.size()) - 1);
    setState(UpdateState::UpdatingLines);
    // The short budget covers the reset, the visible lines and perhaps some more; later
    // updateField() calls do the rest.
    updateLines(10, true);
}

void SyntaxManager::updateField(qint64 budget)
{
    if (getThreadProcessing())
        return;
    switch (state()) {
    case UpdateState::Invalid:
    case UpdateState::ThreadOutdated:
        setState(UpdateState::PendingThread);
        launchParsingThread();
        break;
    case UpdateState::PendingThread:
        if (usingThreads())
            log(u"Thread processing complete"_s);
        // The first pass after a parse resets all colours; later ones must not, or they would wipe
        // the lines already styled.
        setState(UpdateState::UpdatingLines);
        updateLines(budget, true);
        break;
    case UpdateState::UpdatingLines:
        updateLines(budget, false);
        // A first pass that styles every line still leaves UpdatingLines; the next call finds the
        // set empty and completes.
        if (m_invalidLines.isEmpty())
            setState(UpdateState::Complete);
        break;
    case UpdateState::Complete:
        break;
    }
}

void SyntaxManager::parseImmediately()
{
    if (getThreadProcessing() && m_thread && !m_thread->wait(ParseWaitLimitMs)) {
        Logger::error(category(),
                      u"The colouring's parse did not finish within %1 ms"_s.arg(ParseWaitLimitMs));
        return;
    }
    const UpdateState current = state();
    if (current != UpdateState::Invalid && current != UpdateState::ThreadOutdated)
        return;
    // launchParsingThread() chooses by m_threadType, so switching it for this one call makes the
    // parse finish before the call returns.
    const UpdateThreadType saved = m_threadType;
    setState(UpdateState::PendingThread);
    m_threadType = UpdateThreadType::MainThread;
    launchParsingThread();
    m_threadType = saved;
    // A failed parse has set the state to Invalid by now, and that must stay so that the text is
    // parsed again.
    if (state() == UpdateState::PendingThread)
        setState(UpdateState::UpdatingLines);
}

QString SyntaxManager::getContents() const
{
    return m_field.contents();
}

void SyntaxManager::parseFieldThread(const QString &text)
{
    parseGuarded(text, false);
    // parseGuarded() lets no exception out, so the flag is cleared after a failure too. It comes
    // last, with release order, so that a thread reading it with acquire order also sees the
    // finished line table.
    m_processing.store(false, std::memory_order_release);
}

// Only the flag is cleared; the state and the line table stay as they are.
void SyntaxManager::abandonParse()
{
    m_processing.store(false, std::memory_order_release);
}

qint64 SyntaxManager::positionToLine(qint64 position) const
{
    qint64 lo = 0;
    qint64 hi = qint64(m_lineRecords.size()) - 1;
    while (lo <= hi) {
        const qint64 mid = (lo + hi) / 2;
        const LineRecord &record = m_lineRecords[size_t(mid)];
        if (position < record.offsetPoints)
            hi = mid - 1;
        else if (position <= record.offsetPoints + record.lengthPoints + 1)
            return mid;
        else
            lo = mid + 1;
    }
    // No record matched: a position before the first line gives 0, one past the end gives the last
    // line, and an empty table gives 0.
    return lo < 1 ? 0 : qMax<qint64>(0, qint64(m_lineRecords.size()) - 1);
}

LineRange SyntaxManager::calcVisibleLineRange()
{
    // The view's top left and bottom right corners give the first and last visible line.
    const qint64 first = positionToLine(m_field.positionAt(0, 0));
    const qint64 last = positionToLine(m_field.positionAt(m_field.width(), m_field.height()));
    log(u"Visible line range is %1..%2"_s.arg(first).arg(last));
    return LineRange{first, last};
}

qint64 SyntaxManager::countCodepoints(const QString &text) const
{
    return StringCounter(text).lengthPoints();
}

double SyntaxManager::milliseconds() const
{
    return m_clock.milliseconds();
}

void SyntaxManager::log(const QString &line)
{
    if (!getThreadProcessing()) {
        // Queued lines go out first, so that the worker's messages stay ahead of this newer one.
        flushLog();
        logMessage(line);
        return;
    }
    std::lock_guard lock(m_threadLogsMutex);
    m_threadLogs.append(line);
}

void SyntaxManager::flushLog()
{
    if (getThreadProcessing())
        return;
    QStringList lines;
    {
        // The lock covers only the swap; writing the lines happens outside it.
        std::lock_guard lock(m_threadLogsMutex);
        lines.swap(m_threadLogs);
    }
    for (const QString &line : std::as_const(lines))
        logMessage(u"[flushed] "_s + line);
}

void SyntaxManager::logMessage(const QString &line)
{
    Logger::debug(category(), line);
}

qint64 SyntaxManager::getCachedFieldLength()
{
    if (m_cachedFieldLengthPoints < 0) {
        Logger::error(category(), u"Do not call this method outside of .updateLines()"_s);
        return 0;
    }
    return m_cachedFieldLengthPoints;
}

qint64 SyntaxManager::clampFieldPosition(qint64 position)
{
    const qint64 length = getCachedFieldLength();
    return qBound<qint64>(0, position, length);
}

bool SyntaxManager::usingThreads() const
{
    return m_threadType == UpdateThreadType::CooperativeThread
           || m_threadType == UpdateThreadType::PreemptiveThread;
}

void SyntaxManager::stylingStart()
{
    m_savedScrollPosition = m_field.scrollPosition();
    m_field.setRedraw(false);
    const Result<void> suspended = m_field.suspendUndo();
    // Remembered so that stylingEnd() resumes undo only if it was suspended; a failure is logged
    // and styling goes on.
    m_undoSuspended = suspended.hasValue();
    if (!suspended)
        Logger::error(category(), suspended.error().detail);
}

void SyntaxManager::stylingEnd()
{
    m_field.setScrollPosition(m_savedScrollPosition);
    m_field.setRedraw(true);
    if (!m_undoSuspended)
        return;
    m_undoSuspended = false;
    const Result<void> resumed = m_field.resumeUndo();
    if (!resumed)
        Logger::error(category(), resumed.error().detail);
}

void SyntaxManager::parseLine(LineRecord &record)
{
    // Adds no runs; the mark keeps updateLine() from parsing the line again.
    record.parsed = true;
}

void SyntaxManager::resetTextStyles()
{
    m_field.setTextColor(0, getCachedFieldLength(), 0xFFFF0000);
}

void SyntaxManager::calcLineLengths(const QString &text)
{
    m_lineDelimiter = u"\n"_s;
    m_lines = text.split(QLatin1Char('\n'));
    m_lineRecords.clear();
    m_lineRecords.reserve(size_t(m_lines.size()));
    qint64 chars = 0;
    qint64 points = 0;
    for (const QString &line : std::as_const(m_lines)) {
        const LineRecord &record = m_lineRecords.emplace_back(line, chars, points);
        // The 1 is the line break that split() removed: in "ab\ncd" the second line starts at 3.
        points += record.lengthPoints + 1;
        chars += record.lengthChars + 1;
    }
    if (m_lineRecords.empty())
        m_lineRecords.emplace_back(QString(), 0, 0);
    m_invalidLines.setRange(0, qint64(m_lineRecords.size()) - 1);
}

void SyntaxManager::launchParsingThread()
{
    // The last worker has cleared its flag and has at most its return left: wait for it.
    if (m_thread && m_thread->isRunning())
        m_thread->wait();
    parseFieldPrep();
    // Set before the worker starts: set afterwards, it could overwrite the worker's own clearing
    // and stay up for good.
    m_processing.store(true, std::memory_order_release);
    switch (m_threadType) {
    case UpdateThreadType::MainThread:
    case UpdateThreadType::MainThreadDeferredLines:
        parseFieldFromMainUI(m_threadType == UpdateThreadType::MainThreadDeferredLines);
        // Cleared before flushLog(), which does nothing while a parse is marked as running.
        m_processing.store(false, std::memory_order_release);
        flushLog();
        break;
    case UpdateThreadType::CooperativeThread:
    case UpdateThreadType::PreemptiveThread:
        m_thread = std::make_unique<SyntaxThread>(*this);
        m_thread->setDebugDelay(m_debugThreadDelay);
        m_thread->start();
        break;
    }
}

void SyntaxManager::parseField(const QString &text, bool deferLines)
{
    const double t0 = milliseconds();
    calcLineLengths(text);
    parseLinesArray();
    // Deferred lines keep parsed unset, and updateLine() parses them when their turn comes.
    if (!deferLines) {
        for (LineRecord &record : m_lineRecords)
            parseLine(record);
    }
    if (m_logStats) {
        log(u"Parsed field into %1 lines in %2ms"_s.arg(m_lineRecords.size())
                .arg(wholeNumber(milliseconds() - t0)));
    }
}

void SyntaxManager::parseGuarded(const QString &text, bool deferLines)
{
    QString failure;
    try {
        parseField(text, deferLines);
        return;
    } catch (const std::exception &error) {
        failure = QString::fromUtf8(error.what());
    } catch (...) {
        failure = u"unknown error"_s;
    }
    // Nothing of a failed parse is styled: the table shrinks to one parsed, empty line.
    m_lines = QStringList{QString()};
    m_lineRecords.clear();
    m_lineRecords.emplace_back(QString(), 0, 0).parsed = true;
    m_invalidLines.setRange(0, -1);
    setState(UpdateState::Invalid);
    Logger::error(category(), u"Parsing the text for colouring failed: "_s + failure);
}

void SyntaxManager::parseFieldFromMainUI(bool deferLines)
{
    parseGuarded(getContents(), deferLines);
}

void SyntaxManager::setCachedFieldLength()
{
    m_cachedFieldLengthPoints = m_field.lengthPoints();
}

void SyntaxManager::updateLine(qint64 index)
{
    if (index < 0 || index >= qint64(m_lineRecords.size()))
        return;
    LineRecord &record = m_lineRecords[size_t(index)];
    if (!record.parsed)
        parseLine(record);
    for (const SyntaxRun &run : std::as_const(record.runs)) {
        if (!run.enabled)
            continue;
        // The field may be shorter than the parsed text. With a length of 100, a run of 10 at 95
        // colours 5 positions, and one at 120 collapses to nothing.
        const qint64 start = clampFieldPosition(run.startPoints);
        const qint64 end = clampFieldPosition(run.startPoints + run.lengthPoints);
        if (end > start)
            m_field.setTextColor(start, end - start, run.runColor);
    }
}

void SyntaxManager::updateLines(qint64 budget, bool resetStyles)
{
    const double t0 = milliseconds();
    const qint64 quarter = budget / 4;
    if (m_invalidLines.isEmpty())
        return;
    const LineRange visible = calcVisibleLineRange();
    // Needed before any styling: while the cached length is negative, getCachedFieldLength() logs
    // an error and answers 0, which would clamp every run away.
    setCachedFieldLength();
    qint64 visibleCount = 0;
    qint64 otherCount = 0;
    {
        StylingBracket bracket(*this);
        updateStart();
        if (resetStyles)
            resetTextStyles();
        if (!visible.isEmpty()) {
            // Visible lines are all styled whatever the budget; the time limit applies only to the
            // loop after this one.
            for (qint64 j = visible.startLine; j <= visible.endLine; ++j) {
                if (!m_invalidLines.contains(j))
                    continue;
                updateLine(j);
                m_invalidLines.removeLine(j);
                ++visibleCount;
            }
        }
        if (visibleCount == 0) {
            const double elapsed = milliseconds() - t0;
            const qint64 remaining = qMax<qint64>(0, qint64(double(budget) - elapsed));
            if (remaining < quarter)
                budget = qint64(double(quarter - remaining) + elapsed);
        }
        qint64 next = m_invalidLines.nextLine();
        // A budget below 1 means no limit. Time is checked between lines, so a line once begun is
        // finished even if it overruns.
        bool go = budget < 1 || milliseconds() - t0 < double(budget);
        while (next >= 0 && go) {
            updateLine(next);
            m_invalidLines.removeLine(next);
            next = m_invalidLines.nextLine();
            go = budget < 1 || double(budget) > milliseconds() - t0;
            ++otherCount;
        }
        updateEnd();
    }
    if (!m_logStats)
        return;
    const qint64 lines = visibleCount + otherCount;
    // Taken after the bracket has closed, so it includes restoring the scroll position, redraw and
    // undo.
    const double took = milliseconds() - t0;
    log(u"Updated %1 lines (%2 visible; %3 remaining) in %4ms"_s.arg(lines)
            .arg(visibleCount)
            .arg(m_invalidLines.count())
            .arg(oneDecimal(took)));
    // 5 ms for 250 lines gives 2 ms per 100; the check avoids dividing by zero.
    if (lines > 0)
        log(u"- Performance: %1ms/100L"_s.arg(oneDecimal(took / double(lines) * 100.0)));
    if (resetStyles)
        log(u"- Includes resetting all styles"_s);
}

} // namespace Qix
