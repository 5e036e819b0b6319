/*
 * Checks how ZYL_DictionaryFile turns a Dictionary into lines of key=value text and back, and how
 * it reads and writes numbers whatever the locale. The parameterized suites hold tables of cases
 * with the exact text or number expected; the single tests cover line endings, order, files on
 * disk and refusals. Text usually goes from toData() through the loaded() helper into a new
 * Dictionary, which is compared by lookup or, through entriesOf(), as an ordered list. The last
 * test feeds damaged bytes to the loader and demands that whatever it accepts survives a second
 * trip.
 */
#include <gtest/gtest.h>

#include "base/testresults.h"
#include "storage/zyl_dictionaryfile.h"

#include "support/printers.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>

#include <cmath>
#include <limits>
#include <random>

using namespace Qix;
using namespace Qt::StringLiterals;

namespace {

using Order = ZYL_DictionaryFile::Order;

// Parses data into a fresh dictionary. The check is an EXPECT because a failing ASSERT returns
// without a value and so can't stand in a function that returns one; after a failed load the test
// goes on with whatever d holds.
Dictionary loaded(const QByteArray &data)
{
    Dictionary d;
    EXPECT_TRUE(ZYL_DictionaryFile().loadData(d, data));
    return d;
}

// Lists the entries in stored order with their keys as spelled, so comparing two lists also
// catches a changed order or a changed letter case, which lookup() lets pass.
QList<std::pair<QString, QVariant>> entriesOf(const Dictionary &d)
{
    QList<std::pair<QString, QVariant>> result;
    for (const Dictionary::Entry &e : d)
        result.append({e.key, e.value});
    return result;
}

// GoogleTest builds a new fixture object for each test, so no test sees files left by another.
class DictionaryFileTest : public testing::Test
{
protected:
    QString path(const QString &name) const { return QDir(m_dir.path()).filePath(name); }
    // An unreadable file gives a marker text instead of an empty array, so it can't pass for an
    // empty file.
    QByteArray contentOf(const QString &name) const
    {
        QFile f(path(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
    }

    // Deletes the folder with its files when the fixture is destroyed.
    QTemporaryDir m_dir;
};

} // namespace

// One entry and the line it must become.
struct EscapeCase
{
    // Becomes part of the test's name, so it may hold only letters, digits and underscores and
    // must be unique in its table.
    const char *name;
    QString key;
    QString value;
    // Without the line break, which the test adds.
    QByteArray line;
};

class DictionaryFileEscapes : public testing::TestWithParam<EscapeCase>
{
};

// Compares the bytes with the written-out line before reading them back: a mistake made alike in
// writer and reader would survive the round trip alone.
TEST_P(DictionaryFileEscapes, writes_one_line_and_reads_it_back)
{
    const EscapeCase &c = GetParam();
    ZYL_DictionaryFile file;
    const QByteArray data = file.toData(Dictionary{{c.key, c.value}}, Order::Sorted);
    EXPECT_EQ(data, c.line + "\n");
    const Dictionary back = loaded(data);
    ASSERT_EQ(back.count(), 1);
    EXPECT_EQ(back.key(0), c.key);
    EXPECT_EQ(back.lookup(c.key, {}), QVariant(c.value));
}

// A backslash is written as \/, an equals sign as \e, a line feed as \n and a carriage return as
// \r, so an entry stays on one line and its only bare equals sign is the separator. For example
// a=b\c becomes a\eb\/c. As the backslash itself is escaped, a value of backslash and letter n is
// written \/n and can't be taken for a line feed. Blanks around key and value are kept. The
// unicode literal is split because the e after \x9f is a hex digit and would be read as part of
// that escape.
INSTANTIATE_TEST_SUITE_P(Storage, DictionaryFileEscapes,
                         testing::Values(EscapeCase{"equals_backslash_line_break", u"k"_s,
                                                    u"a=b\\c\nd\r\ne"_s, "k=a\\eb\\/c\\nd\\r\\ne"},
                                         EscapeCase{"equals_in_key", u"x=y"_s, u"v"_s, "x\\ey=v"},
                                         EscapeCase{"backslash_then_n", u"k"_s, u"\\n"_s, "k=\\/n"},
                                         EscapeCase{"backslash_before_escapes", u"k"_s,
                                                    u"\\\n\\=\\e"_s, "k=\\/\\n\\/\\e\\/e"},
                                         EscapeCase{"blanks_stay", u" key "_s, u"  value "_s,
                                                    " key =  value "},
                                         EscapeCase{"unicode", u"name"_s, u"Grüße 日本"_s,
                                                    "name=Gr\xc3\xbc\xc3\x9f"
                                                    "e \xe6\x97\xa5\xe6\x9c\xac"},
                                         EscapeCase{"empty_value", u"k"_s, QString(), "k="}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(DictionaryFile, byte_order_marks_are_dropped_wherever_they_stand)
{
    // The literals are split after each mark because the f of "first" and the c of "cond" are hex
    // digits and would extend the escape \xbf.
    const Dictionary d = loaded("\xef\xbb\xbf"
                                "first=1\nse\xef\xbb\xbf"
                                "cond=2");
    EXPECT_EQ(d.keys(), (QStringList{u"first"_s, u"second"_s}));

    // The writer drops the mark too, so an entry holding one comes back with a different key or
    // value than it was saved with.
    const QByteArray data
        = ZYL_DictionaryFile().toData(Dictionary{{u"a\ufeffb"_s, u"\ufeffv"_s}}, Order::AsStored);
    EXPECT_EQ(data, "ab=v\n");
}

TEST(DictionaryFile, every_kind_of_line_ending_ends_a_line)
{
    // The \r\n pair counts as one ending; taken as two it would add a blank line and with it an
    // entry with an empty key. The ending after the last line adds no entry either.
    const Dictionary d = loaded("a=1\r\nb=2\nc=3\rd=4\r\n");
    EXPECT_EQ(entriesOf(d),
              (QList<std::pair<QString, QVariant>>{
                  {u"a"_s, u"1"_s}, {u"b"_s, u"2"_s}, {u"c"_s, u"3"_s}, {u"d"_s, u"4"_s}}));
}

TEST(DictionaryFile, odd_lines_still_give_entries)
{
    // A line without an equals sign is a key with an empty value, and text after a second bare
    // equals sign is lost. The blank line first makes an entry with an empty key, which "=rest"
    // then fills in place. Keys match without regard to case: DUP=2 changes the value of dup,
    // while the first spelling and position stay.
    const Dictionary d = loaded("plain\n\n=rest\nk=v=dropped\ndup=1\nDUP=2\nlast");
    EXPECT_EQ(entriesOf(d), (QList<std::pair<QString, QVariant>>{{u"plain"_s, QString()},
                                                                 {QString(), u"rest"_s},
                                                                 {u"k"_s, u"v"_s},
                                                                 {u"dup"_s, u"2"_s},
                                                                 {u"last"_s, QString()}}))
        << "a blank line is the empty key, later lines win";
}

TEST(DictionaryFile, saving_writes_the_chosen_order_and_text_forms)
{
    // The value is cast to qint64 before the shift, as shifting a plain int by 62 is undefined.
    Dictionary d{{u"b"_s, 5}, {u"A"_s, 2.5}, {u"c"_s, qint64(1) << 62}, {u"d"_s, true}};
    ZYL_DictionaryFile file;
    EXPECT_EQ(file.toData(d, Order::Sorted), "A=2.5\nb=5\nc=4611686018427387904\nd=true\n");
    // AsStored keeps the order in which the entries were put in, here b, A, c, d.
    EXPECT_EQ(file.toData(d, Order::AsStored), "b=5\nA=2.5\nc=4611686018427387904\nd=true\n");

    const Dictionary back = loaded(file.toData(d, Order::Sorted));
    EXPECT_EQ(back.lookup(u"b"_s, {}), QVariant(u"5"_s)) << "every value reads back as text";
    // The type is not stored in the file, so the caller must convert the text. Looking up "a"
    // finds the key "A".
    EXPECT_EQ(ZYL_DictionaryFile::stringToDouble(back.lookup(u"a"_s, {}).toString()), 2.5);
    EXPECT_EQ(ZYL_DictionaryFile::stringToInteger(back.lookup(u"c"_s, {}).toString()), qint64(1)
                                                                                           << 62);
}

TEST_F(DictionaryFileTest, loading_adds_to_the_dictionary_and_a_missing_file_changes_nothing)
{
    Dictionary d{{u"kept"_s, u"1"_s}};
    ZYL_DictionaryFile file;
    // A failed load reports its error code and leaves the entries already in d untouched.
    const Result<void> missing = file.load(d, path(u"missing.qixntr"_s));
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().code, ErrorCode::NotFound);
    EXPECT_EQ(d.count(), 1);

    // Loading does not clear the dictionary first, so "kept" stays and "new" is added after it.
    ASSERT_TRUE(file.save(Dictionary{{u"new"_s, u"2"_s}}, path(u"doc.qixntr"_s), Order::Sorted));
    ASSERT_TRUE(file.load(d, path(u"doc.qixntr"_s)));
    EXPECT_EQ(d.keys(), (QStringList{u"kept"_s, u"new"_s}));
    EXPECT_FALSE(file.load(d, m_dir.path())) << "a folder is no document";
}

TEST_F(DictionaryFileTest, text_that_is_not_utf8_is_refused_and_changes_nothing)
{
    Dictionary d{{u"kept"_s, u"1"_s}};
    QFile f(path(u"latin1.qixntr"_s));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // These bytes are Latin-1; 0xfc never occurs in UTF-8. The literal is split because the e
    // would otherwise be read as part of the escape \xdf.
    f.write("name=Gr\xfc\xdf"
            "e\n");
    // Closing flushes the buffered bytes to disk; without it the load could see an empty file.
    f.close();
    const Result<void> read = ZYL_DictionaryFile().load(d, f.fileName());
    ASSERT_FALSE(read);
    EXPECT_EQ(read.error().code, ErrorCode::InvalidInput);
    // The detail must name the file, so that the user can tell which document was refused.
    EXPECT_TRUE(read.error().detail.contains(u"latin1.qixntr"_s));
    EXPECT_EQ(d.count(), 1);
}

TEST_F(DictionaryFileTest, saving_replaces_the_file_whole_or_not_at_all)
{
    ZYL_DictionaryFile file;
    const QString target = path(u"doc.qixntr"_s);
    ASSERT_TRUE(file.saveReplacing(Dictionary{{u"v"_s, 1}}, target, Order::Sorted));
    ASSERT_TRUE(file.saveReplacing(Dictionary{{u"v"_s, 2}}, target, Order::Sorted));
    EXPECT_EQ(contentOf(u"doc.qixntr"_s), "v=2\n");
    // The target must be the only file left: a helper file from the replacing, still lying in the
    // folder, would show up here.
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files), QStringList{u"doc.qixntr"_s});

