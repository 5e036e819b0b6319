/*
 * Shows the current time between a mute button and a rate button, and turns clicks, wheel turns
 * and slider moves into calls on the provider. The provider arrives with providerEvent, whose code
 * selects what is refreshed; idleTick keeps the time text current. Rate requests go through
 * setRate, which spaces them out and leaves the latest for a timer, while the button shows the
 * promised rate. Volume runs both ways between slider and provider, with fBlockUpdates breaking
 * the loop. On hover the volume slider and rate presets appear, and where they overlap the time,
 * one side gives way.
 */
#include "media/gui/mediatimebar.h"

#include "base/gui/graphicutilities.h"
#include "controls/gui/fontinfo.h"
#include "controls/gui/textbox.h"
#include "media/gui/mediapictures.h"
#include "media/gui/playratebutton.h"
#include "media/mediaclock.h"
#include "media/mediaprovider.h"
#include "transcript/transcriptdocument.h"

#include <QFontMetricsF>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QSlider>
#include <QTimer>
#include <QWheelEvent>

#include <cmath>
#include <functional>

using namespace Qt::StringLiterals;

namespace Qix {

namespace {

// Whole wheel notches of an event, Qt's sign (away from the user is positive); a trackpad's
// small steps add up until they make a notch.
class WheelNotches
{
public:
    // Adds up the vertical angle and takes out whole notches of 120. The division truncates toward
    // zero, so the rest keeps its sign: 50 and then 80 make 130, which gives 1 notch and leaves
    // 10; -130 gives -1 and leaves -10.
    int take(const QWheelEvent *event)
    {
        m_eighths += event->angleDelta().y();
        const int notches = m_eighths / 120;
        m_eighths -= notches * 120;
        return notches;
    }

private:
    int m_eighths = 0;
};

// A plain canvas whose painting, presses and wheel turns its holder handles.
class BarCanvas : public QWidget
{
public:
    using QWidget::QWidget;

    // Handlers may stay empty: the canvas then paints nothing, ignores presses and lets wheel
    // turns through.
    std::function<void(QPainter &)> onPaint;
    std::function<void()> onPress;
    /// True consumes the turn.
    std::function<bool(int notches)> onWheel;

protected:
    void paintEvent(QPaintEvent *) override
    {
        if (!onPaint)
            return;
        QPainter g(this);
        onPaint(g);
    }
    void mousePressEvent(QMouseEvent *event) override
    {
        // Not kept: no release follows.
        event->ignore();
        if (onPress)
            onPress();
    }
    void wheelEvent(QWheelEvent *event) override
    {
        const int notches = m_wheel.take(event);
        // A turn that has not yet made a whole notch does not reach the handler and counts as not
        // consumed, so Qt offers it to the parent.
        const bool consumed = onWheel && notches != 0 ? onWheel(notches) : false;
        event->setAccepted(consumed);
    }

private:
    WheelNotches m_wheel;
};

// The time display: a release after a press on it reports the release's own modifiers.
class TimeDisplayLabel : public QLabel
{
public:
    using QLabel::QLabel;

    std::function<void(Qt::KeyboardModifiers)> onRelease;

protected:
    // Accepting the press makes this label the one that receives the release. QLabel would
    // otherwise let a press on plain text pass to the parent, and onRelease would not be called.
    void mousePressEvent(QMouseEvent *event) override { event->accept(); }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        event->accept();
        if (onRelease)
            onRelease(event->modifiers());
    }
};

// The volume slider: each notch moves it by one.
class VolumeSliderControl : public QSlider
{
public:
    explicit VolumeSliderControl(QWidget *parent)
        : QSlider(Qt::Horizontal, parent)
    {}

    std::function<void(int notches)> onWheel;

protected:
    void wheelEvent(QWheelEvent *event) override
    {
        const int notches = m_wheel.take(event);
        if (onWheel && notches != 0)
            onWheel(notches);
        // Accepted even when the notch is still incomplete, so a turn over the slider does not
        // travel on to its parents. QSlider's own wheel handling is bypassed.
        event->accept();
    }

private:
    WheelNotches m_wheel;
};

const MediaClock &systemClock()
{
    static const SystemMediaClock clock;
    return clock;
}

} // namespace

