/*
 * Checks placeholder filling, colour and hex conversion, slugs and the changing of file
 * extensions. Most tests compare a result with fixed text, and failures are checked either as an
 * error result or, for colours, as the value 0. The last test also installs a log window of its
 * own, to show that a rejected extension is both logged and returned with the same words.
 */
#include "base/util/textutilities.h"

#include "base/logger.h"
#include "base/logwindow.h"

#include "support/printers.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Qt::StringLiterals;
using namespace Qix::TextUtilities;

namespace {

struct FormatCase
{
    const char *name;
    QString pattern;
    QStringList values;
    QString expected;
};

class FormatString : public testing::TestWithParam<FormatCase>
{
};

TEST_P(FormatString, fills_placeholders_in_order)
{
    const FormatCase &c = GetParam();
    EXPECT_EQ(coreStringFormat(c.pattern, c.values), c.expected);
}

// Only an exact {} is a placeholder. In "{{}}" the inner pair is filled and the outer braces stay,
// giving "{v}", while "{0}" is plain text. A placeholder without a value becomes empty, and a {}
// inside an inserted value is not filled again.
INSTANTIATE_TEST_SUITE_P(
    Placeholders, FormatString,
    testing::Values(FormatCase{"two",
                               u"Could not open {}: {}"_s,
                               {u"a.txt"_s, u"denied"_s},
                               u"Could not open a.txt: denied"_s},
                    FormatCase{"missing_value_vanishes", u"[{}] {}"_s, {u"x"_s}, u"[x] "_s},
                    FormatCase{"extra_values_ignored", u"{}"_s, {u"a"_s, u"b"_s}, u"a"_s},
                    FormatCase{"no_placeholder", u"plain"_s, {u"a"_s}, u"plain"_s},
                    FormatCase{"adjacent", u"{}{}"_s, {u"a"_s, u"b"_s}, u"ab"_s},
                    FormatCase{"braces_around", u"{{}}"_s, {u"v"_s}, u"{v}"_s},
                    FormatCase{"indexed_is_text", u"{0}"_s, {u"v"_s}, u"{0}"_s},
                    FormatCase{"value_not_rescanned", u"{} {}"_s, {u"{}"_s, u"b"_s}, u"{} b"_s}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(FormatString, variadic_form_matches_list_form)
{
    EXPECT_EQ(formatString(u"{}/applink/{}/"_s, u"https://x"_s, u"win"_s),
              u"https://x/applink/win/"_s);
}

TEST(ColorText, writes_and_reads_back)
{
    const quint32 orange = 0x00ff8000;
    EXPECT_EQ(colorToTextRGB(orange), u"#ff8000"_s);
    // The top byte of the number is written last in the RGBA text, so 0x00ff8000 ends in 00.
    // Reading reverses this: "#11223344" becomes 0x44112233.
    EXPECT_EQ(colorToTextRGBA(orange), u"#ff800000"_s);
    EXPECT_EQ(colorToTextRGB(0x44ff8000), u"#ff8000"_s);
    for (const QString &t : {u"#FF8000"_s, u"ff8000"_s, u"  #ff8000 "_s})
        EXPECT_EQ(textToColor(t), orange) << t.toStdString();
    EXPECT_EQ(textToColor(u"#11223344"_s), 0x44112233u);
    EXPECT_EQ(colorToTextRGBA(textToColor(u"#11223344"_s)), u"#11223344"_s);
    // Unreadable text gives 0, not an error. "#-1223344" has eight characters after the #, so a
    // length check passes it and the sign itself has to be refused.
    for (const QString &t : {u"#abc"_s, QString(), u"#GG0000"_s, u"#1234567"_s, u"#-1223344"_s})
        EXPECT_EQ(textToColor(t), 0u) << t.toStdString();
}

TEST(HexToInteger, reads_bare_digits_only)
{
    EXPECT_EQ(*hexToInteger(u"ff"_s), 255);
    EXPECT_EQ(*hexToInteger(u"FF"_s), 255);
    EXPECT_EQ(*hexToInteger(u"0"_s), 0);
    EXPECT_EQ(*hexToInteger(u"7fffffffffffffff"_s), std::numeric_limits<qint64>::max());
    // The last text has seventeen digits and stands for 2^64, beyond qint64. The others show that
    // a prefix, a sign and empty text are refused.
    for (const QString &t : {u"0x1f"_s, u"-1"_s, QString(), u"10000000000000000"_s}) {
        const auto r = hexToInteger(t);
        ASSERT_FALSE(r) << t.toStdString();
        EXPECT_EQ(r.error().code, Qix::ErrorCode::InvalidInput);
    }
}

TEST(Slugify, one_dash_per_blank_or_punctuation)
{
    // The comma and the blank each give a dash, hence two in a row, while dashes at the ends are
    // removed. Plus, dollar, bar and tilde stay, since Unicode counts them as symbols and not as
    // punctuation.
    EXPECT_EQ(slugify(u"  Hello, World!  "_s), u"hello--world"_s);
    EXPECT_EQ(slugify(u"A+B"_s), u"a+b"_s);
    EXPECT_EQ(slugify(u"--x--"_s), u"x"_s);
    EXPECT_EQ(slugify(u"snake_case"_s), u"snake-case"_s);
    EXPECT_EQ(slugify(u"Caf\u00e9 $5|~"_s), u"caf\u00e9-$5|~"_s);
}

TEST(ChangeExtension, replaces_the_last_piece)
{
    const std::pair<QString, QString> cases[]
        = {{u"a.txt"_s, u"a.md"_s}, {u"a"_s, u"a.md"_s}, {u"a."_s, u"a.md"_s}};
    for (const auto &[in, out] : cases)
        EXPECT_EQ(*changeExtension(in, u"md"_s), out);
    EXPECT_EQ(*changeExtension(u"a.b.c"_s, u"x"_s), u"a.b.x"_s);
    // The leading dot counts as the start of an extension, so the whole word after it is replaced.
    EXPECT_EQ(*changeExtension(u".profile"_s, u"x"_s), u".x"_s);

}

namespace {

struct Entry
{
    QString level;
    QString category;
    QString message;
};

// Stands in for a real log window and keeps the level, category and message of each call. The time
// is left out because it differs from run to run.
class RecordingWindow : public Qix::LogWindow
{
public:
    void log(const QDateTime &, const QString &level, const QString &category,
             const QString &message) override
    {
        entries.push_back({level, category, message});
    }
    std::vector<Entry> entries;
};

} // namespace

TEST(ChangeExtension, bad_extension_logs_and_returns_the_assertion_text)
{
    RecordingWindow window;
    Qix::Logger::setLogWindow(&window);
    const auto blank = changeExtension(u"a.txt"_s, QString());
    const auto dotted = changeExtension(u"a.txt"_s, u"m.d"_s);
    // The logger must let go of the window before it goes out of scope. This comes before the
    // checks because a failed ASSERT returns at once and would leave the logger pointing at a
    // destroyed object.
    Qix::Logger::setLogWindow(nullptr);

    ASSERT_FALSE(blank);
    EXPECT_EQ(blank.error().detail, u"Assertion error: extension cannot be blank"_s);
    ASSERT_FALSE(dotted);
    EXPECT_EQ(dotted.error().detail, u"Assertion error: extension cannot contain dots"_s);
    // The loop and the checks below index two entries, so a different count has to end the test
    // here.
    ASSERT_EQ(window.entries.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(window.entries[i].level, u"ERROR"_s);
        EXPECT_EQ(window.entries[i].category, u"assert"_s);
    }
    EXPECT_EQ(window.entries[0].message, blank.error().detail);
    EXPECT_EQ(window.entries[1].message, dotted.error().detail);
}

} // namespace
