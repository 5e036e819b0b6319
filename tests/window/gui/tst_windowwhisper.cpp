// Automatic transcription in the program as it runs: the document window's prompt after new
// media, "Transcribe File", the pane on its page running real ffmpeg and qixwhisper on the tiny
// model, the result taken into the text, the job's row in the library, the row opened again
// without a process; and the offer after a model download reaching only its own window.
#include "programtesting.h"

#include "app/appwindowmanager.h"
#include "controls/gui/customwebview.h"
#include "controls/gui/kv_pushbutton.h"
#include "controls/gui/transcriptfield.h"
#include "library/librarydatabase.h"
#include "transcript/transcriptdocument.h"
#include "transcription/gui/transcribepromptdialog.h"
#include "transcription/gui/whisperjobcontainer.h"
#include "transcription/gui/whispersettingsdialog.h"
#include "transcription/modelmanager.h"
#include "transcription/transcriptionservice.h"
#include "transcription/whisperjob.h"
#include "transcription/whisperjobprocessor.h"

#include "media/generatedmedia.h"
#include "support/modaldialogs.h"
#include "transcription/modelserver.h"
#include "transcription/modeltesting.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QJsonObject>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace Qix;
using namespace QixTest;
using namespace Qt::StringLiterals;

namespace {

constexpr int JobTimeoutMs = 90000;
constexpr int MediaLoadMs = 60000;

QString modelsFolder()
{
    return AppLocations::transcriptionModelsFolder().value_or(QString());
}

WhisperJobContainer *jobView(TranscriptWindow *window)
{
    return window->WhisperContainer()->findChild<WhisperJobContainer *>();
}

// "Transcribe File" answered Transcribe with its first choices, once it shows.
void confirmTranscribeFile(QString *language)
{
    whenShownWithin<WhisperSettingsDialog>(MediaLoadMs, [language](WhisperSettingsDialog *dialog) {
        *language = dialog->LanguagePopup()->currentText();
        dialog->OKButton()->click();
    });
}

class WindowWhisper : public testing::Test
{
protected:
    static void SetUpTestSuite() { CustomWebView::prepareEngine(); }
    void SetUp() override
    {
        if (media.mp4.isEmpty())
            GTEST_SKIP() << "ffmpeg is not installed";
        WhisperSettingsDialog::resetRemembered();
    }
    void TearDown() override { WhisperSettingsDialog::resetRemembered(); }

    // The program with the built pages and recognizer, and the tiny model in Models when asked.
    std::unique_ptr<ProgramFixture> start(bool withModel, const QString &server = {})
    {
        return std::make_unique<ProgramFixture>([withModel, server](ProgramFixture &program) {
            AppLocations::setResourcesFolder(u"" RESOURCES_FOLDER ""_s);
            program.settings.server = server;
            program.hooks.setModelSha1Overrides(modeltesting::tinyModelSums());
            if (withModel)
                EXPECT_TRUE(QFile::copy(u"" TINY_MODEL ""_s,
                                        QDir(modelsFolder()).filePath(u"ggml-tiny-test.bin"_s)));
        });
    }
    // A new window whose media is the clip, loaded.
    static TranscriptWindow *windowOnClip(ProgramFixture &f, const QString &clip)
    {
        TranscriptWindow *w = f.newWindow();
        if (!w)
            return nullptr;
        w->defineMediaFile(clip);
        EXPECT_TRUE(waitFor([&] { return loaded(w); }, MediaLoadMs));
        return w;
    }

    GeneratedMedia media;
};

} // namespace