MediaTimeBar::MediaTimeBar(QWidget *parent)
    : QWidget(parent)
{
    resize(240, 36);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor(0x23, 0x23, 0x23));
    setPalette(palette);
    setFocusPolicy(Qt::NoFocus);
    // Without tracking, moves would arrive just while a button is held, and hovering could not
    // bring up the extra controls.
    setMouseTracking(true);

    auto *display = new TimeDisplayLabel(this);
    mCurrentTimeDisplay = display;
    display->setGeometry(36, 0, 160, 36);
    display->setAlignment(Qt::AlignCenter);
    display->setTextFormat(Qt::PlainText);
    display->setText(u"00 : 00 : 00 . 00"_s);
    display->setToolTip(u"Click to insert current time. Alt-click to jump to a specific time."_s);
    FontInfo displayFont;
    displayFont.mName = u"System"_s;
    displayFont.mSize = 18;
    displayFont.mBold = true;
    display->setFont(displayFont.toFont());
    QPalette displayPalette = display->palette();
    displayPalette.setColor(QPalette::WindowText, QColor(0x98, 0xe6, 0x00));
    display->setPalette(displayPalette);
    display->onRelease = [this](Qt::KeyboardModifiers modifiers) {
        if (modifiers & Qt::AltModifier)
            emit openGoToTime();
        else
            emit insertTime();
    };

    auto *volume = new BarCanvas(this);
    mVolumeButton = volume;
    volume->setGeometry(4, 5, 26, 26);
    volume->setToolTip(u"Use the mouse wheel or trackpad scrolling to change the volume"_s);
    volume->onPaint = [this](QPainter &g) { paintVolumeButton(g); };
    volume->onPress = [this] {
        if (!mProvider)
            return;
        mProvider->toggleMute();
        // Reads the volume back after the toggle, so slider and button follow at once.
        updateVolume();
    };
    volume->onWheel = [this](int notches) {
        volumeWheel(notches);
        return true;
    };

    auto *rate = new BarCanvas(this);
    mRateButton = rate;
    rate->setGeometry(207, 3, 30, 30);
    rate->setToolTip(u"Use the mouse wheel or trackpad scrolling to change the play rate"_s);
    rate->onPaint = [this](QPainter &g) { paintRateButton(g); };
    // Returning false lets the turn go on to the parent even though the rate was adjusted; the
    // volume button consumes its turns instead.
    const auto rateWheel = [this](int notches) {
        adjustRate(notches);
        return false;
    };
    rate->onWheel = rateWheel;

    mVolumeExtras = new QWidget(this);
    mVolumeExtras->setGeometry(0, 0, 68, 36);
    mVolumeExtras->hide();
    auto *slider = new VolumeSliderControl(mVolumeExtras);
    mVolumeSlider = slider;
    slider->setGeometry(9, 9, 50, 20);
    slider->setTracking(true);
    slider->setSingleStep(1);
    slider->setPageStep(20);
    slider->setTickPosition(QSlider::NoTicks);
    slider->setFocusPolicy(Qt::NoFocus);
    // The value is the volume plus 100.
    slider->setRange(100, 200);
    // Range and first value are set before the connection below, so they do not run sliderChanged.
    slider->setValue(100);
    connect(slider, &QSlider::valueChanged, this, &MediaTimeBar::sliderChanged);
    slider->onWheel = [this](int notches) { sliderWheel(notches); };

    auto *rateExtras = new BarCanvas(this);
    mRateExtras = rateExtras;
    rateExtras->setGeometry(0, 0, 140, 36);
    rateExtras->hide();
    rateExtras->onWheel = rateWheel;
    // Makes one button of the rate panel, which becomes its parent, so the buttons show and hide
    // with it. They are 24 wide at a pitch of 27, from 3 to 111; the last one ends at 135, inside
    // the panel's 140.
    const auto preset = [rateExtras](const QString &caption, int left, const QString &tip) {
        auto *button = new PlayRateButton(caption, rateExtras);
        button->setGeometry(left, 9, 24, 20);
        button->setToolTip(tip);
        button->setBehavior(LayeredButton::Behaviors::Momentary);
        button->setDrawBackdrop(false);
        button->setFocusPolicy(Qt::NoFocus);
        button->setCanvasBackdrop(MediaPictures::picture(u"mediaPlayRateTiles"_s, 1));
        return button;
    };
    mPreset1x = preset(u"1x"_s, 30, u"Set Play Rate to 1x"_s);
    mPreset2x = preset(u"2x"_s, 57, u"Set Play Rate to 2x"_s);
    mPreset05 = preset(u"0.5"_s, 3, u"Set Play Rate to 0.5x"_s);
    mRateFaster = preset(u"+"_s, 111, u"Increase Play Rate"_s);
    mRateSlower = preset(u"-"_s, 84, u"Decrease Play Rate"_s);
    // Presets take the same throttled way as the wheel, so quick clicks may wait for the timer.
    connect(mPreset05, &LayeredButton::Action, this, [this] { setRate(0.5); });
    connect(mPreset1x, &LayeredButton::Action, this, [this] { setRate(1); });
    connect(mPreset2x, &LayeredButton::Action, this, [this] { setRate(2); });
    connect(mRateFaster, &LayeredButton::Action, this, [this] { adjustRate(1); });
    connect(mRateSlower, &LayeredButton::Action, this, [this] { adjustRate(-1); });

    // A repeating timer that stands still until setRate has to hold a request back;
    // RateThrottleTimer_Action stops it again.
    mRateThrottleTimer = new QTimer(this);
    mRateThrottleTimer->setInterval(250);
    connect(mRateThrottleTimer, &QTimer::timeout, this, &MediaTimeBar::RateThrottleTimer_Action);
}

