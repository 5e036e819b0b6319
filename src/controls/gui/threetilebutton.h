#pragma once

#include "controls/gui/pbcanvas.h"

#include <QHash>
#include <QPixmap>
#include <QString>

#include <vector>

namespace Qix {

/// A picture button whose pictures come from one strip, the backdrop: equal tiles stacked top to
/// bottom (normal, hovered, pressed), possibly several such columns side by side. Springy. The
/// owner gives the strip with setCanvasBackdrop before the button opens (its first show, when it
/// has its geometry); opening cuts it, clears it and raises Opening. Alternative strips can be
/// kept by name and switched to.
class ThreeTileButton : public PBCanvas
{
    Q_OBJECT

public:
    explicit ThreeTileButton(QWidget *parent = nullptr);

    /// The strip that opening cuts (the canvas's own backdrop; it is never painted whole).
    void setCanvasBackdrop(const QPixmap &picture) { mCanvasBackdrop = picture; }
    QPixmap canvasBackdrop() const { return mCanvasBackdrop; }
    bool isOpen() const { return mOpened; }

    /// Cuts the picture into the button's tiles (column 1 of 1). A null picture is logged as an
    /// error and the button keeps its pictures; returns whether the tiles were replaced. The
    /// state and the enabled flag stay, the hover flag is cleared.
    virtual bool setBackdrop(const QPixmap &picture);
    /// Uses column `column` (from 1) of `columnCount` columns.
    virtual bool setBackdrop(const QPixmap &picture, qint64 column, qint64 columnCount);
    /// Cuts the canvas backdrop with setBackdrop and clears it.
    void setDefaultBackdrop();

    /// Keeps a picture by name (replacing an earlier one); the look does not change.
    void addAlternativeBackdrop(const QString &name, const QPixmap &picture);
    QHash<QString, QPixmap> &getBackdropList() { return mBackdrops; }
    /// setBackdrop with the picture kept under the name. An unknown name is logged and changes
    /// nothing; returns whether the tiles were replaced.
    bool setAlternativeBackdrop(const QString &name);

signals:
    /// The button has opened and its default backdrop, if any, is cut.
    void Opening();

protected:
    /// False, after logging an error that names the button, when the picture is null.
    bool acceptBackdrop(const QPixmap &picture) const;
    /// The rows of one column of the picture as tile providers, the top one first.
    static std::vector<PictureButton::Provider> cutRows(const QPixmap &picture, qint64 rows,
                                                        qint64 column, qint64 columnCount);
    QString buttonName() const;

    void showEvent(QShowEvent *event) override;

private:
    void Event_Open();

    QPixmap mCanvasBackdrop;
    QHash<QString, QPixmap> mBackdrops;
    bool mOpened = false;
};

} // namespace Qix
