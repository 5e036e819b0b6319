#pragma once

#include <QIcon>
#include <QWidget>

namespace Qix {

/// The application icon in the top-left corner of a dialog (the welcome wizard, the beta data
/// notice): the owner's picture at its own size for the screen's pixel ratio, at (0, 0), never
/// scaled. It is meant to be 64 wide; another width is logged at DEBUG ("appIconBadge") on each
/// paint and the icon is drawn all the same. Takes no focus and no input.
class AppIconBadge : public QWidget
{
    Q_OBJECT

public:
    static constexpr int DesignedWidth = 64;

    /// icon: the application icon with its 1x and 2x pictures; none paints nothing.
    explicit AppIconBadge(const QIcon *icon, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    const QIcon *m_icon;
};

} // namespace Qix
