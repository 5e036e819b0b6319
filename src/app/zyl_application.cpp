#include "app/zyl_application.h"

#include "app/scheduler.h"
#include "base/logger.h"
#include "base/privatefiles.h"
#include "base/util/textutilities.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QLoggingCategory>
#include <QSysInfo>
#include <QThread>
#include <QTimer>

namespace Qix {

Q_LOGGING_CATEGORY(lcIpc, "qix.app.ipc", QtWarningMsg)

static QString defaultCommandLine()
{
    // A second launch may run in another folder: documents go over as absolute paths.
    QStringList arguments = QCoreApplication::arguments();
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QFileInfo info(arguments.at(i));
        if (!arguments.at(i).isEmpty() && info.exists())
            arguments[i] = info.absoluteFilePath();
    }
    return ZYL_Application::joinArgs(arguments);
}

ZYL_Application::ZYL_Application(Scheduler &scheduler, QObject *parent)
    : QObject(parent)
    , m_scheduler(scheduler)
    , m_commandLine(defaultCommandLine())
{}

ZYL_Application::~ZYL_Application()
{
    if (m_transferSocket)
        m_transferSocket->close();
}

void ZYL_Application::log(const QString &line)
{
    qCInfo(lcIpc).noquote() << line;
    if (m_logSink)
        m_logSink(line);
}

// --- launch reports -----------------------------------------------------------------------

void ZYL_Application::Event_Open()
{
    if (!checkForOtherInstances()) {
        transferCommandParams();
        requestFrameworkQuit(0);
        return;
    }
    // Qt's quit-on-last-window stays off for the whole run: the program decides itself when
    // to quit, so neither the splash nor a lone dialog can end it.
    m_collectOpenEvents = true;
    m_scheduler.callLater(DispatchDelayMs, this, QStringLiteral("dispatchEvents"),
                          [this] { dispatchEvents(); });
}

void ZYL_Application::Event_OpenDocument(const QString &file)
{
    if (m_collectOpenEvents)
        m_openDocuments.append(file);
    else
        Event_appOpenDocument(file);
}

void ZYL_Application::Event_NewDocument()
{
    if (m_collectOpenEvents)
        m_newDocumentRequested = true;
    else
        Event_appNewDocument();
}

void ZYL_Application::dispatchEvents()
{
    m_collectOpenEvents = false;
    Event_appOpen();
    const QStringList documents = m_openDocuments;
    for (const QString &file : documents)
        Event_appOpenDocument(file);
    m_openDocuments.clear();
    if (m_newDocumentRequested)
        Event_appNewDocument();
    m_newDocumentRequested = false;
    Event_appOpenComplete();
}

// --- single instance ----------------------------------------------------------------------

QString ZYL_Application::getSocketPath()
{
    return QDir::toNativeSeparators(Event_appSocketLocation());
}

static bool lockHeldOnAnotherMachine(const QLockFile &lock)
{
    qint64 pid = 0;
    QString hostname;
    QString application;
    return lock.getLockInfo(&pid, &hostname, &application) && !hostname.isEmpty()
           && hostname != QSysInfo::machineHostName();
}

bool ZYL_Application::checkForOtherInstances()
{
    if (!m_mutex) {
        const QFileInfo socket(getSocketPath());
        QString name = Event_appMutexName();
        if (name.isEmpty())
            name = QStringLiteral("instance");
        m_mutex = std::make_unique<QLockFile>(socket.absolutePath() + QLatin1Char('/') + name
                                              + QStringLiteral(".lock"));
        // Never stale by age: only a lock whose process is gone is taken over.
        m_mutex->setStaleLockTime(0);
    }
    m_firstInstance = m_mutex->isLocked() || m_mutex->tryLock(0);
    if (!m_firstInstance && m_mutex->error() == QLockFile::LockFailedError
        && lockHeldOnAnotherMachine(*m_mutex)) {
        // A lock written under another host name (a renamed machine, a shared home folder) can
        // never be checked for a live owner, and no program there can take a hand-over through
        // a socket here: it must not block this launch for good.
        log(QStringLiteral("Instance lock of another machine taken over"));
        m_mutex->removeStaleLockFile();
        m_firstInstance = m_mutex->tryLock(0);
    }
    if (!m_firstInstance && m_mutex->error() != QLockFile::LockFailedError) {
        // No usable settings folder: no other instance can be found there either, and a
        // launch must not give its document to nobody.
        log(QStringLiteral("Instance lock unavailable: error ")
            + QString::number(int(m_mutex->error())));
        m_firstInstance = true;
    }
    if (m_firstInstance) {
        // The lock lives in the settings folder, whose files are its owner's alone.
        PrivateFiles::followFolder(m_mutex->fileName());
        log(QStringLiteral("First instance launched: ") + m_commandLine);
        listenForOtherInstances();
    } else {
        log(QStringLiteral("Second instance launched: ") + m_commandLine);
    }
    return m_firstInstance;
}

