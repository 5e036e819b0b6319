#pragma once

#include "base/result.h"
#include "timecode/timecode.h"
#include "timecode/timecodeformatter.h"

#include <QDialog>
#include <QList>
#include <QPointer>

#include <memory>

QT_BEGIN_NAMESPACE
class QComboBox;
class QLabel;
class QRadioButton;
QT_END_NAMESPACE

namespace Qix {

class DialogRunner;
class DialogUtilities;
class FrameSource;
class KV_PushButton;
class QixTextField;
class TranscriptWindow;

/// "Save Time Series as Images": saves the video frame at every time code of a window's
/// transcript, or every N frames, seconds or minutes across its media, as JPEG files (quality
/// 80) named by a prefix and the time, into a folder. The choices are remembered for the run
/// only, also after Cancel. Files of the series' names are replaced only after one question;
/// while the images are saved the dialog shows its progress and Cancel stops after the image
/// in hand; at the end one message counts the images not saved. Main thread.
class ExportTimeSeriesDialog : public QDialog
{
    Q_OBJECT

public:
    /// What every dialog of the run starts from.
    struct Choices
    {
        bool useTranscriptTimeCodes = true;
        int intervalIndex = 1; ///< 0 frames, 1 seconds, 2 minutes
        qint64 intervalValue = 30;
        QString prefix = QStringLiteral("image_");
        QString targetFolder; ///< empty: none chosen
    };

    /// Runs a new dialog for the window; returns when it is hidden. The folder dialog goes
    /// through runner; dialogs asks the questions and shows the messages (none: no question,
    /// no message) and keeps the last image saved.
    static void showDialog(TranscriptWindow &window, DialogRunner &runner,
                           DialogUtilities *dialogs);
    /// The run's remembered choices.
    static Choices &rememberedChoices();

    ExportTimeSeriesDialog(DialogRunner &runner, DialogUtilities *dialogs,
                           QWidget *parent = nullptr);
    ~ExportTimeSeriesDialog() override;

    void setWindow(TranscriptWindow &window);
    /// Empty: none. Save is enabled exactly while a folder is set.
    void setTargetFolder(const QString &folder);
    void updateExampleName();
    /// "HHMMSS", "HHMMSSFF" or "HHMM", by the choice and the document's frames.
    QString getNamePattern() const;
    QString getNameTemplate() const;
    /// The times of the current choices, in order; fails for a series over 1,000,000 times.
    Result<QList<TimeCode>> getFrameTimes();
    /// The prefix, the time in the name template at the document's rate, ".jpg".
    QString getImageFileName(const TimeCode &time) const;
    /// Save: starts saving the images (the dialog hides when they are done); Cancel: hides,
    /// or, while saving, stops after the image in hand.
    void dismiss(bool save);
    bool isSaving() const { return m_saving; }

    QRadioButton *RadioEveryTimeCode() const { return mRadioEveryTimeCode; }
    QRadioButton *RadioInterval() const { return mRadioInterval; }
    QixTextField *IntervalField() const { return mIntervalField; }
    QComboBox *IntervalPopup() const { return mIntervalPopup; }
    KV_PushButton *ChooseFolderButton() const { return mChooseFolderButton; }
    QLabel *FolderLabel() const { return mFolderLabel; }
    QixTextField *PrefixField() const { return mPrefixField; }
    QLabel *ExampleName() const { return mExampleName; }
    QLabel *ProgressLabel() const { return mProgressLabel; }
    KV_PushButton *SaveButton() const { return mSaveButton; }
    KV_PushButton *CancelButton() const { return mCancelButton; }

    /// A close without a button counts as Cancel.
    void reject() override;

private:
    void Event_Open();
    void ChooseFolderButton_Action();
    void exportImages();
    void requestNextFrame();
    void onFrame(const TimeCode &time, const QVariant &picture);
    void finishSaving();
    void setSaving(bool saving);

    DialogRunner &m_runner;
    DialogUtilities *m_dialogs;
    QPointer<TranscriptWindow> mWindow;
    TimeCodeFormatter mTimeFormatter;

    // The run of one Save.
    bool m_saving = false;
    bool m_stopRequested = false;
    std::unique_ptr<FrameSource> m_source;
    QList<TimeCode> m_times;
    qsizetype m_next = 0;
    int m_withoutFrame = 0;
    int m_notWritten = 0;
    QString m_writeError;
    QString m_lastWritten;

    QLabel *mStaticText1 = nullptr;
    QRadioButton *mRadioEveryTimeCode = nullptr;
    QRadioButton *mRadioInterval = nullptr;
    QixTextField *mIntervalField = nullptr;
    QComboBox *mIntervalPopup = nullptr;
    QLabel *mStaticText2 = nullptr;
    KV_PushButton *mChooseFolderButton = nullptr;
    QLabel *mFolderLabel = nullptr;
    QLabel *mStaticText3 = nullptr;
    QixTextField *mPrefixField = nullptr;
    QLabel *mExampleName = nullptr;
    QLabel *mProgressLabel = nullptr;
    KV_PushButton *mSaveButton = nullptr;
    KV_PushButton *mCancelButton = nullptr;
};

} // namespace Qix
