#pragma once

#include <QString>

#include <functional>
#include <optional>

QT_BEGIN_NAMESPACE
class QTextEdit;
class QWidget;
QT_END_NAMESPACE

namespace Qix {

class MenuModel;

/// Find for every document window until the program has its find window: one find text for
/// the whole run, asked for with a one-line prompt, and Find Next over a window's transcript
/// without regard to case, from the selection on, without wrapping. Replacing waits for the
/// find window; its items stay disabled. Main thread only.
class FindStandIn
{
public:
    /// Asks for the text to find, showing the current one; none when cancelled.
    using Prompt = std::function<std::optional<QString>(QWidget *parent, const QString &current)>;
    /// Shows a message: message, explanation, title.
    using Messenger
        = std::function<void(const QString &message, const QString &explanation,
                             const QString &title)>;

    /// Unset prompt: a one-line input dialog.
    explicit FindStandIn(Prompt prompt = {});

    const QString &findString() const { return m_find; }
    void setFindString(const QString &find) { m_find = find; }

    /// Find...: asks for the find text over parent; when confirmed, keeps it and finds it in
    /// field.
    void openWindow(QTextEdit &field, QWidget *parent, const Messenger &messages);
    /// Selects the next occurrence after the selection (stepping over a selected occurrence)
    /// and brings it into view; "Text Not Found" when there is none, the selection kept.
    bool doFindNext(QTextEdit &field, const Messenger &messages) const;
    /// Find Next enabled when there is a find text; the replace items disabled.
    void enableFindMenus(MenuModel &menus, bool editable) const;

private:
    Prompt m_prompt;
    QString m_find;
};

} // namespace Qix
