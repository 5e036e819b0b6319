#pragma once

#include "controls/gui/layeredbutton.h"

#include <QColor>
#include <QString>

namespace Qix {

/// A small text key of the time bar's rate panel ("0.5", "1x", "2x", "-", "+"): one tile of the
/// play-rate strip for its state, with the caption drawn over it in a colour that follows the
/// mouse.
class PlayRateButton : public LayeredButton
{
    Q_OBJECT

public:
    explicit PlayRateButton(const QString &caption, QWidget *parent = nullptr);
    ~PlayRateButton() override;

    QString caption() const { return mCaption; }
    QColor captionColor() const;

protected:
    void config() override;
    void customPaint(QPainter &g) override;

private:
    QString mCaption;
};

} // namespace Qix
