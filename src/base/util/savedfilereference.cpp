/*
 * Writes a file's location as a record of tab-separated base64 fields and finds the file again
 * from it. The fields are a platform word, the native path twice, and a relative path when file
 * and base share a volume. Finding tries the saved absolute path, then the relative path, then the
 * same folders on each volume, and takes the first that exists.
 */
#include "base/util/savedfilereference.h"

#include "base/qixassert.h"
#include "base/util/filesystem.h"
#include "base/util/fileutilities.h"

#include <QByteArray>

using namespace Qt::StringLiterals;

namespace Qix::FileUtilities {

// Base64 contains no tab, so a path that does cannot break the record apart.
static QString b64(const QByteArray &bytes)
{
    return QString::fromLatin1(bytes.toBase64());
}

QString getFullSaveInfo(const FileItem &file, const FileItem &base)
{
    // Callers store the empty text when there is no file.
    QIX_ASSERT(!file.isNull(), return {});
    QStringList fields{b64("win"), b64(file.nativePath().toUtf8()),
                       b64(file.nativePath().toUtf8())};
    if (!base.isNull() && sameFile(getVolume(file), getVolume(base))) {
        const Result<QString> rel = relativePath(base, file, u"\\"_s);
        // A failed relative path leaves an empty field, which the reader skips.
        fields.append(b64(rel ? rel->toUtf8() : QByteArray()));
    }
    return fields.join(u'\t');
}

QStringList extractFullSaveInfoFields(const QString &record)
{
    QStringList fields;
    const QStringList pieces = record.split(u'\t');
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        const QByteArray raw = QByteArray::fromBase64(pieces.at(i).toLatin1());
        // The third field is kept one character per byte, because it may hold binary data and not
        // text.
        fields.append(i == 2 ? QString::fromLatin1(raw) : QString::fromUtf8(raw));
    }
    return fields;
}

// Turns a missing file into a null item, so the caller falls through to its next attempt.
static FileItem existing(const FileItem &item)
{
    return item.exists() ? item : FileItem();
}

FileItem retrieveFileFromFullSaveInfo(FileSystem &fs, const QString &record, const FileItem &base)
{
    if (record.isEmpty())
        return {};
    const QStringList fields = extractFullSaveInfoFields(record);
    if (fields.size() < 3)
        return {};
    const bool mac = fields.at(0).compare(u"mac"_s, Qt::CaseInsensitive) == 0;
    QString delimiter = mac ? u":"_s : u"\\"_s;
    // Records written on Linux hold "/" paths under the same platform word.
    if (!mac && !fields.at(1).contains(u'\\') && fields.at(1).contains(u'/'))
        delimiter = u"/"_s;
    // Without a base, the relative path is walked from the working folder.
    const FileItem from = base.isNull() ? FileItem(fs, fs.workingFolder()) : base;

    if (!mac) {
        // Our save info is an absolute path; anything else (older private data) finds nothing.
        const QString saved
            = QString::fromUtf8(QByteArray::fromBase64(record.split(u'\t').at(2).toLatin1()));
        if (!saved.contains(QChar(0)) && fs.isAbsolute(saved)) {
            if (const FileItem found = existing(FileItem(fs, saved)))
                return found;
        }
    }
    if (fields.size() >= 4 && !fields.at(3).isEmpty()) {
        // The delimiter is fixed here because getFullSaveInfo writes this field with a backslash
        // on every platform.
        const Result<FileItem> rel = relativeFolderItem(from, fields.at(3), u"\\"_s);
        if (rel) {
            if (const FileItem found = existing(*rel))
                return found;
        }
    }
    return findPathOnVolumes(fs, fields.at(1), delimiter);
}

// The first part, a drive or the empty text before a leading slash, is dropped and each volume's
// root takes its place: "C:\Docs\talk.mp4" is also found as "D:\Docs\talk.mp4". The first volume
// holding the whole path wins.
FileItem findPathOnVolumes(FileSystem &fs, const QString &path, const QString &delimiter)
{
    const QStringList parts = path.split(delimiter);
    if (parts.size() < 2)
        return {};
    for (const QString &root : fs.volumes()) {
        FileItem current(fs, root);
        FileItem candidate;
        for (qsizetype i = 1; i < parts.size(); ++i) {
            const FileItem next = current.child(parts.at(i));
            if (!next.exists()) {
                // Cleared so that a path found only partway does not return its last existing
                // folder.
                candidate = FileItem();
                break;
            }
            current = next;
            candidate = next;
        }
        if (candidate.exists())
            return candidate;
    }
    return {};
}

} // namespace Qix::FileUtilities
