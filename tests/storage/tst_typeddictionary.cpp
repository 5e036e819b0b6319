/*
 * Tests the typed dictionary over a JSON object: key lookup that ignores letter case, getters that
 * fall back to the caller's default, setters that report changes through keyChanged(), and the
 * stored forms of colours, dates and geometry. The tests of change events use a subclass that
 * records each reported key in order, so they can check both the number of events and their keys.
 * Some tests look below the typed getters, through copyInternalDictionary(), toJSON() or
 * getString(), to pin down what is really stored. Setters that can refuse a value return a result,
 * and the tests then check that the old entry is still there.
 */
#include <gtest/gtest.h>

#include "storage/typeddictionary.h"

#include "logcapture.h"
#include "support/printers.h"

#include <QJsonDocument>
#include <QTimeZone>

#include <cmath>
#include <limits>

using namespace Qix;
using namespace Qt::StringLiterals;

namespace {

// A subclass that handles keyChanged(), as the preferences and the document do.
class RecordingDictionary : public TypedDictionary
{
public:
    // One element for each keyChanged() call, repeats included, so its size is the number of
    // events so far.
    QStringList changes;

protected:
    void keyChanged(const QString &key) override { changes.append(key); }
};

// Each test gets a new dictionary with no recorded changes. Tests that need entries first clear
// the list after their own setup.
class TypedDictionaryEvents : public testing::Test
{
protected:
    RecordingDictionary d;
};

} // namespace

TEST(TypedDictionary, a_new_object_is_empty)
{
    TypedDictionary d;
    EXPECT_TRUE(QJsonDocument::fromJson(d.toJSON()).object().isEmpty());
    // Needed beside the check above, because text that fails to parse would also give an empty
    // object.
    EXPECT_TRUE(QJsonDocument::fromJson(d.toJSON()).isObject());
    EXPECT_FALSE(d.hasKey(u"anything"_s));
    EXPECT_TRUE(d.changeEventsEnabled());
}

// A getter does not convert between kinds: the text "5" is not read as the integer 5, nor the flag
// true as 1.0. The caller's default comes back as if the key were missing.
TEST(TypedDictionary, getters_give_their_default_for_missing_keys_and_other_kinds)
{
    TypedDictionary d;
    d.setDict(u"nested"_s, TypedDictionary::CoreDictToTypedDict({{u"a"_s, 1}}));
    d.setString(u"text"_s, u"5"_s);
    d.setBoolean(u"flag"_s, true);
    d.setAutoArray(u"nothing"_s, QJsonArray{QJsonValue::Null});

    EXPECT_TRUE(d.getBoolean(u"missing"_s, true));
    EXPECT_EQ(d.getString(u"nested"_s, u"fallback"_s), u"fallback"_s);
    EXPECT_EQ(d.getInteger(u"text"_s, 7), 7);
    EXPECT_EQ(d.getDouble(u"flag"_s, 1.5), 1.5);
    EXPECT_FALSE(d.getBoolean(u"text"_s, false));
    EXPECT_FALSE(d.getDict(u"text"_s).has_value());
    EXPECT_EQ(d.getPoint(u"flag"_s, QPointF(1, 2)), QPointF(1, 2));
    EXPECT_EQ(d.getDate(u"flag"_s, QDateTime()), QDateTime());
}

TEST(TypedDictionary, numbers_of_either_kind_serve_both_number_getters)
{
    TypedDictionary d;
    d.setInteger(u"i"_s, 3);
    d.setDouble(u"d"_s, -2.75);
    EXPECT_EQ(d.getDouble(u"i"_s, 0), 3.0);
    EXPECT_EQ(d.getInteger(u"d"_s, 0), -2) << "truncated toward zero";
    d.setDouble(u"huge"_s, 1e300);
    // 1e300 is far beyond 64 bits. The getter gives the default and does not clamp to the largest
    // integer.
    EXPECT_EQ(d.getInteger(u"huge"_s, 9), 9);
}

TEST(TypedDictionary, integers_keep_all_64_bits)
{
    // Both ends of the range, and 2^53 + 1 with either sign, the first whole numbers that a double
    // cannot hold.
    const qint64 values[] = {std::numeric_limits<qint64>::max(), std::numeric_limits<qint64>::min(),
                             (qint64(1) << 53) + 1, -((qint64(1) << 53) + 1)};
    for (const qint64 value : values) {
        TypedDictionary d;
        d.setInteger(u"n"_s, value);
        EXPECT_EQ(d.getInteger(u"n"_s, 0), value);
        // Goes through JSON text as well, since precision could be lost in writing or parsing even
        // when the value in memory is exact.
        const TypedDictionary reread
            = TypedDictionary::CoreDictToTypedDict(QJsonDocument::fromJson(d.toJSON()).object());
        EXPECT_EQ(reread.getInteger(u"n"_s, 0), value);
    }
}

