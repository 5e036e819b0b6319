#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

namespace Qix {

/// A word of a text, as a UTF-16 start and length.
struct WordRange
{
    qsizetype start = 0;
    qsizetype length = 0;

    friend bool operator==(const WordRange &, const WordRange &) = default;
};

/// Checks the spelling of words. One thread at a time.
class SpellChecker
{
public:
    virtual ~SpellChecker();
    virtual bool isCorrect(const QString &word) = 0;
    /// Replacements for a misspelt word, best first; may be empty.
    virtual QStringList suggestions(const QString &word) = 0;

    /// The words of text worth checking: runs of letters (with inner apostrophes), without
    /// digits.
    static QList<WordRange> words(QStringView text);
    /// The words of text that isCorrect() rejects.
    QList<WordRange> misspelledWords(QStringView text);
    /// The word at a position (inside it or at its end); none when the position is in no word.
    static std::optional<WordRange> wordAt(QStringView text, qsizetype position);
};

} // namespace Qix
