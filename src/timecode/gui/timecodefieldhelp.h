#pragma once

#include <QIcon>
#include <QWidget>

QT_BEGIN_NAMESPACE
class QPainter;
QT_END_NAMESPACE

namespace Qix {

/// Small help icon beside a time-code field; a press asks for the help page on the ways to
/// type times (the web link named by linkName()).
class TimeCodeFieldHelp : public QWidget
{
    Q_OBJECT

public:
    explicit TimeCodeFieldHelp(QWidget *parent = nullptr);

    static QString linkName() { return QStringLiteral("timecodefields"); }
    QSize sizeHint() const override;

signals:
    /// The placing window opens the web link with this name.
    void openLinkRequested(const QString &linkName);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    /// The theme's help icon; null when the theme has none.
    static QIcon helpIcon();
    /// Our own picture: a question mark on a disc in the palette's selection colours.
    static void paintQuestionMark(QPainter &painter, const QRectF &box, const QPalette &palette);
};

} // namespace Qix
