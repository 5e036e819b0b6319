#pragma once

#include "timecode/timecodeformatter.h"
#include "transcript/savedfiledescription.h"

#include <QDialog>

#include <array>
#include <functional>
#include <optional>

QT_BEGIN_NAMESPACE
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QRadioButton;
class QStackedWidget;
QT_END_NAMESPACE

namespace Qix {

class DialogUtilities;
class KV_PushButton;
class QixTextArea;
class QixTextField;
class TimeCodeField;
class TimeCodeFieldHelp;
class TranscriptDocument;
class VideoAspectRatio;

/// "Select Media Source": sets what a document plays. Three pages, picked by the source-type
/// pop-up: a media file (from its own time code or a custom start), a media URL, or offline
/// media timed by a stopwatch, the time of day or not at all; each with a description. OK
/// hands the document a new media reference built from the shown page; Cancel, Escape and a
/// close from the window manager change nothing. Times are seconds. Main thread.
class DefineMediaDialog : public QDialog
{
    Q_OBJECT

public:
    /// What the dialog reaches outside itself; each may be left empty.
    struct Services
    {
        /// The media file dialog. None: Select File does nothing.
        DialogUtilities *dialogs = nullptr;
        /// Opens one of the program's web help pages by name (the help icons).
        std::function<void(const QString &linkName)> openLink;
    };

    /// Runs the dialog modally for the document with the window's formatter (its wrapper is
    /// dropped in the time fields); the outcome reaches the caller only through the document.
    static void defineMedia(TranscriptDocument &document, const TimeCodeFormatter &formatter,
                            Services services, QWidget *parent = nullptr);

    explicit DefineMediaDialog(Services services, QWidget *parent = nullptr);
    ~DefineMediaDialog() override;

    /// Fills every page from the document's media reference.
    void setDocument(TranscriptDocument &document, const TimeCodeFormatter &formatter);
    /// Gives the document a new reference built from the shown page.
    void updateDocument();
    /// Records the answer, writes the document on OK, and ends the modal run.
    void dismiss(bool ok);
    bool getResult() const { return mResult; }

    /// "file", "url" or "offline", by the source-type row.
    QString getType() const;
    /// Shows the page of a type word; any other word shows the file page.
    void setType(const QString &type);
    /// Shows page index and selects its row without running the pop-up's handler.
    void showPanel(int index);
    /// "none", "stopwatch" or "clock", by the selected timing button.
    QString getOfflineTimerMethod() const;
    void setOfflineTimerMethod(const QString &method);
    /// Asks for a file starting from the current one; a cancelled dialog changes nothing.
    void selectMediaFile(bool mediaOnly);
    /// The Media File page's file, none for "Select a media file.".
    void setMediaFile(const std::optional<QString> &file);
    std::optional<QString> mediaFile() const { return mMediaFile; }
    /// Focus to the field with its whole text selected.
    void selectField(QWidget *field);
    void setEmbeddedMenu(QComboBox *popup, bool useEmbedded);
    void updateEmbeddedHelp(QComboBox *popup);
    bool useEmbeddedValue(const QComboBox *popup) const;

    /// The pop-up's tooltip for a row: the media's time code (0) or the custom start (1).
    static QString embeddedHelp(int row);

    // --- controls -------------------------------------------------------------------------
    QStackedWidget *TypePanel() const { return mTypePanel; }
    QLabel *FileLocation() const { return mFileLocation; }
    QLabel *URLURLLabel() const { return mURLURLLabel; }
    KV_PushButton *SelectMediaFileButton() const { return mSelectMediaFileButton; }
    /// index 0 "None", 1 "Use stopwatch timer", 2 "Use time of day"; null otherwise.
    QRadioButton *OfflineTimeRadio(int index) const;
    QLabel *FileFileLabel() const { return mFileFileLabel; }
    /// index 0 (file), 1 (URL) or 3 (offline); null otherwise.
    QLabel *TypeHeading(int index) const;
    QCheckBox *SelectAnyFileButton() const { return mSelectAnyFileButton; }
    TimeCodeField *FileStartTime() const { return mFileStartTime; }
    QLabel *FileStartLabel() const { return mFileStartLabel; }
    QLabel *FileDescriptionLabel() const { return mFileDescriptionLabel; }
    QixTextArea *FileDescription() const { return mFileDescription; }
    QixTextField *URLField() const { return mURLField; }
    TimeCodeField *URLStartTime() const { return mURLStartTime; }
    QLabel *URLStartLabel() const { return mURLStartLabel; }
    QLabel *URLDescriptionLabel() const { return mURLDescriptionLabel; }
    QixTextArea *URLDescription() const { return mURLDescription; }
    QLabel *OfflineTitleLabel() const { return mOfflineTitleLabel; }
    QixTextField *OfflineTitle() const { return mOfflineTitle; }
    QLabel *OfflineTimeFrameLabel() const { return mOfflineTimeFrameLabel; }
    TimeCodeField *OfflineStart() const { return mOfflineStart; }
    QLabel *OfflineStartLabel() const { return mOfflineStartLabel; }
    TimeCodeField *OfflineEnd() const { return mOfflineEnd; }
    QLabel *OfflineEndLabel() const { return mOfflineEndLabel; }
    QLabel *OfflineDescriptionLabel() const { return mOfflineDescriptionLabel; }
    QixTextArea *OfflineDescription() const { return mOfflineDescription; }
    QComboBox *FileTimeCodePopup() const { return mFileTimeCodePopup; }
    QComboBox *URLTimeCodePopup() const { return mURLTimeCodePopup; }
    TimeCodeFieldHelp *FileTimeHelp() const { return mFileTimeHelp; }
    TimeCodeFieldHelp *OfflineTimeHelp() const { return mOfflineTimeHelp; }
    TimeCodeFieldHelp *URLTimeHelp() const { return mURLTimeHelp; }
    QLabel *StaticText5() const { return mStaticText5; }
    QComboBox *SourceTypePopup() const { return mSourceTypePopup; }
    QFrame *Separator1() const { return mSeparator1; }
    KV_PushButton *OKButton() const { return mOKButton; }
    KV_PushButton *CancelButton() const { return mCancelButton; }

