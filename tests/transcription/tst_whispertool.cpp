#include "transcription/tool/wavaudio.h"
#include "transcription/tool/whisperarguments.h"
#include "transcription/tool/whisperoutput.h"

#include "support/printers.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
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
    QString problem;
};

class WhisperToolArguments : public testing::TestWithParam<ArgumentsCase>
{
};

TEST_P(WhisperToolArguments, are_parsed_or_refused_with_the_reason)
{
    const ArgumentsCase &c = GetParam();
    const auto parsed = WhisperArguments::parse(
        c.arguments, [](const QString &l) { return l == u"de"_s || l == u"en"_s; });
    EXPECT_EQ(parsed.hasValue(), c.valid);
    if (!c.valid) {
        EXPECT_EQ(parsed.error().detail, c.problem);
    }
}

const QStringList Needed{u"-m"_s, u"m.bin"_s, u"-o"_s, u"o.json"_s, u"-f"_s, u"a.wav"_s};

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

// --- output
// ---------------------------------------------------------------------------------------

TEST(WhisperToolOutput, lines_carry_the_clamped_times_the_progress_pattern_reads)
{
    const WhisperSegment late = WhisperOutput::clamped({980, 27600, QByteArray(" w1")}, 3000);
    EXPECT_EQ(late.fromMs, 980);
    EXPECT_EQ(late.toMs, 3000);
    EXPECT_EQ(WhisperOutput::progressLine(late),
              QByteArray("[00:00:00.980 --> 00:00:03.000]   w1\n"));
    const WhisperSegment past = WhisperOutput::clamped({5000, 4000, {}}, 3000);
    EXPECT_EQ(past.fromMs, 3000);
    EXPECT_EQ(past.toMs, 3000);
    EXPECT_EQ(WhisperOutput::timestamp(3'723'004, u','), u"01:02:03,004"_s);
}

TEST(WhisperToolOutput, the_result_is_valid_utf8_json_whatever_the_token_bytes)
{
    // A character split across two tokens, and a byte that starts nothing.
    const QList<WhisperSegment> segments{{0, 1000, QByteArray("caf\xc3") + QByteArray("\xa9 ok")},
                                         {1000, 2000, QByteArray("\x80\xff")}};
    const QByteArray json
        = WhisperOutput::resultJson(segments, u"en"_s, QJsonObject{{u"model"_s, u"m"_s}});
    EXPECT_TRUE(QString::fromUtf8(json).toUtf8() == json);
    QJsonParseError error;
    const QJsonObject root = QJsonDocument::fromJson(json, &error).object();
    ASSERT_EQ(error.error, QJsonParseError::NoError);
    const QJsonArray transcription = root.value(u"transcription"_s).toArray();
    ASSERT_EQ(transcription.size(), 2);
    EXPECT_EQ(transcription.at(0)[u"text"_s].toString(), u"café ok"_s);
    EXPECT_EQ(transcription.at(1)[u"text"_s].toString(), u"\ufffd\ufffd"_s);
    EXPECT_EQ(transcription.at(0)[u"timestamps"_s][u"to"_s].toString(), u"00:00:01,000"_s);
    EXPECT_EQ(transcription.at(1)[u"offsets"_s][u"from"_s].toInt(), 1000);
    EXPECT_EQ(root.value(u"result"_s)[u"language"_s].toString(), u"en"_s);
    EXPECT_FALSE(json.contains("\xef\xbf\xbd,\n"));
}

// --- WAV input
// ------------------------------------------------------------------------------------

QByteArray wav(quint16 format, quint16 channels, quint32 rate, quint16 bits, bool listFirst,
               int samples)
{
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
    if (listFirst)
        body += "LIST" + u32(4) + "INFO";
    body += "fmt " + u32(16) + u16(format) + u16(channels) + u32(rate)
            + u32(rate * channels * bits / 8) + u16(channels * bits / 8) + u16(bits);
    QByteArray data;
    for (int i = 0; i < samples; ++i)
        data += u16(quint16(qint16(i % 2 ? 16384 : -16384)));
    body += "data" + u32(quint32(data.size())) + data;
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
    file.close();
    const auto samples = readWhisperWav(path);
    EXPECT_EQ(samples.hasValue(), GetParam().readable)
        << (samples ? "" : samples.error().detail.toStdString());
    if (samples) {
        ASSERT_EQ(samples->size(), 8u);
        EXPECT_FLOAT_EQ(samples->at(0), -0.5f);
        EXPECT_FLOAT_EQ(samples->at(1), 0.5f);
    }
}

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
