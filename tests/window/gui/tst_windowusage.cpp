// The document window's usage events through the program's telemetry, to a collector of the
// test's own: a done export, and the first load of new media.
#include "menutesting.h"

#include "app/telemetry.h"
#include "storage/apppreferences.h"
#include "support/fakesysteminformation.h"
#include "support/testhttpserver.h"
#include "ui/menuitem.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qix;
using namespace QixTest;
using namespace Qt::StringLiterals;

namespace {

// Joins the window's service hooks to a real Telemetry that posts to a server inside the test. A
// test acts on the window, waits for the requests to arrive and reads the events from their JSON
// bodies.
class WindowUsage : public testing::Test
{
protected:
    WindowUsage()
    {
        server.answer("/collector/", HttpAnswer{.status = 200, .body = "ok"});
        // A later run, so the user's choice (sharing, the default) stands.
        QFile file(dir.filePath(u"settings.json"_s));
        file.open(QIODevice::WriteOnly);
        file.write(R"({"__type__": "settings", "__schema__": 30})");
        // Closing flushes the settings to disk; the load below reads the file by name and could
        // otherwise find it empty.
        file.close();
        preferences.setFile(file.fileName());
        preferences.load();
        TelemetryServices services;
        services.preferences = [this] { return &preferences; };
        services.system = &system;
        services.collectorUrl = server.url(QString()).toString();
        services.signingKey = u"0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef"_s;
        services.version = u"3.0.1.430"_s;
        services.loopbackHttpAllowed = true;
        telemetry = std::make_unique<Telemetry>(std::move(services));
        // Assigning the hook replaces the one set before it, so this one also appends to the
        // fixture's list, which the export test compares with what was sent.
        f.services.exported = [this](const QString &format, const TranscriptDocument &document) {
            f.exports << format;
            telemetry->exported(format, document);
        };
        f.services.mediaSelected
            = [this](const MediaReference &media, const MediaAttributes &attributes) {
                  // Takes the number of warnings at the moment the media is announced. Looking at
                  // the list after the test could not tell which of the two came first.
                  warningsBeforeMedia << f.warnings.size();
                  telemetry->mediaSelected(media, attributes);
              };
    }

    // The events that arrived once count of them have, by name.
    QStringList eventsOnceThere(int count)
    {
        // On failure the macro runs a plain return, which would not compile in a function that
        // returns a list, so it sits in a lambda of its own. After a timeout the names that did
        // arrive are still returned and the caller's comparison shows what is missing.
        [&] { QTRY_VERIFY_WITH_TIMEOUT(server.requests().size() >= count, 30000); }();
        QStringList names;
        for (const HttpRequest &request : server.requests())
            names << QJsonDocument::fromJson(request.body).object().value(u"name"_s).toString();
        // Returns everything received so far, which can be more than count, so an unwanted extra
        // event shows up in the comparison.
        return names;
    }
    // The n-th request's body, counted from 0. An index past the end gives an empty object, so a
    // missing event fails the comparison instead of crashing the test.
    QJsonObject event(int n) const
    {
        return QJsonDocument::fromJson(server.requests().value(n).body).object();
    }

    QTemporaryDir dir;
    TestHttpServer server;
    FakeSystemInformation system;
    AppPreferences preferences;
    // Declared after the server, system and preferences it is given, because members are destroyed
    // in reverse order and it has to go before them.
    std::unique_ptr<Telemetry> telemetry;
    QList<qsizetype> warningsBeforeMedia;
    // Last, so it is destroyed first: its windows hold hooks that use the telemetry and the list
    // above.
    MenuFixture f;
};

} // namespace

TEST_F(WindowUsage, a_done_export_sends_one_export_event_and_the_labs_link_none)
{
    TranscriptWindow *w = f.openShown(f.documentWithMedia(u"said"_s));
    // Changes the text after opening, so the event's length shows which text was measured: "said
    // and typed" has 14 characters, the opened "said" only 4.
    w->MyTranscript()->setPlainText(u"said and typed"_s);
    const QString format = w->FileExportFormat(2)->tag().toString();
    ASSERT_TRUE(f.menus.choose(w, u"FileExportFormat"_s, 2));
    ASSERT_TRUE(
        f.menus.choose(w, u"FileExportFormat"_s, f.member(u"FileExportFormat"_s, u"labs"_s)));
    EXPECT_EQ(f.exports, (QStringList{format, u"labs"_s})) << "the window counts both";
    telemetry->imported(u"after"_s); // arrives after anything the labs link could have sent

    // The import event marks the end. Had the labs link sent an event, it would stand before the
    // import and the list would differ.
    EXPECT_EQ(eventsOnceThere(2), (QStringList{u"export"_s, u"import"_s}));
    EXPECT_EQ(event(0).value(u"format"_s), format);
    EXPECT_EQ(event(0).value(u"length"_s).toInt(), 14);
}

TEST_F(WindowUsage, the_first_load_of_new_media_sends_one_media_event_after_the_warning)
{
    // Has to be set before the window opens, because each pane copies the set-up when it is made.
    // The imprecise timing is what brings up the warning.
    f.setUpFake = [](FakeProvider &fake) {
        fake.attributes().hasPreciseTiming = false;
        fake.attributes().hasAudio = true;
        fake.attributes().audioFormat = u"PCM"_s;
        fake.attributes().duration = 4.5;
        fake.attributes().canPlay = true;
    };
    TranscriptWindow *w = f.openShown(f.newDocument(u"text"_s));
    w->defineMediaFile(f.writeFile(u"voice.wav"_s, "RIFF-voice"));
    // Waiting comes first, because the load is announced some time after defineMediaFile returns
    // and the list checked next is filled only then.
    EXPECT_EQ(eventsOnceThere(1), QStringList{u"media"_s});
    EXPECT_EQ(warningsBeforeMedia, QList<qsizetype>{1}) << "after the imprecise-timing warning";
    const QJsonObject media = event(0);
    EXPECT_EQ(media.value(u"type"_s), u"file"_s);
    EXPECT_EQ(media.value(u"ext"_s), u"wav"_s);
    // The bytes written above, "RIFF-voice", are 10 long.
    EXPECT_EQ(media.value(u"size"_s).toInt(), 10);
    EXPECT_EQ(media.value(u"audio"_s).toObject().value(u"format"_s), u"PCM"_s);
}
