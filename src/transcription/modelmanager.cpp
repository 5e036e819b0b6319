/*
 * Keeps an in-memory list of speech models in step with the .bin files of one folder, and starts
 * the downloads and imports that add to it. A small table seeds the list; a folder scan then
 * clears and refills each entry's localFile and adds entries for files it does not know. A
 * download stays listed by label until its finished signal leads to processDownloads, which drops
 * it, reports a failure and announces a success. Other downloads can end while a message box is
 * open, so that pass works from copied labels rather than list positions.
 */
#include "transcription/modelmanager.h"

#include "base/applocations.h"
#include "base/gui/dialogrunner.h"
#include "base/logger.h"
#include "base/util/fileitem.h"
#include "base/util/fileutilities.h"
#include "base/util/localfilesystem.h"
#include "base/zyl_broadcaster.h"
#include "base/zyl_message.h"
#include "media/docfiletypes.h"
#include "transcription/modeldownload.h"
#include "transcription/tool/whispermodelcheck.h"
#include "transcription/whispermodel.h"

#include <QDir>
#include <QNetworkAccessManager>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace Qix {

static const QString s_category = u"models"_s;

namespace {

// Holds only literals; the constructor turns each row into a WhisperModel that can change at run
// time.
struct BuiltinModel
{
    const char16_t *label;
    const char16_t *filename;
    const char16_t *description;
    // In bytes, rounded to whole MiB. It feeds the download's time limit and the model list until
    // a scan finds the file and puts in its real size.
    qint64 size;
    /// As whisper.cpp publishes it (models/README.md of the pinned source).
    const char *sha1;
};

constexpr qint64 MiB = 1048576;

// Row order matters: it becomes the order of the first entries that getModels() returns.
const BuiltinModel s_builtins[] = {
    {u"Base", u"ggml-base.bin", u"A good all-around model, balanced for speed and accuracy",
     148 * MiB, "465707469ff3a37a2b9b8d8f89f2f99de7299dac"},
    {u"Tiny", u"ggml-tiny.bin", u"Smallest fastest model, but less accurate", 78 * MiB,
     "bd577a113a864445d4c299885e0cb97d4ba92b5f"},
    {u"Small", u"ggml-small.bin",
     u"Larger than the base model and may be more accurate, but slower", 488 * MiB,
     "55356645c2b361a969dfd0ef2c5a50d530afd8d5"},
};

} // namespace

ModelManager::ModelManager(ModelManagerServices services, QObject *parent)
    : QObject(parent)
    , m_services(std::move(services))
{
    // downloadModel and removeModelFile dereference these two pointers without a test, so a
    // missing one is replaced here by an object the catalogue owns.
    if (!m_services.network) {
        m_ownNetwork = std::make_unique<QNetworkAccessManager>();
        m_services.network = m_ownNetwork.get();
    }
    if (!m_services.files) {
        m_ownFiles = std::make_unique<LocalFileSystem>();
        m_services.files = m_ownFiles.get();
    }
    // The built-in entries must exist before the scan. A ggml-base.bin on disk then installs the
    // entry "Base" with its description and checksum, instead of making a bare entry labelled
    // "ggml-base".
    for (const BuiltinModel &row : s_builtins) {
        auto model = std::make_shared<WhisperModel>(QString::fromUtf16(row.label),
                                                    QString::fromUtf16(row.filename));
        model->description = QString::fromUtf16(row.description);
        model->size = row.size;
        model->supported = true;
        model->sha1 = QByteArray(row.sha1);
        m_models.append(std::move(model));
    }
    // Done before any download can start, so it cannot delete the partial file of a running one.
    removeStalePartialFiles();
    scanModelFolder();
}

ModelManager::~ModelManager()
{
    // Downloads end with the catalogue; none reports back into a half-destroyed one.
    for (const Listed &listed : std::as_const(m_downloads)) {
        if (listed.download) {
            listed.download->disconnect(this);
            // Deleted here rather than left to the QObject parent: children are destroyed only
            // after the members, and by then a network manager owned by m_ownNetwork would be
            // gone.
            delete listed.download.data();
        }
    }
}

// --- the catalogue --------------------------------------------------------------------------

QList<std::shared_ptr<WhisperModel>> ModelManager::getModels() const
{
    // The list is a copy but the entries are shared, so a later scan or removal shows through in
    // what the caller holds.
    return m_models;
}

