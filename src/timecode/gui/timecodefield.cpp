#include "timecode/gui/timecodefield.h"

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
    connect(this, &QLineEdit::textChanged, this, [this] { onTextChanged(); });
}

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
    mNeedsUpdate = false;
}

void TimeCodeField::updateUserEntry()
{
    if (!mNeedsUpdate)
        return;
    if (!mTimeEntry.Convert(text()) && mBeeper)
        mBeeper();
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
    mNeedsUpdate = true;
    emit subTextChange();
    updateValidationHint();
}

void TimeCodeField::keyPressEvent(QKeyEvent *event)
{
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

bool TimeCodeField::contextMenuAction(const QString &caption)
{
    QClipboard *clipboard = QApplication::clipboard();
    if (caption == u"Cut"_s) {
        if (hasSelectedText()) {
            clipboard->setText(selectedText());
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

} // namespace Qix
