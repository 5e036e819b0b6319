// SCC export: the conversion tables, one caption line per record, the file and its warnings.
#include "formats/sccplugin.h"

#include "plugintesting.h"

#include "transcript/timerecord.h"

#include <QDir>

#include <gtest/gtest.h>

using namespace Qix;
using namespace Qt::StringLiterals;

namespace {

TEST(SCCTables, hold_every_entity_and_both_channel_forms)
{
    const SCCTables tables;
    // The entities fall into the three groups counted next: 96 basic characters, 579 codes with
    // two channel forms and 16 control codes, together 691. The reverse table is larger, 96 + 1158
    // + 32 = 1286, because it holds each form of a code.
    EXPECT_EQ(tables.entityCount(), 691);
    // Basic bytes once, two-channel codes in both forms, control codes on channels 1 and 2.
    EXPECT_EQ(tables.reverseCount(), 96 + 2 * 579 + 2 * 16);
    // The top bit is set when needed to make the number of one bits odd. 0x14 has two, so it
    // becomes 94; 0x20 has one and 0x7F seven, so both stay; 0x00 has none and becomes 80.
    EXPECT_EQ(tables.parity(0x14), u"94"_s);
    EXPECT_EQ(tables.parity(0x20), u"20"_s);
    EXPECT_EQ(tables.parity(0x00), u"80"_s);
    EXPECT_EQ(tables.parity(0x7F), u"7f"_s);
}

struct CodeCase
{
    // Printed as the test's name, so it may hold only letters, digits and underscores.
    const char *name;
    QString entity;
    QStringList codes; // channels 1 to 4
};

class SCCCodes : public testing::TestWithParam<CodeCase>
{
protected:
    // Built on first use and then shared by the cases, which only read it.
    static const SCCTables &tables()
    {
        static const SCCTables built;
        return built;
    }
};

TEST_P(SCCCodes, entity_has_its_code_on_each_channel_and_decodes_back)
{
    const CodeCase &c = GetParam();
    for (int channel = 1; channel <= 4; ++channel) {
        // A mnemonic is longer than one character and starts with a brace; anything else is looked
        // up as a single code point. Converting to UCS-4 keeps a character outside the basic plane
        // in one piece.
        const auto code = c.entity.size() > 1 && c.entity.startsWith(u'{')
                              ? tables().mnemonicCode(channel, c.entity)
                              : tables().characterCode(channel, c.entity.toUcs4().first());
        ASSERT_TRUE(code) << channel;
        EXPECT_EQ(*code, c.codes[channel - 1]) << channel;
    }
    // Decodes the channel 1 form in upper case, so the lookup must not depend on the case of the
    // hexadecimal digits.
    EXPECT_EQ(tables().entity(c.codes[0].toUpper()), c.entity);
}

// Basic characters have the same byte on every channel. Two-byte codes have one form for channels
// 1 and 3 and another for 2 and 4, which adds 0x08 to the first byte: 0x11 is sent as 91 and 0x19
// as 19. Control codes such as {RCL} have four forms, since channels 3 and 4 also add 0x01: 0x14,
// 0x1C, 0x15 and 0x1D are sent as 94, 1c, 15 and 9d. In row codes a first byte of 15 belongs to
// the row, not to channel 3.
INSTANTIATE_TEST_SUITE_P(
    Formats, SCCCodes,
    testing::Values(
        CodeCase{"basic_letter", u"A"_s, {u"c1"_s, u"c1"_s, u"c1"_s, u"c1"_s}},
        CodeCase{"basic_accent_in_place_of_asterisk", u"á"_s, {u"2a"_s, u"2a"_s, u"2a"_s, u"2a"_s}},
        CodeCase{"division_sign", u"{div}"_s, {u"7c"_s, u"7c"_s, u"7c"_s, u"7c"_s}},
        CodeCase{"solid_block", u"{block}"_s, {u"7f"_s, u"7f"_s, u"7f"_s, u"7f"_s}},
        CodeCase{"pound", u"£"_s, {u"91b6"_s, u"19b6"_s, u"91b6"_s, u"19b6"_s}},
        CodeCase{"music_note", u"{note}"_s, {u"9137"_s, u"1937"_s, u"9137"_s, u"1937"_s}},
        CodeCase{"asterisk_is_extended", u"*"_s, {u"92a8"_s, u"1aa8"_s, u"92a8"_s, u"1aa8"_s}},
        CodeCase{"right_quote", u"\u2019"_s, {u"9229"_s, u"1a29"_s, u"9229"_s, u"1a29"_s}},
        CodeCase{"vertical_line", u"|"_s, {u"1337"_s, u"9b37"_s, u"1337"_s, u"9b37"_s}},
        CodeCase{"broken_bar", u"\u00A6"_s, {u"13ae"_s, u"9bae"_s, u"13ae"_s, u"9bae"_s}},
        CodeCase{"left_brace", u"{lb}"_s, {u"1329"_s, u"9b29"_s, u"1329"_s, u"9b29"_s}},
        CodeCase{"lower_right_corner", u"{lr}"_s, {u"13bf"_s, u"9bbf"_s, u"13bf"_s, u"9bbf"_s}},
        CodeCase{"mid_row_white", u"{Wh}"_s, {u"9120"_s, u"1920"_s, u"9120"_s, u"1920"_s}},
        CodeCase{
            "resume_caption_loading", u"{RCL}"_s, {u"9420"_s, u"1c20"_s, u"1520"_s, u"9d20"_s}},
        CodeCase{"end_of_caption", u"{EOC}"_s, {u"942f"_s, u"1c2f"_s, u"152f"_s, u"9d2f"_s}},
        CodeCase{"tab_offset", u"{TO1}"_s, {u"97a1"_s, u"1fa1"_s, u"97a1"_s, u"1fa1"_s}},
        CodeCase{"row_1_white", u"{01Wh}"_s, {u"9140"_s, u"1940"_s, u"9140"_s, u"1940"_s}},
        CodeCase{"row_11_indent_0", u"{1100}"_s, {u"10d0"_s, u"98d0"_s, u"10d0"_s, u"98d0"_s}},
        CodeCase{"row_15_indent_0", u"{1500}"_s, {u"9470"_s, u"1c70"_s, u"9470"_s, u"1c70"_s}},
        CodeCase{"row_15_indent_4_underlined",
                 u"{1504U}"_s,
                 {u"9473"_s, u"1c73"_s, u"9473"_s, u"1c73"_s}},
        CodeCase{"row_5_italics", u"{05WhI}"_s, {u"15ce"_s, u"9dce"_s, u"15ce"_s, u"9dce"_s}}),
    [](const auto &info) { return std::string(info.param.name); });

// One record's text with its channel and prefix, and the line it must become.
struct LineCase
{
    const char *name;
    QString text;
    int channel;
    // Mnemonics put before the text, in the same notation. Blanks around the prefix are dropped,
    // and a {NOP} in the text, in either case, leaves the prefix out.
    QString prefix;
    // Four-digit words expected after the tab; the test puts the time code in front itself.
    QString words;
    QStringList unknown; // as the warning lists them
    // Last and with a default, so that only the case with another rate has to name it.
    qint64 fps = TimeCode::Rate2997Drop;
};

class SCCLine : public testing::TestWithParam<LineCase>
{
protected:
    // These tests call exportTimeRecord() directly, so the plug-in is initialised first.
    SCCLine() { plugin.initialize(); }
    SCCPlugin plugin;
};

TEST_P(SCCLine, converts_prefix_and_text)
{
    const LineCase &c = GetParam();
    // The record has no times set, and its label is expected to be zero.
    TimeRecord record;
    record.text = c.text;
    SCCUnknownValues unknown;
    // Only the separator before the frames differs in the label: a semicolon for drop frame, a
    // colon otherwise.
    const bool dropFrame = c.fps == TimeCode::Rate2997Drop;
    const QString line = plugin.exportTimeRecord(record, c.channel, c.prefix, dropFrame, unknown);
    const QString time = dropFrame ? u"00:00:00;00"_s : u"00:00:00:00"_s;
    EXPECT_EQ(line, time + u'\t' + c.words);
    QStringList shown;
    // The unknown values are collected as they stand in the text and made readable for display, so
    // a tab is listed as "Tab" and an escape character as "0x1B".
    for (const QString &value : unknown.values())
        shown << SCCPlugin::displayUnknownEntity(value);
    EXPECT_EQ(shown, c.unknown);
}

// Loads a caption off screen: start loading, erase the hidden memory, go to row 15. It comes out
// as 9420 94ae 9470 on channel 1.
const QString kPrefix = u"{RCL}{ENM}{1500}"_s;

// Bytes go out in pairs: "Hi!" is c8, e9, a1, so the last is padded to a180. A two-byte code can't
// share a word, so a pending byte is padded before it: "A{#9420}" gives c180 9420. Anything
// unknown becomes the channel's pound sign and is listed once, with {xyz} and {XYZ} counting as
// one. An extended character replaces the one before it on screen, so "Köln" sends o before ö,
// cbef 13b3 ec6e. In "uü" the typed u serves as that fallback, but in "aÄ" the small a doesn't,
// and an A is added.
INSTANTIATE_TEST_SUITE_P(
    Formats, SCCLine,
    testing::Values(
        LineCase{"channel_1", u"Hi!"_s, 1, kPrefix, u"9420 94ae 9470 c8e9 a180"_s, {}},
        LineCase{"channel_2", u"Hi!"_s, 2, kPrefix, u"1c20 1cae 1c70 c8e9 a180"_s, {}},
        LineCase{"channel_3", u"Hi!"_s, 3, kPrefix, u"1520 15ae 9470 c8e9 a180"_s, {}},
        LineCase{"channel_4", u"Hi!"_s, 4, kPrefix, u"9d20 9dae 1c70 c8e9 a180"_s, {}},
        LineCase{"non_drop_time",
                 u"Hi!"_s,
                 1,
                 kPrefix,
                 u"9420 94ae 9470 c8e9 a180"_s,
                 {},
                 TimeCode::Rate30},
        LineCase{"white_space_trimmed", u"  Hi!\n"_s, 1, u" {RCL} "_s, u"9420 c8e9 a180"_s, {}},
        LineCase{"nop_drops_the_prefix", u"Hi{NOP}"_s, 1, kPrefix, u"c8e9"_s, {}},
        LineCase{"nop_in_lower_case", u"{nop}Hi"_s, 1, kPrefix, u"c8e9"_s, {}},
        LineCase{"mnemonic_in_lower_case", u"{rcl}{eoc}"_s, 1, {}, u"9420 942f"_s, {}},
        LineCase{"raw_word_pads_the_pending_byte", u"A{#9420}"_s, 1, {}, u"c180 9420"_s, {}},
        LineCase{"raw_word_kept_as_typed", u"{#15AE}"_s, 2, {}, u"15AE"_s, {}},
        LineCase{"raw_word_of_three_digits", u"{#942}"_s, 1, {}, u"91b6"_s, {u"{#942}"_s}},
        LineCase{"raw_word_of_other_characters", u"{#94\t0}"_s, 1, {}, u"91b6"_s, {u"{#94\t0}"_s}},
        LineCase{"raw_word_not_hexadecimal", u"{#zz20}"_s, 1, {}, u"91b6"_s, {u"{#zz20}"_s}},
        LineCase{"asterisk", u"*"_s, 1, {}, u"ab80 92a8"_s, {}},
        LineCase{"division_sign_typed", u"÷"_s, 1, {}, u"91b6"_s, {u"÷"_s}},
        LineCase{"vertical_line", u"|"_s, 1, {}, u"a180 1337"_s, {}},
        LineCase{"closing_brace_alone", u"}"_s, 1, {}, u"91b6"_s, {u"}"_s}},
        LineCase{"braces_by_name", u"{lb}x{rb}"_s, 1, {}, u"5b80 1329 f85d 132a"_s, {}},
        LineCase{"unclosed_mnemonic_at_the_end", u"x{abc"_s, 1, {}, u"f880"_s, {u"{abc"_s}},
        LineCase{"unknown_on_channel_2_uses_its_pound", u"÷"_s, 2, {}, u"19b6"_s, {u"÷"_s}},
        LineCase{"unknown_mnemonic_on_channel_4", u"{XYZ}"_s, 4, {}, u"19b6"_s, {u"{XYZ}"_s}},
        LineCase{"tab_line_breaks_and_control_character",
                 u"a\tb\nc\rd\x1b"_s,
                 1,
                 {},
                 u"6180 91b6 6280 91b6 e380 91b6 6480 91b6"_s,
                 {u"Tab"_s, u"Line break (LF)"_s, u"Line break (CR)"_s, u"0x1B"_s}},
        LineCase{"each_unknown_listed_once",
                 u"÷÷{xyz}{XYZ}"_s,
                 1,
                 {},
                 u"91b6 91b6 91b6 91b6"_s,
                 {u"÷"_s, u"{xyz}"_s}},
        LineCase{
            "character_beyond_the_basic_plane_is_one_value", u"😀"_s, 1, {}, u"91b6"_s, {u"😀"_s}},
        LineCase{"empty_text_and_prefix", u""_s, 1, {}, u""_s, {}},
        // An extended character takes the place of the one before it: its fallback goes first.
        LineCase{"extended_after_its_fallback", u"Köln"_s, 1, {}, u"cbef 13b3 ec6e"_s, {}},
        LineCase{"fallback_typed_by_hand", u"uü"_s, 1, {}, u"7580 9225"_s, {}},
        LineCase{"fallback_without_the_hand", u"ü"_s, 1, {}, u"7580 9225"_s, {}},
        LineCase{"fallback_before_each", u"üü"_s, 1, {}, u"7580 9225 7580 9225"_s, {}},
        LineCase{"fallback_letter_case_counts", u"aÄ"_s, 1, {}, u"61c1 13b0"_s, {}},
        LineCase{"fallback_on_channel_2", u"Ö"_s, 2, {}, u"4f80 9b32"_s, {}},
        LineCase{"fallback_of_a_mnemonic", u"{copy}"_s, 1, {}, u"e380 92ab"_s, {}},
        LineCase{"fallback_after_a_blank", u"a ’"_s, 1, {}, u"6120 a780 9229"_s, {}},
        LineCase{"fallback_after_a_preamble", u"{1500}Ü"_s, 1, {}, u"9470 d580 92a4"_s, {}}),
    [](const auto &info) { return std::string(info.param.name); });

class SCCFile : public testing::Test, public PluginTest
{
protected:
    SCCFile() { plugin.initialize(); }

