// The page "whisper.html" in the pane's own web view: text stays text, and the import comes
// back through the pane.
#include "base/applocations.h"
#include "base/gui/scripteddialogrunner.h"
#include "controls/gui/localpreactview.h"
#include "library/librarydatabase.h"
#include "panetesting.h"
#include "transcription/gui/whisperjobcontainer.h"
#include "transcription/whisperjob.h"
#include "transcription/whisperpagemessages.h"

#include "support/printers.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace Qix;
using namespace Qt::StringLiterals;
using namespace panetesting;

namespace {

// An upper limit of one minute for the web engine to start and load the page. The waits return as
// soon as their condition holds, so a normal run does not take this long.
constexpr int LoadTimeoutMs = 60000;
// Markup that sets a flag in the page if it is ever parsed as HTML. Shown as text it does nothing,
// and pageState can tell the two apart.
const QString Hostile = u"<img src=x onerror=\"window.hacked=1\">"_s;

class WhisperPageTest : public testing::Test
{
protected:
    // Runs once for the suite, before a test creates the first web view.
    static void SetUpTestSuite() { CustomWebView::prepareEngine(); }

    void SetUp() override
    {
        ASSERT_TRUE(m_resources.isValid());
        // QFile::copy does not create folders, so the html folder must exist before the page is
        // copied into it. The resources folder is set last, when the page is in place for the pane
        // to load.
        QDir(m_resources.path()).mkpath(u"html"_s);
        ASSERT_TRUE(QFile::copy(QStringLiteral(WHISPER_PAGE),
                                m_resources.filePath(u"html/whisper.html"_s)));
        AppLocations::setResourcesFolder(m_resources.path());
    }
    // The setting is static and would go on naming this test's temporary folder after the fixture
    // has deleted it.
    void TearDown() override { AppLocations::setResourcesFolder(QString()); }

    /// What the page shows, read from it.
    QJsonObject pageState(WhisperJobContainer &pane)
    {
        // The script returns one object, so all values come from the same moment. Bold elements
        // inside the statistics are subtracted, leaving those that a text could have brought in. A
        // missing element reads as an empty string, which lets a test poll before the page has
        // drawn its lists.
        return pane.page()->ExecuteJavaScriptSync(
            uR"(JSON.stringify({
                images: document.images.length,
                bold: document.getElementsByTagName('b').length
                      - document.querySelectorAll('.stats b').length,
                hacked: window.hacked === 1,
                name: document.getElementById('r-name').textContent,
                processingName: document.getElementById('p-name').textContent,
                segment: (document.querySelector('#r-segments .text') || {}).textContent || '',
                code: (document.querySelector('#r-segments .tc') || {}).textContent || '',
                line: (document.querySelector('#p-lines li') || {}).textContent || '',
                resultShown: !document.getElementById('result').hidden,
                processingShown: !document.getElementById('processing').hidden
            }))"_s);
    }

    QTemporaryDir m_resources;
    LibraryDatabase library{std::nullopt, LibraryServices()};
    ScriptedDialogRunner dialogs;
};

TEST_F(WhisperPageTest, shows_names_and_text_as_text_and_sends_the_import_back)
{
    WhisperPaneRoles roles;
    roles.dialogs = &dialogs;
    WhisperJobContainer pane(roles);
    pane.resize(800, 600);
    pane.show();
    ASSERT_NE(pane.page(), nullptr);
    EXPECT_EQ(pane.page()->geometry(), QRect(0, 0, 800, 600)) << "the page fills the pane";
    // The pane asks for the rate through a reference argument, so the answer has to be connected
    // before the job is shown.
    QObject::connect(&pane, &WhisperJobContainer::currentFrameRate, [](qint64 &rate) { rate = 25; });
    // Both spies exist before the job is opened, so no signal can slip past them.
    QSignalSpy imported(&pane, &WhisperJobContainer::importTranscription);
    QSignalSpy ready(pane.page(), &LocalPreactView::pageReady);

    WhisperJob job = WhisperJob::newJobForFile(library.jobs(), u"/media/talk.mp4"_s);
    job.setName(Hostile);
    job.setTranscript(uR"({"transcription": [
        {"offsets": {"from": 1500, "to": 3000}, "text": " <b>hello</b> & bye"}]})"_s);
    // The job is opened before the page has loaded. The pane has to hold it until the page is
    // ready, and the page then needs some time to draw it, hence the two waits.
    ASSERT_TRUE(pane.openJob(job));
    ASSERT_TRUE(ready.wait(LoadTimeoutMs));
    ASSERT_TRUE(QTest::qWaitFor([&] { return pageState(pane).value(u"resultShown"_s).toBool(); },
                                LoadTimeoutMs));

    QJsonObject shown = pageState(pane);
    EXPECT_EQ(shown.value(u"name"_s).toString(), Hostile);
    EXPECT_EQ(shown.value(u"segment"_s).toString(), u"<b>hello</b> & bye"_s);
    // The segment starts at 1500 ms, that is 1 second and 500 ms. At 25 frames a second the half
    // second is 12.5 frames, which is written as frame 12.
    EXPECT_EQ(shown.value(u"code"_s).toString(), u"[00:00:01.12]"_s);
    EXPECT_EQ(shown.value(u"images"_s).toInt(), 0);
    EXPECT_EQ(shown.value(u"bold"_s).toInt(), 0);
    EXPECT_FALSE(shown.value(u"hacked"_s).toBool());

    pane.page()->ExecuteJavaScript(u"document.getElementById('import').click()"_s);
    // The import may arrive before this line is reached. Waiting for a further signal would then
    // time out, so the count is looked at first.
    ASSERT_TRUE(imported.count() > 0 || imported.wait(LoadTimeoutMs));
    EXPECT_EQ(imported.first().first().toString(), u"[00:00:01.12] <b>hello</b> & bye\n"_s);

    // Progress lines are text too.
    pane.page()->PostMessage(WhisperPageMessages::startProcessing(job));
    pane.page()->PostMessage(WhisperPageMessages::updateProcessing(
        u"Transcribing..."_s, 3, 1, 2, {u"[00:00:00.000 --> 00:00:01.000]  <img src=y>"_s}));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return pageState(pane).value(u"processingShown"_s).toBool(); }, LoadTimeoutMs));
    // Read again, because the earlier object is a snapshot of the result view and knows nothing of
    // the progress lines.
    shown = pageState(pane);
    EXPECT_EQ(shown.value(u"processingName"_s).toString(), Hostile);
    EXPECT_EQ(shown.value(u"line"_s).toString(), u"[00:00:00.000 --> 00:00:01.000]  <img src=y>"_s);
    EXPECT_EQ(shown.value(u"images"_s).toInt(), 0);
    EXPECT_TRUE(dialogs.messages().isEmpty());
}

} // namespace
