/*
 * Checks how text formats turn a transcript into bytes on disk: byte order mark, encoding, line
 * endings, and what happens when the target cannot be written. A table of cases goes straight
 * through saveAs and compares the written file with expected hex, while the option tests only set
 * and read back values on a format object. The failure tests take the full route instead: set the
 * export file, call exportTranscript, then look at the format's error state and at what remains in
 * the folder. Error state belongs to the format object, so it has to be read before the next
 * export on the same object.
 */
#include "formats/basetextformat.h"

#include "formatstesting.h"

#include "formats/plaintextformat.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace Qix;
using namespace Qt::StringLiterals;

namespace {

// The using-declarations make two inherited BaseTextFormat members callable from tests, so bytes
// can be checked without building a transcript document first.
class OpenTextFormat : public PlainTextFormat
{
public:
    using BaseTextFormat::getByteOrderMark;
    using BaseTextFormat::saveAs;
};

struct SaveCase
{
    const char *name;
    QString encoding; // empty: option absent
    // A null string here selects the platform's native ending, because setLineEnding falls back to
    // it.
    QString lineEnding;
    QString text;
    QByteArray bytes;
};

class SaveAs : public testing::TestWithParam<SaveCase>, public FormatsTest
{
};

// QByteArray::fromHex skips characters that are not hex digits, so the spaces in the tables only
// group bytes and may be placed freely.
QByteArray hex(const char *digits)
{
    return QByteArray::fromHex(digits);
}

} // namespace

TEST_P(SaveAs, writes_mark_encoding_and_line_endings_byte_for_byte)
{
    const SaveCase &c = GetParam();
    OpenTextFormat format;
    // An empty name must not reach setEncoding, otherwise the case without options would test an
    // explicit choice and not the format's own default.
    if (!c.encoding.isEmpty())
        format.setEncoding(TextEncoding(c.encoding));
    format.setLineEnding(c.lineEnding);
    format.saveAs(c.text, path(u"out.txt"_s));
    EXPECT_FALSE(format.isError()) << format.getErrorExplanation().toStdString();
    // Both sides are turned into spaced hex so that a mismatch prints readable byte values even
    // for unprintable content.
    EXPECT_EQ(readFile(path(u"out.txt"_s)).toHex(' '), c.bytes.toHex(' '));
}

