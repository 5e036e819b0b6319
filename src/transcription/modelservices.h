#pragma once

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

class QNetworkAccessManager;

namespace Qix {

class DialogRunner;
class FileSystem;
class ZYL_Broadcaster;

/// Brings a model file from elsewhere into the Models folder. The GUI asks the user whether to
/// move or copy it (ImportModelDialog); tests answer directly.
class ModelImporter
{
public:
    virtual ~ModelImporter();
    /// Puts source at destination (a free name in the Models folder); true when the file is
    /// there now, false when the user installed nothing or it failed (the importer has told
    /// the user why).
    virtual bool importFile(const QString &source, const QString &destination) = 0;
};

/// A document window that could transcribe its media now.
struct TranscribeCandidate
{
    /// The window's document: the sender of "transcribe.request", which only that window hears.
    QPointer<QObject> document;
    /// The display name of the document's media file; empty when it has none.
    QString mediaName;
    /// Shows the window and brings it to the front.
    std::function<void()> bringToFront;
};

/// What the catalogue needs of the document windows to offer a transcription after the first
/// model has been downloaded.
class TranscribeWindows
{
public:
    virtual ~TranscribeWindows();
    /// The front-most document window whose media can be transcribed; none when none can.
    virtual std::optional<TranscribeCandidate> windowReadyToTranscribe() = 0;
    /// The question "Transcribe "name"?"; true for Transcribe, false for Not Now.
    virtual bool askTranscribeWithNewModel(const QString &mediaName) = 0;
};

/// Everything the model catalogue and its downloads work through. Each pointer may be null:
/// no dialogs (errors are only logged, nothing can be imported), no broadcaster, no importer,
/// no offer to transcribe, the real disk, a network manager of the catalogue's own.
struct ModelManagerServices
{
    /// The download service's base address: https (or plain http on a loopback host only),
    /// ending in "/whisper-models/".
    static QUrl defaultDownloadBase(const QString &serverUrl);
    /// Where whisper.cpp publishes its ggml models (the models' SHA-1 sums are those it
    /// publishes); the built-in models download from there unless a service address is set.
    static QUrl publicModelSource();

    DialogRunner *dialogs = nullptr;
    ZYL_Broadcaster *broadcaster = nullptr;
    ModelImporter *importer = nullptr;
    TranscribeWindows *windows = nullptr;
    /// Where removed model files go (trash, else deletion).
    FileSystem *files = nullptr;
    QNetworkAccessManager *network = nullptr;
    QUrl downloadBase;
    /// A download that receives nothing for this long fails.
    int transferTimeoutMs = 60000;
    /// A whole download may take this long plus the time its catalogue size takes at
    /// minimumBytesPerSecond; longer fails.
    qint64 overallLimitBaseMs = 2 * 60 * 1000;
    qint64 minimumBytesPerSecond = 16 * 1024;
    /// SHA-1 sums by file name in place of the published ones (a server of one's own that serves
    /// other files under these names); an empty sum checks none.
    QHash<QString, QByteArray> sha1Overrides;
};

} // namespace Qix
