/*
 * Tests the settings store kept in a text file, from when it writes to how it escapes and parses
 * lines, and how typed values turn into text and back. The store tests point a store at a file in
 * a temporary directory, then either put raw bytes there and call read(), or set values, call
 * write() and compare the bytes. The dirty flag links the two directions, since it decides whether
 * write() touches the disk. The conversion tests need no file and call the text functions
 * directly, with tables of cases where many inputs share one check.
 */
#include <gtest/gtest.h>

#include "storage/settings.h"

#include "support/printers.h"
#include "tst_prefstesting.h"

#include <QLocale>

#include <cmath>
#include <limits>

using namespace Qix;
using namespace Qt::StringLiterals;
using prefstesting::readFile;
using prefstesting::writeFile;

namespace {

class SettingsStore : public testing::Test
{
protected:
    // setFile() only names the path. No file exists yet, which the first test relies on.
    void SetUp() override { store.setFile(file()); }
    void TearDown() override { QLocale::setDefault(QLocale::c()); }
    QString file() const { return QDir(m_dir.path()).filePath(u"Settings"_s); }

    // Declared before the store, so it is destroyed after it, and the directory outlives its user.
    QTemporaryDir m_dir;
    Settings store;
};

} // namespace

// A clean store reports success from write() without creating a file, and a real write clears the
// dirty flag.
TEST_F(SettingsStore, writes_only_after_a_change)
{
    ASSERT_TRUE(store.write());
    EXPECT_FALSE(QFile::exists(file())) << "an unchanged store must not create its file";

    store.set(u"a"_s, u"1"_s);
    EXPECT_TRUE(store.isDirty());
    ASSERT_TRUE(store.write());
    EXPECT_FALSE(store.isDirty());
    EXPECT_EQ(readFile(file()), QByteArray("a=1\n"));

    // Reading gives a known clean state in which the value is the text 1, so the integer set next
    // is compared with text.
    writeFile(file(), "a=1\n");
    ASSERT_TRUE(store.read());
    store.set(u"A"_s, qint64(1)); // same key whatever its case, same written text
    EXPECT_FALSE(store.isDirty());
    store.set(u"a"_s, qint64(2));
    EXPECT_TRUE(store.isDirty());
    // Setting "A" and then "a" reached the same entry and did not add a second one.
    EXPECT_EQ(store.getDictionary().count(), 1);
}

TEST_F(SettingsStore, escaped_keys_and_values_survive_the_file)
{
    const QString key = u"k=ey"_s;
    // Holds each character that needs an escape, and ends in a literal backslash and n, which must
    // not come back as a line feed.
    const QString value = u"a=b\\c\r\nd\\n"_s;
    store.set(key, value);
    ASSERT_TRUE(store.write());
    // The equals sign becomes \e and a backslash becomes \/, so the literal backslash and n is
    // written \/n while a real line feed is \n.
    EXPECT_EQ(readFile(file()), QByteArray("k\\eey=a\\eb\\/c\\r\\nd\\/n\n"));

    // A second store is used so that the value must come from the file and not from memory.
    Settings again;
    again.setFile(file());
    ASSERT_TRUE(again.read());
    EXPECT_EQ(again.get(key).value().toString(), value);
}

TEST_F(SettingsStore, reads_every_line_ending_and_odd_lines)
{
    // CR LF, a lone CR and a lone LF each end a line. A line without a separator is a key with
    // empty text, one that starts with the separator has the empty key, and text after a second
    // bare separator is lost.
    writeFile(file(), "a=1\r\nb=2\rc=3\nplain\n=empty key\nd=x=dropped\n");
    ASSERT_TRUE(store.read());
    EXPECT_EQ(store.getDefault(u"a"_s, {}).toString(), u"1"_s);
    EXPECT_EQ(store.getDefault(u"b"_s, {}).toString(), u"2"_s);
    EXPECT_EQ(store.getDefault(u"c"_s, {}).toString(), u"3"_s);
    EXPECT_TRUE(store.exists(u"plain"_s));
    // The default "?" is not returned, because the key exists and its text is merely empty.
    EXPECT_EQ(store.getDefault(u"plain"_s, u"?"_s).toString(), QString());
    EXPECT_EQ(store.getDefault(QString(), {}).toString(), u"empty key"_s);
    EXPECT_EQ(store.getDefault(u"d"_s, {}).toString(), u"x"_s);
    EXPECT_EQ(store.getDictionary().count(), 6);
}

