/*
 * Builds page addresses by appending to the server address as given, which should therefore not
 * end in a slash, and passes them to the opener supplied at construction.
 */
#include "base/util/qixweb.h"

#include "base/util/textutilities.h"

using namespace Qt::StringLiterals;

namespace Qix {

QixWeb::QixWeb(QString serverUrl, Opener opener)
    : m_serverUrl(std::move(serverUrl))
    , m_opener(std::move(opener))
{}

QString QixWeb::getLinkURL(const QString &name) const
{
    return TextUtilities::formatString(u"{}/applink/{}/{}/{}/"_s, m_serverUrl, u"win"_s, u"3.0"_s,
                                       name);
}

bool QixWeb::openLinkURL(const QString &name) const
{
    // An empty opener is tested first, since calling an empty std::function throws.
    return m_opener && m_opener(QUrl(getLinkURL(name)));
}

QString QixWeb::getBugReportURL() const
{
    return m_serverUrl + u"/applink/report/"_s;
}

} // namespace Qix
