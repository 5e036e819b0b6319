/*
 * Answers each dialog request with the next entry of a queue after recording the request. Messages
 * and file dialogs share that one queue, so answers must be queued in the order the dialogs
 * appear.
 */
#include "base/gui/scripteddialogrunner.h"

namespace Qix {

ScriptedDialogRunner::ScriptedDialogRunner(std::initializer_list<ScriptedAnswer> answers)
    : m_answers(answers)
{}

void ScriptedDialogRunner::addAnswer(ScriptedAnswer answer)
{
    m_answers.append(std::move(answer));
}

DialogAnswer ScriptedDialogRunner::runMessage(const MessageRequest &request)
{
    m_messages.append(request);
    if (m_whileShown)
        m_whileShown(request);
    if (m_answers.isEmpty()) {
        ++m_misses;
        return DialogAnswer::Dismissed;
    }
    const ScriptedAnswer answer = m_answers.takeFirst();
    // The entry is already taken from the queue, so an unfitting answer is used up too.
    if (const auto *button = std::get_if<DialogAnswer>(&answer))
        return *button;
    ++m_misses;
    return DialogAnswer::Dismissed;
}

std::optional<QString> ScriptedDialogRunner::runFileDialog(const FileDialogRequest &request)
{
    m_fileDialogs.append(request);
    if (m_answers.isEmpty()) {
        ++m_misses;
        return std::nullopt;
    }
    const ScriptedAnswer answer = m_answers.takeFirst();
    if (const auto *file = std::get_if<ChosenFile>(&answer))
        return file->path;
    // Cancel is a proper answer here; another button counts as a miss.
    if (std::get<DialogAnswer>(answer) != DialogAnswer::Cancel)
        ++m_misses;
    return std::nullopt;
}

} // namespace Qix
