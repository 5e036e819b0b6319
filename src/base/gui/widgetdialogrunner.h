#pragma once

#include "base/gui/dialogrunner.h"

#include <memory>

QT_BEGIN_NAMESPACE
class QAbstractButton;
class QMessageBox;
QT_END_NAMESPACE

namespace Qix {

/// Shows real Qt dialogs: a QMessageBox for messages, QFileDialog for files.
class WidgetDialogRunner : public DialogRunner
{
public:
    DialogAnswer runMessage(const MessageRequest &request) override;
    std::optional<QString> runFileDialog(const FileDialogRequest &request) override;

    /// The message box for a request, not yet shown. Window-modal over a widget parent,
    /// application-modal otherwise.
    static std::unique_ptr<QMessageBox> buildMessageBox(const MessageRequest &request);
    /// Which answer a click on this button of a box from buildMessageBox() means.
    static DialogAnswer answerFor(const QMessageBox &box, const QAbstractButton *clicked);
};

} // namespace Qix
