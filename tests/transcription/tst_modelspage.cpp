// The models window's page side: the page's requests, the list it is sent, the refresh while a
// download runs, and the close question.
#include "modelserver.h"
#include "modeltesting.h"

#include "base/gui/scripteddialogrunner.h"
#include "storage/logcapture.h"
#include "support/printers.h"
#include "transcription/modeldownload.h"
#include "transcription/modelmanager.h"
#include "transcription/modelspagecontroller.h"
#include "transcription/whispermodel.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace Qix;
using modeltesting::Answer;
using modeltesting::ModelServer;

namespace {

// Upper limit for the waits below. qWaitFor returns as soon as its condition holds, so only a
// failing test spends the full minute.
constexpr int WaitMs = 60000;

// Text that does not parse gives an empty object, so a typing error in a case reaches the page as
// a message without a name instead of failing here.
QJsonObject json(const char *text)
{
    return QJsonDocument::fromJson(text).object();
}

// Fixture that joins a real manager and page controller to a local server, scripted dialogs and a
// list of everything the page is sent. A test first prepares files and server answers, then calls
// make(), then drives the page or the manager.
class ModelsPage : public modeltesting::ModelsFolderTest
{
protected:
    void SetUp() override
    {
        // The base class goes first. A fatal failure in the listening check below keeps the test
        // body from running, so no test goes on without a server.
        ModelsFolderTest::SetUp();
        ASSERT_TRUE(server.isListening());
        // Answers nothing for a long while: a download that stays active.
        server.answer("/whisper-models/ggml-small.bin", Answer{.body = "x", .delayMs = 60000});
        // The refresh test answers this path again with a real body, because it needs a download
        // that ends.
        server.answer("/whisper-models/ggml-tiny.bin", Answer{.body = "x", .delayMs = 60000});
    }
    // Kept out of SetUp so that a test can write model files before the manager exists, as the
    // dispatch test does with ggml-base.bin. The services are a local copy whose dialogs and
    // download address are turned to this fixture's own before the manager gets them.
    void make()
    {
        ModelManagerServices s = services();
        s.dialogs = &dialogs;
        s.downloadBase = QUrl(server.base());
        manager = std::make_unique<ModelManager>(s);
        // The page is given the manager itself, so the manager must be built first. The callback
        // only appends to sent, which lets the tests count messages and read them back in order.
        page = std::make_unique<ModelsPageController>(
            *manager, dialogs, [this](const QJsonObject &message) { sent.append(message); });
    }
    /// The progress member of each model in the last list sent, "-" when absent.
    QStringList lastProgress() const
    {
        QStringList out;
        if (sent.isEmpty())
            return out;
        // Entries follow the order of the sent list, which is Base, Tiny, Small in the tests that
        // compare it.
        for (const QJsonValue &model : sent.last().value(u"models"_s).toArray()) {
            const QJsonValue p = model[u"progress"_s];
            out.append(model[u"label"_s].toString() + u'='
                       + (p.isUndefined() ? u"-"_s : QString::number(p.toDouble())));
        }
        return out;
    }

