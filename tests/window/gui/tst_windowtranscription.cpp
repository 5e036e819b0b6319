// The document window's side of automatic transcription, over a fake service and pane: the
// request and its checks, the pane over the text, and what the pane hands back.
#include "windowtesting.h"

#include "transcriptiontesting.h"

#include "base/zyl_message.h"
#include "controls/transcriptsyntaxmanager.h"
#include "media/mediaprovider.h"
#include "timecode/timecode.h"

#include <QPushButton>

#include <gtest/gtest.h>

using namespace Qix;
using namespace QixTest;
using namespace Qt::StringLiterals;

namespace {

// Shared ground for the tests below. The fake service stands in for transcription and records what
// windows ask of it, and the window fixture opens documents on fake media. Tests act either on the
// window or through the events of the service's pane, then compare the recorded calls with the
// window's view mode, text and modified state.
class WindowTranscription : public testing::Test
{
protected:
    WindowTranscription()
    {
        // The window fixture is given the address of a member, so the service has to exist for as
        // long as any window may use it.
        f.services.transcription = &service;
        // Describes media that passes the capability checks by default, so a test that expects a
        // refusal must switch off the one thing it is about. FirstLoadPrompt replaces this whole
        // hook.
        f.setUpFake = [](FakeProvider &fake) {
            fake.attributes().hasAudio = true;
            fake.attributes().canTranscribe = true;
            fake.attributes().canPlay = true;
            fake.attributes().canSetPosition = true;
            fake.attributes().canGetPosition = true;
            fake.attributes().hasPreciseTiming = true;
        };
    }

    // A shown window on an existing media file.
    TranscriptWindow *window(const QString &text = {})
    {
        // The file is really written, since a request on a file that is gone stops before any job.
        return f.openShown(f.documentWithMedia(text, f.writeFile(u"talk.mp4"_s)));
    }

    // A shown window whose pane runs a job.
    TranscriptWindow *transcribing(const QString &text = {})
    {
        // Relies on the service's models and configureAnswer being left as they start out; a test
        // that changes them can't expect the pane here. The check is an EXPECT because gtest's
        // ASSERT macros return without a value and don't compile in a function that returns one.
        TranscriptWindow *w = window(text);
        w->handleTranscribeRequest();
        EXPECT_EQ(w->viewMode(), TranscriptWindow::ViewModes::Transcription);
        return w;
    }

    // Declared before the window fixture on purpose: members are destroyed in reverse order, so
    // the fixture goes first while the service it points to is still alive.
    FakeTranscription service;
    WindowFixture f;
};

} // namespace

TEST_F(WindowTranscription, a_confirmed_request_runs_the_job_in_the_pane_over_the_text)
{
    TranscriptWindow *w = window(u"old text"_s);
    EXPECT_TRUE(w->readyToTranscribe());
    EXPECT_EQ(service.panesMade, 0) << "no pane before it is needed";
    w->handleTranscribeRequest();

    const QString media = f.dir.filePath(u"talk.mp4"_s);
    // The service is asked about a plain path, while the pane gets the same file as a URL string,
    // so the two lists differ in form.
    EXPECT_EQ(service.jobsFor, QStringList{media});
    EXPECT_EQ(service.configureParents, QList<QWidget *>{w}) << "Transcribe File over the window";
    ASSERT_NE(service.pane, nullptr);
    EXPECT_EQ(service.pane->processed, QStringList{QUrl::fromLocalFile(media).toString()});
    EXPECT_EQ(w->viewMode(), TranscriptWindow::ViewModes::Transcription);
    EXPECT_TRUE(w->MyTranscript()->isHidden());
    EXPECT_TRUE(w->WhisperContainer()->isVisible());
    EXPECT_TRUE(service.pane->widget()->isVisible());
    // The pane's widget has to fill its container, not merely be visible inside it.
    EXPECT_EQ(service.pane->widget()->size(), w->WhisperContainer()->size());
    EXPECT_TRUE(w->getCurrentContainer()->transcriptionInProgress());
    EXPECT_FALSE(w->readyToTranscribe()) << "the window manager passes over it now";

    // A second request while the pane shows hands the same pane a further job.
    w->handleTranscribeRequest();
    // The pane is made once and kept: two requests give one pane with two processed entries.
    EXPECT_EQ(service.panesMade, 1);
    EXPECT_EQ(service.pane->processed.size(), 2);

    // Closing goes through the pane's own event. It resets the pane, brings the editor back
    // writable and leaves the old text as it was, after which a new request is possible again.
    service.pane->events.closeTranscription();
    EXPECT_EQ(w->viewMode(), TranscriptWindow::ViewModes::Transcript);
    EXPECT_EQ(service.pane->resets, 1);
    EXPECT_FALSE(w->WhisperContainer()->isVisible());
    EXPECT_TRUE(w->MyTranscript()->isVisible());
    EXPECT_FALSE(w->MyTranscript()->isReadOnly());
    EXPECT_TRUE(w->readyToTranscribe());
    EXPECT_EQ(w->MyTranscript()->toPlainText(), u"old text"_s);
}

