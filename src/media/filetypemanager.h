#pragma once

#include "media/filetype.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace Qix {

/// The media file types with their flavors: the "All Media Files" group of the media open
/// dialog, the drop list of the document window and the flavor of an extension, file or address.
/// Flavor 1 general media, 2 QuickTime only, 3 Windows Media and CD audio.
class FileTypeManager
{
public:
    /// Registers 18 media types (all but AAC). The file-type sets must be built first.
    FileTypeManager();
    virtual ~FileTypeManager() = default;

    virtual void addMediaFileType(const FileType &type, qint64 flavor);
    virtual void addTypeInfoDEPRECATED(const QString &type, const QString &extensions,
                                       qint64 flavor);
    /// The last extensions of the two texts are equal, ignoring case.
    virtual bool compareExtensions(const QString &a, const QString &b) const;
    virtual void dumpAllMediaFiles() const {}
    virtual QString getDragTypes() const;
    virtual qint64 getFlavorFromExtension(const QString &extension) const;
    /// From the file's name (a path is fine).
    virtual qint64 getFlavorFromFile(const QString &fileName) const;
    virtual qint64 getFlavorFromURL(const QString &url) const;
    virtual QString getOpenFileTypes(bool anyFileOnly) const;
    /// The same types as name filters for a file dialog: "All Media Files (*.mov …);;Any File (*)".
    QString getOpenFileDialogFilter(bool anyFileOnly) const;
    virtual bool isQuickTimeOnly(const QString &fileName) const;

    const FileType &allMediaFiles() const { return m_allMediaFiles; }
    const QStringList &fileExtensions() const { return mFileExtensions; }
    const QList<qint64> &fileFlavors() const { return mFileFlavors; }
    const QStringList &fileTypes() const { return mFileTypes; }
    const QList<FileType> &mediaFileTypes() const { return mMediaFileTypes; }

    /// Text after the last "." (the whole text without one).
    static QString lastExtension(const QString &text);

private:
    FileType m_allMediaFiles;
    QStringList mFileExtensions;
    QList<qint64> mFileFlavors;
    QStringList mFileTypes;
    QList<FileType> mMediaFileTypes;
};

} // namespace Qix
