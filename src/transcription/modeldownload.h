#pragma once

#include <QCryptographicHash>
#include <QFile>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QUrl>

#include <memory>

class QNetworkAccessManager;
class QNetworkReply;

namespace Qix {

class WhisperModel;

/// The download of one model file into the Models folder. The body streams into
/// "<file>.part" beside the final name and becomes the model's file only when it arrived
/// whole: status 200, one length announced and exactly that many bytes received, the published
/// SHA-1 when the catalogue knows it, and the layout of a ggml model; anything else fails and
/// leaves no file. Redirects are followed only to secure addresses. A download that receives
/// nothing for the transfer time-out, or runs past its overall limit, fails. Never retried,
/// never resumed. Main thread only.
class ModelDownload : public QObject
{
    Q_OBJECT

public:
    /// The first four bytes of every ggml model, read little-endian.
    static constexpr quint32 GgmlMagic = 0x67676d6c;

    /// The name a file has while it is being received or copied in.
    static QString partialFileName(const QString &filename);
    /// The base address followed by the file name percent-encoded as one path segment.
    static QUrl addressFor(const QUrl &base, const QString &filename);
    /// Only https may carry a model (nothing else checks its content), except plain http to a
    /// loopback host.
    static bool isAcceptableAddress(const QUrl &address);
    /// Whether the file starts with the ggml magic.
    static bool hasModelMagic(const QString &path);
    /// Redirects followed at most.
    static constexpr int MaxRedirects = 5;

    /// Nothing is sent before start(). The network manager must outlive the download.
    ModelDownload(std::shared_ptr<WhisperModel> model, QNetworkAccessManager &network, QUrl base,
                  int transferTimeoutMs, QObject *parent = nullptr);
    /// A download still running is abandoned quietly: no finished(), its file removed.
    ~ModelDownload() override;

    /// The SHA-1 the file must have, in hexadecimal; empty checks none. Before start().
    void setExpectedSha1(const QByteArray &hex) { m_expectedSha1 = hex.toLower(); }
    /// The longest the whole download may take, in milliseconds; 0 sets no limit. Before start().
    void setOverallLimitMs(qint64 limitMs) { m_overallLimitMs = limitMs; }

    /// Sends the request. A download that cannot start (no Models folder, an address that is
    /// not secure, no file to write) is complete with an error at once and reports
    /// finished() from the event loop.
    void start();
    /// Stops a running download and removes its file; no error. Nothing once it has ended.
    void cancel();

    const std::shared_ptr<WhisperModel> &model() const { return m_model; }
    /// 0 to 1: bytes received over the announced total, 0 while no total is known; 1 once
    /// the download has ended in any way.
    double progress() const { return m_progress; }
    /// Empty unless the download failed.
    QString errorMessage() const { return m_errorMessage; }
    bool isComplete() const { return m_done; }
    bool hasError() const { return !m_errorMessage.isEmpty(); }
    bool wasCancelled() const { return m_cancelled; }

signals:
    void progressChanged(double progress);
    /// The download ended: installed, failed or cancelled. Raised once.
    void finished();

private:
    void receive();
    void replyFinished();
    void redirected(const QUrl &target);
    void overallLimitPassed();
    /// Why the reply's announced length is no length to check against; empty when it is one.
    QString lengthProblem(qint64 &length) const;
    /// Records the failure and removes the file being received.
    void reportError(const QString &message);
    void failAtStart(const QString &message);
    enum class Report { Now, FromEventLoop };
    void end(Report report = Report::Now);
    void dropReply();
    void removePartial();
    QString installReceivedFile();

    std::shared_ptr<WhisperModel> m_model;
    QNetworkAccessManager &m_network;
    QUrl m_base;
    int m_timeoutMs;
    QPointer<QNetworkReply> m_reply;
    QFile m_partial;
    bool m_partialCreated = false;
    QString m_finalPath;
    qint64 m_written = 0;
    QCryptographicHash m_hash{QCryptographicHash::Sha1};
    QByteArray m_expectedSha1;
    qint64 m_overallLimitMs = 0;
    QTimer m_overallLimit;
    double m_progress = 0;
    QString m_errorMessage;
    bool m_done = false;
    bool m_cancelled = false;
};

} // namespace Qix
