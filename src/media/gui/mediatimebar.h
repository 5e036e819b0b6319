#pragma once

#include "media/medialistener.h"
#include "timecode/timecode.h"

#include <QPointer>
#include <QWidget>

#include <optional>

QT_BEGIN_NAMESPACE
class QLabel;
class QSlider;
class QTimer;
QT_END_NAMESPACE

namespace Qix {

class MediaClock;
class MediaProvider;
class PlayRateButton;
class TranscriptDocument;

/// The media pane's time bar: the current media time in large green digits, the volume button
/// at the left end and the play-rate button at the right end, and two panels (the volume slider;
/// five rate presets) that show while the mouse moves over the bar. A click on the time asks
/// for the time to be inserted (insertTime), an Alt-click for the go-to-time dialog
/// (openGoToTime). Rate changes pass a throttle: at most one per 300 ms reaches the provider,
/// and the last waiting request follows. The pane gives it the document and every provider
/// event, and ticks it from its idle timer. Main thread only.
class MediaTimeBar : public QWidget, public MediaListener
{
    Q_OBJECT

public:
    static constexpr qint64 ThrottleMicroseconds = 300000;

    explicit MediaTimeBar(QWidget *parent = nullptr);
    ~MediaTimeBar() override;

    /// The document whose time-code settings format the display; nothing is redrawn.
    void setDocument(TranscriptDocument *document);
    /// The clock of the rate throttle; null uses the system's. Not owned.
    void setClock(const MediaClock *clock);

    /// Binds the provider that reported (in every case) and refreshes what the event concerns.
    void providerEvent(MediaProvider *provider, int eventCode) override;
    MediaProvider *provider() const { return mProvider; }
    void idleTick();
    /// Lays the bar out again (the display's width follows the time-code settings), then ticks.
    void transcriptSettingsChanged();

    TimeCode getCurrentTime() const;
    TimeCode getEndTime() const;
    /// The width the time display needs: its text and 8 pixels.
    int getTimecodeLabelWidth() const;
    bool shouldMouseDisplayVolume(int x) const;
    /// Whether the point (bar coordinates) lies on the visible control, edges included.
    static bool withinControl(int x, int y, const QWidget *control);

    // --- rate and volume -----------------------------------------------------------------
    /// Asks the provider for the rate through the throttle.
    void setRate(double rate);
    /// Moves the rate that many steps along the ladder (positive faster), then setRate.
    void adjustRate(int steps);
    static double decimalRound(double value, double step);
    /// The rate the user is getting or will get: a waiting request, else the provider's.
    double getPromisedRate() const;
    /// "0.5", "1", "2.4", "10": one decimal, a trailing ".0" dropped.
    static QString rateToString(double rate);
    void updateRate();
    /// Moves the slider to the provider's volume (without sending it back) and repaints.
    void updateVolume();
    QString getVolumeLabel() const;
    /// The volume tile for a volume: 0 loud to 3 muted.
    static int volumeTile(int volume);
    bool isWaitingToChangeRate() const { return waitingToChangeRate; }
    double requestedRateValue() const { return requestedRate; }

    void RateThrottleTimer_Action();

    // --- controls --------------------------------------------------------------------------
    QLabel *CurrentTimeDisplay() const { return mCurrentTimeDisplay; }
    QWidget *VolumeButton() const { return mVolumeButton; }
    QWidget *RateButton() const { return mRateButton; }
    QWidget *VolumeExtras() const { return mVolumeExtras; }
    QSlider *VolumeSlider() const { return mVolumeSlider; }
    QWidget *RateExtras() const { return mRateExtras; }
    PlayRateButton *Preset05() const { return mPreset05; }
    PlayRateButton *Preset1x() const { return mPreset1x; }
    PlayRateButton *Preset2x() const { return mPreset2x; }
    PlayRateButton *RateSlower() const { return mRateSlower; }
    PlayRateButton *RateFaster() const { return mRateFaster; }
    QTimer *RateThrottleTimer() const { return mRateThrottleTimer; }

    void updateTimeDisplay();
    void resizeControls();
    void updateVisibleControls(bool hovering, int x);

signals:
    void insertTime();
    void openGoToTime();

protected:
    void leaveEvent(QEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void paintVolumeButton(QPainter &g);
    void paintRateButton(QPainter &g);
    void volumeWheel(int notches);
    void sliderChanged(int value);
    void sliderWheel(int notches);
    qint64 nowMicroseconds() const;
    int textWidth(const QString &text) const;

    QPointer<MediaProvider> mProvider;
    QPointer<TranscriptDocument> mDocument;
    const MediaClock *m_clock = nullptr;
    double requestedRate = 0.0;
    /// None until a rate first went to a provider.
    std::optional<qint64> timeOfLastRateChange;
    bool waitingToChangeRate = false;
    bool fBlockUpdates = false;

    QLabel *mCurrentTimeDisplay;
    QWidget *mVolumeButton;
    QWidget *mRateButton;
    QWidget *mVolumeExtras;
    QSlider *mVolumeSlider;
    QWidget *mRateExtras;
    PlayRateButton *mPreset1x;
    PlayRateButton *mPreset2x;
    PlayRateButton *mPreset05;
    PlayRateButton *mRateFaster;
    PlayRateButton *mRateSlower;
    QTimer *mRateThrottleTimer;
};

} // namespace Qix
