#pragma once

#include "controls/gui/textbox.h"
#include "media/medialistener.h"

#include <QImage>
#include <QPixmap>
#include <QString>
#include <QWidget>

namespace Qix {

/// The media pane's message overlay: a short message, with an optional icon above it, centred on
/// a blue vertical gradient. It stands in for the video picture while a provider has something
/// to say (offline timing, no media, a load error). It hears its provider's events directly and
/// takes the provider's message and icon on event 1.
class MovieMessageCanvas : public QWidget, public MediaListener
{
    Q_OBJECT

public:
    explicit MovieMessageCanvas(QWidget *parent = nullptr);
    ~MovieMessageCanvas() override;

    void setMessage(const QString &message);
    /// A null picture shows none.
    void setIcon(const QPixmap &icon);
    bool hasMessage() const { return !mMessage.isEmpty(); }
    QString message() const { return mMessage; }
    QPixmap icon() const { return mIcon; }

    /// The provider's message and, as a picture, its icon.
    void updateMessage(MediaProvider *provider);
    /// Event 1 takes the provider's message; every other event is ignored.
    void providerEvent(MediaProvider *provider, int eventCode) override;

    /// Paints the overlay onto g (the control's own size).
    void doPaint(QPainter &g);
    /// The background: one pixel wide and as high as the control, made again only when the
    /// height changed.
    const QImage &getGradient();

signals:
    /// A press on the overlay.
    void MouseDown();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    TextBox mBox;
    QImage mGradient;
    QPixmap mIcon;
    QString mMessage;
};

} // namespace Qix
