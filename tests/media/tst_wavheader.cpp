/*
 * Feeds small WAV files, built byte by byte, to the header reader and the broadcast-info parser
 * and checks what they make of good, odd and damaged input. The bytes go to a temporary folder and
 * the code under test gets the path. WavHeader has three outcomes: a valid header, a successful
 * result whose header is invalid, and an error for a file that exists but cannot be read.
 * BWF_Info::parseWAV has two, a filled record or nothing.
 */
#include "support/printers.h"

#include "media/bwf_info.h"
#include "media/wavheader.h"
#include "wavfixture.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QTemporaryDir>

using namespace Qix;

namespace {

struct DurationCase
{
    // Becomes the suffix of the test's name, so it must be unique and hold only letters, digits
    // and underscores.
    const char *name;
    QByteArray bytes;
    // False still means a successful read; zero_byte_rate shows that true can go with a duration
    // of 0.
    bool valid;
    double duration;
};

// Counts bytes, not sample frames: at the 16000 bytes a second of the default pcmFmt,
// samples(8000) lasts 0.5 seconds.
QByteArray samples(int n)
{
    return QByteArray(n, '\x01');
}

class WavDuration : public testing::TestWithParam<DurationCase>
{
protected:
    QTemporaryDir dir;
};

} // namespace

// Holds read followed by getDuration and the direct fileDuration to the same expected value. Both
// have to succeed even for an empty or cut file, where the answer is an invalid header and 0
// seconds.
TEST_P(WavDuration, reads_header_without_crashing)
{
    const DurationCase &c = GetParam();
    const QString path = dir.filePath("case.wav");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(c.bytes);
    // Closing flushes the buffered bytes; without it the reader could see a short file.
    f.close();
    const Result<WavHeader> header = WavHeader::read(path);
    ASSERT_TRUE(header.hasValue());
    EXPECT_EQ(header->valid, c.valid);
    EXPECT_DOUBLE_EQ(header->getDuration(), c.duration);
    const Result<double> duration = WavHeader::fileDuration(path);
    ASSERT_TRUE(duration.hasValue());
    EXPECT_DOUBLE_EQ(*duration, c.duration);
}

// Expected durations are the data bytes present divided by the byte rate: 32000 / 16000 gives 2.0.
// Where the data chunk declares 1000000 bytes but 16000 are there, the 16000 count and the result
// is 1.0. The junk chunk with abc takes 3 bytes plus a pad, so a walk that forgets the pad misses
// the data chunk. A chunk declaring 0xFFFFFFFF bytes puts the next one past the end of the file,
// so no data is found.
INSTANTIATE_TEST_SUITE_P(
    Headers, WavDuration,
    testing::Values(
        DurationCase{
            "plain",
            WavBytes().chunk("fmt ", WavBytes::pcmFmt()).chunk("data", samples(32000)).bytes(),
            true, 2.0},
        DurationCase{
            "data_before_fmt",
            WavBytes().chunk("data", samples(8000)).chunk("fmt ", WavBytes::pcmFmt()).bytes(), true,
            0.5},
        DurationCase{"empty_chunk_does_not_end_search",
                     WavBytes()
                         .chunk("LIST", {})
                         .chunk("fmt ", WavBytes::pcmFmt())
                         .chunk("data", samples(16000))
                         .bytes(),
                     true, 1.0},
        DurationCase{"odd_chunk_skipped_with_pad",
                     WavBytes()
                         .chunk("fmt ", WavBytes::pcmFmt())
                         .chunk("junk", "abc")
                         .chunk("data", samples(16000))
                         .bytes(),
                     true, 1.0},
        DurationCase{"riff_size_zero_walked",
                     WavBytes("RIFF", 0)
                         .chunk("fmt ", WavBytes::pcmFmt())
                         .chunk("data", samples(16000))
                         .bytes(),
                     true, 1.0},
        DurationCase{"data_larger_than_file_clamped",
                     WavBytes()
                         .chunk("fmt ", WavBytes::pcmFmt())
                         .chunk("data", samples(16000), 1000000)
                         .bytes(),
                     true, 1.0},
        DurationCase{"zero_byte_rate",
                     WavBytes()
                         .chunk("fmt ", WavBytes::fmt(1, 1, 8000, 0, 2, 16))
                         .chunk("data", samples(100))
                         .bytes(),
                     true, 0.0},
        DurationCase{"no_data_chunk", WavBytes().chunk("fmt ", WavBytes::pcmFmt()).bytes(), false,
                     0.0},
        DurationCase{"no_fmt_chunk", WavBytes().chunk("data", samples(100)).bytes(), false, 0.0},
        DurationCase{
            "rifx",
            WavBytes("RIFX").chunk("fmt ", WavBytes::pcmFmt()).chunk("data", samples(100)).bytes(),
            false, 0.0},
        DurationCase{"riff_of_another_form",
                     WavBytes("RIFF", 0xFFFF, "AVI ")
                         .chunk("fmt ", WavBytes::pcmFmt())
                         .chunk("data", samples(16000))
                         .bytes(),
                     false, 0.0},
        DurationCase{"header_only", WavBytes().bytes(), false, 0.0},
        DurationCase{"empty_file", QByteArray(), false, 0.0},
        DurationCase{"truncated_fmt",
                     WavBytes().raw("fmt ").raw(QByteArray("\x10\0\0\0\x01\0\x01\0", 8)).bytes(),
                     false, 0.0},
        DurationCase{"huge_chunk_before_data",
                     WavBytes()
                         .chunk("fmt ", WavBytes::pcmFmt())
                         .chunk("junk", "ab", 0xFFFFFFFFu)
                         .chunk("data", samples(16))
                         .bytes(),
                     false, 0.0},
        DurationCase{"file_ends_inside_chunk_header",
                     WavBytes().chunk("fmt ", WavBytes::pcmFmt()).raw("da").bytes(), false, 0.0}),
    [](const auto &info) { return std::string(info.param.name); });