MediaTimeBar::~MediaTimeBar() = default;

void MediaTimeBar::setDocument(TranscriptDocument *document)
{
    // Nothing is redrawn here; the next refresh of the time uses the new document's format. With a
    // null document the display falls back to TimeCode's own text.
    mDocument = document;
}

void MediaTimeBar::setClock(const MediaClock *clock)
{
    // Null selects the system clock in nowMicroseconds.
    m_clock = clock;
}

// --- provider events and the display ---------------------------------------------------------

void MediaTimeBar::providerEvent(MediaProvider *provider, int eventCode)
{
    // Stored before the switch because the update methods read it. With a null provider they show
    // volume 0, rate 1x and a default time.
    mProvider = provider;
    switch (eventCode) {
    case MediaProvider::LoadStateOrMessageChanged:
        // Without audio the slider is disabled, which sliderWheel also respects.
        mVolumeSlider->setEnabled(provider && provider->attrs().hasAudio);
        updateRate();
        updateVolume();
        updateTimeDisplay();
        break;
    case 20:
        updateVolume();
        break;
    case MediaProvider::PlayRateChanged:
        updateRate();
        break;
    default:
        break;
    }
}

void MediaTimeBar::idleTick()
{
    updateTimeDisplay();
}

void MediaTimeBar::transcriptSettingsChanged()
{
    // The layout comes first because a changed format can also need less room, and
    // updateTimeDisplay asks for a new layout just when the text is too wide.
    resizeControls();
    idleTick();
}

TimeCode MediaTimeBar::getCurrentTime() const
{
    return mProvider ? mProvider->adjustedCurrentTime() : TimeCode();
}

TimeCode MediaTimeBar::getEndTime() const
{
    return mProvider ? mProvider->adjustedEndTime() : TimeCode();
}

int MediaTimeBar::textWidth(const QString &text) const
{
    // Cuts off the fraction of a pixel; callers add 8 as margin.
    return int(QFontMetricsF(mCurrentTimeDisplay->font()).horizontalAdvance(text));
}