namespace {

// One way for a request to stop. The fields up to configured set up the situation; modelsWindows
// and jobs are the counts expected afterwards.
struct RequestCase
{
    const char *name;
    bool models;
    // Deleted starts out exactly like File, but the file is removed once the window is open.
    enum Media { File, Deleted, Url, Offline } media;
    // The answer the fake gives to the Transcribe File dialog.
    bool configured;
    int modelsWindows;
    // Counts entries in jobsFor, which are recorded before the dialog is answered, so a cancelled
    // dialog still counts 1.
    int jobs;
};

class TranscribeRequest : public WindowTranscription,
                          public testing::WithParamInterface<RequestCase>
{
};

} // namespace

TEST_P(TranscribeRequest, stops_where_a_check_fails_and_keeps_the_text_editable)
{
    const RequestCase &c = GetParam();
    service.models = c.models;
    service.configureAnswer = c.configured;
    std::unique_ptr<AppDocument> document = f.newDocument(u"words"_s);
    // Points into the document, so the media is set through it before the document is moved into
    // the window.
    TranscriptDocument *transcript = TranscriptDocumentSource::unwrap(*document);
    const QString file = f.writeFile(u"talk.mp4"_s);
    switch (c.media) {
    case RequestCase::File:
    case RequestCase::Deleted:
        transcript->setMedia(MediaReference::newFileReference(file, QString(),
                                                              transcript->services().preferences));
        break;
    case RequestCase::Url:
        transcript->setMedia(MediaReference::newURLReference(
            u"https://example.org/talk.mp4"_s, QString(), transcript->services().preferences));
        break;
    case RequestCase::Offline:
        transcript->setMedia(MediaReference::newOfflineReference(
            u"stopwatch"_s, QString(), transcript->services().preferences));
        break;
    }
    // Setting text and media may mark the document changed; clearing that lets the window open on
    // a document without unsaved changes.
    document->setDirty(false);
    TranscriptWindow *w = f.openShown(std::move(document));
    // Removed only after opening, so the request itself has to notice that the file is gone.
    if (c.media == RequestCase::Deleted)
        QFile::remove(file);

    w->handleTranscribeRequest();
    EXPECT_EQ(service.modelsWindows, c.modelsWindows);
    EXPECT_EQ(service.jobsFor.size(), c.jobs);
    // Holds for the cancelled dialog too: the job is recorded but no pane is made until the dialog
    // is confirmed.
    EXPECT_EQ(service.panesMade, 0);
    EXPECT_EQ(w->viewMode(), TranscriptWindow::ViewModes::Transcript);
    EXPECT_TRUE(w->MyTranscript()->isVisible());
    EXPECT_FALSE(w->MyTranscript()->isReadOnly());
    EXPECT_TRUE(f.runner.messages().isEmpty()) << "nothing visible but the models window";
}

