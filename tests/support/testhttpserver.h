#pragma once

// A small HTTP server on 127.0.0.1 for the tests of the program's web-service requests: each
// path answers as scripted (status, body, headers, a delay), and every request is recorded with
// its headers and body. Main thread; needs the event loop. One request per connection.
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
    /// Extra header lines, each ended by "\r\n".
    QByteArray headers = {};
    /// Wait this long before answering.
    int delayMs = 0;
};

struct HttpRequest
{
    QByteArray method;
    QByteArray path;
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
            const QList<QByteArray> lines = pending->data.left(end).split('\n');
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

    static void respond(QTcpSocket *socket, const HttpAnswer &a)
    {
        const QByteArray head = "HTTP/1.1 " + QByteArray::number(a.status)
                                + " Scripted\r\nConnection: close\r\nContent-Length: "
                                + QByteArray::number(a.body.size()) + "\r\n" + a.headers + "\r\n";
        socket->write(head + a.body);
        socket->disconnectFromHost();
    }

    QTcpServer m_server;
    QHash<QByteArray, HttpAnswer> m_answers;
    QList<HttpRequest> m_requests;
};

} // namespace QixTest
