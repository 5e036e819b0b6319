// The road a transcription takes through the service, short of the document window: a job for
// a clip, "Transcribe File" answered with Auto-detect, the pane running real ffmpeg and
// qixwhisper on the tiny model from the Models folder, the row in Library.db, and the row
// reopened in a second pane without running anything.
#include "transcription/gui/whispertranscriptionservice.h"

#include "dialogtesting.h"

#include "controls/gui/kv_pushbutton.h"
#include "media/generatedmedia.h"
#include "transcription/gui/whisperjobcontainer.h"
#include "transcription/gui/whispersettingsdialog.h"
#include "transcription/gui/whispertranscriptionpane.h"

#include <QComboBox>
#include <QJsonArray>
#include <QSignalSpy>
#include <QWidget>

using namespace Qix;
using namespace Qt::StringLiterals;

namespace {

constexpr int JobTimeoutMs = 90000;

class Road : public dialogtesting::TranscriptionDialogTest
{
protected:
    void SetUp() override
    {
        TranscriptionDialogTest::SetUp();
        WhisperSettingsDialog::resetRemembered();
        ASSERT_TRUE(QFile::copy(u"" TINY_MODEL ""_s, modelPath(u"ggml-tiny-test.bin"_s)));
        m_library = std::make_unique<LibraryDatabase>(databaseFile(), LibraryServices());
        ASSERT_FALSE(m_library->isInMemory());
    }
    void TearDown() override
    {
        m_library.reset();
        WhisperSettingsDialog::resetRemembered();
        TranscriptionDialogTest::TearDown();
    }
    QString databaseFile() const { return QDir(m_root.path()).filePath(u"Library.db"_s); }

    WhisperServiceContext context()
    {
        WhisperServiceContext c;
        c.models = [this] { return &models(); };
        c.jobs = [this] { return &m_library->jobs(); };
        c.dialogs = &runner;
        c.createPane = [this](QWidget *parent, TranscriptionPaneEvents events) {
            WhisperPaneRoles roles;
            roles.dialogs = &runner;
            roles.models = &models();
            roles.postSink = [this](const QJsonObject &message) { posts.append(message); };
            roles.processing.recognizer = u"" QIXWHISPER_PATH ""_s;
            auto pane = std::make_unique<WhisperTranscriptionPane>(std::move(roles), parent,
                                                                   std::move(events));
            return std::unique_ptr<TranscriptionPane>(std::move(pane));
        };
        return c;
    }
    static WhisperJobContainer *container(TranscriptionPane &pane)
    {
        return static_cast<WhisperTranscriptionPane &>(pane).container();
    }
    QStringList names() const
    {
        QStringList out;
        for (const QJsonObject &post : posts)
            out.append(post.value(u"name"_s).toString());
        return out;
    }

    std::unique_ptr<LibraryDatabase> m_library;
    QList<QJsonObject> posts;
};

TEST_F(Road, from_the_dialog_to_a_saved_row_and_back_without_a_process)
{
    QTemporaryDir media;
    const QString clip = media.filePath(u"Interview 3s.mp4"_s);
    ASSERT_TRUE(makeMedia(u"ffmpeg"_s,
                          {u"-y"_s, u"-loglevel"_s, u"error"_s, u"-f"_s, u"lavfi"_s, u"-i"_s,
                           u"testsrc=size=160x120:rate=25:duration=3"_s, u"-f"_s, u"lavfi"_s,
                           u"-i"_s, u"sine=frequency=440:duration=3"_s, u"-c:v"_s, u"libx264"_s,
                           u"-pix_fmt"_s, u"yuv420p"_s, u"-c:a"_s, u"aac"_s, u"-shortest"_s, clip}))
        << "ffmpeg could not make the clip";

    WhisperTranscriptionService service(context());
    ASSERT_TRUE(service.transcriptionAvailable());
    ASSERT_TRUE(service.hasAvailableModels());
    std::optional<WhisperJob> job = service.newJobForFile(clip);
    ASSERT_TRUE(job.has_value());

    QWidget window;
    whenShown<WhisperSettingsDialog>([](WhisperSettingsDialog *dialog) {
        EXPECT_EQ(dialog->LanguagePopup()->currentText(), u"Auto-detect"_s);
        dialog->OKButton()->click();
    });
    ASSERT_TRUE(service.configureJob(*job, &window));
    EXPECT_EQ(job->modelFilename(), u"ggml-tiny-test.bin"_s);
    EXPECT_EQ(job->language(), u"auto"_s);
    // One recognizer thread: its threads wait for each other by spinning, and on a loaded
    // machine four of them take minutes over what one does in a second.
    job->setExtraArguments(u"-t 1"_s);

    QStringList imported;
    TranscriptionPaneEvents events;
    events.currentFrameRate = [] { return qint64(30); };
    events.importTranscription = [&](const QString &text) { imported.append(text); };
    std::unique_ptr<TranscriptionPane> pane = service.createPane(&window, std::move(events));
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(pane->widget()->parentWidget(), &window);
    EXPECT_TRUE(pane->widget()->isHidden());
    QSignalSpy ended(container(*pane), &WhisperJobContainer::jobEnded);
    ASSERT_TRUE(pane->processJob(*job));
    container(*pane)->handlePageReady();
    ASSERT_TRUE(ended.count() > 0 || ended.wait(JobTimeoutMs));
    ASSERT_EQ(ended.first().first().toBool(), true)
        << container(*pane)->processor().logLines().join(u'\n').toStdString();
    EXPECT_EQ(names().count(u"jobSuccess"_s), 1);

    // The row is in the library file, as a second connection reads it.
    const qint64 id = container(*pane)->job()->dbObject().id();
    ASSERT_GE(id, 0);
    LibraryDatabase reread(databaseFile(), LibraryServices());
    Result<std::optional<WhisperJob>> row = WhisperJob::getJobByID(reread.jobs(), id);
    ASSERT_TRUE(row && *row);
    WhisperJob saved = std::move(**row);
    EXPECT_FALSE(saved.error());
    EXPECT_EQ(saved.name(), u"Interview 3s.mp4"_s);
    EXPECT_EQ(saved.modelFilename(), u"ggml-tiny-test.bin"_s);
    EXPECT_EQ(saved.language(), u"auto"_s);
    EXPECT_TRUE(saved.data().value(u"transcription"_s).isArray());

    // Reopened from the library: shown at once, nothing extracted or recognized.
    posts.clear();
    std::unique_ptr<TranscriptionPane> reopened = service.createPane(&window, {});
    ASSERT_TRUE(reopened->openJob(saved));
    container(*reopened)->handlePageReady();
    EXPECT_FALSE(container(*reopened)->processor().isRunning());
    EXPECT_TRUE(container(*reopened)->processor().temporaryFolder().isEmpty());
    EXPECT_EQ(names(), QStringList{u"jobSuccess"_s});
    EXPECT_FALSE(names().contains(u"startProcessing"_s));

    // The page's export reaches the window's function as it came.
    container(*pane)->handlePageMessage(
        {{u"name"_s, u"exportTranscript"_s}, {u"rate"_s, 30}, {u"transcript"_s, u"Hello."_s}});
    EXPECT_EQ(imported, QStringList{u"Hello."_s});
}

} // namespace
