/*
 * Asks whether a model file is to be moved or copied, then carries that out while the interface
 * stays responsive. importFile drives it: it runs the dialog, takes the chosen method, starts the
 * install on a worker and waits in a local event loop until the watcher reports the end. Worker
 * and progress window share three atomics on importFile's stack: the stop flag, the bytes done and
 * the total. The two closing buttons and reject all go through dismiss, which records the method
 * before the modal run ends.
 */
#include "transcription/gui/importmodeldialog.h"

#include "base/applocations.h"
#include "base/gui/dialogrunner.h"
#include "base/logger.h"
#include "base/util/fileitem.h"
#include "base/util/fileutilities.h"
#include "base/util/localfilesystem.h"
#include "controls/gui/edgeanchors.h"
#include "transcription/modelfileinstall.h"

#include <QDesktopServices>
#include <QEventLoop>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QLabel>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QtConcurrent>

#include <atomic>

using namespace Qt::StringLiterals;

namespace Qix {

ImportModelDialog::ImportModelDialog(const QString &file, Opener openFolder, QWidget *parent)
    : QDialog(parent)
    , m_openFolderUrl(std::move(openFolder))
{
    setWindowTitle(u"Import Model File"_s);
    setModal(true);
    // Setting window flags replaces the whole set, so the dialog type is named again along with
    // each title bar button.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint
                   | Qt::WindowMaximizeButtonHint);
    resize(600, 260);
    setMinimumSize(64, 64);
    setMaximumSize(32000, 32000);

    const auto place
        = [](QWidget *control, int left, int top, int width, int height, AnchorEdges anchors) {
              control->setGeometry(left, top, width, height);
              EdgeAnchors::setLocks(control, anchors);
          };
    const AnchorEdges topRow = AnchorEdge::Left | AnchorEdge::Top | AnchorEdge::Right;

    m_copy = new QRadioButton(u"Copy the file to the Models folder"_s, this);
    m_copy->setObjectName(u"CopyRadio"_s);
    place(m_copy, 20, 97, 560, 20, topRow);
    m_move = new QRadioButton(u"Move the file to the Models folder (typical)"_s, this);
    m_move->setObjectName(u"MoveRadio"_s);
    place(m_move, 20, 65, 560, 20, topRow);
    // Radio buttons with the same parent exclude each other, so dismiss needs to look at this one
    // alone.
    m_move->setChecked(true);

    m_prompt = new QLabel(this);
    m_prompt->setObjectName(u"PromptLabel"_s);
    QFont bold = m_prompt->font();
    bold.setBold(true);
    m_prompt->setFont(bold);
    // The file's name is shown as it is, never read as markup.
    m_prompt->setTextFormat(Qt::PlainText);
    QString prompt = u"How would you like to install \"FILE\"?"_s;
    // The name is put in once, by position, and the result is not searched again, so a file called
    // "FILE.bin" or one with "%1" in its name appears unchanged.
    prompt.replace(prompt.indexOf(u"FILE"_s), 4, QFileInfo(file).fileName());
    m_prompt->setText(prompt);
    place(m_prompt, 20, 20, 560, 20, topRow);

    m_explanation = new QLabel(
        u"QixNoterra looks for model files within its own Models folder. If you downloaded the "
        u"file solely for use with QixNoterra, you probably want to move the file. If you are "
        u"planning to use the file with other applications as well as QixNoterra, you may want "
        u"to copy the file instead."_s,
        this);
    m_explanation->setObjectName(u"Label2"_s);
    m_explanation->setWordWrap(true);
    m_explanation->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    place(m_explanation, 20, 137, 560, 80, topRow);

    const AnchorEdges bottomRight = AnchorEdge::Right | AnchorEdge::Bottom;
    m_install = new QPushButton(u"Install Model"_s, this);
    m_install->setObjectName(u"InstallButton"_s);
    m_install->setDefault(true);
    place(m_install, 457, 220, 123, 20, bottomRight);
    m_cancel = new QPushButton(u"Cancel"_s, this);
    m_cancel->setObjectName(u"CancelButton"_s);
    // Push buttons in a dialog are auto-default unless told otherwise and would take Enter while
    // focused; with that off, Enter stays with Install Model.
    m_cancel->setAutoDefault(false);
    place(m_cancel, 365, 220, 80, 20, bottomRight);
    m_openFolder = new QPushButton(u"Open Models Folder"_s, this);
    m_openFolder->setObjectName(u"OpenFolderButton"_s);
    m_openFolder->setAutoDefault(false);
    place(m_openFolder, 20, 220, 170, 20, AnchorEdge::Left | AnchorEdge::Bottom);

    // Set explicitly because Copy is created first although Move stands above it; focus then
    // follows the layout.
    setTabOrder(m_move, m_copy);
    setTabOrder(m_copy, m_openFolder);
    setTabOrder(m_openFolder, m_cancel);
    setTabOrder(m_cancel, m_install);

    connect(m_install, &QPushButton::clicked, this, [this] { dismiss(true); });
    connect(m_cancel, &QPushButton::clicked, this, [this] { dismiss(false); });
    connect(m_openFolder, &QPushButton::clicked, this, &ImportModelDialog::OpenFolderButton_Action);
}

