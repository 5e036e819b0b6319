#pragma once

#include <QDialog>

namespace Qix {

class KV_PushButton;
class TranscriptSettingsContainer;
class TranscriptSettingsHost;
class TranscriptWindow;

/// "Document Settings": the transcript-settings pane over one document window, with OK,
/// Cancel and "Use Defaults". OK writes the pane's values into the document; Cancel and the
/// close box write nothing. Main thread only.
class TranscriptSettingsDialog : public QDialog
{
    Q_OBJECT

public:
    static constexpr int DialogWidth = 480;
    static constexpr int DialogHeight = 532;

    explicit TranscriptSettingsDialog(QWidget *parent = nullptr);
    ~TranscriptSettingsDialog() override;

    /// Runs the dialog modally over the window; true when it was confirmed, the document then
    /// holding the settings shown.
    static bool displayDialog(TranscriptWindow &window);
    /// The same over any host; parent is the window the dialog belongs to.
    static bool displayDialog(TranscriptSettingsHost &host, QWidget *parent);

    /// Binds the pane to the window and fills it from its document. The host outlives the
    /// dialog.
    void setWindow(TranscriptSettingsHost &host);
    /// With save, writes the pane into the document; then hides the dialog.
    void dismiss(bool save);
    /// True once OK was pressed.
    bool settingsChanged() const { return saveChanges; }

    TranscriptSettingsContainer *SettingsPane() const { return mSettingsPane; }
    KV_PushButton *OKButton() const { return mOKButton; }
    KV_PushButton *CancelButton() const { return mCancelButton; }
    KV_PushButton *UseDefaultsButton() const { return mUseDefaultsButton; }

    /// Escape and the close box count as Cancel.
    void reject() override;

private:
    void UseDefaultsButton_Action();

    TranscriptSettingsHost *mWindow = nullptr;
    bool saveChanges = false;
    TranscriptSettingsContainer *mSettingsPane = nullptr;
    KV_PushButton *mOKButton = nullptr;
    KV_PushButton *mCancelButton = nullptr;
    KV_PushButton *mUseDefaultsButton = nullptr;
};

} // namespace Qix