TEST(TypedDictionary, keys_ignore_letter_case_and_keep_their_first_spelling)
{
    RecordingDictionary d;
    d.setInteger(u"Autosave.Interval"_s, 5);
    EXPECT_TRUE(d.hasKey(u"autosave.interval"_s));
    EXPECT_EQ(d.getInteger(u"AUTOSAVE.INTERVAL"_s, 0), 5);
    // The same value under another spelling is no change, so the count stays at one.
    d.setInteger(u"autosave.interval"_s, 5);
    EXPECT_EQ(d.changes.size(), 1);
    d.setInteger(u"autosave.interval"_s, 6);
    // The new value went into the existing entry, whose key keeps the spelling it was first stored
    // with.
    EXPECT_EQ(d.copyInternalDictionary().keys(), QStringList{u"Autosave.Interval"_s});
    d.removeKey(u"AUTOSAVE.interval"_s);
    EXPECT_FALSE(d.hasKey(u"Autosave.Interval"_s));
}

TEST_F(TypedDictionaryEvents, scalar_setters_announce_only_changes)
{
    d.setInteger(u"k"_s, 5);
    d.setInteger(u"k"_s, 5);
    // Storing false under a missing key is a change, even though a getter could have given false
    // as its default. Only the repeat is silent.
    d.setBoolean(u"b"_s, false);
    d.setBoolean(u"b"_s, false);
    // -0.0 and 0.0 compare equal, so the second call raises no event.
    d.setDouble(u"zero"_s, -0.0);
    d.setDouble(u"zero"_s, 0.0);
    EXPECT_EQ(d.changes, (QStringList{u"k"_s, u"b"_s, u"zero"_s}));
}

// Letter case is ignored in keys but counts in values, also in those inside a nested dictionary.
TEST_F(TypedDictionaryEvents, a_change_of_letter_case_is_a_change)
{
    d.setString(u"name"_s, u"interview"_s);
    d.setString(u"name"_s, u"Interview"_s);
    EXPECT_EQ(d.getString(u"name"_s, {}), u"Interview"_s);
    d.setString(u"name"_s, u"Interview"_s);
    EXPECT_EQ(d.changes, (QStringList{u"name"_s, u"name"_s}));

    d.setDict(u"media"_s, TypedDictionary::CoreDictToTypedDict({{u"path"_s, u"/a/Take1.wav"_s}}));
    d.setDict(u"media"_s, TypedDictionary::CoreDictToTypedDict({{u"path"_s, u"/a/take1.wav"_s}}));
    EXPECT_EQ(d.getDict(u"media"_s)->getString(u"path"_s, {}), u"/a/take1.wav"_s);
    // Two events for the name and two for the nested path.
    EXPECT_EQ(d.changes.size(), 4);
}

// NaN is unequal even to itself, so a plain comparison would report a change on every call. The
// setter has to treat it apart.
TEST_F(TypedDictionaryEvents, nan_is_never_written_over_a_number_but_a_stored_nan_is_replaced)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    d.setDouble(u"ratio"_s, 1.5);
    // Dropped without an event, and the number stays.
    d.setDouble(u"ratio"_s, nan);
    EXPECT_EQ(d.getDouble(u"ratio"_s, 0), 1.5);
    EXPECT_EQ(d.changes.size(), 1);

    // With no number to protect, NaN is stored and announced once.
    d.setDouble(u"other"_s, nan);
    d.setDouble(u"other"_s, nan);
    EXPECT_EQ(d.changes.size(), 2) << "NaN over NaN is no change";
    d.setDouble(u"other"_s, 2.0);
    EXPECT_EQ(d.getDouble(u"other"_s, 0), 2.0);
    EXPECT_EQ(d.changes.size(), 3);
}

