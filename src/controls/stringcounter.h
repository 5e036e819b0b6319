#pragma once

#include <QString>

namespace Qix {

/// Converts positions in one text between the two units the program counts in: characters
/// (the unit of string operations and of the transcript parser's offsets) and points (the
/// positions of the text controls). Both are UTF-16 code units here, since QString and
/// QTextDocument both count so, which makes the conversions one to one; callers still convert,
/// so that the two units stay apart in the code. Built once from a text and never changed;
/// immutable, so a finished counter may be read from any thread.
class StringCounter
{
public:
    StringCounter() = default;
    explicit StringCounter(QString text);

    /// A character position as a point position. An empty text gives 0 for every position,
    /// a negative position gives 0, a position beyond the end converts one to one.
    qint64 characterToCodepoint(qint64 position) const;
    /// A point position as a character position, with the same rules.
    qint64 codepointToCharacter(qint64 position) const;

    qint64 lengthChars() const { return m_length; }
    qint64 lengthPoints() const { return m_length; }
    const QString &stringValue() const { return m_text; }

private:
    qint64 convert(qint64 position) const;

    QString m_text;
    qint64 m_length = 0;
};

} // namespace Qix
