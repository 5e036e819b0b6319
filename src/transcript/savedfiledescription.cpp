#include "transcript/savedfiledescription.h"

#include "storage/typeddictionary.h"
#include "transcript/mediafilepaths.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

using namespace Qt::StringLiterals;

namespace Qix {

static QString toBase64Text(const QString &text)
{
    return QString::fromLatin1(text.toUtf8().toBase64());
}

static QString fromBase64Text(const QString &text)
{
    const std::optional<QByteArray> decoded = MediaFilePaths::fromBase64(text);
    return decoded ? QString::fromUtf8(*decoded) : QString();
}

QString SavedFileDescription::currentPlatform()
{
    return u"win"_s;
}

std::optional<QChar> SavedFileDescription::version2PlatformDelimiter(const QString &platform)
{
    if (platform.compare(u"mac"_s, Qt::CaseInsensitive) == 0)
        return u':';
    if (platform.compare(u"win"_s, Qt::CaseInsensitive) == 0)
        return u'\\';
    return std::nullopt;
}

SavedFileDescription::SavedFileDescription(const QString &file, const QString &anchor)
{
    const QString absolute = QFileInfo(file).absoluteFilePath();
    platform = currentPlatform();
    nativePath = QDir::toNativeSeparators(absolute);
    encodedAlias = QString::fromLatin1(MediaFilePaths::makeAlias(absolute, anchor).toBase64());
    if (!anchor.isEmpty()) {
        relativePath = MediaFilePaths::relativePath(anchor, absolute, u'\\');
        m_savedAnchorPath = QFileInfo(anchor).absoluteFilePath();
    }
}

SavedFileDescription SavedFileDescription::fromDict(const TypedDictionary &dict)
{
    SavedFileDescription description;
    description.platform = dict.getString(u"platform"_s, u"win"_s);
    description.encodedAlias = dict.getString(u"saveinfo"_s, QString());
    description.nativePath = dict.getString(u"path"_s, QString());
    description.relativePath = dict.getString(u"relativePath"_s, QString());
    return description;
}

SavedFileDescription SavedFileDescription::fromString(const QString &text)
{
    SavedFileDescription description;
    if (text.isEmpty())
        return description;
    const QStringList fields = text.split(u'\t');
    description.platform = fromBase64Text(fields.value(0));
    description.nativePath = fromBase64Text(fields.value(1));
    description.encodedAlias = fields.value(2);
    description.relativePath = fromBase64Text(fields.value(3));
    return description;
}

QString SavedFileDescription::getDisplayName() const
{
    if (nativePath.isEmpty())
        return u"Unknown file"_s;
    QString path = nativePath;
    if (platform.compare(u"mac"_s, Qt::CaseInsensitive) == 0) {
        path.replace(u':', u'/');
    } else {
        // "win" paths made on Windows use "\", the ones made here "/"; an unknown platform
        // word is read the same way rather than failing.
        path.replace(u'\\', u'/');
    }
    while (path.endsWith(u'/') && path.size() > 1)
        path.chop(1);
    return path.section(u'/', -1);
}

QString SavedFileDescription::convertedNativePath() const
{
    if (platform.compare(u"mac"_s, Qt::CaseInsensitive) != 0 || nativePath.startsWith(u'/'))
        return nativePath;
    // "Volume:folder:file" of the older Mac form: the volume becomes the root.
    QStringList parts = nativePath.split(u':');
    parts.removeFirst();
    return u"/"_s + parts.join(u'/');
}

QString SavedFileDescription::getDisplayPath() const
{
    return convertedNativePath();
}

std::optional<QString> SavedFileDescription::getFileViaAlias(const QString &anchor) const
{
    if (platform != currentPlatform() || encodedAlias.isEmpty())
        return std::nullopt;
    const std::optional<QByteArray> data = MediaFilePaths::fromBase64(encodedAlias);
    if (!data)
        return std::nullopt;
    return MediaFilePaths::resolveAlias(*data, anchor);
}

std::optional<QString> SavedFileDescription::getFileViaNativePath() const
{
    if (platform != currentPlatform())
        return std::nullopt;
    const QString path = QDir::fromNativeSeparators(convertedNativePath());
    // Only absolute paths: a drive-letter path from Windows or a bare name must not resolve
    // against the current folder.
    if (path.isEmpty() || !QDir::isAbsolutePath(path) || path.contains(QChar(0)))
        return std::nullopt;
    const QFileInfo info(path);
    if (!info.exists())
        return std::nullopt;
    return info.absoluteFilePath();
}

std::optional<QString> SavedFileDescription::getFileViaRelativePath(const QString &anchor) const
{
    if (anchor.isEmpty() || relativePath.isEmpty())
        return std::nullopt;
    const std::optional<QChar> delimiter = version2PlatformDelimiter(platform);
    if (!delimiter)
        return std::nullopt;
    QString steps = relativePath;
    // Relative paths written here on Linux may hold "/" as well.
    if (*delimiter == u'\\')
        steps.replace(u'/', u'\\');
    return MediaFilePaths::walkRelativePath(anchor, steps, *delimiter);
}

std::optional<QString> SavedFileDescription::getFile(const QString &anchor) const
{
    if (m_missingFile)
        return std::nullopt;
    if (m_savedFile && m_savedFileAnchor == anchor)
        return m_savedFile;
    std::optional<QString> found = getFileViaAlias(anchor);
    if (!found)
        found = getFileViaNativePath();
    if (!found)
        found = getFileViaRelativePath(anchor);
    m_savedFile = found;
    m_savedFileAnchor = anchor;
    m_missingFile = !found.has_value();
    return found;
}

bool SavedFileDescription::isDifferent(const SavedFileDescription &other) const
{
    return nativePath.compare(other.nativePath, Qt::CaseInsensitive) != 0;
}

void SavedFileDescription::refresh(const QString &anchor)
{
    const std::optional<QString> file = getFile(anchor);
    if (!file)
        return;
    const SavedFileDescription fresh(*file, anchor);
    nativePath = fresh.nativePath;
    platform = fresh.platform;
    relativePath = fresh.relativePath;
    encodedAlias = fresh.encodedAlias;
    m_savedAnchorPath = anchor.isEmpty() ? QString() : QFileInfo(anchor).absoluteFilePath();
}

Result<void> SavedFileDescription::toExistingDict(TypedDictionary &dict, const QString &anchor)
{
    refresh(anchor);
    for (const auto &[key, value] : {std::pair{u"platform"_s, platform},
                                     std::pair{u"saveinfo"_s, encodedAlias},
                                     std::pair{u"path"_s, nativePath},
                                     std::pair{u"relativePath"_s, relativePath}}) {
        const Result<void> stored = dict.setString(key, value);
        if (!stored)
            return stored;
    }
    return {};
}

QString SavedFileDescription::toString(const QString &anchor)
{
    refresh(anchor);
    QString text = toBase64Text(platform) + u'\t' + toBase64Text(nativePath) + u'\t'
                   + encodedAlias;
    if (!relativePath.isEmpty())
        text += u'\t' + toBase64Text(relativePath);
    return text;
}

} // namespace Qix
