#pragma once

#include "app/systemrequirements.h"

#include <QDialog>

#include <functional>

class QLabel;
class QPushButton;

namespace Qix {

class QixWeb;

/// "Missing System Requirements": each requirement present or missing, and "Quit
/// QixNoterra". On Windows its rows are Windows 10, .NET 8 and WebView2, each missing one with
/// a download button (a QixWeb link); elsewhere the Qt WebEngine runtime, ffmpeg and the
/// speech recognizer under their own names, each missing one with what to install (the last
/// two only as warnings).
class WindowsRequirementsDialog : public QDialog
{
    Q_OBJECT

public:
    /// web opens the download pages; held by reference.
    explicit WindowsRequirementsDialog(const QixWeb &web, QWidget *parent = nullptr);

    void setStatus(const RequirementsStatus &status);
    void updateRequirements();
    static void updateStatus(QLabel *status, QPushButton *download, bool met);

    /// Shows the dialog (through show, normally exec) when something the program cannot run
    /// without is missing; true only when nothing is.
    static bool meetsWindowsRequirements(const RequirementsStatus &status, const QixWeb &web,
                                         std::function<void(QDialog &)> show = {});

    QLabel *windowsStatus() const { return m_windowsStatus; }
    QLabel *dotNetStatus() const { return m_dotNetStatus; }
    QLabel *webViewStatus() const { return m_webViewStatus; }
    QLabel *webViewLabel() const { return m_webViewLabel; }
    QLabel *toolsStatus() const { return m_toolsStatus; }
    QLabel *webViewHint() const { return m_webViewHint; }
    QLabel *toolsHint() const { return m_toolsHint; }
    QLabel *recognizerStatus() const { return m_recognizerStatus; }
    QLabel *recognizerHint() const { return m_recognizerHint; }
    QLabel *explanation() const { return m_explanation; }
    QPushButton *downloadWindowsButton() const { return m_downloadWindows; }
    QPushButton *downloadDotNetButton() const { return m_downloadDotNet; }
    QPushButton *downloadWebViewButton() const { return m_downloadWebView; }
    QPushButton *quitButton() const { return m_quit; }

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    const QixWeb &m_web;
    RequirementsStatus m_status;
    QList<QWidget *> m_windowsRows;
    QList<QWidget *> m_toolsRow;
    QLabel *m_windowsStatus = nullptr;
    QLabel *m_dotNetStatus = nullptr;
    QLabel *m_webViewStatus = nullptr;
    QLabel *m_webViewLabel = nullptr;
    QLabel *m_toolsStatus = nullptr;
    QLabel *m_webViewHint = nullptr;
    QLabel *m_toolsHint = nullptr;
    QLabel *m_recognizerStatus = nullptr;
    QLabel *m_recognizerHint = nullptr;
    QLabel *m_explanation = nullptr;
    QPushButton *m_downloadWindows = nullptr;
    QPushButton *m_downloadDotNet = nullptr;
    QPushButton *m_downloadWebView = nullptr;
    QPushButton *m_quit = nullptr;
};

} // namespace Qix
