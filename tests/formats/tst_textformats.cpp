/*
 * Compares the output of the plain text, tab-delimited and HTML exports with expected strings and
 * stored pages. Most tests feed a transcript through the fixture's helper, which fixes the line
 * ending, exports to a file, checks for the UTF-8 mark and for errors, and returns the text after
 * the mark. Tests that need another line ending or frame rate build the document themselves and
 * call exportBytes. The shared sample transcript has a prologue, two speakers, a caption of two
 * lines and one without a speaker, so column rules and escaping are exercised together.
 */
#include "formats/htmlformat.h"
#include "formats/plaintextformat.h"
#include "formats/tabdelimitedformat.h"

#include "formatstesting.h"

#include <gtest/gtest.h>

using namespace Qix;
using namespace Qt::StringLiterals;

namespace {

// A prologue with markup characters, speakers, a caption of two lines, and text that looks
// like the page's placeholders.
const QString kTranscript = u"Intro & <notes>\n"
                            u"[00:00:01.00] Ann: Hello there\n"
                            u"[00:00:03.15] Bob: Second\tpart\n"
                            u"line\n"
                            u"[00:00:05.00] Third __$ROWS __$FILENAME"_s;

// Opens the inherited textToHTML to direct calls, so paragraph splitting can be tested apart from
// the page around it.
class OpenHTMLFormat : public HTMLFormat
{
public:
    using HTMLFormat::textToHTML;
};

class TextFormats : public testing::Test, public FormatsTest
{
protected:
    // The export's text without the UTF-8 mark (which the encoding tests cover).
    QString exported(BaseTextFormat &format, const QString &transcript,
                     const QString &name = u"export.txt"_s)
    {
        // Overrides whatever ending the caller chose, so that expected strings are the same on
        // every platform. A test about line endings has to bypass this helper.
        format.setLineEnding(u"\n"_s);
        const auto doc = document(transcript);
        const QByteArray bytes = exportBytes(format, *doc, name);
        EXPECT_TRUE(bytes.startsWith(kUtf8Mark));
        EXPECT_FALSE(format.isError()) << format.getErrorExplanation().toStdString();
        return QString::fromUtf8(bytes.mid(kUtf8Mark.size()));
    }
};

} // namespace

TEST_F(TextFormats, plain_text_is_written_as_typed_unless_stripped)
{
    PlainTextFormat format;
    EXPECT_EQ(exported(format, kTranscript), kTranscript);

    format.setStripTimeCodes(true);
    // Only the code itself is removed: the spaces on both sides of the first one stay, giving two
    // between "one" and "two".
    EXPECT_EQ(exported(format, u"one [00:00:01.00] two [00:00:02.00]\nthree"_s),
              u"one  two \nthree"_s);
    // Without a time code the whole text is the prologue.
    EXPECT_EQ(exported(format, u"no codes\r\nat all"_s), u"no codes\nat all"_s);
    // Empty captions are not dropped as they are for out points.
    EXPECT_EQ(exported(format, u"[00:00:01.00] [00:00:02.00]  [00:00:03.00]x"_s), u"   x"_s);
}

struct TabCase
{
    const char *name;
    bool in, out, duration, speaker;
    QString expected;
};

// TextFormats already derives from testing::Test, so the parameter comes from WithParamInterface;
// TestWithParam would add a second Test base.
class TabSwitches : public testing::WithParamInterface<TabCase>, public TextFormats
{
};

TEST_P(TabSwitches, columns_follow_the_switches)
{
    const TabCase &c = GetParam();
    TabDelimitedFormat format;
    format.setInField(c.in);
    format.setOutField(c.out);
    format.setDurationField(c.duration);
    format.setSpeakerField(c.speaker);
    EXPECT_EQ(exported(format, kTranscript), c.expected);
}

