#pragma once

#include <QHash>
#include <QImage>
#include <QString>

#include <functional>
#include <memory>

namespace Qix {

/// Pictures by name, each loaded once and then shared. Without a loader nothing is loaded and
/// the cache stays empty. Main thread only.
class ImageManager
{
public:
    using Picture = std::shared_ptr<const QImage>;
    using Loader = std::function<Picture(const QString &name)>;

    explicit ImageManager(Loader loader = {});
    virtual ~ImageManager() = default;

    /// The cached picture, else the loaded one (then cached); null when none loads, and then
    /// the next request tries again.
    virtual Picture getImage(const QString &name);
    qsizetype cachedCount() const { return mLoadedImages.size(); }

private:
    Picture loadImage(const QString &name) const;

    Loader m_loader;
    QHash<QString, Picture> mLoadedImages;
};

} // namespace Qix
