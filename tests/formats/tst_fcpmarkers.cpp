// Final Cut Pro 7 markers: the sequence of a document with one marker per caption record.
#include "formats/finalcutpromarkers.h"

#include "plugintesting.h"
#include "readertesting.h"

#include <QDomDocument>

#include <gtest/gtest.h>

using namespace Qix;
using namespace Qt::StringLiterals;

namespace {

// A test either passes a transcript to exported or prepares its own document and calls exportOpen.
// The static helpers read the parsed result by plain tag names, as it is parsed without
// namespaces.
class Markers : public testing::Test, public PluginTest
{
protected:
    // Exports the transcript with media from start for length seconds into the file chosen;
    // the document written, parsed.
    QDomDocument exported(const QString &transcript, qint64 fps, double start = 0,
                          double length = 60)
    {
        TranscriptDocument &d = useDocument(transcript, fps);
        MediaReference media(QString(), preferences);
        media.start = start;
        media.duration = length;
        d.setMedia(media);
        return exportOpen();
    }

    // Exports the document the context holds now. The answer is set again each time because an
    // export takes it from the list, so a test can export repeatedly.
    QDomDocument exportOpen()
    {
        files.answers = {path(u"Markers.xml"_s)};
        plugin.exportTranscript(context);
        EXPECT_FALSE(context.hasErrors()) << context.errors().toStdString();
        QDomDocument xml;
        // Kept as a member so that a failed comparison can print the raw file.
        written = readFile(path(u"Markers.xml"_s));
        EXPECT_TRUE(xml.setContent(written));
        return xml;
    }

    static QDomElement sequence(const QDomDocument &xml)
    {
        return xml.documentElement().firstChildElement(u"sequence"_s);
    }

    // "name in out" of every marker.
    static QStringList markers(const QDomDocument &xml)
    {
        QStringList out;
        for (QDomElement m = sequence(xml).firstChildElement(u"marker"_s); !m.isNull();
             m = m.nextSiblingElement(u"marker"_s)) {
            out << m.firstChildElement(u"name"_s).text() + u'|'
                       + m.firstChildElement(u"in"_s).text() + u'|'
                       + m.firstChildElement(u"out"_s).text();
        }
        return out;
    }

    // Gives the child elements in document order, so comparing the list checks their order and
    // also that there are no others.
    static QStringList childNames(const QDomElement &element)
    {
        QStringList names;
        for (QDomElement c = element.firstChildElement(); !c.isNull(); c = c.nextSiblingElement())
            names << c.tagName();
        return names;
    }

