// Exports read back by programs that know nothing of ours: ffmpeg, Python's webvtt module
// and xmllint.
#include "formats/finalcutproformat.h"
#include "formats/subripformat.h"
#include "formats/webvttformat.h"
#include "formats/xmlformat.h"

#include "formatstesting.h"
#include "readertesting.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

using namespace Qix;
using namespace Qt::StringLiterals;

namespace {

// Non-ASCII text, a line break and a blank line inside a caption, markup characters, an arrow
// and times past 100 hours (99 hours and 99 minutes).
const QString kTranscript = u"[00:00:01.00] Grüße aus Köln — 日本語 😀\n"
                            u"second line\n"
                            u"\n"
                            u"after a blank line\n"
                            u"[00:00:04.15] 1 < 2 & 3 > 2 --> no <i>tag</i>\n"
                            u"[99:99:00.00] far beyond 100 hours\n"_s;
// 362400 seconds, 100:40:00, one minute after the last caption begins; that caption ends exactly
// here.
constexpr double kEnd = 100 * 3600 + 40 * 60;

// What a reader should give back. Frame 15 at 30 fps is half a second, so the second cue starts at
// 4500 and the first ends one millisecond earlier. The blank line inside the first caption is
// gone, because it would end the cue in both formats.
const QList<Cue> kCues{
    {1000, 4499, u"Grüße aus Köln — 日本語 😀\nsecond line\nafter a blank line"_s},
    {4500, (100 * 3600 + 39 * 60) * 1000 - 1, u"1 < 2 & 3 > 2 --> no <i>tag</i>"_s},
    {(100 * 3600 + 39 * 60) * 1000, qint64(kEnd) * 1000, u"far beyond 100 hours"_s},
};

class CaptionReaders : public testing::Test, public FormatsTest
{
protected:
    QString exportTo(ForeignDataFormat &format, const QString &name, const QString &lineEnding,
                     const QString &transcript = kTranscript, double end = kEnd)
    {
        // Only text formats have a line ending to set; for another format the argument has no
        // effect.
        if (auto *text = dynamic_cast<BaseTextFormat *>(&format))
            text->setLineEnding(lineEnding);
        const auto doc = document(transcript);
        exportBytes(format, *doc, name, end);
        EXPECT_FALSE(format.isError()) << format.getErrorMessage().toStdString();
        return path(name);
    }

    // Both caption formats are turned into SubRip on standard output, so one parser and one list
    // of expected cues serve for both. With "-v error" ffmpeg prints only problems, which is why
    // any error text fails the test even when the exit code is 0.
    QList<Cue> throughFfmpeg(const QString &file)
    {
        const ToolRun r = run(u"ffmpeg"_s, {u"-nostdin"_s, u"-v"_s, u"error"_s, u"-i"_s, file,
                                            u"-f"_s, u"srt"_s, u"-"_s});
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        EXPECT_TRUE(r.err.isEmpty()) << r.err.toStdString();
        return readSubrip(r.out);
    }
};

} // namespace

TEST_F(CaptionReaders, ffmpeg_reads_every_subrip_cue)
{
    for (const QString &ending : {u"\n"_s, u"\r\n"_s}) {
        SubripFormat format;
        EXPECT_EQ(throughFfmpeg(exportTo(format, u"ours.srt"_s, ending)), kCues);
    }
}

TEST_F(CaptionReaders, ffmpeg_reads_every_webvtt_cue)
{
    for (const QString &ending : {u"\n"_s, u"\r\n"_s}) {
        WebVTTFormat format;
        EXPECT_EQ(throughFfmpeg(exportTo(format, u"ours.vtt"_s, ending)), kCues);
    }
}

TEST_F(CaptionReaders, python_webvtt_reads_every_cue)
{
    WebVTTFormat format;
    const QString file = exportTo(format, u"ours.vtt"_s, u"\r\n"_s);
    // Debian's module, whatever python3 comes first in PATH.
    const ToolRun r
        = run(u"/usr/bin/python3"_s,
              {u"-c"_s,
               u"import json, sys, webvtt\n"
               u"print(json.dumps([[c.start, c.end, c.text] for c in webvtt.read(sys.argv[1])]))"_s,
               file});
    // Stops here on failure, as there would be no JSON to read. json.dumps escapes non-ASCII
    // characters by default, so the output does not depend on the locale.
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    QList<Cue> cues;
    for (const QJsonValue &value : QJsonDocument::fromJson(r.out).array()) {
        const QJsonArray cue = value.toArray();
        // The module leaves character references as written.
        QString text = cue.at(2).toString();
        // "&amp;" has to come last: replaced first, "&amp;lt;" would become "&lt;" and then "<".
        text.replace(u"&lt;"_s, u"<"_s).replace(u"&gt;"_s, u">"_s).replace(u"&amp;"_s, u"&"_s);
        cues.append({milliseconds(cue.at(0).toString()), milliseconds(cue.at(1).toString()), text});
    }
    EXPECT_EQ(cues, kCues);
}

// Without a validation option xmllint checks only that a file is well formed; "--noout" keeps it
// from printing the document and "--nonet" from fetching anything.
TEST_F(CaptionReaders, xmllint_accepts_the_xml_exports_and_the_default_template)
{
    XMLFormat xml;
    xml.setSpeakerField(true);
    FinalCutProFormat fcp;
    fcp.setTemplate(FinalCutProFormat::defaultTemplate());
    const QString templ = path(u"template.xml"_s);
    ASSERT_TRUE(writeFile(templ, FinalCutProFormat::defaultTemplate().toLatin1()));
    // The Final Cut Pro export takes only the transcript before "[99", which leaves two captions
    // that begin before the end of 10 s.
    for (const QString &file :
         {exportTo(xml, u"ours.xml"_s, u"\r\n"_s),
          exportTo(fcp, u"fcp.xml"_s, u"\r"_s, kTranscript.section(u"[99"_s, 0, 0), 10), templ}) {
        const ToolRun r = run(u"xmllint"_s, {u"--noout"_s, u"--nonet"_s, file});
        EXPECT_EQ(r.exitCode, 0) << file.toStdString() << ": " << r.err.toStdString();
    }
    // In narrower encodings as well: the declaration says which, and what they cannot write
    // is written as character references.
    xml.setEncoding(TextEncoding(u"windows-1252"_s));
    const QString narrow = exportTo(xml, u"w.xml"_s, u"\n"_s);
    const QByteArray bytes = readFile(narrow);
    // The literal is split after \xDF because the "e" that follows would be read as another hex
    // digit. Windows-1252 has the dash as byte 97, but not the Japanese characters; the emoji is
    // one reference to its code point, not two for its surrogates.
    EXPECT_TRUE(bytes.contains("Gr\xFC\xDF"
                               "e aus K\xF6ln \x97 &#26085;&#26412;&#35486; &#128512;"));
    fcp.setEncoding(TextEncoding(u"ISO-8859-1"_s));
    const ToolRun latin
        = run(u"xmllint"_s,
              {u"--noout"_s, u"--nonet"_s,
               exportTo(fcp, u"l.xml"_s, u"\n"_s, kTranscript.section(u"[99"_s, 0, 0), 10)});
    EXPECT_EQ(latin.exitCode, 0) << latin.err.toStdString();
    // ISO-8859-1 has no em dash, so here it becomes a reference too.
    EXPECT_TRUE(readFile(path(u"l.xml"_s)).contains("K\xF6ln &#8212; &#26085;"));
    const ToolRun r = run(u"xmllint"_s, {u"--noout"_s, u"--nonet"_s, narrow});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
}
