// The usage events: consent, what each carries, how it is signed and sent, and what its
// outcome leaves behind.
#include "support/fakesysteminformation.h"
#include "support/loglines.h"
#include "support/modaldialogs.h"
#include "support/printers.h"
#include "support/shots.h"
#include "support/testhttpserver.h"

#include "app/programpreferencesenvironment.h"
#include "app/telemetry.h"
#include "base/logger.h"
#include "base/util/servicerequest.h"
#include "base/valueerror.h"
#include "base/zyl_debug.h"
#include "media/mediaattributes.h"
#include "storage/apppreferences.h"
#include "storage/preferencesenvironment.h"
#include "transcript/appdocumentpreferences.h"
#include "transcript/documentservices.h"
#include "transcript/mediareference.h"
#include "transcript/transcriptcontent.h"
#include "transcript/transcriptdocument.h"
#include "ui/gui/betadatacollectiondialog.h"

#include <QApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <stdexcept>

using namespace Qix;
using namespace QixTest;
using namespace Qt::StringLiterals;

namespace {

// The tests share this signing key, and the literal signature expected further down holds for it
// alone, so the two have to change together.
const QString kKey = u"0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef"_s;

// Lets a test choose between beta and release and counts the notices instead of showing them. The
// flag has to be set before the sharing choice is changed, because that is when a notice may be
// raised.
class FakeEnvironment : public PreferencesEnvironment
{
public:
    bool isBetaBuild() const override { return beta; }
    void showBetaDataNotice() override { ++notices; }
    bool beta = false;
    int notices = 0;
};

// The keys of a JSON object's top level, in the order the text holds them.
QStringList keysInOrder(const QByteArray &json)
{
    // The text is scanned by hand because QJsonObject sorts its keys, which would lose the order
    // the tests want to check. For {"b":{"c":1},"a":2} the result is b, a.
    QStringList keys;
    int depth = 0;
    for (qsizetype i = 0; i < json.size(); ++i) {
        const char c = json.at(i);
        if (c == '{' || c == '[') {
            ++depth;
        } else if (c == '}' || c == ']') {
            --depth;
        } else if (c == '"') {
            // Finds the closing quote. A backslash skips two characters, so an escaped quote does
            // not end the string early.
            qsizetype end = i + 1;
            while (end < json.size() && json.at(end) != '"')
                end += json.at(end) == '\\' ? 2 : 1;
            // A string is a key when a colon follows it directly, which relies on compact JSON.
            // Depth 1 leaves out the keys of nested objects such as audio and video.
            if (depth == 1 && end + 1 < json.size() && json.at(end + 1) == ':')
                keys << QString::fromUtf8(json.mid(i + 1, end - i - 1));
            // Continues after the closing quote, so brackets inside a string do not change the
            // depth.
            i = end;
        }
    }
    return keys;
}

// Connects a Telemetry to a local collector, adjustable preferences and fixed system facts. A test
// may call preferences() first to choose the kind of run; otherwise telemetry() makes those of a
// later run. Whatever arrives is then read with body() or object().
class TelemetryTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The outcome of a send is logged at Debug level, so a higher level would hide the lines
        // the tests look for. TearDown lets go of the log before this member object is destroyed.
        Logger::setLevel(LogLevel::Debug);
        Logger::setLogWindow(&log);
        server.answer("/collector/", HttpAnswer{.status = 200, .body = "ok"});
    }
    void TearDown() override { Logger::reset(); }

    // Preferences as a run finds them: a settings file read, or none (the first run).
    AppPreferences &preferences(bool firstRun = false)
    {
        // Each call replaces the earlier preferences, so references to those are no longer valid.
        m_preferences = std::make_unique<AppPreferences>(nullptr, &environment);
        m_preferences->setFile(dir.filePath(u"settings.json"_s));
        // On a first run the file is named but neither written nor loaded, and this is how the
        // telemetry can tell that the user has not had the choice yet.
        if (!firstRun) {
            QFile file(m_preferences->file());
            EXPECT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(R"({"__type__": "settings", "__schema__": 30})");
            file.close();
            m_preferences->load();
        }
        return *m_preferences;
    }

    // Builds a new Telemetry in place of the last one, so a reference from an earlier call must
    // not be used again. Leaving out the collector selects the test server, while passing an empty
    // string really configures no collector; the optional keeps these two apart.
    Telemetry &telemetry(const QString &key = kKey, std::optional<QString> collector = {})
    {
        if (!m_preferences)
            preferences();
        TelemetryServices services;
        services.preferences = [this] { return m_preferences.get(); };
        services.system = &system;
        services.collectorUrl = collector.value_or(server.url(QString()).toString());
        services.signingKey = key;
        services.version = u"3.0.1.430"_s;
        // The test server speaks plain http, which is refused unless this allowance for the local
        // machine is set.
        services.loopbackHttpAllowed = true;
        m_telemetry = std::make_unique<Telemetry>(std::move(services));
        return *m_telemetry;
    }

    // Nothing is on its way: every send starts at once, so none started means none will.
    bool nothingSent() const
    {
        // A request under way is a child of the telemetry, and one that arrived is in the server's
        // list, so both have to be empty. The first half looks at the latest telemetry made by the
        // fixture and at no other.
        return m_telemetry->findChildren<ServiceRequest *>().isEmpty()
               && server.requests().isEmpty();
    }

    // The body of the n-th request, once it arrived.
    QByteArray body(int n = 0)
    {
        // The macro leaves its function with a plain return when time runs out, which does not
        // compile in a function that returns a value, hence the lambda. After a time-out, value(n)
        // gives an empty request instead of reading past the end.
        [&] { QTRY_VERIFY_WITH_TIMEOUT(server.requests().size() > n, 30000); }();
        return server.requests().value(n).body;
    }
    QJsonObject object(int n = 0) { return QJsonDocument::fromJson(body(n)).object(); }

    // The order of these members matters. They are destroyed from last to first, so the telemetry
    // goes before the preferences, the server and the system facts that it uses.
    QTemporaryDir dir;
    FakeEnvironment environment;
    FakeSystemInformation system;
    TestHttpServer server;
    LogLines log;
    std::unique_ptr<AppPreferences> m_preferences;
    std::unique_ptr<Telemetry> m_telemetry;
};

} // namespace

