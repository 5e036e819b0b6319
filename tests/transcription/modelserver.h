#pragma once

// A small HTTP server on 127.0.0.1 for the download tests: each path answers as scripted,
// optionally slowly, cut short or without a length. Main thread; needs the event loop.
#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <memory>

namespace modeltesting {

struct Answer
{
    int status = 200;
    QByteArray body = {};
    /// Announce the body's length; without it the end of the body is the end of the connection.
    bool sendLength = true;
    /// Announce this length instead of the body's own (a body cut short).
    qint64 announcedLength = -1;
    /// Send the body in pieces of this many bytes, one every chunkDelayMs; 0 sends it at once.
    int chunkBytes = 0;
    int chunkDelayMs = 0;
    /// Stop sending (but keep the connection open) after this many body bytes; -1 never.
    qint64 stallAfter = -1;
    /// Wait this long before answering at all.
    int delayMs = 0;
    QByteArray extraHeaders = {};
};

struct Request
{
    QByteArray method;
    QByteArray path;
    QByteArray headers;
};

class ModelServer
{
public:
    ModelServer()
    {
        m_server.listen(QHostAddress::LocalHost);
        QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this] {
            while (QTcpSocket *socket = m_server.nextPendingConnection())
                serve(socket);
        });
    }

    bool isListening() const { return m_server.isListening(); }
    /// "http://127.0.0.1:<port>/whisper-models/".
    QString base() const
    {
        return QStringLiteral("http://127.0.0.1:%1/whisper-models/").arg(m_server.serverPort());
    }
    void answer(const QByteArray &path, Answer answer) { m_answers.insert(path, answer); }
    const QList<Request> &requests() const { return m_requests; }

private:
    void serve(QTcpSocket *socket)
    {
        auto buffer = std::make_shared<QByteArray>();
        QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer] {
            if (buffer->contains("\r\n\r\n"))
                return;
            buffer->append(socket->readAll());
            const qsizetype end = buffer->indexOf("\r\n\r\n");
            if (end < 0)
                return;
            const QByteArray head = buffer->left(end);
            const QList<QByteArray> parts = head.left(head.indexOf("\r\n")).split(' ');
            Request request{parts.value(0), parts.value(1), head};
            m_requests.append(request);
            const Answer a
                = m_answers.value(request.path, Answer{.status = 404, .body = "no such file"});
            QTimer::singleShot(a.delayMs, socket, [socket, a] { respond(socket, a); });
        });
    }

    static QByteArray reason(int status)
    {
        switch (status) {
        case 200:
            return "OK";
        case 302:
            return "Found";
        case 404:
            return "Not Found";
        default:
            return "Status";
        }
    }

    static void respond(QTcpSocket *socket, const Answer &a)
    {
        QByteArray head = "HTTP/1.1 " + QByteArray::number(a.status) + ' ' + reason(a.status)
                          + "\r\nConnection: close\r\n" + a.extraHeaders;
        if (a.sendLength) {
            head += "Content-Length: "
                    + QByteArray::number(a.announcedLength >= 0 ? a.announcedLength : a.body.size())
                    + "\r\n";
        }
        socket->write(head + "\r\n");
        const QByteArray body = a.stallAfter >= 0 ? a.body.left(a.stallAfter) : a.body;
        if (a.chunkBytes <= 0) {
            socket->write(body);
            if (a.stallAfter < 0)
                socket->disconnectFromHost();
            return;
        }
        auto sent = std::make_shared<qsizetype>(0);
        auto *timer = new QTimer(socket);
        timer->setInterval(a.chunkDelayMs);
        QObject::connect(timer, &QTimer::timeout, socket, [socket, timer, body, sent, a] {
            socket->write(body.mid(*sent, a.chunkBytes));
            *sent += a.chunkBytes;
            if (*sent >= body.size()) {
                timer->stop();
                if (a.stallAfter < 0)
                    socket->disconnectFromHost();
            }
        });
        timer->start();
    }

    QTcpServer m_server;
    QHash<QByteArray, Answer> m_answers;
    QList<Request> m_requests;
};

} // namespace modeltesting