    // Members are destroyed in reverse order, so the page goes before the manager it uses, and the
    // manager before the dialogs and the server it was pointed at.
    ModelServer server;
    ScriptedDialogRunner dialogs;
    std::unique_ptr<ModelManager> manager;
    std::unique_ptr<ModelsPageController> page;
    QList<QJsonObject> sent;
};

struct DispatchCase
{
    const char *name;
    const char *message;
    // Starts the Small download before the message arrives, so that the cancel case has something
    // to cancel.
    bool smallDownloading;
    // Queued in this order before the message is handled. A ChosenFile stays empty here because
    // its path lies in a temporary folder that exists only once the test runs.
    QList<ScriptedAnswer> answers;
    /// What happened, in this order: "ask: <message>", "pick: <filter>", "log: <line>",
    /// "downloads: <labels>", "sent <n>", "base file <kept|gone>".
    QStringList expected;
};

class PageDispatch : public ModelsPage, public testing::WithParamInterface<DispatchCase>
{
};

// Gathers all effects into one list and compares it whole, so an unexpected question or log line
// fails the case just as a missing one does. The list is ordered by kind of effect, not by time.
TEST_P(PageDispatch, handles_the_page_message)
{
    const DispatchCase &c = GetParam();
    // Gives the remove cases a file to delete, and the other cases a file that must survive.
    writeFile(modelPath(u"ggml-base.bin"_s), "base");
    QTemporaryDir elsewhere;
    const QString custom = elsewhere.filePath(u"custom.bin"_s);
    // Lies outside the models folder, so the import cases pick a file from elsewhere.
    writeFile(custom, modeltesting::tinyModelBytes());
    make();
    if (c.smallDownloading)
        manager->downloadModel(u"Small"_s);
    // A copy, since the parameter is const and the path of a chosen file still has to be filled
    // in.
    for (ScriptedAnswer answer : c.answers) {
        if (auto *file = std::get_if<ChosenFile>(&answer))
            file->path = custom;
        dialogs.addAnswer(answer);
    }
    // Created after the set-up, directly before the one call whose log lines matter.
    LogCapture log;
    page->handleMessage(json(c.message));

    QStringList happened;
    for (const MessageRequest &m : dialogs.messages())
        happened.append(u"ask: "_s + m.message);
    for (const FileDialogRequest &f : dialogs.fileDialogs())
        happened.append(u"pick: "_s + f.filter);
    for (const QString &line : log.lines()) {
        // Other components may log too; only the lines of these two categories belong to the
        // expected outcome.
        if (line.contains(u"[launch]"_s) || line.contains(u"[models]"_s))
            happened.append(u"log: "_s + line);
    }
    QStringList downloading;
    // Asks for each model's download by label. With none running the entry is "downloads: " with
    // its trailing space, just as the cases spell it.
    for (const auto &model : manager->getModels()) {
        if (manager->getDownload(model->label))
            downloading.append(model->label);
    }
    happened.append(u"downloads: "_s + downloading.join(u' '));
    happened.append(u"sent "_s + QString::number(sent.size()));
    happened.append(QFileInfo::exists(modelPath(u"ggml-base.bin"_s)) ? u"base file kept"_s
                                                                     : u"base file gone"_s);
    EXPECT_EQ(happened, c.expected);
    // The refresh needs both a running download and a list already sent. After
    // "download_in_any_case" both hold and it runs; after "cancel" a list was sent but nothing is
    // downloading, so it is off.
    EXPECT_EQ(page->refreshing(), manager->hasActiveDownloads() && !sent.isEmpty());
}

// Message names and labels match in any case, but a name must match as a whole: "downloadModels"
// is unknown and raises a dialog. An unknown label is dropped without a question, a missing one
// only leaves a warning. A list is sent only when something changed, so the cancelled cases expect
// "sent 0".
INSTANTIATE_TEST_SUITE_P(
    Models, PageDispatch,
    testing::Values(
        DispatchCase{"download_in_any_case",
                     R"({"name": "DownloadModel", "label": "tiny"})",
                     false,
                     {},
                     {u"downloads: Tiny"_s, u"sent 1"_s, u"base file kept"_s}},
        DispatchCase{"cancel",
                     R"({"name": "cancelDOWNLOAD", "label": "Small"})",
                     true,
                     {},
                     {u"downloads: "_s, u"sent 1"_s, u"base file kept"_s}},
        DispatchCase{"remove_names_the_file",
                     R"({"name": "removemodel", "label": "BASE"})",
                     false,
                     {DialogAnswer::Action},
                     {u"ask: Are you sure you want to remove ggml-base.bin?"_s, u"downloads: "_s,
                      u"sent 1"_s, u"base file gone"_s}},
        DispatchCase{"remove_cancelled",
                     R"({"name": "removeModel", "label": "Base"})",
                     false,
                     {DialogAnswer::Cancel},
                     {u"ask: Are you sure you want to remove ggml-base.bin?"_s, u"downloads: "_s,
                      u"sent 0"_s, u"base file kept"_s}},
        DispatchCase{"remove_unknown_label",
                     R"({"name": "removeModel", "label": "nothing"})",
                     false,
                     {},
                     {u"downloads: "_s, u"sent 0"_s, u"base file kept"_s}},
        DispatchCase{"import_cancelled",
                     R"({"name": "IMPORTMODEL"})",
                     false,
                     {DialogAnswer::Cancel},
                     {u"pick: Whisper Model File (*.bin)"_s, u"downloads: "_s, u"sent 0"_s,
                      u"base file kept"_s}},
        DispatchCase{"import_chosen",
                     R"({"name": "importModel"})",
                     false,
                     {ChosenFile{}},
                     {u"pick: Whisper Model File (*.bin)"_s, u"downloads: "_s, u"sent 1"_s,
                      u"base file kept"_s}},
        DispatchCase{"error_is_only_logged",
                     R"({"name": "Error", "type": "TypeError", "message": "x is undefined"})",
                     false,
                     {},
                     {u"log: ERROR [launch] Error TypeError: x is undefined"_s, u"downloads: "_s,
                      u"sent 0"_s, u"base file kept"_s}},
        DispatchCase{"unknown_name",
                     R"({"name": "downloadModels", "label": "Tiny"})",
                     false,
                     {DialogAnswer::Action},
                     {u"ask: Unknown message: downloadModels"_s, u"downloads: "_s, u"sent 0"_s,
                      u"base file kept"_s}},
        DispatchCase{"missing_label",
                     R"({"name": "downloadModel"})",
                     false,
                     {},
                     {u"log: WARN [models] The page's \"downloadModel\" message has no label; "
                      u"ignored"_s,
                      u"downloads: "_s, u"sent 0"_s, u"base file kept"_s}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(ModelsPage, the_list_carries_progress_only_for_downloads_below_1)
{
    make();
    page->updateModelList();
    ASSERT_EQ(sent.size(), 1);
    // QJsonObject keeps its keys sorted, so the compact text is stable and can be compared whole.
    // That also proves that no "progress" member is present while nothing downloads.
    EXPECT_EQ(QString::fromUtf8(QJsonDocument(sent[0]).toJson(QJsonDocument::Compact)),
              uR"({"models":[)"
              uR"({"description":"A good all-around model, balanced for speed and accuracy",)"
              uR"("installed":false,"label":"Base","size":155189248,"supported":true},)"
              uR"({"description":"Smallest fastest model, but less accurate",)"
              uR"("installed":false,"label":"Tiny","size":81788928,"supported":true},)"
              uR"({"description":"Larger than the base model and may be more accurate, but )"
              uR"(slower","installed":false,"label":"Small","size":511705088,"supported":true}],)"
              uR"("name":"updateModels"})"_s);
    EXPECT_FALSE(page->refreshing());

