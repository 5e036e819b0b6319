/*
 * Builds a fixed-size modal dialog that turns an interval, a start, an end and a suffix into one
 * block of time codes, returned as a string. displayDialog makes the dialog, fills it through
 * setTimes, runs it and reads the result. Insert and Cancel both end in dismiss, which asks
 * generateTimes for the text or clears the result before it closes the dialog. The formatter kept
 * by setTimes is shared: it sets up both time fields, gives the rate for the interval and prints
 * the series, so setTimes belongs before the dialog runs.
 */
#include "window/gui/inserttimeseriesdialog.h"

#include "base/gui/dialogutilities.h"
#include "controls/gui/kv_pushbutton.h"
#include "controls/gui/qixtextarea.h"
#include "controls/gui/qixtextfield.h"
#include "controls/gui/zyl_controls.h"
#include "timecode/gui/timecodefield.h"
#include "timecode/gui/timecodefieldhelp.h"
#include "timecode/timecodeseries.h"

#include <QComboBox>
#include <QLabel>

using namespace Qt::StringLiterals;

namespace Qix {

namespace {

// Labels end at x = 20 + 190 = 210, which leaves a gap of 10 before the fields at 220.
constexpr int LabelLeft = 20;
constexpr int LabelWidth = 190;
constexpr int FieldLeft = 220;

QLabel *makeLabel(QWidget *parent, const QString &name, const QString &text, int top)
{
    return ZYL_Controls::createLabel(parent, name, text, QRect(LabelLeft, top, LabelWidth, 20),
                                     Qt::AlignRight | Qt::AlignVCenter);
}

} // namespace

// The dialog lives on the stack, so its result is returned by value before it is destroyed. The
// accept code of exec is not needed: dismiss leaves the result empty on Cancel.
QString InsertTimeSeriesDialog::displayDialog(QWidget *parent, const TimeCodeFormatter &formatter,
                                              const TimeCode &start, const TimeCode &end,
                                              DialogUtilities *dialogs,
                                              std::function<void(const QString &)> openLink)
{
    InsertTimeSeriesDialog dialog(dialogs, std::move(openLink), parent);
    dialog.setTimes(formatter, start, end);
    dialog.exec();
    return dialog.getResult();
}

// The window flags ask for a title bar but no close button, which leaves the two buttons and Esc
// as the dialog's own ways out. The child widgets belong to the dialog and are deleted with it.
InsertTimeSeriesDialog::InsertTimeSeriesDialog(DialogUtilities *dialogs,
                                               std::function<void(const QString &)> openLink,
                                               QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , m_dialogs(dialogs)
    , m_openLink(std::move(openLink))
{
    setObjectName(u"InsertTimeSeriesDialog"_s);
    setWindowTitle(u"Insert Timecode Series"_s);
    setModal(true);
    setFixedSize(524, 317);
    setSizeGripEnabled(false);

    makeLabel(this, u"StaticText1"_s, u"Insert a timecode every"_s, 20);
    mIntervalField = new QixTextField(this);
    mIntervalField->setObjectName(u"IntervalField"_s);
    mIntervalField->setGeometry(FieldLeft, 19, 40, 22);
    mIntervalField->setText(u"10"_s);
    mIntervalPopup = new QComboBox(this);
    mIntervalPopup->setObjectName(u"IntervalPopup"_s);
    // generateTimes casts the row number straight to TimeCodeSeries::Unit, so the rows must stay
    // in the order of that enum.
    mIntervalPopup->addItems({u"frames"_s, u"seconds"_s, u"minutes"_s});
    // Row 1 is seconds; with the field's "10" the dialog starts out at one time code every 10
    // seconds.
    mIntervalPopup->setCurrentIndex(1);
    mIntervalPopup->setGeometry(FieldLeft + 48, 18, 110, 24);

    makeLabel(this, u"StaticText2"_s, u"starting at"_s, 52);
    mStartField = new TimeCodeField(this);
    mStartField->setObjectName(u"StartField"_s);
    mStartField->setGeometry(FieldLeft, 52, 120, 22);
    mTimeCodeFieldHelp1 = new TimeCodeFieldHelp(this);
    mTimeCodeFieldHelp1->setObjectName(u"TimeCodeFieldHelp1"_s);
    mTimeCodeFieldHelp1->setGeometry(FieldLeft + 128, 55, 16, 16);
    connect(mTimeCodeFieldHelp1, &TimeCodeFieldHelp::openLinkRequested, this,
            [this](const QString &name) {
                if (m_openLink)
                    m_openLink(name);
            });

    makeLabel(this, u"StaticText3"_s, u"and ending at"_s, 84);
    mEndTimeField = new TimeCodeField(this);
    mEndTimeField->setObjectName(u"EndTimeField"_s);
    mEndTimeField->setGeometry(FieldLeft, 84, 120, 22);

    makeLabel(this, u"StaticText5"_s, u"After each timecode, insert"_s, 116);
    mSuffixPopupMenu = new QComboBox(this);
    mSuffixPopupMenu->setObjectName(u"SuffixPopupMenu"_s);
    // The row numbers carry meaning: getSuffix switches on them, and row 2 is the one that enables
    // the text area.
    mSuffixPopupMenu->addItems({u"one line break"_s, u"two line breaks"_s, u"the text below"_s});
    mSuffixPopupMenu->setGeometry(FieldLeft, 118, 180, 24);
    mSuffixEditField = new QixTextArea(this);
    mSuffixEditField->setObjectName(u"SuffixEditField"_s);
    mSuffixEditField->setGeometry(FieldLeft, 150, 292, 76);
    // The suffix is read back as plain text, so formatting pasted here would be lost anyway.
    mSuffixEditField->setAcceptRichText(false);
    mSuffixEditField->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    mSuffixEditField->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    mSuffixEditField->setTabChangesFocus(true);
    // Set by hand to match row 0: the pop-up's change signal is connected further down and does
    // not fire for the starting row.
    mSuffixEditField->setEnabled(false);

    mLabel1 = new QLabel(u"This action is undoable."_s, this);
    mLabel1->setObjectName(u"Label1"_s);
    mLabel1->setGeometry(FieldLeft, 232, 292, 20);
    mLabel1->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    const auto makeButton = [this](const QString &name, const QString &caption, int left) {
        return KV_PushButton::create(this, name, caption, QRect(left, 277, 80, 20), 2);
    };
    // Laid out Cancel first; Label1_Open puts Insert on the left.
    mCancelButton = makeButton(u"CancelButton"_s, u"Cancel"_s, 332);
    mCancelButton->setCancelRole(true);
    mInsertButton = makeButton(u"InsertButton"_s, u"Insert"_s, 424);
    mInsertButton->setDefaultRole(true);

    // The signal tells the state of its own field alone. Both states are kept so that a change in
    // one field can be judged together with the last known state of the other.
    connect(mStartField, &TimeCodeField::ValidationStatus, this, [this](bool valid) {
        mStartTimeValid = valid;
        checkValidTimes();
    });
    connect(mEndTimeField, &TimeCodeField::ValidationStatus, this, [this](bool valid) {
        mEndTimeValid = valid;
        checkValidTimes();
    });
    connect(mSuffixPopupMenu, &QComboBox::currentIndexChanged, this,
            [this](int row) { mSuffixEditField->setEnabled(row == 2); });
    connect(mInsertButton, &QPushButton::clicked, this, [this] { dismiss(true); });
    connect(mCancelButton, &QPushButton::clicked, this, [this] { dismiss(false); });

    // Insert comes before Cancel here because Label1_Open swaps their places; the tab order then
    // follows the buttons from left to right. The help icon is not part of the chain.
    const QList<QWidget *> chain
        = {mIntervalField,   mIntervalPopup,   mStartField,   mEndTimeField,
           mSuffixPopupMenu, mSuffixEditField, mInsertButton, mCancelButton};
    for (qsizetype i = 1; i < chain.size(); ++i)
        setTabOrder(chain.at(i - 1), chain.at(i));
    mIntervalField->setFocus();
    Label1_Open();
}

InsertTimeSeriesDialog::~InsertTimeSeriesDialog() = default;

// Final touches to the layout, run once at the end of the constructor. The moves are relative, so
// a second call would shift the controls again and swap the buttons back. The interval pop-up goes
// from y = 18 to 14, the start field from 52 to 51.
void InsertTimeSeriesDialog::Label1_Open()
{
    ZYL_Controls::swap(mCancelButton, mInsertButton);
    for (QComboBox *popup : {mIntervalPopup, mSuffixPopupMenu})
        popup->move(popup->x(), popup->y() - 4);
    for (TimeCodeField *field : {mStartField, mEndTimeField})
        field->move(field->x(), field->y() - 1);
}

void InsertTimeSeriesDialog::setTimes(const TimeCodeFormatter &formatter, const TimeCode &start,
                                      const TimeCode &end)
{
    mFormatter = formatter;
    // The formatter goes in before the time, so that the time is shown in the right format from
    // the start.
    mStartField->setFormatter(formatter);
    mStartField->setTime(start);
    mEndTimeField->setFormatter(formatter);
    mEndTimeField->setTime(end);
}

// Any row other than 0 and 1 takes the typed text as it stands, which may be empty; the time codes
// then follow each other with no suffix.
QString InsertTimeSeriesDialog::getSuffix() const
{
    switch (mSuffixPopupMenu->currentIndex()) {
    case 0:
        return u"\n"_s;
    case 1:
        return u"\n\n"_s;
    default:
        return mSuffixEditField->toPlainText();
    }
}

// Reads the controls afresh at each call. The interval depends on the formatter's rate.
Result<QString> InsertTimeSeriesDialog::generateTimes()
{
    const qint64 count = TimeCodeSeries::countFromText(mIntervalField->text());
    const auto unit = static_cast<TimeCodeSeries::Unit>(mIntervalPopup->currentIndex());
    const std::optional<TimeCode> step = TimeCodeSeries::interval(mFormatter.rate(), unit, count);
    // No usable interval is a success with empty text, not an error: dismiss then closes the
    // dialog and nothing is inserted.
    if (!step)
        return QString();
    const QString suffix = getSuffix();
    const TimeCode start = mStartField->getTime();
    const TimeCode end = mEndTimeField->getTime();
    return TimeCodeSeries::text(mFormatter, start, end, *step, suffix);
}

// The one place that sets the result and closes the dialog. The result is settled before done,
// because displayDialog reads it as soon as exec returns.
void InsertTimeSeriesDialog::dismiss(bool insert)
{
    if (insert) {
        const Result<QString> series = generateTimes();
        if (!series) {
            // Nothing is inserted; the user may pick a longer interval.
            if (m_dialogs)
                m_dialogs->dlgDisplayMessage(series.error().detail,
                                             u"Choose a longer interval or a shorter span."_s,
                                             windowTitle());
            // Returning before done keeps the dialog open with all its entries, even when there is
            // no m_dialogs to show the message.
            return;
        }
        mResult = *series;
    } else {
        mResult.clear();
    }
    done(insert ? QDialog::Accepted : QDialog::Rejected);
}

void InsertTimeSeriesDialog::checkValidTimes()
{
    mInsertButton->setEnabled(mStartTimeValid && mEndTimeValid);
}

// QDialog calls this for Esc and for a close. Going through dismiss clears the result; done does
// not call reject, so this cannot loop.
void InsertTimeSeriesDialog::reject()
{
    dismiss(false);
}

} // namespace Qix
