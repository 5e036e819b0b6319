#pragma once

#include "base/result.h"
#include "timecode/timecode.h"
#include "timecode/timecodeformatter.h"

#include <QDialog>

#include <functional>

QT_BEGIN_NAMESPACE
class QComboBox;
class QLabel;
class QPushButton;
QT_END_NAMESPACE

namespace Qix {

class DialogUtilities;
class KV_PushButton;
class QixTextArea;
class QixTextField;
class TimeCodeField;
class TimeCodeFieldHelp;

/// "Insert Timecode Series": a block of time codes every N frames, seconds or minutes from a
/// start to an end, each followed by one line break, two, or a text of the user's. It only
/// returns the text; the window inserts it. Insert is enabled while both time fields hold
/// valid times. Main thread.
class InsertTimeSeriesDialog : public QDialog
{
    Q_OBJECT

public:
    /// Runs the dialog over parent with the caller's times; the series after Insert, empty
    /// after Cancel. dialogs shows the message of a series too long (none: no message);
    /// openLink opens the help icon's web page by name.
    static QString displayDialog(QWidget *parent, const TimeCodeFormatter &formatter,
                                 const TimeCode &start, const TimeCode &end,
                                 DialogUtilities *dialogs,
                                 std::function<void(const QString &)> openLink = {});

    InsertTimeSeriesDialog(DialogUtilities *dialogs,
                           std::function<void(const QString &)> openLink = {},
                           QWidget *parent = nullptr);
    ~InsertTimeSeriesDialog() override;

    /// The formatter prints the series (wrapper included); the fields show the times bare.
    void setTimes(const TimeCodeFormatter &formatter, const TimeCode &start, const TimeCode &end);
    QString getResult() const { return mResult; }
    /// The series of the dialog's choices; empty for a count below 1 or an end before the
    /// start. Fails for a series too long.
    Result<QString> generateTimes();
    /// "\n", "\n\n" or the text below, by the suffix pop-up.
    QString getSuffix() const;
    /// Insert: the series, unless it is too long (a message; the dialog stays). Cancel: "".
    void dismiss(bool insert);
    void checkValidTimes();

    QixTextField *IntervalField() const { return mIntervalField; }
    QComboBox *IntervalPopup() const { return mIntervalPopup; }
    TimeCodeField *StartField() const { return mStartField; }
    TimeCodeField *EndTimeField() const { return mEndTimeField; }
    TimeCodeFieldHelp *TimeCodeFieldHelp1() const { return mTimeCodeFieldHelp1; }
    QComboBox *SuffixPopupMenu() const { return mSuffixPopupMenu; }
    QixTextArea *SuffixEditField() const { return mSuffixEditField; }
    QLabel *Label1() const { return mLabel1; }
    KV_PushButton *InsertButton() const { return mInsertButton; }
    KV_PushButton *CancelButton() const { return mCancelButton; }

    /// A close without a button counts as Cancel.
    void reject() override;

private:
    void Label1_Open();

    DialogUtilities *m_dialogs;
    std::function<void(const QString &)> m_openLink;
    TimeCodeFormatter mFormatter;
    QString mResult;
    bool mStartTimeValid = true;
    bool mEndTimeValid = true;

    QixTextField *mIntervalField = nullptr;
    QComboBox *mIntervalPopup = nullptr;
    TimeCodeField *mStartField = nullptr;
    TimeCodeFieldHelp *mTimeCodeFieldHelp1 = nullptr;
    TimeCodeField *mEndTimeField = nullptr;
    QComboBox *mSuffixPopupMenu = nullptr;
    QixTextArea *mSuffixEditField = nullptr;
    QLabel *mLabel1 = nullptr;
    KV_PushButton *mInsertButton = nullptr;
    KV_PushButton *mCancelButton = nullptr;
};

} // namespace Qix