    // Neither way of saving creates missing parent folders.
    EXPECT_FALSE(
        file.save(Dictionary{{u"v"_s, 3}}, path(u"no/folder/doc.qixntr"_s), Order::Sorted));
    EXPECT_FALSE(file.saveReplacing(Dictionary{{u"v"_s, 3}}, path(u"no/folder/doc.qixntr"_s),
                                    Order::Sorted));
}

// A number and the exact text it is written as.
struct DoubleCase
{
    const char *name;
    double value;
    QString text;
};

class DictionaryFileDoubles : public testing::TestWithParam<DoubleCase>
{
};

// The number read back is compared with the value rounded to six decimals, as more are not
// written: 0.1234567 gives .123457. NaN needs its own branch because it is equal to nothing,
// itself included.
TEST_P(DictionaryFileDoubles, writes_locale_free_text_that_reads_back)
{
    const DoubleCase &c = GetParam();
    EXPECT_EQ(ZYL_DictionaryFile::doubleToString(c.value), c.text);
    const double back = ZYL_DictionaryFile::stringToDouble(c.text);
    if (std::isnan(c.value))
        EXPECT_TRUE(std::isnan(back));
    else
        EXPECT_DOUBLE_EQ(back, std::round(c.value * 1e6) / 1e6);
}

// The text has no zero before the point and no trailing zeros after it, but the point itself
// stays: 0.5 is ".5" and 123456 is "123456.". A value that rounds to zero loses its sign, so -1e-9
// gives "0." and not "-0.". Large values are written out without an exponent.
INSTANTIATE_TEST_SUITE_P(
    Storage, DictionaryFileDoubles,
    testing::Values(DoubleCase{"half", 0.5, u".5"_s}, DoubleCase{"negative", -100.25, u"-100.25"_s},
                    DoubleCase{"whole", 123456, u"123456."_s},
                    DoubleCase{"rounded", 0.1234567, u".123457"_s},
                    DoubleCase{"negative_fraction", -0.5, u"-.5"_s}, DoubleCase{"zero", 0, u"0."_s},
                    DoubleCase{"rounds_to_zero", -1e-9, u"0."_s},
                    DoubleCase{"large", 29.97e9, u"29970000000."_s},
                    DoubleCase{"not_a_number", std::nan(""), u"nan"_s},
                    DoubleCase{"infinite", -std::numeric_limits<double>::infinity(), u"-inf"_s}),
    [](const auto &info) { return std::string(info.param.name); });

// One text and what each of the two readers must make of it.
struct ReadCase
{
    const char *name;
    QString text;
    double asDouble;
    qint64 asInteger;
};

class DictionaryFileNumberReaders : public testing::TestWithParam<ReadCase>
{
};

// Neither reader reports an error: a text that does not begin with a number gives 0, and whatever
// follows the number is ignored.
TEST_P(DictionaryFileNumberReaders, read_the_number_the_text_begins_with)
{
    const ReadCase &c = GetParam();
    EXPECT_EQ(ZYL_DictionaryFile::stringToDouble(c.text), c.asDouble);
    EXPECT_EQ(ZYL_DictionaryFile::stringToInteger(c.text), c.asInteger);
}

// Leading blanks and a sign are accepted, and reading stops at the first character that does not
// fit, so "1e5" and "1,5" both give 1. The integer reader cuts toward zero (-2.9 gives -2) and
// stops at the 64-bit limits instead of wrapping. The rows next to the limits show that it can't
// go through a double: -9223372036854775807 as a double is already -2^63, yet the integer expected
// is one above the minimum.
INSTANTIATE_TEST_SUITE_P(
    Storage, DictionaryFileNumberReaders,
    testing::Values(ReadCase{"empty", QString(), 0, 0}, ReadCase{"no_digits", u"abc"_s, 0, 0},
                    ReadCase{"point_only", u"."_s, 0, 0}, ReadCase{"sign_only", u"-"_s, 0, 0},
                    ReadCase{"leading_point", u".5"_s, 0.5, 0},
                    ReadCase{"trailing_point", u"123456."_s, 123456, 123456},
                    ReadCase{"truncated_up", u"2.9"_s, 2.9, 2},
                    ReadCase{"truncated_down", u"-2.9"_s, -2.9, -2},
                    ReadCase{"leading_blanks", u"  \t7"_s, 7, 7},
                    ReadCase{"trailing_junk", u"12abc"_s, 12, 12},
                    ReadCase{"no_exponent", u"1e5"_s, 1, 1}, ReadCase{"plus", u"+3"_s, 3, 3},
                    ReadCase{"comma_is_no_point", u"1,5"_s, 1, 1},
                    ReadCase{"beyond_64_bits", u"99999999999999999999"_s, 1e20,
                             std::numeric_limits<qint64>::max()},
                    ReadCase{"below_64_bits", u"-99999999999999999999"_s, -1e20,
                             std::numeric_limits<qint64>::min()},
                    ReadCase{"at_the_top", u"9223372036854775807"_s, 9223372036854775807.0,
                             std::numeric_limits<qint64>::max()},
                    ReadCase{"one_past_the_top", u"9223372036854775808"_s, 9223372036854775808.0,
                             std::numeric_limits<qint64>::max()},
                    ReadCase{"one_above_the_bottom", u"-9223372036854775807"_s,
                             -9223372036854775807.0, std::numeric_limits<qint64>::min() + 1},
                    ReadCase{"at_the_bottom", u"-9223372036854775808"_s, -9223372036854775808.0,
                             std::numeric_limits<qint64>::min()},
                    ReadCase{"one_past_the_bottom", u"-9223372036854775809"_s,
                             -9223372036854775809.0, std::numeric_limits<qint64>::min()}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(DictionaryFile, integers_round_trip_over_the_whole_64_bit_range)
{
    // 2^53 + 1 is the first positive integer a double can't hold, so that value, its negative and
    // the ones near the limits come back changed if a double is used anywhere on the way.
    const qint64 values[] = {0,
                             5,
                             -1,
                             (qint64(1) << 53) + 1,
                             -(qint64(1) << 53) - 1,
                             std::numeric_limits<qint64>::max(),
                             std::numeric_limits<qint64>::min(),
                             std::numeric_limits<qint64>::max() - 1};
    ZYL_DictionaryFile file;
    for (const qint64 value : values) {
        EXPECT_TRUE(ZYL_DictionaryFile::integerRoundTrip(value)) << value;
        const Dictionary back = loaded(file.toData(Dictionary{{u"n"_s, value}}, Order::Sorted));
        EXPECT_EQ(ZYL_DictionaryFile::stringToInteger(back.lookup(u"n"_s, {}).toString()), value);
    }
    EXPECT_TRUE(ZYL_DictionaryFile::doubleRoundTrip(0.5));
    EXPECT_TRUE(ZYL_DictionaryFile::doubleRoundTrip(-100.25));
    EXPECT_TRUE(ZYL_DictionaryFile::doubleRoundTrip(123456));
}

TEST(DictionaryFile, the_self_test_records_five_passing_checks)
{
    // Declared before results so that it is destroyed after it and the folder exists for as long
    // as results does.
    QTemporaryDir folder;
    TestResults results(folder.path());
    ZYL_DictionaryFile::testSuite(results);
    // The count is fixed so that a check dropped from the self test is noticed; adding one there
    // means changing the number here.
    EXPECT_EQ(results.countTests(), 5);
    EXPECT_EQ(results.countFailures(), 0) << results.failures().join(u"; "_s).toStdString();
}

TEST(DictionaryFile, numbers_ignore_a_locale_with_a_decimal_comma)
{
    // A default-constructed QLocale takes on the current default, so it must be made before
    // setDefault() to be of use for restoring.
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(ZYL_DictionaryFile::localeDecimal(), u","_s);
    EXPECT_EQ(ZYL_DictionaryFile::doubleToString(1.5), u"1.5"_s);
    EXPECT_EQ(ZYL_DictionaryFile::stringToDouble(u"1.5"_s), 1.5);
    EXPECT_EQ(ZYL_DictionaryFile().toData(Dictionary{{u"r"_s, 1234.5}}, Order::Sorted),
              "r=1234.5\n");
    // The default locale is shared by the whole process. The checks above are EXPECTs, which go on
    // after a failure, so this line is reached even then.
    QLocale::setDefault(previous);
}

// Whatever the reader accepts, writing it and reading it again must give the same entries;
// anything else must be refused cleanly.
TEST(DictionaryFile, random_and_mutated_input_round_trips_or_is_refused)
{
    const QByteArray base
        = ZYL_DictionaryFile().toData(Dictionary{{u"text"_s, u"line one\nline two = \\ end"_s},
                                                 {u"timecode.format"_s, u"[x]"_s},
                                                 {u"fps"_s, 29.97},
                                                 {u"name"_s, u"Grüße"_s}},
                                      Order::Sorted);
    static const char bytes[] = "=\\/enr\r\n ab\xef\xbb\xbf\xc3\xbc\xff\x80\x00";
    // The length is given explicitly because the table holds a zero byte, where a plain C string
    // would end; the 1 taken off is the literal's own terminator.
    const QByteArray alphabet(bytes, sizeof bytes - 1);
    // A fixed seed gives the same inputs on each run, so a failure can be repeated.
    std::mt19937 random(61113);
    int accepted = 0;
    for (int round = 0; round < 20000; ++round) {
        QByteArray data = base;
        // Rounds go in turn: 0 overwrites bytes of base, 1 inserts bytes into it, 2 builds 0 to
        // 119 bytes from the alphabet alone.
        if (round % 3 == 2) {
            data.resize(qsizetype(random() % 120));
            for (char &c : data)
                c = alphabet.at(qsizetype(random() % alphabet.size()));
        } else {
            const int edits = 1 + int(random() % 10);
            // The test for empty data guards the modulo below against a division by zero.
            for (int e = 0; e < edits && !data.isEmpty(); ++e) {
                const qsizetype at = qsizetype(random() % data.size());
                const char c = alphabet.at(qsizetype(random() % alphabet.size()));
                if (round % 3 == 0)
                    data[at] = c;
                else
                    data.insert(at, c);
            }
        }
        ZYL_DictionaryFile file;
        Dictionary first;
        if (!file.loadData(first, data))
            continue;
        ++accepted;
        Dictionary second;
        // Written as stored, because entriesOf() compares the order too and a sorted save could
        // change it.
        ASSERT_TRUE(file.loadData(second, file.toData(first, Order::AsStored)));
        ASSERT_EQ(entriesOf(second), entriesOf(first)) << "input: " << data.toHex().toStdString();
    }
    // Without this a loader that refused everything would pass, since the comparison above would
    // never run.
    EXPECT_GT(accepted, 2000);
}
