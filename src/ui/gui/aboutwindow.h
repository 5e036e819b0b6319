#pragma once

#include "base/util/qixweb.h"

#include <QIcon>
#include <QWidget>

class QLabel;

namespace Qix {

/// What the about window shows and where its links lead; the program fills it in.
struct AboutContents
{
    /// The artwork drawn as the window's background, 500 by 400 at 1x; none draws nothing.
    const QIcon *backdrop = nullptr;
    /// The version as shown after "Version " ("3.0.1.430").
    QString version;
    QString copyright;
    /// The product's web address as the home-page link shows it.
    QString homePageText;
    /// Opens the maker's, the home and the open-source pages.
    QixWeb web{QString(), QixWeb::Opener()};
};

/// "About QixNoterra": a borderless 500 by 400 window of the product's artwork with the
/// version, the copyright and three links (the maker's mark, the home page, the open-source
/// acknowledgements). It also serves as the start-up splash. As the about window any key or a
/// press outside the links closes it; as the splash only closeSplash() does. The links open
/// their pages in both roles and leave the window open. At most one exists at a time.
class AboutWindow : public QWidget
{
    Q_OBJECT

public:
    static constexpr int DesignWidth = 500;
    static constexpr int DesignHeight = 400;

    /// The about window that is open, else a new one, hidden. Never shows a window.
    static AboutWindow *getWindow(const AboutContents &contents);

    /// Turns the window into the start-up splash and shows it.
    void showSplash();
    /// Closes the window for good (the start-up has logged the splash's end).
    void closeSplash();
    bool isSplash() const { return m_splashMode; }

    QWidget *QixLink() const { return m_qixLink; }
    QLabel *VersionField() const { return m_version; }
    QLabel *HomePageText() const { return m_homePage; }
    QLabel *CopyrightNotice() const { return m_copyright; }
    QLabel *OpenSourceNotice() const { return m_openSource; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit AboutWindow(const AboutContents &contents);
    /// A key or press on the window itself: closes the about window, never the splash.
    void closeUnlessSplash();

    AboutContents m_contents;
    bool m_splashMode = false;
    bool m_closed = false;
    QWidget *m_qixLink = nullptr;
    QLabel *m_version = nullptr;
    QLabel *m_homePage = nullptr;
    QLabel *m_copyright = nullptr;
    QLabel *m_openSource = nullptr;
};

} // namespace Qix