// --- consent ----------------------------------------------------------------------------------

namespace {

// The first three flags describe the run and sent is the expected result. The name becomes part of
// the test's name, so it must be unique and hold letters, digits and underscores.
struct ConsentCase
{
    const char *name;
    bool sharing;
    bool beta;
    bool firstRun;
    bool sent;
};

class Consent : public TelemetryTest, public testing::WithParamInterface<ConsentCase>
{
};

} // namespace

TEST_P(Consent, only_a_user_who_shares_in_a_run_with_settings_sends)
{
    const ConsentCase &c = GetParam();
    // Comes before the preferences are used, since the notice depends on the kind of build at the
    // moment sharing is switched off.
    environment.beta = c.beta;
    AppPreferences &prefs = preferences(c.firstRun);
    prefs.setShareTelemetryData(c.sharing);
    // Sharing starts switched on, so setting it to false is a change, and in a beta build that
    // brings one notice. Setting it to true changes nothing and brings none.
    EXPECT_EQ(environment.notices, c.beta && !c.sharing ? 1 : 0) << "the beta notice, once";
    Telemetry &events = telemetry();
    EXPECT_EQ(events.sharingAllowed(), c.sent);
    events.launched();
    events.imported(u"text"_s);
    if (c.sent) {
        // Waits for the second request, at index 1, before counting. Counting at once could miss
        // an event that is still on its way.
        body(1);
        EXPECT_EQ(server.requests().size(), 2);
    } else {
        EXPECT_TRUE(nothingSent());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Telemetry, Consent,
    testing::Values(ConsentCase{"sharing_release", true, false, false, true},
                    ConsentCase{"sharing_beta", true, true, false, true},
                    ConsentCase{"not_sharing_release", false, false, false, false},
                    // A beta build asks the same consent: its notice says so.
                    ConsentCase{"not_sharing_beta", false, true, false, false},
                    // The first run: the user has not seen the choice yet.
                    ConsentCase{"first_run_release", true, false, true, false},
                    ConsentCase{"first_run_beta", true, true, true, false},
                    ConsentCase{"first_run_not_sharing_beta", false, true, true, false}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(TelemetryTest, without_preferences_a_key_or_a_collector_nothing_is_sent)
{
    Telemetry &noKey = telemetry(QString());
    noKey.launched();
    EXPECT_TRUE(nothingSent());
    Telemetry &noCollector = telemetry(kKey, QString());
    noCollector.launched();
    EXPECT_TRUE(nothingSent());
    // Built by hand because the fixture's helper fills in the preferences. For the same reason its
    // requests are looked up on the object itself: nothingSent() would look at the fixture's own
    // telemetry.
    TelemetryServices services;
    services.collectorUrl = server.url(QString()).toString();
    services.signingKey = kKey;
    services.loopbackHttpAllowed = true;
    Telemetry noPreferences(std::move(services));
    noPreferences.launched();
    EXPECT_TRUE(noPreferences.findChildren<ServiceRequest *>().isEmpty());
    EXPECT_TRUE(server.requests().isEmpty());
}

// --- the request ------------------------------------------------------------------------------

TEST_F(TelemetryTest, an_event_is_one_signed_json_post_to_the_collector)
{
    telemetry().launched();
    const QByteArray sent = body();
    ASSERT_EQ(server.requests().size(), 1);
    const HttpRequest &request = server.requests().at(0);
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.path, "/collector/");
    EXPECT_EQ(request.headers.value("content-type"), "application/json");
    EXPECT_EQ(request.headers.value("x-client"), "qixnoterra");
    const QByteArray signature = request.headers.value("authentication");
    // HMAC-SHA256 gives 32 bytes, and Base64 turns each started group of 3 bytes into 4
    // characters: 11 groups make 44.
    EXPECT_EQ(signature.size(), 44);
    // Signs the bytes as they were received, so a body changed after signing, even in its spacing,
    // would fail here.
    EXPECT_EQ(signature, Telemetry::signature(sent, kKey));
    EXPECT_FALSE(sent.contains(kKey.toUtf8())) << "the key never travels";
    EXPECT_FALSE(sent.contains('\n')) << "compact";

    // This checks the order as well as the presence of the keys, which the parsed object below can
    // no longer show.
    EXPECT_EQ(keysInOrder(sent), (QStringList{u"name"_s, u"os"_s, u"app"_s, u"browser"_s, u"cpu"_s,
                                              u"cores"_s, u"ram"_s, u"locale"_s}));
    const QJsonObject launch = QJsonDocument::fromJson(sent).object();
    EXPECT_EQ(launch.value(u"name"_s), u"launch"_s);
    EXPECT_EQ(launch.value(u"os"_s), u"Linux 6.1.0-18-amd64 (Debian GNU/Linux 12 (bookworm))"_s);
    EXPECT_EQ(launch.value(u"app"_s), u"3.0.1.430"_s);
    EXPECT_EQ(launch.value(u"browser"_s), u"108.0.5359.220"_s);
    EXPECT_EQ(launch.value(u"cpu"_s), u"Test CPU @ 3.00GHz"_s);
    // Cores has to be a JSON number, for which Qt's type is double, while the memory is sent as a
    // rounded text with its unit.
    EXPECT_TRUE(launch.value(u"cores"_s).isDouble());
    EXPECT_EQ(launch.value(u"cores"_s).toInt(), 8);
    EXPECT_EQ(launch.value(u"ram"_s), u"16.0 GB"_s);
    EXPECT_EQ(launch.value(u"locale"_s), u"de_DE"_s);
}

TEST_F(TelemetryTest, the_signature_is_the_base64_hmac_sha256_of_the_exact_body)
{
    const QByteArray body = R"({"name":"launch"})";
    // The expected signature is written out, not computed, so a change in the algorithm or the
    // encoding shows up here. The comparison with a received body would miss it, because both of
    // its sides come from the same function.
    EXPECT_EQ(Telemetry::signature(body, kKey), "poOOv4spTPTjNGJD4WKRxSnUNM4bbpn6fIP7r9O0faA=");
    EXPECT_NE(Telemetry::signature(R"({"name":"lounch"})", kKey), Telemetry::signature(body, kKey));
}

TEST_F(TelemetryTest, an_unexpected_status_or_a_failure_is_a_debug_line_and_nothing_is_retried)
{
    server.answer("/collector/", HttpAnswer{.status = 500, .body = "down"});
    telemetry().imported(u"text"_s);
    QTRY_VERIFY_WITH_TIMEOUT(log.lines.contains(u"DEBUG [telemetry] Unexpected response: 500"_s),
                             30000);
    // The request object disappears once its outcome has been handled. Counting after that shows
    // that the failed send did not lead to a second one.
    QTRY_VERIFY_WITH_TIMEOUT(m_telemetry->findChildren<ServiceRequest *>().isEmpty(), 30000);
    EXPECT_EQ(server.requests().size(), 1);

    log.lines.clear();
    // This replaces the telemetry that got the 500 and points the new one at an address that
    // refuses the connection, so the failure comes from the network and not from a status.
    Telemetry &refused = telemetry(kKey, TestHttpServer::refusedUrl(QString()).toString());
    refused.imported(u"text"_s);
    QTRY_VERIFY_WITH_TIMEOUT(!log.lines.isEmpty(), 30000);
    EXPECT_TRUE(log.lines.first().startsWith(u"DEBUG [telemetry] Error "_s))
        << log.lines.first().toStdString();

    // A reply of 200 leaves no line.
    log.lines.clear();
    server.answer("/collector/", HttpAnswer{.status = 200, .body = "ok"});
    telemetry().imported(u"text"_s);
    // Index 1 is right although this is the third event: the first reached the server and got the
    // 500, and the refused one did not arrive.
    body(1);
    QTRY_VERIFY_WITH_TIMEOUT(m_telemetry->findChildren<ServiceRequest *>().isEmpty(), 30000);
    EXPECT_TRUE(log.lines.isEmpty()) << log.lines.join(u'\n').toStdString();
}

TEST_F(TelemetryTest, a_collector_that_is_not_https_gets_nothing)
{
    TelemetryServices services;
    services.preferences = [this] { return &preferences(); };
    services.collectorUrl = server.url(QString()).toString();
    services.signingKey = kKey;
    // Without the loopback allowance, even the local test server counts as an ordinary http
    // address.
    Telemetry plain(std::move(services)); // no test allowance: http is refused
    plain.launched();
    // The line is looked for without waiting, so the refusal has to happen inside launched(). The
    // wait after it gives a request sent by mistake time to finish and be seen.
    EXPECT_TRUE(
        log.lines.contains(u"DEBUG [telemetry] Not sent: the collector's address is not https"_s));
    QTRY_VERIFY_WITH_TIMEOUT(plain.findChildren<ServiceRequest *>().isEmpty(), 30000);
    EXPECT_TRUE(server.requests().isEmpty()) << "refused before anything was sent";
}

// --- the events -------------------------------------------------------------------------------

TEST_F(TelemetryTest, an_error_carries_its_type_message_and_first_stack_entries_once_per_run)
{
    Telemetry &events = telemetry();
    std::exception_ptr deep;
    // Throws from 20 calls down, so that the stack has more entries than an event carries and the
    // cut to nine can be seen.
    std::function<void(int)> recurse = [&](int depth) {
        if (depth == 0)
            throw ValueError(u"Cannot open /home/ann/Interviews/x.qixntr: gone"_s);
        recurse(depth - 1);
    };
    try {
        recurse(20);
    } catch (...) {
        deep = std::current_exception();
    }
    events.errored(deep);
    events.errored(deep); // the same failure again
    // A different error after the repeated one. It must arrive as the second request, at index 1;
    // if the repeat had been sent, it would stand there instead. It was never thrown, so it has no
    // stack to report.
    events.errored(std::make_exception_ptr(std::runtime_error("plain")));

    EXPECT_EQ(keysInOrder(body(0)), (QStringList{u"name"_s, u"os"_s, u"app"_s, u"type"_s, u"code"_s,
                                                 u"msg"_s, u"stack"_s}));
    const QJsonObject first = object(0);
    EXPECT_EQ(first.value(u"name"_s), u"error"_s);
    EXPECT_EQ(first.value(u"type"_s), u"Qix::ValueError"_s);
    // The default of -1 keeps a missing code from passing as 0.
    EXPECT_EQ(first.value(u"code"_s).toInt(-1), 0);
    // The message was thrown with a full path in a home folder, and the event must carry the
    // placeholder in its place.
    EXPECT_EQ(first.value(u"msg"_s), u"Cannot open <path>: gone"_s);
    QStringList stack;
    for (const QJsonValue &entry : first.value(u"stack"_s).toArray())
        stack << entry.toString();
    // The event has to match the start of the full stack listing, so its entries are the first
    // nine in their order.
    EXPECT_EQ(stack, ZYL_Debug::exceptionStack(deep).mid(0, 9));
    EXPECT_EQ(stack.size(), 9);

    const QJsonObject second = object(1);
    EXPECT_EQ(second.value(u"type"_s), u"std::runtime_error"_s);
    EXPECT_EQ(second.value(u"stack"_s), QJsonArray()) << "no stack: an empty list";
    QTRY_VERIFY_WITH_TIMEOUT(m_telemetry->findChildren<ServiceRequest *>().isEmpty(), 30000);
    EXPECT_EQ(server.requests().size(), 2) << "the repeated error went once";
}

TEST_F(TelemetryTest, a_stack_listing_gives_at_most_nine_entries)
{
    const auto listing = [](int n) {
        QStringList entries;
        for (int i = 0; i < n; ++i)
            entries << QString::number(i);
        return entries;
    };
    // A short listing passes whole, and a long one keeps its beginning: of the entries 0 to 19,
    // those from 0 to 8 remain.
    EXPECT_EQ(Telemetry::firstStackEntries(listing(3)), listing(3));
    EXPECT_EQ(Telemetry::firstStackEntries(listing(20)), listing(9));
    EXPECT_EQ(Telemetry::firstStackEntries({}), QStringList());
}

TEST_F(TelemetryTest, paths_in_a_message_become_a_placeholder)
{
    // A path may begin with a slash, with ~/ or with a drive letter, and it ends at a blank or at
    // the colon after it. That is why "b.wav" stays in the second case. A slash inside a word or
    // number, as in 16/9, or one standing alone is ordinary text.
    const QList<std::pair<QString, QString>> cases = {
        {u"Could not open /home/ann/x.qixntr: No such file"_s,
         u"Could not open <path>: No such file"_s},
        {u"\"~/Documents/a b.wav\" is gone"_s, u"\"<path> b.wav\" is gone"_s},
        {u"C:\\Users\\ann\\x.txt failed."_s, u"<path> failed."_s},
        {u"ratio 16/9 and and/or stay"_s, u"ratio 16/9 and and/or stay"_s},
        {u"a / b"_s, u"a / b"_s},
        {QString(), QString()},
    };
    for (const auto &[message, expected] : cases)
        EXPECT_EQ(Telemetry::withoutPaths(message), expected) << message.toStdString();
}

TEST_F(TelemetryTest, an_export_carries_format_and_length_and_labs_is_no_export)
{
    AppDocumentPreferences documentPreferences(preferences());
    DocumentServices services{documentPreferences, nullptr, nullptr, nullptr, {}, {}};
    TranscriptDocument document(services);
    document.setTranscript(TranscriptContent::fromPlainText(u"[00:00:01.00] Grüße"_s));
    Telemetry &events = telemetry();
    // The labs export comes first on purpose: if it were sent, it would take index 0 and the
    // format check below would fail.
    events.exported(u"labs"_s, document);
    events.exported(u"subrip"_s, document);
    EXPECT_EQ(keysInOrder(body(0)),
              (QStringList{u"name"_s, u"os"_s, u"app"_s, u"format"_s, u"length"_s}));
    EXPECT_EQ(object(0).value(u"name"_s), u"export"_s);
    EXPECT_EQ(object(0).value(u"format"_s), u"subrip"_s);
    // The length counts characters, not bytes: 13 for the time stamp with its brackets, 1 for the
    // blank and 5 for the word make 19. In UTF-8 the same text takes 21 bytes.
    EXPECT_EQ(object(0).value(u"length"_s).toInt(), 19);
    QTRY_VERIFY_WITH_TIMEOUT(m_telemetry->findChildren<ServiceRequest *>().isEmpty(), 30000);
    EXPECT_EQ(server.requests().size(), 1);
}

TEST_F(TelemetryTest, an_import_carries_its_format)
{
    telemetry().imported(u"scc"_s);
    EXPECT_EQ(keysInOrder(body()), (QStringList{u"name"_s, u"os"_s, u"app"_s, u"format"_s}));
    EXPECT_EQ(object().value(u"format"_s), u"scc"_s);
}

namespace {

// Describes one medium and the event expected for it. The list of keys is the complete top level
// in order, so it also states what must be absent. Whether the medium exists is read for the type
// "file" alone.
struct MediaCase
{
    const char *name;
    QString type;  // "file", "url", "offline"
    QString where; // a file name in the test's folder (made when existing), or an address
    bool existing;
    bool audio;
    bool video;
    QStringList keys;
    QString ext; // empty: none expected
};

class MediaEvent : public TelemetryTest, public testing::WithParamInterface<MediaCase>
{
};

} // namespace

TEST_P(MediaEvent, tells_the_kind_size_extension_and_streams_of_the_media)
{
    const MediaCase &c = GetParam();
    AppDocumentPreferences documentPreferences(preferences());
    const QString documentFile = dir.filePath(u"talk.qixntr"_s);
    MediaReference media(documentFile, documentPreferences);
    // The file is written in both cases, so that the reference is made while it exists. For the
    // missing case it is removed afterwards, before the event looks at it. Its content is 14
    // characters long, which is the size expected below.
    if (c.type == u"file"_s) {
        const QString file = dir.filePath(c.where);
        QFile written(file);
        ASSERT_TRUE(written.open(QIODevice::WriteOnly));
        written.write("RIFF0123456789");
        written.close();
        media = MediaReference::newFileReference(file, documentFile, documentPreferences);
        if (!c.existing)
            QFile::remove(file);
    } else if (c.type == u"url"_s) {
        media = MediaReference::newURLReference(c.where, documentFile, documentPreferences);
    } else {
        media = MediaReference::newOfflineReference(u"clock"_s, documentFile, documentPreferences);
    }
    // All values are filled in for each case, streams or not. An audio or video part in the event
    // must therefore follow from hasAudio and hasVideo, not from values left empty.
    MediaAttributes attributes;
    attributes.duration = 12.3456;
    attributes.hasAudio = c.audio;
    attributes.audioFormat = u"PCM"_s;
    attributes.audioRate = 1411200;
    attributes.hasVideo = c.video;
    attributes.videoFormat = u"H.264"_s;
    attributes.videoFrameRate = 29.97;
    attributes.videoRate = 2500000.5;
    attributes.width = 1920;
    attributes.height = 1080;
    telemetry().mediaSelected(media, attributes);

    const QByteArray sent = body();
    EXPECT_EQ(keysInOrder(sent), c.keys);
    const QJsonObject event = QJsonDocument::fromJson(sent).object();
    EXPECT_EQ(event.value(u"type"_s), c.type);
    // Looks at the raw text because the number of decimals is lost in parsing: 12.3456 is sent as
    // 12.35, and the audio rate 1411200 as 1411200.00.
    EXPECT_TRUE(sent.contains("\"duration\":12.35")) << sent.toStdString();
    EXPECT_EQ(event.value(u"ext"_s).toString(), c.ext);
    EXPECT_EQ(event.contains(u"ext"_s), !c.ext.isEmpty());
    // A missing size reads as 0 and passes here. Whether it should be there at all is settled by
    // the comparison of the keys above.
    EXPECT_EQ(event.value(u"size"_s).toInt(), event.contains(u"size"_s) ? 14 : 0);
    if (c.video) {
        const QJsonObject video = event.value(u"video"_s).toObject();
        EXPECT_TRUE(sent.contains(
            R"("video":{"format":"H.264","fps":29.97,"rate":2500000.50,"height":1080,"width":1920})"))
            << sent.toStdString();
        EXPECT_EQ(video.value(u"width"_s).toInt(), 1920);
    }
    // Checks both ways: the audio part with exactly these values is there when the case has audio,
    // and is absent when it has none.
    EXPECT_EQ(sent.contains(R"("audio":{"format":"PCM","rate":1411200.00})"), c.audio);
}

// The missing file loses its size and extension but keeps duration, audio and video, since these
// come from the attributes and not from the file.
INSTANTIATE_TEST_SUITE_P(
    Telemetry, MediaEvent,
    testing::Values(
        MediaCase{"file_with_audio",
                  u"file"_s,
                  u"voice.wav"_s,
                  true,
                  true,
                  false,
                  {u"name"_s, u"os"_s, u"app"_s, u"type"_s, u"size"_s, u"ext"_s, u"duration"_s,
                   u"audio"_s},
                  u"wav"_s},
        MediaCase{"missing_file",
                  u"file"_s,
                  u"gone.mp4"_s,
                  false,
                  true,
                  true,
                  {u"name"_s, u"os"_s, u"app"_s, u"type"_s, u"duration"_s, u"audio"_s, u"video"_s},
                  QString()},
        // The query is no part of the name, and may hold a token.
        MediaCase{"address_with_a_query",
                  u"url"_s,
                  u"https://example.org/media/talk.mp4?token=x"_s,
                  true,
                  false,
                  true,
                  {u"name"_s, u"os"_s, u"app"_s, u"type"_s, u"ext"_s, u"duration"_s, u"video"_s},
                  u"mp4"_s},
        MediaCase{"stream_without_extension",
                  u"url"_s,
                  u"https://example.org/live/stream#t=3.5"_s,
                  true,
                  false,
                  false,
                  {u"name"_s, u"os"_s, u"app"_s, u"type"_s, u"duration"_s},
                  QString()},
        MediaCase{"offline_clock",
                  u"offline"_s,
                  QString(),
                  true,
                  false,
                  false,
                  {u"name"_s, u"os"_s, u"app"_s, u"type"_s, u"duration"_s},
                  QString()}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(TelemetryTest, an_address_gives_the_extension_of_its_last_segment)
{
    // The query and the fragment are cut off first, then the text after the last slash is searched
    // for its last dot. So the dots in the folder a.b and in t=1.5 do not count, file.tar.gz gives
    // gz, and an address ending in a slash has no name to take an extension from.
    EXPECT_EQ(Telemetry::urlExtension(u"https://x.org/a.b/talk.mp4?token=x"_s), u"mp4"_s);
    EXPECT_EQ(Telemetry::urlExtension(u"https://x.org/a.b/stream"_s), std::nullopt);
    EXPECT_EQ(Telemetry::urlExtension(u"https://x.org/v.webm#t=1.5"_s), u"webm"_s);
    EXPECT_EQ(Telemetry::urlExtension(u"file.tar.gz"_s), u"gz"_s);
    EXPECT_EQ(Telemetry::urlExtension(u"https://x.org/dir/"_s), std::nullopt);
}

TEST_F(TelemetryTest, a_transcription_job_tells_its_settings_outcome_and_rate)
{
    Telemetry &events = telemetry();
    // Stops at once if sharing is off, instead of letting the waits below run into their time
    // limits.
    ASSERT_TRUE(events.sharingAllowed());
    // The last two values are the length of the media and the time spent on it, and the rate is
    // their quotient: 120 / 30 = 4.00. The failed job spent 0, and its rate is sent as 0.00
    // instead of dividing by zero.
    events.whispered(WhisperUsage{u"ggml-base.bin"_s, u"auto"_s, true, false, 120.0, 30.0});
    events.whispered(WhisperUsage{u"ggml-tiny.bin"_s, u"de"_s, false, true, 60.0, 0.0});
    const QByteArray first = body(0);
    EXPECT_EQ(keysInOrder(first),
              (QStringList{u"name"_s, u"os"_s, u"app"_s, u"cpu"_s, u"cores"_s, u"ram"_s, u"model"_s,
                           u"lang"_s, u"translate"_s, u"error"_s, u"duration"_s, u"processing"_s,
                           u"rate"_s}));
    EXPECT_TRUE(
        first.contains(R"("model":"ggml-base.bin","lang":"auto","translate":true,)"
                       R"("error":false,"duration":120.00,"processing":30.00,"rate":4.00})"))
        << first.toStdString();
    EXPECT_TRUE(body(1).contains(R"("error":true,"duration":60.00,"processing":0.00,"rate":0.00})"))
        << body(1).toStdString();
}

TEST(BetaNotice, a_beta_user_who_stops_sharing_is_told_once_and_the_choice_stays)
{
    QApplication::setFont(QFont(u"DejaVu Sans"_s, 9));
    int pages = 0;
    // The first argument is what opens the information page, counted here, and the second marks
    // the build as beta.
    ProgramPreferencesEnvironment beta([&] { ++pages; }, true);
    AppPreferences preferences(nullptr, &beta);
    int shown = 0;
    // Has to be set up before sharing is switched off, because that call does not return until the
    // notice has been closed. The Return key at the end closes it; without that the test would
    // hang there.
    whenShownWithin<BetaDataCollectionDialog>(20000, [&](BetaDataCollectionDialog *notice) {
        ++shown;
        keepShot(*notice, u"beta-notice-program.png"_s);
        QTest::mouseClick(notice->getInfoButton(), Qt::LeftButton);
        EXPECT_TRUE(notice->isVisible()) << "the page opens beside the notice";
        QTest::keyClick(notice, Qt::Key_Return);
    });
    preferences.setShareTelemetryData(false);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(pages, 1);
    EXPECT_FALSE(preferences.shareTelemetryData());
    preferences.setShareTelemetryData(false); // already off: nothing
    preferences.setShareTelemetryData(true);  // on: nothing
    EXPECT_EQ(shown, 1);

    // The same steps with the beta mark off: the choice is stored just the same, and the count of
    // notices stays where it was.
    ProgramPreferencesEnvironment release([&] { ++pages; }, false);
    AppPreferences releasePreferences(nullptr, &release);
    releasePreferences.setShareTelemetryData(false);
    EXPECT_FALSE(releasePreferences.shareTelemetryData());
    EXPECT_EQ(shown, 1) << "no notice in a release";
}
