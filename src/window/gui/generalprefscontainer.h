#pragma once

#include "base/zyl_listener.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>

QT_BEGIN_NAMESPACE
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
QT_END_NAMESPACE

namespace Qix {

class AppPreferences;
class KV_PushButton;
class QixTextField;
class TextColorSwatch;
class VideoAspectRatio;
class ZYL_Broadcaster;

/// What the General pane works through. None is owned; each may be left empty.
struct GeneralPrefsServices
{
    /// Where the application announces "darkmode.changed"; none: the pane hears nothing.
    ZYL_Broadcaster *broadcaster = nullptr;
    /// The only sender of "darkmode.changed" the pane accepts; none: it accepts none.
    QObject *application = nullptr;
    /// Opens the page on the usage data that is collected. Unset: the button does nothing.
    std::function<bool()> openTelemetryPage = {};
};

/// The "General" preferences: backups and their interval, the size of new windows, time-code
/// colouring and colour, the aspect ratio of new windows, update checks, restoring windows,
/// spelling, the transcription prompt, the imprecise-media warning and usage data. Each change
/// is written into the preferences and saved at once; text that cannot be stored as typed is
/// stored corrected (interval 10, width at least 400, height at least 200) while the box keeps
/// the text. Main thread only.
class GeneralPrefsContainer : public QWidget, public ZYL_Listener
{
    Q_OBJECT

public:
    static constexpr int PaneWidth = 580;
    static constexpr int PaneHeight = 520;

    explicit GeneralPrefsContainer(GeneralPrefsServices services = {}, QWidget *parent = nullptr);
    ~GeneralPrefsContainer() override;

    /// Keeps the preferences and fills every control from them, writing nothing; each later
    /// change is written and saved. May be called again to refresh the pane.
    void initialize(AppPreferences &preferences);

    /// The interval box as minutes: 10 for text that is no whole number above 0.
    qint64 getAutoSaveInterval() const;
    const VideoAspectRatio &getAspectRatio() const;
    /// Selects the row of that ratio, or the first row when none shows it.
    void setAspectRatio(const VideoAspectRatio &ratio);
    /// Marks the swatch of the stored time-code colour.
    void updateTimecodeColor();
    /// The warning in the red of the current appearance.
    void updateDarkMode();
    /// Reads both size fields, stores the size and saves.
    void updateWindowSize();

    void handleMessage(const ZYL_Message &message) override;

    /// The swatch of that index, none outside 0 to 6.
    TextColorSwatch *ColorChoice(int index) const;
    int colorChoiceCount() const { return int(m_colorChoice.size()); }

    QLabel *StaticText1() const { return mStaticText1; }
    QCheckBox *AutoSaveCheck() const { return mAutoSaveCheck; }
    QComboBox *AutoSaveInterval() const { return mAutoSaveInterval; }
    QLabel *StaticText2() const { return mStaticText2; }
    QLabel *StaticText3() const { return mStaticText3; }
    QLabel *StaticText4() const { return mStaticText4; }
    QixTextField *DefaultWidthField() const { return mDefaultWidthField; }
    QLabel *StaticText5() const { return mStaticText5; }
    QixTextField *DefaultHeightField() const { return mDefaultHeightField; }
    QLabel *StaticText6() const { return mStaticText6; }
    QCheckBox *ColorTimeCheck() const { return mColorTimeCheck; }
    QLabel *StaticText7() const { return mStaticText7; }
    QComboBox *AspectRatioPopup() const { return mAspectRatioPopup; }
    QLabel *StaticText9() const { return mStaticText9; }
    QCheckBox *AutomaticUpdatesCheck() const { return mAutomaticUpdatesCheck; }
    QCheckBox *RestoreDocumentsCheck() const { return mRestoreDocumentsCheck; }
    QCheckBox *AutoSpellCheck() const { return mAutoSpellCheck; }
    QCheckBox *PromptToTranscribeCheck() const { return mPromptToTranscribeCheck; }
    QCheckBox *WarnImpreciseCheck() const { return mWarnImpreciseCheck; }
    QCheckBox *ShareTelemetryCheckbox() const { return mShareTelemetryCheckbox; }
    KV_PushButton *WhatWeCollectButton() const { return mWhatWeCollectButton; }
    QLabel *HiddenWarningLabel() const { return mHiddenWarningLabel; }

private:
    void createControls();
    void Event_Open();
    void AspectRatioPopup_Open();
    void ColorChoice_clicked(TextColorSwatch *swatch);
    /// Writes one preference while the pane is live, then saves.
    void write(const std::function<void(AppPreferences &)> &store);
    void updatePreferences();

    GeneralPrefsServices m_services;
    QPointer<AppPreferences> preferences;
    bool updateOnChange = false;
    QList<TextColorSwatch *> m_colorChoice;

    QLabel *mStaticText1 = nullptr;
    QCheckBox *mAutoSaveCheck = nullptr;
    QComboBox *mAutoSaveInterval = nullptr;
    QLabel *mStaticText2 = nullptr;
    QFrame *mSeparator1 = nullptr;
    QLabel *mStaticText3 = nullptr;
    QLabel *mStaticText4 = nullptr;
    QixTextField *mDefaultWidthField = nullptr;
    QLabel *mStaticText5 = nullptr;
    QixTextField *mDefaultHeightField = nullptr;
    QLabel *mStaticText6 = nullptr;
    QCheckBox *mColorTimeCheck = nullptr;
    QFrame *mSeparator2 = nullptr;
    QLabel *mStaticText7 = nullptr;
    QComboBox *mAspectRatioPopup = nullptr;
    QFrame *mSeparator3 = nullptr;
    QLabel *mStaticText9 = nullptr;
    QCheckBox *mAutomaticUpdatesCheck = nullptr;
    QCheckBox *mRestoreDocumentsCheck = nullptr;
    QCheckBox *mAutoSpellCheck = nullptr;
    QCheckBox *mPromptToTranscribeCheck = nullptr;
    QCheckBox *mWarnImpreciseCheck = nullptr;
    QCheckBox *mShareTelemetryCheckbox = nullptr;
    KV_PushButton *mWhatWeCollectButton = nullptr;
    QLabel *mHiddenWarningLabel = nullptr;
};

} // namespace Qix
