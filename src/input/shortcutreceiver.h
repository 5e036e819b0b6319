#pragma once

#include <QString>

#include <memory>

namespace Qix {

class InputCombo;
class QZ_Shortcut;

/// The document window's role as the shortcut manager's target: it runs a shortcut's command
/// when its trigger goes down and ends it when the trigger is let go. When the receiver is
/// also a QObject, the manager notices its destruction.
class ShortcutReceiver
{
public:
    virtual ~ShortcutReceiver() = default;
    /// Does nothing for none.
    virtual void doShortcut(const std::shared_ptr<QZ_Shortcut> &shortcut) = 0;
    virtual void doShortcutRelease(const std::shared_ptr<QZ_Shortcut> &shortcut) = 0;
};

/// The trigger-capture dialog's role as the target: every key press becomes the trigger being
/// defined, and no command runs.
class TriggerReceiver
{
public:
    virtual ~TriggerReceiver() = default;
    virtual void setTrigger(std::shared_ptr<InputCombo> trigger) = 0;
};

/// The document window's role for the snippet picker: it takes a snippet at its caret and gives
/// its transcript text the keyboard focus.
class SnippetReceiver
{
public:
    virtual ~SnippetReceiver() = default;
    /// Expands the snippet's variables and inserts the result at the caret.
    virtual void insertSnippet(const QString &snippet, const QString &name) = 0;
    /// The transcript text takes the keyboard focus within its window.
    virtual void focusTranscript() = 0;
};

} // namespace Qix
