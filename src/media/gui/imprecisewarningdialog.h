#pragma once

#include <QDialog>

#include <functional>

QT_BEGIN_NAMESPACE
class QCheckBox;
class QLabel;
class QPushButton;
QT_END_NAMESPACE

namespace Qix {

class AppPreferences;

/// The "Imprecise Timing" warning: what imprecise media timing means for the user's time codes
/// and what helps. Shown from the media pane's warning sign without the don't-show-again switch,
/// and after the first load of imprecise media with it; OK with the switch checked turns the
/// warning preference off and saves it. Each showing is a fresh dialog.
class ImpreciseWarningDialog : public QDialog
{
    Q_OBJECT

public:
    /// preferences (may be null without the switch) is written when the switch was checked;
    /// preferencesChanged then runs (the preferences window refreshes itself). Not owned.
    explicit ImpreciseWarningDialog(QWidget *parent, AppPreferences *preferences = nullptr,
                                    std::function<void()> preferencesChanged = {});
    ~ImpreciseWarningDialog() override;

    /// Shows the dialog modally over parent and returns once it is dismissed.
    static void notifyUser(QWidget *parent, bool showCheckbox,
                           AppPreferences *preferences = nullptr,
                           std::function<void()> preferencesChanged = {});

    void showPreferenceSwitch(bool show);
    /// Writes the preference when the switch shows and is checked, then hides the dialog. A
    /// failed save is logged; the dialog closes all the same.
    void dismiss();

    QLabel *Label1() const { return mLabel1; }
    QLabel *Label2() const { return mLabel2; }
    QPushButton *OKButton() const { return mOKButton; }
    QCheckBox *DontShowAgainCheck() const { return mDontShowAgainCheck; }

    static QString explanation();

    void reject() override;

private:
    AppPreferences *m_preferences;
    std::function<void()> m_preferencesChanged;
    QLabel *mLabel1;
    QPushButton *mOKButton;
    QCheckBox *mDontShowAgainCheck;
    QLabel *mLabel2;
};

} // namespace Qix