// A failed read leaves both the entries and the dirty flag, so unsaved changes survive it. A
// successful read drops what the file lacks and leaves the store clean.
TEST_F(SettingsStore, read_replaces_the_entries_and_a_missing_file_keeps_them)
{
    store.set(u"kept"_s, u"yes"_s);
    const QString missing = file() + u".missing"_s;
    store.setFile(missing);
    const Result<void> failed = store.read();
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.error().code, ErrorCode::NotFound);
    EXPECT_TRUE(store.exists(u"kept"_s));
    EXPECT_TRUE(store.isDirty());

    writeFile(file(), "other=1\n");
    store.setFile(file());
    ASSERT_TRUE(store.read());
    EXPECT_FALSE(store.exists(u"kept"_s));
    EXPECT_FALSE(store.isDirty());
}

// Asking with a default inserts nothing, so a lookup cannot cause a later write.
TEST_F(SettingsStore, get_fails_for_a_missing_key_and_get_default_stores_nothing)
{
    const Result<QVariant> missing = store.get(u"none"_s);
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().code, ErrorCode::NotFound);
    EXPECT_EQ(store.getDefault(u"none"_s, u"d"_s).toString(), u"d"_s);
    EXPECT_FALSE(store.exists(u"none"_s));
    EXPECT_FALSE(store.isDirty());
}

// The parent folder does not exist, so the file cannot be created. Staying dirty matters because a
// clean store would skip the next write().
TEST_F(SettingsStore, a_failed_write_keeps_the_store_changed)
{
    store.setFile(QDir(m_dir.path()).filePath(u"no/such/folder/Settings"_s));
    store.set(u"a"_s, u"1"_s);
    EXPECT_FALSE(store.write());
    EXPECT_TRUE(store.isDirty());
}

// One value, the locale it is written under and the text expected. The name becomes part of the
// test name, so it must be unique and hold only letters, digits and underscores.
struct TextFormCase
{
    const char *name;
    const char *locale;
    QVariant value;
    QString expected;
};

class SettingsTextForm : public testing::TestWithParam<TextFormCase>
{
protected:
    // The default locale belongs to the whole process, so a German case would otherwise change
    // later tests.
    void TearDown() override { QLocale::setDefault(QLocale::c()); }
};

TEST_P(SettingsTextForm, writes_values_in_the_older_forms)
{
    const TextFormCase &c = GetParam();
    QLocale::setDefault(QLocale(QString::fromLatin1(c.locale)));
    EXPECT_EQ(Settings().toString(c.value), c.expected);
}

// Doubles are rounded to five decimals, then lose trailing zeros and a leading zero but keep the
// separator: 2.0000049 becomes 2.00000 and then "2.", and -0.25 becomes "-.25". Integers get no
// grouping even under de_DE. The colour 0x80ff8000 gives ff, 80 and 00 as 255,128,0, without its
// top byte.
INSTANTIATE_TEST_SUITE_P(
    Forms, SettingsTextForm,
    testing::Values(TextFormCase{"third", "C", 1.0 / 3, u".33333"_s},
                    TextFormCase{"third_decimal_comma", "de_DE", 1.0 / 3, u",33333"_s},
                    TextFormCase{"whole_double", "C", 123456.0, u"123456."_s},
                    TextFormCase{"negative_fraction", "C", -0.25, u"-.25"_s},
                    TextFormCase{"rounded_to_five", "C", 2.0000049, u"2."_s},
                    TextFormCase{"zero", "C", 0.0, u"0."_s},
                    TextFormCase{"integer", "de_DE", QVariant(qint64(-1234567)), u"-1234567"_s},
                    TextFormCase{"unsigned", "C", QVariant(std::numeric_limits<quint64>::max()),
                                 u"18446744073709551615"_s},
                    TextFormCase{"boolean", "C", QVariant(true), u"True"_s},
                    TextFormCase{"colour", "C", QVariant::fromValue(SettingsColor{0x80ff8000}),
                                 u"255,128,0"_s},
                    TextFormCase{"text", "C", QVariant(u"as is"_s), u"as is"_s}),
    [](const auto &info) { return std::string(info.param.name); });

