/*
 * Tests how the typed dictionary is written to and loaded from JSON files, including files that
 * are damaged, odd or random. Each test works in its own temporary directory and either makes a
 * round trip through toJSONFile() or writes raw bytes for loadJSONFile() to read. A load either
 * replaces the entries or fails and leaves them, and most failure tests check that with a small
 * sample dictionary. Failures are checked in two places, the returned error and the captured log,
 * because not every failure is logged.
 */
#include <gtest/gtest.h>

#include "storage/typeddictionary.h"

#include "logcapture.h"
#include "support/printers.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <random>

using namespace Qix;
using namespace Qt::StringLiterals;

namespace {

class TypedDictionaryFile : public testing::Test
{
protected:
    QString path(const QString &name) const { return QDir(m_dir.path()).filePath(name); }
    // Returns the full path so that the result can go straight to a load. It uses EXPECT_TRUE
    // because the ASSERT macros need a function that returns void. The file is closed when it goes
    // out of scope, so the bytes are on disk before the caller reads them, and truncating clears
    // any longer content left under the same name.
    QString write(const QString &name, const QByteArray &data) const
    {
        QFile f(path(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(data);
        return path(name);
    }
    // The entry k = 1 is a marker: it must be gone after a successful load of another file and
    // still there after a failed one.
    static TypedDictionary sample()
    {
        TypedDictionary d;
        d.setInteger(u"k"_s, 1);
        return d;
    }

    QTemporaryDir m_dir;
};

} // namespace

TEST_F(TypedDictionaryFile, an_empty_dictionary_writes_an_empty_object)
{
    const QString file = path(u"empty.json"_s);
    ASSERT_TRUE(TypedDictionary().toJSONFile(file));
    // Starts with an entry, so an empty result proves that loading replaces and does not merge.
    TypedDictionary d = sample();
    ASSERT_TRUE(d.loadJSONFile(file));
    EXPECT_TRUE(d.copyInternalDictionary().isEmpty());
}

TEST_F(TypedDictionaryFile, typed_values_survive_a_file)
{
    TypedDictionary d;
    d.setColor(u"color"_s, 0x20a0b0c0);
    // The time of day is there to be dropped: the value is expected back as midnight of the same
    // day.
    d.setDate(u"date"_s, QDateTime(QDate(2024, 3, 5), QTime(15, 45)));
    d.setPoint(u"point"_s, QPointF(3, 4));
    d.setRect(u"rect"_s, QRectF(1, 2, 30, 40));
    d.SetSize(u"size"_s, QSizeF(640, 480));
    d.setDouble(u"whole"_s, 2.0);
    d.setDouble(u"fraction"_s, 0.1);
    d.setString(u"text"_s, u"Grüße \"quoted\"\n\t\u00e9"_s);
    d.setInteger(u"big"_s, std::numeric_limits<qint64>::min());
    d.setFileType(u"settings"_s, 30);
    const QString file = path(u"settings.json"_s);
    ASSERT_TRUE(d.toJSONFile(file));

    const std::optional<TypedDictionary> r = TypedDictionary::CreateFromJSONFile(file);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->getColor(u"color"_s, 0), 0x20a0b0c0u);
    EXPECT_EQ(r->getDate(u"date"_s, {}), QDateTime(QDate(2024, 3, 5), QTime(0, 0)));
    EXPECT_EQ(r->getPoint(u"point"_s, {}), QPointF(3, 4));
    EXPECT_EQ(r->getRect(u"rect"_s, {}), QRectF(1, 2, 30, 40));
    EXPECT_EQ(r->getSize(u"size"_s, {}), QSizeF(640, 480));
    EXPECT_TRUE(r->copyInternalDictionary().value(u"whole"_s).toVariant().typeId()
                == QMetaType::LongLong)
        << "a double without a fraction comes back as an integer";
    // The getter still gives 2.0, since it accepts integers too.
    EXPECT_EQ(r->getDouble(u"whole"_s, 0), 2.0);
    EXPECT_EQ(r->getDouble(u"fraction"_s, 0), 0.1);
    EXPECT_EQ(r->getString(u"text"_s, {}), u"Grüße \"quoted\"\n\t\u00e9"_s);
    EXPECT_EQ(r->getInteger(u"big"_s, 0), std::numeric_limits<qint64>::min());
    EXPECT_TRUE(r->hasFileType(u"settings"_s, 30));
    // Holds although the whole double came back as an integer, so equality goes by numeric value
    // and not by stored kind.
    EXPECT_TRUE(TypedDictionary::AreEqual(&d, &*r));
}

// CreateFromJSONFile() tells its caller just that there is no dictionary and puts the reason in
// the log, while loadJSONFile() returns an error code and keeps the entries.
TEST_F(TypedDictionaryFile, a_missing_file_gives_nothing_and_one_log_line)
{
    LogCapture log;
    EXPECT_FALSE(TypedDictionary::CreateFromJSONFile(path(u"missing.json"_s)));
    ASSERT_EQ(log.lines().size(), 1);
    EXPECT_TRUE(log.lines().first().startsWith(u"ERROR [typedict] Error loading JSON from "_s));

    TypedDictionary d = sample();
    const Result<void> loaded = d.loadJSONFile(path(u"missing.json"_s));
    ASSERT_FALSE(loaded);
    EXPECT_EQ(loaded.error().code, ErrorCode::NotFound);
    EXPECT_EQ(d.getInteger(u"k"_s, 0), 1);
}

struct BadFileCase
{
    const char *name;
    // A byte array and not a C string, because some contents hold zero bytes.
    QByteArray content;
    bool logged; // "Invalid JSON file " is logged for text that is not JSON
};

// Adds the parameter through WithParamInterface, since TestWithParam would bring in testing::Test
// a second time beside the one from the fixture.
class TypedDictionaryBadFile : public TypedDictionaryFile,
                               public testing::WithParamInterface<BadFileCase>
{
};

TEST_P(TypedDictionaryBadFile, is_refused_and_leaves_the_entries)
{
    const BadFileCase &c = GetParam();
    const QString file = write(u"bad.json"_s, c.content);
    TypedDictionary d = sample();
    LogCapture log;
    const Result<void> loaded = d.loadJSONFile(file);
    ASSERT_FALSE(loaded);
    EXPECT_EQ(loaded.error().code, ErrorCode::InvalidInput);
    // The error carries a detail even in the case that writes nothing to the log.
    EXPECT_FALSE(loaded.error().detail.isEmpty());
    EXPECT_EQ(d.getInteger(u"k"_s, 0), 1);
    EXPECT_EQ(log.countContaining(u"Invalid JSON file "_s), c.logged ? 1 : 0);
    // Together with the count above, this rules out log lines with any other text.
    EXPECT_EQ(log.lines().size(), c.logged ? 1 : 0);
}

// The array is valid JSON whose top level is not an object, so it is refused without a log line,
// while the others fail to parse. The 100000 open brackets must end in an error and not exhaust
// the stack. The contents with zero bytes are given a length, as a plain C string would stop at
// the first one.
INSTANTIATE_TEST_SUITE_P(
    Storage, TypedDictionaryBadFile,
    testing::Values(BadFileCase{"array", "[1, 2]", false},
                    BadFileCase{"cut_off", "{\"a\": {\"b\": 1", true},
                    BadFileCase{"empty", "", true},
                    BadFileCase{"not_utf8", "{\"a\": \"\xff\xfe\"}", true},
                    BadFileCase{"deeply_nested", QByteArray(100000, '['), true},
                    BadFileCase{"nul_bytes", QByteArray("{\"a\"\0: 1}", 10), true},
                    BadFileCase{"binary", QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), true}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(TypedDictionaryFile, odd_but_valid_files_load_and_getters_fall_back)
{
    // The first three bytes are a UTF-8 byte order mark, which the loader must accept. The string
    // at the end holds a zero character and half of a surrogate pair.
    const QString file = write(
        u"odd.json"_s,
        "\xef\xbb\xbf{\"flag\": {\"x\": 1}, \"huge\": -1.5e308, \"int\": 99999999999999999999,"
        " \"n\": null, \"s\": \"\\u0000\\ud800\"}");
    TypedDictionary d;
    ASSERT_TRUE(d.loadJSONFile(file));
    EXPECT_TRUE(d.getBoolean(u"flag"_s, true));
    EXPECT_EQ(d.getInteger(u"int"_s, 5), 5) << "beyond 64 bits is no integer";
    EXPECT_EQ(d.getInteger(u"n"_s, 5), 5);
    EXPECT_TRUE(d.setInteger(u"n"_s, 6)) << "a null from a file is simply replaced";
    // The result is not checked. It is enough that reading such text returns.
    d.getString(u"s"_s, {});
    EXPECT_TRUE(d.getDictArray(u"flag"_s).isEmpty());
}

TEST_F(TypedDictionaryFile, a_write_that_fails_is_logged_and_reported)
{
    const QString file = path(u"no/such/folder/settings.json"_s);
    LogCapture log;
    const Result<void> written = sample().toJSONFile(file);
    ASSERT_FALSE(written);
    ASSERT_EQ(log.lines().size(), 1);
    EXPECT_TRUE(log.lines().first().contains(u"Unable to write JSON to "_s + file + u": "_s));
    // The log line and the returned error give the same reason, so either one is enough to trace
    // the failure.
    EXPECT_TRUE(log.lines().first().contains(written.error().detail));
}

// Random and mutated files must give an error or a dictionary, never a crash; whatever loads is
// then read through every getter.
TEST_F(TypedDictionaryFile, random_and_mutated_files_never_crash_the_reader)
{
    TypedDictionary seed;
    seed.setColor(u"color"_s, 0x10203040);
    seed.setRect(u"rect"_s, QRectF(1, 2, 3, 4));
    seed.setStringArray(u"list"_s, {u"a"_s, u"b"_s});
    // Both copies are made before this entry exists, so the data nests one level and does not
    // contain itself.
    seed.setDictArray(u"dicts"_s, {seed.clone(), seed.clone()});
    seed.setString(u"text"_s, u"h\u00e9llo \"x\""_s);
    const QByteArray base = seed.toJSON();
    // JSON punctuation, digits and the letters of true, false and null keep many edits close to
    // valid JSON. The bytes above 0x7f can break the UTF-8.
    const QByteArray alphabet = "{}[]\":,\\0123456789.eE+-truefalsnul \n\xff\xc3\xa9\x80";

    // A fixed seed makes each run use the same files, so a failing round can be repeated.
    std::mt19937 random(20240305);
    const QString file = path(u"fuzz.json"_s);
    LogCapture quiet;
    int loaded = 0;
    for (int round = 0; round < 3000; ++round) {
        QByteArray data = base;
        // Kinds 0 to 2 overwrite, insert into or cut short the valid text, with one to eight
        // edits. Kind 3 builds up to 199 characters from the alphabet alone.
        const int kind = round % 4;
        if (kind == 3) {
            data.resize(qsizetype(random() % 200));
            for (char &c : data)
                c = alphabet.at(qsizetype(random() % alphabet.size()));
        } else {
            const int edits = 1 + int(random() % 8);
            // A cut at position 0 empties the data. Without the second condition the next edit
            // would compute a remainder by zero.
            for (int e = 0; e < edits && !data.isEmpty(); ++e) {
                const qsizetype at = qsizetype(random() % data.size());
                if (kind == 0)
                    data[at] = alphabet.at(qsizetype(random() % alphabet.size()));
                else if (kind == 1)
                    data.insert(at, alphabet.at(qsizetype(random() % alphabet.size())));
                else
                    data.truncate(at);
            }
        }
        write(u"fuzz.json"_s, data);
        TypedDictionary d;
        if (!d.loadJSONFile(file))
            continue;
        ++loaded;
        // The keys come from a copy, so the setString() call in the loop does not disturb the
        // iteration.
        for (const QString &key : d.copyInternalDictionary().keys()) {
            d.getBoolean(key, false);
            d.getInteger(key, 0);
            d.getDouble(key, 0);
            d.getColor(key, 0);
            d.getDate(key, {});
            d.getRect(key, {});
            d.getDictArray(key);
            d.getStringArray(key);
            // May be refused when the entry is of another kind, so the result is ignored. It only
            // has to return.
            d.setString(key, u"x"_s);
        }
        d.toJSON();
    }
    // Guards against an empty test: if no file had loaded, the getters above would not have run.
    EXPECT_GT(loaded, 0);
}
