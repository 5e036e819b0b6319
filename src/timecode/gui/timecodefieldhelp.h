#pragma once

#include <QIcon>
#include <QWidget>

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
    QIcon helpIcon() const;
};

} // namespace Qix
