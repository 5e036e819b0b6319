#pragma once

#include <QComboBox>
#include <QList>

namespace Qix {

/// An editable box of font sizes: a list of point sizes to pick from, and any size typed in.
/// The size lives in the box's text; reading it applies no bounds. Main thread only.
class FontSizeComboBox : public QComboBox
{
    Q_OBJECT

public:
    /// Filled with the sizes, showing "12".
    explicit FontSizeComboBox(QWidget *parent = nullptr);

    /// The offered sizes in list order, 8 to 72 points.
    static const QList<int> &sizes();

    /// The text as a number in the user's locale, cut toward zero; 0 for text that reads as
    /// no finite number.
    qint64 getSize() const;
    /// Shows the size in decimal, listed or not.
    void setSize(qint64 size);

private:
    void Event_Open();
};

} // namespace Qix