struct NumberCase
{
    const char *name;
    QString text;
    double expected;
};

class SettingsNumberText : public testing::TestWithParam<NumberCase>
{
};

TEST_P(SettingsNumberText, reads_numbers_with_either_decimal_separator)
{
    const NumberCase &c = GetParam();
    EXPECT_DOUBLE_EQ(Settings::textToDouble(c.text), c.expected);
    // Truncation goes toward zero, so "-2.9" must give -2 and not -3.
    EXPECT_EQ(Settings::textToInteger(c.text), qint64(std::trunc(c.expected)));
}

// Leading blanks are skipped and reading stops where the number ends, so " 3.7 x" is 3.7. Text
// without a number gives 0.
INSTANTIATE_TEST_SUITE_P(Numbers, SettingsNumberText,
                         testing::Values(NumberCase{"comma", u"0,5"_s, 0.5},
                                         NumberCase{"comma_negative", u"-1,25"_s, -1.25},
                                         NumberCase{"point_only", u".5"_s, 0.5},
                                         NumberCase{"trailing_point", u"123456."_s, 123456},
                                         NumberCase{"blanks_and_tail", u" 3.7 x"_s, 3.7},
                                         NumberCase{"truncates", u"-2.9"_s, -2.9},
                                         NumberCase{"no_number", u"abc"_s, 0},
                                         NumberCase{"empty", QString(), 0}),
                         [](const auto &info) { return std::string(info.param.name); });

// Shares its name with the parameterised suite without clashing, since those tests are registered
// under the Numbers prefix.
TEST(SettingsNumberText, whole_numbers_read_exactly_and_are_held_at_the_64_bit_ends)
{
    // This is 2^53 + 1, which a double cannot hold. A detour through double would give a number
    // ending in 992.
    EXPECT_EQ(Settings::textToInteger(u"9007199254740993"_s), 9007199254740993);
    EXPECT_EQ(Settings::textToInteger(u"-9223372036854775808"_s),
              std::numeric_limits<qint64>::min());
    EXPECT_EQ(Settings::textToInteger(u"9223372036854775807,9"_s),
              std::numeric_limits<qint64>::max());
    EXPECT_EQ(Settings::textToInteger(u"123456789012345678901234"_s),
              std::numeric_limits<qint64>::max());
    EXPECT_EQ(Settings::textToInteger(u"-99999999999999999999"_s),
              std::numeric_limits<qint64>::min());
    // Right at the ends, and one step past them.
    EXPECT_EQ(Settings::textToInteger(u"9223372036854775807"_s),
              std::numeric_limits<qint64>::max());
    EXPECT_EQ(Settings::textToInteger(u"9223372036854775808"_s),
              std::numeric_limits<qint64>::max());
    // One step inside the lower end must come back unchanged, which shows that the limit does not
    // set in too early.
    EXPECT_EQ(Settings::textToInteger(u"-9223372036854775807"_s),
              std::numeric_limits<qint64>::min() + 1);
    EXPECT_EQ(Settings::textToInteger(u"-9223372036854775809"_s),
              std::numeric_limits<qint64>::min());
    EXPECT_EQ(Settings::valueToInteger(QVariant(quint64(9223372036854775807ull))),
              std::numeric_limits<qint64>::max());
    // 2^63 is one more than a qint64 holds. A plain cast would turn it negative.
    EXPECT_EQ(Settings::valueToInteger(QVariant(quint64(9223372036854775808ull))),
              std::numeric_limits<qint64>::max());
}

TEST(SettingsBooleanText, reads_true_in_any_case_and_non_zero_numbers)
{
    EXPECT_TRUE(Settings::textToBoolean(u"True"_s));
    EXPECT_TRUE(Settings::textToBoolean(u"TRUE"_s));
    EXPECT_TRUE(Settings::textToBoolean(u"1"_s));
    EXPECT_FALSE(Settings::textToBoolean(u"False"_s));
    EXPECT_FALSE(Settings::textToBoolean(u"0"_s));
    EXPECT_FALSE(Settings::textToBoolean(QString()));
}