int MediaTimeBar::getTimecodeLabelWidth() const
{
    if (!mDocument)
        return textWidth(u"00:00:00.00"_s) + 8;
    // A zero time with the source name of the time shown: the display is as wide as its
    // text, the name included.
    TimeCode sample;
    sample.setSource(getCurrentTime().getSource());
    return textWidth(mDocument->formatRawTimeCode(&sample)) + 8;
}

void MediaTimeBar::updateTimeDisplay()
{
    const TimeCode time = getCurrentTime();
    const QString text = mDocument ? mDocument->formatRawTimeCode(&time)
                                   : time.toString(TimeCode::Rate30);
    // Ticks that leave the text as it was end here, without touching the label or measuring.
    if (text == mCurrentTimeDisplay->text())
        return;
    mCurrentTimeDisplay->setText(text);
    // Shorter text keeps the present width until the next resizeControls, so the display does not
    // shift with each digit.
    if (textWidth(text) + 8 > mCurrentTimeDisplay->width())
        resizeControls();
}

// --- layout ----------------------------------------------------------------------------------

void MediaTimeBar::resizeControls()
{
    // In a bar 240 wide the volume panel covers 30 to 98, the rate button starts at 210 and the
    // rate panel covers 70 to 210. The panels thus overlap each other and can overlap the centred
    // display; updateVisibleControls decides which of them shows.
    const int w = width();
    mVolumeButton->move(4, mVolumeButton->y());
    mVolumeExtras->move(4 + mVolumeButton->width(), 0);
    mRateButton->move(w - mRateButton->width(), mRateButton->y());
    mRateExtras->move(mRateButton->x() - mRateExtras->width(), 0);
    const int displayWidth = getTimecodeLabelWidth();
    mCurrentTimeDisplay->setGeometry((w - displayWidth) / 2, 0, displayWidth, 36);
}

void MediaTimeBar::updateVisibleControls(bool hovering, int x)
{
    bool displayShown = true;
    // Without overlap, hovering shows both panels beside the time; without hovering just the time
    // remains.
    bool volumeShown = hovering;
    bool rateShown = hovering;
    const QRect display = mCurrentTimeDisplay->geometry();
    const QRect volume = mVolumeExtras->geometry();
    const QRect rate = mRateExtras->geometry();
    const int displayRight = display.x() + display.width();
    const int volumeRight = volume.x() + volume.width();
    if (hovering && display.x() < volumeRight) {
        // The boundary depends on what is showing, which keeps the controls from flickering. With
        // the display starting at 70 and the panel ending at 98, a hidden panel appears once x is
        // below 70, and a shown one stays until x reaches 98.
        const int boundary = !mVolumeExtras->isHidden() ? volumeRight : display.x();
        if (x < boundary)
            displayShown = false;
        else
            volumeShown = false;
    }
    if (hovering && rate.x() < displayRight) {
        // The mirror image on the right: with the display ending at 170 and the rate panel
        // starting at 70, a hidden panel appears beyond 170 and a shown one stays while x is above
        // 70.
        const int boundary = !mRateExtras->isHidden() ? rate.x() : displayRight;
        if (x > boundary)
            displayShown = false;
        else
            rateShown = false;
    }
    mCurrentTimeDisplay->setVisible(displayShown);
    mVolumeExtras->setVisible(volumeShown);
    mRateExtras->setVisible(rateShown);
}

bool MediaTimeBar::shouldMouseDisplayVolume(int x) const
{
    const int volumeEdge = mVolumeButton->x() + mVolumeButton->width() + mVolumeExtras->width();
    const int rateEdge = mRateButton->x() - mRateExtras->width();
    // When the panels do not overlap, the middle of the gap divides them. In a bar 400 wide the
    // edges are 98 and 230, so x up to 164 belongs to the volume.
    if (!(rateEdge < volumeEdge))
        return x <= (volumeEdge + rateEdge) / 2;
    // When they overlap, the side in use keeps the shared stretch. At width 240 the volume gets x
    // up to 70 while the rate panel shows, and up to 98 otherwise.
    return !mRateExtras->isHidden() ? x <= rateEdge : x <= volumeEdge;
}

