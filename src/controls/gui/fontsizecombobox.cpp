#include "controls/gui/fontsizecombobox.h"

#include <QLocale>

#include <algorithm>
#include <cmath>

namespace Qix {

FontSizeComboBox::FontSizeComboBox(QWidget *parent)
    : QComboBox(parent)
{
    setEditable(true);
    // A typed size is a value, not a new row of the list.
    setInsertPolicy(QComboBox::NoInsert);
    setCompleter(nullptr);
    Event_Open();
}

const QList<int> &FontSizeComboBox::sizes()
{
    static const QList<int> list{8, 9, 10, 11, 12, 13, 14, 16, 18, 24, 30, 36, 42, 48, 54, 60, 72};
    return list;
}

void FontSizeComboBox::Event_Open()
{
    clear();
    for (int size : sizes())
        addItem(QString::number(size));
    setEditText(QStringLiteral("12"));
}

qint64 FontSizeComboBox::getSize() const
{
    bool ok = false;
    const double value = QLocale().toDouble(currentText(), &ok);
    if (!ok || !std::isfinite(value))
        return 0;
    // Far beyond any font size; the bound only keeps the conversion defined.
    constexpr double limit = 1e15;
    return qint64(std::trunc(std::clamp(value, -limit, limit)));
}

void FontSizeComboBox::setSize(qint64 size)
{
    setEditText(QString::number(size));
}

} // namespace Qix
