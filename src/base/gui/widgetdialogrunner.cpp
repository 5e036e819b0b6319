/*
 * Turns message and file requests into modal Qt dialogs and their outcome back into plain values.
 * For a message, each button is given its answer as a dynamic property when the box is built,
 * exec() blocks until the box closes, and the clicked button's property is read back, so captions
 * and roles play no part in the result. A file request ends in one path, or in nullopt when the
 * user backs out.
 */
#include "base/gui/widgetdialogrunner.h"

#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace Qix {

// Written by addButton() and read by answerFor(). A click on a button without it counts as
// Dismissed.
static const char *const kAnswerProperty = "qixDialogAnswer";

static QMessageBox::Icon boxIcon(MessageIcon icon)
{
    switch (icon) {
    case MessageIcon::Note:
        return QMessageBox::Information;
    case MessageIcon::Caution:
        return QMessageBox::Warning;
    case MessageIcon::Question:
        return QMessageBox::Question;
    case MessageIcon::Default:
        break;
    }
    return QMessageBox::NoIcon;
}

static QPushButton *addButton(QMessageBox &box, const QString &caption,
                              QMessageBox::ButtonRole role, QMessageBox::StandardButton standard,
                              DialogAnswer answer)
{
    // An empty caption takes Qt's standard button with its own translated text; otherwise the
    // caller's caption is used and role decides the placement. Callers pass a role and a standard
    // button that match.
    QPushButton *button
        = caption.isEmpty() ? box.addButton(standard) : box.addButton(caption, role);
    button->setProperty(kAnswerProperty, static_cast<int>(answer));
    return button;
}

std::unique_ptr<QMessageBox> WidgetDialogRunner::buildMessageBox(const MessageRequest &request)
{
    // A parent that is null or not a widget gives nullptr here, and the box then blocks the whole
    // application instead of one window.
    auto *parentWidget = qobject_cast<QWidget *>(request.parent.data());
    auto box = std::make_unique<QMessageBox>(parentWidget);
    box->setWindowModality(parentWidget ? Qt::WindowModal : Qt::ApplicationModal);
    // Messages hold file names and user text, never markup. QMessageBox has no setting for
    // the explanation's label, so it is set on the label itself.
    box->setTextFormat(Qt::PlainText);
    box->setWindowTitle(request.title);
    box->setText(request.message);
    box->setInformativeText(request.explanation);
    // Qt creates this label only when a non-empty informative text is set, so the search must
    // follow setInformativeText() and finds nothing for an empty explanation.
    if (auto *label = box->findChild<QLabel *>(u"qt_msgbox_informativelabel"_s))
        label->setTextFormat(Qt::PlainText);
    box->setIcon(boxIcon(request.icon));

    if (request.alternateVisible) {
        addButton(*box, request.alternateCaption, QMessageBox::DestructiveRole,
                  QMessageBox::Discard, DialogAnswer::Alternate);
    }
    QPushButton *cancel = nullptr;
    if (request.cancelVisible) {
        cancel = addButton(*box, request.cancelCaption, QMessageBox::RejectRole,
                           QMessageBox::Cancel, DialogAnswer::Cancel);
    }
    QPushButton *action = addButton(*box, request.actionCaption, QMessageBox::AcceptRole,
                                    QMessageBox::Ok, DialogAnswer::Action);
    box->setDefaultButton(action);
    // Escape presses the action when asked to or when it is the only button, and otherwise cancel.
    // With an alternate but no cancel nothing is set, which leaves the choice to Qt's own
    // detection rather than picking one of two real answers.
    if (request.escapePressesAction || (!cancel && !request.alternateVisible))
        box->setEscapeButton(action);
    else if (cancel)
        box->setEscapeButton(cancel);
    return box;
}

DialogAnswer WidgetDialogRunner::answerFor(const QMessageBox &box, const QAbstractButton *clicked)
{
    // The const_cast only serves the pointer comparison with the list; the button is not changed.
    if (!clicked || !box.buttons().contains(const_cast<QAbstractButton *>(clicked)))
        return DialogAnswer::Dismissed;
    bool ok = false;
    const int value = clicked->property(kAnswerProperty).toInt(&ok);
    // Without this check a missing property would read as 0 and pass for whichever answer has that
    // value.
    if (!ok)
        return DialogAnswer::Dismissed;
    return static_cast<DialogAnswer>(value);
}

DialogAnswer WidgetDialogRunner::runMessage(const MessageRequest &request)
{
    std::unique_ptr<QMessageBox> box = buildMessageBox(request);
    box->exec();
    // The clicked button belongs to the box, so the answer is read while the box still exists. No
    // clicked button gives Dismissed.
    return answerFor(*box, box->clickedButton());
}

std::optional<QString> WidgetDialogRunner::runFileDialog(const FileDialogRequest &request)
{
    auto *parentWidget = qobject_cast<QWidget *>(request.parent.data());
    const bool save = request.kind == FileDialogKind::Save;
    const bool folder = request.kind == FileDialogKind::Folder;
    // Built by hand rather than through getSaveFileName so that the accepting button can carry
    // the caller's caption; the save dialog keeps its own question before replacing a file.
    QFileDialog dialog(parentWidget, request.title, request.startFolder,
                       folder ? QString() : request.filter);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    if (folder) {
        dialog.setFileMode(QFileDialog::Directory);
        dialog.setOption(QFileDialog::ShowDirsOnly);
    } else {
        // AnyFile accepts a name that does not exist yet, which saving needs; opening insists on a
        // file that is there.
        dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    }
    if (save && !request.suggestedName.isEmpty())
        dialog.selectFile(request.suggestedName);
    if (!request.actionCaption.isEmpty())
        dialog.setLabelText(QFileDialog::Accept, request.actionCaption);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    const QStringList chosen = dialog.selectedFiles();
    // An empty path counts as backing out, so a returned string has at least one character.
    if (chosen.isEmpty() || chosen.first().isEmpty())
        return std::nullopt;
    return chosen.first();
}

} // namespace Qix
