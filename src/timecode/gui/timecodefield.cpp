/*
 * Keeps the text on screen and the time held by mTimeEntry in step, with mNeedsUpdate telling
 * whether the text has moved ahead. A change of the text sets the flag and refreshes the tint but
 * converts nothing. Conversion waits for a commit through updateUserEntry, which the getters,
 * focus loss and the backtick key call. The setters go the other way: they store a time and print
 * it over the text with displayTimeCode. The self-test at the end drives a TimeCodeEntry directly,
 * without a widget.
 */
#include "timecode/gui/timecodefield.h"

#include "base/testresults.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>

using namespace Qt::StringLiterals;

namespace Qix {

TimeCodeField::TimeCodeField(QWidget *parent)
    : QLineEdit(parent)
    , mFormatter(TimeCode::Rate30, false)
    , mBeeper([] { QApplication::beep(); })
{
    // Without a template a formatter prints nothing; a field whose window never sets a
    // formatter should still show its time.
    mFormatter.defaultTemplate(false);
    // Setting the text from code fires this signal too, so displayTimeCode has to undo the flag
    // that onTextChanged sets.
    connect(this, &QLineEdit::textChanged, this, [this] { onTextChanged(); });
}

// The formatter prints and mTimeEntry reads, so both must have the same rate and omit-frames
// setting, or a shown time would be read back as another one. The time held is printed afresh,
// which replaces typed text not yet committed.
void TimeCodeField::setFormatter(const TimeCodeFormatter &formatter)
{
    mFormatter = formatter.clone();
    mFormatter.setWrapper(QString());
    mTimeEntry.setRate(mFormatter.rate());
    mTimeEntry.setOmitFrames(mFormatter.omitFrames());
    displayTimeCode();
}

void TimeCodeField::setTime(double seconds)
{
    mTimeEntry.setCurrentTime(TimeCode::fromSeconds(seconds));
    displayTimeCode();
}

void TimeCodeField::setTime(const QString &text)
{
    TimeCode tc;
    // tc is fresh and a failed parse sets it to zero, so the result needs no check here.
    tc.setTime(text, mFormatter.rate());
    mTimeEntry.setCurrentTime(tc);
    displayTimeCode();
}

void TimeCodeField::setTime(const TimeCode &tc)
{
    mTimeEntry.setCurrentTime(tc.clone());
    displayTimeCode();
}

TimeCode TimeCodeField::getTime()
{
    // Without this commit, text typed while the field still has the focus would be missing from
    // the result.
    updateUserEntry();
    return mTimeEntry.currentTime().clone();
}

double TimeCodeField::getSeconds()
{
    return getTime().getSeconds();
}

QString TimeCodeField::getTimeString()
{
    updateUserEntry();
    return mFormatter.format(mTimeEntry.currentTime());
}

void TimeCodeField::displayTimeCode()
{
    setText(mFormatter.format(mTimeEntry.currentTime()));
    // Cleared after setText, because setText runs onTextChanged before it returns and that sets
    // the flag.
    mNeedsUpdate = false;
}

void TimeCodeField::updateUserEntry()
{
    // Text printed from the held time must not be read back: a time of 0.01 s prints as frame 0 at
    // 30 fps and would come back as 0 s.
    if (!mNeedsUpdate)
        return;
    // Convert stands first so that it runs even with an empty beeper, which must not be called.
    if (!mTimeEntry.Convert(text()) && mBeeper)
        mBeeper();
    // Runs after a failure as well, so unreadable text does not stay in the field.
    displayTimeCode();
}

void TimeCodeField::updateValidationHint()
{
    mTextValid = mTimeEntry.validate(text());
    QPalette pal = palette();
    pal.setColor(QPalette::Base, mTextValid ? validColor() : invalidColor());
    setPalette(pal);
    emit ValidationStatus(mTextValid);
}

void TimeCodeField::onTextChanged()
{
    // Set before the signal, so a slot that reads the time commits the new text; isTextValid still
    // describes the earlier text at that point.
    mNeedsUpdate = true;
    emit subTextChange();
    updateValidationHint();
}

void TimeCodeField::keyPressEvent(QKeyEvent *event)
{
    // The key commits and is swallowed, so the backtick does not enter the text.
    if (event->text() == u"`"_s) {
        updateUserEntry();
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void TimeCodeField::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    // Opening our own contextual menu takes the focus too; that is no reason to commit.
    if (event->reason() != Qt::PopupFocusReason)
        updateUserEntry();
}

void TimeCodeField::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu *menu = createContextMenu(this);
    // popup returns at once, so the menu has to delete itself when it closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
    event->accept();
}

QMenu *TimeCodeField::createContextMenu(QWidget *parent)
{
    auto *menu = new QMenu(parent);
    const bool selection = hasSelectedText();
    const QMimeData *clip = QApplication::clipboard()->mimeData();
    const bool clipboardText = clip && clip->hasText();
    // The caption is also the command passed to contextMenuAction, so the strings in both methods
    // must match exactly.
    const auto add = [this, menu](const QString &caption, bool enabled) {
        QAction *action = menu->addAction(caption);
        action->setEnabled(enabled);
        connect(action, &QAction::triggered, this, [this, caption] { contextMenuAction(caption); });
    };
    add(u"Cut"_s, selection);
    add(u"Copy"_s, selection);
    add(u"Paste"_s, clipboardText);
    add(u"Delete"_s, selection);
    menu->addSeparator();
    add(u"Select All"_s, true);
    return menu;
}

// Checks selection and clipboard again, since either may have changed while the menu was open. A
// known caption gives true even when there was nothing to do.
bool TimeCodeField::contextMenuAction(const QString &caption)
{
    QClipboard *clipboard = QApplication::clipboard();
    if (caption == u"Cut"_s) {
        if (hasSelectedText()) {
            clipboard->setText(selectedText());
            // insert replaces the selection, so inserting nothing deletes it; the copy has to come
            // first.
            insert(QString());
        }
    } else if (caption == u"Copy"_s) {
        if (hasSelectedText())
            clipboard->setText(selectedText());
    } else if (caption == u"Paste"_s) {
        const QMimeData *clip = clipboard->mimeData();
        if (clip && clip->hasText())
            insert(clip->text());
    } else if (caption == u"Delete"_s) {
        if (hasSelectedText())
            insert(QString());
    } else if (caption == u"Select All"_s) {
        selectAll();
    } else {
        return false;
    }
    return true;
}

// --- self-test -------------------------------------------------------------------------------

namespace {

// The self-test's shared state, kept until the next run.
TimeCodeEntry *sTestEntry = nullptr;
TestResults *sTestSuiteResults = nullptr;

} // namespace

void TimeCodeField::testConversion(const QString &text, const QString &expected)
{
    // Both pointers are set by testSuite; before its first run a call does nothing.
    if (!sTestEntry || !sTestSuiteResults)
        return;
    const QString label = u"TimeCodeField.testConversion \""_s + text + u"\" (frames "_s
                          + (sTestEntry->omitFrames() ? u"omitted"_s : u"counted"_s) + u")"_s;
    const bool converted = sTestEntry->Convert(text);
    if (expected == u"nil"_s) {
        sTestSuiteResults->assertTrue(label + u" should fail"_s, !converted);
        return;
    }
    if (!converted) {
        sTestSuiteResults->assertTrue(label + u" failed to convert, expected "_s + expected, false);
        return;
    }
    // Printed with frames at rate 30 in both modes, so the expected times of the omitted table end
    // in ".00".
    const QString printed
        = sTestEntry->currentTime().toString(TimeCode::Rate30, false, false, u'.');
    sTestSuiteResults->assertTrue(label + u" gave "_s + printed + u", expected "_s + expected,
                                  printed == expected);
}

void TimeCodeField::testRelative(const QString &start, const QString &text, const QString &expected)
{
    if (!sTestEntry || !sTestSuiteResults)
        return;
    // The start becomes the current time of the shared entry, from which testConversion then
    // counts: "-15" after 01:01:00.00 gives 01:00:59.15.
    if (!sTestEntry->Convert(start))
        sTestSuiteResults->assertTrue(
            u"TimeCodeField.testRelative start \""_s + start + u"\" failed to convert"_s, false);
    testConversion(text, expected);
}

void TimeCodeField::testSuite(TestResults &results)
{
    // Typed text and expected time, at rate 30; a start text makes the check relative to it.
    struct EntryCheck
    {
        const char16_t *start;
        const char16_t *text;
        const char16_t *expected;
    };
    // A plain number ends in frames here. A trailing point leaves the frames empty, so "190." is 1
    // minute 90 seconds, carried to 00:02:30.00.
    static const EntryCheck kFramesCounted[] = {
        {nullptr, u"4:3;2,1", u"04:03:02.01"},
        {nullptr, u"1,2,3,4,5", u"01:02:03.04"},
        {nullptr, u"3...", u"03:00:00.00"},
        {nullptr, u"...", u"nil"},
        {nullptr, u"1:30.", u"00:01:30.00"},
        {nullptr, u"1221", u"00:00:12.21"},
        {nullptr, u"123405", u"00:12:34.05"},
        {nullptr, u"123456.", u"12:34:56.00"},
        {nullptr, u"1122.11", u"00:11:22.11"},
        {nullptr, u"fred", u"nil"},
        {nullptr, u"[00:01:02.03]", u"00:01:02.03"},
        {nullptr, u"190.", u"00:02:30.00"},
        {u"00:01:00.00", u"+1...", u"01:01:00.00"},
        {u"01:01:00.00", u"-15", u"01:00:59.15"},
        {nullptr, u"1+2", u"00:00:01.02"},
        {nullptr, u"1-2", u"nil"},
        {nullptr, u"[01:02:03.04]", u"01:02:03.04"},
        {nullptr, u"01:[02]:03:04", u"nil"},
        {nullptr, u"1h", u"01:00:00.00"},
        {nullptr, u"1h 30m15s", u"01:30:15.00"},
        {u"01:30:15.00", u"+5m", u"01:35:15.00"},
        {nullptr, u"30m 1h", u"01:30:00.00"},
    };
    // With frames omitted a plain number ends in seconds: "190." is 1 hour 90 minutes, giving
    // 02:30:00.00, and "-15" takes off seconds.
    static const EntryCheck kFramesOmitted[] = {
        {nullptr, u"4:3;2", u"04:03:02.00"},
        {nullptr, u"1,2,3,4,5", u"01:02:03.00"},
        {nullptr, u"3..", u"03:00:00.00"},
        {nullptr, u"1:30.", u"01:30:00.00"},
        {nullptr, u"1221", u"00:12:21.00"},
        {nullptr, u"123405", u"12:34:05.00"},
        {nullptr, u"123456.", u"1234:56:00.00"},
        {nullptr, u"1122.11", u"11:22:11.00"},
        {nullptr, u"fred", u"nil"},
        {nullptr, u"[01:02.03]", u"01:02:03.00"},
        {nullptr, u"190.", u"02:30:00.00"},
        {u"01:00:00.00", u"+1.", u"01:01:00.00"},
        {u"01:00:00.00", u"-15", u"00:59:45.00"},
        {nullptr, u"1+2", u"00:01:02.00"},
        {nullptr, u"1-2", u"nil"},
        {nullptr, u"1h", u"01:00:00.00"},
        {nullptr, u"1h 30m15s", u"01:30:15.00"},
        {u"01:30:15.00", u"+5m", u"01:35:15.00"},
        {nullptr, u"30m 1h", u"01:30:00.00"},
    };

    // Static, as sTestEntry keeps pointing at it after the return; the reset below gives a
    // repeated run the same start.
    static TimeCodeEntry entry;
    entry = TimeCodeEntry();
    entry.setRate(TimeCode::Rate30);
    sTestEntry = &entry;
    sTestSuiteResults = &results;
    const auto run = [](const EntryCheck &check) {
        const QString text = QString::fromUtf16(check.text);
        const QString expected = QString::fromUtf16(check.expected);
        if (check.start)
            testRelative(QString::fromUtf16(check.start), text, expected);
        else
            testConversion(text, expected);
    };
    for (const EntryCheck &check : kFramesCounted)
        run(check);
    entry.setOmitFrames(true);
    for (const EntryCheck &check : kFramesOmitted)
        run(check);
}

} // namespace Qix
