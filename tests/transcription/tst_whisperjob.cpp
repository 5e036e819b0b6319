/*
 * Checks a transcription job as a view of one library row: the command line it builds for the
 * recognizer, the name and path it takes from its media URL, and the texts and JSON it keeps in
 * the row's columns. A test starts from fresh(), changes the job through its setters and compares
 * what the getters, the exported record or a second read of the row give back. Three tables feed
 * the parameterized suites, and the name field of an entry becomes part of the test's name.
 */
#include "library/librarydatabase.h"
#include "storage/logcapture.h"
#include "transcription/whisperjob.h"

#include "support/printers.h"

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QTimeZone>

#include <functional>

using namespace Qix;
using namespace Qt::StringLiterals;

namespace {

class WhisperJobTest : public testing::Test
{
protected:
    LibraryDatabase library{std::nullopt, LibraryServices()};
    // The fixed offset of 3600 seconds makes the exported time the same on a machine in any time
    // zone: 14:07:09 comes out as 14:07:09+01:00.
    const QDateTime created{QDate(2024, 3, 5), QTime(14, 7, 9), QTimeZone(3600)};
    // The job is not saved yet, so its id stays -1 until a test calls save().
    WhisperJob fresh()
    {
        return WhisperJob::newJobForFile(library.jobs(), u"/media/My Interview.mp4"_s, created);
    }
};

// --- the recognizer's command line -------------------------------------------------------------

struct CommandCase
{
    const char *name;
    std::function<void(WhisperJob &)> configure;
    // What the process receives, one entry per argument and without quoting; logLine is the same
    // command as readable text.
    QStringList arguments;
    QString logLine;
};

class WhisperCommand : public WhisperJobTest, public testing::WithParamInterface<CommandCase>
{
};

// Asks one job for both forms of the command, so that the list which is run and the line which is
// logged cannot drift apart. The model path has a space and the audio path has quotes and a shell
// substitution; each must stay a single, unchanged argument.
TEST_P(WhisperCommand, is_a_program_with_one_argument_per_part)
{
    const CommandCase &c = GetParam();
    WhisperJob job = fresh();
    c.configure(job);
    const QString model = u"/models/ggml base.bin"_s;
    const QString wav = u"/tmp/a \"b\" $(rm -rf x).wav"_s;
    const QString out = u"/tmp/out.json"_s;
    const WhisperJob::Command command
        = job.transcribeArguments(u"/opt/qixwhisper"_s, model, wav, out);
    EXPECT_EQ(command.program, u"/opt/qixwhisper"_s);
    EXPECT_EQ(command.arguments, c.arguments);
    EXPECT_EQ(job.transcribeCommand(u"/opt/qixwhisper"_s, model, wav, out), c.logLine);
}

// Head stops right after -l, so the entry that follows it is the language. A fresh job gives -m,
// the model, -l, auto, -o, the output, -f and the audio: eight arguments.
const QStringList Head{u"-m"_s, u"/models/ggml base.bin"_s, u"-l"_s};
const QStringList Tail{u"-o"_s, u"/tmp/out.json"_s, u"-f"_s, u"/tmp/a \"b\" $(rm -rf x).wav"_s};
// LogHead ends with a space and LogTail starts without one, so whatever a case puts between them
// brings its own trailing space. The inner quotes of the audio path are not escaped, which makes
// the line fit for reading but not for splitting back into arguments.
const QString LogHead = u"\"/opt/qixwhisper\" -m \"/models/ggml base.bin\" -l "_s;
const QString LogTail = u"-o \"/tmp/out.json\" -f \"/tmp/a \"b\" $(rm -rf x).wav\""_s;

// Extra arguments come last. The quoted prompt loses its quotes in the list, giving four more
// entries, while the log line keeps the text as typed. Three blanks add no entry, yet the log line
// grows by four spaces: the separator and the blanks. An empty language must remain as an empty
// argument, or -l would take -o for its value.
INSTANTIATE_TEST_SUITE_P(
    Transcription, WhisperCommand,
    testing::Values(
        CommandCase{"fresh_job", [](WhisperJob &) {}, Head + QStringList{u"auto"_s} + Tail,
                    LogHead + u"auto "_s + LogTail},
        CommandCase{"translate_stands_before_the_output",
                    [](WhisperJob &j) {
                        j.setLanguage(u"de"_s);
                        j.setTranslateToEnglish(true);
                    },
                    Head + QStringList{u"de"_s, u"-tr"_s} + Tail, LogHead + u"de -tr "_s + LogTail},
        CommandCase{
            "extra_arguments_are_split_not_shelled",
            [](WhisperJob &j) { j.setExtraArguments(u"--threads 4 --prompt \"two words\""_s); },
            Head + QStringList{u"auto"_s} + Tail
                + QStringList{u"--threads"_s, u"4"_s, u"--prompt"_s, u"two words"_s},
            LogHead + u"auto "_s + LogTail + u" --threads 4 --prompt \"two words\""_s},
        CommandCase{"blank_extra_arguments_add_no_argument",
                    [](WhisperJob &j) { j.setExtraArguments(u"   "_s); },
                    Head + QStringList{u"auto"_s} + Tail,
                    LogHead + u"auto "_s + LogTail + u"    "_s},
        CommandCase{"empty_language_is_still_a_part",
                    [](WhisperJob &j) { j.setLanguage(QString()); },
                    Head + QStringList{QString()} + Tail, LogHead + u" "_s + LogTail}),
    [](const auto &info) { return std::string(info.param.name); });

// --- media --------------------------------------------------------------------------------------

struct MediaCase
{
    const char *name;
    QString url;
    QString mediaName;
    // Without a value when the URL names no local file; mediaFile() must then return a failed
    // result.
    std::optional<QString> file;
};

class WhisperMedia : public WhisperJobTest, public testing::WithParamInterface<MediaCase>
{
};

TEST_P(WhisperMedia, name_and_file_come_from_the_url)
{
    const MediaCase &c = GetParam();
    WhisperJob job = fresh();
    job.setMediaURL(c.url);
    EXPECT_EQ(job.mediaName(), c.mediaName);
    const Result<QString> file = job.mediaFile();
    EXPECT_EQ(file.hasValue(), c.file.has_value());
    if (c.file) {
        EXPECT_EQ(file.valueOr({}), *c.file);
    }
}

// The name is the decoded text after the last slash, so a URL ending in a slash has an empty name
// but still a path. A file URL with a host, such as server, counts as remote: it yields a name and
// no path.
INSTANTIATE_TEST_SUITE_P(
    Transcription, WhisperMedia,
    testing::Values(
        MediaCase{"file", u"file:///media/My%20Interview.mp4"_s, u"My Interview.mp4"_s,
                  u"/media/My Interview.mp4"_s},
        MediaCase{"trailing_slash", u"file:///media/"_s, QString(), u"/media/"_s},
        MediaCase{"web_address", u"https://example.org/a%20b.mp4"_s, u"a b.mp4"_s, std::nullopt},
        MediaCase{"no_slash", u"talk.wav"_s, u"talk.wav"_s, std::nullopt},
        MediaCase{"remote_host", u"file://server/share/a.wav"_s, u"a.wav"_s, std::nullopt}),
    [](const auto &info) { return std::string(info.param.name); });

// --- the row's texts ---------------------------------------------------------------------------

TEST_F(WhisperJobTest, a_fresh_job_reads_its_defaults_and_exports_them)
{
    WhisperJob job = fresh();
    EXPECT_EQ(job.name(), u"My Interview.mp4"_s);
    EXPECT_EQ(job.mediaURL(), u"file:///media/My%20Interview.mp4"_s);
    EXPECT_EQ(job.dbObject().tool(), u"whisper"_s);
    EXPECT_EQ(job.language(), u"auto"_s);
    EXPECT_FALSE(job.translateToEnglish());
    EXPECT_EQ(job.modelFilename(), QString());
    EXPECT_EQ(job.extraArguments(), QString());
    EXPECT_EQ(job.dbObject().id(), -1);
    const QJsonObject record = job.exportToWhisper();
    EXPECT_EQ(record.value(u"name"_s).toString(), u"My Interview.mp4"_s);
    EXPECT_EQ(record.value(u"mediaName"_s).toString(), u"My Interview.mp4"_s);
    EXPECT_EQ(record.value(u"modelName"_s).toString(), QString());
    // The default of -1 tells a missing or non-numeric entry from a stored zero.
    EXPECT_EQ(record.value(u"mediaDuration"_s).toDouble(-1), 0.0);
    EXPECT_EQ(record.value(u"completedAt"_s).toString(), u"2024-03-05T14:07:09+01:00"_s);
    EXPECT_EQ(record.value(u"processingTime"_s).toDouble(-1), 0.0);
    // Both checks are needed, because toObject() on a missing value would be empty as well.
    EXPECT_TRUE(record.value(u"transcriptData"_s).isObject());
    EXPECT_TRUE(record.value(u"transcriptData"_s).toObject().isEmpty());
    EXPECT_EQ(record.value(u"transcriptPreview"_s).toString(), QString());
    EXPECT_EQ(record.value(u"logOutput"_s).toString(), QString());
}

struct ParsedCase
{
    const char *name;
    QString text;
    bool empty;
    // Expected error lines for each of the two columns, not for both together.
    int errorLines;
};

class WhisperParsed : public WhisperJobTest, public testing::WithParamInterface<ParsedCase>
{
};

// The same text goes into the transcript and the log column. The transcript is read twice on
// purpose: a broken text must leave one error line, where parsing at every read would leave two.
TEST_P(WhisperParsed, transcript_and_log_parse_once_and_blank_text_is_silent)
{
    const ParsedCase &c = GetParam();
    LogCapture log;
    WhisperJob job = fresh();
    job.setTranscript(c.text);
    job.dbObject().setLog(c.text);
    EXPECT_EQ(job.data().isEmpty(), c.empty);
    EXPECT_EQ(job.data().isEmpty(), c.empty);
    EXPECT_EQ(job.logObject().isEmpty(), c.empty);
    EXPECT_EQ(log.countContaining(u"ERROR [whisperjob] Could not parse job.transcript for id -1"_s),
              c.errorLines);
    EXPECT_EQ(log.countContaining(u"ERROR [whisperjob] Could not parse job.log for id -1"_s),
              c.errorLines);
}

// Blank text counts as no text and stays silent. The array is valid JSON, but it is reported like
// broken text because only an object is accepted.
INSTANTIATE_TEST_SUITE_P(
    Transcription, WhisperParsed,
    testing::Values(ParsedCase{"object", u"{\"transcription\":[],\"output\":\"x\"}"_s, false, 0},
                    ParsedCase{"empty", QString(), true, 0},
                    ParsedCase{"blanks", u"  \n\t "_s, true, 0},
                    ParsedCase{"broken", u"{\"transcription\":"_s, true, 1},
                    ParsedCase{"array", u"[1,2]"_s, true, 1}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(WhisperJobTest, a_new_transcript_is_parsed_again)
{
    WhisperJob job = fresh();
    job.setTranscript(u"{\"a\":1}"_s);
    EXPECT_EQ(job.data().value(u"a"_s).toInt(), 1);
    // The first read has kept its parsed object, so the setter must drop it; otherwise the value
    // would still be 1.
    job.setTranscript(u"{\"a\":2}"_s);
    EXPECT_EQ(job.data().value(u"a"_s).toInt(), 2);
}

// Output and preview are two keys of one JSON object in the log column. Setting one has to carry
// the other over, and setting output twice must replace the first text.
TEST_F(WhisperJobTest, log_keys_keep_each_other_and_rewrite_the_column)
{
    WhisperJob job = fresh();
    job.setLogOutput(u"first"_s);
    job.setPreview(u"[00:00:00.000 --> 00:00:01.000]  hi"_s);
    job.setLogOutput(u"second"_s);
    const QJsonObject stored = QJsonDocument::fromJson(job.dbObject().log().toUtf8()).object();
    EXPECT_EQ(stored.value(u"output"_s).toString(), u"second"_s);
    EXPECT_EQ(stored.value(u"preview"_s).toString(), u"[00:00:00.000 --> 00:00:01.000]  hi"_s);
    // The stored text is compact: no space stands before the key, as there would be with
    // indentation.
    EXPECT_FALSE(job.dbObject().log().contains(u' ' + u"\"output\""_s));
}

TEST_F(WhisperJobTest, a_saved_job_reads_back_by_id_with_its_last_values)
{
    WhisperJob job = fresh();
    job.setModelFilename(u"ggml-base.bin"_s);
    job.setLanguage(u"de"_s);
    job.setTranslateToEnglish(true);
    job.setMediaDuration(3.5);
    job.setTranscript(u"{\"transcription\":[]}"_s);
    job.setLogOutput(u"done"_s);
    job.setError(false);
    job.setProcessingTime(0.25);
    ASSERT_TRUE(job.save());
    // Changes the object in memory only; the row read below must still have the name from before
    // save().
    job.setName(u"not saved"_s);

    auto read = WhisperJob::getJobByID(library.jobs(), job.dbObject().id());
    // The outer result tells whether the read worked, the inner optional whether a row with this
    // id exists.
    ASSERT_TRUE(read && *read);
    const WhisperJob &back = **read;
    EXPECT_EQ(back.name(), u"My Interview.mp4"_s);
    EXPECT_EQ(back.modelFilename(), u"ggml-base.bin"_s);
    EXPECT_EQ(back.language(), u"de"_s);
    EXPECT_TRUE(back.translateToEnglish());
    EXPECT_EQ(back.mediaDuration(), 3.5);
    EXPECT_EQ(back.processingTime(), 0.25);
    EXPECT_TRUE(back.data().contains(u"transcription"_s));
    EXPECT_EQ(back.logOutput(), u"done"_s);
    EXPECT_EQ(back.completedAt(), created);
    // An unknown id is a successful read with an empty optional, not a failure.
    EXPECT_FALSE(*WhisperJob::getJobByID(library.jobs(), job.dbObject().id() + 1));
}

} // namespace
