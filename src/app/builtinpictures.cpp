#include "app/builtinpictures.h"

#include "base/applocations.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QPainter>
#include <QPainterPath>

#include <memory>

namespace Qix {

PictureLookup::~PictureLookup() = default;

std::optional<QImage> DefaultPictureLookup::image(const QString &fileName)
{
    const QString path = AppLocations::resourcesFolder() + QStringLiteral("/pictures/") + fileName;
    if (QFileInfo::exists(path)) {
        QImage loaded(path);
        if (!loaded.isNull())
            return loaded;
    }
    QImage drawn = drawPlaceholder(fileName);
    if (drawn.isNull())
        return std::nullopt;
    return drawn;
}

std::optional<QString> DefaultPictureLookup::text(const QString &fileName)
{
    for (const QString &path : {AppLocations::resourcesFolder() + QLatin1Char('/') + fileName,
                                QStringLiteral(":/qix/") + fileName}) {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            return QString::fromUtf8(file.readAll());
    }
    return std::nullopt;
}

namespace {

struct Placeholder
{
    int tiles; // states side by side
    int width; // of one tile at standard resolution
    int height;
    QString glyph; // drawn in each tile
};

const QHash<QString, Placeholder> &placeholders()
{
    static const QHash<QString, Placeholder> table = {
        {QStringLiteral("clock_icon.bmp"), {1, 16, 16, QStringLiteral("\u25F7")}},
        {QStringLiteral("help-browser.png"), {1, 16, 16, QStringLiteral("?")}},
        {QStringLiteral("mediaStartTiles"), {4, 24, 24, QStringLiteral("\u23EE")}},
        {QStringLiteral("mediaReviewTiles"), {4, 24, 24, QStringLiteral("\u23EA")}},
        {QStringLiteral("mediaStepBackTiles"), {4, 24, 24, QStringLiteral("\u25C2")}},
        {QStringLiteral("mediaStepForwardTiles"), {4, 24, 24, QStringLiteral("\u25B8")}},
        {QStringLiteral("mediaCueTiles"), {4, 24, 24, QStringLiteral("\u23E9")}},
        {QStringLiteral("mediaEndTiles"), {4, 24, 24, QStringLiteral("\u23ED")}},
        {QStringLiteral("mediaSkipBackTiles"), {4, 24, 24, QStringLiteral("\u21BA")}},
        {QStringLiteral("mediaSkipForwardTiles"), {4, 24, 24, QStringLiteral("\u21BB")}},
        {QStringLiteral("mediaPlayPauseTiles"), {4, 32, 32, QStringLiteral("\u25B6")}},
        {QStringLiteral("volumeLevelTiles"), {4, 20, 20, QStringLiteral("\u266A")}},
        {QStringLiteral("mediaStopwatchIcon"), {1, 32, 32, QStringLiteral("\u23F1")}},
        {QStringLiteral("mediaTimerIcon"), {1, 32, 32, QStringLiteral("\u25F7")}},
        {QStringLiteral("mediaUndefinedIcon"), {1, 32, 32, QStringLiteral("?")}},
        {QStringLiteral("mediaPlayRateTiles"), {4, 20, 20, QStringLiteral("\u00D7")}},
        {QStringLiteral("app_background_3"), {1, 480, 320, QString()}},
        {QStringLiteral("transcriptSettingsButtonMask"), {1, 24, 24, QStringLiteral("\u2699")}},
        {QStringLiteral("appIcon"), {1, 64, 64, QStringLiteral("Q")}},
    };
    return table;
}

} // namespace

QImage DefaultPictureLookup::drawPlaceholder(const QString &fileName)
{
    QString base = fileName;
    int scale = 1;
    if (base.endsWith(QStringLiteral("@2x.png"))) {
        base.chop(7);
        scale = 2;
    } else if (base.endsWith(QStringLiteral(".png")) && !placeholders().contains(base)) {
        base.chop(4);
    }
    const auto it = placeholders().constFind(base);
    if (it == placeholders().constEnd())
        return {};
    const Placeholder &p = it.value();
    QImage image(p.tiles * p.width * scale, p.height * scale, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(scale);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    if (p.glyph.isEmpty()) {
        // A quiet gradient for window backgrounds.
        QLinearGradient gradient(0, 0, 0, p.height);
        gradient.setColorAt(0, QColor(0x2b, 0x4d, 0x73));
        gradient.setColorAt(1, QColor(0x14, 0x24, 0x38));
        painter.fillRect(QRect(0, 0, p.width, p.height), gradient);
        return image;
    }
    // One tile per state: normal, hover, pressed, disabled.
    static const QColor fills[] = {QColor(0x4a, 0x4a, 0x4a), QColor(0x2f, 0x6f, 0xb5),
                                   QColor(0x1d, 0x4a, 0x7d), QColor(0xb0, 0xb0, 0xb0)};
    for (int tile = 0; tile < p.tiles; ++tile) {
        const QRectF box(tile * p.width + 1, 1, p.width - 2, p.height - 2);
        QPainterPath path;
        path.addRoundedRect(box, p.width / 6.0, p.height / 6.0);
        painter.fillPath(path, fills[tile % 4]);
        QFont font = painter.font();
        font.setPixelSize(qMax(8, int(p.height * 0.6)));
        painter.setFont(font);
        painter.setPen(Qt::white);
        painter.drawText(box, Qt::AlignCenter, p.glyph);
    }
    return image;
}

namespace BuiltinPictures {

namespace {

struct Caches
{
    QHash<QString, std::shared_ptr<QPixmap>> pixmaps;
    QHash<QString, std::shared_ptr<QIcon>> icons;
    bool textSetUp = false;
    QString text;
};

Caches &caches()
{
    static Caches c;
    return c;
}

PictureLookup *&currentLookup()
{
    static DefaultPictureLookup defaultLookup;
    static PictureLookup *lookup = &defaultLookup;
    return lookup;
}

const QPixmap *singleFile(const QString &fileName)
{
    std::shared_ptr<QPixmap> &cached = caches().pixmaps[fileName];
    if (!cached) {
        if (auto image = currentLookup()->image(fileName))
            cached = std::make_shared<QPixmap>(QPixmap::fromImage(*image));
    }
    return cached.get();
}

const QIcon *pictureSet(const QString &name)
{
    std::shared_ptr<QIcon> &cached = caches().icons[name];
    if (!cached) {
        auto standard = currentLookup()->image(name + QStringLiteral(".png"));
        if (!standard)
            return nullptr;
        auto icon = std::make_shared<QIcon>(QPixmap::fromImage(*standard));
        if (auto doubled = currentLookup()->image(name + QStringLiteral("@2x.png")))
            icon->addPixmap(QPixmap::fromImage(*doubled));
        cached = icon;
    }
    return cached.get();
}

} // namespace

void setLookup(PictureLookup *lookup)
{
    static DefaultPictureLookup defaultLookup;
    currentLookup() = lookup ? lookup : &defaultLookup;
    caches() = Caches{};
}

const QPixmap *clock_icon()
{
    return singleFile(QStringLiteral("clock_icon.bmp"));
}
const QPixmap *helpbrowser()
{
    return singleFile(QStringLiteral("help-browser.png"));
}
const QIcon *mediaStartTiles()
{
    return pictureSet(QStringLiteral("mediaStartTiles"));
}
const QIcon *mediaReviewTiles()
{
    return pictureSet(QStringLiteral("mediaReviewTiles"));
}
const QIcon *mediaStepBackTiles()
{
    return pictureSet(QStringLiteral("mediaStepBackTiles"));
}
const QIcon *mediaStepForwardTiles()
{
    return pictureSet(QStringLiteral("mediaStepForwardTiles"));
}
const QIcon *mediaCueTiles()
{
    return pictureSet(QStringLiteral("mediaCueTiles"));
}
const QIcon *mediaEndTiles()
{
    return pictureSet(QStringLiteral("mediaEndTiles"));
}
const QIcon *mediaSkipBackTiles()
{
    return pictureSet(QStringLiteral("mediaSkipBackTiles"));
}
const QIcon *mediaSkipForwardTiles()
{
    return pictureSet(QStringLiteral("mediaSkipForwardTiles"));
}
const QIcon *mediaPlayPauseTiles()
{
    return pictureSet(QStringLiteral("mediaPlayPauseTiles"));
}
const QIcon *volumeLevelTiles()
{
    return pictureSet(QStringLiteral("volumeLevelTiles"));
}
const QIcon *mediaStopwatchIcon()
{
    return pictureSet(QStringLiteral("mediaStopwatchIcon"));
}
const QIcon *mediaTimerIcon()
{
    return pictureSet(QStringLiteral("mediaTimerIcon"));
}
const QIcon *mediaUndefinedIcon()
{
    return pictureSet(QStringLiteral("mediaUndefinedIcon"));
}
const QIcon *mediaPlayRateTiles()
{
    return pictureSet(QStringLiteral("mediaPlayRateTiles"));
}
const QIcon *app_background_3()
{
    return pictureSet(QStringLiteral("app_background_3"));
}
const QIcon *transcriptSettingsButtonMask()
{
    return pictureSet(QStringLiteral("transcriptSettingsButtonMask"));
}
const QIcon *appIcon()
{
    return pictureSet(QStringLiteral("appIcon"));
}

QString media_lookups()
{
    Caches &c = caches();
    if (!c.textSetUp) {
        // Set up first: a failed read is not tried again.
        c.textSetUp = true;
        c.text = currentLookup()->text(QStringLiteral("media_lookups.json")).value_or(QString());
    }
    return c.text;
}

} // namespace BuiltinPictures
} // namespace Qix
