/*
 * Stands in for the transcription side of a window. The service answers from public fields the
 * test sets beforehand and counts or lists the questions it gets; when the window asks for a pane,
 * it builds the recording one and keeps a plain pointer to it. Through that pointer the test reads
 * the jobs the window passed on and raises the events the window supplied at creation.
 */
#pragma once

#include "library/librarydatabase.h"
#include "transcription/transcriptionservice.h"
#include "transcription/whisperjob.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <memory>

namespace QixTest {

// A transcription pane that records what the window asks of it; the test raises its events as
// the page would.
class FakeTranscriptionPane : public Qix::TranscriptionPane
{
public:
    FakeTranscriptionPane(QWidget *parent, Qix::TranscriptionPaneEvents paneEvents)
        : events(std::move(paneEvents))
        , m_widget(new QWidget(parent))
    {
        m_widget->setObjectName(QStringLiteral("FakeWhisperPane"));
        m_widget->hide();
    }
    // The parent may have destroyed the widget first; the QPointer is then null and the delete
    // does nothing.
    ~FakeTranscriptionPane() override { delete m_widget.data(); }

    QWidget *widget() const override { return m_widget; }
    bool processJob(Qix::WhisperJob job) override
    {
        processed.append(job.mediaURL());
        return true;
    }
    bool openJob(Qix::WhisperJob job) override
    {
        opened.append(job.mediaURL());
        return true;
    }
    void resetView() override { ++resets; }
    void transcriptSettingsChanged() override { ++settingsChanges; }

    Qix::TranscriptionPaneEvents events;
    QStringList processed;
    QStringList opened;
    int resets = 0;
    int settingsChanges = 0;

private:
    QPointer<QWidget> m_widget;
};

// Transcription whose answers the test sets: models, the two dialogs, the models window.
class FakeTranscription : public Qix::TranscriptionService
{
public:
    bool transcriptionAvailable() const override { return available; }
    bool hasAvailableModels() const override { return models; }
    void showModelsWindow() override { ++modelsWindows; }
    std::optional<Qix::WhisperJob> newJobForFile(const QString &mediaFile) override
    {
        jobsFor.append(mediaFile);
        // A real job, built over this fake's own library rather than a canned answer.
        return Qix::WhisperJob::newJobForFile(library.jobs(), mediaFile);
    }
    bool configureJob(Qix::WhisperJob &, QWidget *parent) override
    {
        configureParents.append(parent);
        return configureAnswer;
    }
    bool askToTranscribe(QWidget *) override
    {
        ++prompts;
        return promptAnswer;
    }
    std::unique_ptr<Qix::TranscriptionPane> createPane(QWidget *parent,
                                                       Qix::TranscriptionPaneEvents events) override
    {
        // An unavailable service gives no pane, and pane and panesMade stay as they were.
        if (!available)
            return nullptr;
        auto made = std::make_unique<FakeTranscriptionPane>(parent, std::move(events));
        // Taken before ownership goes to the caller. It names the latest pane only and dangles
        // once the caller destroys that pane.
        pane = made.get();
        ++panesMade;
        return made;
    }

    bool available = true;
    bool models = true;
    bool configureAnswer = true;
    bool promptAnswer = false;
    int modelsWindows = 0;
    int prompts = 0;
    int panesMade = 0;
    QStringList jobsFor;
    QList<QWidget *> configureParents;
    FakeTranscriptionPane *pane = nullptr;
    Qix::LibraryDatabase library{std::nullopt, Qix::LibraryServices()};
};

} // namespace QixTest
