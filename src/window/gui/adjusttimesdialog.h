#pragma once

#include "timecode/timecode.h"
#include "timecode/timecodeformatter.h"
#include "transcript/transcriptparser.h"

#include <QDialog>
#include <QPointer>

#include <functional>

QT_BEGIN_NAMESPACE
class QCheckBox;
class QComboBox;
class QLabel;
QT_END_NAMESPACE

namespace Qix {

class KV_PushButton;
class TimeCodeField;
class TimeCodeFieldHelp;
class TimecodeFormatSource;
class TranscriptField;

/// "Adjust Timecodes": adds a time to, or subtracts it from, every time code of a transcript
/// text, or only of its selection, as one edit that one undo reverts. The codes are read as the
/// window's scanner reads them and written back in the document's style, each keeping its
/// source name; a code that falls below zero stays negative. No title-bar buttons: Cancel,
/// Esc and a window manager's close change nothing. Main thread.
class AdjustTimesDialog : public QDialog
{
    Q_OBJECT

public:
    using LinkOpener = std::function<void(const QString &linkName)>;

    explicit AdjustTimesDialog(QWidget *parent = nullptr, LinkOpener openLink = {});
    ~AdjustTimesDialog() override;

    /// Runs a new dialog modally over the field's window. parser is the window's scanner (its
    /// rate is set here from the formatter); format is the window's time-code style. All of
    /// them outlive the call.
    static void adjustTimesInField(TranscriptField &field, const TimeCodeFormatter &formatter,
                                   TranscriptParser parser, const TimecodeFormatSource &format,
                                   LinkOpener openLink = {});

    void setField(TranscriptField *field);
    /// The amount is typed and shown in the formatter's style without its wrapper; its rate
    /// is the rate codes are read and written at.
    void setFormatter(const TimeCodeFormatter &formatter);
    /// The window's scanner and time-code style for the rewrite.
    void setScanner(TranscriptParser parser, const TimecodeFormatSource &format);

    /// The amount, negated for "Subtract".
    TimeCode getAdjustmentTime();
    /// true: rewrites the codes in the field, keeping its first visible line; then hides.
    void dismiss(bool ok);

    QComboBox *AddSubtractPopupMenu() const { return mAddSubtractPopupMenu; }
    TimeCodeField *AdjustField() const { return mAdjustField; }
    TimeCodeFieldHelp *TimeCodeFieldHelp1() const { return mTimeCodeFieldHelp1; }
    QCheckBox *SelectionOnly() const { return mSelectionOnly; }
    KV_PushButton *CancelButton() const { return mCancelButton; }
    KV_PushButton *AdjustButton() const { return mAdjustButton; }

public slots:
    /// Esc: Cancel.
    void reject() override;

protected:
    /// A window manager's close: Cancel.
    void closeEvent(QCloseEvent *event) override;

private:
    void Event_Open();
    void apply();

    QPointer<TranscriptField> mField;
    TimeCodeFormatter mFormatter;
    TranscriptParser m_parser;
    const TimecodeFormatSource *m_format = nullptr;
    LinkOpener m_openLink;
    QComboBox *mAddSubtractPopupMenu = nullptr;
    TimeCodeField *mAdjustField = nullptr;
    TimeCodeFieldHelp *mTimeCodeFieldHelp1 = nullptr;
    QLabel *mLabel1 = nullptr;
    QLabel *mStaticText1 = nullptr;
    QCheckBox *mSelectionOnly = nullptr;
    QLabel *mStaticText3 = nullptr;
    KV_PushButton *mCancelButton = nullptr;
    KV_PushButton *mAdjustButton = nullptr;
};

} // namespace Qix
