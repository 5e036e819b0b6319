#pragma once

#include <QWidget>

#include <functional>
#include <memory>

QT_BEGIN_NAMESPACE
class QPushButton;
class QTreeWidget;
QT_END_NAMESPACE

namespace Qix {

class DialogRunner;
class DocumentBackups;
class TranscriptDocument;
struct DocumentServices;

/// The window that lists the backups left over from a run that ended without saving, and
/// recovers one into a new document window or deletes it. Questions and errors go through the
/// dialog runner. Closing only hides it while the program runs.
class BackupWindow : public QWidget
{
    Q_OBJECT

public:
    /// Takes a recovered document (the app opens a window for it).
    using OpenRecovered = std::function<void(std::unique_ptr<TranscriptDocument>)>;

    BackupWindow(DocumentBackups &backups, DocumentServices &services, DialogRunner &dialogs,
                 OpenRecovered openRecovered, QWidget *parent = nullptr);
    ~BackupWindow() override;

    /// Shows the window when left-over backups exist; true when it did.
    bool showIfBackupsPresent();
    /// Lists the backups again.
    void refresh();

    /// Whether the program is quitting; then a close really closes.
    void setQuittingCheck(std::function<bool()> quitting) { m_quitting = std::move(quitting); }
    /// Asked on a close while running; true when it scheduled the quit because this is the
    /// last application window (the window then stays as it is).
    void setLastWindowCheck(std::function<bool(QWidget *)> lastWindow)
    {
        m_lastWindow = std::move(lastWindow);
    }

    /// Puts the window's own copy of the program's menu bar at its top (taking ownership).
    void installMenuBar(QWidget *menuBar);

    QTreeWidget *backupList() const { return m_list; }
    /// Recovers the selected backup.
    void recoverSelected();
    /// Asks, then deletes the selected backup.
    void deleteSelected();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    QString selectedFile() const;
    void updateButtons();

    DocumentBackups &m_backups;
    DocumentServices &m_services;
    DialogRunner &m_dialogs;
    OpenRecovered m_openRecovered;
    std::function<bool()> m_quitting;
    std::function<bool(QWidget *)> m_lastWindow;
    QTreeWidget *m_list = nullptr;
    QPushButton *m_recover = nullptr;
    QPushButton *m_delete = nullptr;
};

} // namespace Qix