    // The settings the options dialog leaves.
    void configure(qint64 channel, const QString &prefix, const QString &file)
    {
        context.pluginSettings().put(u"scc.channel"_s, channel);
        context.pluginSettings().put(u"scc.prefix"_s, prefix);
        // An empty file name leaves the setting as it is; it doesn't clear it.
        if (!file.isEmpty())
            context.pluginSettings().put(u"scc.export_file"_s, file);
    }

    SCCPlugin plugin;
};

const QString kNoDisplayWarning
    = u"SCC Export Warning: These captions contain no display codes, so players will show "
      u"nothing. / Add a prefix such as {RCL}{ENM}{1500} and end each caption with {EOC}, or "
      u"start roll-up captions with {RU2}."_s;

TEST_F(SCCFile, writes_header_and_one_caption_line_per_record)
{
    // The {NOP} keeps the prefix away from the second caption, so its line holds nothing but the
    // erase code 942c.
    useDocument(u"[00:00:00;00] Hi! [00:00:01;15] {NOP}{EDM}"_s, TimeCode::Rate2997Drop);
    configure(1, kPrefix, path(u"out.scc"_s));
    // Goes straight to the writing step, so no options dialog is involved and the settings have to
    // be in place already.
    plugin.exportToFile(context);
    EXPECT_FALSE(context.hasErrors()) << context.errors().toStdString();
    // The header and every caption line are followed by an empty line, the last one too, and the
    // export ends them with a plain line feed.
    EXPECT_EQ(readFile(path(u"out.scc"_s)), "Scenarist_SCC V1.0\n\n"
                                            "00:00:00;00\t9420 94ae 9470 c8e9 a180\n\n"
                                            "00:00:01;15\t942c\n\n");
    // Loaded but never shown: no caption ends with {EOC}.
    EXPECT_EQ(pluginDialogs.messages, QStringList{kNoDisplayWarning});
}

struct DisplayCase
{
    const char *name;
    QString transcript;
    QString prefix;
    // True when the export should say that players will show nothing.
    bool warned;
};

class SCCDisplayCodes : public testing::TestWithParam<DisplayCase>, public PluginTest
{
};

TEST_P(SCCDisplayCodes, warn_when_no_caption_can_show)
{
    const DisplayCase &c = GetParam();
    useDocument(c.transcript, TimeCode::Rate2997Drop);
    // The display codes differ by channel: {EOC} is 942f, 1c2f, 152f or 9d2f. The check has to
    // recognise them in each form, so every case runs on all four.
    for (const qint64 channel : {1, 2, 3, 4}) {
        context.prepareForExport();
        // The recorder keeps adding messages, so those of the channel before have to go first.
        pluginDialogs.messages.clear();
        context.pluginSettings().put(u"scc.channel"_s, channel);
        context.pluginSettings().put(u"scc.prefix"_s, c.prefix);
        context.pluginSettings().put(u"scc.export_file"_s, path(u"out.scc"_s));
        // A new plug-in each round, and without a call to initialize(): exportToFile() has to work
        // on its own.
        SCCPlugin plugin;
        plugin.exportToFile(context);
        // The warning is advice: it is neither an error nor a reason to leave the file unwritten.
        EXPECT_FALSE(context.hasErrors());
        EXPECT_TRUE(QFile::exists(path(u"out.scc"_s)));
        EXPECT_EQ(pluginDialogs.messages, c.warned ? QStringList{kNoDisplayWarning} : QStringList{})
            << "channel " << channel;
    }
}

// One {EOC} anywhere, in a single caption or in the prefix, is enough to stay quiet, as is a
// roll-up or direct captioning code, since those show text as it arrives. {EDM} and {ENM} only
// erase and don't count. The raw word 942F is accepted on all four channels, although it is
// channel 1's form.
INSTANTIATE_TEST_SUITE_P(
    Formats, SCCDisplayCodes,
    testing::Values(
        DisplayCase{"default_options", u"[00:00:01;00] Hello [00:00:02;00] there"_s, {}, true},
        DisplayCase{"loaded_and_erased_only", u"[00:00:01;00] {RCL}Hello{EDM}{ENM}"_s, {}, true},
        DisplayCase{"end_of_caption_in_one", u"[00:00:01;00] Hello [00:00:02;00] there{EOC}"_s,
                    kPrefix, false},
        DisplayCase{"end_of_caption_in_the_prefix", u"[00:00:01;00] Hello"_s, u"{eoc}"_s, false},
        DisplayCase{"roll_up", u"[00:00:01;00] {RU2}{CR}Hello"_s, {}, false},
        DisplayCase{"roll_up_of_four", u"[00:00:01;00] {RU4}Hello"_s, {}, false},
        DisplayCase{"direct_captioning", u"[00:00:01;00] {RDC}Hello"_s, {}, false},
        DisplayCase{"raw_end_of_caption", u"[00:00:01;00] Hello{#942F}"_s, {}, false}),
    [](const auto &info) { return std::string(info.param.name); });

// A decoder cuts every row at 32 columns: the captions with a longer row are listed by their
// time code as the transcript shows it, each once, so the user can break them.
TEST_F(SCCFile, lists_the_captions_with_rows_a_decoder_cuts)
{
    const QString thirtyTwo = u"Thirty-two columns on this row.."_s;
    // Guards the arithmetic below: the cases add single columns to this text, so one character
    // more or less would change what each of them tests.
    ASSERT_EQ(thirtyTwo.size(), 32);
    // Columns on a row count from its indent. {1504} starts at column 4, so 4 + 32 is too long,
    // and {1428} with "Short" makes 28 + 5 = 33. Each row is measured on its own, so two full rows
    // pass, and {CR} starts a new one. {I} takes up a column, giving 33, while {BS} gives one
    // back, so 32 - 1 + 1 still fits. {TO3} moves three columns: 3 + 30 = 33.
    useDocument(u"[00:00:01.00] "_s + thirtyTwo + u"{EOC}\n"_s             // fits
                    + u"[00:00:02.00] "_s + thirtyTwo + u"!{EOC}\n"_s      // 33
                    + u"[00:00:03.00] {1504}"_s + thirtyTwo + u"{EOC}\n"_s // indented
                    + u"[00:00:04.00] {1428}Short{1500}"_s + thirtyTwo + u"{EOC}\n"_s
                    + u"[00:00:05.00] {1400}"_s + thirtyTwo + u"{1500}"_s + thirtyTwo
                    + u"{EOC}\n"_s // two full rows
                    + u"[00:00:06.00] {1400}Grüße, Köln, Ærø? No: Grüße aus Köln!{EOC}\n"_s
                    + u"[00:00:07.00] {1400}Grüße aus Köln, schöne Grüße!{EOC}\n"_s
                    + u"[00:00:08.00] {1400}"_s + thirtyTwo + u"{I}{EOC}\n"_s
                    + u"[00:00:09.00] {1400}"_s + thirtyTwo + u"{BS}!{EOC}\n"_s
                    + u"[00:00:10.00] {RU2}"_s + thirtyTwo + u"{CR}"_s + thirtyTwo + u"{EOC}\n"_s
                    + u"[00:00:11.00] {1400}{TO3}"_s + thirtyTwo.left(30) + u"{EOC}"_s,
                25);
    configure(1, {}, path(u"out.scc"_s));
    plugin.exportToFile(context);
    EXPECT_FALSE(context.hasErrors());
    EXPECT_TRUE(QFile::exists(path(u"out.scc"_s)));
    const QString longRows = u"SCC Export Warning: The following captions have rows longer than "
                             u"32 characters, which caption decoders cut off / "_s;
    // One message for the value without a code and one for the long rows. There is none about
    // display codes, because the captions carry {EOC}.
    ASSERT_EQ(pluginDialogs.messages.size(), 2) << pluginDialogs.messages.join(u'\n').toStdString();
    // 00:00:07 is not in the list: its text is 29 columns wide on screen. The fallback letters
    // sent before ü and ö are replaced there and must not be counted; those four alone would bring
    // it to 33.
    EXPECT_EQ(pluginDialogs.messages[1], longRows
                                             + u"[00:00:02.00], [00:00:03.00], [00:00:04.00], "
                                               u"[00:00:06.00], [00:00:08.00], [00:00:11.00]"_s);
    // "Æ" has no code: listed first, as before.
    EXPECT_TRUE(pluginDialogs.messages[0].endsWith(u" / Æ"_s));
}

// Each minute skips the labels ;00 and ;01 unless it is a multiple of ten, so the second caption
// starts at 00:01:00;02, the first label of its minute. Per ten minutes that is 9 * 2 = 18. Every
// label must come out as it stands in the transcript; an error in the count would grow with the
// hours.
TEST_F(SCCFile, drop_frame_labels_skip_two_frames_each_minute_but_every_tenth)
{
    // Past the first minute drop-frame and ordinary labels part: 18 frames every 10 minutes.
    useDocument(u"[00:00:01;00] A{EOC} [00:01:00;02] B{EOC} [00:10:00;00] C{EOC} "
                u"[01:00:00;00] D{EOC}"_s,
                TimeCode::Rate2997Drop);
    configure(1, {}, path(u"out.scc"_s));
    plugin.exportToFile(context);
    ASSERT_FALSE(context.hasErrors()) << context.errors().toStdString();
    QByteArrayList labels;
    for (const QByteArray &line : readFile(path(u"out.scc"_s)).split('\n')) {
        // Only caption lines contain a tab; the header and the empty lines are passed over.
        if (line.contains('\t'))
            labels.append(line.left(line.indexOf('\t')));
    }
    EXPECT_EQ(labels,
              (QByteArrayList{"00:00:01;00", "00:01:00;02", "00:10:00;00", "01:00:00;00"}));
}

TEST_F(SCCFile, other_rates_are_written_as_non_drop_time_code)
{
    useDocument(u"[00:00:10.00] A"_s, 25);
    configure(1, {}, path(u"out.scc"_s));
    plugin.exportToFile(context);
    // The seconds are counted again at 29.97: 10 * 29.97 = 299.7 frames, rounded to 300, which is
    // 00:00:10:00. Cutting off the fraction would give 00:00:09:29.
    EXPECT_EQ(readFile(path(u"out.scc"_s)), "Scenarist_SCC V1.0\n\n00:00:10:00\tc180\n\n");
}

TEST_F(SCCFile, lists_what_has_no_code_once_the_file_is_written)
{
    // The division sign occurs in both captions but is expected once, in the order in which the
    // values first appear. The {EOC} keeps the display warning out of the list.
    useDocument(u"[00:00:00;00] a\tb\n÷ [00:00:01;00] {xyz} ÷{EOC}"_s, TimeCode::Rate2997Drop);
    configure(1, {}, path(u"out.scc"_s));
    plugin.exportToFile(context);
    EXPECT_FALSE(context.hasErrors());
    EXPECT_FALSE(readFile(path(u"out.scc"_s)).isEmpty());
    EXPECT_EQ(pluginDialogs.messages,
              QStringList{u"SCC Export Warning: The following values have no SCC equivalent and "
                          u"were converted to '£' / Tab, Line break (LF), ÷, {xyz}"_s});
}

struct SettingsCase
{
    const char *name;
    qint64 channel;
    // False leaves the file setting unset, as it is before a file has been chosen.
    bool withFile;
    QString error;
};

class SCCSettings : public testing::TestWithParam<SettingsCase>, public PluginTest
{
};

TEST_P(SCCSettings, refuses_to_write_without_a_channel_or_file)
{
    const SettingsCase &c = GetParam();
    useDocument(u"[00:00:00;00] Hi"_s, TimeCode::Rate2997Drop);
    context.pluginSettings().put(u"scc.channel"_s, c.channel);
    if (c.withFile)
        context.pluginSettings().put(u"scc.export_file"_s, path(u"out.scc"_s));
    SCCPlugin plugin;
    plugin.exportToFile(context);
    // Exactly one error is expected, so the export has to stop at the first setting that fails.
    EXPECT_EQ(context.errorList(), QStringList{c.error});
    EXPECT_FALSE(QFile::exists(path(u"out.scc"_s)));
}

// Covers the values just outside the range of 1 to 4 and a negative one. The case without a file
// has a valid channel, so its message can only come from the file check.
INSTANTIATE_TEST_SUITE_P(
    Formats, SCCSettings,
    testing::Values(
        SettingsCase{"channel_0", 0, true, u"SCC export channel should be 1-4, not 0"_s},
        SettingsCase{"channel_5", 5, true, u"SCC export channel should be 1-4, not 5"_s},
        SettingsCase{"channel_negative", -2, true, u"SCC export channel should be 1-4, not -2"_s},
        SettingsCase{"no_file", 1, false, u"Export file is undefined."_s}),
    [](const auto &info) { return std::string(info.param.name); });

// A label has two digits of hours and no sign in every reader: a caption outside them refuses
// the export, and no file is written.
TEST_F(SCCFile, refuses_labels_outside_two_digit_hours)
{
    struct Case
    {
        QString transcript;
        qint64 fps;
        QString error; // none: written
        // The label of the last caption in the file; left empty where the export is refused.
        QByteArray lastLabel;
    };
    // In the non-drop cases the label depends on the frame count: 100:05:59 is 360359 s, times
    // 29.97 makes 10799959 frames, and at 30 per labelled second that is 99:59:58:19. Two seconds
    // later the count is 10800019, labelled 100:00:00:19 and refused. With two captions out of
    // range the message names the first, and the good caption before them isn't written either.
    const Case cases[] = {
        {u"[00:00:01;00] A{EOC} [99:59:59;29] B{EOC}"_s, TimeCode::Rate2997Drop, {}, "99:59:59;29"},
        // Non-drop labels at 29.97 fall behind the clock: 100.1 hours are labelled about 100.
        {u"[100:05:59.00] B{EOC}"_s, 30, {}, "99:59:58:19"},
        {u"[00:00:01;00] A{EOC} [100:00:00;00] B{EOC} [101:00:00;00] C"_s,
         TimeCode::Rate2997Drop,
         u"SCC time codes run from 00:00:00;00 to 99:59:59;29, so the caption at "
         u"100:00:00;00 cannot be written."_s,
         {}},
        {u"[100:06:01.00] B{EOC}"_s,
         25,
         u"SCC time codes run from 00:00:00:00 to 99:59:59:29, so the caption at "
         u"100:00:00:19 cannot be written."_s,
         {}},
        {u"[-00:00:01;00] B{EOC}"_s,
         TimeCode::Rate2997Drop,
         u"SCC time codes run from 00:00:00;00 to 99:59:59;29, so the caption at "
         u"-00:00:01;00 cannot be written."_s,
         {}},
    };
    for (const Case &c : cases) {
        // The file of the case before would otherwise make the check for existence pass.
        QFile::remove(path(u"out.scc"_s));
        context.prepareForExport();
        pluginDialogs.messages.clear();
        useDocument(c.transcript, c.fps);
        configure(1, kPrefix, path(u"out.scc"_s));
        plugin.exportToFile(context);
        EXPECT_EQ(context.errors(), c.error) << c.transcript.toStdString();
        EXPECT_EQ(QFile::exists(path(u"out.scc"_s)), c.error.isEmpty());
        // The written cases show their captions with {EOC} and have nothing unknown, and a refused
        // export gives its error without any warnings.
        EXPECT_TRUE(pluginDialogs.messages.isEmpty());
        if (c.error.isEmpty()) {
            // The line feed before and the tab after tie the label to a whole caption line, so a
            // longer label that merely contains it doesn't match.
            EXPECT_TRUE(readFile(path(u"out.scc"_s)).contains("\n" + c.lastLabel + "\t"))
                << readFile(path(u"out.scc"_s)).toStdString();
        }
    }
}

TEST_F(SCCFile, a_file_that_cannot_be_written_is_reported_and_the_old_one_kept)
{
    useDocument(u"[00:00:00;00] ÷"_s, TimeCode::Rate2997Drop);
    // A plain file where the path needs a folder makes creating the export file fail on every
    // platform and for every user.
    ASSERT_TRUE(writeFile(path(u"plain"_s), "not a folder"));
    configure(1, {}, path(u"plain/out.scc"_s));
    plugin.exportToFile(context);
    EXPECT_EQ(context.errorList(), QStringList{u"Could not create the export file."_s});
    EXPECT_TRUE(pluginDialogs.messages.isEmpty()); // no warning for a file never written

    // A folder in the target's place stays a folder.
    ASSERT_TRUE(QDir(dir.path()).mkdir(u"taken.scc"_s));
    // Drops the first error, so the list below shows that the second export reported its own.
    context.prepareForExport();
    configure(1, {}, path(u"taken.scc"_s));
    plugin.exportToFile(context);
    EXPECT_EQ(context.errorList(), QStringList{u"Could not create the export file."_s});
    EXPECT_TRUE(QFileInfo(path(u"taken.scc"_s)).isDir());
}

// Covers the full path through exportTranscript(): the options dialog runs first, and exporting
// goes on only if its callback returns true.
TEST_F(SCCFile, export_writes_only_after_the_options_dialog_confirms)
{
    useDocument(u"[00:00:00;00] Hi"_s, TimeCode::Rate2997Drop);
    configure(1, {}, path(u"out.scc"_s));
    // False is the cancel. Channel and file are already set, so the dialog's answer is the only
    // thing that stops the export.
    pluginDialogs.scc = [](ForeignDataContext &) { return false; };
    plugin.exportTranscript(context);
    EXPECT_EQ(pluginDialogs.sccRuns, 1);
    EXPECT_FALSE(QFile::exists(path(u"out.scc"_s)));

    // The callback changes the settings of the context it is given, the way the dialog does.
    pluginDialogs.scc = [](ForeignDataContext &ctx) {
        ctx.pluginSettings().put(u"scc.channel"_s, qint64(2));
        return true;
    };
    plugin.exportTranscript(context);
    EXPECT_FALSE(context.hasErrors());
    // The bytes for "Hi" are the same on each channel, so the change to channel 2 leaves them at
    // c8e9.
    EXPECT_EQ(readFile(path(u"out.scc"_s)), "Scenarist_SCC V1.0\n\n00:00:00;00\tc8e9\n\n");
}

} // namespace
