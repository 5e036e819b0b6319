#pragma once

#include "base/logwindow.h"
#include "base/zyl_listener.h"

#include <QMainWindow>
#include <QPointer>

#include <functional>

class QLabel;
class QPushButton;
class QTabWidget;
class QTableView;

namespace Qix {

class ExportableListBehaviour;
class StatusLogModel;
class ZYL_Broadcaster;

/// The diagnostics window: the newest 1000 log lines ("Logs") and media seek statistics
/// ("Media Engine"). Made hidden at start-up and fed for the whole run; closing it hides it,
/// only quitting closes it. Log lines may arrive on any thread; they are queued to the window's.
class StatusWindow : public QMainWindow, public LogWindow, public ZYL_Listener
{
    Q_OBJECT

public:
    /// What the close box and File > Close Window do.
    enum class CloseAction { Close, Refuse, Hide };

    /// Subscribes to "seek.completed" and "seek.dropped" from any sender of broadcaster.
    explicit StatusWindow(ZYL_Broadcaster *broadcaster, QWidget *parent = nullptr);
    ~StatusWindow() override;

    /// Decides each close; without one the window hides.
    void setCloseGuard(std::function<CloseAction()> guard) { m_closeGuard = std::move(guard); }

    void log(const QDateTime &time, const QString &levelName, const QString &category,
             const QString &message) override;
    void handleMessage(const ZYL_Message &message) override;

    void resetSeekData();
    void updateSeekData();

    StatusLogModel *logModel() const { return m_model; }
    QTableView *messageList() const { return m_list; }
    QTabWidget *tabPanel() const { return m_tabs; }
    QLabel *lastLabel() const { return m_lastLabel; }
    QLabel *averageLabel() const { return m_averageLabel; }
    QLabel *dropLabel() const { return m_dropLabel; }
    QPushButton *resetButton() const { return m_resetButton; }

    /// The selected rows as copied to the clipboard (the list's shared copy behaviour).
    QString selectedRowsText() const;
    /// Copies the selected rows; with none the clipboard keeps what it had.
    void copySelection() const;

    double lastSeekTime() const { return m_lastSeekTime; }
    qint64 seekCount() const { return m_seekCount; }
    qint64 seekDrops() const { return m_seekDrops; }
    double totalSeekTime() const { return m_totalSeekTime; }

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void addLine(const QDateTime &time, const QString &levelName, const QString &category,
                 const QString &message);
    void seekTime(double seconds);
    void droppedSeek();

    QPointer<ZYL_Broadcaster> m_broadcaster;
    std::function<CloseAction()> m_closeGuard;
    StatusLogModel *m_model = nullptr;
    QTabWidget *m_tabs = nullptr;
    QTableView *m_list = nullptr;
    ExportableListBehaviour *m_rows = nullptr;
    QLabel *m_lastLabel = nullptr;
    QLabel *m_averageLabel = nullptr;
    QLabel *m_dropLabel = nullptr;
    QPushButton *m_resetButton = nullptr;
    double m_lastSeekTime = 0;
    qint64 m_seekCount = 0;
    qint64 m_seekDrops = 0;
    double m_totalSeekTime = 0;
};

} // namespace Qix
