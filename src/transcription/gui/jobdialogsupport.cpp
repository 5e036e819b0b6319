#include "transcription/gui/jobdialogsupport.h"

#include "base/gui/dialogrunner.h"
#include "base/logger.h"
#include "base/util/filewrites.h"

#include <QDialog>
#include <QLabel>
#include <QSaveFile>
#include <QWidget>

using namespace Qt::StringLiterals;

namespace Qix::JobDialogSupport {

void setUpWindow(QDialog &dialog, const QString &title, QSize size, QSize minimum)
{
    dialog.setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                          | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    dialog.setWindowTitle(title);
    dialog.setModal(true);
    dialog.resize(size);
    dialog.setMinimumSize(minimum);
    dialog.setMaximumSize(32000, 32000);
}

QLabel *headingLabel(QWidget *parent, const QString &text, const QRect &geometry)
{
    auto *label = new QLabel(parent);
    label->setGeometry(geometry);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    // Names come from files and users.
    label->setTextFormat(Qt::PlainText);
    label->setTextInteractionFlags(Qt::NoTextInteraction);
    label->setText(text);
    return label;
}

std::optional<QString> writeWhole(const QString &file, const QByteArray &bytes)
{
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly))
        return out.errorString();
    if (const Result<void> written = FileWrites::writeAll(out, bytes); !written) {
        out.cancelWriting();
        return written.error().detail;
    }
    if (!out.commit())
        return out.errorString();
    return std::nullopt;
}

bool saveBytes(DialogRunner &dialogs, QWidget *parent, const QString &filter,
               const QString &suggestedName, const QByteArray &bytes)
{
    FileDialogRequest request;
    request.kind = FileDialogKind::Save;
    request.filter = filter;
    request.suggestedName = suggestedName;
    request.parent = parent;
    const std::optional<QString> chosen = dialogs.runFileDialog(request);
    if (!chosen || chosen->isEmpty())
        return false;
    const std::optional<QString> failed = writeWhole(*chosen, bytes);
    if (!failed)
        return true;
    reportFailure(dialogs, parent, *chosen,
                  failed->isEmpty() ? u"the file could not be written"_s : *failed);
    return false;
}

void reportFailure(DialogRunner &dialogs, QWidget *parent, const QString &file,
                   const QString &reason)
{
    Logger::error(u"whisper"_s, u"Could not save "_s + file + u": "_s + reason);
    MessageRequest failure;
    failure.message = u"Save failed: "_s + reason;
    failure.parent = parent;
    dialogs.runMessage(failure);
}

} // namespace Qix::JobDialogSupport
