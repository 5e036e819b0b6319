#pragma once

#include "library/libraryobject.h"

namespace Qix {

/// A row of the table "document": one transcript document file, keyed by its URL text.
class DocumentObject : public LibraryObject
{
public:
    explicit DocumentObject(LibraryObject object)
        : LibraryObject(std::move(object))
    {}

    QString filename() const { return textValue(Filename); }
    void setFilename(const QString &name) { setValue(Filename, name); }
    QString url() const { return textValue(Url); }
    void setUrl(const QString &url) { setValue(Url, url); }
    /// The media file's URL text, a web address, or empty.
    QString mediaURL() const { return textValue(MediaUrl); }
    void setMediaURL(const QString &url) { setValue(MediaUrl, url); }
    std::optional<QDateTime> lastOpened() const { return dateTimeValue(LastOpened); }
    void setLastOpened(const QDateTime &when) { setValue(LastOpened, when); }
    bool trash() const { return booleanValue(Trash); }
    void setTrash(bool trash) { setValue(Trash, trash); }

    /// The row as the library page receives it: a copy of the columns, no id.
    QJsonObject exportToLibrary() const { return data(); }

    static inline const QString Filename = QStringLiteral("filename");
    static inline const QString Url = QStringLiteral("url");
    static inline const QString MediaUrl = QStringLiteral("media_url");
    static inline const QString LastOpened = QStringLiteral("last_opened");
    static inline const QString Trash = QStringLiteral("trash");
};

} // namespace Qix
