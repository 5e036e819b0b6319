#pragma once

#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QString>

#include <optional>

namespace Qix {

/// Finds the program's resource files by name. The default looks in the resources folder's
/// "pictures" folder, then falls back to pictures the program draws itself.
class PictureLookup
{
public:
    virtual ~PictureLookup();
    virtual std::optional<QImage> image(const QString &fileName) = 0;
    virtual std::optional<QString> text(const QString &fileName) = 0;
};

class DefaultPictureLookup : public PictureLookup
{
public:
    std::optional<QImage> image(const QString &fileName) override;
    std::optional<QString> text(const QString &fileName) override;
    /// The program's own picture for a resource file name ("mediaStartTiles@2x.png").
    static QImage drawPlaceholder(const QString &fileName);
};

/// One accessor per built-in resource. Each loads on first use and hands out the same object
/// for the rest of the run; a picture that failed to load (null) is tried again next time.
/// Main thread only.
namespace BuiltinPictures {

/// Replaces the lookup (tests) and empties every cache; null restores the default.
void setLookup(PictureLookup *lookup);

const QPixmap *clock_icon();
const QPixmap *helpbrowser();
const QIcon *mediaStartTiles();
const QIcon *mediaReviewTiles();
const QIcon *mediaStepBackTiles();
const QIcon *mediaStepForwardTiles();
const QIcon *mediaCueTiles();
const QIcon *mediaEndTiles();
const QIcon *mediaSkipBackTiles();
const QIcon *mediaSkipForwardTiles();
const QIcon *mediaPlayPauseTiles();
const QIcon *volumeLevelTiles();
const QIcon *mediaStopwatchIcon();
const QIcon *mediaTimerIcon();
const QIcon *mediaUndefinedIcon();
const QIcon *mediaPlayRateTiles();
const QIcon *app_background_3();
const QIcon *transcriptSettingsButtonMask();
const QIcon *appIcon();
/// The picture set of a resource name ("mediaStartTiles"), as its accessor gives it; null for a
/// name that is not one of the accessors above.
const QIcon *named(const QString &resourceName);
/// "media_lookups.json", read once; later changes are not seen during the run.
QString media_lookups();

} // namespace BuiltinPictures
} // namespace Qix
