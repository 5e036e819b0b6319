#pragma once

#include <QDialog>

class QComboBox;
class QLineEdit;

namespace Qix {

class ForeignDataContext;
class KV_PushButton;

/// "Export to DFXP": the rows Language, Timecode Format, Style Name, Font, Size, Text Color and
/// Background Color, whose controls carry no choices yet and whose values are not read; Export
/// (Return) or Cancel (Escape) closes it. A new dialog for every export, so nothing typed
/// before shows again. No close box.
class DFXPExportDialog : public QDialog
{
    Q_OBJECT

public:
    explicit DFXPExportDialog(QWidget *parent = nullptr);

    /// Runs a new dialog modally for the context; true for Export, false for Cancel.
    static bool display(ForeignDataContext &context);

    void setContext(ForeignDataContext &context) { m_context = &context; }
    ForeignDataContext *context() const { return m_context; }
    /// Records the answer and hides the dialog.
    void dismiss(bool exportRequested);
    bool exportRequested() const { return m_exportRequested; }

    void ExportButton_Action() { dismiss(true); }
    void CancelButton_Action() { dismiss(false); }

    KV_PushButton *cancelButton() const { return m_cancelButton; }
    KV_PushButton *exportButton() const { return m_exportButton; }

    /// Escape and the window manager's close count as Cancel.
    void reject() override;

private:
    ForeignDataContext *m_context = nullptr;
    bool m_exportRequested = false;
    KV_PushButton *m_cancelButton = nullptr;
    KV_PushButton *m_exportButton = nullptr;
};

} // namespace Qix
