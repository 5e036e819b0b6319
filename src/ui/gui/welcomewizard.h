#pragma once

#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <optional>

class QCheckBox;
class QIcon;
class QLabel;
class QPushButton;
class QStackedWidget;

namespace Qix {

class AppIconBadge;
class AppPreferences;
class KV_PushButton;

/// What the welcome wizard asks of the speech-model catalogue.
class WelcomeModels
{
public:
    /// A listed download of a model.
    struct Download
    {
        double progress = 0; ///< 0 to 1; 0 while no total is known
        bool complete = false;
        bool failed = false;
    };

    virtual ~WelcomeModels();
    /// Whether any model is installed.
    virtual bool hasAvailableModels() const = 0;
    /// The download listed under the label, running or ended; none when none is.
    virtual std::optional<Download> download(const QString &label) const = 0;
    /// Starts downloading the model of that label. A failed download still listed gives way to
    /// the new one; a running one, an installed or an unknown model leave it at that.
    virtual void downloadModel(const QString &label) = 0;
};

/// What the wizard works through; the program fills it in. Everything outlives the wizard.
struct WelcomeWizardServices
{
    /// The preferences the two check boxes write and save. Required.
    AppPreferences *preferences = nullptr;
    /// The models page's catalogue; none leaves the download button disabled.
    WelcomeModels *models = nullptr;
    /// The application icon of the badge; none leaves the badge empty.
    const QIcon *appIcon = nullptr;
    /// Whether a shortcut of the user's set has a device trigger. Unset: none has.
    std::function<bool()> pedalSetUp;
    /// Runs the foot-pedal assistant modally. Unset: its button is disabled.
    std::function<void()> setUpFootPedal;
    /// The preferences window shows the preferences again. Unset: nothing.
    std::function<void()> preferencesChanged;
    /// Opens the page that describes the usage data. Unset: nothing.
    std::function<void()> openTelemetryPage;
    /// Whether the program is quitting: the close box then closes instead of hiding.
    std::function<bool()> quitting;
    /// The system beep. Unset: QApplication::beep.
    std::function<void()> beep;
};

/// "Welcome to QixNoterra": the first-time setup in six pages (welcome, automatic update
/// checks, a first speech model, a foot pedal, sharing usage data, all set). Modeless, 640 by
/// 480, fixed. Every choice takes effect at once: the check boxes store and save their
/// preferences, the buttons start the download and the foot-pedal assistant. Close, Escape,
/// "Done" and the close box only hide it, keeping its page; the program's quit closes it.
/// Making it records this build as the one whose wizard was seen ("welcome.last_build").
/// Left and Right step through the pages; Right on the last page beeps.
class WelcomeWizard : public QWidget
{
    Q_OBJECT

public:
    static constexpr int DesignWidth = 640;
    static constexpr int DesignHeight = 480;
    static constexpr int PageCount = 6;
    static constexpr int DownloadPollMs = 1000;
    /// The model the wizard offers.
    static inline const QString BaseModel = QStringLiteral("Base");

    /// Made hidden on page 0, the check boxes filled from the preferences.
    explicit WelcomeWizard(WelcomeWizardServices services, QWidget *parent = nullptr);
    ~WelcomeWizard() override;

    /// Brings the controls up to date and shows the window in front, on the page it was left.
    void showWizard();

    void goBack();
    void goNext();
    /// Selects a page; one past the last hides the wizard, one below 0 does nothing.
    void goPage(int page);
    int currentPage() const;
    /// Whether a shortcut has a device trigger.
    bool isPedalSetup() const;
    /// The check boxes, the pedal label and the model page from what they show.
    void updateControls();
    void updateLastSeenPreference();
    void updateWhisperControls();

    QStackedWidget *Panels() const { return m_panels; }
    AppIconBadge *Canvas1() const { return m_badge; }
    KV_PushButton *MyCloseButton() const { return m_close; }
    KV_PushButton *BackButton() const { return m_back; }
    KV_PushButton *NextButton() const { return m_next; }
    QCheckBox *CheckUpdatesBox() const { return m_checkUpdates; }
    QCheckBox *ShareDataCheckbox() const { return m_shareData; }
    QPushButton *DownloadModelButton() const { return m_download; }
    QLabel *DownloadModelStatus() const { return m_downloadStatus; }
    KV_PushButton *SetupFootPedalButton() const { return m_setupPedal; }
    QLabel *SetupCompleteLabel() const { return m_setupComplete; }
    QPushButton *WhatWeCollectButton() const { return m_whatWeCollect; }
    const QTimer &DownloadTimer() const { return m_downloadTimer; }

    /// A page's title and text, paragraphs separated by one empty line.
    static QString pageTitle(int page);
    static QString pageText(int page);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    QWidget *makePage(int page);
    QCheckBox *preferenceBox(QWidget *page, const QString &name, const QString &caption,
                             void (AppPreferences::*store)(bool));
    void boxChanged(QCheckBox *box, void (AppPreferences::*store)(bool));
    void savePreferences();
    void DownloadModelButton_Action();
    void SetupFootPedalButton_Action();
    void beep();

    WelcomeWizardServices m_services;
    bool m_blockUpdates = false;
    QStackedWidget *m_panels = nullptr;
    AppIconBadge *m_badge = nullptr;
    KV_PushButton *m_close = nullptr;
    KV_PushButton *m_back = nullptr;
    KV_PushButton *m_next = nullptr;
    QCheckBox *m_checkUpdates = nullptr;
    QCheckBox *m_shareData = nullptr;
    QPushButton *m_download = nullptr;
    QLabel *m_downloadStatus = nullptr;
    KV_PushButton *m_setupPedal = nullptr;
    QLabel *m_setupComplete = nullptr;
    QPushButton *m_whatWeCollect = nullptr;
    QTimer m_downloadTimer;
};

} // namespace Qix
