#pragma once

#include <QDialog>

#include <functional>

QT_BEGIN_NAMESPACE
class QCheckBox;
class QLabel;
QT_END_NAMESPACE

namespace Qix {

class AppPreferences;
class KV_PushButton;

/// "Transcribe Media?": offered after media is first loaded into a document window. It only
/// answers: "Transcribe" or "Maybe Later". "Don't Ask Again" switches the question off for good
/// with either answer, saving the preference at once. No close box.
class TranscribePromptDialog : public QDialog
{
    Q_OBJECT

public:
    /// Runs a new prompt modally over parent and returns the answer, true for "Transcribe".
    /// preferences (may be null: nothing is stored) takes "Don't Ask Again";
    /// preferencesChanged then runs, so that an open preferences window shows the change.
    static bool askToTranscribe(QWidget *parent, AppPreferences *preferences,
                                std::function<void()> preferencesChanged = {});

    TranscribePromptDialog(QWidget *parent, AppPreferences *preferences,
                           std::function<void()> preferencesChanged = {});
    ~TranscribePromptDialog() override;

    /// Stores "Don't Ask Again" when it is checked, records the answer and hides the dialog.
    void dismiss(bool transcribe);
    bool getResult() const { return m_result; }

    void TranscribeButton_Action();
    void LaterButton_Action();

    QLabel *Label1() const { return mLabel1; }
    QLabel *Label2() const { return mLabel2; }
    QCheckBox *DontAskCheckBox() const { return mDontAskCheckBox; }
    KV_PushButton *LaterButton() const { return mLaterButton; }
    KV_PushButton *TranscribeButton() const { return mTranscribeButton; }

    static QString explanation();

    /// A close request counts as "Maybe Later".
    void reject() override;

private:
    void Event_Open();

    AppPreferences *m_preferences;
    std::function<void()> m_preferencesChanged;
    bool m_result = false;

    QLabel *mLabel2 = nullptr;
    QLabel *mLabel1 = nullptr;
    QCheckBox *mDontAskCheckBox = nullptr;
    KV_PushButton *mLaterButton = nullptr;
    KV_PushButton *mTranscribeButton = nullptr;
};

} // namespace Qix
