#pragma once

#include <QDialog>
#include <QPointer>

#include <functional>

QT_BEGIN_NAMESPACE
class QCheckBox;
class QComboBox;
class QLabel;
QT_END_NAMESPACE

namespace Qix {

class DialogRunner;
class KV_PushButton;
class ModelManager;
class WhisperJob;

/// What the "Transcribe File" dialog works through. None is owned.
struct WhisperSettingsContext
{
    /// The run's model catalogue; none counts as no model installed.
    ModelManager *models = nullptr;
    /// Shows "Please download at least one model file…"; none only logs it.
    DialogRunner *dialogs = nullptr;
    /// Brings up the models window (Manage Models).
    std::function<void()> showModelsWindow = {};
    /// The window the dialog belongs to; none: the dialog stands alone.
    QWidget *parent = nullptr;
};

/// "Transcribe File": which installed speech model the recognizer loads, the language of the
/// speech (or automatic detection) and whether to translate it into English. The choices and
/// whether the advanced options show are remembered for the program's run, never saved. The
/// buttons end the dialog by hiding it; it has no close box. Main thread only.
class WhisperSettingsDialog : public QDialog
{
    Q_OBJECT

public:
    static constexpr int DialogWidth = 480;
    static constexpr int HeightWithOptions = 272;
    static constexpr int HeightWithoutOptions = 196;

    /// Runs a new dialog for the job and blocks until it is dismissed. True when the user chose
    /// Transcribe: the job then holds the model file name, language and translate setting. False
    /// with the job unchanged when no model is installed (a message, no dialog) or the user
    /// chose Cancel or Manage Models.
    static bool configureJob(WhisperJob &job, const WhisperSettingsContext &context);

    /// Builds the controls and runs the open handler: the menus are filled from the
    /// remembered values.
    explicit WhisperSettingsDialog(const WhisperSettingsContext &context);
    ~WhisperSettingsDialog() override;

    /// The job's name in the title and the label, and its settings selected where they match a
    /// row.
    void setJob(WhisperJob &job);
    /// Hides the dialog, records the answer and remembers the choices; with transcribe, writes
    /// them into the job.
    void dismiss(bool transcribe);
    void populateLanguageMenu();
    void populateModelMenu();
    /// Shows or hides the advanced controls and sets the height to match.
    void toggleAdvancedOptions();
    bool transcribeSelected() const { return m_transcribeSelected; }

    void AdvancedOptionsCheck_Action();
    void CancelButton_Action();
    void OKButton_Action();
    void ManageModelsButton_Action();

    QCheckBox *AdvancedOptionsCheck() const { return mAdvancedOptionsCheck; }
    KV_PushButton *CancelButton() const { return mCancelButton; }
    QLabel *Label1() const { return mLabel1; }
    QLabel *Label4() const { return mLabel4; }
    QLabel *LanguageLabel() const { return mLanguageLabel; }
    QComboBox *LanguagePopup() const { return mLanguagePopup; }
    QLabel *MediaName() const { return mMediaName; }
    QComboBox *ModelPopup() const { return mModelPopup; }
    KV_PushButton *OKButton() const { return mOKButton; }
    QCheckBox *TranslateCheck() const { return mTranslateCheck; }
    QLabel *Label5() const { return mLabel5; }
    KV_PushButton *ManageModelsButton() const { return mManageModelsButton; }

    /// The 57 languages as a JSON array of {"name", "code"}, in menu order.
    static const char *languageTable();

    /// The choices remembered for the run (tests stand in for a restart with reset).
    struct Remembered
    {
        QString defaultModelFilename;
        QString defaultLanguageCode = QStringLiteral("auto");
        bool defaultTranslateToEnglish = false;
        bool showOptions = false;
    };
    static const Remembered &remembered();
    static void resetRemembered();

    /// Escape and a close request count as Cancel.
    void reject() override;

private:
    void createControls();
    void Event_Open();

    WhisperSettingsContext m_context;
    QPointer<ModelManager> m_manager;
    WhisperJob *m_job = nullptr;
    bool m_transcribeSelected = false;

    QCheckBox *mAdvancedOptionsCheck = nullptr;
    KV_PushButton *mCancelButton = nullptr;
    QLabel *mLabel1 = nullptr;
    QLabel *mLabel4 = nullptr;
    QLabel *mLanguageLabel = nullptr;
    QComboBox *mLanguagePopup = nullptr;
    QLabel *mMediaName = nullptr;
    QComboBox *mModelPopup = nullptr;
    KV_PushButton *mOKButton = nullptr;
    QCheckBox *mTranslateCheck = nullptr;
    QLabel *mLabel5 = nullptr;
    KV_PushButton *mManageModelsButton = nullptr;
};

} // namespace Qix
