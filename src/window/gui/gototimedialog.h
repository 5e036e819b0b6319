#pragma once

#include "timecode/timecode.h"
#include "timecode/timecodeformatter.h"

#include <QDialog>

#include <optional>

class QCheckBox;
class QPushButton;

namespace Qix {

class TimeCodeField;
class TranscriptDOM;

/// What the user chose in the go-to-time dialog.
struct GoToTimeChoice
{
    TimeCode time;
    /// "Scroll Transcript If Necessary": bring the text to the time as well.
    bool scroll = true;
};

/// The small dialog that asks for a media time to go to: a time-code field in the document's
/// format, starting at the current time, and the scroll box, ticked. It changes nothing itself.
class GoToTimeDialog : public QDialog
{
    Q_OBJECT

public:
    GoToTimeDialog(const TimeCodeFormatter &formatter, const TimeCode &start,
                   QWidget *parent = nullptr);

    /// Shows the dialog modally; the choice, or none when cancelled. view is the transcript's
    /// parsed view (its known times).
    static std::optional<GoToTimeChoice> displayDialog(QWidget *parent,
                                                       const TimeCodeFormatter &formatter,
                                                       const TimeCode &start,
                                                       const TranscriptDOM &view);

    TimeCodeField *TimeField() const { return mTimeField; }
    QCheckBox *ScrollAsNeededCheck() const { return mScrollAsNeededCheck; }
    QPushButton *GoButton() const { return mGoButton; }
    /// The time in the field and the box, as Go would return them.
    GoToTimeChoice choice();

private:
    TimeCodeField *mTimeField = nullptr;
    QCheckBox *mScrollAsNeededCheck = nullptr;
    QPushButton *mGoButton = nullptr;
};

} // namespace Qix
