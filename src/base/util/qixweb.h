#pragma once

#include <QString>
#include <QUrl>

#include <functional>

namespace Qix {

/// Addresses of the maker's pages under the web-service base address, and opening them.
/// The opener is the browser hand-off (the GUI passes QDesktopServices::openUrl); core code and
/// tests pass their own.
class QixWeb
{
public:
    using Opener = std::function<bool(const QUrl &)>;

    QixWeb(QString serverUrl, Opener opener);

    /// "<server>/applink/win/3.0/<name>/".
    QString getLinkURL(const QString &name) const;
    /// Opens getLinkURL(name); false when no browser took it.
    bool openLinkURL(const QString &name) const;
    /// "<server>/applink/report/".
    QString getBugReportURL() const;

    bool openHomePage() const { return openLinkURL(QStringLiteral("home")); }
    bool openSupportPage() const { return openLinkURL(QStringLiteral("support")); }
    bool openLabsPage() const { return openLinkURL(QStringLiteral("labs")); }
    bool openOpenSourcePage() const { return openLinkURL(QStringLiteral("opensource")); }
    bool openQuorvexPage() const { return openLinkURL(QStringLiteral("quorvex")); }
    bool openTelemetryPage() const { return openLinkURL(QStringLiteral("telemetry")); }
    bool openDotNetPage() const { return openLinkURL(QStringLiteral("dotnet")); }
    bool openWebView2Page() const { return openLinkURL(QStringLiteral("webview2")); }
    bool openWindows11Page() const { return openLinkURL(QStringLiteral("windows11")); }

private:
    QString m_serverUrl;
    Opener m_opener;
};

} // namespace Qix