TEST_F(WindowWhisper, prompt_dialog_pane_result_row_and_the_row_again_without_a_process)
{
    std::unique_ptr<ProgramFixture> program = start(true);
    ProgramFixture &f = *program;
    ASSERT_TRUE(f.hooks.transcription().hasAvailableModels());
    f.settings.preferences()->setPromptToTranscribe(true);
    TranscriptWindow *w = f.newWindow();
    ASSERT_NE(w, nullptr);
    w->MyTranscript()->insert(u"Notes before."_s);

    // New media: the prompt, answered Transcribe; then "Transcribe File" with Auto-detect.
    QString language;
    whenShownWithin<TranscribePromptDialog>(MediaLoadMs, [&](TranscribePromptDialog *prompt) {
        confirmTranscribeFile(&language);
        prompt->TranscribeButton()->click();
    });
    w->defineMediaFile(media.mp4);
    ASSERT_TRUE(waitFor([&] { return jobView(w) != nullptr; }, MediaLoadMs));
    EXPECT_EQ(language, u"Auto-detect"_s);
    EXPECT_EQ(w->viewMode(), TranscriptWindow::ViewModes::Transcription);
    EXPECT_FALSE(w->readyToTranscribe());

    WhisperJobContainer *view = jobView(w);
    QSignalSpy ended(view, &WhisperJobContainer::jobEnded);
    ASSERT_TRUE(ended.count() > 0 || ended.wait(JobTimeoutMs)) << "the page never started it";
    ASSERT_TRUE(ended.first().first().toBool())
        << view->processor().logLines().join(u'\n').toStdString();

    // The row is in the library file, as a second connection reads it.
    ASSERT_TRUE(view->job());
    const qint64 id = view->job()->dbObject().id();
    ASSERT_GE(id, 0);
    LibraryDatabase reread(AppLocations::libraryDatabaseFile(), LibraryServices());
    Result<std::optional<WhisperJob>> row = WhisperJob::getJobByID(reread.jobs(), id);
    ASSERT_TRUE(row && *row);
    const WhisperJob saved = std::move(**row);
    EXPECT_EQ(saved.name(), QFileInfo(media.mp4).fileName());
    EXPECT_EQ(saved.language(), u"auto"_s);

    // The page's export: Replace.
    f.runner.addAnswer(DialogAnswer::Action);
    view->handlePageMessage({{u"name"_s, u"exportTranscript"_s},
                             {u"rate"_s, 30},
                             {u"transcript"_s, u"[00:00:00.000] First take."_s}});
    EXPECT_EQ(w->viewMode(), TranscriptWindow::ViewModes::Transcript);
    EXPECT_EQ(w->MyTranscript()->toPlainText(), u"[00:00:00.000] First take."_s);
    EXPECT_TRUE(w->readyToTranscribe());

    // Shown again and exported once more: Append.
    w->handleOpenWhisper(saved);
    EXPECT_EQ(w->viewMode(), TranscriptWindow::ViewModes::Transcription);
    f.runner.addAnswer(DialogAnswer::Alternate);
    view->handlePageMessage({{u"name"_s, u"exportTranscript"_s},
                             {u"rate"_s, 30},
                             {u"transcript"_s, u"[00:00:00.000] Second take."_s}});
    EXPECT_EQ(w->MyTranscript()->toPlainText(),
              u"[00:00:00.000] First take.\n\n[00:00:00.000] Second take."_s);
    ASSERT_EQ(f.runner.messages().size(), 2);
    EXPECT_EQ(f.runner.messages().at(1).alternateCaption, u"Append"_s);

    // The row opened from the library: a new window showing the job, nothing run.
    auto *opened = qobject_cast<TranscriptWindow *>(f.app->doOpenTranscription(saved));
    ASSERT_NE(opened, nullptr);
    EXPECT_NE(opened, w);
    EXPECT_EQ(opened->viewMode(), TranscriptWindow::ViewModes::Transcription);
    WhisperJobContainer *shown = jobView(opened);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->job()->dbObject().id(), id);
    QTest::qWait(300);
    EXPECT_FALSE(shown->processor().isRunning());
    EXPECT_TRUE(shown->processor().temporaryFolder().isEmpty());
    EXPECT_EQ(f.runner.misses(), 0);
}

TEST_F(WindowWhisper, the_offer_after_a_download_reaches_only_its_own_window)
{
    modeltesting::ModelServer server;
    ASSERT_TRUE(server.isListening());
    server.answer("/whisper-models/ggml-tiny.bin",
                  modeltesting::Answer{.body = [] {
                      QFile file(u"" TINY_MODEL ""_s);
                      return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
                  }()});
    QString base = server.base();
    base.chop(QStringLiteral("whisper-models/").size() + 1);
    std::unique_ptr<ProgramFixture> program = start(false, base);
    ProgramFixture &f = *program;
    ASSERT_FALSE(f.hooks.transcription().hasAvailableModels());
    TranscriptWindow *back = windowOnClip(f, media.mp4);
    TranscriptWindow *front = windowOnClip(f, media.mp4);
    ASSERT_TRUE(back && front);
    front->activateWindow();
    f.app->windowList().bringToFront(front);
    ASSERT_TRUE(back->readyToTranscribe());
    ASSERT_TRUE(front->readyToTranscribe());
    EXPECT_EQ(f.app->windowManager()->getWindowReadyToTranscribe(), front);

    // The download's end offers the front window's media; "Transcribe" runs its road there.
    f.runner.addAnswer(DialogAnswer::Action);
    QString language;
    confirmTranscribeFile(&language);
    f.hooks.modelManager()->downloadModel(u"tiny"_s);
    ASSERT_TRUE(waitFor([&] { return jobView(front) != nullptr; }, JobTimeoutMs));
    ASSERT_EQ(f.runner.messages().size(), 1);
    EXPECT_TRUE(f.runner.messages().first().message.contains(QFileInfo(media.mp4).fileName()))
        << f.runner.messages().first().message.toStdString();
    EXPECT_EQ(language, u"Auto-detect"_s);
    EXPECT_EQ(front->viewMode(), TranscriptWindow::ViewModes::Transcription);
    EXPECT_EQ(back->viewMode(), TranscriptWindow::ViewModes::Transcript);
    EXPECT_EQ(jobView(back), nullptr);
    EXPECT_TRUE(back->readyToTranscribe());
    EXPECT_EQ(f.app->windowManager()->getWindowReadyToTranscribe(), back)
        << "the transcribing window is passed over now";
    EXPECT_EQ(f.runner.misses(), 0);
}
