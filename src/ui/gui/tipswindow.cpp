/*
 * Shows one usage tip at a time in a floating tool window, with a counter and two buttons that
 * step through the tips in a ring. The tips are cut from a single text when the window is built,
 * and the list is then only read. The buttons change nothing but a zero-based index into it, and
 * each change is followed by a redraw of label and counter, so the two stay in step. The caller
 * may pass a random function that picks the tip shown first.
 */
#include "ui/gui/tipswindow.h"

#include "controls/gui/edgeanchors.h"
#include "controls/gui/zyl_controls.h"
#include "ui/gui/floatingwindows.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace Qix {

// One tip per line, no line break after the last.
static const char16_t s_tipsText[]
    = u"A fast way to select a media file is to drag it into the document window.\n"
      u"You can easily insert the current time into your transcript via the \"Edit > Insert "
      u"Time\" menu item.\n"
      u"If you click any timecode shown in your transcript, the related movie will "
      u"automatically jump to that time.\n"
      u"Did you know QixNoterra can display web-based movies and audio? Change the media type "
      u"to \"Media URL\" and enter the URL of the movie in the Media URL field.\n"
      u"You can adjust all your timecodes by a fixed amount using the \"Transcript > Adjust "
      u"Timecodes...\" menu item.\n"
      u"The start of your movie does not have to be \"00:00.00\". Use the Start Time field in "
      u"the Select Media Source dialog to change this.\n"
      u"You can click and drag on the timeline to \"scrub\" around in your movie.\n"
      u"Press the tab key to play and pause the media. Press it once to play. Press it again to "
      u"pause. (You can use the \"Edit Shortcuts\" dialog to change the trigger key or the "
      u"play/pause behavior.)\n"
      u"Press control-tab to \"skip back\" several seconds without pausing the movie. (You can "
      u"use the \"Edit Shortcuts\" dialog to change the trigger key or the skip back "
      u"behavior.)\n"
      u"Do you find yourself always entering the same name or phrase? Create a snippet using "
      u"the \"Edit Snippets\" dialog.\n"
      u"Use the \"Edit > Edit Shortcuts...\" menu item to control media playback via the "
      u"keyboard. You can define whatever keyboard shortcuts make sense for you.\n"
      u"Did you know QixNoterra is Unicode-savvy? This means you can transcribe in virtually "
      u"any language.\n"
      u"You can import and export data in XML or tab-delimited formats. Use the \"File > Import "
      u"Text...\" and \"File > Export Text...\" menu items.\n"
      u"You can use the choices in the Help menu to visit the QixNoterra website, ask "
      u"questions, and suggest features.";

QStringList TipsWindow::tips()
{
    // split keeps empty parts, so a line break at the end of the text, or two in a row, would add
    // a blank tip that the counter includes.
    return QString::fromUtf16(s_tipsText).split(u'\n');
}

TipsWindow::TipsWindow(QWidget *shell, const RandomInRange &random)
    : QWidget(shell)
    , m_tips(tips())
{
    setObjectName(u"TipsContents"_s);
    // Laid out at the design size; the anchors follow the shell from there.
    setGeometry(0, 0, DesignWidth, DesignHeight);
    m_tip = ZYL_Controls::createLabel(this, u"MyTip"_s, QString(), QRect(8, 8, 222, 120),
                                      Qt::AlignLeft | Qt::AlignTop);
    m_tip->setWordWrap(true);
    m_tip->setFont(ZYL_Controls::smallSystemFont());
    EdgeAnchors::setLocks(m_tip, AnchorEdge::Left | AnchorEdge::Top | AnchorEdge::Right
                                     | AnchorEdge::Bottom);
    m_counter = ZYL_Controls::createLabel(this, u"Counter"_s, QString(), QRect(72, 133, 54, 19),
                                          Qt::AlignCenter);
    const auto makeButton = [this](const QString &caption, int left, const QString &name) {
        auto *button = new QPushButton(caption, this);
        button->setObjectName(name);
        // Keeps Return from pressing one of these buttons when the shell is a dialog.
        button->setAutoDefault(false);
        button->setGeometry(left, 133, 54, 17);
        return button;
    };
    m_prev = makeButton(u"< prev"_s, 9, u"PrevTipButton"_s);
    m_next = makeButton(u"next >"_s, 133, u"NextTipButton"_s);
    // Not locked at the right or top: the row keeps its size at the lower left, and the tip,
    // locked on all four sides, takes up the extra room.
    for (QWidget *control : {static_cast<QWidget *>(m_counter), static_cast<QWidget *>(m_prev),
                             static_cast<QWidget *>(m_next)})
        EdgeAnchors::setLocks(control, AnchorEdge::Left | AnchorEdge::Bottom);
    connect(m_prev, &QPushButton::clicked, this, &TipsWindow::prevTip);
    connect(m_next, &QPushButton::clicked, this, &TipsWindow::nextTip);

    // As a floating window opens: its small buttons a little lower and taller, the counter with them.
    adjustSmallButtonInFloatingWindow(m_prev);
    adjustSmallButtonInFloatingWindow(m_next);
    m_counter->move(m_counter->x(), m_counter->y() + 2);

    // The highest valid index, 13 for the 14 tips above. It must not be negative, since clamp
    // needs its lower bound at or below the upper one; split returns at least one part, so it is 0
    // or more.
    const qint64 last = m_tips.size() - 1;
    // An empty function means the first tip. A result outside the range is pulled to the nearest
    // end, so 14 becomes 13.
    m_tipIndex = random ? std::clamp<qint64>(random(0, last), 0, last) : 0;
    displayTip();

    if (shell) {
        // The layout makes the contents fill the shell, which must not have a layout already.
        // Without a shell the widget keeps its design size.
        auto *layout = new QVBoxLayout(shell);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(this);
    }
}

void TipsWindow::displayTip()
{
    ZYL_Controls::setText(m_tip, m_tips.value(m_tipIndex));
    // Counts from one for the reader: index 0 of 14 tips reads "1 / 14".
    ZYL_Controls::setText(m_counter, u"%1 / %2"_s.arg(m_tipIndex + 1).arg(m_tips.size()));
}

void TipsWindow::nextTip()
{
    // Past the last tip it starts over: 13 becomes 14, which is above 13, so 0.
    if (++m_tipIndex > m_tips.size() - 1)
        m_tipIndex = 0;
    displayTip();
}

void TipsWindow::prevTip()
{
    // The index has to be signed for this test: from 0 it drops to -1 and wraps to the last tip,
    // 13.
    if (--m_tipIndex < 0)
        m_tipIndex = m_tips.size() - 1;
    displayTip();
}

} // namespace Qix
