#pragma once

#include <QList>
#include <QString>

namespace Qix {

class TypedDictionary;

/// One stretch of transcript text.
struct TranscriptRun
{
    QString text;

    friend bool operator==(const TranscriptRun &, const TranscriptRun &) = default;
};

/// The transcript text of a document as a list of runs. Stored in the document's model as an
/// array of dictionaries with the key "text". Equality compares the texts exactly (letter case
/// counts).
class TranscriptContent
{
public:
    TranscriptContent() = default;
    /// One run holding the whole text (what a text control gives).
    static TranscriptContent fromPlainText(const QString &text);
    /// Runs from their stored dictionaries; an entry without text reads as an empty run.
    static TranscriptContent fromDicts(const QList<TypedDictionary> &runs);
    QList<TypedDictionary> toDicts() const;

    const QList<TranscriptRun> &runs() const { return m_runs; }
    void appendRun(const QString &text) { m_runs.append(TranscriptRun{text}); }

    /// The runs joined with nothing between them.
    QString toString() const;
    /// Characters (Unicode code points) of all runs; 0 without runs.
    qsizetype getLength() const;

    friend bool operator==(const TranscriptContent &, const TranscriptContent &) = default;

private:
    QList<TranscriptRun> m_runs;
};

} // namespace Qix
