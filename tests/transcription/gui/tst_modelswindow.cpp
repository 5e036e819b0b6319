// The models window on its real page in an offscreen browser engine: what the page shows, the
// requests it sends, and how the window closes.
#include "../modelserver.h"
#include "../modeltesting.h"

#include "base/gui/scripteddialogrunner.h"
#include "controls/gui/localpreactview.h"
#include "support/printers.h"
#include "transcription/gui/managemodelswindow.h"
#include "transcription/modeldownload.h"
#include "transcription/modelmanager.h"
#include "transcription/modelspagecontroller.h"
#include "ui/menuhandlers.h"
#include "ui/menumodel.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace Qix;
using modeltesting::Answer;

namespace {

// An upper limit only: each wait returns as soon as its condition holds, so a passing test does
// not take this long.
constexpr int WaitMs = 60000;

// Tests call open() themselves, after preparing model files and server answers, so that the
// catalogue and the page start from that state.
class ModelsWindowTest : public modeltesting::ModelsFolderTest
{
protected:
    static void SetUpTestSuite() { CustomWebView::prepareEngine(); }

    void SetUp() override
    {
        ModelsFolderTest::SetUp();
        ASSERT_TRUE(resources.isValid());
        QDir(resources.path()).mkpath(u"html"_s);
        // QFile::copy does not create folders, so "html" is made first. The page under test is the
        // real one, placed where the resources folder is expected to have it.
        ASSERT_TRUE(
            QFile::copy(QStringLiteral(MODELS_PAGE), resources.filePath(u"html/models.html"_s)));
        AppLocations::setResourcesFolder(resources.path());
        ASSERT_TRUE(server.isListening());
    }
    void TearDown() override
    {
        // The window was built on a reference to the manager, so it goes first. Both go before the
        // folders they work with are reset.
        window.reset();
        manager.reset();
        AppLocations::setResourcesFolder(QString());
        ModelsFolderTest::TearDown();
    }
    /// Makes the window, shows it and waits until the page lists the catalogue.
    void open()
    {
        ModelManagerServices s = services();
        s.dialogs = &dialogs;
        s.downloadBase = QUrl(server.base());
        manager = std::make_unique<ModelManager>(s);
        window = std::make_unique<ManageModelsWindow>(*manager, dialogs);
        // The spy is attached before the window shows, so a page that loads quickly cannot signal
        // unnoticed.
        QSignalSpy ready(window->modelsPage(), &LocalPreactView::pageReady);
        window->show();
        ASSERT_TRUE(ready.wait(WaitMs));
        // A ready page may still have an empty list, so this polls until rows are there.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !listed().isEmpty(); }, WaitMs));
    }
    /// What the page shows: per model its label, the text of its state and its buttons.
    QStringList listed() const
    {
        // The text of the state element includes its buttons, so state and caption run together:
        // "Installed" with a Remove button reads "InstalledRemove". The markup count finds b and i
        // elements, which exist in the list only if a label was inserted as HTML instead of text.
        const QJsonObject answer = window->modelsPage()->ExecuteJavaScriptSync(uR"((() => ({
            rows: Array.from(document.querySelectorAll('#models li')).map(li =>
                li.querySelector('.label').textContent + ' | '
                + li.querySelector('.state').textContent
                + (li.querySelector('progress') ? ' | progress' : '')),
            markup: document.querySelectorAll('#models b, #models i').length
        }))())"_s);
        QStringList rows;
        for (const QJsonValue &row : answer[u"rows"_s].toArray())
            rows.append(row.toString());
        // An extra row makes every comparison with an expected list fail when markup got in.
        if (answer[u"markup"_s].toInt() != 0)
            rows.append(u"markup inserted"_s);
        return rows;
    }
    void click(const QString &label, const QString &caption)
    {
        // The script runs without waiting for its result, so callers have to wait for the effect
        // of the click. Both texts go in through one arg call, which fills the places in a single
        // pass, so a label that itself contains "%2" is not expanded again.
        window->modelsPage()->ExecuteJavaScript(
            uR"(Array.from(document.querySelectorAll('#models li')).find(li =>
                   li.querySelector('.label').textContent === %1)
                 .querySelectorAll('button').forEach(b => {
                     if (b.textContent === %2) b.click(); });)"_s.arg(jsString(label),
                                                                      jsString(caption)));
    }
    // Makes a quoted and escaped JavaScript literal by way of JSON: Tiny becomes ["Tiny"] as an
    // array, and dropping the last and the first character leaves "Tiny" with its quotes.
    static QString jsString(const QString &text)
    {
        return QString::fromUtf8(QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact))
            .chopped(1)
            .mid(1);
    }

    QTemporaryDir resources;
    modeltesting::ModelServer server;
    ScriptedDialogRunner dialogs;
    std::unique_ptr<ModelManager> manager;
    std::unique_ptr<ManageModelsWindow> window;
};

TEST_F(ModelsWindowTest, a_model_file_named_with_markup_shows_literally)
{
    // Written before open(), so the catalogue finds it. Read as HTML, the name would lose its tags
    // and turn "&amp;" into "&"; the label must keep both and drop only ".bin".
    writeFile(modelPath(u"<b>x&amp;<i>.bin"_s), "model");
    open();
    EXPECT_EQ(window->windowTitle(), u"Whisper Models"_s);
    EXPECT_EQ(listed(), (QStringList{u"Base | Download"_s, u"Tiny | Download"_s,
                                     u"Small | Download"_s, u"<b>x&amp;<i> | InstalledRemove"_s}));
}

