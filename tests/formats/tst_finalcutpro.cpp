/*
 * Checks the export of a transcript through a Final Cut Pro 7 XML template, where the template's
 * text clip is repeated for each record with the frames and text filled in. Most tests go through
 * exported(), which gives the fixture's format a template, builds a document with the fixture's
 * media and returns the written bytes. clips() then reduces those bytes to one "start-end text"
 * string per clip, so a test can compare frames at a glance. A test that needs another media start
 * has to set it before it calls exported(). The error cases use the same fixture but look at the
 * format's error state and at the target file.
 */
#include "formats/finalcutproformat.h"

#include "formatstesting.h"

#include <QDomDocument>

#include <gtest/gtest.h>

using namespace Qix;
using namespace Qt::StringLiterals;

namespace {

// A small template: one sequence, one video track with a text clip (optionally without rate),
// and what follows the track.
QString smallTemplate(const QString &rate
                      = u"<rate><ntsc>FALSE</ntsc><timebase>25</timebase></rate>"_s,
                      const QString &sequenceStart = u"<sequence id=\"S\"><name>Old</name>"_s,
                      const QString &after = QString())
{
    // The fixed tail closes sequence, so sequenceStart has to leave that element open. What is
    // passed as after lands inside video, beside the first track, which is how a test adds a
    // second track.
    return u"<xmeml version=\"1\">"_s + sequenceStart
           + u"<media><video><track><generatoritem id=\"Text\">"_s + rate
           + u"<start>0</start><end>1</end><effect><parameter><name>Text</name>"
             u"<value>Sample text</value></parameter></effect></generatoritem></track>"_s
           + after + u"</video></media></sequence></xmeml>"_s;
}

class FinalCutPro : public testing::Test, public FormatsTest
{
protected:
    // Exports the transcript with the template; the written file, empty on error.
    QByteArray exported(const QString &templ, const QString &transcript, double end = 6)
    {
        format.setTemplate(templ);
        // A fixed line ending keeps the written bytes the same on every platform, which the
        // comparison with a golden file needs.
        format.setLineEnding(u"\n"_s);
        const auto doc = document(transcript);
        doc->setMedia(media);
        // The end is the OUT time, in seconds, of a last record that has no closing time code of
        // its own.
        return exportBytes(format, *doc, u"fcp.xml"_s, end);
    }

    // start/end of every clip that carries a text value, with that value.
    static QStringList clips(const QByteArray &xml)
    {
        QDomDocument doc;
        // A parse failure is recorded without leaving the function, because the ASSERT macros work
        // only in functions that return void. The list then comes back empty and the caller's
        // comparison fails too.
        EXPECT_TRUE(doc.setContent(xml));
        QStringList out;
        const QDomNodeList list = doc.elementsByTagName(u"generatoritem"_s);
        for (int i = 0; i < list.size(); ++i) {
            const QDomElement clip = list.at(i).toElement();
            // A missing start or end gives an empty text, so a clip with neither shows up as "-
            // text".
            out << clip.firstChildElement(u"start"_s).text() + u'-'
                       + clip.firstChildElement(u"end"_s).text() + u' '
                       + clip.elementsByTagName(u"value"_s).at(0).toElement().text();
        }
        return out;
    }

    FinalCutProFormat format;
    // A member rather than a local of exported(), so that a test can change media.start before it
    // exports.
    MediaReference media{QString(), preferences};
};

} // namespace

