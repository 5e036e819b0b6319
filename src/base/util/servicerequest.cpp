/*
 * Runs one HTTP exchange at a time over a shared access manager. post and get both pass through
 * start, which checks the address, resets the collecting state and connects the reply; receive
 * gathers the body in bounded reads, and replyFinished turns the outcome into a Reply. m_reply
 * doubles as the running flag and is cleared before finished is queued, so a receiver can start
 * the next exchange.
 */
#include "base/util/servicerequest.h"

#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

using namespace Qt::StringLiterals;

namespace Qix {

ServiceRequest::ServiceRequest(QNetworkAccessManager &network, QObject *parent)
    : QObject(parent)
    , m_network(network)
{}

ServiceRequest::~ServiceRequest()
{
    // The disconnect comes first because abort makes the reply emit finished, which would
    // otherwise run replyFinished during destruction.
    if (m_reply) {
        m_reply->disconnect(this);
        m_reply->abort();
        m_reply->deleteLater();
    }
}

bool ServiceRequest::isSecureAddress(const QUrl &address)
{
    return address.isValid() && address.scheme() == u"https"_s && !address.host().isEmpty();
}

bool ServiceRequest::isAllowedAddress(const QUrl &address) const
{
    if (isSecureAddress(address))
        return true;
    // The host must be the literal address: "localhost" does not parse as a QHostAddress and is
    // refused.
    return m_loopbackHttp && address.isValid() && address.scheme() == u"http"_s
           && QHostAddress(address.host()) == QHostAddress(QHostAddress::LocalHost);
}

bool ServiceRequest::post(const QUrl &address, const QByteArray &body,
                          const QByteArray &contentType, const QList<Header> &headers,
                          int timeoutMs)
{
    return start("POST", address, body, contentType, headers, timeoutMs, DefaultMaxReplyBytes);
}

bool ServiceRequest::get(const QUrl &address, const QList<Header> &headers, int timeoutMs,
                         qint64 maxReplyBytes)
{
    return start("GET", address, {}, {}, headers, timeoutMs, maxReplyBytes);
}

bool ServiceRequest::start(const QByteArray &method, const QUrl &address, const QByteArray &body,
                           const QByteArray &contentType, const QList<Header> &headers,
                           int timeoutMs, qint64 maxReplyBytes)
{
    if (isRunning() || !isAllowedAddress(address))
        return false;
    QNetworkRequest request(address);
    // A redirect is answered as it is: following it could carry the body to another host.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::ManualRedirectPolicy);
    request.setTransferTimeout(timeoutMs);
    if (!contentType.isEmpty())
        request.setHeader(QNetworkRequest::ContentTypeHeader, contentType);
    for (const Header &header : headers)
        request.setRawHeader(header.first, header.second);
    // The default TLS configuration verifies the peer; certificate errors are never ignored.
    m_body.clear();
    m_tooLarge = false;
    m_maxReplyBytes = maxReplyBytes;
    m_reply = method == "POST" ? m_network.post(request, body) : m_network.get(request);
    connect(m_reply, &QNetworkReply::readyRead, this, &ServiceRequest::receive);
    connect(m_reply, &QNetworkReply::finished, this, &ServiceRequest::replyFinished);
    return true;
}

void ServiceRequest::receive()
{
    if (!m_reply || m_tooLarge)
        return;
    // Asks for one byte more than the limit leaves, so an overlong body shows without being read
    // whole: with a limit of 10 and 8 bytes held, up to 3 are read, and a total of 11 trips the
    // check below.
    const QByteArray data = m_reply->read(m_maxReplyBytes - m_body.size() + 1);
    m_body.append(data);
    if (m_body.size() > m_maxReplyBytes) {
        // Set before abort, which can emit finished at once and so run replyFinished inside this
        // call.
        m_tooLarge = true;
        m_body.clear();
        m_reply->abort();
    }
}

void ServiceRequest::replyFinished()
{
    if (!m_reply)
        return;
    // Collects what is still unread; this must happen while m_reply is set, as receive returns
    // early without it.
    receive();
    QNetworkReply *network = m_reply;
    m_reply.clear();
    network->disconnect(this);
    network->deleteLater();

    Reply reply;
    if (m_tooLarge) {
        reply.errorCode = int(QNetworkReply::UnknownContentError);
        reply.errorText = u"The reply is larger than %1 bytes"_s.arg(m_maxReplyBytes);
    } else {
        reply.status = network->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        reply.body = m_body;
        // A status outranks Qt's error: a 404 arrives as status 404 with errorCode 0.
        if (!reply.hasStatus()) {
            reply.errorCode = int(network->error());
            reply.errorText = network->errorString();
        }
    }
    m_body.clear();
    // Queued, so the receiver may open a dialog: the reply is no longer in use.
    QMetaObject::invokeMethod(
        this, [this, reply] { emit finished(reply); }, Qt::QueuedConnection);
}

} // namespace Qix