TEST_F(ModelsWindowTest, the_page_downloads_shows_progress_and_cancels)
{
    ASSERT_FALSE(modeltesting::tinyModelBytes().isEmpty());
    // Pieces of 4096 bytes every 50 ms come to about 80 KB a second, slow enough to watch and
    // cancel. Without a length there is no total to work out a share from, so the page is expected
    // to stay at 0 %.
    server.answer("/whisper-models/ggml-tiny.bin", Answer{.body = modeltesting::tinyModelBytes(),
                                                          .sendLength = false,
                                                          .chunkBytes = 4096,
                                                          .chunkDelayMs = 50});
    open();
    click(u"Tiny"_s, u"Download"_s);
    // The click travels from the page to the manager asynchronously, so the download is not there
    // at once.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return manager->getDownload(u"Tiny"_s) != nullptr; }, WaitMs));
    EXPECT_TRUE(window->controller().refreshing());
    // Tiny is the second row of the catalogue. QStringList::value gives an empty string for a
    // missing row, so a list caught while it is being rebuilt only means another try.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return listed().value(1) == u"Tiny | 0 %Cancel | progress"_s; }, WaitMs))
        << listed().join(u'\n').toStdString();

    // Hidden by its close box, the window keeps the download and its refresh.
    EXPECT_FALSE(window->close());
    // The refused close together with the hidden window tells hiding apart from really closing.
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(manager->hasActiveDownloads());
    EXPECT_TRUE(window->controller().refreshing());
    window->show();

    click(u"Tiny"_s, u"Cancel"_s);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return manager->getDownload(u"Tiny"_s) == nullptr; }, WaitMs));
    ASSERT_TRUE(QTest::qWaitFor([&] { return listed().value(1) == u"Tiny | Download"_s; }, WaitMs));
    EXPECT_FALSE(window->controller().refreshing());
    // A cancelled download must not leave a partial file behind.
    EXPECT_EQ(modelsFolderEntries(), QStringList());
    EXPECT_TRUE(dialogs.messages().isEmpty());
}

TEST_F(ModelsWindowTest, file_close_and_the_quit_guard_follow_the_controller)
{
    open();
    bool quitting = false;
    int lastWindowAsked = 0;
    // Captured by reference, so changing the variable later in the test changes what the window is
    // told at its next close.
    window->setQuittingCheck([&] { return quitting; });
    window->setLastWindowCheck([&](QWidget *w) {
        ++lastWindowAsked;
        EXPECT_EQ(w, window.get());
        return false;
    });
    auto *handlers = window->findChild<MenuHandlers *>();
    ASSERT_NE(handlers, nullptr);
    MenuModel menus;
    handlers->enable(menus);
    EXPECT_TRUE(menus.item(u"FileClose"_s)->isEnabled());
    EXPECT_EQ(handlers->run(*menus.item(u"FileClose"_s)), std::optional<bool>(true));
    EXPECT_FALSE(window->isVisible()) << "File > Close hides like the close box";
    // Read before the second close below, so it counts the File > Close request alone.
    EXPECT_EQ(lastWindowAsked, 1);

    quitting = true;
    window->show();
    EXPECT_TRUE(window->close()) << "quitting with no download closes without a question";
    EXPECT_TRUE(dialogs.messages().isEmpty());
}

TEST_F(ModelsWindowTest, quitting_during_a_download_asks_and_dont_quit_keeps_both)
{
    // The answer is held back for a minute, which keeps the download active through both attempts
    // to close.
    server.answer("/whisper-models/ggml-small.bin", Answer{.body = "x", .delayMs = 60000});
    open();
    window->setQuittingCheck([] { return true; });
    // Calling the controller directly starts the download at once, so unlike a click on the page
    // it needs no wait.
    window->controller().handleDownloadModel(u"Small"_s);
    ASSERT_TRUE(manager->hasActiveDownloads());
    // The answer is queued first because close() asks the question before it returns. Cancel
    // stands for "Don't Quit", Action for quitting.
    dialogs.addAnswer(DialogAnswer::Cancel);
    EXPECT_FALSE(window->close());
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(manager->hasActiveDownloads());
    dialogs.addAnswer(DialogAnswer::Action);
    EXPECT_TRUE(window->close());
    EXPECT_FALSE(manager->hasActiveDownloads()) << "Quit cancels every download first";
    // One question for each attempt to close; the assertion also protects the index used next.
    ASSERT_EQ(dialogs.messages().size(), 2);
    EXPECT_EQ(dialogs.messages()[1].cancelCaption, u"Don't Quit"_s);
    EXPECT_EQ(modelsFolderEntries(), QStringList());
}

TEST_F(ModelsWindowTest, says_a_model_is_needed_until_one_is_installed)
{
    // A stray file that is no model, and the tiny model brought in by a download.
    server.answer("/whisper-models/ggml-tiny.bin", Answer{.body = modeltesting::tinyModelBytes()});
    open();
    ASSERT_NE(window->modelNeededLabel(), nullptr);
    EXPECT_TRUE(window->modelNeededLabel()->isVisible());
    EXPECT_TRUE(window->modelNeededLabel()->text().contains(u"needs a speech model"_s));
    click(u"Tiny"_s, u"Download"_s);
    ASSERT_TRUE(QTest::qWaitFor([&] { return manager->hasAvailableModels(); }, WaitMs));
    // The manager may know the model a moment before the label is updated, so the label gets a
    // wait of its own.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !window->modelNeededLabel()->isVisible(); }, WaitMs));
    ASSERT_TRUE(manager->removeModelFile(manager->getModelByLabel(u"Tiny"_s)));
    // Checked without a wait: the label has to be back by the time the removal returns.
    EXPECT_TRUE(window->modelNeededLabel()->isVisible());
}

} // namespace
