/*
 * Checks the text that MediaFormats and MediaInformation make out of media data: scaled sizes,
 * labelled sections, JSON, and readable names for format codes. The section tests first set the
 * attributes of a FakeProvider and then construct a MediaInformation from it, because that object
 * is a snapshot and does not follow later changes. The lookup test replaces the loader shared by
 * all of MediaFormats, so it has to hand back an empty one before it ends.
 */
#include "support/printers.h"

#include "fakeprovider.h"
#include "filesource.h"
#include "media/mediaformats.h"
#include "media/mediainformation.h"

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>

using namespace Qix;
using namespace Qt::StringLiterals;

namespace {

// One input for sizeFormat. The bits flag selects unit names such as Kbits instead of KB, and name
// becomes part of the test's name, so it may hold letters, digits and underscores but no blanks.
struct SizeCase
{
    const char *name;
    double value;
    bool bits;
    const char *expected;
};

class SizeFormat : public testing::TestWithParam<SizeCase>
{
};

QStringList labels(const QList<MediaInformation::Pair> &pairs)
{
    QStringList result;
    for (const auto &p : pairs)
        result.append(p.first);
    return result;
}

// Gives the first value with this label. A marker text is returned when the label or the whole
// section is absent, so a test can tell a left-out row from an empty value.
QString valueOf(const MediaInformation &info, const QString &section, const QString &label)
{
    for (const auto &p : info.getSection(section)) {
        if (p.first == label)
            return p.second;
    }
    return u"<missing>"_s;
}

class MediaInformationTest : public testing::Test
{
protected:
    // Declared before the provider, whose constructor receives it; swapping the two would pass on
    // a clock that is not yet constructed.
    SteppedMediaClock clock;
    FakeProvider provider{fileSource(u"/data/interview.wav"_s), clock};
};

} // namespace

TEST_P(SizeFormat, scales_by_1024)
{
    const SizeCase &c = GetParam();
    EXPECT_EQ(MediaFormats::sizeFormat(c.value, c.bits), QString::fromUtf8(c.expected));
}

