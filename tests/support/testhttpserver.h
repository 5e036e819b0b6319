#pragma once

// A small HTTP server on 127.0.0.1 for the tests of the program's web-service requests and
// downloads: each path answers as scripted (status, body, headers, a delay; optionally slowly,
// cut short or without a length), and every request is recorded with its headers and body.
// Main thread; needs the event loop. One request per connection.
#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>

#include <memory>

namespace QixTest {

struct HttpAnswer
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
    /// Wait this long before answering.
    int delayMs = 0;
    /// Extra header lines, each ended by "\r\n".
    QByteArray headers = {};
};

struct HttpRequest
{
    QByteArray method;
    QByteArray path;
    /// The request line and header lines as they came.
    QByteArray head;
    /// Header names in lower case.
    QHash<QByteArray, QByteArray> headers;
    QByteArray body;
};

class TestHttpServer
{
public:
    TestHttpServer()
    {
        m_server.listen(QHostAddress::LocalHost);
        QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this] {
            while (QTcpSocket *socket = m_server.nextPendingConnection())
                serve(socket);
        });
    }

    bool isListening() const { return m_server.isListening(); }
    /// "http://127.0.0.1:<port>" + path.
    QUrl url(const QString &path) const
    {
        return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort()) + path);
    }
    void answer(const QByteArray &path, HttpAnswer answer) { m_answers.insert(path, answer); }
    const QList<HttpRequest> &requests() const { return m_requests; }

    /// An address on 127.0.0.1 where nothing listens: a port that was just given back.
    static QUrl refusedUrl(const QString &path)
    {
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost);
        const quint16 port = probe.serverPort();
        probe.close();
        return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(port) + path);
    }

private:
    struct Pending
    {
        QByteArray data;
        bool answered = false;
    };

    void serve(QTcpSocket *socket)
    {
        auto pending = std::make_shared<Pending>();
        QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, pending] {
            if (pending->answered)
                return;
            pending->data.append(socket->readAll());
            const qsizetype end = pending->data.indexOf("\r\n\r\n");
            if (end < 0)
                return;
            HttpRequest request;
            request.head = pending->data.left(end);
            const QList<QByteArray> lines = request.head.split('\n');
            const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
            request.method = first.value(0);
            request.path = first.value(1);
            for (qsizetype i = 1; i < lines.size(); ++i) {
                const qsizetype colon = lines.at(i).indexOf(':');
                if (colon > 0) {
                    request.headers.insert(lines.at(i).left(colon).trimmed().toLower(),
                                           lines.at(i).mid(colon + 1).trimmed());
                }
            }
            const qsizetype length = request.headers.value("content-length", "0").toLongLong();
            if (pending->data.size() - (end + 4) < length)
                return; // the body is still on its way
            request.body = pending->data.mid(end + 4, length);
            pending->answered = true;
            m_requests.append(request);
            const HttpAnswer a
                = m_answers.value(request.path, HttpAnswer{.status = 404, .body = "no such page"});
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

    static void respond(QTcpSocket *socket, const HttpAnswer &a)
    {
        QByteArray head = "HTTP/1.1 " + QByteArray::number(a.status) + ' ' + reason(a.status)
                          + "\r\nConnection: close\r\n" + a.headers;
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
    QHash<QByteArray, HttpAnswer> m_answers;
    QList<HttpRequest> m_requests;
};

} // namespace QixTest
