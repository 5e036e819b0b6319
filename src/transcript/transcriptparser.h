#pragma once

#include "transcript/texttimecode.h"
#include "transcript/transcriptdom.h"

#include <QList>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

namespace Qix {

class TranscriptParserTarget;

/// Finds the time codes in transcript text: the one place that decides what counts as one.
///
/// Two patterns: bracketed ("[01:02:03.04]", "(Bob 01:02)"; an opening and a closing bracket
/// are required) and open (bracket and closing bracket optional, so "01:02:03" counts). Two
/// forms of scan: parse() reports text runs and time codes to a TranscriptParserTarget; parseDOM()
/// builds a TranscriptDOM. Positions are UTF-16 code units (QString indices).
///
/// Short-lived: set the frame rate, the pattern and the target, then scan. One thread at a
/// time per instance; instances share nothing mutable.
class TranscriptParser
{
public:
    TranscriptParser() = default;

    /// Frame-rate code given to every time code of parse() and to the DOM of parseDOM().
    qint64 frameRate() const { return m_frameRate; }
    void setFrameRate(qint64 rate) { m_frameRate = rate; }
    /// Whether text runs are reported (default true).
    bool parseTextRuns() const { return m_parseTextRuns; }
    void setParseTextRuns(bool on) { m_parseTextRuns = on; }
    /// Open pattern (true, the default) or bracketed pattern (false).
    bool recognizeUnbracketedTimeCodes() const { return m_recognizeUnbracketed; }
    void setRecognizeUnbracketedTimeCodes(bool on) { m_recognizeUnbracketed = on; }

    /// Receiver of parse(); not owned, must outlive the scan. Null reports nothing.
    void setTarget(TranscriptParserTarget *target) { m_target = target; }
    TranscriptParserTarget *target() const { return m_target; }

    /// The compiled pattern that recognizeUnbracketedTimeCodes chooses.
    QRegularExpression getSearchPattern() const;
    static const QRegularExpression &bracketedPattern();
    static const QRegularExpression &openPattern();

    /// Callback scan: tpStart, runs and codes in text order, tpEnd. Every line but the last is
    /// followed by the delimiter; each line is searched on its own.
    void parse(const QStringList &lines, const QString &lineDelimiter);
    /// The text as one line.
    void parse(const QString &text);
    /// DOM build over the lines joined by the delimiter; offsets count from the start of the
    /// joined text.
    TranscriptDOM parseDOM(const QStringList &lines, const QString &lineDelimiter);
    TranscriptDOM parseDOM(const QString &text);

    /// The scanning step of parse() over the stored lines (no tpStart/tpEnd).
    void parseTranscript();
    /// The scanning step of parseDOM() over the stored lines.
    TranscriptDOM parseTranscriptDOM() const;

    const QStringList &lines() const { return m_lines; }
    const QString &lineDelimiter() const { return m_lineDelimiter; }

    // --- list operations over a whole text ---------------------------------------------------

    const QString &transcript() const { return m_transcript; }
    /// Stores the normalized text, then parseTranscriptTimeCodes.
    QList<TextTimeCode> parseToTimeCodes(const QString &text, qint64 rate);
    /// Every match of the stored text with its offset, length and time at the rate.
    QList<TextTimeCode> parseTranscriptTimeCodes(qint64 rate) const;
    /// As parseTranscriptTimeCodes, with ungreedy, multi-line matching (shorter matches with
    /// the open pattern).
    QList<TextTimeCode> parseTranscriptTimeCodesMBS(qint64 rate) const;
    /// Stores the normalized text, then parseTranscriptOffsets.
    QList<qint64> parseOffsets_DEPRECATED(const QString &text);
    /// Offset and length of every match, in pairs; logs that it should not be called.
    QList<qint64> parseTranscriptOffsets() const;
    /// The same pairs with multi-line, greedy matching.
    QList<qint64> parseTranscriptOffsets_MBS() const;
    /// The same pairs, without the log line.
    QList<qint64> parseTranscriptOffsets_OLD() const;

    /// The text with every U+FEFF removed.
    static QString normalizeTranscript(const QString &text);
    /// Logs at ERROR (category "parsing") when the text holds U+FEFF or is not well-formed UTF-16.
    static void validateTranscript(const QString &text);

private:
    void storeLines(const QStringList &lines, const QString &lineDelimiter);
    QString joinedLines() const;
    QList<qint64> offsetPairs(const QRegularExpression &pattern) const;
    QList<TextTimeCode> textTimeCodes(const QRegularExpression &pattern, qint64 rate) const;

    qint64 m_frameRate = 0;
    QString m_lineDelimiter;
    QStringList m_lines;
    TranscriptParserTarget *m_target = nullptr;
    QString m_transcript;
    bool m_parseTextRuns = true;
    bool m_recognizeUnbracketed = true;
    bool m_wellFormed = true; // the stored lines and delimiter are valid UTF-16
};

} // namespace Qix
