/*
 * Checks how text is cut into words and how a Hunspell dictionary judges them. Splitting and
 * finding a word at a position are static and need no dictionary, while the other tests first open
 * a checker from a folder and a name and get either the checker or an error. Most use the test
 * data folder; the last one needs an en_US dictionary in the system folder.
 */
#include "controls/hunspellchecker.h"

#include "storage/apppreferences.h"

#include "support/printers.h"

#include <gtest/gtest.h>

using namespace Qix;
using namespace Qt::StringLiterals;

namespace {

QString dataFolder()
{
    return QStringLiteral(TEST_DATA_DIR);
}

// On failure this records the error detail and returns null, so callers must assert the pointer
// before using it. ASSERT_TRUE would not compile here, because it needs a function returning void.
std::unique_ptr<HunspellChecker> tinyDictionary()
{
    Result<std::unique_ptr<HunspellChecker>> checker
        = HunspellChecker::open(dataFolder(), u"tiny"_s);
    EXPECT_TRUE(checker) << checker.error().detail.toStdString();
    return checker ? std::move(checker).value() : nullptr;
}

QStringList wordsOf(const QString &text, const QList<WordRange> &ranges)
{
    QStringList words;
    for (const WordRange &range : ranges)
        words.append(text.mid(range.start, range.length));
    return words;
}

} // namespace

TEST(SpellChecker, words_skip_time_codes_numbers_and_punctuation)
{
    const QString text = u"[01:02:03] Hello, it's wörld 42 abc9 \U0001F600 end."_s;
    // A word with a digit in it, such as abc9, is skipped whole, while an apostrophe inside a word
    // belongs to it.
    EXPECT_EQ(wordsOf(text, SpellChecker::words(text)),
              (QStringList{u"Hello"_s, u"it's"_s, u"wörld"_s, u"end"_s}));
    EXPECT_TRUE(SpellChecker::words(QString()).isEmpty());
}

TEST(SpellChecker, word_at_finds_the_word_around_a_position)
{
    const QString text = u"the speakr said"_s;
    ASSERT_TRUE(SpellChecker::wordAt(text, 6));
    // "speakr" starts at 4 and has 6 letters, so position 10 is just behind its last letter and
    // still finds it.
    EXPECT_EQ(*SpellChecker::wordAt(text, 6), (WordRange{4, 6}));
    EXPECT_EQ(*SpellChecker::wordAt(text, 10), (WordRange{4, 6})); // at its end
    // Position 2 is the second blank: it touches neither the end of "a" at 1 nor the start of "b"
    // at 3.
    EXPECT_FALSE(SpellChecker::wordAt(u"a  b"_s, 2));
}

TEST(HunspellChecker, a_tiny_dictionary_finds_misspelt_words_and_suggests)
{
    const std::unique_ptr<HunspellChecker> checker = tinyDictionary();
    ASSERT_TRUE(checker);
    const QString text = u"Hello wrld, the speakr it's [00:01]"_s;
    EXPECT_EQ(wordsOf(text, checker->misspelledWords(text)), (QStringList{u"wrld"_s, u"speakr"_s}));
    EXPECT_TRUE(checker->suggestions(u"wrld"_s).contains(u"world"_s));
    EXPECT_TRUE(checker->isCorrect(u"transcript"_s));
    EXPECT_TRUE(checker->isCorrect(u"transcript"_s)); // answered from what it kept
}

TEST(HunspellChecker, dictionary_names_are_confined_to_the_folder)
{
    for (const QString &name : {u"../tiny"_s, u"/etc/passwd"_s, QString(), u"ti ny"_s}) {
        const auto checker = HunspellChecker::open(dataFolder(), name);
        ASSERT_FALSE(checker) << name.toStdString();
        EXPECT_EQ(checker.error().code, ErrorCode::InvalidInput);
    }
    // A well-formed name without a dictionary gives NotFound, which callers can tell from the
    // InvalidInput of a name that is not allowed.
    const auto missing = HunspellChecker::open(dataFolder(), u"nosuch"_s);
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().code, ErrorCode::NotFound);
}

TEST(HunspellChecker, the_system_dictionary_is_the_default_setting)
{
    AppPreferences preferences;
    EXPECT_EQ(HunspellChecker::dictionaryName(preferences), u"en_US"_s);
    const auto checker = HunspellChecker::open(HunspellChecker::systemFolder(),
                                               HunspellChecker::dictionaryName(preferences));
    ASSERT_TRUE(checker) << checker.error().detail.toStdString();
    EXPECT_TRUE((*checker)->isCorrect(u"transcription"_s));
    EXPECT_FALSE((*checker)->isCorrect(u"transcriptoin"_s));
}
