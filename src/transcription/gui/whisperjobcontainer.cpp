#include "transcription/gui/whisperjobcontainer.h"

#include "base/gui/dialogrunner.h"
#include "base/gui/widgetdialogrunner.h"
#include "base/logger.h"
#include "base/util/fileitem.h"
#include "base/util/fileutilities.h"
#include "base/util/localfilesystem.h"
#include "controls/gui/edgeanchors.h"
#include "controls/gui/localpreactview.h"
#include "transcription/speechmodellookup.h"
#include "transcription/whisperjob.h"
#include "transcription/whisperpagemessages.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QTimer>

#include <functional>

using namespace Qt::StringLiterals;

namespace Qix {

namespace {

const QString Category = u"whisper"_s;
constexpr int DefaultWidth = 640;
constexpr int DefaultHeight = 480;
// The page's rename request is answered after its click has been handled.
constexpr int RenameDelayMs = 50;

/// The member when it is there and of that kind; otherwise logs why the message is ignored.
std::optional<QJsonValue> member(const QJsonObject &message, const QString &name,
                                 const QString &key, QJsonValue::Type type)
{
    const QJsonValue value = message.value(key);
    if (value.type() == type)
        return value;
    Logger::warning(Category, u"Page message \""_s + name + u"\" ignored: its member \""_s + key
                                  + u"\" is missing or of the wrong kind"_s);
    return std::nullopt;
}

} // namespace

WhisperJobContainer::WhisperJobContainer(WhisperPaneRoles roles, QWidget *parent)
    : QWidget(parent)
    , m_roles(std::move(roles))
{
    if (!m_roles.dialogs) {
        m_ownDialogs = std::make_unique<WidgetDialogRunner>();
        m_roles.dialogs = m_ownDialogs.get();
    }
    if (!m_roles.models) {
        m_ownModels = std::make_unique<ModelsFolderLookup>();
        m_roles.models = m_ownModels.get();
    }
    if (!m_roles.jobDialogs) {
        m_ownJobDialogs
            = std::make_unique<ModalWhisperJobDialogs>(*m_roles.dialogs, m_roles.previewHost);
        m_roles.jobDialogs = m_ownJobDialogs.get();
    }
    if (!m_roles.nameQuestion) {
        m_ownQuestion = std::make_unique<InputDialogQuestion>(this);
        m_roles.nameQuestion = m_ownQuestion.get();
    }
    if (!m_roles.reveal)
        m_roles.reveal = [](const QUrl &address) { QDesktopServices::openUrl(address); };

    WhisperJobSink &sink = *this;
    m_processor = std::make_unique<WhisperJobProcessor>(sink, *m_roles.models, m_roles.usage,
                                                        m_roles.processing);
    connect(m_processor.get(), &WhisperJobProcessor::jobEnded, this,
            &WhisperJobContainer::jobEnded);

    setFocusPolicy(Qt::NoFocus);
    setAutoFillBackground(false);
    resize(DefaultWidth, DefaultHeight);
    setVisible(false);

    if (!m_roles.postSink) {
        m_page = new LocalPreactView(*m_roles.dialogs, this);
        m_page->setObjectName(u"WhisperPage"_s);
        m_page->setGeometry(0, 0, DefaultWidth, DefaultHeight);
        EdgeAnchors::setLocks(m_page, AnchorEdge::Left | AnchorEdge::Top | AnchorEdge::Right
                                          | AnchorEdge::Bottom);
        m_page->setEnableDevTools(false);
        connect(m_page, &CustomWebView::Open, this, [this] {
            m_page->openPage(LocalPreactView::pageFile(u"whisper.html"_s));
        });
        connect(m_page, &LocalPreactView::pageReady, this, [this] { handlePageReady(); });
        connect(m_page, &CustomWebView::JavaScriptMessage, this,
                [this](const QJsonValue &message) { pageMessage(message); });
    }
}

WhisperJobContainer::~WhisperJobContainer()
{
    // The processing goes first: it may still hold children that would report to the page.
    m_processor.reset();
}

bool WhisperJobContainer::processJob(WhisperJob job)
{
    return m_processor->processJob(std::move(job));
}

bool WhisperJobContainer::openJob(WhisperJob job)
{
    return m_processor->openJob(std::move(job));
}

void WhisperJobContainer::resetView()
{
    postMessage(WhisperPageMessages::reset());
}

void WhisperJobContainer::transcriptSettingsChanged()
{
    if (m_processor->htmlReady())
        postMessage(WhisperPageMessages::setFrameRate(frameRate()));
}

void WhisperJobContainer::handlePageReady()
{
    m_processor->pageReady();
}

// --- the page's messages ----------------------------------------------------------------------

void WhisperJobContainer::pageMessage(const QJsonValue &message)
{
    if (!message.isObject()) {
        Logger::warning(Category, u"Page message ignored: it is not an object"_s);
        return;
    }
    handlePageMessage(message.toObject());
}

void WhisperJobContainer::handlePageMessage(const QJsonObject &message)
{
    const QJsonValue nameValue = message.value(u"name"_s);
    if (!nameValue.isString()) {
        Logger::warning(Category, u"Page message ignored: it has no name"_s);
        return;
    }
    const QString name = nameValue.toString();
    const auto is = [&name](const char16_t *known) {
        return name.compare(QString::fromUtf16(known), Qt::CaseInsensitive) == 0;
    };
    WhisperJob *job = m_processor->job();

    if (is(u"cancelProcessing")) {
        m_processor->cancelJob();
    } else if (is(u"closeTranscript")) {
        emit closeTranscription();
    } else if (is(u"debugLog")) {
        if (const auto text = member(message, name, u"message"_s, QJsonValue::String))
            Logger::debug(u"webui"_s, text->toString());
    } else if (is(u"exportTranscript")) {
        // The rate is part of the message but changes nothing here.
        const auto rate = member(message, name, u"rate"_s, QJsonValue::Double);
        const auto text = member(message, name, u"transcript"_s, QJsonValue::String);
        if (rate && text)
            emit importTranscription(text->toString());
    } else if (is(u"renameJob")) {
        QTimer::singleShot(RenameDelayMs, this, [this] { renameJob(); });
    } else if (is(u"revealMediaFile")) {
        revealMediaFile();
    } else if (is(u"timecodeClicked")) {
        if (const auto seconds = member(message, name, u"seconds"_s, QJsonValue::Double))
            emit timecodeClicked(seconds->toDouble());
    } else if (is(u"viewLog")) {
        const auto log = member(message, name, u"log"_s, QJsonValue::String);
        if (log && job)
            m_roles.jobDialogs->showLog(*job, log->toString());
    } else if (is(u"viewRawOutput")) {
        const auto output = member(message, name, u"output"_s, QJsonValue::String);
        if (output && job)
            m_roles.jobDialogs->showRawOutput(*job, output->toString());
    } else if (is(u"viewRawData")) {
        const auto data = member(message, name, u"data"_s, QJsonValue::Object);
        if (data && job)
            m_roles.jobDialogs->showRawData(*job, data->toObject());
    } else {
        showMessage(u"Unknown message: "_s + name);
    }
}

void WhisperJobContainer::revealMediaFile()
{
    // Only the job's own file, whatever else the message holds.
    const WhisperJob *job = m_processor->job();
    if (!job)
        return;
    const Result<QString> file = job->mediaFile();
    if (!file || !QFileInfo::exists(*file))
        return;
    LocalFileSystem disk;
    m_roles.reveal(FileUtilities::revealUrl(FileItem(disk, *file)));
}

void WhisperJobContainer::renameJob()
{
    WhisperJob *job = m_processor->job();
    if (!job)
        return;
    const std::optional<QString> answer
        = m_roles.nameQuestion->ask(u"Edit Job Name"_s, u"New Job Name"_s, job->name());
    // The question ran an event loop: the job may have changed meanwhile.
    job = m_processor->job();
    if (!answer || answer->isEmpty() || !job)
        return;
    job->setName(*answer);
    postMessage(WhisperPageMessages::jobNameChanged(*answer));
    // A running job gets its row at its end; one that has a row keeps the new name now.
    if (!job->dbObject().isNewObject())
        (void)job->save();
}

// --- the processing's view --------------------------------------------------------------------

void WhisperJobContainer::postMessage(const QJsonObject &message)
{
    if (m_roles.postSink)
        m_roles.postSink(message);
    else if (m_page)
        m_page->PostMessage(message);
}

void WhisperJobContainer::showError(const QString &message, const QString &explanation)
{
    MessageRequest request;
    request.message = message;
    request.explanation = explanation;
    request.icon = MessageIcon::Caution;
    request.parent = boxParent();
    m_roles.dialogs->runMessage(request);
}

void WhisperJobContainer::showMessage(const QString &message)
{
    MessageRequest request;
    request.message = message;
    request.parent = boxParent();
    m_roles.dialogs->runMessage(request);
}

void WhisperJobContainer::explainInvalidOutput(const WhisperJob &job, const QString &outputFile)
{
    m_roles.jobDialogs->explainError(job, outputFile);
}

QWidget *WhisperJobContainer::boxParent()
{
    // A hidden window cannot carry a window-modal box.
    return isVisible() ? window() : nullptr;
}

qint64 WhisperJobContainer::frameRate()
{
    qint64 rate = 0;
    emit currentFrameRate(rate);
    return rate;
}

} // namespace Qix
