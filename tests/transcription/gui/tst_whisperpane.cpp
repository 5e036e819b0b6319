// The transcription pane without its web view: the page's messages, the four events, renaming,
// revealing and the messages the pane sends on its own.
#include "base/gui/scripteddialogrunner.h"
#include "library/librarydatabase.h"
#include "panetesting.h"
#include "storage/logcapture.h"
#include "transcription/gui/whisperjobcontainer.h"
#include "transcription/gui/whispertranscriptionpane.h"
#include "transcription/whisperjob.h"

#include "support/printers.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

#include <memory>

using namespace Qix;
using namespace Qt::StringLiterals;
using namespace panetesting;

namespace {

// Runs the pane with its surroundings replaced: messages to the page land in posts, and signals,
// reveals and job dialogs write into the one list events, so a test can compare what happened and
// in which order.
class PaneTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_media = m_dir.filePath(u"my talk.wav"_s);
        QFile media(m_media);
        ASSERT_TRUE(media.open(QIODevice::WriteOnly));
        // Four bytes are enough, as the tests that use this file need it to exist and do not
        // transcode it.
        media.write("RIFF");
    }

    // Points the pane at the recorders of this fixture. The post sink takes the messages meant for
    // the page, so no web view is involved, and the short retry delay keeps the tests quick.
    WhisperPaneRoles roles()
    {
        WhisperPaneRoles r;
        r.dialogs = &dialogs;
        r.jobDialogs = &jobDialogs;
        r.nameQuestion = &question;
        r.previewHost = &host;
        r.reveal = [this](const QUrl &address) { events.append(u"reveal: "_s + address.toString()); };
        r.postSink = [this](const QJsonObject &message) { posts.append(message); };
        r.processing.retryDelayMs = 10;
        return r;
    }
    // Creates the pane at the first call and returns the same one afterwards, so the signals are
    // connected once and each event is recorded once.
    WhisperJobContainer &pane()
    {
        if (!m_pane) {
            m_pane = std::make_unique<WhisperJobContainer>(roles());
            QObject::connect(m_pane.get(), &WhisperJobContainer::closeTranscription,
                             [this] { events.append(u"close"_s); });
            QObject::connect(m_pane.get(), &WhisperJobContainer::importTranscription,
                             [this](const QString &text) { events.append(u"import: "_s + text); });
            QObject::connect(m_pane.get(), &WhisperJobContainer::timecodeClicked,
                             [this](double seconds) {
                                 events.append(u"timecode: "_s + QString::number(seconds));
                             });
        }
        return *m_pane;
    }
    // Makes a job that has no row in the library yet; a test that needs a row saves it. Without an
    // argument it uses the existing media file.
    WhisperJob job(const QString &media = {})
    {
        return WhisperJob::newJobForFile(library.jobs(), media.isEmpty() ? m_media : media);
    }
    QStringList postNames() const
    {
        QStringList out;
        for (const QJsonObject &post : posts)
            out.append(post.value(u"name"_s).toString());
        return out;
    }
    /// The boxes the pane showed, by their text.
    QStringList boxes() const
    {
        QStringList out;
        for (const MessageRequest &request : dialogs.messages())
            out.append(request.message);
        return out;
    }

    QTemporaryDir m_dir;
    QString m_media;
    LibraryDatabase library{std::nullopt, LibraryServices()};
    ScriptedDialogRunner dialogs;
    QStringList events;
    // Writes into events, which is declared above it and so exists before it and outlives it.
    RecordingJobDialogs jobDialogs{events};
    ScriptedQuestion question;
    RecordingPreviewHost host;
    QList<QJsonObject> posts;
    // Declared last and therefore destroyed first, while the lists, dialogs and host its roles
    // point to still exist.
    std::unique_ptr<WhisperJobContainer> m_pane;
};

// --- page messages --------------------------------------------------------------------------

struct MessageCase
{
    const char *name;
    QString message; ///< the page's message as JSON text
    // In the text form the fixture records, for example a timecode of 12.5 as "timecode: 12.5". An
    // empty list means that the message must have no effect outside the pane.
    QStringList events;
    QStringList boxes;
    bool warned; ///< logged as ignored
};

class PageMessage : public PaneTest, public testing::WithParamInterface<MessageCase>
{
};

