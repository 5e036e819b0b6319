// SCC import: words back to entities, caption lines to transcript lines, bad files, and the
// round trip through the export on every channel.
#include "formats/sccplugin.h"

#include "plugintesting.h"

#include <QDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace Qix;
using namespace Qt::StringLiterals;

namespace {

// The name becomes the suffix of the generated test name, so it must be unique and hold just
// letters, digits and underscores.
struct WordCase
{
    const char *name;
    QString word;
    QString text;
};

class SCCWord : public testing::TestWithParam<WordCase>
{
protected:
    SCCWord() { plugin.initialize(); }
    SCCPlugin plugin;
};

TEST_P(SCCWord, decodes)
{
    EXPECT_EQ(plugin.decodeSCC(GetParam().word), GetParam().text);
}

// A byte carries seven bits and odd parity: "H" is 48 with two bits set, so it travels as c8,
// while 4865 fails the parity check and comes back raw. Byte 80 is the filler. Raw words of four
// characters get "{#...}", so that they can be told from codes; words of other lengths such as 942
// get plain braces.
INSTANTIATE_TEST_SUITE_P(
    Formats, SCCWord,
    testing::Values(WordCase{"control_code", u"9420"_s, u"{RCL}"_s},
                    WordCase{"control_code_channel_2", u"1c20"_s, u"{RCL}"_s},
                    WordCase{"control_code_channel_3_is_raw", u"1520"_s, u"{#1520}"_s},
                    WordCase{"upper_case", u"94AE"_s, u"{ENM}"_s},
                    WordCase{"preamble", u"9470"_s, u"{1500}"_s},
                    WordCase{"two_characters", u"c8e9"_s, u"Hi"_s},
                    WordCase{"character_and_filler", u"c180"_s, u"A"_s},
                    WordCase{"mnemonic_byte_and_filler", u"7c80"_s, u"{div}"_s},
                    WordCase{"pound_channel_1", u"91b6"_s, u"£"_s},
                    WordCase{"pound_channel_2", u"19b6"_s, u"£"_s},
                    WordCase{"two_fillers", u"8080"_s, u"{#8080}"_s},
                    WordCase{"character_and_unknown_byte", u"c1ff"_s, u"{#c1ff}"_s},
                    WordCase{"bytes_without_parity", u"4865"_s, u"{#4865}"_s},
                    WordCase{"lone_byte", u"c1"_s, u"A"_s},
                    WordCase{"three_characters", u"942"_s, u"{942}"_s},
                    WordCase{"empty_word", u""_s, u"{}"_s},
                    WordCase{"not_hexadecimal", u"zz!?"_s, u"{#zz!?}"_s}),
    [](const auto &info) { return std::string(info.param.name); });

// Tests reach the importer either with text in hand, through imported(), or by way of the open
// dialog, through importedFile(). Both prepare the context first, because one test may import
// several times, and both put "error: " before failures so that they cannot pass for content.
class SCCImport : public testing::Test, public PluginTest
{
protected:
    SCCImport()
    {
        // The document's rate and time code form decide how imported times are written, so the
        // expected strings below depend on this 30.
        useDocument(u"old"_s, 30);
        plugin.initialize();
    }

    // The import of text, or "error: " and the errors.
    QString imported(const QString &text)
    {
        context.prepareForImport();
        plugin.importSCC(context, text);
        return context.hasErrors() ? u"error: "_s + context.errors() : context.importContent();
    }

    // The import of a file chosen in the open dialog.
    QString importedFile(const QString &file)
    {
        // Replaces the whole list, so an answer left from an earlier call cannot be taken for this
        // file.
        files.answers = {file};
        context.prepareForImport();
        plugin.importTranscript(context);
        return context.hasErrors() ? u"error: "_s + context.errors() : context.importContent();
    }

