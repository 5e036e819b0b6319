/*
 * Turns MediaReference objects into MediaSource values with mediaSourceFromReference and compares
 * the resulting kind, path, address, title and times. Each test makes default preferences first,
 * because the static constructors of MediaReference take them, then builds a reference and
 * converts it. Offline methods run from a table of cases, while file, web and undefined media have
 * tests of their own.
 */
#include <gtest/gtest.h>

#include "media/mediasourcefromreference.h"
#include "transcript/documentpreferences.h"
#include "transcript/mediareference.h"

#include "support/printers.h"

#include <QFile>
#include <QTemporaryDir>

using namespace Qix;
using namespace Qt::StringLiterals;

namespace {

struct OfflineCase
{
    // Becomes part of the generated test name, so it must be unique in the table and hold only
    // letters, digits and underscores.
    const char *name;
    QString method;
    MediaSource::Kind kind;
};

class OfflineMethods : public testing::TestWithParam<OfflineCase>
{};

} // namespace

TEST_P(OfflineMethods, choose_the_offline_provider)
{
    DefaultDocumentPreferences preferences;
    MediaReference reference = MediaReference::newOfflineReference(GetParam().method, {}, preferences);
    reference.title = u"Interview"_s;
    reference.start = 90.5;
    reference.duration = 600;

    const MediaSource source = mediaSourceFromReference(reference);
    EXPECT_EQ(source.kind, GetParam().kind);
    EXPECT_EQ(source.title, u"Interview"_s);
    EXPECT_DOUBLE_EQ(source.start.getSeconds(), 90.5);
    EXPECT_DOUBLE_EQ(source.durationSeconds, 600);
}

// "StopWatch" shows that the method is matched without regard to case, and "sundial" that an
// unknown method falls back to OfflineNone instead of failing.
INSTANTIATE_TEST_SUITE_P(
    MediaSourceFromReference, OfflineMethods,
    testing::Values(OfflineCase{"clock", u"clock"_s, MediaSource::Kind::OfflineClock},
                    OfflineCase{"stopwatch_any_case", u"StopWatch"_s,
                                MediaSource::Kind::OfflineStopwatch},
                    OfflineCase{"none", u"none"_s, MediaSource::Kind::OfflineNone},
                    OfflineCase{"unknown_method", u"sundial"_s, MediaSource::Kind::OfflineNone}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(MediaSourceFromReference, a_media_file_is_found_beside_its_document)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The space in the name must come through unchanged in both path and name().
    const QString media = dir.filePath(u"take 1.wav"_s);
    QFile file(media);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("RIFF");
    file.close();

    DefaultDocumentPreferences preferences;
    const MediaReference reference = MediaReference::newFileReference(
        media, dir.filePath(u"notes.qixntr"_s), preferences);
    const MediaSource source = mediaSourceFromReference(reference);
    EXPECT_EQ(source.kind, MediaSource::Kind::File);
    EXPECT_EQ(source.path, media);
    EXPECT_EQ(source.name(), u"take 1.wav"_s);
}

TEST(MediaSourceFromReference, web_address_and_undefined_media)
{
    DefaultDocumentPreferences preferences;
    const MediaSource web = mediaSourceFromReference(
        MediaReference::newURLReference(u"https://example.org/talk.mp4"_s, {}, preferences));
    EXPECT_EQ(web.kind, MediaSource::Kind::Url);
    EXPECT_EQ(web.url, u"https://example.org/talk.mp4"_s);

    const MediaSource none
        = mediaSourceFromReference(MediaReference::newUndefinedReference({}, preferences));
    EXPECT_EQ(none.kind, MediaSource::Kind::Undefined);
    // With nothing to name, name() gives the prompt text and not an empty string.
    EXPECT_EQ(none.name(), u"Select Media Source..."_s);
}
