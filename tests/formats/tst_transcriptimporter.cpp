/*
 * Drives the transcript importer from a file on disk to the text placed in the editing field. The
 * fixture's import helper takes file bytes and gives back the resulting text, or nothing when the
 * import fails; run starts an import of whatever file was set before and is used for the paths
 * that cannot be read. Encoding, imported frame rate, replace mode and speaker delimiter are set
 * on the importer beforehand and stay in force for later imports in the same test. Besides the
 * text, the tests look at the recorded dialog messages and at the calls made on the field, which
 * show whether the transcript was touched.
 */
#include "formats/transcriptimporter.h"

#include "importtesting.h"

#include "formats/basetextformat.h"
#include "formats/tabdelimitedformat.h"

#include <QDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace Qix;
using namespace Qt::StringLiterals;

namespace {

// Encodes one UTF-16 code unit at a time, so a character outside the basic plane is written as its
// two surrogates, each in the requested byte order. "A" (0x0041) becomes 00 41 in big-endian and
// 41 00 in little-endian order.
QByteArray utf16(const QString &text, bool bigEndian, bool mark)
{
    QByteArray out;
    if (mark)
        out += bigEndian ? QByteArray("\xFE\xFF", 2) : QByteArray("\xFF\xFE", 2);
    for (const QChar c : text) {
        const char high = char(c.unicode() >> 8);
        const char low = char(c.unicode() & 0xFF);
        // The braces build an array of one byte with the given value. This keeps zero bytes, which
        // nearly every Latin character has, where a C string would end at them.
        out += bigEndian ? QByteArray{1, high} + low : QByteArray{1, low} + high;
    }
    return out;
}

} // namespace

TEST_F(Importer, starts_with_the_documented_choices)
{
    TranscriptImporter fresh;
    EXPECT_EQ(fresh.getImportedFrameRate(), 30);
    EXPECT_EQ(fresh.getSpeakerDelimiter(), u": "_s);
    EXPECT_EQ(fresh.getReplaceMode(), 0);
    EXPECT_FALSE(fresh.getTimeCodesOnSeparateLines());
    // No encoding is chosen at the start; this differs from having UTF-8 chosen, and the first
    // import fills it in.
    EXPECT_FALSE(fresh.getEncoding());
    EXPECT_TRUE(fresh.getFile().isEmpty());
    EXPECT_TRUE(fresh.getFormatID().isEmpty());
}

TEST_F(Importer, plain_text_passes_through_without_its_mark)
{
    // Mixed line endings and the vertical tab must come through unchanged, as plain text is not
    // normalised on import.
    const QString text = u"a [00:00:01.00] b\r\nc\rd\ne\vf ü"_s;
    EXPECT_EQ(import(kUtf8Mark + text.toUtf8()), text);
    EXPECT_EQ(import(text.toUtf8()), text);
    // With no encoding chosen the importer keeps UTF-8.
    ASSERT_TRUE(importer.getEncoding());
    EXPECT_EQ(*importer.getEncoding(), TextEncoding::utf8());
}

struct Utf16Case
{
    const char *name;
    QString text;
    bool bigEndian;
    bool mark;
    QString expected;
};

// Importer already is a test fixture, so only the parameter interface is added.
class Utf16Import : public testing::WithParamInterface<Utf16Case>, public Importer
{
};

const QString kUnicode = u"Ünï Øx 😀\r\nzwei"_s;

TEST_P(Utf16Import, reads_either_byte_order)
{
    const Utf16Case &c = GetParam();
    importer.setEncoding(TextEncoding::utf16());
    EXPECT_EQ(import(utf16(c.text, c.bigEndian, c.mark)), c.expected);
}