    // Running with no length known yet: 0. Ended but not yet dropped: listed like no download.
    page->handleDownloadModel(u"Small"_s);
    EXPECT_TRUE(page->refreshing());
    EXPECT_EQ(lastProgress(), (QStringList{u"Base=-"_s, u"Tiny=-"_s, u"Small=0"_s}));
    // A file name that leads out of the models folder makes the Tiny download end inside the call
    // below, with no event loop running in between. The manager still holds the ended download,
    // which is the state this step needs.
    manager->getModelByLabel(u"Tiny"_s)->filename = u"../escape.bin"_s;
    page->handleDownloadModel(u"Tiny"_s);
    ASSERT_TRUE(manager->getDownload(u"Tiny"_s)->isComplete());
    EXPECT_EQ(lastProgress(), (QStringList{u"Base=-"_s, u"Tiny=-"_s, u"Small=0"_s}));
    // A model without a download reports 10, which is not below 1, so its list entry carries no
    // progress.
    EXPECT_EQ(page->progressForModel(*manager->getModelByLabel(u"Base"_s)), 10.0);
}

TEST_F(ModelsPage, the_refresh_runs_once_a_second_while_a_download_runs_and_stops_after)
{
    // Replaces the stalled answer from SetUp. Sending the body in pieces of 1 MiB, 200 ms apart,
    // stretches the transfer so that the timer can fire while it still runs.
    server.answer(
        "/whisper-models/ggml-tiny.bin",
        Answer{.body = modeltesting::tinyModelBytes(), .chunkBytes = 1 << 20, .chunkDelayMs = 200});
    make();
    page->handleDownloadModel(u"Tiny"_s);
    ASSERT_TRUE(page->refreshing());
    // Taken after the request has sent its own list, so any growth from here on comes from the
    // refresh.
    const qsizetype before = sent.size();
    ASSERT_TRUE(QTest::qWaitFor([&] { return sent.size() > before; }, WaitMs))
        << "the timer sends the list again";
    // The wait runs the event loop, which both the timer and the transfer need. The checks after
    // it show that a last list goes out once the download has ended: no progress is left and Tiny
    // counts as installed.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !page->refreshing(); }, WaitMs));
    EXPECT_EQ(lastProgress(), (QStringList{u"Base=-"_s, u"Tiny=-"_s, u"Small=-"_s}));
    // Index 1 is Tiny, by the order of the list.
    EXPECT_TRUE(sent.last()[u"models"_s][1][u"installed"_s].toBool());
}

