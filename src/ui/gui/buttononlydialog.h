#pragma once

#include <QDialog>

namespace Qix {

/// A modal dialog that only its own buttons end: no close box, and neither Return nor Escape
/// nor the window manager's close presses anything. A button ends the modal run by hiding the
/// dialog (QDialog::exec returns then).
class ButtonOnlyDialog : public QDialog
{
    Q_OBJECT

public:
    explicit ButtonOnlyDialog(QWidget *parent = nullptr);

    /// Escape and the window manager end nothing.
    void reject() override;

protected:
    void closeEvent(QCloseEvent *event) override;
    /// Takes every push button off Return, focused or not.
    void showEvent(QShowEvent *event) override;
};

} // namespace Qix