// The last row writes "AB" as 00 41 00 42; read in little-endian order the pairs become 0x4100 and
// 0x4200, which is what it expects.
INSTANTIATE_TEST_SUITE_P(
    Formats, Utf16Import,
    testing::Values(Utf16Case{"little_endian_with_mark", kUnicode, false, true, kUnicode},
                    Utf16Case{"little_endian_without_mark", kUnicode, false, false, kUnicode},
                    Utf16Case{"big_endian_with_mark", kUnicode, true, true, kUnicode},
                    // Without a mark there is no telling; such files are taken as
                    // little-endian, the order of the systems that write them.
                    Utf16Case{"big_endian_without_mark_reads_as_little_endian", u"AB"_s, true,
                              false, u"\u4100\u4200"_s}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(Importer, odd_utf16_byte_counts_and_undecodable_bytes_give_replacement_characters)
{
    importer.setEncoding(TextEncoding::utf16());
    // The added byte is half a code unit, and it shows up as one replacement character after the
    // intact text.
    EXPECT_EQ(import(utf16(u"ab"_s, false, true) + 'c'), u"ab\uFFFD"_s);
    importer.setEncoding(TextEncoding::utf8());
    // The length is passed because the data holds a zero byte that would otherwise end it. The
    // three invalid bytes give three replacement characters, and the zero itself is kept.
    EXPECT_EQ(import(QByteArray("ok \xFF\xFE\x80 \0 end", 12)), u"ok \uFFFD\uFFFD\uFFFD \0 end"_s);
    // An empty file is a successful import of empty text, distinct from the std::nullopt of a
    // failure.
    EXPECT_EQ(import(QByteArray()), QString());
    importer.setEncoding(BaseTextFormat::getEncodingByInternetName(u"macintosh"_s));
    EXPECT_EQ(import("caf\x8E"), u"café"_s);
}

TEST_F(Importer, a_long_line_imports_whole)
{
    const QByteArray line(2 * 1024 * 1024, 'w');
    const auto text = import(line);
    // Must stop the test when the import failed, since the next line dereferences the result.
    ASSERT_TRUE(text);
    EXPECT_EQ(text->size(), line.size());
}

TEST_F(Importer, time_codes_are_rewritten_at_the_documents_rate_and_form)
{
    importer.setImportedFrameRate(25);
    // Recognised codes are rewritten in the window's form, whichever brackets they had in the
    // file: both the square and the round ones end up in braces.
    window.format = u"{x}"_s;
    // 1 s 24 frames at 25 fps is 1.96 s: frame 29 of a second at 30 fps.
    EXPECT_EQ(import("say [00:00:01.24] and (00:00:02.00)\n"),
              u"say {00:00:01.29} and {00:00:02.00}\n"_s);
    // The document's rate is read again at each import.
    doc->setTimecodeFPS(TimeCode::RateMilliseconds);
    EXPECT_EQ(import("[00:00:01.24]"), u"{00:00:01.960}"_s);
}

TEST_F(Importer, missing_or_unreadable_files_leave_the_transcript_untouched)
{
    // Each of the five runs fails for another reason and adds one message, so the list compared
    // below depends on the order of these steps.
    importer.setFile(QString());
    EXPECT_EQ(run(u"text"_s), std::nullopt);
    importer.setFile(path(u"absent.txt"_s));
    EXPECT_EQ(run(u"tabbed"_s), std::nullopt);
    ASSERT_TRUE(QDir().mkpath(path(u"folder"_s)));
    importer.setFile(path(u"folder"_s));
    EXPECT_EQ(run(u"text"_s), std::nullopt);
    // A pipe would block the reader, a device would never end.
    ASSERT_EQ(::mkfifo(QFile::encodeName(path(u"pipe.txt"_s)).constData(), 0600), 0);
    importer.setFile(path(u"pipe.txt"_s));
    EXPECT_EQ(run(u"text"_s), std::nullopt);
    // The regular-file check has to look through the link, because the link's own name is an
    // ordinary one ending in .xml.
    ASSERT_TRUE(QFile::link(u"/dev/zero"_s, path(u"zero.xml"_s)));
    importer.setFile(path(u"zero.xml"_s));
    EXPECT_EQ(run(u"xml"_s), std::nullopt);

    EXPECT_EQ(
        dialogs.messages,
        (QStringList{u"Import Error: The import file does not exist."_s,
                     u"Import Error: The import file does not exist."_s,
                     u"Import Error: The import file could not be opened. It may be open "
                     u"in another application."_s,
                     u"Import Error: "_s + path(u"pipe.txt"_s) + u" is not a regular file."_s,
                     u"Import Error: "_s + path(u"zero.xml"_s) + u" is not a regular file."_s}));
    // A failed import may neither select nor insert, or the user would lose text to a file that
    // was not read.
    EXPECT_TRUE(field.calls.isEmpty());
}

TEST_F(Importer, replace_mode_one_selects_everything_first)
{
    importer.setReplaceMode(TranscriptImporter::ReplaceEverything);
    // With everything selected, even an empty file must still reach insert, because inserting
    // nothing is what clears the old transcript.
    EXPECT_EQ(import(QByteArray()), QString());
    EXPECT_EQ(field.calls, (QStringList{u"selectAll"_s, u"insert"_s}));

    for (const qint64 mode : {TranscriptImporter::ReplaceSelection, qint64(0)}) {
        // The recorder accumulates over imports, so it is emptied before each mode.
        field.calls.clear();
        importer.setReplaceMode(mode);
        EXPECT_EQ(import("x"), u"x"_s);
        EXPECT_EQ(field.calls, QStringList{u"insert"_s});
    }
}

TEST_F(Importer, tab_records_become_time_coded_paragraphs)
{
    // The first field is the in point and the last is the text; with three or more fields the
    // second is the out point, and with five the third is the speaker. CR LF, CR and LF each end a
    // record, while a vertical tab is a line break inside the text. Lines without a tab are
    // dropped. An empty time field writes no code, but an unreadable one such as "garbage" counts
    // as zero.
    const QByteArray file = "00:00:01.00\t00:00:02.00\tHello\vWorld\r\n"
                            "00:00:03.00\tTwo fields\r"
                            "no tab here\n"
                            "\n"
                            "\tno in point\n"
                            "00:00:04.00\t\tSpk\tignored\tText \n"
                            "garbage\t\tx";
    EXPECT_EQ(import(file, u"tabbed"_s), u"[00:00:01.00] Hello\nWorld [00:00:02.00]\n\n"
                                         u"[00:00:03.00] Two fields\n\n"
                                         u"no in point\n\n"
                                         u"[00:00:04.00] Spk: Text \n\n"
                                         u"[00:00:00.00] x\n\n"_s);

    importer.setTimeCodesOnSeparateLines(true);
    // With an empty delimiter the speaker and the text join directly, "Ann" and "Hi" giving
    // "AnnHi".
    importer.setSpeakerDelimiter(QString());
    EXPECT_EQ(import("00:00:01.00\t00:00:02.00\tAnn\t\tHi", u"tabbed"_s),
              u"[00:00:01.00]\nAnnHi\n[00:00:02.00]\n\n"_s);
}

TEST_F(Importer, own_tab_export_imports_with_the_header_as_a_record_at_zero)
{
    doc->setTranscript(
        TranscriptContent::fromPlainText(u"[00:00:01.00] Ann: one\ntwo\n[00:00:02.00] three"_s));
    TabDelimitedFormat format;
    format.setEncoding(TextEncoding::utf16());
    format.setLineEnding(u"\r\n"_s);
    // The last argument is the end of the export in seconds and becomes the last caption's out
    // point, 00:00:05.00.
    const QByteArray exported = exportBytes(format, *doc, u"tab.txt"_s, 5);

    importer.setEncoding(TextEncoding::utf16());
    // The header has the shape of a record: "IN" and "OUT" do not parse as times and read as zero,
    // and "TRANSCRIPT" is taken as its text.
    EXPECT_EQ(import(exported, u"tabbed"_s), u"[00:00:00.00] TRANSCRIPT [00:00:00.00]\n\n"
                                             u"[00:00:01.00] Ann: one\ntwo [00:00:01.29]\n\n"
                                             u"[00:00:02.00] three [00:00:05.00]\n\n"_s);
}

TEST_F(Importer, without_a_window_the_documents_settings_stand_in)
{
    importer.setWindow(nullptr);
    doc->setTimecodeFormat(u"<x>"_s);
    doc->setTimecodeOmitFrames(true);
    // The form "<x>" and the omitted frames both come from the document here, so 00:00:01.00 is
    // written as <00:00:01>.
    EXPECT_EQ(import("[00:00:01.00] a"), u"<00:00:01> a"_s);
}

TEST_F(Importer, single_time_codes_read_at_the_imported_rate)
{
    importer.setImportedFrameRate(25);
    EXPECT_EQ(importer.parseTimeCode(QString()), std::nullopt);
    // A null string means no time, but text that is not a time code means time zero; the two must
    // stay apart, as tab import relies on it for empty and unreadable fields.
    const auto zero = importer.parseTimeCode(u"IN"_s);
    ASSERT_TRUE(zero);
    EXPECT_EQ(zero->ticks(), 0);
    const auto time = importer.parseTimeCode(u"00:00:02.12"_s);
    ASSERT_TRUE(time);
    // Frame 12 at 25 frames per second is 0.48 s, so the sum is 2.48 s; at the default 30 it would
    // be 2.4 s.
    EXPECT_DOUBLE_EQ(time->getSeconds(), 2.48);
}
