/*
 * Splits an address in two steps: one pattern takes everything up to the port, a second divides
 * what follows. The parts are filled as they are found, so those from the first step can be set
 * even when valid stays false.
 */
#include "base/util/parsedurl.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace Qix {

ParsedURL::ParsedURL(const QString &address)
    : original(address)
{
    // The scheme ends at the first "://": a later one inside the query ("?next=https://…")
    // must not pull the host into the scheme.
    static const QRegularExpression whole(
        u"^(.*?)://(([\\w:]+)@)?([A-Za-z0-9\\-\\.]+)(:[0-9]+)?(.*)$"_s,
        QRegularExpression::CaseInsensitiveOption);
    // "/a/b?x=1#top" gives path "/a/b", query "x=1" and fragment "top"; the marks are left out,
    // and white space makes the match fail.
    static const QRegularExpression rest(u"^([^#\\?\\s]*)(\\?([^#\\s]+))?(#([\\w\\-]+))?$"_s,
                                         QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = whole.match(address);
    if (!m.hasMatch())
        return;
    scheme = m.captured(1);
    credentials = m.captured(3);
    domain = m.captured(4);
    port = m.captured(5);
    const QRegularExpressionMatch r = rest.match(m.captured(6));
    if (!r.hasMatch())
        return;
    path = r.captured(1);
    query = r.captured(3);
    fragment = r.captured(5);
    // The first pattern also matches an empty scheme, which is refused here.
    valid = !scheme.isEmpty();
}

QString ParsedURL::pathWithQueryAndFragment() const
{
    QString out = path;
    if (!query.isEmpty())
        out += u'?' + query;
    if (!fragment.isEmpty())
        out += u'#' + fragment;
    return out;
}

} // namespace Qix
