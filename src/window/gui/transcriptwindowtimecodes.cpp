/*
 * Runs shortcut commands and ties the time codes in the text to the media's current time:
 * inserting a code, finding the one at a place, and moving from code to code. Codes are looked up
 * in one of two views, the last parse of the whole text or, when that is out of date, a parse of
 * the single paragraph concerned. Next, previous, go-to and sync call updateDOM() before reading
 * dom(), because the offsets they select must fit the text as it stands. Lookups at a position go
 * through viewAround() and avoid the full parse.
 */
#include "window/gui/transcriptwindow.h"

#include "controls/gui/transcriptfield.h"
#include "controls/gui/zyl_controls.h"
#include "controls/transcriptsyntaxmanager.h"
#include "input/actioncommand.h"
#include "input/qz_shortcut.h"
#include "input/shortcutservice.h"
#include "media/gui/mediacontainer.h"
#include "transcript/transcriptdocument.h"
#include "transcript/transcriptdom.h"
#include "transcript/transcriptparser.h"
#include "window/gui/gototimedialog.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <cmath>

using namespace Qt::StringLiterals;

namespace Qix {

namespace {

constexpr qint64 QuickPressTicks = 45; // 0.75 s

} // namespace

// --- shortcuts and commands ------------------------------------------------------------------

void TranscriptWindow::doShortcut(const std::shared_ptr<QZ_Shortcut> &shortcut)
{
    if (!shortcut)
        return;
    ActionCommand command = shortcut->getCommand();
    // Command 4 receives its press count first, because doRemoteCommand has no case for it and
    // hands it on to the media pane.
    if (command.getCommand() == 4)
        processSkipback(command);
    doRemoteCommand(command);
}

void TranscriptWindow::doShortcutRelease(const std::shared_ptr<QZ_Shortcut> &shortcut)
{
    if (!shortcut)
        return;
    doRemoteCommandRelease(shortcut->getCommand());
}

// The commands listed here act on the window and its text. All others belong to the media pane and
// are dropped when there is none.
void TranscriptWindow::doRemoteCommand(ActionCommand &command)
{
    switch (command.getCommand()) {
    case 6:
        insertCurrentTime();
        break;
    case 51:
        doInsertSnippet();
        break;
    case 30:
        setMediaSize(command.getParam(0).toString());
        break;
    case 50:
        insertSnippet(command.getParam(0).toString(), command.getParam(1).toString());
        break;
    // 62 and 63 move only the media's time; 60 and 61 also select the code in the text.
    case 62:
        goNextPrevTime(true);
        break;
    case 63:
        goNextPrevTime(false);
        break;
    case 60:
        selectNextPrevTime(true);
        break;
    case 61:
        selectNextPrevTime(false);
        break;
    default:
        if (MediaContainer *media = pane())
            media->doRemoteCommand(command.toRemoteCommand());
        break;
    }
}

void TranscriptWindow::doRemoteCommandRelease(const ActionCommand &command)
{
    // Releases are not sorted by number as presses are: each goes to the pane, including those of
    // commands the window handled itself.
    if (MediaContainer *media = pane())
        media->doRemoteCommandRelease(command.toRemoteCommand());
}

qint64 TranscriptWindow::ticks() const
{
    if (m_services.ticks)
        return m_services.ticks();
    // Milliseconds become sixtieths of a second. Multiplying first keeps the part below a second:
    // 750 * 60 / 1000 is 45, while 750 / 1000 would already be 0.
    return QDeadlineTimer::current().deadline() * 60 / 1000;
}

void TranscriptWindow::processSkipback(ActionCommand &command)
{
    const qint64 now = ticks();
    // The gap is measured from the previous press, not from the first of the series. Presses at
    // ticks 100, 130 and 175 count 1, 2 and 1 again, because the last gap is exactly 45 and the
    // limit itself is too long.
    if (now - mLastSkipback < QuickPressTicks)
        ++mSkipCount;
    else
        mSkipCount = 1;
    // The count takes the place of the shortcut's name; the seconds stay.
    command.setParam(1, mSkipCount);
    mLastSkipback = now;
}

void TranscriptWindow::setMediaSize(const QString &percent)
{
    bool number = false;
    double value = percent.trimmed().toDouble(&number);
    if (!number || !std::isfinite(value))
        value = 0;
    const double width = value / 100.0 * getCurrentContainer()->naturalMediaWidth();
    // "50" with a natural width of 640 gives 320. The clamp comes before the conversion, since
    // turning a double outside the range of int into an int is undefined.
    resizeLeftColumn(int(std::clamp(std::round(width), -1e6, 1e6)), true);
}

// Only tells whether the key has a shortcut and runs nothing. A service that is switched off
// counts as having none.
bool TranscriptWindow::checkForShortcut(const QString &key, qint64 code) const
{
    if (!m_services.shortcuts || !m_services.shortcuts->enabled())
        return false;
    return m_services.shortcuts->getShortcut(key, code) != nullptr;
}

// Callers get the pane through here rather than from the member, so that initializePane() has run
// before they use it. It runs on every call, so it has to bear repetition.
MediaContainer *TranscriptWindow::pane()
{
    if (!mMediaContainer)
        return nullptr;
    initializePane();
    return mMediaContainer;
}

void TranscriptWindow::beep()
{
    if (m_services.beep)
        m_services.beep();
    else
        QApplication::beep();
}

// --- time codes ----------------------------------------------------------------------------

void TranscriptWindow::insertCurrentTime()
{
    // Called for its set-up as well as for the test: the time below is read only after the pane is
    // initialized. Without media nothing is inserted.
    if (!pane())
        return;
    const TimeCode now = getCurrentTime();
    const QString text = formatTimeCode(&now);
    // A cursor or selection inside a code is widened to the whole code, so that the insert
    // replaces it instead of splitting it.
    if (const std::optional<TimeCodeSpot> code = findTimeCodeSpanContainingSelection())
        selectSpan(code->offset, code->length);
    // One edit: the old code and the new one go and come back together. The colouring gives
    // the new code its colour; nothing is written into the text's own formats.
    mMyTranscript->insert(text);
}

std::optional<TranscriptWindow::TimeCodeSpot>
TranscriptWindow::spotOf(const TranscriptTimeSpan *span, qsizetype base)
{
    if (!span)
        return std::nullopt;
    // The base turns an offset within the parsed text into one within the document: a span at 5 in
    // a paragraph that starts at 200 lies at 205. For the whole-text view the base is 0.
    return TimeCodeSpot{span->offsetChars() + base, span->getTimeLengthChars(), span->time()};
}

// Gives the view to search and the document position at which its text starts; callers subtract
// that base from their positions and spotOf adds it back. The window owns the view, and a later
// call for another paragraph may replace it, so the pointer is for immediate use.
std::pair<const TranscriptDOM *, qsizetype> TranscriptWindow::viewAround(qsizetype position)
{
    if (viewIsCurrent())
        return {&dom(), 0};
    // A time code never runs over a paragraph's end, so its paragraph alone tells what is
    // there: far less than the whole text, which the colouring parses in the background.
    const QTextBlock block = mMyTranscript->document()->findBlock(int(position));
    // A position outside the text has no paragraph, so the last whole parse has to answer.
    if (!block.isValid())
        return {&dom(), 0};
    // The last parsed paragraph is kept, so repeated lookups in it cost nothing. Its start is
    // compared too, because an edit further up moves the paragraph without changing its own
    // revision.
    if (!m_paragraphView || block.blockNumber() != m_paragraphNumber
        || block.revision() != m_paragraphRevision || block.position() != m_paragraphStart) {
        TranscriptParser parser = createTranscriptParser();
        parser.setFrameRate(getFPS());
        m_paragraphView = std::make_shared<TranscriptDOM>(parser.parseDOM(block.text()));
        m_paragraphNumber = block.blockNumber();
        m_paragraphRevision = block.revision();
        m_paragraphStart = block.position();
        ++m_parses;
    }
    return {m_paragraphView.get(), m_paragraphStart};
}

std::optional<TranscriptWindow::TimeCodeSpot> TranscriptWindow::findTimeCodeSpanContainingSelection()
{
    const QTextCursor cursor = mMyTranscript->textCursor();
    const qsizetype start = cursor.selectionStart();
    const auto [view, base] = viewAround(start);
    // The second argument is the selection's length, not its end, so the base is not subtracted
    // from it. It is 0 for a plain cursor.
    return spotOf(view->timespanContainingSelection(start - base, cursor.selectionEnd() - start),
                  base);
}

std::optional<TranscriptWindow::TimeCodeSpot> TranscriptWindow::timeCodeAt(qsizetype position)
{
    if (position < 0)
        return std::nullopt;
    const auto [view, base] = viewAround(position);
    return spotOf(view->timespanAtCharPos(position - base), base);
}

TimeCode TranscriptWindow::getCurrentTime() const
{
    return getCurrentContainer()->adjustedCurrentTime();
}

void TranscriptWindow::setCurrentTime(const TimeCode &time)
{
    getCurrentContainer()->setAdjustedCurrentTime(time);
}

QString TranscriptWindow::formatTimeCode(const TimeCode *time) const
{
    return mDocument.formatTimeCode(time);
}

TimeCodeFormatter TranscriptWindow::getTimeCodeFormatter() const
{
    TimeCodeFormatter formatter(getFPS(), getOmitFrames());
    formatter.defaultTemplate(getIncludeSourceName());
    formatter.setWrapper(getTimeCodeFormat());
    return formatter;
}

QString TranscriptWindow::getTimeCodeFormat() const
{
    return mDocument.timecodeFormat();
}

bool TranscriptWindow::getOmitFrames() const
{
    return mDocument.timecodeOmitFrames();
}

bool TranscriptWindow::getIncludeSourceName() const
{
    return mDocument.timecodeIncludeSource();
}

bool TranscriptWindow::getRecognizeUnbracketedTimeCodes() const
{
    return mDocument.timecodeAllowUnbracketed();
}

// --- the parsed view -------------------------------------------------------------------------

const TranscriptDOM &TranscriptWindow::dom()
{
    // Only the newest finished parse is taken from the queue. If there is none, or it is null, the
    // view already held stays.
    if (mSyntax) {
        if (std::optional<std::shared_ptr<TranscriptDOM>> newest = mSyntax->queue.dequeueTail();
            newest && *newest)
            mDOM = *newest;
    }
    // Before the first parse an empty view stands in, so callers always get a valid reference. A
    // later call may replace the view behind it.
    if (!mDOM)
        mDOM = std::make_shared<TranscriptDOM>(getFPS());
    return *mDOM;
}

void TranscriptWindow::updateDOM()
{
    // Read before the parse, which may change it. A parse is counted only if the text had none
    // that was up to date or on its way.
    const SyntaxManager::UpdateState before = mSyntax->state();
    mSyntax->parseImmediately();
    if (before == SyntaxManager::UpdateState::Invalid
        || before == SyntaxManager::UpdateState::ThreadOutdated)
        ++m_parses;
}

bool TranscriptWindow::viewIsCurrent() const
{
    if (!mSyntax)
        return false;
    switch (mSyntax->state()) {
    case SyntaxManager::UpdateState::Invalid:
    case SyntaxManager::UpdateState::ThreadOutdated:
        return false;
    // Once the thread has finished, the view counts as current even though mDOM is still the old
    // one, because dom() fetches the result from the queue.
    case SyntaxManager::UpdateState::PendingThread:
        // A parse of the text as it is is under way, or done and waiting in the queue.
        return !mSyntax->getThreadProcessing();
    default:
        return true;
    }
}

// The frame rate is left to the caller, since converting codes to a new rate parses at the old
// one.
TranscriptParser TranscriptWindow::createTranscriptParser() const
{
    TranscriptParser parser;
    parser.setParseTextRuns(true);
    parser.setRecognizeUnbracketedTimeCodes(getRecognizeUnbracketedTimeCodes());
    return parser;
}

QList<TimeCode> TranscriptWindow::getTranscriptTimeCodes()
{
    updateDOM();
    QList<TimeCode> times;
    // The list runs in order of time, which need not be the order in the text.
    for (const TranscriptTimeSpan *span : dom().spansByTime())
        times.append(span->time());
    return times;
}

qsizetype TranscriptWindow::timeCodeCount()
{
    // Counts the codes of the latest finished parse without forcing a new one, so the number can
    // lag behind the typing.
    return dom().spanCount();
}

// --- navigation ------------------------------------------------------------------------------

void TranscriptWindow::selectSpan(qsizetype offset, qsizetype length)
{
    QTextCursor cursor = mMyTranscript->textCursor();
    cursor.setPosition(int(offset));
    cursor.setPosition(int(offset + length), QTextCursor::KeepAnchor);
    mMyTranscript->setTextCursor(cursor);
}

void TranscriptWindow::selectNextPrevTime(bool forward)
{
    updateDOM();
    // With the cursor at 0, the search for the next code asks for spans after -1, which lets a
    // code at the very start of the text count.
    const QTextCursor cursor = mMyTranscript->textCursor();
    // Next: a code that starts at the end of the selection counts (adjacent codes, a text that
    // begins with one); previous: the last code that starts before the selection.
    const TranscriptTimeSpan *span = forward ? dom().spanAfter(cursor.selectionEnd() - 1)
                                             : dom().spanBefore(cursor.selectionStart());
    // The search does not wrap around: past the last or first code it beeps, and the media time
    // and the selection stay.
    if (!span) {
        beep();
        return;
    }
    setCurrentTime(span->time());
    selectSpan(span->offsetChars(), span->getTimeLengthChars());
    ZYL_Controls::makeSelectionVisible(mMyTranscript);
}

void TranscriptWindow::goNextPrevTime(bool forward)
{
    updateDOM();
    const TimeCode now = getCurrentTime();
    // Neighbours are found by time and not by place in the text, so codes that are out of order
    // there are still visited in order of time. The selection is not touched.
    const TranscriptTimeSpan *span = forward ? dom().spanAfter(now) : dom().spanBefore(now);
    if (!span) {
        beep();
        return;
    }
    setCurrentTime(span->time());
}

// When the whole view is out of date, timeCodeAt() parses just the clicked paragraph, so a click
// in a long text needs no full parse.
void TranscriptWindow::doCommandClick(qsizetype position)
{
    // By the text as it is now, not as the last parse saw it.
    if (const std::optional<TimeCodeSpot> code = timeCodeAt(position))
        setCurrentTime(code->time);
    else
        beep();
}

void TranscriptWindow::doGoTime()
{
    const TimeCode start = getCurrentTime();
    // Has to come before dom(), so that the dialog is given the codes of the present text.
    updateDOM();
    const TimeCodeFormatter formatter = getTimeCodeFormatter();
    const TranscriptDOM &view = dom();
    const std::optional<GoToTimeChoice> chosen
        = m_services.goToTime
              ? m_services.goToTime(this, formatter, start, view)
              : GoToTimeDialog::displayDialog(this, formatter, start, view, webLinkOpener());
    // A cancelled dialog leaves the media time and the selection alone.
    if (!chosen)
        return;
    setCurrentTime(chosen->time);
    if (chosen->scroll)
        scrollFieldTo(chosen->time);
}

std::function<void(const QString &name)> TranscriptWindow::webLinkOpener() const
{
    // The opener is captured by value, so the returned function does not depend on the window. It
    // ignores whether a browser took the link, and does nothing when no opener is set.
    return [open = m_services.openWebLink](const QString &name) {
        if (open)
            open(name);
    };
}

void TranscriptWindow::scrollFieldTo(const TimeCode &time)
{
    updateDOM();
    // Takes the nearest code, so the time need not match one exactly. If there is none it returns
    // silently, without the beep of the next and previous commands, and the media time is never
    // changed here.
    const TranscriptTimeSpan *span = dom().getClosestSpan(time);
    if (!span)
        return;
    selectSpan(span->offsetChars(), span->getTimeLengthChars());
    ZYL_Controls::makeSelectionVisible(mMyTranscript);
}

void TranscriptWindow::syncTranscriptToMedia()
{
    scrollFieldTo(getCurrentTime());
}

} // namespace Qix
