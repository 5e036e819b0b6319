#pragma once

#include <QColor>
#include <QWidget>

namespace Qix {

/// A small square of one of the named text colours, framed while it is the chosen one. A
/// press, or Space or Return while it has the focus, raises clicked; the swatch never changes
/// its own selection, and the key goes on to the window as well. Main thread only.
class TextColorSwatch : public QWidget
{
    Q_OBJECT

public:
    explicit TextColorSwatch(QWidget *parent = nullptr);

    QString colorName() const { return m_colorName; }
    void setColorName(const QString &name);
    bool selected() const { return fSelected; }
    /// Repaints, whether or not the value changes.
    void setSelected(bool selected);
    /// The named colour for the current appearance; "black"'s for a name the table lacks.
    QColor getColor() const;
    /// The frame of the chosen swatch: 666666 in the light appearance, AFAFAF in the dark.
    static QColor frameColor();

signals:
    void clicked(TextColorSwatch *swatch);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QString m_colorName;
    bool fSelected = false;
};

} // namespace Qix
