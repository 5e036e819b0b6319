/*
 * Checks two escape decoders, one encoder and a reader that turns lines of key=value text into a
 * dictionary. dfEncode and dfDecode are tested as a pair, first on fixed rows and then on random
 * text, and must undo each other. dictDecode follows different rules for unknown and trailing
 * backslashes, so it has its own table. The dictionary tests fix what happens to line breaks,
 * repeated keys and malformed lines.
 */
#include "base/util/storageutilities.h"

#include "support/printers.h"

#include <QRandomGenerator>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace Qix::StorageUtilities;

namespace {

// One row serves both directions: text must encode to encoded, and encoded must decode to text.
struct CodecCase
{
    const char *name;
    QString text;
    QString encoded;
};

class DfCodec : public testing::TestWithParam<CodecCase>
{
};

TEST_P(DfCodec, encodes_and_decodes_back)
{
    const CodecCase &c = GetParam();
    EXPECT_EQ(dfEncode(c.text), c.encoded);
    EXPECT_EQ(dfDecode(c.encoded), c.text);
}

// A backslash is written as \/ so that it cannot merge with the letter after it. The two
// characters \n become \/n, which stays distinct from the \n that stands for a line break.
INSTANTIATE_TEST_SUITE_P(Escapes, DfCodec,
                         testing::Values(CodecCase{"equals", u"a=b"_s, u"a\\eb"_s},
                                         CodecCase{"backslash", u"\\x"_s, u"\\/x"_s},
                                         CodecCase{"crlf", u"one\r\ntwo"_s, u"one\\r\\ntwo"_s},
                                         CodecCase{"backslash_n", u"\\n"_s, u"\\/n"_s},
                                         CodecCase{"two_backslashes", u"\\\\"_s, u"\\/\\/"_s},
                                         CodecCase{"backslash_before_cr", u"\\\r"_s, u"\\/\\r"_s},
                                         CodecCase{"backslash_before_e", u"\\e"_s, u"\\/e"_s},
                                         CodecCase{"empty", QString(), QString()}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(DfDecode, leaves_unknown_escapes_and_reads_upper_case)
{
    // An unknown escape keeps its backslash, and so does a lone one at the end. dictDecode drops
    // the backslash in both cases.
    EXPECT_EQ(dfDecode(u"\\x"_s), u"\\x"_s);
    EXPECT_EQ(dfDecode(u"a\\Eb\\N"_s), u"a=b\n"_s);
    EXPECT_EQ(dfDecode(u"trail\\"_s), u"trail\\"_s);
}

TEST(DfCodec, round_trips_random_texts_of_escape_characters)
{
    // Nearly all of these characters mean something to the codec, so short random strings often
    // place them next to each other.
    const QChar alphabet[]
        = {u'\\', u'=', u'\r', u'\n', u'e', u'n', u'r', u'/', u'E', u'x', u'N', u'R', QChar(0xe9)};
    // The fixed seed gives the same texts on each run, so a failure can be repeated. Lengths run
    // from 0 to 23, because the upper bound is excluded.
    QRandomGenerator rng(4711);
    for (int round = 0; round < 2000; ++round) {
        QString t;
        const int len = rng.bounded(0, 24);
        for (int i = 0; i < len; ++i)
            t += alphabet[rng.bounded(int(std::size(alphabet)))];
        const QString enc = dfEncode(t);
        // Raw equals signs and line breaks must not survive encoding, since they are what
        // QixStringToDictionary splits at.
        ASSERT_FALSE(enc.contains(u'=') || enc.contains(u'\r') || enc.contains(u'\n'))
            << enc.toStdString();
        ASSERT_EQ(dfDecode(enc), t);
    }
}

struct DictCase
{
    const char *name;
    QString in;
    QString out;
};

class DictDecode : public testing::TestWithParam<DictCase>
{
};

TEST_P(DictDecode, decodes_older_escapes)
{
    EXPECT_EQ(dictDecode(GetParam().in), GetParam().out);
}

INSTANTIATE_TEST_SUITE_P(Escapes, DictDecode,
                         testing::Values(DictCase{"equals", u"a\\eb"_s, u"a=b"_s},
                                         DictCase{"backslash", u"\\\\"_s, u"\\"_s},
                                         DictCase{"slash", u"\\/"_s, u"/"_s},
                                         DictCase{"other", u"\\x"_s, u"x"_s},
                                         DictCase{"upper_e", u"\\E"_s, u"="_s},
                                         DictCase{"line_breaks", u"a\\nb\\Rc"_s, u"a\nb\rc"_s},
                                         DictCase{"trailing_backslash", u"ab\\"_s, u"ab"_s}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(QixStringToDictionary, splits_lines_at_every_kind_of_break)
{
    // "\r\n" has to count as one break. Taken as two, it would leave an empty line between the
    // pairs, add an entry under the empty key and make the size 3.
    for (const QString &sep : {u"\r\n"_s, u"\r"_s, u"\n"_s}) {
        const auto d = QixStringToDictionary(u"name=Play"_s + sep + u"id=5"_s);
        EXPECT_EQ(d.size(), 2);
        EXPECT_EQ(d.value(u"name"_s), u"Play"_s);
        EXPECT_EQ(d.value(u"id"_s), u"5"_s);
    }
}

TEST(QixStringToDictionary, malformed_lines_still_give_entries)
{
    // Text after a second equals sign is dropped, so "m=v=w" gives v. A repeated key keeps its
    // last value, and keys are unescaped too, so "x\e" becomes "x=".
    const auto d = QixStringToDictionary(u"k\n=v\nm=v=w\na=1\na=2\nx\\e=y\n"_s);
    // The fallback "missing" tells a stored empty value from an absent key.
    EXPECT_EQ(d.value(u"k"_s, u"missing"_s), QString());
    EXPECT_TRUE(d.contains(u"k"_s));
    EXPECT_EQ(d.value(u"m"_s), u"v"_s);
    EXPECT_EQ(d.value(u"a"_s), u"2"_s);
    EXPECT_EQ(d.value(u"x="_s), u"y"_s);
    // "=v" first stores v under the empty key; the empty last line then replaces it.
    EXPECT_TRUE(d.contains(QString()));
    EXPECT_EQ(d.value(QString()), QString());

    const auto one = QixStringToDictionary(u"=v"_s);
    EXPECT_EQ(one.value(QString()), u"v"_s);

    const auto trailing = QixStringToDictionary(u"a=1\r\n"_s);
    // The text after the final break counts as a line even when empty, so one pair with a line
    // break at its end gives two entries.
    EXPECT_EQ(trailing.size(), 2);
    EXPECT_EQ(trailing.value(u"a"_s), u"1"_s);
    EXPECT_TRUE(trailing.contains(QString()));
}

} // namespace
