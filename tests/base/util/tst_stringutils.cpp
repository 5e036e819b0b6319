/*
 * Checks printf-like formatting, size texts, repetition, splitting by pattern and simple text
 * searches. Formatting depends on the default locale, which the whole process shares, so those
 * tests run in a fixture that sets the C locale and restores the earlier one afterwards. A table
 * covers the format grammar, and separate tests cover 64-bit integers, huge widths and a German
 * locale. The remaining tests need no locale and use no fixture.
 */
#include "base/util/stringutils.h"

#include "support/printers.h"

#include <QLocale>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace Qix::StringUtils;

namespace {

class CLocale : public testing::Test
{
protected:
    void SetUp() override
    {
        // QLocale() takes the default in force at this moment, so it has to be saved before
        // setDefault replaces it.
        m_saved = QLocale();
        QLocale::setDefault(QLocale::c());
    }
    void TearDown() override { QLocale::setDefault(m_saved); }

private:
    QLocale m_saved;
};

struct SprintfCase
{
    const char *name;
    QString format;
    QVariantList values;
    QString expected;
};

// CLocale already derives from testing::Test, so only the parameter interface is added.
// TestWithParam would bring in a second Test base.
class SprintfTable : public CLocale, public testing::WithParamInterface<SprintfCase>
{
};

TEST_P(SprintfTable, formats_by_its_own_grammar)
{
    const SprintfCase &c = GetParam();
    EXPECT_EQ(SprintfList(c.format, c.values), c.expected);
}

// Width for %f covers the part before the decimal separator: "%8.2f" of 3.14159 gives eight
// characters, then ".14", eleven in all. For %d the sign counts towards the width, so "%05d" of
// -42 is "-0042". Text that is no valid specifier stays as it is and takes no value, but "%5%"
// does take one. Once the values run out, the rest of the format is left as written.
INSTANTIATE_TEST_SUITE_P(
    Specifiers, SprintfTable,
    testing::Values(SprintfCase{"strings", u"%s-%s.%s"_s, {u"a"_s, u"b"_s, u"c"_s}, u"a-b.c"_s},
                    SprintfCase{"widths", u"%5s|%-5s|"_s, {u"ab"_s, u"cd"_s}, u"   ab|cd   |"_s},
                    SprintfCase{"apostrophe_pad", u"%'*6s"_s, {u"ab"_s}, u"****ab"_s},
                    SprintfCase{"slash_s_pad", u"%/s4s"_s, {u"ab"_s}, u"ssab"_s},
                    SprintfCase{"zero_pad_text", u"%05s"_s, {u"ab"_s}, u"000ab"_s},
                    SprintfCase{"zero_pad_d", u"%05d"_s, {42}, u"00042"_s},
                    SprintfCase{"zero_pad_negative", u"%05d"_s, {-42}, u"-0042"_s},
                    SprintfCase{"space_pad_negative", u"%5d"_s, {-42}, u"  -42"_s},
                    SprintfCase{"left_then_width", u"%-05d"_s, {42}, u"42   "_s},
                    SprintfCase{"float_width", u"%8.2f"_s, {3.14159}, u"       3.14"_s},
                    SprintfCase{"float_zero_pad", u"%08.2f"_s, {3.14159}, u"00000003.14"_s},
                    SprintfCase{"float_no_decimals", u"%.0f"_s, {2.4}, u"2"_s},
                    SprintfCase{"float_default", u"%f"_s, {1.5}, u"1.500000"_s},
                    SprintfCase{"float_negative", u"%.1f"_s, {-0.25}, u"-0.3"_s},
                    SprintfCase{"sci", u"%e"_s, {1234.5}, u"1.234500e+03"_s},
                    SprintfCase{"sci_small", u"%.2e"_s, {0.000123}, u"1.23e-04"_s},
                    SprintfCase{"hex", u"%x %X"_s, {255, 255}, u"ff FF"_s},
                    SprintfCase{"octal_binary", u"%o %b"_s, {8, 5}, u"10 101"_s},
                    SprintfCase{"char", u"%c"_s, {65}, u"A"_s},
                    SprintfCase{"char_never_padded", u"%5c"_s, {65}, u"A"_s},
                    SprintfCase{"unsigned_drops_sign", u"%u"_s, {-7}, u"7"_s},
                    SprintfCase{"precision_ignored_d", u"%.2d"_s, {5}, u"5"_s},
                    SprintfCase{"text_never_cut", u"%.2s"_s, {u"abcdef"_s}, u"abcdef"_s},
                    SprintfCase{"double_rounds_d", u"%d"_s, {2.5}, u"3"_s},
                    SprintfCase{"missing_value_stops", u"%d and %d"_s, {1}, u"1 and %d"_s},
                    SprintfCase{"extra_values", u"%d"_s, {1, 2}, u"1"_s},
                    SprintfCase{"no_values", u"%d"_s, {}, u"%d"_s},
                    SprintfCase{"unknown_conv", u"%q"_s, {1}, u"%q"_s},
                    SprintfCase{"percent_in_text", u"100% done"_s, {1}, u"100% done"_s},
                    SprintfCase{"precision_without_digit", u"%.d"_s, {1}, u"%.d"_s},
                    SprintfCase{"empty", QString(), {1}, QString()},
                    SprintfCase{"value_not_rescanned", u"%s|%s"_s, {u"%d"_s, u"x"_s}, u"%d|x"_s},
                    SprintfCase{"value_not_rescanned_wide",
                                u"\u00e9\u00e9 %s %s"_s,
                                {u"%s"_s, u"y"_s},
                                u"\u00e9\u00e9 %s y"_s},
                    SprintfCase{"percent_consumes_value", u"%5%|%s"_s, {1, u"a"_s}, u"     |a"_s}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(CLocale, sprintf_prints_64_bit_integers_exactly)
{
    // 2^53 + 1 is the first positive integer a double cannot hold. A detour through double would
    // print a number ending in 992.
    const qint64 big = (qint64(1) << 53) + 1;
    EXPECT_EQ(Sprintf(u"%d"_s, big), u"9007199254740993"_s);
    EXPECT_EQ(Sprintf(u"%u"_s, big), u"9007199254740993"_s);
    EXPECT_EQ(Sprintf(u"%d"_s, std::numeric_limits<qint64>::min()), u"-9223372036854775808"_s);
    // %u prints the magnitude. Here that is 2^63, one more than qint64 can hold, so negating the
    // value as signed would overflow.
    EXPECT_EQ(Sprintf(u"%u"_s, std::numeric_limits<qint64>::min()), u"9223372036854775808"_s);
    // The sign, three zeros and sixteen digits make up the width of 20.
    EXPECT_EQ(Sprintf(u"%020d"_s, -big), u"-0009007199254740993"_s);
    EXPECT_EQ(Sprintf(u"%d"_s, std::numeric_limits<quint64>::max()), u"18446744073709551615"_s);
    // Digits passed as text also have to be read as an integer, not by way of a double.
    EXPECT_EQ(Sprintf(u"%d"_s, u"9007199254740993"_s), u"9007199254740993"_s);
    // Doubles beyond the 64-bit range saturate in the radix forms.
    EXPECT_EQ(Sprintf(u"%x"_s, 1e30), u"ffffffffffffffff"_s);
    // 1e19 lies between 2^63 and 2^64, so it is too big for a signed integer but still prints
    // exactly as an unsigned one.
    EXPECT_EQ(Sprintf(u"%x"_s, 1e19), u"8ac7230489e80000"_s);
    EXPECT_EQ(Sprintf(u"%x"_s, -1e30), u"8000000000000000"_s);
    EXPECT_EQ(Sprintf(u"%x"_s, std::nan("")), u"0"_s);
    EXPECT_EQ(Sprintf(u"%s %s [%s] %s"_s, "a", u"b"_s, "c", 4), u"a b [c] 4"_s);
}

TEST_F(CLocale, sprintf_holds_a_huge_width_to_the_cap_instead_of_exhausting_memory)
{
    // The width asked for does not even fit in 32 bits. The result stops at 65536 characters, with
    // the sign included in that count.
    const QString text = Sprintf(u"%099999999999d"_s, -5);
    EXPECT_EQ(text.size(), 65536);
    EXPECT_TRUE(text.startsWith(u"-000"_s));
    EXPECT_TRUE(text.endsWith(u"005"_s));
    // The cap applies to the single field, so the bar after it brings the total to 65537.
    EXPECT_EQ(Sprintf(u"%-99999999999s|"_s, u"ab"_s).size(), 65537);
    // Just under the cap, a zero-padded negative number still puts its sign first.
    const QString wide = Sprintf(u"%05000d"_s, -42);
    EXPECT_EQ(wide.size(), 5000);
    EXPECT_TRUE(wide.startsWith(u"-0"_s));
}

TEST_F(CLocale, sprintf_uses_the_locale_decimal_separator)
{
    // This replaces the C locale set in SetUp. TearDown still restores the saved one, even after a
    // failed check.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(Sprintf(u"%.2f"_s, 3.14159), u"3,14"_s);
    EXPECT_EQ(formatSize(1536), u"1,5 KB"_s);
}

TEST_F(CLocale, format_size_steps_through_units)
{
    // A unit is left only when the amount exceeds 1024: 1024 stays in bytes, while 1025 becomes
    // "1.0 KB". TB is the last unit, so 2^60 bytes give 2^60 / 2^40 = 1048576.0 TB. A small
    // negative amount stays in bytes.
    const std::pair<qint64, const char *> cases[] = {
        {0, "0 bytes"},
        {-5, "-5 bytes"},
        {1024, "1024 bytes"},
        {1025, "1.0 KB"},
        {1536, "1.5 KB"},
        {qint64(1024) * 1024, "1024.0 KB"},
        {qint64(1024) * 1024 + 1, "1.0 MB"},
        {qint64(1) << 50, "1024.0 TB"},
        {qint64(1) << 60, "1048576.0 TB"},
    };
    for (const auto &[bytes, text] : cases)
        EXPECT_EQ(formatSize(bytes), QString::fromLatin1(text)) << bytes;
}

TEST(Repeat, repeats_and_refuses_huge_counts)
{
    EXPECT_EQ(*Repeat(u"ab"_s, 3), u"ababab"_s);
    EXPECT_EQ(*Repeat(u"ab"_s, 0), QString());
    EXPECT_EQ(*Repeat(u"ab"_s, -1), QString());
    EXPECT_EQ(*Repeat(QString(), 5), QString());
    // Twice this count overflows qint64, so the size must be tested without multiplying first.
    const auto huge = Repeat(u"ab"_s, std::numeric_limits<qint64>::max());
    ASSERT_FALSE(huge);
    EXPECT_EQ(huge.error().code, Qix::ErrorCode::InvalidInput);
    // Three characters times this count is 2^63 - 2, which still fits in qint64. A test for
    // overflow of the product alone would let it through, so the limit has to be lower.
    EXPECT_FALSE(Repeat(u"abc"_s, (qint64(1) << 62) / 3 * 2));
}

TEST(SplitByRegEx, keeps_pieces_and_matches)
{
    // Pieces and matches alternate, beginning and ending with a piece. A match at either edge
    // therefore leaves an empty string there: "1a" gives "", "1", "a". Empty text gives one empty
    // piece.
    const std::pair<QString, QStringList> cases[] = {
        {u"a1b22c"_s, {u"a"_s, u"1"_s, u"b"_s, u"22"_s, u"c"_s}},
        {u"1a"_s, {QString(), u"1"_s, u"a"_s}},
        {u"a1"_s, {u"a"_s, u"1"_s, QString()}},
        {u"abc"_s, {u"abc"_s}},
        {QString(), {QString()}},
    };
    for (const auto &[text, pieces] : cases)
        EXPECT_EQ(*SplitByRegExIncludingMatch(text, u"\\d+"_s), pieces) << text.toStdString();
    // An unclosed group is an invalid pattern and comes back as an error.
    EXPECT_FALSE(SplitByRegExIncludingMatch(u"a"_s, u"("_s));
    // An empty-matching pattern must still end.
    EXPECT_EQ(SplitByRegExIncludingMatch(u"ab"_s, u"x*"_s)->join(QString()), u"ab"_s);
}

TEST(TextTests, starts_with_ignores_case_contains_b_does_not)
{
    EXPECT_TRUE(StartsWith(u"Page 1"_s, u"page"_s));
    EXPECT_FALSE(StartsWith(u"ab"_s, u"abc"_s));
    // An empty search text is found in any text, for StartsWith and for ContainsB below.
    EXPECT_TRUE(StartsWith(u"ab"_s, QString()));
    EXPECT_TRUE(ContainsB(u"Abc"_s, u"b"_s));
    EXPECT_FALSE(ContainsB(u"Abc"_s, u"B"_s));
    EXPECT_TRUE(ContainsB(u"x"_s, QString()));
    EXPECT_FALSE(ContainsB(QString(), u"a"_s));
}

} // namespace
