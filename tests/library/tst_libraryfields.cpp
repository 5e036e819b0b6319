/*
 * Checks how library columns describe themselves in SQL, how they convert values between SQL, JSON
 * and native form, and how SQLQuery puts a select statement together, all without opening a
 * database. Tables of cases drive the conversion, date and select tests. For a conversion,
 * fieldOf() makes the column and the case's direction picks the method to call. LogCapture counts
 * error lines beside the result, because a bad stored value reads as an empty, zero or invalid one
 * and the log may be the one sign of it.
 */
#include "library/libraryfields.h"
#include "library/sqlquery.h"
#include "storage/logcapture.h"

#include "support/printers.h"

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <QTimeZone>

#include <functional>
#include <memory>

using namespace Qix;
using namespace Qt::StringLiterals;

namespace {

// --- column definitions -----------------------------------------------------------------------

class PlainField : public LibraryField
{
public:
    using LibraryField::LibraryField;
    // The conversions give nothing, as this class serves to show what the base column prints for
    // its type, which is UNKNOWN.
    Result<QVariant> jsonToSql(const QJsonValue &) const override { return QVariant(); }
    QJsonValue sqlToJson(const QVariant &) const override { return {}; }
    QVariant jsonToTavu(const QJsonValue &) const override { return {}; }
    QJsonValue tavuToJson(const QVariant &) const override { return {}; }
};

TEST(LibraryColumn, definitions_put_unique_before_not_null_and_drop_not_null_for_nullable)
{
    LibraryTextField url(u"url"_s);
    // The flags are set after construction and take effect when createStatement() is called. The
    // order is name, type, UNIQUE, NOT NULL, and NOT NULL stays unless allowNull is set.
    url.unique = true;
    EXPECT_EQ(url.createStatement(), u"url TEXT UNIQUE NOT NULL"_s);
    LibraryIntegerField size(u"size"_s);
    size.allowNull = true;
    EXPECT_EQ(size.createStatement(), u"size INTEGER"_s);
    LibraryTextField both(u"b"_s);
    both.unique = true;
    both.allowNull = true;
    EXPECT_EQ(both.createStatement(), u"b TEXT UNIQUE"_s);
    EXPECT_EQ(LibraryBooleanField(u"trash"_s).createStatement(), u"trash INTEGER NOT NULL"_s);
    EXPECT_EQ(LibraryDateTimeField(u"last_opened"_s).createStatement(),
              u"last_opened TEXT NOT NULL"_s);
    EXPECT_EQ(LibraryFloatField(u"f"_s).createStatement(), u"f REAL NOT NULL"_s);
    EXPECT_EQ(LibraryJSONField(u"j"_s).createStatement(), u"j TEXT NOT NULL"_s);
    EXPECT_EQ(PlainField(u"x"_s).createStatement(), u"x UNKNOWN NOT NULL"_s);
}

// --- conversions ------------------------------------------------------------------------------

enum class Kind { Text, Integer, Float, Boolean, DateTime, Json };

// A new Kind needs a case here; otherwise the null pointer at the end reaches the test, which uses
// the field without checking it.
std::unique_ptr<LibraryField> fieldOf(Kind kind)
{
    switch (kind) {
    case Kind::Text:
        return std::make_unique<LibraryTextField>(u"c"_s);
    case Kind::Integer:
        return std::make_unique<LibraryIntegerField>(u"c"_s);
    case Kind::Float:
        return std::make_unique<LibraryFloatField>(u"c"_s);
    case Kind::Boolean:
        return std::make_unique<LibraryBooleanField>(u"c"_s);
    case Kind::DateTime:
        return std::make_unique<LibraryDateTimeField>(u"c"_s);
    case Kind::Json:
        return std::make_unique<LibraryJSONField>(u"c"_s);
    }
    return {};
}

// Reading JSON into a native value is missing here because the date cases further down cover it
// with their own checks.
enum class Direction { SqlToJson, JsonToSql, TavuToJson };

struct ConversionCase
{
    const char *name;
    Kind kind;
    Direction direction;
    QVariant input; // SQL or native value; for JsonToSql a JSON value via QJsonValue::fromVariant
    QVariant expected;  // SQL value, or the JSON value's variant
    // Left at 0, it still checks something: the conversion must log no error.
    int errorLines = 0; // ERROR lines logged
};

class LibraryConversion : public testing::TestWithParam<ConversionCase>
{
};

TEST_P(LibraryConversion, converts_between_sql_json_and_native)
{
    const ConversionCase &c = GetParam();
    LogCapture log;
    const auto field = fieldOf(c.kind);
    QVariant got;
    switch (c.direction) {
    case Direction::SqlToJson:
        got = field->sqlToJson(c.input).toVariant();
        break;
    case Direction::JsonToSql:
        // A refused value becomes this marker text, so a case can expect a refusal in the same way
        // as a value.
        got = field->jsonToSql(QJsonValue::fromVariant(c.input)).valueOr(u"<error>"_s);
        break;
    case Direction::TavuToJson:
        got = field->tavuToJson(c.input).toVariant();
        break;
    }
    EXPECT_EQ(got, c.expected);
    EXPECT_EQ(log.countContaining(u"ERROR"_s), c.errorLines)
        << log.lines().join(u'\n').toStdString();
}

// 3600 seconds east of UTC, which prints as +01:00. It has to stand above the cases, since objects
// in one source file are initialised from top to bottom.
const QDateTime EastOfUtc(QDate(2024, 3, 5), QTime(14, 7, 9), QTimeZone(3600));

// The integer 9007199254740993 is 2^53 + 1, which a double cannot hold, so a detour through double
// would give a number ending in 992. 1e300 does not fit 64 bits and reads as 0. The byte ff is not
// valid UTF-8 and becomes the replacement character; the literal is split after it so that the b
// is not read as another hex digit. An offset of -12600 seconds is three and a half hours west,
// printed as -03:30.
INSTANTIATE_TEST_SUITE_P(
    Library, LibraryConversion,
    testing::Values(
        ConversionCase{"text_number_binds_as_text", Kind::Text, Direction::JsonToSql, 5, u"5"_s},
        ConversionCase{"text_null_reads_empty", Kind::Text, Direction::SqlToJson, QVariant(),
                       u""_s},
        ConversionCase{"text_blob_reads_as_utf8", Kind::Text, Direction::SqlToJson,
                       QByteArray("caf\xc3\xa9"), u"café"_s},
        ConversionCase{"text_bad_utf8_still_reads", Kind::Text, Direction::SqlToJson,
                       QByteArray("a\xff"
                                  "b"),
                       u"a\ufffdb"_s},
        ConversionCase{"integer_keeps_64_bits", Kind::Integer, Direction::JsonToSql,
                       qint64(9007199254740993), qint64(9007199254740993)},
        ConversionCase{"integer_null_reads_0", Kind::Integer, Direction::SqlToJson, QVariant(),
                       qint64(0)},
        ConversionCase{"integer_text_reads_0", Kind::Integer, Direction::SqlToJson, u"abc"_s,
                       qint64(0)},
        ConversionCase{"integer_huge_double_reads_0", Kind::Integer, Direction::SqlToJson, 1e300,
                       qint64(0)},
        ConversionCase{"float_binds_double", Kind::Float, Direction::JsonToSql, 2.5, 2.5},
        ConversionCase{"float_null_reads_0", Kind::Float, Direction::SqlToJson, QVariant(), 0.0},
        ConversionCase{"boolean_true_binds_1", Kind::Boolean, Direction::JsonToSql, true,
                       qint64(1)},
        ConversionCase{"boolean_false_binds_0", Kind::Boolean, Direction::JsonToSql, false,
                       qint64(0)},
        ConversionCase{"boolean_5_reads_true", Kind::Boolean, Direction::SqlToJson, 5, true},
        ConversionCase{"boolean_minus_1_reads_true", Kind::Boolean, Direction::SqlToJson, -1, true},
        ConversionCase{"boolean_0_reads_false", Kind::Boolean, Direction::SqlToJson, 0, false},
        ConversionCase{"boolean_null_reads_false", Kind::Boolean, Direction::SqlToJson, QVariant(),
                       false},
        ConversionCase{"datetime_formats_in_its_own_zone", Kind::DateTime, Direction::TavuToJson,
                       EastOfUtc, u"2024-03-05T14:07:09+01:00"_s},
        ConversionCase{"datetime_utc_is_plus_zero", Kind::DateTime, Direction::TavuToJson,
                       QDateTime(QDate(2025, 1, 1), QTime(0, 0), QTimeZone::utc()),
                       u"2025-01-01T00:00:00+00:00"_s},
        ConversionCase{"datetime_minus_3_30", Kind::DateTime, Direction::TavuToJson,
                       QDateTime(QDate(2025, 6, 1), QTime(8, 0), QTimeZone(-12600)),
                       u"2025-06-01T08:00:00-03:30"_s},
        ConversionCase{"datetime_sql_text_untouched", Kind::DateTime, Direction::SqlToJson,
                       u"not a date"_s, u"not a date"_s},
        ConversionCase{"datetime_null_reads_empty", Kind::DateTime, Direction::SqlToJson,
                       QVariant(), u""_s},
        ConversionCase{"json_binds_compact", Kind::Json, Direction::JsonToSql,
                       QVariantMap{{u"a"_s, 1}}, u"{\"a\":1}"_s},
        ConversionCase{"json_non_object_is_refused", Kind::Json, Direction::JsonToSql, 5,
                       u"<error>"_s},
        ConversionCase{"json_empty_text_reads_empty", Kind::Json, Direction::SqlToJson, u"{}"_s,
                       QVariantMap()},
        ConversionCase{"json_bad_text_reads_empty_and_logs", Kind::Json, Direction::SqlToJson,
                       u"{oops"_s, QVariantMap(), 1},
        ConversionCase{"json_array_reads_empty_and_logs", Kind::Json, Direction::SqlToJson,
                       u"[1,2]"_s, QVariantMap(), 1},
        ConversionCase{"json_null_reads_empty", Kind::Json, Direction::SqlToJson, QVariant(),
                       QVariantMap()}),
    [](const auto &info) { return std::string(info.param.name); });

struct DateReadCase
{
    const char *name;
    QString text;
    bool valid;
    // Compared for valid texts alone; the malformed cases carry 0 as a filler.
    int offsetSeconds;
};

class LibraryDateRead : public testing::TestWithParam<DateReadCase>
{
};

TEST_P(LibraryDateRead, a_malformed_text_reads_as_none_with_one_error_line)
{
    const DateReadCase &c = GetParam();
    LogCapture log;
    // Goes through the JSON form, where the date is still plain text. The text is parsed in this
    // step, so this is where a malformed one is logged.
    const QDateTime read = LibraryDateTimeField(u"last_opened"_s).jsonToTavu(c.text).toDateTime();
    EXPECT_EQ(read.isValid(), c.valid);
    // The column's name is part of the line, so the log tells which column held the bad text.
    EXPECT_EQ(log.countContaining(u"ERROR [history] last_opened"_s), c.valid ? 0 : 1);
    if (c.valid) {
        EXPECT_EQ(read.offsetFromUtc(), c.offsetSeconds);
    }
}

// A valid text has 25 characters: 19 for date and time, one for the sign and five for the offset,
// so 24 and 26 are refused. A Z in the sign's place counts as plus, and Z01:30 gives 3600 + 1800 =
// 5400 seconds. Month 13 has the right length but is no date. An empty text is malformed too and
// logs its line.
INSTANTIATE_TEST_SUITE_P(
    Library, LibraryDateRead,
    testing::Values(DateReadCase{"example", u"2024-03-05T14:07:09+01:00"_s, true, 3600},
                    DateReadCase{"z_sign_is_positive", u"2024-03-05T14:07:09Z01:30"_s, true, 5400},
                    DateReadCase{"negative", u"2024-03-05T14:07:09-03:30"_s, true, -12600},
                    DateReadCase{"short_24", u"2024-03-05T14:07:09+01:0"_s, false, 0},
                    DateReadCase{"long_26", u"2024-03-05T14:07:09+01:000"_s, false, 0},
                    DateReadCase{"empty", QString(), false, 0},
                    DateReadCase{"month_13", u"2024-13-05T14:07:09+01:00"_s, false, 0}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(LibraryColumn, json_default_is_a_fresh_object_and_pretty_objects_store_compact)
{
    LibraryJSONField params(u"params"_s);
    // The default is given as text and handed out as an object.
    params.defaultTavuValue = u"{}"_s;
    QJsonObject first = params.getDefaultTavuValue().toJsonObject();
    // Changes the copy taken above. The next default has to come out empty again, or one row's
    // values would turn up in another.
    first.insert(u"changed"_s, true);
    EXPECT_TRUE(params.getDefaultTavuValue().toJsonObject().isEmpty());
    // Compact form drops the white space between the parts but keeps the space inside the text d
    // e.
    const QJsonObject nested{{u"a"_s, 1}, {u"b"_s, QJsonObject{{u"c"_s, u"d e"_s}}}};
    EXPECT_EQ(params.jsonToSql(nested).valueOr({}).toString(),
              u"{\"a\":1,\"b\":{\"c\":\"d e\"}}"_s);
}

// --- the select builder -----------------------------------------------------------------------

struct SelectCase
{
    const char *name;
    // A function, so the query is built while the test runs and not when the table of cases is set
    // up.
    std::function<SQLQuery()> build;
    QString expected;
};

class LibrarySelect : public testing::TestWithParam<SelectCase>
{
};

TEST_P(LibrarySelect, builds_the_text)
{
    EXPECT_EQ(GetParam().build().toString(), GetParam().expected);
}

// Parts are joined with commas and no space. An empty condition leaves out WHERE altogether. An
// empty column list is kept as it is, which shows as two spaces before FROM and no star.
INSTANTIATE_TEST_SUITE_P(
    Library, LibrarySelect,
    testing::Values(
        SelectCase{"lookup",
                   [] {
                       // The question mark stays in the text as a placeholder; the builder takes
                       // no values.
                       return SQLQuery::buildSelect({u"rowid"_s, u"filename"_s, u"url"_s})
                           .from(u"document"_s)
                           .where(u"url = ?"_s);
                   },
                   u"SELECT rowid,filename,url FROM document WHERE url = ?"_s},
        SelectCase{
            "empty_condition_is_none",
            [] { return SQLQuery::buildSelect(u"a"_s, u"b"_s).from(u"t"_s).where(QString()); },
            u"SELECT a,b FROM t"_s},
        SelectCase{"no_columns_no_wildcard",
                   [] { return SQLQuery::buildSelect(QStringList()).from(u"t"_s); },
                   u"SELECT  FROM t"_s},
        SelectCase{"several_tables",
                   [] { return SQLQuery::buildSelect(u"a"_s).from(u"t"_s, u"u"_s); },
                   u"SELECT a FROM t,u"_s},
        SelectCase{"second_where_wins",
                   [] {
                       // A second where() replaces the first instead of being joined to it with
                       // AND. Two conditions have to be written in one text.
                       return SQLQuery::buildSelect(u"a"_s)
                           .from(u"t"_s)
                           .where(u"x = ?"_s)
                           .where(u"y = ?"_s);
                   },
                   u"SELECT a FROM t WHERE y = ?"_s},
        SelectCase{
            "second_columns_win",
            [] { return SQLQuery::buildSelect(u"a"_s).selectColumns({u"b"_s}).from(u"t"_s); },
            u"SELECT b FROM t"_s},
        SelectCase{"never_selected_is_empty",
                   [] {
                       // Without a call that sets columns the whole text is empty, even with a
                       // table and a condition. This differs from selecting an empty list, which
                       // still prints SELECT.
                       SQLQuery q;
                       q.from(u"t"_s).where(u"a = ?"_s);
                       return q;
                   },
                   QString()}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
