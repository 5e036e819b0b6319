#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <optional>

namespace Qix {

/// Which button closed a message dialog. Dismissed covers every other way of closing it.
enum class DialogAnswer {
    Action,    ///< the default button, answering Return
    Cancel,    ///< the cancel button, answering Escape
    Alternate, ///< the alternate action button
    Dismissed, ///< closed without any of the buttons
};

/// The icon of a message dialog; Default leaves the dialog's own (none).
enum class MessageIcon { Default, Note, Caution, Question };

/// Everything a message dialog shows. An empty caption keeps the standard caption of that button.
struct MessageRequest
{
    QString title;
    QString message;     ///< the main text
    QString explanation; ///< the secondary text, may be empty
    MessageIcon icon = MessageIcon::Default;
    QString actionCaption; ///< the action button always shows
    bool cancelVisible = false;
    QString cancelCaption;
    bool alternateVisible = false;
    QString alternateCaption;
    /// Escape presses the action button even when other buttons show; for questions whose
    /// action button is the safe answer. A lone action button always answers Escape.
    bool escapePressesAction = false;
    /// Window the dialog runs modally over; none runs it on its own. A QObject so that this
    /// header needs no widget types; the widget runner expects a QWidget.
    QPointer<QObject> parent;
};

/// Open picks an existing file, Save names a file, Folder picks an existing folder.
enum class FileDialogKind { Open, Save, Folder };

/// An open, save or folder dialog. The filter uses Qt's "Name (*.ext)" syntax, ";;" between
/// entries; a folder dialog has none.
struct FileDialogRequest
{
    FileDialogKind kind = FileDialogKind::Open;
    QString title;
    QString filter;
    QString startFolder;   ///< empty: the dialog's default folder
    QString suggestedName; ///< save dialogs only
    QString actionCaption; ///< the accepting button's caption; empty keeps the dialog's own
    QPointer<QObject> parent;
};

/// Runs the program's message and file dialogs modally and returns what the user chose.
/// Real runs show Qt dialogs (WidgetDialogRunner); tests answer from a script
/// (ScriptedDialogRunner). Main thread only. Needs only Qt Core, so headless code can take one.
class DialogRunner
{
public:
    virtual ~DialogRunner() = default;

    /// Shows the message and blocks until it is closed.
    virtual DialogAnswer runMessage(const MessageRequest &request) = 0;
    /// Shows the file dialog and blocks; the chosen absolute path, or none when cancelled.
    virtual std::optional<QString> runFileDialog(const FileDialogRequest &request) = 0;
};

} // namespace Qix
