#pragma once

#include <QFile>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <memory>

class QNetworkAccessManager;
class QNetworkReply;

namespace Qix {

class WhisperModel;

/// The download of one model file into the Models folder. The body streams into
/// "<file>.part" beside the final name and becomes the model's file only after status 200,
/// with the byte count the server announced and the ggml magic at its start; anything else
/// fails and leaves no file. Never retried, never resumed. Main thread only.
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

    /// Nothing is sent before start(). The network manager must outlive the download.
    ModelDownload(std::shared_ptr<WhisperModel> model, QNetworkAccessManager &network, QUrl base,
                  int transferTimeoutMs, QObject *parent = nullptr);
    /// A download still running is abandoned quietly: no finished(), its file removed.
    ~ModelDownload() override;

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
    /// Records the failure and removes the file being received.
    void reportError(const QString &message);
    void failAtStart(const QString &message);
    void end();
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
    double m_progress = 0;
    QString m_errorMessage;
    bool m_done = false;
    bool m_cancelled = false;
};

} // namespace Qix
