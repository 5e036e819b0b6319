#pragma once

#include "transcript/transcriptparser.h"
#include "window/gui/transcriptprinter.h"

#include <QDateTime>
#include <QLocale>
#include <QPoint>
#include <QRect>
#include <QString>

#include <functional>
#include <optional>

QT_BEGIN_NAMESPACE
class QObject;
class QWidget;
QT_END_NAMESPACE

namespace Qix {

class AppPreferences;
class DialogFactory;
class DialogUtilities;
class FileTypeManager;
class FormatPlugins;
class TimeCode;
class TimeCodeFormatter;
class TimecodeFormatSource;
class TranscriptDOM;
struct GoToTimeChoice;
class LibraryRecorder;
class MediaContainer;
struct MediaAttributes;
class MediaPaneHost;
class MediaReference;
class ShortcutService;
class SpellChecker;
class TextAreaPlugin;
class TimeCode;
class TimeCodeFormatter;
class TranscriptField;
class TranscriptDocument;
class TranscriptWindow;
class TranscriptionService;
class ZYL_Broadcaster;

/// Everything a document window works through besides its host. None is owned; each outlives
/// the window; each may be left empty, which turns its part off as noted.
struct TranscriptWindowServices
{
    /// The program's bus: the preferences, the application and the documents announce on it.
    /// None: the document's own bus.
    ZYL_Broadcaster *broadcaster = nullptr;
    /// The sender of "darkmode.changed".
    QObject *application = nullptr;
    /// The application preferences, sender of "preference.changed". None: built-in defaults.
    AppPreferences *preferences = nullptr;
    /// The common dialogs (media file, frame-rate question, messages). None: messages go to the
    /// host's dialog runner and no file can be chosen.
    DialogUtilities *dialogs = nullptr;
    /// None: no shortcuts, no devices.
    ShortcutService *shortcuts = nullptr;
    /// The media types a drop may carry. None: no file is taken from a drop.
    const FileTypeManager *fileTypes = nullptr;
    /// None: nothing is recorded.
    LibraryRecorder *library = nullptr;
    /// None: the colouring logs that it cannot suspend the text's undo.
    TextAreaPlugin *textAreaPlugin = nullptr;
    /// None: no spelling underlines.
    SpellChecker *spelling = nullptr;
    /// The window title with the program's suffix. Unset: " - QixNoterra" is appended.
    std::function<QString(const QString &title)> titleWithSuffix = {};
    /// The available area of the screen that holds a point, none off every screen. Unset: Qt's
    /// screens.
    std::function<std::optional<QRect>(const QPoint &point)> availableScreenAt = {};
    /// The imprecise-timing warning over a window. Unset: the program's dialog.
    std::function<void(QWidget *parent, bool showCheckbox)> impreciseWarning = {};
    /// Makes a media pane for the window (tests). Unset: a MediaContainer.
    std::function<MediaContainer *(TranscriptDocument &document, const MediaReference &media,
                                   MediaPaneHost &host, QWidget *parent)>
        createMediaPane = {};
    /// The factory behind `dialogs`: an item that opens one of its dialogs (export and import
    /// wizards, find window, transcript width, word count) is enabled only while it makes that
    /// dialog. It also hands out the program's search options, which every window's find
    /// commands share. None: those items are disabled, and the window keeps search options of
    /// its own.
    DialogFactory *dialogFactory = nullptr;
    /// The snippets window while it is the active window, none otherwise: Close Window hides it
    /// instead of closing the document. Unset: never.
    std::function<QWidget *()> activeSnippetsWindow = {};
    /// Opens one of the maker's web pages by name ("labs"); false when no browser took it.
    /// Unset: the Labs member of File > Export is disabled.
    std::function<bool(const QString &name)> openWebLink = {};
    /// Counts an export (format key, document) for the usage statistics. Unset: none counted.
    std::function<void(const QString &format, const TranscriptDocument &document)> exported = {};
    /// Counts an import by a plug-in format (its id) whose text the window inserted. Unset: none
    /// counted.
    std::function<void(const QString &format)> imported = {};
    /// Counts the first load of the document's media, after the imprecise-timing warning and
    /// the transcription prompt. Unset: none counted.
    std::function<void(const MediaReference &media, const MediaAttributes &attributes)>
        mediaSelected = {};
    /// The Insert Time Series dialog over the media's range: the text to insert, empty when
    /// cancelled. Unset: the item is disabled.
    std::function<QString(QWidget *parent, const TimeCodeFormatter &formatter,
                          const TimeCode &start, const TimeCode &end)>
        insertTimeSeries = {};
    /// The Adjust Timecodes dialog acting on the transcript, with the window's scanner and
    /// time-code style (the window itself). Unset: the item is disabled.
    std::function<void(TranscriptField &field, const TimeCodeFormatter &formatter,
                       TranscriptParser parser, const TimecodeFormatSource &format)>
        adjustTimeCodes = {};
    /// The page-setup and print dialogs of the window's printer. Unset: Qt's.
    TranscriptPrinterDialogs printDialogs = {};
    /// Whether the program may not write a document file. Unset: an existing file that is not
    /// writable.
    std::function<bool(const QString &file)> fileIsLocked = {};
    /// The system tick counter, 60 ticks a second (quick presses of Skip Back). Unset: a
    /// monotonic clock.
    std::function<qint64()> ticks = {};
    /// The system beep. Unset: QApplication::beep.
    std::function<void()> beep = {};
    /// The go-to-time dialog: the chosen time and scroll flag, none when cancelled. Unset: the
    /// program's small dialog.
    std::function<std::optional<GoToTimeChoice>(QWidget *parent, const TimeCodeFormatter &formatter,
                                                const TimeCode &start, const TranscriptDOM &view)>
        goToTime = {};
    /// The Document Settings dialog for a window; true when it was confirmed. Unset: the
    /// settings button is disabled.
    std::function<bool(TranscriptWindow &window)> documentSettings = {};
    /// The Select Media Source dialog for the window's document, its time fields in the
    /// window's format; the new media reaches the window through the document. Unset: the
    /// media file dialog stands in.
    std::function<void(QWidget *parent, TranscriptDocument &document,
                       const TimeCodeFormatter &formatter)>
        defineMedia = {};
    /// Automatic transcription: models, jobs and their settings, the prompt, the pane. None: no
    /// transcription is offered.
    TranscriptionService *transcription = nullptr;
    /// The plug-in formats. None: no plug-in import or export.
    FormatPlugins *formatPlugins = nullptr;
    /// The Snippets window's invoke, with the type-ahead it starts with. Unset: there is no
    /// Snippets window and Select Snippet does nothing.
    std::function<void(const QString &prefix)> showSnippets = {};
    /// The local date and time of the snippet variables. Unset: the system's clock.
    std::function<QDateTime()> now = {};
    /// The date and time forms of the snippet variables. None: the user's (QLocale::system()).
    std::optional<QLocale> locale = {};
    /// The program's version for {$version}. Empty: AppVersion::dottedVersion().
    QString version = {};
};

} // namespace Qix
