/*
 * Counts a selection and a whole text on a worker thread and shows the numbers in a small modal
 * table. setText starts the worker and a polling timer, and runModal then enters the event loop in
 * which the timer ticks. The first tick that finds the worker finished copies its counts into the
 * cells. The button, Esc and the close box all lead to dismiss, which ends the worker before
 * hiding the dialog.
 */
#include "window/gui/wordcountdialog.h"

#include "controls/gui/dialogcontrols.h"
#include "controls/gui/edgeanchors.h"
#include "controls/gui/kv_pushbutton.h"
#include "controls/gui/progresswheel.h"
#include "window/gui/wordcountthread.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QTreeWidget>

using namespace Qt::StringLiterals;

namespace Qix {

WordCountDialog::WordCountDialog(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                          | Qt::WindowCloseButtonHint)
{
    setWindowTitle(u"Word Count"_s);
    setModal(true);
    setFixedSize(356, 160);

    mCountList = new QTreeWidget(this);
    mCountList->setObjectName(u"CountList"_s);
    mCountList->setColumnCount(3);
    mCountList->setHeaderLabels({u" "_s, u"Selection"_s, u"Transcript"_s});
    mCountList->setRootIsDecorated(false);
    mCountList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    mCountList->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    mCountList->header()->setSectionResizeMode(QHeaderView::Stretch);
    mCountList->header()->setSectionsMovable(false);
    mCountList->setGeometry(0, 0, 356, 100);
    EdgeAnchors::setLocks(mCountList, AnchorEdge::Left | AnchorEdge::Top | AnchorEdge::Right
                                          | AnchorEdge::Bottom);
    // The row order matters: processThreadResults fills the cells by index, 0 for characters, 1
    // for words and 2 for lines. The dashes stand until then.
    for (const QString &row : {u"Characters"_s, u"Words"_s, u"Lines"_s}) {
        auto *item = new QTreeWidgetItem(mCountList, {row, u"-"_s, u"-"_s});
        for (int column : {1, 2})
            item->setTextAlignment(column, Qt::AlignCenter);
    }
    for (int column : {1, 2})
        mCountList->headerItem()->setTextAlignment(column, Qt::AlignCenter);

    mOKButton = DialogControls::button(this, u"OKButton"_s, u"Close"_s, QRect(256, 120, 80, 20));
    mOKButton->setDefaultRole(true);
    EdgeAnchors::setLocks(mOKButton, AnchorEdge::Right | AnchorEdge::Bottom);
    connect(mOKButton, &QPushButton::clicked, this, &WordCountDialog::dismiss);

    mCountProgress = new ProgressWheel(this);
    mCountProgress->setObjectName(u"CountProgress"_s);
    mCountProgress->setGeometry(20, 123, 16, 16);
    mCountProgress->hide();
    mCountingLabel = DialogControls::label(this, u"CountingLabel"_s, u"Counting..."_s,
                                           QRect(44, 120, 100, 20));
    mCountingLabel->hide();

    mThreadWatcher.setInterval(WatchMs);
    connect(&mThreadWatcher, &QTimer::timeout, this, &WordCountDialog::ThreadWatcher_Action);
}

WordCountDialog::~WordCountDialog()
{
    stopCounting();
}

void WordCountDialog::setText(const QString &selectedText, const QString &fullText)
{
    mCountProgress->show();
    mCountingLabel->show();
    mCounter = std::make_unique<WordCountThread>(selectedText, fullText);
    mCounter->start();
    // Ticks need a running event loop, so they arrive once runModal is in exec(). A count that
    // ends earlier is not missed, because isFinished() stays true.
    mThreadWatcher.start();
}

void WordCountDialog::runModal()
{
    // Read before exec(), while the dialog is not yet the active window itself. Over a frame at x
    // 100 that is 1000 wide, the dialog lands at 100 + (1000 - 356) / 2 = 422.
    if (const QWidget *parent = QApplication::activeWindow()) {
        const QRect over = parent->frameGeometry();
        move(over.x() + (over.width() - width()) / 2, over.y() + (over.height() - height()) / 2);
    }
    exec();
}

void WordCountDialog::ThreadWatcher_Action()
{
    if (mCounter && mCounter->isFinished())
        processThreadResults();
}

void WordCountDialog::processThreadResults()
{
    mCountProgress->hide();
    mCountingLabel->hide();
    mThreadWatcher.stop();
    // No lock is needed, as the finished worker no longer writes these.
    const WordCountThread::Counts &counts = mCounter->counts();
    const QLocale locale;
    const qint64 cells[3][2] = {{counts.selectionChars, counts.totalChars},
                                {counts.selectionWords, counts.totalWords},
                                {counts.selectionLines, counts.totalLines}};
    for (int row = 0; row < 3; ++row) {
        QTreeWidgetItem *item = mCountList->topLevelItem(row);
        item->setText(1, locale.toString(cells[row][0]));
        item->setText(2, locale.toString(cells[row][1]));
    }
}

void WordCountDialog::stopCounting()
{
    // Stopped first, since an interrupted worker also ends up finished and a later tick would show
    // its incomplete counts.
    mThreadWatcher.stop();
    if (mCounter && mCounter->isRunning()) {
        // A running QThread must never be destroyed: stop it and wait for it.
        mCounter->requestInterruption();
        // Blocks the window until the worker next looks at the interruption and returns.
        mCounter->wait();
    }
}

void WordCountDialog::dismiss()
{
    stopCounting();
    // Hiding also ends the exec() loop, so runModal returns.
    hide();
}

void WordCountDialog::reject()
{
    dismiss();
}

void WordCountDialog::closeEvent(QCloseEvent *event)
{
    dismiss();
    event->accept();
}

} // namespace Qix
