#pragma once

#include "base/gui/dialogrunner.h"

#include <QList>

#include <functional>
#include <initializer_list>
#include <variant>

namespace Qix {

/// A chosen file in a script of answers.
struct ChosenFile
{
    QString path;
};

/// One scripted answer: a button for a message, a file or DialogAnswer::Cancel for a file dialog.
using ScriptedAnswer = std::variant<DialogAnswer, ChosenFile>;

/// Answers dialogs from a list given in advance, without any window, and records every request
/// so that tests can check texts, buttons and start folders. When the script runs out, or an
/// answer does not fit the dialog (a file for a message), the dialog counts as dismissed or
/// cancelled and the miss is counted.
class ScriptedDialogRunner : public DialogRunner
{
public:
    ScriptedDialogRunner() = default;
    ScriptedDialogRunner(std::initializer_list<ScriptedAnswer> answers);

    void addAnswer(ScriptedAnswer answer);
    /// Runs while each message "shows", before its answer; a test runs an event loop there, as
    /// a real modal dialog does, to see what the program lets happen meanwhile.
    void setWhileShown(std::function<void(const MessageRequest &)> whileShown)
    {
        m_whileShown = std::move(whileShown);
    }

    DialogAnswer runMessage(const MessageRequest &request) override;
    std::optional<QString> runFileDialog(const FileDialogRequest &request) override;

    const QList<MessageRequest> &messages() const { return m_messages; }
    const QList<FileDialogRequest> &fileDialogs() const { return m_fileDialogs; }
    /// Answers not yet used.
    qsizetype pendingAnswers() const { return m_answers.size(); }
    /// Dialogs that found no fitting answer.
    int misses() const { return m_misses; }

private:
    QList<ScriptedAnswer> m_answers;
    QList<MessageRequest> m_messages;
    QList<FileDialogRequest> m_fileDialogs;
    int m_misses = 0;
    std::function<void(const MessageRequest &)> m_whileShown;
};

} // namespace Qix