void ImportModelDialog::dismiss(bool install)
{
    if (install)
        m_method = m_move->isChecked() ? InstallMethod::Move : InstallMethod::Copy;
    else
        m_method = InstallMethod::None;
    // Ends the run through done, not through reject: reject is overridden to call dismiss and
    // would recurse. The method is already stored here, since importFile reads it as soon as exec
    // returns.
    done(install ? Accepted : Rejected);
}

// Escape and the close box.
void ImportModelDialog::reject()
{
    dismiss(false);
}

void ImportModelDialog::OpenFolderButton_Action()
{
    const std::optional<QString> folder = AppLocations::transcriptionModelsFolder();
    // Without a folder the click just leaves a log line; in either case the question stays open,
    // as nothing here calls dismiss.
    if (!folder) {
        Logger::warning(u"models"_s, u"No Models folder to show"_s);
        return;
    }
    LocalFileSystem disk;
    const QUrl address = FileUtilities::revealUrl(FileItem(disk, *folder));
    if (m_openFolderUrl)
        m_openFolderUrl(address);
    else
        QDesktopServices::openUrl(address);
}

bool ImportModelDialog::importFile(const QString &source, const QString &destination,
                                   DialogRunner &dialogs, Opener openFolder)
{
    const QString name = QFileInfo(source).fileName();
    InstallMethod method = InstallMethod::None;
    {
        // The enclosing block destroys the question before the progress window is built, so the
        // method is copied out of the dialog first.
        ImportModelDialog dialog(name, std::move(openFolder));
        dialog.exec();
        method = dialog.method();
    }
    if (method == InstallMethod::None)
        return false;

    // A model is hundreds of megabytes: the copy runs on a worker while a modal progress
    // keeps the program responsive and offers to stop.
    std::atomic_bool cancelled = false;
    // Written by the worker and read by the timer on the interface thread, hence atomic.
    std::atomic<qint64> done = 0;
    std::atomic<qint64> total = 0;
    // The range is in thousandths, not bytes, because the progress bar takes an int and a model's
    // byte count may not fit one.
    QProgressDialog progress(u"Installing \"%1\"…"_s.arg(name), u"Cancel"_s, 0, 1000);
    progress.setWindowTitle(u"Import Model File"_s);
    progress.setWindowModality(Qt::ApplicationModal);
    progress.setMinimumDuration(300);
    // Left on, these two would reset and hide the window as soon as the value reached 1000,
    // although the install may still be running at that point.
    progress.setAutoReset(false);
    progress.setAutoClose(false);
    progress.setValue(0);
    QObject::connect(&progress, &QProgressDialog::canceled, &progress,
                     [&cancelled] { cancelled = true; });
    QTimer ticks;
    // The interface polls the counters ten times a second, so the worker never has to touch a
    // widget, however often it reports.
    ticks.setInterval(100);
    QObject::connect(&ticks, &QTimer::timeout, &progress, [&] {
        // Loaded once so that the zero test and the division see the same value. It is 0 until the
        // first report, when the bar just repeats its value. Multiplying first keeps the fraction:
        // 300 of 1200 bytes gives 250, while 300 / 1200 would give 0.
        const qint64 all = total;
        if (all > 0)
            progress.setValue(int(1000 * done / all));
        else
            progress.setValue(progress.value());
    });
    ticks.start();

    const ModelFileInstall::Method how = method == InstallMethod::Move
                                             ? ModelFileInstall::Method::Move
                                             : ModelFileInstall::Method::Copy;
    QFutureWatcher<Result<void>> watcher;
    QEventLoop loop;
    // Connected before the future is set so the end cannot be missed. The watcher delivers
    // finished through the event loop, so a worker that is done before loop.exec starts still ends
    // the loop.
    QObject::connect(&watcher, &QFutureWatcher<Result<void>>::finished, &loop, &QEventLoop::quit);
    // The paths and the method are copied, but the atomics are captured by reference. That holds
    // because this function does not go on until the worker has returned; Cancel merely sets the
    // flag and does not quit the loop.
    watcher.setFuture(QtConcurrent::run([&, source, destination, how] {
        return ModelFileInstall::install(source, destination, how, cancelled,
                                         [&](qint64 bytes, qint64 all) {
                                             // Stored before the total, so once the timer sees a
                                             // total above zero a matching first byte count is
                                             // already there.
                                             done = bytes;
                                             total = all;
                                         });
    }));
    loop.exec();
    ticks.stop();
    // QProgressDialog emits canceled when it is closed, which sets the flag; this must stay after
    // the loop, when the worker has already returned its result.
    progress.close();

    const Result<void> result = watcher.result();
    if (result)
        return true;
    // Stopping is the user's own choice, so it returns false without a message. Other errors are
    // logged with the full source path, while the message shows just the file name.
    if (!result.error().isCancelled()) {
        Logger::error(u"models"_s,
                      u"Import of "_s + source + u" failed: "_s + result.error().detail);
        MessageRequest request;
        request.icon = MessageIcon::Caution;
        request.message = u"The model file \"%1\" could not be installed."_s.arg(name);
        request.explanation = result.error().detail;
        dialogs.runMessage(request);
    }
    return false;
}

} // namespace Qix
