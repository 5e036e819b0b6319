#pragma once

#include <QtGlobal>

QT_BEGIN_NAMESPACE
class QWidget;
QT_END_NAMESPACE

namespace Qix {

class MediaClock;
class MediaProvider;

/// What the media pane asks of the document window that holds it. The window implements it
/// and outlives its pane; tests fake it. Main thread only.
class MediaPaneHost
{
public:
    virtual ~MediaPaneHost();

    /// A click on the time display: stamp the current media time into the transcript.
    virtual void insertCurrentTime() = 0;
    /// An Alt-click on the time display: the go-to-time dialog.
    virtual void doGoTime() = 0;
    /// A click on the title, or on the overlay while no media is defined: choose the media.
    virtual void showDefineMedia() = 0;
    /// Every provider event the pane hears (and its own 1 and 30), after the time bar had it.
    virtual void providerEvent(MediaProvider *provider, int eventCode) = 0;
    /// The window the pane's dialogs run over; may be null.
    virtual QWidget *dialogParent() = 0;
    /// Whether automatic transcription can run here. While it cannot, the Transcribe button
    /// stays hidden and Transcribe Media disabled.
    virtual bool transcriptionAvailable() const;
    /// The clock of the pane's providers, rate throttle and timeline; the system's unless the
    /// host gives another (tests). It must outlive the pane.
    virtual const MediaClock &mediaClock() const;
};

} // namespace Qix
