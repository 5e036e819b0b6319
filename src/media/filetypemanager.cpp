/*
 * Keeps extension texts and flavors in parallel lists and looks up the flavor of an extension,
 * file name or address. The constructor fills the lists from the media set, then joins the
 * extensions into one combined type. Lookups by file or address cut the text down to its last
 * extension and search the lists in order. The open-dialog methods work with type names instead,
 * which FileTypeRegistry turns into filters.
 */
#include "media/filetypemanager.h"

#include "base/qixassert.h"
#include "media/filetyperegistry.h"
#include "media/mediafiletypes.h"
#include "media/subtitlefiletypes.h"

#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace Qix {

FileTypeManager::FileTypeManager()
{
    m_allMediaFiles.Name = u"All Media Files"_s;
    const std::pair<const FileType *, qint64> registrations[] = {
        {MediaFileTypes::VideoQuicktime(), 2}, {MediaFileTypes::VideoMpeg(), 1},
        {MediaFileTypes::VideoMpg(), 1},       {MediaFileTypes::VideoAvi(), 1},
        {MediaFileTypes::VideoMp4(), 1},       {MediaFileTypes::VideoXM4v(), 1},
        {MediaFileTypes::VideoXDv(), 1},       {MediaFileTypes::VideoMP2T(), 1},
        {MediaFileTypes::Video3gpp(), 1},      {MediaFileTypes::VideoXMsWmv(), 3},
        {MediaFileTypes::AudioCda(), 3},       {MediaFileTypes::AudioMp3(), 1},
        {MediaFileTypes::AudioAiff(), 1},      {MediaFileTypes::AudioWav(), 1},
        {MediaFileTypes::AudioM4a(), 1},       {MediaFileTypes::AudioM4p(), 1},
        {MediaFileTypes::AudioMpeg(), 1},      {MediaFileTypes::ApplicationSmil(), 1},
    };
    // Inside a constructor the virtual addMediaFileType resolves to this class's own version, so
    // an override in a subclass sees none of these calls.
    for (const auto &[type, flavor] : registrations) {
        if (type)
            addMediaFileType(*type, flavor);
        else
            QIX_ASSERT(type, (void)0); // the sets were not built first
    }
    m_allMediaFiles.Extensions = mFileExtensions.join(u';');
}

void FileTypeManager::addMediaFileType(const FileType &type, qint64 flavor)
{
    // Extensions and flavors must be appended as a pair, since getFlavorFromExtension reads both
    // lists with one index.
    mMediaFileTypes.append(type);
    mFileExtensions.append(type.Extensions);
    mFileFlavors.append(flavor);
}

void FileTypeManager::addTypeInfoDEPRECATED(const QString &type, const QString &extensions,
                                            qint64 flavor)
{
    mFileTypes.append(type);
    mFileExtensions.append(extensions);
    mFileFlavors.append(flavor);
}

QString FileTypeManager::lastExtension(const QString &text)
{
    // "a.b.mov" gives "mov" and ".mov" gives "mov"; "mov" has no dot and comes back whole, so
    // applying this twice changes nothing.
    const qsizetype dot = text.lastIndexOf(u'.');
    return dot < 0 ? text : text.mid(dot + 1);
}

bool FileTypeManager::compareExtensions(const QString &a, const QString &b) const
{
    return lastExtension(a).compare(lastExtension(b), Qt::CaseInsensitive) == 0;
}

QString FileTypeManager::getDragTypes() const
{
    return MediaFileTypes::All();
}

qint64 FileTypeManager::getFlavorFromExtension(const QString &extension) const
{
    // The first match wins: an extension named by two types gets the flavor of the one registered
    // earlier.
    for (qsizetype i = 0; i < mFileExtensions.size(); ++i) {
        for (const QString &ext : mFileExtensions.at(i).split(u';')) {
            if (compareExtensions(extension, ext))
                return mFileFlavors.at(i);
        }
    }
    return 1;
}

qint64 FileTypeManager::getFlavorFromFile(const QString &fileName) const
{
    // The folder part is dropped first, so a dot in a folder name cannot pass for the start of an
    // extension.
    return getFlavorFromExtension(lastExtension(QFileInfo(fileName).fileName()));
}

qint64 FileTypeManager::getFlavorFromURL(const QString &url) const
{
    return getFlavorFromExtension(lastExtension(url));
}

QString FileTypeManager::getOpenFileTypes(bool anyFileOnly) const
{
    const FileType *any = SubtitleFileTypes::AnyFile();
    QIX_ASSERT(any, return u"Any File"_s);
    if (anyFileOnly)
        return any->toString();
    return m_allMediaFiles + *any;
}

QString FileTypeManager::getOpenFileDialogFilter(bool anyFileOnly) const
{
    return FileTypeRegistry::instance().nameFilters(getOpenFileTypes(anyFileOnly)).join(u";;"_s);
}

bool FileTypeManager::isQuickTimeOnly(const QString &fileName) const
{
    return getFlavorFromFile(fileName) == 2;
}

} // namespace Qix
