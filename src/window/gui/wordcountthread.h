#pragma once

#include <QString>
#include <QThread>

namespace Qix {

/// Counts the characters, words and lines of a selection and of a whole text on a thread of
/// its own. Words are runs of characters that are not ASCII white space (a no-break space
/// joins); characters count surrogate pairs once; lines are one more than the line endings
/// (CR LF, CR or LF), none in an empty text. The counts may be read once the thread has
/// finished; an interruption (requestInterruption) ends the count between batches, leaving it
/// incomplete. Destroying it interrupts and waits.
class WordCountThread : public QThread
{
    Q_OBJECT

public:
    struct Counts
    {
        qint64 selectionChars = 0;
        qint64 selectionWords = 0;
        qint64 selectionLines = 0;
        qint64 totalChars = 0;
        qint64 totalWords = 0;
        qint64 totalLines = 0;
    };

    /// Words matched between two looks at an interruption.
    static constexpr int WordsPerBatch = 4096;

    WordCountThread(QString selection, QString text, QObject *parent = nullptr);
    ~WordCountThread() override;

    /// Only once the thread has finished.
    const Counts &counts() const { return m_counts; }

    /// The matches of "\S+" without Unicode properties; stop is asked between batches.
    static qint64 countWords(const QString &text, const std::function<bool()> &stop = {});
    static qint64 countLines(QStringView text);

protected:
    void run() override;

private:
    void calculateCounts();

    const QString mSelection;
    const QString mText;
    Counts m_counts;
};

} // namespace Qix
