#pragma once

#include "app/systemrequirements.h"

#include <QDialog>

#include <functional>

class QLabel;
class QPushButton;

namespace Qix {

class DialogRunner;

/// "Missing System Requirements": each requirement present or missing, a download page for
/// each missing one, and "Quit QixNoterra".
class WindowsRequirementsDialog : public QDialog
{
    Q_OBJECT

public:
    /// openLink receives the web link's name ("windows11", "dotnet", "webview2", "ffmpeg").
    explicit WindowsRequirementsDialog(std::function<void(const QString &)> openLink,
                                       QWidget *parent = nullptr);

    void setStatus(const RequirementsStatus &status);
    void updateRequirements();
    static void updateStatus(QLabel *status, QPushButton *download, bool met);

    /// Runs the check; shows the dialog (through show, normally exec) when something is
    /// missing; true only when everything is there.
    static bool meetsWindowsRequirements(const RequirementsStatus &status,
                                         std::function<void(const QString &)> openLink,
                                         std::function<void(QDialog &)> show = {});

    QLabel *windowsStatus() const { return m_windowsStatus; }
    QLabel *dotNetStatus() const { return m_dotNetStatus; }
    QLabel *webViewStatus() const { return m_webViewStatus; }
    QLabel *toolsStatus() const { return m_toolsStatus; }
    QPushButton *downloadWindowsButton() const { return m_downloadWindows; }
    QPushButton *downloadDotNetButton() const { return m_downloadDotNet; }
    QPushButton *downloadWebViewButton() const { return m_downloadWebView; }
    QPushButton *downloadToolsButton() const { return m_downloadTools; }
    QPushButton *quitButton() const { return m_quit; }

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    std::function<void(const QString &)> m_openLink;
    RequirementsStatus m_status;
    QLabel *m_windowsStatus = nullptr;
    QLabel *m_dotNetStatus = nullptr;
    QLabel *m_webViewStatus = nullptr;
    QLabel *m_toolsStatus = nullptr;
    QPushButton *m_downloadWindows = nullptr;
    QPushButton *m_downloadDotNet = nullptr;
    QPushButton *m_downloadWebView = nullptr;
    QPushButton *m_downloadTools = nullptr;
    QPushButton *m_quit = nullptr;
};

} // namespace Qix
