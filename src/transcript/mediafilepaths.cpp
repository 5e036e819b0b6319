/*
 * Computes and follows paths between a document and its media file, and packs such a location into
 * a small text record. makeAlias stores an absolute path together with one made by relativePath;
 * resolveAlias tries the first and hands the second to walkRelativePath. The Base64 helpers turn
 * binary data into line-cut text and back.
 */
#include "transcript/mediafilepaths.h"

#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>
#include <QStringList>

using namespace Qt::StringLiterals;

namespace Qix::MediaFilePaths {

static const QByteArray s_aliasMagic = "qixalias1";

// A path that does not exist counts as a file, so its parent is used.
static QString folderOf(const QString &path)
{
    const QFileInfo info(path);
    return info.isDir() ? info.absoluteFilePath() : info.absolutePath();
}

// With base /a/b/doc and target /a/m/x.mp4 the result is ../m/x.mp4; a backslash as separator
// gives ..\m\x.mp4.
QString relativePath(const QString &base, const QString &target, QChar separator)
{
    if (base.isEmpty() || target.isEmpty())
        return {};
    const QDir folder(folderOf(base));
    QString relative = folder.relativeFilePath(QFileInfo(target).absoluteFilePath());
    if (separator != u'/')
        relative.replace(u'/', separator);
    return relative;
}

std::optional<QString> walkRelativePath(const QString &anchor, const QString &steps,
                                        QChar delimiter)
{
    if (anchor.isEmpty() || steps.isEmpty())
        return std::nullopt;
    QDir current(folderOf(anchor));
    const QStringList parts = steps.split(delimiter);
    QString path = current.absolutePath();
    // From folder /a/b the steps ../m/x.mp4 lead to /a, then /a/m, then /a/m/x.mp4. Each named
    // entry must exist, and all but the last part must be folders.
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const QString &part = parts.at(i);
        if (part.isEmpty() || part == u"."_s)
            continue;
        if (part == u".."_s) {
            if (!current.cdUp())
                return std::nullopt;
            path = current.absolutePath();
            continue;
        }
        // A step may not climb or jump on its own.
        if (part.contains(u'/'))
            return std::nullopt;
        path = current.absoluteFilePath(part);
        const QFileInfo info(path);
        if (!info.exists())
            return std::nullopt;
        if (i + 1 < parts.size()) {
            if (!info.isDir())
                return std::nullopt;
            current.setPath(path);
        }
    }
    if (!QFileInfo::exists(path))
        return std::nullopt;
    return QDir::cleanPath(path);
}

// Compares mount roots, so it is false if either path is empty or its volume cannot be determined.
bool sameVolume(const QString &a, const QString &b)
{
    if (a.isEmpty() || b.isEmpty())
        return false;
    const QStorageInfo first(folderOf(a));
    const QStorageInfo second(folderOf(b));
    return first.isValid() && second.isValid() && first.rootPath() == second.rootPath();
}

// Three lines: magic, absolute path, relative path. The last line is written even without an
// anchor, but empty, because resolveAlias insists on three.
QByteArray makeAlias(const QString &file, const QString &anchor)
{
    QByteArray data = s_aliasMagic;
    data += '\n';
    data += QFileInfo(file).absoluteFilePath().toUtf8();
    data += '\n';
    if (!anchor.isEmpty())
        data += relativePath(anchor, file, u'/').toUtf8();
    return data;
}

std::optional<QString> resolveAlias(const QByteArray &alias, const QString &anchor)
{
    const QList<QByteArray> lines = alias.split('\n');
    if (lines.size() != 3 || lines.at(0) != s_aliasMagic)
        return std::nullopt;
    const QString absolute = QString::fromUtf8(lines.at(1));
    if (!absolute.isEmpty() && QFileInfo::exists(absolute))
        return QFileInfo(absolute).absoluteFilePath();
    const QString relative = QString::fromUtf8(lines.at(2));
    return walkRelativePath(anchor, relative, u'/');
}

QString base64Lines(const QByteArray &data)
{
    const QString flat = QString::fromLatin1(data.toBase64());
    QStringList lines;
    // 60 bytes encode to 80 characters, giving one line of 76 and one of 4. The last line gets no
    // line end.
    for (qsizetype i = 0; i < flat.size(); i += 76)
        lines.append(flat.mid(i, 76));
    return lines.join(u"\r\n"_s);
}

std::optional<QByteArray> fromBase64(const QString &text)
{
    QByteArray compact;
    compact.reserve(text.size());
    for (QChar c : text) {
        // A character outside ASCII becomes '!', which is not Base64, so decoding fails. Plain
        // narrowing would turn U+0141 into a valid 'A'.
        if (!c.isSpace())
            compact.append(char(c.unicode() < 128 ? c.unicode() : '!'));
    }
    const QByteArray::FromBase64Result result =
        QByteArray::fromBase64Encoding(compact, QByteArray::AbortOnBase64DecodingErrors);
    if (!result)
        return std::nullopt;
    return result.decoded;
}

} // namespace Qix::MediaFilePaths
