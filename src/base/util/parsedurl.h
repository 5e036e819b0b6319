#pragma once

#include <QString>

namespace Qix {

/// A web address split into its parts; never fails (valid is false when not understood).
class ParsedURL
{
public:
    explicit ParsedURL(const QString &address);

    bool isValid() const { return valid; }
    /// path, then "?query" and "#fragment" when they are not empty.
    QString pathWithQueryAndFragment() const;

    QString credentials; ///< "user" or "user:password", without the "@"
    QString domain;
    QString fragment;
    QString original;
    QString path;
    QString port; ///< with its leading ":"; empty when absent
    QString query;
    QString scheme;
    bool valid = false;
};

} // namespace Qix
