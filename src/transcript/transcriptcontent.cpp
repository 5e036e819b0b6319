/*
 * Converts transcript text between a list of runs, stored dictionaries and one plain string. Run
 * boundaries survive the trip through dictionaries but are lost in toString().
 */
#include "transcript/transcriptcontent.h"

#include "storage/typeddictionary.h"

using namespace Qt::StringLiterals;

namespace Qix {

TranscriptContent TranscriptContent::fromPlainText(const QString &text)
{
    TranscriptContent content;
    content.appendRun(text);
    return content;
}

TranscriptContent TranscriptContent::fromDicts(const QList<TypedDictionary> &runs)
{
    TranscriptContent content;
    for (const TypedDictionary &run : runs)
        content.appendRun(run.getString(u"text"_s, QString()));
    return content;
}

QList<TypedDictionary> TranscriptContent::toDicts() const
{
    QList<TypedDictionary> dicts;
    dicts.reserve(m_runs.size());
    for (const TranscriptRun &run : m_runs) {
        TypedDictionary dict;
        dict.setString(u"text"_s, run.text);
        dicts.append(dict);
    }
    return dicts;
}

QString TranscriptContent::toString() const
{
    QString text;
    for (const TranscriptRun &run : m_runs)
        text += run.text;
    return text;
}

qsizetype TranscriptContent::getLength() const
{
    qsizetype length = 0;
    for (const TranscriptRun &run : m_runs) {
        length += run.text.size();
        for (QChar c : run.text) {
            // A character outside the basic plane takes two UTF-16 units, so its second half is
            // taken off again: "a" followed by one emoji has size 3 and counts as 2.
            if (c.isLowSurrogate())
                --length;
        }
    }
    return length;
}

} // namespace Qix
