#pragma once

#include <QDialog>

#include <functional>

class QIcon;
class QLabel;
class QPushButton;

namespace Qix {

class AppIconBadge;

/// "Beta Releases and Data Collection": tells a beta user who switched sharing off that the
/// choice is kept, and asks them to consider sharing while they use a beta. "What We Collect"
/// opens the page on the usage data; OK, Return or the close box end it.
class BetaDataCollectionDialog : public QDialog
{
    Q_OBJECT

public:
    /// icon: the application icon for the badge; openTelemetryPage: the page on collected data.
    BetaDataCollectionDialog(const QIcon *icon, std::function<void()> openTelemetryPage,
                             QWidget *parent = nullptr);

    /// Shows a new notice modally and returns once it is dismissed.
    static void showDialog(const QIcon *icon, std::function<void()> openTelemetryPage);

    /// Two paragraphs with an empty line between them.
    static QString noticeText();

    QLabel *label() const { return m_label; }
    QPushButton *okButton() const { return m_ok; }
    QPushButton *getInfoButton() const { return m_getInfo; }
    AppIconBadge *badge() const { return m_badge; }

protected:
    /// Escape presses nothing: the notice has no cancel button.
    void keyPressEvent(QKeyEvent *event) override;

private:
    std::function<void()> m_openTelemetryPage;
    QLabel *m_label = nullptr;
    QPushButton *m_ok = nullptr;
    AppIconBadge *m_badge = nullptr;
    QPushButton *m_getInfo = nullptr;
};

} // namespace Qix
