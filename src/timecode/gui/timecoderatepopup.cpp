/*
 * Pairs each combo box row with a rate code held in mRates at the same index, so getRate and
 * setRate translate between row number and code. Rows must be added through this class's addItem,
 * or the two lists drift apart.
 */
#include "timecode/gui/timecoderatepopup.h"

#include "timecode/timecode.h"

using namespace Qt::StringLiterals;

namespace Qix {

TimeCodeRatePopup::TimeCodeRatePopup(QWidget *parent)
    : QComboBox(parent)
{
    fill();
}

void TimeCodeRatePopup::fill()
{
    clear();
    mRates.clear();
    addItem(u"23.98 fps (same as 23.976 fps)"_s, TimeCode::Rate23976);
    addItem(u"24 fps (Film)"_s, TimeCode::Rate24);
    addItem(u"25 fps (PAL/SECAM)"_s, TimeCode::Rate25);
    addItem(u"29.97 fps (NTSC)"_s, TimeCode::Rate2997);
    addItem(u"29.97 fps (NTSC Drop-Frame)"_s, TimeCode::Rate2997Drop);
    addItem(u"30 fps"_s, TimeCode::Rate30);
    addItem(u"48 fps"_s, TimeCode::Rate48);
    addItem(u"50 fps"_s, TimeCode::Rate50);
    addItem(u"59.94 fps"_s, TimeCode::Rate5994);
    addItem(u"60 fps"_s, TimeCode::Rate60);
    addItem(u"1000 fps (Milliseconds)"_s, TimeCode::RateMilliseconds);
    // Row 5, counted from 0, is "30 fps"; a row added above it moves this number.
    setCurrentIndex(5);
}

void TimeCodeRatePopup::addItem(const QString &text, qint64 rate)
{
    // Goes first because adding to an empty box selects row 0 at once, and a slot that calls
    // getRate then finds its code.
    mRates.append(rate);
    QComboBox::addItem(text, QVariant::fromValue(rate));
}

qint64 TimeCodeRatePopup::getRate() const
{
    const int index = currentIndex();
    if (index < 0 || index >= mRates.size())
        return TimeCode::Rate30;
    return mRates[index];
}

void TimeCodeRatePopup::setRate(qint64 rate)
{
    const qsizetype index = mRates.indexOf(rate);
    if (index >= 0 && index < count())
        setCurrentIndex(int(index));
}

} // namespace Qix
