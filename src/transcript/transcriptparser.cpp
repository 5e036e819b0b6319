#include "transcript/transcriptparser.h"

#include "base/logger.h"
#include "transcript/transcriptparsertarget.h"

#include <QRegularExpressionMatch>

using namespace Qt::StringLiterals;

namespace Qix {

namespace {

// Group 3 (a source name) may only follow an opening bracket and is followed by blanks only,
// so a word on the line before an open time code never becomes its source.
//
// The first field of the time has one or two digits, or three and more (the program prints
// 100 hours as "100:00:00.00") when a whole run of digits is followed by minutes and seconds:
// "[123:45]" stays text and "123:45" stays "1" and the code "23:45", as they always read. The
// long form only starts where a run of digits starts and takes the run whole, so a long run of
// digits costs one pass.
constexpr auto kBracketedPattern
    = R"((([[({<]([\w-]+ +)?))([-]?(?:(?<!\d)\d{3,}+(?=(?::\d\d){2})|\d\d?)(:\d\d)+([\.;]\d+)?)([])}>]))";
constexpr auto kOpenPattern
    = R"((([[({<]([\w-]+ +)?)?)([-]?(?:(?<!\d)\d{3,}+(?=(?::\d\d){2})|\d\d?)(:\d\d)+([\.;]\d+)?)([])}>]?))";

QRegularExpression compiled(const char *pattern, QRegularExpression::PatternOptions options)
{
    QRegularExpression re(QString::fromLatin1(pattern), options);
    re.optimize();
    return re;
}

// The text with every lone surrogate replaced by U+FFFD; same length, so positions agree.
QString wellFormed(const QString &text)
{
    if (QStringView(text).isValidUtf16())
        return text;
    QString copy = text;
    QChar *data = copy.data();
    const qsizetype size = copy.size();
    for (qsizetype i = 0; i < size; ++i) {
        if (data[i].isHighSurrogate() && i + 1 < size && data[i + 1].isLowSurrogate())
            ++i;
        else if (data[i].isSurrogate())
            data[i] = QChar::ReplacementCharacter;
    }
    return copy;
}

// Calls found(start, length) for every match in the subject, left to right, each search going
// on at the end of the previous match. Without DontCheckSubjectStringMatchOption the engine
// re-validates the rest of the subject on every call, which makes a scan quadratic; callers
// pass well-formed text (see wellFormed), so skipping that check is safe.
template<typename Found>
void forEachMatch(const QRegularExpression &pattern, QStringView subject, Found &&found)
{
    qsizetype from = 0;
    while (from < subject.size()) {
        const QRegularExpressionMatch match
            = pattern.match(subject, from, QRegularExpression::NormalMatch,
                            QRegularExpression::DontCheckSubjectStringMatchOption);
        if (!match.hasMatch())
            break;
        const qsizetype start = match.capturedStart();
        const qsizetype length = match.capturedLength();
        found(start, length);
        from = start + qMax<qsizetype>(length, 1);
    }
}

// Walks the lines as both scans see them: each line, followed by the delimiter unless it is the
// last, is searched on its own. Reports run(start, length) for the text between codes (when
// runs are wanted) and code(start, length) for each match, as positions in the joined text.
// Matches hold only ASCII characters, so positions found in the well-formed copy cut the same
// pieces from the original.
template<typename Run, typename Code>
void scanLines(const QRegularExpression &pattern, const QStringList &lines, qsizetype delimiterSize,
               const QString &joined, bool isWellFormed, bool reportRuns, Run &&run, Code &&code)
{
    qsizetype lineStart = 0;
    QString repaired;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const qsizetype lineSize = lines.at(i).size() + (i + 1 < lines.size() ? delimiterSize : 0);
        QStringView line = QStringView(joined).sliced(lineStart, lineSize);
        // Each line is judged on its own: a surrogate pair split between two lines is damaged
        // in both, although the joined text is well-formed.
        if (!isWellFormed && !line.isValidUtf16()) {
            repaired = wellFormed(line.toString());
            line = repaired;
        }
        // Match starts are indices into the line, so the position is carried from match to
        // match and nothing is counted again from the line start.
        qsizetype position = 0;
        forEachMatch(pattern, line, [&](qsizetype start, qsizetype length) {
            if (start > position && reportRuns)
                run(lineStart + position, start - position);
            code(lineStart + start, length);
            position = start + length;
        });
        if (position < lineSize && reportRuns)
            run(lineStart + position, lineSize - position);
        lineStart += lineSize;
    }
}

} // namespace

const QRegularExpression &TranscriptParser::bracketedPattern()
{
    static const QRegularExpression re = compiled(kBracketedPattern, {});
    return re;
}

const QRegularExpression &TranscriptParser::openPattern()
{
    static const QRegularExpression re = compiled(kOpenPattern, {});
    return re;
}

QRegularExpression TranscriptParser::getSearchPattern() const
{
    return m_recognizeUnbracketed ? openPattern() : bracketedPattern();
}

void TranscriptParser::storeLines(const QStringList &lines, const QString &lineDelimiter)
{
    m_lineDelimiter = lineDelimiter;
    m_lines = lines;
    m_wellFormed = QStringView(lineDelimiter).isValidUtf16();
    for (const QString &line : lines) {
        // Text that cannot be encoded as UTF-8 (lone surrogates) is still scanned as it is.
        if (!QStringView(line).isValidUtf16()) {
            Logger::error(u"parser"_s, u"transcript is not UTF-8"_s);
            m_wellFormed = false;
        }
    }
}