// In the UTF-16 row, "a\n😀" with CR LF becomes the mark feff, 0061 for the letter, 000d 000a for
// the one newline, and the surrogate pair d83d de00 for the emoji. In the mixed row, "e\r\r\n"
// gives 65 0a 0a: a lone CR is one ending and CR LF together is another, while the vertical tab
// stays 0b. The row without options expects a bare 0a, so it holds where the native ending is LF.
INSTANTIATE_TEST_SUITE_P(
    Formats, SaveAs,
    testing::Values(
        SaveCase{"utf8_empty_is_the_mark_alone", u"UTF-8"_s, {}, {}, hex("efbbbf")},
        SaveCase{"no_options_utf8_with_mark_native_endings",
                 {},
                 {},
                 u"a\r\nb"_s,
                 hex("efbbbf 61 0a 62")},
        SaveCase{"shift_jis_empty_is_an_empty_file", u"Shift_JIS"_s, {}, {}, {}},
        SaveCase{"shift_jis_text", u"Shift_JIS"_s, {}, u"日本"_s, hex("93fa967b")},
        SaveCase{
            "mac_japanese_writes_shift_jis", u"x-mac-japanese"_s, {}, u"日本"_s, hex("93fa967b")},
        SaveCase{"mac_korean_writes_euc_kr", u"x-mac-korean"_s, {}, u"한"_s, hex("c7d1")},
        SaveCase{"utf16_mark_in_the_texts_byte_order", u"UTF-16"_s, u"\r\n"_s, u"a\n😀"_s,
                 hex("feff 0061 000d 000a d83d de00")},
        SaveCase{"latin1_substitutes_the_trade_mark",
                 u"ISO-8859-1"_s,
                 {},
                 u"café ™"_s,
                 hex("636166e9 20 3f")},
        SaveCase{"mac_roman", u"macintosh"_s, {}, u"café ™"_s, hex("6361668e 20 aa")},
        SaveCase{"windows_1252", u"windows-1252"_s, {}, u"café ™"_s, hex("636166e9 20 99")},
        SaveCase{"name_outside_the_list_writes_utf8", u"KOI8-R"_s, {}, u"é"_s, hex("efbbbf c3a9")},
        SaveCase{
            "explicit_byte_order_is_outside_the_list", u"UTF-16LE"_s, {}, u"a"_s, hex("efbbbf 61")},
        SaveCase{"mixed_endings_to_lf_vertical_tab_kept", u"UTF-8"_s, u"\n"_s,
                 u"a\r\nb\rc\nd\ve\r\r\n"_s, hex("efbbbf 61 0a 62 0a 63 0a 64 0b 65 0a 0a")},
        SaveCase{"mixed_endings_to_cr_lf", u"ISO-8859-1"_s, u"\r\n"_s, u"a\rb\nc\r\n"_s,
                 hex("61 0d0a 62 0d0a 63 0d0a")},
        SaveCase{"mixed_endings_to_cr", u"ISO-8859-1"_s, u"\r"_s, u"a\r\nb\n\nc"_s,
                 hex("61 0d 62 0d 0d 63")}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(TextEncodings, offered_list_names_and_lookups)
{
    const QList<TextEncoding> &list = BaseTextFormat::encodings();
    ASSERT_EQ(list.size(), 8);
    QStringList names;
    for (const TextEncoding &encoding : list)
        names << BaseTextFormat::getEncodingDisplayName(encoding);
    EXPECT_EQ(names, (QStringList{u"Unicode™ (UTF-8)"_s, u"Unicode™ (UTF-16)"_s,
                                  u"Japanese (Mac OS)"_s, u"Japanese (Shift JIS)"_s,
                                  u"Korean (Mac OS)"_s, u"Western (ISO Latin 1)"_s,
                                  u"Western (Mac OS Roman)"_s, u"Western (Windows Latin 1)"_s}));
    // An encoding that is not on the offered list is shown under its own internet name.
    EXPECT_EQ(BaseTextFormat::getEncodingDisplayName(TextEncoding(u"UTF-16LE"_s)), u"UTF-16LE"_s);
    // Lookup ignores case and returns the listed spelling; a null name yields UTF-8 and not an
    // invalid encoding.
    EXPECT_EQ(BaseTextFormat::getEncodingByInternetName(u"WINDOWS-1252"_s).internetName(),
              u"windows-1252"_s);
    EXPECT_EQ(BaseTextFormat::getEncodingByInternetName(QString()).internetName(), u"UTF-8"_s);
}

TEST(TextEncodings, options_read_back_and_fall_back)
{
    PlainTextFormat format;
    EXPECT_EQ(format.getEncoding(), TextEncoding::utf8());
    EXPECT_EQ(format.getLineEnding(), BaseTextFormat::nativeLineEnding());
    format.setEncoding(BaseTextFormat::getEncodingByInternetName(u"x-mac-korean"_s));
    EXPECT_EQ(format.options().value(u"encoding"_s), u"x-mac-korean"_s);
    EXPECT_EQ(format.getEncoding().internetName(), u"x-mac-korean"_s);
    // UTF-16BE is a real encoding but not an offered one, so reading it back gives UTF-8, and the
    // Korean choice made before does not survive either.
    format.setEncoding(TextEncoding(u"UTF-16BE"_s));
    EXPECT_EQ(format.getEncoding(), TextEncoding::utf8());
    format.setLineEnding(u"\r"_s);
    EXPECT_EQ(format.getLineEnding(), u"\r"_s);
    format.setLineEnding(QString());
    EXPECT_EQ(format.getLineEnding(), BaseTextFormat::nativeLineEnding());
}

TEST(TextEncodings, only_utf8_and_utf16_get_a_mark)
{
    OpenTextFormat format;
    EXPECT_EQ(format.getByteOrderMark(TextEncoding::utf8()), kUtf8Mark);
    EXPECT_EQ(format.getByteOrderMark(TextEncoding::utf16()), QByteArray("\xFE\xFF", 2));
    // Names that state a byte order get no mark, unlike plain UTF-16, and neither do the legacy
    // encodings.
    for (const char *name : {"UTF-16LE", "UTF-16BE", "Shift_JIS", "ISO-8859-1", "macintosh"})
        EXPECT_TRUE(format.getByteOrderMark(TextEncoding(QString::fromLatin1(name))).isEmpty())
            << name;
}

class FailedWrite : public testing::Test, public FormatsTest
{
};

TEST_F(FailedWrite, a_target_that_cannot_be_created_is_an_error_and_changes_nothing)
{
    // A path below a file fails for every user, root included.
    const QString blocker = path(u"plain"_s);
    ASSERT_TRUE(writeFile(blocker, "keep me"));
    auto doc = document(u"[00:00:01.00] Hello"_s);
    PlainTextFormat format;
    // The target lies below a regular file, so its parent can be neither opened nor created as a
    // folder.
    format.setExportFIle(blocker + u"/export.txt"_s);
    format.exportTranscript(*doc, TimeCode::fromSeconds(5));
    EXPECT_TRUE(format.isError());
    EXPECT_EQ(format.getErrorMessage(), u"The export file could not be written."_s);
    EXPECT_FALSE(format.getErrorExplanation().isEmpty());
    EXPECT_EQ(readFile(blocker), "keep me");

    // The next export clears the error.
    format.setExportFIle(path(u"good.txt"_s));
    format.exportTranscript(*doc, TimeCode::fromSeconds(5));
    EXPECT_FALSE(format.isError());
    EXPECT_EQ(readFile(path(u"good.txt"_s)), kUtf8Mark + "[00:00:01.00] Hello");
}

TEST_F(FailedWrite, a_folder_in_the_targets_place_stays_and_no_file_is_left)
{
    const QString target = path(u"taken.txt"_s);
    // The nested folder makes the target a folder with content, so a writer that clears the way
    // for its file would be noticed by the loss of "inside".
    ASSERT_TRUE(QDir().mkpath(target + u"/inside"_s));
    auto doc = document(u"text"_s);
    PlainTextFormat format;
    format.setExportFIle(target);
    format.exportTranscript(*doc, TimeCode::fromSeconds(5));
    EXPECT_TRUE(format.isError());
    EXPECT_TRUE(QFileInfo(target + u"/inside"_s).isDir());
    // The filter lists files and not folders, so "taken.txt" itself does not count; an entry here
    // would be a partial or temporary file left behind by the failed write.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList());
}

TEST_F(FailedWrite, an_existing_file_is_replaced_whole)
{
    const QString target = path(u"old.txt"_s);
    // The old content is far longer than the new, so writing over it without truncating would
    // leave a tail of x characters and fail the comparison.
    ASSERT_TRUE(writeFile(target, QByteArray(10000, 'x')));
    auto doc = document(u"short"_s);
    PlainTextFormat format;
    EXPECT_EQ(exportBytes(format, *doc, u"old.txt"_s), kUtf8Mark + "short");
}
