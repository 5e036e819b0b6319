// The recognizer's output as the job reads it: whole lines out of chunks cut anywhere, progress
// lines and their end times, and the progress estimate.
#include "transcription/outputlineassembler.h"
#include "transcription/recognizeroutput.h"
#include "transcription/whisperpagemessages.h"

#include "support/printers.h"

#include <gtest/gtest.h>

#include <QJsonArray>

#include <vector>

using namespace Qix;
using namespace Qt::StringLiterals;

namespace {

// --- line assembly ---------------------------------------------------------------------------

struct ChunkCase
{
    const char *name;
    // Raw bytes in the order they arrive. A cut may fall anywhere, even between CR and LF or
    // inside a UTF-8 sequence.
    std::vector<QByteArray> chunks;
    QStringList lines; ///< every line, flushed rest included
};

class LineAssembly : public testing::TestWithParam<ChunkCase>
{
};

TEST_P(LineAssembly, joins_what_the_chunks_cut)
{
    const ChunkCase &c = GetParam();
    OutputLineAssembler assembler;
    QStringList lines;
    // Collects the lines of all chunks in order; flush() then adds a last line that had no line
    // end.
    for (const QByteArray &chunk : c.chunks)
        lines += assembler.addChunk(chunk);
    lines += assembler.flush();
    EXPECT_EQ(lines, c.lines);
    // The first flush must also have cleared the rest, or the last line would be delivered twice.
    EXPECT_TRUE(assembler.flush().isEmpty());
}

// A CR and LF split over two chunks count as one line end: "a\r" then "\nb\r\n" gives a and b with
// no empty line between them. Real empty lines stay, so "a\n\n" then "\nb" gives four entries.
// Bytes are decoded only once joined: C3 and A9 from two chunks become one é, while a stray FF
// becomes the replacement character.
INSTANTIATE_TEST_SUITE_P(
    Transcription, LineAssembly,
    testing::Values(
        ChunkCase{"one_chunk_ending_in_lf", {"a\nb\n"}, {u"a"_s, u"b"_s}},
        ChunkCase{"line_cut_between_chunks", {"[00:00:00.000 --> 00:0", "0:04.000]  hi\nnext"},
                  {u"[00:00:00.000 --> 00:00:04.000]  hi"_s, u"next"_s}},
        ChunkCase{"cr_lf_cut_between_chunks", {"a\r", "\nb\r\n"}, {u"a"_s, u"b"_s}},
        ChunkCase{"lone_cr_ends_a_line", {"size=1\rsize=2\r", "size=3\n"},
                  {u"size=1"_s, u"size=2"_s, u"size=3"_s}},
        ChunkCase{"cr_at_the_very_end_is_flushed", {"done\r"}, {u"done"_s}},
        ChunkCase{"empty_lines_inside_stay", {"a\n\n", "\nb"}, {u"a"_s, QString(), QString(), u"b"_s}},
        ChunkCase{"utf8_sequence_cut_between_chunks",
                  {QByteArray("caf\xC3"), QByteArray("\xA9\n")}, {u"caf\u00e9"_s}},
        ChunkCase{"invalid_bytes_read_as_replacement", {QByteArray("a\xFF" "b\n")},
                  {u"a\uFFFDb"_s}},
        ChunkCase{"rest_without_line_end_is_flushed", {"no end"}, {u"no end"_s}},
        ChunkCase{"nothing", {}, {}}),
    [](const auto &info) { return std::string(info.param.name); });

// --- progress lines --------------------------------------------------------------------------

struct EndTimeCase
{
    const char *name;
    QString line;
    // Whole seconds, or -1 when the line has no readable end time. 0 could not mark that, as it is
    // a valid time.
    qint64 end;
};

class LineEndTime : public testing::TestWithParam<EndTimeCase>
{
};

TEST_P(LineEndTime, reads_the_last_end_time_in_whole_seconds)
{
    const EndTimeCase &c = GetParam();
    EXPECT_EQ(RecognizerOutput::lineEndTime(c.line), c.end);
    // Ties the two functions together: a line counts as a time line exactly when an end time can
    // be read from it.
    EXPECT_EQ(RecognizerOutput::isTimeLine(c.line), c.end >= 0);
}

// Seconds are rounded to the nearest whole, so 65.480 gives 65 and 9.500 gives 10. Two hours and
// one second give 2 * 3600 + 1 = 7201. With two arrows the last one wins, so 30.2 gives 30. Hours
// too large for a number must give -1 and not a wrapped value.
INSTANTIATE_TEST_SUITE_P(
    Transcription, LineEndTime,
    testing::Values(
        EndTimeCase{"segment", u"[00:01:02.500 --> 00:01:05.480]  and so on"_s, 65},
        EndTimeCase{"half_rounds_up", u"[00:00:00.000 --> 00:00:09.500]  x"_s, 10},
        EndTimeCase{"hours", u"[01:00:00.000 --> 02:00:01.000]"_s, 7201},
        EndTimeCase{"last_arrow_counts", u"[00:00:01 --> 00:00:02] said --> 00:00:30.2"_s, 30},
        EndTimeCase{"arrow_without_time", u"whisper_init --> loading"_s, -1},
        EndTimeCase{"no_arrow", u"whisper_model_load: n_vocab = 51865"_s, -1},
        EndTimeCase{"unreadable_seconds", u"[00:00:00 --> 00:00:1.2.3]"_s, -1},
        EndTimeCase{"huge_hours", u"--> 99999999999999999999:00:00"_s, -1},
        EndTimeCase{"empty", QString(), -1}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(RecognizerChunk, sorts_progress_from_diagnostics_and_takes_the_last_end)
{
    // Both kinds keep their order, and an empty line is kept among the others. The end is that of
    // the last progress line, 9.5 rounded to 10.
    const RecognizerOutput::Chunk chunk = RecognizerOutput::sortLines(
        {u"[00:00:00.000 --> 00:00:04.000]  one"_s, u"note"_s,
         u"[00:00:04.000 --> 00:00:09.500]  two"_s, QString()});
    EXPECT_EQ(chunk.progressLines, (QStringList{u"[00:00:00.000 --> 00:00:04.000]  one"_s,
                                                u"[00:00:04.000 --> 00:00:09.500]  two"_s}));
    EXPECT_EQ(chunk.otherLines, (QStringList{u"note"_s, QString()}));
    EXPECT_EQ(chunk.endSeconds, 10);

    const RecognizerOutput::Chunk diagnostics = RecognizerOutput::sortLines({u"a"_s, u"b"_s});
    EXPECT_TRUE(diagnostics.progressLines.isEmpty());
    // Without a progress line the chunk has no end time, marked by -1 as for a single line.
    EXPECT_EQ(diagnostics.endSeconds, -1);
}

TEST(RecognizerProgress, estimates_rate_and_remaining_and_marks_the_unknown)
{
    // 30 seconds of audio done in 10 seconds is a rate of 3. Of the 65 seconds 35 are left, which
    // takes 35 / 3, about 11.7 seconds.
    RecognizerOutput::Progress p = RecognizerOutput::estimate(30, 10, 65);
    EXPECT_DOUBLE_EQ(p.rate, 3);
    EXPECT_DOUBLE_EQ(p.remaining, 35.0 / 3);
    // No time has passed: both 0, sent as 0.
    p = RecognizerOutput::estimate(30, 0, 65);
    // With no time elapsed there is no rate to divide by, so both values must be plain zeros and
    // not infinite or undefined.
    EXPECT_EQ(p.rate, 0);
    EXPECT_EQ(p.remaining, 0);
    QJsonObject progress
        = WhisperPageMessages::updateProcessing(u"Transcribing..."_s, 0, p.remaining, p.rate, {})
              .value(u"progress"_s)
              .toObject();
    EXPECT_EQ(progress.value(u"remaining"_s), QJsonValue(0));
    EXPECT_EQ(progress.value(u"rate"_s), QJsonValue(0));
    // Unknown media length: the remaining time comes out negative and is sent as unknown.
    p = RecognizerOutput::estimate(30, 10, 0);
    // With a length of 0 the formula gives (0 - 30) / 3 = -10, and the negative sign is what marks
    // the time as unknown.
    EXPECT_LT(p.remaining, 0);
    // The rate is passed by hand as 2.5, not taken from the estimate, to show that a fraction gets
    // through unchanged.
    const QJsonObject message = WhisperPageMessages::updateProcessing(
        u"Transcribing..."_s, 10, p.remaining, 2.5, {u"l1"_s, u"l2"_s});
    progress = message.value(u"progress"_s).toObject();
    EXPECT_EQ(progress.value(u"status"_s), QJsonValue(u"Transcribing..."_s));
    EXPECT_EQ(progress.value(u"elapsed"_s), QJsonValue(10));
    // Must be an explicit null: a member left out would read as undefined, and isNull() would be
    // false.
    EXPECT_TRUE(progress.value(u"remaining"_s).isNull());
    EXPECT_EQ(progress.value(u"rate"_s), QJsonValue(2.5));
    // The lines stand beside "progress" at the top level of the message, in the order given.
    EXPECT_EQ(message.value(u"lines"_s).toArray(), QJsonArray({u"l1"_s, u"l2"_s}));
}

} // namespace
