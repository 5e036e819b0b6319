#pragma once

#include "library/libraryservices.h"

#include <QDialog>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

class QLabel;
class QPushButton;

namespace Qix {

/// Tells the user that "Library.db" cannot be used, why, and that the library lives in memory
/// for this run; offers to show the file in the file manager. OK is the only way out: there is
/// no close box and Escape does nothing.
class LibraryLoadErrorDialog : public QDialog
{
    Q_OBJECT

public:
    using Reasons = LibraryLoadReason;
    /// Opens an address in the desktop's file manager.
    using Opener = std::function<void(const QUrl &)>;

    explicit LibraryLoadErrorDialog(Opener reveal = {}, QWidget *parent = nullptr);

    /// Shows a fresh dialog for the reason modally and returns once it is dismissed.
    static void notifyUser(Reasons reason, const QString &detail = {});

    /// Sets the header and message of the reason; a value outside 0 to 5 changes nothing.
    /// detail: the damaged file's new name (Damaged), the system's reason (CannotCreate).
    void displayReason(Reasons reason, const QString &detail = {});
    static QString headerText(Reasons reason);
    static QString messageText(Reasons reason, const QString &detail = {});

    QLabel *headerLabel() const { return m_header; }
    QLabel *messageLabel() const { return m_message; }
    QPushButton *revealButton() const { return m_reveal; }
    QPushButton *okButton() const { return m_ok; }
    /// The file found when the dialog opened.
    const std::optional<QString> &dbFile() const { return m_dbFile; }

    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void revealButtonAction();

    Opener m_opener;
    std::optional<QString> m_dbFile;
    QLabel *m_header = nullptr;
    QLabel *m_message = nullptr;
    QPushButton *m_reveal = nullptr;
    QPushButton *m_ok = nullptr;
};

/// The library's load-error notice as this dialog.
class DialogLibraryLoadErrorNotifier : public LibraryLoadErrorNotifier
{
public:
    void notifyUser(LibraryLoadReason reason, const QString &detail) override
    {
        LibraryLoadErrorDialog::notifyUser(reason, detail);
    }
};

} // namespace Qix
