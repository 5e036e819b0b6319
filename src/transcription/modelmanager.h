#pragma once

#include "transcription/modelservices.h"
#include "transcription/speechmodellookup.h"

#include <QFileInfo>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>

class QNetworkAccessManager;

namespace Qix {

class ModelDownload;
class WhisperModel;

/// The catalogue of speech models: the three built-in models (Base, Tiny, Small) that can be
/// downloaded and every model file in the Models folder, which of them are installed, and
/// the downloads under way. Labels and file names compare without regard to letter case.
/// Nothing is saved: every run rebuilds it from the built-in table and the folder. One for
/// the program's run; main thread only. Transcription jobs find their model through it as a
/// SpeechModelLookup.
class ModelManager : public QObject, public SpeechModelLookup
{
    Q_OBJECT

public:
    /// Builds the catalogue, removes ".part" files that an earlier run left behind in the
    /// Models folder and scans the folder.
    explicit ModelManager(ModelManagerServices services, QObject *parent = nullptr);
    /// Running downloads are abandoned quietly and leave no file.
    ~ModelManager() override;

    /// Every entry, installed or not, in the order they were added (built-in first).
    QList<std::shared_ptr<WhisperModel>> getModels() const;
    /// The installed entries by label, ignoring case.
    QList<std::shared_ptr<WhisperModel>> getAvailableModels() const;
    int countAvailableModels() const;
    bool hasAvailableModels() const;
    std::shared_ptr<WhisperModel> getModelByLabel(const QString &label) const;
    /// The first entry whose file name matches.
    std::shared_ptr<WhisperModel> getModelByFilename(const QString &filename) const;
    /// That entry's local file (empty while it is not installed); none for an unknown name.
    std::optional<QString> modelFile(const QString &modelFilename) const override;

    /// The download listed under the label, running or ended, until processDownloads() drops
    /// it (it is deleted from the event loop afterwards: hold it in a QPointer).
    ModelDownload *getDownload(const QString &label) const;
    /// Starts downloading a known model that is not installed and has no download listed;
    /// does nothing otherwise.
    void downloadModel(const QString &label);
    /// Cancels the download under the label, if any; its end drops it.
    void cancelDownload(const QString &label);
    void cancelAllDownloads();
    /// Whether a listed download has not ended.
    bool hasActiveDownloads() const;
    /// Runs whenever a download ends: drops the ended ones, reports each failure in the log
    /// ("models") and a message box, and when exactly one download succeeded in this pass
    /// and exactly one model is installed, offers to transcribe the front document's media.
    /// A cancelled download is neither success nor failure. Safe to enter again while its
    /// message box is open.
    void processDownloads();

    /// Moves the model's file to the trash (else deletes it) and marks the model not
    /// installed; true when the file is gone. The caller has asked the user.
    bool removeModelFile(const std::shared_ptr<WhisperModel> &model);
    /// Lets the user pick a model file and brings it into the Models folder through the
    /// importer, then rescans; true when a file was brought in.
    bool importModel();
    /// Re-reads the Models folder: every entry becomes not installed, then each model file
    /// found installs its entry (a new entry for an unknown name).
    void scanModelFolder();

    /// An existing file (links followed) whose extension is "bin", in any letter case.
    static bool isModelFile(const QFileInfo &item);

signals:
    /// Which models are installed may have changed: a scan, a download's end, a removal.
    void modelsChanged();

private:
    struct Listed
    {
        QString label;
        QPointer<ModelDownload> download;
    };

    qsizetype indexOfModel(const QString &label) const;
    qsizetype indexOfDownload(const QString &label) const;
    void removeStalePartialFiles();
    void promptToTranscribe(const TranscribeCandidate &window);
    void showMessage(const QString &message);
    QString modelFileFilter() const;

    ModelManagerServices m_services;
    std::unique_ptr<QNetworkAccessManager> m_ownNetwork;
    std::unique_ptr<FileSystem> m_ownFiles;
    QList<std::shared_ptr<WhisperModel>> m_models;
    QList<Listed> m_downloads;
};

} // namespace Qix
