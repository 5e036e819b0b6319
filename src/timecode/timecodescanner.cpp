#include "timecode/timecodescanner.h"

namespace Qix {

namespace {

// The expression's classes as the engine sees them without Unicode properties.
bool isDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

bool isWord(char16_t c)
{
    return isDigit(c) || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_';
}

bool isSpace(char16_t c)
{
    return c == u' ' || (c >= u'\t' && c <= u'\r');
}

class Scan
{
public:
    explicit Scan(QStringView text)
        : m_text(text.utf16())
        , m_size(text.size())
    {}

    TimeCodeScanner::Match find(qsizetype from)
    {
        TimeCodeScanner::Match m;
        for (qsizetype p = from; p < m_size; ++p) {
            const char16_t c = m_text[p];
            if (!isWord(c) && c != u'-')
                continue; // neither a source word nor a time can start here
            if (isWord(c) && tryWithSource(p, m))
                return m;
            if (tryTime(p, m)) {
                m.start = p;
                m.found = true;
                return m;
            }
        }
        return m;
    }

private:
    char16_t at(qsizetype i) const { return i < m_size ? m_text[i] : u'\0'; }

    qsizetype runEnd(qsizetype i, bool (*in)(char16_t)) const
    {
        while (i < m_size && in(m_text[i]))
            ++i;
        return i;
    }

    // A word can only be followed by the same white space and time wherever inside the word
    // the match starts, so each word is judged once.
    bool tryWithSource(qsizetype p, TimeCodeScanner::Match &m)
    {
        if (p < m_wordEnd)
            return false; // a later start inside a word that already failed
        m_wordEnd = runEnd(p, isWord);
        if (!isSpace(at(m_wordEnd)))
            return false;
        const qsizetype timeStart = runEnd(m_wordEnd, isSpace);
        if (!tryTime(timeStart, m))
            return false;
        m.found = true;
        m.start = p;
        m.source = {p, m_wordEnd};
        return true;
    }

    // "-"? then ((\d+):)? (\d+) : (\d+) then ([;.](\d+))?
    bool tryTime(qsizetype q, TimeCodeScanner::Match &m)
    {
        bool negative = false;
        if (at(q) == u'-') {
            negative = true;
            ++q;
        }
        if (!isDigit(at(q)))
            return false;
        // Inside one digit run the outcome depends only on where the run ends.
        const qsizetype firstEnd
            = q < m_digitEnd && q >= m_digitStart ? m_digitEnd : runEnd(q, isDigit);
        m_digitStart = q;
        m_digitEnd = firstEnd;
        if (at(firstEnd) != u':')
            return false;
        const qsizetype secondStart = firstEnd + 1;
        const qsizetype secondEnd = runEnd(secondStart, isDigit);
        if (secondEnd == secondStart)
            return false;
        TimeCodeScanner::Span hours;
        TimeCodeScanner::Span minutes{q, firstEnd};
        TimeCodeScanner::Span seconds{secondStart, secondEnd};
        if (at(secondEnd) == u':') {
            const qsizetype thirdEnd = runEnd(secondEnd + 1, isDigit);
            if (thirdEnd > secondEnd + 1) {
                hours = {q, firstEnd};
                minutes = {secondStart, secondEnd};
                seconds = {secondEnd + 1, thirdEnd};
            }
        }
        qsizetype end = seconds.end;
        TimeCodeScanner::Span frames;
        const char16_t sep = at(end);
        if (sep == u';' || sep == u'.') {
            const qsizetype framesEnd = runEnd(end + 1, isDigit);
            if (framesEnd > end + 1) {
                frames = {end + 1, framesEnd};
                end = framesEnd;
            }
        }
        m.negative = negative;
        m.hours = hours;
        m.minutes = minutes;
        m.seconds = seconds;
        m.frames = frames;
        m.end = end;
        return true;
    }

    const char16_t *m_text;
    qsizetype m_size;
    qsizetype m_wordEnd = -1;
    qsizetype m_digitStart = -1;
    qsizetype m_digitEnd = -1;
};

} // namespace

TimeCodeScanner::Match TimeCodeScanner::find(QStringView text, qsizetype from)
{
    if (from < 0)
        from = 0;
    return Scan(text).find(from);
}

} // namespace Qix
