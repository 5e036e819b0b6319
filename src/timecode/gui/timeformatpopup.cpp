/*
 * Fills the list with one row per wrapper, showing the example inside it and storing the wrapper
 * as row data, through which getFormat and setFormat work. A new setting reaches the rows when
 * buildPopup runs again.
 */
#include "timecode/gui/timeformatpopup.h"

#include "timecode/timecode.h"
#include "timecode/timecodeformatter.h"

#include <QSignalBlocker>

using namespace Qt::StringLiterals;

namespace Qix {

TimeFormatPopup::TimeFormatPopup(QWidget *parent)
    : QComboBox(parent)
{
    buildPopup();
}

void TimeFormatPopup::addFormat(const QString &wrapper, const QString &example)
{
    const QString text = wrapper.compare(u"x"_s, Qt::CaseInsensitive) == 0
                             ? u" "_s + example
                             : TimeCodeFormatter::wrap(wrapper, example);
    addItem(text, wrapper);
}

void TimeFormatPopup::buildPopup()
{
    // Taken before clear, which drops the selection. On the first build it is -1 and is set again
    // below, undoing the selection of row 0 that adding to an empty box makes.
    const int selected = currentIndex();
    {
        // The rows are rebuilt, not chosen anew: the owning pane hears no selection change.
        const QSignalBlocker blocker(this);
        clear();
        const QString example = getExampleText();
        for (const QString &wrapper : {u"[x]"_s, u"x"_s, u"{x}"_s, u"(x)"_s, u"<x>"_s})
            addFormat(wrapper, example);
        setCurrentIndex(selected < count() ? selected : -1);
    }
}

QString TimeFormatPopup::getExampleText() const
{
    QString example = u"00:01:23"_s;
    if (!fOmitFrames) {
        example += mFPS == TimeCode::Rate2997Drop ? u';' : u'.';
        // Frame numbers start at 0, so the largest is one below the count: 29 at 30 fps, 999 for
        // milliseconds.
        example += QString::number(TimeCode::fpsMaxFrame(mFPS) - 1);
    }
    if (fIncludeSourceName)
        example.prepend(u"reel_001 "_s);
    return example;
}

QString TimeFormatPopup::getFormat(int index) const
{
    return itemData(index).toString();
}

void TimeFormatPopup::setFormat(const QString &wrapper)
{
    for (int i = 0; i < count(); ++i) {
        if (getFormat(i).compare(wrapper, Qt::CaseInsensitive) == 0) {
            setCurrentIndex(i);
            return;
        }
    }
    setCurrentIndex(0);
}

} // namespace Qix
