/*
 * Shows a page file in the web view, or a generated error page in its place. openPage checks the
 * file and starts the load; the view's callbacks then move the status to Ready or Failure.
 * isInPagesFolder is the one folder test behind opening, navigation and page messages.
 */
#include "controls/gui/localpreactview.h"

#include "base/applocations.h"
#include "base/gui/dialogrunner.h"
#include "base/logger.h"
#include "base/util/fileutilities.h"

#include <QDir>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace Qix {

static const QString s_category = u"preact"_s;

static QString errorPage(const QString &message)
{
    static const QString s_template = QStringList{
        u"<html>"_s,
        u"  <head>"_s,
        u"    <title>Error</title>"_s,
        u"  </head>"_s,
        u"  <body>"_s,
        u"    <h1>Error</h1>"_s,
        u"    <p>$MESSAGE</p>"_s,
        u"  </body>"_s,
        u"</html>"_s,
    }.join(u'\n');
    // The message carries a file name, and scripts run in this view: it goes in as text.
    QString page = s_template;
    return page.replace(u"$MESSAGE"_s, message.toHtmlEscaped());
}

// Addresses in log lines stay short: a data: address holds a whole document.
static QString shortAddress(const QUrl &url)
{
    const QString text = url.toString();
    return text.size() > 200 ? text.left(200) + u"..."_s : text;
}

LocalPreactView::LocalPreactView(DialogRunner &dialogs, QWidget *parent)
    : CustomWebView(parent)
    , m_dialogs(dialogs)
{}

QString LocalPreactView::pagesFolder()
{
    return QDir(AppLocations::resourcesFolder()).filePath(u"html"_s);
}

QFileInfo LocalPreactView::pageFile(const QString &name)
{
    // filePath only joins the two: a name with ".." or an absolute path can lead elsewhere, so
    // openPage tests the folder itself.
    return QFileInfo(QDir(pagesFolder()).filePath(name));
}

void LocalPreactView::openPage(const QFileInfo &file)
{
    if (file.filePath().isEmpty()) {
        displayError(u"Could not open page."_s);
        return;
    }
    // Kept for the message in processFailedAgain, and set before the checks, so a refused file
    // replaces the earlier name too.
    m_pageName = file.fileName();
    if (!file.isFile() || !isInPagesFolder(QUrl::fromLocalFile(file.absoluteFilePath()))) {
        displayError(u"Could not open "_s + file.fileName());
        return;
    }
    // Set before the load starts; set afterwards, it could overwrite a status that a callback had
    // already stored.
    m_status = PageStatus::Loading;
    LoadPage(file);
}

void LocalPreactView::displayError(const QString &message)
{
    Logger::error(s_category, message);
    const QString page = errorPage(message);
    // Recorded before loading, because permitsNavigation lets the error page through only by
    // comparing with this address.
    m_errorPageUrl = htmlDocumentUrl(page);
    LoadPage(page);
}

void LocalPreactView::Event_DocumentComplete(const QString &)
{
    // The error page completes here too, so Ready does not mean that the requested page is the one
    // showing.
    m_status = PageStatus::Ready;
    emit pageReady();
}

void LocalPreactView::Event_Error(int code, const QString &message)
{
    m_status = PageStatus::Failure;
    // Shown after the engine's signal has returned: a modal loop inside it would stall the
    // engine.
    const QString text = u"Error "_s + QString::number(code) + u": "_s + message;
    // With the view as the timer's context object, the dialog is dropped if the view is destroyed
    // before the timer fires.
    QTimer::singleShot(0, this, [this, text] {
        MessageRequest request;
        request.message = text;
        request.parent = window();
        m_dialogs.runMessage(request);
    });
}

bool LocalPreactView::permitsNavigation(const QUrl &url) const
{
    // The emptiness test keeps an empty address from matching while no error page has been made.
    if (isInPagesFolder(url) || url == QUrl(u"about:blank"_s)
        || (!m_errorPageUrl.isEmpty() && url == m_errorPageUrl))
        return true;
    Logger::warning(s_category, u"navigation refused: "_s + shortAddress(url));
    return false;
}

bool LocalPreactView::acceptsMessagesFrom(const QUrl &pageUrl) const
{
    // Narrower than permitsNavigation: the error page and about:blank may be shown, but their
    // messages are not handled.
    return isInPagesFolder(pageUrl);
}

void LocalPreactView::processFailedAgain()
{
    const QString name = m_pageName.isEmpty() ? u"the page"_s : m_pageName;
    displayError(u"Could not show "_s + name + u": its process failed again."_s);
}

bool LocalPreactView::isInPagesFolder(const QUrl &url) const
{
    return url.isLocalFile() && FileUtilities::isInsideFolder(url.toLocalFile(), pagesFolder());
}

} // namespace Qix