    SCCPlugin plugin;
    const QString nl = BaseTextFormat::nativeLineEnding();
};

TEST_F(SCCImport, caption_lines_become_transcript_lines)
{
    // Words are split at single spaces: the double space and the trailing one in the last line
    // each give an empty word, shown as "{}". The times are read at 29.97 but shown at 30:
    // 00:00:01:00 is about 1.001 s, which is still frame 30.
    EXPECT_EQ(imported(u"Scenarist_SCC V1.0\n\n00:00:00;00\t9420 94ae 9470 c8e9 a180\n\n"
                       u"00:00:01:00\t9420 9420\n\n00:00:02:00\t9420  9420 \n"_s),
              u"[00:00:00.00] {RCL}{ENM}{1500}Hi!"_s + nl + u"[00:00:01.00] {RCL}{RCL}"_s + nl
                  + u"[00:00:02.00] {RCL}{}{RCL}{}"_s);
}

// The basic character before an extended one is its stand-in for decoders without the extended
// sets: when it is the fallback it is dropped, as a decoder drops it; any other stays.
TEST_F(SCCImport, fallbacks_before_extended_characters_are_dropped)
{
    EXPECT_EQ(imported(u"Scenarist_SCC V1.0\n\n"
                       u"00:00:01:00\tc7f2 7580 9225 7380 1334 e520 6175 7320 cbef 13b3 ec6e\n\n"
                       u"00:00:02:00\tc7f2 9225 1334 e580\n\n"      // no fallbacks: kept
                       u"00:00:03:00\t61c1 13b0 6180 13b0\n\n"      // "A" before "Ä", "a" not
                       u"00:00:04:00\t7580 9470 9225 e380 92ab\n\n" // a code between
                       u"00:00:05:00\t7575 9225 9225\n"_s),
              u"[00:00:01.00] Grüße aus Köln"_s + nl + u"[00:00:02.00] Grüße"_s + nl
                  + u"[00:00:03.00] aÄaÄ"_s + nl + u"[00:00:04.00] u{1500}ü{copy}"_s + nl
                  + u"[00:00:05.00] uüü"_s);
}

TEST_F(SCCImport, time_codes_are_read_at_29_97_and_shown_in_the_documents_form)
{
    doc->setTimecodeFPS(TimeCode::RateMilliseconds);
    // The x marks where the time goes. The expected 3603.604 s also pins the rate to 29.97 itself,
    // since 30000/1001 would give 3603.600.
    doc->setTimecodeFormat(u"<x>"_s);
    // 108000 frames without drop run 3603.604 s at 29.97 frames a second; drop-frame labels
    // keep to the clock, so 01:00:00;00 is one hour.
    EXPECT_EQ(imported(u"scenarist_scc v1.0\r\n\r\n01:00:00:00\tc180\r\n01:00:00;00\tc180\r"
                       u"00:00:00:15\r"_s),
              u"<01:00:03.604> A"_s + nl + u"<01:00:00.000> A"_s + nl + u"<00:00:00.501> "_s);
}

TEST_F(SCCImport, only_lines_with_a_colon_are_captions_and_a_second_tab_ends_the_data)
{
    // The first two lines after the header have no colon and are skipped. "not:a time" has one, so
    // it counts as a caption: its unreadable time becomes zero and its data is empty.
    EXPECT_EQ(imported(u"Scenarist_SCC V1.0\n00.00.01.00\t9420\n9420 9420\n"
                       u"00:00:03:00\tc180\tc8e9\nnot:a time\n"_s),
              u"[00:00:03.00] A"_s + nl + u"[00:00:00.00] "_s);
    // A valid header with no captions is an empty import, not an error.
    EXPECT_EQ(imported(u"Scenarist_SCC V1.0\n\n"_s), QString());
    EXPECT_FALSE(context.hasErrors());
}

struct HeaderCase
{
    const char *name;
    QByteArray bytes;
};

class SCCHeader : public testing::TestWithParam<HeaderCase>, public PluginTest
{
};

TEST_P(SCCHeader, other_files_are_refused)
{
    useDocument(u"old"_s, 30);
    ASSERT_TRUE(writeFile(path(u"in.scc"_s), GetParam().bytes));
    files.answers = {path(u"in.scc"_s)};
    SCCPlugin plugin;
    plugin.importTranscript(context);
    // Comparing the whole list also proves that the refusal is reported just once.
    EXPECT_EQ(context.errorList(),
              QStringList{u"This does not appear to be a Scenarist_SCC V1.0 file."_s});
    EXPECT_FALSE(context.hasImportContent());
}

// The header must match to the last blank, though not in case. The binary case passes its length,
// 24, because the bytes start with a zero, where a plain C string would end and repeat the empty
// case.
INSTANTIATE_TEST_SUITE_P(
    Formats, SCCHeader,
    testing::Values(HeaderCase{"empty", QByteArray()},
                    HeaderCase{"blank_before_the_header", " Scenarist_SCC V1.0\n"},
                    HeaderCase{"blank_after_the_header", "Scenarist_SCC V1.0 \n"},
                    HeaderCase{"other_version", "Scenarist_SCC V2.0\n00:00:00:00\t9420\n"},
                    HeaderCase{"subrip", "1\n00:00:01,000 --> 00:00:02,000\nHi\n"},
                    HeaderCase{"binary",
                               QByteArray("\x00\xff\xfe\x01Scenarist_SCC V1.0\x00\n", 24)}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(SCCImport, asks_for_an_scc_file_and_does_nothing_when_cancelled)
{
    // An empty optional stands for a cancelled dialog.
    files.answers = {std::nullopt};
    plugin.importTranscript(context);
    ASSERT_EQ(files.requests.size(), 1);
    EXPECT_EQ(files.requests.first().kind, FileDialogKind::Open);
    EXPECT_EQ(files.requests.first().filter, u"SCC Files (*.scc)"_s);
    EXPECT_FALSE(context.hasErrors());
    EXPECT_FALSE(context.hasImportContent());
}

TEST_F(SCCImport, files_that_cannot_be_read_are_named_in_the_error)
{
    EXPECT_EQ(importedFile(path(u"gone.scc"_s)),
              u"error: Could not open gone.scc for importing."_s);
    ASSERT_TRUE(QDir(dir.path()).mkdir(u"folder.scc"_s));
    EXPECT_EQ(importedFile(path(u"folder.scc"_s)),
              u"error: Could not open folder.scc for importing."_s);

    // Far beyond any caption file: refused before it is read.
    QFile huge(path(u"huge.scc"_s));
    ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
    // With a valid header in place, the refusal can come from the size alone.
    huge.write("Scenarist_SCC V1.0\n");
    // Sets the length to one byte over the limit without writing all that data.
    ASSERT_TRUE(huge.resize(SCCPlugin::MaxImportBytes + 1));
    huge.close();
    EXPECT_EQ(importedFile(path(u"huge.scc"_s)),
              u"error: Could not open huge.scc for importing."_s);

    // A pipe and a device named like a caption file are refused without waiting on them.
    ASSERT_EQ(::mkfifo(QFile::encodeName(path(u"pipe.scc"_s)).constData(), 0600), 0);
    // Opening a pipe for reading normally blocks until a writer appears, and none does here, so a
    // plain open would hang the test.
    EXPECT_EQ(importedFile(path(u"pipe.scc"_s)),
              u"error: Could not open pipe.scc for importing."_s);
    // The device yields zeros without end and reports no useful size, so a size limit alone would
    // not stop the read. The link means the check must look at the target.
    ASSERT_TRUE(QFile::link(u"/dev/zero"_s, path(u"zero.scc"_s)));
    EXPECT_EQ(importedFile(path(u"zero.scc"_s)),
              u"error: Could not open zero.scc for importing."_s);
}

TEST_F(SCCImport, huge_lines_decode_without_harm)
{
    QByteArray words = "Scenarist_SCC V1.0\n\n00:00:01:00\t";
    for (int i = 0; i < 200000; ++i)
        words += "9420 ";
    // The run of "f" has no space, so it is one word of two million characters and decodes like
    // 942 does, to itself in braces.
    words += "c180\n\n00:00:02:00\t" + QByteArray(2'000'000, 'f') + "\n";
    ASSERT_TRUE(writeFile(path(u"long.scc"_s), words));
    const QStringList lines = importedFile(path(u"long.scc"_s)).split(nl);
    ASSERT_EQ(lines.size(), 2);
    // Each 9420 becomes the five characters of "{RCL}", and the final c180 adds the one "A".
    EXPECT_EQ(lines[0].size(), u"[00:00:01.00] "_s.size() + 200000 * 5 + 1);
    EXPECT_TRUE(lines[0].endsWith(u"{RCL}{RCL}A"_s));
    EXPECT_EQ(lines[1], u"[00:00:02.00] {"_s + QString(2'000'000, u'f') + u"}"_s);
}

// Export on a channel, import, export again: the same file, and on channels 1 and 2 the same
// transcript (channels 3 and 4 bring their control codes back as raw words).
class SCCRoundTrip : public testing::TestWithParam<int>, public PluginTest
{
};

TEST_P(SCCRoundTrip, export_then_import_gives_the_same_captions)
{
    const int channel = GetParam();
    const QString transcript
        = u"[00:00:01;00] {RCL}{ENM}{1404U}Héllo, “world” {1/2}{note}{1504U}¿Qué? *|\\ {lb}x{rb}"_s
          u"{EOC}"_s
          + BaseTextFormat::nativeLineEnding()
          + u"[00:00:02;00] {RCL}{ENM}{1500}Grüße, Köln, «Ça» São Øre ¡Sí!{EOC}"_s
          + BaseTextFormat::nativeLineEnding() + u"[00:00:03;12] {EDM}"_s;
    useDocument(transcript, TimeCode::Rate2997Drop);
    context.pluginSettings().put(u"scc.channel"_s, qint64(channel));
    context.pluginSettings().put(u"scc.export_file"_s, path(u"first.scc"_s));
    SCCPlugin plugin;
    plugin.exportToFile(context);
    ASSERT_FALSE(context.hasErrors());
    // Export warnings arrive as messages rather than errors, so both are checked.
    EXPECT_TRUE(pluginDialogs.messages.isEmpty())
        << pluginDialogs.messages.join(u'\n').toStdString();

    context.prepareForImport();
    plugin.importSCC(context, QString::fromUtf8(readFile(path(u"first.scc"_s))));
    ASSERT_FALSE(context.hasErrors());
    if (channel <= 2) {
        // Holds only if the import drops the fallbacks that the export puts before characters such
        // as "ü".
        EXPECT_EQ(context.importContent(), transcript);
    } else {
        // Control codes that start with 94 on channel 1 start with 15 on channel 3 and 9d on
        // channel 4, parity included.
        EXPECT_TRUE(context.importContent().contains(u"{#15"_s)
                    || context.importContent().contains(u"{#9d"_s));
    }

    // The second export works from the imported text, so raw words must be written back unchanged
    // for the files to match.
    doc->setTranscript(TranscriptContent::fromPlainText(context.importContent()));
    pluginDialogs.messages.clear();
    // A second name keeps the first file for the comparison.
    context.pluginSettings().put(u"scc.export_file"_s, path(u"second.scc"_s));
    context.prepareForExport();
    plugin.exportToFile(context);
    ASSERT_FALSE(context.hasErrors());
    EXPECT_EQ(readFile(path(u"second.scc"_s)), readFile(path(u"first.scc"_s)));
}

INSTANTIATE_TEST_SUITE_P(Formats, SCCRoundTrip, testing::Values(1, 2, 3, 4),
                         [](const auto &info) { return "CC" + std::to_string(info.param); });

} // namespace