// The rows also fix the order of the checks. In no_model_and_no_file both the model and the media
// are unsuitable, yet the models window is expected once, so models are checked first. The
// unsuitable media rows then expect 0 jobs, and only dialog_cancelled gets as far as 1. The names
// become part of the test names, so they must be unique and use only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Window, TranscribeRequest,
    testing::Values(RequestCase{"no_model", false, RequestCase::File, true, 1, 0},
                    RequestCase{"no_model_and_no_file", false, RequestCase::Offline, true, 1, 0},
                    RequestCase{"web_address", true, RequestCase::Url, true, 0, 0},
                    RequestCase{"offline_timing", true, RequestCase::Offline, true, 0, 0},
                    RequestCase{"file_deleted_since", true, RequestCase::Deleted, true, 0, 0},
                    RequestCase{"dialog_cancelled", true, RequestCase::File, false, 0, 1}),
    [](const testing::TestParamInfo<RequestCase> &info) { return std::string(info.param.name); });

TEST_F(WindowTranscription, the_request_message_reaches_only_the_window_of_its_document)
{
    TranscriptWindow *w = window();
    TranscriptWindow *other = window();
    // Both windows hear the broadcast and both use the same file name, so only the document
    // pointer in the message can tell them apart.
    f.bus.broadcastMessage(ZYL_Message(&f.doc(other), u"transcribe.request"_s));
    EXPECT_EQ(w->viewMode(), TranscriptWindow::ViewModes::Transcript);
    EXPECT_EQ(other->viewMode(), TranscriptWindow::ViewModes::Transcription);
    EXPECT_EQ(service.jobsFor.size(), 1);
}

TEST_F(WindowTranscription, a_recorded_job_shows_at_once_without_the_dialog)
{
    TranscriptWindow *w = window();
    WhisperJob job = WhisperJob::newJobForFile(service.library.jobs(), u"/tmp/old.mp4"_s);
    w->handleOpenWhisper(job);
    EXPECT_EQ(w->viewMode(), TranscriptWindow::ViewModes::Transcription);
    ASSERT_NE(service.pane, nullptr);
    // The recorded job's own media is opened, not the window's file, and nothing is processed
    // again.
    EXPECT_EQ(service.pane->opened, QStringList{job.mediaURL()});
    EXPECT_TRUE(service.configureParents.isEmpty());
    EXPECT_TRUE(service.pane->processed.isEmpty());
}

TEST_F(WindowTranscription, without_transcription_nothing_is_offered_or_shown)
{
    // Set before the window opens, with media that could otherwise be transcribed, so the refusals
    // below come from the service alone.
    service.available = false;
    TranscriptWindow *w = window();
    EXPECT_FALSE(w->transcriptionAvailable());
    EXPECT_FALSE(w->readyToTranscribe());
    EXPECT_FALSE(w->getCurrentContainer()->TranscribeButton()->isVisible());
    WhisperJob job = WhisperJob::newJobForFile(service.library.jobs(), u"/tmp/old.mp4"_s);
    // Even a finished job that needs no new run must not switch the view.
    w->handleOpenWhisper(job);
    EXPECT_EQ(w->viewMode(), TranscriptWindow::ViewModes::Transcript);
}

namespace {

// preference, canTranscribe and answer are the inputs; prompts and jobs are the counts expected
// once the media has loaded.
struct PromptCase
{
    const char *name;
    bool preference;
    bool canTranscribe;
    bool answer;
    int prompts;
    int jobs;
};

class FirstLoadPrompt : public WindowTranscription, public testing::WithParamInterface<PromptCase>
{
};

} // namespace