// A path that is absent, a folder or empty counts as having no header rather than as a failure.
TEST(WavHeader, missing_file_or_folder_is_invalid_not_an_error)
{
    QTemporaryDir dir;
    for (const QString &path : {dir.filePath("missing.wav"), dir.path(), QString()}) {
        const Result<WavHeader> header = WavHeader::read(path);
        ASSERT_TRUE(header.hasValue());
        EXPECT_FALSE(header->valid);
        EXPECT_TRUE(header->file.isEmpty());
        EXPECT_EQ(header->getDuration(), 0.0);
    }
}

// The file exists here, which separates this IoError from the invalid header that a missing path
// gives.
TEST(WavHeader, unreadable_file_is_an_error)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("locked.wav");
    ASSERT_TRUE(
        WavBytes().chunk("fmt ", WavBytes::pcmFmt()).chunk("data", samples(16)).write(path));
    QFile::setPermissions(path, QFileDevice::Permissions());
    QFile probe(path);
    QString unreadable = path;
    // Declared outside the if because its destructor closes the server and removes the socket
    // file, which must still exist when fileDuration runs.
    QLocalServer socket;
    if (probe.open(QIODevice::ReadOnly)) {
        // Permissions do not stop this user (root): a socket file exists but cannot be read.
        unreadable = dir.filePath("socket.wav");
        socket.setSocketOptions(QLocalServer::UserAccessOption);
        ASSERT_TRUE(socket.listen(unreadable));
    }
    const Result<double> duration = WavHeader::fileDuration(unreadable);
    ASSERT_FALSE(duration.hasValue());
    EXPECT_EQ(duration.error().code, ErrorCode::IoError);
    EXPECT_TRUE(duration.error().detail.contains(QFileInfo(unreadable).fileName()));
}

namespace {

class BwfFixture : public testing::Test
{
protected:
    // Writes the same bwf.wav on each call, replacing the former content, so a test may parse
    // several files in turn. The write is checked with EXPECT because ASSERT cannot be used in a
    // function that returns a value.
    std::optional<BWF_Info> parse(const WavBytes &bytes)
    {
        const QString path = dir.filePath("bwf.wav");
        EXPECT_TRUE(bytes.write(path));
        return BWF_Info::parseWAV(path);
    }
    QTemporaryDir dir;
};

} // namespace

// The description is 11 bytes, Scene 4 followed by two spaces and two NULs, and that padding has
// to be gone from the result. The time is the sample count over the rate: 48000 * 3600 * 10 /
// 48000 is 36000 seconds.
TEST_F(BwfFixture, reads_the_bext_fields_and_sample_rate)
{
    const auto info
        = parse(WavBytes()
                    .chunk("fmt ", WavBytes::pcmFmt(48000))
                    .chunk("bext", WavBytes::bext(QByteArray("Scene 4  \0\0", 11),
                                                  "2019-03-0714:05:09", 48000ULL * 3600 * 10, 1)));
    ASSERT_TRUE(info.has_value());
    EXPECT_EQ(info->Description, "Scene 4");
    EXPECT_EQ(info->Originator, "Origin");
    EXPECT_EQ(info->OriginatorReference, "Ref");
    EXPECT_EQ(*info->OriginationDate, QDateTime(QDate(2019, 3, 7), QTime(14, 5, 9)));
    EXPECT_EQ(info->TimeReference, 48000ULL * 3600 * 10);
    EXPECT_EQ(info->Version, 1);
    EXPECT_EQ(info->SampleRate, 48000);
    EXPECT_TRUE(info->CodingHistory.isEmpty());
    ASSERT_TRUE(info->timeReferenceTime().has_value());
    EXPECT_DOUBLE_EQ(info->timeReferenceTime()->getSeconds(), 36000.0);
}

