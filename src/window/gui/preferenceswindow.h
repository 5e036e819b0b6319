#pragma once

#include "window/gui/generalprefscontainer.h"

#include <QMainWindow>
#include <QPointer>

#include <functional>
#include <optional>

QT_BEGIN_NAMESPACE
class QTabWidget;
QT_END_NAMESPACE

namespace Qix {

class AppPreferences;
class DialogRunner;
class DialogUtilities;
class KV_PushButton;
class MenuHandlers;
class MenuRegistry;
class TranscriptSettingsContainer;

/// What the preferences window works through. None is owned; each outlives the window.
struct PreferencesWindowServices
{
    /// Asks the reset question. None: the reset does nothing.
    DialogRunner *dialogs = nullptr;
    /// Opens the shortcut editor; without one, or while it makes none, the button is disabled.
    DialogUtilities *dialogUtilities = nullptr;
    /// The program's menu bar, with the window's Close Window. None: no bar.
    MenuRegistry *menus = nullptr;
    /// Hands an address to the desktop (the folder of the settings file). Unset: none opens.
    std::function<bool(const QUrl &address)> openUrl = {};
    /// True while the program quits: a close then closes instead of hiding.
    std::function<bool()> appQuitting = {};
    /// The settings file to reveal. Unset: AppLocations::preferencesFile.
    std::function<std::optional<QString>()> preferencesFile = {};
    GeneralPrefsServices general = {};
};

/// "QixNoterra Preferences": the General and New Document panes over the application's
/// preferences, which write every edit at once, and the buttons to edit the shortcuts, reset
/// the preferences and reveal the settings file. Made once per run and shown on making; its
/// close box and Close Window only hide it, quitting closes it. Main thread only.
class PreferencesWindow : public QMainWindow
{
    Q_OBJECT

public:
    static constexpr int WindowWidth = 640;
    static constexpr int WindowHeight = 640;

    /// Builds the window, binds it to the preferences and shows it. The preferences outlive it.
    PreferencesWindow(AppPreferences &preferences, PreferencesWindowServices services);
    ~PreferencesWindow() override;

    /// Binds both panes, decides whether Reveal Settings File shows, and shows the window.
    void initialize(AppPreferences &preferences);
    /// Refills both panes from the preferences; shows or hides nothing.
    void preferencesChanged();
    /// Asks whether to reset (to the older version's preferences too, when its file exists)
    /// and does what the user chose.
    void resetDefaults();
    void hideWindow();

    QTabWidget *PrefTabPanel() const { return mPrefTabPanel; }
    TranscriptSettingsContainer *NewDocPrefsPane() const { return mNewDocPrefsPane; }
    GeneralPrefsContainer *GeneralPrefsPane() const { return mGeneralPrefsPane; }
    KV_PushButton *EditShortcutsButton() const { return mEditShortcutsButton; }
    KV_PushButton *ResetButton() const { return mResetButton; }
    KV_PushButton *RevealSettingsButton() const { return mRevealSettingsButton; }

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void createControls();
    void AddMenuHandlers(MenuHandlers &handlers);
    void placePanes();
    void EditShortcutsButton_Action();
    void RevealSettingsButton_Action();

    PreferencesWindowServices m_services;
    QPointer<AppPreferences> preferences;
    bool m_panesPlaced = false;
    QWidget *m_content = nullptr;
    QTabWidget *mPrefTabPanel = nullptr;
    TranscriptSettingsContainer *mNewDocPrefsPane = nullptr;
    GeneralPrefsContainer *mGeneralPrefsPane = nullptr;
    KV_PushButton *mEditShortcutsButton = nullptr;
    KV_PushButton *mResetButton = nullptr;
    KV_PushButton *mRevealSettingsButton = nullptr;
};

} // namespace Qix