TEST_P(FirstLoadPrompt, asks_after_new_media_loads_and_runs_the_request_on_yes)
{
    const PromptCase &c = GetParam();
    f.preferences.setPromptToTranscribe(c.preference);
    service.promptAnswer = c.answer;
    const bool canTranscribe = c.canTranscribe;
    // Replaces the fixture's hook before any media is loaded. The flag is captured by value, so
    // the stored function doesn't depend on this test's locals.
    f.setUpFake = [canTranscribe](FakeProvider &fake) {
        fake.attributes().hasAudio = canTranscribe;
        fake.attributes().canTranscribe = canTranscribe;
        fake.attributes().hasPreciseTiming = true;
    };
    // Opened without media, so no question can be due yet.
    TranscriptWindow *w = f.openShown(f.newDocument());
    EXPECT_EQ(service.prompts, 0);
    w->defineMediaFile(f.writeFile(u"voice.wav"_s));
    // The question comes only after the load has been checked. Reading the counts earlier would
    // let the rows that expect 0 pass without proving anything.
    ASSERT_TRUE(waitFor([&] { return f.loadChecked(w); }));
    EXPECT_EQ(service.prompts, c.prompts);
    EXPECT_EQ(service.jobsFor.size(), c.jobs);
}

// switched_off and no_sound would both answer yes, so their 0 jobs can only come from the question
// never being asked; maybe_later is asked once and declines.
INSTANTIATE_TEST_SUITE_P(
    Window, FirstLoadPrompt,
    testing::Values(PromptCase{"transcribe", true, true, true, 1, 1},
                    PromptCase{"maybe_later", true, true, false, 1, 0},
                    PromptCase{"switched_off", false, true, true, 0, 0},
                    PromptCase{"no_sound", true, false, true, 0, 0}),
    [](const testing::TestParamInfo<PromptCase> &info) { return std::string(info.param.name); });

TEST_F(WindowTranscription, opened_media_is_no_new_media_and_asks_nothing)
{
    service.promptAnswer = true;
    TranscriptWindow *w = window();
    // Waits for the same point at which new media would have raised the question, which gives the
    // 0 below its meaning.
    ASSERT_TRUE(waitFor([&] { return f.loadChecked(w); }));
    EXPECT_EQ(service.prompts, 0);
}

// --- what the pane hands back ------------------------------------------------------------------

TEST_F(WindowTranscription, an_empty_document_takes_the_transcript_without_a_question)
{
    TranscriptWindow *w = transcribing();
    service.pane->events.importTranscription(u"[00:00:01.000] Hello.\n[00:00:02.000] Bye."_s);
    EXPECT_TRUE(f.runner.messages().isEmpty());
    EXPECT_EQ(w->MyTranscript()->toPlainText(), u"[00:00:01.000] Hello.\n[00:00:02.000] Bye."_s);
    EXPECT_EQ(w->viewMode(), TranscriptWindow::ViewModes::Transcript);
    EXPECT_TRUE(w->isWindowModified());
}

namespace {

// paneStays stands for an import that did not happen: the pane remains, the text is unchanged and
// the document is unmodified.
struct ImportCase
{
    const char *name;
    DialogAnswer answer;
    QString transcript;
    QString expected;
    bool paneStays;
};

class ImportAnswer : public WindowTranscription, public testing::WithParamInterface<ImportCase>
{
};

} // namespace

TEST_P(ImportAnswer, replaces_appends_or_leaves_everything_and_one_undo_goes_back)
{
    const ImportCase &c = GetParam();
    TranscriptWindow *w = transcribing(u"Old line\nsecond <b>line</b>"_s);
    const QString before = w->MyTranscript()->toPlainText();
    // Queued beforehand, because the question is asked and answered within the importTranscription
    // call.
    f.runner.addAnswer(c.answer);
    service.pane->events.importTranscription(c.transcript);

    // An ASSERT, since first() on an empty list is undefined.
    ASSERT_EQ(f.runner.messages().size(), 1);
    const MessageRequest &asked = f.runner.messages().first();
    EXPECT_EQ(asked.message, u"You have existing text in your document. Should I replace it with "
                             u"the transcription, append the transcription after the existing "
                             u"text, or cancel the import?"_s);
    EXPECT_EQ(asked.title, QString());
    EXPECT_EQ(asked.explanation, QString());
    EXPECT_EQ(asked.actionCaption, u"Replace"_s);
    EXPECT_TRUE(asked.alternateVisible);
    EXPECT_EQ(asked.alternateCaption, u"Append"_s);
    EXPECT_TRUE(asked.cancelVisible);

    EXPECT_EQ(w->MyTranscript()->toPlainText(), c.expected);
    EXPECT_EQ(w->viewMode(), c.paneStays ? TranscriptWindow::ViewModes::Transcription
                                         : TranscriptWindow::ViewModes::Transcript);
    EXPECT_EQ(w->isWindowModified(), !c.paneStays);
    if (!c.paneStays) {
        // Replacing and appending must each be a single undo step; if the removal and the
        // insertion were separate, one undo would leave a half-way text.
        EXPECT_TRUE(w->MyTranscript()->_EditUndo_Action());
        EXPECT_EQ(w->MyTranscript()->toPlainText(), before) << "one Undo";
    }
}