// A history of one byte makes the chunk 603 bytes long, so a pad byte follows in the file; it must
// not show up in the text.
TEST_F(BwfFixture, coding_history_follows_the_fixed_part)
{
    auto info
        = parse(WavBytes().chunk("bext", WavBytes::bext("d", "2019-03-0714:05:09", 0, 0, "A")));
    ASSERT_TRUE(info);
    EXPECT_EQ(info->CodingHistory, "A");
    // Declared longer than the file: only the bytes that are there.
    info = parse(
        WavBytes().chunk("bext", WavBytes::bext("d", "2019-03-0714:05:09", 0, 0, "AB"), 5000));
    ASSERT_TRUE(info);
    EXPECT_EQ(info->CodingHistory, "AB");
}

// The rate stays 0 without a fmt chunk, so 96000 samples cannot be turned into seconds and the
// time is absent rather than zero.
TEST_F(BwfFixture, bext_without_fmt_gives_no_time)
{
    const auto info
        = parse(WavBytes().chunk("bext", WavBytes::bext("d", "2019-03-0714:05:09", 96000, 0)));
    ASSERT_TRUE(info);
    EXPECT_EQ(info->SampleRate, 0);
    EXPECT_FALSE(info->timeReferenceTime().has_value());
}

TEST_F(BwfFixture, time_reference_beyond_any_time_gives_no_time)
{
    // A damaged reference at one sample a second lies far past what a time code can hold.
    const auto info = parse(
        WavBytes()
            .chunk("fmt ", WavBytes::pcmFmt(1))
            .chunk("bext", WavBytes::bext("d", "2019-03-0714:05:09", 0xFFFFFFFFFFFFFFFFULL, 0)));
    ASSERT_TRUE(info);
    // The raw count is still handed out whole; only its conversion to a time is refused.
    EXPECT_EQ(info->TimeReference, 0xFFFFFFFFFFFFFFFFULL);
    EXPECT_EQ(info->SampleRate, 1);
    EXPECT_FALSE(info->timeReferenceTime().has_value());
}

// Date and time are 18 characters with no gap, 10 and then 8, and the digits are taken by
// position.
TEST_F(BwfFixture, separators_are_not_looked_at)
{
    const auto info
        = parse(WavBytes().chunk("bext", WavBytes::bext("d", "2019:03:0714-05-09", 0, 0)));
    ASSERT_TRUE(info);
    EXPECT_EQ(*info->OriginationDate, QDateTime(QDate(2019, 3, 7), QTime(14, 5, 9)));
}

// Each case lacks something the parser needs: a real date (month 13, or NUL bytes in its place), a
// bext chunk, the RIFF or WAVE mark, or a file at all. The cut one declares 0x025A, which is 602
// bytes, but brings 300.
TEST_F(BwfFixture, gives_nothing_for_unusable_files)
{
    const QByteArray goodBext = WavBytes::bext("d", "2019-03-0714:05:09", 0, 0);
    EXPECT_FALSE(parse(WavBytes().chunk("bext", WavBytes::bext("d", "2019-13-0714:05:09", 0, 0))));
    EXPECT_FALSE(parse(WavBytes().chunk("bext", WavBytes::bext("d", "", 0, 0))));
    EXPECT_FALSE(parse(WavBytes().chunk("fmt ", WavBytes::pcmFmt())));
    EXPECT_FALSE(parse(WavBytes("RIFX").chunk("bext", goodBext)));
    EXPECT_FALSE(parse(WavBytes("RIFF", 0xFFFF, "AVI ").chunk("bext", goodBext)));
    EXPECT_FALSE(parse(WavBytes()));
    // Ends inside the fixed fields.
    EXPECT_FALSE(
        parse(WavBytes().raw("bext").raw(QByteArray("\x5a\x02\0\0", 4)).raw(goodBext.left(300))));
    EXPECT_FALSE(BWF_Info::parseWAV(dir.filePath("missing.wav")));
    EXPECT_FALSE(BWF_Info::parseWAV(QString()));
}
