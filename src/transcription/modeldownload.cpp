#include "transcription/modeldownload.h"

#include "base/applocations.h"
#include "base/logger.h"
#include "base/privatefiles.h"
#include "base/util/filewrites.h"
#include "transcription/tool/whispermodelcheck.h"
#include "transcription/whispermodel.h"

#include <QDir>
#include <QFileInfo>
#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QtEndian>

using namespace Qt::StringLiterals;

namespace Qix {

static const QString s_category = u"models"_s;

QString ModelDownload::partialFileName(const QString &filename)
{
    return filename + u".part"_s;
}

QUrl ModelDownload::addressFor(const QUrl &base, const QString &filename)
{
    QString address = base.toString(QUrl::FullyEncoded);
    if (!address.endsWith(u'/'))
        address += u'/';
    return QUrl(address + QString::fromLatin1(QUrl::toPercentEncoding(filename)), QUrl::StrictMode);
}

bool ModelDownload::isAcceptableAddress(const QUrl &address)
{
    if (!address.isValid() || address.host().isEmpty())
        return false;
    const QString scheme = address.scheme();
    if (scheme.compare(u"https"_s, Qt::CaseInsensitive) == 0)
        return true;
    if (scheme.compare(u"http"_s, Qt::CaseInsensitive) != 0)
        return false;
    const QString host = address.host();
    return host.compare(u"localhost"_s, Qt::CaseInsensitive) == 0
           || QHostAddress(host).isLoopback();
}

bool ModelDownload::hasModelMagic(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    char bytes[4];
    return file.read(bytes, 4) == 4 && qFromLittleEndian<quint32>(bytes) == GgmlMagic;
}

ModelDownload::ModelDownload(std::shared_ptr<WhisperModel> model, QNetworkAccessManager &network,
                             QUrl base, int transferTimeoutMs, QObject *parent)
    : QObject(parent)
    , m_model(std::move(model))
    , m_network(network)
    , m_base(std::move(base))
    , m_timeoutMs(transferTimeoutMs)
{}

ModelDownload::~ModelDownload()
{
    dropReply();
    if (!m_done)
        removePartial();
}

// A name of the catalogue becomes one entry of the Models folder and one segment of the
// address, nothing more.
static bool isSingleName(const QString &name)
{
    return !name.isEmpty() && name != u"."_s && name != u".."_s && !name.contains(u'/')
           && !name.contains(u'\\') && !name.contains(QChar(0));
}

void ModelDownload::start()
{
    if (m_done || m_reply)
        return;
    const std::optional<QString> folder = AppLocations::transcriptionModelsFolder();
    if (!folder) {
        failAtStart(u"Models folder is missing"_s);
        return;
    }
    const QString filename = m_model ? m_model->filename : QString();
    if (!isSingleName(filename)) {
        failAtStart(u"Not a model file name: "_s + filename);
        return;
    }
    const QUrl address = addressFor(m_base, filename);
    if (!isAcceptableAddress(address)) {
        failAtStart(u"Model downloads need a secure (https) address, not "_s
                    + address.toDisplayString());
        return;
    }
    m_finalPath = QDir(*folder).filePath(filename);
    m_partial.setFileName(QDir(*folder).filePath(partialFileName(filename)));
    // NewOnly: a file of that name is another download or an import being written.
    if (!m_partial.open(QIODevice::WriteOnly | QIODevice::NewOnly,
                        PrivateFiles::newFilePermissions(m_partial.fileName()))) {
        failAtStart(u"Cannot write "_s + m_partial.fileName() + u": "_s + m_partial.errorString());
        return;
    }
    m_partialCreated = true;
    m_errorMessage.clear();
    m_progress = 0;
    m_written = 0;

    QNetworkRequest request(address);
    // The public model host answers with a redirect to its file store. Followed only to an
    // address as secure as this one; what arrives is checked against the published sum anyway.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::UserVerifiedRedirectPolicy);
    request.setMaximumRedirectsAllowed(MaxRedirects);
    // Time without any data, not for the whole file: the largest model takes minutes.
    request.setTransferTimeout(m_timeoutMs);
    // The bytes on the wire are the file's bytes, so the announced length can be checked.
    request.setRawHeader("Accept-Encoding", "identity");
    m_reply = m_network.get(request);
    connect(m_reply, &QNetworkReply::readyRead, this, &ModelDownload::receive);
    connect(m_reply, &QNetworkReply::downloadProgress, this, [this](qint64 received, qint64 total) {
        m_progress = total > 0 ? double(received) / double(total) : 0.0;
        emit progressChanged(m_progress);
    });
    connect(m_reply, &QNetworkReply::finished, this, &ModelDownload::replyFinished);
    connect(m_reply, &QNetworkReply::redirected, this, &ModelDownload::redirected);
    m_hash.reset();
    if (m_overallLimitMs > 0) {
        // A trickle that never stalls must end too.
        m_overallLimit.setSingleShot(true);
        m_overallLimit.setInterval(std::chrono::milliseconds(m_overallLimitMs));
        connect(&m_overallLimit, &QTimer::timeout, this, &ModelDownload::overallLimitPassed,
                Qt::UniqueConnection);
        m_overallLimit.start();
    }
}

void ModelDownload::redirected(const QUrl &target)
{
    if (!m_reply)
        return;
    if (isAcceptableAddress(target)) {
        emit m_reply->redirectAllowed();
        return;
    }
    dropReply();
    reportError(u"The server sent the download to an address that is not secure: "_s
                + target.toString(QUrl::RemoveUserInfo | QUrl::RemoveQuery));
    end(Report::FromEventLoop);
}

void ModelDownload::overallLimitPassed()
{
    if (m_done)
        return;
    dropReply();
    const qint64 seconds = (m_overallLimitMs + 999) / 1000;
    const QString limit
        = seconds < 120 ? u"%1 seconds"_s.arg(seconds) : u"%1 minutes"_s.arg((seconds + 59) / 60);
    reportError(
        u"The download did not end within %1, the most a file of this size may take"_s.arg(limit));
    end();
}

QString ModelDownload::lengthProblem(qint64 &length) const
{
    // The raw headers: Qt itself would take the first of two lengths, or quietly none.
    QList<QByteArray> announced;
    for (const QNetworkReply::RawHeaderPair &header : m_reply->rawHeaderPairs()) {
        if (header.first.compare("content-length", Qt::CaseInsensitive) == 0)
            announced.append(header.second.trimmed());
    }
    if (announced.isEmpty())
        return u"The server did not announce the file's length"_s;
    if (announced.size() > 1 || announced.first().contains(','))
        return u"The server announced more than one length"_s;
    const QByteArray &text = announced.first();
    bool number = !text.isEmpty();
    for (const char c : text)
        number = number && c >= '0' && c <= '9';
    length = number ? text.toLongLong(&number) : 0;
    if (!number)
        return u"The server announced a length that is no number: "_s
               + QString::fromLatin1(text.left(40));
    return {};
}

static int httpStatus(const QNetworkReply *reply)
{
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    return status.isValid() ? status.toInt() : 0;
}

void ModelDownload::receive()
{
    if (!m_reply || m_done || !m_reply->isOpen())
        return;
    const QByteArray data = m_reply->readAll();
    // The body of any other answer is the server's error page, not a model.
    if (httpStatus(m_reply) != 200 || data.isEmpty())
        return;
    if (const Result<void> written = FileWrites::writeAll(m_partial, data); !written) {
        dropReply();
        reportError(written.error().detail);
        end(Report::FromEventLoop);
        return;
    }
    m_written += data.size();
    m_hash.addData(data);
}

void ModelDownload::replyFinished()
{
    if (!m_reply || m_done)
        return;
    receive();
    if (m_done)
        return;
    QNetworkReply *reply = m_reply;
    const int status = httpStatus(reply);
    const QNetworkReply::NetworkError error = reply->error();
    const QString errorText = reply->errorString();
    qint64 length = -1;
    const QString noLength = status == 200 ? lengthProblem(length) : QString();
    dropReply();

    if (status != 0 && status != 200) {
        reportError(u"HTTP status error: "_s + QString::number(status));
    } else if (error == QNetworkReply::OperationCanceledError
               || error == QNetworkReply::TimeoutError) {
        reportError(
            u"The download stopped: nothing arrived for %1 seconds"_s.arg(m_timeoutMs / 1000.0));
    } else if (error != QNetworkReply::NoError) {
        reportError(errorText);
    } else if (!noLength.isEmpty()) {
        // Without one length to count against, a file cut short cannot be told from a whole one.
        reportError(noLength);
    } else if (length != m_written) {
        reportError(u"The download ended after %1 of %2 bytes"_s.arg(m_written).arg(length));
    } else {
        const QString problem = installReceivedFile();
        if (!problem.isEmpty())
            reportError(problem);
    }
    end(Report::FromEventLoop);
}

QString ModelDownload::installReceivedFile()
{
    if (!m_partial.flush()) {
        return u"Cannot write "_s + m_partial.fileName() + u": "_s + m_partial.errorString();
    }
    m_partial.close();
    // The recognizer's own check first: a file of another kind, or one cut short, is no model.
    if (!hasModelMagic(m_partial.fileName()))
        return u"The server did not send a Whisper model file"_s;
    // The reason without the name of the partial file, which is no name for the user.
    if (const QString why = whisperModelProblem(m_partial.fileName()); !why.isEmpty())
        return u"The server did not send a usable Whisper model file: "_s + why;
    if (!m_expectedSha1.isEmpty() && m_hash.result().toHex() != m_expectedSha1)
        return u"The file that arrived is not the published model: its SHA-1 is %1, not %2"_s.arg(
            QString::fromLatin1(m_hash.result().toHex()), QString::fromLatin1(m_expectedSha1));
    if (QFileInfo::exists(m_finalPath))
        return u"A file named "_s + QFileInfo(m_finalPath).fileName()
               + u" is already in the Models folder"_s;
    if (!m_partial.rename(m_finalPath))
        return u"Cannot install "_s + m_finalPath + u": "_s + m_partial.errorString();
    m_partialCreated = false;
    if (m_model)
        m_model->localFile = m_finalPath;
    Logger::info(s_category, u"Downloaded "_s + m_finalPath);
    return {};
}

void ModelDownload::cancel()
{
    if (m_done)
        return;
    dropReply();
    m_cancelled = true;
    removePartial();
    end();
}

void ModelDownload::reportError(const QString &message)
{
    m_errorMessage = message.isEmpty() ? u"Unknown error"_s : message;
    removePartial();
}

void ModelDownload::failAtStart(const QString &message)
{
    m_done = true;
    m_progress = 1.0;
    reportError(message);
    // Reported from the event loop: the caller has not finished listing the download yet.
    QTimer::singleShot(0, this, [this] { emit finished(); });
}

void ModelDownload::end(Report report)
{
    m_overallLimit.stop();
    m_done = true;
    m_progress = 1.0;
    emit progressChanged(m_progress);
    // From a reply's signal the end is told after it has returned: what hears it may ask the
    // user, and a question's event loop must not run inside the network's call.
    if (report == Report::FromEventLoop)
        QTimer::singleShot(0, this, [this] { emit finished(); });
    else
        emit finished();
}

void ModelDownload::dropReply()
{
    if (!m_reply)
        return;
    QNetworkReply *reply = m_reply;
    m_reply = nullptr;
    reply->disconnect(this);
    if (reply->isRunning())
        reply->abort();
    reply->deleteLater();
}

void ModelDownload::removePartial()
{
    if (m_partial.isOpen())
        m_partial.close();
    if (m_partialCreated) {
        m_partial.remove();
        m_partialCreated = false;
    }
}

} // namespace Qix