// The unit is chosen before rounding. 1023.6 is below 1024, so it stays in bytes and prints as
// 1024; 1048575 / 1024 is 1023.999, so it stays in KB and prints as 1024.0. PB is the largest
// unit, so 2^60 / 2^50 shows as 1024.0 PB. Bits are divided by 1024 as well: 128000 / 1024 =
// 125.0.
INSTANTIATE_TEST_SUITE_P(MediaFormats, SizeFormat,
                         testing::Values(SizeCase{"zero", 0, false, "0 bytes"},
                                         SizeCase{"below_kilo", 1023, false, "1023 bytes"},
                                         SizeCase{"kilo", 1024, false, "1.0 KB"},
                                         SizeCase{"bits", 1536, true, "1.5 Kbits"},
                                         SizeCase{"rounds_after_unit", 1023.6, false, "1024 bytes"},
                                         SizeCase{"just_below_mega", 1048575, false, "1024.0 KB"},
                                         SizeCase{"giga", 3.5 * 1073741824.0, false, "3.5 GB"},
                                         SizeCase{"no_unit_above_peta", std::pow(2.0, 60), false,
                                                  "1024.0 PB"},
                                         SizeCase{"audio_rate", 128000, true, "125.0 Kbits"}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(MediaInformationTest, bare_provider_has_general_and_features)
{
    // 90.5 s at 600 ticks per second is 54300 ticks, shown as 00:01:30.500. It has to be set
    // before the snapshot is taken.
    provider.end = TimeCode(qint64(90.5 * 600), 600);
    const MediaInformation info(provider);
    // Without sound, picture or extra attributes the audio, video and misc sections are left out
    // rather than shown empty.
    EXPECT_EQ(info.sectionNames(), (QStringList{u"general"_s, u"features"_s}));
    EXPECT_EQ(labels(info.getSection(u"general"_s)),
              (QStringList{u"Name"_s, u"Duration"_s, u"Data Size"_s, u"Embedded Timecode"_s}));
    EXPECT_EQ(valueOf(info, u"general"_s, u"Name"_s), u"interview.wav"_s);
    EXPECT_EQ(valueOf(info, u"general"_s, u"Duration"_s), u"00:01:30.500"_s);
    EXPECT_EQ(valueOf(info, u"general"_s, u"Embedded Timecode"_s), u"No"_s);
    EXPECT_EQ(labels(info.getSection(u"features"_s)),
              (QStringList{u"Precise Timing"_s, u"Get Position"_s, u"Set Position"_s,
                           u"Play Variable Rate"_s, u"Native Step Forward"_s,
                           u"Native Step Backward"_s}));
    EXPECT_EQ(valueOf(info, u"features"_s, u"Precise Timing"_s), u"Yes"_s);
    EXPECT_FALSE(info.hasSection(u"audio"_s));
    // Asking for an absent section gives an empty list, so callers need not test hasSection first.
    EXPECT_TRUE(info.getSection(u"audio"_s).isEmpty());
    const QJsonObject json = QJsonDocument::fromJson(info.toJsonString().toUtf8()).object();
    // QJsonObject returns its keys sorted, so features comes before general here, unlike in
    // sectionNames.
    EXPECT_EQ(json.keys(), (QStringList{u"features"_s, u"general"_s}));
    EXPECT_EQ(json.value(u"general"_s).toObject().value(u"Duration"_s).toString(),
              u"00:01:30.500"_s);
    // A line break shows that the JSON is written indented and not in the compact form.
    EXPECT_TRUE(info.toJsonString().contains(u'\n'));
}

TEST_F(MediaInformationTest, audio_video_embedded_and_misc)
{
    // This is a reference into the provider, so the assignments through it further down change
    // what the second snapshot reads.
    MediaAttributes &a = provider.attributes();
    a.hasAudio = true;
    a.audioFormat = u"PCM"_s;
    a.audioHertz = 44100;
    a.audioRate = 128000;
    a.hasVideo = true;
    a.width = 1920;
    a.height = 1080;
    // A frame rate of zero means not known: the row stays and its value reads Unknown.
    a.videoFrameRate = 0;
    // 1048576 / 1024 / 1024 = 1.0, so this rate reaches the Mbits unit exactly.
    a.videoRate = 1048576;
    a.hasEmbeddedTimecode = true;
    a.embeddedFrameRate = 25;
    // 36000 s are ten hours. The start time is shown with two digits after the seconds, not with
    // the three that Duration has.
    a.embeddedStartTime = TimeCode(36000 * 600, 600);
    a.embeddedSourceName = u"Reel1"_s;
    a.dataSize = 2048;
    // Entered as b, a, c but expected back in key order. The values have mixed types, and each has
    // to come out as text, for example true as "true".
    a.extraAttributes = {{u"b"_s, 2}, {u"a"_s, u"x"_s}, {u"c"_s, true}};
    const MediaInformation info(provider);
    EXPECT_EQ(info.sectionNames(),
              (QStringList{u"general"_s, u"features"_s, u"audio"_s, u"video"_s, u"misc"_s}));
    EXPECT_EQ(valueOf(info, u"general"_s, u"Embedded Frame Rate"_s), u"25 fps"_s);
    EXPECT_EQ(valueOf(info, u"general"_s, u"Embedded Start Time"_s), u"10:00:00.00"_s);
    EXPECT_EQ(valueOf(info, u"general"_s, u"Embedded Source Name"_s), u"Reel1"_s);
    EXPECT_EQ(valueOf(info, u"general"_s, u"Data Size"_s), u"2.0 KB"_s);
    EXPECT_EQ(valueOf(info, u"audio"_s, u"Audio Frequency"_s), u"44100 Hz"_s);
    EXPECT_EQ(valueOf(info, u"audio"_s, u"Data Rate"_s), u"125.0 Kbits/sec"_s);
    EXPECT_EQ(valueOf(info, u"video"_s, u"Resolution"_s), u"1920 x 1080"_s);
    EXPECT_EQ(valueOf(info, u"video"_s, u"Encoded FPS"_s), u"Unknown"_s);
    EXPECT_EQ(valueOf(info, u"video"_s, u"Data Rate"_s), u"1.0 Mbits/sec"_s);
    EXPECT_EQ(labels(info.getSection(u"misc"_s)), (QStringList{u"a"_s, u"b"_s, u"c"_s}));
    EXPECT_EQ(valueOf(info, u"misc"_s, u"c"_s), u"true"_s);

    // Zero hertz and an empty source name remove their rows altogether, in contrast to the zero
    // frame rate, which keeps its row.
    a.audioHertz = 0;
    a.videoFrameRate = 29.97;
    a.embeddedSourceName.clear();
    const MediaInformation second(provider);
    EXPECT_EQ(valueOf(second, u"audio"_s, u"Audio Frequency"_s), u"<missing>"_s);
    EXPECT_EQ(valueOf(second, u"video"_s, u"Encoded FPS"_s), u"29.97"_s);
    EXPECT_EQ(valueOf(second, u"general"_s, u"Embedded Source Name"_s), u"<missing>"_s);
    // The first snapshot did not follow the change.
    EXPECT_EQ(valueOf(info, u"audio"_s, u"Audio Frequency"_s), u"44100 Hz"_s);
}

TEST(MediaFormatsLookups, names_and_fallbacks)
{
    int loads = 0;
    // The loader holds a reference to the local counter, so it has to be replaced before this
    // function returns.
    MediaFormats::setLookupsLoader([&loads]() -> Result<QByteArray> {
        ++loads;
        return QByteArray(R"({"fourccs": {"avc1": "H.264"}, "guids": {"AAC": "Advanced Audio"}})");
    });
    EXPECT_EQ(MediaFormats::getFourCCName(u"avc1"_s), u"H.264"_s);
    EXPECT_EQ(MediaFormats::getFourCCName(u"xxxx"_s), u"xxxx"_s);
    EXPECT_EQ(MediaFormats::getGUIDName(u"AAC"_s), u"Advanced Audio"_s);
    // Four-character codes and GUIDs are separate tables. avc1 exists in the first one alone, so
    // the GUID lookup returns its input.
    EXPECT_EQ(MediaFormats::getGUIDName(u"avc1"_s), u"avc1"_s);
    // Four lookups over both tables, including the two that found nothing, cost a single load: the
    // parsed file is kept.
    EXPECT_EQ(loads, 1);

    // Setting a loader also drops the kept tables; otherwise avc1 would still give H.264. A valid
    // file without either table is accepted and names nothing.
    MediaFormats::setLookupsLoader(
        []() -> Result<QByteArray> { return QByteArray(R"({"other": 1})"); });
    EXPECT_EQ(MediaFormats::getFourCCName(u"avc1"_s), u"avc1"_s);

    // Damaged or missing files fall back to the input and are tried again later.
    loads = 0;
    MediaFormats::setLookupsLoader([&loads]() -> Result<QByteArray> {
        ++loads;
        return QByteArray("{ not json");
    });
    EXPECT_EQ(MediaFormats::getGUIDName(u"AAC"_s), u"AAC"_s);
    EXPECT_EQ(MediaFormats::getGUIDName(u"AAC"_s), u"AAC"_s);
    // Two lookups caused two loads, so a failed parse is not remembered and a later good file can
    // still take effect.
    EXPECT_EQ(loads, 2);
    MediaFormats::setLookupsLoader([]() -> Result<QByteArray> {
        return Error{ErrorCode::NotFound, u"gone"_s};
    });
    EXPECT_EQ(MediaFormats::getFourCCName(u"avc1"_s), u"avc1"_s);
    // This is valid JSON, but an array where an object is needed, so it is handled like a damaged
    // file.
    MediaFormats::setLookupsLoader([]() -> Result<QByteArray> { return QByteArray("[1, 2]"); });
    EXPECT_EQ(MediaFormats::getFourCCName(u"avc1"_s), u"avc1"_s);
    // An empty loader returns MediaFormats to its default source and leaves no test loader behind
    // for later tests.
    MediaFormats::setLookupsLoader({});
    // The test program has no embedded table and no resources folder.
    EXPECT_EQ(MediaFormats::getFourCCName(u"avc1"_s), u"avc1"_s);
}
