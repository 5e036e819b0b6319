/*
 * Exports short transcripts through the caption formats and compares the result with exact text or
 * with golden files. Most tests go through `exported`, which sets LF, writes the file, checks for
 * the UTF-8 mark and cuts it off, so that the expected strings show only the format's own output.
 * The rate of the document decides how time codes are read, and the end passed along, in seconds,
 * closes a last caption that has no closing time code.
 */
#include "formats/quicktimeformat.h"
#include "formats/samiformat.h"
#include "formats/stlformat.h"
#include "formats/subripformat.h"
#include "formats/webvttformat.h"

#include "formatstesting.h"

#include <QFileInfo>

#include <gtest/gtest.h>

using namespace Qix;
using namespace Qt::StringLiterals;

namespace {

const QString kExample = u"[00:00:01.00] Hello there. [00:00:05.00] Second\nline"_s;

// QString and exportBytes work on a fresh document per call, while the format is the caller's, so
// one format object can export several transcripts in a row.
class CaptionFormats : public testing::Test, public FormatsTest
{
protected:
    // The export as text, with LF line endings and without the UTF-8 mark.
    QString exported(BaseTextFormat &format, const QString &transcript, qint64 fps = 30,
                     double end = 10)
    {
        format.setLineEnding(u"\n"_s);
        const auto doc = document(transcript, fps);
        const QByteArray bytes = exportBytes(format, *doc, u"captions"_s, end);
        // The mark is expected even when there are no captions, so an empty result still comes
        // from a file that holds the mark.
        EXPECT_TRUE(bytes.startsWith(kUtf8Mark));
        EXPECT_FALSE(format.isError());
        return QString::fromUtf8(bytes.mid(kUtf8Mark.size()));
    }
};

} // namespace

TEST_F(CaptionFormats, subrip_and_webvtt_examples_with_cr_lf_and_mark)
{
    const auto doc = document(kExample);
    SubripFormat subrip;
    subrip.setLineEnding(u"\r\n"_s);
    // Compared as raw bytes, not through exported, which would force LF and drop the mark.
    EXPECT_EQ(exportBytes(subrip, *doc, u"example.srt"_s), golden(u"example.srt"_s));
    WebVTTFormat vtt;
    vtt.setLineEnding(u"\r\n"_s);
    EXPECT_EQ(exportBytes(vtt, *doc, u"example.vtt"_s), golden(u"example.vtt"_s));
    EXPECT_FALSE(subrip.isError() || vtt.isError());
    EXPECT_EQ(subrip.getPreferredExtension(), u".srt"_s);
    EXPECT_EQ(vtt.getPreferredExtension(), u".vtt"_s);
}

// Without captions SubRip has nothing to write, but WebVTT still needs its signature line to be a
// valid file.
TEST_F(CaptionFormats, transcripts_without_captions)
{
    SubripFormat subrip;
    WebVTTFormat vtt;
    EXPECT_EQ(exported(subrip, u"no time codes"_s), QString());
    EXPECT_EQ(exported(vtt, u"no time codes"_s), u"WEBVTT\n"_s);
}

TEST_F(CaptionFormats, cue_edges_kept_as_the_records_give_them)
{
    SubripFormat subrip;
    // An empty first record, a speaker left in the text, the same time twice (out before in),
    // a closing time code, and times past 100 hours rounded to the millisecond.
    EXPECT_EQ(exported(subrip, u"[00:00:01.00][00:00:02.00] Ann: hi [00:00:05.00] a "
                               u"[00:00:05.00] b [00:00:06.00]"_s),
              u"1\n00:00:01,000 --> 00:00:01,999\n\n\n"
              u"2\n00:00:02,000 --> 00:00:04,999\nAnn: hi\n\n"
              u"3\n00:00:05,000 --> 00:00:04,999\na\n\n"
              u"4\n00:00:05,000 --> 00:00:06,000\nb\n"_s);
    // 99 hours and 99 minutes carry to 100:39, and frame 1 at 30 fps is 33.3 ms, written as 033.
    // The end, 362400 s, is 100:40:00.
    EXPECT_EQ(exported(subrip, u"[99:99:00.01] x"_s, 30, 362400),
              u"1\n100:39:00,033 --> 100:40:00,000\nx\n"_s);
}

TEST_F(CaptionFormats, blank_lines_inside_a_cue_become_one_line_break)
{
    SubripFormat subrip;
    WebVTTFormat vtt;
    // Mixes CR LF, LF and lone CR, and a line of only spaces and a tab, which counts as blank.
    // Spaces around the text go as well.
    const QString transcript = u"[00:00:01.00]\n\n  first\r\n\r\n \t \nsecond\r\rthird  \n\n"_s;
    EXPECT_EQ(exported(subrip, transcript),
              u"1\n00:00:01,000 --> 00:00:10,000\nfirst\nsecond\nthird\n"_s);
    EXPECT_EQ(exported(vtt, transcript),
              u"WEBVTT\n\n1\n00:00:01.000 --> 00:00:10.000\nfirst\nsecond\nthird\n"_s);
}