void ZYL_Application::listenForOtherInstances()
{
    m_relistenScheduled = false;
    if (!m_transferSocket) {
        m_transferSocket = new QLocalServer(this);
        m_transferSocket->setSocketOptions(QLocalServer::UserAccessOption);
        connect(m_transferSocket, &QLocalServer::newConnection, this,
                &ZYL_Application::acceptConnections);
    }
    if (m_transferSocket->isListening())
        return;
    const QString path = getSocketPath();
    log(QStringLiteral("Instance listening at ") + path);
    // We hold the instance lock, so a socket file still there was left by a crashed run.
    QLocalServer::removeServer(path);
    if (!m_transferSocket->listen(path)) {
        log(QStringLiteral("IPC error ") + QString::number(int(m_transferSocket->serverError())));
        scheduleRelisten();
    }
}

bool ZYL_Application::isListening() const
{
    return m_transferSocket && m_transferSocket->isListening();
}

void ZYL_Application::scheduleRelisten()
{
    if (m_relistenScheduled)
        return;
    m_relistenScheduled = true;
    m_scheduler.callLater(RelistenDelayMs, this, QStringLiteral("listenForOtherInstances"),
                          [this] { listenForOtherInstances(); });
}

void ZYL_Application::acceptConnections()
{
    while (QLocalSocket *socket = m_transferSocket->nextPendingConnection()) {
        socket->setParent(this);
        // A peer that connects and waits holds its buffer; past the cap the one that waited
        // longest goes, so that a real launch still gets through.
        while (m_arrival.size() >= MaxConnections)
            dropConnection(m_arrival.first(), QStringLiteral("IPC connection dropped: too many"));
        m_pending.insert(socket, {});
        m_arrival.append(socket);
        auto *idle = new QTimer(socket);
        idle->setSingleShot(true);
        idle->setInterval(m_connectionIdleMs);
        connect(idle, &QTimer::timeout, this, [this, socket] {
            dropConnection(socket, QStringLiteral("IPC connection idle: closed"));
        });
        idle->start();
        connect(socket, &QLocalSocket::readyRead, this, [this, socket, idle] {
            idle->start();
            transferSocket_DataReceived(socket);
        });
        connect(socket, &QLocalSocket::errorOccurred, this,
                [this, socket](QLocalSocket::LocalSocketError error) {
                    // A closed peer is how every sender ends; anything else is logged. Either
                    // way only this connection ends: the server keeps listening.
                    if (error != QLocalSocket::PeerClosedError)
                        log(QStringLiteral("IPC error ") + QString::number(int(error)));
                    socket->disconnectFromServer();
                });
        connect(socket, &QLocalSocket::disconnected, this, [this, socket] {
            transferSocket_DataReceived(socket);
            m_pending.remove(socket);
            m_arrival.removeAll(socket);
            socket->deleteLater();
        });
        if (socket->bytesAvailable() > 0)
            transferSocket_DataReceived(socket);
    }
    // The server may have stopped (resource errors); listen again rather than go deaf.
    if (!m_transferSocket->isListening())
        scheduleRelisten();
}

