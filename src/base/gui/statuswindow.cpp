/*
 * Shows log lines in a table and seek statistics in labels, on two tabs of one window. Log lines
 * come in through a call that may be made on another thread and is passed on to the window's own;
 * seek figures come from broadcaster messages, which update counters that are then written to the
 * labels in one place. The constructor builds the widgets first and registers for messages last,
 * so the labels exist before a message can arrive. Closing asks an optional guard whether to hide,
 * refuse or really close.
 */
#include "base/gui/statuswindow.h"

#include "base/gui/statuslogmodel.h"
#include "base/zyl_broadcaster.h"
#include "base/zyl_message.h"
#include "controls/gui/exportablelistbehaviour.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTableView>
#include <QThread>
#include <QVBoxLayout>

namespace Qix {

// Places a label at a fixed spot, 100 x 20, with black text whatever the palette says. The page
// has no layout, so captions and values line up only through the coordinates passed in.
static QLabel *makeLabel(QWidget *page, const QString &text, int left, int top,
                         const char *name = nullptr)
{
    auto *label = new QLabel(text, page);
    if (name)
        label->setObjectName(QLatin1String(name));
    label->setGeometry(left, top, 100, 20);
    label->setTextInteractionFlags(Qt::NoTextInteraction);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Qt::black);
    label->setPalette(palette);
    return label;
}

StatusWindow::StatusWindow(ZYL_Broadcaster *broadcaster, QWidget *parent)
    : QMainWindow(parent)
    , m_broadcaster(broadcaster)
{
    setObjectName(QStringLiteral("StatusWindow"));
    setWindowTitle(QStringLiteral("QixNoterra Status"));
    setMinimumSize(240, 180);
    setMaximumSize(32000, 32000);
    resize(680, 480);
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        // Half of the 680 x 480 size set above, which centres the window in the area left free by
        // task bars and docks.
        move(area.center() - QPoint(340, 240));
    }

    QMenu *fileMenu = menuBar()->addMenu(QStringLiteral("&File"));
    QAction *closeAction = fileMenu->addAction(QStringLiteral("&Close Window"));
    closeAction->setObjectName(QStringLiteral("FileClose"));
    closeAction->setShortcut(QKeySequence(QStringLiteral("Ctrl+W")));
    // Goes through close(), so the menu item meets the same guard as the window's close button.
    connect(closeAction, &QAction::triggered, this, [this] { close(); });

    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("TabPanel1"));
    setCentralWidget(m_tabs);

    // Logs
    auto *logsPage = new QWidget(m_tabs);
    auto *logsLayout = new QVBoxLayout(logsPage);
    logsLayout->setContentsMargins(20, 12, 20, 20);
    m_model = new StatusLogModel(this);
    m_list = new QTableView(logsPage);
    m_list->setObjectName(QStringLiteral("MessageList"));
    m_list->setModel(m_model);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setDragEnabled(false);
    m_list->setShowGrid(false);
    m_list->setWordWrap(false);
    m_list->verticalHeader()->hide();
    m_list->verticalHeader()->setDefaultSectionSize(m_list->fontMetrics().height() + 4);
    QHeaderView *header = m_list->horizontalHeader();
    header->setSectionResizeMode(QHeaderView::Fixed);
    header->setSectionsMovable(false);
    header->resizeSection(0, 80);
    header->resizeSection(1, 80);
    // The message column takes the width left by the two 80-pixel columns; with the horizontal
    // scroll bar off, longer text is cut and can be read in the tool tip.
    header->setStretchLastSection(true);
    header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    logsLayout->addWidget(m_list);
    m_tabs->addTab(logsPage, QStringLiteral("Logs"));

    m_rows = ExportableListBehaviour::install(m_list);

    // Media Engine
    auto *mediaPage = new QWidget(m_tabs);
    makeLabel(mediaPage, QStringLiteral("Last seek:"), 20, 12, "LastCaption");
    m_lastLabel = makeLabel(mediaPage, QString(), 132, 12, "LastLabel");
    makeLabel(mediaPage, QStringLiteral("Average seek:"), 20, 44, "AverageCaption");
    m_averageLabel = makeLabel(mediaPage, QString(), 132, 44, "AverageLabel");
    makeLabel(mediaPage, QStringLiteral("Dropped seeks:"), 20, 76, "DropCaption");
    m_dropLabel = makeLabel(mediaPage, QString(), 132, 76, "DropLabel");
    m_resetButton = new QPushButton(QStringLiteral("Reset"), mediaPage);
    m_resetButton->setObjectName(QStringLiteral("ResetButton"));
    m_resetButton->setGeometry(20, 108, 80, 24);
    m_resetButton->setAutoDefault(false);
    m_resetButton->setDefault(false);
    connect(m_resetButton, &QPushButton::clicked, this, [this] { resetSeekData(); });
    m_tabs->addTab(mediaPage, QStringLiteral("Media Engine"));
    m_tabs->setCurrentIndex(0);

    // Fills the value labels, which were created empty.
    resetSeekData();
    if (m_broadcaster) {
        m_broadcaster->addTypeListener(this, nullptr, QStringLiteral("seek.completed"));
        m_broadcaster->addTypeListener(this, nullptr, QStringLiteral("seek.dropped"));
    }
}