TEST_F(CaptionFormats, webvtt_writes_markup_characters_as_references)
{
    SubripFormat subrip;
    WebVTTFormat vtt;
    // The arrow matters most: WebVTT does not allow "-->" in cue text, since it marks a timing
    // line.
    const QString transcript = u"[00:00:01.00] a --> b & <i>c</i>"_s;
    EXPECT_EQ(
        exported(vtt, transcript),
        u"WEBVTT\n\n1\n00:00:01.000 --> 00:00:10.000\na --&gt; b &amp; &lt;i&gt;c&lt;/i&gt;\n"_s);
    // SubRip has no escapes; its readers take tags as tags.
    EXPECT_EQ(exported(subrip, transcript),
              u"1\n00:00:01,000 --> 00:00:10,000\na --> b & <i>c</i>\n"_s);
}

struct StlCase
{
    const char *name;
    qint64 fps;
    QString transcript;
    QString expected;
};

// CaptionFormats already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class StlRates : public testing::WithParamInterface<StlCase>, public CaptionFormats
{
};

TEST_P(StlRates, times_are_frames_of_the_documents_rate)
{
    const StlCase &c = GetParam();
    STLFormat format;
    format.setVariables(u"$FontName = Arial"_s);
    EXPECT_EQ(exported(format, c.transcript, c.fps), c.expected);
}

// An out time is one frame before the next in time, so 5:00 at 30 fps gives 4:29. In drop frame,
// ;00 and ;01 do not exist at minute 1, so the frame before 00:01:00;02 is 00:00:59;29. That
// case's second caption starts after the 10 s end, and its out time is written as it is. Line
// breaks become "|", a blank line gives "||", and commas in the text stay.
INSTANTIATE_TEST_SUITE_P(
    Formats, StlRates,
    testing::Values(StlCase{"example_at_30", 30, kExample,
                            u"$FontName = Arial\n"
                            u"00:00:01:00,00:00:04:29,Hello there.\n"
                            u"00:00:05:00,00:00:10:00,Second|line"_s},
                    StlCase{"at_25", 25, u"[00:00:01.05] a"_s,
                            u"$FontName = Arial\n00:00:01:05,00:00:10:00,a"_s},
                    StlCase{"at_29_97_drop_frame", TimeCode::Rate2997Drop,
                            u"[00:00:01;06] a\n [00:01:00;02] b"_s,
                            u"$FontName = Arial\n00:00:01;06,00:00:59;29,a\n"
                            u"00:01:00;02,00:00:10;00,b"_s},
                    StlCase{"milliseconds", TimeCode::RateMilliseconds,
                            u"[00:00:01.200] a, b|c\r\n\r\nd\n"_s,
                            u"$FontName = Arial\n00:00:01:200,00:00:10:000,a, b|c||d"_s}),
    [](const auto &info) { return std::string(info.param.name); });

// The header line is written even when no variables are set, hence the leading line break. An
// empty record keeps its line with nothing after the second comma.
TEST_F(CaptionFormats, stl_header_and_empty_records)
{
    STLFormat format;
    EXPECT_EQ(format.getVariables(), QString());
    EXPECT_EQ(exported(format, u"[00:00:01.00][00:00:02.00] x"_s),
              u"\n00:00:01:00,00:00:01:29,\n00:00:02:00,00:00:10:00,x"_s);
    // Line breaks inside the variables follow the format's line ending: CR LF goes in and LF comes
    // out.
    format.setVariables(u"$A = 1\r\n$B = 2"_s);
    EXPECT_EQ(exported(format, u"none"_s), u"$A = 1\n$B = 2"_s);
    EXPECT_EQ(format.getPreferredExtension(), u".stl"_s);
}

TEST_F(CaptionFormats, sami_and_quicktime_write_nothing)
{
    for (const QString &id : {u"sami"_s, u"quicktime"_s}) {
        const auto format = ForeignDataFormat::create(id);
        ASSERT_TRUE(format);
        EXPECT_EQ(format->getPreferredExtension(), u".txt"_s);
        const QString target = path(id + u".txt"_s);
        // The old content shows that the export does not even truncate an existing file, and it
        // reports no error either.
        ASSERT_TRUE(writeFile(target, "old"));
        const auto doc = document(kExample);
        format->setExportFIle(target);
        format->exportTranscript(*doc, TimeCode::fromSeconds(10));
        EXPECT_FALSE(format->isError());
        EXPECT_EQ(readFile(target), "old");
    }
    EXPECT_FALSE(ForeignDataFormat::exportMenuList().contains(u"sami"_s));
    EXPECT_EQ(ForeignDataFormat::displayName(u"sami"_s), u"Subtitled Windows Media File (SAMI)"_s);
}
