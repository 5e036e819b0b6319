/*
 * Takes its own copies of two strings and fills one set of counts from them, the selection first
 * and then the whole text. The counts have no lock, so a reader has to wait for the thread to
 * finish.
 */
#include "window/gui/wordcountthread.h"

#include "base/gui/workarounds.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace Qix {

WordCountThread::WordCountThread(QString selection, QString text, QObject *parent)
    : QThread(parent)
    , mSelection(std::move(selection))
    , mText(std::move(text))
{}

WordCountThread::~WordCountThread()
{
    // Must happen in this destructor, because run() may still be reading the strings, which are
    // destroyed right after it.
    requestInterruption();
    wait();
}

void WordCountThread::run()
{
    calculateCounts();
}

void WordCountThread::calculateCounts()
{
    const auto stop = [this] { return isInterruptionRequested(); };
    m_counts.selectionChars = Workarounds::countCharacters(mSelection);
    m_counts.selectionWords = countWords(mSelection, stop);
    m_counts.selectionLines = countLines(mSelection);
    // An interruption during the selection's words ends here, leaving the totals at 0.
    if (stop())
        return;
    m_counts.totalChars = Workarounds::countCharacters(mText);
    m_counts.totalWords = countWords(mText, stop);
    m_counts.totalLines = countLines(mText);
}

qint64 WordCountThread::countWords(const QString &text, const std::function<bool()> &stop)
{
    // Without Unicode properties \s is the ASCII white space only.
    static const QRegularExpression word(u"\\S+"_s);
    qint64 count = 0;
    QRegularExpressionMatchIterator matches = word.globalMatch(text);
    while (matches.hasNext()) {
        matches.next();
        // An empty stop is tested first because calling it would throw.
        if (++count % WordsPerBatch == 0 && stop && stop())
            break;
    }
    return count;
}

qint64 WordCountThread::countLines(QStringView text)
{
    if (text.isEmpty())
        return 0;
    qint64 endings = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'\r') {
            ++endings;
            // Steps over the LF of a CR LF pair, so "a\r\nb\n" has two endings and gives 3.
            if (i + 1 < text.size() && text.at(i + 1) == u'\n')
                ++i;
        } else if (c == u'\n') {
            ++endings;
        }
    }
    return endings + 1;
}

} // namespace Qix
