#include "app/windowsrequirementsdialog.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace Qix {

WindowsRequirementsDialog::WindowsRequirementsDialog(std::function<void(const QString &)> openLink,
                                                     QWidget *parent)
    : QDialog(parent)
    , m_openLink(std::move(openLink))
{
    setWindowTitle(QStringLiteral("Missing System Requirements"));
    setMinimumSize(64, 64);
    resize(649, 410);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 20, 20, 20);
    auto *intro = new QLabel(QStringLiteral("QixNoterra 3 has the following system requirements. "
                                            "Please upgrade or install missing requirements to "
                                            "use QixNoterra 3."),
                             this);
    intro->setObjectName(QStringLiteral("Label1"));
    intro->setWordWrap(true);
    QFont bold = intro->font();
    bold.setBold(true);
    intro->setFont(bold);
    layout->addWidget(intro);

    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(12);
    int row = 0;
    auto addRow = [&](const char *name, const QString &caption, const QString &buttonText,
                      const QString &link, QLabel *&status, QPushButton *&button) {
        status = new QLabel(this);
        status->setObjectName(QLatin1String(name));
        QFont big = status->font();
        big.setPointSize(16);
        status->setFont(big);
        auto *label = new QLabel(caption, this);
        label->setFont(big);
        button = new QPushButton(buttonText, this);
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, [this, link] {
            if (m_openLink)
                m_openLink(link);
        });
        grid->addWidget(status, row, 0);
        grid->addWidget(label, row, 1);
        grid->addWidget(button, row, 2);
        ++row;
    };
    addRow("WindowsStatus", QStringLiteral("Windows 10 Version 22H2 (2022 Update)"),
           QStringLiteral("Download Windows 11"), QStringLiteral("windows11"), m_windowsStatus,
           m_downloadWindows);
    addRow("DotNetStatus", QStringLiteral("Microsoft .NET 8"), QStringLiteral("Download .NET"),
           QStringLiteral("dotnet"), m_dotNetStatus, m_downloadDotNet);
    addRow("WebViewStatus", QStringLiteral("Microsoft WebView2"),
           QStringLiteral("Download WebView2"), QStringLiteral("webview2"), m_webViewStatus,
           m_downloadWebView);
    addRow("ToolsStatus", QStringLiteral("FFmpeg (audio extraction)"),
           QStringLiteral("Download FFmpeg"), QStringLiteral("ffmpeg"), m_toolsStatus,
           m_downloadTools);
    grid->setColumnStretch(1, 1);
    layout->addLayout(grid);

    auto *explanation = new QLabel(
        QStringLiteral("The Download buttons will take you to the Microsoft web page that allows "
                       "you to download the needed requirement. Try running QixNoterra again "
                       "once the requirements are installed.\n\nIf you cannot meet these "
                       "requirements, consider using QixNoterra 2, which supports older "
                       "systems."),
        this);
    explanation->setObjectName(QStringLiteral("Label5"));
    explanation->setWordWrap(true);
    layout->addWidget(explanation);
    layout->addStretch(1);

    m_quit = new QPushButton(QStringLiteral("Quit QixNoterra"), this);
    m_quit->setObjectName(QStringLiteral("QuitButton"));
    m_quit->setDefault(true);
    connect(m_quit, &QPushButton::clicked, this, &QDialog::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_quit);
    layout->addLayout(buttons);
}

void WindowsRequirementsDialog::keyPressEvent(QKeyEvent *event)
{
    // No button answers Escape.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void WindowsRequirementsDialog::setStatus(const RequirementsStatus &status)
{
    m_status = status;
}

void WindowsRequirementsDialog::updateStatus(QLabel *status, QPushButton *download, bool met)
{
    status->setText(met ? QStringLiteral("\u2705 OK") : QStringLiteral("\u274C Missing"));
    download->setVisible(!met);
}

void WindowsRequirementsDialog::updateRequirements()
{
    updateStatus(m_windowsStatus, m_downloadWindows, m_status.hasWindows10);
    updateStatus(m_dotNetStatus, m_downloadDotNet, m_status.hasDotNet);
    updateStatus(m_webViewStatus, m_downloadWebView, m_status.hasWebView2);
    updateStatus(m_toolsStatus, m_downloadTools, m_status.hasTools);
}

bool WindowsRequirementsDialog::meetsWindowsRequirements(
    const RequirementsStatus &status, std::function<void(const QString &)> openLink,
    std::function<void(QDialog &)> show)
{
    if (status.allMet())
        return true;
    WindowsRequirementsDialog dialog(std::move(openLink));
    dialog.setStatus(status);
    dialog.updateRequirements();
    if (show)
        show(dialog);
    else
        dialog.exec();
    return false;
}

} // namespace Qix