// An entry keeps its kind: a setter for another kind returns InvalidInput, stores nothing and
// raises no event. To change the kind, remove the key first.
TEST_F(TypedDictionaryEvents, a_setter_over_another_kind_fails_and_keeps_the_entry)
{
    d.setPoint(u"p"_s, QPointF(1, 2));
    // Forgets the event from setPoint(), so the final check sees just the refused calls.
    d.changes.clear();
    const Result<void> set = d.setBoolean(u"p"_s, true);
    ASSERT_FALSE(set);
    EXPECT_EQ(set.error().code, ErrorCode::InvalidInput);
    EXPECT_FALSE(d.setString(u"p"_s, u"x"_s));
    EXPECT_EQ(d.getPoint(u"p"_s, {}), QPointF(1, 2));
    EXPECT_TRUE(d.changes.isEmpty());
}

// Unlike the scalar setters, these do not compare with the stored value. Four setters in two
// rounds give eight events although the second round changes nothing.
TEST_F(TypedDictionaryEvents, array_setters_announce_every_call)
{
    const TypedDictionary element = TypedDictionary::CoreDictToTypedDict({{u"a"_s, 1}});
    for (int i = 0; i < 2; ++i) {
        d.setStringArray(u"s"_s, {u"x"_s});
        ASSERT_TRUE(d.setVariantArray(u"v"_s, {1, 2.5, u"t"_s, true, qint64(1) << 60}));
        d.setAutoArray(u"a"_s, QJsonArray{1});
        d.setDictArray(u"d"_s, {element});
    }
    EXPECT_EQ(d.changes.size(), 8);
    // The second call replaced the array and did not append to it.
    EXPECT_EQ(d.getDictArray(u"d"_s).size(), 1);
    EXPECT_EQ(d.copyInternalDictionary().value(u"v"_s).toArray().at(4).toInteger(), qint64(1)
                                                                                        << 60);
}

// The array is taken whole or not at all: in the first call the 1 would be valid, but the empty
// variant after it makes the setter refuse everything and keep the old array.
TEST_F(TypedDictionaryEvents, set_variant_array_refuses_kinds_that_json_cannot_hold)
{
    d.setStringArray(u"v"_s, {u"keep"_s});
    d.changes.clear();
    EXPECT_FALSE(d.setVariantArray(u"v"_s, {1, QVariant()}));
    EXPECT_FALSE(d.setVariantArray(u"v"_s, {QDate(2024, 1, 1)}));
    EXPECT_EQ(d.getStringArray(u"v"_s), QStringList{u"keep"_s});
    EXPECT_TRUE(d.changes.isEmpty());
}

// Removing a key, replacing the contents and resetting are silent, so a subclass that follows
// keyChanged() does not hear of them.
TEST_F(TypedDictionaryEvents, whole_store_operations_raise_no_event)
{
    d.setInteger(u"k"_s, 1);
    d.changes.clear();
    d.removeKey(u"missing"_s);
    d.removeKey(u"k"_s);
    d.setInternalDictionary({{u"x"_s, 1}});
    EXPECT_EQ(d.getInteger(u"x"_s, 0), 1);
    d.resetDictionary();
    EXPECT_FALSE(d.hasKey(u"x"_s));
    EXPECT_TRUE(d.changes.isEmpty());
}

TEST_F(TypedDictionaryEvents, events_switch_as_a_flag_not_a_count)
{
    d.disableChangeEvents();
    // One enable below undoes both calls. Nested code that disables and enables events therefore
    // turns them on for its caller too.
    d.disableChangeEvents();
    d.setInteger(u"a"_s, 1);
    EXPECT_TRUE(d.changes.isEmpty());
    EXPECT_EQ(d.getInteger(u"a"_s, 0), 1) << "stored, only not announced";
    d.enableChangeEvents();
    d.setInteger(u"a"_s, 2);
    // Only the second value is announced. The change made while events were off is not reported
    // later.
    EXPECT_EQ(d.changes, QStringList{u"a"_s});
}

TEST_F(TypedDictionaryEvents, equal_nested_values_are_no_change_whatever_their_order)
{
    d.setRect(u"r"_s, QRectF(1, 2, 3, 4));
    d.setRect(u"r"_s, QRectF(1, 2, 3, 4));
    // The same pairs, inserted in opposite order, must compare equal and so raise no second event.
    TypedDictionary first, second;
    first.setInteger(u"a"_s, 1);
    first.setInteger(u"b"_s, 2);
    second.setInteger(u"b"_s, 2);
    second.setInteger(u"a"_s, 1);
    d.setDict(u"n"_s, first);
    d.setDict(u"n"_s, second);
    EXPECT_EQ(d.changes, (QStringList{u"r"_s, u"n"_s}));
}