TEST_F(FinalCutPro, default_template_with_two_records)
{
    const QByteArray xml
        = exported(FinalCutProFormat::defaultTemplate(),
                   u"[00:00:01.00] one\nline & <b> [00:00:03.00] [00:00:04.00] two"_s);
    ASSERT_FALSE(format.isError()) << format.getErrorMessage().toStdString();
    // The golden file pins the whole output; the checks after it name the parts that matter, so a
    // failure says which one broke.
    EXPECT_EQ(xml, golden(u"fcp-two-records.xml"_s));

    QDomDocument doc;
    ASSERT_TRUE(doc.setContent(xml));
    const QDomElement sequence = doc.documentElement().firstChildElement(u"sequence"_s);
    // Both the id and the name get the suffix, which keeps the new sequence apart from the one in
    // the template.
    EXPECT_EQ(sequence.attribute(u"id"_s), u"Template_QixNoterra"_s);
    EXPECT_EQ(sequence.firstChildElement(u"name"_s).text(), u"Template_QixNoterra"_s);
    const QDomElement track
        = doc.elementsByTagName(u"generatoritem"_s).at(0).parentNode().toElement();
    QStringList children;
    for (QDomElement c = track.firstChildElement(); !c.isNull(); c = c.nextSiblingElement())
        children << c.tagName() + u' ' + c.attribute(u"id"_s);
    // The new clips stand where the template's single clip was, after the track's other children,
    // and each copy keeps the clip's id. The blank after "enabled" and "locked" is the separator
    // before an id they don't have.
    EXPECT_EQ(children, (QStringList{u"enabled "_s, u"locked "_s, u"generatoritem Text"_s,
                                     u"generatoritem Text"_s}));
    // 29.97 frames: 1 s is frame 29, 3 s frame 89 (the end is the frame after), 4 s frame 119.
    EXPECT_EQ(clips(xml), (QStringList{u"29-90 one\rline & <b>"_s, u"119-180 two"_s}));
    // The template's own text must be gone, since its clip serves as a pattern and is not kept
    // beside the copies.
    EXPECT_FALSE(xml.contains("Sample text"));
    // Looks at the raw bytes because a parser hides the difference: a bare carriage return would
    // be read back as a line feed, so it has to be written as a character reference. A ">" in text
    // needs no escape.
    EXPECT_TRUE(xml.contains("one&#13;line &amp; &lt;b>"));
    const QDomElement clip = doc.elementsByTagName(u"generatoritem"_s).at(0).toElement();
    // These values don't follow the record: the first clip runs 61 frames, from 29 to 90, and
    // still has a duration of 3600.
    for (const auto &[name, value] :
         {std::pair{u"duration"_s, u"3600"_s}, {u"in"_s, u"100"_s}, {u"out"_s, u"3600"_s}})
        EXPECT_EQ(clip.firstChildElement(name).text(), value);
}

