// The transcription service the document windows reach: what it joins, and the program
// without it.
#include "transcription/gui/whispertranscriptionservice.h"

#include "dialogtesting.h"

#include "controls/gui/kv_pushbutton.h"
#include "storage/apppreferences.h"
#include "transcription/gui/transcribepromptdialog.h"
#include "transcription/gui/whispersettingsdialog.h"

#include <QCheckBox>
#include <QWidget>

using namespace Qix;
using namespace Qt::StringLiterals;

namespace {

// A pane without a web view. It accepts every job and does nothing with it, so a test sees only
// what the service does. The widget belongs to the parent given to the constructor, which must
// therefore outlive the pane's use of it.
class FakePane : public TranscriptionPane
{
public:
    explicit FakePane(QWidget *parent)
        : m_widget(new QWidget(parent))
    {}
    QWidget *widget() const override { return m_widget; }
    bool processJob(WhisperJob) override { return true; }
    bool openJob(WhisperJob) override { return true; }
    void resetView() override {}
    void transcriptSettingsChanged() override {}

private:
    QWidget *m_widget;
};

class Service : public dialogtesting::TranscriptionDialogTest
{
protected:
    // The remembered dialog settings are static and would carry over from one test to the next, so
    // they are cleared on both sides of each test. The base fixture is set up first and torn down
    // last.
    void SetUp() override
    {
        TranscriptionDialogTest::SetUp();
        WhisperSettingsDialog::resetRemembered();
    }
    void TearDown() override
    {
        WhisperSettingsDialog::resetRemembered();
        TranscriptionDialogTest::TearDown();
    }
    // Joins the service to this fixture: the callbacks look up the members when called and count
    // the calls they get. They hold a pointer to the fixture, so a service made from this context
    // must not outlive it.
    WhisperServiceContext context()
    {
        WhisperServiceContext c;
        c.models = [this] { return &models(); };
        c.jobs = [this] { return &library.jobs(); };
        c.preferences = [this] { return &preferences; };
        c.dialogs = &runner;
        c.showModelsWindow = [this] { ++modelsWindows; };
        c.preferencesChanged = [this] { ++preferencesShown; };
        c.createPane = [this](QWidget *parent, TranscriptionPaneEvents events) {
            // Kept in the fixture because FakePane drops them. A test can then check which events
            // the service handed to the factory.
            paneEvents = std::move(events);
            return std::make_unique<FakePane>(parent);
        };
        return c;
    }

    AppPreferences preferences;
    TranscriptionPaneEvents paneEvents;
    int modelsWindows = 0;
    int preferencesShown = 0;
};

TEST_F(Service, the_program_without_transcription_offers_nothing)
{
    TranscriptionService none;
    WhisperJob job = newJob();
    EXPECT_FALSE(none.transcriptionAvailable());
    EXPECT_FALSE(none.hasAvailableModels());
    EXPECT_FALSE(none.newJobForFile(u"/media/a.wav"_s).has_value());
    // Made before the two calls that could ask the user something. The count must still be 0 after
    // them, and again after the empty service has been tried.
    dialogtesting::ModalGuard guard;
    EXPECT_FALSE(none.configureJob(job, nullptr));
    EXPECT_FALSE(none.askToTranscribe(nullptr));
    QWidget window;
    EXPECT_EQ(none.createPane(&window, {}), nullptr);
    EXPECT_EQ(guard.shown, 0);

    // Nor does a service whose parts are not there (yet).
    WhisperTranscriptionService empty({});
    EXPECT_FALSE(empty.transcriptionAvailable());
    EXPECT_FALSE(empty.hasAvailableModels());
    EXPECT_FALSE(empty.newJobForFile(u"/media/a.wav"_s).has_value());
    EXPECT_EQ(empty.createPane(&window, {}), nullptr);
    empty.showModelsWindow();
    EXPECT_FALSE(empty.configureJob(job, nullptr)); // the message, logged only
    EXPECT_EQ(guard.shown, 0);
}

TEST_F(Service, joins_the_catalogue_the_job_table_and_the_models_window)
{
    WhisperTranscriptionService service(context());
    EXPECT_TRUE(service.transcriptionAvailable());
    EXPECT_FALSE(service.hasAvailableModels());
    // The model arrives after the service was made. The answer turns from false to true with the
    // scan, so it follows the catalogue and is not fixed at construction.
    addModel(u"ggml-tiny.bin"_s);
    models().scanModelFolder();
    EXPECT_TRUE(service.hasAvailableModels());
    service.showModelsWindow();
    EXPECT_EQ(modelsWindows, 1);

    const std::optional<WhisperJob> job = service.newJobForFile(u"/media/Talk one.mp3"_s);
    ASSERT_TRUE(job.has_value());
    EXPECT_EQ(job->name(), u"Talk one.mp3"_s);
    EXPECT_EQ(job->mediaFile().valueOr(QString()), u"/media/Talk one.mp3"_s);
    EXPECT_EQ(job->dbObject().id(), -1); // unsaved until it ends

    QWidget window;
    TranscriptionPaneEvents events;
    // One event is enough to show that the set travels through the service into the factory, where
    // paneEvents receives it.
    events.closeTranscription = [] {};
    auto pane = service.createPane(&window, std::move(events));
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(pane->widget()->parentWidget(), &window);
    EXPECT_TRUE(bool(paneEvents.closeTranscription));
}

TEST_F(Service, configure_runs_transcribe_file_over_the_window)
{
    addModel(u"ggml-base.bin"_s);
    WhisperTranscriptionService service(context());
    WhisperJob job = newJob();
    QWidget window;
    // The action has to be registered before configureJob, which returns only once the dialog has
    // been answered. OK gives true and writes the chosen model into the job.
    whenShown<WhisperSettingsDialog>([&](WhisperSettingsDialog *dialog) {
        EXPECT_EQ(dialog->parentWidget(), &window);
        dialog->OKButton()->click();
    });
    EXPECT_TRUE(service.configureJob(job, &window));
    EXPECT_EQ(job.modelFilename(), u"ggml-base.bin"_s);

    // Managing models ends the dialog without a go-ahead: the result is false, and the models
    // window is asked for once.
    whenShown<WhisperSettingsDialog>(
        [](WhisperSettingsDialog *dialog) { dialog->ManageModelsButton()->click(); });
    EXPECT_FALSE(service.configureJob(job, &window));
    EXPECT_EQ(modelsWindows, 1);
}

TEST_F(Service, dont_ask_again_reaches_the_preferences_and_their_window)
{
    WhisperTranscriptionService service(context());
    whenShown<TranscribePromptDialog>([](TranscribePromptDialog *dialog) {
        // The box is ticked before the click, because the click ends the dialog. Later still means
        // no for this file, yet the ticked box turns the preference off and reports the change
        // once.
        dialog->DontAskCheckBox()->setChecked(true);
        dialog->LaterButton()->click();
    });
    EXPECT_FALSE(service.askToTranscribe(nullptr));
    EXPECT_FALSE(preferences.promptToTranscribe());
    EXPECT_EQ(preferencesShown, 1);
}

} // namespace
