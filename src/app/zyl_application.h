#pragma once

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QLocalServer;
class QLocalSocket;
class QLockFile;

namespace Qix {

class Scheduler;

/// The application base: collects the launch reports (open, open-document, new-document) and
/// raises them in one fixed order 200 ms after the open report, keeps a single running instance
/// and takes over the document named by a later launch. Subclasses implement the app* events.
/// Qt sends no open-document events on Linux; the program builds them from its command line.
/// Main thread only.
class ZYL_Application : public QObject
{
    Q_OBJECT

public:
    static constexpr int DispatchDelayMs = 200;
    static constexpr int TransferBudgetMs = 5000;
    static constexpr int RelistenDelayMs = 100;
    /// A hand-over message is a command line; anything longer is refused and its connection
    /// dropped, so a stray client cannot make the program hold unbounded data.
    static constexpr qsizetype MaxMessageBytes = 1024 * 1024;
    /// A connection that sends nothing for this long is closed: a later launch sends its line
    /// at once.
    static constexpr int ConnectionIdleMs = 5000;
    /// Connections held at once; a new one beyond them closes the one that waited longest.
    static constexpr int MaxConnections = 8;

    explicit ZYL_Application(Scheduler &scheduler, QObject *parent = nullptr);
    ~ZYL_Application() override;

    // --- launch reports --------------------------------------------------------------------
    /// The open report: the single-instance check first; a later instance hands its command
    /// line over and asks to quit, so it never dispatches its own reports.
    void Event_Open();
    void Event_OpenDocument(const QString &file);
    void Event_NewDocument();
    bool collectsOpenEvents() const { return m_collectOpenEvents; }

    // --- single instance -------------------------------------------------------------------
    /// True for the first instance (which then listens); false when another instance holds
    /// the lock. A lock left by a crashed process is taken over.
    bool checkForOtherInstances();
    void listenForOtherInstances();
    /// Connects and sends this launch's command line, NUL-ended, within one 5 s budget.
    /// True when every byte was written.
    bool transferCommandParams();
    /// Opens the first argument after the program path of one received message.
    void handleCommandParams(const QString &message);
    /// Blanks separate, double quotes group (and are dropped); no escape character.
    static QStringList parseArgs(const QString &commandLine);
    /// The reverse: arguments joined by blanks, those holding a blank (or empty) in quotes.
    static QString joinArgs(const QStringList &arguments);
    QString getSocketPath();
    bool isListening() const;
    /// The hand-over connections held now.
    qsizetype connectionCount() const { return m_pending.size(); }
    /// Tests shorten the idle time.
    void setConnectionIdleMs(int ms) { m_connectionIdleMs = ms; }
    bool isFirstInstance() const { return m_firstInstance; }

    /// What this launch sends; by default the process's arguments, documents made absolute.
    void setCommandLine(const QString &commandLine) { m_commandLine = commandLine; }
    QString commandLine() const { return m_commandLine; }

    /// Hand-over lines go to the debug channel ("qix.app.ipc"), never the log file; tests
    /// may also collect them.
    void setLogSink(std::function<void(const QString &)> sink) { m_logSink = std::move(sink); }

protected:
    virtual QString Event_appMutexName() { return {}; }
    virtual void Event_appNewDocument() {}
    virtual void Event_appOpen() {}
    virtual void Event_appOpenComplete() {}
    virtual void Event_appOpenDocument(const QString &file) { Q_UNUSED(file); }
    virtual QString Event_appSocketLocation() { return {}; }
    /// Asks the framework to end the run with this exit code.
    virtual void requestFrameworkQuit(int exitCode) { Q_UNUSED(exitCode); }

    void log(const QString &line);
    Scheduler &scheduler() const { return m_scheduler; }

private:
    void dispatchEvents();
    void acceptConnections();
    /// Forgets the connection and ends it; it is deleted once it has disconnected.
    void dropConnection(QLocalSocket *socket, const QString &why);
    void transferSocket_DataReceived(QLocalSocket *socket);
    void scheduleRelisten();

    Scheduler &m_scheduler;
    bool m_collectOpenEvents = true;
    bool m_newDocumentRequested = false;
    QStringList m_openDocuments;
    QString m_commandLine;
    std::unique_ptr<QLockFile> m_mutex;
    QLocalServer *m_transferSocket = nullptr;
    QHash<QLocalSocket *, QByteArray> m_pending;
    /// The held connections, oldest first.
    QList<QLocalSocket *> m_arrival;
    int m_connectionIdleMs = ConnectionIdleMs;
    bool m_firstInstance = false;
    bool m_relistenScheduled = false;
    std::function<void(const QString &)> m_logSink;
};

} // namespace Qix
