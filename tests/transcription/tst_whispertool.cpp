/*
 * Checks the helpers behind a command-line transcription tool one at a time: argument parsing,
 * thread choice, segment output and WAV reading, together with the environment handed to its child
 * process. Most checks are tables, where a case struct holds the input and the expected answer, a
 * parameterised test runs one row, and the row's name becomes part of the test name. The rest
 * build their input in place, such as a folder tree standing in for the CPU topology or segments
 * with broken UTF-8. No state passes between tests, and what goes to disk lives in a temporary
 * folder that disappears with its test.
 */
#include "transcription/tool/wavaudio.h"
#include "transcription/tool/whisperarguments.h"
#include "transcription/tool/whisperoutput.h"
#include "transcription/tool/whisperthreads.h"
#include "transcription/recognizerenvironment.h"

#include "support/printers.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QDir>
#include <QTemporaryDir>
#include <QtEndian>

using namespace Qix;
using namespace Qt::StringLiterals;

namespace {

// --- arguments ----------------------------------------------------------------------------------

struct ArgumentsCase
{
    const char *name;
    QStringList arguments;
    bool valid;
    // Compared only when valid is false, so accepted rows leave it empty. It must match the
    // parser's detail text to the letter.
    QString problem;
};

class WhisperToolArguments : public testing::TestWithParam<ArgumentsCase>
{
};

TEST_P(WhisperToolArguments, are_parsed_or_refused_with_the_reason)
{
    const ArgumentsCase &c = GetParam();
    // The parser asks a callback whether a language is known. Here only de and en are, which is
    // why xx is refused in the table below.
    const auto parsed = WhisperArguments::parse(
        c.arguments, [](const QString &l) { return l == u"de"_s || l == u"en"_s; });
    EXPECT_EQ(parsed.hasValue(), c.valid);
    // The error exists only when parsing failed, so it is read only for rows that expect a
    // refusal.
    if (!c.valid) {
        EXPECT_EQ(parsed.error().detail, c.problem);
    }
}

// The smallest argument list that parses: model, output and input, each followed by its value.
// Rows append to it so that a refusal can come only from what they add.
const QStringList Needed{u"-m"_s, u"m.bin"_s, u"-o"_s, u"o.json"_s, u"-f"_s, u"a.wav"_s};

// The last argument turns the row's name into the test's name. GoogleTest accepts only letters,
// digits and underscores there and wants each name once in the suite, so new rows must keep to
// that.
INSTANTIATE_TEST_SUITE_P(
    Transcription, WhisperToolArguments,
    testing::Values(ArgumentsCase{"minimal", Needed, true, {}},
                    ArgumentsCase{"all_options",
                                  Needed
                                      + QStringList{u"-l"_s, u"de"_s, u"-tr"_s, u"-t"_s, u"2"_s,
                                                    u"-bs"_s, u"1"_s, u"-bo"_s, u"1"_s, u"-nf"_s,
                                                    u"--prompt"_s, u"Hello there"_s},
                                  true,
                                  {}},
                    ArgumentsCase{"version_alone", {u"--version"_s}, true, {}},
                    ArgumentsCase{"unknown_option", Needed + QStringList{u"-x"_s}, false,
                                  u"unknown option: -x"_s},
                    ArgumentsCase{"unknown_language", Needed + QStringList{u"-l"_s, u"xx"_s}, false,
                                  u"unknown language: xx"_s},
                    ArgumentsCase{"missing_value", {u"-m"_s}, false, u"missing value after -m"_s},
                    ArgumentsCase{"bad_number", Needed + QStringList{u"-t"_s, u"many"_s}, false,
                                  u"not a number of at least 1 after -t: many"_s},
                    ArgumentsCase{"zero_beam", Needed + QStringList{u"-bs"_s, u"0"_s}, false,
                                  u"not a number of at least 1 after -bs: 0"_s},
                    ArgumentsCase{"no_output",
                                  {u"-m"_s, u"m.bin"_s, u"-f"_s, u"a.wav"_s},
                                  false,
                                  u"missing -o"_s}),
    [](const auto &info) { return std::string(info.param.name); });

// --- threads ---------------------------------------------------------------------------------

struct ThreadsCase
{
    const char *name;
    int cores;
    int width;
    int threads;
};

class WhisperToolThreads : public testing::TestWithParam<ThreadsCase>
{
};

TEST_P(WhisperToolThreads, follow_the_cores_and_the_model_width)
{
    const ThreadsCase &c = GetParam();
    EXPECT_EQ(WhisperThreads::defaultThreads(c.cores, c.width), c.threads);
}

// The rows fix both limits. More cores do not help beyond 4 threads (64 cores at width 1280 give
// 4), a narrow model gets fewer (8 cores at width 200 give 2), and a machine with 2 cores gets no
// more than 2. With nothing known, 0 and 0, the answer is still 1, never 0.
INSTANTIATE_TEST_SUITE_P(
    Transcription, WhisperToolThreads,
    testing::Values(ThreadsCase{"test_model_on_many_cores", 16, 64, 1},
                    ThreadsCase{"tiny_model_capped", 16, 384, 4},
                    ThreadsCase{"large_model_capped", 64, 1280, 4},
                    ThreadsCase{"two_cores", 2, 512, 2},
                    ThreadsCase{"one_core", 1, 1280, 1},
                    ThreadsCase{"narrow_model", 8, 200, 2},
                    ThreadsCase{"nothing_known", 0, 0, 1}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(WhisperToolThreads, count_physical_cores_not_hardware_threads)
{
    QTemporaryDir root;
    // Four CPUs: 0 and 2 share a core, 1 is alone on its own (older kernels name the file
    // differently), 3 tells nothing.
    const auto topology = [&](int cpu, const char *file, const QByteArray &siblings) {
        // Mirrors the layout the counter reads under its root: one folder per CPU number, with the
        // sibling list in a file inside topology.
        const QString folder = root.filePath(u"cpu%1/topology"_s.arg(cpu));
        QDir().mkpath(folder);
        QFile out(folder + u'/' + QLatin1String(file));
        // Inside a lambda this returns from the lambda only, so the test itself carries on after a
        // failed open, with the failure recorded.
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(siblings + '\n');
    };
    topology(0, "core_cpus_list", "0,2");
    topology(2, "core_cpus_list", "0,2");
    topology(1, "thread_siblings_list", "1");
    // CPUs 0 and 2 count as one core, 1 as another, and 3, which has no folder at all, as a core
    // of its own: 3 in total.
    EXPECT_EQ(WhisperThreads::physicalCores({0, 1, 2, 3}, root.path()), 3);
    EXPECT_EQ(WhisperThreads::physicalCores({0, 2}, root.path()), 1);
    // An empty CPU list still gives 1, so a caller can use the result as a thread count.
    EXPECT_EQ(WhisperThreads::physicalCores({}, root.path()), 1);
    // Without arguments the real machine is read, so only the lower bound can be checked.
    EXPECT_GE(WhisperThreads::physicalCores(), 1);
}

TEST(WhisperToolThreads, the_wait_is_described_as_the_environment_sets_it)
{
    struct Case
    {
        bool openMp;
        QStringList variables;
        QString description;
    };
    // The rows also fix the precedence. A spin count wins over a wait policy when both are set,
    // the policy is reported in lower case however it was written, and without OpenMP neither
    // variable matters.
    const Case cases[] = {
        {true, {}, u"OpenMP, spinning 300000 rounds, then sleeping (its default)"_s},
        {true, {u"GOMP_SPINCOUNT=1000"_s},
         u"OpenMP, spinning 1000 rounds, then sleeping (GOMP_SPINCOUNT)"_s},
        {true, {u"OMP_WAIT_POLICY=PASSIVE"_s},
         u"OpenMP, sleeping at once (OMP_WAIT_POLICY=passive)"_s},
        {true, {u"OMP_WAIT_POLICY=active"_s, u"GOMP_SPINCOUNT=50"_s},
         u"OpenMP, spinning 50 rounds, then sleeping (GOMP_SPINCOUNT)"_s},
        {false, {u"GOMP_SPINCOUNT=1000"_s}, u"ggml's thread pool, spinning at each barrier"_s},
    };
    for (const Case &c : cases) {
        QProcessEnvironment environment;
        // Splits at the first equals sign: section 0 is the name and everything from section 1 on
        // is the value, so GOMP_SPINCOUNT=1000 becomes that name with 1000.
        for (const QString &variable : c.variables)
            environment.insert(variable.section(u'=', 0, 0), variable.section(u'=', 1));
        EXPECT_EQ(WhisperThreads::waitDescription(c.openMp, environment), c.description)
            << c.variables.join(u' ').toStdString();
    }
}

TEST(WhisperToolThreads, the_child_sleeps_soon_unless_the_user_chose_a_wait)
{
    QProcessEnvironment plain;
    plain.insert(u"PATH"_s, u"/usr/bin"_s);
    const QProcessEnvironment child = RecognizerEnvironment::forChild(plain);
    EXPECT_EQ(child.value(u"GOMP_SPINCOUNT"_s), u"1000"_s);
    EXPECT_EQ(child.value(u"PATH"_s), u"/usr/bin"_s);
    // Either variable alone counts as the user's choice. The value 7 is no real wait policy, which
    // shows that being set is enough. Comparing whole environments also proves that nothing else
    // was added.
    for (const QString &chosen : {u"GOMP_SPINCOUNT"_s, u"OMP_WAIT_POLICY"_s}) {
        QProcessEnvironment own = plain;
        own.insert(chosen, u"7"_s);
        const QProcessEnvironment kept = RecognizerEnvironment::forChild(own);
        EXPECT_EQ(kept, own) << chosen.toStdString();
    }
}

// --- output
// ---------------------------------------------------------------------------------------

TEST(WhisperToolOutput, lines_carry_the_clamped_times_the_progress_pattern_reads)
{
    // Times are milliseconds and the last argument is the length of the audio. The end at 27600 is
    // cut to 3000, while the start at 980 lies inside and stays.
    const WhisperSegment late = WhisperOutput::clamped({980, 27600, QByteArray(" w1")}, 3000);
    EXPECT_EQ(late.fromMs, 980);
    EXPECT_EQ(late.toMs, 3000);
    // The three spaces before w1 are two from the line format and one that belongs to the
    // segment's own text, which is not trimmed.
    EXPECT_EQ(WhisperOutput::progressLine(late),
              QByteArray("[00:00:00.980 --> 00:00:03.000]   w1\n"));
    // A segment that starts after the audio and ends before its own start collapses to an empty
    // one at the end, 3000 to 3000.
    const WhisperSegment past = WhisperOutput::clamped({5000, 4000, {}}, 3000);
    EXPECT_EQ(past.fromMs, 3000);
    EXPECT_EQ(past.toMs, 3000);
    // 3723004 ms is 1 hour (3600000), 2 minutes (120000), 3 seconds (3000) and 4 ms. The caller
    // picks the separator: a comma here, a point in the progress line.
    EXPECT_EQ(WhisperOutput::timestamp(3'723'004, u','), u"01:02:03,004"_s);
}

TEST(WhisperToolOutput, the_result_is_valid_utf8_json_whatever_the_token_bytes)
{
    // A character split across two tokens, and a byte that starts nothing.
    const QList<WhisperSegment> segments{{0, 1000, QByteArray("caf\xc3") + QByteArray("\xa9 ok")},
                                         {1000, 2000, QByteArray("\x80\xff")}};
    const QByteArray json
        = WhisperOutput::resultJson(segments, u"en"_s, QJsonObject{{u"model"_s, u"m"_s}});
    // Decoding replaces invalid bytes with U+FFFD, which encodes differently, so the round trip
    // returns the same bytes only if the JSON was valid UTF-8 already.
    EXPECT_TRUE(QString::fromUtf8(json).toUtf8() == json);
    QJsonParseError error;
    const QJsonObject root = QJsonDocument::fromJson(json, &error).object();
    ASSERT_EQ(error.error, QJsonParseError::NoError);
    const QJsonArray transcription = root.value(u"transcription"_s).toArray();
    ASSERT_EQ(transcription.size(), 2);
    EXPECT_EQ(transcription.at(0)[u"text"_s].toString(), u"café ok"_s);
    // Each of the two stray bytes becomes its own replacement character, rather than both becoming
    // one.
    EXPECT_EQ(transcription.at(1)[u"text"_s].toString(), u"\ufffd\ufffd"_s);
    EXPECT_EQ(transcription.at(0)[u"timestamps"_s][u"to"_s].toString(), u"00:00:01,000"_s);
    EXPECT_EQ(transcription.at(1)[u"offsets"_s][u"from"_s].toInt(), 1000);
    EXPECT_EQ(root.value(u"result"_s)[u"language"_s].toString(), u"en"_s);
    // These bytes are U+FFFD in UTF-8. Directly before a comma and a line break they would mean
    // that the text's closing quote had been swallowed.
    EXPECT_FALSE(json.contains("\xef\xbf\xbd,\n"));
}

// --- WAV input
// ------------------------------------------------------------------------------------

QByteArray wav(quint16 format, quint16 channels, quint32 rate, quint16 bits, bool listFirst,
               int samples)
{
    // WAV fields are little-endian, so the bytes are written in that order whatever the host uses.
    const auto u16 = [](quint16 v) {
        QByteArray b(2, 0);
        qToLittleEndian(v, b.data());
        return b;
    };
    const auto u32 = [](quint32 v) {
        QByteArray b(4, 0);
        qToLittleEndian(v, b.data());
        return b;
    };
    QByteArray body = "WAVE";
    // An optional 12-byte chunk between WAVE and the format: id, length 4 and four bytes of
    // content. A reader that expects the format at a fixed offset would fail on it.
    if (listFirst)
        body += "LIST" + u32(4) + "INFO";
    // The 16 bytes announced are 2 + 2 + 4 + 4 + 2 + 2. For 16000 Hz mono at 16 bits the byte rate
    // is 32000 and the block size 2.
    body += "fmt " + u32(16) + u16(format) + u16(channels) + u32(rate)
            + u32(rate * channels * bits / 8) + u16(channels * bits / 8) + u16(bits);
    QByteArray data;
    // Even positions hold -16384 and odd ones 16384, a half of full scale (32768) either way.
    // Values are written as 16 bits whatever the header claims, and samples counts values, not
    // frames per channel.
    for (int i = 0; i < samples; ++i)
        data += u16(quint16(qint16(i % 2 ? 16384 : -16384)));
    body += "data" + u32(quint32(data.size())) + data;
    // The outer length covers WAVE and the chunks but not the 8 bytes of RIFF and the length
    // itself.
    return "RIFF" + u32(quint32(body.size())) + body;
}

struct WavCase
{
    const char *name;
    QByteArray bytes;
    bool readable;
};

class WhisperToolWav : public testing::TestWithParam<WavCase>
{
};

TEST_P(WhisperToolWav, only_16khz_mono_16bit_pcm_is_read)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"a.wav"_s);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(GetParam().bytes);
    // Closing flushes the bytes to disk before the reader opens the same path on its own.
    file.close();
    const auto samples = readWhisperWav(path);
    EXPECT_EQ(samples.hasValue(), GetParam().readable)
        << (samples ? "" : samples.error().detail.toStdString());
    if (samples) {
        // Stops here on a wrong count, so the element checks below never index past the end.
        ASSERT_EQ(samples->size(), 8u);
        EXPECT_FLOAT_EQ(samples->at(0), -0.5f);
        EXPECT_FLOAT_EQ(samples->at(1), 0.5f);
    }
}

// The cut header keeps 30 bytes: 12 of RIFF header, 8 of chunk header and only 10 of the 16 format
// bytes, so the file ends inside the format chunk.
INSTANTIATE_TEST_SUITE_P(
    Transcription, WhisperToolWav,
    testing::Values(WavCase{"plain", wav(1, 1, 16000, 16, false, 8), true},
                    WavCase{"list_chunk_before_format", wav(1, 1, 16000, 16, true, 8), true},
                    WavCase{"stereo", wav(1, 2, 16000, 16, false, 8), false},
                    WavCase{"rate_44100", wav(1, 1, 44100, 16, false, 8), false},
                    WavCase{"eight_bit", wav(1, 1, 16000, 8, false, 8), false},
                    WavCase{"float", wav(3, 1, 16000, 32, false, 8), false},
                    WavCase{"not_riff", QByteArray("hello, this is not audio at all"), false},
                    WavCase{"cut_header", wav(1, 1, 16000, 16, false, 8).left(30), false}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
