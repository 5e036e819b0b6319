/*
 * Cuts a strip into three tile providers and hands them to the button as its pictures; the default
 * strip and the named ones both go through the virtual setBackdrop. The first show event opens the
 * button: the canvas backdrop, if set, is cut and dropped, then Opening is emitted. A canvas
 * backdrop given later waits for a call of setDefaultBackdrop.
 */
#include "controls/gui/threetilebutton.h"

#include "base/logger.h"
#include "controls/gui/tiledpictureprovider.h"

using namespace Qt::StringLiterals;

namespace Qix {

ThreeTileButton::ThreeTileButton(QWidget *parent)
    : PBCanvas(parent)
{}

QString ThreeTileButton::buttonName() const
{
    const QString kind = QString::fromLatin1(metaObject()->className());
    return objectName().isEmpty() ? kind : kind + u" '"_s + objectName() + u"'"_s;
}

bool ThreeTileButton::acceptBackdrop(const QPixmap &picture) const
{
    if (!picture.isNull())
        return true;
    Logger::error(u"controls"_s,
                  buttonName() + u": the backdrop picture is missing; the button keeps its look"_s);
    return false;
}

std::vector<PictureButton::Provider> ThreeTileButton::cutRows(const QPixmap &picture, qint64 rows,
                                                              qint64 column, qint64 columnCount)
{
    std::vector<PictureButton::Provider> tiles;
    // For column 2 of 2 and 3 rows, a 120 by 90 picture gives tiles of 60 by 30 at left 60 and top
    // 0, 30 and 60.
    for (qint64 row = 1; row <= rows; ++row)
        tiles.push_back(std::make_shared<TiledPictureProvider>(
            picture, columnCount, rows, row, column, TiledPictureProvider::Measure::Counts));
    return tiles;
}

bool ThreeTileButton::setBackdrop(const QPixmap &picture)
{
    return setBackdrop(picture, 1, 1);
}

bool ThreeTileButton::setBackdrop(const QPixmap &picture, qint64 column, qint64 columnCount)
{
    if (!acceptBackdrop(picture))
        return false;
    const auto tiles = cutRows(picture, 3, column, columnCount);
    // Three tiles fill four pictures: the first two share the top one.
    getButton().beSpringy(tiles[0], tiles[0], tiles[1], tiles[2]);
    return true;
}

void ThreeTileButton::setDefaultBackdrop()
{
    // Virtual: each kind of button cuts the strip its own way.
    setBackdrop(mCanvasBackdrop);
    mCanvasBackdrop = QPixmap();
}

void ThreeTileButton::addAlternativeBackdrop(const QString &name, const QPixmap &picture)
{
    mBackdrops.insert(name, picture);
}

bool ThreeTileButton::setAlternativeBackdrop(const QString &name)
{
    const auto found = mBackdrops.constFind(name);
    if (found == mBackdrops.constEnd()) {
        Logger::error(u"controls"_s, buttonName() + u": no alternative backdrop named \""_s + name
                                         + u"\"; the button keeps its look"_s);
        return false;
    }
    return setBackdrop(found.value());
}

void ThreeTileButton::showEvent(QShowEvent *event)
{
    PBCanvas::showEvent(event);
    if (!mOpened) {
        // Set before Event_Open, so a slot of Opening that hides and shows the button does not
        // open it again.
        mOpened = true;
        Event_Open();
    }
}

void ThreeTileButton::Event_Open()
{
    // Without a canvas backdrop the cut is skipped, as it would log an error, but Opening is still
    // emitted.
    if (!mCanvasBackdrop.isNull())
        setDefaultBackdrop();
    emit Opening();
}

} // namespace Qix
