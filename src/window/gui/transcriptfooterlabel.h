#pragma once

#include <QLabel>

class QAction;
class QMenu;

namespace Qix {

/// What the footer label reads of its window.
class TranscriptFooterSource
{
public:
    virtual ~TranscriptFooterSource();
    /// The frame-rate code embedded in the media, -1 for none.
    virtual qint64 getMediaFPS() const = 0;
    /// The document's time-code frame-rate code.
    virtual qint64 getFPS() const = 0;
    /// The transcript text's width in pixels.
    virtual int transcriptWidth() const = 0;
};

/// The one-line status label of the document window's toolbar strip: the frame rate time codes
/// are inserted with (noting a media that carries another), or the transcript's width. Its
/// contextual menu and the Transcript menu switch between the two. Main thread.
class TranscriptFooterLabel : public QLabel
{
    Q_OBJECT

public:
    static constexpr int ShowsFrameRate = 1;
    static constexpr int ShowsWidth = 2;

    /// source is not owned and outlives the label.
    TranscriptFooterLabel(TranscriptFooterSource &source, QWidget *parent = nullptr);

    int state() const { return mState; }
    /// A different state is stored and shown; the same one changes nothing.
    void setState(int state);
    bool isState(int state) const { return mState == state; }
    bool showingWidth() const { return mState == ShowsWidth; }
    /// Recomputes the caption (written only when it changed) and the tooltip.
    void updateLabel();

    /// The contextual menu's two items, the one shown checked.
    void Event_ConstructContextualMenu(QMenu &menu);
    /// Switches to the state of the chosen item; false (never handled further).
    bool Event_ContextualMenuAction(const QAction &item);

protected:
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    TranscriptFooterSource &m_source;
    int mState = ShowsFrameRate;
};

} // namespace Qix
