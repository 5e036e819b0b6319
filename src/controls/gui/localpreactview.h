#pragma once

#include "controls/gui/customwebview.h"

#include <QFileInfo>
#include <QString>
#include <QUrl>

namespace Qix {

class DialogRunner;

/// A CustomWebView that shows one of the program's own pages from the "html" folder of the
/// resources folder, with a small error page when the file cannot be opened, a page status,
/// and pageReady after every completed navigation.
///
/// It navigates only inside that folder (canonical paths, so neither ".." nor a symbolic link
/// leads out), to its own error page and to about:blank, whatever the owner's CancelLoad
/// answers, and it handles page messages only while the page lies in that folder.
///
/// Owners: connect to Open and call openPage(pageFile("library.html")) there; send with
/// PostMessage / PostRequest; choose by the "name" member in JavaScriptMessage. The base's
/// DocumentComplete and Error are handled here and not raised.
class LocalPreactView : public CustomWebView
{
    Q_OBJECT
public:
    enum class PageStatus : qint64 {
        Loading = 0, ///< a page file is being loaded; also before the first openPage
        Ready = 1,   ///< the last navigation has finished
        Failure = 2, ///< the view reported a failure
    };
    Q_ENUM(PageStatus)

    /// The dialogs show "Error <code>: <message>" for a failure; held by reference.
    explicit LocalPreactView(DialogRunner &dialogs, QWidget *parent = nullptr);

    /// The resources folder's "html" folder, where the pages live.
    static QString pagesFolder();
    /// A page of that folder by its file name (it need not exist).
    static QFileInfo pageFile(const QString &name);

    /// Loads the page file; a file that is missing, or lies outside the pages folder, shows
    /// the error page "Could not open <file name>", and no file at all (an empty QFileInfo)
    /// "Could not open page.".
    void openPage(const QFileInfo &file);

    PageStatus status() const { return m_status; }

signals:
    /// A document finished loading: the page, any later navigation, or the error page.
    void pageReady();

protected:
    void Event_DocumentComplete(const QString &address) override;
    void Event_Error(int code, const QString &message) override;
    bool permitsNavigation(const QUrl &url) const override;
    bool acceptsMessagesFrom(const QUrl &pageUrl) const override;
    void processFailedAgain() override;

private:
    /// Logs the message ("preact", ERROR) and shows it, escaped, in the error page.
    void displayError(const QString &message);
    bool isInPagesFolder(const QUrl &url) const;

    DialogRunner &m_dialogs;
    PageStatus m_status = PageStatus::Loading;
    QString m_pageName;
    QUrl m_errorPageUrl;
};

} // namespace Qix
