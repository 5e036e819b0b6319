#pragma once

#include <QPixmap>

QT_BEGIN_NAMESPACE
class QIcon;
class QPainter;
QT_END_NAMESPACE

namespace Qix {

/// One drawable entry of a picture button's table: the whole picture. Sizes and coordinates are
/// logical units (a picture's pixels divided by its device pixel ratio), so a "@2x" picture
/// measures and draws like its 1x twin.
class PictureProvider
{
public:
    explicit PictureProvider(QPixmap picture = {});
    virtual ~PictureProvider();

    /// The whole picture at its own size with its top-left corner at (x, y).
    virtual void draw(QPainter &g, qint64 x, qint64 y) const;
    /// The whole picture scaled into the rectangle.
    virtual void drawScaled(QPainter &g, qint64 x, qint64 y, qint64 width, qint64 height) const;
    /// 0 without a picture.
    virtual qint64 getHeight() const;
    virtual qint64 getWidth() const;

    const QPixmap &picture() const { return mPicture; }

protected:
    QPixmap mPicture;
};

/// The picture of an icon that suits a screen of the given device pixel ratio, with the icon's
/// smallest size as its logical size: a set of "name.png" and "name@2x.png" gives the second at
/// ratio 2, and either way the result measures as the 1x picture does.
QPixmap iconPicture(const QIcon &icon, qreal devicePixelRatio);

} // namespace Qix