// Out points are derived: a caption ends one frame before the next begins, so 00:00:03.15 gives
// 00:00:03.14 and 00:00:05.00 gives 00:00:04.29 at 30 frames. The last caption runs to the end of
// the export, 00:00:10.00. Duration is out minus in, here 00:00:03.14 - 00:00:01.00 = 00:00:02.14.
// With the speaker column on, the name leaves the text, and the third caption, which names nobody,
// inherits Bob. A tab inside a caption becomes a space and a line break becomes a vertical tab,
// since either would otherwise split the record.
INSTANTIATE_TEST_SUITE_P(
    Formats, TabSwitches,
    testing::Values(TabCase{"defaults", true, true, false, false,
                            u"IN\tOUT\tTRANSCRIPT\n"
                            u"00:00:01.00\t00:00:03.14\tAnn: Hello there\n"
                            u"00:00:03.15\t00:00:04.29\tBob: Second part\vline\n"
                            u"00:00:05.00\t00:00:10.00\tThird __$ROWS __$FILENAME"_s},
                    TabCase{
                        "all_on", true, true, true, true,
                        u"IN\tOUT\tDURATION\tSPEAKER\tTRANSCRIPT\n"
                        u"00:00:01.00\t00:00:03.14\t00:00:02.14\tAnn\tHello there\n"
                        u"00:00:03.15\t00:00:04.29\t00:00:01.14\tBob\tSecond part\vline\n"
                        u"00:00:05.00\t00:00:10.00\t00:00:05.00\tBob\tThird __$ROWS __$FILENAME"_s},
                    TabCase{"duration_without_out_gives_neither", true, false, true, false,
                            u"IN\tTRANSCRIPT\n"
                            u"00:00:01.00\tAnn: Hello there\n"
                            u"00:00:03.15\tBob: Second part\vline\n"
                            u"00:00:05.00\tThird __$ROWS __$FILENAME"_s},
                    TabCase{"all_off", false, false, false, false,
                            u"TRANSCRIPT\n"
                            u"Ann: Hello there\n"
                            u"Bob: Second part\vline\n"
                            u"Third __$ROWS __$FILENAME"_s}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(TextFormats, tab_fields_and_tables_without_records)
{
    TabDelimitedFormat format;
    // Only the header, without a line ending; the prologue has no place in the table.
    EXPECT_EQ(exported(format, u"no time codes here"_s), u"IN\tOUT\tTRANSCRIPT"_s);
    EXPECT_EQ(exported(format, QString()), u"IN\tOUT\tTRANSCRIPT"_s);
    format.setOutField(false);
    // Outer whitespace is trimmed, CR LF and the lone CR each become one vertical tab, and the two
    // tabs become two spaces.
    EXPECT_EQ(exported(format, u"[00:00:01.00]   a\r\nb\rc\t\td  \n\n"_s),
              u"IN\tTRANSCRIPT\n00:00:01.00\ta\vb\vc  d"_s);
    // Drop-frame times take ";" before the frames.
    format.setLineEnding(u"\n"_s);
    // The drop-frame rate has to be given to the document, which the helper does not do. Labels
    // ;00 and ;01 do not exist at the start of minute one, so ;02 is the first valid frame there.
    const auto doc = document(u"[00:01:00;02] x"_s, TimeCode::Rate2997Drop);
    EXPECT_EQ(exportBytes(format, *doc).mid(kUtf8Mark.size()), "IN\tTRANSCRIPT\n00:01:00;02\tx");
}

TEST_F(TextFormats, html_page_without_speaker_column)
{
    HTMLFormat format;
    EXPECT_EQ(exported(format, kTranscript, u"Interview 3.html"_s),
              QString::fromUtf8(golden(u"page.html"_s)));
}

TEST_F(TextFormats, html_page_with_speaker_column_and_no_out_points)
{
    HTMLFormat format;
    format.setSpeakerField(true);
    format.setOutField(false);
    format.setInField(false); // the IN column stays
    EXPECT_EQ(exported(format, kTranscript, u"a&b.html"_s),
              QString::fromUtf8(golden(u"page-speaker.html"_s)));
}

TEST_F(TextFormats, html_pages_without_records_or_text)
{
    HTMLFormat format;
    EXPECT_EQ(exported(format, u"Only <a> prologue\n"_s, u"p.html"_s),
              QString::fromUtf8(golden(u"page-prologue.html"_s)));
    EXPECT_EQ(exported(format, QString(), u"empty.html"_s),
              QString::fromUtf8(golden(u"page-empty.html"_s)));
}

TEST_F(TextFormats, html_rows_follow_the_chosen_line_ending)
{
    HTMLFormat format;
    format.setLineEnding(u"\r\n"_s);
    const auto doc = document(u"[00:00:01.00] a\n[00:00:02.00] b"_s);
    const QByteArray bytes = exportBytes(format, *doc, u"x.html"_s);
    EXPECT_FALSE(bytes.contains("\n\n"));
    // Equal counts mean that no LF stands without its CR, in the template part of the page as well
    // as in the rows.
    EXPECT_EQ(bytes.count("\r\n"), bytes.count("\n"));
    EXPECT_TRUE(bytes.contains("\t\t<tr>\r\n<td>00:00:01.00</td>\r\n<td>00:00:01.29</td>\r\n"
                               "<td>a</td>\r\n</tr>\r\n<tr>\r\n<td>00:00:02.00</td>"));
}

TEST_F(TextFormats, html_paragraphs_of_a_text_drop_blank_lines)
{
    OpenHTMLFormat format;
    // Four lines go in and two paragraphs come out: the empty line and the one of blanks and a tab
    // vanish, while the spaces around "a<b" are kept and markup characters are escaped.
    EXPECT_EQ(format.textToHTML(u" a<b \r\n\r \t \nc&d"_s), u"<p> a&lt;b </p>\n<p>c&amp;d</p>"_s);
    // Text made of blank lines alone yields nothing at all, not an empty paragraph.
    EXPECT_EQ(format.textToHTML(u"\n \n"_s), QString());
}
