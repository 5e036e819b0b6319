/*
 * Shows one line of status, the frame rate or the transcript width, with a contextual menu to
 * switch between them. The menu's choice goes through setState, which stores it and calls
 * updateLabel to read the source afresh. Nothing here listens to the source and the constructor
 * sets no caption, so the text is right only once updateLabel has run, and again after each change
 * in the source.
 */
#include "window/gui/transcriptfooterlabel.h"

#include "timecode/timecode.h"

#include <QContextMenuEvent>
#include <QMenu>

using namespace Qt::StringLiterals;

namespace Qix {

TranscriptFooterSource::~TranscriptFooterSource() = default;

static const QString s_rateItem = u"Timecode Format"_s;
static const QString s_widthItem = u"Transcript Width"_s;

TranscriptFooterLabel::TranscriptFooterLabel(TranscriptFooterSource &source, QWidget *parent)
    : QLabel(parent)
    , m_source(source)
{
    // The system font at 11 points.
    QFont small = font();
    small.setPointSize(11);
    setFont(small);
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

void TranscriptFooterLabel::setState(int state)
{
    if (state == mState)
        return;
    mState = state;
    updateLabel();
}

void TranscriptFooterLabel::updateLabel()
{
    QString caption;
    if (mState == ShowsFrameRate) {
        const qint64 media = m_source.getMediaFPS();
        const qint64 document = m_source.getFPS();
        caption = TimeCode::frameRateAsString(document);
        // A media rate of -1 means none is embedded, so the note in brackets appears only when the
        // media has a rate and it differs from the document's.
        if (media != -1 && media != document)
            caption += u" (media uses "_s + TimeCode::frameRateAsString(media) + u")"_s;
        setToolTip(u"Timecodes will be inserted using this frame rate. Open Transcript Settings "
                   u"to change this value."_s);
    } else if (mState == ShowsWidth) {
        caption = QString::number(m_source.transcriptWidth()) + u"px"_s;
        setToolTip(u"The current width of the transcript in pixels"_s);
    }
    if (caption != text())
        setText(caption);
}

void TranscriptFooterLabel::Event_ConstructContextualMenu(QMenu &menu)
{
    QAction *rate = menu.addAction(s_rateItem);
    rate->setCheckable(true);
    rate->setChecked(mState == ShowsFrameRate);
    QAction *width = menu.addAction(s_widthItem);
    width->setCheckable(true);
    width->setChecked(mState == ShowsWidth);
}

bool TranscriptFooterLabel::Event_ContextualMenuAction(const QAction &item)
{
    // Items are recognised by their text, so the menu must be built from these same strings; an
    // item with other text leaves the state alone.
    if (item.text() == s_rateItem)
        setState(ShowsFrameRate);
    else if (item.text() == s_widthItem)
        setState(ShowsWidth);
    return false;
}

void TranscriptFooterLabel::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu menu(this);
    Event_ConstructContextualMenu(menu);
    // exec returns null when the menu is dismissed without a choice, and the state then stays.
    if (const QAction *chosen = menu.exec(event->globalPos()))
        Event_ContextualMenuAction(*chosen);
    event->accept();
}

} // namespace Qix
