/*
 * Tells the user which system requirements are missing and how to get them, on Windows and
 * elsewhere. The constructor builds the rows of both cases at once, and updateRequirements() shows
 * the ones that fit the stored status and hides the others. setStatus() only stores, so
 * updateRequirements() must follow it for a change to be seen. meetsWindowsRequirements() ties
 * this together: it opens the dialog only if something is missing and reports whether the program
 * may go on.
 */
#include "app/windowsrequirementsdialog.h"

#include "base/util/outsidetools.h"
#include "base/util/qixweb.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace Qix {

// The package that brings the Qt WebEngine runtime (its helper process) on Debian.
static const char *const s_webEnginePackage = "libqt6webenginecore6-bin";

WindowsRequirementsDialog::WindowsRequirementsDialog(const QixWeb &web, QWidget *parent)
    : QDialog(parent)
    , m_web(web)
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
    // The helpers below share this counter. addRow() writes at the current row and addNote() at
    // the one after it, but only addButton() moves on, so rows with a note or without a button
    // need extra steps by hand. WebView2 sits in row 2 with its note in row 3, and FFmpeg starts
    // at row 4.
    int row = 0;
    QFont big = font();
    big.setPointSize(16);
    // Stores the new status label in the member passed by reference and returns the caption, which
    // the callers need for hiding the whole row or changing its text.
    auto addRow = [&](const char *name, const QString &caption, QLabel *&status) {
        status = new QLabel(this);
        status->setObjectName(QLatin1String(name));
        status->setFont(big);
        auto *label = new QLabel(caption, this);
        label->setFont(big);
        grid->addWidget(status, row, 0);
        grid->addWidget(label, row, 1);
        return label;
    };
    auto addButton = [&](const QString &text, bool (QixWeb::*open)() const) {
        auto *button = new QPushButton(text, this);
        // Push buttons in a dialog become the default when focused; switched off here so that Quit
        // keeps that role.
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, [this, open] { (m_web.*open)(); });
        grid->addWidget(button, row++, 2);
        return button;
    };
    // What to install, on its own line under its row's caption.
    auto addNote = [&](const QString &text) {
        auto *hint = new QLabel(text, this);
        // Selectable, so that a package name can be copied.
        hint->setTextInteractionFlags(Qt::TextSelectableByMouse);
        grid->addWidget(hint, row + 1, 1, 1, 2);
        return hint;
    };
    auto addHint = [&](const char *package) {
        return addNote(
            QStringLiteral("Install the package \"%1\"").arg(QString::fromLatin1(package)));
    };

    QLabel *windowsLabel = addRow(
        "WindowsStatus", QStringLiteral("Windows 10 Version 22H2 (2022 Update)"), m_windowsStatus);
    m_downloadWindows
        = addButton(QStringLiteral("Download Windows 11"), &QixWeb::openWindows11Page);
    QLabel *dotNetLabel
        = addRow("DotNetStatus", QStringLiteral("Microsoft .NET 8"), m_dotNetStatus);
    m_downloadDotNet = addButton(QStringLiteral("Download .NET"), &QixWeb::openDotNetPage);
    // These widgets appear on Windows only. A widget added to one of these rows has to be listed
    // here too, or it stays visible on other systems.
    m_windowsRows = {m_windowsStatus, windowsLabel, m_downloadWindows,
                     m_dotNetStatus,  dotNetLabel,  m_downloadDotNet};

    // This row is in neither list because both cases use it; updateRequirements() changes its
    // caption and chooses between note and button.
    m_webViewLabel = addRow("WebViewStatus", QStringLiteral("Microsoft WebView2"), m_webViewStatus);
    // Must come before the button: the note goes to row + 1, and addButton() advances the row.
    m_webViewHint = addHint(s_webEnginePackage);
    m_downloadWebView = addButton(QStringLiteral("Download WebView2"), &QixWeb::openWebView2Page);
    ++row;

    QLabel *toolsLabel
        = addRow("ToolsStatus", QStringLiteral("FFmpeg (audio for transcription)"), m_toolsStatus);
    m_toolsHint = addHint(OutsideTools::AudioToolPackage);
    // Two steps: one past the row itself and one past its note.
    ++row;
    ++row;
    // Built with the program: only a new installation brings it back.
    QLabel *recognizerLabel = addRow(
        "RecognizerStatus", QStringLiteral("qixwhisper (speech recognizer)"), m_recognizerStatus);
    m_recognizerHint = addNote(QStringLiteral(
        "Reinstall QixNoterra: qixwhisper belongs in the \"whisper-cli\" folder beside it"));
    ++row;
    m_toolsRow = {m_toolsStatus, toolsLabel, m_toolsHint, m_recognizerStatus, recognizerLabel,
                  m_recognizerHint};
    grid->setColumnStretch(1, 1);
    layout->addLayout(grid);

    m_explanation = new QLabel(this);
    m_explanation->setObjectName(QStringLiteral("Label5"));
    m_explanation->setWordWrap(true);
    m_explanation->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(m_explanation);
    layout->addStretch(1);

    m_quit = new QPushButton(QStringLiteral("Quit QixNoterra"), this);
    m_quit->setObjectName(QStringLiteral("QuitButton"));
    m_quit->setDefault(true);
    // Quit only closes the dialog; ending the program is left to the caller, which learns of it
    // through the false from meetsWindowsRequirements().
    connect(m_quit, &QPushButton::clicked, this, &QDialog::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_quit);
    layout->addLayout(buttons);
    // Gives texts and visibility a consistent state from the initial status, before setStatus() is
    // called.
    updateRequirements();
}