StatusWindow::~StatusWindow()
{
    stopListening();
    // Covers a window destroyed without having been closed, so that the broadcaster keeps no
    // pointer to it.
    if (m_broadcaster)
        m_broadcaster->removeListener(this);
}

void StatusWindow::log(const QDateTime &time, const QString &levelName, const QString &category,
                       const QString &message)
{
    // Widgets and the model may be touched only on the window's thread, so a call from there adds
    // the line at once.
    if (QThread::currentThread() == thread()) {
        addLine(time, levelName, category, message);
        return;
    }
    // The lambda holds its own copies, as the caller's strings may be gone when it runs. With this
    // as context, Qt drops the call if the window is destroyed first. A queued line can land after
    // a later one logged directly, so rows are in order of arrival, not strictly of time.
    QMetaObject::invokeMethod(
        this,
        [this, time, levelName, category, message] { addLine(time, levelName, category, message); },
        Qt::QueuedConnection);
}

void StatusWindow::addLine(const QDateTime &time, const QString &levelName, const QString &category,
                           const QString &message)
{
    // The two-argument arg() replaces both places in one pass, so a "%2" inside the category stays
    // as text.
    m_model->appendRow({time.time().toString(QStringLiteral("HH:mm:ss")), levelName,
                        QStringLiteral("[%1] %2").arg(category, message)});
}

void StatusWindow::handleMessage(const ZYL_Message &message)
{
    const QString &type = message.getType();
    // Parameter 1 carries the duration in seconds. Types other than these two are ignored.
    if (type == QLatin1String("seek.completed"))
        seekTime(message.getParam(1).toDouble());
    else if (type == QLatin1String("seek.dropped"))
        droppedSeek();
}

void StatusWindow::seekTime(double seconds)
{
    m_lastSeekTime = seconds;
    // Only completed seeks are counted here, so dropped ones do not pull the average down.
    ++m_seekCount;
    m_totalSeekTime += seconds;
    updateSeekData();
}

void StatusWindow::droppedSeek()
{
    ++m_seekDrops;
    updateSeekData();
}

void StatusWindow::resetSeekData()
{
    m_seekCount = 0;
    m_seekDrops = 0;
    m_totalSeekTime = 0;
    m_lastSeekTime = 0;
    updateSeekData();
}

void StatusWindow::updateSeekData()
{
    m_lastLabel->setText(QString::number(m_lastSeekTime, 'f', 3));
    // A dash stands in while nothing has completed, which also avoids dividing by zero. Seeks of
    // 0.2 and 0.4 seconds show 0.300.
    m_averageLabel->setText(m_seekCount < 1
                                ? QStringLiteral("-")
                                : QString::number(m_totalSeekTime / double(m_seekCount), 'f', 3));
    // Dropped out of all seeks: 2 dropped and 6 completed read "2/8".
    m_dropLabel->setText(QString::number(m_seekDrops) + QLatin1Char('/')
                         + QString::number(m_seekDrops + m_seekCount));
}

QString StatusWindow::selectedRowsText() const
{
    return m_rows->copyText();
}

void StatusWindow::copySelection() const
{
    m_rows->doCopy();
}

void StatusWindow::closeEvent(QCloseEvent *event)
{
    // Without a guard the window hides, so closing it keeps the log and the counters.
    const CloseAction action = m_closeGuard ? m_closeGuard() : CloseAction::Hide;
    switch (action) {
    case CloseAction::Close:
        // A closed window can live on as an object, so it is unregistered here rather than only in
        // the destructor.
        if (m_broadcaster)
            m_broadcaster->removeListener(this);
        event->accept();
        return;
    case CloseAction::Refuse:
        event->ignore();
        return;
    case CloseAction::Hide:
        hide();
        // Ignoring the event tells Qt that the window was not closed. It stays registered and goes
        // on collecting lines and seek figures while hidden.
        event->ignore();
        return;
    }
}

} // namespace Qix
