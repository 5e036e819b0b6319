#pragma once

#include "timecode/timecode.h"
#include "timecode/timecodeformatter.h"

#include <QDialog>

#include <functional>
#include <optional>

QT_BEGIN_NAMESPACE
class QCheckBox;
class QLabel;
class QTreeWidget;
QT_END_NAMESPACE

namespace Qix {

class KV_PushButton;
class TimeCodeField;
class TimeCodeFieldHelp;
class TranscriptDOM;

/// What the user chose in the go-to-time dialog.
struct GoToTimeChoice
{
    TimeCode time;
    /// "Scroll Transcript If Necessary": bring the text to the time as well.
    bool scroll = true;
};

/// "Set Current Media Time": asks for a media time to go to, typed into a time-code field in
/// the document's format (starting at the current time) or picked from the transcript's time
/// codes, listed in time order with the start of their text; and whether the transcript is to
/// scroll there too. It changes nothing itself. Resizable; Cancel, Esc and the close box give
/// no time. Main thread.
class GoToTimeDialog : public QDialog
{
    Q_OBJECT

public:
    /// Opens the help page on time entry by its name.
    using LinkOpener = std::function<void(const QString &linkName)>;

    /// The longest text shown for a time code, in UTF-16 units, before "..." is put after it.
    static constexpr qsizetype MaxTextLength = 128;

    explicit GoToTimeDialog(QWidget *parent = nullptr, LinkOpener openLink = {});
    ~GoToTimeDialog() override;

    /// Shows a new dialog modally over parent: the chosen time, none when cancelled. scroll
    /// receives the box in every case.
    static std::optional<TimeCode> displayDialog(QWidget *parent,
                                                 const TimeCodeFormatter &formatter,
                                                 const TimeCode &start, const TranscriptDOM &view,
                                                 bool &scroll, LinkOpener openLink = {});
    /// The same, with the box in the choice; none when cancelled.
    static std::optional<GoToTimeChoice> displayDialog(QWidget *parent,
                                                       const TimeCodeFormatter &formatter,
                                                       const TimeCode &start,
                                                       const TranscriptDOM &view,
                                                       LinkOpener openLink = {});

    /// The formatter for the field and the list, the list from the view's time codes, the
    /// current time in the field with all of its text selected.
    void setup(const TimeCodeFormatter &formatter, const TimeCode &start,
               const TranscriptDOM &view);
    /// One row per span of the view, in time order: the time without the wrapper, the text on
    /// one line, trimmed and cut to MaxTextLength.
    void setTimeList(const TranscriptDOM &view);
    /// The span text as a row shows it.
    static QString rowText(QStringView content);

    /// The time of a row of the list.
    TimeCode getTimeCode(int row) const;
    /// The time Go or a double-click confirmed; none before and after Cancel.
    const std::optional<TimeCode> &getResultTime() const { return mNewTime; }
    bool getScrollAsNeeded() const;

    TimeCodeField *TimeField() const { return mTimeField; }
    TimeCodeFieldHelp *TimeCodeFieldHelp1() const { return mTimeCodeFieldHelp1; }
    QCheckBox *ScrollAsNeededCheck() const { return mScrollAsNeededCheck; }
    QTreeWidget *KnownTimesList() const { return mKnownTimesList; }
    KV_PushButton *GoButton() const { return mGoButton; }
    KV_PushButton *CancelButton() const { return mCancelButton; }

    /// true: takes the field's time (what was typed first); false: no time. Hides the dialog.
    void dismiss(bool ok);

public slots:
    /// Esc: Cancel.
    void reject() override;

protected:
    /// The close box: Cancel.
    void closeEvent(QCloseEvent *event) override;

private:
    void Event_Open();
    void KnownTimesList_Change();
    void KnownTimesList_DoubleClick();

    TimeCodeFormatter mFormatter;
    std::optional<TimeCode> mNewTime;
    LinkOpener m_openLink;
    QLabel *mTimeLabel = nullptr;
    TimeCodeField *mTimeField = nullptr;
    TimeCodeFieldHelp *mTimeCodeFieldHelp1 = nullptr;
    QCheckBox *mScrollAsNeededCheck = nullptr;
    QLabel *mKnownTimesLabel = nullptr;
    QTreeWidget *mKnownTimesList = nullptr;
    KV_PushButton *mCancelButton = nullptr;
    KV_PushButton *mGoButton = nullptr;
};

} // namespace Qix