bool MediaTimeBar::withinControl(int x, int y, const QWidget *control)
{
    // isHidden reads the control's own state, so the answer does not depend on the bar itself
    // being on screen.
    if (!control || control->isHidden())
        return false;
    const QRect r = control->geometry();
    // Both ends count: a control at 4 with width 26 takes x from 4 to 30. The point must be in the
    // coordinates of the control's parent, as geometry is.
    return r.x() <= x && x <= r.x() + r.width() && r.y() <= y && y <= r.y() + r.height();
}

void MediaTimeBar::mouseMoveEvent(QMouseEvent *event)
{
    updateVisibleControls(true, int(event->position().x()));
}

void MediaTimeBar::leaveEvent(QEvent *)
{
    // Qt sends no leave when the pointer moves onto a child, so the panels stay open while they
    // are used. The x of 0 is not looked at when nothing hovers.
    updateVisibleControls(false, 0);
}

void MediaTimeBar::resizeEvent(QResizeEvent *)
{
    resizeControls();
    // Follows the layout because the panels have moved under the pointer; the next mouse move
    // shows them again.
    updateVisibleControls(false, 0);
}

// --- rate ------------------------------------------------------------------------------------

qint64 MediaTimeBar::nowMicroseconds() const
{
    // Scaled from milliseconds so that it can be compared with ThrottleMicroseconds.
    return (m_clock ? *m_clock : systemClock()).elapsedMs() * 1000;
}

void MediaTimeBar::setRate(double rate)
{
    if (!mProvider)
        return;
    const qint64 now = nowMicroseconds();
    // The first request has no earlier time to compare with and goes straight through; later ones
    // need more than the throttle interval since the last one sent.
    if (!timeOfLastRateChange || now - *timeOfLastRateChange > ThrottleMicroseconds) {
        timeOfLastRateChange = now;
        requestedRate = rate;
        mProvider->setPlayRate(rate);
        waitingToChangeRate = false;
    } else {
        // A newer request replaces the one that waits, so of 1.2 and 1.3 asked for within one
        // interval just 1.3 is sent.
        requestedRate = rate;
        waitingToChangeRate = true;
        // A running timer is not restarted; otherwise steady wheel turns could put off the waiting
        // request again and again.
        if (!mRateThrottleTimer->isActive())
            mRateThrottleTimer->start();
    }
    // The button shows the promised rate, also while a request waits.
    updateRate();
}

void MediaTimeBar::RateThrottleTimer_Action()
{
    // setRate checks the interval anew, so a tick that comes too early leaves the request waiting
    // for the next one. Once it has been sent, the following tick stops the timer.
    if (waitingToChangeRate)
        setRate(requestedRate);
    else
        mRateThrottleTimer->stop();
}

double MediaTimeBar::decimalRound(double value, double step)
{
    // Snaps to a multiple of the step, which also stops rounding errors from adding up: 1.33 with
    // step 0.1 becomes 1.3.
    return std::round(value / step) * step;
}

double MediaTimeBar::getPromisedRate() const
{
    if (!mProvider)
        return 1.0;
    // A waiting request counts as the current rate, so further steps build on it: while 1.2 waits,
    // one step up asks for 1.3 even if the provider still plays at 1.1.
    if (waitingToChangeRate)
        return requestedRate;
    return mProvider->getPlayRate();
}

void MediaTimeBar::adjustRate(int steps)
{
    double b = getPromisedRate();
    while (steps != 0) {
        if (steps > 0) {
            // The step is chosen anew in each round, so a turn can cross a limit: two steps up
            // from 1.9 give 2.0 and then 2.2.
            const double step = b < 2 ? 0.1 : b < 3 ? 0.2 : b < 5 ? 0.5 : 1.0;
            b = decimalRound(b + step, step);
            --steps;
        } else {
            // Here the limits belong to the lower range, unlike on the way up, so both directions
            // meet the same values: 2 goes up to 2.2, 2.2 comes back to 2, and 2 goes down to 1.9.
            const double step = b <= 2 ? 0.1 : b <= 3 ? 0.2 : b <= 5 ? 0.5 : 1.0;
            b = decimalRound(b - step, step);
            ++steps;
        }
    }
    // One step down from 0.1 would give 0, and one up from 10 gives 11; the limits bring these
    // back to 0.1 and 10. setRate itself does not limit its argument.
    b = std::clamp(b, 0.1, 10.0);
    setRate(b);
}