QList<std::shared_ptr<WhisperModel>> ModelManager::getAvailableModels() const
{
    QList<std::shared_ptr<WhisperModel>> installed;
    for (const auto &model : m_models) {
        if (model->installed())
            installed.append(model);
    }
    std::stable_sort(installed.begin(), installed.end(), [](const auto &a, const auto &b) {
        return a->label.compare(b->label, Qt::CaseInsensitive) < 0;
    });
    return installed;
}

int ModelManager::countAvailableModels() const
{
    return int(std::count_if(m_models.cbegin(), m_models.cend(),
                             [](const auto &model) { return model->installed(); }));
}

bool ModelManager::hasAvailableModels() const
{
    return std::any_of(m_models.cbegin(), m_models.cend(),
                       [](const auto &model) { return model->installed(); });
}

// Compares without letter case and gives -1 when nothing matches. The scan uses the position to
// replace an entry in place.
qsizetype ModelManager::indexOfModel(const QString &label) const
{
    for (qsizetype i = 0; i < m_models.size(); ++i) {
        if (m_models[i]->label.compare(label, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

std::shared_ptr<WhisperModel> ModelManager::getModelByLabel(const QString &label) const
{
    const qsizetype i = indexOfModel(label);
    return i < 0 ? nullptr : m_models[i];
}

std::shared_ptr<WhisperModel> ModelManager::getModelByFilename(const QString &filename) const
{
    for (const auto &model : m_models) {
        if (model->filename.compare(filename, Qt::CaseInsensitive) == 0)
            return model;
    }
    return nullptr;
}

std::optional<QString> ModelManager::modelFile(const QString &modelFilename) const
{
    const std::shared_ptr<WhisperModel> model = getModelByFilename(modelFilename);
    return model ? std::optional<QString>(model->localFile) : std::nullopt;
}

bool ModelManager::isModelFile(const QFileInfo &item)
{
    // suffix() is the text after the last dot, so "ggml-base.bin" passes while
    // "ggml-base.bin.part" has the suffix "part" and does not.
    return item.exists() && item.isFile()
           && item.suffix().compare(u"bin"_s, Qt::CaseInsensitive) == 0;
}

void ModelManager::scanModelFolder()
{
    // Cleared first, so an entry whose file has vanished ends up not installed. The entry itself
    // stays listed, which lets a built-in model be downloaded again.
    for (const auto &model : std::as_const(m_models))
        model->localFile.clear();
    const std::optional<QString> folder = AppLocations::transcriptionModelsFolder();
    if (!folder)
        return;
    // Sorted by name, so that unknown files are appended in the same order on every run.
    const QFileInfoList items
        = QDir(*folder).entryInfoList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo &item : items) {
        if (!isModelFile(item))
            continue;
        std::shared_ptr<WhisperModel> model = getModelByFilename(item.fileName());
        if (!model) {
            // Only the last suffix is cut off for the label: "my.model.bin" becomes "my.model".
            model = std::make_shared<WhisperModel>(item.completeBaseName(), item.fileName());
            // Labels must stay unique, because downloads and lookups go by them. A file "base.bin"
            // matches no built-in file name, but its label "base" equals "Base" apart from case,
            // so the new entry takes over that position instead of being appended.
            const qsizetype same = indexOfModel(model->label);
            if (same >= 0)
                m_models[same] = model;
            else
                m_models.append(model);
        }
        model->localFile = item.absoluteFilePath();
        // The real size on disk replaces the rounded figure from the table.
        model->size = item.size();
    }
    emit modelsChanged();
}

void ModelManager::removeStalePartialFiles()
{
    const std::optional<QString> folder = AppLocations::transcriptionModelsFolder();
    if (!folder)
        return;
    // Only this program writes ".part" files here, and only while it runs: one left now is
    // what a crash or a kill cut off.
    const QFileInfoList items
        = QDir(*folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QFileInfo &item : items) {
        // Links are passed over even when they carry the suffix.
        if (item.isSymLink() || item.suffix().compare(u"part"_s, Qt::CaseInsensitive) != 0)
            continue;
        if (QFile::remove(item.absoluteFilePath()))
            Logger::info(s_category, u"Removed the unfinished file "_s + item.fileName());
        else
            Logger::warning(s_category,
                            u"Cannot remove the unfinished file "_s + item.absoluteFilePath());
    }
}

// --- downloads ------------------------------------------------------------------------------

qsizetype ModelManager::indexOfDownload(const QString &label) const
{
    for (qsizetype i = 0; i < m_downloads.size(); ++i) {
        if (m_downloads[i].label.compare(label, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

ModelDownload *ModelManager::getDownload(const QString &label) const
{
    const qsizetype i = indexOfDownload(label);
    // Null has two causes: no row for the label, or a row whose download object has already been
    // deleted.
    return i < 0 ? nullptr : m_downloads[i].download.data();
}

void ModelManager::downloadModel(const QString &label)
{
    // An ended download still blocks a new one under its label until processDownloads has dropped
    // its row.
    if (indexOfDownload(label) >= 0)
        return;
    const std::shared_ptr<WhisperModel> model = getModelByLabel(label);
    if (!model || model->installed())
        return;
    auto *download = new ModelDownload(model, *m_services.network, m_services.downloadBase,
                                       m_services.transferTimeoutMs, this);
    // The override is looked up by exact file name, letter case included, unlike the model
    // lookups. Its presence decides, not its content, so an empty override still replaces the
    // built-in sum.
    const auto overridden = m_services.sha1Overrides.constFind(model->filename);
    download->setExpectedSha1(overridden != m_services.sha1Overrides.constEnd() ? *overridden
                                                                                : model->sha1);
    // Multiplying before dividing keeps the result in milliseconds. With the default rate of 16384
    // bytes per second, Tiny's 78 MiB take 4992 s; with the base of 120 s the limit is 5112000 ms,
    // about 85 minutes. A rate of zero or less sets no limit here and so never reaches the
    // division.
    if (m_services.minimumBytesPerSecond > 0)
        download->setOverallLimitMs(m_services.overallLimitBaseMs
                                    + model->size * 1000 / m_services.minimumBytesPerSecond);
    // Connected and listed before start(), so that an end reported at once already finds its row.
    // The row keeps the catalogue's spelling of the label, not the caller's.
    connect(download, &ModelDownload::finished, this, &ModelManager::processDownloads);
    m_downloads.append({model->label, download});
    download->start();
}

void ModelManager::cancelDownload(const QString &label)
{
    if (ModelDownload *download = getDownload(label))
        download->cancel();
}

void ModelManager::cancelAllDownloads()
{
    // Each cancel ends in a pass that drops the cancelled download.
    QStringList labels;
    // The labels are copied because that pass removes rows, which would upset a loop running over
    // m_downloads itself.
    for (const Listed &listed : std::as_const(m_downloads))
        labels.append(listed.label);
    for (const QString &label : std::as_const(labels))
        cancelDownload(label);
}

bool ModelManager::hasActiveDownloads() const
{
    // A row that has ended but is not yet dropped does not count, nor does one whose object is
    // gone.
    return std::any_of(m_downloads.cbegin(), m_downloads.cend(), [](const Listed &listed) {
        return listed.download && !listed.download->isComplete();
    });
}

void ModelManager::processDownloads()
{
    // Counts this pass only; a pass entered from the message box keeps its own count.
    int succeeded = 0;
    QStringList labels;
    for (const Listed &listed : std::as_const(m_downloads))
        labels.append(listed.label);
    // The message box below runs an event loop in which other downloads end and enter here
    // again: each label is looked up afresh when its turn comes.
    for (const QString &label : std::as_const(labels)) {
        const qsizetype i = indexOfDownload(label);
        if (i < 0)
            continue;
        QPointer<ModelDownload> download = m_downloads[i].download;
        if (download && !download->isComplete())
            continue;
        // The row goes before any message is shown, so a nested pass cannot find this download and
        // report it a second time.
        m_downloads.removeAt(i);
        if (!download)
            continue;
        // The outcome is copied first, so nothing after deleteLater() needs the object. A plain
        // delete would be wrong here, since this slot can be running inside the download's own
        // finished signal.
        const bool failed = download->hasError();
        const bool cancelled = download->wasCancelled();
        const QString error = download->errorMessage();
        download->deleteLater();
        if (failed) {
            const QString text = u"Error downloading "_s + label + u": "_s + error;
            Logger::error(s_category, text);
            showMessage(text);
        } else if (!cancelled) {
            ++succeeded;
        }
    }
    if (succeeded > 0)
        emit modelsChanged();
    // Both counts are needed. One success with two models installed means the user already had a
    // model, and two successes in one pass leave no single new model to offer; neither case asks.
    if (succeeded != 1 || countAvailableModels() != 1 || !m_services.windows)
        return;
    if (const std::optional<TranscribeCandidate> window
        = m_services.windows->windowReadyToTranscribe())
        promptToTranscribe(*window);
}

void ModelManager::promptToTranscribe(const TranscribeCandidate &window)
{
    // Relies on the caller having checked m_services.windows. The guarded pointer turns null if
    // the document is destroyed while the question is open.
    const QPointer<QObject> document = window.document;
    if (window.bringToFront)
        window.bringToFront();
    if (!m_services.windows->askTranscribeWithNewModel(window.mediaName))
        return;
    // The window may have closed while the question was open.
    if (!document || !m_services.broadcaster)
        return;
    m_services.broadcaster->broadcastMessage(ZYL_Message(document.data(), u"transcribe.request"_s));
}

void ModelManager::showMessage(const QString &message)
{
    // Without dialogs the text is dropped here; processDownloads has logged its failures before
    // calling.
    if (!m_services.dialogs)
        return;
    MessageRequest request;
    request.message = message;
    m_services.dialogs->runMessage(request);
}

// --- files ----------------------------------------------------------------------------------

bool ModelManager::removeModelFile(const std::shared_ptr<WhisperModel> &model)
{
    // Also refuses when the file has already disappeared from the disk; the entry then keeps its
    // state until the next scan.
    if (!model || !model->installed() || !QFileInfo::exists(model->localFile))
        return false;
    const Result<void> removed = FileUtilities::moveToTrashOrDelete(
        FileItem(*m_services.files, model->localFile), FileUtilities::TrashFallback::DeleteForGood);
    if (!removed) {
        Logger::warning(s_category, removed.error().detail);
        return false;
    }
    // Cleared only after the removal succeeded, so a failed attempt leaves the model installed and
    // usable.
    model->localFile.clear();
    emit modelsChanged();
    return true;
}

QString ModelManager::modelFileFilter() const
{
    const FileType *type = DocFileTypes::WhisperModel();
    const QString name = type ? type->Name : u"Whisper Model File"_s;
    // Turns a semicolon-separated extension list into wildcards: ".bin" gives "Whisper Model File
    // (*.bin)" with the fallback name, and ".a;.b" would give "(*.a *.b)".
    QStringList patterns;
    for (const QString &extension :
         (type ? type->Extensions : u".bin"_s).split(u';', Qt::SkipEmptyParts))
        patterns.append(u'*' + extension);
    return name + u" ("_s + patterns.join(u' ') + u')';
}

// Whether the folder holds an entry of that name; letter case is ignored, as for models.
static bool nameTaken(const QString &folder, const QString &name)
{
    // Compared by hand because a plain existence test follows the disk's own rules. Where case
    // counts, "GGML-Base.bin" could land beside "ggml-base.bin", and both would match one
    // catalogue entry. Folders and hidden entries occupy a name too.
    const QStringList entries = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden
                                                       | QDir::System | QDir::NoDotAndDotDot);
    return std::any_of(entries.cbegin(), entries.cend(), [&](const QString &entry) {
        return entry.compare(name, Qt::CaseInsensitive) == 0;
    });
}

bool ModelManager::importModel()
{
    // Checked before the file dialog opens, so the user does not pick a file that has nowhere to
    // go.
    const std::optional<QString> folder = AppLocations::transcriptionModelsFolder();
    if (!folder || !QFileInfo(*folder).isDir()) {
        showMessage(u"The models folder is missing. Import cancelled."_s);
        return false;
    }
    if (!m_services.dialogs)
        return false;
    FileDialogRequest request;
    request.kind = FileDialogKind::Open;
    request.title = u"Import Model File"_s;
    request.filter = modelFileFilter();
    const std::optional<QString> chosen = m_services.dialogs->runFileDialog(request);
    if (!chosen)
        return false;
    const QFileInfo source(*chosen);
    // Only a regular file: a folder, a device or a pipe is no model.
    if (!source.isFile())
        return false;
    const QString name = source.fileName();
    if (nameTaken(*folder, name)) {
        showMessage(name + u" is already in the models folder. No need to import."_s);
        return false;
    }
    // The recognizer's own check: a file of another kind, or one cut short, never counts as
    // an installed model.
    if (const QString why = whisperModelProblem(source.absoluteFilePath()); !why.isEmpty()) {
        showMessage(name + u" is not a Whisper model file that can be used ("_s + why
                    + u"). Nothing was imported."_s);
        return false;
    }
    // Returns without a message, since the importer tells the user about its own failures.
    if (!m_services.importer
        || !m_services.importer->importFile(source.absoluteFilePath(),
                                            QDir(*folder).filePath(name)))
        return false;
    // The scan gives the new file its entry and emits modelsChanged, so no separate signal is
    // needed here.
    scanModelFolder();
    return true;
}

} // namespace Qix
