/*
 * Checks a counter that gives the length of a text in two units and converts positions between
 * them. The table rows run non-empty texts through one test body, and the last test covers the
 * empty text, whose conversions follow a different rule.
 */
#include "controls/stringcounter.h"

#include "support/printers.h"

#include <gtest/gtest.h>

using namespace Qix;
using namespace Qt::StringLiterals;

namespace {

// Both units are UTF-16 code units, so every conversion of a position within (or beyond) a
// non-empty text is the position itself.
struct CounterCase
{
    const char *name;
    QString text;
    // Counted in UTF-16 units: an emoji between two letters gives 1 + 2 + 1 = 4, and an unpaired
    // surrogate counts as 1.
    qint64 length;
};

class StringCounters : public testing::TestWithParam<CounterCase>
{
};

} // namespace

TEST_P(StringCounters, count_utf16_units_in_both_units)
{
    const CounterCase &c = GetParam();
    const StringCounter counter(c.text);
    EXPECT_EQ(counter.lengthChars(), c.length);
    EXPECT_EQ(counter.lengthPoints(), c.length);
    EXPECT_EQ(counter.stringValue(), c.text);
    // Goes three past the end because positions there are not clamped: for "abc", 6 stays 6.
    for (qint64 position = 0; position <= c.length + 3; ++position) {
        EXPECT_EQ(counter.characterToCodepoint(position), position) << position;
        EXPECT_EQ(counter.codepointToCharacter(position), position) << position;
    }
    // Negative positions become 0 in both directions.
    EXPECT_EQ(counter.characterToCodepoint(-1), 0);
    EXPECT_EQ(counter.codepointToCharacter(-5), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Controls, StringCounters,
    testing::Values(CounterCase{"ascii", u"abc"_s, 3},
                    CounterCase{"emoji_between_letters", u"a\U0001F600b"_s, 4},
                    CounterCase{"emoji_alone", u"\U0001F600"_s, 2},
                    CounterCase{"full_width_exclamation", u"a\uFF01b"_s, 3},
                    CounterCase{"private_use_and_last_before_surrogates", u"\uE000\uD7FF"_s, 2},
                    CounterCase{"byte_order_mark_is_kept", u"\uFEFFab"_s, 3},
                    CounterCase{"lone_surrogate", QString(QChar(0xD83D)) + u"x"_s, 2},
                    CounterCase{"paragraphs", u"one\ntwo\n"_s, 8}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(StringCounter, an_empty_text_converts_everything_to_zero)
{
    // A default-built counter and one built from a null string must agree. Here position 5 becomes
    // 0, though a non-empty text would keep it.
    for (const StringCounter &counter : {StringCounter(), StringCounter(QString())}) {
        EXPECT_EQ(counter.lengthChars(), 0);
        EXPECT_EQ(counter.lengthPoints(), 0);
        EXPECT_EQ(counter.characterToCodepoint(5), 0);
        EXPECT_EQ(counter.codepointToCharacter(5), 0);
    }
}
