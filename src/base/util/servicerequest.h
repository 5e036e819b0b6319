#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <utility>

QT_BEGIN_NAMESPACE
class QNetworkAccessManager;
class QNetworkReply;
QT_END_NAMESPACE

namespace Qix {

/// One exchange at a time with the maker's web services (bug reports, usage events, update
/// feeds). Only https addresses are reached, the server's certificate is checked, no redirect is
/// followed (a redirect arrives as its own status), the transfer has a time limit and the reply
/// body a size limit. The outcome arrives by finished(), queued after the reply has been taken
/// apart, so its receiver may run a modal dialog. Main thread.
class ServiceRequest : public QObject
{
    Q_OBJECT

public:
    using Header = std::pair<QByteArray, QByteArray>;

    struct Reply
    {
        /// The HTTP status; 0 when no reply arrived.
        int status = 0;
        QByteArray body;
        /// Why no reply arrived: the network error's code and text.
        int errorCode = 0;
        QString errorText;
        bool hasStatus() const { return status != 0; }
    };

    /// Replies larger than this end the exchange as a failure.
    static constexpr qint64 DefaultMaxReplyBytes = 1024 * 1024;

    /// network is held by reference and must outlive the request.
    explicit ServiceRequest(QNetworkAccessManager &network, QObject *parent = nullptr);
    ~ServiceRequest() override;

    /// Lets plain http reach 127.0.0.1, where the tests' own servers listen. The program never
    /// turns it on.
    void setLoopbackHttpAllowed(bool allowed) { m_loopbackHttp = allowed; }
    /// https with a host name.
    static bool isSecureAddress(const QUrl &address);
    /// isSecureAddress, or http to 127.0.0.1 once that is allowed.
    bool isAllowedAddress(const QUrl &address) const;

    /// Starts a POST of body. False, and nothing is sent, when the address is not allowed or
    /// an exchange is still running.
    bool post(const QUrl &address, const QByteArray &body, const QByteArray &contentType,
              const QList<Header> &headers, int timeoutMs);
    /// Starts a GET; as post().
    bool get(const QUrl &address, const QList<Header> &headers, int timeoutMs,
             qint64 maxReplyBytes = DefaultMaxReplyBytes);
    bool isRunning() const { return !m_reply.isNull(); }

signals:
    void finished(const Qix::ServiceRequest::Reply &reply);

private:
    bool start(const QByteArray &method, const QUrl &address, const QByteArray &body,
               const QByteArray &contentType, const QList<Header> &headers, int timeoutMs,
               qint64 maxReplyBytes);
    void receive();
    void replyFinished();

    QNetworkAccessManager &m_network;
    QPointer<QNetworkReply> m_reply;
    QByteArray m_body;
    qint64 m_maxReplyBytes = DefaultMaxReplyBytes;
    bool m_tooLarge = false;
    bool m_loopbackHttp = false;
};

} // namespace Qix