TEST_F(FinalCutPro, the_default_template_is_as_final_cut_pro_writes_it)
{
    const QString templ = FinalCutProFormat::defaultTemplate();
    // Lines end in a bare carriage return, the last one included, so the count is also the number
    // of lines.
    EXPECT_EQ(templ.count(u'\r'), 285);
    EXPECT_TRUE(templ.endsWith(u'\r'));
    EXPECT_FALSE(templ.contains(u'\n'));
    EXPECT_TRUE(templ.contains(u"\r\t\t<name>Template</name>\r"_s));
    EXPECT_TRUE(
        templ.startsWith(u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r<!DOCTYPE xmeml>\r"_s));
    // With ASCII alone, the text has the same bytes in UTF-8 as in any ASCII-based encoding.
    EXPECT_TRUE(
        std::all_of(templ.cbegin(), templ.cend(), [](QChar c) { return c.unicode() < 128; }));
}

// At 25 frames a second, 1 s is frame 25 and 3 s is frame 75; the end is the frame after, 76. At
// 30 the same times give 30 and 90 + 1 = 91.
TEST_F(FinalCutPro, the_clips_rate_sets_the_frames_and_the_media_start_moves_them)
{
    EXPECT_EQ(clips(exported(smallTemplate(), u"[00:00:01.00] a [00:00:03.00]"_s)),
              QStringList{u"25-76 a"_s});
    // Without a rate frames are counted at 30.
    EXPECT_EQ(clips(exported(smallTemplate(QString()), u"[00:00:01.00] a [00:00:03.00]"_s)),
              QStringList{u"30-91 a"_s});
    // NTSC 24 counts 23.976 frames; a record before the media start gets a negative start.
    media.start = 2;
    // The first dash in the result is the sign of the start and the second one the separator: the
    // clip runs from -24 to 25. The rate also shows that "true" in lower case and a timebase with
    // decimals are understood.
    EXPECT_EQ(
        clips(exported(smallTemplate(u"<rate><ntsc>true</ntsc><timebase>24.0</timebase></rate>"_s),
                       u"[00:00:01.00] a [00:00:03.00]"_s)),
        QStringList{u"-24-25 a"_s});
}

// The first record has no OUT of its own, so it gets the frame before the next IN, 59, and its end
// is 60, exactly where the second clip starts. The last one ends at 6 s, 180 + 1 = 181. The clip
// in the second track has neither start nor end, hence the bare dash.
TEST_F(FinalCutPro, a_second_text_clip_is_left_alone)
{
    const QString second = u"<track><generatoritem id=\"Two\"><effect><parameter><name>Text</name>"
                           u"<value>keep me</value></parameter></effect></generatoritem></track>"_s;
    EXPECT_EQ(
        clips(exported(smallTemplate(QString(), u"<sequence id=\"S\"><name>Old</name>"_s, second),
                       u"[00:00:01.00] a [00:00:02.00] b"_s)),
        (QStringList{u"30-60 a"_s, u"60-181 b"_s, u"- keep me"_s}));
}

TEST_F(FinalCutPro, sequences_without_id_or_name_and_padded_templates)
{
    // The transcript "none" holds no time code, so there is no record to export, and that is not
    // an error.
    const QByteArray xml
        = exported(u"\n  \n"_s + smallTemplate(QString(), u"<sequence>"_s) + u"\n\n"_s, u"none"_s);
    ASSERT_FALSE(format.isError());
    QDomDocument doc;
    ASSERT_TRUE(doc.setContent(xml));
    const QDomElement sequence = doc.elementsByTagName(u"sequence"_s).at(0).toElement();
    // A missing id or name counts as empty and gets the suffix alone; the name element is created
    // as the sequence's last child.
    EXPECT_EQ(sequence.attribute(u"id"_s), u"_QixNoterra"_s);
    EXPECT_EQ(sequence.lastChildElement().tagName(), u"name"_s);
    EXPECT_EQ(sequence.lastChildElement().text(), u"_QixNoterra"_s);
    // No records: the template without its clip.
    EXPECT_TRUE(doc.elementsByTagName(u"generatoritem"_s).isEmpty());
}

struct FcpErrorCase
{
    // Becomes part of the test's name, where GoogleTest takes only letters, digits and
    // underscores, and must be unique in the suite.
    const char *name;
    QString templ;
    QString transcript;
    double end;
    // Compared as the start of the message, so a parser may add details after it. The explanation
    // has to match in full.
    QString message;
    QString explanation;
};

// Takes WithParamInterface instead of TestWithParam, because the latter would bring in a second
// testing::Test next to the one FinalCutPro already has.
class FinalCutProErrors : public testing::WithParamInterface<FcpErrorCase>, public FinalCutPro
{
};

TEST_P(FinalCutProErrors, the_first_failed_check_is_reported_and_nothing_written)
{
    const FcpErrorCase &c = GetParam();
    const QString target = path(u"fcp.xml"_s);
    // The target has the name exported() uses and holds known content, so the last check can tell
    // an untouched file from a rewritten or truncated one.
    ASSERT_TRUE(writeFile(target, "old"));
    exported(c.templ, c.transcript, c.end);
    EXPECT_TRUE(format.isError());
    EXPECT_TRUE(format.getErrorMessage().startsWith(c.message))
        << format.getErrorMessage().toStdString();
    EXPECT_EQ(format.getErrorExplanation(), c.explanation);
    EXPECT_EQ(readFile(target), "old");
}

// Both records start at 5 s, so the OUT inferred for the first is 00:00:04;29, one frame before
// its own IN.
const QString kBadTimes = u"[00:00:05.00] a [00:00:05.00] b"_s;

// The first three cases combine a template that can't be used with kBadTimes, so their message
// proves that the template is checked before the times. An end of 43200 s is exactly 12 hours and
// already refused, while limits_that_pass gets through with 43199.
INSTANTIATE_TEST_SUITE_P(
    Formats, FinalCutProErrors,
    testing::Values(
        FcpErrorCase{"no_template_before_bad_times", u" \r\n\t"_s, kBadTimes, 6,
                     u"Please provide an XML template."_s, QString()},
        FcpErrorCase{"bad_xml_before_bad_times", u"<xmeml><sequence></xmeml>"_s, kBadTimes, 6,
                     u"XML parsing error: Opening and ending tag mismatch."_s, QString()},
        FcpErrorCase{"no_text_clip_before_bad_times",
                     u"<xmeml><sequence><media><video><track><generatoritem><effect><parameter>"
                     u"<name>Font</name></parameter></effect></generatoritem></track></video>"
                     u"</media></sequence></xmeml>"_s,
                     kBadTimes, 6, u"Could not find a valid template node."_s, QString()},
        FcpErrorCase{"out_before_in",
                     smallTemplate(u"<rate><ntsc>TRUE</ntsc><timebase>30</timebase></rate>"_s),
                     kBadTimes, 6, u"OUT (00:00:04;29) is earlier than IN (00:00:05;00)"_s,
                     u"Note that the OUT time may be inferred from the next subtitle's IN time."_s},
        FcpErrorCase{"twelve_hours", smallTemplate(), u"[11:59:00.00] a"_s, 43200,
                     u"Final Cut Pro 7 cannot import timecodes greater than 12 hours"_s, QString()},
        FcpErrorCase{"overlap", smallTemplate(), u"[00:00:01.00] a [00:00:05.00] [00:00:03.00] b"_s,
                     6, u"Final Cut Pro 7 cannot import subtitles that overlap"_s,
                     u"IN time of 00:00:03.00 is earlier than OUT time of previous subtitle "
                     u"(00:00:05.00)"_s}),
    [](const auto &info) { return std::string(info.param.name); });

// 11:59:58 is 43198 s, times 30 frame 1295940. The first clip's OUT is one frame later, so its end
// is 1295942, one past the second clip's start of 1295941. That is no overlap, because the record
// times are compared and those are equal.
TEST_F(FinalCutPro, limits_that_pass)
{
    // Just under 12 hours, a one-frame clip, and a clip that starts where the last ended.
    EXPECT_EQ(clips(exported(smallTemplate(QString()),
                             u"[11:59:58.00] a [11:59:58.01] [11:59:58.01] b"_s, 43199)),
              (QStringList{u"1295940-1295942 a"_s, u"1295941-1295971 b"_s}));
    EXPECT_FALSE(format.isError());
}

TEST_F(FinalCutPro, hostile_templates)
{
    QString laughs
        = u"<?xml version=\"1.0\"?><!DOCTYPE xmeml [<!ENTITY a \"aaaaaaaaaaaaaaaaaaaa\">"_s;
    // Each entity repeats the one before it ten times. From the 20 characters of a, five levels up
    // to f make 20 * 10^5, or two million characters, out of a template of a few hundred.
    for (char16_t level = u'b'; level <= u'f'; ++level) {
        const QString ref = u"&"_s + QChar(level - 1) + u';';
        laughs += u"<!ENTITY "_s + QChar(level) + u" \""_s + ref.repeated(10) + u"\">"_s;
    }
    // The reference takes the place of the sequence's name, so the parser has to expand it to read
    // the template.
    laughs += u"]>"_s + smallTemplate().replace(u"Old"_s, u"&f;"_s);
    exported(laughs, u"[00:00:01.00] a"_s);
    EXPECT_TRUE(format.getErrorMessage().startsWith(u"XML parsing error: "_s));

    const QString secret = path(u"secret.txt"_s);
    ASSERT_TRUE(writeFile(secret, "SECRET"));
    // The entity points to a file that does exist and can be read, so the text's absence from the
    // output can't be put down to a bad path.
    const QString external
        = u"<?xml version=\"1.0\"?><!DOCTYPE xmeml [<!ENTITY e SYSTEM \"file://"_s + secret
          + u"\">]>"_s + smallTemplate(QString(), u"<sequence>"_s, u"<track><x>&e;</x></track>"_s);
    const QByteArray xml = exported(external, u"[00:00:01.00] a"_s);
    // Unlike the nested entities, an external one doesn't stop the export; its content just
    // doesn't get in.
    EXPECT_FALSE(format.isError()) << format.getErrorMessage().toStdString();
    EXPECT_FALSE(xml.contains("SECRET"));
}
