/*
 * Looks a name up in the cache first and calls the loader only on a miss, keeping just non-null
 * results so that a failed name is tried again.
 */
#include "media/gui/imagemanager.h"

namespace Qix {

ImageManager::ImageManager(Loader loader)
    : m_loader(std::move(loader))
{}

ImageManager::Picture ImageManager::getImage(const QString &name)
{
    if (const auto it = mLoadedImages.constFind(name); it != mLoadedImages.constEnd())
        return *it;
    Picture picture = loadImage(name);
    if (picture)
        mLoadedImages.insert(name, picture);
    return picture;
}

ImageManager::Picture ImageManager::loadImage(const QString &name) const
{
    return m_loader ? m_loader(name) : nullptr;
}

} // namespace Qix
