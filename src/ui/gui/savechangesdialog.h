#pragma once

#include "base/gui/dialogfactory.h"

#include <QDialog>

#include <optional>

class QLabel;

namespace Qix {

class KV_PushButton;

/// "Save Changes?": asked before a document with unsaved changes closes. Don't Save stands at
/// the lower left, Save and Cancel at the lower right; Return chooses Save, Escape Cancel, D or
/// Alt+D Don't Save. It has no close box and can be enlarged, never made smaller than 480 by
/// 160; the message grows with it. Each question is a new dialog.
class SaveChangesDialog : public QDialog, public SaveChangesPrompt
{
    Q_OBJECT

public:
    static constexpr int DesignWidth = 480;
    static constexpr int DesignHeight = 160;

    explicit SaveChangesDialog(QWidget *parent = nullptr);

    QWidget *window() override { return this; }
    void setDocumentName(const std::optional<QString> &name) override;
    /// Returns once a button (or the window system's close) has ended the dialog.
    void runModal() override;
    int option() const override { return m_option; }

    /// Stores the choice and hides the dialog, which ends its modal run.
    void dismiss(int option);

    QLabel *MessageLabel() const { return m_message; }
    KV_PushButton *DontSaveButton() const { return m_dontSave; }
    KV_PushButton *SaveButton() const { return m_save; }
    KV_PushButton *CancelButton() const { return m_cancel; }

    /// Escape, or a close the window system asks for: Cancel.
    void reject() override;

private:
    int m_option = Cancel;
    QLabel *m_message = nullptr;
    KV_PushButton *m_dontSave = nullptr;
    KV_PushButton *m_save = nullptr;
    KV_PushButton *m_cancel = nullptr;
};

} // namespace Qix
