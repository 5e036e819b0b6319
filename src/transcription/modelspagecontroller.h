#pragma once

#include <QJsonObject>
#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>

namespace Qix {

class DialogRunner;
class ModelManager;
class WhisperModel;

/// The models window's side of its page "models.html", without the web view: the page's
/// requests, the model list sent to it, the once-a-second refresh while a download runs and
/// the close question. The window hands it the page's messages and sends what it gives.
class ModelsPageController : public QObject
{
    Q_OBJECT

public:
    static constexpr int RefreshIntervalMs = 1000;

    /// What the window does with a close request.
    enum class CloseAction {
        Close,  ///< let it close (the application is quitting)
        Refuse, ///< stay (Don't Quit, or the program's quit has been scheduled)
        Hide,   ///< refuse the close and hide; downloads go on
    };

    /// Both are held by reference and outlive the controller. send posts one message to the
    /// page.
    ModelsPageController(ModelManager &manager, DialogRunner &dialogs,
                         std::function<void(const QJsonObject &)> send, QObject *parent = nullptr);

    /// A message of the page; its "name" (any letter case) selects the handler.
    void handleMessage(const QJsonObject &message);
    /// The page has loaded.
    void pageReady() { checkDownloads(); }

    /// Runs the refresh while a download is active, then sends the list.
    void checkDownloads();
    /// Sends the whole list.
    void updateModelList();
    /// {"name": "updateModels", "models": [...]} in the catalogue's order.
    QJsonObject modelListMessage() const;
    /// label, description, size, installed, supported.
    static QJsonObject modelToJSON(const WhisperModel &model);
    /// The model's download progress; 10 when it has no download.
    double progressForModel(const WhisperModel &model) const;

    void handleDownloadModel(const QString &label);
    void handleCancelDownload(const QString &label);
    /// Asks first, naming the model's file.
    void handleRemoveModel(const QString &label);

    /// The close question. appQuitting: the application's quitting flag. lastWindowClosing
    /// answers whether this was the last visible main window (and then schedules the quit).
    CloseAction closeRequest(bool appQuitting, const std::function<bool()> &lastWindowClosing);

    bool refreshing() const { return m_timer.isActive(); }

private:
    ModelManager &m_manager;
    DialogRunner &m_dialogs;
    std::function<void(const QJsonObject &)> m_send;
    QTimer m_timer;
};

} // namespace Qix