void WindowsRequirementsDialog::keyPressEvent(QKeyEvent *event)
{
    // No button answers Escape.
    if (event->key() == Qt::Key_Escape) {
        // QDialog would treat Escape as a rejection and close. Accepting the key also keeps it
        // from going on to a parent.
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void WindowsRequirementsDialog::setStatus(const RequirementsStatus &status)
{
    m_status = status;
}

// The download button may be null, for a requirement that is not met by a download. Otherwise it
// shows only while the requirement is missing.
void WindowsRequirementsDialog::updateStatus(QLabel *status, QPushButton *download, bool met)
{
    status->setText(met ? QStringLiteral("\u2705 OK") : QStringLiteral("\u274C Missing"));
    if (download)
        download->setVisible(!met);
}

// Can be called repeatedly, for instance when the tool checks have answered: texts and visibility
// are derived afresh from m_status each time.
void WindowsRequirementsDialog::updateRequirements()
{
    const bool windows = m_status.windows;
    // The whole rows are switched first and single widgets after. In the other order this loop
    // would bring back the download buttons of requirements already met, and the next one the
    // notes hidden below.
    for (QWidget *widget : std::as_const(m_windowsRows))
        widget->setVisible(windows);
    for (QWidget *widget : std::as_const(m_toolsRow))
        widget->setVisible(!windows);
    if (windows) {
        updateStatus(m_windowsStatus, m_downloadWindows, m_status.hasWindows10);
        updateStatus(m_dotNetStatus, m_downloadDotNet, m_status.hasDotNet);
        updateStatus(m_webViewStatus, m_downloadWebView, m_status.hasWebView2);
        m_webViewLabel->setText(QStringLiteral("Microsoft WebView2"));
        m_webViewHint->hide();
        m_explanation->setText(QStringLiteral(
            "The Download buttons will take you to the Microsoft web page that allows you to "
            "download the needed requirement. Try running QixNoterra again once the "
            "requirements are installed.\r\n\r\nIf you cannot meet these requirements, consider "
            "using QixNoterra 2, which supports older systems."));
        return;
    }
    // Here the requirements are packages of the system, not downloads.
    updateStatus(m_webViewStatus, nullptr, m_status.hasWebView2);
    // updateStatus() got no button above, so it has to be hidden here.
    m_downloadWebView->hide();
    m_webViewLabel->setText(QStringLiteral("Qt WebEngine runtime"));
    m_webViewHint->setVisible(!m_status.hasWebView2);
    // The tools answer in the background; their rows fill in when they have.
    const bool answered = m_status.toolsAnswered;
    // Until the checks have answered, a false flag means unknown, not missing. A missing tool gets
    // a warning sign instead of the cross, since the program can run without it.
    const auto toolText = [answered](bool met) {
        if (!answered)
            return QStringLiteral("Checking\u2026");
        return met ? QStringLiteral("\u2705 OK") : QStringLiteral("\u26A0\uFE0F Missing");
    };
    m_toolsStatus->setText(toolText(m_status.hasTools));
    // Waits for the answer, so that nobody is told to install a tool that is still being looked
    // for.
    m_toolsHint->setVisible(answered && !m_status.hasTools);
    m_recognizerStatus->setText(toolText(m_status.hasRecognizer));
    m_recognizerHint->setVisible(answered && !m_status.hasRecognizer);
    // Collects only what a package can supply, so the recognizer is left out. If the web runtime
    // is missing and the tools have not answered, the command ends in "libqt6webenginecore6-bin"
    // alone; with nothing to list, no command is added.
    QStringList packages;
    if (!m_status.hasWebView2)
        packages << QString::fromLatin1(s_webEnginePackage);
    if (answered && !m_status.hasTools)
        packages << QString::fromLatin1(OutsideTools::AudioToolPackage);
    QString text = QStringLiteral("Install the missing packages with the system's package "
                                  "manager, then start QixNoterra again.");
    if (!packages.isEmpty())
        text += QStringLiteral(" On Debian: sudo apt install ") + packages.join(QLatin1Char(' '));
    text += QStringLiteral("\n\nWithout ffmpeg or qixwhisper QixNoterra runs, but cannot "
                           "transcribe media automatically.");
    m_explanation->setText(text);
}

// Returns true without making a dialog if all is met. Otherwise the result is false however the
// dialog was closed, because the status is not checked again.
bool WindowsRequirementsDialog::meetsWindowsRequirements(const RequirementsStatus &status,
                                                         const QixWeb &web,
                                                         std::function<void(QDialog &)> show)
{
    if (status.allMet())
        return true;
    WindowsRequirementsDialog dialog(web);
    dialog.setStatus(status);
    // The constructor filled the rows before this status was set, so they are filled again.
    dialog.updateRequirements();
    // A given function replaces the modal exec() and must not keep the dialog, which is destroyed
    // on return.
    if (show)
        show(dialog);
    else
        dialog.exec();
    return false;
}

} // namespace Qix