QString TranscriptParser::joinedLines() const
{
    // One line (the usual case) is shared, not copied.
    return m_lines.size() == 1 ? m_lines.first() : m_lines.join(m_lineDelimiter);
}

void TranscriptParser::parse(const QStringList &lines, const QString &lineDelimiter)
{
    storeLines(lines, lineDelimiter);
    if (m_target)
        m_target->tpStart(*this);
    parseTranscript();
    if (m_target)
        m_target->tpEnd();
}

void TranscriptParser::parse(const QString &text)
{
    parse(QStringList{text}, QString());
}

void TranscriptParser::parseTranscript()
{
    const QString joined = joinedLines();
    scanLines(
        getSearchPattern(), m_lines, m_lineDelimiter.size(), joined, m_wellFormed, m_parseTextRuns,
        [&](qsizetype start, qsizetype length) {
            if (m_target)
                m_target->tpTextRun(joined.mid(start, length));
        },
        [&](qsizetype start, qsizetype length) {
            const QStringView matched = QStringView(joined).sliced(start, length);
            TimeCode code;
            const bool readable = code.setTime(matched, m_frameRate);
            if (!m_target)
                return;
            if (readable)
                m_target->tpTimeCode(std::move(code));
            else
                m_target->tpUnreadableTimeCode(matched.toString(), std::move(code));
        });
}

TranscriptDOM TranscriptParser::parseDOM(const QStringList &lines, const QString &lineDelimiter)
{
    storeLines(lines, lineDelimiter);
    return parseTranscriptDOM();
}

TranscriptDOM TranscriptParser::parseDOM(const QString &text)
{
    return parseDOM(QStringList{text}, QString());
}

TranscriptDOM TranscriptParser::parseTranscriptDOM() const
{
    const QString joined = joinedLines();
    // The DOM keeps the joined text and takes its runs and codes as slices of it.
    TranscriptDOM dom(m_frameRate, joined);
    scanLines(
        getSearchPattern(), m_lines, m_lineDelimiter.size(), joined, m_wellFormed, m_parseTextRuns,
        [&](qsizetype start, qsizetype length) { dom.addStoredRun(start, length); },
        [&](qsizetype start, qsizetype length) { dom.addStoredCode(start, length, start); });
    return dom;
}

// --- list operations -------------------------------------------------------------------------

QList<TextTimeCode> TranscriptParser::textTimeCodes(const QRegularExpression &pattern,
                                                    qint64 rate) const
{
    QList<TextTimeCode> codes;
    forEachMatch(pattern, wellFormed(m_transcript), [&](qsizetype start, qsizetype length) {
        TextTimeCode code;
        code.setTimeFromLocation(m_transcript, start, length, rate);
        codes.append(std::move(code));
    });
    return codes;
}

QList<qint64> TranscriptParser::offsetPairs(const QRegularExpression &pattern) const
{
    QList<qint64> pairs;
    forEachMatch(pattern, wellFormed(m_transcript), [&](qsizetype start, qsizetype length) {
        pairs.append(start);
        pairs.append(length);
    });
    return pairs;
}

QList<TextTimeCode> TranscriptParser::parseToTimeCodes(const QString &text, qint64 rate)
{
    m_transcript = normalizeTranscript(text);
    return parseTranscriptTimeCodes(rate);
}

QList<TextTimeCode> TranscriptParser::parseTranscriptTimeCodes(qint64 rate) const
{
    return textTimeCodes(getSearchPattern(), rate);
}

QList<TextTimeCode> TranscriptParser::parseTranscriptTimeCodesMBS(qint64 rate) const
{
    const QRegularExpression::PatternOptions options
        = QRegularExpression::MultilineOption | QRegularExpression::InvertedGreedinessOption;
    const QRegularExpression pattern(getSearchPattern().pattern(), options);
    if (!pattern.isValid())
        return {};
    return textTimeCodes(pattern, rate);
}

QList<qint64> TranscriptParser::parseOffsets_DEPRECATED(const QString &text)
{
    m_transcript = normalizeTranscript(text);
    return parseTranscriptOffsets();
}

QList<qint64> TranscriptParser::parseTranscriptOffsets() const
{
    Logger::warning(u"parser"_s, u"Don't call parseTranscriptOffsets anymore!"_s);
    return offsetPairs(getSearchPattern());
}

QList<qint64> TranscriptParser::parseTranscriptOffsets_MBS() const
{
    const QRegularExpression pattern(getSearchPattern().pattern(),
                                     QRegularExpression::MultilineOption);
    if (!pattern.isValid())
        return {};
    return offsetPairs(pattern);
}

QList<qint64> TranscriptParser::parseTranscriptOffsets_OLD() const
{
    return offsetPairs(getSearchPattern());
}

QString TranscriptParser::normalizeTranscript(const QString &text)
{
    QString result = text;
    result.remove(QChar::ByteOrderMark);
    return result;
}

void TranscriptParser::validateTranscript(const QString &text)
{
    if (!QStringView(text).isValidUtf16())
        Logger::error(u"parsing"_s, u"Transcript is not UTF-8"_s);
    if (text.contains(QChar::ByteOrderMark))
        Logger::error(u"parsing"_s, u"Transcript contains a BOM character"_s);
}

} // namespace Qix
