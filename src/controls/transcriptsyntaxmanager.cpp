/*
 * Turns the time codes of a transcript into coloured runs. Settings are copied into m_launch
 * before a parse; parseLinesArray() then builds the DOM from the split lines, queues it for the
 * window and rewinds the span index, and parseLine() walks the spans forward as the lines come by.
 * A change of colour settings only rewrites the existing runs.
 */
#include "controls/transcriptsyntaxmanager.h"

#include "base/logger.h"
#include "controls/syntaxtext.h"
#include "controls/transcriptsyntaxwindow.h"
#include "storage/apppreferences.h"
#include "transcript/transcriptdocument.h"
#include "transcript/transcriptdom.h"
#include "transcript/transcriptparser.h"

namespace Qix {

TranscriptSyntaxWindow::~TranscriptSyntaxWindow() = default;

TranscriptSyntaxManager::TranscriptSyntaxManager(SyntaxText &field, TranscriptSyntaxWindow *window,
                                                 const AppPreferences &preferences,
                                                 const MillisecondClock *clock)
    : SyntaxManager(field, clock)
    , m_window(window)
    , m_windowObject(dynamic_cast<QObject *>(window))
    , m_windowIsObject(m_windowObject)
    , m_preferences(preferences)
{
    setThreadType(UpdateThreadType::PreemptiveThread);
}

TranscriptSyntaxManager::~TranscriptSyntaxManager()
{
    // The worker runs this class's hooks.
    stopWorker();
}

quint32 TranscriptSyntaxManager::runColor(quint32 preferenceColor)
{
    // Inverts the alpha byte and keeps the colour bytes: 0x00FF0000 becomes 0xFFFF0000, and
    // 0x80FF0000 becomes 0x7FFF0000.
    const quint32 alpha = 0xFFu - (preferenceColor >> 24);
    return alpha << 24 | (preferenceColor & 0x00FFFFFFu);
}

const TranscriptDocument *TranscriptSyntaxManager::document() const
{
    // The QPointer is null both for a deleted window and for one that never was a QObject;
    // m_windowIsObject tells them apart, so only the deleted one is refused here.
    if (!m_window || (m_windowIsObject && !m_windowObject))
        return nullptr;
    return m_window->getDocument();
}

void TranscriptSyntaxManager::readColors(Settings &settings) const
{
    settings.color = runColor(m_preferences.timecodeColor());
    settings.coloring = m_preferences.timecodeColoring();
}

void TranscriptSyntaxManager::parseFieldPrep()
{
    if (const TranscriptDocument *doc = document()) {
        m_launch.allowUnbracketed = doc->timecodeAllowUnbracketed();
        m_launch.frameRate = doc->timecodeFPS();
    } else {
        m_launch.allowUnbracketed = m_preferences.timecodeAllowUnbracketed();
        m_launch.frameRate = m_preferences.timecodeFPS();
    }
    readColors(m_launch);
}

void TranscriptSyntaxManager::parseLinesArray()
{
    TranscriptParser parser;
    parser.setRecognizeUnbracketedTimeCodes(m_launch.allowUnbracketed);
    parser.setFrameRate(m_launch.frameRate);
    parser.setParseTextRuns(true);
    m_parseDOM = std::make_shared<TranscriptDOM>(parser.parseDOM(m_lines, m_lineDelimiter));
    // The window wants the newest parse only; older ones are dropped as this one arrives.
    queue.dequeueTail();
    queue.enqueue(m_parseDOM);
    m_nextSpanIndex = 0;
    m_timecodeColor = m_launch.color;
    m_timecodeColoring = m_launch.coloring;
}

void TranscriptSyntaxManager::parseLine(LineRecord &record)
{
    const qint64 spanCount = m_parseDOM ? qint64(m_parseDOM->spans().size()) : 0;
    while (m_nextSpanIndex < spanCount) {
        const TranscriptTimeSpan &span = m_parseDOM->spans()[size_t(m_nextSpanIndex)];
        const qint64 offset = span.offsetChars();
        // The index carries over from line to line, so lines must come in text order; a span that
        // starts before this line is passed over for good.
        if (offset < record.offsetChars) {
            ++m_nextSpanIndex;
            continue;
        }
        // The end is inclusive: for a line at 10 with length 5, a span at 15 still belongs here,
        // while one at 16 stops the loop and stays current for the next line.
        if (record.offsetChars + record.lengthChars < offset)
            break;
        // Span offsets count characters of the whole text but runs need points, so only the part
        // inside the line is converted and added to the line's own point offset.
        const qint64 start = record.offsetPoints
                             + record.contents.characterToCodepoint(offset - record.offsetChars);
        SyntaxRun run(start, span.getTimeLengthPoints(), m_timecodeColor);
        run.enabled = m_timecodeColoring;
        record.addRun(run);
        ++m_nextSpanIndex;
    }
    record.parsed = true;
}

void TranscriptSyntaxManager::resetTextStyles()
{
    m_field.clearTextStyles();
}

// Positions don't depend on the settings, so no parse is needed; runs exist even with colouring
// off, which lets it be switched on here.
void TranscriptSyntaxManager::updateRunStyles()
{
    Settings settings;
    readColors(settings);
    m_timecodeColor = settings.color;
    m_timecodeColoring = settings.coloring;
    for (LineRecord &record : m_lineRecords) {
        for (SyntaxRun &run : record.runs) {
            run.runColor = m_timecodeColor;
            run.enabled = m_timecodeColoring;
        }
    }
}

} // namespace Qix