// The copy takes over the entries and the state of the event switch, but shares neither
// afterwards. It is a plain TypedDictionary, so its changes do not reach the recording subclass.
TEST_F(TypedDictionaryEvents, a_clone_is_a_plain_copy_that_changes_nothing_of_its_source)
{
    d.setInteger(u"k"_s, 1);
    d.disableChangeEvents();
    TypedDictionary copy = d.clone();
    EXPECT_TRUE(TypedDictionary::AreEqual(&copy, &d));
    EXPECT_FALSE(copy.changeEventsEnabled());
    copy.enableChangeEvents();
    copy.setInteger(u"k"_s, 2);
    EXPECT_EQ(d.getInteger(u"k"_s, 0), 1);
    EXPECT_EQ(d.changes.size(), 1);
}

// Editing what getDict() returns leaves the parent alone. To keep an edit, pass the nested
// dictionary back through setDict().
TEST(TypedDictionary, returned_nested_objects_are_copies)
{
    TypedDictionary d;
    d.setDict(u"n"_s, TypedDictionary::CoreDictToTypedDict({{u"a"_s, 1}}));
    std::optional<TypedDictionary> nested = d.getDict(u"n"_s);
    ASSERT_TRUE(nested);
    nested->setInteger(u"a"_s, 2);
    EXPECT_EQ(d.getDict(u"n"_s)->getInteger(u"a"_s, 0), 1);
    EXPECT_FALSE(d.getDict(u"missing"_s).has_value());
}

// Two null pointers count as equal, while null and an empty dictionary differ.
TEST(TypedDictionary, are_equal_handles_missing_operands)
{
    TypedDictionary x;
    EXPECT_TRUE(TypedDictionary::AreEqual(nullptr, nullptr));
    EXPECT_FALSE(TypedDictionary::AreEqual(&x, nullptr));
    EXPECT_TRUE(TypedDictionary::AreDifferent(nullptr, &x));
}

struct ColorCase
{
    const char *name;
    QString stored;
    // Alpha sits in the top byte here but last in the text, so "#ff800010" reads as 0x10ff8000.
    quint32 expected;
};

class TypedDictionaryColors : public testing::TestWithParam<ColorCase>
{
};

TEST_P(TypedDictionaryColors, reads_colour_texts)
{
    TypedDictionary d;
    d.setString(u"c"_s, GetParam().stored);
    // The default is unlike the other expected values, so a result shows whether the text was
    // parsed or the default was used.
    EXPECT_EQ(d.getColor(u"c"_s, 0x12345678), GetParam().expected);
}