QString MediaTimeBar::rateToString(double rate)
{
    QString text = QString::number(rate, 'f', 1);
    // With one decimal, a final 0 can just be that decimal, so it goes together with the point:
    // "2.0" becomes "2" and "10.0" becomes "10", while "1.5" stays.
    if (text.endsWith(u'0'))
        text.chop(2);
    return text;
}

void MediaTimeBar::updateRate()
{
    // Merely schedules a repaint; paintRateButton works out the text from the promised rate when
    // it runs.
    mRateButton->update();
}

void MediaTimeBar::paintRateButton(QPainter &g)
{
    TextBox box;
    box.setGraphics(&g);
    box.setText(rateToString(getPromisedRate()) + u"x"_s);
    box.setWidth(mRateButton->width());
    box.setAlign(TextBox::AlignCenter);
    box.mFontInfo.mName = u"System"_s;
    box.mFontInfo.mSize = 13;
    box.mFontInfo.mColor = QColor(0x88, 0x88, 0x88);
    box.drawText((mRateButton->height() - box.getHeight()) / 2, 0);
}

// --- volume ----------------------------------------------------------------------------------

int MediaTimeBar::volumeTile(int volume)
{
    // Louder means a lower tile number: 0 gives 3, 34 gives 2, 35 gives 1, and 70 or more gives 0.
    if (volume < 1)
        return 3;
    if (volume < 35)
        return 2;
    if (volume < 70)
        return 1;
    return 0;
}

QString MediaTimeBar::getVolumeLabel() const
{
    return u"V"_s + QString::number(mProvider ? mProvider->getVolume() : 0);
}

void MediaTimeBar::paintVolumeButton(QPainter &g)
{
    const QPixmap tiles
        = MediaPictures::picture(u"volumeLevelTiles"_s, mVolumeButton->devicePixelRatioF());
    // Without a picture source the button stays blank, yet presses and wheel turns still work.
    if (tiles.isNull())
        return;
    const int v = mProvider ? mProvider->getVolume() : 0;
    g.setRenderHint(QPainter::SmoothPixmapTransform);
    Graphic_Utilities::drawTile(g, 0, 0, mVolumeButton->width(), mVolumeButton->height(), tiles,
                                4, 1, volumeTile(v), 0);
}

void MediaTimeBar::volumeWheel(int notches)
{
    if (!mProvider)
        return;
    mProvider->setVolume(mProvider->getVolume() + notches, true);
    // Reads the volume back, so slider and button show what the provider now reports and not the
    // sum asked for.
    updateVolume();
}

void MediaTimeBar::sliderChanged(int value)
{
    // The flag is set while updateVolume moves the slider; without this test that move would be
    // sent back to the provider as a new volume.
    if (fBlockUpdates || !mProvider)
        return;
    // Keeps slider changes that happen during setVolume from entering here a second time. A slider
    // at 175 sends a volume of 75.
    fBlockUpdates = true;
    mProvider->setVolume(value - 100, true);
    fBlockUpdates = false;
    // The button shows the new level at once.
    mVolumeButton->update();
}

void MediaTimeBar::sliderWheel(int notches)
{
    if (mVolumeSlider->isEnabled())
        mVolumeSlider->setValue(mVolumeSlider->value() + notches);
}

void MediaTimeBar::updateVolume()
{
    const int v = mProvider ? mProvider->getVolume() : 0;
    // Moving the slider emits valueChanged at once, so the flag has to be up before setValue and
    // down after it. A volume of 40 puts the slider at 140.
    fBlockUpdates = true;
    mVolumeSlider->setValue(v + 100);
    fBlockUpdates = false;
    mVolumeButton->update();
}

} // namespace Qix