    /// A close without a button counts as Cancel.
    void reject() override;

private:
    void createFilePage(QWidget *page);
    void createURLPage(QWidget *page);
    void createOfflinePage(QWidget *page);
    /// "&Timecode:", the embedded-time-code pop-up, the start field and its help icon.
    void createTimeCodeRow(QWidget *page, const QString &prefix, int top, QLabel *&label,
                           QComboBox *&popup, TimeCodeField *&field, TimeCodeFieldHelp *&help);
    void setFocusOrder();
    void Event_Open();

    void SourceTypePopup_Change();
    void timeCodePopupChanged(QComboBox *popup, QWidget *field, QWidget *help);
    void SelectMediaFileButton_Action();
    void OfflineTimeRadio_Action(int index);

    Services m_services;
    bool fBlockEvents = false;
    TranscriptDocument *mDocument = nullptr;
    std::optional<QString> mMediaFile;
    bool mResult = false;
    // What OK keeps of the document's reference: the saved description of a file that could
    // not be found (so a missing file is not forgotten), and the aspect ratio, which the
    // dialog does not edit.
    std::optional<SavedFileDescription> mSavedFile;
    const VideoAspectRatio *mAspectRatio = nullptr;

    QLabel *mStaticText5 = nullptr;
    QComboBox *mSourceTypePopup = nullptr;
    QFrame *mSeparator1 = nullptr;
    QStackedWidget *mTypePanel = nullptr;
    KV_PushButton *mOKButton = nullptr;
    KV_PushButton *mCancelButton = nullptr;
    std::array<QLabel *, 3> mTypeHeadings{};
    std::array<QRadioButton *, 3> mOfflineTimeRadios{};

    QLabel *mFileFileLabel = nullptr;
    KV_PushButton *mSelectMediaFileButton = nullptr;
    QCheckBox *mSelectAnyFileButton = nullptr;
    QLabel *mFileLocation = nullptr;
    QLabel *mFileStartLabel = nullptr;
    QComboBox *mFileTimeCodePopup = nullptr;
    TimeCodeField *mFileStartTime = nullptr;
    TimeCodeFieldHelp *mFileTimeHelp = nullptr;
    QLabel *mFileDescriptionLabel = nullptr;
    QixTextArea *mFileDescription = nullptr;

    QLabel *mURLURLLabel = nullptr;
    QixTextField *mURLField = nullptr;
    QLabel *mURLStartLabel = nullptr;
    QComboBox *mURLTimeCodePopup = nullptr;
    TimeCodeField *mURLStartTime = nullptr;
    TimeCodeFieldHelp *mURLTimeHelp = nullptr;
    QLabel *mURLDescriptionLabel = nullptr;
    QixTextArea *mURLDescription = nullptr;

    QLabel *mOfflineTitleLabel = nullptr;
    QixTextField *mOfflineTitle = nullptr;
    QLabel *mOfflineTimeFrameLabel = nullptr;
    QLabel *mOfflineStartLabel = nullptr;
    TimeCodeField *mOfflineStart = nullptr;
    TimeCodeFieldHelp *mOfflineTimeHelp = nullptr;
    QLabel *mOfflineEndLabel = nullptr;
    TimeCodeField *mOfflineEnd = nullptr;
    QLabel *mOfflineDescriptionLabel = nullptr;
    QixTextArea *mOfflineDescription = nullptr;
};

} // namespace Qix
