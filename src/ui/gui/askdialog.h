#pragma once

#include "base/gui/dialogfactory.h"

#include <QDialog>

class QLabel;

namespace Qix {

class KV_PushButton;
class QixTextField;

/// Asks for one line of text under a prompt: OK (Return) confirms the field's text as typed,
/// Cancel, Escape and the close box leave it. 480 by 126, fixed. Each question is a new dialog.
class AskDialog : public QDialog, public AskPrompt
{
    Q_OBJECT

public:
    static constexpr int DesignWidth = 480;
    static constexpr int DesignHeight = 126;

    explicit AskDialog(QWidget *parent = nullptr);

    void setQuestion(const QString &title, const QString &prompt, const QString &answer) override;
    /// Returns once OK, Cancel, Escape or the close box has ended the dialog.
    void runModal() override;
    bool answered() const override { return m_answered; }
    QString answer() const override;

    /// Stores whether the user confirmed and hides the dialog, which ends its modal run.
    void dismiss(bool answered);

    QLabel *PromptLabel() const { return m_prompt; }
    QixTextField *AnswerField() const { return m_field; }
    KV_PushButton *ChangeButton() const { return m_ok; }
    KV_PushButton *CancelButton() const { return m_cancel; }

    void reject() override;

private:
    bool m_answered = false;
    QLabel *m_prompt = nullptr;
    QixTextField *m_field = nullptr;
    KV_PushButton *m_ok = nullptr;
    KV_PushButton *m_cancel = nullptr;
};

} // namespace Qix