void ZYL_Application::transferSocket_DataReceived(QLocalSocket *socket)
{
    auto it = m_pending.find(socket);
    if (it == m_pending.end())
        return;
    for (;;) {
        it = m_pending.find(socket);
        if (it == m_pending.end())
            return;
        // Never more than one message's worth (and its NUL) is held for a connection.
        const qsizetype room = MaxMessageBytes + 1 - it.value().size();
        if (room > 0 && socket->bytesAvailable() > 0)
            it.value().append(socket->read(room));
        const qsizetype end = it.value().indexOf('\0');
        if (end < 0 && it.value().size() <= MaxMessageBytes)
            return;
        if (end < 0 || end > MaxMessageBytes) {
            const QString refusal
                = QStringLiteral("IPC message over %1 bytes refused; connection dropped")
                      .arg(MaxMessageBytes);
            log(refusal);
            Logger::warning(QStringLiteral("ipc"), refusal);
            dropConnection(socket, QString());
            return;
        }
        const QString message = QString::fromUtf8(it.value().left(end));
        it.value().remove(0, end + 1);
        // Acted on from the event loop, never inside the socket's signal: opening a document
        // may show a dialog, whose event loop can end and delete this connection under it.
        QMetaObject::invokeMethod(
            this, [this, message] { handleCommandParams(message); }, Qt::QueuedConnection);
    }
}

void ZYL_Application::dropConnection(QLocalSocket *socket, const QString &why)
{
    if (!m_pending.contains(socket))
        return;
    if (!why.isEmpty())
        log(why);
    m_pending.remove(socket);
    m_arrival.removeAll(socket);
    // Quietly: what it sent so far is no message.
    socket->disconnect(this);
    socket->abort();
    socket->deleteLater();
}

bool ZYL_Application::transferCommandParams()
{
    QDeadlineTimer budget(TransferBudgetMs);
    QLocalSocket socket;
    const QString path = getSocketPath();
    // The first instance may be between taking its lock and listening: keep trying.
    for (;;) {
        socket.connectToServer(path);
        if (socket.waitForConnected(int(qMax<qint64>(1, budget.remainingTime()))))
            break;
        if (budget.hasExpired())
            return false;
        socket.abort();
        QThread::msleep(50);
        if (budget.hasExpired())
            return false;
    }
    log(QStringLiteral("Sending command params: ") + m_commandLine);
    QByteArray message = m_commandLine.toUtf8();
    message.append('\0');
    socket.write(message);
    while (socket.bytesToWrite() > 0 && !budget.hasExpired())
        socket.waitForBytesWritten(int(qMax<qint64>(1, budget.remainingTime())));
    const bool sent = socket.bytesToWrite() == 0;
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState)
        socket.waitForDisconnected(int(qMax<qint64>(1, budget.remainingTime())));
    return sent;
}

void ZYL_Application::handleCommandParams(const QString &message)
{
    log(QStringLiteral("received command params: ") + message);
    const QStringList arguments = parseArgs(message);
    if (arguments.size() < 2)
        return;
    const QString argument = arguments.at(1);
    if (argument.isEmpty() || argument.contains(QChar::ReplacementCharacter)) {
        log(TextUtilities::formatString(QStringLiteral("Could not open {}: {}"), argument,
                                        argument.isEmpty() ? QStringLiteral("empty path")
                                                           : QStringLiteral("not valid UTF-8")));
        return;
    }
    const QFileInfo info(QDir::fromNativeSeparators(argument));
    if (!info.isAbsolute()) {
        log(TextUtilities::formatString(QStringLiteral("Could not open {}: {}"), argument,
                                        QStringLiteral("not an absolute path")));
        return;
    }
    if (!info.exists())
        return;
    Event_appOpenDocument(info.canonicalFilePath());
}

QStringList ZYL_Application::parseArgs(const QString &commandLine)
{
    QStringList arguments;
    QString current;
    QChar delimiter = QLatin1Char(' ');
    for (const QChar c : commandLine) {
        if (c == QLatin1Char('"')) {
            delimiter = delimiter == QLatin1Char('"') ? QLatin1Char(' ') : QLatin1Char('"');
        } else if (c != delimiter) {
            current.append(c);
        } else {
            arguments.append(current);
            current.clear();
        }
    }
    if (!current.isEmpty())
        arguments.append(current);
    return arguments;
}

QString ZYL_Application::joinArgs(const QStringList &arguments)
{
    QStringList parts;
    for (const QString &argument : arguments) {
        if (argument.isEmpty() || argument.contains(QLatin1Char(' ')))
            parts.append(QLatin1Char('"') + argument + QLatin1Char('"'));
        else
            parts.append(argument);
    }
    return parts.join(QLatin1Char(' '));
}

} // namespace Qix