struct CloseCase
{
    const char *name;
    bool quitting;
    bool downloading;
    // What the callback returns when the page asks whether this is the last window. It has no
    // effect while quitting, since the callback is not called then.
    bool lastWindow;
    QList<ScriptedAnswer> answers;
    ModelsPageController::CloseAction action;
    bool asked;
    // Whether the download must have survived the close request; only a confirmed quit stops it.
    bool stillDownloading;
};

class PageClose : public ModelsPage, public testing::WithParamInterface<CloseCase>
{
};

TEST_P(PageClose, answers_the_close_request)
{
    const CloseCase &c = GetParam();
    make();
    if (c.downloading)
        manager->downloadModel(u"Small"_s);
    for (const ScriptedAnswer &answer : c.answers)
        dialogs.addAnswer(answer);
    // Counts the calls of the callback: exactly one when a window is closed, none when the whole
    // program quits.
    int lastWindowAsked = 0;
    const auto action = page->closeRequest(c.quitting, [&] {
        ++lastWindowAsked;
        return c.lastWindow;
    });
    EXPECT_EQ(action, c.action);
    EXPECT_EQ(lastWindowAsked, c.quitting ? 0 : 1);
    // Fatal on a mismatch, because the block below reads the first message and must not index an
    // empty list.
    ASSERT_EQ(dialogs.messages().size(), c.asked ? 1 : 0);
    if (c.asked) {
        const MessageRequest &m = dialogs.messages()[0];
        EXPECT_EQ(m.message, u"A model download is in progress. Are you sure you want to quit?"_s);
        EXPECT_EQ(m.icon, MessageIcon::Caution);
        EXPECT_EQ(m.actionCaption, u"Quit"_s);
        EXPECT_TRUE(m.cancelVisible);
        EXPECT_EQ(m.cancelCaption, u"Don't Quit"_s);
    }
    EXPECT_EQ(manager->hasActiveDownloads(), c.stillDownloading);
}

using CA = ModelsPageController::CloseAction;
// While quitting, an idle manager closes at once and a running download leaves the choice to the
// user's answer. When only the window closes, no question is asked here: the last window is
// refused and any other is hidden, and the download goes on in both cases.
INSTANTIATE_TEST_SUITE_P(
    Models, PageClose,
    testing::Values(
        CloseCase{"quitting_idle_closes", true, false, false, {}, CA::Close, false, false},
        CloseCase{"quit", true, true, false, {DialogAnswer::Action}, CA::Close, true, false},
        CloseCase{"dont_quit", true, true, false, {DialogAnswer::Cancel}, CA::Refuse, true, true},
        CloseCase{"last_window_schedules_the_quit", false, true, true, {}, CA::Refuse, false, true},
        CloseCase{"otherwise_hides", false, true, false, {}, CA::Hide, false, true}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
