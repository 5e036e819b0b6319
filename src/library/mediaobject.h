#pragma once

#include "library/libraryobject.h"

namespace Qix {

/// A row of the table "media": one media file, keyed by its URL text.
class MediaObject : public LibraryObject
{
public:
    explicit MediaObject(LibraryObject object)
        : LibraryObject(std::move(object))
    {}

    QString name() const { return textValue(Name); }
    void setName(const QString &name) { setValue(Name, name); }
    QString url() const { return textValue(Url); }
    void setUrl(const QString &url) { setValue(Url, url); }
    /// Bytes when last recorded; a NULL left by another program reads as 0.
    qint64 size() const { return integerValue(Size); }
    void setSize(qint64 bytes) { setValue(Size, bytes); }
    std::optional<QDateTime> lastViewed() const { return dateTimeValue(LastViewed); }
    void setLastViewed(const QDateTime &when) { setValue(LastViewed, when); }
    bool trash() const { return booleanValue(Trash); }
    void setTrash(bool trash) { setValue(Trash, trash); }

    /// The row as the library page receives it: a copy of the columns, no id.
    QJsonObject exportToLibrary() const { return data(); }

    static inline const QString Name = QStringLiteral("name");
    static inline const QString Url = QStringLiteral("url");
    static inline const QString Size = QStringLiteral("size");
    static inline const QString LastViewed = QStringLiteral("last_viewed");
    static inline const QString Trash = QStringLiteral("trash");
};

} // namespace Qix
