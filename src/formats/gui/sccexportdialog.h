#pragma once

#include <QDialog>

class QComboBox;
class QLabel;

namespace Qix {

class ForeignDataContext;
class KV_PushButton;
class QixTextArea;

/// "Export to SCC": the caption channel and the prefix of an SCC export. Its values live in the
/// context's plug-in settings ("scc.channel" 1 to 4, "scc.prefix" as typed, and
/// "scc.export_file" through the context's file chooser), so the next export from the same
/// window offers them again. "Export..." asks for the file and closes only once one is chosen;
/// "Cancel" (or Escape) stores nothing. No close box.
class SCCExportDialog : public QDialog
{
    Q_OBJECT

public:
    explicit SCCExportDialog(QWidget *parent = nullptr);

    /// Runs a new dialog application-modally over the context; true when the user chose an
    /// export file (channel, prefix and file stored), false when cancelled (nothing stored).
    static bool display(ForeignDataContext &context);

    /// Holds the context and shows its channel (CC1 for none or one outside 1 to 4) and prefix.
    void setContext(ForeignDataContext &context);
    /// Writes the channel (1 to 4) and the prefix exactly as typed.
    void saveContext();
    /// Records the answer (saving the values when it is true) and hides the dialog.
    void dismiss(bool exportRequested);
    bool exportRequested() const { return m_exportRequested; }

    /// "Export...": asks for the file; the dialog stays open when that is cancelled.
    void ExportButton_Action();
    void CancelButton_Action();

    QComboBox *channelPopup() const { return m_channelPopup; }
    QixTextArea *prefixField() const { return m_prefixField; }
    /// The line under the prefix that names the codes players need to show a caption.
    QLabel *prefixHint() const { return m_prefixHint; }
    KV_PushButton *cancelButton() const { return m_cancelButton; }
    KV_PushButton *exportButton() const { return m_exportButton; }

    /// Escape and the window manager's close count as Cancel.
    void reject() override;

private:
    /// Lines the pop-up up with its label and puts "Export..." left of "Cancel".
    void StaticText2_Open();

    ForeignDataContext *m_context = nullptr;
    bool m_exportRequested = false;
    QLabel *m_staticText1 = nullptr;
    QComboBox *m_channelPopup = nullptr;
    QLabel *m_staticText2 = nullptr;
    QixTextArea *m_prefixField = nullptr;
    QLabel *m_prefixHint = nullptr;
    KV_PushButton *m_cancelButton = nullptr;
    KV_PushButton *m_exportButton = nullptr;
};

} // namespace Qix
