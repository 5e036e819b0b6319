#pragma once

#include "base/threadsafequeue.h"
#include "controls/syntaxmanager.h"

#include <QPointer>

#include <memory>

namespace Qix {

class AppPreferences;
class TranscriptDOM;
class TranscriptDocument;
class TranscriptSyntaxWindow;

/// The colouring of the transcript: every time code takes the time-code colour of the
/// preferences, everything else the plain style. Parses on a worker thread; every parse also
/// goes to the document window through queue, for its time-code lookups.
///
/// The settings a parse needs (the document's unbracketed-codes flag and frame rate, the
/// colour preferences) are read on the main thread when the parse is launched, so the worker
/// touches neither the document nor the preferences. Main thread, as the base.
class TranscriptSyntaxManager : public SyntaxManager
{
public:
    /// window is reached weakly: when it is a QObject its deletion is noticed, and without a
    /// window the preferences' own time-code settings apply. preferences and the clock are not
    /// owned and outlive the manager.
    TranscriptSyntaxManager(SyntaxText &field, TranscriptSyntaxWindow *window,
                            const AppPreferences &preferences,
                            const MillisecondClock *clock = nullptr);
    ~TranscriptSyntaxManager() override;

    /// Each parse's transcript; the window takes the newest with dequeueTail(). Only the
    /// newest is kept.
    ThreadSafeQueue<std::shared_ptr<TranscriptDOM>> queue;

    /// The time-code colour in the form the runs carry: ARGB, opaque. The preference keeps
    /// its alpha byte inverted (0 is opaque).
    static quint32 runColor(quint32 preferenceColor);

protected:
    void parseFieldPrep() override;
    void parseLinesArray() override;
    void parseLine(LineRecord &record) override;
    void resetTextStyles() override;
    void updateRunStyles() override;

private:
    struct Settings
    {
        bool allowUnbracketed = true;
        qint64 frameRate = 0;
        quint32 color = 0;
        bool coloring = false;
    };
    const TranscriptDocument *document() const;
    void readColors(Settings &settings) const;

    TranscriptSyntaxWindow *m_window;
    QPointer<QObject> m_windowObject;
    bool m_windowIsObject = false;
    const AppPreferences &m_preferences;
    // Written on the main thread before a launch, read by the parse.
    Settings m_launch;
    // Written by the parse; read on the main thread only while no parse runs.
    std::shared_ptr<TranscriptDOM> m_parseDOM;
    qint64 m_nextSpanIndex = 0;
    quint32 m_timecodeColor = 0;
    bool m_timecodeColoring = false;
};

} // namespace Qix