    FinalCutProMarkers plugin;
    QByteArray written;
};

TEST_F(Markers, sequence_of_a_25_fps_document)
{
    const QDomDocument xml = exported(u"[00:00:10.00] Hello [00:00:20.00] again"_s, 25);
    ASSERT_EQ(files.requests.size(), 1);
    const FileDialogRequest &request = files.requests.first();
    EXPECT_EQ(request.kind, FileDialogKind::Save);
    EXPECT_EQ(request.title, u"Save marker file as:"_s);
    EXPECT_EQ(request.suggestedName, u"Markers.xml"_s);
    EXPECT_EQ(request.filter, QString());

    EXPECT_EQ(xml.documentElement().tagName(), u"xmeml"_s);
    EXPECT_EQ(xml.documentElement().attribute(u"version"_s), u"1"_s);
    EXPECT_EQ(childNames(xml.documentElement()), QStringList{u"sequence"_s});
    const QDomElement seq = sequence(xml);
    // The document was never saved, so both the id and the name fall back to "untitled".
    EXPECT_EQ(seq.attribute(u"id"_s), u"untitled"_s);
    EXPECT_EQ(childNames(seq),
              (QStringList{u"name"_s, u"duration"_s, u"rate"_s, u"marker"_s, u"marker"_s}));
    EXPECT_EQ(seq.firstChildElement(u"name"_s).text(), u"untitled"_s);
    // 60 s of media at 25 fps.
    EXPECT_EQ(seq.firstChildElement(u"duration"_s).text(), u"1500"_s);
    const QDomElement rate = seq.firstChildElement(u"rate"_s);
    EXPECT_EQ(childNames(rate), (QStringList{u"ntsc"_s, u"timebase"_s}));
    EXPECT_EQ(rate.firstChildElement(u"ntsc"_s).text(), u"FALSE"_s);
    EXPECT_EQ(rate.firstChildElement(u"timebase"_s).text(), u"25"_s);
    // Each marker ends one frame before the next begins; the last at the media's end.
    EXPECT_EQ(markers(xml), (QStringList{u" Hello |250|499"_s, u" again|500|1500"_s}))
        << written.toStdString();
    EXPECT_EQ(childNames(seq.firstChildElement(u"marker"_s)),
              (QStringList{u"name"_s, u"in"_s, u"out"_s}));
}

// NTSC TRUE with timebase 30 stands for 29.97 fps. The time code 00:00:10.00 is frame 10 * 30 =
// 300 with and without drop frame, since no numbers are skipped before the first minute ends. The
// duration is real time instead, so it comes to 1798 and not 1800.
TEST_F(Markers, frames_at_29_97_are_counted_at_that_rate)
{
    for (const qint64 fps : {TimeCode::Rate2997, TimeCode::Rate2997Drop}) {
        const QDomDocument xml = exported(u"[00:00:10.00] A"_s, fps);
        const QDomElement rate = sequence(xml).firstChildElement(u"rate"_s);
        EXPECT_EQ(rate.firstChildElement(u"ntsc"_s).text(), u"TRUE"_s);
        EXPECT_EQ(rate.firstChildElement(u"timebase"_s).text(), u"30"_s);
        EXPECT_EQ(sequence(xml).firstChildElement(u"duration"_s).text(), u"1798"_s); // 59.94 * 30
        const QStringList list = markers(xml);
        ASSERT_EQ(list.size(), 1);
        EXPECT_EQ(list.first().section(u'|', 1, 1), u"300"_s) << fps;
    }
}

// With media from 3600 s, 00:59:59.00 lies one second before the start and gives -25; it is
// neither clamped nor left out. 01:00:10.00 gives 10 * 25 = 250, and the last out is the media's
// length, 1500, not its end on the clock.
TEST_F(Markers, frames_are_counted_from_the_media_start)
{
    const QDomDocument xml = exported(u"[00:59:59.00] before [01:00:10.00] after"_s, 25, 3600, 60);
    EXPECT_EQ(sequence(xml).firstChildElement(u"duration"_s).text(), u"1500"_s);
    EXPECT_EQ(markers(xml), (QStringList{u" before |-25|249"_s, u" after|250|1500"_s}));
}

// The sequence is still written with its name, duration and rate.
TEST_F(Markers, transcript_without_time_codes_has_no_markers)
{
    const QDomDocument xml = exported(u"just words"_s, 25);
    EXPECT_EQ(childNames(sequence(xml)), (QStringList{u"name"_s, u"duration"_s, u"rate"_s}));
}

TEST_F(Markers, text_and_title_keep_markup_characters_and_line_breaks)
{
    // Saved first because the title is the document's file name, extension included. These
    // characters are allowed in file names on Linux but not on Windows.
    TranscriptDocument &d
        = useSavedDocument(u"Q&A <\"1\">.qixntr"_s, u"[00:00:01.00] 1 < 2 & 3\nnext line"_s, 25);
    MediaReference media(QString(), preferences);
    media.duration = 10;
    d.setMedia(media);
    // Calls exportOpen, as exported would replace the saved document with an untitled one.
    const QDomDocument xml = exportOpen();
    EXPECT_EQ(sequence(xml).attribute(u"id"_s), u"Q&A <\"1\">.qixntr"_s);
    EXPECT_EQ(sequence(xml).firstChildElement(u"name"_s).text(), u"Q&A <\"1\">.qixntr"_s);
    // The line break stays in the name as it is, and the frames are 1 * 25 and 10 * 25.
    EXPECT_EQ(markers(xml), QStringList{u" 1 < 2 & 3\nnext line|25|250"_s});
    const ToolRun r = run(u"xmllint"_s, {u"--noout"_s, u"--nonet"_s, path(u"Markers.xml"_s)});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
}

TEST_F(Markers, cancel_writes_nothing_and_a_failed_write_is_reported)
{
    useDocument(u"[00:00:01.00] A"_s, 25);
    files.answers = {std::nullopt};
    plugin.exportTranscript(context);
    EXPECT_FALSE(context.hasErrors());
    // The folder is still empty because the document is unsaved; the next step adds a file.
    EXPECT_TRUE(QDir(dir.path()).isEmpty());

    ASSERT_TRUE(writeFile(path(u"plain"_s), "not a folder"));
    // The parent is a regular file, so the export file cannot be created, and that is the only
    // error in the list.
    files.answers = {path(u"plain/Markers.xml"_s)};
    plugin.exportTranscript(context);
    EXPECT_EQ(context.errorList(), QStringList{u"Could not create the export file."_s});
}

struct RateCase
{
    qint64 rate;
    bool ntsc;
    int timebase;
};

// Needs no document or context, since rateOf works from the number alone.
class MarkerRates : public testing::TestWithParam<RateCase>
{
};

TEST_P(MarkerRates, ntsc_and_timebase)
{
    const FinalCutProMarkers::Rate rate = FinalCutProMarkers::rateOf(GetParam().rate);
    EXPECT_EQ(rate.ntsc, GetParam().ntsc);
    EXPECT_EQ(rate.timebase, GetParam().timebase);
}

// Rates with NTSC true take the next whole timebase: 2398 gives 24, 29 gives 30 and 5994 gives 60.
// The sign of -29 makes no difference to the result. 0, 1000 and 12 give 30 without NTSC, the same
// as 30 itself.
INSTANTIATE_TEST_SUITE_P(
    Formats, MarkerRates,
    testing::Values(RateCase{2398, true, 24}, RateCase{24, false, 24}, RateCase{25, false, 25},
                    RateCase{29, true, 30}, RateCase{-29, true, 30}, RateCase{48, false, 48},
                    RateCase{50, false, 50}, RateCase{60, false, 60}, RateCase{5994, true, 60},
                    RateCase{30, false, 30}, RateCase{0, false, 30}, RateCase{1000, false, 30},
                    RateCase{12, false, 30}),
    [](const auto &info) {
        // Test names may not contain a minus sign, so -29 becomes "drop29", which also keeps it
        // apart from "rate29".
        const qint64 rate = info.param.rate;
        return rate < 0 ? "drop" + std::to_string(-rate) : "rate" + std::to_string(rate);
    });

} // namespace