TEST_P(PageMessage, acts_by_its_name_and_ignores_bad_members)
{
    const MessageCase &c = GetParam();
    LogCapture log;
    // The view messages carry only their text, so a job has to be open to supply the name that the
    // expected events contain.
    ASSERT_TRUE(pane().openJob(job()));
    pane().handlePageMessage(QJsonDocument::fromJson(c.message.toUtf8()).object());
    EXPECT_EQ(events, c.events);
    EXPECT_EQ(boxes(), c.boxes);
    // Counts exactly: a bad message is logged once, and a good one or one with an unknown name
    // leaves no such line.
    EXPECT_EQ(log.countContaining(u"WARN [whisper] Page message"_s), c.warned ? 1 : 0);
}

// Two kinds of refusal are told apart. A known message with a missing or wrongly typed member is
// dropped with a warning in the log, and the text "12.5" is not turned into a number. An unknown
// name is shown to the user in a box instead.
INSTANTIATE_TEST_SUITE_P(
    Transcription, PageMessage,
    testing::Values(
        MessageCase{"close", uR"({"name":"closeTranscript"})"_s, {u"close"_s}, {}, false},
        MessageCase{"names_ignore_letter_case", uR"({"name":"CLOSETRANSCRIPT"})"_s, {u"close"_s},
                    {}, false},
        MessageCase{"export_hands_the_text_over_unchanged",
                    uR"({"name":"exportTranscript","rate":25,"transcript":"[00:00:01.00] Hi\n"})"_s,
                    {u"import: [00:00:01.00] Hi\n"_s}, {}, false},
        MessageCase{"export_without_rate", uR"({"name":"exportTranscript","transcript":"x"})"_s,
                    {}, {}, true},
        MessageCase{"export_with_a_number_for_text",
                    uR"({"name":"exportTranscript","rate":25,"transcript":5})"_s, {}, {}, true},
        MessageCase{"timecode", uR"({"name":"timecodeClicked","seconds":12.5})"_s,
                    {u"timecode: 12.5"_s}, {}, false},
        MessageCase{"timecode_as_text", uR"({"name":"timecodeClicked","seconds":"12.5"})"_s, {},
                    {}, true},
        MessageCase{"view_log", uR"({"name":"viewLog","log":"line 1\nline 2"})"_s,
                    {u"log: my talk.wav: line 1\nline 2"_s}, {}, false},
        MessageCase{"view_raw_output", uR"({"name":"viewRawOutput","output":"[00:00] a"})"_s,
                    {u"output: my talk.wav: [00:00] a"_s}, {}, false},
        MessageCase{"view_raw_data", uR"({"name":"viewRawData","data":{"transcription":[]}})"_s,
                    {uR"(data: my talk.wav: {"transcription":[]})"_s}, {}, false},
        MessageCase{"view_raw_data_not_an_object", uR"({"name":"viewRawData","data":"{}"})"_s,
                    {}, {}, true},
        MessageCase{"view_log_without_log", uR"({"name":"viewLog"})"_s, {}, {}, true},
        MessageCase{"unknown_name", uR"({"name":"viewStats"})"_s, {},
                    {u"Unknown message: viewStats"_s}, false},
        MessageCase{"no_name", uR"({"log":"x"})"_s, {}, {}, true},
        MessageCase{"cancel_while_nothing_runs", uR"({"name":"cancelProcessing"})"_s, {}, {},
                    false}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(PaneTest, debug_lines_of_the_page_go_to_the_log)
{
    LogCapture log;
    // Needs no open job: the line is passed to the log under the page's own category, webui.
    pane().handlePageMessage({{u"name"_s, u"debugLog"_s}, {u"message"_s, u"rendered 3"_s}});
    EXPECT_EQ(log.countContaining(u"DEBUG [webui] rendered 3"_s), 1);
}

// --- renaming ----------------------------------------------------------------------------------

TEST_F(PaneTest, a_rename_asks_after_a_moment_and_saves_a_job_that_has_a_row)
{
    WhisperJob saved = job();
    // Saving first gives the job a row and an id, which is what makes the rename below write to
    // the library.
    ASSERT_TRUE(saved.save());
    ASSERT_TRUE(pane().openJob(saved));
    question.reply = u" Kept as typed "_s;
    pane().handlePageMessage({{u"name"_s, u"renameJob"_s}});
    // The handler has returned but the question is still to come, so it is not asked from inside
    // the page's message. It appears once the event loop runs, which the next line does.
    EXPECT_TRUE(question.questions.isEmpty()) << "asked only after the page's click is done";
    ASSERT_TRUE(QTest::qWaitFor([&] { return !question.questions.isEmpty(); }, 30000));
    EXPECT_EQ(question.questions, QStringList{u"Edit Job Name | New Job Name | my talk.wav"_s});
    // The spaces around the reply are kept, in the open job, in the message to the page and in the
    // stored row.
    EXPECT_EQ(pane().job()->name(), u" Kept as typed "_s);
    EXPECT_EQ(compact(posts.last()), uR"({"jobName":" Kept as typed ","name":"jobNameChanged"})"_s);
    // Reads the job afresh from the table, so the name found is the stored one and not that of the
    // object in memory. The check after it asks two things: that the query worked and that it
    // found a row.
    const Result<std::optional<WhisperJob>> row
        = WhisperJob::getJobByID(library.jobs(), saved.dbObject().id());
    ASSERT_TRUE(row && *row);
    EXPECT_EQ((*row)->name(), u" Kept as typed "_s);
}

TEST_F(PaneTest, an_empty_or_cancelled_rename_changes_nothing_and_a_new_job_is_not_saved)
{
    ASSERT_TRUE(pane().openJob(job()));
    // The first reply is a confirmed question with no text, the second a cancelled one. Both must
    // leave the name alone and send nothing to the page.
    for (const std::optional<QString> &reply : {std::optional<QString>(QString()),
                                                std::optional<QString>()}) {
        question.reply = reply;
        // Called directly, the rename asks at once, so no waiting is needed here.
        pane().renameJob();
        EXPECT_EQ(pane().job()->name(), u"my talk.wav"_s);
    }
    EXPECT_TRUE(posts.isEmpty());
    question.reply = u"Renamed"_s;
    pane().renameJob();
    EXPECT_EQ(pane().job()->name(), u"Renamed"_s);
    // The new name lives in the open job only. A rename must not create a row for a job that has
    // none.
    EXPECT_EQ(library.jobs().getAll()->size(), 0) << "its row comes when the job ends";
}

// --- revealing --------------------------------------------------------------------------------

TEST_F(PaneTest, reveal_shows_only_the_jobs_own_file_and_only_when_it_exists)
{
    ASSERT_TRUE(pane().openJob(job()));
    // The path sent by the page is ignored. The address comes from the open job, and it names the
    // folder that holds the media file, not the file itself.
    pane().handlePageMessage(
        {{u"name"_s, u"revealMediaFile"_s}, {u"path"_s, u"/etc/passwd"_s}});
    EXPECT_EQ(events, QStringList{u"reveal: "_s + QUrl::fromLocalFile(m_dir.path()).toString()});
    events.clear();
    // This file was never created, so there is nothing to reveal and the request has to end
    // without an event.
    ASSERT_TRUE(pane().openJob(job(m_dir.filePath(u"gone.wav"_s))));
    pane().handlePageMessage({{u"name"_s, u"revealMediaFile"_s}});
    EXPECT_TRUE(events.isEmpty());
}

// --- what the pane sends ----------------------------------------------------------------------

TEST_F(PaneTest, frame_rate_comes_from_the_window_or_is_0_and_waits_for_the_page)
{
    WhisperJob done = job();
    // A job that already has a transcript opens as a result, so no processing starts in this test.
    done.setTranscript(uR"({"transcription": []})"_s);
    ASSERT_TRUE(pane().openJob(done));
    pane().transcriptSettingsChanged();
    EXPECT_TRUE(posts.isEmpty()) << "nothing before the page has loaded";
    // Only now is the result sent, together with the rate. Nobody is connected to the rate signal
    // yet, so it stays at 0.
    pane().handlePageReady();
    EXPECT_EQ(posts.last().value(u"name"_s), u"jobSuccess"_s);
    EXPECT_EQ(posts.last().value(u"rate"_s).toInteger(), 0) << "no window answers";

    // A negative rate must reach the page with its sign. From here on the pane has an answer to
    // its question.
    QObject::connect(&pane(), &WhisperJobContainer::currentFrameRate,
                     [](qint64 &rate) { rate = -29; });
    pane().transcriptSettingsChanged();
    EXPECT_EQ(compact(posts.last()), uR"({"name":"setFrameRate","rate":-29})"_s);
    pane().resetView();
    EXPECT_EQ(compact(posts.last()), uR"({"name":"reset"})"_s);
    // A reload shows the result again.
    pane().handlePageReady();
    // The reset cleared the page but not the pane's job, so a page that reports ready again gets
    // the same result. The rate is now -29 where the first load had 0, so it is asked for anew at
    // each load.
    EXPECT_EQ(posts.last().value(u"name"_s), u"jobSuccess"_s);
    EXPECT_EQ(posts.last().value(u"rate"_s).toInteger(), -29);
}

TEST_F(PaneTest, the_pages_cancel_ends_a_running_job_once)
{
    const QString fifo = m_dir.filePath(u"stream.mp4"_s);
    // Opening a named pipe for reading waits until somebody writes to it, and nobody does. The job
    // therefore stays in transcoding until it is cancelled, and the test does not depend on
    // timing.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    QSignalSpy ended(&pane(), &WhisperJobContainer::jobEnded);
    pane().handlePageReady();
    ASSERT_TRUE(pane().processJob(job(fifo)));
    ASSERT_EQ(pane().state(), JobState::Transcoding);
    // A running job may not be replaced by opening another one.
    EXPECT_FALSE(pane().openJob(job()));
    pane().handlePageMessage({{u"name"_s, u"cancelProcessing"_s}});
    // The second cancel finds nothing running. A pane that handled it again would end the job
    // twice and send a second jobFailure.
    pane().handlePageMessage({{u"name"_s, u"cancelProcessing"_s}});
    EXPECT_EQ(pane().state(), JobState::Cancelled);
    EXPECT_EQ(ended.count(), 1);
    EXPECT_EQ(postNames().count(u"jobFailure"_s), 1);
    // A cancelled job gets its row too, when it ends, and since it ended once there is one row.
    EXPECT_EQ(library.jobs().getAll()->size(), 1);
    EXPECT_TRUE(boxes().isEmpty());
}

// --- as the transcription service hands it out ------------------------------------------------

TEST_F(PaneTest, the_services_pane_is_a_hidden_child_whose_events_reach_the_window)
{
    QWidget window;
    QStringList heard;
    // Hides the fixture's list of the same name. In this test the signals go through these
    // callbacks into heard, the way a document window would receive them.
    TranscriptionPaneEvents events;
    events.closeTranscription = [&] { heard.append(u"close"_s); };
    events.importTranscription = [&](const QString &text) { heard.append(u"import: "_s + text); };
    events.timecodeClicked = [&](double s) { heard.append(u"at "_s + QString::number(s)); };
    events.currentFrameRate = [] { return qint64(30); };
    auto pane = std::make_unique<WhisperTranscriptionPane>(roles(), &window, events);
    ASSERT_NE(pane->container(), nullptr);
    EXPECT_EQ(pane->widget()->parentWidget(), &window);
    // The window itself is not shown, so isVisible would be false in any case. This form shows
    // that the widget would stay hidden even if the window appeared.
    EXPECT_FALSE(pane->widget()->isVisibleTo(&window));

    WhisperJob done = job();
    done.setTranscript(uR"({"transcription": []})"_s);
    ASSERT_TRUE(pane->openJob(done));
    pane->container()->handlePageReady();
    // The rate of 30 comes from the currentFrameRate callback, which shows that the one event
    // returning a value is connected as well.
    EXPECT_EQ(posts.last().value(u"rate"_s).toInteger(), 30);
    WhisperJobContainer &container = *pane->container();
    container.handlePageMessage({{u"name"_s, u"closeTranscript"_s}});
    container.handlePageMessage(
        {{u"name"_s, u"exportTranscript"_s}, {u"rate"_s, 30}, {u"transcript"_s, u"t"_s}});
    container.handlePageMessage({{u"name"_s, u"timecodeClicked"_s}, {u"seconds"_s, 2.5}});
    // The parentheses around the list are needed, because the macro would otherwise take its
    // commas as separators between arguments.
    EXPECT_EQ(heard, (QStringList{u"close"_s, u"import: t"_s, u"at 2.5"_s}));
    pane->resetView();
    EXPECT_EQ(compact(posts.last()), uR"({"name":"reset"})"_s);

    // Whichever goes first, the pane or its window, nothing is deleted twice.
    const QPointer<QWidget> widget = pane->widget();
    // The pane goes first here and takes its widget with it, which the guarded pointer shows by
    // turning null. The window must not delete the widget again when it goes.
    pane.reset();
    EXPECT_TRUE(widget.isNull());
    auto second = std::make_unique<WhisperTranscriptionPane>(roles(), &window,
                                                             TranscriptionPaneEvents());
    // The opposite order: the widget is deleted while the pane lives on, as happens when a window
    // deletes its children. The pane must notice, give no container and refuse a job instead of
    // using the deleted widget.
    delete second->widget();
    EXPECT_EQ(second->container(), nullptr);
    EXPECT_FALSE(second->processJob(job()));
}

} // namespace
