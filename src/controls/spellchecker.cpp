/*
 * Finds words by Unicode word boundaries and passes them to the subclass's isCorrect().
 * misspelledWords() and wordAt() both build on words(), so they skip the same items and report
 * positions within the text they were given.
 */
#include "controls/spellchecker.h"

#include <QTextBoundaryFinder>

namespace Qix {

SpellChecker::~SpellChecker() = default;

// One digit rules out the whole word, so "mp3" is skipped; an item without a letter, such as
// punctuation, is skipped too.
static bool worthChecking(QStringView word)
{
    bool letter = false;
    for (const QChar c : word) {
        if (c.isDigit())
            return false;
        letter = letter || c.isLetter();
    }
    return letter;
}

QList<WordRange> SpellChecker::words(QStringView text)
{
    QList<WordRange> result;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Word, text.data(), int(text.size()));
    qsizetype start = -1;
    for (qsizetype at = finder.toNextBoundary(); at >= 0; at = finder.toNextBoundary()) {
        const QTextBoundaryFinder::BoundaryReasons reasons = finder.boundaryReasons();
        // The end comes before the start because one boundary can close a word and open the next.
        if (start >= 0 && reasons.testFlag(QTextBoundaryFinder::EndOfItem)) {
            const QStringView word = text.sliced(start, at - start);
            if (worthChecking(word))
                result.append(WordRange{start, at - start});
            start = -1;
        }
        if (reasons.testFlag(QTextBoundaryFinder::StartOfItem))
            start = at;
    }
    return result;
}

QList<WordRange> SpellChecker::misspelledWords(QStringView text)
{
    QList<WordRange> result;
    for (const WordRange &word : words(text)) {
        if (!isCorrect(text.sliced(word.start, word.length).toString()))
            result.append(word);
    }
    return result;
}

std::optional<WordRange> SpellChecker::wordAt(QStringView text, qsizetype position)
{
    for (const WordRange &word : words(text)) {
        if (position >= word.start && position <= word.start + word.length)
            return word;
        // Words come in ascending order, so no later one can hold the position.
        if (word.start > position)
            break;
    }
    return std::nullopt;
}

} // namespace Qix