// Append puts a blank line between the texts: the old text, two line breaks, then the new one. An
// empty transcript still replaces, leaving an empty document. Dismissing the question counts as
// cancelling.
INSTANTIATE_TEST_SUITE_P(
    Window, ImportAnswer,
    testing::Values(
        ImportCase{"replace", DialogAnswer::Action, u"[00:00:01.000] <i>New</i>"_s,
                   u"[00:00:01.000] <i>New</i>"_s, false},
        ImportCase{"append", DialogAnswer::Alternate, u"[00:00:01.000] New"_s,
                   u"Old line\nsecond <b>line</b>\n\n[00:00:01.000] New"_s, false},
        ImportCase{"replace_with_nothing", DialogAnswer::Action, QString(), QString(), false},
        ImportCase{"cancel", DialogAnswer::Cancel, u"New"_s, u"Old line\nsecond <b>line</b>"_s,
                   true},
        ImportCase{"dismissed", DialogAnswer::Dismissed, u"New"_s,
                   u"Old line\nsecond <b>line</b>"_s, true}),
    [](const testing::TestParamInfo<ImportCase> &info) { return std::string(info.param.name); });

TEST_F(WindowTranscription, the_imported_codes_are_parsed_at_once)
{
    TranscriptWindow *w = transcribing();
    service.pane->events.importTranscription(u"[00:00:01.000] a [00:00:02.000] b"_s);
    // Without waiting for the style timer: parsed, and the colouring under way or done.
    const SyntaxManager::UpdateState state = w->syntax()->state();
    // Either state will do, as the colouring may or may not have finished by now; any other means
    // the parsing was left for later.
    EXPECT_TRUE(state == SyntaxManager::UpdateState::UpdatingLines
                || state == SyntaxManager::UpdateState::Complete)
        << w->syntax()->getStateDisplay().toStdString();
}

TEST_F(WindowTranscription, a_time_clicked_in_the_result_moves_the_media_and_keeps_the_pane)
{
    TranscriptWindow *w = transcribing();
    FakeProvider *provider = f.fake(w);
    service.pane->events.timecodeClicked(75.5);
    ASSERT_FALSE(provider->seeks.isEmpty());
    EXPECT_DOUBLE_EQ(w->getCurrentContainer()->adjustedCurrentTime().getSeconds(), 75.5);
    EXPECT_EQ(w->viewMode(), TranscriptWindow::ViewModes::Transcription);
    // The count is taken after the valid click, so a seek caused by the NaN would show as one
    // more.
    const qsizetype seeks = provider->seeks.size();
    service.pane->events.timecodeClicked(std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(provider->seeks.size(), seeks) << "no number, no seek";
}

TEST_F(WindowTranscription, the_pane_hears_the_documents_frame_rate)
{
    TranscriptWindow *w = transcribing();
    // The rate is changed while the pane is already open, and then again, so the pane must read it
    // from the document on each call and not keep a copy. The negative value has to come through
    // with its sign.
    f.doc(w).setTimecodeFPS(-29);
    EXPECT_EQ(service.pane->events.currentFrameRate(), -29);
    f.doc(w).setTimecodeFPS(25);
    EXPECT_EQ(service.pane->events.currentFrameRate(), 25);
}