// Blanks around the text, upper case and a missing hash are accepted. Malformed text gives 0 and
// not the default, which is kept for empty text.
INSTANTIATE_TEST_SUITE_P(
    Storage, TypedDictionaryColors,
    testing::Values(ColorCase{"upper_case_with_blanks", u" #ABCDEF "_s, 0x00abcdef},
                    ColorCase{"with_alpha", u"#ff800010"_s, 0x10ff8000},
                    ColorCase{"without_hash", u"00ff00"_s, 0x0000ff00},
                    ColorCase{"malformed", u"xyz"_s, 0}, ColorCase{"bad_digit", u"#gg0000"_s, 0},
                    ColorCase{"empty_gives_default", QString(), 0x12345678}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(TypedDictionary, colours_are_stored_as_lower_case_hex_with_alpha_only_when_set)
{
    TypedDictionary d;
    // A zero top byte is left out of the text, which gives six digits instead of eight.
    d.setColor(u"opaque"_s, 0x00ff8000);
    d.setColor(u"alpha"_s, 0x10ff8000);
    EXPECT_EQ(d.getString(u"opaque"_s, {}), u"#ff8000"_s);
    EXPECT_EQ(d.getString(u"alpha"_s, {}), u"#ff800010"_s);
    EXPECT_EQ(d.getColor(u"alpha"_s, 0), 0x10ff8000u);
}

TEST(TypedDictionary, dates_are_stored_as_the_calendar_day)
{
    TypedDictionary d;
    // 23:30 at five hours behind UTC is already 04:30 on 6 March in UTC, so converting before
    // taking the day would store the wrong date.
    const QDateTime lateEvening(QDate(2024, 3, 5), QTime(23, 30), QTimeZone(-5 * 3600));
    ASSERT_TRUE(d.setDate(u"day"_s, lateEvening));
    EXPECT_EQ(d.getString(u"day"_s, {}), u"2024-03-05"_s) << "the day in the value's own zone";
    // The time of day is not stored, so the date comes back as local midnight.
    EXPECT_EQ(d.getDate(u"day"_s, {}), QDateTime(QDate(2024, 3, 5), QTime(0, 0)));

    const QDateTime fallback(QDate(2000, 1, 1), QTime(0, 0));
    // Month and day need two digits each. Like the impossible 30 February below, this text gives
    // the fallback.
    d.setString(u"short"_s, u"2024-3-5"_s);
    EXPECT_EQ(d.getDate(u"short"_s, fallback), fallback);
    d.setString(u"impossible"_s, u"2024-02-30"_s);
    EXPECT_EQ(d.getDate(u"impossible"_s, fallback), fallback);
    d.setDate(u"old"_s, QDateTime(QDate(999, 3, 5), QTime(12, 0)));
    EXPECT_EQ(d.getString(u"old"_s, {}), u"999-03-05"_s);
    EXPECT_EQ(d.getDate(u"old"_s, fallback), fallback);

    // An invalid date is refused, and the day stored earlier stays.
    EXPECT_FALSE(d.setDate(u"day"_s, QDateTime()));
    EXPECT_EQ(d.getString(u"day"_s, {}), u"2024-03-05"_s);
}

TEST(TypedDictionary, geometry_round_trips_and_absent_coordinates_read_as_zero)
{
    TypedDictionary d;
    d.setRect(u"r"_s, QRectF(10.5, 20, 300, 400.25));
    d.setPoint(u"p"_s, QPointF(-1, 2));
    d.SetSize(u"s"_s, QSizeF(640, 480));
    EXPECT_EQ(d.getRect(u"r"_s, {}), QRectF(10.5, 20, 300, 400.25));
    EXPECT_EQ(d.getPoint(u"p"_s, {}), QPointF(-1, 2));
    EXPECT_EQ(d.getSize(u"s"_s, {}), QSizeF(640, 480));

    // A rectangle is kept as a nested object, so setDict() may replace it. With only a width of 5
    // present, x, y and height read as 0.
    d.setDict(u"r"_s, TypedDictionary::CoreDictToTypedDict({{u"width"_s, 5}}));
    EXPECT_EQ(d.getRect(u"r"_s, {}), QRectF(0, 0, 5, 0));
}

TEST(TypedDictionary, array_getters_log_a_value_of_the_wrong_kind)
{
    TypedDictionary d;
    d.setString(u"text"_s, u"x"_s);
    // An array, but not one of strings alone. A single number in it is enough to make
    // getStringArray() give nothing.
    d.setVariantArray(u"mixed"_s, {u"a"_s, 1});
    LogCapture log;
    EXPECT_TRUE(d.getDictArray(u"missing"_s).isEmpty());
    EXPECT_TRUE(d.getStringArray(u"missing"_s).isEmpty());
    // A missing key is a normal case and is not logged, unlike a value of the wrong kind.
    EXPECT_TRUE(log.lines().isEmpty());

    EXPECT_TRUE(d.getDictArray(u"text"_s).isEmpty());
    EXPECT_EQ(log.countContaining(u"Error getting dict array for key: text"_s), 1);
    EXPECT_TRUE(d.getStringArray(u"mixed"_s).isEmpty());
    EXPECT_EQ(log.countContaining(u"Error getting string array for key: mixed"_s), 1);
}

// A match needs both the type name and the schema number: 29 against 30 fails even with the right
// name.
TEST(TypedDictionary, file_type_entries_name_the_kind_of_file)
{
    TypedDictionary d;
    EXPECT_FALSE(d.hasFileType(u"settings"_s, 30));
    d.setInteger(u"__schema__"_s, 29);
    d.setString(u"__type__"_s, u"settings"_s);
    EXPECT_FALSE(d.hasFileType(u"settings"_s, 30));
    // Setters refuse an entry of another kind, so the number has to go before text can take its
    // place.
    d.removeKey(u"__schema__"_s);
    d.setString(u"__schema__"_s, u"damaged"_s);
    // Must succeed although the schema entry now holds text, so it cannot act like an ordinary
    // setter here.
    d.setFileType(u"settings"_s, 30);
    EXPECT_TRUE(d.hasFileType(u"settings"_s, 30));
    EXPECT_FALSE(d.hasFileType(u"shortcuts"_s, 30));
}
