#include "controls/textchange.h"

#include "support/printers.h"

#include <gtest/gtest.h>

using namespace Qix;
using namespace Qt::StringLiterals;

namespace {

struct ChangeCase
{
    const char *name;
    QString before;
    QString after;
    qint64 anchorEnd;
    TextChange expected;
};

class TextChanges : public testing::TestWithParam<ChangeCase>
{
};

} // namespace

TEST_P(TextChanges, find_the_smallest_replacement_that_spares_the_text_after_the_caret)
{
    const ChangeCase &c = GetParam();
    const TextChange change = TextChange::between(c.before, c.after, c.anchorEnd);
    EXPECT_EQ(change.position, c.expected.position);
    EXPECT_EQ(change.removed, c.expected.removed);
    EXPECT_EQ(change.added, c.expected.added);
    // Applying it to before always gives after.
    QString applied = c.before;
    applied.replace(change.position, change.removed.size(), change.added);
    EXPECT_EQ(applied, c.after);
}

INSTANTIATE_TEST_SUITE_P(
    Controls, TextChanges,
    testing::Values(
        ChangeCase{"typed_at_end", u"hell"_s, u"hello"_s, 5, {4, {}, u"o"_s}},
        ChangeCase{"typed_beside_same_letter", u"hello"_s, u"helllo"_s, 4, {3, {}, u"l"_s}},
        ChangeCase{"same_letter_caret_further", u"hello"_s, u"helllo"_s, 5, {4, {}, u"l"_s}},
        ChangeCase{
            "anchor_past_the_change_widens_it", u"hello"_s, u"helllo"_s, 99, {4, u"o"_s, u"lo"_s}},
        ChangeCase{"selection_replaced_by_its_last_letter",
                   u"e\u0301la"_s,
                   u"a"_s,
                   1,
                   {0, u"e\u0301la"_s, u"a"_s}},
        ChangeCase{"backspace_in_a_run", u"aaaa"_s, u"aaa"_s, 1, {1, u"a"_s, {}}},
        ChangeCase{"forward_delete_at_start", u"hello"_s, u"ello"_s, 0, {0, u"h"_s, {}}},
        ChangeCase{"replaced_selection", u"a xyz b"_s, u"a q b"_s, 3, {2, u"xyz"_s, u"q"_s}},
        ChangeCase{"everything", u"abc"_s, u"xyz"_s, 3, {0, u"abc"_s, u"xyz"_s}},
        ChangeCase{"nothing", u"same"_s, u"same"_s, 2, {2, {}, {}}},
        ChangeCase{"from_empty", QString(), u"ab"_s, 2, {0, {}, u"ab"_s}},
        ChangeCase{"to_empty", u"ab"_s, QString(), 0, {0, u"ab"_s, {}}},
        ChangeCase{"emoji_removed_whole", u"a\U0001F600b"_s, u"ab"_s, 1, {1, u"\U0001F600"_s, {}}},
        // Two emoji sharing their high surrogate: the change never starts inside a pair.
        ChangeCase{"emoji_beside_emoji",
                   u"\U0001F600"_s,
                   u"\U0001F601"_s,
                   2,
                   {0, u"\U0001F600"_s, u"\U0001F601"_s}},
        ChangeCase{"combining_mark", u"e"_s, u"e\u0301"_s, 2, {1, {}, u"\u0301"_s}},
        ChangeCase{"commit_replacing_a_word",
                   u"one tow three"_s,
                   u"one two three"_s,
                   7,
                   {5, u"ow"_s, u"wo"_s}}),
    [](const auto &info) { return std::string(info.param.name); });
