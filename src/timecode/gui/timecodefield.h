#pragma once

#include "timecode/timecode.h"
#include "timecode/timecodeentry.h"
#include "timecode/timecodeformatter.h"

#include <QColor>
#include <QLineEdit>

#include <functional>

class QMenu;

namespace Qix {

class TestResults;

/// Single-line field in which the user gives a time. It shows its time through its own copy
/// of a formatter (without wrapper), reads typed text with TimeCodeEntry, tints itself light
/// red while the text is invalid, and commits the text on focus loss, on the backtick key and
/// when the time is read. A relative entry ("+5m", "-15") moves the time held before typing.
class TimeCodeField : public QLineEdit
{
    Q_OBJECT

public:
    explicit TimeCodeField(QWidget *parent = nullptr);

    /// The field's own formatter.
    const TimeCodeFormatter &formatter() const { return mFormatter; }
    /// Keeps a clone without wrapper; typed fields are then read at its rate and omit-frames
    /// setting. Shows the time again.
    void setFormatter(const TimeCodeFormatter &formatter);

    void setTime(double seconds);
    /// Reads the text with the strict time-code parser at the formatter's rate (not the typed
    /// grammar); unreadable text gives zero.
    void setTime(const QString &text);
    void setTime(const TimeCode &tc);

    /// Commits what was typed, then the time.
    TimeCode getTime();
    double getSeconds();
    /// Commits what was typed, then the time as the formatter prints it.
    QString getTimeString();

    /// Shows the current time through the formatter.
    void displayTimeCode();
    /// Commits the typed text: converts it (beeping when it cannot be read) and shows the
    /// resulting or the previous time. Does nothing when the text has not changed.
    void updateUserEntry();
    /// Tints the field for the current text and emits ValidationStatus.
    void updateValidationHint();

    bool needsUpdate() const { return mNeedsUpdate; }
    /// Result of the last validation of the text.
    bool isTextValid() const { return mTextValid; }

    /// Replaces the system beep for invalid commits (tests count beeps with it).
    void setBeeper(std::function<void()> beeper) { mBeeper = std::move(beeper); }

    /// The field's own contextual menu (Cut, Copy, Paste, Delete, Select All) with entries
    /// enabled for the current selection and clipboard; the caller owns it.
    QMenu *createContextMenu(QWidget *parent = nullptr);
    /// Runs the menu entry with that caption; false for an unknown caption.
    bool contextMenuAction(const QString &caption);

    /// Self-test of the typed-entry grammar at rate 30, frames counted and then omitted; one
    /// assertion per check (relative checks add one when their start text fails).
    static void testSuite(TestResults &results);
    /// Converts the text with the self-test's entry: it must give the expected time (printed
    /// with "." before the frames), or fail when the expected text is "nil".
    static void testConversion(const QString &text, const QString &expected);
    /// Converts the start, then checks the relative text as testConversion does.
    static void testRelative(const QString &start, const QString &text, const QString &expected);

    static QColor validColor() { return QColor(0xFF, 0xFF, 0xFF); }
    static QColor invalidColor() { return QColor(0xFB, 0xD1, 0xD1); }

signals:
    /// After every change of the text, typed or set.
    void subTextChange();
    /// After every validation of the text, that is after every change of it.
    void ValidationStatus(bool valid);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    void onTextChanged();

    TimeCodeFormatter mFormatter;
    TimeCodeEntry mTimeEntry;
    bool mNeedsUpdate = false;
    bool mTextValid = true;
    std::function<void()> mBeeper;
};

} // namespace Qix
