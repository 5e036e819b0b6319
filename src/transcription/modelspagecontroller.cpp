/*
 * Translates between a page's JSON messages and the model catalogue. A request is matched by name,
 * passed to the catalogue and answered with the complete model list, not with a single change.
 * While a download is active, a timer sends that list again at each tick, and checkDownloads alone
 * starts and stops it. The close decision also lives here, because active downloads affect whether
 * the application may quit.
 */
#include "transcription/modelspagecontroller.h"

#include "base/gui/dialogrunner.h"
#include "base/logger.h"
#include "base/util/textutilities.h"
#include "transcription/modeldownload.h"
#include "transcription/modelmanager.h"
#include "transcription/whispermodel.h"

#include <QJsonArray>

using namespace Qt::StringLiterals;

namespace Qix {

ModelsPageController::ModelsPageController(ModelManager &manager, DialogRunner &dialogs,
                                           std::function<void(const QJsonObject &)> send,
                                           QObject *parent)
    : QObject(parent)
    , m_manager(manager)
    , m_dialogs(dialogs)
    , m_send(std::move(send))
{
    // Only the interval is set here; the timer stays idle until checkDownloads finds an active
    // download.
    m_timer.setInterval(RefreshIntervalMs);
    connect(&m_timer, &QTimer::timeout, this, &ModelsPageController::checkDownloads);
}

void ModelsPageController::handleMessage(const QJsonObject &message)
{
    // A missing or non-string name reads as empty, matches no handler and ends in the
    // unknown-message box.
    const QString name = message.value(u"name"_s).toString();
    const auto is
        = [&](const QString &handled) { return name.compare(handled, Qt::CaseInsensitive) == 0; };
    // A request about a model without its label is a fault of the page: noted, not acted on.
    const auto withLabel = [&](const std::function<void(const QString &)> &handler) {
        const QJsonValue label = message.value(u"label"_s);
        if (!label.isString()) {
            Logger::warning(u"models"_s,
                            u"The page's \""_s + name + u"\" message has no label; ignored"_s);
            return;
        }
        handler(label.toString());
    };
    if (is(u"error"_s)) {
        Logger::error(u"launch"_s, TextUtilities::formatString(
                                       u"Error {}: {}"_s, message.value(u"type"_s).toString(),
                                       message.value(u"message"_s).toString()));
    } else if (is(u"cancelDownload"_s)) {
        withLabel([this](const QString &label) { handleCancelDownload(label); });
    } else if (is(u"downloadModel"_s)) {
        withLabel([this](const QString &label) { handleDownloadModel(label); });
    } else if (is(u"importModel"_s)) {
        // A cancelled or failed import changes nothing, so the list is sent only on success.
        if (m_manager.importModel())
            updateModelList();
    } else if (is(u"removeModel"_s)) {
        withLabel([this](const QString &label) { handleRemoveModel(label); });
    } else {
        MessageRequest request;
        request.message = u"Unknown message: "_s + name;
        m_dialogs.runMessage(request);
    }
}

void ModelsPageController::checkDownloads()
{
    if (m_manager.hasActiveDownloads()) {
        // Calling start() on a running timer would restart its interval, so it is started only
        // when idle.
        if (!m_timer.isActive())
            m_timer.start();
    } else {
        m_timer.stop();
    }
    // Sent after stopping as well, so the tick that finds no active download still delivers the
    // final state to the page.
    updateModelList();
}

void ModelsPageController::updateModelList()
{
    if (m_send)
        m_send(modelListMessage());
}

QJsonObject ModelsPageController::modelListMessage() const
{
    QJsonObject message{{u"name"_s, u"updateModels"_s}};
    QJsonArray models;
    for (const auto &model : m_manager.getModels()) {
        QJsonObject entry = modelToJSON(*model);
        // A value of 1 or more means there is no progress to show. A download at 0.4 adds
        // "progress": 0.4, while a finished one, or the 10 given for a model without a download,
        // leaves the key out.
        const double progress = progressForModel(*model);
        if (progress < 1)
            entry.insert(u"progress"_s, progress);
        models.append(entry);
    }
    message.insert(u"models"_s, models);
    return message;
}

QJsonObject ModelsPageController::modelToJSON(const WhisperModel &model)
{
    return {{u"label"_s, model.label},
            {u"description"_s, model.description},
            {u"size"_s, model.size},
            {u"installed"_s, model.installed()},
            {u"supported"_s, model.supported}};
}

double ModelsPageController::progressForModel(const WhisperModel &model) const
{
    const ModelDownload *download = m_manager.getDownload(model.label);
    return download ? download->progress() : 10.0;
}

void ModelsPageController::handleDownloadModel(const QString &label)
{
    m_manager.downloadModel(label);
    // Called right away so that the timer starts and the page sees the download without waiting
    // for a tick. If the catalogue declined the request, the page just gets the current list.
    checkDownloads();
}

void ModelsPageController::handleCancelDownload(const QString &label)
{
    m_manager.cancelDownload(label);
    checkDownloads();
}

void ModelsPageController::handleRemoveModel(const QString &label)
{
    // The shared pointer keeps the entry alive while the question is open, even if a scan replaces
    // it in the catalogue meanwhile.
    const std::shared_ptr<WhisperModel> model = m_manager.getModelByLabel(label);
    if (!model)
        return;
    MessageRequest request;
    request.message
        = TextUtilities::formatString(u"Are you sure you want to remove {}?"_s, model->filename);
    request.explanation
        = u"The model file will be removed from the Models folder and placed in the Recycle Bin."_s;
    request.actionCaption = u"Remove"_s;
    request.cancelVisible = true;
    // Any answer but the Remove button keeps the file.
    if (m_dialogs.runMessage(request) != DialogAnswer::Action)
        return;
    m_manager.removeModelFile(model);
    // Sent whether or not the removal worked, so the page shows the catalogue's state rather than
    // assuming success.
    updateModelList();
}

ModelsPageController::CloseAction
ModelsPageController::closeRequest(bool appQuitting, const std::function<bool()> &lastWindowClosing)
{
    // When quitting, the window closes without a question unless a download is active. If the user
    // agrees to quit, the downloads are cancelled before the close is allowed.
    if (appQuitting) {
        if (!m_manager.hasActiveDownloads())
            return CloseAction::Close;
        MessageRequest request;
        request.message = u"A model download is in progress. Are you sure you want to quit?"_s;
        request.icon = MessageIcon::Caution;
        request.actionCaption = u"Quit"_s;
        request.cancelVisible = true;
        request.cancelCaption = u"Don't Quit"_s;
        if (m_dialogs.runMessage(request) != DialogAnswer::Action)
            return CloseAction::Refuse;
        m_manager.cancelAllDownloads();
        return CloseAction::Close;
    }
    // The callback can schedule the quit itself, so it is called only when the application is not
    // quitting yet. A true answer refuses this close; false, or no callback, just hides the
    // window.
    if (lastWindowClosing && lastWindowClosing())
        return CloseAction::Refuse;
    return CloseAction::Hide;
}

} // namespace Qix
